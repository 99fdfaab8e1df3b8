/*
 * Tests how a language is chosen, read from its file and brought to labels and fonts. Most tests
 * use a fixture with a fixture asset folder, a folder of fake fonts and a log capture. Loading is
 * asynchronous: Load asks for a language, then runs frames until the callback has come, and only
 * then are texts looked up through the static functions. The text table and the stored language
 * are shared state, so the order of loads within a test matters. A small loopback server makes one
 * file arrive late, and recording sinks stand in for the screen's labels.
 */
#include "game/i18n/Localization.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "game/core/OfflineData.h"
#include "game/i18n/AutoLoadFont.h"
#include "game/i18n/AutoLoadLocalization.h"
#include "game/i18n/LanguageData.h"
#include "game/i18n/LocalizationFonts.h"
#include "game/i18n/LocalizationLocale.h"
#include "game/i18n/TextIds.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;

const std::string kFixtures = std::string(CAPSHOT_FIXTURES_DIR) + "/i18n";

// File and loopback reads take real time to arrive; the bound only keeps a broken load from hanging.
bool RunUntilArrived(engine::World& world, const std::function<bool()>& pred) {
  return capshot::test::PumpUntil(world, pred, 30);
}

// A font folder of our own with one fake file per name, so font choices do not depend on the machine.
struct FakeFonts {
  test::TempDir dir;
  explicit FakeFonts(std::initializer_list<const char*> files) {
    // The files lie two folders below the one the locator is given, so finding them also proves
    // that subfolders are searched.
    std::filesystem::create_directories(dir.path() / "nested" / "deeper");
    for (const char* file : files) std::ofstream(dir.path() / "nested" / "deeper" / file) << "font";
  }
  std::string Path(const char* file) const { return (dir.path() / "nested" / "deeper" / file).string(); }
  LocalizationFonts Locator() const { return LocalizationFonts({dir.path().string()}); }
};

class LocalizationTest : public ::testing::Test {
 protected:
  // The default argument is what lets gtest create the fixture without arguments; the folder goes
  // straight to the game world.
  explicit LocalizationTest(std::string assets = kFixtures) : game(std::move(assets)) {}

  // A Localization whose language data uses our fake font folder unless other data is given.
  Localization* MakeLocalization(std::shared_ptr<LanguageData> data = nullptr) {
    auto* l = game->scene().CreateObject("Localization")->AddComponent<Localization>();
    // Given data is moved in, otherwise a full default set is built from the fake fonts. Either
    // way it is in place before a test asks for the first language.
    l->languageData =
        data ? std::move(data) : std::make_shared<LanguageData>(LanguageData::CreateDefault(fonts.Locator()));
    return l;
  }
  // Loads a language and runs frames until its callback came.
  void Load(Localization& l, const std::string& code, bool force = false) {
    bool done = false;
    l.LoadLanguage(code, force, [&done] { done = true; });
    // A failed assertion here leaves only this helper. The calling test runs on with whatever
    // table was there before, so the first failure reported is the one to read.
    ASSERT_TRUE(RunUntilArrived(game.world(), [&] { return done; })) << "no callback for " << code;
  }

  // Together these files cover the first choice for Latin and Cyrillic texts, the general fallback
  // and the CJK font, so by default no language is left without a font.
  FakeFonts fonts{"Comfortaa-Regular.ttf", "DejaVuSans.ttf", "wqy-microhei.ttc"};
  test::GameWorld game;
  // Declared last, so it starts once the game world is up and is gone before that world is torn
  // down.
  test::LogCapture log;
};

// --- System language -------------------------------------------------------------------------------

