// IupList as the Windows driver behaves: items "1".."n" kept before map, the action attributes
// dropped before map, VALUE per list kind ("0" with no selection), insert and remove rules, the
// selection after a removal, and the user's selection through the driver.
#include <vector>

#include "played_driver.h"
#include "toolkit_fixture.h"

namespace {

// Creates lists of each kind, changes them through attributes or through driver calls that stand
// in for the user, and reads back items, COUNT and VALUE. Most tests start from a mapped list a,
// b, c built by the fixture helper; those about behaviour before map build their own list and map
// it midway. Callbacks append to one shared event log, so tests that check events clear it first
// and compare the whole sequence, which also catches extra or misplaced calls.
class List : public Toolkit {
 protected:
  // A list of the given kind with items a, b, c, mapped in a dialog.
  Ihandle* make(const char* kind = nullptr) {
    Ihandle* l = IupList(nullptr);
    // The kind is set before mapping because it decides which native control is created.
    if (kind) IupSetAttribute(l, kind, "YES");
    IupSetAttribute(l, "1", "a");
    IupSetAttribute(l, "2", "b");
    IupSetAttribute(l, "3", "c");
    IupMap(IupDialog(l));
    return l;
  }
  std::string items(Ihandle* l) {
    std::string s;
    // Ids start at 1, and each item ends with a semicolon, so an empty list gives an empty string
    // and three items give "a;b;c;".
    for (int i = 1; i <= IupGetInt(l, "COUNT"); ++i)
      s += attrId(l, "", i) + ";";
    return s;
  }
};

TEST_F(List, ItemsBeforeMapAreKeptAndActionsDropped) {
  Ihandle* l = IupList(nullptr);
  // A local array has an address of its own, so the comparison below checks that the very same
  // pointer comes back and not just equal text.
  char first[] = "one";
  IupSetAttribute(l, "1", first);
  IupSetAttribute(l, "2", "two");
  // Item 3 is absent, so COUNT stops at 2, and after mapping this item is gone, not moved up to
  // position 3.
  IupSetAttribute(l, "4", "after a gap");
  IupSetAttribute(l, "APPENDITEM", "dropped");
  IupSetAttribute(l, "INSERTITEM1", "dropped");
  IupSetAttribute(l, "REMOVEITEM", "1");
  EXPECT_EQ(attr(l, "COUNT"), "2");           // up to the first gap
  EXPECT_EQ(IupGetAttribute(l, "1"), first);  // the stored pointer
  IupMap(IupDialog(l));
  EXPECT_EQ(attr(l, "COUNT"), "2");
  EXPECT_EQ(items(l), "one;two;");
  EXPECT_EQ(attr(l, "4"), "(null)");
}

// COUNT before map follows every way the stored items change between reads: filling the gap,
// removing an item with NULL or IupResetAttribute, setting them with IupSetAttributes.
TEST_F(List, CountBeforeMapFollowsStoredItems) {
  Ihandle* l = IupList(nullptr);
  // Each write goes to COUNT + 1, so a stale count would overwrite an item and the total would
  // fall short of 3.
  for (int i = 1; i <= 3; ++i)
    IupSetStrAttributeId(l, "", IupGetInt(l, "COUNT") + 1, std::to_string(i).c_str());
  EXPECT_EQ(attr(l, "COUNT"), "3");
  IupSetAttribute(l, "5", "e");
  EXPECT_EQ(attr(l, "COUNT"), "3");
  IupSetAttribute(l, "4", "d");  // the gap is filled: the run goes on to 5
  EXPECT_EQ(attr(l, "COUNT"), "5");
  // Removing item 2 before map only opens a gap: 3, 4 and 5 stay stored, so COUNT falls to 1 and
  // returns to 5 once item 2 is set again.
  IupSetAttribute(l, "2", nullptr);
  EXPECT_EQ(attr(l, "COUNT"), "1");
  IupSetAttributes(l, "2=b");
  EXPECT_EQ(attr(l, "COUNT"), "5");
  // A gap at item 1 hides the whole run, so COUNT is 0 although four items are still stored.
  IupResetAttribute(l, "1");
  EXPECT_EQ(attr(l, "COUNT"), "0");
  IupSetAttribute(l, "1", "a");
  EXPECT_EQ(attr(l, "COUNT"), "5");
  IupMap(IupDialog(l));
  EXPECT_EQ(items(l), "a;b;3;d;e;");
}

TEST_F(List, ItemAttributesAfterMap) {
  Ihandle* l = make();
  IupSetAttribute(l, "2", "B");  // replace
  IupSetAttribute(l, "4", "d");  // COUNT+1 appends
  // COUNT is 4 at this point, so only id 5 would append; id 6 is ignored and leaves no item
  // behind.
  IupSetAttribute(l, "6", "f");  // beyond: nothing
  EXPECT_EQ(items(l), "a;B;c;d;");
  IupSetAttribute(l, "3", nullptr);  // removes 3 and everything after it
  EXPECT_EQ(items(l), "a;B;");
  IupSetAttribute(l, "1", nullptr);
  EXPECT_EQ(attr(l, "COUNT"), "0");
}

TEST_F(List, InsertAppendAndRemove) {
  struct Row {
    const char* attr;
    const char* value;
    const char* items;
  } rows[] = {{"INSERTITEM2", "X", "a;X;b;c;"}, {"INSERTITEM1", "X", "X;a;b;c;"},
              {"INSERTITEM4", "X", "a;b;c;X;"}, {"INSERTITEM5", "X", "a;b;c;"},
              {"INSERTITEM0", "X", "a;b;c;"},   {"APPENDITEM", "X", "a;b;c;X;"},
              {"REMOVEITEM", "2", "a;c;"},      {"REMOVEITEM", "9", "a;b;c;"},
              {"REMOVEITEM", "ALL", ""},        {"REMOVEITEM", nullptr, ""}};
  for (const Row& r : rows) {
    // A fresh list per row keeps the rows independent. With three items, inserting at 4 appends
    // while 0 and 5 are ignored, and REMOVEITEM with NULL empties the list just as ALL does.
    Ihandle* l = make();
    IupSetAttribute(l, r.attr, r.value);
    EXPECT_EQ(items(l), r.items) << r.attr << "=" << str(r.value);
  }
}

TEST_F(List, ValueByKind) {
  Ihandle* plain = make();
  EXPECT_EQ(attr(plain, "VALUE"), "0");  // Windows: no selection reads "0"
  IupSetAttribute(plain, "VALUE", "2");
  EXPECT_EQ(attr(plain, "VALUE"), "2");
  IupSetAttribute(plain, "VALUE", "x");  // a non-number clears the selection
  EXPECT_EQ(attr(plain, "VALUE"), "0");
  IupSetAttribute(plain, "VALUE", "9");
  EXPECT_EQ(attr(plain, "VALUE"), "0");

  Ihandle* drop = make("DROPDOWN");
  EXPECT_EQ(attr(drop, "VALUE"), "0");
  IupSetAttribute(drop, "VALUE", "3");
  EXPECT_EQ(attr(drop, "VALUE"), "3");

  Ihandle* multi = make("MULTIPLE");
  EXPECT_EQ(attr(multi, "VALUE"), "---");
  IupSetAttribute(multi, "VALUE", "+-+");
  EXPECT_EQ(attr(multi, "VALUE"), "+-+");

  Ihandle* edit = make("EDITBOX");
  EXPECT_EQ(attr(edit, "VALUE"), "");
  IupSetAttribute(edit, "VALUE", "typed text");
  EXPECT_EQ(attr(edit, "VALUE"), "typed text");
  IupSetAttribute(edit, "REMOVEITEM", "ALL");  // Windows empties the edit text as well
  EXPECT_EQ(attr(edit, "VALUE"), playedDriverIs("GTK") ? "typed text" : "");
}

TEST_F(List, ValueBeforeMapIsAppliedAtMap) {
  Ihandle* l = IupList(nullptr);
  IupSetAttribute(l, "1", "a");
  IupSetAttribute(l, "2", "b");
  // Before mapping there is no control to select in, so the value is kept, reads back as set, and
  // must survive the mapping.
  IupSetAttribute(l, "VALUE", "2");
  EXPECT_EQ(attr(l, "VALUE"), "2");
  IupMap(IupDialog(l));
  EXPECT_EQ(attr(l, "VALUE"), "2");
}

TEST_F(List, SelectionAfterRemoval) {
  struct Row {
    const char* kind;
    const char* selected;
    const char* removed;
    const char* after;
  } rows[] = {
      {"DROPDOWN", "2", "2", "1"},  // the item before it
      {"DROPDOWN", "1", "1", "1"},  // the new item 1
      {"DROPDOWN", "3", "1", "2"},  // renumbered
      {nullptr, "2", "2", "0"},     // a plain list just loses it
      {nullptr, "3", "1", "2"},
  };
  for (const Row& r : rows) {
    Ihandle* l = make(r.kind);
    // In the row "3" and "1", c is selected and a is removed, so c becomes item 2 and the
    // selection follows the item, not the number. Only a dropdown picks a neighbour when the
    // selected item itself goes.
    IupSetAttribute(l, "VALUE", r.selected);
    IupSetAttribute(l, "REMOVEITEM", r.removed);
    EXPECT_EQ(attr(l, "VALUE"), r.after) << str(r.kind) << " " << r.selected << "-" << r.removed;
  }
  Ihandle* one = IupList(nullptr);
  IupSetAttribute(one, "DROPDOWN", "YES");
  IupSetAttribute(one, "1", "only");
  IupMap(IupDialog(one));
  IupSetAttribute(one, "VALUE", "1");
  // With its only item removed, a dropdown has no neighbour to fall back on and reads "0".
  IupSetAttribute(one, "REMOVEITEM", "1");
  EXPECT_EQ(attr(one, "VALUE"), "0");
}

std::vector<std::string> gEvents;
int onAction(Ihandle*, char* text, int item, int state) {
  // Events are logged as text, item and state, so selecting c gives "c,3,1" and deselecting a
  // gives "a,1,0".
  gEvents.push_back(std::string(text) + "," + std::to_string(item) + "," + std::to_string(state));
  return IUP_DEFAULT;
}
int onChanged(Ihandle*) {
  gEvents.push_back("changed");
  return IUP_DEFAULT;
}

TEST_F(List, UserSelectionRunsActionProgrammaticDoesNot) {
  gEvents.clear();
  Ihandle* l = make();
  IupSetCallback(l, "ACTION", cb(onAction));
  IupSetCallback(l, "VALUECHANGED_CB", onChanged);
  // Setting VALUE from code must stay silent. It also selects item 1, which the user's click below
  // then has to deselect.
  IupSetAttribute(l, "VALUE", "1");
  EXPECT_TRUE(gEvents.empty());
  IupDriverListSelect(l, 3);
  IupDriverListSelect(l, 3);  // no change: nothing
  // The old item is reported first with state 0, then the new one with state 1, then a single
  // change event. The repeated selection of item 3 adds nothing.
  std::vector<std::string> expected{"a,1,0", "c,3,1", "changed"};
  EXPECT_EQ(gEvents, expected);
  EXPECT_EQ(attr(l, "VALUE"), "3");
}

TEST_F(List, MultipleListReportsEachChangeOrOneMultiselect) {
  gEvents.clear();
  Ihandle* l = make("MULTIPLE");
  IupSetAttribute(l, "VALUE", "+-+");
  IupSetCallback(l, "ACTION", cb(onAction));
  IupSetCallback(l, "VALUECHANGED_CB", onChanged);
  IupDriverListSelect(l, 2);  // a plain click: item 2 alone
  EXPECT_EQ(attr(l, "VALUE"), "-+-");
  // The click turns "+-+" into "-+-", so all three items change and are reported in item order,
  // followed by one change event.
  std::vector<std::string> expected{"a,1,0", "b,2,1", "c,3,0", "changed"};
  EXPECT_EQ(gEvents, expected);
  // A lambda converted to a function pointer cannot capture locals, so the result has to go
  // through a static.
  static std::string multi;
  IupSetCallback(l, "MULTISELECT_CB", cb(+[](Ihandle*, char* v) {
                   multi = v;
                   return IUP_DEFAULT;
                 }));
  gEvents.clear();
  IupDriverListSelect(l, 3);
  // The selection goes from "-+-" to "--+": x marks item 1 as unchanged, - item 2 as deselected,
  // and + item 3 as selected.
  EXPECT_EQ(multi, "x-+");
  EXPECT_EQ(gEvents, std::vector<std::string>{"changed"});  // no ACTION with MULTISELECT_CB
}

TEST_F(List, DoubleClickAndDropdown) {
  static std::string dbl;
  static std::vector<int> drops;
  // Statics keep their contents if the test is repeated in the same process, so both are cleared
  // at the start.
  dbl.clear();
  drops.clear();
  Ihandle* l = make("DROPDOWN");
  IupSetCallback(l, "DBLCLICK_CB", cb(+[](Ihandle*, int item, char* text) {
                   dbl = std::to_string(item) + ":" + text;
                   return IUP_DEFAULT;
                 }));
  IupSetCallback(l, "DROPDOWN_CB", cb(+[](Ihandle*, int state) {
                   drops.push_back(state);
                   return IUP_DEFAULT;
                 }));
  // The double click also selects the item, as the VALUE check below shows.
  IupDriverListDoubleClick(l, 2);
  EXPECT_EQ(dbl, "2:b");
  EXPECT_EQ(attr(l, "VALUE"), "2");
  IupDriverListDropdown(l, 1);
  IupDriverListDropdown(l, 0);
  EXPECT_EQ(drops, (std::vector<int>{1, 0}));
  EXPECT_EQ(IupDriverListDropdown(make(), 1), IUP_IGNORE);  // not a dropdown
}

TEST_F(List, EditBoxTypingAndSelection) {
  gEvents.clear();
  Ihandle* l = make("EDITBOX");
  IupSetCallback(l, "VALUECHANGED_CB", onChanged);
  IupDriverType(l, "ne");  // typed a character at a time
  EXPECT_EQ(attr(l, "VALUE"), "ne");
  IupDriverListSelect(l, 2);
  EXPECT_EQ(attr(l, "VALUE"), "b");
  IupDriverType(l, "x");  // not a continuation: replaces the text at once
  EXPECT_EQ(attr(l, "VALUE"), "x");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"changed", "changed", "changed", "changed"}));
}

