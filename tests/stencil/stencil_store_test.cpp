// stencil_store_test.cpp: the template store on a temporary host folder: list file rules, byte
// exact template files, replacement that keeps the old file on failure, the folder step, the
// console lines, path conversion, traversal and the working directory.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faulty_file_system.h"
#include "file_bytes.h"
#include "stencil_store.h"
#include "text_rules.h"

namespace {

namespace fs = std::filesystem;
using stencil::WriteResult;

std::string asciiLower(const std::string& text) {
  return textrules::asciiLowered(text);
}

// Binary mode keeps CR and LF bytes as the test wrote them, and trunc drops what the file held
// before. The parent folder must exist already, since opening a file makes no folders. The stream
// closes on return, so the next read sees all the bytes.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class TemplateStoreTest : public ::testing::Test {
 protected:
  // Makes a fresh host folder that holds just an empty "plugins" folder. "TEMPLATES" is left out
  // on purpose: a test gets it from makeTemplates or from its first write, so that the store's own
  // folder step can be tested too.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "stencil-store-XXXXXX").string();
    // mkdtemp puts the unique name over the X's in the string itself, so the pattern cannot be
    // const and host_ is taken from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    host_ = pattern;
    fs::create_directory(host_ / "plugins");
    // The store gets the address of files_, so a test that sets files_.failing later changes what
    // this store meets. Assigning a whole new store also puts back the identity conversion after a
    // test has replaced convertPath.
    store_ = stencil::TemplateStore{host_.string(), "/", identity, asciiLower, &files_};
  }
  // The working directory is restored before the folder is removed: a test may have moved into
  // host_, and the process would otherwise stand in a folder that no longer exists.
  void TearDown() override {
    fs::current_path(startDirectory_);
    fs::remove_all(host_);
  }

  // The path conversion used unless a test sets its own: paths reach the file calls unchanged.
  static std::string identity(const std::string& path) { return path; }

  // Built here with std::filesystem, not with templateFolderPath, so the checks on disk do not
  // depend on the store's own joining of paths.
  fs::path folder() const { return host_ / "plugins" / "TEMPLATES"; }
  fs::path listFile() const { return folder() / "options_template.ini"; }

  // A template folder holding these files, each with its name as text.
  void makeTemplates(const std::vector<std::string>& names) {
    // An existing folder is no error, so a test may call this again to add files, or with no names
    // to get just the folder. The name "a" gives a file with the text "code of a".
    fs::create_directories(folder());
    for (const std::string& name : names)
      writeFile(folder() / name, "code of " + name);
  }

  fs::path host_;
  // The working directory the program started in; every test ends there again.
  static inline const fs::path startDirectory_ = fs::current_path();
  // Declared before store_, which points to it: members are destroyed in reverse order, so it
  // outlives the store.
  FaultyFileSystem files_;
  stencil::TemplateStore store_;
};

TEST_F(TemplateStoreTest, PathsJoinTheFoldersWithTheSeparator) {
  EXPECT_EQ(stencil::templateFolderPath(store_), host_.string() + "/plugins/TEMPLATES");
  EXPECT_EQ(stencil::templatePath(store_, "x y"), host_.string() + "/plugins/TEMPLATES/x y");
  // The Windows paths are only compared as text and no file is opened, so this part needs no
  // Windows.
  stencil::TemplateStore windows = store_;
  windows.hostDirectory = "C:\\marlpad";
  windows.separator = "\\";
  EXPECT_EQ(stencil::templatePath(windows, "loop"), "C:\\marlpad\\plugins\\TEMPLATES\\loop");
}

// One list file and what loading it must give: content holds the raw bytes, expected the names
// that are kept, in order.
struct ListCase {
  const char* label;
  std::string content;
  std::vector<std::string> expected;
};

