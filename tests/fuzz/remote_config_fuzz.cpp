// The backend's answers: the configuration request's answer (an address or a message), the
// configuration document it names, and the login answer's identity. Input: answer, "----",
// document, "----", login answer.
#include "engine/json/RecordText.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/DeviceInfo.h"
#include "game/services/GameConfig.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ResponseData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (capshot::fuzz::SilenceLogs(), true);
  (void)quiet;
  const auto parts = capshot::fuzz::SplitParts(capshot::fuzz::AsText(data, size), 3);

  capshot::ResponseData answer;
  if (engine::json::ParseInto(parts[0], answer, "ResponseData").Parsed() &&
      capshot::RemoteConfig::IsDocumentAddress(answer.message)) {
    const std::string proxied =
        capshot::RemoteConfig::ProxyAddress("http://proxy.test/p?link=", answer.message);
    // The document's own query or fragment must never reach the proxy's.
    if (proxied.find_first_of("?#&", sizeof("http://proxy.test/p?link=") - 1) != std::string::npos)
      capshot::fuzz::Fail("a document address leaks into the proxy query");
  }

  capshot::GameConfig config;
  engine::json::ParseInto(parts[1], config, "GameConfig");

  std::string identity, error;
  capshot::DeviceInfo::ParseIdentity(parts[2], identity, error);
  return 0;
}
