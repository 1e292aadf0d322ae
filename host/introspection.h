// introspection.h: what the batch mode and tests must see of the toolkit but IUP has no call
// for: every dialog that exists, whether a handle is still alive, a tree node's images (write-only
// in IUP), the message boxes and print jobs the headless toolkit recorded, and virtual time.
// Built on the stand-in's driver header; against a real IUP (no driver) the answers shrink to
// what can be known (the main dialog and the focused one, no images, no records).
#ifndef HOST_INTROSPECTION_H
#define HOST_INTROSPECTION_H

#include <vector>

#include <iup.h>

namespace marlpad {

std::vector<Ihandle*> existingDialogs();  // oldest first
// Whether existingDialogs() sees every dialog, so that a modal one can be found and answered.
bool seesEveryDialog();
bool isLiveElement(Ihandle* element);
const char* treeNodeImage(Ihandle* tree, int id);          // null when unset or unknown
const char* treeNodeExpandedImage(Ihandle* tree, int id);  // the same, for IMAGEEXPANDED

int shownMessageCount();
const char* shownMessageTitle(int index);
const char* shownMessageText(int index);

int printJobCount();
const char* printJobName(int index);
const char* printJobText(int index);
const char* printJobAttribute(int index, const char* name);

void letTimePass(unsigned long ms);

}  // namespace marlpad

#endif  // HOST_INTROSPECTION_H
