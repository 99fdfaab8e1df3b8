#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "game/i18n/LanguageData.h"
#include "game/i18n/LocalizationLocale.h"

namespace capshot {

// The text table of the loaded language. One per world, so every lookup in the program sees the same
// table whether or not the Localization object is alive.
struct LocalizationContent {
  std::unordered_map<std::string, std::string> texts;
};

// Owns the text table: picks the language from the system language at boot, reads
// "Localizations/{code}.txt" from the streaming assets and answers lookups by text ID.
//
// File format: UTF-8, lines split at line feeds; each non-blank line is ID|text. The text ends at the
// next '|'; "\n" (backslash, n) in it becomes a line break; nothing is trimmed. The first line of an
// ID wins. A line without '|' is logged and skipped.
class Localization : public engine::SingletonPersistent<Localization> {
 public:
  static constexpr const char* kTag = "[Localization]";
  static constexpr const char* kFileFormat = "Localizations/{0}.txt";

  // Authored font settings; when none is given, the first load makes a default set from the system's fonts.
  std::shared_ptr<LanguageData> languageData;
  // Where the system language comes from; the desktop's locale variables when not set.
  std::function<SystemLanguage()> systemLanguageSource;
  // The CJK font file the current language holds; released (and reported) when leaving it.
  std::string fontBundle;
  std::function<void(const std::string& fontFile)> onFontBundleReleased;

  const std::string& CurrentLanguage() const { return curLanguage; }
  // The entry of the current language in languageData; nullptr when it has none.
  LanguageInfo* CurrentLanguageInfo() const;

  // The text of an ID, or the ID itself when the table has none.
  static std::string GetTextWithID(const std::string& textID);
  // The text of an ID with {0}, {1}, ... replaced by the arguments in order.
  static std::string GetTextWithID(const std::string& textID, std::initializer_list<std::string> args);
  // The table shared by the program (this world's).
  static LocalizationContent& Content();

  // Chooses the system language's code and loads it (forced). Called once by the boot sequence.
  void Initialize();
  // The code for the device's system language.
  std::string GetSystemLanguage() const;
  // Loads a language's file in a frame task; `callbackDone` runs once the table is filled (or kept
  // after a failure), at the end of that frame.
  void LoadLanguage(const std::string& language, bool forceLoad = false,
                    std::function<void()> callbackDone = {});
  // Releases the current language's fonts when it is Chinese, Japanese or Korean.
  void CleanCurrentLanguage();

  // Fills the table from a file's text (the loading step of LoadLanguage). Empty text keeps the
  // previous table and logs "Cannot find language " + code. Returns whether the table was replaced.
  static bool FillTable(const std::string& text, const std::string& language);

 private:
  void EnsureLanguageData();
  engine::Task LoadTask(std::string language, std::string path, unsigned generation,
                        std::function<void()> callbackDone);

  std::string curLanguage;
  // Bumped by each load, so a slower earlier read cannot overwrite a later language's table.
  unsigned loadGeneration_ = 0;
};

}  // namespace capshot
