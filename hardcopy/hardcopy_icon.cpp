// hardcopy_icon.cpp: registering the printer image with the toolkit.
#include <iup.h>

#include "hardcopy_icon.h"

namespace hardcopy {

void registerPrintIcon() {
  Ihandle* image = IupImageRGBA(kPrintIconSize, kPrintIconSize, printIconPixels().data());
  if (image != nullptr) IupSetHandle(kPrintIconName, image);
}

}  // namespace hardcopy
