// Checks of the shipped language files: every text ID, the same placeholders and sprite tags as the
// English text, real translations, and fonts that can draw every character.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "game/i18n/LanguageData.h"
#include "game/i18n/Localization.h"
#include "game/i18n/LocalizationFonts.h"
#include "game/i18n/TextIds.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/Pump.h"

namespace {

using namespace capshot;
namespace fs = std::filesystem;

const fs::path kFolder = fs::path(CAPSHOT_SOURCE_DIR) / "assets" / "streaming" / "Localizations";

// Binary mode keeps carriage returns and byte-order marks, which the checks below look for. A file
// that cannot be opened gives an empty string, and the tests treat that as a failure.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The file's table as the game reads it.
std::map<std::string, std::string> Table(const std::string& code) {
  engine::World world;
  test::LogCapture log;
  Localization::FillTable(ReadFile(kFolder / (code + ".txt")), code);
  EXPECT_EQ(log.ErrorCount(), 0u) << code;
  const auto& texts = Localization::Content().texts;
  // Copies the entries into an ordered map before the local world and log are destroyed, so
  // callers can hold several languages at once although the game keeps one table.
  return {texts.begin(), texts.end()};
}

// Splits a text into its markers, placeholders ({0}) and inline tags (<sprite name="gem">), and the
// words around them.
struct Split {
  // A multiset counts repeats but ignores order: a translation may move {0} within the sentence,
  // but may not drop it or use it a different number of times.
  std::multiset<std::string> markers;
  std::string words;
};
// Walks the text once. "Level {0}!" gives the marker "{0}" and the words "Level !". An opening
// sign that starts no complete marker, such as a "<" without a later ">" or a "{" not followed by
// digits and "}", stays among the words.
Split SplitMarkers(const std::string& text) {
  Split split;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end = std::string::npos;
    if (text[i] == '<') {
      end = text.find('>', i);
    } else if (text[i] == '{') {
      size_t j = i + 1;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      // At least one digit is required, so "{}" is ordinary text. The length is tested before the
      // closing brace is read, so a text ending in "{1" does not run past its end.
      if (j > i + 1 && j < text.size() && text[j] == '}') end = j;
    }
    if (end == std::string::npos) {
      split.words += text[i];
    } else {
      split.markers.insert(text.substr(i, end - i + 1));
      // Moves to the marker's last character; the loop's own step then goes past it.
      i = end;
    }
  }
  return split;
}
std::multiset<std::string> Markers(const std::string& text) { return SplitMarkers(text).markers; }

// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(const std::string& text, std::vector<char32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow. 0xE3 is 1110 0011 in binary, so shifting it right
    // by four gives 0xE and two more bytes are expected. A stray continuation byte such as 0x80
    // matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The last byte of the sequence has index i + extra, so a sequence cut off by the end of the
    // text is refused before it is read.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For C3 A9 the lead leaves 3, and 3 shifted by six with 0x29 added is U+00E9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 0x2) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

TEST(LocalizationFilesTest, ExactlyTheTenLanguagesShip) {
  std::set<std::string> shipped;
  // Every entry of the folder counts, whatever its extension, so a stray extra file fails the
  // comparison just as a missing language does.
  for (const auto& entry : fs::directory_iterator(kFolder)) shipped.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (std::string_view code : LanguageData::Codes()) expected.insert(std::string(code) + ".txt");
  EXPECT_EQ(shipped, expected);
}