// What a drop-down with an edit box reports, in the order of the played driver.
std::vector<std::string> gTrail;
int trailEdit(Ihandle*, int, char* text) {
  gTrail.push_back(std::string("edit ") + text);
  return IUP_DEFAULT;
}
int trailAction(Ihandle*, char* text, int item, int state) {
  gTrail.push_back("action " + std::to_string(item) + text + std::to_string(state));
  return IUP_DEFAULT;
}
int trailChanged(Ihandle*) {
  gTrail.push_back("changed");
  return IUP_DEFAULT;
}
int trailDrop(Ihandle*, int state) {
  gTrail.push_back("drop " + std::to_string(state));
  return IUP_DEFAULT;
}
int trailGlobalKey(int code, int pressed) {
  if (pressed) gTrail.push_back(code == K_CR ? "global Enter" : "global key");
  return IUP_DEFAULT;
}
int trailGlobalButton(int, int pressed, int, int, char*) {
  if (!pressed) gTrail.push_back("global release");
  return IUP_DEFAULT;
}
int trailKey(Ihandle*, int code) {
  gTrail.push_back(code == K_DOWN ? "K_ANY down" : "K_ANY other");
  return IUP_DEFAULT;
}

void fillThree(Ihandle* list) {
  IupSetAttribute(list, "REMOVEITEM", "ALL");
  for (const char* item : {"a", "b", "c"})
    IupSetAttribute(list, "APPENDITEM", item);
}

