// stencil_entry_test.cpp: the plug-in's entry points called directly, outside a host (refusals,
// the hot-key result), and the pixel rules of its four images.
#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <iup.h>
#include <iup_driver.h>

#include "frame/entry_points.h"
#include "frame/host_record.h"
#include "host_test_support.h"
#include "stencil_images.h"

namespace {

using stencil::kImageSide;

// Tests the plug-in in two ways: the image builders are called directly and their pixels read at
// chosen places, and the entry points are looked up in the loaded library and called with input
// they must refuse or ignore. The add, delete and edit images have three bytes per pixel and share
// the helpers below; the toolbar image adds an alpha byte and is read by a lambda of its own.
// Tests check an image's size before reading single pixels, since the reads have no bounds check.
struct Rgb {
  int r, g, b;
};

// Pixels lie row by row from the top, three bytes each: with a side of 16, the pixel at 2,1 starts
// at byte (16 + 2) * 3 = 54. Both coordinates must be below kImageSide.
Rgb rgbAt(const std::vector<unsigned char>& pixels, int x, int y) {
  const unsigned char* p = &pixels[(y * kImageSide + x) * 3];
  return {p[0], p[1], p[2]};
}

bool isBlack(Rgb c) {
  return c.r == 0 && c.g == 0 && c.b == 0;
}
bool isWhite(Rgb c) {
  return c.r == 255 && c.g == 255 && c.b == 255;
}

TEST(StencilImages, AddIsACentredPlusWithBarsFourPixelsThick) {
  std::vector<unsigned char> pixels = stencil::addImagePixels();
  ASSERT_EQ(pixels.size(), std::size_t(kImageSide * kImageSide * 3));
  for (int y = 0; y < kImageSide; ++y) {
    for (int x = 0; x < kImageSide; ++x) {
      // Columns and rows 6 to 9 make the four-pixel bars; with a side of 16 that leaves six pixels
      // on either side, 0 to 5 and 10 to 15.
      bool bar = (x >= 6 && x <= 9) || (y >= 6 && y <= 9);
      Rgb c = rgbAt(pixels, x, y);
      EXPECT_TRUE(bar ? isBlack(c) : isWhite(c)) << "pixel " << x << "," << y;
    }
  }
}

TEST(StencilImages, DeleteIsAThickDiagonalCross) {
  std::vector<unsigned char> pixels = stencil::deleteImagePixels();
  ASSERT_EQ(pixels.size(), std::size_t(kImageSide * kImageSide * 3));
  // Runs from 2 to 13, so the outermost two pixels at each end are left open, and i - 1 and i + 1
  // stay inside the image.
  for (int i = 2; i < 14; ++i) {
    EXPECT_TRUE(isBlack(rgbAt(pixels, i, i))) << "main diagonal " << i;
    EXPECT_TRUE(isBlack(rgbAt(pixels, i, 15 - i))) << "other diagonal " << i;
    // A black neighbour on either side in the same row is enough, so the test does not fix the
    // side to which the stroke is widened.
    EXPECT_TRUE(isBlack(rgbAt(pixels, i + 1, i)) || isBlack(rgbAt(pixels, i - 1, i)))
        << "thickness at " << i;
  }
  // One point in each of the four gaps between the arms, which a cross drawn too thick would fill.
  for (auto [x, y] : {std::pair{7, 1}, {1, 7}, {14, 7}, {7, 14}}) {
    EXPECT_TRUE(isWhite(rgbAt(pixels, x, y))) << "ground at " << x << "," << y;
  }
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    Rgb c{pixels[i], pixels[i + 1], pixels[i + 2]};
    EXPECT_TRUE(isBlack(c) || isWhite(c)) << "only black and white";
  }
}

TEST(StencilImages, EditIsADiagonalPencilWithGreyEdges) {
  std::vector<unsigned char> pixels = stencil::editImagePixels();
  ASSERT_EQ(pixels.size(), std::size_t(kImageSide * kImageSide * 3));
  int greys = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    EXPECT_TRUE(pixels[i] == pixels[i + 1] && pixels[i] == pixels[i + 2]) << "grey levels only";
    // Counts the levels strictly between black and white; at least nine such pixels are required
    // below.
    if (pixels[i] != 0 && pixels[i] != 255) ++greys;
  }
  EXPECT_GT(greys, 8);
  // Dark along the line from the upper right to the lower left; white in the other corners.
  EXPECT_TRUE(isBlack(rgbAt(pixels, 12, 3)));
  // The points 12,3 and 8,7 and 4,11 all have x + y = 15, the diagonal from upper right to lower
  // left.
  EXPECT_TRUE(isBlack(rgbAt(pixels, 8, 7)));
  // Near the lower end a grey is accepted as well, so this point is only required not to be white.
  EXPECT_FALSE(isWhite(rgbAt(pixels, 4, 11)));
  EXPECT_TRUE(isWhite(rgbAt(pixels, 0, 0)));
  EXPECT_TRUE(isWhite(rgbAt(pixels, 15, 15)));
}

