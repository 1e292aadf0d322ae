// fboutline's tags command against what users and attackers put in its way: a -o that names a
// source or a planted link, another user's tags file, folders that cannot be listed, a low
// limit of open files, file names a tags file cannot hold, zero bytes in names, an endless
// "file" and too little memory. Each case runs the real program and looks at what it left on
// the disk and what it said.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "marlpad_run.h"
#include "text_lines.h"

namespace fs = std::filesystem;

namespace {

using ToolRun = marlpad::testing::MarlpadRun;
using marlpad::testing::shellQuoted;

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a shell command line (under timeout, so that none can hang the test).
// Its output is kept in a folder of this test's own.
ToolRun run(const std::string& command) {
  const fs::path capture = fs::path(CURRENT_BINARY_DIR) / "tags_command_output";
  fs::create_directories(capture);
  return marlpad::testing::runProgram({"timeout", "120", "sh", "-c", command + " </dev/null"},
                                      capture.string());
}

const std::string kTool = shellQuoted(FBOUTLINE_PATH);

// The names and files of a tags file's tag lines, "name file" each.
std::vector<std::string> tagsOf(const std::string& text) {
  std::vector<std::string> tags;
  for (const std::string& line : linesOf(text)) {
    if (line.rfind("!_", 0) == 0) continue;
    const size_t tab = line.find('\t');
    tags.push_back(line.substr(0, tab) + " " +
                   line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
  }
  return tags;
}

class TagsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(CURRENT_BINARY_DIR) /
            ("tags_command_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    writeFile(root_ / "src.bas", "sub alpha()\nend sub\n");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(root_, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
      std::error_code each;
      if (it->is_directory(each) && !it->is_symlink(each))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, each);
    }
    fs::remove_all(root_, ignored);
  }
  // fboutline --format=FORMAT with the arguments, run in the test's folder.
  ToolRun tags(const std::string& arguments, const std::string& format = "ctags",
               const std::string& before = "true") {
    return run("cd " + shellQuoted(root_.string()) + " && " + before + " && " + kTool +
               " --format=" + format + " " + arguments);
  }
  fs::path root_;
};

// -o replaces only what is a tags file already (or nothing at all), in either format; a
// source named by mistake, or any other file, is refused and left as it was.
TEST_F(TagsCommandTest, OverwritesOnlyATagsFile) {
  const struct {
    const char* what;
    std::string before;
    bool replaced;
  } cases[] = {
      {"an empty file", "", true},
      {"a pseudo-tag first", "!_TAG_FILE_FORMAT\t2\t/extended format/\nmain\tm.bas\t1;\"\tf\n",
       true},
      {"a tag line first", "main\tmain.bas\t12;\"\tkind:f\n", true},
      {"a tag line with a pattern and CR LF", "main\tmain.bas\t/^sub main$/\r\nx\n", true},
      {"a tag line alone, no line end", "a\tb\tc", true},
      {"an etags file",
       "\f\nmain.bas,12\nsub main\x7fmain\x01"
       "1,0\n",
       true},
      {"an etags file with CR LF", "\f\r\nmain.bas,0\r\n", true},
      {"a FreeBASIC source", "sub main()\n  print \"hello\"\nend sub\n", false},
      {"a line with one tab", "key\tvalue\n", false},
      {"a tag line without a name", "\tmain.bas\t12\n", false},
      {"a tag line without a file", "main\t\t12\n", false},
      {"a tag line without an address", "main\tmain.bas\t\n", false},
      {"a form feed without a line end", "\fmain.bas,0\n", false},
      {"a settings file", "[Print]\nmr=2\n", false},
      {"a binary",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       false},
  };
  for (const char* format : {"ctags", "etags"}) {
    for (const auto& c : cases) {
      writeFile(root_ / "out", c.before);
      ToolRun made = tags("-o out src.bas", format);
      const std::string after = fileBytes(root_ / "out");
      if (c.replaced) {
        EXPECT_EQ(made.status, 0) << format << ", " << c.what << ": " << made.err;
        EXPECT_NE(after.find("alpha"), std::string::npos) << format << ", " << c.what;
      } else {
        EXPECT_EQ(made.status, 1) << format << ", " << c.what;
        EXPECT_EQ(after, c.before) << format << ", " << c.what;
        EXPECT_NE(made.err.find("fboutline: cannot write out: it does not look like a tags file"),
                  std::string::npos)
            << format << ", " << c.what << ": " << made.err;
      }
    }
  }
  // The name of a tags file forgotten: `-o main.bas b.bas` keeps main.bas.
  writeFile(root_ / "main.bas", "sub main()\nend sub\n");
  ToolRun forgotten = tags("-o main.bas src.bas");
  EXPECT_EQ(forgotten.status, 1);
  EXPECT_EQ(fileBytes(root_ / "main.bas"), "sub main()\nend sub\n");
}

