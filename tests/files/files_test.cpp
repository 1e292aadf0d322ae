// files_test.cpp: readWholeFile and replaceFile on a temporary folder: what each kind of entry
// reads as, each replacement step failing in turn (the old file whole, nothing left beside it),
// rights kept and honoured, links followed, long names, and a disk that fills up; an
// interrupted read and a failing close; stamps, the executable's path, the working folder and
// the folder walk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faulty_file_system.h"
#include "file_bytes.h"
#include "file_read.h"
#include "file_replace.h"
#include "folder_walk.h"
#include "private_process.h"

namespace {

namespace fs = std::filesystem;
using files::ReadResult;
using files::ReplaceStep;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on. An existing file is truncated in place and keeps its mode.
void put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Names
// starting with a dot are included, so a hidden leftover would show up too.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Links are followed, and 07777 keeps the setuid, setgid and sticky bits next to the permissions.
// The zeroed struct makes a failed stat read as mode 0.
unsigned modeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Each test gets a folder of its own, so the checks on its entries see just what that test made.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs the six X at the end and overwrites them in place, so the pattern must be a
    // writable string; afterwards it holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "files-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0777);  // reachable by the unprivileged child too
  }
  void TearDown() override {
    // With an error code remove_all reports instead of throwing, so a failed clean-up does not
    // fail the test. It removes links themselves, not what they point to.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  // The real file system. Tests that need a step to fail pass a FaultyFileSystem instead.
  files::FileSystem& disk_ = files::platformFileSystem();
};

TEST_F(FilesTest, OnlyAPlainFileIsRead) {
  // The explicit length 5 carries the NUL into the string; without it the text would end after
  // "a".
  put(dir_ / "plain", std::string("a\0b\r\n", 5));
  put(dir_ / "empty", "");
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "plain", dir_ / "link");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  fs::create_symlink("/dev/zero", dir_ / "zero");
  // A link is judged by what it leads to: one to a plain file is read, one to nothing is missing,
  // one to a device is not regular. A path below a plain file also counts as missing, though the
  // system reports a different error for it.
  const struct {
    std::string path;
    ReadResult result;
    std::string bytes;
    std::string reason;
  } rows[] = {
      {path("plain"), ReadResult::read, std::string("a\0b\r\n", 5), ""},
      {path("empty"), ReadResult::read, "", ""},
      {path("link"), ReadResult::read, std::string("a\0b\r\n", 5), ""},
      {path("missing"), ReadResult::missing, "", "No such file or directory"},
      {path("plain") + "/below", ReadResult::missing, "", "Not a directory"},
      {path("dangling"), ReadResult::missing, "", "No such file or directory"},
      {path("folder"), ReadResult::notRegular, "", "it is a folder"},
      // A FIFO with no writer would block a plain open for ever, /dev/zero never ends.
      {path("fifo"), ReadResult::notRegular, "", "it is not a regular file"},
      {path("zero"), ReadResult::notRegular, "", "it is not a regular file"},
      {"/dev/null", ReadResult::notRegular, "", "it is not a regular file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    // Starting with old text shows that bytes is emptied when nothing is read, and not appended to
    // when something is.
    std::string bytes = "left over";
    const files::ReadOutcome read = files::readWholeFile(disk_, row.path, bytes);
    EXPECT_EQ(read.result, row.result);
    EXPECT_EQ(bytes, row.bytes);
    EXPECT_EQ(read.reason(), row.reason);
    // isReadableFile has to agree with readWholeFile on every row, the FIFO included, where a
    // blocking open would hang the test.
    EXPECT_EQ(files::isReadableFile(disk_, row.path), row.result == ReadResult::read);
  }
}

TEST_F(FilesTest, AFailingReadGivesNoBytes) {
  put(dir_ / "plain", std::string(100000, 'x'));
  FaultyFileSystem faulty;
  // The failure strikes either before any byte is there or once the file is open; both must come
  // back as failed, with a reason and no partial content.
  for (auto step : {FaultyFileSystem::Step::open, FaultyFileSystem::Step::read}) {
    faulty.failing = step;
    std::string bytes;
    const files::ReadOutcome read = files::readWholeFile(faulty, path("plain"), bytes);
    EXPECT_EQ(read.result, ReadResult::failed);
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(read.reason().empty());
  }
}

