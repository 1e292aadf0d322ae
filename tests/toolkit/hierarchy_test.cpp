// The element tree: append, insert, detach, child positions, dialogs of elements,
// IupGetDialogChild by NAME (case-insensitive, before map, menus included), menus keeping only
// menu-type children, map rules and destruction order.
#include <vector>

#include "toolkit_fixture.h"

namespace {

using Hierarchy = Toolkit;

// Builds small element trees and checks what the calls return and where each child ends up, first
// for unmapped trees and then for mapped dialogs and menus. Later tests record the DESTROY_CB
// order in a shared vector, compare live element counts before and after a destroy, and close and
// reopen the library. The last test repeats mapping, searching, resetting and destroying on a
// chain of 300000 boxes. Tests that read the shared vector clear it first, since it outlives a
// single test.
TEST_F(Hierarchy, AppendInsertAndPositions) {
  Ihandle* a = IupLabel("a");
  Ihandle* b = IupLabel("b");
  Ihandle* c = IupLabel("c");
  Ihandle* box = IupVbox(a, nullptr);
  EXPECT_EQ(IupAppend(box, b), box);
  EXPECT_EQ(IupInsert(box, b, c), box);  // before b
  EXPECT_EQ(IupGetChildCount(box), 3);
  EXPECT_EQ(IupGetChild(box, 0), a);
  EXPECT_EQ(IupGetChild(box, 1), c);
  EXPECT_EQ(IupGetChild(box, 2), b);
  EXPECT_EQ(IupGetChild(box, 3), nullptr);
  EXPECT_EQ(IupGetChildPos(box, b), 2);
  EXPECT_EQ(IupGetChildPos(box, IupLabel("x")), -1);
  EXPECT_EQ(IupGetNextChild(box, nullptr), a);
  EXPECT_EQ(IupGetNextChild(box, a), c);
  EXPECT_EQ(IupGetNextChild(box, b), nullptr);
  EXPECT_EQ(IupGetParent(c), box);
  Ihandle* d = IupLabel("d");
  EXPECT_EQ(IupInsert(box, nullptr, d), box);  // ref NULL: first
  EXPECT_EQ(IupGetChild(box, 0), d);
}

TEST_F(Hierarchy, AppendRefusals) {
  Ihandle* a = IupLabel("a");
  Ihandle* box1 = IupVbox(a, nullptr);
  Ihandle* box2 = IupHbox(nullptr);
  // A refused append returns NULL and an accepted one returns the parent, so the return value
  // alone tells the two apart.
  EXPECT_EQ(IupAppend(box2, a), nullptr);                       // has another parent
  EXPECT_EQ(IupAppend(IupLabel("l"), IupLabel("m")), nullptr);  // takes no children
  Ihandle* frame = IupFrame(IupLabel("f"));
  EXPECT_EQ(IupAppend(frame, IupLabel("g")), nullptr);  // takes one child
  Ihandle* dlg = IupDialog(box2);
  IupMap(dlg);
  Ihandle* mapped = IupLabel("mapped");
  IupAppend(box2, mapped);
  // Mapping works here because box2 is already mapped through its dialog. The detach below removes
  // the parent but not the mapped state, so the refusal that follows cannot be blamed on an
  // existing parent.
  IupMap(mapped);
  IupDetach(mapped);
  EXPECT_EQ(IupAppend(box1, mapped), nullptr);  // already mapped
  // With a as the only child, moving it to the end leaves it at position 0; this shows that
  // appending to the same parent is accepted and does not duplicate the child.
  EXPECT_EQ(IupAppend(box1, a), box1);          // already here: moved to the end
  EXPECT_EQ(IupGetChild(box1, 0), a);
}

TEST_F(Hierarchy, DetachAndDialogOfElements) {
  Ihandle* a = IupLabel("a");
  Ihandle* dlg = IupDialog(IupVbox(a, nullptr));
  EXPECT_EQ(IupGetDialog(a), dlg);
  IupDetach(a);
  EXPECT_EQ(IupGetParent(a), nullptr);
  // The whole chain up to the dialog is lost with the parent link, while a dialog counts as its
  // own dialog.
  EXPECT_EQ(IupGetDialog(a), nullptr);
  EXPECT_EQ(IupGetDialog(dlg), dlg);
}

TEST_F(Hierarchy, GetDialogChildByNameCaseInsensitiveBeforeMapAndInMenu) {
  Ihandle* field = IupText(nullptr);
  IupSetAttribute(field, "NAME", "Field");
  Ihandle* inner = IupHbox(field, nullptr);
  Ihandle* dlg = IupDialog(IupVbox(inner, nullptr));
  Ihandle* item = IupItem("Open", nullptr);
  IupSetAttribute(item, "NAME", "itemOpen");
  Ihandle* menu = IupMenu(IupSubmenu("File", IupMenu(item, nullptr)), nullptr);
  // The menu hangs on the dialog through this attribute and is not one of its children, so finding
  // the item proves that the search also enters the menu. It is two levels down, under the File
  // submenu.
  IupSetAttributeHandle(dlg, "MENU", menu);
  struct Row {
    Ihandle* from;
    const char* name;
    Ihandle* expected;
  } rows[] = {
      {dlg, "Field", field},     {dlg, "FIELD", field},   {inner, "field", field},
      {field, "FiElD", field},   {dlg, "ITEMOPEN", item}, {field, "itemopen", item},
      {dlg, "missing", nullptr},
  };
  // The rows starting at field reach the item in the menu, so the search must climb to the dialog
  // first and then go down, not just look below the starting element.
  for (const Row& r : rows)
    EXPECT_EQ(IupGetDialogChild(r.from, r.name), r.expected) << r.name;
  // Without a dialog on top, the search runs below the element itself.
  Ihandle* loose = IupLabel("l");
  IupSetAttribute(loose, "NAME", "loose");
  Ihandle* box = IupVbox(loose, nullptr);
  EXPECT_EQ(IupGetDialogChild(box, "LOOSE"), loose);
}

TEST_F(Hierarchy, MenusKeepOnlyMenuChildren) {
  Ihandle* item = IupItem("a", nullptr);
  Ihandle* sep = IupSeparator();
  Ihandle* sub = IupSubmenu("s", IupMenu(nullptr));
  Ihandle* label = IupLabel("not a menu element");
  // The label sits between accepted children, so sub must move up to position 2 without leaving a
  // hole, and the label is left with no parent.
  Ihandle* menu = IupMenu(item, sep, label, sub, nullptr);
  EXPECT_EQ(IupGetChildCount(menu), 3);
  EXPECT_EQ(IupGetChild(menu, 0), item);
  EXPECT_EQ(IupGetChild(menu, 1), sep);
  EXPECT_EQ(IupGetChild(menu, 2), sub);
  EXPECT_EQ(IupGetParent(label), nullptr);
  EXPECT_EQ(str(IupGetClassName(IupGetChild(sub, 0))), "menu");  // the submenu's only child
  // The submenu already holds its one menu, so a second menu is refused although its type is
  // allowed.
  EXPECT_EQ(IupAppend(sub, IupMenu(nullptr)), nullptr);
}

TEST_F(Hierarchy, AppendingToAMappedMenu) {
  Ihandle* file = IupMenu(IupItem("Open", nullptr), IupItem("Exit", nullptr), nullptr);
  Ihandle* dlg = IupDialog(nullptr);
  // The File menu is reachable from the dialog only through MENU, so mapping the dialog has to
  // follow that attribute to map the items.
  IupSetAttributeHandle(dlg, "MENU", IupMenu(IupSubmenu("File", file), nullptr));
  IupMap(dlg);
  EXPECT_NE(IupGetAttribute(IupGetChild(file, 0), "WID"), nullptr);  // the menu was mapped too
  Ihandle* added = IupItem("Plug-in", nullptr);
  // The reference is the item at position 1, so the new item takes position 1 and Exit moves to 2.
  // The insert succeeds on a mapped menu but leaves the new item unmapped until IupMap is called
  // on it.
  EXPECT_EQ(IupInsert(file, IupGetChild(file, 1), added), file);
  EXPECT_EQ(IupGetAttribute(added, "WID"), nullptr);
  EXPECT_EQ(IupMap(added), IUP_NOERROR);
  EXPECT_NE(IupGetAttribute(added, "WID"), nullptr);
  EXPECT_EQ(IupGetChildPos(file, added), 1);
  EXPECT_EQ(str(IupGetAttribute(IupGetChild(file, 2), "TITLE")), "Exit");
}

TEST_F(Hierarchy, ClassNames) {
  struct Row {
    Ihandle* ih;
    const char* cls;
  } rows[] = {{IupDialog(nullptr), "dialog"},
              {IupVbox(nullptr), "vbox"},
              {IupHbox(nullptr), "hbox"},
              {IupGridBox(nullptr), "gridbox"},
              {IupFrame(nullptr), "frame"},
              {IupFill(), "fill"},
              {IupLabel(""), "label"},
              {IupButton("", nullptr), "button"},
              {IupToggle("", nullptr), "toggle"},
              {IupText(nullptr), "text"},
              {IupVal(nullptr), "val"},
              {IupList(nullptr), "list"},
              {IupTree(), "tree"},
              {IupTabs(nullptr), "tabs"},
              {IupTimer(), "timer"},
              {IupImage(1, 1, nullptr), "image"},
              {IupMenu(nullptr), "menu"},
              {IupItem("", nullptr), "item"},
              {IupSubmenu("", nullptr), "submenu"},
              {IupSeparator(), "separator"},
              {IupUser(), "user"},
              {IupConfig(), "user"},
              {IupScintilla(), "scintilla"}};
  for (const Row& r : rows)
    EXPECT_EQ(str(IupGetClassName(r.ih)), r.cls);
}

TEST_F(Hierarchy, MapNeedsAMappedParent) {
  Ihandle* a = IupLabel("a");
  Ihandle* box = IupVbox(a, nullptr);
  Ihandle* dlg = IupDialog(box);
  // The box and dialog above are not mapped yet, so the label has nothing to be created in. Once
  // the dialog is mapped, a label added later can be mapped by itself.
  EXPECT_EQ(IupMap(a), IUP_ERROR);
  EXPECT_EQ(IupMap(dlg), IUP_NOERROR);
  Ihandle* late = IupLabel("late");
  IupAppend(box, late);
  EXPECT_EQ(attr(late, "WID"), "(null)");  // appending does not map
  EXPECT_EQ(IupMap(late), IUP_NOERROR);
  EXPECT_NE(IupGetAttribute(late, "WID"), nullptr);
  IupRefresh(dlg);
}

std::vector<std::string> gDestroyed;
int onDestroy(Ihandle* ih) {
  // An element using this callback needs a TAG of its own, because building a std::string from a
  // null pointer is undefined.
  gDestroyed.push_back(IupGetAttribute(ih, "TAG"));
  return IUP_DEFAULT;
}

TEST_F(Hierarchy, DestroyRunsParentFirstAndTakesTheMenu) {
  gDestroyed.clear();
  Ihandle* a = IupLabel("a");
  Ihandle* b = IupLabel("b");
  Ihandle* box = IupVbox(a, b, nullptr);
  Ihandle* dlg = IupDialog(box);
  Ihandle* menu = IupMenu(IupItem("x", nullptr), nullptr);
  IupSetAttributeHandle(dlg, "MENU", menu);
  // The menu's item gets neither tag nor callback, so it is missing from the expected order yet
  // still counts as destroyed: five tagged elements and one item make 6.
  struct {
    Ihandle* ih;
    const char* tag;
  } tags[] = {{a, "a"}, {b, "b"}, {box, "box"}, {dlg, "dlg"}, {menu, "menu"}};
  for (auto& t : tags) {
    IupSetAttribute(t.ih, "TAG", t.tag);
    IupSetCallback(t.ih, "DESTROY_CB", onDestroy);
  }
  IupShow(dlg);
  // Comparing with a count taken just before the destroy keeps elements that exist for other
  // reasons out of the result.
  int before = IupDriverElementCount();
  IupDestroy(dlg);
  // Each parent comes before its children, children follow their order in the box, and the menu
  // comes after the dialog's whole child tree.
  std::vector<std::string> expected{"dlg", "box", "a", "b", "menu"};
  EXPECT_EQ(gDestroyed, expected);
  EXPECT_EQ(IupDriverElementCount(), before - 6);  // the menu's item too
  EXPECT_FALSE(IupDriverIsElement(a));
  EXPECT_FALSE(IupDriverIsElement(menu));
}

TEST_F(Hierarchy, DestroyingAChildDetachesIt) {
  Ihandle* a = IupLabel("a");
  Ihandle* box = IupVbox(a, IupLabel("b"), nullptr);
  IupDestroy(a);
  EXPECT_EQ(IupGetChildCount(box), 1);
}

TEST_F(Hierarchy, CloseDestroysEverything) {
  IupDialog(IupVbox(IupLabel("a"), nullptr));
  // The button belongs to no dialog, so closing must also destroy elements that have only a name
  // or no parent at all.
  IupSetHandle("named", IupButton("b", nullptr));
  IupClose();
  EXPECT_EQ(IupDriverElementCount(), 0);
  // The first open after a close starts afresh and returns IUP_NOERROR; the second finds the
  // library already open and says so.
  EXPECT_EQ(IupOpen(nullptr, nullptr), IUP_NOERROR);
  EXPECT_EQ(IupOpen(nullptr, nullptr), IUP_OPENED);
  IupScintillaOpen();
}

TEST_F(Hierarchy, FocusFollowsSetFocus) {
  Ihandle* a = IupText(nullptr);
  Ihandle* b = IupText(nullptr);
  IupDialog(IupVbox(a, b, nullptr));
  IupSetFocus(a);
  // IupSetFocus returns the element that had the focus before the call, here a.
  EXPECT_EQ(IupSetFocus(b), a);
  EXPECT_EQ(IupGetFocus(), b);
  // Destroying the focused element must clear the focus, or IupGetFocus would hand out a dead
  // handle.
  IupDestroy(b);
  EXPECT_EQ(IupGetFocus(), nullptr);
}

}  // namespace

