// hardcopy_state.h: the print plug-in's module state and its actions.
//
// All of it lives in this one record; the frame keeps hostRecord. Actions are IUP callbacks.
#ifndef HARDCOPY_HARDCOPY_STATE_H
#define HARDCOPY_HARDCOPY_STATE_H

#include <iup.h>

namespace hardcopy {

struct HardcopyState {
  Ihandle* pageSetupDialog = nullptr;  // the page-setup dialog while it exists
};

// The plug-in's one state.
HardcopyState& hardcopyState();

// Print action (toolbar button and File-menu item): copies the stored settings onto the active
// editor's print attributes and prints. Does nothing without an open document. IUP_DEFAULT.
int printDocument(Ihandle* self);

// Page-setup action (File-menu item): builds the dialog and shows it modally. It needs no open
// document. IUP_DEFAULT.
int openPageSetup(Ihandle* self);

// OK: stores every field under its key in group "Print" and ends the popup. IUP_CLOSE.
int storePageSetup(Ihandle* self);

// Cancel and the dialog's close box: ends the popup, stores nothing. IUP_CLOSE.
int cancelPageSetup(Ihandle* self);

}  // namespace hardcopy

#endif  // HARDCOPY_HARDCOPY_STATE_H