TEST_F(FilesTest, AnInterruptedReadGoesOn) {
  std::string text;
  for (int i = 0; i < 30000; ++i)
    text += std::to_string(i) + "\n";
  put(dir_ / "plain", text);
  FaultyFileSystem faulty;
  faulty.failing = FaultyFileSystem::Step::read;
  faulty.error = EINTR;
  faulty.times = 1;
  std::string bytes;
  const files::ReadOutcome read = files::readWholeFile(faulty, path("plain"), bytes);
  EXPECT_EQ(read.result, ReadResult::read);
  EXPECT_EQ(faulty.times, 0);  // the interruption happened
  EXPECT_EQ(bytes, text);
  // A close failing after a whole read loses nothing that was read.
  faulty.failing = FaultyFileSystem::Step::close;
  faulty.times = 1;
  EXPECT_TRUE(files::readWholeFile(faulty, path("plain"), bytes).ok());
  EXPECT_EQ(faulty.times, 0);
  EXPECT_EQ(bytes, text);
}

// A file that holds the size fstat gives is read in one read; one whose size changed between
// the fstat and the read (stated here apart from the real one) is read on to its real end.
TEST_F(FilesTest, AFileOfTheSizeItSaysTakesOneRead) {
  const struct {
    std::size_t size;
    std::int64_t stated;  // -1: the real size
    bool oneRead;
  } kRows[] = {
      {0, -1, true},      {1, -1, true},      {4096, -1, true},    {5000, -1, true},
      {300000, -1, true}, {5000, 100, false}, {5000, 8000, false}, {9000, 0, false},
  };
  for (const auto& row : kRows) {
    std::string text(row.size, 'x');
    for (std::size_t i = 0; i < text.size(); i += 7)
      text[i] = static_cast<char>('a' + i % 26);
    put(dir_ / "plain", text);
    FaultyFileSystem faulty;
    faulty.statedSize = row.stated;
    std::string bytes = "old bytes";
    const files::ReadOutcome read = files::readWholeFile(faulty, path("plain"), bytes);
    const std::string label = std::to_string(row.size) + " stated " + std::to_string(row.stated);
    EXPECT_EQ(read.result, ReadResult::read) << label;
    EXPECT_EQ(bytes, text) << label;
    if (row.oneRead) {
      EXPECT_EQ(faulty.reads, 1) << label;
    } else {
      EXPECT_GE(faulty.reads, 2) << label;
    }
  }
}

TEST_F(FilesTest, AFileLongerThanItsSizeSaysIsReadToItsEnd) {
  // Files under /proc say 0 bytes and hold more.
  std::string bytes;
  ASSERT_TRUE(files::readWholeFile(disk_, "/proc/self/status", bytes).ok());
  EXPECT_NE(bytes.find("Name:"), std::string::npos);
  EXPECT_EQ(bytes.back(), '\n');
}

