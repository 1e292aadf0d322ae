// shown_outline_panel.h: the outline panel loaded, with its tree and a search box in a shown
// dialog (so the Windows driver would redraw) and an editor to outline, as the outline window
// holds them; for the tests and benchmarks that measure the panel through the toolkit stand-in.
#ifndef TESTS_SUPPORT_SHOWN_OUTLINE_PANEL_H
#define TESTS_SUPPORT_SHOWN_OUTLINE_PANEL_H

#include <iup.h>

#include "outline_panel.h"

namespace marlpad::testing {

struct ShownOutlinePanel {
  Ihandle* list = nullptr;    // the search box, a drop-down with an edit box
  Ihandle* dialog = nullptr;  // holds the search box and the panel's tree
  Ihandle* editor = nullptr;  // its VALUE is the document to outline

  // Opens the toolkit and the panel; title is the document's title.
  void open(const char* title) {
    IupOpen(nullptr, nullptr);
    outline::loadOutlinePanel();
    outline::OutlinePanel& panel = outline::outlinePanel();
    panel.treeForeground = "0 0 0";
    panel.treeBackground = "255 255 255";
    panel.lastTitle = title;
    list = IupList(nullptr);
    IupSetAttributes(list, "DROPDOWN=YES,EDITBOX=YES");
    panel.searchList = list;
    dialog = IupDialog(IupVbox(list, panel.outlineTree, nullptr));
    IupShow(dialog);
    editor = IupUser();
  }
  // Destroys what open made, the panel's tree with the dialog, and closes the toolkit.
  void close() {
    IupDestroy(dialog);
    IupDestroy(editor);
    outline::outlinePanel().outlineTree = nullptr;
    outline::outlinePanel().searchList = nullptr;
    outline::unloadOutlinePanel();
    IupClose();
  }
};

}  // namespace marlpad::testing

#endif  // TESTS_SUPPORT_SHOWN_OUTLINE_PANEL_H
