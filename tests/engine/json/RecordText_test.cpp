/*
 * Checks how plain structs are read from and written to JSON. A struct names its members in a
 * Fields template that passes each name and reference to a visitor, so one list serves both
 * directions; a type that cannot have that method gets a Describe specialisation instead. Reading
 * fills an existing record: a member that cannot be read keeps its default, counts as a problem
 * and is logged with its path. Writing keeps the order of the list.
 */
#include "engine/json/RecordText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "support/LogCapture.h"

namespace {

using capshot::test::LogCapture;
using engine::json::ParseOutcome;

// JSON carries the number, not the name: kStar is written as 1, and "2" reads as kGem.
enum class Kind { kNone = 0, kStar = 1, kGem = 2 };

struct Point {
  float x = 0;
  float y = 0;
  // The visitor receives references, so a reader can assign through them. The strings are the
  // names used in the text, and the order of the calls is the order of writing.
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
  }
  friend bool operator==(const Point&, const Point&) = default;
};

struct Item {
  int itemID = 0;
  bool unlock = false;
  // Not zero, so a kept default can be told from a cleared member.
  int price = 200;
  template <class V>
  void Fields(V& v) {
    v("itemID", itemID);
    v("unlock", unlock);
    v("price", price);
  }
  friend bool operator==(const Item&, const Item&) = default;
};

// A derived record lists its base first.
struct ColorItem : Item {
  std::string color = "#ffffff";
  template <class V>
  void Fields(V& v) {
    // ColorItem's own Fields hides the base's, so without this call the three Item members would
    // be neither read nor written.
    Item::Fields(v);
    v("color", color);
  }
  friend bool operator==(const ColorItem&, const ColorItem&) = default;
};

// Gathers the kinds of value that the reader and writer handle. Adding, renaming or moving a
// member changes the exact text and the key list that the writing tests expect.
struct Sample {
  std::string name;
  int count = 0;
  std::int64_t stamp = 0;
  // Treated as a number from 0 to 255, not as a character.
  std::uint8_t small = 0;
  float ratio = 0;
  double precise = 0;
  bool on = true;
  Kind kind = Kind::kNone;
  Point at;
  std::vector<Point> path;
  // Starts filled, so tests can tell a kept list from an emptied or replaced one.
  std::vector<int> numbers = {1, 2, 3};
  std::optional<Point> target;
  std::vector<ColorItem> colors;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("count", count);
    v("stamp", stamp);
    v("small", small);
    v("ratio", ratio);
    v("precise", precise);
    v("on", on);
    v("kind", kind);
    v("at", at);
    v("path", path);
    v("numbers", numbers);
    v("target", target);
    v("colors", colors);
  }
  // Compares member by member, which lets a test check a whole record at once. A record holding
  // NaN would not equal itself.
  friend bool operator==(const Sample&, const Sample&) = default;
};

// Another library's type, described from outside.
struct ForeignVec {
  float u = 0, v = 0;
};

struct Holder {
  ForeignVec vec;
  template <class V>
  void Fields(V& v) {
    v("vec", vec);
  }
};

}  // namespace

// A specialisation cannot be declared inside the unnamed namespace, so that namespace is closed
// before it and opened again after it. It must also stand before the first use that reads or
// writes a ForeignVec.
template <>
struct engine::json::Describe<ForeignVec> {
  template <class V>
  static void Fields(V& visitor, ForeignVec& value) {
    visitor("u", value.u);
    visitor("v", value.v);
  }
};