// Reading stops at the limit: a file of exactly the limit is read, one byte more is too large
// and gives no bytes, and so does a "regular" file that never ends. The reason names the limit.
TEST_F(FilesTest, AReadStopsAtItsLimit) {
  constexpr std::size_t kLimit = 200000;  // more than one read's buffer
  put(dir_ / "exact", std::string(kLimit, 'x'));
  put(dir_ / "over", std::string(kLimit + 1, 'x'));
  put(dir_ / "empty", "");
  const struct {
    const char* name;
    ReadResult result;
    std::size_t size;
  } kRows[] = {
      {"exact", ReadResult::read, kLimit},
      {"over", ReadResult::tooLarge, 0},
      {"empty", ReadResult::read, 0},
  };
  for (const auto& row : kRows) {
    std::string bytes = "old";
    const files::ReadOutcome read = files::readWholeFile(disk_, path(row.name), bytes, kLimit);
    EXPECT_EQ(read.result, row.result) << row.name;
    EXPECT_EQ(bytes.size(), row.size) << row.name;
  }
  std::string bytes;
  const files::ReadOutcome over = files::readWholeFile(disk_, path("over"), bytes, 1 << 20);
  EXPECT_EQ(over.result, ReadResult::read);
  EXPECT_EQ(files::readWholeFile(disk_, path("over"), bytes, 1 << 17).reason(),
            "it is larger than 128 KiB, the most that is read of a file");
  files::ReadOutcome defaultLimit;
  defaultLimit.result = ReadResult::tooLarge;
  EXPECT_EQ(defaultLimit.reason(), "it is larger than 1 GiB, the most that is read of a file");

  fs::create_symlink("/proc/self/pagemap", dir_ / "endless");
  // The kernel reads it in whole 8-byte entries only.
  char entry[8];
  const int probe = ::open("/proc/self/pagemap", O_RDONLY);
  const bool readable = probe >= 0 && ::read(probe, entry, sizeof entry) == sizeof entry;
  if (probe >= 0) ::close(probe);
  if (!readable) GTEST_SKIP() << "/proc/self/pagemap cannot be read here";
  const files::ReadOutcome endless =
      files::readWholeFile(disk_, path("endless"), bytes, std::size_t{1} << 20);
  EXPECT_EQ(endless.result, ReadResult::tooLarge);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(FilesTest, AFileTheUserMayNotReadIsAFailureNotAbsence) {
  put(dir_ / "locked", "secret");
  ::chmod(path("locked").c_str(), 0);
  // Root may read a file of mode 0, so the check runs without privileges. The outcome is packed
  // into the returned number: 0 when result, reason and empty bytes all fit, else 1.
  const int status = runUnprivileged([&] {
    std::string bytes;
    const files::ReadOutcome read = files::readWholeFile(disk_, path("locked"), bytes);
    return read.result == ReadResult::failed && read.reason() == "Permission denied" &&
                   bytes.empty()
               ? 0
               : 1;
  });
  if (status == kCannotIsolate) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(status, 0);
}

TEST_F(FilesTest, ReplacingWritesTheBytesAndLeavesNothingBeside) {
  const std::string target = path("doc.bas");
  const std::vector<std::string> versions = {"first\r\n", std::string("se\0cond", 7), "", "3"};
  for (const std::string& bytes : versions) {
    const files::ReplaceOutcome saved = files::replaceFile(disk_, target, bytes);
    EXPECT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(fileBytes(target), bytes);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"doc.bas"});
  }
}

TEST_F(FilesTest, EachFailingStepLeavesTheOldFileWholeAndNoNewFile) {
  const std::string target = path("settings.cfg");
  const std::string old = "[Print]\nml=10\n[Other]\nkept=yes\n";
  const struct {
    FaultyFileSystem::Step step;
    ReplaceStep reported;
    std::string reason;
  } rows[] = {
      {FaultyFileSystem::Step::create, ReplaceStep::create,
       "the folder " + dir_.string() +
           " takes no new file, and a safe save writes the new text to a new file there first "
           "(Permission denied)"},
      {FaultyFileSystem::Step::owner, ReplaceStep::owner,
       "it belongs to another user, and a saved copy would be this user's: the owner could no "
       "longer write it"},
      {FaultyFileSystem::Step::write, ReplaceStep::write, "No space left on device"},
      {FaultyFileSystem::Step::sync, ReplaceStep::sync, "Input/output error"},
      // A close that reports a lost write, once: the file closed is the new one.
      {FaultyFileSystem::Step::close, ReplaceStep::sync, "Input/output error"},
      {FaultyFileSystem::Step::rename, ReplaceStep::rename, "Invalid cross-device link"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    put(target, old);
    FaultyFileSystem faulty;
    faulty.failing = row.step;
    faulty.times = 1;
    const files::ReplaceOutcome saved =
        files::replaceFile(faulty, target, std::string(10000, 'n') + "new");
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(saved.failedStep, row.reported);
    EXPECT_EQ(saved.reason(), row.reason);
    EXPECT_EQ(fileBytes(target), old);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"settings.cfg"});
  }
}

