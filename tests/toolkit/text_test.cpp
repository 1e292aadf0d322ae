// IupText: VALUE without callbacks, multiline line ends, spin limits as the Windows control
// keeps them (VALUE never clamped, SPINVALUE clamped), READONLY inherited, typing through the
// driver, and the line/column conversions (from 1 on a text).
#include <vector>

#include "toolkit_fixture.h"

namespace {

using Text = Toolkit;

// Counts the runs of onChanged. It is shared by the tests of this file and outlives each of them,
// so a test that reads it resets it first.
int gChanged = 0;
// The comma operator counts the call, then yields IUP_DEFAULT as the result.
int onChanged(Ihandle*) {
  return ++gChanged, IUP_DEFAULT;
}

TEST_F(Text, ValueSetsWithoutCallbacks) {
  gChanged = 0;
  Ihandle* t = IupText(nullptr);
  IupSetCallback(t, "VALUECHANGED_CB", onChanged);
  IupSetAttribute(t, "VALUE", "hello");
  EXPECT_EQ(attr(t, "VALUE"), "hello");
  EXPECT_EQ(gChanged, 0);
  Ihandle* fresh = IupText(nullptr);
  EXPECT_EQ(attr(fresh, "VALUE"), "(null)");  // before map nothing was set
  IupSetAttribute(fresh, "VALUE", "x");
  IupSetAttribute(fresh, "VALUE", nullptr);  // removed again
  EXPECT_EQ(attr(fresh, "VALUE"), "(null)");
  // The new dialog is not kept in a variable; IupClose in the fixture's TearDown destroys it
  // together with the text.
  IupMap(IupDialog(fresh));
  EXPECT_EQ(attr(fresh, "VALUE"), "");  // the control's empty text
}

TEST_F(Text, MultilineReadsLfLineEnds) {
  Ihandle* t = IupText(nullptr);
  IupSetAttribute(t, "MULTILINE", "YES");
  // Mixed line ends on purpose: the CR LF pair reads back as one LF and counts as one line break,
  // giving three lines.
  IupSetAttribute(t, "VALUE", "a\r\nb\nc");
  EXPECT_EQ(attr(t, "VALUE"), "a\nb\nc");
  EXPECT_EQ(attr(t, "LINECOUNT"), "3");
  // APPEND puts its text on a new line, so the LF before "d" is added by the control.
  IupSetAttribute(t, "APPEND", "d");
  EXPECT_EQ(attr(t, "VALUE"), "a\nb\nc\nd");
}

// Windows: VALUE is never clamped; SPINVALUE is, and it rewrites the text.
TEST_F(Text, SpinLimits) {
  Ihandle* t = IupText(nullptr);
  IupSetAttribute(t, "SPIN", "YES");
  IupMap(IupDialog(t));
  struct Row {
    const char* name;
    const char* reads;
  } defaults[] = {{"SPINMIN", "0"}, {"SPINMAX", "100"}, {"SPININC", "1"}, {"SPINVALUE", "0"}};
  for (const Row& r : defaults)
    EXPECT_EQ(attr(t, r.name), r.reads) << r.name;
  // With SPINMIN still 0, the rows below run against the range 0 to 10.
  IupSetAttribute(t, "SPINMAX", "10");
  // The rows share one control and run in order. VALUE=50 stays 50 although the limit is 10, and
  // "abc" stays as text but reads 0 as an integer. SPINVALUE=50 is cut to 10, -5 is raised to 0,
  // and both results replace the text.
  struct Set {
    const char* attr;
    const char* value;
    const char* text;
    int asInt;
  } rows[] = {{"VALUE", "50", "50", 50},
              {"VALUE", "abc", "abc", 0},
              {"SPINVALUE", "50", "10", 10},
              {"SPINVALUE", "-5", "0", 0},
              {"SPINVALUE", "7", "7", 7}};
  for (const Set& r : rows) {
    IupSetAttribute(t, r.attr, r.value);
    EXPECT_EQ(attr(t, "VALUE"), r.text) << r.attr << "=" << r.value;
    EXPECT_EQ(IupGetInt(t, "VALUE"), r.asInt) << r.attr << "=" << r.value;
  }
  IupSetAttribute(t, "SPINMAX", "5");  // setting a limit clamps the position
  EXPECT_EQ(attr(t, "SPINVALUE"), "5");
  // The position went from 7 to 5, yet the text still shows 7: a changed limit does not rewrite
  // the text as a write to SPINVALUE does.
  EXPECT_EQ(attr(t, "VALUE"), "7");
}

// Windows: before map VALUE reads NULL and SPINVALUE 0; at map the text shows the spin
// position inside the limits unless VALUE was set; after map a VALUE inside the limits moves
// SPINVALUE, one outside them does not.
TEST_F(Text, SpinBeforeAndAfterMap) {
  struct Row {
    const char* what;
    const char* spinMin;      // NULL: the default limits
    const char* valueBefore;  // VALUE set before map, or NULL
    const char* spinBefore;   // SPINVALUE set before map, or NULL
    const char* valueAfter;
    const char* spinAfter;
  } rows[] = {
      {"default limits", nullptr, nullptr, nullptr, "0", "0"},
      {"SPINMIN=1", "1", nullptr, nullptr, "1", "1"},
      {"VALUE before map", "1", "7", nullptr, "7", "1"},
      {"SPINVALUE before map", "1", nullptr, "4", "4", "4"},
      {"SPINVALUE=0 below SPINMIN=1", "1", nullptr, "0", "1", "1"},
  };
  for (const Row& r : rows) {
    Ihandle* t = IupText(nullptr);
    IupSetAttribute(t, "SPIN", "YES");
    if (r.spinMin) IupSetAttribute(t, "SPINMIN", r.spinMin);
    if (r.valueBefore) IupSetAttribute(t, "VALUE", r.valueBefore);
    if (r.spinBefore) IupSetAttribute(t, "SPINVALUE", r.spinBefore);
    if (!r.valueBefore) {
      EXPECT_EQ(attr(t, "VALUE"), "(null)") << r.what;
    }
    if (!r.spinBefore) {
      EXPECT_EQ(attr(t, "SPINVALUE"), "0") << r.what;
    }
    IupMap(IupDialog(t));
    EXPECT_EQ(attr(t, "VALUE"), r.valueAfter) << r.what;
    EXPECT_EQ(attr(t, "SPINVALUE"), r.spinAfter) << r.what;
    IupSetAttribute(t, "VALUE", "500");
    EXPECT_EQ(attr(t, "SPINVALUE"), r.spinAfter) << r.what << ": VALUE outside moved the spin";
    IupSetAttribute(t, "VALUE", "abc");
    EXPECT_EQ(attr(t, "SPINVALUE"), r.spinAfter) << r.what << ": a text moved the spin";
    IupSetAttribute(t, "VALUE", "5");
    EXPECT_EQ(attr(t, "SPINVALUE"), "5") << r.what << ": VALUE inside left the spin";
    IupSetAttribute(t, "SPINVALUE", "0");
    EXPECT_EQ(attr(t, "VALUE"), r.spinMin ? r.spinMin : "0") << r.what;
  }
}

// CUEBANNER is the hint of an empty single-line text, never its text; a multi-line text drops
// it at map.
TEST_F(Text, CueBannerIsAHintNotTheValue) {
  Ihandle* line = IupText(nullptr);
  Ihandle* notes = IupText(nullptr);
  IupSetAttribute(notes, "MULTILINE", "YES");
  IupSetAttribute(line, "CUEBANNER", "Name of the template");
  IupSetAttribute(notes, "CUEBANNER", "Notes");
  IupMap(IupDialog(IupVbox(line, notes, nullptr)));
  EXPECT_EQ(attr(line, "VALUE"), "");
  EXPECT_EQ(attr(line, "CUEBANNER"), "Name of the template");
  EXPECT_EQ(attr(notes, "CUEBANNER"), "(null)");
  IupSetAttribute(notes, "CUEBANNER", "Notes");
  EXPECT_EQ(attr(notes, "CUEBANNER"), "(null)");
  EXPECT_EQ(attr(IupGetParent(line), "CUEBANNER"), "(null)");
}

TEST_F(Text, ReadOnlyIsInherited) {
  Ihandle* t = IupText(nullptr);
  // The nullptr ends the variable argument list of IupVbox. READONLY set on the dialog reaches the
  // text through this box.
  Ihandle* dlg = IupDialog(IupVbox(t, nullptr));
  EXPECT_EQ(attr(t, "READONLY"), "NO");
  IupSetAttribute(dlg, "READONLY", "YES");
  EXPECT_EQ(attr(t, "READONLY"), "YES");
  IupMap(dlg);
  EXPECT_EQ(IupDriverType(t, "typed"), IUP_IGNORE);
  EXPECT_EQ(attr(t, "VALUE"), "");
}

std::vector<std::string> gTyped;
// Notes the call before deciding, so refused text is recorded as well. Returning IUP_IGNORE for
// "refuse" makes the driver drop the typing.
int onAction(Ihandle*, int c, char* v) {
  gTyped.push_back(std::to_string(c) + ":" + v);
  return std::string(v) == "refuse" ? IUP_IGNORE : IUP_DEFAULT;
}

// ACTION runs first and can veto; VALUECHANGED_CB follows just for accepted text. After the
// refusal the value stays "abc" and the count stays 1. The driver passes the typed string with key
// code 0.
TEST_F(Text, TypingRunsActionThenValueChanged) {
  gTyped.clear();
  gChanged = 0;
  Ihandle* t = IupText(nullptr);
  IupSetCallback(t, "ACTION", cb(onAction));
  IupSetCallback(t, "VALUECHANGED_CB", onChanged);
  EXPECT_EQ(IupDriverType(t, "abc"), IUP_DEFAULT);
  EXPECT_EQ(attr(t, "VALUE"), "abc");
  EXPECT_EQ(gChanged, 1);
  EXPECT_EQ(IupDriverType(t, "refuse"), IUP_IGNORE);
  EXPECT_EQ(attr(t, "VALUE"), "abc");
  EXPECT_EQ(gChanged, 1);
  EXPECT_EQ(gTyped, (std::vector<std::string>{"0:abc", "0:refuse"}));
}

TEST_F(Text, ConvertLinColFromOne) {
  Ihandle* single = IupText(nullptr);
  Ihandle* multi = IupText(nullptr);
  IupSetAttribute(multi, "MULTILINE", "YES");
  Ihandle* dlg = IupDialog(IupVbox(single, multi, nullptr));
  IupSetAttribute(single, "VALUE", "abcdef");
  IupSetAttribute(multi, "VALUE", "ab\ncdef\ng");
  // A marker that no conversion returns, so an untouched output can be told from a written one.
  int pos = -7;
  IupTextConvertLinColToPos(single, 1, 3, &pos);
  EXPECT_EQ(pos, -7);  // nothing before map
  IupMap(dlg);
  struct Row {
    Ihandle* ih;
    int lin, col, pos;
  } rows[] = {{single, 1, 1, 0}, {single, 1, 4, 3}, {single, 5, 2, 1}, {multi, 1, 1, 0},
              {multi, 2, 1, 3},  {multi, 2, 3, 5},  {multi, 3, 1, 8},  {multi, 2, 99, 7}};
  for (const Row& r : rows) {
    IupTextConvertLinColToPos(r.ih, r.lin, r.col, &pos);
    EXPECT_EQ(pos, r.pos) << r.lin << "," << r.col;
  }
  int lin = 0, col = 0;
  // The inverse of the row (2,3): position 5 is 2 past the line start at 3, hence column 3.
  IupTextConvertPosToLinCol(multi, 5, &lin, &col);
  EXPECT_EQ(lin, 2);
  EXPECT_EQ(col, 3);
  IupTextConvertPosToLinCol(single, 4, &lin, &col);
  EXPECT_EQ(lin, 1);
  EXPECT_EQ(col, 5);
}

}  // namespace
