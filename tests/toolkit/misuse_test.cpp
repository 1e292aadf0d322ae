// Misuse that is undefined on the real toolkit stops the program here, in every build: a handle
// passed to any call after IupDestroy, a dialog destroyed from a callback that runs inside its
// own IupPopup, and a close box whose CLOSE_CB destroyed its dialog without IUP_IGNORE. The safe
// forms of the same code run without a word.
#include <functional>
#include <string>

#include "toolkit_fixture.h"

namespace {

using Misuse = Toolkit;

// What every misuse message starts with; the rest names the call and the handle.
constexpr const char* kUsedAfterDestroy =
    "iup: misuse: %s: handle 0x[0-9a-fA-F]+ used after "
    "IupDestroy \\(it was a \"%s\" element\\)";

std::string usedAfterDestroy(const char* call, const char* cls) {
  char buf[256];
  std::snprintf(buf, sizeof buf, kUsedAfterDestroy, call, cls);
  return buf;
}

Ihandle* destroyedButton() {
  Ihandle* b = IupButton("ok", nullptr);
  IupSetHandle("gone", b);
  IupDestroy(b);
  return b;
}

TEST_F(Misuse, AHandleUsedAfterDestroyStopsEveryCallThatReceivesIt) {
  struct Row {
    const char* call;
    std::function<void(Ihandle*)> use;
  } rows[] = {
      {"IupSetAttribute", [](Ihandle* h) { IupSetAttribute(h, "TITLE", "x"); }},
      {"IupSetStrAttribute", [](Ihandle* h) { IupSetStrAttribute(h, "TITLE", "x"); }},
      {"IupSetInt", [](Ihandle* h) { IupSetInt(h, "X", 1); }},
      {"IupSetAttributeId", [](Ihandle* h) { IupSetAttributeId(h, "TITLE", 2, "x"); }},
      {"IupGetAttribute", [](Ihandle* h) { IupGetAttribute(h, "TITLE"); }},
      {"IupGetAttributeId", [](Ihandle* h) { IupGetAttributeId(h, "TITLE", 1); }},
      {"IupGetAttribute", [](Ihandle* h) { IupGetInt(h, "X"); }},
      {"IupSetAttributes", [](Ihandle* h) { IupSetAttributes(h, "A=1"); }},
      {"IupResetAttribute", [](Ihandle* h) { IupResetAttribute(h, "A"); }},
      {"IupSetCallback", [](Ihandle* h) { IupSetCallback(h, "ACTION", nullptr); }},
      {"IupGetCallback", [](Ihandle* h) { IupGetCallback(h, "ACTION"); }},
      {"IupGetParent", [](Ihandle* h) { IupGetParent(h); }},
      {"IupGetDialog", [](Ihandle* h) { IupGetDialog(h); }},
      {"IupGetClassName", [](Ihandle* h) { IupGetClassName(h); }},
      {"IupGetName", [](Ihandle* h) { IupGetName(h); }},
      {"IupAppend", [](Ihandle* h) { IupAppend(IupVbox(nullptr), h); }},
      {"IupDetach", [](Ihandle* h) { IupDetach(h); }},
      {"IupMap", [](Ihandle* h) { IupMap(h); }},
      {"IupShowXY", [](Ihandle* h) { IupShow(h); }},
      {"IupHide", [](Ihandle* h) { IupHide(h); }},
      {"IupSetFocus", [](Ihandle* h) { IupSetFocus(h); }},
      {"IupDestroy", [](Ihandle* h) { IupDestroy(h); }},
      {"IupDriverActivate", [](Ihandle* h) { IupDriverActivate(h); }},
  };
  for (const Row& r : rows) {
    EXPECT_DEATH(r.use(destroyedButton()), usedAfterDestroy(r.call, "button")) << r.call;
  }
}

TEST_F(Misuse, CallsOnOtherClassesNameThemselvesToo) {
  struct Row {
    const char* call;
    const char* cls;
    Ihandle* (*make)();
    std::function<void(Ihandle*)> use;
  } rows[] = {
      {"IupTreeGetUserId", "tree", [] { return IupTree(); },
       [](Ihandle* h) { IupTreeGetUserId(h, 0); }},
      {"IupConvertXYToPos", "tree", [] { return IupTree(); },
       [](Ihandle* h) { IupConvertXYToPos(h, 0, 0); }},
      {"IupDriverTreeImage", "tree", [] { return IupTree(); },
       [](Ihandle* h) { IupDriverTreeImage(h, 0); }},
      {"IupDriverListSelect", "list", [] { return IupList(nullptr); },
       [](Ihandle* h) { IupDriverListSelect(h, 1); }},
      {"IupConfigGetVariableStr", "user", [] { return IupConfig(); },
       [](Ihandle* h) { IupConfigGetVariableStr(h, "g", "k"); }},
      {"IupConfigSave", "user", [] { return IupConfig(); }, [](Ihandle* h) { IupConfigSave(h); }},
      {"IupTextConvertLinColToPos", "text", [] { return IupText(nullptr); },
       [](Ihandle* h) {
         int pos = 0;
         IupTextConvertLinColToPos(h, 1, 1, &pos);
       }},
  };
  for (const Row& r : rows) {
    Ihandle* h = r.make();
    IupDestroy(h);
    EXPECT_DEATH(r.use(h), usedAfterDestroy(r.call, r.cls)) << r.call;
  }
}

TEST_F(Misuse, AStaleHandleNameLeadsToTheSameStop) {
  // IupDestroy drops only the last name; an older one still leads to the released handle.
  Ihandle* dlg = IupDialog(nullptr);
  IupSetHandle("first", dlg);
  IupSetHandle("second", dlg);
  IupDestroy(dlg);
  EXPECT_EQ(IupGetHandle("second"), nullptr);
  ASSERT_EQ(IupGetHandle("first"), dlg);
  EXPECT_DEATH(IupPopup(IupGetHandle("first"), IUP_CENTER, IUP_CENTER),
               usedAfterDestroy("IupPopup", "dialog"));
}

TEST_F(Misuse, LiveHandlesAndNullStayQuiet) {
  Ihandle* b = IupButton("ok", nullptr);
  IupDestroy(b);
  EXPECT_FALSE(IupDriverIsElement(b));  // asking the driver is not a use
  Ihandle* live = IupButton("live", nullptr);
  IupSetAttribute(live, "TITLE", "x");
  EXPECT_EQ(attr(live, "TITLE"), "x");
  IupDestroy(nullptr);
  EXPECT_EQ(IupGetParent(nullptr), nullptr);
  EXPECT_EQ(IupAppend(nullptr, nullptr), nullptr);
}

TEST_F(Misuse, APointerThatWasNeverAnElementAssertsInDebugAndIsRefusedInRelease) {
  int notAnElement = 0;
  Ihandle* bogus = reinterpret_cast<Ihandle*>(&notAnElement);
  EXPECT_DEBUG_DEATH(EXPECT_EQ(IupGetAttribute(bogus, "TITLE"), nullptr), "");
  EXPECT_DEBUG_DEATH(IupSetAttribute(bogus, "TITLE", "x"), "");
}

// ---- Destroying a dialog inside its own popup ----

// The old code of both plug-in dialogs: a callback that runs while IupPopup blocks destroys the
// dialog, and the code after IupPopup finds it gone.
int destroyOwnDialog(Ihandle* ih) {
  IupDestroy(IupGetDialog(ih));
  return IUP_IGNORE;
}

enum class Way { closeBox, button };

void closeTheOldWay(Ihandle* dialog, void* user) {
  if (*static_cast<Way*>(user) == Way::closeBox)
    IupDriverClose(dialog);
  else
    IupDriverActivate(IupGetDialogChild(dialog, "OK"));
}

void popupWithOldPattern(Way way) {
  Ihandle* ok = IupButton("OK", nullptr);
  IupSetAttribute(ok, "NAME", "OK");
  IupSetCallback(ok, "ACTION", destroyOwnDialog);
  Ihandle* dlg = IupDialog(IupVbox(ok, nullptr));
  IupSetAttribute(dlg, "TITLE", "Old pattern");
  IupSetCallback(dlg, "CLOSE_CB", destroyOwnDialog);
  IupDriverSetPopupHandler(closeTheOldWay, &way);
  IupPopup(dlg, IUP_CURRENT, IUP_CURRENT);
}

TEST_F(Misuse, DestroyingADialogInsideItsOwnPopupStops) {
  const char* message =
      "iup: misuse: IupDestroy: dialog 0x[0-9a-fA-F]+ \\(TITLE \"Old pattern\"\\) destroyed "
      "inside its own IupPopup";
  EXPECT_DEATH(popupWithOldPattern(Way::closeBox), message);
  EXPECT_DEATH(popupWithOldPattern(Way::button), message);
}

TEST_F(Misuse, DestroyingAnOuterPopupFromAnInnerOneStops) {
  static Ihandle* outer = nullptr;
  outer = IupDialog(nullptr);
  IupSetAttribute(outer, "TITLE", "outer");
  IupDriverSetPopupHandler(
      [](Ihandle* dialog, void*) {
        if (dialog == outer) {
          IupPopup(IupDialog(nullptr), IUP_CENTER, IUP_CENTER);
          return;
        }
        IupDestroy(outer);  // still inside the outer popup's loop
      },
      nullptr);
  EXPECT_DEATH(IupPopup(outer, IUP_CENTER, IUP_CENTER), "TITLE \"outer\"\\) destroyed inside");
}

// The mended form: callbacks only end the popup; the opener destroys the dialog afterwards.
int endPopup(Ihandle*) {
  return IUP_CLOSE;
}

TEST_F(Misuse, EndingThePopupAndDestroyingAfterItReturnsIsQuiet) {
  struct Row {
    const char* how;
    Way way;
  } rows[] = {{"close box", Way::closeBox}, {"button", Way::button}};
  for (const Row& r : rows) {
    Ihandle* ok = IupButton("OK", nullptr);
    IupSetAttribute(ok, "NAME", "OK");
    IupSetCallback(ok, "ACTION", endPopup);
    Ihandle* dlg = IupDialog(IupVbox(ok, nullptr));
    IupSetCallback(dlg, "CLOSE_CB", endPopup);
    Way way = r.way;
    IupDriverSetPopupHandler(closeTheOldWay, &way);
    const int before = IupDriverElementCount();
    EXPECT_EQ(IupPopup(dlg, IUP_CURRENT, IUP_CURRENT), IUP_NOERROR) << r.how;
    EXPECT_EQ(attr(dlg, "VISIBLE"), "NO") << r.how;
    EXPECT_EQ(attr(dlg, "MODAL"), "NO") << r.how;
    IupDestroy(dlg);
    EXPECT_EQ(IupDriverElementCount(), before - 3) << r.how;
  }
}

TEST_F(Misuse, ACloseCallbackThatDestroysItsShownDialogMustIgnoreTheClose) {
  // Outside a popup the window system still hides the dialog after CLOSE_CB, unless IGNORE.
  Ihandle* dlg = IupDialog(nullptr);
  IupSetCallback(dlg, "CLOSE_CB", [](Ihandle* ih) {
    IupDestroy(ih);
    return IUP_DEFAULT;
  });
  IupShow(dlg);
  EXPECT_DEATH(IupDriverClose(dlg), "iup: misuse: IupDriverClose: CLOSE_CB destroyed dialog");

  Ihandle* quiet = IupDialog(nullptr);
  IupSetCallback(quiet, "CLOSE_CB", destroyOwnDialog);  // IUP_IGNORE: nothing touches it again
  IupShow(quiet);
  EXPECT_EQ(IupDriverClose(quiet), IUP_IGNORE);
  EXPECT_FALSE(IupDriverIsElement(quiet));
}

}  // namespace

