// cli_test.cpp: the marlpad executable in batch mode, as a user runs it: scripts over the
// example programs, the --command and --outline shortcuts, and the failures that must give a
// message and a non-zero status and write nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host_test_support.h"
#include "marlpad_run.h"
#include "text_tools.h"

namespace {

using Outcome = marlpad::testing::MarlpadRun;
using Words = std::vector<std::string>;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::make_unique<marlpad::testing::TestHostDir>(); }

  // Runs marlpad with a host folder of no plug-ins and the given arguments.
  Outcome marlpad(const Words& arguments) {
    return marlpad::testing::runMarlpad(MARLPAD_EXE, dir_->path(), arguments, dir_->path());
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
  const Outcome run = marlpad({"--script", script});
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
        marlpad({"--script", write("s.txt", "open " + c.file + "\nsave " + out + "\n")});
    EXPECT_EQ(script.status, 1) << c.file;
    EXPECT_NE(script.err.find("cannot open " + c.file + ": "), std::string::npos) << script.err;
    EXPECT_NE(script.err.find(c.message), std::string::npos) << script.err;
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
  EXPECT_EQ(readFile(file), "a  \nb\n");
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

TEST_F(CliTest, WrongArgumentsGiveUsage) {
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
