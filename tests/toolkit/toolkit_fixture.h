// The fixture every toolkit test uses: an open toolkit with the editor control registered, no
// popup handler, and nothing left over (IupClose destroys every element).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "iup.h"
#include "iup_config.h"
#include "iup_driver.h"
#include "iup_scintilla.h"

class Toolkit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(IupOpen(nullptr, nullptr), IUP_NOERROR);
    IupScintillaOpen();
    IupDriverSetPopupHandler(nullptr, nullptr);
  }
  void TearDown() override {
    IupDriverSetPopupHandler(nullptr, nullptr);
    IupClose();
  }
};

// An attribute as a std::string, with "(null)" for NULL, so that tables compare in one line.
inline std::string attr(Ihandle* ih, const char* name) {
  const char* v = IupGetAttribute(ih, name);
  return v ? v : "(null)";
}

inline std::string attrId(Ihandle* ih, const char* name, int id) {
  const char* v = IupGetAttributeId(ih, name, id);
  return v ? v : "(null)";
}

inline std::string str(const char* v) {
  return v ? v : "(null)";
}

// A callback with another signature, stored the way IUP stores it.
template <class F>
Icallback cb(F f) {
  return reinterpret_cast<Icallback>(reinterpret_cast<void (*)()>(f));
}
