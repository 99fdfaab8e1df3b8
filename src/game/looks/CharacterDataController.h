#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/tasks/Task.h"
#include "game/looks/CharacterData.h"
#include "game/looks/ItemConfigData.h"

namespace capshot {

// The player's looks: merges the shipped catalogue "itemdata.txt" with the saved record
// "CHARACTER_SAVE_DATA" when it starts, keeps the result for the whole run, answers look-ups and saves
// after each change of ownership or choice.
//
// Failures never hold start-up and never lose what the player owns:
// - a missing or unreadable catalogue is logged and the load finishes with an empty catalogue; the
//   saved record is kept as it is (not rewritten), and a record built from nothing at all (no
//   catalogue and no save) is never written;
// - a saved record that is not JSON, or of which parts could not be read, is copied as it stands to
//   "CHARACTER_SAVE_DATA_backup" ("..._backup2", "..._backup3", ... when that already holds other
//   text) before anything can overwrite it; the game goes on with what could be read (a malformed
//   record: as on a first run).
class CharacterDataController : public engine::SingletonPersistent<CharacterDataController> {
 public:
  static constexpr const char* CHARACTER_SAVE_DATA = "CHARACTER_SAVE_DATA";
  static constexpr const char* kBackupSuffix = "_backup";
  static constexpr const char* kCatalogueFile = "itemdata.txt";
  static constexpr int kBottleCount = 14;
  static constexpr int kMaxLowPrice = 1000;

  std::optional<CharacterData> characterData;
  bool loadingComplete = false;

  // Runs the load-and-merge task (again).
  void LoadData();
  // Writes characterData as JSON under "CHARACTER_SAVE_DATA".
  void SaveData();

  // The record at that position; past either end a fresh default record that is not stored (and is
  // reset by the next call that needs one).
  BottleSaveData& GetBottleById(int bottleID);
  // The first record dressing that bottle kind; none (or no data yet): a fresh default record.
  BottleSaveData& GetBottleByType(int bottleType = 1);
  // A valid position takes the item and the data is saved; any other position does nothing.
  void SetFaceForBottleID(const FaceData& face, int bottleID);
  void SetColorForBottleID(const ColorData& color, int bottleID);

  // The owned-item lists themselves; callers may change entries and then SaveData().
  std::vector<FaceData>& GetFaces();
  std::vector<ColorData>& GetColors();
  std::vector<ThemeDataSaving>& GetThemes();

  int CurrentThemeID() const { return characterData ? characterData->currentThemeId : 0; }
  // Not saved here: the caller saves.
  void SetCurrentThemeID(int themeID);
  // nullptr when out of range (negative included).
  ThemeDataSaving* GetTheme(int themeID);
  ThemeDataSaving* GetCurrentTheme() { return GetTheme(CurrentThemeID()); }
  // False when the theme does not exist; otherwise owned and saved (no gems are taken here).
  bool UnlockTheme(int themeID);
  // Every face and colour owned (themes do not count).
  bool IsUnlockAll() const;
  // The cheapest face or colour not owned yet, but never above 1000.
  int GetLowPriceToBuy() const;

  // The bottle kind dressed by the record at a position: 4 5 6 8 7 9 10 1 2 3 11 12 13 14, then
  // position + 1.
  static int BottleTypeForPosition(int position);
  // The merge itself: the saved record (nullopt on a first run) refreshed from the catalogue.
  static CharacterData Merge(std::optional<CharacterData> saved, const ItemConfigData& catalogue);

  // Whether the last load could read the catalogue.
  bool CatalogueRead() const { return catalogueRead_; }

 protected:
  void Start() override;

 private:
  engine::Task LoadTask();
  // The catalogue text; nullopt (logged) when it is missing or could not be read.
  std::optional<std::string> ReadCatalogueDirect(const std::string& path);
  ItemConfigData ParseCatalogue(const std::optional<std::string>& text);
  // The saved record, nullopt when there is none; anything unreadable is kept aside first.
  std::optional<CharacterData> ReadSavedRecord();
  std::string KeepAside(const std::string& rawText);
  void FinishLoad(std::optional<CharacterData> saved, const ItemConfigData& catalogue, bool catalogueOk);

  CharacterData& Data();
  BottleSaveData& Scratch();

  BottleSaveData scratch_;
  engine::TaskId loadTask_ = 0;
  bool catalogueRead_ = false;
  bool builtFromNothing_ = false;
};

}  // namespace capshot
