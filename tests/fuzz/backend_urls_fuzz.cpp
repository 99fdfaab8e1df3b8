// The development backend's address tools and the file names of its GET endpoints: the proxy's
// link, document and promotion file names, percent and Base64 decoding.
#include <string>

#include "backend/BackendService.h"
#include "backend/ConfigProxy.h"
#include "backend/DocumentLibrary.h"
#include "backend/SqliteStore.h"
#include "backend/UrlTools.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Members are built in the order written, so documents must stay above service, which is
// constructed from it. Destruction runs the other way, so service goes before the store it was
// given.
struct Backend {
  backend::SqliteStore store;
  backend::DocumentLibrary documents{std::string(CAPSHOT_FIXTURES_DIR) + "/backend/config", "",
                                     std::string(CAPSHOT_FIXTURES_DIR) + "/backend/config/promo", 256 * 1024};
  backend::BackendService service{documents, 7LL * 24 * 3600 * 1000, 30LL * 1000};

  Backend() {
    std::string error;
    if (!store.Open((capshot::fuzz::ScratchFolder() / "backend-urls.db").string(), error))
      capshot::fuzz::Fail("the backend database does not open");
    service.SetStore(&store);
    service.SetPublicBase("http://127.0.0.1:9/");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  // Built on the first input, after logging is silenced, and kept for the whole run, so the
  // database is opened once and its contents carry over between inputs.
  static Backend b;
  const std::string text(capshot::fuzz::AsText(data, size));

  // Encoding must be reversible for any bytes: "a%b" becomes "a%25b" and has to come back
  // unchanged. The bare decode below takes the raw input, where escapes may be cut short or
  // malformed.
  if (backend::PercentDecode(backend::PercentEncode(text)) != text)
    capshot::fuzz::Fail("percent encoding does not decode back");
  (void)backend::PercentDecode(text);

  if (const auto url = backend::ParseUrl(text)) {
    if (url->scheme != "http" && url->scheme != "https") capshot::fuzz::Fail("an address of another scheme");
    // The empty check comes first so that path[0] is read only when there is a character.
    if (url->path.empty() || url->path[0] != '/') capshot::fuzz::Fail("an address path not starting with /");
    if (url->port < 1 || url->port > 65535) capshot::fuzz::Fail("an address port out of range");
    (void)url->Origin();
  }
  // Extracted and decoded text is as arbitrary as the input itself, so it goes through the address
  // parser too.
  if (const auto link = backend::ConfigProxy::ExtractLink(text)) (void)backend::ParseUrl(*link);
  if (const auto decoded = backend::DecodeBase64(text)) (void)backend::ParseUrl(*decoded);

  // "../x" and ".hidden" must be refused, while dots further in, as in "a..b", are allowed by this
  // check.
  if (backend::DocumentLibrary::IsSafeName(text) &&
      (text.find('/') != std::string::npos || text.find("..") == 0 || text.starts_with(".")))
    capshot::fuzz::Fail("a file name that leaves its folder counts as safe");
  (void)b.service.ConfigFile(text);
  (void)b.service.PromoFile(text);
  (void)b.service.PromoHit("impression", text);
  return 0;
}
