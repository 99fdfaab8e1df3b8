/*
 * Loads the item catalogue and the saved looks, merges them into characterData, and serves and
 * saves that record afterwards. Start calls LoadData, whose task gets the catalogue text from a
 * file or over HTTP, parses it, reads the saved record and passes both to FinishLoad. Bottles,
 * faces, colours and themes are all addressed by list position, so the order of the lists is part
 * of the saved format. SaveData is the one place here that writes the record, and
 * builtFromNothing_ can block it.
 */
#include "game/looks/CharacterDataController.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/RecordText.h"
#include "engine/net/HttpSystem.h"
#include "engine/store/Storage.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"

namespace capshot {

namespace {
constexpr const char* kTag = "[ItemData]";

engine::PreferencesStore& Prefs() { return engine::Storage::Instance().prefs; }

// Bottle kinds by record position; the store and the levels both index looks this way.
constexpr int kBottleTypes[CharacterDataController::kBottleCount] = {4, 5, 6, 8,  7,  9,  10,
                                                                     1, 2, 3, 11, 12, 13, 14};

// Adds only the entries whose positions lie beyond the end of held: with 3 held and 5 in the
// catalogue, entries 3 and 4 are copied. A held list that is as long or longer stays untouched.
template <class T>
void AppendPast(std::vector<T>& held, const std::vector<T>& catalogue) {
  for (size_t i = held.size(); i < catalogue.size(); ++i) held.push_back(catalogue[i]);
}
}  // namespace

int CharacterDataController::BottleTypeForPosition(int position) {
  // Any position outside the table, negative ones included, falls through to position + 1, so 14
  // gives 15.
  if (position >= 0 && position < kBottleCount) return kBottleTypes[position];
  return position + 1;
}

// Builds the record to play with and touches neither storage nor members, so it can run on its
// own. A save is refreshed and extended; without one, the lists are taken whole from the catalogue
// and every bottle gets starting looks.
CharacterData CharacterDataController::Merge(std::optional<CharacterData> saved,
                                             const ItemConfigData& catalogue) {
  CharacterData data;
  if (saved) {
    data = std::move(*saved);
    // Faces and colours take the catalogue's price, tier and colours by position; ownership stays.
    if (catalogue.faces.size() >= data.listFace.size()) {
      // Runs only when the catalogue is at least as long as the saved list, since j indexes both.
      // With a shorter catalogue the whole saved list keeps its old prices and types.
      for (size_t j = 0; j < data.listFace.size(); ++j) {
        data.listFace[j].type = catalogue.faces[j].type;
        data.listFace[j].price = catalogue.faces[j].price;
      }
      AppendPast(data.listFace, catalogue.faces);
    }
    // Same length rule as for faces. The unlock flag is left out of the copied members on purpose
    // of keeping what the player owns.
    if (catalogue.colors.size() >= data.listColor.size()) {
      for (size_t j = 0; j < data.listColor.size(); ++j) {
        ColorData& c = data.listColor[j];
        c.type = catalogue.colors[j].type;
        c.price = catalogue.colors[j].price;
        c.color1 = catalogue.colors[j].color1;
        c.color = catalogue.colors[j].color;
      }
      AppendPast(data.listColor, catalogue.colors);
    }
    // Fills a save holding fewer than 14 bottles. This must follow the colour merge above, because
    // the added bottle at position i takes the refreshed colour i; its other members stay at their
    // defaults until bottleType is set below.
    for (size_t i = data.listBottleData.size(); i < static_cast<size_t>(kBottleCount); ++i) {
      BottleSaveData bottle;
      if (i < data.listColor.size()) bottle.colorData = data.listColor[i];
      data.listBottleData.push_back(bottle);
    }
  } else {
    data.listFace = catalogue.faces;
    data.listColor = catalogue.colors;
    data.listTheme = catalogue.themes;
    // On a first run every bottle gets the first face, and bottle i gets colour i. With 9 colours,
    // bottles 9 to 13 keep the default colour.
    for (int i = 0; i < kBottleCount; ++i) {
      BottleSaveData bottle;
      bottle.bottleID = i;
      if (!catalogue.faces.empty()) bottle.faceData = catalogue.faces.front();
      if (static_cast<size_t>(i) < catalogue.colors.size())
        bottle.colorData = catalogue.colors[static_cast<size_t>(i)];
      data.listBottleData.push_back(bottle);
    }
  }
  // The kind is derived from the position each time, overriding whatever the save held.
  // GetBottleByType relies on this.
  for (size_t i = 0; i < data.listBottleData.size(); ++i)
    data.listBottleData[i].bottleType = BottleTypeForPosition(static_cast<int>(i));
  // New entries of a newer catalogue (themes arrive only here).
  AppendPast(data.listFace, catalogue.faces);
  AppendPast(data.listColor, catalogue.colors);
  // Themes already in the save keep all their saved members; only those past its end are added.
  AppendPast(data.listTheme, catalogue.themes);
  return data;
}

void CharacterDataController::Start() { LoadData(); }

void CharacterDataController::LoadData() {
  // Stops a load still in progress, so that two tasks cannot both replace characterData.
  if (loadTask_ && IsTaskRunning(loadTask_)) StopTask(loadTask_);
  loadTask_ = StartTask(LoadTask());
}

// Reading a local file runs straight through, while a URL suspends the task until the response
// arrives. A failed read leaves text empty and still goes on to FinishLoad, so loading ends either
// way.
engine::Task CharacterDataController::LoadTask() {
  const engine::DataFolders& folders = engine::Storage::Instance().folders;
  std::optional<std::string> text;
  if (folders.StreamingAssetsPath().empty()) {
    Logger::Error("The streaming assets folder is not set; no item catalogue this run", kTag);
  } else {
    const std::string path = folders.StreamingAsset(kCatalogueFile);
    if (engine::DataFolders::IsUrl(path)) {
      engine::HttpRequest request;
      request.url = path;
      engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
      if (response.HasCompleteBody())
        text = std::string(response.Text());
      else
        Logger::Error(std::string("Cannot fetch the item catalogue: ") + response.error, kTag);
    } else {
      text = ReadCatalogueDirect(path);
    }
  }
  ItemConfigData catalogue = ParseCatalogue(text);
  // Having text is not enough: a catalogue that yields no face, colour or theme counts as unread,
  // which keeps FinishLoad from rewriting the save.
  catalogueRead_ = text.has_value() &&
                   (!catalogue.faces.empty() || !catalogue.colors.empty() || !catalogue.themes.empty());
  // The save is read only now, after any download, so changes saved while waiting are part of the
  // merge.
  FinishLoad(ReadSavedRecord(), catalogue, catalogueRead_);
}

std::optional<std::string> CharacterDataController::ReadCatalogueDirect(const std::string& path) {
  std::error_code ec;
  // With the error_code overload a failed check returns false instead of throwing, and is then
  // handled as a missing file.
  if (!std::filesystem::exists(path, ec)) {
    Logger::Info("File not exists --------", kTag);
    Logger::Error(std::string("The item catalogue ") + kCatalogueFile +
                      " is missing; no faces, colours or themes this run",
                  kTag);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  if (in) buffer << in.rdbuf();
  // Tests the input stream, not buffer. An empty file sets the fail bit on buffer alone, so it
  // passes as an empty text and is left to ParseCatalogue.
  if (!in || in.bad()) {
    Logger::Error(std::string("Cannot read the item catalogue ") + kCatalogueFile, kTag);
    return std::nullopt;
  }
  return buffer.str();
}

ItemConfigData CharacterDataController::ParseCatalogue(const std::optional<std::string>& text) {
  ItemConfigData catalogue;
  // No message here, since the failed read has already been logged.
  if (!text) return catalogue;
  engine::json::ReadResult result = engine::json::ParseInto(*text, catalogue, kCatalogueFile);
  if (result.outcome == engine::json::ParseOutcome::kEmpty) {
    Logger::Error(std::string("The item catalogue ") + kCatalogueFile + " is empty", kTag);
  } else if (result.outcome == engine::json::ParseOutcome::kMalformed) {
    Logger::Error(
        std::string("The item catalogue ") + kCatalogueFile + " is not a JSON object; using an empty one",
        kTag);
    // Drops anything the parse may have filled in before it failed.
    catalogue = {};
  } else if (result.problems > 0) {
    Logger::Error(fmt::format("The item catalogue {} has {} unreadable entries or members", kCatalogueFile,
                              result.problems),
                  kTag);
  }
  return catalogue;
}

std::optional<CharacterData> CharacterDataController::ReadSavedRecord() {
  std::optional<engine::PreferenceType> type = Prefs().TypeOf(CHARACTER_SAVE_DATA);
  if (!type) return std::nullopt;
  // A number stored under this key cannot be parsed as looks, so it is turned into text and kept
  // aside before the next save replaces it.
  if (*type != engine::PreferenceType::String) {
    std::string raw = *type == engine::PreferenceType::Int
                          ? std::to_string(Prefs().GetInt(CHARACTER_SAVE_DATA))
                          : fmt::format("{}", Prefs().GetFloat(CHARACTER_SAVE_DATA));
    KeepAside(raw);
    Logger::Error("The saved looks are not a text; kept under their backup key, starting from the catalogue",
                  kTag);
    return std::nullopt;
  }
  const std::string raw = OfflineData::GetString(CHARACTER_SAVE_DATA);
  CharacterData saved;
  engine::json::ReadResult result = engine::json::ParseInto(raw, saved, CHARACTER_SAVE_DATA);
  switch (result.outcome) {
    case engine::json::ParseOutcome::kEmpty:
      // An empty text counts as a first run, and there is nothing worth keeping aside.
      return std::nullopt;
    case engine::json::ParseOutcome::kMalformed:
      KeepAside(raw);
      Logger::Error(
          "The saved looks are unreadable; kept under their backup key, starting from the catalogue", kTag);
      return std::nullopt;
    case engine::json::ParseOutcome::kParsed:
      break;
  }
  if (result.problems > 0) {
    // The copy has to be made before returning: FinishLoad may save at once, and the rewritten
    // record would lack the parts that could not be read.
    KeepAside(raw);
    Logger::Error(
        fmt::format("The saved looks have {} unreadable parts; the record as it stood is kept under its "
                    "backup key, going on with the rest",
                    result.problems),
        kTag);
  }
  return saved;
}

std::string CharacterDataController::KeepAside(const std::string& rawText) {
  return OfflineData::KeepAside(std::string(CHARACTER_SAVE_DATA) + kBackupSuffix, rawText);
}

void CharacterDataController::FinishLoad(std::optional<CharacterData> saved, const ItemConfigData& catalogue,
                                         bool catalogueOk) {
  // Noted before the move, so the test below does not depend on a moved-from optional.
  const bool hadSave = saved.has_value();
  characterData = Merge(std::move(saved), catalogue);
  // Must be set before SaveData, which checks it. It is true only when both sources failed, and
  // each load works it out again, so a later successful LoadData allows saving once more.
  builtFromNothing_ = !catalogueOk && !hadSave;
  // Without a catalogue nothing was refreshed: the saved record stays exactly as the player left it.
  if (catalogueOk) SaveData();
  // Set last, so whoever waits for it finds characterData filled. LoadData does not clear it when
  // loading again.
  loadingComplete = true;
}

void CharacterDataController::SaveData() {
  if (!characterData) return;
  if (builtFromNothing_) {
    Logger::Warning("The looks were built without a catalogue or a save; not saving them", kTag);
    return;
  }
  OfflineData::SetString(CHARACTER_SAVE_DATA, engine::json::Write(*characterData, CHARACTER_SAVE_DATA));
}

// A call before the load has finished creates an empty record, which FinishLoad later replaces as
// a whole. Do not hold references from here across a load.
CharacterData& CharacterDataController::Data() {
  if (!characterData) characterData.emplace();
  return *characterData;
}

// All failed look-ups share this one object, so two references from it are the same record, and
// the next failed look-up wipes what was written to it.
BottleSaveData& CharacterDataController::Scratch() {
  scratch_ = BottleSaveData{};
  return scratch_;
}

BottleSaveData& CharacterDataController::GetBottleById(int bottleID) {
  if (!characterData || bottleID < 0 || static_cast<size_t>(bottleID) >= characterData->listBottleData.size())
    return Scratch();
  return characterData->listBottleData[static_cast<size_t>(bottleID)];
}

BottleSaveData& CharacterDataController::GetBottleByType(int bottleType) {
  if (characterData)
    for (BottleSaveData& bottle : characterData->listBottleData)
      if (bottle.bottleType == bottleType) return bottle;
  return Scratch();
}

void CharacterDataController::SetFaceForBottleID(const FaceData& face, int bottleID) {
  // An invalid position also skips the save.
  if (!characterData || bottleID < 0 || static_cast<size_t>(bottleID) >= characterData->listBottleData.size())
    return;
  characterData->listBottleData[static_cast<size_t>(bottleID)].faceData = face;
  SaveData();
}

void CharacterDataController::SetColorForBottleID(const ColorData& color, int bottleID) {
  if (!characterData || bottleID < 0 || static_cast<size_t>(bottleID) >= characterData->listBottleData.size())
    return;
  characterData->listBottleData[static_cast<size_t>(bottleID)].colorData = color;
  SaveData();
}

std::vector<FaceData>& CharacterDataController::GetFaces() { return Data().listFace; }
std::vector<ColorData>& CharacterDataController::GetColors() { return Data().listColor; }
std::vector<ThemeDataSaving>& CharacterDataController::GetThemes() { return Data().listTheme; }

void CharacterDataController::SetCurrentThemeID(int themeID) { Data().currentThemeId = themeID; }

ThemeDataSaving* CharacterDataController::GetTheme(int themeID) {
  if (!characterData || themeID < 0 || static_cast<size_t>(themeID) >= characterData->listTheme.size())
    return nullptr;
  return &characterData->listTheme[static_cast<size_t>(themeID)];
}

bool CharacterDataController::UnlockTheme(int themeID) {
  ThemeDataSaving* theme = GetTheme(themeID);
  if (!theme) return false;
  // Unlocking an owned theme again is harmless to its state: it saves and returns true as before.
  theme->unlock = true;
  SaveData();
  return true;
}

bool CharacterDataController::IsUnlockAll() const {
  // No data counts as everything owned, and so do empty lists, because all_of is true for an empty
  // range.
  if (!characterData) return true;
  auto owned = [](const ItemData& item) { return item.unlock; };
  return std::all_of(characterData->listFace.begin(), characterData->listFace.end(), owned) &&
         std::all_of(characterData->listColor.begin(), characterData->listColor.end(), owned);
}

int CharacterDataController::GetLowPriceToBuy() const {
  // Starting at the cap makes it the answer when nothing is left to buy. Unowned prices of 300 and
  // 150 give 150; a single unowned item at 1500 gives 1000.
  int low = kMaxLowPrice;
  if (!characterData) return low;
  for (const FaceData& f : characterData->listFace)
    if (!f.unlock) low = std::min(low, f.price);
  for (const ColorData& c : characterData->listColor)
    if (!c.unlock) low = std::min(low, c.price);
  return low;
}

}  // namespace capshot
