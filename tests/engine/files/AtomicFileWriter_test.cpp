/*
 * Checks that a writer swaps a file's content in one step: Open, Write, then Commit to publish or
 * Abort to drop. One writer goes through several rounds, and the test runs once for each
 * durability mode.
 */
#include "engine/files/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFileWriter;
using Durability = engine::AtomicFileWriter::Durability;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class AtomicFileWriterTest : public ::testing::TestWithParam<Durability> {
 protected:
  size_t Entries() const {
    size_t n = 0;
    // Counts regular files directly in the folder, so a leftover temporary file would make it 2.
    for (const auto& entry : fs::directory_iterator(folder_)) n += entry.is_regular_file() ? 1 : 0;
    return n;
  }
  capshot::test::TempDir temp_;
  // Must stay declared after temp_, since members are initialised in declaration order.
  const fs::path folder_ = temp_.path();
};

// With or without disk syncs, a reader only ever sees the old content or the whole new one, and no
// temporary file is left beside it.
TEST_P(AtomicFileWriterTest, ACommitReplacesTheWholeFileAndAnAbortNothing) {
  const fs::path target = folder_ / "account.json";
  // The old text is longer, so overwriting without truncating would leave a visible tail. The
  // unnamed stream closes at the end of the statement, before the writer starts.
  std::ofstream(target, std::ios::binary) << "old content, longer than the new";

  AtomicFileWriter writer;
  ASSERT_TRUE(writer.Open(target.string()));
  ASSERT_TRUE(writer.Write("new"));
  EXPECT_EQ(ReadAll(target), "old content, longer than the new") << "nothing shows before the commit";
  ASSERT_TRUE(writer.Commit(GetParam())) << writer.Error();
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(Entries(), 1u);

  ASSERT_TRUE(writer.Open(target.string()));
  ASSERT_TRUE(writer.Write("abandoned"));
  writer.Abort();
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(Entries(), 1u);

  // The folder "sub" does not exist yet; the writer has to make it.
  const fs::path fresh = folder_ / "sub" / "device";
  ASSERT_TRUE(writer.Open(fresh.string()));
  ASSERT_TRUE(writer.Write("made"));
  ASSERT_TRUE(writer.Commit(GetParam())) << writer.Error();
  EXPECT_EQ(ReadAll(fresh), "made");
  // A new file is readable and writable by its owner only.
  EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

INSTANTIATE_TEST_SUITE_P(Durabilities, AtomicFileWriterTest,
                         ::testing::Values(Durability::kSynced, Durability::kRemakeable));

}  // namespace
