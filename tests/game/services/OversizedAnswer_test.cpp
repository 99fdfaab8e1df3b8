// Every backend request against a server whose answer is far larger than anything the backend sends:
// the answer is cut at the endpoint's own cap, reported as too large, and the caller goes on as after
// any failed request. An answer just under the cap is still taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "ServicesTestKit.h"
#include "game/services/DeviceInfo.h"
#include "game/services/RemoteConfig.h"
#include "game/services/TrackingManager.h"

namespace capshot::test {
namespace {

// One endpoint: its cap, the answer it would take (padded to a size) and a run of its caller against
// a server at `base` that reports whether the answer was taken.
struct Endpoint {
  std::string name;
  size_t cap;
  std::string answerStart;  // a JSON object the caller would take, left open for the padding
  std::function<bool(BackendFixture&, engine::World&, const GameInfo&, const std::string& base)> run;
};

std::string Padded(const std::string& start, size_t size) {
  const std::string end = "\"}";
  const std::string open = start + ",\"pad\":\"";
  return open + std::string(size > open.size() + end.size() ? size - open.size() - end.size() : 0, 'x') + end;
}

engine::Task Authenticating(GameInfo info, std::string& id, bool& ended) {
  co_await DeviceInfo::Instance().RequestingTKUID(info, [&id](const std::string& got) { id = got; });
  ended = true;
}

engine::Task LoadingConfig(GameInfo info, std::string& cfgId, bool& ended) {
  co_await RemoteConfig::Instance().StartLoadingConfig(info,
                                                       [&cfgId](const GameConfig& c) { cfgId = c.cfgId; });
  ended = true;
}

engine::Task LoadingDocument(std::string url, std::string& cfgId, bool& ended) {
  co_await RemoteConfig::Instance().LoadOnlineConfig(
      url, [&cfgId](const GameConfig& c) { cfgId = c.cfgId; }, true);
  ended = true;
}

const Endpoint kEndpoints[] = {
    {"Authentication", DeviceInfo::AUTH_ANSWER_MAX_BYTES, R"({"tkuid":"id-from-a-big-answer")",
     [](BackendFixture&, engine::World& world, const GameInfo& info, const std::string&) {
       std::string id;
       bool ended = false;
       world.tasks().Start(Authenticating(info, id, ended));
       EXPECT_TRUE(PumpUntil(world, [&] { return ended; })) << "the caller is called back";
       return id == "id-from-a-big-answer";
     }},
    {"Configuration", RemoteConfig::CONFIG_ANSWER_MAX_BYTES, R"({"message":"no document")",
     [](BackendFixture&, engine::World& world, const GameInfo& info, const std::string&) {
       std::string cfgId;
       bool ended = false;
       world.tasks().Start(LoadingConfig(info, cfgId, ended));
       EXPECT_TRUE(PumpUntil(world, [&] { return ended; }));
       EXPECT_FALSE(cfgId.empty()) << "a configuration is delivered either way";
       return RemoteConfig::Instance().IsOnlineConfigLoaded();
     }},
    {"ConfigurationDocument", RemoteConfig::DOCUMENT_MAX_BYTES, R"({"cfgId":"a-big-document")",
     [](BackendFixture&, engine::World& world, const GameInfo&, const std::string& base) {
       std::string cfgId;
       bool ended = false;
       world.tasks().Start(LoadingDocument(base + "document.json", cfgId, ended));
       EXPECT_TRUE(PumpUntil(world, [&] { return ended; }));
       EXPECT_FALSE(cfgId.empty()) << "the offline configuration stands in";
       return cfgId == "a-big-document";
     }},
    {"Tracking", TrackingManager::ANSWER_MAX_BYTES, R"({"status":"ok")",
     [](BackendFixture&, engine::World& world, const GameInfo& info, const std::string&) {
       TrackingManager& tracking = *TrackingManager::Instance();
       tracking.Initialize(info);
       tracking.SetTKUID("tracking-test-player");
       for (int i = 1; i <= 5; ++i) tracking.SendEvent("e" + std::to_string(i));
       EXPECT_TRUE(tracking.Queue().empty()) << "the batch is away";
       EXPECT_TRUE(PumpUntil(world, [&] { return !tracking.Queue().empty() || !tracking.IsSendingEvent(); }));
       // A refused answer puts the whole batch back; a taken one leaves nothing queued.
       return tracking.Queue().empty();
     }},
};

using AnswerCase = std::tuple<int, bool>;  // endpoint index, oversized

class OversizedAnswerTest : public BackendFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OversizedAnswerTest, AnAnswerOverTheEndpointsCapIsCutAndReportedAndTheGameGoesOn) {
  const auto [index, oversized] = GetParam();
  const Endpoint& endpoint = kEndpoints[index];
  // Far over the cap yet far under the client's general 32 MB; or just under the cap.
  const size_t size = oversized ? 1u << 20 : endpoint.cap - 4096;
  StubServer server(Padded(endpoint.answerStart, size));
  GameInfo info = Info();
  info.apiURL = Utils::EncodeBase64(server.BaseUrl());

  const bool taken = endpoint.run(*this, world(), info, server.BaseUrl());
  const std::string reported = "response larger than " + std::to_string(endpoint.cap) + " bytes";
  EXPECT_EQ(server.Hits(), 1);
  EXPECT_EQ(taken, !oversized);
  EXPECT_EQ(log_.ContainsError(reported), oversized) << log_.All();
  // The game goes on: frames keep running, and no retry comes sooner than a failure's wait.
  world().RunSeconds(0.5);
  EXPECT_EQ(server.Hits(), 1);
}

INSTANTIATE_TEST_SUITE_P(Endpoints, OversizedAnswerTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kEndpoints))),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           return kEndpoints[std::get<0>(info.param)].name +
                                  (std::get<1>(info.param) ? "Oversized" : "JustUnderTheCap");
                         });

}  // namespace
}  // namespace capshot::test
