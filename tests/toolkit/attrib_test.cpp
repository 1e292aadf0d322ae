// Attribute storage and lookup: pointer kept or string copied, id names, inheritance through
// the parents, the IupSetAttributes parser, IupGetInt parsing, handle names, callbacks and
// globals (INPUTCALLBACKS gating the global callbacks).
#include <cstring>

#include "toolkit_fixture.h"

namespace {

using Attributes = Toolkit;

// IupSetAttribute stores the caller's pointer, so the buffer must outlive its use and later
// changes to it show through. IupSetStrAttribute takes its own copy, which is what text in a
// temporary buffer needs.
TEST_F(Attributes, SetAttributeKeepsThePointerAndStrAttributeCopies) {
  Ihandle* b = IupButton("ok", nullptr);
  char buf[16] = "first";
  IupSetAttribute(b, "MYDATA", buf);
  EXPECT_EQ(IupGetAttribute(b, "MYDATA"), buf);  // the same pointer
  std::strcpy(buf, "changed");
  EXPECT_EQ(attr(b, "MYDATA"), "changed");

  char buf2[16] = "copy";
  IupSetStrAttribute(b, "MYCOPY", buf2);
  EXPECT_NE(IupGetAttribute(b, "MYCOPY"), buf2);
  std::strcpy(buf2, "later");
  EXPECT_EQ(attr(b, "MYCOPY"), "copy");
}

// Storing an equal string again leaves the old copy where it is, so a pointer read earlier stays
// good. The pointer is not compared after "other", since a different value may replace the copy.
TEST_F(Attributes, CopyStaysStableAndEqualStringKeepsIt) {
  Ihandle* b = IupButton("ok", nullptr);
  IupSetStrAttribute(b, "K", "value");
  const char* first = IupGetAttribute(b, "K");
  IupSetStrAttribute(b, "K", "value");
  EXPECT_EQ(IupGetAttribute(b, "K"), first);
  IupSetStrAttribute(b, "K", "other");
  EXPECT_EQ(attr(b, "K"), "other");
}

// The new value can be the very copy the attribute already holds. A setter that freed the old copy
// before reading the new value would read freed memory here.
TEST_F(Attributes, SettingAnAttributeToItsOwnValueKeepsIt) {
  Ihandle* b = IupButton("ok", nullptr);
  IupSetStrAttribute(b, "K", "kept");
  IupSetAttribute(b, "K", IupGetAttribute(b, "K"));  // the pointer of its own copy
  EXPECT_EQ(attr(b, "K"), "kept");
  IupSetStrAttribute(b, "K", IupGetAttribute(b, "K"));
  EXPECT_EQ(attr(b, "K"), "kept");
  IupSetStrAttribute(b, "L", IupGetAttribute(b, "K"));  // another name: its own copy
  IupSetStrAttribute(b, "K", "changed");
  EXPECT_EQ(attr(b, "L"), "kept");
}

// The id is written in decimal right after the name: "ROW" with 3 becomes "ROW3" and "CELL" with
// -1 becomes "CELL-1". Changing buf after the call does not reach "S2", because the id setter
// copied it.
TEST_F(Attributes, IntStrfAndIdSettersStoreCopies) {
  Ihandle* b = IupButton("ok", nullptr);
  IupSetInt(b, "N", -42);
  IupSetStrf(b, "F", "%d:%s", 7, "x");
  IupSetIntId(b, "ROW", 3, 9);
  IupSetStrfId(b, "CELL", -1, "%s", "neg");
  char buf[8] = "abc";
  IupSetStrAttributeId(b, "S", 2, buf);
  buf[0] = 'z';
  EXPECT_EQ(attr(b, "N"), "-42");
  EXPECT_EQ(attr(b, "F"), "7:x");
  EXPECT_EQ(attr(b, "ROW3"), "9");
  EXPECT_EQ(attr(b, "CELL-1"), "neg");
  EXPECT_EQ(attr(b, "S2"), "abc");
  EXPECT_EQ(attrId(b, "ROW", 3), "9");
}

// IUP_INVALID_ID adds no number, so the id functions then work on the bare name. An ordinary
// negative id such as -1 does become part of the name.
TEST_F(Attributes, IdNamingRules) {
  Ihandle* b = IupButton("ok", nullptr);
  IupSetAttributeId(b, "TAG", 5, "five");
  IupSetAttributeId(b, "TAG", -1, "minus");
  IupSetAttributeId(b, "TAG", IUP_INVALID_ID, "bare");
  EXPECT_EQ(attr(b, "TAG5"), "five");
  EXPECT_EQ(attr(b, "TAG-1"), "minus");
  EXPECT_EQ(attr(b, "TAG"), "bare");
  EXPECT_EQ(attrId(b, "TAG", IUP_INVALID_ID), "bare");
}

// The text is formatted into a buffer of fixed size and the excess is dropped without an error: of
// 40000 characters 32766 remain.
TEST_F(Attributes, StrfCutsAtTheBufferSize) {
  Ihandle* b = IupButton("ok", nullptr);
  std::string longText(40000, 'x');
  IupSetStrf(b, "LONG", "%s", longText.c_str());
  EXPECT_EQ(attr(b, "LONG").size(), 32766u);
}

// Computed values live in rings: a kept pointer is overwritten once its ring wraps.
TEST_F(Attributes, ComputedValuesLiveUntilTheirRingWraps) {
  // The ring has 50 places. The read that fills kept takes one and the 49 in the loop take the
  // rest, so the next read lands on kept's place and writes "second" there. Code that needs a
  // computed value for longer must copy it.
  Ihandle* t = IupTree();
  IupMap(IupDialog(t));
  IupSetAttribute(t, "TITLE0", "first");
  char* kept = IupGetAttribute(t, "TITLE0");
  IupSetAttribute(t, "TITLE0", "second");
  for (int i = 0; i < 49; ++i)
    IupGetAttribute(t, "TITLE0");
  EXPECT_STREQ(kept, "first");  // 49 reads later it still holds
  IupGetAttribute(t, "TITLE0");
  EXPECT_STREQ(kept, "second");  // the 50th wrapped the ring
}

// attr shows a missing attribute as "(null)", which keeps it apart from one that holds the text
// "NULL".
TEST_F(Attributes, SettingNullRemoves) {
  Ihandle* b = IupButton("ok", nullptr);
  IupSetAttribute(b, "X1", "v");
  IupSetAttribute(b, "X1", nullptr);
  EXPECT_EQ(attr(b, "X1"), "(null)");
  IupSetAttribute(b, "X2", "NULL");  // the string "NULL" means nothing special
  EXPECT_EQ(attr(b, "X2"), "NULL");
}

// The spelling is part of the name: "Custom" and "CUSTOM" are two attributes, and a read does not
// fold case.
TEST_F(Attributes, NamesAreCaseSensitive) {
  Ihandle* b = IupButton("ok", nullptr);
  IupSetAttribute(b, "Custom", "a");
  EXPECT_EQ(attr(b, "CUSTOM"), "(null)");
  EXPECT_EQ(attr(b, "Custom"), "a");
}

// Whether a read climbs to the parents depends on the name being registered for the element's
// class. The box's "boxtitle" must not hide the button's own "ok", while a name unknown to the
// class is found on the dialog two levels up.
TEST_F(Attributes, UnregisteredNamesInheritRegisteredOnesDoNot) {
  Ihandle* b = IupButton("ok", nullptr);
  Ihandle* box = IupVbox(b, nullptr);
  Ihandle* dlg = IupDialog(box);
  IupSetAttribute(dlg, "ISCHANGES", "YES");
  IupSetAttribute(dlg, "MYFLAG2", "two");
  IupSetAttribute(box, "TITLE", "boxtitle");
  IupSetAttribute(dlg, "FONT", "Courier, 10");
  IupSetAttribute(dlg, "_IUP_SECRET", "internal");
  struct Row {
    const char* name;
    std::string expected;
  } rows[] = {
      {"ISCHANGES", "YES"},       // unregistered: inherited
      {"MYFLAG2", "two"},         // looks like an id but is an ordinary name
      {"TITLE", "ok"},            // registered, not inheritable: own value
      {"FONT", "Courier, 10"},    // registered inheritable
      {"_IUP_SECRET", "(null)"},  // internal names never inherit
  };
  for (const Row& r : rows)
    EXPECT_EQ(attr(b, r.name), r.expected) << r.name;
  IupSetAttribute(b, "ISCHANGES", "NO");
  EXPECT_EQ(attr(b, "ISCHANGES"), "NO");
  // "MYFLAG" with id 2 spells the same "MYFLAG2" that was inherited above, yet the id read looks
  // at the button alone and finds nothing.
  EXPECT_EQ(attrId(b, "MYFLAG", 2), "(null)");  // IupGetAttributeId never inherits
  // VALUE stays unset on the label after its parent gets one, so a box's value cannot turn up as
  // the value of a control inside it.
  Ihandle* lbl = IupLabel(nullptr);
  IupAppend(box, lbl);
  EXPECT_EQ(attr(lbl, "VALUE"), "(null)");
  IupSetAttribute(box, "VALUE", "boxvalue");
  EXPECT_EQ(attr(lbl, "VALUE"), "(null)");
}

// Resetting the box also removes the value the button had set for itself, not just the inherited
// one. Setting the box's attribute to null would be the narrower removal.
TEST_F(Attributes, ResetRemovesFromDescendantsToo) {
  Ihandle* b = IupButton("ok", nullptr);
  Ihandle* box = IupVbox(b, nullptr);
  IupSetAttribute(box, "MARK", "box");
  IupSetAttribute(b, "MARK", "own");
  IupResetAttribute(box, "MARK");
  EXPECT_EQ(attr(box, "MARK"), "(null)");
  EXPECT_EQ(attr(b, "MARK"), "(null)");
}

// With a null handle the attribute functions read and write the same store as IupGetGlobal.
TEST_F(Attributes, NullHandleMeansGlobal) {
  IupSetAttribute(nullptr, "MYGLOBAL", "g");
  EXPECT_EQ(str(IupGetGlobal("MYGLOBAL")), "g");
  EXPECT_EQ(attr(nullptr, "MYGLOBAL"), "g");
}

// Before mapping, ACTIVE is found by climbing to the dialog; mapping carries that state into the
// native control, which answers from then on. Activating the disabled button gives IUP_IGNORE.
TEST_F(Attributes, ActiveInheritsAndReadsNativeState) {
  Ihandle* b = IupButton("ok", nullptr);
  Ihandle* dlg = IupDialog(IupVbox(b, nullptr));
  EXPECT_EQ(attr(b, "ACTIVE"), "YES");
  IupSetAttribute(dlg, "ACTIVE", "NO");
  EXPECT_EQ(attr(b, "ACTIVE"), "NO");  // before map: inherited
  IupMap(dlg);
  EXPECT_EQ(attr(b, "ACTIVE"), "NO");  // after map: the native state
  EXPECT_EQ(IupDriverActivate(b), IUP_IGNORE);
}

// Both attributes set the size, so the later RASTERSIZE removes SIZE; otherwise two conflicting
// sizes would be stored.
TEST_F(Attributes, RasterSizeClearsSize) {
  Ihandle* b = IupButton("ok", nullptr);
  IupSetAttribute(b, "SIZE", "50x10");
  IupSetAttribute(b, "RASTERSIZE", "100x20");
  EXPECT_EQ(attr(b, "SIZE"), "(null)");
  EXPECT_EQ(attr(b, "RASTERSIZE"), "100x20");
}

// IupGetInt: sscanf "%d", then the boolean test.
TEST_F(Attributes, GetIntParsing) {
  // The number is read as far as its digits go: "12abc" gives 12, "1.9" gives 1 and "0x1A" gives
  // 0. Leading blanks are skipped for numbers but not for words, so " 7" is 7 while " YES" is 0.
  // Of the words, YES and ON count as 1; TRUE does not.
  struct Row {
    const char* value;
    int expected;
  } rows[] = {{"YES", 1}, {"yes", 1},  {"ON", 1},     {"1", 1},    {"NO", 0},  {"OFF", 0},
              {"", 0},    {"TRUE", 0}, {"12abc", 12}, {" 7", 7},   {"3:5", 3}, {"3,5", 3},
              {"1.9", 1}, {"0x1A", 0}, {"-4", -4},    {" YES", 0}, {"2", 2}};
  Ihandle* b = IupButton("ok", nullptr);
  for (const Row& r : rows) {
    IupSetAttribute(b, "N", r.value);
    EXPECT_EQ(IupGetInt(b, "N"), r.expected) << '"' << r.value << '"';
  }
  EXPECT_EQ(IupGetInt(b, "MISSING"), 0);
}

// The return value counts the numbers found, and a missing one is set to 0: "x5" gives count 1
// with 0 and 5. The colon is preferred over the comma as separator, so "1,2:3" splits into "1,2"
// and "3" and yields 1 and 3, not 1 and 2.
TEST_F(Attributes, GetIntIntSeparators) {
  struct Row {
    const char* value;
    int count, a, b;
  } rows[] = {{"3:5", 2, 3, 5},     {"3,5", 2, 3, 5},  {"640x480", 2, 640, 480},
              {"10X20", 2, 10, 20}, {"x5", 1, 0, 5},   {"7", 1, 7, 0},
              {"", 0, 0, 0},        {"1,2:3", 2, 1, 3}};
  Ihandle* b = IupButton("ok", nullptr);
  for (const Row& r : rows) {
    IupSetAttribute(b, "P", r.value);
    // Starting at -1 shows that a missing number is written as 0 and not left alone.
    int a = -1, c = -1;
    EXPECT_EQ(IupGetIntInt(b, "P", &a, &c), r.count) << r.value;
    EXPECT_EQ(a, r.a) << r.value;
    EXPECT_EQ(c, r.b) << r.value;
  }
}

// IupSetAttributes: tokens, quotes, comments and "last token wins".
TEST_F(Attributes, SetAttributesParser) {
  // A blank ends a token, and each further token after the "=" replaces the value, so "H=a b"
  // stores "b". Before the "=" the last word is the name, so "A B=1" sets B alone. An unquoted #
  // or % starts a comment that runs to the end of the line, which is why a colour like #FF0000
  // needs quotes.
  struct Row {
    const char* input;
    const char* name;
    const char* expected;  // nullptr: not set
  } rows[] = {
      {"A=1, B=2", "B", "2"},
      {"A=1, B=2", "A", "1"},
      {"C=\"x,y\"", "C", "x,y"},
      {"H=a b", "H", "b"},
      {"A=x=y", "A", "y"},
      {"A=1 2", "A", "2"},
      {"SIZE=NULL", "SIZE", "NULL"},
      {"TITLE=EMPTY", "TITLE", "EMPTY"},
      {"BGCOLOR=#FF0000", "BGCOLOR", nullptr},
      {"BGCOLOR=\"#FF0000\"", "BGCOLOR", "#FF0000"},
      {"Q=\"two\nlines\"", "Q", "two\nlines"},
      {"A=1 %comment, B=2\nC=3", "A", "3"},  // the comment ate ", B=2"; C and 3 are values
      {"A=1 %comment, B=2\nC=3", "B", nullptr},
      {"X=5 # trailing comment with no end", "X", "5"},
      {"K=\"unterminated", "K", "unterminated"},
      {"   ", "A", nullptr},
      {"A B=1", "B", "1"},
      {"A B=1", "A", nullptr},
  };
  for (const Row& r : rows) {
    // A new element for each row, since values left by an earlier row would hide a name that was
    // not set.
    Ihandle* b = IupUser();
    EXPECT_EQ(IupSetAttributes(b, r.input), b);
    const char* v = IupGetAttribute(b, r.name);
    if (r.expected)
      EXPECT_EQ(str(v), r.expected) << r.input;
    else
      EXPECT_EQ(v, nullptr) << r.input;
    IupDestroy(b);
  }
}

// "A=" followed by a comma and a name without "=" both act as a null value: they remove what was
// stored and do not leave an empty string.
TEST_F(Attributes, SetAttributesBareNameAndEmptyValueRemove) {
  Ihandle* b = IupUser();
  IupSetAttribute(b, "A", "old");
  IupSetAttribute(b, "B", "old");
  IupSetAttributes(b, "A=, B");
  EXPECT_EQ(attr(b, "A"), "(null)");
  EXPECT_EQ(attr(b, "B"), "(null)");
}

// A token holds at most 255 characters, so 45 of the 300 are lost without an error. Longer values
// need one of the direct setters.
TEST_F(Attributes, SetAttributesStoresCopiesAndCutsLongTokens) {
  Ihandle* b = IupUser();
  std::string in = "LONG=" + std::string(300, 'a');
  IupSetAttributes(b, in.c_str());
  EXPECT_EQ(attr(b, "LONG"), std::string(255, 'a'));
}

// The attribute holds a name, not the handle itself. A menu without a name is given one that
// begins with "_IUP_NAME(", through which IupGetHandle finds it again. Once the menu is called
// "mymenu", the next dialog stores that name. The rfind with position 0 tests the beginning of the
// string.
TEST_F(Attributes, SetAttributeHandleNamesTheElement) {
  Ihandle* dlg = IupDialog(nullptr);
  Ihandle* menu = IupMenu(IupItem("a", nullptr), nullptr);
  IupSetAttributeHandle(dlg, "MENU", menu);
  const char* name = IupGetAttribute(dlg, "MENU");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name).rfind("_IUP_NAME(", 0), 0u);
  EXPECT_EQ(IupGetHandle(name), menu);
  EXPECT_EQ(IupGetAttributeHandle(dlg, "MENU"), menu);
  IupSetHandle("mymenu", menu);
  Ihandle* dlg2 = IupDialog(nullptr);
  IupSetAttributeHandle(dlg2, "MENU", menu);
  EXPECT_EQ(attr(dlg2, "MENU"), "mymenu");
}

