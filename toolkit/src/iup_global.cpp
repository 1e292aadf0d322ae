// Global attributes (IupSetGlobal keeps the pointer, IupSetStrGlobal a copy), the few that the
// driver computes on every read, and IupOpen/IupClose which set up and tear down the library.
#include <cstdlib>
#include <cstring>

#include "iup_driver.h"
#include "iup_object.h"

namespace {

struct iGlobals {
  std::map<std::string, iValue> table;
  bool open = false;
  bool utf8 = false;
  bool display = true;      // the virtual screen: there unless the driver unplugs it
  bool openFailed = false;  // the last IupOpen found no display
  bool gtk = false;         // playing the GTK driver (MARLPAD_IUP_DRIVER=GTK at IupOpen)
};

iGlobals& globals() {
  static iGlobals g;
  return g;
}

void iGlobalStore(const char* name, const char* value, bool copy) {
  auto& t = globals().table;
  if (!value) {
    t.erase(name);
    return;
  }
  iValue& slot = t[name];
  if (slot.copy && value == slot.copy.get()) return;  // its own copy again: keep it alive
  if (!copy) {
    slot.copy.reset();
    slot.ptr = value;
    return;
  }
  size_t n = std::strlen(value) + 1;
  std::unique_ptr<char[]> c(new char[n]);
  std::memcpy(c.get(), value, n);
  slot.copy = std::move(c);
  slot.ptr = slot.copy.get();
}

// Names the driver takes or computes; everything else is stored.
bool iGlobalTaken(const char* name, const char* value) {
  if (std::strcmp(name, "UTF8MODE") == 0) {
    globals().utf8 = iupStrBoolean(value);
    return true;
  }
  return std::strcmp(name, "SCREENSIZE") == 0 || std::strcmp(name, "SHIFTKEY") == 0 ||
         std::strcmp(name, "CONTROLKEY") == 0 || std::strcmp(name, "MODKEYSTATE") == 0;
}

}  // namespace

const char* iupGlobalGet(const char* name) {
  if (std::strcmp(name, "UTF8MODE") == 0) return iupBoolStr(globals().utf8);
  if (std::strcmp(name, "SCREENSIZE") == 0) return "1920x1080";
  if (std::strcmp(name, "SHIFTKEY") == 0 || std::strcmp(name, "CONTROLKEY") == 0) return "OFF";
  if (std::strcmp(name, "MODKEYSTATE") == 0) return "    ";
  if (std::strcmp(name, "VERSION") == 0) return "3.30";
  if (std::strcmp(name, "DRIVER") == 0) return globals().gtk ? "GTK" : "Win32";
  auto& t = globals().table;
  if (std::strcmp(name, "CURSORPOS") == 0) {
    auto it = t.find(name);
    return it == t.end() ? "0x0" : it->second.ptr;
  }
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second.ptr;
}

bool iupDriverGtk() {
  return globals().gtk;
}

bool iupInputCallbacksOn() {
  return iupStrBoolean(iupGlobalGet("INPUTCALLBACKS"));
}

void iupGlobalsReset() {
  globals().table.clear();
  globals().utf8 = false;
}

void IupSetGlobal(const char* name, const char* value) {
  if (!name || iGlobalTaken(name, value)) return;
  iGlobalStore(name, value, false);
}

void IupSetStrGlobal(const char* name, const char* value) {
  if (!name || iGlobalTaken(name, value)) return;
  iGlobalStore(name, value, true);
}

char* IupGetGlobal(const char* name) {
  return name ? const_cast<char*>(iupGlobalGet(name)) : nullptr;
}

int IupOpen(int* argc, char*** argv) {
  (void)argc;
  (void)argv;
  if (globals().open) return IUP_OPENED;
  // Without a display the real toolkit opens nothing and says so; a program that goes on
  // anyway would wait in its main loop forever, so here its next element or loop stops it.
  globals().openFailed = !globals().display;
  if (globals().openFailed) return IUP_ERROR;
  iupGlobalsReset();
  iupTimersReset();
  iupDriverReset();
  // The driver is chosen once per open, as a real program is linked with one of them.
  const char* driver = std::getenv("MARLPAD_IUP_DRIVER");
  globals().gtk = driver != nullptr && std::strcmp(driver, "GTK") == 0;
  globals().open = true;
  iupTreeOpen();
  return IUP_NOERROR;
}

void IupClose(void) {
  if (!globals().open) return;
  iupTimerStopAll();
  iupDestroyAll();
  iupTimersReset();
  iupGlobalsReset();
  iupScintillaReset();
  globals().open = false;
}

bool iupIsOpen() {
  return globals().open;
}

void iupCheckOpenSucceeded(const char* where) {
  if (globals().openFailed && !globals().open)
    iupMisuse("%s: called after IupOpen returned IUP_ERROR (no display)", where);
}

void IupDriverSetDisplay(int present) {
  globals().display = present != 0;
}
