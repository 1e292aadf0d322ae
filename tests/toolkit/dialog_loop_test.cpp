// Dialogs, the event loop and timers on the virtual clock: show and hide, the modal popup and
// its nested loop answered from a timer or the driver's handler, CLOSE_CB, the main loop ending
// with the last dialog, timer rules, and IupMessage recording.
#include <vector>

#include "played_driver.h"
#include "toolkit_fixture.h"

namespace {

using Dialogs = Toolkit;

TEST_F(Dialogs, ShowHideAndVisible) {
  Ihandle* dlg = IupDialog(IupLabel("x"));
  EXPECT_EQ(attr(dlg, "VISIBLE"), "NO");
  EXPECT_EQ(IupShow(dlg), IUP_NOERROR);
  EXPECT_EQ(attr(dlg, "VISIBLE"), "YES");
  // The VISIBLE attribute and the IupShow and IupHide calls must drive the same state, so the test
  // switches between them.
  IupSetAttribute(dlg, "VISIBLE", "NO");
  EXPECT_EQ(attr(dlg, "VISIBLE"), "NO");
  IupSetAttribute(dlg, "VISIBLE", "YES");
  EXPECT_EQ(attr(dlg, "VISIBLE"), "YES");
  EXPECT_EQ(IupHide(dlg), IUP_NOERROR);
  EXPECT_EQ(attr(dlg, "VISIBLE"), "NO");
}

TEST_F(Dialogs, PositionsOnTheVirtualScreen) {
  Ihandle* dlg = IupDialog(nullptr);
  IupSetAttribute(dlg, "RASTERSIZE", "200x100");
  IupShow(dlg);  // the first IUP_CURRENT centres
  // The numbers fit a 1920x1080 screen: (1920 - 200) / 2 = 860 and (1080 - 100) / 2 = 490.
  EXPECT_EQ(attr(dlg, "SCREENPOSITION"), "860,490");
  IupShowXY(dlg, 10, 20);
  EXPECT_EQ(attr(dlg, "SCREENPOSITION"), "10,20");
  IupHide(dlg);
  IupShow(dlg);  // later IUP_CURRENT keeps the position
  EXPECT_EQ(attr(dlg, "SCREENPOSITION"), "10,20");
  IupShowXY(dlg, IUP_LEFT, IUP_BOTTOM);
  // The bottom position puts the lower edge on the screen's edge: 1080 - 100 = 980.
  EXPECT_EQ(attr(dlg, "SCREENPOSITION"), "0,980");
  Ihandle* child = IupDialog(nullptr);
  // PARENTDIALOG takes a handle name, so the parent has to be registered under that name first.
  IupSetHandle("parentdlg", dlg);
  IupSetAttribute(child, "PARENTDIALOG", "parentdlg");
  IupSetAttribute(child, "RASTERSIZE", "100x50");
  IupShow(child);  // first show with a parent: centred on it
  // Centred on the parent at 0,980 with size 200x100: x is 0 + (200 - 100) / 2 = 50 and y is 980 +
  // (100 - 50) / 2 = 1005.
  EXPECT_EQ(attr(child, "SCREENPOSITION"), "50,1005");
}

TEST_F(Dialogs, RasterSizeIsTheUserSizeBeforeMapAndTheCurrentSizeAfter) {
  Ihandle* dlg = IupDialog(nullptr);
  EXPECT_EQ(attr(dlg, "RASTERSIZE"), "(null)");
  IupSetAttribute(dlg, "SIZE", "100x50");
  IupSetAttribute(dlg, "RASTERSIZE", "400x600");
  EXPECT_EQ(attr(dlg, "SIZE"), "(null)");  // setting RASTERSIZE clears SIZE
  EXPECT_EQ(attr(dlg, "RASTERSIZE"), "400x600");
  // Both spellings must clear a size that was really set, for a dialog and for a control alike, so
  // each is tried after a valid size.
  for (const char* cleared : {"0x0", "NULL"}) {  // a 0x0 user size is none
    Ihandle* other = IupDialog(nullptr);
    IupSetAttribute(other, "RASTERSIZE", "400x600");
    IupSetAttribute(other, "RASTERSIZE", cleared);
    EXPECT_EQ(attr(other, "RASTERSIZE"), "(null)") << cleared;
    Ihandle* button = IupButton("b", nullptr);
    IupSetAttribute(button, "RASTERSIZE", "80x20");
    IupSetAttribute(button, "RASTERSIZE", cleared);
    EXPECT_EQ(attr(button, "RASTERSIZE"), "(null)") << cleared;
  }
  IupShow(dlg);
  EXPECT_EQ(attr(dlg, "RASTERSIZE"), "400x600");
  Ihandle* plain = IupDialog(nullptr);
  // Mapping without showing is enough to turn RASTERSIZE from the unset user size into the current
  // size.
  IupMap(plain);
  int w = 0, h = 0;
  EXPECT_EQ(IupGetIntInt(plain, "RASTERSIZE", &w, &h), 2);  // some current size once mapped
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
}

// CLIENTSIZE is the window's size without its frame, both ways.
TEST_F(Dialogs, ClientSizeLeavesOutTheFrame) {
  Ihandle* dlg = IupDialog(nullptr);
  EXPECT_EQ(attr(dlg, "CLIENTSIZE"), "(null)");
  IupSetAttribute(dlg, "CLIENTSIZE", "400x600");
  EXPECT_EQ(attr(dlg, "CLIENTSIZE"), "400x600");
  IupShow(dlg);
  EXPECT_EQ(attr(dlg, "CLIENTSIZE"), "400x600");
  int w = 0, h = 0;
  IupGetIntInt(dlg, "RASTERSIZE", &w, &h);
  // The frame's thickness is not pinned down, just that it takes up space in both directions: the
  // outer size exceeds the client size, and below the client size is less than the outer one.
  EXPECT_GT(w, 400);
  EXPECT_GT(h, 600);
  IupSetAttribute(dlg, "RASTERSIZE", "500x700");
  IupGetIntInt(dlg, "CLIENTSIZE", &w, &h);
  EXPECT_LT(w, 500);
  EXPECT_LT(h, 700);
}

TEST_F(Dialogs, ControlsShowHideAndScreenPosition) {
  Ihandle* b = IupButton("b", nullptr);
  Ihandle* dlg = IupDialog(IupVbox(b, nullptr));
  EXPECT_EQ(attr(b, "SCREENPOSITION"), "(null)");  // no native control yet
  IupShowXY(dlg, 30, 40);
  // The button is the first child of the box, so it is reported at the same corner as the dialog,
  // with no offset for the frame.
  EXPECT_EQ(attr(b, "SCREENPOSITION"), "30,40");
  EXPECT_EQ(attr(b, "VISIBLE"), "YES");
  IupHide(b);
  EXPECT_EQ(attr(b, "VISIBLE"), "NO");
  EXPECT_EQ(attr(dlg, "VISIBLE"), "YES");  // hiding a control leaves its dialog alone
  IupShow(b);
  EXPECT_EQ(attr(b, "VISIBLE"), "YES");
}

TEST_F(Dialogs, DialogFrameTurnsOffResizing) {
  Ihandle* dlg = IupDialog(nullptr);
  IupSetAttribute(dlg, "DIALOGFRAME", "YES");
  for (const char* n : {"RESIZE", "MAXBOX", "MINBOX"})
    EXPECT_EQ(attr(dlg, n), "NO") << n;
  // A plain dialog says YES, so the NO values above come from DIALOGFRAME and not from a default.
  EXPECT_EQ(attr(IupDialog(nullptr), "RESIZE"), "YES");
  EXPECT_EQ(attr(dlg, "MINSIZE"), "1x1");
  EXPECT_EQ(attr(dlg, "MAXSIZE"), "65535x65535");
}

// Tells answerFromTimer how to end the popup and counts its calls. The callback receives nothing
// but the timer's handle, so the test passes this through gAnswer.
struct PopupAnswer {
  Ihandle* dialog;
  Ihandle* field;
  int result;  // what the timer returns
  bool exitLoop;
  bool hide;
  int fired = 0;
};

// Points to a local variable of the running test, so it must be set before the timer can fire and
// is cleared once the rows are done.
PopupAnswer* gAnswer = nullptr;

// The field is filled before the popup is ended, so the answer is in place when IupPopup returns
// to its caller.
int answerFromTimer(Ihandle*) {
  PopupAnswer& a = *gAnswer;
  a.fired++;
  IupSetAttribute(a.field, "VALUE", "answered");
  if (a.exitLoop) IupExitLoop();
  if (a.hide) IupHide(a.dialog);
  return a.result;
}

// A modal popup answered from a timer returns IUP_NOERROR with the field set and the dialog
// hidden, whichever way the timer ends it.
TEST_F(Dialogs, PopupAnsweredFromATimer) {
  // Each row uses exactly one way to end the popup, so a failure names the way that broke.
  struct Row {
    const char* how;
    int result;
    bool exitLoop, hide;
  } rows[] = {{"hide", IUP_DEFAULT, false, true},
              {"IUP_CLOSE", IUP_CLOSE, false, false},
              {"IupExitLoop", IUP_DEFAULT, true, false}};
  for (const Row& r : rows) {
    Ihandle* field = IupText(nullptr);
    Ihandle* dlg = IupDialog(IupVbox(field, nullptr));
    PopupAnswer a{dlg, field, r.result, r.exitLoop, r.hide};
    gAnswer = &a;
    Ihandle* timer = IupTimer();
    IupSetAttribute(timer, "TIME", "250");
    IupSetCallback(timer, "ACTION_CB", answerFromTimer);
    // The timer has to be running before IupPopup, which does not return until something ends the
    // dialog.
    IupSetAttribute(timer, "RUN", "YES");
    unsigned long start = IupDriverClock();
    EXPECT_EQ(IupPopup(dlg, IUP_CENTER, IUP_CENTER), IUP_NOERROR) << r.how;
    EXPECT_EQ(attr(field, "VALUE"), "answered") << r.how;
    EXPECT_EQ(attr(dlg, "VISIBLE"), "NO") << r.how;
    EXPECT_EQ(attr(dlg, "MODAL"), "NO") << r.how;
    EXPECT_EQ(a.fired, 1) << r.how;
    EXPECT_EQ(IupDriverClock() - start, 250u) << r.how;  // the clock jumped to the timer
    // The timer is still running after the popup ends. Left alive, it could tick again in the next
    // row's popup and answer through gAnswer, upsetting the count of one call.
    IupDestroy(timer);
    IupDestroy(dlg);
  }
  gAnswer = nullptr;
}

// Reaches the popup handler through its user pointer: the button to press goes in, and the dialogs
// it was called for come out.
struct HandlerLog {
  std::vector<Ihandle*> seen;
  Ihandle* button = nullptr;
};

// Leaves a mark on the dialog that the test can read after the popup is over. Returning IUP_CLOSE
// is what ends the popup's loop.
int pressOk(Ihandle* ih) {
  IupSetAttribute(IupGetDialog(ih), "STATUS", "ok");
  return IUP_CLOSE;
}

// Runs while IupPopup is still in progress, so it sees the dialog visible and modal. Pressing the
// button then ends the popup through pressOk, with no timer needed.
void answerByButton(Ihandle* dialog, void* user) {
  auto* log = static_cast<HandlerLog*>(user);
  log->seen.push_back(dialog);
  EXPECT_EQ(attr(dialog, "VISIBLE"), "YES");
  EXPECT_EQ(attr(dialog, "MODAL"), "YES");
  IupDriverActivate(log->button);
}

TEST_F(Dialogs, PopupHandlerAnswersTheDialog) {
  HandlerLog log;
  log.button = IupButton("OK", nullptr);
  IupSetCallback(log.button, "ACTION", pressOk);
  Ihandle* dlg = IupDialog(IupVbox(log.button, nullptr));
  Ihandle* other = IupDialog(IupButton("main", nullptr));
  // Shown before the popup, this dialog is there to check that the popup's end leaves it visible
  // and enables it again.
  IupShow(other);
  IupDriverSetPopupHandler(answerByButton, &log);
  EXPECT_EQ(IupPopup(dlg, IUP_CURRENT, IUP_CURRENT), IUP_NOERROR);
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.seen[0], dlg);
  EXPECT_EQ(attr(dlg, "STATUS"), "ok");
  EXPECT_EQ(attr(dlg, "VISIBLE"), "NO");
  EXPECT_EQ(attr(other, "VISIBLE"), "YES");
  EXPECT_EQ(attr(other, "ACTIVE"), "YES");  // enabled again
}

