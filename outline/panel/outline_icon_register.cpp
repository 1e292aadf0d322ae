// outline_icon_register.cpp: hands the outline's icons to the toolkit under their handle names.
//
// Runs once at library load; the images stay registered for the life of the process.
#include <iup.h>

#include "outline_icons.h"

namespace outline {

void registerOutlineIcons() {
  static const char* const kEntryNames[8] = {"0", "1", "2", "3", "4", "5", "6", "7"};
  unsigned char bytes[kIconSide * kIconSide];
  for (int i = 0; i < kIconCount; ++i) {
    iconPixelBytes(i, bytes);  // IupImage copies the pixels
    Ihandle* image = IupImage(kIconSide, kIconSide, bytes);
    if (image == nullptr) continue;
    for (int entry = 0; entry < 8; ++entry) {
      IupSetAttribute(image, kEntryNames[entry], kOutlineIcons[i].palette[entry]);  // literals
    }
    IupSetHandle(kOutlineIcons[i].name, image);
  }
}

}  // namespace outline