TEST_F(TemplateStoreTest, ListFileRules) {
  // The file whose name ends in a CR serves the last two rows. The line "cr\r\r\n" loses one CR
  // and names that file. The line "cr\r\n" becomes "cr", which has no file, so it is dropped.
  makeTemplates({"a", "b", "c", "sub", "cr\r"});
  fs::create_directories(folder() / "dir");
  fs::create_directories(folder() / "nested");
  // This file and "outside" really exist, so the rows that name them show that the name itself is
  // refused, not that a file is missing.
  writeFile(folder() / "nested" / "x", "nested");
  writeFile(host_ / "plugins" / "outside", "outside");
  const std::string absolute = (host_ / "plugins" / "outside").string();
  const std::vector<ListCase> cases = {
      {"last line without LF is ignored", "a\nb\nc", {"a", "b"}},
      {"CR LF line ends (a Windows editor's) give the same names", "a\r\nb\r\n", {"a", "b"}},
      {"mixed line ends", "c\r\na\nb\r\n", {"c", "a", "b"}},
      {"empty lines are skipped", "\n\na\n\n\nb\n\n", {"a", "b"}},
      {"missing files are dropped and the rest close up",
       "a\ngone\nb\nalso gone\nc\n",
       {"a", "b", "c"}},
      {"order is the file's", "c\na\nb\n", {"c", "a", "b"}},
      {"a folder is no template", "dir\na\n", {"a"}},
      {"parent folder is never reached", "../outside\na\n", {"a"}},
      {"absolute paths are dropped", absolute + "\nb\n", {"b"}},
      {"dot names are dropped", ".\n..\nc\n", {"c"}},
      {"names with a separator are dropped", "nested/x\nsub\n", {"sub"}},
      {"only bytes before an LF count", "a\nb", {"a"}},
      {"only the CR right before the LF belongs to the line end", "cr\r\r\ncr\n", {"cr\r"}},
      {"a lone CR before an LF line is no template", "cr\r\n", {}},
  };
  for (const ListCase& row : cases) {
    writeFile(listFile(), row.content);
    stencil::LoadedList loaded;
    // Loading succeeds even when no name is left, as in the last row: a list file with bytes in it
    // counts as a list, while an empty one does not.
    ASSERT_TRUE(stencil::loadTemplateList(store_, loaded)) << row.label;
    EXPECT_EQ(loaded.names, row.expected) << row.label;
    // The text belongs to the first name that is kept, not to the first line: "../outside\na\n"
    // must give "code of a".
    std::string first = row.expected.empty() ? "" : "code of " + row.expected.front();
    EXPECT_EQ(loaded.firstText, first) << row.label;
  }
}

// Cuts the content after each byte and compares listFileLines with a plain search for LFs. With 8
// bytes, "alpha\nbe", the result is just "alpha"; the 9th byte is an LF and adds "be"; the 10th
// ends an empty line and adds nothing.
TEST_F(TemplateStoreTest, EveryPrefixOfAListFileGivesTheCompleteLinesBeforeIt) {
  const std::string content = "alpha\nbe\n\ngamma\n";
  for (std::size_t length = 0; length <= content.size(); ++length) {
    std::string prefix = content.substr(0, length);
    std::vector<std::string> expected;
    std::size_t start = 0;
    for (std::size_t end = prefix.find('\n'); end != std::string::npos;
         end = prefix.find('\n', start)) {
      // Two LFs in a row give end equal to start, which is an empty line and no name.
      if (end > start) expected.push_back(prefix.substr(start, end - start));
      start = end + 1;
    }
    EXPECT_EQ(stencil::listFileLines(prefix), expected) << "prefix of " << length << " bytes";
  }
  // Names written out by hand, so that a mistake in the loop above cannot agree with the same
  // mistake in the code.
  EXPECT_EQ(stencil::listFileLines(content), (std::vector<std::string>{"alpha", "be", "gamma"}));
}

TEST_F(TemplateStoreTest, MissingOrEmptyListFileLeavesTheListAsItWas) {
  // Filled beforehand, so that a load which clears the names before it returns false would be
  // noticed. The first call finds no folder at all, the second a list file of zero bytes.
  stencil::LoadedList loaded{{"kept"}, "kept text"};
  EXPECT_FALSE(stencil::loadTemplateList(store_, loaded));
  makeTemplates({"a"});
  writeFile(listFile(), "");
  EXPECT_FALSE(stencil::loadTemplateList(store_, loaded));
  EXPECT_EQ(loaded.names, std::vector<std::string>{"kept"});
}