TEST_F(FilesTest, AStreamedReplacementWritesItsPartsInOrderOrLeavesTheOldFile) {
  const std::string target = path("tags");
  const std::string old = "!_TAG_FILE_FORMAT\t2\n";
  const std::vector<std::string> parts = {"first,", std::string(100000, 'x'), "", ",last\n"};
  auto streamed = [&](files::FileSystem& disk, int stopAfter) {
    return files::replaceFileWith(disk, target, [&](const files::WriteBytes& write) {
      for (int i = 0; i < static_cast<int>(parts.size()); i++) {
        if (i == stopAfter) return false;
        if (!write(parts[i])) return false;
      }
      return true;
    });
  };
  put(target, old);
  files::ReplaceOutcome saved = streamed(disk_, -1);
  EXPECT_TRUE(saved.ok()) << saved.reason();
  EXPECT_EQ(fileBytes(target), parts[0] + parts[1] + parts[2] + parts[3]);
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"tags"});

  // A write that fails midway (a full disk), and a producer that gives up without a failed
  // write: the old file stays whole either way.
  put(target, old);
  FaultyFileSystem faulty;
  faulty.failing = FaultyFileSystem::Step::write;
  faulty.times = 1;
  saved = streamed(faulty, -1);
  EXPECT_EQ(saved.failedStep, ReplaceStep::write);
  EXPECT_EQ(saved.reason(), "No space left on device");
  EXPECT_EQ(fileBytes(target), old);
  saved = streamed(disk_, 2);
  EXPECT_EQ(saved.failedStep, ReplaceStep::write);
  EXPECT_EQ(saved.reason(), "Input/output error");
  EXPECT_EQ(fileBytes(target), old);
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"tags"});
}

// Saving another user's file keeps its owner and group, where the saving process may give
// them (root): the owner can still write the file afterwards. Where it may not (a member of the
// file's group saving another user's group-writable file), the file is not replaced at all, and
// nothing is left beside it. The user's own file in a group the user is not in is still saved.
TEST_F(FilesTest, ASavedFileKeepsItsOwnerOrIsNotReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
  constexpr uid_t kOther = 1001;
  const struct {
    const char* what;
    uid_t owner;
    gid_t group;
    bool asRoot;  // saved by root; else by "nobody" with kOther's group as a supplementary one
    bool replaced;
  } kRows[] = {
      {"root saves another user's file", kOther, kOther, true, true},
      {"a group member saves another user's file", kOther, kOther, false, false},
      {"the owner saves a file of a group not the owner's", kNobody, kOther + 1, false, true},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    const std::string target = path("shared.bas");
    put(target, "old\n");
    ASSERT_EQ(::chown(target.c_str(), row.owner, row.group), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
    const int status = runInChild(
        [&] {
          if (row.asRoot) return 0;
          const gid_t groups[] = {kOther};
          if (setgroups(1, groups) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) return 1;
          return 0;
        },
        [&] {
          const files::ReplaceOutcome saved = files::replaceFile(disk_, target, "new\n");
          if (saved.ok() != row.replaced) return 1;
          if (!saved.ok() && saved.failedStep != ReplaceStep::owner) return 2;
          return 0;
        });
    if (status == kCannotIsolate) GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(status, 0) << "1: replaced or not as expected, 2: another step failed";
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(fileBytes(target), row.replaced ? "new\n" : "old\n");
    EXPECT_EQ(info.st_uid, row.owner);
    // The owner's own file goes to the group its saver may give; the others keep theirs.
    EXPECT_EQ(info.st_gid, row.owner == kNobody ? kNobody : row.group);
    EXPECT_EQ(info.st_mode & 0777, 0664u);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"shared.bas"});
  }
}

// A writable file in a folder that takes no new file is not replaced (the safe replacement makes
// its new file in that folder), and the reason names the folder.
TEST_F(FilesTest, AFileInAFolderThatTakesNoNewFileNamesTheFolder) {
  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  const std::string target = (locked / "doc.bas").string();
  put(target, "old\n");
  ::chmod(target.c_str(), 0666);
  ::chmod(locked.c_str(), 0555);
  const int status = runUnprivileged([&] {
    const files::ReplaceOutcome saved = files::replaceFile(disk_, target, "new\n");
    if (saved.ok()) return 1;
    const std::string expected = "the folder " + locked.string() +
                                 " takes no new file, and a safe save writes the new text to a "
                                 "new file there first (Permission denied)";
    return saved.failedStep == ReplaceStep::create && saved.reason() == expected ? 0 : 2;
  });
  ::chmod(locked.c_str(), 0755);
  if (status == kCannotIsolate) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(status, 0) << "1: replaced, 2: another reason";
  EXPECT_EQ(fileBytes(target), "old\n");
}

