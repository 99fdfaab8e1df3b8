#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace capshot {

// The device's user-interface language, as phones report it.
enum class SystemLanguage {
  Unknown,
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
};

// Reads the system language from a locale name and chooses the game's language code for it.
class LocalizationLocale {
 public:
  using EnvironmentReader = std::function<const char*(const char* name)>;

  // A POSIX or BCP 47 locale name: "de_DE.UTF-8", "pt_BR", "zh_TW.Big5", "sr_RS@latin", "zh-Hant-HK",
  // "en". "C", "POSIX", an empty name or an unknown language give Unknown.
  static SystemLanguage FromLocaleName(std::string_view locale);

  // The desktop's message language: the first non-empty of LC_ALL, LC_MESSAGES and LANG (the order the
  // C library gives them), Unknown when none is set. `getenv` is replaceable for tests.
  static SystemLanguage FromEnvironment(const EnvironmentReader& getenv = {});

  // The language code whose file the game loads: "ZH" for every Chinese, "DK", "FR", "JP", "KO", "PT",
  // "RU", "SP", "VN", and "EN" for every other language.
  static std::string CodeFor(SystemLanguage language);

  static std::string_view NameOf(SystemLanguage language);
};

}  // namespace capshot
