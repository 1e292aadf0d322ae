// hardcopy_icon_pixels.cpp: the printer image drawn as a character grid over a small palette.
//
// A sheet stands above the slate body, a blue-grey light sits at the right, and a printed sheet
// with one line of text comes out of the dark paper slot.
#include "hardcopy_icon.h"

#include <cstdint>

namespace hardcopy {
namespace {

struct PaletteEntry {
  char symbol;
  std::uint8_t red, green, blue, alpha;
};

constexpr PaletteEntry kPalette[] = {
    {'.', 0, 0, 0, 0},          // transparent
    {'b', 112, 126, 150, 72},   // faint border of a sheet
    {'w', 250, 250, 250, 255},  // paper
    {'o', 28, 30, 38, 168},     // dark, partly transparent outline of the body
    {'t', 50, 54, 68, 255},     // the body's darker top edge
    {'s', 76, 82, 99, 255},     // slate body
    {'l', 96, 117, 148, 255},   // the light
    {'k', 18, 20, 26, 255},     // paper slot
    {'p', 164, 192, 236, 255},  // printed line of text
};

constexpr const char* kRows[kPrintIconSize] = {
    "................",  //
    "...bbbbbbbbbb...",  // sheet above the body
    "...bwwwwwwwwb...",  //
    "...bwwwwwwwwb...",  //
    "...bwwwwwwwwb...",  //
    "otttttttttttttto",  // body: top edge
    "osssssssssssssso",  //
    "osssssssssssllso",  // the light, columns 12-13
    "osssssssssssllso",  //
    "osssssssssssssso",  //
    "osskkkkkkkkkksso",  // paper slot
    "osswwwwwwwwwwsso",  // printed sheet coming out
    "ooowwwwwwwwwwooo",  //
    "...bwppppppwb...",  // its line of text
    "...bbbbbbbbbb...",  //
    "................",  //
};

std::array<unsigned char, kPrintIconBytes> drawIcon() {
  std::array<unsigned char, kPrintIconBytes> pixels{};
  for (int row = 0; row < kPrintIconSize; ++row) {
    for (int column = 0; column < kPrintIconSize; ++column) {
      const char symbol = kRows[row][column];
      for (const PaletteEntry& entry : kPalette) {
        if (entry.symbol != symbol) continue;
        unsigned char* pixel = &pixels[(row * kPrintIconSize + column) * 4];
        pixel[0] = entry.red;
        pixel[1] = entry.green;
        pixel[2] = entry.blue;
        pixel[3] = entry.alpha;
      }
    }
  }
  return pixels;
}

}  // namespace

const std::array<unsigned char, kPrintIconBytes>& printIconPixels() {
  static const std::array<unsigned char, kPrintIconBytes> pixels = drawIcon();
  return pixels;
}

}  // namespace hardcopy