TEST_F(FilesTest, ANewFileIsCreatedWhereNoneWas) {
  const std::string target = path("new.txt");
  ASSERT_TRUE(files::replaceFile(disk_, target, "x").ok());
  EXPECT_EQ(fileBytes(target), "x");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf(target), 0666u & ~mask) << "a new file gets the usual rights";
  EXPECT_FALSE(files::replaceFile(disk_, path("no-folder/x.txt"), "x").ok());
  EXPECT_FALSE(fs::exists(dir_ / "no-folder"));
}

TEST_F(FilesTest, TheTargetsModeIsKept) {
  for (unsigned mode : {0600u, 0640u, 0755u, 0444u}) {
    const std::string target = path("kept");
    put(target, "old");
    ::chmod(target.c_str(), mode);
    if (mode == 0444u && ::geteuid() != 0) continue;  // not writable: see the read-only test
    ASSERT_TRUE(files::replaceFile(disk_, target, "new").ok()) << std::oct << mode;
    EXPECT_EQ(fileBytes(target), "new");
    EXPECT_EQ(modeOf(target), mode) << std::oct << mode;
    fs::remove(target);
  }
}

TEST_F(FilesTest, AReadOnlyFileIsNotReplaced) {
  // The folder lets anybody rename over the file; the file itself is read-only.
  const std::string target = path("readonly.bas");
  put(target, "keep me");
  ::chmod(target.c_str(), 0444);
  const int status = runUnprivileged([&] {
    const files::ReplaceOutcome saved = files::replaceFile(disk_, target, "overwritten");
    return saved.failedStep == ReplaceStep::readOnly && saved.reason() == "Permission denied" ? 0
                                                                                              : 1;
  });
  if (status == kCannotIsolate) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fileBytes(target), "keep me");
  EXPECT_EQ(modeOf(target), 0444u);
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"readonly.bas"});
}

TEST_F(FilesTest, ALinkIsFollowedAndStaysALink) {
  fs::create_directory(dir_ / "real");
  put(dir_ / "real" / "target.bas", "old");
  // A relative link to a relative link, as users make them.
  fs::create_symlink("real/target.bas", dir_ / "first");
  fs::create_symlink("first", dir_ / "second");
  ASSERT_TRUE(files::replaceFile(disk_, path("second"), "through links").ok());
  EXPECT_EQ(fileBytes(dir_ / "real" / "target.bas"), "through links");
  EXPECT_TRUE(fs::is_symlink(dir_ / "first"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "second"));
  EXPECT_EQ(fs::read_symlink(dir_ / "second"), "first");
  EXPECT_EQ(entries(dir_ / "real"), std::vector<std::string>{"target.bas"});
  // A link to a file that does not exist yet creates that file.
  fs::create_symlink("real/later.bas", dir_ / "pending");
  ASSERT_TRUE(files::replaceFile(disk_, path("pending"), "later").ok());
  EXPECT_EQ(fileBytes(dir_ / "real" / "later.bas"), "later");
  EXPECT_TRUE(fs::is_symlink(dir_ / "pending"));
  // A loop of links is refused and left as it is.
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  EXPECT_FALSE(files::replaceFile(disk_, path("loop-a"), "x").ok());
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a"));
}

TEST_F(FilesTest, FoldersAndDevicesAreNotReplaced) {
  fs::create_directories(dir_ / "folder" / "inside");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  // Renaming over a FIFO would succeed and turn it into a plain file, so the kind of the target
  // has to be checked beforehand.
  for (const char* name : {"folder", "fifo"}) {
    const files::ReplaceOutcome saved = files::replaceFile(disk_, path(name), "x");
    EXPECT_EQ(saved.failedStep, ReplaceStep::notRegular) << name;
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"fifo", "folder"}));
}

TEST_F(FilesTest, TheLongestFileNameCanBeReplaced) {
  // A temporary name built from the target's would pass the 255-byte limit.
  for (std::size_t length : {250u, 252u, 255u}) {
    const std::string target = path(std::string(length, 'n'));
    ASSERT_TRUE(files::replaceFile(disk_, target, "first").ok()) << length;
    ASSERT_TRUE(files::replaceFile(disk_, target, "second").ok()) << length;
    EXPECT_EQ(fileBytes(target), "second");
    fs::remove(target);
  }
}