// An element may have several names, and IupGetName gives the latest. IupSetHandle returns the
// element that held the name before, or null for a new name.
TEST_F(Attributes, HandleNames) {
  Ihandle* a = IupButton("a", nullptr);
  Ihandle* b = IupButton("b", nullptr);
  EXPECT_EQ(IupSetHandle("one", a), nullptr);
  EXPECT_EQ(IupSetHandle("two", a), nullptr);
  EXPECT_EQ(str(IupGetName(a)), "two");  // the last name
  EXPECT_EQ(IupGetHandle("one"), a);
  EXPECT_EQ(IupSetHandle("one", b), a);  // a new value replaces the old one
  EXPECT_EQ(IupGetHandle("one"), b);
  EXPECT_EQ(IupGetHandle("ONE"), nullptr);  // case-sensitive
  IupSetHandle("one", nullptr);
  EXPECT_EQ(IupGetHandle("one"), nullptr);
  IupSetHandle("three", b);
  IupSetHandle("four", b);
  IupDestroy(b);
  EXPECT_EQ(IupGetHandle("four"), nullptr);  // the last name goes with the element
  EXPECT_EQ(IupGetHandle("three"), b);       // others are left pointing at it, as in IUP
  // "three" still points at the destroyed button, so it is cleared by hand before anything can
  // look it up.
  IupSetHandle("three", nullptr);
}

