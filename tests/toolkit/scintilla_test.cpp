// The editor control: text, lines, selection, caret, insert and delete, grouped undo restoring
// the exact bytes, callbacks (none for programmatic edits except SELECTEDTEXT), printing and
// unknown attributes, as observed on the real control.
#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace {

// Drives a Scintilla editor through its string attributes and a few driver calls, then checks the
// text, positions, undo history, events and print jobs that result. The fixture gives each test a
// new, empty editor, already mapped inside a box in a dialog, because most attributes act on the
// live control. Tests write an attribute and read the state back through the base class helpers,
// where a missing value shows as "(null)". Positions are byte offsets from 0, and lines also count
// from 0. The callbacks are plain functions that append to a file-level list, so a test that
// compares events has to empty that list first.
class Editor : public Toolkit {
 protected:
  // The base set-up runs first, since the editor can be created only while the toolkit is open. A
  // failed ASSERT_NE leaves SetUp early, and GoogleTest then skips the test body, so no test runs
  // with a null editor.
  void SetUp() override {
    Toolkit::SetUp();
    sci = IupScintilla();
    ASSERT_NE(sci, nullptr);
    dlg = IupDialog(IupVbox(sci, nullptr));
    IupMap(dlg);
  }
  void setText(const char* t) { IupSetAttribute(sci, "VALUE", t); }
  std::string text() { return attr(sci, "VALUE"); }
  Ihandle* sci = nullptr;
  // Kept so that a test can reach the box around the editor, as IupGetChild(dlg, 0), and append
  // another control to it.
  Ihandle* dlg = nullptr;
};

// Mixes both line ends on purpose. The lines start at bytes 0, 7 and 13: "line1" with CR LF takes
// 7 bytes, "line2" with LF takes 6, and "x" takes the last, 14 in all. Many expected positions
// below rest on these offsets, so changing the text means working them out again.
const char kSample[] = "line1\r\nline2\nx";

TEST_F(Editor, CountLinesAndLineText) {
  setText(kSample);
  EXPECT_EQ(attr(sci, "COUNT"), "14");  // bytes
  EXPECT_EQ(attr(sci, "LINECOUNT"), "3");
  // A line is returned with its line end. Numbers outside 0 to 2, negative ones included, give an
  // empty string and not NULL.
  struct Row {
    int line;
    const char* text;
  } rows[] = {{0, "line1\r\n"}, {1, "line2\n"}, {2, "x"}, {3, ""}, {9, ""}, {-1, ""}};
  for (const Row& r : rows)
    EXPECT_EQ(attrId(sci, "LINE", r.line), r.text) << r.line;
  EXPECT_EQ(attr(sci, "LINE1"), "line2\n");
}

TEST_F(Editor, LineCountCases) {
  // The count is the number of line ends plus one, so an empty text has one line. CR LF counts as
  // a single end, while a lone CR is an end of its own: "a\r\rb" has two ends and three lines.
  struct Row {
    const char* text;
    int lines;
  } rows[] = {{"", 1},     {"a", 1},        {"a\n", 2},    {"a\r\n", 2}, {"a\rb", 2},
              {"\n\n", 3}, {"\r\n\r\n", 3}, {"a\r\rb", 3}, {"\r", 2}};
  for (const Row& r : rows) {
    setText(r.text);
    EXPECT_EQ(IupGetInt(sci, "LINECOUNT"), r.lines) << '"' << r.text << '"';
  }
}

TEST_F(Editor, SelectionPosAndSelectedText) {
  setText(kSample);
  EXPECT_EQ(attr(sci, "SELECTEDTEXT"), "(null)");
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "(null)");
  // The end is exclusive: 2:4 covers bytes 2 and 3 of "line1", which are "ne".
  IupSetAttribute(sci, "SELECTIONPOS", "2:4");
  EXPECT_EQ(attr(sci, "SELECTEDTEXT"), "ne");
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "2:4");
  IupSetAttribute(sci, "SELECTIONPOS", "4:2");  // anchor after caret reads the same
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "2:4");
  // The second number given is where the caret goes, so 4:2 leaves it at 2 even though the range
  // reads back in ascending order.
  EXPECT_EQ(attr(sci, "CARETPOS"), "2");
  IupSetAttribute(sci, "SELECTIONPOS", "ALL");
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "0:14");
  IupSetAttribute(sci, "SELECTIONPOS", "NONE");
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "(null)");
  EXPECT_EQ(attr(sci, "CARETPOS"), "0");  // SCI_SETEMPTYSELECTION(0)
  IupSetAttribute(sci, "SELECTIONPOS", "3:999");
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "3:14");  // clamped
}