// Runs inside the popup: the other dialog is inactive, and pressing its button must be refused
// with IUP_IGNORE. It does nothing to end the popup, so IupPopup has to return by itself.
void checkOthersDisabled(Ihandle*, void* user) {
  Ihandle* other = static_cast<Ihandle*>(user);
  EXPECT_EQ(attr(other, "ACTIVE"), "NO");
  EXPECT_EQ(IupDriverActivate(IupGetChild(other, 0)), IUP_IGNORE);
}

TEST_F(Dialogs, PopupDisablesTheOtherDialogs) {
  Ihandle* other = IupDialog(IupButton("main", nullptr));
  IupShow(other);
  IupDriverSetPopupHandler(checkOthersDisabled, other);
  Ihandle* dlg = IupDialog(nullptr);
  EXPECT_EQ(IupPopup(dlg, IUP_CENTER, IUP_CENTER), IUP_NOERROR);  // nothing ends it: returns
  EXPECT_EQ(attr(other, "ACTIVE"), "YES");
}

// With no timer and no handler nothing could ever end the dialog, so IupPopup hides it and returns
// instead of hanging. An element that cannot be popped up gives IUP_INVALID.
TEST_F(Dialogs, PopupThatNothingCanEndReturns) {
  Ihandle* dlg = IupDialog(IupLabel("stuck"));
  EXPECT_EQ(IupPopup(dlg, IUP_CENTER, IUP_CENTER), IUP_NOERROR);
  EXPECT_EQ(attr(dlg, "VISIBLE"), "NO");
  EXPECT_EQ(IupPopup(IupLabel("not a dialog"), 0, 0), IUP_INVALID);
}