// A deeply nested layout is walked without a call frame per level: mapping, searching by NAME,
// resetting an inherited value and destroying all reach the innermost element, in order.
TEST_F(Hierarchy, DeepNestingMapsFindsResetsAndDestroysInOrder) {
  gDestroyed.clear();
  // At this depth, recursion with one call frame per level would be likely to exhaust the stack.
  const int depth = 300000;
  Ihandle* inner = IupLabel("x");
  IupSetAttribute(inner, "NAME", "innermost");
  IupSetAttribute(inner, "TAG", "inner");
  IupSetCallback(inner, "DESTROY_CB", onDestroy);
  Ihandle* middle = nullptr;
  Ihandle* h = inner;
  for (int i = 0; i < depth; ++i) {
    // Wrapping goes from the inside out, so h ends as the outermost box and middle is the one made
    // at i = 150000.
    h = IupVbox(h, nullptr);
    if (i == depth / 2) middle = h;
  }
  IupSetAttribute(middle, "TAG", "middle");
  IupSetCallback(middle, "DESTROY_CB", onDestroy);
  // The value is set on the innermost label itself, so resetting it at the dialog has to travel
  // down the entire chain to clear it.
  IupSetStrAttribute(inner, "MYFLAG", "own");
  Ihandle* dlg = IupDialog(h);
  IupSetAttribute(dlg, "TAG", "dlg");
  IupSetCallback(dlg, "DESTROY_CB", onDestroy);
  int before = IupDriverElementCount();

  ASSERT_EQ(IupMap(dlg), IUP_NOERROR);
  EXPECT_NE(IupGetAttribute(inner, "WID"), nullptr);  // mapped
  EXPECT_EQ(IupGetDialogChild(dlg, "INNERMOST"), inner);
  IupResetAttribute(dlg, "MYFLAG");
  EXPECT_EQ(IupGetAttribute(inner, "MYFLAG"), nullptr);

  IupDestroy(dlg);
  // Only three elements carry the callback, which is enough to show that the order runs from the
  // outside in without recording every box.
  std::vector<std::string> expected{"dlg", "middle", "inner"};
  EXPECT_EQ(gDestroyed, expected);
  // The 300000 boxes go together with the label and the dialog, hence depth + 2.
  EXPECT_EQ(IupDriverElementCount(), before - depth - 2);
  EXPECT_FALSE(IupDriverIsElement(inner));
}
