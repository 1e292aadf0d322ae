// spin_position.h: a spin text's control brought to the number its text shows.
//
// A spin text is a text with a spin control beside it. A VALUE set before map reaches the text
// alone: at map the control takes the position its limits give (SPINMIN), so its + and - buttons
// open enabled or disabled for a number the text does not show. SPINVALUE moves the control (and
// writes the text) on both drivers, and works only from map on.
#ifndef FRAME_SPIN_POSITION_H
#define FRAME_SPIN_POSITION_H

#include <iup.h>

namespace frame {

// Sets SPINVALUE to the integer the text shows (IupGetInt of VALUE). REQUIRES: spin is mapped.
void matchSpinToText(Ihandle* spin);

}  // namespace frame

#endif  // FRAME_SPIN_POSITION_H
