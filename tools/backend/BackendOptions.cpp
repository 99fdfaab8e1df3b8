/*
 * Validates changes to the fault switches and converts the switches to JSON for display.
 * ApplyFaultUpdate checks the known members in turn, edits a copy and commits it only at the end;
 * ReadStatus serves both the global status and the per-path ones. Endpoint paths are stored
 * without leading slashes, so a path has to go through the same normalizing before it is looked
 * up.
 */
#include "backend/BackendOptions.h"

namespace backend {
namespace {

constexpr int kMaxDelayMs = 120000;

bool ReadStatus(const nlohmann::json& value, int& status, std::string& error) {
  if (!value.is_number_integer()) {
    error = "status must be an integer";
    return false;
  }
  const auto code = value.get<std::int64_t>();
  if (code != 0 && !IsValidForcedStatus(static_cast<int>(code))) {
    error = "status must be 0 or between 100 and 599";
    return false;
  }
  status = static_cast<int>(code);
  return true;
}

}  // namespace

bool IsValidForcedStatus(int status) { return status >= 100 && status <= 599; }

// Strips every leading slash, so "//player/auth" also becomes "player/auth" and "/" becomes empty.
std::string NormalizeEndpointPath(std::string path) {
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  return path;
}

nlohmann::json FaultSwitchesToJson(const FaultSwitches& faults) {
  nlohmann::json byPath = nlohmann::json::object();
  for (const auto& [path, status] : faults.forcedStatusByPath) byPath[path] = status;
  return {{"delayMs", faults.delayMs},
          {"status", faults.forcedStatus},
          {"statusByPath", byPath},
          {"malformed", faults.malformedBodies},
          {"refuse", faults.refuse}};
}

bool ApplyFaultUpdate(const nlohmann::json& update, FaultSwitches& faults, std::string& error) {
  if (!update.is_object()) {
    error = "fault update must be a JSON object";
    return false;
  }
  // Work on a copy so a half-valid update changes nothing.
  FaultSwitches next = faults;
  // Handled ahead of the other members so that they land on top of the defaults: {"reset": true,
  // "delayMs": 500} leaves a 500 ms delay and everything else off.
  if (auto it = update.find("reset"); it != update.end()) {
    if (!it->is_boolean()) {
      error = "reset must be a boolean";
      return false;
    }
    if (it->get<bool>()) next = FaultSwitches{};
  }
  if (auto it = update.find("delayMs"); it != update.end()) {
    // A number written as 500.0 is floating point to the JSON library and is rejected here.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > kMaxDelayMs) {
      error = "delayMs must be an integer from 0 to " + std::to_string(kMaxDelayMs);
      return false;
    }
    next.delayMs = static_cast<int>(it->get<std::int64_t>());
  }
  if (auto it = update.find("status"); it != update.end()) {
    if (!ReadStatus(*it, next.forcedStatus, error)) return false;
  }
  if (auto it = update.find("statusByPath"); it != update.end()) {
    if (!it->is_object()) {
      error = "statusByPath must be an object of path to status";
      return false;
    }
    // A fresh map, so the update replaces the whole table instead of merging into it. Paths given
    // status 0 are left out, and {} clears every override.
    std::map<std::string, int> byPath;
    for (const auto& [path, value] : it->items()) {
      int status = 0;
      if (!ReadStatus(value, status, error)) return false;
      if (status != 0) byPath[NormalizeEndpointPath(path)] = status;
    }
    next.forcedStatusByPath = std::move(byPath);
  }
  if (auto it = update.find("malformed"); it != update.end()) {
    if (!it->is_boolean()) {
      error = "malformed must be a boolean";
      return false;
    }
    next.malformedBodies = it->get<bool>();
  }
  if (auto it = update.find("refuse"); it != update.end()) {
    if (!it->is_boolean()) {
      error = "refuse must be a boolean";
      return false;
    }
    next.refuse = it->get<bool>();
  }
  faults = std::move(next);
  return true;
}

}  // namespace backend