void moveInsidePopup(Ihandle* dialog, void*) {
  IupShowXY(dialog, 5, 6);  // inside the popup only the position changes
  EXPECT_EQ(attr(dialog, "MODAL"), "YES");
  EXPECT_EQ(attr(dialog, "SCREENPOSITION"), "5,6");
  // Without this hide the popup would have nothing from the handler to end it.
  IupHide(dialog);
}

TEST_F(Dialogs, ShowInsidePopupOnlyMoves) {
  IupDriverSetPopupHandler(moveInsidePopup, nullptr);
  Ihandle* dlg = IupDialog(nullptr);
  EXPECT_EQ(IupPopup(dlg, IUP_CENTER, IUP_CENTER), IUP_NOERROR);
  EXPECT_EQ(attr(dlg, "VISIBLE"), "NO");
}

// onClose returns whatever the current row puts here, so one callback serves all the results.
int gCloseResult = IUP_DEFAULT;
int gCloseCalls = 0;
int onClose(Ihandle*) {
  gCloseCalls++;
  return gCloseResult;
}

// IUP_IGNORE keeps the dialog on screen, while IUP_DEFAULT and IUP_CLOSE both hide it.
// IupDriverClose hands back the callback's own result, which is how the rows can compare it.
TEST_F(Dialogs, CloseBoxRunsCloseCb) {
  struct Row {
    int result;
    const char* visibleAfter;
  } rows[] = {{IUP_IGNORE, "YES"}, {IUP_DEFAULT, "NO"}, {IUP_CLOSE, "NO"}};
  for (const Row& r : rows) {
    Ihandle* dlg = IupDialog(nullptr);
    IupSetCallback(dlg, "CLOSE_CB", onClose);
    IupShow(dlg);
    gCloseResult = r.result;
    gCloseCalls = 0;
    EXPECT_EQ(IupDriverClose(dlg), r.result);
    EXPECT_EQ(gCloseCalls, 1);
    EXPECT_EQ(attr(dlg, "VISIBLE"), r.visibleAfter) << r.result;
    EXPECT_TRUE(IupDriverIsElement(dlg));  // never destroyed
    // The IUP_IGNORE row leaves its dialog shown, so it is destroyed here to keep it out of the
    // next row.
    IupDestroy(dlg);
  }
  Ihandle* plain = IupDialog(nullptr);
  IupShow(plain);
  // Without a CLOSE_CB the close box acts as if the callback had returned IUP_DEFAULT. The second
  // close finds the dialog hidden and is ignored.
  EXPECT_EQ(IupDriverClose(plain), IUP_DEFAULT);
  EXPECT_EQ(attr(plain, "VISIBLE"), "NO");
  EXPECT_EQ(IupDriverClose(plain), IUP_IGNORE);  // not shown
}