TEST_F(Editor, SelectionLinesAndColumns) {
  setText("a\tbc\nxyz");
  IupSetAttribute(sci, "SELECTIONPOS", "2:7");
  EXPECT_EQ(attr(sci, "SELECTION"), "0,8:1,2");  // the column after the tab is 8
  IupSetAttribute(sci, "SELECTION", "0,1:1,99");
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "1:8");  // byte columns, clamped to the line
}

TEST_F(Editor, SelectedTextWithoutSelectionDoesNothing) {
  setText("abc");
  // With nothing selected the write is dropped; it does not turn into an insertion at the caret.
  IupSetAttribute(sci, "SELECTEDTEXT", "zzz");
  EXPECT_EQ(text(), "abc");
}

// Shared by the tests below and never reset by the fixture.
std::vector<std::string> gEvents;
// Turns one edit into a line such as "ins 6,5 there" or "del 6,5". The text is taken by its length
// and not up to a terminator, and a null pointer, as for a deletion, adds nothing.
int onAction(Ihandle*, int insert, int pos, int len, char* t) {
  gEvents.push_back(std::string(insert ? "ins " : "del ") + std::to_string(pos) + "," +
                    std::to_string(len) + (t ? " " + std::string(t, size_t(len)) : ""));
  return IUP_DEFAULT;
}
int onChanged(Ihandle*) {
  gEvents.push_back("changed");
  return IUP_DEFAULT;
}

TEST_F(Editor, SelectedTextReplacesWithCallbacksAndCaretAfter) {
  setText("hello world");
  gEvents.clear();
  IupSetCallback(sci, "ACTION", cb(onAction));
  IupSetCallback(sci, "VALUECHANGED_CB", onChanged);
  IupSetAttribute(sci, "SELECTIONPOS", "6:11");
  IupSetAttribute(sci, "SELECTEDTEXT", "there");
  EXPECT_EQ(text(), "hello there");
  EXPECT_EQ(attr(sci, "CARETPOS"), "11");
  // The replacement is reported as a deletion followed by an insertion, yet it gives a single
  // VALUECHANGED_CB and a single undo step.
  std::vector<std::string> expected{"del 6,5", "ins 6,5 there", "changed"};
  EXPECT_EQ(gEvents, expected);
  IupSetAttribute(sci, "UNDO", "YES");  // one step
  EXPECT_EQ(text(), "hello world");
}

// Programmatic edits fire no ACTION and no VALUECHANGED_CB.
TEST_F(Editor, ProgrammaticEditsAreSilent) {
  gEvents.clear();
  IupSetCallback(sci, "ACTION", cb(onAction));
  IupSetCallback(sci, "VALUECHANGED_CB", onChanged);
  // The order matters: VALUE comes first so that INSERT2 falls inside the document and DELETERANGE
  // has a byte to delete. Otherwise an edit might do nothing and its silence would prove nothing.
  const char* edits[][2] = {{"VALUE", "abc"},       {"INSERT", "x"},   {"INSERT2", "y"},
                            {"ADD", "z"},           {"APPEND", "end"}, {"PREPEND", "top"},
                            {"DELETERANGE", "0,1"}, {"CLEARALL", ""}};
  for (auto& e : edits)
    IupSetAttribute(sci, e[0], e[1]);
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(Editor, CaretReadsAndSets) {
  setText(kSample);
  IupSetInt(sci, "CARET", 1);
  EXPECT_EQ(attr(sci, "CARETPOS"), "7");
  EXPECT_EQ(attr(sci, "CARET"), "1,0");
  IupSetAttribute(sci, "CARET", "1,3");
  EXPECT_EQ(attr(sci, "CARETPOS"), "10");
  IupSetAttribute(sci, "CARET", "0,99");  // clamped to the line without its line end
  EXPECT_EQ(attr(sci, "CARETPOS"), "5");
  IupSetAttribute(sci, "SELECTIONPOS", "0:3");
  IupSetAttribute(sci, "CARETPOS", "12");  // SCI_GOTOPOS clears the selection
  EXPECT_EQ(attr(sci, "CARET"), "1,5");
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "(null)");
  setText("\tab");
  // Byte 2 lies after the tab and the "a": the tab fills columns 0 to 7 and the letter takes
  // column 8, which gives column 9.
  IupSetAttribute(sci, "CARETPOS", "2");
  EXPECT_EQ(attr(sci, "CARET"), "0,9");  // the column is tab-expanded
  EXPECT_EQ(attr(sci, "LINEVALUE"), "\tab");
}

