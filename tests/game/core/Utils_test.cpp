/*
 * Exercises shared game helpers: typed preference values, record files, request building, text
 * from streaming assets, Base64, time and money texts, and the removal of child objects. Tests
 * that need storage or tasks share a fixture with a game world and a log capture. Asynchronous
 * loads are started as tasks, and the test then runs frames until the callback has replaced a
 * marker string. The text and scene tests do without the fixture.
 */
#include "game/core/Utils.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/store/Storage.h"
#include "game/core/OfflineData.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

namespace {

using namespace capshot;

// Fields hands each name and member to a visitor, and the JSON body made from a record lists its
// keys in that same order.
struct SavedSample {
  std::string name = "none";
  int count = 0;
  std::vector<float> values;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("count", count);
    v("values", values);
  }
};

// Shares the field count with SavedSample and lacks the others, so a loader that only looked for
// the fields it knows would accept the wrong file.
struct Other {
  int count = 0;
  template <class V>
  void Fields(V& v) {
    v("count", count);
  }
};

class UtilsTest : public ::testing::Test {
 protected:
  test::GameWorld game;
  test::LogCapture log;
};

TEST_F(UtilsTest, OfflineDataTypedValuesAndBools) {
  OfflineData::SetInt("a", 7);
  OfflineData::SetFloat("f", 0.25f);
  OfflineData::SetString("s", "text");
  OfflineData::SetBool("b", true);
  EXPECT_EQ(OfflineData::GetInt("a"), 7);
  EXPECT_FLOAT_EQ(OfflineData::GetFloat("f"), 0.25f);
  EXPECT_EQ(OfflineData::GetString("s"), "text");
  EXPECT_TRUE(OfflineData::GetBool("b"));
  OfflineData::SetInt("two", 2);
  EXPECT_FALSE(OfflineData::GetBool("two", true));  // only a stored 1 is true
  EXPECT_TRUE(OfflineData::GetBool("absent", true));
  EXPECT_EQ(OfflineData::GetInt("absent", 5), 5);
  // Reopened so that the text has to come back from what was stored.
  game.ReopenPreferences();
  EXPECT_EQ(OfflineData::GetString("s"), "text");
}

TEST_F(UtilsTest, OfflineDataRefusesEmptyKeys) {
  OfflineData::SetString("", "x");
  EXPECT_TRUE(log.ContainsError("TarvockOfflineData - SetString: Key can't null"));
  OfflineData::SetFloat("", 1);
  EXPECT_TRUE(log.ContainsError("TarvockOfflineData - SetFloat: Key can't null"));
  EXPECT_FALSE(OfflineData::ContainsKey(""));
  // Reading under an empty key falls back to the default, just as an absent key does.
  EXPECT_EQ(OfflineData::GetString("", "dflt"), "dflt");
}