// Shared with the timer callbacks through gProbe, since they receive just the timer's handle.
struct LoopProbe {
  Ihandle* dialog;
  int ticks = 0;
  int hideAt = 2;
};
LoopProbe* gProbe = nullptr;
int tickAndHide(Ihandle*) {
  // The test is for equality, so the hide happens on one tick and later ticks leave the dialog
  // alone.
  if (++gProbe->ticks == gProbe->hideAt) IupHide(gProbe->dialog);
  return IUP_DEFAULT;
}

TEST_F(Dialogs, HidingTheLastDialogEndsTheMainLoop) {
  Ihandle* dlg = IupDialog(nullptr);
  IupShow(dlg);
  LoopProbe probe{dlg};
  gProbe = &probe;
  Ihandle* timer = IupTimer();
  IupSetAttribute(timer, "TIME", "100");
  IupSetCallback(timer, "ACTION_CB", tickAndHide);
  IupSetAttribute(timer, "RUN", "YES");
  EXPECT_EQ(IupMainLoop(), IUP_NOERROR);
  EXPECT_EQ(probe.ticks, 2);
  // Two ticks of 100 end at 200: the loop stopped right at the hide. The timer is still running,
  // so it was the hide that ended the loop and not a lack of timers.
  EXPECT_EQ(IupDriverClock(), 200u);
  EXPECT_EQ(attr(timer, "RUN"), "YES");
  gProbe = nullptr;
}

