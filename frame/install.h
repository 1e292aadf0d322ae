// install.h: the three ways a plug-in hooks itself into the host's window.
//
// Each procedure reads hostRecord (set it first), creates its elements, attaches them, and on
// any failure destroys what it created, so that a refused installation leaves nothing behind.
// Titles and tips come from captions and are set with IupSetStrAttribute.
#ifndef FRAME_INSTALL_H
#define FRAME_INSTALL_H

#include <span>

#include <iup.h>

namespace frame {

// Placement of a toolbar button: appended, or inserted before the child at this index (a missing
// child there makes the toolkit put the button first).
inline constexpr int kToolbarAppend = -1;

// The menu bar: the third parent of hostRecord's menu anchor item, or null when any step is null.
Ihandle* findMenuBar();

// Creates a button with "IMAGE" image, "FLAT" flat, the "ACTION" callback, "TIP" tip (a copy;
// null sets none) and "CANFOCUS" canFocus, in this order; places it (kToolbarAppend or before
// child `beforeChild`), maps it and refreshes the toolbar. Returns the button, or null (nothing
// created) when hostRecord or its toolbar box is null or the placement failed.
Ihandle* installToolbarButton(const char* image, const char* tip, const char* flat,
                              const char* canFocus, Icallback action,
                              int beforeChild = kToolbarAppend);

// Adds an item titled with the caption of `captionKey` to the edit-extension submenu (the first
// child of the edit menu that is a submenu holding a menu and whose title equals the caption
// "plug_extedit"), creating that submenu at the end of the edit menu when there is none. Returns
// the item, or null (nothing left behind) when hostRecord is null, the menu bar or edit menu
// cannot be reached, or the append failed.
Ihandle* installExtensionItem(const char* captionKey, Icallback action);

// One File-menu item: its caption key and its action.
struct FileMenuItem {
  const char* captionKey;
  Icallback action;
};

// Inserts the items, in order, before the File menu's last entry (so they end up, in order,
// just before it) and maps them. Returns true, or false (nothing left behind) when the menu bar
// or File menu cannot be reached or an insert failed.
bool installFileMenuItems(std::span<const FileMenuItem> items);

}  // namespace frame

#endif  // FRAME_INSTALL_H
