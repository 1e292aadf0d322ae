// stencil_batch_test.cpp: the code-templates plug-in in the marlpad executable's batch mode, as a
// user meets it: a list file saved by a Windows editor (CR LF line ends) and an empty template.
//
// The plug-in keeps its store beside the running executable, so each test runs a copy of marlpad
// placed in a host folder of its own.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "host_test_support.h"
#include "marlpad_run.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class StencilBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::make_unique<marlpad::testing::TestHostDir>(std::vector<std::string>{"plug_stencil"});
    host_ = dir_->path();
    fs::copy_file(MARLPAD_EXE, host_ / "marlpad");
    fs::create_directories(folder());
  }

  fs::path folder() const { return host_ / "plugins" / "TEMPLATES"; }

  // Runs the copy with the script; its standard output.
  std::string run(const std::string& script, int* status) {
    writeFile(host_ / "run.script", script);
    const marlpad::testing::MarlpadRun run = marlpad::testing::runProgram(
        {(host_ / "marlpad").string(), "--script", "run.script"}, host_.string(), host_.string());
    *status = run.status;
    return run.out;
  }

  std::unique_ptr<marlpad::testing::TestHostDir> dir_;
  fs::path host_;
};

TEST_F(StencilBatchTest, ACrLfListAndAnEmptyTemplate) {
  writeFile(folder() / "full", "FULL ");
  writeFile(folder() / "empty", "");
  writeFile(folder() / "options_template.ini", "full\r\nempty\r\n");
  writeFile(host_ / "doc.bas", "x\n");
  int status = -1;
  const std::string out =
      run("open doc.bas\n"
          "caret 0\n"
          "key F11\n"
          "dialog Code templates\n"
          "double-click 2\n"  // the empty template: nothing to insert
          "print-document\n"
          "double-click 1\n"
          "print-document\n"
          "click Move down\n"  // saves the list, with LF line ends
          "quit\n",
          &status);
  ASSERT_EQ(status, 0) << fileBytes(host_ / "stderr.txt");
  EXPECT_EQ(out, "x\nFULL x\n");
  EXPECT_EQ(fileBytes(folder() / "options_template.ini"), "empty\nfull\n");
}

// The template editor is shown with IupShow, not as a modal dialog: a second Add that shows it
// again and lets the toolkit run its pending work leaves it to `dialog` and `click`.
TEST_F(StencilBatchTest, TwoAddsInOneManagerSession) {
  writeFile(folder() / "full", "FULL ");
  writeFile(folder() / "options_template.ini", "full\r\n");
  writeFile(host_ / "doc.bas", "x\n");
  int status = -1;
  run("open doc.bas\n"
      "key F11\n"
      "dialog Code templates\n"
      "click Add template\n"
      "dialog Add template\n"
      "click Cancel\n"
      "dialog Code templates\n"
      "click Add template\n"
      "dialog Add template\n"
      "click Cancel\n"
      "quit\n",
      &status);
  EXPECT_EQ(status, 0) << fileBytes(host_ / "stderr.txt");
}

}  // namespace
