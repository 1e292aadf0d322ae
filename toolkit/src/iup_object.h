// Internal model of the toolkit stand-in: elements, their classes and attribute tables, and the
// helpers every element file uses. Prefixes: Iup = public API, iup = shared inside the library,
// i = local to one file.
#pragma once

#include <cstdarg>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "iup.h"

// ---- Attribute flags: one line of meaning each ----
enum : unsigned {
  IUPAF_INHERIT = 1u << 0,        // read through the parents when the element has no own value
  IUPAF_NOT_MAPPED = 1u << 1,     // the handlers work before map (else the value is only stored)
  IUPAF_HAS_ID = 1u << 2,         // an id attribute: "NAME<id>", the bare name is IUP_INVALID_ID
  IUPAF_READONLY = 1u << 3,       // sets are ignored
  IUPAF_WRITEONLY = 1u << 4,      // reads give NULL
  IUPAF_DROP_UNMAPPED = 1u << 5,  // an action: before map it is dropped, neither run nor stored
  IUPAF_NO_STRING = 1u << 6       // a pointer value: the copying setters leave it alone
};

// A setter's result says what happens to the value afterwards (as IUP's class handlers do).
enum : int {
  IUP_SET_NOSTORE = 0,  // handled, not stored
  IUP_SET_STORE = 1,    // also stored in the table
  IUP_SET_POINTER = -1  // a pointer value: stored only by IupSetAttribute, never copied
};

using iAttribGetter = char* (*)(Ihandle* ih, int id);
using iAttribSetter = int (*)(Ihandle* ih, int id, const char* value);

struct iAttribDef {
  const char* name;
  iAttribGetter get;
  iAttribSetter set;
  const char* def;  // registered default, read when nothing is stored
  unsigned flags;
};

enum class iChildRule { none, one, many };

// One registration per element class, made once by the class's own function (iLabelClass,
// iupDialogClass, ...) in the file of that element.
struct iClass {
  iClass(const char* n, iChildRule c) : name(n), children(c) {}
  const char* name;     // IupGetClassName
  iChildRule children;  // how many children IupAppend accepts
  bool isDialog = false;
  bool isMenuType = false;                 // kept by IupMenu: item, submenu, separator, menu
  void (*map)(Ihandle* ih) = nullptr;      // after the stored attributes were replayed
  void (*destroy)(Ihandle* ih) = nullptr;  // release the class data
  bool (*acceptChild)(Ihandle* ih, Ihandle* child) = nullptr;
  std::unordered_map<std::string, iAttribDef> attribs;
  bool hasIdAttribs = false;

  void add(const char* n, iAttribGetter g, iAttribSetter s, const char* d, unsigned f) {
    attribs[n] = iAttribDef{n, g, s, d, f};
    if (f & IUPAF_HAS_ID) hasIdAttribs = true;
  }
};

// A stored attribute value: either the caller's pointer (IupSetAttribute) or a private copy.
struct iValue {
  const char* ptr = nullptr;
  std::unique_ptr<char[]> copy;
};

// Class-specific state; each element file derives its own.
struct iData {
  virtual ~iData() = default;
};

struct Ihandle_ {
  const iClass* cls = nullptr;
  std::map<std::string, iValue> attribs;
  std::map<std::string, Icallback> callbacks;
  Ihandle* parent = nullptr;
  std::vector<Ihandle*> children;
  bool mapped = false;
  bool visible = false;    // dialogs only: shown on the (virtual) screen
  std::string handleName;  // the last name given with IupSetHandle
  std::unique_ptr<iData> data;
  unsigned long serial = 0;    // creation order
  unsigned long removals = 0;  // table entries removed so far: a cached scan of the table is
                               // still good while no entry went away
};

// ---- Elements and classes (iup_object.cpp) ----
Ihandle* iupCreate(const iClass* cls, const char* where = __builtin_FUNCTION());
bool iupIsAlive(const Ihandle* ih);
// Checks a handle given to a public call (`where` names it in the message). NULL is quiet. A
// handle that IupDestroy released stops the program in every build: the real toolkit would
// read freed memory. Any other pointer that is not an element asserts in debug builds and is
// refused quietly in release.
bool iupCheck(const Ihandle* ih, const char* where = __builtin_FUNCTION());
// A call pattern that is undefined on the real toolkit: prints "iup: misuse: <message>" to
// stderr and aborts, in every build.
[[noreturn]] void iupMisuse(const char* fmt, ...);
template <class T>
T* iupData(Ihandle* ih) {
  return static_cast<T*>(ih->data.get());
}
void iupAddCommonAttribs(iClass& c);
void iupAddChildren(Ihandle* ih, Ihandle* const* children);
void iupAddChildrenV(Ihandle* ih, Ihandle* first, va_list args);
int iupSetRasterSize(Ihandle* ih, const char* value);       // the RASTERSIZE setter
const std::map<unsigned long, Ihandle*>& iupAllElements();  // by creation order
void iupDestroyAll();
int iupElementCount();
bool iupIsOpen();
// Stops the program when IupOpen failed (no display) and the caller went on regardless.
void iupCheckOpenSucceeded(const char* where = __builtin_FUNCTION());

