// The cloud save in the real scene against the development backend over loopback, logged in through
// FBManager on the scripted social SDK: the conflict dialog and the player's choice, and the copies
// that must never be overwritten (while a choice waits, before this account's copy was fetched, and
// another account's progress under a second account's id).
#include "game/social/SyncDataManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/crypto/SignedToken.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/events/GameChannels.h"
#include "game/menus/UIManager.h"
#include "game/play/PlayScene.h"
#include "game/screens/DataConflictPopup.h"
#include "game/services/DeviceInfo.h"
#include "game/services/ServicesTestKit.h"
#include "game/social/FBManager.h"

namespace capshot::test {
namespace {

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class SyncDataManagerTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    game_.reset();
    StartBackend();
    StartGame();
  }
  void TearDown() override {
    scene_.reset();
    BackendFixture::TearDown();
  }
  void StartGame() {
    scene_.reset();
    PlaySceneOptions options;
    options.backendBase = LoopbackBase();
    scene_ = std::make_unique<PlayScene>((dataDir_.path() / "game").string(), options);
    conflicts_ = 0;
    world().scene().BeginConstruction();
    auto* counter = world().scene().CreateObject("ConflictCounter")->AddComponent<BasicEventListener>();
    counter->Event = &GameChannels::Instance().DataConflictEvent;
    counter->Response.push_back([this] { ++conflicts_; });
    world().scene().EndConstruction();
    // Boot has asked the backend for this installation's identity.
    ASSERT_TRUE(PumpUntil(world(), [] { return !DeviceInfo::Instance().TKUID().empty(); })) << log_.All();
  }
  engine::World& world() { return scene_->world(); }
  SyncDataManager* sync() { return SyncDataManager::Instance(); }

  void Login(const std::string& id) {
    scene_->social->script.user = {id, "Player " + id, ""};
    FBManager::Instance()->onFacebookLoginRequest();
    world().RunSeconds(0.5);
    ASSERT_TRUE(PumpUntil(world(), [this] { return !sync()->IsContactingServer(); }));
  }
  void Logout() {
    FBManager::Instance()->onFacebookLogoutRequest();
    world().RunSeconds(0.5);
    ASSERT_TRUE(PumpUntil(world(), [this] { return !sync()->IsContactingServer(); }));
  }
  void Pause() {
    world().SendPause(true);
    world().RunSeconds(0.3);
    ASSERT_TRUE(PumpUntil(world(), [this] { return !sync()->IsContactingServer(); }));
    world().SendPause(false);
  }
  static void SetLocal(int currency) {
    SaveGameData& local = SyncDataManager::Instance()->Data();
    local.data().Currency = currency;
    local.SaveLocal();
  }
  static int Local() { return SyncDataManager::Instance()->Data().Currency(); }
  // What the preferences hold now (the local copy as a restart would read it).
  static int Stored() {
    const auto parsed =
        nlohmann::json::parse(OfflineData::GetString(SaveString::SAVE_GAME_DATA, "{}"), nullptr, false);
    return parsed.is_object() ? parsed.value("Currency", -1) : -1;
  }

  // Another device of the same game saves `currency` for account `id`, as the game would.
  void ServerSave(const std::string& id, int currency) {
    httplib::Client client("127.0.0.1", port_);
    const httplib::Headers headers = {
        {"Tarvock-Token", devInfo_.tarvockToken},
        {"Social-Token", engine::IssueClaimsToken(devInfo_.socialSigningKey, {id, NowSeconds() + 3600})}};
    auto auth =
        client.Post("/player/auth", headers, R"({"bundleId":"co.tarvock.capshot"})", "application/json");
    ASSERT_TRUE(auth && auth->status == 200);
    const std::string tkuid = nlohmann::json::parse(auth->body).value("tkuid", "");
    const nlohmann::json body = {{"tkUid", tkuid},
                                 {"facebookId", id},
                                 {"bundleId", "co.tarvock.capshot"},
                                 {"data", "{\"Currency\":" + std::to_string(currency) + "}"}};
    auto saved = client.Post("/player/data/save", headers, body.dump(), "application/json");
    ASSERT_TRUE(saved && saved->status == 200);
    otherDevice_ = tkuid;
  }
  // The copy the backend holds for `id` (-1: none) and the device that wrote it.
  int Server(const std::string& id) {
    const auto rows = Texts("SELECT data FROM saves WHERE facebook_id = '" + id + "'");
    if (rows.empty()) return -1;
    const auto parsed = nlohmann::json::parse(rows[0], nullptr, false);
    return parsed.is_object() ? parsed.value("Currency", -1) : -1;
  }
  std::string WrittenBy(const std::string& id) {
    const auto rows = Texts("SELECT tkuid FROM saves WHERE facebook_id = '" + id + "'");
    return rows.empty() ? "" : rows[0];
  }
  engine::GameObject* Dialog() {
    engine::GameObject* popup = world().scene().Find("DataConflictPopup");
    return popup && popup->activeInHierarchy() ? popup : nullptr;
  }
  static std::string Text(engine::GameObject* o) {
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "";
  }

