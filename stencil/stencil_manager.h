// stencil_manager.h: the template manager dialog and its list control.
//
// The list control `templateList` is the only in-memory copy of the template names; the glue
// below moves names between it and the store. The list file is the shared truth: each change
// is made to the list as it is on disk, and the control then shows what that gives.
#ifndef STENCIL_STENCIL_MANAGER_H
#define STENCIL_STENCIL_MANAGER_H

#include <string>
#include <vector>

#include <iup.h>

namespace stencil {

// Builds the manager on first use; later reloads the list and shows the same dialog again.
// Does nothing before the plug-in is installed (no host record).
void openTemplateManager();

// "COUNT" of the list control, "VALUE" (0 for none), and the text of item i (1-based).
int listCount();
int listSelection();
std::string listItem(int item);
// All names in list order.
std::vector<std::string> listedNames();

// Refills the list control from the list file (unless that is missing or empty), shows the first
// template in the preview when its text is not empty, and selects the first item.
void loadTemplateList();
// Lists name in the list file, after `predecessor` when that is listed, else at the end (unless
// name is listed already), as one step with the list on disk; then shows that list in the
// control with name selected. Every change to the list goes to the disk this way, so hosts
// that share the store each add, delete and move without undoing the others' changes.
void listTemplateName(const std::string& name, const std::string& predecessor);

// "CLOSE_CB" of both dialogs: enables the manager and hides the dialog that closes.
int closeTemplateDialog(Ihandle* dialog);

}  // namespace stencil

#endif  // STENCIL_STENCIL_MANAGER_H
