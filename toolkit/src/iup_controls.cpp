// The simple element classes, one registration each: label, button, toggle, the boxes, frame,
// fill, val, tabs, menus (menu, item, submenu, separator) and the plain user element.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "iup_driver.h"
#include "iup_object.h"

namespace {

// Every direct add call in the registrations below passes this flag, alone or combined with
// others.
const unsigned nm = IUPAF_NOT_MAPPED;

iClass* iNewClass(const char* name, iChildRule rule) {
  return new iClass{name, rule};
}

// The default argument is evaluated at the call site, so where becomes the name of the public
// constructor that called, such as IupLabel. Another helper placed in between would put its own
// name there instead. A null title leaves TITLE unset.
Ihandle* iNew(const iClass* c, const char* title, const char* where = __builtin_FUNCTION()) {
  Ihandle* ih = iupCreate(c, where);
  if (title) iupTableSet(ih, "TITLE", title, true);
  return ih;
}

// ---- Label, button ----

const iClass* iLabelClass() {
  // The lambda runs once, on the first call, and every later call returns the same pointer. The
  // other class functions here follow this pattern, which is what lets iupIsVal compare class
  // pointers. The class object is never deleted.
  static iClass* c = [] {
    iClass* k = iNewClass("label", iChildRule::none);
    k->add("CANFOCUS", nullptr, nullptr, "NO", nm);
    k->add("SEPARATOR", nullptr, nullptr, nullptr, nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iButtonClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("button", iChildRule::none);
    k->add("FLAT", nullptr, nullptr, "NO", IUPAF_INHERIT | nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

// ---- Toggle: VALUE is ON, OFF or NOTDEF (3STATE only); "TOGGLE" flips ----

struct iToggleData : iData {
  // A new toggle starts at 0, so VALUE reads OFF until something sets or flips it.
  int state = 0;  // 1 on, 0 off, -1 not defined
};

const iClass* iToggleClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("toggle", iChildRule::none);
    // Both VALUE functions work on iToggleData instead of the attribute table, so the constructor
    // must have attached that data before VALUE is read or set.
    k->add(
        "VALUE",
        [](Ihandle* ih, int) -> char* {
          int s = iupData<iToggleData>(ih)->state;
          // The getter returns a non-const pointer that is used after the call, hence static
          // arrays rather than literals or locals.
          static char on[] = "ON", off[] = "OFF", notdef[] = "NOTDEF";
          return s == 1 ? on : s == 0 ? off : notdef;
        },
        [](Ihandle* ih, int, const char* v) {
          iToggleData* d = iupData<iToggleData>(ih);
          // Only state 1 flips to 0. Both 0 and -1 go to 1, so "TOGGLE" on a NOTDEF toggle turns
          // it on.
          if (iupStrEqualNoCase(v, "TOGGLE"))
            d->state = d->state == 1 ? 0 : 1;
          else if (iupStrEqualNoCase(v, "NOTDEF")) {
            // Without 3STATE the request is dropped and the state stays as it was. It does not
            // fall back to OFF.
            if (iupStrBoolean(IupGetAttribute(ih, "3STATE"))) d->state = -1;
          } else
            d->state = iupStrBoolean(v) ? 1 : 0;
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    k->add("3STATE", nullptr, nullptr, "NO", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

// ---- Boxes ----

int iSetAlignment(Ihandle* ih, const char* v, std::initializer_list<const char*> allowed) {
  // The match ignores case but the table gets the spelling from the list, so "acenter" is kept as
  // "ACENTER". The setter stores the value itself and therefore reports IUP_SET_NOSTORE even on
  // success. With no match the earlier alignment remains.
  for (const char* a : allowed)
    if (iupStrEqualNoCase(v, a)) {
      iupTableSet(ih, "ALIGNMENT", a, true);
      return IUP_SET_NOSTORE;
    }
  return IUP_SET_NOSTORE;  // an unknown value is ignored
}

// Shared by vbox and hbox; gridbox registers its own set because it has separate line and column
// gaps. GAP and MARGIN are inheritable, while NGAP and NMARGIN are not.
void iAddBoxSpacing(iClass* k) {
  k->add("GAP", nullptr, nullptr, "0", IUPAF_INHERIT | nm);
  k->add("MARGIN", nullptr, nullptr, "0x0", IUPAF_INHERIT | nm);
  k->add("NGAP", nullptr, nullptr, "0", nm);
  k->add("NMARGIN", nullptr, nullptr, "0x0", nm);
  k->add("HOMOGENEOUS", nullptr, nullptr, "NO", nm);
  k->add("NORMALIZESIZE", nullptr, nullptr, "NO", nm);
}

const iClass* iVboxClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("vbox", iChildRule::many);
    iAddBoxSpacing(k);
    k->add(
        "ALIGNMENT", nullptr,
        [](Ihandle* ih, int, const char* v) {
          return iSetAlignment(ih, v, {"ALEFT", "ACENTER", "ARIGHT"});
        },
        "ALEFT", nm);
    k->add("CANFOCUS", nullptr, nullptr, "NO", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iHboxClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("hbox", iChildRule::many);
    iAddBoxSpacing(k);
    k->add(
        "ALIGNMENT", nullptr,
        [](Ihandle* ih, int, const char* v) {
          return iSetAlignment(ih, v, {"ATOP", "ACENTER", "ABOTTOM"});
        },
        "ATOP", nm);
    k->add("CANFOCUS", nullptr, nullptr, "NO", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iGridBoxClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("gridbox", iChildRule::many);
    k->add("MARGIN", nullptr, nullptr, "0x0", IUPAF_INHERIT | nm);
    k->add("NMARGIN", nullptr, nullptr, "0x0", nm);
    k->add("ORIENTATION", nullptr, nullptr, "HORIZONTAL", nm);
    k->add(
        "NUMDIV", nullptr,
        [](Ihandle* ih, int, const char* v) {
          int n = 0;
          // Text that is not a number, such as "AUTO", fails the first test and is stored as
          // given. "3" is stored too, while "0" or "-2" is replaced by "1".
          if (iupStrToInt(v, &n) && n <= 0) {  // a number <= 0 becomes 1
            iupTableSet(ih, "NUMDIV", "1", true);
            return int(IUP_SET_NOSTORE);
          }
          return int(IUP_SET_STORE);
        },
        "AUTO", nm);
    k->add("GAPLIN", nullptr, nullptr, "0", IUPAF_INHERIT | nm);
    k->add("GAPCOL", nullptr, nullptr, "0", IUPAF_INHERIT | nm);
    k->add("NGAPLIN", nullptr, nullptr, "0", nm);
    k->add("NGAPCOL", nullptr, nullptr, "0", nm);
    k->add("ALIGNMENTLIN", nullptr, nullptr, "ATOP", nm);
    k->add("ALIGNMENTCOL", nullptr, nullptr, "ALEFT", nm);
    k->add("CANFOCUS", nullptr, nullptr, "NO", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iFrameClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("frame", iChildRule::one);
    k->add("CANFOCUS", nullptr, nullptr, "NO", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iFillClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("fill", iChildRule::none);
    k->add("CANFOCUS", nullptr, nullptr, "NO", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

// ---- Val: VALUE kept inside MIN..MAX ----

struct iValData : iData {
  double value = 0, min = 0, max = 1;
  // std::clamp needs its lower bound not to exceed the upper one, and MIN and MAX are set one at a
  // time, so they can be reversed for a while. From the defaults, MIN=10 gives the range 1..10 and
  // moves value 0 to 1; MAX=20 then gives 10..20 and moves it to 10.
  void crop() { value = std::clamp(value, std::min(min, max), std::max(min, max)); }
};

// Ten significant digits are written, so 1 reads as "1" and a third as "0.3333333333". Text read
// back can therefore differ slightly from the double that is held.
char* iValNumber(double v) {
  return iupRingf("%.10g", v);
}

const iClass* iValClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("val", iChildRule::none);
    k->add(
        "VALUE", [](Ihandle* ih, int) { return iValNumber(iupData<iValData>(ih)->value); },
        [](Ihandle* ih, int, const char* v) {
          iValData* d = iupData<iValData>(ih);
          // Cropping follows a successful parse, so with the default range "5" ends up as 1.
          if (iupStrToDouble(v, &d->value)) d->crop();
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    k->add(
        "MIN", [](Ihandle* ih, int) { return iValNumber(iupData<iValData>(ih)->min); },
        [](Ihandle* ih, int, const char* v) {
          iValData* d = iupData<iValData>(ih);
          // Moving a limit can move VALUE with it, and the old value is not remembered: with 0.5
          // held, MIN=0.8 raises it to 0.8, and MIN=0 afterwards leaves 0.8. MAX works the same
          // way.
          if (iupStrToDouble(v, &d->min)) d->crop();
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    k->add(
        "MAX", [](Ihandle* ih, int) { return iValNumber(iupData<iValData>(ih)->max); },
        [](Ihandle* ih, int, const char* v) {
          iValData* d = iupData<iValData>(ih);
          if (iupStrToDouble(v, &d->max)) d->crop();
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    k->add("ORIENTATION", nullptr, nullptr, "HORIZONTAL", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

// ---- Tabs: VALUEPOS from 0, VALUE the child's handle name, TABTITLEid on the child ----

struct iTabsData : iData {
  // A plain pointer that owns nothing and can outlive the child it points to. Read it through
  // iTabsCurrent, which checks it first.
  Ihandle* current = nullptr;
};

Ihandle* iTabsCurrent(Ihandle* ih) {
  iTabsData* d = iupData<iTabsData>(ih);
  // The liveness test must come before the parent is read, because the child may have been
  // destroyed. The parent test catches a child that was moved to another element. In both cases
  // the first child takes over and is remembered; without children the result is null.
  if (iupIsAlive(d->current) && d->current->parent == ih) return d->current;
  d->current = ih->children.empty() ? nullptr : ih->children.front();
  return d->current;
}

const char* iNameOf(Ihandle* child) {
  const char* n = IupGetName(child);
  // A child without a handle name gets one made from its address, so merely reading VALUE can
  // register a new name. The name is fetched again with IupGetName because buf ceases to exist
  // when this block ends.
  if (!n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "_IUP_NAME(%p)", static_cast<void*>(child));
    IupSetHandle(buf, child);
    n = IupGetName(child);
  }
  return n;
}

const iClass* iTabsClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("tabs", iChildRule::many);
    k->add(
        "VALUEPOS",
        [](Ihandle* ih, int) -> char* {
          Ihandle* cur = iTabsCurrent(ih);
          return cur ? iupRingInt(IupGetChildPos(ih, cur)) : nullptr;
        },
        [](Ihandle* ih, int, const char* v) {
          int pos = 0;
          // A position without a child leaves the selection alone. Setting the tab through
          // VALUEPOS, VALUE or VALUE_HANDLE calls no callback here; IupDriverTabsSelect does that
          // for a change made by the user.
          if (iupStrToInt(v, &pos))
            if (Ihandle* child = IupGetChild(ih, pos)) iupData<iTabsData>(ih)->current = child;
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    k->add(
        "VALUE",
        [](Ihandle* ih, int) -> char* {
          Ihandle* cur = iTabsCurrent(ih);
          return cur ? const_cast<char*>(iNameOf(cur)) : nullptr;
        },
        [](Ihandle* ih, int, const char* v) {
          Ihandle* child = v ? IupGetHandle(v) : nullptr;
          // The name must belong to a direct child of these tabs. The name of any other element,
          // even one deeper inside a tab, is ignored.
          if (child && child->parent == ih) iupData<iTabsData>(ih)->current = child;
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    // The attribute value here is the element pointer itself cast to char*, not text, so it must
    // not be printed or treated as a string.
    k->add(
        "VALUE_HANDLE", [](Ihandle* ih, int) { return reinterpret_cast<char*>(iTabsCurrent(ih)); },
        [](Ihandle* ih, int, const char* v) {
          auto* child = reinterpret_cast<Ihandle*>(const_cast<char*>(v));
          // Liveness is tested before the pointer is followed, as the caller may pass an element
          // that no longer exists.
          if (child && iupIsAlive(child) && child->parent == ih)
            iupData<iTabsData>(ih)->current = child;
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    k->add(
        "COUNT", [](Ihandle* ih, int) { return iupRingInt(int(ih->children.size())); }, nullptr,
        nullptr, nm | IUPAF_READONLY);
    // The title is kept in the child's own table under the plain name, with id choosing the child
    // by position. It therefore stays with the child when positions shift, and a title set for a
    // position without a child is dropped.
    k->add(
        "TABTITLE",
        [](Ihandle* ih, int id) -> char* {
          Ihandle* child = IupGetChild(ih, id);
          return child ? const_cast<char*>(iupTableGet(child, "TABTITLE")) : nullptr;
        },
        [](Ihandle* ih, int id, const char* v) {
          if (Ihandle* child = IupGetChild(ih, id)) iupTableSet(child, "TABTITLE", v, true);
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm | IUPAF_HAS_ID);
    k->add(
        "TABVISIBLE",
        [](Ihandle* ih, int id) -> char* {
          Ihandle* child = IupGetChild(ih, id);
          if (!child) return nullptr;
          const char* v = iupTableGet(child, "TABVISIBLE");
          // A tab that was never given TABVISIBLE counts as visible; only a stored false value
          // hides it.
          return iupBoolStr(!v || iupStrBoolean(v));
        },
        [](Ihandle* ih, int id, const char* v) {
          if (Ihandle* child = IupGetChild(ih, id)) iupTableSet(child, "TABVISIBLE", v, true);
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm | IUPAF_HAS_ID);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

// ---- Menus ----

bool iMenuTakes(Ihandle*, Ihandle* child) {
  // Acceptance depends on the isMenuType flag, so a new class meant to go inside a menu must set
  // it. In this file menu, item, submenu and separator do.
  return child->cls->isMenuType;
}

const iClass* iMenuClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("menu", iChildRule::many);
    // IupPopup also tests this flag, to tell menus from dialogs.
    k->isMenuType = true;
    k->acceptChild = iMenuTakes;
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iItemClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("item", iChildRule::none);
    k->isMenuType = true;
    k->add(
        "VALUE", nullptr, [](Ihandle*, int, const char*) { return int(IUP_SET_STORE); }, "OFF", nm);
    k->add("AUTOTOGGLE", nullptr, nullptr, "NO", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iSubmenuClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("submenu", iChildRule::one);
    k->isMenuType = true;
    // Stricter than iMenuTakes: the one child must be a menu, so an item has to be wrapped in a
    // menu before it can go under a submenu.
    k->acceptChild = [](Ihandle*, Ihandle* child) {
      return std::strcmp(child->cls->name, "menu") == 0;
    };
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iSeparatorClass() {
  static iClass* c = [] {
    iClass* k = iNewClass("separator", iChildRule::none);
    k->isMenuType = true;
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

const iClass* iUserClass() {
  static iClass* c = [] {
    // Unlike the other classes here, this one registers no attributes, not even the common ones.
    iClass* k = iNewClass("user", iChildRule::many);
    return k;
  }();
  return c;
}

// Reads the remaining children from args but leaves va_end to the caller, which also did the
// va_start.
Ihandle* iBox(const iClass* c, Ihandle* first, va_list args,
              const char* where = __builtin_FUNCTION()) {
  Ihandle* ih = iupCreate(c, where);
  iupAddChildrenV(ih, first, args);
  return ih;
}

Ihandle* iBoxV(const iClass* c, Ihandle** children, const char* where = __builtin_FUNCTION()) {
  Ihandle* ih = iupCreate(c, where);
  iupAddChildren(ih, children);
  return ih;
}

}  // namespace

// ---- Constructors ----

Ihandle* IupLabel(const char* title) {
  return iNew(iLabelClass(), title);
}

Ihandle* IupButton(const char* title, const char* action) {
  Ihandle* ih = iNew(iButtonClass(), title);
  if (action) iupTableSet(ih, "ACTION", action, true);
  return ih;
}

Ihandle* IupToggle(const char* title, const char* action) {
  Ihandle* ih = iNew(iToggleClass(), title);
  // Must be attached before the toggle is handed out, since VALUE and IupDriverToggle read the
  // state without checking that the data exists. iNew can run first because it writes TITLE
  // straight to the table.
  ih->data = std::make_unique<iToggleData>();
  if (action) iupTableSet(ih, "ACTION", action, true);
  return ih;
}

// One use defines two functions: IUP_BOX_CONSTRUCTORS(IupVbox, iVboxClass) gives the variadic
// IupVbox and IupVboxv, which takes an array. Tabs are written out by hand because they also need
// iTabsData.
#define IUP_BOX_CONSTRUCTORS(Name, cls)     \
  Ihandle* Name(Ihandle* child, ...) {      \
    va_list args;                           \
    va_start(args, child);                  \
    Ihandle* ih = iBox(cls(), child, args); \
    va_end(args);                           \
    return ih;                              \
  }                                         \
  Ihandle* Name##v(Ihandle** children) {    \
    return iBoxV(cls(), children);          \
  }

IUP_BOX_CONSTRUCTORS(IupVbox, iVboxClass)
IUP_BOX_CONSTRUCTORS(IupHbox, iHboxClass)
IUP_BOX_CONSTRUCTORS(IupGridBox, iGridBoxClass)
IUP_BOX_CONSTRUCTORS(IupMenu, iMenuClass)

Ihandle* IupTabs(Ihandle* child, ...) {
  va_list args;
  va_start(args, child);
  Ihandle* ih = iBox(iTabsClass(), child, args);
  va_end(args);
  // The data comes after the children have been added, with no current tab recorded. The first
  // query through iTabsCurrent then picks the first child.
  ih->data = std::make_unique<iTabsData>();
  return ih;
}

Ihandle* IupTabsv(Ihandle** children) {
  Ihandle* ih = iBoxV(iTabsClass(), children);
  ih->data = std::make_unique<iTabsData>();
  return ih;
}

Ihandle* IupFrame(Ihandle* child) {
  Ihandle* ih = iupCreate(iFrameClass());
  if (child) IupAppend(ih, child);
  return ih;
}

Ihandle* IupFill(void) {
  return iupCreate(iFillClass());
}

Ihandle* IupVal(const char* type) {
  Ihandle* ih = iupCreate(iValClass());
  ih->data = std::make_unique<iValData>();
  // Only VERTICAL, in any case, changes the orientation. Null or other text leaves the registered
  // default, HORIZONTAL.
  if (type && iupStrEqualNoCase(type, "VERTICAL")) iupTableSet(ih, "ORIENTATION", "VERTICAL", true);
  return ih;
}

Ihandle* IupItem(const char* title, const char* action) {
  Ihandle* ih = iNew(iItemClass(), title);
  if (action) iupTableSet(ih, "ACTION", action, true);
  return ih;
}

Ihandle* IupSubmenu(const char* title, Ihandle* child) {
  Ihandle* ih = iNew(iSubmenuClass(), title);
  if (child) IupAppend(ih, child);
  return ih;
}

Ihandle* IupSeparator(void) {
  return iupCreate(iSeparatorClass());
}

Ihandle* IupUser(void) {
  return iupCreate(iUserClass());
}

const iClass* iupUserClass() {
  return iUserClass();
}

// ---- Driver: activation, toggles, tabs, the val slider ----

// The user drags the slider to value: VALUE (kept in range), then VALUECHANGED_CB.
int iupValType(Ihandle* ih, const char* value) {
  // The element must be a val, as the data is cast without a check; iupIsVal can tell. The
  // callback runs after cropping, so it sees the final value, and it runs even if the value did
  // not change.
  iValData* d = iupData<iValData>(ih);
  if (!iupStrToDouble(value, &d->value)) return IUP_IGNORE;
  d->crop();
  if (Icallback vc = iupGetCallback(ih, "VALUECHANGED_CB")) return iupCallbackResult(vc(ih));
  return IUP_DEFAULT;
}

bool iupIsVal(const Ihandle* ih) {
  return ih && ih->cls == iValClass();
}

// The dialog is asked separately because a control's own ACTIVE=YES says nothing about its dialog.
// It also brings in the modal state: a dialog disabled by a popup reports ACTIVE as NO, which
// blocks the controls inside it.
bool iupDriverIsActive(Ihandle* ih) {
  if (!iupStrBoolean(IupGetAttribute(ih, "ACTIVE"))) return false;
  Ihandle* top = iupTopOf(ih);
  if (top != ih && iupIsDialog(top) && !iupStrBoolean(IupGetAttribute(top, "ACTIVE"))) return false;
  return true;
}

int IupDriverActivate(Ihandle* ih) {
  if (!iupCheck(ih) || !iupDriverIsActive(ih)) return IUP_IGNORE;
  // Toggles go to IupDriverToggle, since their ACTION callback takes the new state as a second
  // argument and cannot be called as a plain Icallback.
  if (std::strcmp(ih->cls->name, "toggle") == 0) return IupDriverToggle(ih);
  if (std::strcmp(ih->cls->name, "item") == 0 && iupStrBoolean(IupGetAttribute(ih, "AUTOTOGGLE"))) {
    const char* v = IupGetAttribute(ih, "VALUE");
    // The mark flips before ACTION runs, so the callback reads the new VALUE. It flips even when
    // the item has no ACTION.
    IupSetAttribute(ih, "VALUE", iupStrBoolean(v) ? "OFF" : "ON");
  }
  Icallback cb = iupGetCallback(ih, "ACTION");
  if (!cb) return IUP_IGNORE;
  return iupCallbackResult(cb(ih));
}

int IupDriverToggle(Ihandle* toggle) {
  if (!iupCheck(toggle) || std::strcmp(toggle->cls->name, "toggle") != 0 ||
      !iupDriverIsActive(toggle))
    return IUP_IGNORE;
  iToggleData* d = iupData<iToggleData>(toggle);
  // A click leads to on or off only: -1 becomes 1, and the user cannot bring back NOTDEF even with
  // 3STATE.
  d->state = d->state == 1 ? 0 : 1;
  using ToggleCb = int (*)(Ihandle*, int);
  auto cb = iupCallbackAs<ToggleCb>(toggle, "ACTION");
  int r = cb ? iupCallbackResult(cb(toggle, d->state)) : IUP_IGNORE;
  // ACTION may have destroyed the toggle, so it is checked again before the second callback. The
  // result of VALUECHANGED_CB is not passed on; the caller gets that of ACTION, or IUP_IGNORE
  // without one.
  if (iupIsAlive(toggle))
    if (Icallback vc = iupGetCallback(toggle, "VALUECHANGED_CB")) iupCallbackResult(vc(toggle));
  return r;
}

int IupDriverTabsSelect(Ihandle* tabs, int pos) {
  if (!iupCheck(tabs) || std::strcmp(tabs->cls->name, "tabs") != 0) return IUP_IGNORE;
  Ihandle* child = IupGetChild(tabs, pos);
  // Going through iTabsCurrent makes the first tab count as selected on fresh tabs, so selecting
  // position 0 there returns IUP_IGNORE without a callback.
  Ihandle* old = iTabsCurrent(tabs);
  if (!child || child == old || !iupDriverIsActive(tabs)) return IUP_IGNORE;
  int oldPos = IupGetChildPos(tabs, old);
  // The change is made before the callback, which therefore sees the new tab in VALUEPOS. Its
  // return value does not undo the change.
  iupData<iTabsData>(tabs)->current = child;
  using ChangeCb = int (*)(Ihandle*, Ihandle*, Ihandle*);
  using ChangePosCb = int (*)(Ihandle*, int, int);
  // TABCHANGE_CB takes precedence; TABCHANGEPOS_CB is called only when the first is not set.
  if (auto cb = iupCallbackAs<ChangeCb>(tabs, "TABCHANGE_CB"))
    return iupCallbackResult(cb(tabs, child, old));
  if (auto cb = iupCallbackAs<ChangePosCb>(tabs, "TABCHANGEPOS_CB"))
    return iupCallbackResult(cb(tabs, pos, oldPos));
  return IUP_IGNORE;
}
