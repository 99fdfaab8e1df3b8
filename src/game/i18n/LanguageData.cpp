/*
 * Builds the table of supported languages, giving each its names, flag, text sizes, font and label
 * materials. CreateDefault walks the authored rows, picks sizes and font families by the cjk flag,
 * and gives each entry a loader that finds the font and fills in the materials. The loader runs
 * once during the build and stays in the entry, so it can be called again later. Lookups then go
 * by language code through GetLanguageInfo.
 */
#include "game/i18n/LanguageData.h"

#include <array>

#include "game/core/Logger.h"
#include "game/i18n/LocalizationFonts.h"

namespace capshot {

namespace {

constexpr const char* kLanguageDataTag = "[Localization]";

// Codes() hands out this list while CreateDefault builds from kAuthored, so a new language has to
// be added to both.
constexpr std::array<std::string_view, 10> kCodes{"EN", "DK", "FR", "JP", "KO", "PT", "RU", "SP", "VN", "ZH"};

// Outline colour of headline labels: a deep ink blue that reads on every theme.
constexpr engine::Color kOutlineInk{0.11f, 0.09f, 0.24f, 1.f};

struct Sizes {
  int veryLarge, large, medium, mediumSmall, small, verySmall;
};
// Pixel sizes on the 1080-wide canvas. Han and Hangul glyphs fill their whole em box, so the CJK
// languages draw a notch smaller to keep the same visual weight on the same buttons.
constexpr Sizes kLatinSizes{110, 80, 60, 52, 44, 36};
// For example, a MEDIUM label is 54 here against 60 in the Latin set.
constexpr Sizes kCjkSizes{100, 72, 54, 46, 40, 32};

struct Authored {
  std::string_view code;
  std::string_view nativeName;
  bool cjk;
};

constexpr std::array<Authored, 10> kAuthored{{
    {"EN", "English", false},
    {"DK", "Dansk", false},
    {"FR", "Français", false},
    {"JP", "日本語", true},
    {"KO", "한국어", true},
    {"PT", "Português", false},
    {"RU", "Русский", false},
    {"SP", "Español", false},
    {"VN", "Tiếng Việt", false},
    {"ZH", "中文", true},
}};

// The order is the order of preference given to FindFirst. Each entry's loader keeps these
// pointers, so the families must outlive it.
std::vector<const LocalizationFonts::Family*> FamiliesFor(bool cjk) {
  if (cjk) return {&LocalizationFonts::WenQuanYiMicroHei(), &LocalizationFonts::DejaVuSans()};
  return {&LocalizationFonts::Comfortaa(), &LocalizationFonts::DejaVuSans(),
          &LocalizationFonts::WenQuanYiMicroHei()};
}

// Matches by the end of the path, so the folder does not matter: "fonts/A.ttf" belongs to the
// family that lists "A.ttf". A path that fits no family gives "Font".
std::string FamilyNameOf(const std::string& path,
                         const std::vector<const LocalizationFonts::Family*>& families) {
  for (const auto* family : families)
    for (const std::string& file : family->files)
      if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0)
        return family->name;
  return "Font";
}

}  // namespace

int LanguageInfo::GetSize(FONT_SIZE size) const {
  switch (size) {
    case FONT_SIZE::VERY_LARGE:
      return VeryLargeFontSize;
    case FONT_SIZE::LARGE:
      return LargeFontSize;
    case FONT_SIZE::SMALL:
      return SmallFontSize;
    case FONT_SIZE::VERY_SMALL:
      return VerySmallFontSize;
    case FONT_SIZE::MEDIUM_SMALL:
      return MediumSmallFontSize;
    case FONT_SIZE::MEDIUM:
    default:
      return MediumFontSize;
  }
}

// The pointer refers into infos, so adding or removing entries can invalidate it. An unknown code
// is logged and gives null, which callers must check.
LanguageInfo* LanguageData::GetLanguageInfo(const std::string& language) {
  for (LanguageInfo& info : infos)
    if (info.Name == language) return &info;
  Logger::Error("Language " + language + " has not supported yet", kLanguageDataTag);
  return nullptr;
}

std::span<const std::string_view> LanguageData::Codes() { return kCodes; }

// Separate from the cjk flag in kAuthored, which chooses sizes and fonts; the two must agree.
bool LanguageData::IsCJK(std::string_view code) { return code == "JP" || code == "ZH" || code == "KO"; }

LanguageData LanguageData::CreateDefault() { return CreateDefault(LocalizationFonts()); }

LanguageData LanguageData::CreateDefault(const LocalizationFonts& fonts) {
  LanguageData data;
  for (const Authored& authored : kAuthored) {
    LanguageInfo info;
    info.Name = std::string(authored.code);
    info.nativeName = std::string(authored.nativeName);
    info.sprite = "flag_" + std::string(authored.code);
    const Sizes& sizes = authored.cjk ? kCjkSizes : kLatinSizes;
    info.VeryLargeFontSize = sizes.veryLarge;
    info.LargeFontSize = sizes.large;
    info.MediumFontSize = sizes.medium;
    info.MediumSmallFontSize = sizes.mediumSmall;
    info.SmallFontSize = sizes.small;
    info.VerySmallFontSize = sizes.verySmall;

    const std::vector<const LocalizationFonts::Family*> families = FamiliesFor(authored.cjk);
    info.fontPath = fonts.FindFirst(families);
    if (info.fontPath.empty())
      Logger::Warning("No font found for language " + info.Name + "; its labels keep their own font",
                      kLanguageDataTag);
    const int outline = authored.cjk ? 2 : 3;
    // The locator is copied in: it shares its folder scan, so loading again costs no new scan.
    info.fontLoader = [fonts, families, outline](LanguageInfo& entry) {
      // Only empty fields are filled, so another run keeps a font or material already set, and
      // searches again if no font was found before. The entry comes in as a parameter because info
      // is moved into the list below, where a captured reference to it would dangle.
      if (entry.RegularFont.empty()) entry.RegularFont = fonts.FindFirst(families);
      if (entry.RegularFont.empty()) return;
      const std::string family = FamilyNameOf(entry.RegularFont, families);
      if (!entry.RegularMaterial)
        entry.RegularMaterial = TextMaterial{family + " Regular", 0, engine::Color::Black()};
      if (!entry.OutlineMaterial)
        entry.OutlineMaterial = TextMaterial{family + " Outline", outline, kOutlineInk};
    };
    // Must run before the move, while info still holds the entry.
    info.fontLoader(info);
    data.infos.push_back(std::move(info));
  }
  return data;
}

}  // namespace capshot