class SearchBox : public List {
 protected:
  Ihandle* box() {
    Ihandle* l = IupList(nullptr);
    IupSetAttributes(l, "DROPDOWN=YES,EDITBOX=YES");
    IupSetCallback(l, "EDIT_CB", cb(trailEdit));
    IupSetCallback(l, "ACTION", cb(trailAction));
    IupSetCallback(l, "VALUECHANGED_CB", trailChanged);
    IupSetCallback(l, "DROPDOWN_CB", cb(trailDrop));
    IupSetCallback(l, "K_ANY", cb(trailKey));
    IupSetGlobal("INPUTCALLBACKS", "YES");
    IupSetFunction("GLOBALKEYPRESS_CB", cb(trailGlobalKey));
    IupSetFunction("GLOBALBUTTON_CB", cb(trailGlobalButton));
    IupMap(IupDialog(l));
    gTrail.clear();
    return l;
  }
  void fill(Ihandle* l) {
    IupSetAttribute(l, "APPENDITEM", "alpha");
    IupSetAttribute(l, "APPENDITEM", "beta");
  }
};

TEST_F(SearchBox, TypingAndOpening) {
  Ihandle* l = box();
  IupDriverType(l, "al");
  EXPECT_EQ(attr(l, "VALUE"), "al");
  IupDriverListDropdown(l, 1);  // empty
  fill(l);
  IupDriverListDropdown(l, 1);
  // GTK: no VALUECHANGED_CB, and no popup for the empty list.
  std::vector<std::string> want =
      playedDriverIs("GTK")
          ? std::vector<std::string>{"edit a", "edit al", "drop 1"}
          : std::vector<std::string>{"edit a", "changed", "edit al", "changed", "drop 1", "drop 1"};
  EXPECT_EQ(gTrail, want);
}