// ---- Attributes (iup_attrib.cpp) ----
// Store without handlers: the table entry itself ("pointer kept" or "string copied").
void iupTableSet(Ihandle* ih, const std::string& name, const char* value, bool copy);
const char* iupTableGet(const Ihandle* ih, const std::string& name);
void iupTableRemove(Ihandle* ih, const std::string& name);
// Inherited value of name from the parents of ih (not ih itself), or NULL.
const char* iupInheritedValue(Ihandle* ih, const std::string& name);
std::string iupIdName(const char* name, int id);
// The full set path (handler, store) used by every public setter.
void iupAttribSet(Ihandle* ih, const char* name, const char* value, bool copy,
                  const char* where = __builtin_FUNCTION());
void iupAttribSetId(Ihandle* ih, const char* name, int id, const char* value, bool copy,
                    const char* where = __builtin_FUNCTION());
// Replays the stored attributes of ih through their handlers, at map.
void iupAttribReplay(Ihandle* ih);
const iAttribDef* iupFindAttrib(const Ihandle* ih, const char* name, int* id);

// ---- Strings (iup_str.cpp) ----
// Computed values come from rings, so a returned string lives until its ring wraps.
char* iupRing(std::string_view s);
char* iupRingBuffer(size_t n);  // n bytes to fill, NUL after them
char* iupRingInt(int v);
char* iupRingf(const char* fmt, ...);
char* iupBoolStr(bool v);           // the constant "YES"/"NO"
bool iupStrBoolean(const char* s);  // only "1", "YES" and "ON" (any case) are true
bool iupStrEqualNoCase(const char* a, const char* b);
bool iupStrToInt(const char* s, int* v);  // sscanf "%d"
int iupStrToIntInt(const char* s, int* i1, int* i2);
bool iupStrToDouble(const char* s, double* v);
bool iupStrToRGB(const char* s, unsigned char* r, unsigned char* g, unsigned char* b);

// ---- Globals and functions (iup_global.cpp) ----
const char* iupGlobalGet(const char* name);
bool iupInputCallbacksOn();
// The stand-in plays the Windows driver ("Win32") unless MARLPAD_IUP_DRIVER=GTK was set when the
// toolkit was opened; then DRIVER reads "GTK" and the rules of the GTK driver hold where the two
// differ.
bool iupDriverGtk();
void iupGlobalsReset();

// ---- Callbacks ----
Icallback iupGetCallback(Ihandle* ih, const char* name);
// A callback with its real signature (stored as Icallback, as IUP does).
template <class F>
F iupCallbackAs(Ihandle* ih, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(iupGetCallback(ih, name)));
}
template <class F>
F iupFunctionAs(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(IupGetFunction(name)));
}
// Runs a callback result through the loop rule: IUP_CLOSE asks the innermost loop to end.
int iupCallbackResult(int r);

// ---- Loop and timers (iup_loop.cpp) ----
int iupLoopLevel();
void iupLoopRun(Ihandle* popup);
void iupTimersReset();
void iupTimerStopAll();

// ---- Dialogs (iup_dialog.cpp) ----
bool iupIsDialog(const Ihandle* ih);
bool iupDialogInPopup(const Ihandle* ih);  // a dialog whose IupPopup has not returned yet
Ihandle* iupTopOf(Ihandle* ih);
void iupDialogHideForDestroy(Ihandle* ih);
Ihandle* iupDialogMenu(Ihandle* ih);
char* iupControlScreenPosition(Ihandle* ih);  // the MENU element, or NULL

// ---- Driver records (iup_driver.cpp) ----
void iupDriverRecordMessage(const char* title, const char* msg);
void iupDriverRecordPrint(Ihandle* sci, const char* name, const std::string& text);
void iupDriverReset();
bool iupDriverRunPopupHandler(Ihandle* dialog);

// ---- Classes ----
const iClass* iupDialogClass();
const iClass* iupTimerClass();
void iupTreeOpen();
void iupScintillaReset();