int gCalls = 0;
int countCall(Ihandle*) {
  return ++gCalls, IUP_DEFAULT;
}
int otherCall(Ihandle*) {
  return IUP_CLOSE;
}

// A callback can be a function name or a pointer set on the element. The name is resolved when it
// is read, so registering another function under "do_it" changes the button's action at once.
// Setting a pointer replaces the name, and removing the pointer does not bring the name back:
// ACTION is null while "do_it" is still registered.
TEST_F(Attributes, CallbacksAndFunctionNames) {
  gCalls = 0;
  Ihandle* b = IupButton("ok", "do_it");  // the action is a function name
  EXPECT_EQ(IupGetCallback(b, "ACTION"), nullptr);
  EXPECT_EQ(IupSetFunction("do_it", countCall), nullptr);
  EXPECT_EQ(IupGetCallback(b, "ACTION"), countCall);  // looked up on every call
  EXPECT_EQ(IupSetFunction("do_it", otherCall), countCall);
  EXPECT_EQ(IupGetCallback(b, "ACTION"), otherCall);
  EXPECT_EQ(IupSetCallback(b, "ACTION", countCall), otherCall);
  EXPECT_EQ(IupGetCallback(b, "ACTION"), countCall);
  EXPECT_EQ(IupSetCallback(b, "ACTION", nullptr), countCall);
  EXPECT_EQ(IupGetCallback(b, "ACTION"), nullptr);
  EXPECT_EQ(IupSetFunction("do_it", nullptr), otherCall);
  EXPECT_EQ(IupGetFunction("do_it"), nullptr);
}