TEST(LocalizationFilesTest, EveryFileDefinesEveryTextIdOnceAndNothingElse) {
  // The set drops repeated IDs, so a smaller size than the list's betrays a duplicate.
  const std::set<std::string> ids(TextIds::All().begin(), TextIds::All().end());
  ASSERT_EQ(ids.size(), TextIds::All().size()) << "an ID is listed twice in TextIds.h";
  for (std::string_view view : LanguageData::Codes()) {
    const std::string code(view);
    const std::string raw = ReadFile(kFolder / (code + ".txt"));
    ASSERT_FALSE(raw.empty()) << code;
    EXPECT_FALSE(raw.starts_with("\xEF\xBB\xBF")) << code << ": byte-order mark";
    EXPECT_EQ(raw.find('\r'), std::string::npos) << code << ": carriage return";
    std::vector<char32_t> decoded;
    EXPECT_TRUE(DecodeUtf8(raw, decoded)) << code << ": not UTF-8";

    std::map<std::string, int> seen;
    std::istringstream lines(raw);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      // One bar exactly: a second one would silently cut the text.
      EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 1) << code << ": " << line;
      std::string id = line.substr(0, line.find('|'));
      EXPECT_TRUE(ids.contains(id)) << code << ": " << id << " is not in TextIds.h";
      ++seen[id];
    }
    // Indexing the map creates a zero for an ID that never came up. A missing ID therefore reads 0
    // and a repeated one 2, and both fail.
    for (const std::string& id : ids) EXPECT_EQ(seen[id], 1) << code << ": " << id;

    // The lines were counted from the raw text above; now the game's own reader must arrive at the
    // same number of entries.
    auto table = Table(code);
    EXPECT_EQ(table.size(), ids.size()) << code;
    for (const auto& [id, text] : table) {
      EXPECT_FALSE(text.empty()) << code << ": " << id;
      EXPECT_FALSE(text.front() == ' ' || text.back() == ' ') << code << ": padded " << id;
    }
  }
}

TEST(LocalizationFilesTest, TranslationsKeepTheEnglishPlaceholdersAndTags) {
  const auto english = Table("EN");
  for (std::string_view view : LanguageData::Codes()) {
    const std::string code(view);
    const auto table = Table(code);
    for (const auto& [id, text] : english) {
      auto it = table.find(id);
      ASSERT_NE(it, table.end()) << code << ": " << id;
      EXPECT_EQ(Markers(it->second), Markers(text)) << code << ": " << id << " = " << it->second;
    }
  }
  // The screens rely on these markers being there at all.
  EXPECT_EQ(Markers(english.at(TextIds::UI_LEVEL_NUMBER)), std::multiset<std::string>{"{0}"});
  EXPECT_EQ(Markers(english.at(TextIds::UI_CHAPTER_UNLOCK_BY_GEMS)),
            (std::multiset<std::string>{"{0}", "<sprite name=\"gem\">"}));
}

// A text equal to the English one passes only if it has no letters outside its markers, as
// "{0}/{1}" would, or if its language and ID are in the list of shared words. A new text that is
// rightly identical has to be added there.
TEST(LocalizationFilesTest, TranslationsAreNotLeftInEnglish) {
  // Words that really are the same in that language.
  const std::set<std::pair<std::string, std::string>> sameWord{
      {"DK", "UI_OK"},        {"FR", "UI_OK"},        {"JP", "UI_OK"}, {"PT", "UI_OK"},  {"VN", "UI_OK"},
      {"DK", "UI_GIFT_SEND"}, {"FR", "UI_TIER_RARE"}, {"SP", "UI_NO"}, {"JP", "UI_NEW"}, {"KO", "UI_NEW"}};
  const auto english = Table("EN");
  for (std::string_view view : LanguageData::Codes()) {
    const std::string code(view);
    if (code == "EN") continue;
    const auto table = Table(code);
    for (const auto& [id, text] : english) {
      if (table.at(id) != text) continue;
      // Markers are removed first, since the letters inside a tag such as the gem sprite would
      // otherwise make a text of pure symbols look untranslated.
      std::string words = SplitMarkers(text).words;
      bool hasLetters = std::any_of(words.begin(), words.end(),
                                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
      EXPECT_TRUE(!hasLetters || sameWord.contains({code, id}))
          << code << ": " << id << " is still English: " << text;
    }
  }
}

TEST(LocalizationFilesTest, EveryShippedLanguageLoadsThroughTheGame) {
  test::GameWorld game;
  test::LogCapture log;
  // The font locator gets an empty list of folders, so the result does not depend on the fonts
  // installed on the machine.
  auto* l = game->scene().CreateObject("Localization")->AddComponent<Localization>();
  l->languageData = std::make_shared<LanguageData>(
      LanguageData::CreateDefault(LocalizationFonts(std::vector<std::string>{})));
  const std::map<std::string, std::string> play{
      {"EN", "Play"},  {"DK", "Spil"},   {"FR", "Jouer"}, {"JP", "プレイ"}, {"KO", "플레이"},
      {"PT", "Jogar"}, {"RU", "Играть"}, {"SP", "Jugar"}, {"VN", "Chơi"},   {"ZH", "开始"}};
  for (std::string_view view : LanguageData::Codes()) {
    const std::string code(view);
    bool done = false;
    l->LoadLanguage(code, false, [&done] { done = true; });
    ASSERT_TRUE(capshot::test::PumpUntil(
        game.world(), [&done] { return done; }, 30))
        << code;
    // One known word per language shows that each code brought its own file; the size alone would
    // also fit a table left over from the language before.
    EXPECT_EQ(Localization::GetTextWithID(TextIds::UI_PLAY), play.at(code)) << code;
    EXPECT_EQ(Localization::Content().texts.size(), TextIds::All().size()) << code;
  }
  EXPECT_EQ(log.ErrorCount(), 0u);
  EXPECT_FALSE(log.Contains("Cannot find language"));
}

// --- Fonts on this machine ----------------------------------------------------------------------------

class SystemFontsTest : public ::testing::Test {
 protected:
  // Each test starts and shuts down the font library for itself, so fonts opened in a test must be
  // closed before it ends.
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  void TearDown() override { TTF_Quit(); }

  // Characters of a language's texts that the font cannot draw (markers aside: they are not drawn as
  // text).
  static std::set<char32_t> MissingGlyphs(const std::string& fontFile, const std::string& code) {
    std::set<char32_t> missing;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 24);
    // An expectation rather than an assertion, because gtest's fatal assertions work only in
    // functions returning void. The check that follows leaves with an empty set, and the failure
    // is already recorded.
    EXPECT_NE(font, nullptr) << fontFile << ": " << TTF_GetError();
    if (!font) return missing;
    for (const auto& [id, text] : Table(code)) {
      std::vector<char32_t> chars;
      // The result of decoding is not looked at here; whether the files are valid UTF-8 is tested
      // separately above.
      DecodeUtf8(SplitMarkers(text).words, chars);
      // A line break is skipped because it splits the text and needs no glyph. The set keeps each
      // missing character once, however often it occurs.
      for (char32_t c : chars)
        if (c != U'\n' && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) missing.insert(c);
    }
    TTF_CloseFont(font);
    return missing;
  }
};

