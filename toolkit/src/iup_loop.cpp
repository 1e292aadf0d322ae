// The event loop on a virtual clock, and IupTimer. With no window system the only events are
// timers: a loop fires the due ones in time order and, when none is due, jumps the clock to the
// next. A loop that nothing could ever end (no timer left) returns instead of waiting forever.
#include <algorithm>
#include <cstring>

#include "iup_driver.h"
#include "iup_object.h"

namespace {

// A loop also gives up after ten virtual minutes or this many timer calls without a quit
// request, so a periodic timer that never ends it (a plug-in's tick) cannot hang a test or a
// batch run; a script answers its dialogs long before.
constexpr unsigned long kLoopMaxVirtualMs = 10ul * 60 * 1000;
constexpr long kLoopMaxFirings = 200000;

struct iTimerData : iData {
  unsigned long time = 0;  // TIME at start
  unsigned long start = 0;
  unsigned long due = 0;
  bool running = false;
  bool inAction = false;  // its ACTION_CB has not returned yet
};

struct iLoop {
  int level = 0;
  bool quit = false;
  int quitLevel = 0;  // loop level at which the request was posted
  unsigned long clock = 0;
  std::vector<Ihandle*> timers;  // running, in start order
};

iLoop& loop() {
  static iLoop l;
  return l;
}

iTimerData* tdata(Ihandle* ih) {
  return iupData<iTimerData>(ih);
}

void iTimerStop(Ihandle* ih) {
  iTimerData* t = tdata(ih);
  t->running = false;
  auto& v = loop().timers;
  v.erase(std::remove(v.begin(), v.end(), ih), v.end());
}

void iTimerStart(Ihandle* ih) {
  iTimerData* t = tdata(ih);
  int ms = 0;
  if (t->running || !iupStrToInt(iupTableGet(ih, "TIME"), &ms) || ms <= 0) return;
  t->time = unsigned(ms);
  t->start = loop().clock;
  t->due = loop().clock + t->time;
  t->running = true;
  loop().timers.push_back(ih);
}

// The running timer due first (start order breaks ties), or NULL. GTK never runs a timer's
// action again while that action runs (a loop inside it gets no ticks of that timer); the
// Windows driver does.
Ihandle* iNextTimer() {
  Ihandle* best = nullptr;
  bool gtk = iupDriverGtk();
  for (Ihandle* ih : loop().timers) {
    if (gtk && tdata(ih)->inAction) continue;
    if (!best || tdata(ih)->due < tdata(best)->due) best = ih;
  }
  return best;
}

void iFire(Ihandle* ih) {
  iTimerData* t = tdata(ih);
  t->due += t->time;
  Icallback cb = iupGetCallback(ih, "ACTION_CB");
  if (!cb) return;
  bool outer = !t->inAction;
  t->inAction = true;
  int r = cb(ih);
  if (outer && iupIsAlive(ih)) tdata(ih)->inAction = false;
  iupCallbackResult(r);
}

bool iQuitTaken() {
  iLoop& l = loop();
  if (!l.quit) return false;
  l.quit = false;
  return true;
}

}  // namespace

// ---- Timer class ----

const iClass* iupTimerClass() {
  static iClass* c = [] {
    auto* k = new iClass{"timer", iChildRule::none};
    k->destroy = [](Ihandle* ih) { iTimerStop(ih); };
    k->add("TIME", nullptr, nullptr, "1000", IUPAF_NOT_MAPPED);
    k->add(
        "RUN", [](Ihandle* ih, int) { return iupBoolStr(tdata(ih)->running); },
        [](Ihandle* ih, int, const char* v) {
          if (iupStrBoolean(v))
            iTimerStart(ih);
          else
            iTimerStop(ih);
          return int(IUP_SET_NOSTORE);
        },
        nullptr, IUPAF_NOT_MAPPED);
    k->add(
        "ELAPSEDTIME",
        [](Ihandle* ih, int) -> char* {
          iTimerData* t = tdata(ih);
          return t->running ? iupRingf("%lu", loop().clock - t->start) : nullptr;
        },
        nullptr, nullptr, IUPAF_NOT_MAPPED | IUPAF_READONLY);
    k->add("WID", nullptr, nullptr, nullptr, IUPAF_READONLY);
    return k;
  }();
  return c;
}

Ihandle* IupTimer(void) {
  Ihandle* ih = iupCreate(iupTimerClass());
  ih->data = std::make_unique<iTimerData>();
  return ih;
}

void iupTimerStopAll() {
  while (!loop().timers.empty())
    iTimerStop(loop().timers.back());
}

void iupTimersReset() {
  iupTimerStopAll();
  loop().clock = 0;
  loop().quit = false;
  loop().level = 0;
}

// ---- Loop ----

int iupLoopLevel() {
  return loop().level;
}

// Runs one loop level. With a popup dialog the loop also ends when that dialog is hidden, and
// the popup handler answers the dialog once the level is open.
void iupLoopRun(Ihandle* popup) {
  iLoop& l = loop();
  if (l.quit && l.quitLevel == 0) l.quit = false;  // posted while no loop ran: nothing to end
  l.level++;
  if (popup) iupDriverRunPopupHandler(popup);
  unsigned long begin = l.clock;
  long firings = 0;
  for (;;) {
    if (iQuitTaken()) break;
    if (popup && (!iupIsAlive(popup) || !popup->visible)) break;
    Ihandle* t = iNextTimer();
    if (!t) break;  // nothing could ever end this loop
    if (tdata(t)->due > begin + kLoopMaxVirtualMs || ++firings > kLoopMaxFirings) break;
    if (tdata(t)->due > l.clock) l.clock = tdata(t)->due;
    iFire(t);
  }
  l.level--;
}

int IupMainLoop(void) {
  iupCheckOpenSucceeded();
  iupLoopRun(nullptr);
  return IUP_NOERROR;
}

int IupLoopStep(void) {
  if (iQuitTaken()) return IUP_CLOSE;
  if (Ihandle* t = iNextTimer()) {
    if (tdata(t)->due > loop().clock) loop().clock = tdata(t)->due;
    iFire(t);
  }
  return iQuitTaken() ? IUP_CLOSE : IUP_DEFAULT;
}

void IupFlush(void) {
  // Everything due now; a quit request stays posted for the running loop.
  for (;;) {
    Ihandle* t = iNextTimer();
    if (!t || tdata(t)->due > loop().clock) break;
    iFire(t);
  }
}

void IupExitLoop(void) {
  iLoop& l = loop();
  if (l.level == 1) {
    const char* e = iupGlobalGet("EXITLOOP");
    if (e && !iupStrBoolean(e)) return;
  }
  l.quit = true;
  l.quitLevel = l.level;
}

// ---- Driver: the clock ----

unsigned long IupDriverClock(void) {
  return loop().clock;
}

void IupDriverAdvance(unsigned long ms) {
  iLoop& l = loop();
  unsigned long target = l.clock + ms;
  for (;;) {
    Ihandle* t = iNextTimer();
    if (!t || tdata(t)->due > target) break;
    if (tdata(t)->due > l.clock) l.clock = tdata(t)->due;
    iFire(t);
  }
  if (l.clock < target) l.clock = target;  // a popup inside a timer may have run past it
}