// Globals follow the same rule as attributes: IupSetGlobal keeps the pointer and IupSetStrGlobal
// copies. SCREENSIZE was not set here; the driver computes it, with a fixed screen of 1920x1080.
TEST_F(Attributes, GlobalsPointerAndCopy) {
  char buf[8] = "ptr";
  IupSetGlobal("G1", buf);
  EXPECT_EQ(IupGetGlobal("G1"), buf);
  IupSetStrGlobal("G2", buf);
  buf[0] = 'x';
  EXPECT_EQ(str(IupGetGlobal("G2")), "ptr");
  IupSetGlobal("G2", nullptr);
  EXPECT_EQ(IupGetGlobal("G2"), nullptr);
  IupSetGlobal("UTF8MODE", "YES");  // taken by the driver, read back as its state
  EXPECT_EQ(str(IupGetGlobal("UTF8MODE")), "YES");
  EXPECT_EQ(str(IupGetGlobal("SCREENSIZE")), "1920x1080");
}

// The (code, pressed) pairs the global hook received. A plain callback function has no room for
// test state, so the recorders are globals and each test clears its own first.
std::vector<std::pair<int, int>> gKeys;
int globalKey(int code, int pressed) {
  gKeys.emplace_back(code, pressed);
  return IUP_DEFAULT;
}
std::vector<int> gAnyKeys;
int anyKey(Ihandle*, int c) {
  gAnyKeys.push_back(c);
  return IUP_DEFAULT;
}

