// install.cpp: toolbar button, edit-extension item and File-menu items. Every attachment is
// checked (the toolkit's append and insert fail quietly), and a failed one destroys what this
// call created, so a refused installation leaves the host's window as it was.
#include "install.h"

#include <cstring>
#include <vector>

#include "captions.h"
#include "host_fields.h"
#include "host_procedures.h"
#include "plugin_state.h"
#include "text_rules.h"

namespace frame {
namespace {

// This one key serves both the search for the submenu and the title of a newly made one, so a
// second call finds the submenu that the first call added instead of adding another.
const char* const kExtensionTitleKey = "plug_extedit";

// Null elements are answered with false, which lets callers pass the result of IupGetChild or
// IupGetParent on unchecked.
bool hasClass(Ihandle* element, const char* className) {
  const char* name = element == nullptr ? nullptr : IupGetClassName(element);
  return name != nullptr && std::strcmp(name, className) == 0;
}

// The menu inside a menu-bar entry or a submenu: child 0 when `entry` is a submenu holding a
// menu, else null.
Ihandle* innerMenu(Ihandle* entry) {
  if (!hasClass(entry, "submenu")) return nullptr;
  Ihandle* menu = IupGetChild(entry, 0);
  return hasClass(menu, "menu") ? menu : nullptr;
}

// A child whose title matches but holds no menu (a separator, a plain item: what a missing
// "plug_extedit" caption would match) counts as no match, and the search goes on.
Ihandle* findExtensionMenu(Ihandle* editMenu) {
  for (int index = 0;; ++index) {
    Ihandle* child = IupGetChild(editMenu, index);
    if (child == nullptr) return nullptr;
    const char* title = IupGetAttribute(child, "TITLE");
    if (std::strcmp(textrules::orEmpty(title), captionOrEmpty(kExtensionTitleKey)) != 0) {
      continue;
    }
    if (Ihandle* menu = innerMenu(child)) return menu;
  }
}

// Success needs both a non-null result and the expected parent link, because callers destroy the
// child on false.
bool appendChecked(Ihandle* parent, Ihandle* child) {
  return IupAppend(parent, child) != nullptr && IupGetParent(child) == parent;
}

// The reference is looked up afresh on each call, which keeps repeated inserts in order: with
// entries X, Last, inserting A and then B gives X, A, Last and then X, A, B, Last. An empty menu
// gives a null reference.
bool insertBeforeLast(Ihandle* menu, Ihandle* item) {
  int count = IupGetChildCount(menu);
  Ihandle* reference = count > 0 ? IupGetChild(menu, count - 1) : nullptr;
  return IupInsert(menu, reference, item) != nullptr && IupGetParent(item) == menu;
}

// The item comes back unattached, so the caller must attach it or destroy it.
Ihandle* newItem(const char* captionKey, Icallback action) {
  Ihandle* item = IupItem(nullptr, nullptr);
  if (item == nullptr) return nullptr;
  IupSetStrAttribute(item, "TITLE", lookupCaption(captionKey));
  IupSetCallback(item, "ACTION", action);
  return item;
}

}  // namespace

Ihandle* findMenuBar() {
  Ihandle* element = menuAnchorItem();
  // The three steps go from item to its menu, from there to the submenu entry, and then to the
  // bar. The null test stops the climb early and keeps IupGetParent from being called on null.
  for (int step = 0; step < 3 && element != nullptr; ++step)
    element = IupGetParent(element);
  return element;
}

Ihandle* installToolbarButton(const char* image, const char* tip, const char* flat,
                              const char* canFocus, Icallback action, int beforeChild) {
  Ihandle* box = toolbarBox();
  if (box == nullptr) return nullptr;
  Ihandle* button = IupButton(nullptr, nullptr);
  if (button == nullptr) return nullptr;
  IupSetStrAttribute(button, "IMAGE", image);
  IupSetStrAttribute(button, "FLAT", flat);
  IupSetCallback(button, "ACTION", action);
  if (tip != nullptr) IupSetStrAttribute(button, "TIP", tip);
  IupSetStrAttribute(button, "CANFOCUS", canFocus);
  bool placed = false;
  if (beforeChild == kToolbarAppend) {
    placed = appendChecked(box, button);
  } else {
    // An index at or past the child count gives a null reference, as does a negative one other
    // than kToolbarAppend. With index 9 and at least ten children, the button becomes child 9 and
    // the old child 9 moves to 10.
    Ihandle* reference = beforeChild >= 0 ? IupGetChild(box, beforeChild) : nullptr;
    placed = IupInsert(box, reference, button) != nullptr && IupGetParent(button) == box;
  }
  if (!placed) {
    IupDestroy(button);
    return nullptr;
  }
  // Attaching alone creates no native control in a window that is already mapped; IupMap does, and
  // the refresh then lays out the box's children again to make room.
  IupMap(button);
  IupRefreshChildren(box);
  // Only a successful placement gets here; from now on the host's window holds a pointer to
  // `action`.
  pinPluginModule();
  return button;
}

Ihandle* installExtensionItem(const char* captionKey, Icallback action) {
  if (hostRecord == nullptr) return nullptr;
  Ihandle* menuBar = findMenuBar();
  if (menuBar == nullptr) return nullptr;
  // Position 1 of the menu bar is taken as the edit menu, and position 0 as the File menu in
  // installFileMenuItems. A missing entry becomes null inside innerMenu.
  Ihandle* editMenu = innerMenu(IupGetChild(menuBar, 1));
  if (editMenu == nullptr) return nullptr;
  // Created only once the edit menu is known, so the returns above have nothing to destroy.
  Ihandle* item = newItem(captionKey, action);
  if (item == nullptr) return nullptr;

  if (Ihandle* extensionMenu = findExtensionMenu(editMenu)) {
    if (!appendChecked(extensionMenu, item)) {
      IupDestroy(item);
      return nullptr;
    }
  } else {
    // The new branch is built from the inside out: item into menu, menu into submenu, submenu into
    // the edit menu.
    Ihandle* menu = IupMenu(item, nullptr);
    if (menu == nullptr || IupGetParent(item) != menu) {
      if (menu != nullptr) IupDestroy(menu);
      if (IupGetParent(item) == nullptr) IupDestroy(item);
      return nullptr;
    }
    Ihandle* submenu = IupSubmenu(nullptr, menu);
    if (submenu == nullptr || IupGetParent(menu) != submenu) {
      IupDestroy(submenu != nullptr ? submenu : menu);
      return nullptr;
    }
    IupSetStrAttribute(submenu, "TITLE", lookupCaption(kExtensionTitleKey));
    if (!appendChecked(editMenu, submenu)) {
      // Item and menu are nested in the submenu by now, so destroying it takes all three.
      IupDestroy(submenu);
      return nullptr;
    }
    // The submenu is mapped before the item below it, since an element can be mapped only under a
    // mapped parent.
    IupMap(submenu);
  }
  IupMap(item);
  pinPluginModule();
  return item;
}

bool installFileMenuItems(std::span<const FileMenuItem> items) {
  Ihandle* menuBar = findMenuBar();
  if (menuBar == nullptr) return false;
  Ihandle* fileMenu = innerMenu(IupGetChild(menuBar, 0));
  if (fileMenu == nullptr) return false;
  std::vector<Ihandle*> created;
  for (const FileMenuItem& entry : items) {
    Ihandle* item = newItem(entry.captionKey, entry.action);
    // Recorded before the insert is tried, so the cleanup also covers an item whose own insert
    // fails.
    if (item != nullptr) created.push_back(item);
    if (item == nullptr || !insertBeforeLast(fileMenu, item)) {
      for (Ihandle* made : created)
        IupDestroy(made);
      return false;
    }
  }
  // Mapping waits until every insert has succeeded, so the failure path above deals only with
  // unmapped items.
  for (Ihandle* item : created) {
    IupMap(item);
  }
  pinPluginModule();
  return true;
}

}  // namespace frame