// A link planted where the tags file goes is written through only to a tags file; a link to
// another file or to nothing is refused, and no file is made through it.
TEST_F(TagsCommandTest, WritesThroughALinkOnlyToATagsFile) {
  const fs::path repository = root_ / "repository";
  writeFile(repository / "main.bas", "sub beta()\nend sub\n");
  const std::string victim = "password=secret\n";
  writeFile(root_ / "victim.rc", victim);
  fs::create_symlink("../victim.rc", repository / "tags");
  ToolRun planted =
      run("cd " + shellQuoted(repository.string()) + " && " + kTool + " --format=ctags -R -o tags");
  EXPECT_EQ(planted.status, 1);
  EXPECT_NE(planted.err.find("is a link to ../victim.rc, which does not look like a tags file"),
            std::string::npos)
      << planted.err;
  EXPECT_EQ(fileBytes(root_ / "victim.rc"), victim);
  EXPECT_TRUE(fs::is_symlink(repository / "tags"));

  // A link to nothing: refused, and nothing made at its target.
  fs::remove(repository / "tags");
  fs::create_symlink("../made-through-link", repository / "tags");
  ToolRun dangling =
      run("cd " + shellQuoted(repository.string()) + " && " + kTool + " --format=ctags -R -o tags");
  EXPECT_EQ(dangling.status, 1);
  EXPECT_NE(dangling.err.find("which does not exist, and no file is made through a link"),
            std::string::npos)
      << dangling.err;
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "made-through-link")));

  // A link to a tags file (a shared one, say): written through, and it stays a link.
  fs::remove(repository / "tags");
  writeFile(root_ / "shared.tags", "!_TAG_FILE_FORMAT\t2\t//\n");
  fs::create_symlink("../shared.tags", repository / "tags");
  ToolRun shared =
      run("cd " + shellQuoted(repository.string()) + " && " + kTool + " --format=ctags -R -o tags");
  EXPECT_EQ(shared.status, 0) << shared.err;
  EXPECT_TRUE(fs::is_symlink(repository / "tags"));
  EXPECT_NE(fileBytes(root_ / "shared.tags").find("beta\t"), std::string::npos);
}