TEST_F(FilesTest, WhatStandsAtATemporaryNameIsNeverTouched) {
  // Before the first tries, a link to another file (or a plain file) appears under the very
  // name the new file is about to get: the new file goes elsewhere, the link and the file it
  // points to stay as they were.
  put(dir_ / "victim", "precious");
  const std::string target = path("t.cfg");
  put(target, "old");
  FaultyFileSystem faulty;
  std::vector<std::string> planted;
  faulty.beforeCreate = [&](const std::string& at) {
    if (planted.size() == 0) fs::create_symlink(dir_ / "victim", at);
    if (planted.size() == 1) put(at, "someone else's");
    planted.push_back(at);
  };
  ASSERT_TRUE(files::replaceFile(faulty, target, "new").ok());
  ASSERT_EQ(planted.size(), 3u);
  EXPECT_EQ(fileBytes(target), "new");
  EXPECT_EQ(fileBytes(dir_ / "victim"), "precious");
  EXPECT_TRUE(fs::is_symlink(planted[0]));
  EXPECT_EQ(fileBytes(planted[1]), "someone else's");
  EXPECT_FALSE(fs::exists(planted[2]));
  EXPECT_EQ(fs::path(planted[0]).parent_path(), dir_) << "in the target's folder";
  EXPECT_LE(fs::path(planted[0]).filename().string().size(), 16u) << "a short name";
}

TEST_F(FilesTest, AFullDiskKeepsTheOldFile) {
  fs::create_directory(dir_ / "disk");
  const std::string target = path("disk/marlpad.cfg");
  const std::string old = "[Print]\nml=10\n[Window]\nsize=800x600\n";
  const int status = runOnSmallDisk(path("disk"), 64, [&] {
    put(target, old);
    fillDisk(path("disk"));
    const files::ReplaceOutcome saved =
        files::replaceFile(disk_, target, old + std::string(20000, 'x'));
    if (saved.ok() || saved.reason() != "No space left on device") return 1;
    if (fileBytes(target) != old) return 2;
    if (entries(path("disk")) != std::vector<std::string>{"filler", "marlpad.cfg"}) return 3;
    return 0;
  });
  if (status == kCannotIsolate) GTEST_SKIP() << "cannot mount a private tmpfs here";
  EXPECT_EQ(status, 0) << "1: not refused, 2: old file changed, 3: temporary file left";
}

TEST_F(FilesTest, StampsTellSizeAndChange) {
  put(dir_ / "plain", "12345");
  ::utimensat(AT_FDCWD, path("plain").c_str(),
              std::array<timespec, 2>{timespec{0, UTIME_OMIT}, timespec{1700000000, 5}}.data(), 0);
  fs::create_symlink(dir_ / "plain", dir_ / "link");
  for (const char* name : {"plain", "link"}) {
    SCOPED_TRACE(name);
    files::FileStamp stamp;
    ASSERT_TRUE(disk_.stampOf(path(name), stamp));
    EXPECT_EQ(stamp.size, 5u);
    EXPECT_EQ(stamp.modified, 1700000000LL * 1000000000 + 5);
  }
  files::FileStamp stamp;
  EXPECT_FALSE(disk_.stampOf(path("missing"), stamp));
}

TEST_F(FilesTest, TheExecutablesPathIsThisTest) {
  std::string exe;
  ASSERT_TRUE(disk_.executablePath(exe));
  EXPECT_EQ(fs::path(exe), fs::canonical("/proc/self/exe"));
}

TEST_F(FilesTest, TheWorkingFolderCanBeLeftAndFoundAgain) {
  std::string before;
  ASSERT_TRUE(disk_.currentDirectory(before));
  ASSERT_TRUE(disk_.changeDirectory(dir_.string()));
  std::string inside;
  EXPECT_TRUE(disk_.currentDirectory(inside));
  EXPECT_EQ(fs::path(inside), fs::canonical(dir_));
  // A relative path is taken from there; an absolute one as it is.
  EXPECT_EQ(files::absolutePath(disk_, "plugins/x.cfg"), inside + "/plugins/x.cfg");
  EXPECT_EQ(files::absolutePath(disk_, "/etc/x"), "/etc/x");
  EXPECT_FALSE(disk_.changeDirectory(path("missing")));
  ASSERT_TRUE(disk_.changeDirectory(before));
  EXPECT_TRUE(files::isAbsolutePath("/"));
  EXPECT_FALSE(files::isAbsolutePath("a/b"));
  EXPECT_FALSE(files::isAbsolutePath(""));
}

