// batch_test.cpp: the clean-up commands run by the marlpad executable's batch shortcut
//   marlpad --host-dir DIR --command KEY FILE [--select START:END] --save OUT
// on files, with the three plug-ins in the host folder: the saved bytes, and the refusals (an
// unknown key, a missing file, an OUT that cannot be written) that exit non-zero and write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "file_bytes.h"
#include "host_test_support.h"
#include "marlpad_run.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class BatchCommand : public ::testing::Test {
 protected:
  // Runs marlpad with the arguments and gives its exit status; stderr goes to errors_.
  int marlpad(const std::vector<std::string>& arguments) {
    const marlpad::testing::MarlpadRun run =
        marlpad::testing::runMarlpad(MARLPAD_EXE, host_.path(), arguments, work_.string());
    errors_ = run.err;
    return run.status;
  }

  marlpad::testing::TestHostDir host_{
      {"plug_squeeze_blanks", "plug_join_lines", "plug_strip_trail"}};
  fs::path work_ = fs::path(host_.path()) / "work";
  std::string errors_;

  void SetUp() override { fs::create_directories(work_); }
};

TEST_F(BatchCommand, EachCommandSavesTheTransformedBytes) {
  struct Row {
    const char* key;
    const char* input;
    const char* select;  // empty: the whole document
    const char* expected;
  };
  const Row rows[] = {
      {"plug_dupblanklines", "a\r\n\r\n\r\n\r\nb\n\n\n\n", "", "a\r\n\r\nb\n"},
      {"plug_cuteof", "x\r\ny\nz\r", "", "xyz"},
      // A file with lone CR line ends, as old Macintosh editors saved it.
      {"plug_cuteof", "a\rb\rc\r", "", "abc"},
      {"plug_dupblanklines", "a\r\r\r\r\rb\r", "", "a\r\rb\r"},
      {"plug_dupblanklines", "a\n\n\n\nb\r\n\r\n\r\nc\n", "", "a\n\nb\r\n\r\nc\n"},
      {"plug_cuttrailingspctab", "x  \r\ny\t\nz ", "", "x\r\ny\nz"},
      {"plug_cuttrailingspctab", "abc   def  ", "0:6", "abcdef  "},
      {"plug_cuteof", "1\n2\n3\n4", "2:5", "1\n23\n4"},
  };
  for (const Row& row : rows) {
    fs::path in = work_ / "in.bas";
    fs::path out = work_ / "out.bas";
    fs::remove(out);
    writeFile(in, row.input);
    std::vector<std::string> arguments = {"--command", row.key, in.string()};
    if (row.select[0] != '\0') {
      arguments.push_back("--select");
      arguments.push_back(row.select);
    }
    arguments.push_back("--save");
    arguments.push_back(out.string());
    EXPECT_EQ(marlpad(arguments), 0) << row.key << ": " << errors_;
    EXPECT_EQ(fileBytes(out), row.expected) << row.key;
    EXPECT_EQ(fileBytes(in), row.input) << row.key << ": the input file changed";
  }
}

// File names are taken as given: quotes, blanks and a dollar sign are part of the name.
TEST_F(BatchCommand, FileNamesWithQuotesAndBlanksArriveWhole) {
  const fs::path in = work_ / "it's a \"file\" $HOME.bas";
  const fs::path out = work_ / "out's.bas";
  writeFile(in, "x  \ny\t\n");
  EXPECT_EQ(marlpad({"--command", "plug_cuttrailingspctab", in.string(), "--save", out.string()}),
            0)
      << errors_;
  EXPECT_EQ(fileBytes(out), "x\ny\n");
}

TEST_F(BatchCommand, RefusalsExitNonZeroWithAMessageAndWriteNothing) {
  fs::path in = work_ / "in.bas";
  writeFile(in, "x  \n");
  struct Row {
    const char* what;
    std::string key;
    std::string file;
    std::string out;
  };
  const Row rows[] = {
      {"unknown key", "plug_no_such_command", in.string(), (work_ / "out1").string()},
      {"missing file", "plug_cuteof", (work_ / "missing.bas").string(), (work_ / "out2").string()},
      {"unwritable output", "plug_cuteof", in.string(), (work_ / "no" / "such" / "out").string()},
  };
  for (const Row& row : rows) {
    EXPECT_NE(marlpad({"--command", row.key, row.file, "--save", row.out}), 0) << row.what;
    EXPECT_FALSE(errors_.empty()) << row.what;
    EXPECT_FALSE(fs::exists(row.out)) << row.what;
  }
  EXPECT_EQ(fileBytes(in), "x  \n");
}

}  // namespace
