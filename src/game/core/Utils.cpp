/*
 * Gathers helpers for save files, streaming assets, backend requests, Base64 and short counter
 * texts. A record is saved inside an envelope that names its type, and loading opens that envelope
 * again, so the two sides must agree on its keys. Asset reads are coroutines that wait for the
 * HTTP client and then hand the result to a callback. Failures are logged, returned as false or
 * thrown, depending on the helper.
 */
#include "game/core/Utils.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/net/HttpSystem.h"
#include "engine/store/Storage.h"
#include "game/core/Logger.h"

namespace capshot {

std::string Utils::SaveFilePath(const std::string& fileName) {
  return engine::Storage::Instance().folders.PersistentFile(fileName);
}

std::string Utils::StreamingAssetsPath() { return engine::Storage::Instance().folders.StreamingAssetsPath(); }

void Utils::KeepSaveFileAside(const std::string& fileName) {
  engine::PrivateFile::KeepAside(SaveFilePath(fileName));
}

bool Utils::IsSaveFileExist(const std::string& fileName) {
  std::string path = SaveFilePath(fileName);
  return !path.empty() && engine::PrivateFile::Exists(path);
}

bool Utils::DeleteSaveFile(const std::string& fileName) {
  if (!IsSaveFileExist(fileName)) return false;
  std::error_code ec;
  if (!std::filesystem::remove(SaveFilePath(fileName), ec) || ec) {
    // remove also returns false without an error when the file vanished after the check above,
    // hence the second text.
    Logger::Error(ec ? ec.message() : "could not delete " + fileName);
    return false;
  }
  return true;
}

nlohmann::json Utils::Envelope(const std::string& type, const nlohmann::ordered_json& record) {
  // The type travels with the record, so a file of another record is refused rather than misread.
  // Text read from a damaged file may hold bytes that are not UTF-8; they become U+FFFD, so the record
  // stays saveable rather than failing every later save.
  return nlohmann::json{{"type", type},
                        {"record", nlohmann::json::parse(record.dump(
                                       -1, ' ', false, nlohmann::json::error_handler_t::replace))}};
}

const nlohmann::json& Utils::OpenEnvelope(const nlohmann::json& envelope, const std::string& type) {
  // The order matters: operator[] on a const json object needs the key to exist, so contains is
  // asked first. The result refers into envelope, which must outlive it.
  if (!envelope.is_object() || !envelope.contains("type") || !envelope.contains("record") ||
      envelope["type"] != type)
    throw SaveFileError("the file holds no " + type);
  return envelope["record"];
}

engine::Task Utils::ReadStreamingBytes(std::string path, std::function<void(engine::HttpResponse&&)> done) {
  engine::HttpRequest request;
  // A plain folder is read through the client too, as a file:// address.
  request.url = engine::DataFolders::IsUrl(path) ? path : engine::DataFolders::ToFileUrl(path);
  engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
  // Called for failed requests as well, so done has to judge the response itself.
  done(std::move(response));
}

engine::Task Utils::GetStreamingAssetText(std::string dataPath,
                                          std::function<void(const std::string&)> callback) {
  std::string path = engine::DataFolders::Join(StreamingAssetsPath(), dataPath);
  std::string text;
  // The lambda may capture locals by reference because this coroutine's frame waits here until the
  // read has ended; text is filled in by then.
  co_await ReadStreamingBytes(path, [&text, &path](engine::HttpResponse&& r) {
    if (r.HasCompleteBody())
      text = std::string(r.Text());
    else
      Logger::Error("cannot read " + path + ": " + r.error);
  });
  try {
    // After a failed read the callback still runs, with empty text.
    if (callback) callback(text);
  } catch (const std::exception& e) {
    Logger::Error(e.what());
  }
}

engine::HttpRequest Utils::GetRequest(const std::string& url, const std::string& method,
                                      const std::string& token, const std::string& bodyRaw, double timeout,
                                      std::size_t maxAnswerBytes) {
  Logger::Info("Request to : " + url);
  engine::HttpRequest request;
  request.url = url;
  request.method = method;
  if (!token.empty()) request.headers.emplace_back("Tarvock-Token", token);
  if (!bodyRaw.empty()) {
    request.body = bodyRaw;
    request.headers.emplace_back("Content-Type", "application/json");
  }
  request.timeoutSeconds = timeout;
  // Connecting gets at most ten seconds of the whole: a time-out of 2 gives 2, one of 30 gives 10.
  request.connectTimeoutSeconds = std::min(timeout, 10.0);
  request.maxResponseBytes = maxAnswerBytes;
  request.expectContentType = "application/json";
  return request;
}

std::string Utils::EncodeBase64(std::string_view content) {
  // Every started group of three bytes becomes four characters: 5 bytes give (5 + 2) / 3 = 2
  // groups, so 8 characters. EVP_EncodeBlock also writes a closing zero, which lands on the
  // string's own terminator and is not counted in n.
  std::string out(4 * ((content.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(content.data()),
                          static_cast<int>(content.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Utils::DecodeBase64(std::string_view encoded) {
  if (encoded.size() % 4 != 0) throw std::invalid_argument("not Base64: length is not a multiple of four");
  // Checked by hand because EVP_DecodeBlock skips white space at either end instead of refusing
  // it. The subtraction below cannot wrap: inside the loop the size is at least 4.
  for (size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
              c == '/' || (c == '=' && i >= encoded.size() - 2);
    if (!ok) throw std::invalid_argument("not Base64: unexpected character");
  }
  // Refuses text such as "AA=A", which the loop lets through because it allows '=' in either of
  // the last two places.
  if (encoded.size() >= 2 && encoded[encoded.size() - 2] == '=' && encoded.back() != '=')
    throw std::invalid_argument("not Base64: misplaced padding");
  std::string out(encoded.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(encoded.data()),
                          static_cast<int>(encoded.size()));
  if (n < 0) throw std::invalid_argument("not Base64");
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" gives n = 3, and taking off 2 for the
  // padding leaves the single byte "M".
  size_t padding = 0;
  if (!encoded.empty() && encoded.back() == '=') ++padding;
  if (encoded.size() >= 2 && encoded[encoded.size() - 2] == '=') ++padding;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

std::int64_t Utils::GetTimeStamp() {
  using namespace std::chrono;
  // Milliseconds of the system clock, which can step back when the clock is set, so differences
  // may be negative.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Utils::GetTimeString(long long totalSeconds) {
  long long hours = totalSeconds / 3600;
  long long minutes = totalSeconds / 60 % 60;
  long long seconds = totalSeconds % 60;
  // Below an hour the hours are left out: 125 gives "2:05", while 3725 gives "1:02:05".
  if (totalSeconds < 3600) return fmt::format("{}:{:02}", totalSeconds / 60, seconds);
  return fmt::format("{}:{:02}:{:02}", hours, minutes, seconds);
}

std::string Utils::GetMoneyFormatFromInt(long long gem) {
  if (gem < 1000) return std::to_string(gem);
  const char* suffix = "K";
  // Integer division drops the rest, so 1999 gives "1K" and 1500000 gives "1M". Nothing follows B:
  // 2500000000000 gives "2500B". Amounts below 1000, negative ones included, were returned above
  // as plain digits.
  long long left = gem / 1000;
  if (left >= 1000) {
    left /= 1000;
    suffix = "M";
  }
  if (left >= 1000) {
    left /= 1000;
    suffix = "B";
  }
  return std::to_string(left) + suffix;
}

namespace {
engine::Task DestroyAtEndOfFrame(engine::Ref<engine::GameObject> object) {
  co_await engine::EndOfFrame();
  // The object may have been destroyed by other code during the wait, so the reference is tested
  // first.
  if (object) object->scene().Destroy(object.get());
}
}  // namespace

void Utils::RemoveAllChildren(engine::Transform* paramParent, bool paramInstant) {
  if (!paramParent) return;
  engine::GameObject& parent = paramParent->gameObject();
  // A copy of the list, so the loop does not depend on what destroying a child does to the
  // parent's own list.
  std::vector<engine::GameObject*> children = parent.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::GameObject* child = *it;
    if (paramInstant) {
      parent.scene().Destroy(child);
    } else {
      // Hidden at once, because the child itself stays until the end of the frame.
      child->SetActive(false);
      parent.scene().world().tasks().Start(DestroyAtEndOfFrame(engine::Ref<engine::GameObject>(child)));
    }
  }
}

}  // namespace capshot