TEST_F(FilesTest, AWalkListsEveryEntryOnceAndEntersNoLinkedFolder) {
  fs::create_directories(dir_ / "a" / "b");
  put(dir_ / "a" / "b" / "deep.bas", "x");
  put(dir_ / "top.bi", "x");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directory_symlink(dir_ / "a", dir_ / "loop");
  fs::create_symlink(dir_ / "top.bi", dir_ / "filelink");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  std::vector<std::string> seen;
  const bool walked = files::walkFolder(
      disk_, dir_.string() + "/", [&](const std::string& at, const files::FolderEntry& entry) {
        const char* kinds[] = {"missing", "regular", "folder", "other"};
        seen.push_back(at.substr(dir_.string().size() + 1) + " " +
                       kinds[static_cast<int>(entry.kind)] + (entry.link ? " link" : ""));
      });
  EXPECT_TRUE(walked);
  // A folder's entries come right after it, each folder's in the byte order of their names.
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "a folder", "a/b folder", "a/b/deep.bas regular", "dangling missing link",
                "fifo other", "filelink regular link", "loop folder link", "top.bi regular"}));
}

TEST_F(FilesTest, AWalkGoesPastAFolderThatCannotBeListed) {
  fs::create_directory(dir_ / "a");
  fs::create_directory(dir_ / "b");
  put(dir_ / "a" / "x.bas", "x");
  put(dir_ / "b" / "y.bas", "x");
  FaultyFileSystem faulty;
  std::vector<std::string> paths;
  std::vector<std::string> failed;
  const auto walk = [&](const std::string& root) {
    paths.clear();
    failed.clear();
    errno = 0;
    return files::walkFolder(
        faulty, root,
        [&](const std::string& at, const files::FolderEntry&) { paths.push_back(at); },
        [&](const std::string& folder, int error) {
          failed.push_back(folder + " " + std::to_string(error));
        });
  };
  // The root's own listing fails: nothing is visited, the root is named.
  faulty.failing = FaultyFileSystem::Step::listing;
  faulty.times = 1;
  EXPECT_FALSE(walk(dir_.string()));
  EXPECT_EQ(errno, EACCES);
  EXPECT_TRUE(paths.empty());
  EXPECT_EQ(failed, (std::vector<std::string>{dir_.string() + " " + std::to_string(EACCES)}));
  // The second listing (folder a) fails: a is named at its place and b is walked after it.
  faulty.times = 1;
  faulty.after = 1;
  EXPECT_FALSE(walk(dir_.string()));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(paths, (std::vector<std::string>{path("a"), path("b"), path("b") + "/y.bas"}));
  EXPECT_EQ(failed, (std::vector<std::string>{path("a") + " " + std::to_string(EACCES)}));
  // Nothing fails: every entry, each folder's names in order.
  faulty.failing = FaultyFileSystem::Step::none;
  EXPECT_TRUE(walk(dir_.string()));
  EXPECT_EQ(paths, (std::vector<std::string>{path("a"), path("a") + "/x.bas", path("b"),
                                             path("b") + "/y.bas"}));
  EXPECT_TRUE(failed.empty());
}

TEST(JoinPath, OneSeparator) {
  EXPECT_EQ(files::joinPath(".", "a.bas"), "./a.bas");
  EXPECT_EQ(files::joinPath("src/", "a.bas"), "src/a.bas");
  EXPECT_EQ(files::joinPath("/", "etc"), "/etc");
  EXPECT_EQ(files::joinPath("a//", "b"), "a//b");
}

// The part after the last slash is dropped, even when it is empty: "/x/y/" gives "/x/y". A name
// directly under the root keeps the slash, and a bare name gives ".", so the result can be used as
// a folder.
TEST(FolderOf, Paths) {
  const struct {
    const char* path;
    const char* folder;
  } rows[] = {{"a/b/c", "a/b"}, {"/c", "/"}, {"c", "."}, {"/x/y/", "/x/y"}};
  for (const auto& row : rows)
    EXPECT_EQ(files::folderOf(row.path), row.folder) << row.path;
}

}  // namespace
