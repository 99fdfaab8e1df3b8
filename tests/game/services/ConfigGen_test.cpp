// The shipped default configuration is generated from its readable source; the two must not drift.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/RecordText.h"
#include "game/core/Utils.h"
#include "game/services/GameConfig.h"
#include "support/BuildDir.h"
#include "support/TempDir.h"

namespace capshot::test {
namespace {

const std::filesystem::path kJson = CAPSHOT_SOURCE_DIR "/assets/streaming/Android/data.json";
const std::filesystem::path kBin = CAPSHOT_SOURCE_DIR "/assets/streaming/Android/data.bin";
// Part of the build tree, so it may be absent; the test that runs it then skips.
const std::filesystem::path kTool = BuildDir() + "/tools/configgen/capshot_configgen";

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, which
// is why callers that need content must check for it.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// std::system returns a wait status and not the exit code: a tool exiting with 2 typically arrives
// as 512 and is unpacked to 2 here. A run ended by a signal gives -1, which matches none of the
// expected codes.
int RunTool(const std::string& command) {
  int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConfigGenTest, TheShippedDefaultMatchesItsJsonSource) {
  GameConfig fromJson;
  ASSERT_TRUE(engine::json::ParseInto(ReadAll(kJson), fromJson, "data.json").Parsed());
  const std::string shipped = ReadAll(kBin);
  ASSERT_FALSE(shipped.empty());

  // Byte for byte what the game's own encoder makes of the JSON...
  const std::vector<std::uint8_t> encoded = Utils::SerializeRecord(fromJson);
  EXPECT_EQ(shipped, std::string(encoded.begin(), encoded.end()))
      << "data.bin is stale: cmake --build build --target configgen_data";

  // ...and it reads back as the same record.
  std::optional<GameConfig> decoded = Utils::ConvertByteArrayToSerializeObject<GameConfig>(
      std::span(reinterpret_cast<const std::uint8_t*>(shipped.data()), shipped.size()));
  ASSERT_TRUE(decoded.has_value());
  // The records are compared through their JSON text, so a difference shows up readably in the
  // failure message.
  EXPECT_EQ(engine::json::Write(*decoded, "GameConfig"), engine::json::Write(fromJson, "GameConfig"));
}

TEST(ConfigGenTest, TheToolChecksWritesAndRefusesTypos) {
  if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "capshot_configgen is not built";
  TempDir dir;
  // The exit codes tell the outcomes apart: 0 for success, 1 for a configuration that differs from
  // the binary, 2 for JSON that is refused.
  EXPECT_EQ(RunTool(kTool.string() + " --check " + kJson.string() + " " + kBin.string()), 0);

  const std::string out = dir.File("data.bin");
  ASSERT_EQ(RunTool(kTool.string() + " " + kJson.string() + " " + out), 0);
  EXPECT_EQ(ReadAll(out), ReadAll(kBin));

  // The key lacks the final "s" that the next file's key has. An unknown key must be refused, not
  // skipped, or a misspelt setting would silently keep its default.
  std::ofstream(dir.File("typo.json")) << R"({"cfgId": "x", "MinLevelToShowAd": 3})";
  std::ofstream(dir.File("wrong.json")) << R"({"cfgId": "x", "MinLevelToShowAds": "many"})";
  std::ofstream(dir.File("star.json")) << R"({"StarsConfig": [{"position": 1, "Star": 2}]})";
  std::ofstream(dir.File("other.json")) << R"({"cfgId": "other"})";
  for (const char* bad : {"typo.json", "wrong.json", "star.json"})
    EXPECT_EQ(RunTool(kTool.string() + " " + dir.File(bad) + " " + dir.File("bad.bin")), 2) << bad;
  // The three refused runs share this output path, so none of them may have created it.
  EXPECT_FALSE(std::filesystem::exists(dir.File("bad.bin")));
  // This JSON is well formed and merely different, hence 1 and not 2.
  EXPECT_EQ(RunTool(kTool.string() + " --check " + dir.File("other.json") + " " + kBin.string()), 1);
}

}  // namespace
}  // namespace capshot::test
