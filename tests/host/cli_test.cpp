// cli_test.cpp: the marlpad executable in batch mode, as a user runs it: scripts over the
// example programs, the --command and --outline shortcuts, and the failures that must give a
// message and a non-zero status and write nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "host_test_support.h"
#include "marlpad_run.h"
#include "text_tools.h"

namespace {

using Outcome = marlpad::testing::MarlpadRun;
using Words = std::vector<std::string>;
using marlpad::testing::shellQuoted;

// googletest builds a new fixture for each test, so each has its own TestHostDir. That folder is
// the host folder and also takes the scripts, inputs and outputs of the test.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<marlpad::testing::TestHostDir>(); }

  // Runs marlpad with a host folder of no plug-ins and the given arguments.
  Outcome marlpad(const Words& arguments) {
    return marlpad::testing::runMarlpad(MARLPAD_EXE, dir_->path(), arguments, dir_->path());
  }

  // The same as the unprivileged user "nobody" when the tests run as root (so that file rights
  // hold); false when that is not possible here.
  bool marlpadUnprivileged(const Words& arguments, Outcome* run) {
    if (geteuid() != 0) {
      *run = marlpad(arguments);
      return true;
    }
    // Both ids and the supplementary groups must go: a group kept from root could still grant
    // access that the test expects to be denied.
    const Words setpriv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    // Running true behind the same prefix first tells a setpriv that is missing or refused apart
    // from a failure of marlpad itself; otherwise the caller would check the wrong program's
    // status.
    Words probe = setpriv;
    probe.push_back("true");
    if (marlpad::testing::runProgram(probe, dir_->path()).status != 0) return false;
    chmod(dir_->path().c_str(), 0777);
    *run =
        marlpad::testing::runMarlpad(MARLPAD_EXE, dir_->path(), arguments, dir_->path(), setpriv);
    return true;
  }

  // Returns the full path, so a call can stand inside an argument list. The temporary stream
  // closes within its statement, so the bytes are written before marlpad starts. A repeated name
  // replaces the earlier contents.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_->path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string example(const std::string& name) {
    return marlpad::testing::examplesDir() + "/" + name;
  }

  std::unique_ptr<marlpad::testing::TestHostDir> dir_;
};

TEST_F(CliTest, ScriptOpensExamplesRunsToolbarAndMenuAndSaves) {
  const std::string shapes = example("shapes.bas");
  const std::string messy = example("messy.bas");
  const std::string outShapes = dir_->path() + "/shapes.out";
  const std::string outMessy = dir_->path() + "/messy.out";
  const std::string script = write("run.txt", "open " + shapes +
                                                  "\n"
                                                  "save " +
                                                  outShapes +
                                                  "\n"
                                                  "open " +
                                                  messy +
                                                  "\n"
                                                  "press-toolbar Tabs to spaces\n"
                                                  "save " +
                                                  outMessy +
                                                  "\n"
                                                  "menu Undo\n"
                                                  "print-document\n"
                                                  "print-tabs\n");
  const Outcome run = marlpad({"--script", script});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fileBytes(outShapes), fileBytes(shapes)) << "saved byte for byte";
  EXPECT_EQ(fileBytes(outMessy), marlpad::expandTabs(fileBytes(messy), 4));
  EXPECT_NE(fileBytes(messy).find('\t'), std::string::npos) << "the example holds tabs";
  EXPECT_EQ(run.out, fileBytes(messy) + "0\tStart\n1\tshapes.bas\n2\tmessy.bas\t(active)\n");
}

