/*
 * Runs PrivateFile against real files in a new temporary folder for each test. Records go out
 * through WriteCbor and come back through ReadCbor, and plain bytes go through Write. The damage
 * tests put bad bytes in the file directly, then expect no record and a logged error. The failure
 * tests fork a child that does the writing, so a size limit or a kill hits the child while the
 * parent looks at what is left on disk.
 */
#include "engine/store/PrivateFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using capshot::test::LogCapture;
using engine::PrivateFile;
using nlohmann::json;

class PrivateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array, and folder_ may
    // be set only after the call.
    char pattern[] = "/tmp/capshot-private-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = (folder_ / "tracking.bin").string();
  }
  // Removes the folder with all it holds, so temporary files or sub-folders left by a failed test
  // do not pile up.
  void TearDown() override { fs::remove_all(folder_); }

  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Lists the top level only: a sub-folder shows up as one name and its contents do not. The names
  // are sorted because directory_iterator gives them in no fixed order.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  std::string path_;
};

// The value of "big" is 2^53 + 1, which a double cannot hold. If an integer passed through a
// double on the way, it would come back as 9007199254740992 and the comparison would fail.
const json kRecord = {{"events", json::array({{{"name", "level_attempts_"}, {"value", 3}},
                                              {{"name", "completed_level_"}, {"value", 2.5}}})},
                      {"cfgId", "localConfig"},
                      {"flag", true},
                      {"big", 9007199254740993LL}};

TEST_F(PrivateFileTest, RecordRoundTripsInAPrivateFileWithNoLitter) {
  ASSERT_TRUE(PrivateFile::WriteCbor(path_, kRecord));
  std::optional<json> back = PrivateFile::ReadCbor(path_);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, kRecord);
  // One single entry proves that the write left no temporary file beside the record.
  EXPECT_EQ(Entries(), std::vector<std::string>{"tracking.bin"});
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode. What remains must be read and write for the
  // owner and nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Overwriting replaces the whole record.
  ASSERT_TRUE(PrivateFile::WriteCbor(path_, json{{"events", json::array()}}));
  EXPECT_EQ(PrivateFile::ReadCbor(path_), (json{{"events", json::array()}}));

  // Sub-folders are created on the way ("CrossPromoData/data.bin").
  const std::string nested = (folder_ / "CrossPromoData" / "data.bin").string();
  ASSERT_TRUE(PrivateFile::Write(nested, std::string_view("\x89PNG", 4)));
  EXPECT_EQ(ReadAll(nested), std::string("\x89PNG", 4));
}