TEST_F(TemplateStoreTest, AnEmptyFirstTemplateGivesNoFirstText) {
  makeTemplates({"b"});
  // The load must not go on to the next template that has text: "code of b" would then appear
  // under the name "a".
  writeFile(folder() / "a", "");
  writeFile(listFile(), "a\nb\n");
  stencil::LoadedList loaded;
  ASSERT_TRUE(stencil::loadTemplateList(store_, loaded));
  EXPECT_EQ(loaded.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(loaded.firstText, "");
}

TEST_F(TemplateStoreTest, SavingWritesEachNameAndOneLF) {
  makeTemplates({});
  // Saving does not ask whether the files exist: none of the three does here, and all three names
  // are written.
  stencil::saveTemplateList(store_, {"one", "two words", "three.bas"});
  EXPECT_EQ(fileBytes(listFile()), "one\ntwo words\nthree.bas\n");
  // Dropped lines vanish at the next save: load a list with a missing entry and save it back.
  makeTemplates({"one", "three.bas"});
  stencil::LoadedList loaded;
  ASSERT_TRUE(stencil::loadTemplateList(store_, loaded));
  stencil::saveTemplateList(store_, loaded.names);
  EXPECT_EQ(fileBytes(listFile()), "one\nthree.bas\n");
}

TEST_F(TemplateStoreTest, ThreeNamesTheLastWithoutLFSaveBackAsTwo) {
  makeTemplates({"a", "b", "c"});
  writeFile(listFile(), "a\nb\nc");
  stencil::LoadedList loaded;
  // The third line has no LF and is not read, so the save makes its loss permanent although the
  // file "c" exists.
  ASSERT_TRUE(stencil::loadTemplateList(store_, loaded));
  stencil::saveTemplateList(store_, loaded.names);
  EXPECT_EQ(fileBytes(listFile()), "a\nb\n");
}

TEST_F(TemplateStoreTest, SavingAnEmptyListLeavesTheListFileUntouched) {
  makeTemplates({});
  writeFile(listFile(), "old\nlist\n");
  stencil::saveTemplateList(store_, {});
  EXPECT_EQ(fileBytes(listFile()), "old\nlist\n");
  // The same bytes could also come from a rewrite, so the count shows that no new file was even
  // begun.
  EXPECT_EQ(files_.creates, 0);
  fs::remove(listFile());
  // With no list file present, an empty list must not create one either.
  stencil::saveTemplateList(store_, {});
  EXPECT_FALSE(fs::exists(listFile()));
}

TEST_F(TemplateStoreTest, TemplateFilesHoldTheCodeBytesExactly) {
  // Each text fails under a different shortcut: text mode would change the line ends, C strings
  // would stop at the NUL, and a reader that looks for a BOM would drop the first three bytes. The
  // length 10 is 3 + 1 + 6 bytes; without it the string would end at the NUL.
  const std::vector<std::string> codes = {
      "x",
      "line1\r\nline2\nline3\r",
      std::string("nul\0inside", 10),
      "\xEF\xBB\xBFstarts like a BOM",
      std::string(200000, 'z'),
      "no line end at the end",
  };
  for (const std::string& code : codes) {
    ASSERT_EQ(stencil::writeTemplate(store_, "t", code), WriteResult::written);
    EXPECT_EQ(fileBytes(folder() / "t"), code);
    EXPECT_EQ(stencil::readTemplate(store_, "t"), code);
  }
}

TEST_F(TemplateStoreTest, WritingReplacesTheFileCompletely) {
  ASSERT_EQ(stencil::writeTemplate(store_, "t", "a long first version of the code"),
            WriteResult::written);
  // The second text is shorter, so writing over the old bytes without cutting the file would leave
  // the tail of the first version.
  ASSERT_EQ(stencil::writeTemplate(store_, "t", "short"), WriteResult::written);
  EXPECT_EQ(fileBytes(folder() / "t"), "short");
  // Nothing is left beside it.
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder())) {
    entries.push_back(entry.path().filename().string());
  }
  // The whole folder is compared, so a leftover helper file would show. It also shows that writing
  // a template does not create the list file; that takes a separate save.
  EXPECT_EQ(entries, std::vector<std::string>{"t"});
}

