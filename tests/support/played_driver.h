// played_driver.h: which real driver the toolkit stand-in plays in this run ("Win32" by
// default, "GTK" under MARLPAD_IUP_DRIVER=GTK), for the tests that hold on one driver only.
#ifndef TESTS_SUPPORT_PLAYED_DRIVER_H
#define TESTS_SUPPORT_PLAYED_DRIVER_H

#include <cstring>

#include <gtest/gtest.h>
#include <iup.h>

// True when the open toolkit's DRIVER reads `name`.
inline bool playedDriverIs(const char* name) {
  const char* driver = IupGetGlobal("DRIVER");
  return driver != nullptr && std::strcmp(driver, name) == 0;
}

// Skips the rest of the test unless the toolkit plays `name`; `why` says what holds only there.
#define SKIP_UNLESS_DRIVER(name, why)                                               \
  do {                                                                              \
    if (!playedDriverIs(name)) GTEST_SKIP() << "on the " name " driver only: " why; \
  } while (0)

#endif  // TESTS_SUPPORT_PLAYED_DRIVER_H