TEST_F(Dialogs, LockLoopKeepsTheMainLoopRunning) {
  IupSetGlobal("LOCKLOOP", "YES");
  Ihandle* dlg = IupDialog(nullptr);
  IupShow(dlg);
  LoopProbe probe{dlg};
  gProbe = &probe;
  Ihandle* timer = IupTimer();
  IupSetAttribute(timer, "TIME", "100");
  // The lambda can capture nothing, because IupSetCallback takes a plain function pointer, so it
  // reaches the probe through the global. It hides the dialog on tick 2 and waits until tick 5 to
  // return IUP_CLOSE, which leaves three ticks to show that the loop went on.
  IupSetCallback(timer, "ACTION_CB", [](Ihandle*) {
    if (++gProbe->ticks == 2) IupHide(gProbe->dialog);
    return gProbe->ticks == 5 ? IUP_CLOSE : IUP_DEFAULT;
  });
  IupSetAttribute(timer, "RUN", "YES");
  IupMainLoop();
  EXPECT_EQ(probe.ticks, 5);  // the hide did not end it; IUP_CLOSE did
  gProbe = nullptr;
}

TEST_F(Dialogs, ExitLoopNoAtTheOutermostLevel) {
  IupSetGlobal("EXITLOOP", "NO");
  // A static can be used in the lambda without a capture. It keeps its value if the test is
  // repeated in one process, hence the reset.
  static int ticks;
  ticks = 0;
  Ihandle* timer = IupTimer();
  IupSetAttribute(timer, "TIME", "10");
  IupSetCallback(timer, "ACTION_CB", [](Ihandle* t) {
    // Every tick returns IUP_CLOSE, so the count shows how many were ignored. The third tick lifts
    // the setting and stops the timer, without which the loop would have no way out.
    if (++ticks == 3) {
      IupSetGlobal("EXITLOOP", nullptr);
      IupSetAttribute(t, "RUN", "NO");
    }
    return IUP_CLOSE;
  });
  IupSetAttribute(timer, "RUN", "YES");
  IupMainLoop();
  EXPECT_EQ(ticks, 3);  // the first two IUP_CLOSE were skipped; then no timer was left
}

TEST_F(Dialogs, MainLoopWithNothingToDoReturns) {
  EXPECT_EQ(IupMainLoop(), IUP_NOERROR);
}

TEST_F(Dialogs, APeriodicTimerAloneCannotKeepAPopupForever) {
  static int ticks;
  ticks = 0;
  Ihandle* tick = IupTimer();
  IupSetAttribute(tick, "TIME", "500");
  IupSetCallback(tick, "ACTION_CB", [](Ihandle*) { return ++ticks, IUP_DEFAULT; });
  IupSetAttribute(tick, "RUN", "YES");
  Ihandle* dlg = IupDialog(nullptr);
  EXPECT_EQ(IupPopup(dlg, IUP_CENTER, IUP_CENTER), IUP_NOERROR);
  // The timer does nothing to end the popup, so the popup gives up after 600000 virtual
  // milliseconds. At one tick per 500 that makes 1200 ticks, and the timer itself is left running.
  EXPECT_EQ(IupDriverClock(), 10ul * 60 * 1000);  // ten virtual minutes
  EXPECT_EQ(ticks, 1200);
  EXPECT_EQ(attr(tick, "RUN"), "YES");
}

// Shared by the timer tests below, so each clears it before it starts its timers.
std::vector<std::string> gFired;

// Notes the timer's TAG and the virtual time, such as "b@20", so one list checks both the order
// and the moments of firing.
int recordTimer(Ihandle* ih) {
  gFired.push_back(std::string(IupGetAttribute(ih, "TAG")) + "@" +
                   std::to_string(IupDriverClock()));
  return IUP_DEFAULT;
}