  std::unique_ptr<PlayScene> scene_;
  int conflicts_ = 0;
  std::string otherDevice_;
};

TEST_F(SyncDataManagerTest, AConflictRaisesOneDialogAndTheServerCopyChosenIsKeptAndUploadedAtThePause) {
  ServerSave("1001", 5);
  SetLocal(0);
  Login("1001");
  EXPECT_EQ(OfflineData::GetString(SaveString::FBUID), "1001");
  EXPECT_EQ(conflicts_, 1);
  EXPECT_TRUE(sync()->IsWaitingForChoice());
  world().RunSeconds(0.6);
  engine::GameObject* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->FindDeep("Device")->FindDeep("Count")), "0");
  EXPECT_EQ(Text(dialog->FindDeep("Online")->FindDeep("Count")), "5");

  // While the player has not chosen, neither a pause nor the logout's forced upload touches the server.
  Pause();
  sync()->ForceSynchronizeData(true);
  world().RunSeconds(0.5);
  EXPECT_EQ(Server("1001"), 5);
  EXPECT_EQ(WrittenBy("1001"), otherDevice_);
  EXPECT_EQ(sync()->UploadsAcknowledged(), 0);

  dialog->FindDeep("Online")->FindDeep("Keep")->GetComponent<engine::Button>()->onClick().Invoke();
  // Taken and stored at once, before any pause.
  EXPECT_EQ(Local(), 5);
  EXPECT_EQ(Stored(), 5);
  world().RunSeconds(0.6);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(sync()->IsWaitingForChoice());

  Pause();
  EXPECT_EQ(sync()->UploadsAcknowledged(), 1);
  EXPECT_EQ(Server("1001"), 5);
  EXPECT_EQ(WrittenBy("1001"), DeviceInfo::Instance().TKUID());  // this device uploaded it
  EXPECT_EQ(conflicts_, 1);
}

TEST_F(SyncDataManagerTest, KeepingThisDevicesCopyOverwritesTheServersAtOnce) {
  ServerSave("1001", 5);
  SetLocal(2);
  Login("1001");
  world().RunSeconds(0.6);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->FindDeep("Device")->FindDeep("Keep")->GetComponent<engine::Button>()->onClick().Invoke();
  world().RunSeconds(0.6);
  ASSERT_TRUE(PumpUntil(world(), [this] { return !sync()->IsContactingServer(); }));
  EXPECT_EQ(Server("1001"), 2);
  EXPECT_EQ(Local(), 2);
}

TEST_F(SyncDataManagerTest, NothingIsUploadedBeforeAFetchForThisAccountHasSucceeded) {
  ServerSave("1001", 5);
  SetLocal(3);
  // A fresh device whose fetch fails: its empty progress must not replace the server's.
  server_->SetForcedStatusForPath(SyncDataManager::kFetchPath, 500);
  Login("1001");
  EXPECT_TRUE(log_.ContainsError("FetchData Error"));
  EXPECT_TRUE(sync()->FetchedAccount().empty());
  Pause();
  FBManager::Instance()->onFacebookLogoutRequest();  // its forced upload too
  world().RunSeconds(0.5);
  EXPECT_EQ(Server("1001"), 5);
  EXPECT_EQ(WrittenBy("1001"), otherDevice_);
  EXPECT_EQ(sync()->UploadsAcknowledged(), 0);
  EXPECT_TRUE(log_.Contains("no upload before this account's copy has been fetched"));
  EXPECT_EQ(Stored(), 3);  // the local copy is still written at the pause

  // Once a fetch succeeds, the copies are compared first.
  server_->SetForcedStatusForPath(SyncDataManager::kFetchPath, 0);
  Login("1001");
  EXPECT_EQ(conflicts_, 1);
  EXPECT_EQ(Server("1001"), 5);
}

TEST_F(SyncDataManagerTest, AnEmptyServerCopyIsNoConflictAndThePauseThenUploadsTheLocalOne) {
  SetLocal(4);
  Login("1001");
  EXPECT_TRUE(log_.Contains("Data empty on server"));
  EXPECT_EQ(conflicts_, 0);
  EXPECT_EQ(sync()->FetchedAccount(), "1001");
  Pause();
  EXPECT_EQ(Server("1001"), 4);
  // Logged out, a pause writes the local copy and sends nothing.
  Logout();
  const int acknowledged = sync()->UploadsAcknowledged();
  SetLocal(6);
  Pause();
  EXPECT_EQ(sync()->UploadsAcknowledged(), acknowledged);
  EXPECT_EQ(Server("1001"), 4);
}

