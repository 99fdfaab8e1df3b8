// Reading the largest answer each backend endpoint takes: the caps keep this well inside a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/json/RecordText.h"
#include "game/services/DeviceInfo.h"
#include "game/services/GameConfig.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ResponseData.h"

namespace {

// A JSON object beginning with `start`, padded with one long text member to `size` bytes.
std::string PaddedAnswer(const std::string& start, size_t size) {
  std::string text = start + ",\"pad\":\"";
  // Two bytes are kept back for the closing quote and brace, so the result is exactly `size` long:
  // for a size of 100, the 28 bytes opening the identity answer get 70 of padding. A start that is
  // already too long goes unpadded, since the unsigned subtraction would wrap.
  if (text.size() + 2 < size) text.append(size - text.size() - 2, 'x');
  return text + "\"}";
}

// A configuration document whose star requirements fill `size` bytes, one level after another.
std::string DocumentOf(size_t size) {
  std::string text = R"({"cfgId":"bench","AdsEnable":true,"StarsConfig":[)";
  // An entry with its comma takes 37 bytes plus the level number twice, at most 57 for an int, so
  // the 64 spare bytes also hold the closing "]}" and the document ends just under `size`.
  for (int level = 1; text.size() + 64 < size; ++level) {
    if (level > 1) text += ',';
    text += R"({"position":)" + std::to_string(level) + R"(,"LevelName":)" + std::to_string(level) +
            R"(,"Stars":3})";
  }
  return text + "]}";
}

// Swaps in a sink that drops each line and puts the former one back on destruction, so logging
// stays out of the timing and later benchmarks log as before.
struct QuietLog {
  QuietLog() : previous(engine::SetLogSink([](const engine::LogLine&) {})) {}
  ~QuietLog() { engine::SetLogSink(previous); }
  engine::LogSink previous;
};

void BM_IdentityAnswerAtItsCap(benchmark::State& state) {
  const std::string body =
      PaddedAnswer(R"({"tkuid":"abcd-1234")", capshot::DeviceInfo::AUTH_ANSWER_MAX_BYTES);
  std::string identity;
  std::string error;
  for (auto _ : state) {
    benchmark::DoNotOptimize(capshot::DeviceInfo::ParseIdentity(body, identity, error));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_IdentityAnswerAtItsCap)->Unit(benchmark::kMillisecond);

void BM_ConfigurationAnswerAtItsCap(benchmark::State& state) {
  QuietLog quiet;
  const std::string body = PaddedAnswer(R"({"message":"")", capshot::RemoteConfig::CONFIG_ANSWER_MAX_BYTES);
  for (auto _ : state) {
    // A new record on each pass, so no parse meets members filled by the last; building and
    // destroying it is timed too.
    capshot::ResponseData answer;
    benchmark::DoNotOptimize(engine::json::ParseInto(body, answer, "ResponseData"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ConfigurationAnswerAtItsCap)->Unit(benchmark::kMillisecond);

void BM_ConfigurationDocumentAtItsCap(benchmark::State& state) {
  QuietLog quiet;
  const std::string body = DocumentOf(capshot::RemoteConfig::DOCUMENT_MAX_BYTES);
  for (auto _ : state) {
    capshot::GameConfig config;
    benchmark::DoNotOptimize(engine::json::ParseInto(body, config, "GameConfig"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ConfigurationDocumentAtItsCap)->Unit(benchmark::kMillisecond);

}  // namespace