// Windows reports the opening before it sizes the popup; GTK after, so a list filled in
// DROPDOWN_CB(1) opens with the rows it had.
TEST_F(SearchBox, PopupSizedBeforeOrAfterTheOpeningIsReported) {
  Ihandle* l = box();
  IupSetAttribute(l, "APPENDITEM", "old");
  IupSetCallback(l, "DROPDOWN_CB", cb(+[](Ihandle* list, int state) {
                   if (state == 1) fillThree(list);
                   return IUP_DEFAULT;
                 }));
  EXPECT_EQ(IupDriverListPopupRows(l), -1);
  IupDriverListDropdown(l, 1);
  EXPECT_EQ(IupDriverListPopupRows(l), playedDriverIs("GTK") ? 1 : 3);
  IupDriverListDropdown(l, 0);
  EXPECT_EQ(IupDriverListPopupRows(l), -1);
}

// A callback that empties an edit box while a character is typed leaves only that character;
// on Windows emptying the list empties the box too.
TEST_F(SearchBox, TypingGoesOnFromTheTextTheCallbackLeft) {
  Ihandle* l = box();
  fill(l);
  IupSetCallback(l, "EDIT_CB", cb(+[](Ihandle* list, int, char*) {
                   IupSetAttribute(list, "REMOVEITEM", "ALL");
                   return IUP_DEFAULT;
                 }));
  IupDriverType(l, "len");
  EXPECT_EQ(attr(l, "VALUE"), playedDriverIs("GTK") ? "len" : "n");
  EXPECT_EQ(attr(l, "COUNT"), "0");
}

