// hardcopy_icon.h: the toolbar image of the print plug-in, a 16 x 16 printer.
#ifndef HARDCOPY_HARDCOPY_ICON_H
#define HARDCOPY_HARDCOPY_ICON_H

#include <array>
#include <cstddef>

namespace hardcopy {

inline constexpr int kPrintIconSize = 16;
inline constexpr std::size_t kPrintIconBytes = kPrintIconSize * kPrintIconSize * 4;
inline constexpr const char* kPrintIconName = "printicon";

// The pixels: rows from the top, 4 bytes per pixel (red, green, blue, alpha).
const std::array<unsigned char, kPrintIconBytes>& printIconPixels();

// Builds the image with IupImageRGBA and registers it under the handle name "printicon",
// replacing any image of that name.
void registerPrintIcon();

}  // namespace hardcopy

#endif  // HARDCOPY_HARDCOPY_ICON_H