// Run as root, the tags file of another user stays that user's; run as a user who may write the
// file but not its folder, the message names the folder. (Each needs root to arrange.)
TEST_F(TagsCommandTest, AnotherUsersTagsFileAndAFolderThatTakesNoFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  writeFile(root_ / "tags", "");
  ASSERT_EQ(chown((root_ / "tags").c_str(), 1001, 1001), 0);
  ToolRun asRoot = tags("-o tags src.bas");
  EXPECT_EQ(asRoot.status, 0) << asRoot.err;
  struct stat info {};
  ASSERT_EQ(stat((root_ / "tags").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 1001u);
  EXPECT_EQ(info.st_gid, 1001u);
  EXPECT_NE(fileBytes(root_ / "tags").find("alpha"), std::string::npos);

  const fs::path locked = root_ / "locked";
  writeFile(locked / "tags", "");
  chmod((locked / "tags").c_str(), 0666);
  chmod(locked.c_str(), 0555);
  chmod(root_.c_str(), 0755);
  chmod((root_ / "src.bas").c_str(), 0644);
  const std::string setpriv = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  if (run(setpriv + "true").status != 0) GTEST_SKIP() << "cannot run as nobody here";
  ToolRun asNobody = run("cd " + shellQuoted(root_.string()) + " && " + setpriv + kTool +
                         " --format=ctags -o locked/tags src.bas");
  EXPECT_EQ(asNobody.status, 1);
  EXPECT_NE(asNobody.err.find("the folder locked takes no new file"), std::string::npos)
      << asNobody.err;
  EXPECT_EQ(fileBytes(locked / "tags"), "");
}

// A folder that cannot be listed is named and skipped; the walk goes on, what was read is
// written, and the status is 1. A walk that read nothing leaves the old tags file.
TEST_F(TagsCommandTest, TheWalkGoesOnPastWhatItCannotRead) {
  if (geteuid() != 0) GTEST_SKIP() << "a folder closed to its own user needs root to arrange";
  const std::string setpriv = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  if (run(setpriv + "true").status != 0) GTEST_SKIP() << "cannot run as nobody here";
  const fs::path tree = root_ / "tree";
  for (const char* file : {"a.bas", "b/b.bas", "b/closed/c.bas", "b/closed/deeper/c2.bas",
                           "d/d.bas", "e/closed/e.bas", "e/open/e2.bas", "f.bas"})
    writeFile(tree / file, "sub s_" + fs::path(file).stem().string() + "()\nend sub\n");
  chmod(root_.c_str(), 0777);
  for (fs::recursive_directory_iterator it(tree), end; it != end; ++it)
    chmod(it->path().c_str(), it->is_directory() ? 0755 : 0644);
  chmod((tree / "b" / "closed").c_str(), 0700);
  chmod((tree / "e" / "closed").c_str(), 0300);
  const std::string old = "!_TAG_FILE_FORMAT\t2\t/old/\n";
  writeFile(root_ / "tags", old);
  ASSERT_EQ(chown((root_ / "tags").c_str(), 65534, 65534), 0);

  ToolRun walked = run("cd " + shellQuoted(root_.string()) + " && " + setpriv + kTool +
                       " --format=ctags -R -o tags tree");
  EXPECT_EQ(walked.status, 1);
  for (const char* skipped :
       {"tree/b/closed: the folder cannot be listed", "tree/e/closed: the folder cannot be listed"})
    EXPECT_NE(walked.err.find(skipped), std::string::npos) << walked.err;
  EXPECT_EQ(tagsOf(fileBytes(root_ / "tags")),
            (std::vector<std::string>{"s_a tree/a.bas", "s_b tree/b/b.bas", "s_d tree/d/d.bas",
                                      "s_e2 tree/e/open/e2.bas", "s_f tree/f.bas"}));

  // Nothing could be read: the old tags file stays.
  writeFile(root_ / "tags", old);
  ToolRun none = run("cd " + shellQuoted(root_.string()) + " && " + setpriv + kTool +
                     " --format=ctags -R -o tags tree/b/closed");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no source could be read; tags is left as it was"), std::string::npos)
      << none.err;
  EXPECT_EQ(fileBytes(root_ / "tags"), old);
}

// Files named that cannot be read leave the old tags file when none could; a deep tree is
// walked whole under a limit of 24 open files. That is below the 31 folders a walk holding each
// level open would need, and leaves room for what the process inherits, one file a thread and the
// sanitizers' own descriptors (short of them, UBSan takes a thread's start for a bad object).
TEST_F(TagsCommandTest, NothingReadKeepsTheOldFileAndDepthNeedsNoOpenFiles) {
  const std::string old = "!_TAG_FILE_FORMAT\t2\t/old/\n";
  writeFile(root_ / "tags", old);
  ToolRun missing = tags("-o tags missing.bas also-missing.bi");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(fileBytes(root_ / "tags"), old);

  fs::path deep = root_ / "deep";
  std::vector<std::string> expected;
  std::string relative = "deep";
  for (int level = 0; level <= 30; level++) {
    writeFile(deep / ("f" + std::to_string(level) + ".bas"),
              "sub level" + std::to_string(level) + "()\nend sub\n");
    expected.push_back("level" + std::to_string(level) + " " + relative + "/f" +
                       std::to_string(level) + ".bas");
    deep /= "d";
    relative += "/d";
  }
  std::sort(expected.begin(), expected.end());
  ToolRun walked = tags("-R -o tags deep", "ctags", "ulimit -n 24");
  EXPECT_EQ(walked.status, 0) << walked.err;
  std::vector<std::string> got = tagsOf(fileBytes(root_ / "tags"));
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
}

// A source whose name holds a tab or a line feed cannot be named in a tags file: each one is
// named on standard error (and the status is 1), the others are written. A zero byte in a name
// or a field never reaches the file, and readtags reads every line.
TEST_F(TagsCommandTest, UnwritableNamesAreSaidAndNoZeroByteIsWritten) {
  writeFile(root_ / "names" / "tab\there.bas", "sub inTab()\nend sub\n");
  writeFile(root_ / "names" / "line\nfeed.bas", "sub inLine()\nend sub\n");
  writeFile(root_ / "names" / "plain.bas", "sub plain()\nend sub\n");
  // An etags file names a file on a line of its own: a tab is no trouble there.
  const struct {
    const char* format;
    bool tabLeftOut;
  } formats[] = {{"ctags", true}, {"etags", false}};
  for (const auto& f : formats) {
    ToolRun made = tags("-R -o out names", f.format);
    EXPECT_EQ(made.status, 1) << f.format;
    EXPECT_EQ(made.err.find("names/tab\there.bas is left out") != std::string::npos, f.tabLeftOut)
        << made.err;
    EXPECT_NE(made.err.find("names/line\nfeed.bas is left out"), std::string::npos) << made.err;
    const std::string text = fileBytes(root_ / "out");
    EXPECT_NE(text.find("plain"), std::string::npos) << f.format;
    EXPECT_EQ(text.find("inTab") == std::string::npos, f.tabLeftOut) << f.format;
    EXPECT_EQ(text.find("inLine"), std::string::npos) << f.format;
    fs::remove(root_ / "out");
  }

  static const char kZero[] =
      "sub before()\nend sub\nsub na\0me()\nend sub\nsub typed(byval x as in\0teger)\nend sub\n"
      "dim shared v as str\0ing\nsub after()\nend sub\n";
  writeFile(root_ / "zero.bas", std::string(kZero, sizeof kZero - 1));
  for (const char* format : {"ctags", "etags"}) {
    ToolRun made = tags("-o out zero.bas", format);
    EXPECT_EQ(made.status, 0) << made.err;
    const std::string text = fileBytes(root_ / "out");
    EXPECT_EQ(text.find('\0'), std::string::npos) << format;
    EXPECT_NE(text.find("after"), std::string::npos) << format;
    fs::remove(root_ / "out");
  }
  ToolRun made = tags("-o tags zero.bas");
  ASSERT_EQ(made.status, 0);
  std::string readtags = READTAGS_PATH;
  if (readtags.empty() || readtags.find("NOTFOUND") != std::string::npos) return;
  ToolRun listed =
      run(shellQuoted(readtags) + " -t " + shellQuoted((root_ / "tags").string()) + " -l");
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(linesOf(listed.out).size(), tagsOf(fileBytes(root_ / "tags")).size()) << listed.out;
}

// A byte-order mark before the first line hides none of its declarations from the tags, in
// UTF-8 as in UTF-16 (which is read as UTF-8).
TEST_F(TagsCommandTest, AByteOrderMarkHidesNoDeclaration) {
  const std::string text = "sub first()\r\nend sub\r\nsub second()\r\nend sub\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : text)
    utf16 += std::string{c, '\0'};
  writeFile(root_ / "utf8.bas", "\xEF\xBB\xBF" + text);
  writeFile(root_ / "utf16.bas", utf16);
  for (const char* format : {"ctags", "etags"}) {
    ToolRun made = tags("-o tags utf8.bas utf16.bas", format);
    EXPECT_EQ(made.status, 0) << made.err;
    const std::string written = fileBytes(root_ / "tags");
    if (std::string(format) == "ctags") {
      EXPECT_EQ(tagsOf(written), (std::vector<std::string>{"first utf8.bas", "first utf16.bas",
                                                           "second utf8.bas", "second utf16.bas"}));
      EXPECT_NE(written.find("first\tutf8.bas\t1;\""), std::string::npos) << written;
    } else {
      EXPECT_NE(written.find("\x7f"
                             "first\x01"
                             "1,"),
                std::string::npos)
          << written;
    }
  }
}

// A link to a "file" that never ends (/proc/self/pagemap) in a walked folder is read to the
// limit of one source, named as too large, and the other files are still tagged.
TEST_F(TagsCommandTest, AnEndlessFileInTheWalkIsNamed) {
  if (sizeof(void*) < 8 || !fs::exists("/proc/self/pagemap"))
    GTEST_SKIP() << "no endless page map here";
  writeFile(root_ / "walk" / "good.bas", "sub good()\nend sub\n");
  fs::create_symlink("/proc/self/pagemap", root_ / "walk" / "evil.bas");
  ToolRun made = tags("-R -o tags walk");
  EXPECT_EQ(made.status, 1);
  EXPECT_NE(made.err.find("cannot read walk/evil.bas: it is larger than 1 GiB"), std::string::npos)
      << made.err;
  EXPECT_EQ(tagsOf(fileBytes(root_ / "tags")), (std::vector<std::string>{"good walk/good.bas"}));
}

// Under a limit of the address space, a source too large for what is left is named, with
// status 1, in every form; nothing aborts, and a small file under the same limit still works.
TEST_F(TagsCommandTest, ASourceTooLargeForTheMemoryLeftIsNamed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  if (run("prlimit --as=209715200 true").status != 0)
    GTEST_SKIP() << "the address space cannot be limited here";
  std::string large;
  for (int i = 0; large.size() < (size_t{50} << 20); ++i)
    large += "sub procedure" + std::to_string(i) + "()\n  dim a as integer\nend sub\n";
  writeFile(root_ / "large.bas", large);
  large = std::string();
  const std::string limit = "prlimit --as=209715200 " + kTool;
  const struct {
    const char* arguments;
    bool writesTags;
  } forms[] = {{"", false},
               {"--json", false},
               {"--format=ctags -o tags", true},
               {"--format=etags -o tags", true}};
  for (const auto& form : forms) {
    const std::string in =
        "cd " + shellQuoted(root_.string()) + " && " + limit + " " + form.arguments + " ";
    writeFile(root_ / "tags", "");
    ToolRun small = run(in + "src.bas");
    EXPECT_EQ(small.status, 0) << form.arguments << ": " << small.err;
    EXPECT_NE((form.writesTags ? fileBytes(root_ / "tags") : small.out).find("alpha"),
              std::string::npos)
        << form.arguments;
    ToolRun both = run(in + "large.bas src.bas");
    EXPECT_EQ(both.status, 1) << form.arguments << ": " << both.err;
    EXPECT_NE(both.err.find("cannot read large.bas: there is not enough memory to read its "
                            "declarations"),
              std::string::npos)
        << form.arguments << ": " << both.err;
    const std::string written = form.writesTags ? fileBytes(root_ / "tags") : both.out;
    EXPECT_NE(written.find("alpha"), std::string::npos) << form.arguments;
    EXPECT_EQ(written.find("procedure1"), std::string::npos) << form.arguments;
  }
#endif
}

}  // namespace
