// The test and batch driver: what a user would do (keys, typing, answering a modal dialog) and
// what a user would see (message boxes, print jobs, the dialogs on screen). Clicks on buttons,
// lists, trees and tabs live beside their element classes.
#include <cstring>
#include <string>
#include <vector>

#include "iup_driver.h"
#include "iup_object.h"

// Keeps one process-wide record of message boxes and print jobs, and turns simulated input into
// callback calls. The library appends to the record as it runs, and callers read it back by index
// through getters that return NULL outside the range. Key and typing calls end in the
// class-specific functions declared here. The popup handler lives in the same state; iupLoopRun
// calls it once a modal level is open, so it has to be set before the dialog pops up.
bool iupIsScintilla(const Ihandle* ih);
int iupSciType(Ihandle* ih, const char* value);
int iupTextType(Ihandle* ih, const char* value);
int iupListType(Ihandle* ih, const char* value);
int iupValType(Ihandle* ih, const char* value);
bool iupIsVal(const Ihandle* ih);
bool iupDriverIsActive(Ihandle* ih);
int iupTreeEnter(Ihandle* ih);

namespace {

struct iMessage {
  std::string title, text;
};

// Filled by position in iupDriverRecordPrint, so the order of the fields matters.
struct iPrintJob {
  std::string name, text;
  std::vector<std::pair<std::string, std::string>> attribs;  // PRINT* names that had a value
};

struct iDriver {
  std::vector<iMessage> messages;
  std::vector<iPrintJob> jobs;
  IupDriverPopupHandler handler = nullptr;
  void* user = nullptr;
};

iDriver& drv() {
  static iDriver d;
  return d;
}

// "K_" names of the keys a K_xxx callback can be registered for, with the modifier prefixes
// of IUP: c (Ctrl), m (Alt), y (Sys), s (Shift).
std::string iKeyName(int code) {
  // The low 28 bits are the key and the top four the modifiers. A code with the y bit is a
  // negative int; the mask clears the sign, so base is never below zero.
  int base = code & 0x0FFFFFFF;
  std::string name;
  struct Named {
    int code;
    const char* name;
  };
  static const Named named[] = {
      {K_SP, "SP"},       {K_BS, "BS"},       {K_TAB, "TAB"},   {K_LF, "LF"},     {K_CR, "CR"},
      {K_ESC, "ESC"},     {K_PAUSE, "PAUSE"}, {K_HOME, "HOME"}, {K_LEFT, "LEFT"}, {K_UP, "UP"},
      {K_RIGHT, "RIGHT"}, {K_DOWN, "DOWN"},   {K_PGUP, "PGUP"}, {K_PGDN, "PGDN"}, {K_END, "END"},
      {K_INS, "INS"},     {K_DEL, "DEL"},     {K_F1, "F1"},     {K_F2, "F2"},     {K_F3, "F3"},
      {K_F4, "F4"},       {K_F5, "F5"},       {K_F6, "F6"},     {K_F7, "F7"},     {K_F8, "F8"},
      {K_F9, "F9"},       {K_F10, "F10"},     {K_F11, "F11"},   {K_F12, "F12"}};
  for (const Named& n : named)
    if (n.code == base) name = n.name;
  // Space is in the table above, so the range here starts just after it. A key with neither a
  // table name nor a printable character gives an empty string, which sends IupDriverKey straight
  // to K_ANY.
  if (name.empty()) {
    if (base > ' ' && base <= '~')
      name = std::string(1, char(base));
    else
      return {};
  }
  // The letters go in the fixed order c, m, y, s, and a callback must be registered under exactly
  // that spelling: K_F5 with 0x20000000 and 0x10000000 set gives "K_csF5".
  std::string prefix;
  if (code & 0x20000000) prefix += "c";
  if (code & 0x40000000) prefix += "m";
  if (code & 0x80000000u) prefix += "y";
  if (code & 0x10000000) prefix += "s";
  return "K_" + prefix + name;
}

bool iIsButton(const Ihandle* ih) {
  return std::strcmp(ih->cls->name, "button") == 0;
}

// Escape presses the dialog's DEFAULTESC button, Enter its DEFAULTENTER button (not from a
// button, which Enter presses itself, nor from a multi-line text, which takes the line end),
// as the toolkit's key navigation does on both drivers. True when a button took the key; *result
// is then what its ACTION gave.
bool iDefaultButton(Ihandle* ih, int code, int* result) {
  const char* name = nullptr;
  if (code == K_ESC) {
    name = "DEFAULTESC";
  } else if (code == K_CR && !iIsButton(ih)) {
    bool multiline =
        std::strcmp(ih->cls->name, "text") == 0 && iupStrBoolean(iupTableGet(ih, "MULTILINE"));
    if (!multiline && !iupIsScintilla(ih)) name = "DEFAULTENTER";
  }
  Ihandle* dialog = name ? iupTopOf(ih) : nullptr;
  if (!dialog || !iupIsDialog(dialog)) return false;
  Ihandle* button = IupGetAttributeHandle(dialog, name);
  if (!button || !iupIsAlive(button) || !iIsButton(button)) return false;
  *result = IupDriverActivate(button);
  return true;
}

}  // namespace