TEST_F(UtilsTest, PrivateFilesRoundTripAndRefuseOtherRecords) {
  SavedSample s{"stars", 3, {1.5f, 2}};
  ASSERT_TRUE(Utils::SaveFile(s, "sample.bin"));
  EXPECT_TRUE(Utils::IsSaveFileExist("sample.bin"));
  SavedSample back = Utils::LoadFile<SavedSample>("sample.bin");
  EXPECT_EQ(back.name, "stars");
  EXPECT_EQ(back.values, (std::vector<float>{1.5f, 2}));
  EXPECT_THROW(Utils::LoadFile<Other>("sample.bin"), SaveFileError);
  EXPECT_THROW(Utils::LoadFile<SavedSample>("missing.bin"), SaveFileError);
  // Converting bytes reports a failure as an empty optional, where loading a file throws.
  EXPECT_FALSE(Utils::ConvertByteArrayToSerializeObject<SavedSample>({}).has_value());

  std::ofstream(game.dir().path() / "data" / "garbage.bin") << "not a record";
  EXPECT_THROW(Utils::LoadFile<SavedSample>("garbage.bin"), SaveFileError);

  EXPECT_TRUE(Utils::DeleteSaveFile("sample.bin"));
  // Emptied so that the zero below speaks for the second delete alone: a file already gone gives
  // false but no error line.
  log.Clear();
  EXPECT_FALSE(Utils::DeleteSaveFile("sample.bin"));
  EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(UtilsTest, ARecordWithTextThatIsNotUtf8StaysSaveable) {
  // A CBOR text string is not checked on reading, so a damaged file can hand back such bytes.
  SavedSample s{std::string("lev\xcc_start", 10), 1, {}};
  ASSERT_TRUE(Utils::SaveFile(s, "sample.bin"));
  EXPECT_EQ(log.ErrorCount(), 0u);
  // The byte CC opens a two-byte UTF-8 sequence that "_" cannot complete, so it comes back as the
  // replacement character U+FFFD, EF BF BD in UTF-8. The rest of the text is kept.
  EXPECT_EQ(Utils::LoadFile<SavedSample>("sample.bin").name, "lev\xEF\xBF\xBD_start");
}

TEST_F(UtilsTest, GetRequestSetsTokenAndBodyOnlyWhenGiven) {
  engine::HttpRequest bare = Utils::GetRequest("http://x/y", "POST", "", "");
  // An empty token and an empty body each leave their header out, so there is no Content-Type
  // without a body.
  EXPECT_TRUE(bare.headers.empty());
  EXPECT_TRUE(bare.body.empty());
  EXPECT_DOUBLE_EQ(bare.timeoutSeconds, 2);
  engine::HttpRequest full = Utils::GetRequest("http://x/y", "POST", "tok", "{\"a\":1}", 5);
  EXPECT_EQ(full.headers,
            (engine::HttpHeaders{{"Tarvock-Token", "tok"}, {"Content-Type", "application/json"}}));
  EXPECT_EQ(full.body, "{\"a\":1}");
  EXPECT_EQ(Utils::GetBodyRawFromSerializeClass(SavedSample{"a", 1, {}}),
            "{\"name\":\"a\",\"count\":1,\"values\":[]}");
}

TEST_F(UtilsTest, StreamingAssetTextArrivesThroughTheHttpClient) {
  std::ofstream(game.dir().path() / "hello.txt") << "hello stars";
  engine::Storage::Instance().folders.SetStreamingAssetsPath(game.dir().path().string());
  // The marker tells a callback that has not run yet from one that handed over an empty text, as
  // the missing file below does.
  std::string got = "unset";
  game->tasks().Start(Utils::GetStreamingAssetText("hello.txt", [&got](const std::string& t) { got = t; }));
  ASSERT_TRUE(game->RunUntil([&] { return got != "unset"; }, 2));
  EXPECT_EQ(got, "hello stars");

  got = "unset";
  game->tasks().Start(Utils::GetStreamingAssetText("nope.txt", [&got](const std::string& t) { got = t; }));
  ASSERT_TRUE(game->RunUntil([&] { return got != "unset"; }, 2));
  EXPECT_EQ(got, "");  // a missing file hands over what the client produced
}

// Streaming assets served over HTTP: an error page or a redirect is not the text asked for.
TEST_F(UtilsTest, StreamingAssetTextFromAUrlIsOnlyAWhole2xxAnswer) {
  test::LoopbackServer http;
  http.server.Get("/assets/ok.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "text/plain");
  });
  http.server.Get("/assets/gone.txt", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    // The body is well-formed JSON, so only the status tells this answer from a real one.
    res.set_content("{\"UI_PLAY\":\"Not found\"}", "text/plain");
  });
  http.server.Get("/assets/moved.txt", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_content("moved", "text/plain");
  });
  http.Start();
  engine::Storage::Instance().folders.SetStreamingAssetsPath(http.Url("/assets"));
  for (const auto& [name, expected] : {std::pair{"ok.txt", "hello"}, {"gone.txt", ""}, {"moved.txt", ""}}) {
    SCOPED_TRACE(name);
    std::string got = "unset";
    game->tasks().Start(Utils::GetStreamingAssetText(name, [&got](const std::string& t) { got = t; }));
    ASSERT_TRUE(test::PumpUntil(game.world(), [&] { return got != "unset"; }));
    EXPECT_EQ(got, expected);
    // An error line is due exactly where the text is empty. The capture is shared by the three
    // names, but the line ends in the file's name, so an earlier one cannot stand in for it.
    EXPECT_EQ(log.ContainsError("cannot read " + http.Url("/assets/") + name), std::string(expected).empty());
  }
}