TEST_F(Editor, InsertWithAndWithoutId) {
  setText("abcdefgh");
  IupSetAttribute(sci, "CARETPOS", "3");
  IupSetAttribute(sci, "INSERT", "XY");
  EXPECT_EQ(text(), "abcXYdefgh");
  EXPECT_EQ(attr(sci, "CARETPOS"), "3");  // the caret stays before the text
  IupSetAttribute(sci, "INSERT5", "__");
  EXPECT_EQ(text(), "abcXY__defgh");
  // An id of -1 stands for the caret, which is still at 3 because the earlier insertions did not
  // move it.
  IupSetAttributeId(sci, "INSERT", -1, "!");
  EXPECT_EQ(text(), "abc!XY__defgh");
  IupSetAttribute(sci, "INSERT13", "end");      // at the length: appended
  IupSetAttribute(sci, "INSERT99", "nowhere");  // past the end: nothing
  EXPECT_EQ(text(), "abc!XY__defghend");
  IupSetAttribute(sci, "SELECTIONPOS", "0:2");
  IupSetAttribute(sci, "INSERT", "#");  // the selection collapses
  EXPECT_EQ(attr(sci, "SELECTIONPOS"), "(null)");
}

TEST_F(Editor, AddAppendPrependAndNewlines) {
  setText("mid");
  IupSetAttribute(sci, "CARETPOS", "1");
  // Unlike INSERT, ADD moves the caret past the new text: 1 + 2 = 3.
  IupSetAttribute(sci, "ADD", "++");
  EXPECT_EQ(text(), "m++id");
  EXPECT_EQ(attr(sci, "CARETPOS"), "3");  // after the added text
  // By default APPEND puts a newline before its text and PREPEND puts one after it.
  IupSetAttribute(sci, "APPEND", "end");
  EXPECT_EQ(text(), "m++id\nend");
  EXPECT_EQ(attr(sci, "CARETPOS"), "3");
  IupSetAttribute(sci, "PREPEND", "top");
  EXPECT_EQ(text(), "top\nm++id\nend");
  IupSetAttribute(sci, "CLEARALL", "");
  IupSetAttribute(sci, "APPEND", "a");  // even in an empty document
  EXPECT_EQ(text(), "\na");
  IupSetAttribute(sci, "APPENDNEWLINE", "NO");
  IupSetAttribute(sci, "APPEND", "b");
  // APPENDNEWLINE governs PREPEND too. The newline in the result is the one left by the first
  // APPEND; another from PREPEND would give "c\n\nab".
  IupSetAttribute(sci, "PREPEND", "c");
  EXPECT_EQ(text(), "c\nab");
}

TEST_F(Editor, DeleteRangeTakesALength) {
  // The value is a start and a length, not an end: "2,3" removes "cde". A range may end exactly at
  // the text's length, as "6,2" does, but one that runs past it is refused as a whole and not
  // clamped, so "6,10" deletes nothing.
  struct Row {
    const char* range;
    const char* after;
  } rows[] = {{"0,2", "cdefgh"},    {"2,3", "abfgh"},     {"6,2", "abcdef"},
              {"0,8", ""},          {"6,10", "abcdefgh"}, {"9,1", "abcdefgh"},
              {"-1,2", "abcdefgh"}, {"3,0", "abcdefgh"},  {"bad", "abcdefgh"}};  // outside: nothing
  for (const Row& r : rows) {
    setText("abcdefgh");
    IupSetAttribute(sci, "DELETERANGE", r.range);
    EXPECT_EQ(text(), r.after) << r.range;
  }
}