TEST(StencilImages, ToolbarIsThreeSheetsWithRedLinesOnATransparentGround) {
  std::vector<unsigned char> pixels = stencil::toolbarImagePixels();
  ASSERT_EQ(pixels.size(), std::size_t(kImageSide * kImageSide * 4));
  // Returns the four bytes of one pixel: red, green, blue and then alpha at index 3.
  auto at = [&](int x, int y) { return &pixels[(y * kImageSide + x) * 4]; };
  int red = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    EXPECT_TRUE(pixels[i + 3] == 0 || pixels[i + 3] == 255) << "opaque or fully transparent";
    if (pixels[i + 3] == 255 && pixels[i] == 237 && pixels[i + 1] == 28 && pixels[i + 2] == 36) {
      ++red;
    }
  }
  EXPECT_GT(red, 0);
  // Outside the sheets: the upper right and lower left corners.
  EXPECT_EQ(at(15, 0)[3], 0);
  EXPECT_EQ(at(0, 15)[3], 0);
  // Black outlines of the back sheet's corner and the front sheet's corner.
  EXPECT_EQ(at(0, 0)[3], 255);
  EXPECT_EQ(at(0, 0)[0], 0);
  EXPECT_EQ(at(15, 15)[3], 255);
  EXPECT_EQ(at(15, 15)[0], 0);
  // The front sheet (from 6,6) carries four text lines: count the red rows inside it.
  int redRows = 0;
  // Columns and rows 7 to 14 are the inside of the front sheet, leaving out its outline at 6 and
  // 15.
  for (int y = 7; y < 15; ++y) {
    bool any = false;
    for (int x = 7; x < 15; ++x)
      any = any || (at(x, y)[0] == 237 && at(x, y)[3] == 255);
    // A row counts once however many red pixels it has, so the sum is the number of lines and not
    // their length.
    redRows += any ? 1 : 0;
  }
  EXPECT_EQ(redRows, 4);
}

// Loads the built plug-in afresh for each test and finds its two entry points by their exported
// names, as they are not linked into the test.
class StencilEntryPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    IupOpen(nullptr, nullptr);
    // RTLD_NOW resolves the functions the plug-in needs at load time, so a missing one fails here
    // and not in the middle of a test.
    module_ = dlopen(marlpad::testing::pluginPath("plug_stencil").c_str(), RTLD_NOW | RTLD_LOCAL);
    // A fatal failure here skips the test body, but TearDown still runs; that is why it checks
    // module_ for null.
    ASSERT_NE(module_, nullptr) << dlerror();
    init_ = reinterpret_cast<frame::InitPluginProc>(dlsym(module_, "INITPLUGINPROC"));
    hotKeys_ = reinterpret_cast<frame::HotkeysPluginProc>(dlsym(module_, "HOTKEYSPLUGINPROC"));
    ASSERT_NE(init_, nullptr);
    ASSERT_NE(hotKeys_, nullptr);
  }
  void TearDown() override {
    // IUP is closed while the plug-in's code is still loaded, so that a callback run during
    // closing cannot lead into an unloaded library.
    IupClose();
    if (module_ != nullptr) dlclose(module_);
  }

  void* module_ = nullptr;
  frame::InitPluginProc init_ = nullptr;
  frame::HotkeysPluginProc hotKeys_ = nullptr;
};

TEST_F(StencilEntryPoints, RefusesANullRecordOrAMissingToolbarAndBuildsNothing) {
  EXPECT_EQ(init_(nullptr, 0, 0, 0), 0);
  // The buffer has the full size of a host record, so the plug-in can read any field and finds
  // zero there; the record itself is present but has no toolbar.
  std::vector<unsigned char> record(frame::kHostRecordSize, 0);  // every field null
  // Counted just before the second call, so an element left behind by that refusal would change
  // the number.
  int elements = IupDriverElementCount();
  EXPECT_EQ(init_(reinterpret_cast<frame::HostRecord*>(record.data()), 0, 0, 0), 0);
  EXPECT_EQ(IupDriverElementCount(), elements);
  for (const char* image : {"template_add", "template_edit", "template_del", "template_toolbar"}) {
    // Looked up after both calls, so neither refusal may have registered an image name.
    EXPECT_EQ(IupGetHandle(image), nullptr) << image;
  }
}

TEST_F(StencilEntryPoints, TheHotKeyProcedureAnswersOneForEveryKey) {
  int dialogs = IupDriverDialogCount();
  // Zero, a letter, the neighbours of F11 and a negative value show that the answer does not
  // depend on the key.
  for (std::int32_t key : {0, int('a'), K_F10, K_F11, K_F12, -1}) {
    EXPECT_EQ(hotKeys_(key), 1) << "key " << key;
  }
  // Not installed: F11 has no manager to open.
  EXPECT_EQ(IupDriverDialogCount(), dialogs);
}

}  // namespace
