// The label of the cloud-saved record, over a real preferences file.
#include "game/progress/DataUpdater.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/progress/SaveGameData.h"
#include "support/GameWorld.h"

namespace {

using namespace capshot;

// Puts an updater and its label on one scene object, and leaves it to each test to fill the
// preferences or the record beforehand.
class DataUpdaterTest : public ::testing::Test {
 protected:
  DataUpdater* Updater(engine::Text*& label) {
    engine::GameObject* o = game->scene().CreateObject("CurrencyLabel");
    label = o->AddComponent<engine::Text>();
    auto* updater = o->AddComponent<DataUpdater>();
    // The label is assigned after AddComponent but before any frame runs, so the first update
    // already finds it.
    updater->label = label;
    return updater;
  }
  test::GameWorld game;
};

TEST_F(DataUpdaterTest, ShowsTheStoredCurrencyAndEveryChangeOfIt) {
  OfflineData::SetString(SaveString::SAVE_GAME_DATA, "{\"Currency\":4}");
  game.ReopenPreferences();
  engine::Text* label = nullptr;
  DataUpdater* updater = Updater(label);
  game->RunFrames(1);
  EXPECT_EQ(label->text(), "4");

  updater->AddCurrency(3);
  game->RunFrames(1);
  EXPECT_EQ(label->text(), "7");
  // Written at once: a restart finds it.
  game.ReopenPreferences();
  // The test calls no save of its own, so AddCurrency itself must have written 4 + 3 = 7.
  EXPECT_EQ(OfflineData::GetString(SaveString::SAVE_GAME_DATA), "{\"Currency\":7}");

  // A change made elsewhere (a cloud record taken over) shows on the next frame.
  SaveGameData cloud;
  cloud.data().Currency = 12;
  // The updater is not told of this change. The label can follow only because the updater looks at
  // the run's record again as frames pass.
  SaveGameData::OfRun().SyncWithData(cloud);
  game->RunFrames(1);
  EXPECT_EQ(label->text(), "12");
}

TEST_F(DataUpdaterTest, AnAuthoredRecordIsTheOneShownAndChanged) {
  SaveGameData& run = SaveGameData::OfRun();
  SaveGameData own;
  own.data().Currency = 20;
  engine::Text* label = nullptr;
  DataUpdater* updater = Updater(label);
  // Once set, this record replaces the run's record for both counting and display: 20 - 5 gives 15
  // here while the run's record stays at 0.
  updater->saveGameData = &own;
  updater->AddCurrency(-5);
  game->RunFrames(1);
  EXPECT_EQ(label->text(), "15");
  EXPECT_EQ(own.Currency(), 15);
  EXPECT_EQ(run.Currency(), 0);
  // The authored record is saved under the same preference key as the run's record.
  EXPECT_EQ(OfflineData::GetString(SaveString::SAVE_GAME_DATA), "{\"Currency\":15}");
}

TEST_F(DataUpdaterTest, WithoutALabelItOnlyCounts) {
  engine::GameObject* o = game->scene().CreateObject("NoLabel");
  auto* updater = o->AddComponent<DataUpdater>();
  // The label is left unset on purpose: adding and two frames of updating must work without one,
  // and the amount goes to the run's record.
  updater->AddCurrency(2);
  game->RunFrames(2);
  EXPECT_EQ(SaveGameData::OfRun().Currency(), 2);
}

}  // namespace
