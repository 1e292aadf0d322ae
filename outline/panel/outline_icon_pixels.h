// outline_icon_pixels.h: the pixel rows of the outline's icons, kept apart from their palettes.
//
// Each icon is 16 rows of 16 digits; a digit is the pixel's palette index (0..7).
#ifndef OUTLINE_PANEL_OUTLINE_ICON_PIXELS_H
#define OUTLINE_PANEL_OUTLINE_ICON_PIXELS_H

namespace outline {

inline constexpr int kIconCount = 35;
inline constexpr int kIconSide = 16;

struct IconPixels {
  const char* rows[kIconSide];  // top row first; each row kIconSide digits '0'..'7'
};

// In the order of kOutlineIcons (outline_icons.h).
extern const IconPixels kIconPixels[kIconCount];

}  // namespace outline

#endif  // OUTLINE_PANEL_OUTLINE_ICON_PIXELS_H