TEST_F(Editor, ValueNullKeepsTheTextAndValueResetsTheCaret) {
  setText("keep");
  IupSetAttribute(sci, "CARETPOS", "3");
  // NULL is not the same as an empty string here: it leaves the document alone.
  IupSetAttribute(sci, "VALUE", nullptr);
  EXPECT_EQ(text(), "keep");
  setText("new text");
  EXPECT_EQ(attr(sci, "CARETPOS"), "0");
}

TEST_F(Editor, GroupedUndoRestoresTheExactBytes) {
  // The three kinds of line end would expose any normalising on the way through the undo history.
  const std::string original = "first\r\nsecond\n\tthird\r";
  setText(original.c_str());
  IupSetAttribute(sci, "UNDOACTION", "BEGIN");
  IupSetAttribute(sci, "INSERT0", "AA");
  // After "AA" is inserted, bytes 5 to 8 are "st" and the CR LF, so this edit joins two lines.
  IupSetAttribute(sci, "DELETERANGE", "5,4");
  IupSetAttribute(sci, "UNDOACTION", "BEGIN");  // nested groups stay one step
  IupSetAttribute(sci, "INSERT3", "\r\n");
  IupSetAttribute(sci, "UNDOACTION", "END");
  // Still inside the outer group, since the inner END closed only the nested one. The newline that
  // APPEND adds follows the final CR, so the two become one CR LF.
  IupSetAttribute(sci, "APPEND", "tail");
  IupSetAttribute(sci, "UNDOACTION", "END");
  EXPECT_NE(text(), original);
  EXPECT_EQ(attr(sci, "UNDO"), "YES");
  IupSetAttribute(sci, "UNDO", "YES");
  EXPECT_EQ(text(), original);
  EXPECT_EQ(attr(sci, "COUNT"), std::to_string(original.size()));
  EXPECT_EQ(attr(sci, "LINECOUNT"), "4");
  IupSetAttribute(sci, "REDO", "YES");
  EXPECT_EQ(text(), "AAf\r\nirsecond\n\tthird\r\ntail");
  IupSetAttribute(sci, "UNDO", "YES");
  EXPECT_EQ(text(), original);
  IupSetAttribute(sci, "UNDO", "YES");  // setting VALUE was a step of its own
  EXPECT_EQ(text(), "");
  EXPECT_EQ(attr(sci, "UNDO"), "NO");
}

TEST_F(Editor, UngroupedEditsAreStepsEach) {
  setText("x");
  IupSetAttribute(sci, "INSERT0", "1");
  IupSetAttribute(sci, "INSERT0", "2");
  IupSetAttribute(sci, "UNDO", "YES");
  EXPECT_EQ(text(), "1x");
  // ALL runs back through the remaining steps, the setting of VALUE included. REDO with ALL then
  // replays the step undone singly as well, which gives "21x" again.
  IupSetAttribute(sci, "UNDO", "ALL");
  EXPECT_EQ(text(), "");
  IupSetAttribute(sci, "REDO", "ALL");
  EXPECT_EQ(text(), "21x");
}

TEST_F(Editor, OtherUndoValuesClearTheHistory) {
  for (const char* v : {"NO", "CLEAR", ""}) {
    setText("abc");
    IupSetAttribute(sci, "INSERT0", "z");
    // These values discard the history without undoing anything, so the inserted "z" stays.
    IupSetAttribute(sci, "UNDO", v);
    EXPECT_EQ(attr(sci, "UNDO"), "NO") << v;
    EXPECT_EQ(text(), "zabc") << v;
  }
  IupSetAttribute(sci, "CLEARUNDO", "YES");  // not an attribute of the control: only stored
  EXPECT_EQ(attr(sci, "CLEARUNDO"), "YES");
}

TEST_F(Editor, UndoFiresActionBeforeEachChange) {
  setText("abc");
  IupSetAttribute(sci, "INSERT1", "XY");
  gEvents.clear();
  IupSetCallback(sci, "ACTION", cb(onAction));
  IupSetCallback(sci, "VALUECHANGED_CB", onChanged);
  IupSetAttribute(sci, "UNDO", "YES");
  IupSetAttribute(sci, "REDO", "YES");
  // Undo and redo do run the callbacks, unlike the other programmatic edits. Undoing the insertion
  // is reported as a deletion at the same place.
  std::vector<std::string> expected{"del 1,2", "changed", "ins 1,2 XY", "changed"};
  EXPECT_EQ(gEvents, expected);
}

