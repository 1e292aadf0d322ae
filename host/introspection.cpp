// introspection.cpp: the driver-backed answers of introspection.h, with the plain fallbacks used
// when the host is built against a real IUP.
#include "introspection.h"

#include "host.h"

#if defined(MARLPAD_TOOLKIT_DRIVER)
#include <iup_driver.h>
#endif

namespace marlpad {

#if defined(MARLPAD_TOOLKIT_DRIVER)

std::vector<Ihandle*> existingDialogs() {
  std::vector<Ihandle*> dialogs;
  // Driver indexes run from 0 to count - 1, and their order is kept in the result.
  for (int i = 0; i < IupDriverDialogCount(); ++i)
    dialogs.push_back(IupDriverDialog(i));
  return dialogs;
}
bool seesEveryDialog() {
  return true;
}
bool isLiveElement(Ihandle* element) {
  // Null is answered here, without asking the driver.
  return element != nullptr && IupDriverIsElement(element) != 0;
}
const char* treeNodeImage(Ihandle* tree, int id) {
  return IupDriverTreeImage(tree, id);
}
const char* treeNodeExpandedImage(Ihandle* tree, int id) {
  return IupDriverTreeImageExpanded(tree, id);
}
int shownMessageCount() {
  return IupDriverMessageCount();
}
const char* shownMessageTitle(int index) {
  return IupDriverMessageTitle(index);
}
const char* shownMessageText(int index) {
  return IupDriverMessageText(index);
}
int printJobCount() {
  return IupDriverPrintJobCount();
}
const char* printJobName(int index) {
  return IupDriverPrintJobName(index);
}
const char* printJobText(int index) {
  return IupDriverPrintJobText(index);
}
const char* printJobAttribute(int index, const char* name) {
  return IupDriverPrintJobAttribute(index, name);
}
void letTimePass(unsigned long ms) {
  // Moves the toolkit's virtual clock by ms instead of waiting in real time.
  IupDriverAdvance(ms);
}

#else

// Gives at most two dialogs, the main one first, and an empty list when there is neither a main
// dialog nor a focus.
std::vector<Ihandle*> existingDialogs() {
  std::vector<Ihandle*> dialogs;
  if (mainDialog() != nullptr) dialogs.push_back(mainDialog());
  // The focus may be on no element at all, so it is tested before its dialog is looked up.
  Ihandle* focused = IupGetFocus() ? IupGetDialog(IupGetFocus()) : nullptr;
  // With the focus inside the main dialog, this test keeps it from being listed twice.
  if (focused != nullptr && focused != mainDialog()) dialogs.push_back(focused);
  return dialogs;
}
bool seesEveryDialog() {
  return false;
}
bool isLiveElement(Ihandle* element) {
  // Without a driver only null can be told apart: a handle that was already destroyed still gives
  // true here.
  return element != nullptr;
}
const char* treeNodeImage(Ihandle*, int) {
  return nullptr;
}
const char* treeNodeExpandedImage(Ihandle*, int) {
  return nullptr;
}
int shownMessageCount() {
  // Zero means no record is kept, not that no message was shown; a loop over the count then never
  // asks for a title or text.
  return 0;
}
const char* shownMessageTitle(int) {
  return nullptr;
}
const char* shownMessageText(int) {
  return nullptr;
}
int printJobCount() {
  // As with messages, zero stands for no record, and the job getters below give null for any
  // index.
  return 0;
}
const char* printJobName(int) {
  return nullptr;
}
const char* printJobText(int) {
  return nullptr;
}
const char* printJobAttribute(int, const char*) {
  return nullptr;
}
void letTimePass(unsigned long) {
  // Runs one step of the event loop and ignores ms, so a caller can't count on a timer of that
  // length having fired.
  IupLoopStep();
}

#endif

}  // namespace marlpad
