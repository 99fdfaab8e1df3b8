// A small load run in-process: two servers on one throwaway PostgreSQL database, driven by the
// same code as capshot-loadrun, and its check catching a server that stores repeats twice.
#include "BackendTestEnv.h"
#include "backend/loadrun/LoadRun.h"

namespace capshot::test {
namespace {

class BackendLoadRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const PostgresCluster::Access pg = PostgresCluster::Shared();
    if (!pg.installed) GTEST_SKIP() << pg.why;
    ASSERT_NE(pg.cluster, nullptr) << pg.why;
    url_ = pg.cluster->NewDatabase();
    ASSERT_FALSE(url_.empty());
  }

  void StartServers(std::int64_t sendRepeatWindowMs) {
    backend::BackendOptions options;
    options.dbPath = url_;
    options.token = kBackendToken;
    options.socialSigningKey = kSocialKey;
    options.sendRepeatWindowMs = sendRepeatWindowMs;
    for (auto& server : servers_) {
      server = std::make_unique<backend::BackendServer>(options);
      ASSERT_GT(server->Start(), 0) << server->LastError();
    }
  }

  loadrun::LoadRunOptions Run() const {
    loadrun::LoadRunOptions o;
    for (const auto& server : servers_) o.targets.push_back(server->BaseUrl());
    o.token = kBackendToken;
    o.socialKey = kSocialKey;
    o.bundleId = kBundle;
    o.players = 24;
    o.gifts = 3;
    o.saves = 3;
    o.concurrency = 6;
    o.seconds = 60;
    o.repeatEvery = 2;
    o.verifyDb = url_;
    return o;
  }

  void TearDown() override {
    for (auto& server : servers_) {
      if (server) server->Stop();
    }
  }

  std::string url_;
  std::unique_ptr<backend::BackendServer> servers_[2];
};

TEST_F(BackendLoadRunTest, EveryAcknowledgedSaveAndGiftIsStoredOnce) {
  StartServers(30000);
  const loadrun::LoadRunReport report = loadrun::RunLoad(Run());
  EXPECT_TRUE(report.problems.empty()) << loadrun::FormatReport(report);
  EXPECT_EQ(report.failures, 0);
  EXPECT_EQ(report.playersDone, 24);
  EXPECT_EQ(report.giftsAcknowledged, 24 * 3);
  EXPECT_EQ(report.giftsCollected, 24 * 3);
  EXPECT_EQ(report.savesAcknowledged, 24 * 4);
  EXPECT_GT(report.repeatsSent, 0);
  EXPECT_TRUE(report.databaseChecked);
  EXPECT_EQ(report.giftsChecked, 24 * 3);
  EXPECT_EQ(PgQueryInt(url_, "SELECT COUNT(*) FROM messages"), 24 * 3);
}

TEST_F(BackendLoadRunTest, TheCheckCatchesRepeatsStoredTwice) {
  // A repeat window that ends before the send began: every repeated send is stored again.
  StartServers(-60000);
  const loadrun::LoadRunReport report = loadrun::RunLoad(Run());
  ASSERT_FALSE(report.problems.empty());
  auto found = [&](const std::string& part) {
    for (const std::string& p : report.problems) {
      if (p.find(part) != std::string::npos) return true;
    }
    return false;
  };
  // Seen both through the servers (an inbox held a gift twice) and in the database.
  EXPECT_TRUE(found("received \"Player 0 sent player 1 a gift! Check it out!\" 2 times"));
  EXPECT_TRUE(found("gift 0 -> 1 stored 2 times"));
  EXPECT_NE(loadrun::FormatReport(report).find("check FAILED"), std::string::npos);
}

}  // namespace
}  // namespace capshot::test