TEST_F(Editor, ModifiedAndSavePoint) {
  // Static because a lambda passed as a C callback can't capture; it is cleared since it outlives
  // the test.
  static std::vector<int> points;
  points.clear();
  IupSetCallback(sci, "SAVEPOINT_CB", cb(+[](Ihandle*, int reached) {
                   points.push_back(reached);
                   return IUP_DEFAULT;
                 }));
  EXPECT_EQ(attr(sci, "MODIFIED"), "NO");
  setText("a");
  EXPECT_EQ(attr(sci, "MODIFIED"), "YES");
  IupSetAttribute(sci, "SAVEPOINT", "1");
  EXPECT_EQ(attr(sci, "MODIFIED"), "NO");
  EXPECT_EQ(attr(sci, "SAVEPOINT"), "(null)");  // write-only
  IupSetAttribute(sci, "INSERT0", "b");
  IupSetAttribute(sci, "UNDO", "YES");
  EXPECT_EQ(attr(sci, "MODIFIED"), "NO");
  // In order: setting the text leaves the save point (0), SAVEPOINT marks a new one (1), the
  // insertion leaves it (0), and the undo returns to it (1).
  std::vector<int> expected{0, 1, 0, 1};
  EXPECT_EQ(points, expected);
}

TEST_F(Editor, TypingIsAUserEdit) {
  setText("abc");
  IupSetAttribute(sci, "CARETPOS", "1");
  gEvents.clear();
  IupSetCallback(sci, "ACTION", cb(onAction));
  static std::string caret;
  IupSetCallback(sci, "CARET_CB", cb(+[](Ihandle*, int lin, int col, int pos) {
                   caret =
                       std::to_string(lin) + "," + std::to_string(col) + "," + std::to_string(pos);
                   return IUP_DEFAULT;
                 }));
  IupDriverType(sci, "Z");
  EXPECT_EQ(text(), "aZbc");
  EXPECT_EQ(gEvents, std::vector<std::string>{"ins 1,1 Z"});
  EXPECT_EQ(caret, "0,2,2");
}

TEST_F(Editor, ReadOnlyBlocksEdits) {
  setText("fixed");
  IupSetAttribute(sci, "READONLY", "YES");
  IupSetAttribute(sci, "INSERT0", "x");
  // READONLY stops writes through attributes as well as typing.
  IupSetAttribute(sci, "VALUE", "other");
  EXPECT_EQ(IupDriverType(sci, "y"), IUP_IGNORE);
  EXPECT_EQ(text(), "fixed");
  IupSetAttribute(sci, "READONLY", "NO");
  IupSetAttribute(sci, "INSERT0", "x");
  EXPECT_EQ(text(), "xfixed");
}

TEST_F(Editor, PrintRecordsAJobWithItsSettings) {
  // Earlier tests may have left jobs behind, and the indexes below count from the first one
  // recorded.
  IupDriverClearPrintJobs();
  setText("print me");
  IupSetAttribute(sci, "PRINTMARGINLEFT", "2");
  IupSetAttribute(sci, "PRINTMARGINUNITS", "CM");
  IupSetAttribute(sci, "PRINTDIALOG", "NO");
  IupSetAttribute(sci, "PRINT", "My Document");
  EXPECT_EQ(attr(sci, "PRINT"), "(null)");  // write-only, not stored
  ASSERT_EQ(IupDriverPrintJobCount(), 1);
  EXPECT_EQ(str(IupDriverPrintJobName(0)), "My Document");
  EXPECT_EQ(str(IupDriverPrintJobText(0)), "print me");
  struct Row {
    const char* name;
    const char* value;
  } rows[] = {{"PRINTMARGINLEFT", "2"},   {"PRINTMARGINTOP", "(null)"}, {"PRINTMARGINUNITS", "CM"},
              {"PRINTDIALOG", "NO"},      {"PRINTWORDWRAP", "WORD"},    {"PRINTCOLOR", "NORMAL"},
              {"PRINTMAGNIFICATION", "0"}};
  // The job also answers for settings that were never set: a margin reads as NULL, the others give
  // their defaults.
  for (const Row& r : rows)
    EXPECT_EQ(str(IupDriverPrintJobAttribute(0, r.name)), r.value) << r.name;
  IupSetAttribute(sci, "SELECTIONPOS", "0:5");
  IupSetAttribute(sci, "PRINT", "Selection");
  ASSERT_EQ(IupDriverPrintJobCount(), 2);
  EXPECT_EQ(str(IupDriverPrintJobText(1)), "print");  // a selection is what gets printed
  IupDriverClearPrintJobs();
  EXPECT_EQ(IupDriverPrintJobCount(), 0);
}

