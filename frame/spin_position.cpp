// spin_position.cpp: matchSpinToText.
#include "spin_position.h"

namespace frame {

void matchSpinToText(Ihandle* spin) {
  if (spin == nullptr) return;
  IupSetInt(spin, "SPINVALUE", IupGetInt(spin, "VALUE"));
}

}  // namespace frame