TEST_F(SearchBox, PickByEnterAndByMouse) {
  Ihandle* l = box();
  fill(l);
  IupDriverListDropdown(l, 1);
  gTrail.clear();
  EXPECT_EQ(IupDriverListPick(l, 2, 1), IUP_DEFAULT);
  EXPECT_EQ(attr(l, "VALUE"), "beta");
  std::vector<std::string> byKey =
      playedDriverIs("GTK")
          ? std::vector<std::string>{"global key", "global Enter", "drop 0",
                                     "edit ",      "edit beta",    "action 2beta1"}
          : std::vector<std::string>{"global key", "K_ANY down",   "action 2beta1",
                                     "changed",    "global Enter", "drop 0"};
  EXPECT_EQ(gTrail, byKey);
  gTrail.clear();
  IupDriverListPick(l, 1, 0);
  std::vector<std::string> byMouse =
      playedDriverIs("GTK")
          ? std::vector<std::string>{"global release", "drop 0",        "edit beta",
                                     "edit alpha",     "action 2beta0", "action 1alpha1"}
          : std::vector<std::string>{"global release", "action 2beta0", "action 1alpha1", "changed",
                                     "drop 0"};
  EXPECT_EQ(gTrail, byMouse);
  EXPECT_EQ(IupDriverListPick(l, 3, 0), IUP_IGNORE) << "no such item";
  EXPECT_EQ(IupDriverListPick(make(), 1, 0), IUP_IGNORE) << "not a drop-down";
}