TEST_F(Editor, PrintSettingDefaultsAndValues) {
  // The rows share one editor and run in order, so the defaults must be read before the rows that
  // change them.
  struct Row {
    const char* name;
    const char* set;  // nullptr: read the default
    const char* reads;
  } rows[] = {{"PRINTMARGINUNITS", nullptr, "INCH"},
              {"PRINTMARGINLEFT", nullptr, "(null)"},
              {"PRINTMARGINBOTTOM", nullptr, "(null)"},
              {"PRINTWORDWRAP", nullptr, "WORD"},
              {"PRINTCOLOR", nullptr, "NORMAL"},
              {"PRINTMAGNIFICATION", nullptr, "0"},
              {"PRINTWORDWRAP", "CHAR", "NONE"},
              {"PRINTWORDWRAP", "WORD", "WORD"},
              {"PRINTCOLOR", "BLACKONWHITE", "BLACKONWHITE"},
              {"PRINTMAGNIFICATION", "-3", "-3"},
              {"PRINTMARGINUNITS", "PIXELS", "PIXELS"}};
  for (const Row& r : rows) {
    if (r.set) IupSetAttribute(sci, r.name, r.set);
    EXPECT_EQ(attr(sci, r.name), r.reads) << r.name << "=" << str(r.set);
  }
}

TEST_F(Editor, UnknownAttributesAreStoredAndInherited) {
  IupSetAttribute(sci, "ISCHANGES", "YES");
  EXPECT_EQ(attr(sci, "ISCHANGES"), "YES");
  Ihandle* other = IupScintilla();
  Ihandle* box = IupVbox(other, nullptr);
  // Neither control is mapped: the lookup goes from the child to its parent without a live
  // control.
  IupSetAttribute(box, "FILENAME", "from the box");
  EXPECT_EQ(attr(other, "FILENAME"), "from the box");
}

TEST_F(Editor, NothingWorksBeforeMap) {
  Ihandle* fresh = IupScintilla();
  IupSetAttribute(fresh, "APPEND", "one");
  IupSetAttribute(fresh, "APPEND", "two");  // replaces the stored one
  IupSetAttribute(fresh, "CUSTOM", "c");
  EXPECT_EQ(attr(fresh, "COUNT"), "(null)");
  Ihandle* d = IupDialog(fresh);
  IupMap(d);
  EXPECT_EQ(attr(fresh, "VALUE"), "\ntwo");  // only the last APPEND was replayed
  EXPECT_EQ(attr(fresh, "EOLMODE"), "LF");
  EXPECT_EQ(attr(fresh, "CUSTOM"), "c");
  Ihandle* valued = IupScintilla();
  IupSetAttribute(valued, "VALUE", "before map");
  EXPECT_EQ(attr(valued, "VALUE"), "before map");  // the stored string
  // Child 0 of the fixture's dialog is its box, already mapped, so the new editor can be mapped by
  // itself.
  IupAppend(IupGetChild(dlg, 0), valued);
  IupMap(valued);
  EXPECT_EQ(attr(valued, "COUNT"), "10");
}

TEST_F(Editor, EnsureVisibleAcceptsLinesWithoutScrolling) {
  setText("a\nb\nc");
  IupSetAttribute(sci, "CARETPOS", "2");
  IupSetAttribute(sci, "ENSUREVISIBLE2", "ENFORCEPOLICY");
  IupSetAttributeId(sci, "ENSUREVISIBLE", 0, "YES");
  EXPECT_EQ(attr(sci, "CARETPOS"), "2");
  EXPECT_EQ(attr(sci, "ENSUREVISIBLE2"), "(null)");
}

