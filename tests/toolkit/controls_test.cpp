// The small elements: buttons and items through the driver, toggles, tabs, val, boxes and
// grid boxes with their defaults, menus and separators.
#include <vector>

#include "toolkit_fixture.h"

namespace {

using Controls = Toolkit;

// Shared by the tests that use countAction. A test that checks the count must reset it first.
int gActions = 0;
// The comma operator counts the call and then yields IUP_DEFAULT, so the return value does not
// depend on the count.
int countAction(Ihandle*) {
  return ++gActions, IUP_DEFAULT;
}

TEST_F(Controls, ActivateRunsActionAndIupCloseExitsTheLoop) {
  gActions = 0;
  Ihandle* b = IupButton("go", nullptr);
  EXPECT_EQ(IupDriverActivate(b), IUP_IGNORE);  // no callback
  IupSetCallback(b, "ACTION", countAction);
  EXPECT_EQ(IupDriverActivate(b), IUP_DEFAULT);
  EXPECT_EQ(gActions, 1);
  // An inactive button gives the same IUP_IGNORE as one without a callback. The unchanged count
  // shows that the callback was not run.
  IupSetAttribute(b, "ACTIVE", "NO");
  EXPECT_EQ(IupDriverActivate(b), IUP_IGNORE);
  EXPECT_EQ(gActions, 1);
  // The item names its action before a function has that name, so the name must be resolved at
  // activation and not when the item is built.
  Ihandle* item = IupItem("Exit", "exit_fn");
  IupSetFunction("exit_fn", [](Ihandle*) { return IUP_CLOSE; });
  EXPECT_EQ(IupDriverActivate(item), IUP_CLOSE);
  EXPECT_EQ(IupLoopStep(), IUP_CLOSE);  // the driver asked the loop to end
}

TEST_F(Controls, ButtonDefaults) {
  Ihandle* b = IupButton("t", nullptr);
  // The box is here only as a parent, to tell inherited attributes from those that stay on the
  // element.
  Ihandle* box = IupHbox(b, nullptr);
  EXPECT_EQ(attr(b, "TITLE"), "t");
  EXPECT_EQ(attr(b, "CANFOCUS"), "YES");
  EXPECT_EQ(attr(IupLabel("l"), "CANFOCUS"), "NO");
  EXPECT_EQ(attr(b, "FLAT"), "NO");
  IupSetAttribute(box, "FLAT", "YES");  // inheritable
  EXPECT_EQ(attr(b, "FLAT"), "YES");
  IupSetAttribute(box, "CANFOCUS", "NO");  // not inheritable
  EXPECT_EQ(attr(b, "CANFOCUS"), "YES");
  IupSetAttribute(b, "IMAGE", "SOMEIMAGE");
  EXPECT_EQ(attr(b, "IMAGE"), "SOMEIMAGE");
}

TEST_F(Controls, ToggleValues) {
  Ihandle* t = IupToggle("t", nullptr);
  // The rows run in order on one toggle, so each result depends on the row before. The first
  // TOGGLE turns the OFF left by "NO" into ON and the second turns it back. Reordering the rows
  // changes the expected values.
  struct Row {
    const char* set;
    const char* reads;
  } rows[] = {{nullptr, "OFF"}, {"ON", "ON"},     {"OFF", "OFF"},    {"YES", "ON"},
              {"NO", "OFF"},    {"TOGGLE", "ON"}, {"TOGGLE", "OFF"}, {"NOTDEF", "OFF"}};
  for (const Row& r : rows) {
    // The null row sets nothing and so reads the initial state.
    if (r.set) IupSetAttribute(t, "VALUE", r.set);
    EXPECT_EQ(attr(t, "VALUE"), r.reads) << str(r.set);
  }
  // The same NOTDEF that read as OFF in the table is kept once the third state is enabled.
  IupSetAttribute(t, "3STATE", "YES");
  IupSetAttribute(t, "VALUE", "NOTDEF");
  EXPECT_EQ(attr(t, "VALUE"), "NOTDEF");
}

std::vector<int> gStates;
int onToggle(Ihandle*, int state) {
  gStates.push_back(state);
  return IUP_DEFAULT;
}

// Setting VALUE from code must stay silent. The toggle is then ON, so two user clicks report the
// new states 0 and 1 and leave it ON again. The activation at the end is a third click and turns
// it OFF.
TEST_F(Controls, ToggleActionOnlyForTheUser) {
  gStates.clear();
  Ihandle* t = IupToggle("t", nullptr);
  IupSetCallback(t, "ACTION", cb(onToggle));
  IupSetAttribute(t, "VALUE", "ON");
  EXPECT_TRUE(gStates.empty());
  IupDriverToggle(t);
  IupDriverToggle(t);
  EXPECT_EQ(gStates, (std::vector<int>{0, 1}));
  EXPECT_EQ(attr(t, "VALUE"), "ON");
  IupDriverActivate(t);  // activating a toggle clicks it
  EXPECT_EQ(attr(t, "VALUE"), "OFF");
}

TEST_F(Controls, TabsPositionsTitlesAndValue) {
  Ihandle* a = IupVbox(nullptr);
  Ihandle* b = IupVbox(nullptr);
  Ihandle* c = IupVbox(nullptr);
  Ihandle* tabs = IupTabs(a, b, c, nullptr);
  IupSetAttribute(tabs, "TABTITLE0", "Start");
  IupSetAttributeId(tabs, "TABTITLE", 2, "Third");
  // The title belongs to the child and the tabs element only forwards it by position, so either
  // side can write it and the other reads it.
  EXPECT_EQ(attr(a, "TABTITLE"), "Start");  // stored on the child
  EXPECT_EQ(attrId(tabs, "TABTITLE", 2), "Third");
  IupSetAttribute(b, "TABTITLE", "Second");
  EXPECT_EQ(attr(tabs, "TABTITLE1"), "Second");
  EXPECT_EQ(attr(tabs, "VALUEPOS"), "0");
  IupSetInt(tabs, "VALUEPOS", 2);
  EXPECT_EQ(attr(tabs, "VALUEPOS"), "2");
  // No name was given to c, yet VALUE still returns a name that IupGetHandle resolves to it.
  EXPECT_EQ(IupGetHandle(IupGetAttribute(tabs, "VALUE")), c);
  IupSetHandle("tabb", b);
  IupSetAttribute(tabs, "VALUE", "tabb");
  EXPECT_EQ(attr(tabs, "VALUEPOS"), "1");
  EXPECT_EQ(attr(tabs, "VALUE"), "tabb");
  IupSetAttribute(tabs, "VALUEPOS", "7");  // out of range: ignored
  EXPECT_EQ(attr(tabs, "VALUEPOS"), "1");
  EXPECT_EQ(attr(tabs, "COUNT"), "3");
  // Destroys the current tab, at position 1. The selection must move to a tab that still exists,
  // here the first.
  IupDestroy(b);
  EXPECT_EQ(attr(tabs, "VALUEPOS"), "0");
}

std::vector<std::string> gTabChanges;

TEST_F(Controls, TabChangeCallbacksOnlyForTheUser) {
  gTabChanges.clear();
  Ihandle* tabs = IupTabs(IupVbox(nullptr), IupVbox(nullptr), IupVbox(nullptr), nullptr);
  // The unary plus turns the lambda into a plain function pointer, which cb can then convert. The
  // new position is passed before the old one, while the recorded text puts the old one first.
  IupSetCallback(tabs, "TABCHANGEPOS_CB", cb(+[](Ihandle*, int n, int o) {
                   gTabChanges.push_back(std::to_string(o) + "->" + std::to_string(n));
                   return IUP_DEFAULT;
                 }));
  // Moves to position 1 without a callback, so the user's selection below is recorded as "1->2"
  // and not "0->2".
  IupSetAttribute(tabs, "VALUEPOS", "1");
  EXPECT_TRUE(gTabChanges.empty());
  IupDriverTabsSelect(tabs, 2);
  EXPECT_EQ(gTabChanges, std::vector<std::string>{"1->2"});
  // This callback gets the children and not their positions. It writes "=>" where the other writes
  // "->", so the log shows which of the two ran.
  IupSetCallback(tabs, "TABCHANGE_CB", cb(+[](Ihandle* ih, Ihandle* n, Ihandle* o) {
                   gTabChanges.push_back(std::to_string(IupGetChildPos(ih, o)) + "=>" +
                                         std::to_string(IupGetChildPos(ih, n)));
                   return IUP_DEFAULT;
                 }));
  IupDriverTabsSelect(tabs, 0);  // TABCHANGE_CB wins over TABCHANGEPOS_CB
  EXPECT_EQ(gTabChanges, (std::vector<std::string>{"1->2", "2=>0"}));
  EXPECT_EQ(attr(tabs, "VALUEPOS"), "0");
}

TEST_F(Controls, ValKeepsItsValueInRange) {
  Ihandle* v = IupVal("HORIZONTAL");
  EXPECT_EQ(attr(v, "VALUE"), "0");
  EXPECT_EQ(attr(v, "MAX"), "1");
  // MAX must be raised before VALUE: with the default maximum of 1, 7.5 would be cut to 1.
  IupSetAttribute(v, "MAX", "10");
  IupSetAttribute(v, "VALUE", "7.5");
  EXPECT_EQ(attr(v, "VALUE"), "7.5");
  IupSetAttribute(v, "VALUE", "40");
  EXPECT_EQ(attr(v, "VALUE"), "10");
  // Lowering the limit also pulls in a value already stored, here from 10 to 5.
  IupSetAttribute(v, "MAX", "5");
  EXPECT_EQ(attr(v, "VALUE"), "5");
  EXPECT_EQ(attr(IupVal("VERTICAL"), "ORIENTATION"), "VERTICAL");
}

TEST_F(Controls, ValDraggedByTheUser) {
  // Static so that the lambda below can use it without a capture, since the callback is a plain
  // function pointer. It is reset by assignment because the initialiser would not run again if the
  // test were repeated.
  static int changes;
  changes = 0;
  Ihandle* v = IupVal(nullptr);
  IupSetAttributes(v, "MIN=100,MAX=255,VALUE=200");
  EXPECT_EQ(attr(v, "VALUE"), "200");
  IupSetCallback(v, "VALUECHANGED_CB", [](Ihandle*) { return ++changes, IUP_DEFAULT; });
  IupSetAttribute(v, "VALUE", "150");  // programmatic: no callback
  EXPECT_EQ(changes, 0);
  // Typed input counts as the user's. 300 is cut to the maximum of 255 and still runs the callback
  // once.
  EXPECT_EQ(IupDriverType(v, "300"), IUP_DEFAULT);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(IupGetInt(v, "VALUE"), 255);
  // Text that is not a number is refused before the callback, so the count stays at 1.
  EXPECT_EQ(IupDriverType(v, "not a number"), IUP_IGNORE);
  EXPECT_EQ(changes, 1);
}

TEST_F(Controls, BoxDefaultsAndInheritance) {
  Ihandle* inner = IupHbox(nullptr);
  Ihandle* outer = IupVbox(inner, nullptr);
  struct Row {
    Ihandle* ih;
    const char* name;
    const char* reads;
  } rows[] = {{outer, "GAP", "0"},          {outer, "MARGIN", "0x0"}, {outer, "ALIGNMENT", "ALEFT"},
              {inner, "ALIGNMENT", "ATOP"}, {outer, "NGAP", "0"},     {outer, "NMARGIN", "0x0"}};
  for (const Row& r : rows)
    EXPECT_EQ(attr(r.ih, r.name), r.reads) << r.name;
  IupSetAttribute(outer, "GAP", "5");
  IupSetAttribute(outer, "MARGIN", "3x4");
  // Sets NGAP after GAP, yet the child still inherits 5 from GAP: the 9 reaches it under neither
  // name.
  IupSetAttribute(outer, "NGAP", "9");
  EXPECT_EQ(attr(inner, "GAP"), "5");
  EXPECT_EQ(attr(inner, "MARGIN"), "3x4");
  EXPECT_EQ(attr(inner, "NGAP"), "0");  // the N forms are not inherited
  IupSetAttribute(outer, "ALIGNMENT", "ACENTER");
  IupSetAttribute(outer, "ALIGNMENT", "ATOP");  // not a vbox value: ignored
  EXPECT_EQ(attr(outer, "ALIGNMENT"), "ACENTER");
  // The accepted names depend on the kind of box: an hbox aligns its children vertically, so
  // ABOTTOM is valid here.
  IupSetAttribute(inner, "ALIGNMENT", "ABOTTOM");
  EXPECT_EQ(attr(inner, "ALIGNMENT"), "ABOTTOM");
}

TEST_F(Controls, GridBoxDefaults) {
  Ihandle* g = IupGridBox(IupLabel("a"), IupLabel("b"), nullptr);
  EXPECT_EQ(IupGetChildCount(g), 2);
  struct Row {
    const char* name;
    const char* reads;
  } rows[] = {
      {"ORIENTATION", "HORIZONTAL"}, {"NUMDIV", "AUTO"},       {"GAPLIN", "0"}, {"GAPCOL", "0"},
      {"ALIGNMENTLIN", "ATOP"},      {"ALIGNMENTCOL", "ALEFT"}};
  for (const Row& r : rows)
    EXPECT_EQ(attr(g, r.name), r.reads) << r.name;
  // A division count below one is stored as 1, not ignored: ignoring it would have left AUTO.
  IupSetAttribute(g, "NUMDIV", "-2");
  EXPECT_EQ(attr(g, "NUMDIV"), "1");
  IupSetAttribute(g, "NUMDIV", "3");
  EXPECT_EQ(attr(g, "NUMDIV"), "3");
  // The grid is put in a parent only now, so GAPLIN is looked up through the parent when read.
  Ihandle* box = IupVbox(g, nullptr);
  IupSetAttribute(box, "GAPLIN", "6");
  EXPECT_EQ(attr(g, "GAPLIN"), "6");
}

TEST_F(Controls, VariadicAndArrayConstructorsAgree) {
  // The array forms take a list that ends with a null pointer. A null array, used in the loop
  // below, gives an empty element and not a failure.
  Ihandle* kids[] = {IupLabel("a"), IupLabel("b"), nullptr};
  for (Ihandle* box : {IupVboxv(kids), IupHboxv(nullptr), IupGridBoxv(nullptr)})
    EXPECT_NE(box, nullptr);
  Ihandle* kids2[] = {IupItem("i", nullptr), IupSeparator(), nullptr};
  EXPECT_EQ(IupGetChildCount(IupMenuv(kids2)), 2);
  Ihandle* kids3[] = {IupVbox(nullptr), nullptr};
  EXPECT_EQ(IupGetChildCount(IupTabsv(kids3)), 1);
  // Reaches the vbox through its first child, which shows that the children were attached and kept
  // their order.
  EXPECT_EQ(IupGetChild(IupGetParent(kids[0]), 1), kids[1]);
}

TEST_F(Controls, ItemAutoToggle) {
  Ihandle* item = IupItem("check", nullptr);
  IupSetCallback(item, "ACTION", countAction);
  // Without this attribute, activation would not be expected to change VALUE. The action callback
  // is set as well, to show that both can be used together.
  IupSetAttribute(item, "AUTOTOGGLE", "YES");
  EXPECT_EQ(attr(item, "VALUE"), "OFF");
  IupDriverActivate(item);
  EXPECT_EQ(attr(item, "VALUE"), "ON");
}

}  // namespace
