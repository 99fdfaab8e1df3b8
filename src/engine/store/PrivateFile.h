#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Small private records kept in the persistent data folder (the tracking queue, the last configuration).
// Every write is atomic (see AtomicFileWriter): an interrupted or failed write never damages the old file.
// Records are CBOR, prefixed with the CBOR self-describe tag (d9 d9 f7) so a foreign or garbage file is
// told apart from a record. Failures are logged with the "[PrivateFile]" tag and give false / nullopt.
class PrivateFile {
 public:
  static bool Write(const std::string& path, std::span<const std::uint8_t> bytes);
  static bool Write(const std::string& path, std::string_view bytes);
  // The whole file; nullopt (and a logged error) when it is missing or unreadable.
  static std::optional<std::vector<std::uint8_t>> Read(const std::string& path);

  static bool Exists(const std::string& path);
  // False without a log line when the file is not there; a failure to delete is logged.
  static bool Delete(const std::string& path);
  // Moves a damaged file out of the way, to "<path>_backup" (then _backup2 ... up to _backup9), so a
  // fresh one can be written without losing what was there. The name used, empty when nothing was kept
  // (the original then stays where it is). Logged either way.
  static std::string KeepAside(const std::string& path);

  // Tagged CBOR bytes of a record; empty when the record cannot be encoded (logged).
  static std::vector<std::uint8_t> EncodeCbor(const nlohmann::json& record);
  // The record back from tagged CBOR bytes. Empty input gives nullopt without a log line (no record);
  // anything else that is not one complete tagged record gives nullopt and a logged error.
  static std::optional<nlohmann::json> DecodeCbor(std::span<const std::uint8_t> bytes);

  static bool WriteCbor(const std::string& path, const nlohmann::json& record);
  // nullopt with a logged error for a missing, empty, truncated or garbage file.
  static std::optional<nlohmann::json> ReadCbor(const std::string& path);
};

}  // namespace engine
