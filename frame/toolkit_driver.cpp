// toolkit_driver.cpp: windowsDriver.
#include "toolkit_driver.h"

#include <cstring>

#include <iup.h>

namespace frame {

bool windowsDriver() {
  // The Windows driver names itself "Win32"; the others "GTK", "Motif", "Haiku" ...
  const char* driver = IupGetGlobal("DRIVER");
  return driver != nullptr && std::strncmp(driver, "Win", 3) == 0;
}

}  // namespace frame
