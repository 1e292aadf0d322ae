// toolkit_driver.h: which of the toolkit's drivers runs, for the few places where the plug-ins
// must size or steer a control differently because the Windows and GTK controls differ.
#ifndef FRAME_TOOLKIT_DRIVER_H
#define FRAME_TOOLKIT_DRIVER_H

namespace frame {

// True on the Windows driver (the global DRIVER reads "Win32"), which every plug-in was first
// made for; false on the others ("GTK", "Motif", "Haiku").
bool windowsDriver();

}  // namespace frame

#endif  // FRAME_TOOLKIT_DRIVER_H