// Returns the timer stopped. The caller sets RUN, which fixes the moment from which its time
// counts.
Ihandle* makeTimer(const char* tag, const char* time) {
  Ihandle* t = IupTimer();
  IupSetAttribute(t, "TAG", tag);
  IupSetAttribute(t, "TIME", time);
  IupSetCallback(t, "ACTION_CB", recordTimer);
  return t;
}

TEST_F(Dialogs, AdvanceFiresTimersInTimeOrder) {
  gFired.clear();
  Ihandle* a = makeTimer("a", "30");
  Ihandle* b = makeTimer("b", "20");
  IupSetAttribute(a, "RUN", "YES");
  IupSetAttribute(b, "RUN", "YES");
  IupDriverAdvance(65);
  // In 65 milliseconds a is due at 30 and 60, and b at 20, 40 and 60. Both are due at 60, where a,
  // created and started first, must come first.
  std::vector<std::string> expected{"b@20", "a@30", "b@40", "a@60", "b@60"};
  EXPECT_EQ(gFired, expected);
  EXPECT_EQ(IupDriverClock(), 65u);
  // The elapsed time counts from the start of the timer and not from its last tick at 60.
  EXPECT_EQ(attr(a, "ELAPSEDTIME"), "65");
}

TEST_F(Dialogs, TimerRules) {
  gFired.clear();
  Ihandle* zero = makeTimer("zero", "0");
  IupSetAttribute(zero, "RUN", "YES");
  EXPECT_EQ(attr(zero, "RUN"), "NO");  // TIME 0 never starts
  Ihandle* t = makeTimer("t", "10");
  IupSetAttribute(t, "RUN", "YES");
  IupSetAttribute(t, "TIME", "1000");  // ignored while running
  IupDriverAdvance(25);
  // Ticks at 10 and 20 show that the old TIME still applies. The new one would have given none in
  // 25 milliseconds.
  EXPECT_EQ(gFired.size(), 2u);
  IupSetAttribute(t, "RUN", "NO");
  IupSetAttribute(t, "RUN", "YES");  // now the new TIME counts
  // The restart happens at 25, so the next tick is due at 1025. Advancing 999 stops one
  // millisecond short of it, and the next step of 1 reaches it.
  IupDriverAdvance(999);
  EXPECT_EQ(gFired.size(), 2u);
  IupDriverAdvance(1);
  EXPECT_EQ(gFired.size(), 3u);
  IupDestroy(t);  // destroying stops it
  // Long enough for five more ticks of the 1000 millisecond timer, had it survived.
  IupDriverAdvance(5000);
  EXPECT_EQ(gFired.size(), 3u);
  EXPECT_EQ(attr(makeTimer("d", "5"), "TIME"), "5");
  // A new timer has a TIME of 1000 without being given one.
  EXPECT_EQ(attr(IupTimer(), "TIME"), "1000");
}

TEST_F(Dialogs, TimersFireInsidePopupsAndLoopStep) {
  gFired.clear();
  Ihandle* t = makeTimer("t", "40");
  IupSetAttribute(t, "RUN", "YES");
  EXPECT_EQ(IupLoopStep(), IUP_DEFAULT);  // nothing due: the clock jumps to the timer
  EXPECT_EQ(gFired, std::vector<std::string>{"t@40"});
  IupFlush();  // nothing due now
  EXPECT_EQ(gFired.size(), 1u);
  IupExitLoop();
  // An exit asked for outside a loop is reported by the next IupLoopStep.
  EXPECT_EQ(IupLoopStep(), IUP_CLOSE);
}

TEST_F(Dialogs, QuitPostedOutsideALoopDoesNotEndTheNextOne) {
  gFired.clear();
  Ihandle* dlg = IupDialog(nullptr);
  IupShow(dlg);
  IupHide(dlg);  // the last dialog hidden with no loop running
  Ihandle* t = makeTimer("t", "10");
  IupSetAttribute(t, "RUN", "YES");
  Ihandle* popup = IupDialog(nullptr);
  // Replaces the recorder from makeTimer with one that also closes the loop. The timer is already
  // running, but the virtual clock has not moved yet, so no tick can reach the old callback.
  IupSetCallback(t, "ACTION_CB", [](Ihandle* ih) {
    recordTimer(ih);
    return IUP_CLOSE;
  });
  EXPECT_EQ(IupPopup(popup, IUP_CENTER, IUP_CENTER), IUP_NOERROR);
  // Had the earlier hide left a pending quit, the popup would have ended before the timer's first
  // tick and this list would be empty.
  EXPECT_EQ(gFired.size(), 1u);  // the popup ran until its timer closed it
}