TEST_F(TemplateStoreTest, TheFolderIsMadeOnFirstWriteOnly) {
  stencil::LoadedList loaded;
  EXPECT_FALSE(stencil::loadTemplateList(store_, loaded));
  EXPECT_EQ(stencil::readTemplate(store_, "x"), "");
  stencil::deleteTemplateFile(store_, "x");
  // Loading, reading and deleting have all run by now, and none of them may create the folder.
  EXPECT_FALSE(fs::exists(folder()));
  ASSERT_EQ(stencil::writeTemplate(store_, "first", "code"), WriteResult::written);
  EXPECT_TRUE(fs::is_directory(folder()));
  EXPECT_EQ(fileBytes(folder() / "first"), "code");
}

TEST_F(TemplateStoreTest, AnExistingFolderThatTheListingMissesStillCounts) {
  // As on a file system that ignores case: the listing compares "TEMPLATES" byte for byte and
  // misses "templates", and creating "TEMPLATES" then fails because the folder is there.
  makeTemplates({});
  files_.failing = FaultyFileSystem::Step::listing;
  testing::internal::CaptureStdout();
  // True means that the folder is there, whoever made it. The failed attempt to create it must not
  // print the folder line either, which the empty capture checks.
  EXPECT_TRUE(stencil::ensureTemplateFolder(store_));
  EXPECT_EQ(stencil::writeTemplate(store_, "t", "code"), WriteResult::written);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(fileBytes(folder() / "t"), "code");
}

TEST_F(TemplateStoreTest, ConsoleLines) {
  // prepare brings about the situation and run does the one operation whose output is compared.
  // Results are checked inside run, because the operations return different types.
  struct LineCase {
    const char* label;
    std::function<void()> prepare;
    std::function<void()> run;
    std::string expected;
  };
  // The lines end in CR LF on every platform, so they are compared with those bytes.
  const std::string folderLine = "Folder \"TEMPLATES\" not created!!!\r\n";
  const std::string createLine = "Error creating the file!!!\r\n";
  const std::string readLine = "Error reading the file!!!\r\n";
  const std::vector<LineCase> cases = {
      {"a good write prints nothing", [] {}, [&] { stencil::writeTemplate(store_, "a", "x"); }, ""},
      {"no plugins folder: the folder cannot be made", [&] { fs::remove_all(host_ / "plugins"); },
       [&] { EXPECT_EQ(stencil::writeTemplate(store_, "a", "x"), WriteResult::folderFailed); },
       folderLine},
      {"a file stands where the folder should",
       [&] { writeFile(host_ / "plugins" / "TEMPLATES", "not a folder"); },
       [&] { EXPECT_EQ(stencil::writeTemplate(store_, "a", "x"), WriteResult::folderFailed); },
       folderLine},
      {"the folder path converts to nothing",
       [&] {
         // Only the folder's path becomes empty. That has to count as a folder that cannot be
         // made, not as a skipped write.
         store_.convertPath = [this](const std::string& path) {
           return path == stencil::templateFolderPath(store_) ? std::string() : path;
         };
       },
       [&] { EXPECT_EQ(stencil::writeTemplate(store_, "a", "x"), WriteResult::folderFailed); },
       folderLine},
      {"the template file cannot be created",
       [&] { files_.failing = FaultyFileSystem::Step::create; },
       [&] { EXPECT_EQ(stencil::writeTemplate(store_, "a", "x"), WriteResult::createFailed); },
       createLine},
      {"the list file cannot be created",
       [&] {
         makeTemplates({});
         files_.failing = FaultyFileSystem::Step::create;
       },
       [&] { stencil::saveTemplateList(store_, {"a"}); }, createLine},
      {"a template file is found but cannot be read",
       [&] {
         // The file has to exist for this row, because reading a missing one prints nothing, as a
         // later row checks.
         makeTemplates({"a"});
         files_.failing = FaultyFileSystem::Step::read;
       },
       [&] { EXPECT_EQ(stencil::readTemplate(store_, "a"), ""); }, readLine},
      {"the list file is found but cannot be read",
       [&] {
         makeTemplates({"a"});
         writeFile(listFile(), "a\n");
         files_.failing = FaultyFileSystem::Step::read;
       },
       [&] {
         stencil::LoadedList loaded;
         EXPECT_FALSE(stencil::loadTemplateList(store_, loaded));
       },
       readLine},
      {"a missing template file is silent", [] {},
       [&] { EXPECT_EQ(stencil::readTemplate(store_, "nothing"), ""); }, ""},
      {"a missing list entry is silent",
       [&] {
         makeTemplates({"a"});
         writeFile(listFile(), "gone\na\n");
       },
       [&] {
         stencil::LoadedList loaded;
         EXPECT_TRUE(stencil::loadTemplateList(store_, loaded));
       },
       ""},
  };
  for (const LineCase& row : cases) {
    // Each row starts on a new host folder, since rows delete "plugins", put a file in the place
    // of the folder or replace convertPath. The calls stay paired: the framework's SetUp is undone
    // first, and its TearDown removes the last row's folder.
    TearDown();
    SetUp();
    // SetUp does not reset files_, so the fault of the row before has to be cleared by hand.
    files_.failing = FaultyFileSystem::Step::none;
    SCOPED_TRACE(row.label);
    row.prepare();
    // Capturing starts after prepare, so expected holds only what the operation itself prints.
    testing::internal::CaptureStdout();
    row.run();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), row.expected);
  }
}