TEST_F(Editor, ConvertLinColToPosFromZero) {
  setText(kSample);
  // A column past the end stops before the line end, so 0,50 gives 5, where the CR stands. A line
  // past the last gives 14.
  struct Row {
    int lin, col, pos;
  } rows[] = {{0, 0, 0},  {1, 0, 7},  {1, 3, 10}, {0, 50, 5},
              {2, 0, 13}, {2, 9, 14}, {3, 0, 14}, {9, 0, 14}};  // past the end: the length
  for (const Row& r : rows) {
    // Starts at a value no row expects, so a call that leaves it unwritten fails the check.
    int pos = -1;
    IupTextConvertLinColToPos(sci, r.lin, r.col, &pos);
    EXPECT_EQ(pos, r.pos) << r.lin << "," << r.col;
  }
  // Inside a line end the column is where the line end begins.
  struct Back {
    int pos, lin, col;
  } backs[] = {{10, 1, 3}, {5, 0, 5}, {6, 0, 5}, {7, 1, 0}, {12, 1, 5}, {14, 2, 1}};
  for (const Back& b : backs) {
    int lin = -1, col = -1;
    IupTextConvertPosToLinCol(sci, b.pos, &lin, &col);
    EXPECT_EQ(lin, b.lin) << b.pos;
    EXPECT_EQ(col, b.col) << b.pos;
  }
}

// LINEVALUE is the caret line less a final LF only: a CR LF line keeps its CR.
TEST_F(Editor, LineValueCutsOnlyTheLf) {
  // Caret 9 lies in "line2", whose LF is cut. In "a\n" caret 2 is on the empty last line, and a
  // lone CR is kept like the one in a CR LF.
  struct Row {
    const char* text;
    const char* caret;
    const char* reads;
  } rows[] = {{kSample, "0", "line1\r"}, {kSample, "9", "line2"}, {kSample, "13", "x"},
              {"a\rb", "0", "a\r"},      {"a\n", "2", ""},        {"", "0", ""}};
  for (const Row& r : rows) {
    setText(r.text);
    IupSetAttribute(sci, "CARETPOS", r.caret);
    EXPECT_EQ(attr(sci, "LINEVALUE"), r.reads) << '"' << r.text << "\" at " << r.caret;
  }
}

TEST_F(Editor, StartsWithoutExpand) {
  // Unlike a canvas the editor control does not expand until told to.
  EXPECT_EQ(attr(IupScintilla(), "EXPAND"), "NO");  // the element's state, never NULL
  EXPECT_EQ(attr(IupTree(), "EXPAND"), "YES");
  Ihandle* told = IupScintilla();
  IupSetAttribute(told, "EXPAND", "YES");
  EXPECT_EQ(attr(told, "EXPAND"), "YES");
}

TEST_F(Editor, BeforeOpenTheClassDoesNotExist) {
  // The fixture has already opened the toolkit, so it is closed to get back to the state before
  // IupOpen. The early IupScintillaOpen is not remembered: the constructor returns NULL until it
  // is called again after IupOpen.
  IupClose();
  IupScintillaOpen();  // before IupOpen: nothing
  ASSERT_EQ(IupOpen(nullptr, nullptr), IUP_NOERROR);
  EXPECT_EQ(IupScintilla(), nullptr);
  IupScintillaOpen();
  EXPECT_NE(IupScintilla(), nullptr);
}

TEST_F(Editor, BigDocumentLinesStayRight) {
  std::string big;
  for (int i = 0; i < 20000; ++i)
    big += "line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
  setText(big.c_str());
  // There are 20000 line ends, and the empty line after the last one counts too.
  EXPECT_EQ(IupGetInt(sci, "LINECOUNT"), 20001);
  EXPECT_EQ(attrId(sci, "LINE", 12345), "line 12345\r\n");
  IupSetAttribute(sci, "INSERT0", "new\n");
  // 12345 divides by 3, so that line ends in CR LF. The line inserted at the top moves it down by
  // one, so line starts must shift for the whole document.
  EXPECT_EQ(attrId(sci, "LINE", 12346), "line 12345\r\n");
  EXPECT_EQ(attr(sci, "VALUE"), "new\n" + big);
}

}  // namespace