TEST(UtilsTextTest, Base64) {
  EXPECT_EQ(Utils::EncodeBase64("http://127.0.0.1:8765/"), "aHR0cDovLzEyNy4wLjAuMTo4NzY1Lw==");
  EXPECT_EQ(Utils::DecodeBase64("aHR0cDovLzEyNy4wLjAuMTo4NzY1Lw=="), "http://127.0.0.1:8765/");
  EXPECT_EQ(Utils::DecodeBase64(Utils::EncodeBase64("")), "");
  EXPECT_EQ(Utils::DecodeBase64(Utils::EncodeBase64("ab")), "ab");
  // Three characters are not a whole group of four; the next text has the right length but a
  // character outside the alphabet.
  EXPECT_THROW(Utils::DecodeBase64("abc"), std::invalid_argument);
  EXPECT_THROW(Utils::DecodeBase64("ab!="), std::invalid_argument);
}

TEST(UtilsTextTest, CountdownAndMoneyTexts) {
  struct Case {
    long long seconds;
    const char* text;
  };
  // Hours appear from 3600 seconds on and do not roll over into days: 90000 / 3600 gives 25:00:00.
  // Minutes are padded only behind an hour, so 125 is 2:05 and 3725 is 1:02:05.
  for (Case c : {Case{125, "2:05"},
                 {3599, "59:59"},
                 {3600, "1:00:00"},
                 {3725, "1:02:05"},
                 {90000, "25:00:00"},
                 {0, "0:00"}})
    EXPECT_EQ(Utils::GetTimeString(c.seconds), c.text) << c.seconds;
  struct Money {
    long long gem;
    const char* text;
  };
  // Amounts are cut and not rounded, so 1999 gives 1K and 999999 stays at 999K. A negative amount
  // is written out without a suffix.
  for (Money m : {Money{999, "999"},
                  {1000, "1K"},
                  {1500, "1K"},
                  {1999, "1K"},
                  {12000, "12K"},
                  {999999, "999K"},
                  {1000000, "1M"},
                  {2147483647, "2B"},
                  {-5000, "-5000"}})
    EXPECT_EQ(Utils::GetMoneyFormatFromInt(m.gem), m.text) << m.gem;
  // A count in seconds would be about a thousand times smaller, so this holds only for
  // milliseconds since the Unix epoch.
  EXPECT_GT(Utils::GetTimeStamp(), 1700000000000LL);
}

TEST(UtilsSceneTest, RemoveAllChildrenInstantOrAtTheEndOfTheFrame) {
  engine::World world;
  engine::GameObject* list = world.scene().CreateObject("list");
  for (int i = 0; i < 3; ++i) world.scene().CreateObject("row", list);
  // With false the rows stay in the list until the frame ends but are switched off at once, so
  // code running in between still counts three children.
  Utils::RemoveAllChildren(&list->transform(), false);
  EXPECT_EQ(list->children().size(), 3u);
  EXPECT_FALSE(list->children()[0]->activeSelf());
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(list->children().size(), 0u);
  world.scene().CreateObject("row", list);
  Utils::RemoveAllChildren(&list->transform());
  EXPECT_EQ(list->children().size(), 0u);
  // A null parent is accepted; the check is that the call returns.
  Utils::RemoveAllChildren(nullptr);
}

}  // namespace
