// Dialogs on a virtual screen: IupShow/IupShowXY/IupHide, the modal IupPopup with its nested
// loop, CLOSE_CB through the driver's close box, and IupMessage, which only records.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "iup_driver.h"
#include "iup_object.h"

namespace {

// Placement is worked out against this fixed size, whatever the real display: a 300x200 dialog
// centred on it lands at (810, 440).
constexpr int kScreenW = 1920, kScreenH = 1080;
// The window frame around a dialog's client area: borders and the title bar.
constexpr int kFrameW = 16, kFrameH = 39;

// IupDialog attaches this to ih->data straight after creation. ddata casts to it without a check,
// so a caller must know that the element is a dialog first.
struct iDialogData : iData {
  // True from just before IupPopup starts its loop until that loop has returned; meanwhile
  // IupShowXY only moves the dialog and IupHide ends the loop.
  bool modal = false;
  bool shownOnce = false;
  int x = 0, y = 0;
  Ihandle* menu = nullptr;  // resolved when MENU is set
};

iDialogData* ddata(Ihandle* ih) {
  return iupData<iDialogData>(ih);
}

int iVisibleCount() {
  int n = 0;
  for (auto& [serial, h] : iupAllElements())
    if (iupIsDialog(h) && h->visible) n++;
  return n;
}

// Both numbers must be positive, so "400x0" gives 300x200 and not 400x200. The table is read
// directly because the RASTERSIZE getter of a mapped dialog calls this function itself.
void iSize(Ihandle* ih, int* w, int* h) {
  *w = 300, *h = 200;
  int a = 0, b = 0;
  if (iupStrToIntInt(iupTableGet(ih, "RASTERSIZE"), &a, &b) == 2 && a > 0 && b > 0) *w = a, *h = b;
}

// Works on one axis, so IUP_LEFT passed as y means the top edge. With a parent at 100 of size 500
// and a dialog of size 300, IUP_CENTERPARENT gives 200 and IUP_RIGHTPARENT 300; without a parent
// they fall back to the screen. Nothing is clamped: a dialog 2000 wide is centred at -40.
int iPlace(int v, int size, int screen, int parentPos, int parentSize, bool parent) {
  switch (v) {
    case IUP_CENTER:
      return (screen - size) / 2;
    case IUP_LEFT:
      return 0;
    case IUP_RIGHT:
      return screen - size;
    case IUP_CENTERPARENT:
      return parent ? parentPos + (parentSize - size) / 2 : (screen - size) / 2;
    case IUP_LEFTPARENT:
      return parent ? parentPos : 0;
    case IUP_RIGHTPARENT:
      return parent ? parentPos + parentSize - size : screen - size;
    default:
      return v;
  }
}

void iPosition(Ihandle* ih, int x, int y) {
  iDialogData* d = ddata(ih);
  // Showing a dialog again leaves it where it was, but only if both axes are IUP_CURRENT. With
  // just one, that axis is centred anew.
  if (x == IUP_CURRENT && y == IUP_CURRENT && d->shownOnce) return;
  Ihandle* parent = IupGetAttributeHandle(ih, "PARENTDIALOG");
  bool hasParent = parent && iupIsAlive(parent) && iupIsDialog(parent);
  if (x == IUP_CURRENT) x = hasParent ? IUP_CENTERPARENT : IUP_CENTER;
  if (y == IUP_CURRENT) y = hasParent ? IUP_CENTERPARENT : IUP_CENTER;
  // The cursor coordinates replace the constant here, so iPlace then takes them as plain
  // positions.
  if (x == IUP_MOUSEPOS || y == IUP_MOUSEPOS) {
    int mx = 0, my = 0;
    iupStrToIntInt(iupGlobalGet("CURSORPOS"), &mx, &my);
    if (x == IUP_MOUSEPOS) x = mx;
    if (y == IUP_MOUSEPOS) y = my;
  }
  int w, h, pw = 0, ph = 0;
  iSize(ih, &w, &h);
  if (hasParent) iSize(parent, &pw, &ph);
  d->x = iPlace(x, w, kScreenW, hasParent ? ddata(parent)->x : 0, pw, hasParent);
  d->y = iPlace(y, h, kScreenH, hasParent ? ddata(parent)->y : 0, ph, hasParent);
  d->shownOnce = true;
}

void iShowCb(Ihandle* ih, int state) {
  using ShowCb = int (*)(Ihandle*, int);
  if (auto cb = iupCallbackAs<ShowCb>(ih, "SHOW_CB")) cb(ih, state);
}

// Hides without the loop rules (the end of a popup, destruction).
void iHideQuiet(Ihandle* ih) {
  // Keeps SHOW_CB from reporting the same hide twice: IupPopup comes here after its loop even when
  // IupHide has already hidden the dialog.
  if (!ih->visible) return;
  ih->visible = false;
  iShowCb(ih, IUP_HIDE);
}

// Counts how many popups block each dialog, so nested ones unwind correctly. If A pops up B and B
// pops up C, A stands at 2 and B at 1; when C ends, A drops to 1 and stays disabled while B's
// entry goes. A dialog created during the popup has no count, reaches -1 and is left without an
// entry.
void iSetModalDisabled(Ihandle* except, bool on) {
  for (auto& [serial, h] : iupAllElements()) {
    if (h == except || !iupIsDialog(h)) continue;
    int n = 0;
    iupStrToInt(iupTableGet(h, "_IUP_MODAL_DISABLED"), &n);
    n += on ? 1 : -1;
    if (n > 0)
      iupTableSet(h, "_IUP_MODAL_DISABLED", std::to_string(n).c_str(), true);
    else
      iupTableRemove(h, "_IUP_MODAL_DISABLED");
  }
}

// A blocking popup overrides ACTIVE without touching the stored value, so the dialog gets its own
// setting back when the count is removed.
char* iGetActive(Ihandle* ih, int) {
  if (iupTableGet(ih, "_IUP_MODAL_DISABLED")) return iupBoolStr(false);
  const char* v = iupTableGet(ih, "ACTIVE");
  return iupBoolStr(!v || iupStrBoolean(v));
}

int iSetMenu(Ihandle* ih, int, const char* v) {
  Ihandle* m = v ? IupGetHandle(v) : nullptr;
  ddata(ih)->menu = m;
  // A dialog that is already mapped needs its new menu mapped at once.
  if (m && ih->mapped && !m->mapped) IupMap(m);
  return IUP_SET_STORE;
}

}  // namespace