TEST_F(TemplateStoreTest, AFailedWriteKeepsTheOldFile) {
  ASSERT_EQ(stencil::writeTemplate(store_, "t", "old code"), WriteResult::written);
  makeTemplates({});
  writeFile(listFile(), "t\n");
  // The fault is set only after the old template and the old list are in place, since
  // writeTemplate needs the create step to make the first version.
  files_.failing = FaultyFileSystem::Step::create;
  testing::internal::CaptureStdout();
  EXPECT_EQ(stencil::writeTemplate(store_, "t", "new code"), WriteResult::createFailed);
  // The save returns nothing, so the bytes of the list file below are what tells that it failed
  // without harm to the old list.
  stencil::saveTemplateList(store_, {"t", "u"});
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(fileBytes(folder() / "t"), "old code");
  EXPECT_EQ(fileBytes(listFile()), "t\n");
}

TEST_F(TemplateStoreTest, AFileThatCannotBeReplacedStaysAndNothingIsLeftBeside) {
  // A non-empty folder under the template's name cannot be replaced by a file.
  makeTemplates({});
  fs::create_directories(folder() / "d");
  // The inner file makes the folder non-empty; an empty one could be removed or renamed over more
  // easily. No fault is set in this test.
  writeFile(folder() / "d" / "inner", "inner");
  testing::internal::CaptureStdout();
  EXPECT_EQ(stencil::writeTemplate(store_, "d", "code"), WriteResult::createFailed);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error creating the file!!!\r\n");
  EXPECT_EQ(fileBytes(folder() / "d" / "inner"), "inner");
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder())) {
    entries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"d"});
}

TEST_F(TemplateStoreTest, TheNewFileNeverOverwritesAnotherTemplate) {
  // A hand-edited list can hold names that the edit dialog refuses, such as one with a "!".
  makeTemplates({});
  for (const char* other : {"t!new", "t!new1"})
    writeFile(folder() / other, other);
  // Each of the two files holds its own name as text, so a write that used either one as a helper
  // file would leave changed bytes or no file.
  ASSERT_EQ(stencil::writeTemplate(store_, "t", "code"), WriteResult::written);
  EXPECT_EQ(fileBytes(folder() / "t"), "code");
  EXPECT_EQ(fileBytes(folder() / "t!new"), "t!new");
  EXPECT_EQ(fileBytes(folder() / "t!new1"), "t!new1");
}