// The switch affects the global hook alone: K_ANY on the text box receives the key even while
// INPUTCALLBACKS is unset. Turned on, one key gives two hook calls, pressed 1 and then 0; turned
// off again, the count stays at 2.
TEST_F(Attributes, InputCallbacksGateTheGlobalKeyHook) {
  gKeys.clear();
  gAnyKeys.clear();
  Ihandle* t = IupText(nullptr);
  IupDialog(IupVbox(t, nullptr));
  IupSetFunction("GLOBALKEYPRESS_CB", cb(globalKey));
  IupSetCallback(t, "K_ANY", cb(anyKey));
  IupDriverKey(t, K_F11);
  EXPECT_TRUE(gKeys.empty());  // without INPUTCALLBACKS=YES the global hook never fires
  EXPECT_EQ(gAnyKeys, std::vector<int>{K_F11});
  IupSetGlobal("INPUTCALLBACKS", "YES");
  IupDriverKey(t, K_F11);
  std::vector<std::pair<int, int>> expected{{K_F11, 1}, {K_F11, 0}};
  EXPECT_EQ(gKeys, expected);  // press and release
  IupSetGlobal("INPUTCALLBACKS", "NO");
  IupDriverKey(t, K_F11);
  EXPECT_EQ(gKeys.size(), 2u);
}

