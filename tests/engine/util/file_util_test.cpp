/*
 * Exercises file writes, appends, reads and the sweep of leftover temporary files on a real file
 * system, with temporary folders made by each test for itself. Outcomes are judged by what a call
 * returns and also by what the folder holds afterwards, since a stray temporary file would show
 * only as an extra directory entry. The longest test crosses a table of writers with a table of
 * obstacles and gives each pair its own folders, so that no case meets what another left behind.
 */
#include "engine/util/file_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <sstream>

#include "engine/display/pixels.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

// Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the part twice
// still counts once. "x x\ny\nx" with the part "x" gives 2.
int linesWith(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

TEST(FileUtil, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  testing_support::TempDir dir;
  fs::path f = dir.path() / "record.dat";
  ASSERT_TRUE(eng::writeFileAtomically(f, std::string(5000, 'a')));
  // The length is passed because the text starts with a zero byte; built from the bare literal the
  // string would be empty. Going from 5000 bytes to 3 also shows that no tail of the longer
  // content survives.
  ASSERT_TRUE(eng::writeFileAtomically(f, std::string("\0bc", 3)));
  EXPECT_EQ(eng::readFile(f), std::string("\0bc", 3));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(FileUtil, FailedWriteKeepsTheOldFileAndSaysWhy) {
  testing_support::TempDir dir;
  std::string why;
  EXPECT_FALSE(eng::writeFileAtomically(dir.path() / "missing-folder" / "x.dat", "new", &why));
  // The reason is the C library's own wording for ENOENT, compared letter by letter.
  EXPECT_EQ(why, "No such file or directory");
  // A data folder named inside a regular file.
  ASSERT_TRUE(eng::writeFileAtomically(dir.path() / "plain", "old"));
  EXPECT_FALSE(eng::writeFileAtomically(dir.path() / "plain" / "x.dat", "new", &why));
  EXPECT_EQ(why, "Not a directory");
  EXPECT_EQ(eng::readFile(dir.path() / "plain"), "old");

  // A full disk.
  bool written = true;
  {
    // The limit lives only for this block. The result is carried out in a variable so that the
    // expectations, and whatever they write, run after the limit object is gone. The text has 21
    // bytes against a limit of 8, and the error is the one for an oversized file, which stands in
    // for a full disk.
    testing_support::FileSizeLimit full(8);
    written = eng::writeFileAtomically(dir.path() / "plain", "more than eight bytes", &why);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(eng::readFile(dir.path() / "plain"), "old");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  // Only "plain" is left, so the write that broke off took its temporary file away too.
  EXPECT_EQ(entries, 1);
}

TEST(FileUtil, ReadMissingGivesNothing) {
  testing_support::TempDir dir;
  EXPECT_FALSE(eng::readFile(dir.path() / "none").has_value());
  // A folder exists but has no bytes to give, so it must read as nothing and not as an empty text.
  EXPECT_FALSE(eng::readFile(dir.path()).has_value());
  ASSERT_TRUE(eng::writeFileAtomically(dir.path() / "empty", ""));
  // An empty file is a present value of length zero, which callers can tell from a missing file.
  EXPECT_EQ(eng::readFile(dir.path() / "empty"), "");
}

TEST(FileUtil, AppendLineAddsLines) {
  testing_support::TempDir dir;
  // The first call also creates the file; each call adds the newline itself.
  ASSERT_TRUE(eng::appendLine(dir.path() / "log", "one"));
  ASSERT_TRUE(eng::appendLine(dir.path() / "log", "two"));
  EXPECT_EQ(eng::readFile(dir.path() / "log"), "one\ntwo\n");
}

// Whatever stands where a writer expects its file (a link out of the folder, a pipe nobody
// reads, a pipe somebody reads, a folder), every writer refuses at once, writes nothing anywhere,
// leaves the thing in place, and says so in one line however often it is asked.
TEST(FileUtil, EveryWriterRefusesWhatIsNotARegularFile) {
  using Writer = std::function<bool(const fs::path&)>;
  struct NamedWriter {
    const char* name;
    Writer write;
    bool warns;  // the picture's callers name the file themselves
  };
  eng::PixelImage picture;
  picture.width = picture.height = 2;
  // 2 x 2 pixels of 4 bytes each make 16.
  picture.rgba.assign(16, 200);
  const NamedWriter writers[] = {
      {"appendLine", [](const fs::path& f) { return eng::appendLine(f, "line"); }, true},
      {"writeFileAtomically", [](const fs::path& f) { return eng::writeFileAtomically(f, "new"); },
       true},
      {"writePng", [&picture](const fs::path& f) { return eng::writePng(picture, f); }, false},
  };
  enum class Kind { LinkOut, DanglingLinkOut, LonelyPipe, ReadPipe, Folder };
  const std::pair<Kind, const char*> kinds[] = {
      {Kind::LinkOut, "a link to a file outside"},
      {Kind::DanglingLinkOut, "a link to a missing file outside"},
      {Kind::LonelyPipe, "a pipe without a reader"},
      {Kind::ReadPipe, "a pipe with a reader"},
      {Kind::Folder, "a folder"},
  };
  for (const NamedWriter& w : writers) {
    for (const auto& [kind, what] : kinds) {
      SCOPED_TRACE(std::string(w.name) + " over " + what);
      testing_support::TempDir outside, data;
      const fs::path target = data.path() / "analytics.jsonl";
      // Only the two link kinds point here. For the pipes and the folder this file never exists,
      // so the check further down expects no content.
      const fs::path victim = outside.path() / "system.conf";
      int reader = -1;
      switch (kind) {
        case Kind::LinkOut:
          ASSERT_TRUE(eng::writeFileAtomically(victim, "keep\n"));
          fs::create_symlink(victim, target);
          break;
        case Kind::DanglingLinkOut:
          fs::create_symlink(victim, target);
          break;
        case Kind::LonelyPipe:
          ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
          break;
        case Kind::ReadPipe:
          ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
          // Without O_NONBLOCK, opening the read end would wait for a writer and hang the test
          // before the writer under test starts.
          reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
          ASSERT_GE(reader, 0);
          break;
        case Kind::Folder:
          fs::create_directory(target);
          break;
      }
      // symlink_status describes the link itself. Following it would report the target's type, and
      // "not found" for the dangling link.
      const auto before = fs::symlink_status(target).type();

      testing::internal::CaptureStderr();
      // The second call runs only when the first returned false, so a refusing writer is asked
      // twice, which the single expected warning depends on. It runs on its own thread because
      // opening a pipe that has no reader can block for good.
      auto written =
          std::async(std::launch::async, [&] { return w.write(target) || w.write(target); });
      const bool returned = written.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
      // A writer stuck on the pipe is let go so that the test can end.
      if (!returned) ::close(::open(target.c_str(), O_RDONLY | O_NONBLOCK));
      // Waits for the thread to finish, which has to come before the captured text is collected,
      // or late output would be missed.
      const bool wrote = written.get();
      const std::string err = testing::internal::GetCapturedStderr();

      EXPECT_TRUE(returned) << "blocked";
      EXPECT_FALSE(wrote);
      EXPECT_EQ(fs::symlink_status(target).type(), before);
      // With the dangling link, a writer that followed it would have created the victim, so
      // nothing may be readable there.
      EXPECT_EQ(eng::readFile(victim),
                kind == Kind::LinkOut ? std::optional<std::string>("keep\n") : std::nullopt);
      if (reader >= 0) {
        char byte = 0;
        // A pipe with no writer reads 0 and one that is open but empty reads -1; only a positive
        // count means that data arrived.
        EXPECT_LE(::read(reader, &byte, 1), 0) << "the pipe got data";
        ::close(reader);
      }
      if (kind == Kind::Folder) {
        EXPECT_TRUE(fs::is_empty(target));
      }
      EXPECT_EQ(linesWith(err, target.string() + " is not a regular file"), w.warns ? 1 : 0) << err;
      // Nothing else was left in the folder (no temporary file).
      int entries = 0;
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(data.path())) ++entries;
      EXPECT_EQ(entries, 1);
    }
  }
}

TEST(FileUtil, PicturesReplaceAPictureInPlace) {
  testing_support::TempDir dir;
  eng::PixelImage picture;
  picture.width = picture.height = 4;
  picture.rgba.assign(64, 90);
  const fs::path file = dir.path() / "shot.png";
  // 100000 bytes of filler, far more than a 4 x 4 picture needs, so that a write over the front
  // alone would show in the size.
  ASSERT_TRUE(eng::writeFileAtomically(file, std::string(100000, 'x')));
  ASSERT_TRUE(eng::writePng(picture, file));
  auto bytes = eng::readFile(file);
  // Stops the test here when nothing was read, as the lines below use the value inside the
  // optional.
  ASSERT_TRUE(bytes);
  EXPECT_LT(bytes->size(), 1000u);  // the longer old content is gone
  // A PNG file starts with one non-text byte followed by these three letters.
  EXPECT_EQ(bytes->substr(1, 3), "PNG");
}

// What a kill leaves between a temporary file and its rename, anywhere under a folder, goes; a
// file that only looks like one, a link named like one and what lies behind a linked folder stay.
TEST(FileUtil, TemporaryFilesGoAndLookAlikesStay) {
  testing_support::TempDir dir, outside;
  const fs::path root = dir.path();
  fs::create_directories(root / "cloud" / "snapshots");
  // The shape that goes: a leading dot, a name, ".tmp-" and then exactly six letters or digits, at
  // any depth.
  const char* gone[] = {".zunoPro.dat.tmp-Ab12Cd", "cloud/snapshots/.zunoPro.dat.json.tmp-x0Y1z2",
                        "cloud/.keyvalue.json.tmp-AAAAAA"};
  // The first four each break one part of that shape: seven characters at the end, no leading dot,
  // no name before ".tmp-", and an underscore among the six. The last two are ordinary files.
  const char* kept[] = {".zunoPro.dat.tmp-toolong",
                        "zunoPro.dat.tmp-Ab12Cd",
                        ".tmp-Ab12Cd",
                        ".zunoPro.dat.tmp-Ab_2Cd",
                        "zunoPro.dat",
                        "cloud/snapshots/shop.json"};
  for (const char* name : gone) ASSERT_TRUE(eng::writeFileAtomically(root / name, "x"));
  for (const char* name : kept) ASSERT_TRUE(eng::writeFileAtomically(root / name, "x"));
  ASSERT_TRUE(eng::writeFileAtomically(outside.path() / ".other.tmp-Ab12Cd", "x"));
  fs::create_directory_symlink(outside.path(), root / "linked");
  fs::create_symlink(outside.path() / ".other.tmp-Ab12Cd", root / ".link.tmp-Ab12Cd");

  // Exactly the three names in gone. Removing the link or entering the linked folder would raise
  // the count.
  EXPECT_EQ(eng::removeTemporaryFiles(root), 3);
  for (const char* name : gone) EXPECT_FALSE(fs::exists(root / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(root / name)) << name;
  EXPECT_TRUE(fs::exists(outside.path() / ".other.tmp-Ab12Cd"));
  // Asks about the link itself; exists() would follow it and answer for the file outside.
  EXPECT_TRUE(fs::is_symlink(root / ".link.tmp-Ab12Cd"));
  EXPECT_EQ(eng::removeTemporaryFiles(root / "missing"), 0);
}

}  // namespace
