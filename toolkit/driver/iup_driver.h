/* iup_driver.h: what a user does to a headless toolkit, for tests and the host's batch mode.
 *
 * The stand-in toolkit has no window system. These calls play the user's part: click, type,
 * double-click, answer a modal dialog, let time pass; and they read back what a user would have
 * seen (message boxes, print jobs, dialogs on screen). Plug-ins never include this header, and
 * nothing here exists in the real toolkit. */
#ifndef IUP_DRIVER_H
#define IUP_DRIVER_H

#include "iup.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Clicks and activation. Each returns the callback's result, or IUP_IGNORE when the element has no
 * such callback or is inactive (its ACTIVE or a parent dialog's reads NO). An IUP_CLOSE result
 * calls IupExitLoop, as the real drivers do. */
IUP_EXPORT int IupDriverActivate(Ihandle* ih);   /* button or menu item ACTION(ih) */
IUP_EXPORT int IupDriverToggle(Ihandle* toggle); /* flips VALUE, then ACTION(ih, state) */
/* The window's close box: CLOSE_CB, then hide unless it returned IUP_IGNORE. Returns CLOSE_CB's
 * result, IUP_DEFAULT without one, or IUP_IGNORE when the dialog is not shown or inactive. */
IUP_EXPORT int IupDriverClose(Ihandle* dialog);

/* Keys. A key goes first to GLOBALKEYPRESS_CB (only while INPUTCALLBACKS=YES), pressed then
 * released, then to K_xxx or K_ANY of ih and its ancestors (IUP_CONTINUE passes it on). Unless a
 * callback returned IUP_IGNORE the dialog's default buttons take Escape (DEFAULTESC) and Enter
 * (DEFAULTENTER, not from a button or a multi-line text) and the driver returns the button's
 * ACTION result; otherwise the control handles it: Enter on a tree runs EXECUTELEAF_CB for the
 * focus leaf. A NULL ih reaches the global hook alone (a key in a list's open popup on GTK).
 * Returns IUP_IGNORE when refused, IUP_CLOSE when a callback asked the loop to end, else what the
 * control's handling gave (IUP_DEFAULT when it did nothing). */
IUP_EXPORT int IupDriverKey(Ihandle* ih, int code);
/* The global mouse hook alone (only while INPUTCALLBACKS=YES). */
IUP_EXPORT int IupDriverGlobalButton(int button, int pressed, int x, int y, const char* status);

/* Typing into a text or edit-box list: sets VALUE as the user would, then VALUECHANGED_CB
 * (which GTK does not call for a dropdown list with an edit box).
 * ACTION(ih, 0, value) of a text (EDIT_CB of a list) runs first and may refuse with IUP_IGNORE.
 * Into an edit box, text that goes on from the box's text is typed a character at a time:
 * EDIT_CB(ih, c, new text), then c goes in at the end of the box's text as the callback left it,
 * then VALUECHANGED_CB, for each character.
 * On an editor control the text replaces the selection (or goes in at the caret) as one undo
 * step, with ACTION, VALUECHANGED_CB and CARET_CB. On a val it moves the slider to the number
 * (kept inside MIN..MAX), then VALUECHANGED_CB. */
IUP_EXPORT int IupDriverType(Ihandle* ih, const char* value);

/* Trees. Rows have IupDriverTreeRowHeight() pixels, in display order of the visible nodes from
 * y = 0, so IupConvertXYToPos and these clicks agree. A click sends BUTTON_CB press and release;
 * a double click the Windows sequence (press, release, press with 'D', release) and then
 * EXECUTELEAF_CB for a leaf. SELECTION_CB runs for the user's change of focus. */
IUP_EXPORT int IupDriverTreeRowHeight(void);
IUP_EXPORT int IupDriverTreeRowY(Ihandle* tree, int id); /* -1 when the node is not shown */
IUP_EXPORT int IupDriverTreeClick(Ihandle* tree, int id);
IUP_EXPORT int IupDriverTreeDoubleClick(Ihandle* tree, int id);
/* The node in the view's first row, or -1 for an empty or unmapped tree. The view starts at the
 * first row and moves only by TOPITEM, except on GTK, where adding nodes to a mapped tree can
 * leave it scrolled down: the stand-in then shows it one row down until the next TOPITEM. */
IUP_EXPORT int IupDriverTreeTopItem(Ihandle* tree);
/* 1 when the marked rows are drawn marked. On GTK a tree whose BGCOLOR is set (on it or on a
 * box around it) paints that colour over them: 0. */
IUP_EXPORT int IupDriverTreeMarkShown(Ihandle* tree);
/* IMAGEid and IMAGEEXPANDEDid are write-only in IUP; these read the image name last set on
 * node id, or NULL when none was set or the name named no image (the node then shows its
 * default image). */
IUP_EXPORT const char* IupDriverTreeImage(Ihandle* tree, int id);
IUP_EXPORT const char* IupDriverTreeImageExpanded(Ihandle* tree, int id);
/* The user clicks the expander of branch id: BRANCHOPEN_CB(tree, id) when it is collapsed,
 * BRANCHCLOSE_CB when expanded, and the branch changes state unless the callback returned
 * IUP_IGNORE. As on both drivers, only a branch with children has an expander, and setting STATE
 * or adding a first child calls neither callback. Returns the callback's result (IUP_DEFAULT
 * without one), or IUP_IGNORE when there is nothing to click. */
IUP_EXPORT int IupDriverTreeToggle(Ihandle* tree, int id);

/* What the real drivers pay for a tree's changes, counted since the tree was made or the last
 * reset. The counts follow IUP's own code: both drivers keep one array of node handles in id
 * order, which every add and delete scans for its reference node and then moves past the
 * change; GTK finds a row's path by walking the siblings before it and before each ancestor, on
 * every insert and every set of a node's title, image or colour; after a change its view
 * validates every shown row, walking its siblings again; the Windows driver redraws the control
 * for every shown row inserted or deleted, and every shown branch opened or closed, while
 * AUTOREDRAW is on and the tree's dialog is shown. */
typedef struct IupDriverTreeCosts {
  long long cacheSteps;    /* node-array entries scanned or moved (both drivers) */
  long long siblingSteps;  /* siblings walked to find the paths of inserts and sets (GTK) */
  long long redraws;       /* redraws with AUTOREDRAW on (Windows) */
  long long shownRows;     /* rows shown now: every ancestor expanded (read, not counted) */
  long long shownRowSteps; /* siblings before each shown row: GTK's validation walk (read) */
} IupDriverTreeCosts;
IUP_EXPORT void IupDriverTreeGetCosts(Ihandle* tree, IupDriverTreeCosts* costs);
IUP_EXPORT void IupDriverTreeResetCosts(Ihandle* tree);

/* Lists. Select sets the selection as a user's click does and runs ACTION (old item with state 0,
 * then new with 1) and VALUECHANGED_CB; on a MULTIPLE list the click selects that item alone,
 * with ACTION per changed item, or one MULTISELECT_CB when set; on an edit box the item's text
 * goes into the edit text (on GTK through EDIT_CB, and a dropdown edit box gets no
 * VALUECHANGED_CB). DoubleClick selects and then runs DBLCLICK_CB. Dropdown opens (1) or closes
 * (0) a dropdown list with DROPDOWN_CB; on GTK an empty list opens nothing and reports nothing
 * (IUP_IGNORE). All need a mapped list. */
IUP_EXPORT int IupDriverListSelect(Ihandle* list, int item);
IUP_EXPORT int IupDriverListDoubleClick(Ihandle* list, int item);
IUP_EXPORT int IupDriverListDropdown(Ihandle* list, int state);
/* The user picks item in the open popup of a single-selection dropdown list, with the mouse
 * (byKey 0) or by moving to it with an arrow key and pressing Enter (1), and the popup closes.
 * The steps come in the played driver's order. Windows: the mouse's release (global hook), the
 * pick (ACTION, VALUECHANGED_CB), DROPDOWN_CB(0); by key: K_DOWN to the list's key callbacks,
 * the pick, Enter to the global hook only, DROPDOWN_CB(0). GTK: the keys reach only the global
 * hook, and the pick comes after DROPDOWN_CB(0), by key and by mouse alike; an edit box gets
 * EDIT_CB with its own text (the entry's deletion) and then with the item's text before the
 * ACTION calls, which do not come when a callback removed the picked item meanwhile. Returns
 * the ACTION result of the new item. */
IUP_EXPORT int IupDriverListPick(Ihandle* list, int item, int byKey);
/* The rows the open popup of a dropdown list was sized for, -1 while it is closed: the items
 * after DROPDOWN_CB(1) on Windows, the items before it on GTK (a list filled in the callback
 * opens as a strip of the old rows). */
IUP_EXPORT int IupDriverListPopupRows(Ihandle* list);
/* What the list has paid for adding items and setting their images since it was created, in
 * steps: GTK's drop-down walks the popup's rows for each cell set of an added row (twice per
 * add, 2 * rows + 1) and for each IMAGEid (rows); otherwise 1 per add and per image. */
IUP_EXPORT unsigned long long IupDriverListItemSteps(Ihandle* list);

/* Tabs: the user picks a tab; TABCHANGE_CB or TABCHANGEPOS_CB runs. */
IUP_EXPORT int IupDriverTabsSelect(Ihandle* tabs, int pos);

/* Time. The virtual clock starts at 0 and moves only here or when a loop has nothing else to do,
 * in which case it jumps to the next due timer. Advance fires every timer that falls due on the
 * way, in time order. */
IUP_EXPORT unsigned long IupDriverClock(void);
IUP_EXPORT void IupDriverAdvance(unsigned long ms);

/* Modal dialogs. The handler runs each time IupPopup starts its loop, with the
 * dialog that is being shown; it answers it with the public API (set fields, activate buttons)
 * and the popup returns when the dialog is hidden. A handler that leaves the dialog shown lets
 * the popup run its timers; when no timer is left the popup returns by itself. Any loop
 * (IupMainLoop too) also returns after ten virtual minutes that nothing ended, so a periodic
 * timer alone cannot keep it running forever. */
typedef void (*IupDriverPopupHandler)(Ihandle* dialog, void* user);
IUP_EXPORT void IupDriverSetPopupHandler(IupDriverPopupHandler handler, void* user);

/* Message boxes shown by IupMessage, oldest first; recorded, never blocking (the popup handler
 * is not called for them). */
IUP_EXPORT int IupDriverMessageCount(void);
IUP_EXPORT const char* IupDriverMessageTitle(int index);
IUP_EXPORT const char* IupDriverMessageText(int index);
IUP_EXPORT void IupDriverClearMessages(void);

/* Print jobs started by an editor control's PRINT attribute, oldest first: the document text and
 * the value every attribute whose name begins with "PRINT" read at that moment (NULL if unset). */
IUP_EXPORT int IupDriverPrintJobCount(void);
IUP_EXPORT const char* IupDriverPrintJobName(int index);
IUP_EXPORT const char* IupDriverPrintJobText(int index);
IUP_EXPORT const char* IupDriverPrintJobAttribute(int index, const char* name);
IUP_EXPORT void IupDriverClearPrintJobs(void);

/* Images: the pixel bytes copied at creation (width * height * channels), and the colour of
 * palette entry index of a 1-byte image as it is drawn (entries 0-15 fall back to the default
 * 16 colours, later ones end the palette at the first missing or invalid entry; "BGCOLOR" gives
 * alpha 0). Returns 0 when the entry is not part of the palette. */
IUP_EXPORT const unsigned char* IupDriverImagePixels(Ihandle* image);
IUP_EXPORT int IupDriverImageColor(Ihandle* image, int index, unsigned char* r, unsigned char* g,
                                   unsigned char* b, unsigned char* a);

/* The display. The stand-in is its own display, always there, so that tests and the batch mode
 * run anywhere. Unplugged (0), the next IupOpen returns IUP_ERROR and opens nothing, as the
 * real toolkit does without a display; creating an element or running IupMainLoop after that
 * stops the program with a message. */
IUP_EXPORT void IupDriverSetDisplay(int present);

/* Introspection that IUP has no call for: every dialog that exists, in creation order, and the
 * number of live elements (to find leaks in tests). */
IUP_EXPORT int IupDriverDialogCount(void);
IUP_EXPORT Ihandle* IupDriverDialog(int index);
IUP_EXPORT int IupDriverElementCount(void);
IUP_EXPORT int IupDriverIsElement(Ihandle* ih); /* 1 while ih is a live element */

#ifdef __cplusplus
}
#endif

#endif /* IUP_DRIVER_H */