std::vector<std::string> gButtons;
// Joins the arguments into one string, so that a single comparison checks their values and their
// order.
int globalButton(int button, int pressed, int x, int y, char* status) {
  gButtons.push_back(std::to_string(button) + "," + std::to_string(pressed) + "," +
                     std::to_string(x) + "," + std::to_string(y) + "," + status);
  return IUP_DEFAULT;
}

// The hook is registered before the switch is on, and the first click is lost, not kept for later.
// IUP_BUTTON1 is the character '1', so the recorded text begins with its code, 49.
TEST_F(Attributes, InputCallbacksGateTheGlobalButtonHook) {
  gButtons.clear();
  IupSetFunction("GLOBALBUTTON_CB", cb(globalButton));
  IupDriverGlobalButton(IUP_BUTTON1, 1, 5, 6, "  1       ");
  EXPECT_TRUE(gButtons.empty());
  IupSetGlobal("INPUTCALLBACKS", "YES");
  IupDriverGlobalButton(IUP_BUTTON1, 1, 5, 6, "  1       ");
  ASSERT_EQ(gButtons.size(), 1u);
  EXPECT_EQ(gButtons[0], "49,1,5,6,  1       ");
}

// The callbacks that ran, in order, each as callback@class, so that the tests can check the path a
// key takes.
std::vector<std::string> gKeyTrail;
int namedKey(Ihandle* ih) {
  gKeyTrail.push_back(std::string("K_cS@") + IupGetClassName(ih));
  return IUP_DEFAULT;
}
// IUP_CONTINUE hands the key on to the parent; another result would end the climb here.
int anyContinue(Ihandle* ih, int) {
  gKeyTrail.push_back(std::string("K_ANY@") + IupGetClassName(ih));
  return IUP_CONTINUE;
}