TEST_F(TemplateStoreTest, NamesOutsideTheFolderAreNeverReadWrittenOrDeleted) {
  makeTemplates({"a"});
  const fs::path victim = host_ / "plugins" / "victim";
  writeFile(victim, "precious");
  // The last name is 11 bytes long with a NUL after the "a". Passed on as a C string it would be
  // "a", which is a real template here, so the file "a" is checked after each name as well.
  const std::vector<std::string> names = {
      "../victim", victim.string(), "..", ".", "", std::string("a\0../victim", 11)};
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    EXPECT_EQ(stencil::readTemplate(store_, name), "");
    stencil::deleteTemplateFile(store_, name);
    if (!name.empty()) {
      // skipped means that the name was refused, as opposed to createFailed, which reports a file
      // that could not be made.
      EXPECT_EQ(stencil::writeTemplate(store_, name, "overwritten"), WriteResult::skipped);
    }
    EXPECT_EQ(fileBytes(victim), "precious");
    EXPECT_EQ(fileBytes(folder() / "a"), "code of a");
  }
}

TEST_F(TemplateStoreTest, DeletingRemovesOnlyThatTemplate) {
  makeTemplates({"a", "b"});
  stencil::deleteTemplateFile(store_, "a");
  stencil::deleteTemplateFile(store_, "never there");
  EXPECT_FALSE(fs::exists(folder() / "a"));
  EXPECT_EQ(fileBytes(folder() / "b"), "code of b");
}

TEST_F(TemplateStoreTest, ADeleteThatLeavesTheFileSaysSo) {
  makeTemplates({"a"});
  fs::create_directories(folder() / "dir" / "inside");
  // True means that no such file is left, so a name that never had a file succeeds as well. False
  // means that something still stands there.
  EXPECT_TRUE(stencil::deleteTemplateFile(store_, "never there"));
  EXPECT_FALSE(stencil::deleteTemplateFile(store_, "dir")) << "a folder is not deleted";
  EXPECT_TRUE(fs::is_directory(folder() / "dir" / "inside"));
  files_.failing = FaultyFileSystem::Step::remove;  // a read-only store
  EXPECT_FALSE(stencil::deleteTemplateFile(store_, "a"));
  EXPECT_EQ(fileBytes(folder() / "a"), "code of a");
  files_.failing = FaultyFileSystem::Step::none;
  EXPECT_TRUE(stencil::deleteTemplateFile(store_, "a"));
  EXPECT_FALSE(fs::exists(folder() / "a"));
}

TEST_F(TemplateStoreTest, EveryFileCallUsesTheConvertedPath) {
  // The host's conversion sends the template folder somewhere else entirely.
  const fs::path elsewhere = host_ / "converted";
  // The target must exist before the write: the store makes "TEMPLATES" but not the folder above
  // it.
  fs::create_directories(elsewhere);
  const std::string original = (host_ / "plugins").string();
  store_.convertPath = [original, elsewhere](const std::string& path) {
    // rfind from position 0 tests for a prefix. The file host_/plugins/TEMPLATES/t becomes
    // host_/converted/TEMPLATES/t, and a path outside "plugins" stays as it is.
    if (path.rfind(original, 0) != 0) return path;
    return elsewhere.string() + path.substr(original.size());
  };
  ASSERT_EQ(stencil::writeTemplate(store_, "t", "code"), WriteResult::written);
  stencil::saveTemplateList(store_, {"t"});
  EXPECT_EQ(fileBytes(elsewhere / "TEMPLATES" / "t"), "code");
  EXPECT_EQ(fileBytes(elsewhere / "TEMPLATES" / "options_template.ini"), "t\n");
  // One call that used the unconverted path to write would have made this folder.
  EXPECT_FALSE(fs::exists(folder()));
  stencil::LoadedList loaded;
  ASSERT_TRUE(stencil::loadTemplateList(store_, loaded));
  EXPECT_EQ(loaded.names, std::vector<std::string>{"t"});
  stencil::deleteTemplateFile(store_, "t");
  EXPECT_FALSE(fs::exists(elsewhere / "TEMPLATES" / "t"));
}