bool iupIsDialog(const Ihandle* ih) {
  return ih && ih->cls->isDialog;
}

bool iupDialogInPopup(const Ihandle* ih) {
  return iupIsDialog(ih) && static_cast<const iDialogData*>(ih->data.get())->modal;
}

// A control's SCREENPOSITION: the client origin on the screen, here its dialog's position.
char* iupControlScreenPosition(Ihandle* ih) {
  Ihandle* top = iupTopOf(ih);
  if (!iupIsDialog(top)) return iupRingf("0,0");
  return iupRingf("%d,%d", ddata(top)->x, ddata(top)->y);
}

// The menu can be destroyed while the dialog still holds its pointer, hence the check on each
// read.
Ihandle* iupDialogMenu(Ihandle* ih) {
  Ihandle* m = ddata(ih)->menu;
  return iupIsAlive(m) ? m : nullptr;
}

const iClass* iupDialogClass() {
  static iClass* c = [] {
    auto* k = new iClass{"dialog", iChildRule::one};
    k->isDialog = true;
    const unsigned nm = IUPAF_NOT_MAPPED;
    k->add(
        "VISIBLE", [](Ihandle* ih, int) { return iupBoolStr(ih->visible); },
        [](Ihandle* ih, int, const char* v) {
          if (iupStrBoolean(v))
            IupShow(ih);
          else
            IupHide(ih);
          // Not stored, since ih->visible holds the state and also changes through show, hide and
          // popup.
          return int(IUP_SET_NOSTORE);
        },
        "NO", nm);
    k->add(
        "MODAL", [](Ihandle* ih, int) { return iupBoolStr(ddata(ih)->modal); }, nullptr, "NO",
        nm | IUPAF_READONLY);
    k->add("ACTIVE", iGetActive, nullptr, "YES", IUPAF_INHERIT);
    k->add("MENU", nullptr, iSetMenu, nullptr, nm);
    k->add(
        "SCREENPOSITION",
        [](Ihandle* ih, int) { return iupRingf("%d,%d", ddata(ih)->x, ddata(ih)->y); }, nullptr,
        nullptr, IUPAF_READONLY);
    k->add(
        "X", [](Ihandle* ih, int) { return iupRingInt(ddata(ih)->x); }, nullptr, nullptr,
        IUPAF_READONLY);
    k->add(
        "Y", [](Ihandle* ih, int) { return iupRingInt(ddata(ih)->y); }, nullptr, nullptr,
        IUPAF_READONLY);
    k->add(
        "DIALOGFRAME", nullptr,
        [](Ihandle* ih, int, const char* v) {
          // Only a true value acts; setting NO later does not restore the three attributes.
          if (iupStrBoolean(v))
            for (const char* n : {"RESIZE", "MAXBOX", "MINBOX"})
              iupTableSet(ih, n, "NO", true);
          return int(IUP_SET_STORE);
        },
        nullptr, nm);
    k->add(
        "RASTERSIZE",
        [](Ihandle* ih, int) -> char* {
          if (!ih->mapped) return nullptr;  // before map: the user size from the table
          int w, h;
          iSize(ih, &w, &h);  // after map: the current size
          return iupRingf("%dx%d", w, h);
        },
        [](Ihandle* ih, int, const char* v) { return iupSetRasterSize(ih, v); }, nullptr, nm);
    // The client area: the window's size without its frame. Setting it sets RASTERSIZE.
    k->add(
        "CLIENTSIZE",
        [](Ihandle* ih, int) -> char* {
          int w, h;
          iSize(ih, &w, &h);
          // Without a user size an unmapped dialog reports none, rather than one derived from the
          // 300x200 default.
          if (!ih->mapped && !iupTableGet(ih, "RASTERSIZE")) return nullptr;
          return iupRingf("%dx%d", std::max(0, w - kFrameW), std::max(0, h - kFrameH));
        },
        [](Ihandle* ih, int, const char* v) {
          int w = 0, h = 0;
          iupStrToIntInt(v, &w, &h);
          // Adds the frame that the getter takes off: 284x161 becomes 300x200. An axis that is not
          // positive is passed on as 0, without the frame.
          std::string raster = std::to_string(w > 0 ? w + kFrameW : 0) + "x" +
                               std::to_string(h > 0 ? h + kFrameH : 0);
          IupSetStrAttribute(ih, "RASTERSIZE", raster.c_str());
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    k->add("MINSIZE", nullptr, nullptr, "1x1", nm);
    k->add("MAXSIZE", nullptr, nullptr, "65535x65535", nm);
    k->add("RESIZE", nullptr, nullptr, "YES", nm);
    k->add("MAXBOX", nullptr, nullptr, "YES", nm);
    k->add("MINBOX", nullptr, nullptr, "YES", nm);
    k->add("PARENTDIALOG", nullptr, nullptr, nullptr, nm);
    k->add("OPACITY", nullptr, nullptr, nullptr, nm);
    // Names of the buttons that Escape and Enter press (see IupDriverKey), not inherited.
    k->add("DEFAULTESC", nullptr, nullptr, nullptr, nm);
    k->add("DEFAULTENTER", nullptr, nullptr, nullptr, nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

Ihandle* IupDialog(Ihandle* child) {
  Ihandle* ih = iupCreate(iupDialogClass());
  ih->data = std::make_unique<iDialogData>();
  if (child) IupAppend(ih, child);
  return ih;
}

int IupShowXY(Ihandle* ih, int x, int y) {
  if (!iupCheck(ih)) return IUP_INVALID;
  if (!iupIsDialog(ih)) {  // a control: IupShow makes it visible again
    IupSetAttribute(ih, "VISIBLE", "YES");
    return IUP_NOERROR;
  }
  if (IupMap(ih) != IUP_NOERROR) return IUP_ERROR;
  iPosition(ih, x, y);
  // SHOW_CB is not called again here, as IupPopup handles visibility itself.
  if (ddata(ih)->modal) return IUP_NOERROR;  // inside IupPopup only the position changes
  if (!ih->visible) {
    ih->visible = true;
    iShowCb(ih, IUP_SHOW);
  }
  return IUP_NOERROR;
}

int IupShow(Ihandle* ih) {
  return IupShowXY(ih, IUP_CURRENT, IUP_CURRENT);
}

int IupHide(Ihandle* ih) {
  if (!iupCheck(ih)) return IUP_INVALID;
  if (!iupIsDialog(ih)) {
    IupSetAttribute(ih, "VISIBLE", "NO");
    return IUP_NOERROR;
  }
  if (!ih->visible) return IUP_NOERROR;
  // Must come before the count below, which would otherwise still include this dialog and never
  // reach zero.
  iHideQuiet(ih);
  if (ddata(ih)->modal) {
    IupExitLoop();
  } else if (iVisibleCount() == 0) {
    const char* lock = iupGlobalGet("LOCKLOOP");
    // Hiding the last visible dialog ends the loop unless LOCKLOOP is set.
    if (!iupStrBoolean(lock)) IupExitLoop();
  }
  return IUP_NOERROR;
}

// Goes through IupHide, not iHideQuiet, so destroying a visible popup or the last visible dialog
// also ends its loop.
void iupDialogHideForDestroy(Ihandle* ih) {
  if (ih->visible) IupHide(ih);
}

int IupPopup(Ihandle* ih, int x, int y) {
  if (!iupCheck(ih)) return IUP_INVALID;
  if (ih->cls->isMenuType && !iupIsDialog(ih)) {
    if (std::strcmp(ih->cls->name, "menu") != 0) return IUP_INVALID;
    IupMap(ih);
    iupDriverRunPopupHandler(ih);  // the user picks an item (or none) and the menu closes
    return IUP_NOERROR;
  }
  if (!iupIsDialog(ih)) return IUP_INVALID;
  // A popup already running is not given a second nested loop.
  if (ddata(ih)->modal) return IUP_NOERROR;
  if (IupMap(ih) != IUP_NOERROR) return IUP_ERROR;
  iPosition(ih, x, y);
  ddata(ih)->modal = true;
  iupTableSet(ih, "_IUP_POPUP", "1", true);
  // Has to be paired with the call after the loop, or the other dialogs would stay disabled.
  iSetModalDisabled(ih, true);
  if (!ih->visible) {
    ih->visible = true;
    iShowCb(ih, IUP_SHOW);
  }
  iupLoopRun(ih);
  iSetModalDisabled(ih, false);
  // A callback may have destroyed the dialog during the loop, so its data is touched only if it is
  // still alive. The hide covers a loop that ended with the dialog still showing.
  if (iupIsAlive(ih)) {
    ddata(ih)->modal = false;
    iupTableRemove(ih, "_IUP_POPUP");
    iHideQuiet(ih);
  }
  return IUP_NOERROR;
}

void IupMessage(const char* title, const char* msg) {
  iupDriverRecordMessage(title, msg);
}

// ---- Driver: the close box ----

int IupDriverClose(Ihandle* dialog) {
  if (!iupCheck(dialog) || !iupIsDialog(dialog) || !dialog->visible) return IUP_IGNORE;
  // A dialog blocked by a popup reads as inactive through iGetActive, so its close box does
  // nothing.
  if (!iupStrBoolean(IupGetAttribute(dialog, "ACTIVE"))) return IUP_IGNORE;
  int r = IUP_DEFAULT;
  if (Icallback cb = iupGetCallback(dialog, "CLOSE_CB")) r = cb(dialog);
  if (r == IUP_IGNORE) return r;
  // The window system goes on to close (hide) the dialog it sent the close to.
  if (!iupIsAlive(dialog))
    iupMisuse(
        "IupDriverClose: CLOSE_CB destroyed dialog 0x%llx and did not return IUP_IGNORE, so "
        "the window system hides a freed dialog",
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(dialog)));
  if (r == IUP_CLOSE) IupExitLoop();
  IupHide(dialog);
  return r;
}

int IupDriverDialogCount(void) {
  int n = 0;
  for (auto& [serial, h] : iupAllElements())
    if (iupIsDialog(h)) n++;
  return n;
}

Ihandle* IupDriverDialog(int index) {
  int n = 0;
  // The counter advances only on dialogs, so other elements do not use up an index. A negative or
  // too large index gives null.
  for (auto& [serial, h] : iupAllElements())
    if (iupIsDialog(h) && n++ == index) return h;
  return nullptr;
}
