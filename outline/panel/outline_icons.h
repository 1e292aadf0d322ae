// outline_icons.h: the outline's icon set, registered under handle names when the library loads.
//
// One image for the toolbar button and window, four for the detail button, one per kind of
// declaration with access variants. Everything else refers to the images by these names only.
#ifndef OUTLINE_PANEL_OUTLINE_ICONS_H
#define OUTLINE_PANEL_OUTLINE_ICONS_H

#include "outline_icon_pixels.h"

namespace outline {

struct OutlineIcon {
  const char* name;        // IUP handle name
  const char* palette[8];  // attributes "0".."7": "r g b" or "BGCOLOR"
};

// In registration order; kIconPixels holds the pixels in the same order.
extern const OutlineIcon kOutlineIcons[kIconCount];

// The 256 palette indices of icon `index`, row by row from the top left.
void iconPixelBytes(int index, unsigned char* bytes);

// Builds every image with IupImage, sets its eight palette entries and registers it with
// IupSetHandle under its name. Called once at library load.
void registerOutlineIcons();

}  // namespace outline

#endif  // OUTLINE_PANEL_OUTLINE_ICONS_H