// The batch pattern: a script timer in the main loop presses a button that opens a modal
// dialog; the same timer fires inside the popup's loop, answers the dialog and closes it; the
// button's code sees the answer; a later tick ends the main loop.
struct Script {
  // Counts ticks across nested calls: the second tick arrives while the first is still waiting in
  // the popup.
  int step = 0;
  Ihandle* button = nullptr;
  Ihandle* field = nullptr;
  Ihandle* modal = nullptr;
  std::string seenByButton;
  std::vector<std::string> trail;
};
Script* gScript = nullptr;

// Blocks in IupPopup until the nested tick hides the dialog. The dialog and field are stored in
// the script beforehand, because that tick needs them.
int openModal(Ihandle*) {
  Script& s = *gScript;
  s.field = IupText(nullptr);
  IupSetAttribute(s.field, "NAME", "answer");
  s.modal = IupDialog(IupVbox(s.field, nullptr));
  // The argument is evaluated before the push, so this entry lands after everything recorded
  // during the popup.
  s.trail.push_back("popup " + std::to_string(IupPopup(s.modal, IUP_CENTER, IUP_CENTER)));
  // Read before IupDestroy, which destroys the field along with its dialog.
  s.seenByButton = attr(s.field, "VALUE");
  IupDestroy(s.modal);
  return IUP_DEFAULT;
}

int scriptTick(Ihandle*) {
  Script& s = *gScript;
  // The step is raised before any work is done, so the nested call finds 2 and takes the answering
  // branch instead of pressing the button again.
  switch (++s.step) {
    case 1:
      s.trail.push_back("press");
      // Returns after the popup has closed, so "pressed" comes after "answer" in the trail.
      IupGetCallback(s.button, "ACTION")(s.button);  // as the batch script does
      s.trail.push_back("pressed");
      break;
    case 2:
      s.trail.push_back("answer");
      // The field was named "answer" and is looked up as "ANSWER", so the search must not depend
      // on case.
      IupSetAttribute(IupGetDialogChild(s.modal, "ANSWER"), "VALUE", "42");
      IupHide(s.modal);
      break;
    default:
      s.trail.push_back("done");
      return IUP_CLOSE;
  }
  return IUP_DEFAULT;
}

TEST_F(Dialogs, ScriptTimerAnswersAPopupOpenedByItsOwnTick) {
  SKIP_UNLESS_DRIVER("Win32", "GTK never runs a timer's action inside that action");
  Script script;
  gScript = &script;
  script.button = IupButton("Open", nullptr);
  IupSetCallback(script.button, "ACTION", openModal);
  Ihandle* main = IupDialog(IupVbox(script.button, nullptr));
  IupShow(main);
  Ihandle* timer = IupTimer();
  IupSetAttribute(timer, "TIME", "10");
  IupSetCallback(timer, "ACTION_CB", scriptTick);
  IupSetAttribute(timer, "RUN", "YES");
  EXPECT_EQ(IupMainLoop(), IUP_NOERROR);
  // The second tick's "answer" sits between "press" and "pressed", which proves it ran inside the
  // first. The 0 in "popup 0" is IUP_NOERROR.
  std::vector<std::string> expected{"press", "answer", "popup 0", "pressed", "done"};
  EXPECT_EQ(script.trail, expected);
  EXPECT_EQ(script.seenByButton, "42");
  // The main dialog was not hidden, so it was the IUP_CLOSE of the third tick that ended the loop.
  EXPECT_EQ(attr(main, "VISIBLE"), "YES");
  gScript = nullptr;
}

// GTK: a popup opened from a timer's action gets no ticks of that timer, only of others.
int gOwnTicks = 0, gOtherTicks = 0;
Ihandle* gPopupOfTick = nullptr;
// Opens the popup on the first tick alone, so the later ticks that the test waits for do not open
// it again.
int popupFromTick(Ihandle*) {
  if (++gOwnTicks == 1) IupPopup(gPopupOfTick, IUP_CENTER, IUP_CENTER);
  return IUP_DEFAULT;
}

