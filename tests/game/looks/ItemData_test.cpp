/*
 * Checks the data records behind the bottle's looks: the exact JSON a default record is saved as,
 * how text is read back over the defaults, how colour text becomes a colour, and what the shipped
 * itemdata.txt holds. The early tests use records made in place, while the last two parse the
 * catalogue from the source tree, first for its shape and then for its prices. The tests share no
 * state, so each one builds or parses what it needs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/json/RecordText.h"
#include "game/looks/CharacterData.h"
#include "game/looks/ItemConfigData.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;

// The tolerance of 0.001 absorbs float rounding but is smaller than one 8-bit colour step (1/255,
// about 0.0039), so a channel that is off by one still fails.
bool Near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
         std::abs(a.a - b.a) < 1e-3f;
}

// A file that cannot be opened gives an empty string, not an error, so a wrong path only shows in
// what the caller checks next.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ItemDataTest, DefaultsAndMemberOrderOfTheSavedForm) {
  // The whole text is compared, so renaming or reordering a member, or changing a default, fails
  // here.
  EXPECT_EQ(engine::json::Write(BottleSaveData{}, "BottleSaveData"),
            "{\"bottleColor\":{\"r\":0.0,\"g\":1.0,\"b\":0.0,\"a\":1.0},"
            "\"faceData\":{\"itemID\":0,\"unlock\":false,\"price\":200,\"isUse\":false,\"type\":0},"
            "\"colorData\":{\"itemID\":0,\"unlock\":false,\"price\":200,\"isUse\":false,\"type\":0,"
            "\"color\":\"#ffffff\",\"color1\":\"\"},\"faceID\":0,\"bottleID\":-1,\"bottleType\":-1}");
  EXPECT_EQ(engine::json::Write(ThemeDataSaving{}, "ThemeDataSaving"),
            "{\"themeID\":0,\"unlock\":false,\"price\":100,\"type\":0,\"color\":\"#ffffff\"}");
  EXPECT_EQ(engine::json::Write(CharacterData{}, "CharacterData"),
            "{\"currentThemeId\":0,\"listBottleData\":[],\"listFace\":[],\"listColor\":[],\"listTheme\":[]}");
}

TEST(ItemDataTest, MissingMembersKeepDefaultsUnknownOnesAreIgnored) {
  ColorData c;
  // The object is filled in place, so price, absent from the text, stays at 200. The array under
  // "extra" shows that a nested unknown value does not fail the parse.
  ASSERT_TRUE(
      engine::json::ParseInto(R"({"itemID":4,"color":"#00ff00","extra":[1,2]})", c, "ColorData").Parsed());
  EXPECT_EQ(c.itemID, 4);
  EXPECT_EQ(c.price, 200);
  EXPECT_FALSE(c.unlock);
  EXPECT_EQ(c.color1, "");
}

TEST(ItemDataTest, ColoursParseOntoWhite) {
  struct Case {
    const char* text;
    engine::Color expected;
  };
  // Short forms double each digit: #0f08 reads as 00 ff 00 88, and 0x88 is 136, hence an alpha of
  // 136/255. Names match in either case and outer spaces are ignored. Five digits fit no accepted
  // length, so #12345 gives white.
  const Case cases[] = {
      {"#ff0000", {1, 0, 0, 1}},
      {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
      {"#f00", {1, 0, 0, 1}},
      {"#0f08", {0, 1, 0, 136 / 255.0f}},
      {"blue", {0, 0, 1, 1}},
      {"Red", {1, 0, 0, 1}},
      {" #ffffff ", {1, 1, 1, 1}},
      {"#12345", engine::Color::White()},
      {"#gg0000", engine::Color::White()},
      {"", engine::Color::White()},
      {"notacolour", engine::Color::White()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ColorData color;
    color.color = c.text;
    EXPECT_TRUE(Near(color.GetColor(), c.expected));
    // Themes run through the same table, so both record types must read a colour alike.
    ThemeDataSaving theme;
    theme.color = c.text;
    EXPECT_TRUE(Near(theme.GetColor(), c.expected));
  }
}

TEST(ItemDataTest, SecondColourFallsBackToTheFirst) {
  ColorData plain;
  plain.color = "#102030";
  // These calls change the record: color1 is empty before them and filled after, so the check
  // below has to follow.
  EXPECT_TRUE(Near(plain.GetColor1(), plain.GetColor()));
  EXPECT_EQ(plain.color1, "#102030");  // copied in, as the gradient material expects
  ColorData gradient;
  gradient.color = "#ff0000";
  gradient.color1 = "#0000ff";
  EXPECT_TRUE(Near(gradient.GetColor1(), {0, 0, 1, 1}));
}

// The shipped catalogue: every face the art draws, a palette with gradients, eleven themes, and
// prices that make an economy.
TEST(ItemDataTest, ShippedCatalogueParsesWithItsCounts) {
  // Must exist before the parse, or errors logged during it would not be counted.
  test::LogCapture log;
  const std::string text = ReadText(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming/itemdata.txt");
  ItemConfigData catalogue;
  engine::json::ReadResult result = engine::json::ParseInto(text, catalogue, "itemdata.txt");
  ASSERT_TRUE(result.Parsed());
  EXPECT_EQ(result.problems, 0);
  EXPECT_EQ(log.ErrorCount(), 0u);

  ASSERT_EQ(catalogue.faces.size(), 24u);
  // The set drops duplicates, so 24 entries giving 24 distinct ids means none repeats.
  std::set<int> faceIds;
  for (const FaceData& f : catalogue.faces) faceIds.insert(f.itemID);
  EXPECT_EQ(faceIds.size(), 24u);
  for (int id = 0; id < 24; ++id) EXPECT_TRUE(faceIds.contains(id)) << "face " << id;
  // Positions are the merge key: ids in order keep face pictures and saved entries lined up.
  for (size_t i = 0; i < catalogue.faces.size(); ++i)
    EXPECT_EQ(catalogue.faces[i].itemID, static_cast<int>(i));

  // A lower bound, so the palette can grow without touching this test; faces and themes have exact
  // counts.
  ASSERT_GE(catalogue.colors.size(), 15u);
  int gradients = 0;
  for (size_t i = 0; i < catalogue.colors.size(); ++i) {
    const ColorData& c = catalogue.colors[i];
    EXPECT_EQ(c.itemID, static_cast<int>(i));
    engine::Color parsed;
    // GetColor would turn a mistyped colour into white and hide it, so the text is parsed directly
    // here.
    EXPECT_TRUE(TryParseHtmlColor(c.color, parsed)) << c.color;
    if (!c.color1.empty()) {
      ++gradients;
      EXPECT_TRUE(TryParseHtmlColor(c.color1, parsed)) << c.color1;
    }
  }
  EXPECT_GE(gradients, 3);

  ASSERT_EQ(catalogue.themes.size(), 11u);
  for (size_t i = 0; i < catalogue.themes.size(); ++i) {
    EXPECT_EQ(catalogue.themes[i].themeID, static_cast<int>(i));
    engine::Color parsed;
    EXPECT_TRUE(TryParseHtmlColor(catalogue.themes[i].color, parsed));
  }
  // A default CharacterData has currentThemeId 0, so that theme has to be owned and free.
  EXPECT_TRUE(catalogue.themes[0].unlock);
  EXPECT_EQ(catalogue.themes[0].price, 0);
}

TEST(ItemDataTest, ShippedCataloguePricesMakeAnEconomy) {
  ItemConfigData catalogue;
  ASSERT_TRUE(
      engine::json::ParseInto(ReadText(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming/itemdata.txt"),
                              catalogue, "itemdata.txt")
          .Parsed());
  // Faces and colours are seen through their common base, so the same price rules cover both. The
  // pointers stay valid because the catalogue's lists are not changed afterwards.
  std::vector<const ItemData*> items;
  for (const auto& f : catalogue.faces) items.push_back(&f);
  for (const auto& c : catalogue.colors) items.push_back(&c);

  // Every bottle starts on face 0 and colours 0 to 13: they are owned from the start.
  EXPECT_TRUE(catalogue.faces[0].unlock);
  EXPECT_EQ(catalogue.faces[0].price, 0);
  for (size_t i = 0; i < 14; ++i) EXPECT_TRUE(catalogue.colors[i].unlock) << "colour " << i;

  // Starts above the accepted range, so a catalogue with no paid face fails the upper bound below.
  int cheapestPaidFace = 1 << 30, legendary = 0;
  for (const ItemData* item : items) {
    EXPECT_GE(item->type, 0);
    EXPECT_LE(item->type, ItemData::kLegendaryType);
    // A free item that is not owned would make the store's "affordable" badge show for ever.
    EXPECT_EQ(item->price == 0, item->unlock) << "item " << item->itemID;
    // A price of 2000 divides the tiers: legendary items start there and the others stay below it.
    if (item->type == ItemData::kLegendaryType) {
      ++legendary;
      EXPECT_GE(item->price, 2000);
    } else {
      EXPECT_LT(item->price, 2000);
    }
  }
  for (const FaceData& f : catalogue.faces)
    if (f.price > 0) cheapestPaidFace = std::min(cheapestPaidFace, f.price);
  // The first-run gift is 100 gems; a few levels of pickups and a reward cover the rest.
  EXPECT_GT(cheapestPaidFace, 100);
  EXPECT_LE(cheapestPaidFace, 200);
  EXPECT_GE(legendary, 2);
  // Multiplying avoids the rounding of a division: 39 items allow 4 legendary ones (32) but not 5
  // (40).
  EXPECT_LE(legendary * 8, static_cast<int>(items.size()));  // rare: at most one item in eight
  // Faces are listed cheapest first, and the tier never falls as the price rises.
  for (size_t i = 1; i < catalogue.faces.size(); ++i) {
    // Equal neighbours pass; only a drop in price or tier fails.
    EXPECT_GE(catalogue.faces[i].price, catalogue.faces[i - 1].price);
    EXPECT_GE(catalogue.faces[i].type, catalogue.faces[i - 1].type);
  }
}

}  // namespace
