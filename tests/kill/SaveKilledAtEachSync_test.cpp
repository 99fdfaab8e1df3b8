// Kills at the exact moments a save can be cut: the process is SIGKILLed at its k-th disk sync (after
// the data before it was written, before the sync returns), for every k the save reaches. What is on
// disk afterwards must be the state before the save or after it, never a mix.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/PreferencesStore.h"
#include "engine/store/Storage.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/CurrencySettings.h"
#include "kill/StoredState.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace {

// Syncs left before the kill; 0 leaves every sync alone.
int syncsBeforeKill = 0;
// Every sync made, killing or not.
int syncsMade = 0;

template <class Sync>
int CountedSync(const char* name, int fd) {
  static Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
  ++syncsMade;
  if (syncsBeforeKill > 0 && --syncsBeforeKill == 0) raise(SIGKILL);
  return real(fd);
}

}  // namespace

// SQLite syncs through these; taking them here lets a test die at one of them.
extern "C" int fsync(int fd) { return CountedSync<int (*)(int)>("fsync", fd); }
extern "C" int fdatasync(int fd) { return CountedSync<int (*)(int)>("fdatasync", fd); }

namespace {

using Type = capshot::CurrencyEnum::Type;
constexpr const char* kKey = "abcdefghij01234567";

// The store's star pack: 100 gems for 50 bought stars, then every balance saved.
void BuyStarPack() {
  capshot::CurrencyManager& currency = *capshot::CurrencyManager::Instance();
  currency.SetValue(Type::Gems, currency.GetCurrencyValue(Type::Gems) - 100);
  currency.SetCurrencyValue(Type::BuyingStar, 50);
  currency.Save();
}

TEST(SaveKilledAtEachSync, AStarPackIsStoredWholeOrNotAtAll) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed at sync " + std::to_string(k));
    ASSERT_LT(k, 20) << "the save never ended";
    capshot::test::GameWorld game;
    ASSERT_TRUE(capshot::CurrencySettings::SetPrivateKey(kKey));
    capshot::CurrencyManager& currency = *capshot::CurrencyManager::Instance();
    currency.SetupCurrency();
    currency.SetValue(Type::Gems, 150);
    currency.Save();
    engine::Storage::Instance().prefs.Close();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Storage::Instance().prefs.Open(game.dir().File("data/prefs.db"));
      syncsBeforeKill = k;
      BuyStarPack();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const capshot::killtest::StoredState stored =
        capshot::killtest::ReadStoredState(game.dir().File("data/prefs.db"), kKey);
    ASSERT_EQ(stored.integrity, "ok") << stored.error;
    const auto& s = stored.snapshot;
    const bool before = s.gems == 150 && s.bought == 0, after = s.gems == 50 && s.bought == 50;
    EXPECT_TRUE(before || after) << "gems " << s.gems << ", bought stars " << s.bought;
    if (WIFEXITED(status)) {
      EXPECT_TRUE(after) << "the save ended but is not stored";
      break;  // the save made fewer than k syncs: every cut was tried
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
}

// A new database holds nothing, so making it waits for no disk; its first values still reach the disk
// when they are written through (Flush, or the close), and are there when it opens again.
TEST(SaveKilledAtEachSync, ANewDatabaseSyncsOnlyWhenItsValuesAreWrittenThrough) {
  capshot::test::TempDir dir;
  for (const bool flush : {false, true}) {
    SCOPED_TRACE(flush ? "flushed" : "closed");
    const std::string path = dir.File(flush ? "flushed.db" : "closed.db");
    syncsMade = 0;
    engine::PreferencesStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(syncsMade, 0);
    ASSERT_TRUE(store.SetInt("levelcurrentkey", 4));
    const int beforeWritingThrough = syncsMade;
    if (flush)
      ASSERT_TRUE(store.Flush());
    else
      store.Close();
    EXPECT_GT(syncsMade, beforeWritingThrough);
    store.Close();
    engine::PreferencesStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetInt("levelcurrentkey"), 4);
  }
}

}  // namespace
