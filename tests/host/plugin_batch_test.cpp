// plugin_batch_test.cpp: the marlpad executable with the real plug-ins in its plugins folder:
// the outline of an example program (the README's main command) and the clean-up commands run
// by the --command shortcut on a file, checked against what each command promises.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "host_test_support.h"
#include "marlpad_run.h"

namespace {

using Outcome = marlpad::testing::MarlpadRun;

// Empty parts between two separators are kept, but a separator at the very end adds no empty last
// part: with a comma, "a,,b" gives three parts, "a," gives one and an empty text none. So program
// output that ends in a line feed yields no extra line.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    parts.push_back(part);
  return parts;
}

// Each line without the spaces and tabs at its end.
std::string stripModel(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  // The bound is inclusive so that a text ending in LF gets a last pass with start equal to the
  // size; that pass adds an empty piece and leaves the loop through last.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string line = text.substr(start, end - start);
    // For a line of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line is erased. A carriage return counts as text here: blanks in front of a CR LF
    // would stay.
    line.erase(line.find_last_not_of(" \t") + 1);
    out += line;
    if (last) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// GoogleTest builds a new fixture for each test, so files that one test leaves in the folder
// cannot reach another.
class PluginBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<marlpad::testing::TestHostDir>(std::vector<std::string>{
        "norvikOutline", "plug_squeeze_blanks", "plug_join_lines", "plug_strip_trail"});
  }

  // Repeated runs within one test share dir_, so a later run finds the files of an earlier one,
  // such as out.bas, which the clean-up test overwrites.
  Outcome marlpad(const std::vector<std::string>& arguments) {
    return marlpad::testing::runMarlpad(MARLPAD_EXE, dir_->path(), arguments, dir_->path());
  }

  std::string example(const std::string& name) {
    return marlpad::testing::examplesDir() + "/" + name;
  }

  // Held by pointer because the folder is made in SetUp, after the fixture's own construction; it
  // goes away with the fixture.
  std::unique_ptr<marlpad::testing::TestHostDir> dir_;
};

TEST_F(PluginBatchTest, OutlineShortcutPrintsTheTreeInEveryDetailMode) {
  std::vector<std::vector<std::string>> modes;
  for (const char* mode : {"0", "1", "2", "3"}) {
    const Outcome run = marlpad({"--outline", example("shapes.bas"), "--mode", mode});
    ASSERT_EQ(run.status, 0) << run.err;
    modes.push_back(split(run.out, '\n'));
  }
  const std::vector<std::string>& lines = modes[0];
  // Stops here on a short outline, since lines[0] is read next and the checks in the loop would
  // pass over an empty list.
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "0\tbranch\t\t\tshapes.bas") << "the root is titled by the tab";
  // The root counts as depth 0, so the first line below it must have depth 1. After that the depth
  // may rise by one at a time but fall by several levels at once.
  int previousDepth = 0;
  bool sawNamespace = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = split(lines[i], '\t');
    // A line with an empty title would split into four parts, because split drops an empty last
    // one; the check also covers the indexing up to fields[4].
    ASSERT_EQ(fields.size(), 5u) << lines[i];
    const int depth = std::stoi(fields[0]);
    EXPECT_GE(depth, 1) << lines[i];
    EXPECT_LE(depth, previousDepth + 1) << "display order: a node follows its parent";
    previousDepth = depth;
    EXPECT_TRUE(fields[1] == "branch" || fields[1] == "leaf") << lines[i];
    EXPECT_EQ(fields[2].rfind("nVK_Outline_", 0), 0u) << lines[i];
    EXPECT_NE(fields[4].find("  ...["), std::string::npos) << lines[i];
    if (fields[2] == "nVK_Outline_namespace" && fields[4].rfind("Geometry", 0) == 0) {
      sawNamespace = true;
    }
  }
  EXPECT_TRUE(sawNamespace);
  // The detail modes change titles only, and mode 3 shows neither parameters nor result types.
  for (std::size_t mode = 1; mode < 4; ++mode) {
    // Equal line counts are needed before modes[mode][i] may be read with an index taken from mode
    // 0.
    ASSERT_EQ(modes[mode].size(), lines.size()) << mode;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto a = split(lines[i], '\t');
      const auto b = split(modes[mode][i], '\t');
      // The first four fields must agree between modes; the fifth, the title, is left out because
      // it is what a mode may change.
      EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 4),
                std::vector<std::string>(b.begin(), b.begin() + 4))
          << lines[i];
    }
  }
  // Without this the comparison above would also pass if the mode argument had no effect.
  EXPECT_NE(modes[0], modes[3]);
  for (const std::string& line : modes[3]) {
    EXPECT_EQ(line.find(" : "), std::string::npos) << line;
  }
}

// Under a limit of the address space, a document too large to outline in what is left gives a
// message instead of an outline: on standard error in batch mode, with status 1, never an empty
// tree with status 0 (nor an exception out of the plug-in). A small document outlines as ever
// under the same limit.
TEST_F(PluginBatchTest, ADocumentTooLargeToOutlineSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  const std::vector<std::string> limited = {"prlimit", "--as=314572800", "--"};
  std::string large;
  for (int i = 0; large.size() < (std::size_t{50} << 20); ++i) {
    large += "sub procedure" + std::to_string(i) + "()\n  dim a as integer\nend sub\n";
  }
  const std::string path = dir_->path() + "/large.bas";
  std::ofstream(path, std::ios::binary) << large;
  large = std::string();
  const std::string small = dir_->path() + "/small.bas";
  std::ofstream(small, std::ios::binary) << "sub alone()\nend sub\n";
  const Outcome smallRun = marlpad::testing::runMarlpad(
      MARLPAD_EXE, dir_->path(), {"--outline", small}, dir_->path(), limited);
  if (smallRun.status != 0 && smallRun.err.find("prlimit") != std::string::npos) {
    GTEST_SKIP() << "the address space cannot be limited here: " << smallRun.err;
  }
  ASSERT_EQ(smallRun.status, 0) << smallRun.err;
  EXPECT_NE(smallRun.out.find("alone"), std::string::npos) << smallRun.out;

  const Outcome run = marlpad::testing::runMarlpad(MARLPAD_EXE, dir_->path(), {"--outline", path},
                                                   dir_->path(), limited);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("marlpad: --outline: The document could not be outlined"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("procedure"), std::string::npos);
#endif
}

