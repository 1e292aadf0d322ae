// Tests of the outline's icon data: 35 images of 16 by 16 palette indices, each palette with its
// transparent entry, and detail-button pictures that agree with each other.
#include "outline_icons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace outline {
namespace {

int iconIndex(const char* name) {
  for (int i = 0; i < kIconCount; ++i) {
    if (std::strcmp(kOutlineIcons[i].name, name) == 0) return i;
  }
  return -1;
}

int transparentEntry(int icon) {
  for (int e = 0; e < 8; ++e) {
    if (std::strcmp(kOutlineIcons[icon].palette[e], "BGCOLOR") == 0) return e;
  }
  return -1;
}

TEST(OutlineIconData, ThirtyFiveDistinctNamesWithOneTransparentEntryEach) {
  std::set<std::string> names;
  for (int i = 0; i < kIconCount; ++i) {
    names.insert(kOutlineIcons[i].name);
    int transparent = 0;
    for (int e = 0; e < 8; ++e) {
      ASSERT_NE(kOutlineIcons[i].palette[e], nullptr) << kOutlineIcons[i].name << " entry " << e;
      transparent += std::strcmp(kOutlineIcons[i].palette[e], "BGCOLOR") == 0;
    }
    EXPECT_EQ(transparent, 1) << kOutlineIcons[i].name;
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kIconCount));
}

TEST(OutlineIconData, EveryImageIsSixteenRowsOfSixteenIndices) {
  for (int i = 0; i < kIconCount; ++i) {
    for (int y = 0; y < kIconSide; ++y) {
      const char* row = kIconPixels[i].rows[y];
      ASSERT_NE(row, nullptr) << kOutlineIcons[i].name << " row " << y;
      ASSERT_EQ(std::strlen(row), static_cast<std::size_t>(kIconSide))
          << kOutlineIcons[i].name << " row " << y;
      for (int x = 0; x < kIconSide; ++x) {
        EXPECT_TRUE(row[x] >= '0' && row[x] <= '7')
            << kOutlineIcons[i].name << " " << x << "," << y;
      }
    }
  }
}

// Each picture is drawn on its transparent entry (a picture on index 0 where the palette's
// transparent entry is another one would show a coloured box), and draws something visible.
TEST(OutlineIconData, PicturesStandOnTheTransparentEntry) {
  unsigned char bytes[kIconSide * kIconSide];
  for (int i = 0; i < kIconCount; ++i) {
    iconPixelBytes(i, bytes);
    const int transparent = transparentEntry(i);
    EXPECT_EQ(bytes[0], transparent) << kOutlineIcons[i].name;
    EXPECT_EQ(bytes[kIconSide * kIconSide - 1], transparent) << kOutlineIcons[i].name;
    std::set<int> used;
    for (unsigned char b : bytes) {
      if (b != transparent) used.insert(b);
    }
    EXPECT_GE(used.size(), 1u) << kOutlineIcons[i].name;
  }
}

// Colours that are given as black filler in a palette are not painted (where a palette's later
// entries are all "0 0 0", the picture uses only the entries before them).
TEST(OutlineIconData, SingleColourPicturesUseTheirColour) {
  unsigned char bytes[kIconSide * kIconSide];
  for (const char* name :
       {"nVK_Outline_p", "nVK_Outline_r", "nVK_Outline_nopr", "nVK_Outline_scope"}) {
    int i = iconIndex(name);
    ASSERT_GE(i, 0) << name;
    iconPixelBytes(i, bytes);
    for (unsigned char b : bytes)
      EXPECT_TRUE(b == 0 || b == 1) << name;
  }
}

// The detail pictures: blue P and green R in mode 0 (two colours), P alone and R alone in the
// same places, both in grey in mode 3 (the same shape as mode 0 in one colour).
TEST(OutlineIconData, DetailPicturesAgree) {
  unsigned char pr[256], p[256], r[256], nopr[256];
  iconPixelBytes(iconIndex("nVK_Outline_pr"), pr);
  iconPixelBytes(iconIndex("nVK_Outline_p"), p);
  iconPixelBytes(iconIndex("nVK_Outline_r"), r);
  iconPixelBytes(iconIndex("nVK_Outline_nopr"), nopr);
  int blue = 0, green = 0;
  for (int k = 0; k < 256; ++k) {
    EXPECT_FALSE(p[k] != 0 && r[k] != 0) << "P and R overlap at " << k;
    EXPECT_EQ(pr[k] == 1, p[k] == 1) << k;  // entry 1 of "pr" is the P's blue
    EXPECT_EQ(pr[k] == 2, r[k] == 1) << k;  // entry 2 of "pr" is the R's green
    EXPECT_EQ(nopr[k] != 0, pr[k] != 0) << k;
    blue += pr[k] == 1;
    green += pr[k] == 2;
  }
  EXPECT_GT(blue, 10);
  EXPECT_GT(green, 10);
}

}  // namespace
}  // namespace outline