TEST_F(CliTest, MissingOrUnreadableFileGivesAMessageAndWritesNothing) {
  std::filesystem::create_directory(dir_->path() + "/folder.bas");
  ASSERT_EQ(mkfifo((dir_->path() + "/fifo.bas").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir_->path() + "/zero.bas");
  const std::string out = dir_->path() + "/out.bas";
  // The NUL case passes a length of 3, since a plain literal would end at the zero byte and leave
  // just "a".
  const struct {
    std::string file;
    const char* message;
  } cases[] = {
      {dir_->path() + "/missing.bas", "No such file or directory"},
      {dir_->path() + "/folder.bas", "it is a folder"},
      {write("nul.bas", std::string("a\0b", 3)), "NUL byte"},
      // Neither blocks nor fills the memory: refused once opened.
      {dir_->path() + "/fifo.bas", "it is not a regular file"},
      {dir_->path() + "/zero.bas", "it is not a regular file"},
  };
  for (const auto& c : cases) {
    // The save line after the failed open matters: the missing output shows that the script stops
    // at the failing line and does not go on to save some other tab.
    const Outcome script =
        marlpad({"--script", write("s.txt", "open " + c.file + "\nsave " + out + "\n")});
    EXPECT_EQ(script.status, 1) << c.file;
    EXPECT_NE(script.err.find("cannot open " + c.file + ": "), std::string::npos) << script.err;
    EXPECT_NE(script.err.find(c.message), std::string::npos) << script.err;
    // No plug-in supplies this menu item here, yet the expected message is about the file, so the
    // shortcut has to open the file before it looks for the item.
    const Outcome command = marlpad({"--command", "plug_cuttrailingspctab", c.file, "--save", out});
    EXPECT_EQ(command.status, 1) << c.file;
    EXPECT_NE(command.err.find(c.message), std::string::npos) << command.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.file;
    EXPECT_FALSE(std::filesystem::exists(dir_->path() + "/marlpad.cfg")) << "settings untouched";
  }
  if (geteuid() != 0) {  // root reads everything
    const std::string locked = write("locked.bas", "x");
    chmod(locked.c_str(), 0);
    const Outcome run = marlpad({"--command", "plug_cuteof", locked, "--save", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// A link to a "regular" file that never ends (the kernel gives /proc/self/pagemap a size of 0)
// is read only up to the limit of one file, then refused with a message that says so; without
// the limit the host read until the memory ran out.
TEST_F(CliTest, AFileThatNeverEndsIsReadOnlyToTheLimit) {
  const std::string evil = dir_->path() + "/evil.bas";
  std::filesystem::create_symlink("/proc/self/pagemap", evil);
  // The kernel reads it in whole 8-byte entries only.
  char entry[8];
  const int probe = ::open("/proc/self/pagemap", O_RDONLY);
  const bool readable = probe >= 0 && ::read(probe, entry, sizeof entry) == sizeof entry;
  if (probe >= 0) ::close(probe);
  if (!readable) GTEST_SKIP() << "/proc/self/pagemap cannot be read here";
  // A 32-bit process maps 4 GiB, whose page map is 8 MiB long: there it ends.
  if (sizeof(void*) < 8) GTEST_SKIP() << "the page map of a 32-bit process has an end";
  const Outcome run = marlpad({"--outline", evil});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot open " + evil + ": it is larger than 1 GiB"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(CliTest, CommandShortcutRefusesUnknownKeysMissingItemsAndUnwritableOutput) {
  const std::string file = write("in.bas", "a  \nb\n");
  const std::string out = dir_->path() + "/out.bas";
  const struct {
    Words arguments;
    const char* message;
  } cases[] = {
      {{"--command", "plug_nosuchkey", file, "--save", out}, "unknown caption key plug_nosuchkey"},
      // A known key, but no plug-in installed its item in this host folder.
      {{"--command", "plug_cuttrailingspctab", file, "--save", out}, "no menu item titled"},
  };
  for (const auto& c : cases) {
    const Outcome run = marlpad(c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments[1];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  EXPECT_EQ(fileBytes(file), "a  \nb\n");
  // An output folder that does not exist.
  const Outcome run = marlpad(
      {"--script", write("s.txt", "open " + file + "\nsave " + dir_->path() + "/no/out.bas\n")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + dir_->path() + "/no/out.bas"), std::string::npos)
      << run.err;
}

TEST_F(CliTest, OutlineShortcutWithoutTheOutlinePluginShowsTheDocumentAndMenus) {
  const Outcome run = marlpad({"--outline", example("shapes.bas")});
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with a start of 0 can match at index 0 and nowhere else, so this checks how the output
  // begins without comparing the rest.
  EXPECT_EQ(run.out.rfind("0\tStart\n1\tshapes.bas\t(active)\nmenus\n  File >\n    New\n", 0), 0u)
      << run.out;
  EXPECT_NE(run.out.find("    Exit\n  Edit >\n    Undo\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("toolbar\n  0\tNew\t\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  11\tTabs to spaces\t\n"), std::string::npos) << run.out;
}

// The shortcuts pass their arguments on as script lines: a name with a line break or blanks at
// its ends would come out as another name there, so it is refused before anything runs.
TEST_F(CliTest, ShortcutArgumentsThatAScriptLineCannotCarryAreRefused) {
  const std::string file = write("in.bas", "a  \n");
  // A second file whose name really ends in a blank. Were that name passed on trimmed, in.bas
  // would be processed in its place with no error.
  write("in.bas ", "b  \n");
  const std::string out = dir_->path() + "/out.bas";
  // The case with a line break carries a whole save command, which a script would run as a line of
  // its own.
  const Words cases[] = {
      {"--command", "plug_cuttrailingspctab", file + " ", "--save", out},
      {"--command", "plug_cuttrailingspctab", file, "--save", out + " "},
      {"--command", "plug_cuttrailingspctab", file + "\nsave " + out, "--save", out},
      {"--command", " plug_cuteof", file, "--save", out},
      {"--outline", " " + file},
  };
  for (const Words& arguments : cases) {
    const Outcome run = marlpad(arguments);
    const std::string shown = arguments[0] + " " + arguments[1];
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_NE(run.err.find("to the batch script"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << shown;
    EXPECT_FALSE(std::filesystem::exists(out)) << shown;
    EXPECT_FALSE(std::filesystem::exists(out + " ")) << shown;
  }
}

TEST_F(CliTest, SavingOverAReadOnlyFileFailsAndKeepsIt) {
  const std::string file = write("in.bas", "a  \nb\n");
  const std::string locked = write("locked.bas", "keep me\n");
  chmod(locked.c_str(), 0444);
  chmod(file.c_str(), 0644);
  Outcome run;
  if (!marlpadUnprivileged({"--script", write("s.txt", "open " + file + "\nsave " + locked + "\n")},
                           &run)) {
    GTEST_SKIP() << "cannot run as an unprivileged user here";
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + locked + ": Permission denied"), std::string::npos)
      << run.err;
  EXPECT_EQ(fileBytes(locked), "keep me\n");
  struct stat info {};
  stat(locked.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// Root saving another user's document leaves it that user's: owner, group and mode as they were.
TEST_F(CliTest, SavingAnotherUsersFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  const std::string file = write("in.bas", "new text\n");
  const std::string theirs = write("theirs.bas", "their text\n");
  ASSERT_EQ(chown(theirs.c_str(), 1001, 1001), 0);
  ASSERT_EQ(chmod(theirs.c_str(), 0640), 0);
  const Outcome run =
      marlpad({"--script", write("s.txt", "open " + file + "\nsave " + theirs + "\n")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fileBytes(theirs), "new text\n");
  struct stat info {};
  ASSERT_EQ(stat(theirs.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 1001u);
  EXPECT_EQ(info.st_gid, 1001u);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A writable document in a folder that takes no new file cannot be saved safely: the message
// names the folder, not only "Permission denied", and the document stays as it was.
TEST_F(CliTest, SavingInAFolderThatTakesNoNewFileNamesTheFolder) {
  const std::string file = write("in.bas", "new text\n");
  const std::string folder = dir_->path() + "/locked";
  std::filesystem::create_directory(folder);
  const std::string target = folder + "/doc.bas";
  std::ofstream(target, std::ios::binary) << "old text\n";
  chmod(target.c_str(), 0666);
  chmod(file.c_str(), 0644);
  chmod(folder.c_str(), 0555);
  Outcome run;
  const bool ran = marlpadUnprivileged(
      {"--script", write("s.txt", "open " + file + "\nsave " + target + "\n")}, &run);
  chmod(folder.c_str(), 0755);
  if (!ran) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(
      run.err.find("cannot write " + target + ": the folder " + folder + " takes no new file"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(fileBytes(target), "old text\n");
}

TEST_F(CliTest, SavingOntoALinkWritesTheFileItNamesAndKeepsTheLink) {
  const std::string file = write("in.bas", "new text\n");
  std::filesystem::create_directory(dir_->path() + "/real");
  const std::string target = dir_->path() + "/real/doc.bas";
  std::ofstream(target, std::ios::binary) << "old text\n";
  chmod(target.c_str(), 0640);
  const std::string link = dir_->path() + "/doc.bas";
  std::filesystem::create_symlink("real/doc.bas", link);
  const Outcome run =
      marlpad({"--script", write("s.txt", "open " + file + "\nsave " + link + "\n")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), "real/doc.bas");
  EXPECT_EQ(fileBytes(target), "new text\n");
  struct stat info {};
  stat(target.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its rights";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_->path() + "/real"),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file left";
}

TEST_F(CliTest, SettingsWithOldMacintoshLineEndsKeepTheirGroups) {
  const std::string settings = dir_->path() + "/marlpad.cfg";
  std::ofstream(settings, std::ios::binary) << "\r[Print]\rml=7\rmr=3\r\r[Keep]\rx=1\r";
  const Outcome run = marlpad({"--script", write("s.txt", "print-tabs\n")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fileBytes(settings), "\n[Keep]\nx=1\n\n[Print]\nml=7\nmr=3\n");
}

TEST_F(CliTest, SettingsThatAreNoFileDoNotBlockTheHost) {
  const std::string settings = dir_->path() + "/marlpad.cfg";
  // A FIFO with no writer blocks a plain open for reading, so a host that opened it that way would
  // hang before the script ran.
  ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
  const Outcome run = marlpad({"--script", write("s.txt", "print-tabs\n")});
  EXPECT_EQ(run.out, "0\tStart\t(active)\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("cannot read the settings"), std::string::npos) << run.err;
  struct stat info {};
  ASSERT_EQ(lstat(settings.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(CliTest, SettingsTheUserMayNotReadAreNotOverwritten) {
  // Saved at exit from what could not be read, they would lose every group.
  const std::string settings = dir_->path() + "/marlpad.cfg";
  std::ofstream(settings, std::ios::binary) << "\n[Print]\nml=10\n";
  chmod(settings.c_str(), 0200);  // the owner may write but not read
  if (geteuid() == 0 && chown(settings.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "chown";
  Outcome run;
  if (!marlpadUnprivileged({"--script", write("s.txt", "print-tabs\n")}, &run)) {
    GTEST_SKIP() << "cannot run as an unprivileged user here";
  }
  chmod(settings.c_str(), 0644);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("cannot read the settings"), std::string::npos) << run.err;
  EXPECT_EQ(fileBytes(settings), "\n[Print]\nml=10\n");
}

TEST_F(CliTest, SettingsOnAFullDiskStayWholeAndTheExitSaysSo) {
  // The host folder on a tmpfs of its own, filled up before the host runs; the results are
  // copied out before the namespace (and its tmpfs) ends.
  const std::string disk = dir_->path() + "/disk";
  std::filesystem::create_directory(disk);
  const std::string probe =
      "unshare -rm sh -c " + shellQuoted("mount -t tmpfs tmpfs " + shellQuoted(disk));
  if (std::system((probe + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "cannot mount a private tmpfs here";
  }
  const std::string old = "\n[Other]\nkept=yes\n\n[Print]\nml=10\n";
  write("old.cfg", old);
  const std::string script = write("s.txt", "print-tabs\n");
  const std::string shell =
      "set -e; mount -t tmpfs -o size=64k tmpfs " + shellQuoted(disk) + "; cd " +
      shellQuoted(disk) + "; mkdir plugins lang; cp " + shellQuoted(dir_->path()) +
      "/lang/* lang/; cp " + shellQuoted(dir_->path() + "/old.cfg") +
      " marlpad.cfg; dd if=/dev/zero of=filler bs=4k " + "2>/dev/null || true; set +e; " +
      shellQuoted(MARLPAD_EXE) + " --host-dir . --script " + shellQuoted(script) +
      " >/dev/null 2>" + shellQuoted(dir_->path() + "/err.txt") + "; echo $? >" +
      shellQuoted(dir_->path() + "/status.txt") + "; cp marlpad.cfg " +
      shellQuoted(dir_->path() + "/after.cfg") + "; ls -A >" +
      shellQuoted(dir_->path() + "/list.txt");
  ASSERT_EQ(std::system(("unshare -rm sh -c " + shellQuoted(shell)).c_str()), 0);
  EXPECT_EQ(fileBytes(dir_->path() + "/status.txt"), "1\n");
  EXPECT_NE(fileBytes(dir_->path() + "/err.txt").find("cannot save the settings"),
            std::string::npos);
  EXPECT_EQ(fileBytes(dir_->path() + "/after.cfg"), old);
  EXPECT_EQ(fileBytes(dir_->path() + "/list.txt"), "filler\nlang\nmarlpad.cfg\nplugins\n")
      << "no temporary file left";
}

TEST_F(CliTest, HelpPrintsTheUsageAndTheScriptCommands) {
  // No host starts: a host folder that does not exist does not matter.
  const Outcome run = marlpad::testing::runMarlpad(MARLPAD_EXE, dir_->path() + "/missing",
                                                   {"--help"}, dir_->path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("usage: marlpad [--host-dir DIR] [FILE...]\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\n       marlpad --help\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n  open FILE              open FILE in a new tab and make it active\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("\n  quit                   end the script here\n"), std::string::npos);
  EXPECT_EQ(run.out, marlpad(Words{"--help"}).out) << "the same with a host folder";
  // A wrong argument beside it still gives the usage on standard error.
  const Outcome wrong = marlpad(Words{"--help", "--bogus"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
}

TEST_F(CliTest, WrongArgumentsGiveUsage) {
  // In order: an unknown option, a missing key, a command without --save, an outline with extra
  // words, and --mode with a value that is refused.
  const Words cases[] = {{"--bogus"},
                         {"--command"},
                         {"--command", "plug_cuteof", "a.bas"},
                         {"--outline", "a.bas", "--save", "x"},
                         {"--mode", "2"}};
  for (const Words& arguments : cases) {
    const Outcome run = marlpad(arguments);
    EXPECT_EQ(run.status, 2) << arguments[0] << " (" << arguments.size() << " words)";
    EXPECT_NE(run.err.find("usage: marlpad"), std::string::npos) << arguments[0];
  }
}

}  // namespace