namespace {

// Starts from a default Sample and returns it even when the text was refused; a caller who needs
// to know passes a result. The name "Sample" is the prefix that the logged lines carry.
Sample Read(const std::string& text, engine::json::ReadResult* result = nullptr) {
  Sample sample;
  const auto outcome = engine::json::ParseInto(text, sample, "Sample");
  if (result) *result = outcome;
  return sample;
}

TEST(RecordText, MembersAreFoundByExactNameBeforeAnyLetterCase) {
  EXPECT_EQ(Read(R"({"COUNT":4})").count, 4);
  // The exact name wins wherever it stands: 5 is taken both when the other spelling comes first
  // and when it comes last.
  EXPECT_EQ(Read(R"({"Count":4,"count":5})").count, 5);
  EXPECT_EQ(Read(R"({"count":5,"COUNT":4})").count, 5);
  // The same matching applies inside nested records.
  EXPECT_EQ(Read(R"({"AT":{"X":1.5,"y":2}})").at, (Point{1.5f, 2.0f}));
}

TEST(RecordText, UnknownMembersAreIgnoredAndAbsentOnesKeepDefaults) {
  LogCapture log;
  engine::json::ReadResult result;
  const Sample sample =
      Read(R"({"count":2,"extra":{"deep":[1,2,{"x":"y"}]},"at":{"x":1,"y":2,"magnitude":2.236}})", &result);
  EXPECT_TRUE(result.Parsed());
  EXPECT_EQ(result.problems, 0);
  EXPECT_EQ(log.ErrorCount(), 0u);
  EXPECT_EQ(sample.count, 2);
  EXPECT_EQ(sample.at, (Point{1, 2}));
  EXPECT_TRUE(sample.on);
  EXPECT_EQ(sample.numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(sample.target.has_value());
}

TEST(RecordText, NumbersMayComeAsStrings) {
  // Besides plain digits, strings may hold a fraction without its leading zero, an exponent or
  // surrounding blanks, and a boolean word in any letter case. An enum takes its number the same
  // way, and 6.0 is whole enough for an int.
  const Sample sample = Read(
      R"({"count":"7500","ratio":".25","precise":"-3","small":"200","stamp":"1700000000000","kind":"2",
          "on":"FALSE","numbers":["4"," 5 ",6.0],"at":{"x":"-1.5","y":"1e2"}})");
  EXPECT_EQ(sample.count, 7500);
  EXPECT_EQ(sample.ratio, 0.25f);
  EXPECT_EQ(sample.precise, -3.0);
  EXPECT_EQ(sample.small, 200);
  EXPECT_EQ(sample.stamp, 1700000000000);
  EXPECT_EQ(sample.kind, Kind::kGem);
  EXPECT_FALSE(sample.on);
  EXPECT_EQ(sample.numbers, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(sample.at, (Point{-1.5f, 100.0f}));
}

struct WrongTypeCase {
  const char* text;
  const char* logged;  // part of the logged line
};

// Each case breaks one member; the record is still read and only that member keeps its default.
TEST(RecordText, WrongTypesKeepDefaultsAndAreLoggedWithTheirPath) {
  // Values are never cut to fit: 7.5 is not truncated, 3000000000 is above the int limit of
  // 2147483647, 256 does not wrap to 0 in a byte, and 1e300 fits a double but not a float. A null
  // is a problem for a number, though not for a text, list or record.
  const WrongTypeCase cases[] = {
      {R"({"count":"many"})",
       "\"count\" should be a whole number in range but is \"many\"; it keeps its default"},
      {R"({"count":7.5})", "\"count\" should be a whole number"},
      {R"({"count":3000000000})", "\"count\" should be a whole number in range"},
      {R"({"small":-1})", "\"small\" should be a non-negative whole number in range"},
      {R"({"small":256})", "\"small\" should be a non-negative"},
      {R"({"ratio":true})", "\"ratio\" should be a finite number but is true"},
      {R"({"ratio":1e300})", "\"ratio\" should be a finite number"},
      {R"({"ratio":"NaN"})", "\"ratio\" should be a finite number"},
      {R"({"ratio":null})", "\"ratio\" should be a finite number but is null"},
      {R"({"on":"yes"})", "\"on\" should be true or false"},
      {R"({"name":{"first":"a"}})", "\"name\" should be a text but is an object (1 member)"},
      {R"({"at":[1,2]})", "\"at\" should be an object but is a list (2 elements)"},
      {R"({"at":{"x":"left"}})", "\"at.x\" should be a finite number"},
      {R"({"path":{"x":1}})", "\"path\" should be a list"},
      {R"({"colors":[{"price":"free"}]})", "\"colors[0].price\" should be a whole number"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    engine::json::ReadResult result;
    // Adding 1 skips the case's opening brace, so {"count":7.5} becomes {"stamp":5,"count":7.5}.
    // The good member in front shows that the rest of the record is still read.
    Sample sample = Read(std::string(R"({"stamp":5,)") + (c.text + 1), &result);
    EXPECT_TRUE(result.Parsed()) << c.text;
    EXPECT_EQ(result.problems, 1) << c.text;
    EXPECT_EQ(log.ErrorCount(), 1u) << c.text;
    EXPECT_TRUE(log.ContainsError(std::string("[Json]Sample: ") + c.logged)) << c.text;
    // Everything else is as if the broken member were absent.
    Sample expected;
    expected.stamp = 5;
    // A bad member does not cost its list element: the colour entry stays, with its price at the
    // default 200.
    if (std::string_view(c.text).find("colors") != std::string_view::npos) expected.colors.resize(1);
    EXPECT_EQ(sample, expected) << c.text;
  }
}

TEST(RecordText, BrokenListElementsAreLeftOutAndTheRestRead) {
  LogCapture log;
  engine::json::ReadResult result;
  // Four problems: path[1], path[2], numbers[1] and numbers[3]. A null element is a problem,
  // although a null in place of the whole list is not.
  const Sample sample = Read(R"({"path":[{"x":1},5,null,{"y":2}],"numbers":[1,"two",3,null]})", &result);
  EXPECT_EQ(sample.path, (std::vector<Point>{{1, 0}, {0, 2}}));
  EXPECT_EQ(sample.numbers, (std::vector<int>{1, 3}));
  EXPECT_EQ(result.problems, 4);
  // The index is the position in the text, not in the shortened list.
  EXPECT_TRUE(log.ContainsError("\"path[1]\" should be an object but is 5; the element is left out"));
  EXPECT_TRUE(log.ContainsError("\"numbers[1]\" should be a whole number in range but is \"two\""));
}

TEST(RecordText, NullMeansAbsentForTextsListsAndRecords) {
  LogCapture log;
  const Sample sample = Read(R"({"name":null,"path":null,"numbers":null,"at":null,"target":null})");
  EXPECT_EQ(log.ErrorCount(), 0u);
  // Comparing with a default record also shows that "numbers" keeps 1, 2, 3 and is not emptied by
  // null.
  EXPECT_EQ(sample, Sample{});
}

TEST(RecordText, AListInTheFileReplacesTheDefaultList) {
  // The list starts as 1, 2, 3, so a reader that only appended would give four elements. An empty
  // list in the text is a value too and clears the default.
  EXPECT_EQ(Read(R"({"numbers":[9]})").numbers, (std::vector<int>{9}));
  EXPECT_TRUE(Read(R"({"numbers":[]})").numbers.empty());
}

TEST(RecordText, OptionalRecordsAndDerivedRecords) {
  // An object gives the optional a value, and its missing "x" falls back to 0. The empty object in
  // "colors" still counts as an element, made wholly of defaults.
  const Sample sample =
      Read(R"({"target":{"y":3},"colors":[{"itemID":2,"unlock":true,"color":"#ff0000"},{}]})");
  ASSERT_TRUE(sample.target.has_value());
  EXPECT_EQ(*sample.target, (Point{0, 3}));
  ASSERT_EQ(sample.colors.size(), 2u);
  EXPECT_EQ(sample.colors[0].itemID, 2);
  EXPECT_TRUE(sample.colors[0].unlock);
  EXPECT_EQ(sample.colors[0].price, 200);
  EXPECT_EQ(sample.colors[0].color, "#ff0000");
  EXPECT_EQ(sample.colors[1], ColorItem{});
}

struct TextCase {
  const char* text;
  ParseOutcome outcome;
  const char* logged;  // nullptr: no error line
};

TEST(RecordText, EmptyAndMalformedTexts) {
  // Blank text, a bare null and a lone byte order mark count as empty and log nothing; a mark
  // before real content is skipped. One brace too many spoils the whole text. Valid JSON whose top
  // level is not an object is also kMalformed, but with its own message.
  const TextCase cases[] = {
      {"", ParseOutcome::kEmpty, nullptr},
      {"  \r\n\t", ParseOutcome::kEmpty, nullptr},
      {"null", ParseOutcome::kEmpty, nullptr},
      {"\xEF\xBB\xBF", ParseOutcome::kEmpty, nullptr},
      {"\xEF\xBB\xBF{\"count\":3}", ParseOutcome::kParsed, nullptr},
      {"{\"count\":3", ParseOutcome::kMalformed, "[Json]Sample: not valid JSON"},
      {"{\"count\":3}}", ParseOutcome::kMalformed, "[Json]Sample: not valid JSON"},
      {"{count:3}", ParseOutcome::kMalformed, "[Json]Sample: not valid JSON"},
      {"File not found", ParseOutcome::kMalformed, "[Json]Sample: not valid JSON"},
      {"<html>404</html>", ParseOutcome::kMalformed, "[Json]Sample: not valid JSON"},
      {"[1,2]", ParseOutcome::kMalformed,
       "[Json]Sample: the text should hold an object but holds a list (2 elements)"},
      {"42", ParseOutcome::kMalformed, "should hold an object"},
      {"\"text\"", ParseOutcome::kMalformed, "should hold an object"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    Sample sample;
    // Differs from the default 0, so both a changed and a reset record would show up below.
    sample.count = -9;
    const auto result = engine::json::ParseInto(c.text, sample, "Sample");
    EXPECT_EQ(result.outcome, c.outcome) << c.text;
    if (c.logged) {
      EXPECT_TRUE(log.ContainsError(c.logged)) << c.text;
    } else {
      EXPECT_EQ(log.ErrorCount(), 0u) << c.text;
    }
    // A text that is not read leaves the record as it was.
    if (c.outcome != ParseOutcome::kParsed) {
      EXPECT_EQ(sample.count, -9) << c.text;
    }
    // Parse gives a value only for kParsed, so its caller cannot tell empty text from malformed
    // text.
    EXPECT_EQ(engine::json::Parse<Sample>(c.text, "Sample").has_value(), c.outcome == ParseOutcome::kParsed);
  }
}

TEST(RecordText, DeeplyNestedTextIsRefusedWithoutHarm) {
  LogCapture log;
  // At 100000 levels, code that recursed once per level could run out of stack. The text is
  // balanced, so it is refused for its top-level list and not for its syntax.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The temporary record lives until the end of the full expression, so the reference stays valid
  // during the call.
  EXPECT_EQ(engine::json::ParseInto(deep, *std::make_unique<Sample>(), "Sample").outcome,
            ParseOutcome::kMalformed);
  EXPECT_TRUE(log.ContainsError("should hold an object but holds a list (1 element)"));
  const std::string deepMember = "{\"at\":" + deep + "}";
  Sample sample;
  // Under a member, the same depth counts as one problem, not one per level.
  EXPECT_EQ(engine::json::ParseInto(deepMember, sample, "Sample").problems, 1);
}

TEST(RecordText, WritesMembersInDeclarationOrderOnOneLine) {
  Sample sample;
  // The quotes and the line break must come out escaped, which keeps the result on one line.
  sample.name = "a \"quoted\"\nname";
  sample.count = -4;
  sample.stamp = 1700000000000;
  // Set to 0.1 as a float here and as a double below, and both must be written as 0.1. A float
  // simply widened to double would print as 0.10000000149011612.
  sample.ratio = 0.1f;
  sample.precise = 0.1;
  sample.kind = Kind::kStar;
  sample.at = {1, -0.25f};
  sample.path = {{2, 3}};
  sample.target = Point{1e-07f, 7500};
  sample.colors = {ColorItem{}};
  // "numbers" and "on" were never set and still appear: members at their defaults are written, not
  // left out.
  EXPECT_EQ(engine::json::Write(sample, "Sample"),
            R"({"name":"a \"quoted\"\nname","count":-4,"stamp":1700000000000,"small":0,"ratio":0.1,)"
            R"("precise":0.1,"on":true,"kind":1,"at":{"x":1.0,"y":-0.25},"path":[{"x":2.0,"y":3.0}],)"
            R"("numbers":[1,2,3],"target":{"x":1e-07,"y":7500.0},)"
            R"("colors":[{"itemID":0,"unlock":false,"price":200,"color":"#ffffff"}]})");
}

TEST(RecordText, WritesAbsentOptionalAsNullAndRoundTrips) {
  Sample sample;
  sample.name = "Ünïcödé ✓";
  // The values from here on sit at the edges of their types: the largest float, the smallest
  // int64, the largest byte and the float nearest to zero.
  sample.ratio = 3.4028235e+38f;
  sample.precise = 1.0 / 3.0;
  sample.small = 255;
  sample.stamp = std::numeric_limits<std::int64_t>::min();
  sample.path = {{0.3f, -1e-45f}, {123456.79f, 16777216.0f}};
  const std::string text = engine::json::Write(sample, "Sample");
  // Since null reads as absent, an empty optional survives the round trip.
  EXPECT_NE(text.find("\"target\":null"), std::string::npos);
  const auto back = engine::json::Parse<Sample>(text, "Sample");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, sample);
  // Writing the record again gives the same text, so saving an unchanged record does not alter it.
  EXPECT_EQ(engine::json::Write(*back, "Sample"), text);
}

// A stray byte (a file saved as Latin-1, say) costs that character, not the record.
TEST(RecordText, BytesThatAreNotUtf8AreReadAndWrittenAsReplacementCharacters) {
  LogCapture log;
  engine::json::ReadResult result;
  // E9 is "é" in Latin-1 but starts an unfinished sequence in UTF-8, so it becomes one replacement
  // character. ED A0 80 encodes a surrogate, which UTF-8 forbids, and each of its three bytes is
  // replaced. All four replacements together count as one problem.
  const Sample read = Read("{\"name\":\"Caf\xE9 \xED\xA0\x80!\",\"count\":2}", &result);
  EXPECT_TRUE(result.Parsed());
  EXPECT_EQ(result.problems, 1);
  EXPECT_TRUE(log.ContainsError("[Json]Sample: the text is not valid UTF-8"));
  EXPECT_EQ(read.name, "Caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!");
  EXPECT_EQ(read.count, 2);

  Sample sample;
  sample.name = "bad\xFF";
  const std::string text = engine::json::Write(sample, "Sample");
  // rfind from position 0 can match only at the start of the text.
  EXPECT_EQ(text.rfind("{\"name\":\"bad\xEF\xBF\xBD\",", 0), 0u) << text;
}

TEST(RecordText, NonFiniteNumbersAreWrittenAsNullAndLogged) {
  LogCapture log;
  Sample sample;
  sample.ratio = std::numeric_limits<float>::quiet_NaN();
  sample.precise = std::numeric_limits<double>::infinity();
  const std::string text = engine::json::Write(sample, "Sample");
  // JSON has no form for NaN or infinity. Such a record does not round-trip: a null for a number
  // is logged on reading and the member keeps its default.
  EXPECT_NE(text.find("\"ratio\":null,\"precise\":null"), std::string::npos) << text;
  EXPECT_TRUE(log.ContainsError("[Json]Sample: \"ratio\" is not a finite number; written as null"));
  EXPECT_TRUE(log.ContainsError("\"precise\" is not a finite number"));
}

TEST(RecordText, TreeFormKeepsOrderAndFloatDigits) {
  Sample sample;
  sample.ratio = 0.1f;
  sample.at = {1.2f, 2};
  // The ordered kind of tree keeps insertion order; the library's plain one would sort the keys by
  // name.
  const nlohmann::ordered_json tree = engine::json::ToJson(sample);
  std::vector<std::string> keys;
  for (const auto& item : tree.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "count", "stamp", "small", "ratio", "precise", "on",
                                            "kind", "at", "path", "numbers", "target", "colors"}));
  // The tree holds numbers as doubles, so the float must be stored as the double nearest to its
  // short text, or dump would show the extra digits.
  EXPECT_EQ(tree["ratio"].dump(), "0.1");
  EXPECT_EQ(tree["at"].dump(), R"({"x":1.2,"y":2.0})");
  EXPECT_TRUE(tree["target"].is_null());
  // A tree reads back like text does.
  Sample back;
  EXPECT_TRUE(engine::json::FromJson(tree, back, "Sample").Parsed());
  EXPECT_EQ(back, sample);
}

TEST(RecordText, DescribedForeignTypesReadAndWrite) {
  Holder holder;
  // Described types follow the same rules as members with their own Fields: names match in any
  // letter case and numbers may be strings.
  ASSERT_TRUE(engine::json::ParseInto(R"({"Vec":{"U":"2","v":3}})", holder, "Holder").Parsed());
  EXPECT_EQ(holder.vec.u, 2.0f);
  EXPECT_EQ(holder.vec.v, 3.0f);
  EXPECT_EQ(engine::json::Write(holder, "Holder"), R"({"vec":{"u":2.0,"v":3.0}})");
}

}  // namespace
