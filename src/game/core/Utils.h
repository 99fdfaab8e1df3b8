#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/TypeName.h"
#include "engine/json/RecordText.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PrivateFile.h"
#include "engine/tasks/Task.h"
#include "game/core/Logger.h"
#include "game/core/Texture2D.h"

namespace engine {
class Transform;
}

namespace capshot {

// Raised by the loaders of private records when a file is missing, unreadable or holds another record.
struct SaveFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Shared helpers of the maker's services: private files, streaming-asset readers, the backend request
// builder, Base64, time stamps and the short texts of counters.
class Utils {
 public:
  static constexpr const char* DATE_TIME_FORMAT = "MM/dd/yyyy HH:mm:ss";

  // Private files in the persistent data folder.
  static bool IsSaveFileExist(const std::string& fileName);
  // Moves an unreadable private file aside ("<name>_backup"...) before a new one replaces it.
  static void KeepSaveFileAside(const std::string& fileName);
  static bool DeleteSaveFile(const std::string& fileName);
  template <engine::json::Record T>
  static bool SaveFile(const T& data, const std::string& fileName);
  // Raises SaveFileError for a missing or unreadable file or one holding a record of another type.
  template <engine::json::Record T>
  static T LoadFile(const std::string& fileName);
  // The same decoding from bytes in memory; empty bytes give no record.
  template <engine::json::Record T>
  static std::optional<T> ConvertByteArrayToSerializeObject(std::span<const std::uint8_t> data);
  template <engine::json::Record T>
  static std::vector<std::uint8_t> SerializeRecord(const T& data);

  // Frame tasks reading the streaming assets folder (plain path or URL) through the HTTP client.
  // The text reader hands over whatever text arrived, without judging the result.
  static engine::Task GetStreamingAssetText(std::string dataPath,
                                            std::function<void(const std::string&)> callback);
  // `dataPath` is used as given (the caller joins the folder); a decoding failure is logged and the
  // callback is not called.
  template <engine::json::Record T>
  static engine::Task GetStreamingAssetData(std::string dataPath, std::function<void(const T&)> callback);

  // Frame task: downloads a PNG or JPEG picture through the HTTP client and hands it to `callback`, at
  // most once. Only addresses TextureDownloadPolicy allows are fetched; the picture streams to a
  // temporary file renamed when complete, and its size is capped in bytes and, from its header before
  // decoding, in pixels. Every failure is logged and the callback is not called. Start it as a task of
  // the component that wants the picture, so it ends with that component.
  static engine::Task GetTextureFromURL(std::string url, std::function<void(Texture2D)> callback);

  // The most a backend answer may hold unless its endpoint says otherwise. The answers are a few
  // hundred bytes; anything near this is no answer of ours, and reading or parsing it stays well
  // inside a frame.
  static constexpr std::size_t BACKEND_ANSWER_MAX_BYTES = 256 * 1024;

  // An unsent backend request: the token header when given, the JSON body with its content type when
  // not empty, a time-out in seconds, and a JSON answer of at most `maxAnswerBytes` (a larger one, or
  // one of another type, arrives as a network error).
  static engine::HttpRequest GetRequest(const std::string& url, const std::string& method,
                                        const std::string& token = "", const std::string& bodyRaw = "",
                                        double timeout = 2,
                                        std::size_t maxAnswerBytes = BACKEND_ANSWER_MAX_BYTES);
  template <engine::json::Record T>
  static std::string GetBodyRawFromSerializeClass(const T& data) {
    return engine::json::Write(data, engine::TypeNameOf<T>());
  }

  static std::string EncodeBase64(std::string_view content);
  // Raises std::invalid_argument for text that is not Base64.
  static std::string DecodeBase64(std::string_view encoded);
  static std::int64_t GetTimeStamp();
  static std::string GetTimeString(long long totalSeconds);
  static std::string GetMoneyFormatFromInt(long long gem);
  static void RemoveAllChildren(engine::Transform* paramParent, bool paramInstant = true);

 private:
  static std::string SaveFilePath(const std::string& fileName);
  static std::string StreamingAssetsPath();
  static engine::Task ReadStreamingBytes(std::string path, std::function<void(engine::HttpResponse&&)> done);
  static nlohmann::json Envelope(const std::string& type, const nlohmann::ordered_json& record);
  static const nlohmann::json& OpenEnvelope(const nlohmann::json& envelope, const std::string& type);
};

template <engine::json::Record T>
std::vector<std::uint8_t> Utils::SerializeRecord(const T& data) {
  return engine::PrivateFile::EncodeCbor(Envelope(engine::TypeNameOf<T>(), engine::json::ToJson(data)));
}

template <engine::json::Record T>
bool Utils::SaveFile(const T& data, const std::string& fileName) {
  try {
    std::vector<std::uint8_t> bytes = SerializeRecord(data);
    if (bytes.empty() || !engine::PrivateFile::Write(SaveFilePath(fileName), bytes)) {
      Logger::Error("could not save " + fileName, "[Exception Catched]");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Logger::Error(e.what(), "[Exception Catched]");
    return false;
  }
}

template <engine::json::Record T>
T Utils::LoadFile(const std::string& fileName) {
  auto bytes = engine::PrivateFile::Read(SaveFilePath(fileName));
  if (!bytes) throw SaveFileError("cannot read " + fileName);
  std::optional<T> record = ConvertByteArrayToSerializeObject<T>(*bytes);
  if (!record) throw SaveFileError(fileName + " is empty");
  return std::move(*record);
}

template <engine::json::Record T>
std::optional<T> Utils::ConvertByteArrayToSerializeObject(std::span<const std::uint8_t> data) {
  if (data.empty()) return std::nullopt;
  std::optional<nlohmann::json> envelope = engine::PrivateFile::DecodeCbor(data);
  if (!envelope) throw SaveFileError("not a saved record");
  const std::string& type = engine::TypeNameOf<T>();
  T record{};
  if (!engine::json::FromJson(OpenEnvelope(*envelope, type), record, type).Parsed())
    throw SaveFileError("unreadable " + type);
  return record;
}

template <engine::json::Record T>
engine::Task Utils::GetStreamingAssetData(std::string dataPath, std::function<void(const T&)> callback) {
  std::optional<engine::HttpResponse> response;
  co_await ReadStreamingBytes(dataPath, [&response](engine::HttpResponse&& r) { response = std::move(r); });
  if (!response) co_return;
  std::optional<T> record;
  try {
    record = ConvertByteArrayToSerializeObject<T>(response->Bytes());
  } catch (const std::exception& e) {
    Logger::Error(dataPath + ": " + e.what());
    co_return;
  }
  if (record && callback) callback(*record);
}

}  // namespace capshot