TEST(LocalizationLocaleTest, LocaleNamesGiveTheGameLanguageCode) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // The table covers regions, encodings after a dot, modifiers after "@", dashes instead of
  // underscores and odd letter case, none of which may disturb the result. Some game codes differ
  // from the locale's own letters: da gives DK, es gives SP and ja gives JP. Languages without a
  // translation, and names that are no language at all, end at EN.
  const Case cases[] = {
      {"de_DE.UTF-8", "EN"},
      {"da_DK.UTF-8", "DK"},
      {"da", "DK"},
      {"zh_TW.UTF-8", "ZH"},
      {"zh_HK.Big5", "ZH"},
      {"zh-Hant-TW", "ZH"},
      {"zh_CN.GB18030", "ZH"},
      {"zh", "ZH"},
      {"fr_FR.UTF-8", "FR"},
      {"fr_CA", "FR"},
      {"ja_JP.UTF-8", "JP"},
      {"ko_KR.eucKR", "KO"},
      {"pt_BR.UTF-8", "PT"},
      {"pt_PT", "PT"},
      {"ru_RU.UTF-8", "RU"},
      {"es_ES.UTF-8", "SP"},
      {"es_MX", "SP"},
      {"vi_VN", "VN"},
      {"en_US.UTF-8", "EN"},
      {"en_GB", "EN"},
      {"sv_SE.UTF-8", "EN"},
      {"nb_NO", "EN"},
      {"uk_UA", "EN"},
      {"sr_RS@latin", "EN"},
      {"de_DE@euro", "EN"},
      {"C", "EN"},
      {"C.UTF-8", "EN"},
      {"POSIX", "EN"},
      {"", "EN"},
      {"xx_YY", "EN"},
      {"_", "EN"},
      {"DA_dk", "DK"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalizationLocale::CodeFor(LocalizationLocale::FromLocaleName(c.locale)), c.code) << c.locale;
}

