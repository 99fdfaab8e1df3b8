#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace capshot {

class LocalizationFonts;

// Size classes of the labels; each language gives its own pixel size per class.
enum class FONT_SIZE { VERY_LARGE = 0, LARGE = 1, MEDIUM = 2, SMALL = 3, VERY_SMALL = 4, MEDIUM_SMALL = 5 };

// How a label draws its glyphs: plain, or with an outline of a colour.
struct TextMaterial {
  std::string name;
  int outlineWidth = 0;  // pixels around each glyph; 0 draws no outline
  engine::Color outlineColor = engine::Color::Black();
  bool operator==(const TextMaterial&) const = default;
};

// One language's font settings.
struct LanguageInfo {
  std::string Name;  // language code ("EN", "JP", ...)
  std::string bundlePath;
  std::string fontPath;  // the font file found for this language when the entry was made
  std::string outlineMaterialPath;
  std::string RegularFont;  // the font file labels draw with; empty when none is loaded
  std::optional<TextMaterial> RegularMaterial;
  std::optional<TextMaterial> OutlineMaterial;
  int VeryLargeFontSize = 0;
  int LargeFontSize = 0;
  int MediumFontSize = 0;
  int MediumSmallFontSize = 0;
  int SmallFontSize = 0;
  int VerySmallFontSize = 0;
  std::string sprite;      // the flag icon's sprite name
  std::string nativeName;  // the language's name in itself, for the language picker

  // Brings the font and materials back after they were released (leaving a Chinese, Japanese or
  // Korean language releases them); fills only what is empty. Not set: nothing comes back.
  std::function<void(LanguageInfo&)> fontLoader;

  // The size field of a class; MEDIUM and any other value give MediumFontSize.
  int GetSize(FONT_SIZE size) const;
};

// The authored list of per-language font settings.
class LanguageData {
 public:
  std::vector<LanguageInfo> infos;

  // The entry whose Name is the code; nullptr and the error "Language {0} has not supported yet" for
  // a code not in the list.
  LanguageInfo* GetLanguageInfo(const std::string& language);

  // The ten language codes the game ships files for.
  static std::span<const std::string_view> Codes();
  // "JP", "ZH" and "KO": languages whose fonts are large and released when the player leaves them.
  static bool IsCJK(std::string_view code);

  // One entry per shipped code with the system's fonts: Comfortaa for Latin and Cyrillic languages,
  // WenQuanYi Micro Hei for Chinese, Japanese and Korean, DejaVu Sans when the first choice is absent.
  // A language with no font found keeps an empty RegularFont (labels keep their own font), logged.
  static LanguageData CreateDefault(const LocalizationFonts& fonts);
  static LanguageData CreateDefault();
};

}  // namespace capshot
