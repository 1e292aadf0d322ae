// stencil_images.cpp: the plug-in's images, drawn by small rules instead of stored pixel tables.
#include "stencil_images.h"

#include <cmath>
#include <cstdlib>

#include <iup.h>

namespace stencil {
namespace {

// An RGB image whose pixel (x, y) has the grey level that shade gives (0 black, 255 white).
template <typename Shade>
std::vector<unsigned char> greyImage(Shade shade) {
  std::vector<unsigned char> pixels;
  pixels.reserve(kImageSide * kImageSide * 3);
  for (int y = 0; y < kImageSide; ++y) {
    for (int x = 0; x < kImageSide; ++x) {
      unsigned char level = shade(x, y);
      pixels.insert(pixels.end(), {level, level, level});
    }
  }
  return pixels;
}

}  // namespace

std::vector<unsigned char> addImagePixels() {
  // Both bars four pixels thick and centred: rows and columns 6 to 9.
  return greyImage([](int x, int y) -> unsigned char {
    bool bar = (x >= 6 && x <= 9) || (y >= 6 && y <= 9);
    return bar ? 0 : 255;
  });
}

std::vector<unsigned char> deleteImagePixels() {
  // Three pixels across each diagonal, one pixel of white margin.
  return greyImage([](int x, int y) -> unsigned char {
    if (x < 1 || x > 14 || y < 1 || y > 14) return 255;
    bool stroke = std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1;
    return stroke ? 0 : 255;
  });
}

std::vector<unsigned char> editImagePixels() {
  // A pencil along the line from the upper right to the lower left: a dark core, grey edges from
  // the distance to that line, and a tip that narrows towards the lower left.
  return greyImage([](int x, int y) -> unsigned char {
    double along = (x - y + 15) / 2.0;  // 0 at the lower left, 15 at the upper right
    if (along < 1 || along > 14.5) return 255;
    double distance = std::abs(x + y - 15) / std::sqrt(2.0);
    double width = along < 4 ? 0.4 * along : 1.6;  // the tip
    if (distance <= width * 0.6) return 0;
    if (distance <= width) return 96;
    if (distance <= width + 0.7) return 192;
    return 255;
  });
}

std::vector<unsigned char> toolbarImagePixels() {
  std::vector<unsigned char> pixels(kImageSide * kImageSide * 4, 0);  // all transparent
  auto put = [&](int x, int y, const unsigned char* rgb) {
    unsigned char* p = &pixels[(y * kImageSide + x) * 4];
    p[0] = rgb[0];
    p[1] = rgb[1];
    p[2] = rgb[2];
    p[3] = 255;
  };
  constexpr unsigned char kRed[3] = {237, 28, 36};
  constexpr unsigned char kBlack[3] = {0, 0, 0};
  constexpr unsigned char kWhite[3] = {255, 255, 255};
  // Sheets of 10 x 10 pixels stepping by three pixels, drawn back to front; the back ones show
  // one text line above the sheet in front, the front one four.
  for (int sheet = 0; sheet < 3; ++sheet) {
    int left = sheet * 3;
    int top = sheet * 3;
    for (int y = top; y < top + 10; ++y) {
      for (int x = left; x < left + 10; ++x) {
        bool edge = x == left || x == left + 9 || y == top || y == top + 9;
        put(x, y, edge ? kBlack : kWhite);
      }
    }
    int lines = sheet == 2 ? 4 : 1;
    for (int line = 0; line < lines; ++line) {
      int y = top + 2 + line * 2;
      int length = (line % 2 == 0) ? 6 : 4;
      for (int x = left + 2; x < left + 2 + length; ++x)
        put(x, y, kRed);
    }
  }
  return pixels;
}

void registerTemplateImages() {
  // The pixel buffers live as long as the library, whether or not the toolkit copies them.
  static std::vector<unsigned char> add, edit, del, toolbar;
  add = addImagePixels();
  edit = editImagePixels();
  del = deleteImagePixels();
  toolbar = toolbarImagePixels();
  IupSetHandle("template_add", IupImageRGB(kImageSide, kImageSide, add.data()));
  IupSetHandle("template_edit", IupImageRGB(kImageSide, kImageSide, edit.data()));
  IupSetHandle("template_del", IupImageRGB(kImageSide, kImageSide, del.data()));
  IupSetHandle("template_toolbar", IupImageRGBA(kImageSide, kImageSide, toolbar.data()));
}

}  // namespace stencil