// The code ZH hides which Chinese was recognised, so the enum is checked directly. A script in the
// name outranks the region: zh-Hans-HK is Simplified despite its region, while zh_MO, with no
// script, is Traditional. German is recognised as such, and only the step to a game code turns it
// into EN.
TEST(LocalizationLocaleTest, ChineseScriptAndRegionAreTold) {
  EXPECT_EQ(LocalizationLocale::FromLocaleName("zh_TW.UTF-8"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(LocalizationLocale::FromLocaleName("zh-Hant"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(LocalizationLocale::FromLocaleName("zh_MO"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(LocalizationLocale::FromLocaleName("zh_CN.UTF-8"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(LocalizationLocale::FromLocaleName("zh-Hans-HK"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(LocalizationLocale::FromLocaleName("zh"), SystemLanguage::Chinese);
  EXPECT_EQ(LocalizationLocale::FromLocaleName("de_AT"), SystemLanguage::German);
  EXPECT_EQ(LocalizationLocale::FromLocaleName("C"), SystemLanguage::Unknown);
}

TEST(LocalizationLocaleTest, MessageLocaleFollowsTheLibraryOrder) {
  std::map<std::string, std::string> env;
  // Stands in for getenv: a null pointer means unset, which differs from set but empty. The
  // pointer returned belongs to the map's string and holds only until that entry changes.
  auto reader = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(LocalizationLocale::FromEnvironment(reader), SystemLanguage::Unknown);
  // Variables are added from the weakest to the strongest while the earlier ones stay set. Each
  // new result therefore shows that LC_MESSAGES outranks LANG, and LC_ALL outranks both.
  env["LANG"] = "fr_FR.UTF-8";
  EXPECT_EQ(LocalizationLocale::FromEnvironment(reader), SystemLanguage::French);
  env["LC_MESSAGES"] = "ja_JP.UTF-8";
  EXPECT_EQ(LocalizationLocale::FromEnvironment(reader), SystemLanguage::Japanese);
  env["LC_ALL"] = "";  // set but empty: does not count
  EXPECT_EQ(LocalizationLocale::FromEnvironment(reader), SystemLanguage::Japanese);
  env["LC_ALL"] = "da_DK.UTF-8";
  EXPECT_EQ(LocalizationLocale::FromEnvironment(reader), SystemLanguage::Danish);
}

TEST_F(LocalizationTest, SystemLanguageComesFromTheDesktopLocale) {
  Localization* l = MakeLocalization();
  const char* saved = std::getenv("LC_ALL");
  // The value is copied at once, because a later setenv may invalidate the pointer getenv
  // returned. The optional keeps unset apart from empty, so the end of the test can restore
  // exactly what was there.
  std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(l->GetSystemLanguage(), "EN");
  setenv("LC_ALL", "da_DK.UTF-8", 1);
  EXPECT_EQ(l->GetSystemLanguage(), "DK");
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(l->GetSystemLanguage(), "ZH");
  if (previous)
    setenv("LC_ALL", previous->c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST_F(LocalizationTest, InitializeLoadsTheSystemLanguageAndRecordsIt) {
  Localization* l = MakeLocalization();
  // Replaces the source of the system language, so the test does not depend on the machine's
  // locale.
  l->systemLanguageSource = [] { return SystemLanguage::Danish; };
  l->Initialize();
  // The text arrives later than the call returns, so the test waits for the Danish file's own name
  // before it looks at anything else.
  ASSERT_TRUE(RunUntilArrived(game.world(),
                              [] { return Localization::GetTextWithID("UI_LANGUAGE_NAME") == "Dansk"; }));
  EXPECT_EQ(l->CurrentLanguage(), "DK");
  EXPECT_EQ(OfflineData::GetString("LANGUAGE"), "DK");
  ASSERT_NE(l->CurrentLanguageInfo(), nullptr);
  EXPECT_EQ(l->CurrentLanguageInfo()->Name, "DK");
}

TEST_F(LocalizationTest, AChosenLanguageHoldsAcrossStartsAndAnUnknownOneGivesTheSystems) {
  struct Case {
    std::string stored, expected;
  };
  Localization* l = MakeLocalization();
  l->systemLanguageSource = [] { return SystemLanguage::English; };
  // The system language is English throughout, so DK can only come from the stored value. The
  // others fall back to EN, and that code replaces the bad one in storage.
  for (const Case& c : {Case{"DK", "DK"}, Case{"XX", "EN"}, Case{"../EN", "EN"}, Case{"", "EN"}}) {
    SCOPED_TRACE(c.stored);
    OfflineData::SetString("LANGUAGE", c.stored);
    l->Initialize();  // what each start does
    // Checked without running a frame: the choice and its record are made inside the call, whether
    // or not the file has been read.
    EXPECT_EQ(l->CurrentLanguage(), c.expected);
    EXPECT_EQ(OfflineData::GetString("LANGUAGE"), c.expected);
  }
  EXPECT_TRUE(log.ContainsError("Stored language \"XX\" is not one of ours"));
}

// --- File format -----------------------------------------------------------------------------------

TEST_F(LocalizationTest, FileLinesFollowTheBarAndLineBreakRules) {
  Localization* l = MakeLocalization();
  Load(*l, "EN");
  EXPECT_EQ(Localization::GetTextWithID("UI_ANSWER"), "Yes");               // text ends at the next bar
  EXPECT_EQ(Localization::GetTextWithID("UI_TWO_LINES"), "first\nsecond");  // backslash-n is a line break
  EXPECT_EQ(Localization::GetTextWithID("UI_TWICE"), "first");              // the first line of an ID wins
  // An ID defined with an empty text gives that empty text. Only an ID the table does not hold,
  // like the undefined one below, is returned in place of its text.
  EXPECT_EQ(Localization::GetTextWithID("UI_EMPTY"), "");
  EXPECT_EQ(Localization::GetTextWithID("UI_AFTER_BAD_LINE"), "still read");
  EXPECT_EQ(Localization::GetTextWithID("UI_NOT_DEFINED"), "UI_NOT_DEFINED");
  EXPECT_TRUE(log.ContainsError("a line with no bar-"));
  // The line without a bar is the one error. The repeated ID and the empty text pass without one.
  EXPECT_EQ(log.ErrorCount(), 1u);
  EXPECT_TRUE(log.Contains("Init language done"));
  EXPECT_EQ(Localization::Content().texts.size(), 6u);
}

TEST(LocalizationTableTest, NothingIsTrimmed) {
  engine::World world;
  test::LogCapture log;
  // A carriage return of a CRLF file and padding stay part of the ID or the text.
  ASSERT_TRUE(Localization::FillTable(" UI_PADDED | text \r\nUI_CRLF|crlf\r\nUI_LAST|last|\r\n", "EN"));
  const auto& texts = Localization::Content().texts;
  // The line is cut only at the line feed and the bar. Both spaces therefore stay in the ID, and
  // the text keeps its spaces and the carriage return before the line feed.
  EXPECT_EQ(texts.at(" UI_PADDED "), " text \r");
  EXPECT_EQ(texts.at("UI_CRLF"), "crlf\r");
  // This text ends at its second bar, so the carriage return behind that bar is dropped with the
  // rest.
  EXPECT_EQ(texts.at("UI_LAST"), "last");
  EXPECT_EQ(texts.count("UI_PADDED"), 0u);
  // Only "\n" as two characters becomes a break; a backslash before another letter stays.
  ASSERT_TRUE(Localization::FillTable("UI_SLASHES|a\\tb\\\\nc\\n", "EN"));
  // The characters read are a, backslash, t, b, two backslashes, n, c, backslash, n. The backslash
  // before t stays. Of the two in a row the first stays and the second joins the n to form a
  // break, and the final pair forms another.
  EXPECT_EQ(Localization::GetTextWithID("UI_SLASHES"), "a\\tb\\\nc\n");
  // A leading byte-order mark belongs to the encoding, not to the first ID.
  ASSERT_TRUE(Localization::FillTable("\xEF\xBB\xBFUI_FIRST|first", "EN"));
  EXPECT_EQ(Localization::GetTextWithID("UI_FIRST"), "first");
}

TEST(LocalizationTableTest, LookupsBeforeAnyLanguageGiveTheId) {
  engine::World world;
  EXPECT_EQ(Localization::GetTextWithID(TextIds::UI_PLAY), "UI_PLAY");
  // Without a table the ID itself is returned, and as it has no placeholder the argument leaves no
  // trace.
  EXPECT_EQ(Localization::GetTextWithID(TextIds::UI_LEVEL_NUMBER, {"7"}), "UI_LEVEL_NUMBER");
  ASSERT_TRUE(Localization::FillTable("UI_LEVEL_NUMBER|Level {0} of {1}, {0}!", "EN"));
  // The first argument fills both places of {0} and the second fills {1}, so one argument can
  // serve several placeholders.
  EXPECT_EQ(Localization::GetTextWithID(TextIds::UI_LEVEL_NUMBER, {"7", "80"}), "Level 7 of 80, 7!");
  // Arguments are not expanded again, and a placeholder without an argument stays.
  EXPECT_EQ(Localization::GetTextWithID(TextIds::UI_LEVEL_NUMBER, {"{1}"}), "Level {1} of {1}, {1}!");
}

TEST_F(LocalizationTest, MissingOrEmptyFileKeepsThePreviousTable) {
  Localization* l = MakeLocalization();
  Load(*l, "EN");
  Load(*l, "FR");  // no file
  EXPECT_TRUE(log.Contains("Cannot find language FR"));
  // The English text is still there although the current and the stored language are already FR.
  // The choice and the table are separate, and a failed read leaves the table alone.
  EXPECT_EQ(Localization::GetTextWithID("UI_ANSWER"), "Yes");
  EXPECT_EQ(l->CurrentLanguage(), "FR");
  EXPECT_EQ(OfflineData::GetString("LANGUAGE"), "FR");
  // Cleared so that the next check can only be met by a message about KO.
  log.Clear();
  Load(*l, "KO");  // an empty file
  EXPECT_TRUE(log.Contains("Cannot find language KO"));
  EXPECT_EQ(Localization::GetTextWithID("UI_TWO_LINES"), "first\nsecond");
}

TEST_F(LocalizationTest, SwitchingLanguagesReplacesTheWholeTable) {
  Localization* l = MakeLocalization();
  Load(*l, "EN");
  Load(*l, "DK");
  EXPECT_EQ(Localization::GetTextWithID("UI_ANSWER"), "Ja");
  EXPECT_EQ(Localization::GetTextWithID("UI_TWICE"), "UI_TWICE");  // not carried over from English
}

TEST_F(LocalizationTest, SameLanguageOnlyCallsBackUnlessForced) {
  Localization* l = MakeLocalization();
  Load(*l, "EN");
  // The first load logged the same message that is looked for below, so the log has to start
  // empty.
  log.Clear();
  bool called = false;
  l->LoadLanguage("EN", false, [&called] { called = true; });
  EXPECT_TRUE(called);  // at once, no reading
  // A few frames give a load that was wrongly started a chance to show itself before its message
  // is ruled out.
  game->RunFrames(5);
  EXPECT_FALSE(log.Contains("Init language done"));
  Load(*l, "EN", true);
  EXPECT_TRUE(log.Contains("Init language done"));
}

TEST_F(LocalizationTest, CallbackRunsAfterTheTableIsFilled) {
  Localization* l = MakeLocalization();
  std::string seen;
  bool done = false;
  l->LoadLanguage("DK", false, [&] {
    // The lookup happens inside the callback, so it records what the table held at that very
    // moment. A lookup after the wait could not tell whether the table was filled before or after.
    seen = Localization::GetTextWithID("UI_ANSWER");
    done = true;
  });
  // Nothing has run since the request, so a callback by now would mean that it was called directly
  // and not after the reading.
  EXPECT_FALSE(done);
  ASSERT_TRUE(RunUntilArrived(game.world(), [&] { return done; }));
  EXPECT_EQ(seen, "Ja");
}

// Streaming assets over loopback HTTP, with the English file held back until the test lets it go.
class HeldBackAssets {
 public:
  // The port is bound before the thread starts, so Url is valid as soon as the object exists. The
  // English handler blocks one of the server's worker threads, and the Danish request is answered
  // by another.
  HeldBackAssets() {
    server_.Get("/Localizations/EN.txt", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The flag is part of the wait, so a release that came before the request lets it through at
      // once and a spurious wake-up does not.
      released_.wait(lock, [this] { return release_; });
      res.set_content("UI_LANGUAGE_NAME|English", "text/plain");
    });
    server_.Get("/Localizations/DK.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("UI_LANGUAGE_NAME|Dansk", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits in steps of a millisecond, at most 5000 of them, for the server thread to run before
    // the first request is made.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HeldBackAssets() {
    // The release has to come first: a handler still waiting would keep the server from finishing,
    // and the join below would never return.
    Release();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Release() {
    // Setting the flag under the lock closes the gap between a handler's check and its sleep, in
    // which a notification would otherwise be lost.
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

TEST(LocalizationLoadOrderTest, AnEarlierSlowerLoadDoesNotOverwriteALaterChoice) {
  // Created before the game world, so the server is still answering while that world shuts down
  // with requests possibly open.
  HeldBackAssets assets;
  test::GameWorld game(assets.Url());
  test::LogCapture log;
  auto* l = game->scene().CreateObject("Localization")->AddComponent<Localization>();
  l->languageData = std::make_shared<LanguageData>(
      LanguageData::CreateDefault(LocalizationFonts(std::vector<std::string>{})));
  bool englishDone = false, danishDone = false;
  // English is asked for first but held back, and Danish is asked for second and answered at once.
  // The order of arrival is thus the reverse of the order of choice, and the later choice has to
  // win.
  l->LoadLanguage("EN", false, [&] { englishDone = true; });
  l->LoadLanguage("DK", false, [&] { danishDone = true; });
  ASSERT_TRUE(RunUntilArrived(game.world(), [&] { return danishDone; }));
  EXPECT_EQ(Localization::GetTextWithID("UI_LANGUAGE_NAME"), "Dansk");
  // Proves that the English answer is really outstanding here. Otherwise the checks after the
  // release would not test a late arrival.
  EXPECT_FALSE(englishDone);
  assets.Release();
  ASSERT_TRUE(RunUntilArrived(game.world(), [&] { return englishDone; }));  // its callback still comes
  EXPECT_EQ(l->CurrentLanguage(), "DK");
  EXPECT_EQ(Localization::GetTextWithID("UI_LANGUAGE_NAME"), "Dansk");
}

TEST_F(LocalizationTest, CodeThatLeavesTheFolderReadsNothing) {
  Localization* l = MakeLocalization();
  Load(*l, "EN");
  // This path leads back to the Danish file, which exists. The text staying English therefore
  // shows that the code itself is refused, not that a file was missing.
  Load(*l, "../Localizations/DK");
  EXPECT_EQ(Localization::GetTextWithID("UI_ANSWER"), "Yes");
  EXPECT_TRUE(log.Contains("Cannot find language ../Localizations/DK"));
}

// --- Language data and fonts -------------------------------------------------------------------------

TEST_F(LocalizationTest, UnknownCodeIsReportedAndHasNoEntry) {
  auto data = std::make_shared<LanguageData>();
  // English is the only entry, so the Danish load below finds a text file but no language data.
  data->infos.emplace_back().Name = "EN";
  EXPECT_EQ(data->GetLanguageInfo("XX"), nullptr);
  EXPECT_TRUE(log.ContainsError("Language XX has not supported yet"));
  Localization* l = MakeLocalization(data);
  Load(*l, "DK");  // a file but no entry: the texts load, fonts stay the labels' own
  EXPECT_EQ(l->CurrentLanguageInfo(), nullptr);
  EXPECT_EQ(Localization::GetTextWithID("UI_ANSWER"), "Ja");
}

TEST(LanguageDataTest, SizeClassesAndTheirDefault) {
  // Six different values, so two classes mixed up would show.
  LanguageInfo info;
  info.VeryLargeFontSize = 1;
  info.LargeFontSize = 2;
  info.MediumFontSize = 3;
  info.MediumSmallFontSize = 4;
  info.SmallFontSize = 5;
  info.VerySmallFontSize = 6;
  EXPECT_EQ(info.GetSize(FONT_SIZE::VERY_LARGE), 1);
  EXPECT_EQ(info.GetSize(FONT_SIZE::LARGE), 2);
  EXPECT_EQ(info.GetSize(FONT_SIZE::MEDIUM), 3);
  EXPECT_EQ(info.GetSize(FONT_SIZE::MEDIUM_SMALL), 4);
  EXPECT_EQ(info.GetSize(FONT_SIZE::SMALL), 5);
  EXPECT_EQ(info.GetSize(FONT_SIZE::VERY_SMALL), 6);
  // 42 is no member of the enumeration; such a value falls back to the medium size.
  EXPECT_EQ(info.GetSize(static_cast<FONT_SIZE>(42)), 3);
}

TEST(LanguageDataTest, DefaultEntriesPickFontsByScript) {
  FakeFonts fonts{"Comfortaa-Regular.ttf", "DejaVuSans.ttf", "wqy-microhei.ttc"};
  LanguageData data = LanguageData::CreateDefault(fonts.Locator());
  ASSERT_EQ(data.infos.size(), 10u);
  for (std::string_view code : LanguageData::Codes()) {
    const LanguageInfo* info = data.GetLanguageInfo(std::string(code));
    ASSERT_NE(info, nullptr) << code;
    // The three fake fonts are all present, so each language gets its first choice: the CJK font
    // for scripts that need it and Comfortaa for the rest. DejaVu must not be picked here.
    const char* expected = LanguageData::IsCJK(code) ? "wqy-microhei.ttc" : "Comfortaa-Regular.ttf";
    EXPECT_EQ(info->RegularFont, fonts.Path(expected)) << code;
    EXPECT_EQ(info->fontPath, info->RegularFont) << code;
    ASSERT_TRUE(info->RegularMaterial && info->OutlineMaterial) << code;
    EXPECT_EQ(info->RegularMaterial->outlineWidth, 0);
    EXPECT_GT(info->OutlineMaterial->outlineWidth, 0);
    EXPECT_GT(info->GetSize(FONT_SIZE::VERY_LARGE), info->GetSize(FONT_SIZE::MEDIUM)) << code;
    EXPECT_GT(info->GetSize(FONT_SIZE::MEDIUM), info->GetSize(FONT_SIZE::VERY_SMALL)) << code;
    EXPECT_FALSE(info->nativeName.empty());
  }
}

TEST(LanguageDataTest, MissingFirstChoiceFallsBackAndNoFontLeavesItEmpty) {
  FakeFonts dejavuOnly{"DejaVuSans.ttf"};
  test::LogCapture log;
  LanguageData data = LanguageData::CreateDefault(dejavuOnly.Locator());
  // Russian and Japanese have different first choices, and both end at the same fallback when only
  // that file exists.
  EXPECT_EQ(data.GetLanguageInfo("RU")->RegularFont, dejavuOnly.Path("DejaVuSans.ttf"));
  EXPECT_EQ(data.GetLanguageInfo("JP")->RegularFont, dejavuOnly.Path("DejaVuSans.ttf"));

  FakeFonts none{};
  LanguageData bare = LanguageData::CreateDefault(none.Locator());
  EXPECT_TRUE(bare.GetLanguageInfo("FR")->RegularFont.empty());
  // Without a font there is no material either, so code that reads a material has to check that it
  // is there.
  EXPECT_FALSE(bare.GetLanguageInfo("FR")->RegularMaterial.has_value());
  EXPECT_TRUE(log.Contains("No font found for language FR"));
}

TEST(LocalizationFontsTest, ConfiguredFolderWinsAndNamesMatchWithoutCase) {
  FakeFonts system{"DejaVuSans.ttf", "comfortaa-regular.TTF"};
  FakeFonts game{"DejaVuSans.ttf"};
  LocalizationFonts fonts({system.dir.path().string()});
  // The search ignores case, but the path returned has the spelling found on disk, which matters
  // on a file system that tells cases apart.
  EXPECT_EQ(fonts.Find(LocalizationFonts::Comfortaa()), system.Path("comfortaa-regular.TTF"));
  EXPECT_EQ(fonts.Find(LocalizationFonts::DejaVuSans()), system.Path("DejaVuSans.ttf"));
  fonts.AddFolderFirst(game.dir.path().string());
  // The file exists in both folders, so the answer now shows which folder is searched first.
  EXPECT_EQ(fonts.Find(LocalizationFonts::DejaVuSans()), game.Path("DejaVuSans.ttf"));
  EXPECT_TRUE(fonts.Find(LocalizationFonts::WenQuanYiMicroHei()).empty());
  const LocalizationFonts::Family* order[] = {&LocalizationFonts::WenQuanYiMicroHei(),
                                              &LocalizationFonts::Comfortaa()};
  // The list is tried in its own order. The CJK family is in neither folder, so the second family
  // is returned, found in the folder that now comes later.
  EXPECT_EQ(fonts.FindFirst(order), system.Path("comfortaa-regular.TTF"));
  EXPECT_TRUE(LocalizationFonts({"/no/such/folder"}).Find(LocalizationFonts::DejaVuSans()).empty());
}

TEST(LocalizationFontsTest, EnvironmentFolderComesFirst) {
  const char* saved = std::getenv(LocalizationFonts::kFolderVariable);
  // Copied before the variable is changed, and put back or unset at the end, so later tests see
  // the environment they would have had.
  std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv(LocalizationFonts::kFolderVariable, "/opt/capshot/fonts", 1);
  std::vector<std::string> folders = LocalizationFonts::DefaultFolders();
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(), "/opt/capshot/fonts");
  EXPECT_EQ(folders.back(), "/usr/share/fonts");
  if (previous)
    setenv(LocalizationFonts::kFolderVariable, previous->c_str(), 1);
  else
    unsetenv(LocalizationFonts::kFolderVariable);
}

TEST_F(LocalizationTest, LeavingACjkLanguageReleasesItsFontAndReturningBringsItBack) {
  Localization* l = MakeLocalization();
  std::vector<std::string> released;
  l->onFontBundleReleased = [&released](const std::string& file) { released.push_back(file); };
  Load(*l, "KO");
  EXPECT_EQ(l->fontBundle, fonts.Path("wqy-microhei.ttc"));
  // The entry is emptied and refilled in place, so this pointer stays good through the whole test
  // and shows both states. It relies on the list of entries not growing meanwhile.
  LanguageInfo* korean = l->languageData->GetLanguageInfo("KO");
  Load(*l, "EN");
  // The release belongs to leaving Korean and has happened by the time the English load calls
  // back.
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0], fonts.Path("wqy-microhei.ttc"));
  EXPECT_TRUE(l->fontBundle.empty());
  EXPECT_TRUE(korean->RegularFont.empty());
  EXPECT_FALSE(korean->RegularMaterial.has_value());
  EXPECT_FALSE(korean->OutlineMaterial.has_value());
  // Leaving a Latin language releases nothing.
  LanguageInfo* english = l->languageData->GetLanguageInfo("EN");
  Load(*l, "DK");
  EXPECT_EQ(english->RegularFont, fonts.Path("Comfortaa-Regular.ttf"));
  EXPECT_EQ(released.size(), 1u);
  Load(*l, "KO");
  // The release had cleared the path, so the return to Korean has to look the font up again and
  // restore the materials with it.
  EXPECT_EQ(korean->RegularFont, fonts.Path("wqy-microhei.ttc"));
  EXPECT_TRUE(korean->OutlineMaterial.has_value());
}

// --- Self-localising labels ----------------------------------------------------------------------------

struct SinkLog {
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, int>> fonts;
  std::vector<TextMaterial> materials;
  // The three functions write into this object's lists through its address. The log must therefore
  // neither move nor go away while a component may still use the label.
  LocalizationLabel Label() {
    LocalizationLabel label;
    label.setText = [this](const std::string& t) { texts.push_back(t); };
    label.setFont = [this](const std::string& f, int s) { fonts.emplace_back(f, s); };
    label.setMaterial = [this](const TextMaterial& m) { materials.push_back(m); };
    return label;
  }
};

TEST_F(LocalizationTest, LabelsLocaliseWhenEnabled) {
  Localization* l = MakeLocalization();
  Load(*l, "EN");
  SinkLog ui, world, empty, missing;
  engine::GameObject* object = game->scene().CreateObject("Caption");
  // Switched off first, because a label reads its ID and its targets when it is enabled. Added to
  // an active object, the components would run before those are set.
  object->SetActive(false);
  auto* caption = object->AddComponent<AutoLoadLocalization>();
  caption->String_ID = "UI_ANSWER";
  // Both targets are bound here and only the first receives the text. The component after this one
  // binds just the second.
  caption->UpdateText = ui.Label();
  caption->UpdateTextPro = world.Label();
  auto* blank = object->AddComponent<AutoLoadLocalization>();
  blank->String_ID = "UI_EMPTY";
  blank->UpdateTextPro = empty.Label();  // the only bound label is used
  auto* unknown = object->AddComponent<AutoLoadLocalization>();
  unknown->String_ID = "UI_NOT_DEFINED";
  unknown->UpdateText = missing.Label();

  object->SetActive(true);
  EXPECT_EQ(ui.texts, std::vector<std::string>{"Yes"});
  EXPECT_TRUE(world.texts.empty());
  EXPECT_TRUE(empty.texts.empty());  // an empty text keeps the authored one
  EXPECT_EQ(missing.texts, std::vector<std::string>{"UI_NOT_DEFINED"});

  // A label already shown keeps its text until it is enabled again.
  Load(*l, "DK");
  EXPECT_EQ(ui.texts.size(), 1u);
  // Switching the object off and on is what makes the label read the table again, now the Danish
  // one.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(ui.texts.back(), "Ja");
}

TEST_F(LocalizationTest, FontLabelsTakeTheLanguageFontSizeAndMaterial) {
  Localization* l = MakeLocalization();
  Load(*l, "JP");
  // The expected sizes and materials are taken from the language's entry and not written out, so
  // changing a size in the data does not break this test.
  const LanguageInfo* info = l->CurrentLanguageInfo();
  ASSERT_NE(info, nullptr);
  SinkLog plain, outlined;
  engine::GameObject* object = game->scene().CreateObject("Title");
  object->SetActive(false);
  auto* a = object->AddComponent<AutoLoadFont>();
  a->UpdateText = plain.Label();
  a->fontSize = FONT_SIZE::VERY_LARGE;
  auto* b = object->AddComponent<AutoLoadFont>();
  b->UpdateTextPro = outlined.Label();
  // Both components share one object and one language, so the outline flag alone decides which of
  // the entry's two materials each passes on.
  b->IsOutlineText = true;
  b->fontSize = FONT_SIZE::SMALL;
  object->SetActive(true);

  ASSERT_EQ(plain.fonts.size(), 1u);
  EXPECT_EQ(plain.fonts[0].first, fonts.Path("wqy-microhei.ttc"));
  EXPECT_EQ(plain.fonts[0].second, info->VeryLargeFontSize);
  ASSERT_EQ(plain.materials.size(), 1u);
  EXPECT_EQ(plain.materials[0], *info->RegularMaterial);
  ASSERT_EQ(outlined.fonts.size(), 1u);
  EXPECT_EQ(outlined.fonts[0].second, info->SmallFontSize);
  ASSERT_EQ(outlined.materials.size(), 1u);
  EXPECT_EQ(outlined.materials[0], *info->OutlineMaterial);
}

TEST_F(LocalizationTest, FontLabelsKeepTheirOwnFontWithoutALanguageOrAFont) {
  SinkLog sink;
  engine::GameObject* object = game->scene().CreateObject("Label");
  object->SetActive(false);
  // No component for localisation exists in the scene yet, so enabling the label must manage
  // without any current language.
  object->AddComponent<AutoLoadFont>()->UpdateText = sink.Label();
  object->SetActive(true);  // no Localization at all
  EXPECT_TRUE(sink.fonts.empty());

  FakeFonts none{};
  Localization* l =
      MakeLocalization(std::make_shared<LanguageData>(LanguageData::CreateDefault(none.Locator())));
  Load(*l, "FR");  // an entry without a font
  object->SetActive(false);
  object->SetActive(true);
  // This time a language is loaded, but its entry has an empty font path. The label must not pass
  // that on, as it would replace the font it was authored with.
  EXPECT_TRUE(sink.fonts.empty());
  EXPECT_TRUE(sink.materials.empty());
}

TEST_F(LocalizationTest, SecondLocalizationGivesWayToTheFirst) {
  Localization* first = MakeLocalization();
  engine::GameObject* other = game->scene().CreateObject("Another");
  other->AddComponent<Localization>();
  // A frame is run so that whatever the second component does on starting has happened before the
  // instance is compared.
  game->RunFrames(1);
  EXPECT_EQ(Localization::Instance(), first);
}

}  // namespace
