// Tests of the outline window's destruction through the toolkit stand-in, without a host: the
// settings written from the last known place when the window's reads give nothing, the timer
// stopped, and nothing reopened afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <iup.h>

#include "file_bytes.h"
#include "outline_panel.h"

namespace outline {
namespace {

namespace fs = std::filesystem;

class OutlineWindowDestroy : public ::testing::Test {
 protected:
  void SetUp() override {
    IupOpen(nullptr, nullptr);
    loadOutlinePanel();
    dir_ = fs::temp_directory_path() / ("outline_window_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    unloadOutlinePanel();
    IupClose();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(OutlineWindowDestroy, NullPlaceReadsKeepTheLastKnownValues) {
  OutlinePanel& panel = outlinePanel();
  // A window whose "SCREENPOSITION" and "RASTERSIZE" read null, as while it is destroyed.
  Ihandle* window = IupUser();
  panel.outlineDialog = window;
  panel.refreshTimer = IupTimer();
  IupSetAttributes(panel.refreshTimer, "TIME=500,RUN=YES");
  panel.knownPosition = "-40,12";
  panel.knownSize = "410x620";
  panel.treeForeground = "0 0 0";
  panel.treeBackground = "255 255 255";
  panel.settingsPath = dir_ / "norvikOutline.cfg";
  panel.settingsPathFixed = true;

  EXPECT_EQ(saveOutlineSettings(window), IUP_DEFAULT);
  EXPECT_EQ(fileBytes(dir_ / "norvikOutline.cfg"), "-40,12\r\n410x620\r\n0 0 0\r\n255 255 255\r\n");
  EXPECT_EQ(panel.refreshTimer, nullptr);
  EXPECT_EQ(panel.outlineDialog, nullptr);
  EXPECT_EQ(panel.outlineTree, nullptr);

  // After that the button and the timer do nothing: there is no window to show.
  EXPECT_EQ(openOutline(nullptr), IUP_DEFAULT);
  EXPECT_EQ(panel.outlineDialog, nullptr);
  EXPECT_EQ(refreshTick(nullptr), IUP_DEFAULT);
  IupDestroy(window);
}

TEST_F(OutlineWindowDestroy, AnotherDialogsDestructionWritesNothing) {
  OutlinePanel& panel = outlinePanel();
  Ihandle* window = IupUser();
  Ihandle* other = IupUser();
  panel.outlineDialog = window;
  panel.settingsPath = dir_ / "norvikOutline.cfg";
  panel.settingsPathFixed = true;
  EXPECT_EQ(saveOutlineSettings(other), IUP_DEFAULT);
  EXPECT_FALSE(fs::exists(dir_ / "norvikOutline.cfg"));
  EXPECT_EQ(panel.outlineDialog, window);
  panel.outlineDialog = nullptr;
  IupDestroy(other);
  IupDestroy(window);
}

TEST_F(OutlineWindowDestroy, CallbacksAfterUnloadDoNothing) {
  unloadOutlinePanel();
  EXPECT_EQ(openOutline(nullptr), IUP_DEFAULT);
  EXPECT_EQ(refreshTick(nullptr), IUP_DEFAULT);
  EXPECT_EQ(goToNode(1), IUP_DEFAULT);
  EXPECT_EQ(cycleDetailMode(nullptr), IUP_DEFAULT);
  EXPECT_EQ(outlinePanel().outlineDialog, nullptr);
  loadOutlinePanel();
}

}  // namespace
}  // namespace outline