// Ctrl+S starts at the text box and climbs while callbacks return IUP_CONTINUE. At the dialog the
// callback for that very key, K_cS, runs in place of K_ANY, so "K_ANY@dialog" is missing from the
// trail.
TEST_F(Attributes, KeysClimbTheParentsAndNamedKeysWin) {
  gKeyTrail.clear();
  Ihandle* t = IupText(nullptr);
  Ihandle* box = IupVbox(t, nullptr);
  Ihandle* dlg = IupDialog(box);
  IupSetCallback(t, "K_ANY", cb(anyContinue));
  IupSetCallback(box, "K_ANY", cb(anyContinue));
  IupSetCallback(dlg, "K_cS", namedKey);
  IupSetCallback(dlg, "K_ANY", cb(anyContinue));
  EXPECT_EQ(IupDriverKey(t, iup_XkeyCtrl('S')), IUP_DEFAULT);
  std::vector<std::string> expected{"K_ANY@text", "K_ANY@vbox", "K_cS@dialog"};
  EXPECT_EQ(gKeyTrail, expected);
  // The plus sign turns the lambda into a plain function pointer, which cb can then convert. This
  // callback leaves no entry, so the trail checked below ends at the text box.
  IupSetCallback(box, "K_ANY", cb(+[](Ihandle*, int) { return IUP_CLOSE; }));
  gKeyTrail.clear();
  EXPECT_EQ(IupDriverKey(t, K_ESC), IUP_CLOSE);  // stops at the box and ends the loop
  EXPECT_EQ(gKeyTrail, std::vector<std::string>{"K_ANY@text"});
  // The close result given to the key is also kept for the main loop, whose next step returns it.
  EXPECT_EQ(IupLoopStep(), IUP_CLOSE);
}

int gPressed = 0;
int pressButton(Ihandle*) {
  ++gPressed;
  return IUP_DEFAULT;
}