TEST_F(Dialogs, GtkRunsNoTimerInsideItsOwnAction) {
  SKIP_UNLESS_DRIVER("GTK", "the Windows driver's timers fire inside a nested loop");
  gOwnTicks = gOtherTicks = 0;
  gPopupOfTick = IupDialog(nullptr);
  Ihandle* own = IupTimer();
  IupSetAttribute(own, "TIME", "10");
  IupSetCallback(own, "ACTION_CB", popupFromTick);
  Ihandle* other = IupTimer();
  IupSetAttribute(other, "TIME", "15");
  IupSetCallback(
      other, "ACTION_CB", +[](Ihandle*) {
        // This timer is due at 15, 30 and 45, so the popup opened at 10 closes on its third tick.
        // In that span the other timer would have been due at 20, 30 and 40, yet its count must
        // stay at 1.
        if (++gOtherTicks == 3) IupHide(gPopupOfTick);
        return IUP_DEFAULT;
      });
  IupSetAttribute(own, "RUN", "YES");
  IupSetAttribute(other, "RUN", "YES");
  IupDriverAdvance(10);  // the first tick opens the popup; the other timer closes it
  EXPECT_EQ(gOwnTicks, 1);
  EXPECT_EQ(gOtherTicks, 3);
  IupDriverAdvance(10);
  // A lower bound is used because the test does not fix how many ticks follow once the action has
  // returned.
  EXPECT_GE(gOwnTicks, 2) << "after its action returned the timer ticks again";
  IupSetAttribute(own, "RUN", "NO");
  IupSetAttribute(other, "RUN", "NO");
}

TEST_F(Dialogs, MessagesAreRecordedNotBlocking) {
  // Messages recorded earlier would shift the indexes checked below.
  IupDriverClearMessages();
  IupMessage("Title", "Text one");
  IupMessage(nullptr, "Second");
  ASSERT_EQ(IupDriverMessageCount(), 2);
  EXPECT_EQ(str(IupDriverMessageTitle(0)), "Title");
  EXPECT_EQ(str(IupDriverMessageText(0)), "Text one");
  // A null title reads back as an empty string, while an index past the last message gives a null
  // pointer.
  EXPECT_EQ(str(IupDriverMessageTitle(1)), "");
  EXPECT_EQ(str(IupDriverMessageText(1)), "Second");
  EXPECT_EQ(IupDriverMessageText(2), nullptr);
  IupDriverClearMessages();
  EXPECT_EQ(IupDriverMessageCount(), 0);
}

// The popup handler is called for menus as well, with the menu as its element. Index 1 is the
// second item.
void pickItem(Ihandle* menu, void*) {
  IupDriverActivate(IupGetChild(menu, 1));
}

TEST_F(Dialogs, MenuPopupLetsTheHandlerPick) {
  static int picked;
  picked = 0;
  Ihandle* second = IupItem("second", nullptr);
  IupSetCallback(second, "ACTION", [](Ihandle*) { return ++picked, IUP_DEFAULT; });
  Ihandle* menu = IupMenu(IupItem("first", nullptr), second, nullptr);
  IupDriverSetPopupHandler(pickItem, nullptr);
  EXPECT_EQ(IupPopup(menu, IUP_MOUSEPOS, IUP_MOUSEPOS), IUP_NOERROR);
  EXPECT_EQ(picked, 1);
}

TEST_F(Dialogs, DialogListInCreationOrder) {
  // Dialogs that already exist are counted first, and the positions below are taken relative to
  // that number.
  int before = IupDriverDialogCount();
  Ihandle* a = IupDialog(nullptr);
  Ihandle* b = IupDialog(nullptr);
  ASSERT_EQ(IupDriverDialogCount(), before + 2);
  EXPECT_EQ(IupDriverDialog(before), a);
  EXPECT_EQ(IupDriverDialog(before + 1), b);
  IupDestroy(a);
  // Destroying a closes the gap, so b moves down to its index and the old last index gives null.
  EXPECT_EQ(IupDriverDialog(before), b);
  EXPECT_EQ(IupDriverDialog(before + 1), nullptr);
}

std::vector<int> gShowStates;
int onShow(Ihandle*, int state) {
  gShowStates.push_back(state);
  return IUP_DEFAULT;
}

TEST_F(Dialogs, DestroyHidesFirst) {
  gShowStates.clear();
  Ihandle* dlg = IupDialog(nullptr);
  // SHOW_CB receives the state as a second argument, so cb() is needed to pass this function as
  // the general callback type.
  IupSetCallback(dlg, "SHOW_CB", cb(onShow));
  IupShow(dlg);
  IupDestroy(dlg);
  // The IUP_HIDE must come from IupDestroy, since the test never hides the dialog itself.
  std::vector<int> expected{IUP_SHOW, IUP_HIDE};
  EXPECT_EQ(gShowStates, expected);
}

}  // namespace