// ---- Records made by the library ----

void iupDriverRecordMessage(const char* title, const char* msg) {
  drv().messages.push_back({title ? title : "", msg ? msg : ""});
}

// Takes a snapshot: values are copied into the job, so later changes to the element or its parents
// do not alter what was recorded.
void iupDriverRecordPrint(Ihandle* sci, const char* name, const std::string& text) {
  iPrintJob job{name ? name : "", text, {}};
  static const char* const known[] = {
      "PRINTDIALOG",      "PRINTMARGINLEFT",   "PRINTMARGINTOP",
      "PRINTMARGINRIGHT", "PRINTMARGINBOTTOM", "PRINTMARGINUNITS",
      "PRINTWORDWRAP",    "PRINTCOLOR",        "PRINTMAGNIFICATION"};
  // The known names are asked for even when no table holds them, so a value IupGetAttribute finds
  // elsewhere is kept too. The walk up the parents then adds other PRINT names.
  std::vector<std::string> names(std::begin(known), std::end(known));
  for (Ihandle* p = sci; p; p = p->parent)
    for (auto& [n, v] : p->attribs)
      if (n.compare(0, 5, "PRINT") == 0) names.push_back(n);
  for (const std::string& n : names) {
    bool seen = false;
    for (auto& [k, v] : job.attribs)
      seen = seen || k == n;
    if (seen) continue;
    // The value is always looked up from sci, not from the ancestor where the name was found. A
    // name set at several levels therefore gives one entry, with the value sci itself sees.
    if (const char* v = IupGetAttribute(sci, n.c_str())) job.attribs.emplace_back(n, v);
  }
  drv().jobs.push_back(std::move(job));
}

// Called by IupOpen. The popup handler and its user pointer stay, so a handler set before IupOpen
// still works after it.
void iupDriverReset() {
  drv().messages.clear();
  drv().jobs.clear();
}

// A false result means nobody answered. The handler may hide or destroy the dialog, so the caller
// has to test that it is alive before touching it, as iupLoopRun does.
bool iupDriverRunPopupHandler(Ihandle* dialog) {
  if (!drv().handler) return false;
  drv().handler(dialog, drv().user);
  return true;
}

// ---- Public driver calls ----

void IupDriverSetPopupHandler(IupDriverPopupHandler handler, void* user) {
  drv().handler = handler;
  drv().user = user;
}

int IupDriverMessageCount(void) {
  return int(drv().messages.size());
}

// The pointer leads into the stored record: copy the text if it must outlive the next recorded
// message or a clear.
const char* IupDriverMessageTitle(int index) {
  if (index < 0 || index >= IupDriverMessageCount()) return nullptr;
  return drv().messages[size_t(index)].title.c_str();
}

const char* IupDriverMessageText(int index) {
  if (index < 0 || index >= IupDriverMessageCount()) return nullptr;
  return drv().messages[size_t(index)].text.c_str();
}

