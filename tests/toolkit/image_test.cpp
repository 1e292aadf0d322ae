// Images: the pixels are copied at creation (zeros for NULL), sizes and channels read back,
// and the palette rule of 1-byte images.
#include <cstring>

#include "toolkit_fixture.h"

namespace {

using Images = Toolkit;

TEST_F(Images, PixelsAreCopied) {
  unsigned char px[2 * 3 * 3];
  for (unsigned i = 0; i < sizeof px; ++i)
    px[i] = static_cast<unsigned char>(i + 1);
  Ihandle* img = IupImageRGB(2, 3, px);
  std::memset(px, 0, sizeof px);
  const unsigned char* copy = IupDriverImagePixels(img);
  ASSERT_NE(copy, nullptr);
  for (unsigned i = 0; i < sizeof px; ++i)
    EXPECT_EQ(copy[i], i + 1) << i;
  EXPECT_EQ(attr(img, "WIDTH"), "2");
  EXPECT_EQ(attr(img, "HEIGHT"), "3");
  EXPECT_EQ(attr(img, "BPP"), "24");
  EXPECT_EQ(attr(img, "CHANNELS"), "3");
  EXPECT_EQ(attr(img, "RASTERSIZE"), "2x3");
  Ihandle* zero = IupImageRGBA(4, 4, nullptr);
  EXPECT_EQ(attr(zero, "BPP"), "32");
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(IupDriverImagePixels(zero)[i], 0) << i;
  EXPECT_EQ(attr(IupImage(1, 1, nullptr), "BPP"), "8");
}

TEST_F(Images, PaletteRules) {
  Ihandle* img = IupImage(2, 2, nullptr);
  IupSetAttribute(img, "1", "10 20 30");
  IupSetAttribute(img, "2", "#FF8000");
  IupSetAttribute(img, "3", "BGCOLOR");
  IupSetAttribute(img, "4", "300 0 0");  // invalid: the default colour of entry 4
  IupSetAttribute(img, "5", "bgcolor");  // case-sensitive: invalid
  IupSetAttribute(img, "16", "1 1 1");
  IupSetAttribute(img, "18", "2 2 2");  // after the gap at 17: not in the palette
  struct Row {
    int index;
    int defined;
    int r, g, b, a;
  } rows[] = {{0, 1, 0, 0, 0, 255},        {1, 1, 10, 20, 30, 255}, {2, 1, 255, 128, 0, 255},
              {3, 1, 0, 0, 0, 0},          {4, 1, 0, 0, 128, 255},  {5, 1, 128, 0, 128, 255},
              {15, 1, 255, 255, 255, 255}, {16, 1, 1, 1, 1, 255},   {17, 0, 0, 0, 0, 0},
              {18, 0, 0, 0, 0, 0}};
  for (const Row& r : rows) {
    unsigned char cr = 0, cg = 0, cb = 0, ca = 0;
    EXPECT_EQ(IupDriverImageColor(img, r.index, &cr, &cg, &cb, &ca), r.defined) << r.index;
    if (!r.defined) continue;
    EXPECT_EQ(cr, r.r) << r.index;
    EXPECT_EQ(cg, r.g) << r.index;
    EXPECT_EQ(cb, r.b) << r.index;
    EXPECT_EQ(ca, r.a) << r.index;
  }
  EXPECT_EQ(attr(img, "1"), "10 20 30");  // the attribute itself reads back as set
}

}  // namespace
