/*
 * Maps the desktop's locale settings to a language value and that value to the code the game loads
 * its text by. The environment step picks one variable's text and hands it to the locale-name
 * parser, which splits it into lower-case subtags and looks the first one up in a table. Chinese
 * alone goes through a further step that reads the remaining subtags. The code and name lookups
 * are plain switches on the result, and nothing here keeps state between calls.
 */
#include "game/i18n/LocalizationLocale.h"

#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace capshot {

namespace {

// Makes matching independent of case, since the table and the subtag comparisons are written in
// lower case. The cast to unsigned char is needed because std::tolower is undefined for negative
// values other than EOF, which bytes from 0x80 up become where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ISO 639 codes (two-letter, plus the old and three-letter forms desktops still report).
constexpr std::pair<std::string_view, SystemLanguage> kLanguages[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hi", SystemLanguage::Hindi},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"mo", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"zho", SystemLanguage::Chinese},
    {"eng", SystemLanguage::English},
};

// Chinese script from the script subtag or, failing that, the region.
SystemLanguage ChineseVariant(const std::vector<std::string>& subtags) {
  // The script gets a full pass of its own before any region is looked at, so "zh-Hans-HK" is
  // Simplified although "hk" alone would give Traditional. Merging the two loops would make the
  // answer depend on subtag order.
  for (const std::string& tag : subtags) {
    if (tag == "hant") return SystemLanguage::ChineseTraditional;
    if (tag == "hans") return SystemLanguage::ChineseSimplified;
  }
  for (const std::string& tag : subtags) {
    // "mo" is a region here, while in kLanguages it is a language code for Romanian; the two don't
    // clash because the caller leaves the first subtag out of this list.
    if (tag == "tw" || tag == "hk" || tag == "mo") return SystemLanguage::ChineseTraditional;
    if (tag == "cn" || tag == "sg" || tag == "my") return SystemLanguage::ChineseSimplified;
  }
  // Reached by a bare "zh" or an unlisted region; CodeFor gives the same "ZH" for all three
  // Chinese values.
  return SystemLanguage::Chinese;
}

}  // namespace

// Takes "zh_TW.Big5" as follows: the cut at '.' leaves "zh_TW", the split gives "zh" and "tw", the
// table gives Chinese, and ChineseVariant turns "tw" into ChineseTraditional. For other languages
// the later subtags are ignored, so "pt_BR" and "pt_PT" both give Portuguese.
SystemLanguage LocalizationLocale::FromLocaleName(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 uses '-' between subtags.
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> subtags;
  size_t start = 0;
  // The test is <= so that an empty name still yields one empty subtag. The last piece sets end to
  // the name's size, which puts start one past it and ends the loop.
  while (start <= name.size()) {
    size_t end = name.find_first_of("_-", start);
    if (end == std::string_view::npos) end = name.size();
    subtags.push_back(Lower(name.substr(start, end - start)));
    start = end + 1;
  }
  if (subtags.empty() || subtags.front().empty()) return SystemLanguage::Unknown;
  const std::string& language = subtags.front();
  // "C.UTF-8" arrives here as "c", because the codeset has been cut off already.
  if (language == "c" || language == "posix") return SystemLanguage::Unknown;
  for (const auto& [code, value] : kLanguages) {
    // The whole subtag must match, not a prefix: "eng" is found through its own entry, while "deu"
    // has none and gives Unknown.
    if (code != language) continue;
    // Passes the subtags after the language; with a bare "zh" the range is empty.
    if (value == SystemLanguage::Chinese) return ChineseVariant({subtags.begin() + 1, subtags.end()});
    return value;
  }
  return SystemLanguage::Unknown;
}

// The first variable with a value decides, even when its value isn't recognised: LC_ALL="C" with
// LANG="fr_FR.UTF-8" gives Unknown, not French. An empty variable counts as unset and the next one
// is tried.
SystemLanguage LocalizationLocale::FromEnvironment(const EnvironmentReader& getenv) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The parameter hides the library function's name, so the real one has to be written
    // std::getenv; it is used when no reader was passed.
    const char* value = getenv ? getenv(variable) : std::getenv(variable);
    if (value && *value) return FromLocaleName(value);
  }
  return SystemLanguage::Unknown;
}