void IupDriverClearMessages(void) {
  drv().messages.clear();
}

int IupDriverPrintJobCount(void) {
  return int(drv().jobs.size());
}

const char* IupDriverPrintJobName(int index) {
  if (index < 0 || index >= IupDriverPrintJobCount()) return nullptr;
  return drv().jobs[size_t(index)].name.c_str();
}

const char* IupDriverPrintJobText(int index) {
  if (index < 0 || index >= IupDriverPrintJobCount()) return nullptr;
  return drv().jobs[size_t(index)].text.c_str();
}

// NULL also means that the attribute had no value when the job was printed. Names are compared
// with case.
const char* IupDriverPrintJobAttribute(int index, const char* name) {
  if (!name || index < 0 || index >= IupDriverPrintJobCount()) return nullptr;
  for (auto& [k, v] : drv().jobs[size_t(index)].attribs)
    if (k == name) return v.c_str();
  return nullptr;
}

void IupDriverClearPrintJobs(void) {
  drv().jobs.clear();
}

int IupDriverElementCount(void) {
  return iupElementCount();
}

int IupDriverIsElement(Ihandle* ih) {
  return iupIsAlive(ih) ? 1 : 0;
}

// A key: the global hook first (pressed, then released), then K_xxx and K_ANY on ih and each
// ancestor until one returns something other than IUP_CONTINUE.
int IupDriverKey(Ihandle* ih, int code) {
  if (iupInputCallbacksOn()) {
    using GlobalKeyCb = int (*)(int, int);
    if (auto cb = iupFunctionAs<GlobalKeyCb>("GLOBALKEYPRESS_CB")) {
      cb(code, 1);
      cb(code, 0);
    }
  }
  if (!iupCheck(ih)) return IUP_DEFAULT;
  using KeyCb = int (*)(Ihandle*, int);
  std::string kname = iKeyName(code);
  for (Ihandle* h = ih; h && iupIsAlive(h); h = h->parent) {
    Icallback named = kname.empty() ? nullptr : iupGetCallback(h, kname.c_str());
    int r = IUP_CONTINUE;
    if (named)
      r = named(h);
    else if (auto any = iupCallbackAs<KeyCb>(h, "K_ANY"))
      r = any(h, code);
    if (r == IUP_IGNORE) return r;  // the control does not see the key
    if (r != IUP_CONTINUE) {
      if (iupCallbackResult(r) == IUP_CLOSE) return r;
      break;
    }
  }
  if (!iupIsAlive(ih)) return IUP_DEFAULT;
  // The dialog's default buttons come before the control's own handling of the key.
  int navigation = IUP_DEFAULT;
  if (iDefaultButton(ih, code, &navigation)) return navigation;
  // What the native control does with the key.
  if (code == K_CR) return iupTreeEnter(ih);
  return IUP_DEFAULT;
}

int IupDriverGlobalButton(int button, int pressed, int x, int y, const char* status) {
  if (!iupInputCallbacksOn()) return IUP_IGNORE;
  using GlobalButtonCb = int (*)(int, int, int, int, char*);
  auto cb = iupFunctionAs<GlobalButtonCb>("GLOBALBUTTON_CB");
  if (!cb) return IUP_IGNORE;
  // Ten blanks and a terminator, in a writable buffer because the callback takes char*. At most 10
  // characters are copied, so st[10] stays zero; a shorter status is padded with zeros, not
  // blanks.
  char st[11] = "          ";
  if (status) std::strncpy(st, status, 10);
  return cb(button, pressed, x, y, st);
}

int IupDriverType(Ihandle* ih, const char* value) {
  if (!iupCheck(ih) || !iupDriverIsActive(ih)) return IUP_IGNORE;
  if (iupIsScintilla(ih)) return iupSciType(ih, value);
  if (iupIsVal(ih)) return iupValType(ih, value);
  const char* cls = ih->cls->name;
  if (std::strcmp(cls, "text") == 0) return iupTextType(ih, value);
  if (std::strcmp(cls, "list") == 0) return iupListType(ih, value);
  return IUP_IGNORE;
}