// A UTF-8 byte-order mark before the first line hides none of its declarations, with either
// line end.
TEST_F(PluginBatchTest, AByteOrderMarkHidesNoDeclaration) {
  for (const char* lineEnd : {"\n", "\r\n"}) {
    const std::string path = dir_->path() + "/marked.bas";
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF"
                                          << "sub first()" << lineEnd << "end sub" << lineEnd
                                          << "sub second()" << lineEnd << "end sub" << lineEnd;
    const Outcome run = marlpad({"--outline", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = split(run.out, '\n');
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(split(lines[1], '\t')[4], "first()  ...[1]");
    EXPECT_EQ(split(lines[2], '\t')[4], "second()  ...[3]");
  }
}

TEST_F(PluginBatchTest, OutlineSettingsThatAreNoFileCountAsAbsent) {
  // A folder or a FIFO where the settings file belongs: the window opens with the defaults, at
  // once, and the entry is left as it was.
  const std::string settings = dir_->pluginsDir() + "/norvikOutline.cfg";
  // The make step captures the settings path and so needs std::function; the still checks capture
  // nothing and convert to plain function pointers.
  const struct {
    const char* label;
    std::function<void()> make;
    bool (*still)(const std::filesystem::path&);
  } rows[] = {
      {"folder", [&] { std::filesystem::create_directory(settings); },
       [](const std::filesystem::path& p) { return std::filesystem::is_directory(p); }},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0); },
       [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    row.make();
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a run that waited for one would hang instead of reaching the checks.
    const Outcome run = marlpad({"--outline", example("shapes.bas")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("0\tbranch\t\t\tshapes.bas\n", 0), 0u) << run.out;
    EXPECT_TRUE(row.still(settings));
    // Frees the path for the next row: mkfifo fails when the name is already taken.
    std::filesystem::remove(settings);
  }
}

TEST_F(PluginBatchTest, AStaleNewFileLinkBesideTheOutlineSettingsIsNotFollowed) {
  const std::string settings = dir_->pluginsDir() + "/norvikOutline.cfg";
  const std::string victim = dir_->path() + "/victim.txt";
  std::ofstream(victim, std::ios::binary) << "precious";
  // LF line ends, so that the rewrite (CR LF) shows.
  std::ofstream(settings, std::ios::binary) << "10,20\n300x400\n1 2 3\n4 5 6\n";
  std::filesystem::create_symlink(victim, settings + ".new");
  const Outcome run = marlpad({"--outline", example("shapes.bas")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fileBytes(victim), "precious");
  EXPECT_TRUE(std::filesystem::is_symlink(settings + ".new"));
  EXPECT_FALSE(std::filesystem::is_symlink(settings));
  const std::string written = fileBytes(settings);
  EXPECT_EQ(written, "10,20\r\n300x400\r\n1 2 3\r\n4 5 6\r\n");
}

TEST_F(PluginBatchTest, CommandShortcutRunsEachCleanUpOnAFile) {
  const std::string input = example("messy.bas");
  const std::string original = fileBytes(input);
  ASSERT_NE(original.find(" \n"), std::string::npos) << "the example has trailing blanks";
  ASSERT_NE(original.find("\n\n\n"), std::string::npos) << "and runs of blank lines";
  const std::string out = dir_->path() + "/out.bas";

  Outcome run = marlpad({"--command", "plug_cuttrailingspctab", input, "--save", out});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fileBytes(out), stripModel(original));

  run = marlpad({"--command", "plug_dupblanklines", input, "--save", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string squeezed = fileBytes(out);
  EXPECT_EQ(squeezed.find("\n\n\n"), std::string::npos);
  EXPECT_LT(squeezed.size(), original.size());

  run = marlpad({"--command", "plug_cuteof", input, "--save", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string joined = fileBytes(out);
  EXPECT_EQ(joined.find('\n'), std::string::npos);
  EXPECT_EQ(joined.find('\r'), std::string::npos);

  // With a selection of whole lines, only those lines change.
  const std::size_t cut = original.find("end sub");
  ASSERT_NE(cut, std::string::npos);
  run = marlpad({"--command", "plug_cuttrailingspctab", input, "--select",
                 "0:" + std::to_string(cut), "--save", out});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fileBytes(out), stripModel(original.substr(0, cut)) + original.substr(cut));
  EXPECT_EQ(fileBytes(input), original) << "the input file is never written";

  // The command ran, but its output cannot be written: a message, status 1, no file.
  const std::string unwritable = dir_->path() + "/no/such/folder/out.bas";
  run = marlpad({"--command", "plug_cuteof", input, "--save", unwritable});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + unwritable), std::string::npos) << run.err;
  EXPECT_FALSE(std::ifstream(unwritable).good());
}

}  // namespace
