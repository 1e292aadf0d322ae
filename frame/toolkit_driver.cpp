// toolkit_driver.cpp: windowsDriver.
#include "toolkit_driver.h"

#include <cstring>

#include <iup.h>

namespace frame {

// A null answer counts as not Windows; the comparison is exact, including case.
bool windowsDriver() {
  const char* driver = IupGetGlobal("DRIVER");
  return driver != nullptr && std::strcmp(driver, "Win") == 0;
}

}  // namespace frame