namespace {

// ---- No display ----

TEST_F(Misuse, WithoutADisplayIupOpenFailsAndGoingOnStops) {
  IupClose();
  IupDriverSetDisplay(0);
  EXPECT_EQ(IupOpen(nullptr, nullptr), IUP_ERROR);
  EXPECT_EQ(IupOpen(nullptr, nullptr), IUP_ERROR);  // not open: it tries again, and fails again
  const char* stop = "iup: misuse: %s: called after IupOpen returned IUP_ERROR \\(no display\\)";
  char message[160];
  const struct {
    const char* call;
    void (*go)();
  } rows[] = {{"IupDialog", [] { IupDialog(nullptr); }},
              {"IupButton", [] { IupButton("ok", nullptr); }},
              {"IupVbox", [] { IupVbox(nullptr); }},
              {"IupTimer", [] { IupTimer(); }},
              {"IupMainLoop", [] { IupMainLoop(); }}};
  for (const auto& r : rows) {
    std::snprintf(message, sizeof message, stop, r.call);
    EXPECT_DEATH(r.go(), message) << r.call;
  }
  // With the display back the toolkit opens as usual.
  IupDriverSetDisplay(1);
  EXPECT_EQ(IupOpen(nullptr, nullptr), IUP_NOERROR);
  EXPECT_NE(IupDialog(nullptr), nullptr);
}

}  // namespace