// Each case damages a good encoding in one way, so a refusal can be traced to that kind of damage.
TEST_F(PrivateFileTest, DamagedOrMissingFilesGiveALoggedErrorAndStayUntouched) {
  const std::vector<std::uint8_t> good = PrivateFile::EncodeCbor(kRecord);
  // The slices below step 3 bytes in from the start and 1 back from the end, so the encoding has
  // to be longer than that.
  ASSERT_GT(good.size(), 8u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage", "not a record, just some text"},
      {"truncated", std::string(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"cut by one byte", std::string(good.begin(), good.end() - 1)},
      {"trailing junk", std::string(good.begin(), good.end()) + "x"},
      {"mark only", std::string(good.begin(), good.begin() + 3)},
      {"empty", ""},
      {"bare cbor without the mark", std::string(good.begin() + 3, good.end())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before ReadCbor opens it.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.bytes;
    // A new capture for each case, so an error logged by an earlier case cannot satisfy this one.
    LogCapture capture;
    EXPECT_EQ(PrivateFile::ReadCbor(path_), std::nullopt);
    EXPECT_TRUE(capture.ContainsError("tracking.bin"));
    // A failed read must not delete, empty or repair the file.
    EXPECT_EQ(ReadAll(path_), c.bytes);
  }

  LogCapture capture;
  EXPECT_EQ(PrivateFile::ReadCbor((folder_ / "absent.bin").string()), std::nullopt);
  EXPECT_TRUE(capture.ContainsError("absent.bin"));
  EXPECT_EQ(PrivateFile::Read(folder_.string()), std::nullopt) << "a folder is not a file";
}

// Hostile shapes: the reader must neither overflow its stack nor throw, and must still read a record
// as deep as the ones we write.
TEST_F(PrivateFileTest, HostileNestingAndSizesDecodeToALoggedErrorWithoutThrowing) {
  // Puts the three-byte mark in front of a body. Without it the case would be refused for the
  // missing mark and never reach the check it is meant for.
  auto tagged = [](std::vector<std::uint8_t> body) {
    const std::uint8_t mark[] = {0xd9, 0xd9, 0xf7};
    body.insert(body.begin(), std::begin(mark), std::end(mark));
    return body;
  };
  std::vector<std::uint8_t> deep(1000000, 0x81);  // a million arrays, each holding the next
  // The innermost value makes the million arrays complete, so depth is the only reason left to
  // refuse them.
  deep.push_back(0x00);
  std::vector<std::uint8_t> deepIndefinite(200000, 0x9f);  // arrays of unknown length, never closed
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why;
  };
  const Case cases[] = {
      {"a million nested arrays", tagged(deep), "nested too deeply"},
      {"indefinite arrays nested deep", tagged(deepIndefinite), "nested too deeply"},
      {"array claiming 2^63 elements", tagged({0x9b, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x00}), "damaged"},
      {"map claiming 2^32 pairs", tagged({0xba, 0xff, 0xff, 0xff, 0xff, 0x00}), "damaged"},
      {"string claiming 2^63 bytes", tagged({0x7b, 0x80, 0, 0, 0, 0, 0, 0, 0, 'a'}), "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    // Declared outside the macro so the value assigned inside EXPECT_NO_THROW can still be checked
    // afterwards. It is reused for the read from file below.
    std::optional<json> record;
    EXPECT_NO_THROW(record = PrivateFile::DecodeCbor(c.bytes));
    EXPECT_EQ(record, std::nullopt);
    EXPECT_TRUE(capture.ContainsError(c.why));

    // The same bytes go through a file as well, so ReadCbor is held to the same rule as
    // DecodeCbor.
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    EXPECT_NO_THROW(record = PrivateFile::ReadCbor(path_));
    EXPECT_EQ(record, std::nullopt);
  }

  // Builds 40 objects around one array, 41 levels in all. The depth limit must stay above that.
  json nested = json::array({1});
  for (int i = 0; i < 40; ++i) nested = json::object({{"next", nested}});
  EXPECT_EQ(PrivateFile::DecodeCbor(PrivateFile::EncodeCbor(nested)), nested);
}

// DecodeCbor treats no bytes as no record and logs nothing. ReadCbor on an empty file is
// different: the damage test expects an error that names the file.
TEST_F(PrivateFileTest, EmptyBytesDecodeToNoRecordQuietly) {
  LogCapture capture;
  EXPECT_EQ(PrivateFile::DecodeCbor({}), std::nullopt);
  EXPECT_EQ(capture.ErrorCount(), 0u);
}

TEST_F(PrivateFileTest, FailedWriteKeepsTheOldContent) {
  ASSERT_TRUE(PrivateFile::WriteCbor(path_, kRecord));
  const std::string before = ReadAll(path_);

  // The disk "fills up" halfway through the new content: a child process with a file size limit.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The signal setting and the size limit belong to the process, so they are changed in a child
  // and the test runner keeps its own.
  if (child == 0) {
    engine::SetLogSink([](const engine::LogLine&) {});
    // SIGXFSZ kills the process by default when a file passes the limit. Ignored, it lets the
    // system write fail with an error, which Write can then report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The content is 1048576 bytes and the limit 4096, so the write cannot complete.
    const bool written = PrivateFile::Write(path_, std::string(1 << 20, 'n'));
    // Exit code 0 means that Write reported the failure, 1 that it claimed success. _exit skips
    // the test framework's cleanup, which the parent must run alone.
    _exit(written ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The exit code means something only if the child exited by itself and was not ended by a
  // signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must report its failure";
  EXPECT_EQ(ReadAll(path_), before);
  EXPECT_EQ(Entries(), std::vector<std::string>{"tracking.bin"}) << "the temporary file is cleaned up";

  // A folder that cannot exist (a file stands in its place).
  LogCapture capture;
  EXPECT_FALSE(PrivateFile::Write((folder_ / "tracking.bin" / "inner.bin").string(), "x"));
  EXPECT_TRUE(capture.ContainsError("inner.bin"));
  EXPECT_EQ(ReadAll(path_), before);
}

// Kills a child in the middle of a large write and checks that the file holds one whole content or
// the other.
TEST_F(PrivateFileTest, KilledWriteLeavesOldOrNewContentNeverAMix) {
  const std::string oldContent(1 << 16, 'o');
  // 48 MiB takes long enough to write that the parent has a fair chance to strike while the
  // temporary file exists.
  const std::string newContent(48 << 20, 'n');
  ASSERT_TRUE(PrivateFile::Write(path_, oldContent));
  // The child sends one byte through this pipe just before it starts writing, so the parent does
  // not spend its polling time on a child that is not running yet.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    const char go = 'g';
    if (write(ready[1], &go, 1) != 1) _exit(3);
    PrivateFile::Write(path_, newContent);
    // The child waits here for the kill. Returning would run the rest of the test a second time in
    // the child.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, a child that dies early makes read return 0,
  // and the assertion fails instead of hanging.
  close(ready[1]);
  char go = 0;
  ASSERT_EQ(read(ready[0], &go, 1), 1);
  close(ready[0]);
  // Strike while the temporary file is being written (or just after the write, if it was quicker).
  const auto writing = [this] {
    for (const std::string& name : Entries())
      if (name.rfind("tracking.bin.tmp-", 0) == 0) return true;
    return false;
  };
  // Polls every millisecond, up to 5000 times. If the write finished before it was seen, the loop
  // runs out and the kill lands on the paused child.
  for (int i = 0; i < 5000 && !writing(); ++i) usleep(1000);
  const bool struckMidWrite = writing();
  kill(child, SIGKILL);
  // Waits until the child is gone, so nothing can change the folder during the checks below.
  waitpid(child, nullptr, 0);
  if (struckMidWrite) {
    EXPECT_EQ(ReadAll(path_), oldContent);
  }

  const std::string after = ReadAll(path_);
  // Prints the size only, since the content may be 48 MiB long.
  EXPECT_TRUE(after == oldContent || after == newContent) << "file holds " << after.size() << " bytes";

  // The next write sweeps away the temporary file the killed one left.
  ASSERT_TRUE(PrivateFile::Write(path_, "fresh"));
  EXPECT_EQ(ReadAll(path_), "fresh");
  EXPECT_EQ(Entries(), std::vector<std::string>{"tracking.bin"});
}

TEST_F(PrivateFileTest, DeleteReportsWhetherAFileWasRemoved) {
  LogCapture capture;
  EXPECT_FALSE(PrivateFile::Exists(path_));
  // Deleting a missing file returns false, but it is a normal outcome and not an error.
  EXPECT_FALSE(PrivateFile::Delete(path_));
  EXPECT_TRUE(capture.Lines().empty()) << "deleting a missing file is not worth a log line";
  ASSERT_TRUE(PrivateFile::Write(path_, "x"));
  EXPECT_TRUE(PrivateFile::Exists(path_));
  EXPECT_TRUE(PrivateFile::Delete(path_));
  EXPECT_FALSE(PrivateFile::Exists(path_));
}

}  // namespace