TEST_F(SystemFontsTest, CjkLanguagesPickACjkFontWhenOneIsInstalled) {
  LocalizationFonts fonts;
  const std::string cjkFont = fonts.Find(LocalizationFonts::WenQuanYiMicroHei());
  // Without the package there is nothing to compare, so the test counts as skipped rather than
  // passed or failed.
  if (cjkFont.empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  LanguageData data = LanguageData::CreateDefault(fonts);
  for (const char* code : {"JP", "ZH", "KO"}) {
    const LanguageInfo* info = data.GetLanguageInfo(code);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->RegularFont, cjkFont) << code;
    EXPECT_TRUE(MissingGlyphs(info->RegularFont, code).empty())
        << code << " cannot be drawn with " << cjkFont;
  }
}

TEST_F(SystemFontsTest, EveryLanguageFontDrawsEveryCharacterOfItsTexts) {
  LanguageData data = LanguageData::CreateDefault(LocalizationFonts());
  // Counts the languages that found a font. Languages without one are passed over, and if that was
  // all of them the test ends as skipped instead of passing without having looked at anything.
  int checked = 0;
  for (const LanguageInfo& info : data.infos) {
    if (info.RegularFont.empty()) continue;
    ++checked;
    std::set<char32_t> missing = MissingGlyphs(info.RegularFont, info.Name);
    std::string list;
    for (char32_t c : missing) {
      char hex[16];
      // At least four hexadecimal digits are written, so a missing U+30D7 reads " U+30D7". Three
      // continuation bytes yield six digits at most, which fits the buffer.
      std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(c));
      list += hex;
    }
    EXPECT_TRUE(missing.empty()) << info.Name << " with " << info.RegularFont << " misses" << list;
    // The language's own name in the picker is drawn with its own font too.
    std::vector<char32_t> name;
    DecodeUtf8(info.nativeName, name);
    TTF_Font* font = TTF_OpenFont(info.RegularFont.c_str(), 24);
    ASSERT_NE(font, nullptr);
    for (char32_t c : name) EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) << info.Name;
    TTF_CloseFont(font);
  }
  if (checked == 0) GTEST_SKIP() << "none of the game's font packages is installed";
}

}  // namespace