TEST_F(TemplateStoreTest, AnUnusablePathDoesNothing) {
  makeTemplates({"t"});
  writeFile(listFile(), "t\n");
  const std::string templatePath = stencil::templatePath(store_, "t");
  const std::string listPath = stencil::templatePath(store_, "options_template.ini");
  // The folder's own path still converts, so the write passes the folder step and ends as skipped,
  // not as folderFailed. The lambda refers to the two local strings, so the store must not be used
  // after this test body.
  store_.convertPath = [&](const std::string& path) {
    return (path == templatePath || path == listPath) ? std::string() : path;
  };
  testing::internal::CaptureStdout();
  EXPECT_EQ(stencil::readTemplate(store_, "t"), "");
  EXPECT_EQ(stencil::writeTemplate(store_, "t", "new"), WriteResult::skipped);
  stencil::deleteTemplateFile(store_, "t");
  stencil::saveTemplateList(store_, {"other"});
  stencil::LoadedList loaded;
  EXPECT_FALSE(stencil::loadTemplateList(store_, loaded));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(fileBytes(folder() / "t"), "code of t");
  EXPECT_EQ(fileBytes(listFile()), "t\n");
}

TEST_F(TemplateStoreTest, TheWorkingDirectoryIsTheSameAfterEveryOperation) {
  const fs::path before = fs::current_path();
  // The rows share one store and run in this order: the load needs the list saved before it, the
  // read and the delete need the file "a" from the first row, and the row that removes "plugins"
  // has to come last.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"write creating the folder", [&] { stencil::writeTemplate(store_, "a", "x"); }},
      {"write into the folder", [&] { stencil::writeTemplate(store_, "b", "y"); }},
      {"ensure the folder", [&] { stencil::ensureTemplateFolder(store_); }},
      {"save the list",
       [&] {
         stencil::saveTemplateList(store_, {"a", "b"});
       }},
      {"load the list",
       [&] {
         stencil::LoadedList loaded;
         stencil::loadTemplateList(store_, loaded);
       }},
      {"read", [&] { stencil::readTemplate(store_, "a"); }},
      {"delete", [&] { stencil::deleteTemplateFile(store_, "a"); }},
      {"write that fails to create",
       [&] {
         files_.failing = FaultyFileSystem::Step::create;
         stencil::writeTemplate(store_, "c", "z");
         // Cleared again within the row, so the next write fails because of the missing "plugins"
         // folder and not because of this fault.
         files_.failing = FaultyFileSystem::Step::none;
       }},
      {"write whose folder cannot be made",
       [&] {
         fs::remove_all(host_ / "plugins");
         stencil::writeTemplate(store_, "d", "w");
       }},
  };
  for (const auto& [label, operation] : operations) {
    testing::internal::CaptureStdout();
    operation();
    testing::internal::GetCapturedStdout();
    std::error_code error;
    // The overload with an error code does not throw when the directory is gone, so the failure is
    // reported with the row's label.
    EXPECT_EQ(fs::current_path(error), before) << label;
    if (error) FAIL() << label << ": the working directory is gone";
  }
}

TEST_F(TemplateStoreTest, TheFolderIsLookedForInThePluginsFolderNotTheWorkingDirectory) {
  // A "TEMPLATES" folder in the working directory must not be taken for the template folder.
  const fs::path elsewhere = host_ / "elsewhere";
  fs::create_directories(elsewhere / "TEMPLATES");
  fs::current_path(elsewhere);
  // Without "plugins" the folder cannot be found or made. A search in the working directory would
  // find the decoy and return true.
  fs::remove_all(host_ / "plugins");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(stencil::ensureTemplateFolder(store_));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Folder \"TEMPLATES\" not created!!!\r\n");
  EXPECT_EQ(fs::current_path(), elsewhere);
}

}  // namespace

