#include "engine/util/file_util.h"

#include <gtest/gtest.h>

#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

TEST(FileUtil, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  testing_support::TempDir dir;
  fs::path f = dir.path() / "record.dat";
  ASSERT_TRUE(eng::writeFileAtomically(f, std::string(5000, 'a')));
  ASSERT_TRUE(eng::writeFileAtomically(f, std::string("\0bc", 3)));
  EXPECT_EQ(eng::readFile(f), std::string("\0bc", 3));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(FileUtil, FailedWriteKeepsTheOldFile) {
  testing_support::TempDir dir;
  EXPECT_FALSE(eng::writeFileAtomically(dir.path() / "missing-folder" / "x.dat", "new"));
  // A folder in the way of the target: the rename fails and nothing is left behind.
  fs::create_directory(dir.path() / "taken");
  fs::path inside = dir.path() / "taken" / "keep.dat";
  ASSERT_TRUE(eng::writeFileAtomically(inside, "old"));
  EXPECT_FALSE(eng::writeFileAtomically(dir.path() / "taken", "new"));
  EXPECT_EQ(eng::readFile(inside), "old");
}

TEST(FileUtil, ReadMissingGivesNothing) {
  testing_support::TempDir dir;
  EXPECT_FALSE(eng::readFile(dir.path() / "none").has_value());
  EXPECT_FALSE(eng::readFile(dir.path()).has_value());
  ASSERT_TRUE(eng::writeFileAtomically(dir.path() / "empty", ""));
  EXPECT_EQ(eng::readFile(dir.path() / "empty"), "");
}

TEST(FileUtil, AppendLineAddsLines) {
  testing_support::TempDir dir;
  ASSERT_TRUE(eng::appendLine(dir.path() / "log", "one"));
  ASSERT_TRUE(eng::appendLine(dir.path() / "log", "two"));
  EXPECT_EQ(eng::readFile(dir.path() / "log"), "one\ntwo\n");
}

}  // namespace
