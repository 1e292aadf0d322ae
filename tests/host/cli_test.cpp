// cli_test.cpp: the marlpad executable in batch mode, as a user runs it: scripts over the
// example programs, the --command and --outline shortcuts, and the failures that must give a
// message and a non-zero status and write nothing.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host_test_support.h"
#include "text_tools.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<marlpad::testing::TestHostDir>(); }

  // Runs marlpad with a host folder of no plug-ins and the given arguments.
  Outcome marlpad(const std::string& arguments) {
    const std::string out = dir_->path() + "/stdout.txt";
    const std::string err = dir_->path() + "/stderr.txt";
    const std::string command = std::string(MARLPAD_EXE) + " --host-dir " + quoted(dir_->path()) +
                                " " + arguments + " >" + quoted(out) + " 2>" + quoted(err);
    const int raw = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
  }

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
  const Outcome run = marlpad("--script " + quoted(script));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(outShapes), readFile(shapes)) << "saved byte for byte";
  EXPECT_EQ(readFile(outMessy), marlpad::expandTabs(readFile(messy), 4));
  EXPECT_NE(readFile(messy).find('\t'), std::string::npos) << "the example holds tabs";
  EXPECT_EQ(run.out, readFile(messy) + "0\tStart\n1\tshapes.bas\n2\tmessy.bas\t(active)\n");
}

TEST_F(CliTest, MissingOrUnreadableFileGivesAMessageAndWritesNothing) {
  std::filesystem::create_directory(dir_->path() + "/folder.bas");
  const std::string out = dir_->path() + "/out.bas";
  const struct {
    std::string file;
    const char* message;
  } cases[] = {
      {dir_->path() + "/missing.bas", "No such file or directory"},
      {dir_->path() + "/folder.bas", "it is a folder"},
      {write("nul.bas", std::string("a\0b", 3)), "NUL byte"},
  };
  for (const auto& c : cases) {
    const Outcome script =
        marlpad("--script " + quoted(write("s.txt", "open " + c.file + "\nsave " + out + "\n")));
    EXPECT_EQ(script.status, 1) << c.file;
    EXPECT_NE(script.err.find("cannot open " + c.file + ": "), std::string::npos) << script.err;
    EXPECT_NE(script.err.find(c.message), std::string::npos) << script.err;
    const Outcome command =
        marlpad("--command plug_cuttrailingspctab " + quoted(c.file) + " --save " + quoted(out));
    EXPECT_EQ(command.status, 1) << c.file;
    EXPECT_NE(command.err.find(c.message), std::string::npos) << command.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.file;
    EXPECT_FALSE(std::filesystem::exists(dir_->path() + "/marlpad.cfg")) << "settings untouched";
  }
  if (geteuid() != 0) {  // root reads everything
    const std::string locked = write("locked.bas", "x");
    chmod(locked.c_str(), 0);
    const Outcome run =
        marlpad("--command plug_cuteof " + quoted(locked) + " --save " + quoted(out));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(CliTest, CommandShortcutRefusesUnknownKeysMissingItemsAndUnwritableOutput) {
  const std::string file = write("in.bas", "a  \nb\n");
  const std::string out = dir_->path() + "/out.bas";
  const struct {
    std::string arguments;
    const char* message;
  } cases[] = {
      {"--command plug_nosuchkey " + file + " --save " + out, "unknown caption key plug_nosuchkey"},
      // A known key, but no plug-in installed its item in this host folder.
      {"--command plug_cuttrailingspctab " + file + " --save " + out, "no menu item titled"},
  };
  for (const auto& c : cases) {
    const Outcome run = marlpad(c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  EXPECT_EQ(readFile(file), "a  \nb\n");
  // An output folder that does not exist.
  const Outcome run =
      marlpad("--script " +
              quoted(write("s.txt", "open " + file + "\nsave " + dir_->path() + "/no/out.bas\n")));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + dir_->path() + "/no/out.bas"), std::string::npos)
      << run.err;
}

TEST_F(CliTest, OutlineShortcutWithoutTheOutlinePluginShowsTheDocumentAndMenus) {
  const Outcome run = marlpad("--outline " + quoted(example("shapes.bas")));
  ASSERT_EQ(run.status, 0) << run.err;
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
  write("in.bas ", "b  \n");
  const std::string out = dir_->path() + "/out.bas";
  const std::string cases[] = {
      "--command plug_cuttrailingspctab " + quoted(file + " ") + " --save " + quoted(out),
      "--command plug_cuttrailingspctab " + quoted(file) + " --save " + quoted(out + " "),
      "--command plug_cuttrailingspctab " + quoted(file + "\nsave " + out) + " --save " +
          quoted(out),
      "--command " + quoted(" plug_cuteof") + " " + quoted(file) + " --save " + quoted(out),
      "--outline " + quoted(" " + file),
  };
  for (const std::string& arguments : cases) {
    const Outcome run = marlpad(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("to the batch script"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << arguments;
    EXPECT_FALSE(std::filesystem::exists(out)) << arguments;
    EXPECT_FALSE(std::filesystem::exists(out + " ")) << arguments;
  }
}

TEST_F(CliTest, WrongArgumentsGiveUsage) {
  for (const char* arguments : {"--bogus", "--command", "--command plug_cuteof a.bas",
                                "--outline a.bas --save x", "--mode 2"}) {
    const Outcome run = marlpad(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("usage: marlpad"), std::string::npos) << arguments;
  }
}

}  // namespace