// GTK writes a picked item's text into the box as a deletion and an insertion before it reports
// the pick; a callback that empties the list meanwhile takes the active row with it, and no
// ACTION comes. Windows reports the pick without EDIT_CB.
TEST_F(SearchBox, APickIsLostWhenTheBoxCallbackEmptiesTheList) {
  Ihandle* l = box();
  IupSetCallback(l, "EDIT_CB", cb(+[](Ihandle* list, int c, char* text) {
                   gTrail.push_back("edit " + std::string(text));
                   if (c == 0 && std::string(text) == "al") {  // refilled, as for a search text
                     IupSetAttribute(list, "REMOVEITEM", "ALL");
                     IupSetAttribute(list, "APPENDITEM", "alpha");
                     IupSetAttribute(list, "APPENDITEM", "beta");
                   }
                   return IUP_DEFAULT;
                 }));
  fill(l);
  IupSetAttribute(l, "VALUE", "al");
  IupDriverListDropdown(l, 1);
  gTrail.clear();
  IupDriverListPick(l, 2, 0);
  std::vector<std::string> want =
      playedDriverIs("GTK")
          ? std::vector<std::string>{"global release", "drop 0", "edit al", "edit beta"}
          : std::vector<std::string>{"global release", "action 2beta1", "changed", "drop 0"};
  EXPECT_EQ(gTrail, want);
  EXPECT_EQ(attr(l, "VALUE"), "beta");
  // A row removed before the picked one moves it; the pick is reported at its new place.
  IupSetCallback(l, "EDIT_CB", cb(+[](Ihandle* list, int, char* text) {
                   gTrail.push_back("edit " + std::string(text));
                   if (IupGetInt(list, "COUNT") == 3) IupSetAttribute(list, "REMOVEITEM", "1");
                   return IUP_DEFAULT;
                 }));
  IupSetAttribute(l, "INSERTITEM1", "first");
  IupDriverListDropdown(l, 1);
  gTrail.clear();
  IupDriverListPick(l, 2, 0);
  if (playedDriverIs("GTK")) {
    EXPECT_EQ(gTrail, (std::vector<std::string>{"global release", "drop 0", "edit beta",
                                                "edit alpha", "action 1alpha1"}));
  } else {
    EXPECT_EQ(gTrail, (std::vector<std::string>{"global release", "action 3beta0", "action 2alpha1",
                                                "changed", "drop 0"}));
  }
}

// GTK's drop-down pays for each added row and each row's image with a walk over the rows it
// holds; a plain list, and any list on Windows, one step each.
TEST_F(List, ItemStepsOfAddingRows) {
  Ihandle* drop = IupList(nullptr);
  IupSetAttributes(drop, "DROPDOWN=YES,EDITBOX=YES,SHOWIMAGE=YES");
  Ihandle* plain = IupList(nullptr);
  IupMap(IupDialog(IupVbox(drop, plain, nullptr)));
  const unsigned long long start = IupDriverListItemSteps(drop);
  for (int i = 0; i < 100; ++i) {
    IupSetAttribute(drop, "APPENDITEM", "x");
    IupSetAttribute(plain, "APPENDITEM", "x");
    IupSetAttributeId(drop, "IMAGE", i + 1, "IMGPAPER");
  }
  IupSetAttribute(drop, "INSERTITEM1", "y");
  const unsigned long long gtk = 100 * 100 + 100 + (100 * 99 / 2) + (2 * 100 + 1);
  EXPECT_EQ(IupDriverListItemSteps(drop) - start, playedDriverIs("GTK") ? gtk : 201u);
  EXPECT_EQ(IupDriverListItemSteps(plain), 100u);
  IupSetAttribute(drop, "REMOVEITEM", "ALL");
  const unsigned long long emptied = IupDriverListItemSteps(drop);
  IupSetAttribute(drop, "APPENDITEM", "z");
  EXPECT_EQ(IupDriverListItemSteps(drop) - emptied, 1u) << "an emptied list starts again";
  EXPECT_EQ(IupDriverListItemSteps(nullptr), 0u);
}

// CUEBANNER: the hint of an empty edit box, never its VALUE. Windows keeps it only on a list
// with an edit box.
TEST_F(List, CueBannerOfAnEditBox) {
  Ihandle* edit = make("EDITBOX");
  IupSetAttribute(edit, "CUEBANNER", "Search");
  EXPECT_EQ(attr(edit, "CUEBANNER"), "Search");
  EXPECT_EQ(attr(edit, "VALUE"), "");
  Ihandle* plain = make();
  IupSetAttribute(plain, "CUEBANNER", "Search");
  EXPECT_EQ(attr(plain, "CUEBANNER"), playedDriverIs("GTK") ? "Search" : "(null)");
}

TEST_F(List, ImagesNeedShowImage) {
  Ihandle* l = IupList(nullptr);
  IupSetAttribute(l, "SHOWIMAGE", "YES");
  IupSetAttribute(l, "1", "a");
  IupSetAttribute(l, "IMAGE1", "IMGLEAF");
  IupMap(IupDialog(l));
  EXPECT_EQ(attr(l, "IMAGE1"), "IMGLEAF");
  // This list never sets SHOWIMAGE, so its IMAGE1 is dropped and reads back as unset.
  Ihandle* plain = make();
  IupSetAttribute(plain, "IMAGE1", "IMGLEAF");
  EXPECT_EQ(attr(plain, "IMAGE1"), "(null)");
}

}  // namespace