TEST_F(SyncDataManagerTest, TheFirstLoginStoresTheAccountAndIntroducesTheDeviceBeforeItsFetch) {
  ASSERT_TRUE(OfflineData::GetString(SaveString::FBUID, "").empty());
  const size_t authBefore = log_.Count("POST /player/auth -> 200");
  Login("1001");
  EXPECT_EQ(OfflineData::GetString(SaveString::FBUID), "1001");
  EXPECT_EQ(log_.Count("POST /player/auth -> 200"), authBefore + 1);
  EXPECT_EQ(sync()->FetchedAccount(), "1001");  // the fetch followed
  Logout();
  Login("1001");  // not the first any more: straight to the fetch
  EXPECT_EQ(log_.Count("POST /player/auth -> 200"), authBefore + 1);
  EXPECT_EQ(sync()->FetchedAccount(), "1001");
}

struct SwitchCase {
  const char* name;
  int secondOnServer;  // -1: the second account has no copy yet
  int expectedLocal;
};

TEST_F(SyncDataManagerTest, AnotherAccountStartsFromItsOwnCopyAndNeverGetsTheFirstOnesProgress) {
  for (SwitchCase c :
       {SwitchCase{"the second account has a copy", 9, 9}, SwitchCase{"the second account is new", -1, 0}}) {
    SCOPED_TRACE(c.name);
    OfflineData::DeleteKey(SaveString::FBUID);
    const std::string first = c.secondOnServer < 0 ? "3001" : "1001";
    const std::string second = c.secondOnServer < 0 ? "3002" : "2002";
    SetLocal(4);
    Login(first);
    Pause();
    ASSERT_EQ(Server(first), 4);
    Logout();
    if (c.secondOnServer >= 0) ServerSave(second, c.secondOnServer);
    // Before the second account's fetch has come back, nothing goes up under its id.
    scene_->social->script.user = {second, "Second", ""};
    FBManager::Instance()->onFacebookLoginRequest();
    ASSERT_TRUE(world().RunUntil([this] { return sync()->IsContactingServer(); }, 2));
    world().SendPause(true);  // while its fetch is on the way
    world().SendPause(false);
    ASSERT_TRUE(PumpUntil(world(), [this] { return !sync()->IsContactingServer(); }));
    EXPECT_EQ(conflicts_, 0);  // no dialog: the first account's copy is no choice for the second
    EXPECT_EQ(Local(), c.expectedLocal);
    EXPECT_EQ(Stored(), c.expectedLocal);
    EXPECT_EQ(OfflineData::GetString(SaveString::FBUID), second);
    EXPECT_EQ(Server(second), c.secondOnServer);  // nothing uploaded yet
    Pause();
    EXPECT_EQ(Server(second), c.expectedLocal);
    EXPECT_EQ(Server(first), 4);
    Logout();
  }
}

TEST_F(SyncDataManagerTest, BothRequestsCarryTheSessionTokenBesideTheBackendToken) {
  // A small server in the backend's place that keeps the headers it is sent.
  httplib::Server recorder;
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> seen;  // path, Social-Token
  std::vector<std::string> tarvock;
  auto handler = [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      seen.emplace_back(req.path, req.get_header_value("Social-Token"));
      tarvock.push_back(req.get_header_value("Tarvock-Token"));
    }
    res.set_content(req.path.find("fetch") != std::string::npos ? R"({"data":"{}"})" : R"({"tkuid":"abc"})",
                    "application/json");
  };
  recorder.set_keep_alive_max_count(1);
  recorder.Post(".*", handler);
  const int port = recorder.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { recorder.listen_after_bind(); });
  while (!recorder.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sync()->gameInfo.apiURL = Utils::EncodeBase64("http://127.0.0.1:" + std::to_string(port) + "/");
  Login("1001");
  Pause();
  recorder.stop();
  thread.join();
  const std::string token = FBManager::Instance()->GetAccessToken();
  ASSERT_FALSE(token.empty());
  std::vector<std::string> paths;
  for (const auto& [path, social] : seen) {
    if (path.find("player/data/") == std::string::npos) continue;
    paths.push_back(path);
    EXPECT_EQ(social, token) << path;
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"/player/data/fetch", "/player/data/save"}));
  for (const std::string& t : tarvock) EXPECT_EQ(t, devInfo_.tarvockToken);
  // The session token is a credential: it never reaches the log.
  EXPECT_EQ(log_.All().find(token), std::string::npos);
}

}  // namespace
}  // namespace capshot::test