// These are the game's own codes, not ISO ones: Danish is "DK", Japanese "JP", Spanish "SP" and
// Vietnamese "VN". Localization puts the code into the file name, as in "Localizations/JP.txt",
// and compares it with LanguageInfo::Name and the IsCJK codes, so a change here has to be matched
// in those places.
std::string LocalizationLocale::CodeFor(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      return "ZH";
    case SystemLanguage::Danish:
      return "DK";
    case SystemLanguage::French:
      return "FR";
    case SystemLanguage::Japanese:
      return "JP";
    case SystemLanguage::Korean:
      return "KO";
    case SystemLanguage::Portuguese:
      return "PT";
    case SystemLanguage::Russian:
      return "RU";
    case SystemLanguage::Spanish:
      return "SP";
    case SystemLanguage::Vietnamese:
      return "VN";
    // Unknown ends here as well, so an unset or unrecognised locale starts the game in "EN", as
    // does German from "de_DE.UTF-8".
    default:
      return "EN";
  }
}

// Returns views of string literals, which stay valid for the whole run. Localization writes the
// name into its log line beside the chosen code.
std::string_view LocalizationLocale::NameOf(SystemLanguage language) {
  // Without a default label, compilers that check enum switches can warn when a new SystemLanguage
  // value has no case here.
  switch (language) {
    case SystemLanguage::Unknown:
      return "Unknown";
    case SystemLanguage::Afrikaans:
      return "Afrikaans";
    case SystemLanguage::Arabic:
      return "Arabic";
    case SystemLanguage::Basque:
      return "Basque";
    case SystemLanguage::Belarusian:
      return "Belarusian";
    case SystemLanguage::Bulgarian:
      return "Bulgarian";
    case SystemLanguage::Catalan:
      return "Catalan";
    case SystemLanguage::Chinese:
      return "Chinese";
    case SystemLanguage::ChineseSimplified:
      return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
      return "ChineseTraditional";
    case SystemLanguage::Czech:
      return "Czech";
    case SystemLanguage::Danish:
      return "Danish";
    case SystemLanguage::Dutch:
      return "Dutch";
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Estonian:
      return "Estonian";
    case SystemLanguage::Faroese:
      return "Faroese";
    case SystemLanguage::Finnish:
      return "Finnish";
    case SystemLanguage::French:
      return "French";
    case SystemLanguage::German:
      return "German";
    case SystemLanguage::Greek:
      return "Greek";
    case SystemLanguage::Hebrew:
      return "Hebrew";
    case SystemLanguage::Hindi:
      return "Hindi";
    case SystemLanguage::Hungarian:
      return "Hungarian";
    case SystemLanguage::Icelandic:
      return "Icelandic";
    case SystemLanguage::Indonesian:
      return "Indonesian";
    case SystemLanguage::Italian:
      return "Italian";
    case SystemLanguage::Japanese:
      return "Japanese";
    case SystemLanguage::Korean:
      return "Korean";
    case SystemLanguage::Latvian:
      return "Latvian";
    case SystemLanguage::Lithuanian:
      return "Lithuanian";
    case SystemLanguage::Norwegian:
      return "Norwegian";
    case SystemLanguage::Polish:
      return "Polish";
    case SystemLanguage::Portuguese:
      return "Portuguese";
    case SystemLanguage::Romanian:
      return "Romanian";
    case SystemLanguage::Russian:
      return "Russian";
    case SystemLanguage::SerboCroatian:
      return "SerboCroatian";
    case SystemLanguage::Slovak:
      return "Slovak";
    case SystemLanguage::Slovenian:
      return "Slovenian";
    case SystemLanguage::Spanish:
      return "Spanish";
    case SystemLanguage::Swedish:
      return "Swedish";
    case SystemLanguage::Thai:
      return "Thai";
    case SystemLanguage::Turkish:
      return "Turkish";
    case SystemLanguage::Ukrainian:
      return "Ukrainian";
    case SystemLanguage::Vietnamese:
      return "Vietnamese";
  }
  // Covers a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

}  // namespace capshot