namespace {

// Two hosts on one store, each with the list as it was when it last looked: every change is made
// to the list on disk, so an add in one, a delete in the other and a move in the first all stay.
TEST_F(TemplateStoreTest, ChangesOfTwoHostsOnOneStoreAllTakeEffect) {
  makeTemplates({"a", "b", "c"});
  stencil::saveTemplateList(store_, {"a", "b", "c"});
  FaultyFileSystem otherFiles;
  // A second store on the same host folder stands for the second host. It has its own file system
  // object, so the two share nothing but the disk.
  const stencil::TemplateStore other{host_.string(), "/", identity, asciiLower, &otherFiles};
  const std::vector<std::string> seenByBoth = {"a", "b", "c"};

  ASSERT_EQ(stencil::writeTemplate(store_, "x", "code of x"), WriteResult::written);
  std::vector<std::string> first = stencil::changeTemplateList(
      store_, seenByBoth,
      [](std::vector<std::string>& names) { names.insert(names.begin() + 1, "x"); });
  EXPECT_EQ(first, (std::vector<std::string>{"a", "x", "b", "c"}));

  ASSERT_TRUE(stencil::deleteTemplateFile(other, "c"));
  // This host passes a list without "x", yet "x" stays in the result: the change is applied to the
  // list on disk, a x b c, and removes only "c".
  std::vector<std::string> second = stencil::changeTemplateList(
      other, seenByBoth, [](std::vector<std::string>& names) { std::erase(names, "c"); });
  EXPECT_EQ(second, (std::vector<std::string>{"a", "x", "b"}));

  // The positions count in the list on disk, now a x b, and the swap gives a b x. The first host's
  // own list still holds "c", which must not come back.
  std::vector<std::string> third = stencil::changeTemplateList(
      store_, first, [](std::vector<std::string>& names) { std::swap(names[1], names[2]); });
  EXPECT_EQ(third, (std::vector<std::string>{"a", "b", "x"}));
  EXPECT_EQ(fileBytes(listFile()), "a\nb\nx\n");
}

// A list file that is missing or empty gives no list to change: the names the host shows are
// changed instead. A change that leaves no name keeps the list file as saveTemplateList does.
TEST_F(TemplateStoreTest, WithoutAListFileTheShownNamesAreChanged) {
  makeTemplates({"a", "b"});
  const auto append = [](std::vector<std::string>& names) { names.push_back("b"); };
  EXPECT_EQ(stencil::changeTemplateList(store_, {"a"}, append),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fileBytes(listFile()), "a\nb\n");
  const auto clear = [](std::vector<std::string>& names) { names.clear(); };
  // The change returns the empty list, but the list file keeps its two names, so the next load
  // would show them again.
  EXPECT_TRUE(stencil::changeTemplateList(store_, {}, clear).empty());
  EXPECT_EQ(fileBytes(listFile()), "a\nb\n");
}

// Two processes adding templates at the same time: under the store's lock no add is lost (a
// list read before the other's replacement would be written back without the other's name).
TEST_F(TemplateStoreTest, AddsFromTwoProcessesAtOnceAreAllListed) {
  makeTemplates({"first"});
  // The list file has to exist before the adds begin, because addMany passes no shown names:
  // without a file the change would start from an empty list.
  stencil::saveTemplateList(store_, {"first"});
  constexpr int kAdds = 60;
  // Writes the file before its name is listed, because loading a list drops names that have no
  // file. The result 1 or 0 becomes the child's exit status.
  const auto addMany = [&](const std::string& prefix) {
    for (int i = 0; i < kAdds; ++i) {
      const std::string name = prefix + std::to_string(i);
      if (stencil::writeTemplate(store_, name, name) != WriteResult::written) return 1;
      stencil::changeTemplateList(store_, {},
                                  [&](std::vector<std::string>& names) { names.push_back(name); });
    }
    return 0;
  };
  // The child gets a copy of the stdio buffers, so text still waiting in them could be printed
  // twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit leaves at once. Returning would run the remaining tests in the child too, and its
  // TearDown would delete the host folder while the parent is still using it.
  if (child == 0) ::_exit(addMany("child"));
  const int parentResult = addMany("parent");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status means something only if the child ended normally and was not killed by a
  // signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(parentResult, 0);
  stencil::LoadedList loaded;
  ASSERT_TRUE(stencil::loadTemplateList(store_, loaded));
  // That is 1 + 2 * 60 = 121 names. A lost add would make the list shorter, and a name listed
  // twice would make it longer.
  EXPECT_EQ(loaded.names.size(), 1u + 2 * kAdds);
  for (const char* prefix : {"parent", "child"}) {
    for (int i = 0; i < kAdds; ++i) {
      const std::string name = prefix + std::to_string(i);
      EXPECT_NE(std::find(loaded.names.begin(), loaded.names.end(), name), loaded.names.end())
          << name;
    }
  }
}

}  // namespace