// Escape presses the dialog's DEFAULTESC button and Enter its DEFAULTENTER button, after the
// key callbacks and before the control's own handling; without one a dialog ignores Escape.
TEST_F(Attributes, DefaultButtonsTakeEscapeAndEnter) {
  Ihandle* text = IupText(nullptr);
  Ihandle* notes = IupText(nullptr);
  IupSetAttribute(notes, "MULTILINE", "YES");
  Ihandle* cancel = IupButton("Cancel", nullptr);
  Ihandle* ok = IupButton("OK", nullptr);
  IupSetCallback(cancel, "ACTION", pressButton);
  // OK returns IUP_CLOSE so that its press can be told apart from Cancel's, which is counted in
  // gPressed.
  IupSetCallback(
      ok, "ACTION", +[](Ihandle*) { return IUP_CLOSE; });
  Ihandle* dlg = IupDialog(IupVbox(text, notes, ok, cancel, nullptr));
  IupMap(dlg);
  gPressed = 0;
  EXPECT_EQ(IupDriverKey(text, K_ESC), IUP_DEFAULT);
  EXPECT_EQ(gPressed, 0) << "no DEFAULTESC: Escape does nothing";

  IupSetAttributeHandle(dlg, "DEFAULTESC", cancel);
  IupSetAttributeHandle(dlg, "DEFAULTENTER", ok);
  EXPECT_EQ(IupDriverKey(text, K_ESC), IUP_DEFAULT);
  // Escape presses Cancel from any control in the dialog, Cancel itself included, which makes the
  // count 2.
  EXPECT_EQ(IupDriverKey(cancel, K_ESC), IUP_DEFAULT);
  EXPECT_EQ(gPressed, 2);
  EXPECT_EQ(IupDriverKey(text, K_CR), IUP_CLOSE) << "OK's result";
  // This step uses up the close request from OK. The IUP_DEFAULT from the step further down then
  // shows that the two Enter keys in between did not press OK again.
  EXPECT_EQ(IupLoopStep(), IUP_CLOSE);
  EXPECT_EQ(IupDriverKey(notes, K_CR), IUP_DEFAULT) << "a multi-line text takes Enter";
  EXPECT_EQ(IupDriverKey(cancel, K_CR), IUP_DEFAULT) << "Enter on a button is its own";
  EXPECT_EQ(IupLoopStep(), IUP_DEFAULT);

  // A key callback that takes the key keeps it from the default button; an inactive button
  // is not pressed.
  IupSetCallback(
      text, "K_ESC", +[](Ihandle*) { return IUP_IGNORE; });
  EXPECT_EQ(IupDriverKey(text, K_ESC), IUP_IGNORE);
  IupSetAttribute(cancel, "ACTIVE", "NO");
  // The key is sent to notes because the text box now has a K_ESC callback that would stop it
  // before the default button. With Cancel inactive the count must stay at 2.
  IupDriverKey(notes, K_ESC);
  EXPECT_EQ(gPressed, 2);
}

// IupDriverIsElement may be asked about a destroyed handle, while the attribute functions end the
// program with a message that names the function called. EXPECT_DEATH runs its statement in a
// child process, so the test itself goes on after each one.
TEST_F(Attributes, DeadHandleStopsTheProgramInEveryBuild) {
  Ihandle* b = IupButton("ok", nullptr);
  IupDestroy(b);
  EXPECT_FALSE(IupDriverIsElement(b));
  EXPECT_DEATH(IupSetAttribute(b, "TITLE", "x"), "IupSetAttribute: .* used after IupDestroy");
  EXPECT_DEATH(IupGetAttribute(b, "TITLE"), "IupGetAttribute: .* used after IupDestroy");
  // NULL is quiet everywhere.
  IupDestroy(nullptr);
  EXPECT_EQ(IupGetParent(nullptr), nullptr);
  EXPECT_EQ(IupAppend(nullptr, nullptr), nullptr);
}

}  // namespace
