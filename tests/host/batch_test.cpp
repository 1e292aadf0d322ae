// batch_test.cpp: the batch mode in process: script parsing, commands on documents, modal
// dialogs answered from the script timer, non-modal dialogs, and the outline print.
#include "batch.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <iup.h>
#include <iup_config.h>

#include "file_bytes.h"
#include "frame/callbacks.h"
#include "host.h"
#include "host_test_support.h"

namespace {

TEST(ParseScript, ReadsOneCommandPerLine) {
  const std::string script =
      "# a comment\n"
      "open  examples/shapes.bas  \r\n"
      "\n"
      "menu Tabs to spaces\n"
      "print-outline\n"
      "answer a=1 b=\"two words\"\n";
  std::vector<marlpad::BatchCommand> commands;
  std::string error;
  ASSERT_TRUE(marlpad::parseScript(script, &commands, &error)) << error;
  // This must stop the test on a mismatch: the loop below runs to commands.size() and indexes
  // expected, which has four rows, so a fifth command would read past its end.
  ASSERT_EQ(commands.size(), 4u);
  const struct {
    int line;
    const char* verb;
    const char* argument;
  } expected[] = {{2, "open", "examples/shapes.bas"},
                  {4, "menu", "Tabs to spaces"},
                  {5, "print-outline", ""},
                  {6, "answer", "a=1 b=\"two words\""}};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i].line, expected[i].line) << i;
    EXPECT_EQ(commands[i].verb, expected[i].verb) << i;
    EXPECT_EQ(commands[i].argument, expected[i].argument) << i;
  }
}

TEST(ParseScript, RefusesUnknownCommandsAndMissingArguments) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"open a.bas\nfrobnicate x\n", "2: unknown command frobnicate"},
      {"open\n", "1: open needs an argument"},
      {"\n\nsave   \n", "3: save needs an argument"},
  };
  for (const auto& c : cases) {
    std::vector<marlpad::BatchCommand> commands;
    std::string error;
    EXPECT_FALSE(marlpad::parseScript(c.script, &commands, &error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
}

// The help (`marlpad --help`) is the script writer's reference: every verb it lists is one the
// parser knows, with the argument rule it shows (a word after the verb: needed), and every verb
// the parser knows is listed.
TEST(ParseScript, KnowsEveryVerbTheHelpListsAndNoOther) {
  std::istringstream help(marlpad::scriptHelp());
  std::vector<std::string> verbs;
  for (std::string line; std::getline(help, line);) {
    // "  verb ARGUMENT   what it does", the verb in lower case at column 3.
    const std::string_view prefix = "  ";
    if (line.rfind(prefix, 0) != 0 || line.size() <= prefix.size()) continue;
    // The verb starts at index 2 and ends at the first character that is neither a lower-case
    // letter nor a hyphen. For a line starting "  open FILE", end is 6 and the verb is the 4
    // characters from index 2.
    const std::size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", prefix.size());
    if (end == prefix.size()) continue;  // a continuation line
    const std::string verb = line.substr(prefix.size(), end - prefix.size());
    // An argument shows as a capital letter exactly one space after the verb. A verb without one
    // is followed by padding, so the character at end + 1 is another space and the test gives
    // false.
    const bool takesArgument =
        end + 1 < line.size() && line[end] == ' ' && line[end + 1] >= 'A' && line[end + 1] <= 'Z';
    EXPECT_EQ(line.find_first_not_of(' ', 25), 25u) << "the help starts after 25 columns: " << line;
    verbs.push_back(verb);
    std::vector<marlpad::BatchCommand> commands;
    std::string error;
    // A word after the verb is accepted for the verbs that take none as well, so the parser
    // tolerates a surplus argument. The bare verb on the next check is what tells the two kinds
    // apart: it must parse exactly when the help shows no argument.
    EXPECT_TRUE(marlpad::parseScript(verb + " x\n", &commands, &error)) << error;
    EXPECT_EQ(marlpad::parseScript(verb + "\n", &commands, &error), !takesArgument)
        << verb << (takesArgument ? " takes an argument" : " takes none");
  }
  // The other direction: each verb the scripts of the tests and examples use is listed.
  for (const char* used : {"open",
                           "tab",
                           "select",
                           "caret",
                           "press-toolbar",
                           "menu",
                           "menu-key",
                           "key",
                           "answer",
                           "press",
                           "close",
                           "dialog",
                           "set",
                           "click",
                           "double-click",
                           "outline-mode",
                           "wait",
                           "print-outline",
                           "print-document",
                           "print-tabs",
                           "print-menus",
                           "print-messages",
                           "print-jobs",
                           "save",
                           "quit"}) {
    EXPECT_NE(std::find(verbs.begin(), verbs.end(), used), verbs.end()) << used;
  }
  // Sorting brings equal verbs side by side, which adjacent_find needs in order to see a repeat.
  std::vector<std::string> sorted = verbs;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a verb twice";
}

// A name ends at the first equals sign, so x=1=2 gives the value "1=2", and a bare "empty=" is a
// valid empty value. Inside quotes, \" and \n become a quote and a line feed. Pairs come back in
// the order written, which the vector comparison checks.
TEST(ParseAssignments, SplitsNamesAndValues) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::string error;
  ASSERT_TRUE(
      marlpad::parseAssignments("mlprint=5 NAME=\"a \\\"b\\\"\\n\" empty= x=1=2", &fields, &error))
      << error;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"mlprint", "5"}, {"NAME", "a \"b\"\n"}, {"empty", ""}, {"x", "1=2"}};
  EXPECT_EQ(fields, expected);
  // Refused are a word without an equals sign, a quote that never closes, and a bare word in front
  // of a valid pair: one good pair does not make the whole text acceptable.
  for (const char* bad : {"novalue", "a=\"open", "a b=1"}) {
    fields.clear();
    EXPECT_FALSE(marlpad::parseAssignments(bad, &fields, &error)) << bad;
  }
}

// A line is five fields parted by tabs: depth, branch or leaf, two image names, title. A null
// image name leaves its field empty but keeps its tab, so the title stays in the fifth place.
// Tabs, carriage returns and line feeds in a title are written as escapes, since a raw one would
// add a column or split the line.
TEST(OutlineLine, WritesTheFieldsAndEscapesTheTitle) {
  EXPECT_EQ(marlpad::outlineLine(0, true, nullptr, nullptr, "shapes.bas"),
            "0\tbranch\t\t\tshapes.bas");
  EXPECT_EQ(marlpad::outlineLine(2, false, "nVK_Outline_sub", "nVK_Outline_sub", "a\tb\r\nc"),
            "2\tleaf\tnVK_Outline_sub\tnVK_Outline_sub\ta\\tb\\r\\nc");
}

// What the test dialog saw when its OK button was pressed.
struct DialogResult {
  std::string field;
  std::string choice;
  int toggleActions = 0;
  // Starts at -1 because a toggle's ACTION passes 0 or 1, so a callback that never ran can be told
  // from one that reported off.
  int lastToggleState = -1;
  int popups = 0;
} result;

// The extra state parameter makes this differ from the toolkit's plain callback type, so it is
// registered through frame::asCallback.
int toggleAction(Ihandle*, int state) {
  ++result.toggleActions;
  result.lastToggleState = state;
  return IUP_DEFAULT;
}

// Finds its fields by NAME from the button's own dialog, so it serves both the modal dialog of
// askAction and the non-modal "Manager" dialog. Such a dialog must therefore contain both a FIELD
// and a CHOICE child. The texts are copied into result, which outlives the dialog.
int okAction(Ihandle* button) {
  Ihandle* dialog = IupGetDialog(button);
  const char* field = IupGetAttribute(IupGetDialogChild(dialog, "FIELD"), "VALUE");
  if (field == nullptr || std::string(field).empty()) return IUP_DEFAULT;  // refused: stays open
  result.field = field;
  result.choice = IupGetAttribute(IupGetDialogChild(dialog, "CHOICE"), "VALUE");
  // Hiding the dialog is what makes a waiting IupPopup return. The early return above skips this,
  // so a refused OK leaves the popup's loop running and ready for another answer.
  IupHide(dialog);
  return IUP_DEFAULT;
}

// A toolbar action that asks for a text, a toggle and a list item in a modal dialog.
int askAction(Ihandle*) {
  ++result.popups;
  Ihandle* field = IupText(nullptr);
  IupSetAttribute(field, "NAME", "FIELD");
  Ihandle* flag = IupToggle("Flag", nullptr);
  IupSetAttribute(flag, "NAME", "FLAG");
  IupSetCallback(flag, "ACTION", frame::asCallback(toggleAction));
  Ihandle* choice = IupList(nullptr);
  // The list's VALUE is the 1-based number of the chosen item, not its text: it starts at "1", and
  // an answer of CHOICE=3 picks "three" and is read back as "3".
  IupSetAttributes(choice, "DROPDOWN=YES,1=one,2=two,3=three,VALUE=1,NAME=CHOICE");
  Ihandle* ok = IupButton("OK", nullptr);
  IupSetCallback(ok, "ACTION", okAction);
  Ihandle* dialog = IupDialog(IupVbox(field, flag, choice, ok, nullptr));
  IupSetAttribute(dialog, "TITLE", "Ask");
  // IupPopup does not return until the dialog is hidden or closed, so the script command that
  // opened it is still running meanwhile. That is why scripts queue their answer and press lines
  // before the press-toolbar line. The dialog is destroyed here, after the loop has ended, and not
  // in okAction, which runs inside it.
  IupPopup(dialog, IUP_CURRENT, IUP_CURRENT);
  IupDestroy(dialog);
  return IUP_DEFAULT;
}

// Starts a new host in its own folder for each test and adds an "Ask" button to its toolbar. The
// host must be running before toolbarBox() is used. TearDown stops the host while dir_ still
// exists, since members are destroyed after it. The global result is reset here because the
// callbacks write to it and it would otherwise carry over between tests.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    result = DialogResult{};
    dir_ = std::make_unique<marlpad::testing::TestHostDir>();
    ASSERT_TRUE(marlpad::startHost(dir_->path()));
    Ihandle* ask = IupButton("Ask", nullptr);
    IupSetAttribute(ask, "TIP", "Ask");
    IupSetCallback(ask, "ACTION", askAction);
    IupAppend(marlpad::toolbarBox(), ask);
    // The toolbar is already on screen, so a button appended to it has to be mapped by itself to
    // get its native control.
    IupMap(ask);
  }
  void TearDown() override { marlpad::stopHost(); }

  // Both streams are emptied first, so an expectation sees the output of the latest run alone. The
  // tests expect 0 for success, 1 when a command fails while running and 2 when the script does
  // not parse. The name "test" is what error messages start with, as in "test:1:".
  int run(const std::string& script) {
    out_.str("");
    err_.str("");
    return marlpad::runScript(script, "test", out_, err_);
  }

  std::unique_ptr<marlpad::testing::TestHostDir> dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(BatchTest, RunsCommandsOnTheActiveDocument) {
  marlpad::openText("a.bas", "\tx = 1\n\ty = 2\n");
  // Converting the tabs puts four spaces before x, and 0:4 selects just those, so Cut leaves "x =
  // 1" at the margin. The first Undo brings the cut text back and the second restores both tabs,
  // which shows that the conversion of two lines is one undo step.
  EXPECT_EQ(run("press-toolbar Tabs to spaces\nprint-document\nselect 0:4\nmenu Cut\n"
                "print-document\nmenu Undo\nmenu Undo\nprint-document\nprint-tabs\n"),
            0)
      << err_.str();
  EXPECT_EQ(out_.str(),
            "    x = 1\n    y = 2\n"
            "x = 1\n    y = 2\n"
            "\tx = 1\n\ty = 2\n"
            "0\tStart\n1\ta.bas\t(active)\n");
}

TEST_F(BatchTest, HostCommandsSaveCloseCreateAndCopy) {
  const std::string path = dir_->path() + "/doc.bas";
  // Written in binary so that the bytes on disk are exactly these on any platform; the comparison
  // after Save is byte for byte.
  std::ofstream(path, std::ios::binary) << "\tab\n";
  EXPECT_EQ(run("open " + path + "\nmenu Tabs to spaces\nmenu Save\n"), 0) << err_.str();
  EXPECT_EQ(fileBytes(path), "    ab\n");
  EXPECT_STREQ(IupGetAttribute(marlpad::editorAt(1), "ISCHANGES"), "NO");

  // The file is replaced behind the editor's back, so Reload has something different to read. The
  // Undo after it must give back the converted text "    ab", not the original with its tab.
  std::ofstream(path, std::ios::binary) << "changed on disk\n";
  EXPECT_EQ(run("menu Reload\nprint-document\nmenu Undo\nprint-document\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "changed on disk\n    ab\n") << "a reload is one undo step";

  // The undo above left "    ab" in the document, so 4:6 selects "ab". The copy goes into the new
  // document, and print-document adds no line end, so the tab list follows "ab" directly. "press
  // Discard" stands before "menu Close" because the answer must be waiting when Close asks about
  // the unsaved text.
  EXPECT_EQ(run("select 4:6\nmenu Copy\nmenu New\nmenu Paste\nprint-document\nprint-tabs\n"
                "press Discard\nmenu Close\nprint-tabs\n"),
            0)
      << err_.str();
  EXPECT_EQ(out_.str(),
            "ab"
            "0\tStart\n1\tdoc.bas\n2\tUntitled 1\t(active)\n"
            "0\tStart\n1\tdoc.bas\t(active)\n");
}

TEST_F(BatchTest, AnswersAModalDialogFromTheScript) {
  // The two answer lines are held until a dialog opens, then the fields are filled and OK is
  // pressed. CHOICE=3 is an item number. The toggle starts off, so FLAG=ON takes a single click
  // and its ACTION reports state 1.
  EXPECT_EQ(run("answer FIELD=\"hello world\" FLAG=ON CHOICE=3\npress OK\npress-toolbar Ask\n"), 0)
      << err_.str();
  EXPECT_EQ(result.popups, 1);
  EXPECT_EQ(result.field, "hello world");
  EXPECT_EQ(result.choice, "3");
  EXPECT_EQ(result.toggleActions, 1) << "a toggle is clicked, so its ACTION runs";
  EXPECT_EQ(result.lastToggleState, 1);
}

TEST_F(BatchTest, AnswersInOrderWhenADialogRefusesAnAnswer) {
  // The first OK is refused (empty field), so the dialog stays and takes the second answer.
  EXPECT_EQ(run("answer FIELD=\npress OK\nanswer FIELD=second\npress OK\npress-toolbar Ask\n"), 0)
      << err_.str();
  EXPECT_EQ(result.field, "second");
}

// The cases share one host, so a failing script must leave no dialog open, or the next case would
// not start from a clean state. Messages name the line at fault: for an unknown field or an answer
// that no dialog used, that is the answer line and not the command that opened the dialog or ended
// the script.
TEST_F(BatchTest, FailsClearlyOnWhatItCannotDo) {
  marlpad::openText("a.bas", "abc");
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"press-toolbar Ask\n", "test:1: dialog \"Ask\" opened with no answer left; closed"},
      {"answer NOPE=1\npress OK\npress-toolbar Ask\n", "test:1: dialog \"Ask\" has no field NOPE"},
      {"answer FIELD=x\npress Maybe\npress-toolbar Ask\n", "has no button Maybe"},
      {"answer FIELD=x\npress OK\n", "test:1: no dialog opened for this answer"},
      {"menu No such item\n", "test:1: no menu item titled \"No such item\""},
      {"menu-key plug_nosuchkey\n", "test:1: unknown caption key plug_nosuchkey"},
      {"press-toolbar 99\n", "no toolbar button 99"},
      {"select 2:9\n", "test:1: selection 2:9 is not START:END within the document's 3 bytes"},
      {"open /no/such/file.bas\n", "cannot open /no/such/file.bas: No such file or directory"},
      {"print-outline\n", "no outline window is shown"},
      {"save /no/such/folder/out.bas\n", "cannot write /no/such/folder/out.bas"},
      {"tab 5\n", "no tab 5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.script), 1) << c.script;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.script << err_.str();
  }
  // An unknown verb is found while parsing, before a command has run, hence 2 and not 1.
  EXPECT_EQ(run("frobnicate\n"), 2);
  // The one document is a.bas from openText above; the Start tab is not counted.
  EXPECT_EQ(marlpad::documentCount(), 1) << "nothing opened by the failing scripts";
}

int longKeyRuns = 0;
int longKeyAction(Ihandle*) {
  ++longKeyRuns;
  return IUP_DEFAULT;
}

// The toolkit's configuration names a variable "group.key" in a buffer of 99 bytes: a key that
// would overrun it is refused before it gets there, even when an item carries its caption.
TEST_F(BatchTest, MenuKeyRefusesKeysTooLongForTheConfiguration) {
  longKeyRuns = 0;
  const std::string group = marlpad::languageGroup();
  // The name "group.key" plus its end byte must fit in 99 bytes, which leaves 98 characters, less
  // the group and the dot. With a group of 7 characters the key gets 90: 7 + 1 + 90 = 98, and the
  // end byte fills the buffer. One more k no longer fits.
  const std::string fits(98 - group.size() - 1, 'k');
  const std::string tooLong = fits + "k";
  IupConfigSetVariableStr(marlpad::pluginCaptions(), group.c_str(), fits.c_str(), "Fits");
  IupConfigSetVariableStr(marlpad::pluginCaptions(), group.c_str(), tooLong.c_str(), "Too long");
  for (const char* title : {"Fits", "Too long"}) {
    Ihandle* item = IupItem(title, nullptr);
    IupSetCallback(item, "ACTION", longKeyAction);
    // Child 1 of the menu bar is its second submenu, and child 0 of that is the menu holding the
    // items. The bar is already shown, so the new item is mapped by itself after it is appended.
    Ihandle* editMenu = IupGetChild(IupGetChild(marlpad::menuBar(), 1), 0);
    IupAppend(editMenu, item);
    IupMap(item);
  }
  EXPECT_EQ(run("menu-key " + fits + "\n"), 0) << err_.str();
  EXPECT_EQ(longKeyRuns, 1);
  EXPECT_EQ(run("menu-key " + tooLong + "\n"), 1);
  EXPECT_NE(err_.str().find("test:1: unknown caption key " + tooLong), std::string::npos)
      << err_.str();
  // The count is still 1, so the item titled "Too long" did not run although it exists and its
  // caption is stored: the refusal comes from the length of the key and not from a missing item.
  EXPECT_EQ(longKeyRuns, 1);
}

int timerTicks = 0;
int countTick(Ihandle*) {
  ++timerTicks;
  return IUP_DEFAULT;
}

TEST_F(BatchTest, WaitLetsTimersRunAndMessagesArePrinted) {
  timerTicks = 0;
  Ihandle* timer = IupTimer();
  IupSetAttribute(timer, "TIME", "100");
  IupSetCallback(timer, "ACTION_CB", countTick);
  IupSetAttribute(timer, "RUN", "YES");
  // With a period of 100 ms, ticks fall due near 100, 200 and 300 ms within the 350 ms wait. A
  // fourth is allowed below because the wait may end a little late. A wait that blocked the event
  // loop would give no ticks on time.
  EXPECT_EQ(run("wait 350\n"), 0) << err_.str();
  IupSetAttribute(timer, "RUN", "NO");
  EXPECT_GE(timerTicks, 3);
  EXPECT_LE(timerTicks, 4);
  IupDestroy(timer);

  // No answer is queued for the About message, yet the run succeeds: the message is recorded
  // instead of opening a dialog that waits. The first print-messages empties the record, so the
  // second prints nothing.
  EXPECT_EQ(run("menu About marlpad\nprint-messages\nprint-messages\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "message\tAbout marlpad\tmarlpad: the host stand-in of the marlpad plug-in suite.\n")
      << "each message is printed once";
}

TEST_F(BatchTest, CaretAndSelectionPlaceTheEditor) {
  // The text has 8 bytes, so position 4 is the start of "two", "select all" gives 0:8, and 9 lies
  // beyond the last position.
  marlpad::openText("a.bas", "one\ntwo\n");
  EXPECT_EQ(run("caret 4\n"), 0) << err_.str();
  EXPECT_EQ(IupGetInt(marlpad::editorAt(1), "CARETPOS"), 4);
  EXPECT_EQ(run("select all\n"), 0) << err_.str();
  EXPECT_STREQ(IupGetAttribute(marlpad::editorAt(1), "SELECTIONPOS"), "0:8");
  EXPECT_EQ(run("caret 9\n"), 1) << "past the end";
}

TEST_F(BatchTest, StopsAtTheFirstFailure) {
  marlpad::openText("a.bas", "abc");
  // The text appears once in the output: the failing menu line ends the run, so the second
  // print-document is not reached.
  EXPECT_EQ(run("print-document\nmenu Nothing\nprint-document\n"), 1);
  EXPECT_EQ(out_.str(), "abc");
}

// A stand-in for an outline window: a dialog with a detail button and a tree.
const char* const kImages[] = {"nVK_Outline_pr", "nVK_Outline_p", "nVK_Outline_r",
                               "nVK_Outline_nopr"};
int detailMode = 0;
// The mode can move just one step forward, wrapping from 3 to 0, and the button's picture changes
// with it. Reaching mode 2 from 0 takes two presses, and going back to 0 takes two more by way of
// 3.
int cycleAction(Ihandle* button) {
  detailMode = (detailMode + 1) % 4;
  IupSetAttribute(button, "IMAGE", kImages[detailMode]);
  return IUP_DEFAULT;
}

TEST_F(BatchTest, PrintsTheOutlineTreeAndSetsTheDetailMode) {
  detailMode = 0;
  Ihandle* button = IupButton(nullptr, nullptr);
  IupSetAttribute(button, "IMAGE", kImages[0]);
  IupSetAttribute(button, "NAME", "OUTLINEDETAIL");
  IupSetCallback(button, "ACTION", cycleAction);
  static const unsigned char pixel[] = {1};
  for (const char* name : {"nVK_Outline_namespace", "nVK_Outline_function"}) {
    IupSetHandle(name, IupImage(1, 1, pixel));
  }
  Ihandle* tree = IupTree();
  IupSetAttribute(tree, "ADDROOT", "YES");
  // A button that merely shows a detail picture is not the detail button: its name says which.
  Ihandle* lookalike = IupButton(nullptr, nullptr);
  IupSetAttribute(lookalike, "IMAGE", kImages[1]);
  Ihandle* dialog = IupDialog(IupVbox(IupHbox(lookalike, button, nullptr), tree, nullptr));
  IupSetAttribute(dialog, "TITLE", "norvikOutline");
  // The dialog is shown before the nodes are added, because an IUP tree accepts ADDBRANCH and
  // ADDLEAF after it has been mapped.
  IupShowXY(dialog, 600, 100);
  IupSetAttribute(tree, "TITLE0", "shapes.bas");
  // Nodes are numbered from the top down, with the root as 0. A branch added at 0 becomes its
  // first child, node 1, and the leaf added at branch 1 goes inside it as node 2. The image
  // attributes that follow rely on these numbers.
  IupSetAttributeId(tree, "ADDBRANCH", 0, "Geometry  ...[3]");
  IupSetAttributeId(tree, "IMAGE", 1, "nVK_Outline_namespace");
  IupSetAttributeId(tree, "IMAGEEXPANDED", 1, "nVK_Outline_namespace");
  IupSetAttributeId(tree, "ADDLEAF", 1, "area\tx  ...[9]");
  // The leaf gets no IMAGEEXPANDED, so the fourth field of its printed line is empty, while the
  // branch has both names.
  IupSetAttributeId(tree, "IMAGE", 2, "nVK_Outline_function");

  EXPECT_EQ(run("outline-mode 2\nprint-outline\n"), 0) << err_.str();
  EXPECT_EQ(detailMode, 2);
  EXPECT_STREQ(IupGetAttribute(button, "IMAGE"), "nVK_Outline_r");
  EXPECT_EQ(out_.str(),
            "0\tbranch\t\t\tshapes.bas\n"
            "1\tbranch\tnVK_Outline_namespace\tnVK_Outline_namespace\tGeometry  ...[3]\n"
            "2\tleaf\tnVK_Outline_function\t\tarea\\tx  ...[9]\n");
  EXPECT_EQ(run("outline-mode 0\n"), 0) << err_.str();
  EXPECT_EQ(detailMode, 0);
  // The modes run from 0 to 3, one for each entry of kImages, so 4 is the first number out of
  // range.
  EXPECT_EQ(run("outline-mode 4\n"), 1);
}

TEST_F(BatchTest, ActsOnAPickedNonModalDialog) {
  Ihandle* field = IupText(nullptr);
  IupSetAttribute(field, "NAME", "FIELD");
  Ihandle* ok = IupButton("OK", nullptr);
  IupSetCallback(ok, "ACTION", okAction);
  Ihandle* choice = IupList(nullptr);
  IupSetAttributes(choice, "DROPDOWN=YES,1=one,2=two,VALUE=1,NAME=CHOICE");
  Ihandle* dialog = IupDialog(IupVbox(field, choice, ok, nullptr));
  IupSetAttribute(dialog, "TITLE", "Manager");
  // IupShow returns at once, unlike IupPopup, so the dialog is already open when the script
  // starts. The script picks it by title and acts with set and click, instead of queueing answers
  // for a dialog still to come.
  IupShow(dialog);
  EXPECT_EQ(run("dialog Manager\nset FIELD=typed CHOICE=2\nclick OK\n"), 0) << err_.str();
  EXPECT_EQ(result.field, "typed");
  EXPECT_EQ(result.choice, "2");
  EXPECT_EQ(run("dialog Nobody\n"), 1);
}

// A modal dialog whose only button is an image button known by its tip, and whose close box
// is refused a given number of times before it lets the dialog go.
struct CloseRecord {
  int closeCalls = 0;
  int refusals = 0;  // CLOSE_CB answers IUP_IGNORE this many times first
  int closeResult = IUP_DEFAULT;
  int accepted = 0;
  std::string fieldAtClose;
} closing;

int acceptAction(Ihandle* button) {
  ++closing.accepted;
  IupHide(IupGetDialog(button));
  return IUP_DEFAULT;
}

// The field is recorded before the refusal is decided, so fieldAtClose holds the text of the
// latest attempt, refused or not. IUP_IGNORE keeps the dialog open. Once refusals has counted down
// to 0, closeResult decides: IUP_DEFAULT lets the toolkit hide the dialog.
int closeCallback(Ihandle* dialog) {
  ++closing.closeCalls;
  const char* field = IupGetAttribute(IupGetDialogChild(dialog, "FIELD"), "VALUE");
  closing.fieldAtClose = field ? field : "";
  if (closing.refusals > 0) {
    --closing.refusals;
    return IUP_IGNORE;
  }
  return closing.closeResult;
}

int confirmAction(Ihandle*) {
  Ihandle* field = IupText(nullptr);
  IupSetAttribute(field, "NAME", "FIELD");
  Ihandle* accept = IupButton(nullptr, nullptr);
  IupSetAttribute(accept, "IMAGE", "IMGACCEPT");
  // The button has no title, so its tip is the one text by which a script can name it.
  IupSetAttribute(accept, "TIP", "Accept the text");
  IupSetCallback(accept, "ACTION", acceptAction);
  Ihandle* dialog = IupDialog(IupVbox(field, IupHbox(accept, nullptr), nullptr));
  IupSetAttribute(dialog, "TITLE", "Confirm");
  IupSetCallback(dialog, "CLOSE_CB", closeCallback);
  IupPopup(dialog, IUP_CURRENT, IUP_CURRENT);
  IupDestroy(dialog);
  return IUP_DEFAULT;
}

class BatchDialogTest : public BatchTest {
 protected:
  // The base SetUp has to run first, since it starts the host whose toolbar receives the Confirm
  // button. Resetting closing afterwards lets a test set refusals or closeResult before its first
  // run.
  void SetUp() override {
    BatchTest::SetUp();
    closing = CloseRecord{};
    Ihandle* confirm = IupButton("Confirm", nullptr);
    IupSetAttribute(confirm, "TIP", "Confirm");
    IupSetCallback(confirm, "ACTION", confirmAction);
    IupAppend(marlpad::toolbarBox(), confirm);
    IupMap(confirm);
  }
};

TEST_F(BatchDialogTest, PressFindsAnImageButtonByItsTip) {
  EXPECT_EQ(run("press Accept the text\npress-toolbar Confirm\n"), 0) << err_.str();
  EXPECT_EQ(closing.accepted, 1);
  EXPECT_EQ(closing.closeCalls, 0) << "a press is not a close";

  EXPECT_EQ(run("press Accept\npress-toolbar Confirm\n"), 1) << "a tip is matched whole";
  EXPECT_NE(err_.str().find("has no button Accept"), std::string::npos) << err_.str();
  EXPECT_EQ(closing.accepted, 1);
}

TEST_F(BatchDialogTest, ClickFindsAButtonOfAPickedDialogByItsTip) {
  Ihandle* accept = IupButton(nullptr, nullptr);
  IupSetAttribute(accept, "TIP", "Accept the text");
  IupSetCallback(accept, "ACTION", acceptAction);
  Ihandle* dialog = IupDialog(IupVbox(IupHbox(accept, nullptr), nullptr));
  IupSetAttribute(dialog, "TITLE", "Palette");
  IupShow(dialog);
  EXPECT_EQ(run("dialog Palette\nclick Accept the text\n"), 0) << err_.str();
  EXPECT_EQ(closing.accepted, 1);
  // acceptAction merely hid the dialog; it still exists and is destroyed here by the test that
  // made it.
  IupDestroy(dialog);
}

TEST_F(BatchDialogTest, CloseRunsTheCloseCallbackAfterFillingFields) {
  EXPECT_EQ(run("answer FIELD=draft\nclose\npress-toolbar Confirm\nprint-tabs\n"), 0) << err_.str();
  EXPECT_EQ(closing.closeCalls, 1);
  EXPECT_EQ(closing.fieldAtClose, "draft") << "the fields are filled before the close";
  EXPECT_EQ(closing.accepted, 0);
  EXPECT_EQ(out_.str(), "0\tStart\t(active)\n") << "the script went on after the popup";
}

TEST_F(BatchDialogTest, CloseEndsADialogThatStaysOpenAfterItsButton) {
  // OK with an empty field is refused and the dialog stays; the close answer then ends it.
  EXPECT_EQ(run("answer FIELD=\npress OK\nclose\npress-toolbar Ask\nprint-tabs\n"), 0)
      << err_.str();
  EXPECT_EQ(result.popups, 1);
  EXPECT_EQ(result.field, "") << "OK never accepted";
  EXPECT_EQ(out_.str(), "0\tStart\t(active)\n");
}

TEST_F(BatchDialogTest, ADialogThatRefusesToCloseTakesTheNextAnswer) {
  closing.refusals = 1;
  // The first close uses up the one refusal and the dialog stays, so the next answer goes to the
  // same dialog: its field becomes "kept" and the second close succeeds. That makes two calls of
  // the callback for one popup.
  EXPECT_EQ(run("close\nanswer FIELD=kept\nclose\npress-toolbar Confirm\n"), 0) << err_.str();
  EXPECT_EQ(closing.closeCalls, 2);
  EXPECT_EQ(closing.fieldAtClose, "kept");

  // Refused with no answer left: the run fails and the dialog does not stay up.
  closing = CloseRecord{};
  closing.refusals = 1;
  EXPECT_EQ(run("close\npress-toolbar Confirm\n"), 1);
  EXPECT_NE(err_.str().find("opened with no answer left"), std::string::npos) << err_.str();
  // A count of 1 shows that the dialog was then taken down without asking CLOSE_CB again; by that
  // time the callback would have agreed, so a second call would have been counted.
  EXPECT_EQ(closing.closeCalls, 1);
}

TEST_F(BatchDialogTest, ACloseResultOfCloseEndsThePopupAndTheScriptGoesOn) {
  // IUP_CLOSE ends the innermost event loop, which is the popup's. If it reached an outer loop as
  // well, the print-tabs line would not run.
  closing.closeResult = IUP_CLOSE;
  EXPECT_EQ(run("close\npress-toolbar Confirm\nprint-tabs\n"), 0) << err_.str();
  EXPECT_EQ(closing.closeCalls, 1);
  EXPECT_EQ(out_.str(), "0\tStart\t(active)\n") << "only the popup's loop ended";
}

// A non-modal picker: a plain list whose callbacks record what a user's double click gives.
struct ListRecord {
  std::vector<std::string> actions;  // "item:state:text"
  int valueChanges = 0;
  int doubleClickItem = 0;
  std::string doubleClickText;
  int valueAtDoubleClick = 0;
} listSeen;

// In a single-choice list the toolkit calls this with state 0 for the item losing the selection
// and state 1 for the one gaining it, so moving from beta to gamma records "2:0:beta" and then
// "3:1:gamma".
int listAction(Ihandle*, char* text, int item, int state) {
  listSeen.actions.push_back(std::to_string(item) + ":" + std::to_string(state) + ":" +
                             (text ? text : "(null)"));
  return IUP_DEFAULT;
}

int listValueChanged(Ihandle*) {
  ++listSeen.valueChanges;
  return IUP_DEFAULT;
}

int listDoubleClick(Ihandle* list, int item, char* text) {
  listSeen.doubleClickItem = item;
  listSeen.doubleClickText = text ? text : "(null)";
  // VALUE is read at the moment of the call, because a check after the run could not tell whether
  // the selection came before or after the double click.
  listSeen.valueAtDoubleClick = IupGetInt(list, "VALUE");
  return IUP_DEFAULT;
}

class BatchListTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    listSeen = ListRecord{};
    list_ = IupList(nullptr);
    IupSetAttributes(list_, "1=alpha,2=beta,3=gamma");
    IupSetCallback(list_, "ACTION", frame::asCallback(listAction));
    IupSetCallback(list_, "VALUECHANGED_CB", listValueChanged);
    IupSetCallback(list_, "DBLCLICK_CB", frame::asCallback(listDoubleClick));
    Ihandle* label = IupLabel("Pick one");
    dialog_ = IupDialog(IupVbox(label, IupHbox(list_, nullptr), nullptr));
    IupSetAttribute(dialog_, "TITLE", "Picker");
    IupShow(dialog_);
  }
  void TearDown() override {
    // The dialog goes first, while the host it was shown in is still running; the base TearDown
    // then stops that host.
    IupDestroy(dialog_);
    BatchTest::TearDown();
  }
  Ihandle* list_ = nullptr;
  Ihandle* dialog_ = nullptr;
};

TEST_F(BatchListTest, DoubleClickSelectsTheItemThenRunsTheDoubleClick) {
  EXPECT_EQ(run("dialog Picker\ndouble-click 2\n"), 0) << err_.str();
  // Nothing was selected at the start, so there is one entry, with no deselection before it.
  EXPECT_EQ(listSeen.actions, std::vector<std::string>{"2:1:beta"});
  EXPECT_EQ(listSeen.valueChanges, 1);
  EXPECT_EQ(listSeen.doubleClickItem, 2);
  EXPECT_EQ(listSeen.doubleClickText, "beta");
  EXPECT_EQ(listSeen.valueAtDoubleClick, 2) << "selected before the double click runs";

  // Another item: the old one is deselected first; the number may be written with a leading 0.
  listSeen = ListRecord{};
  EXPECT_EQ(run("dialog Picker\ndouble-click 03\n"), 0) << err_.str();
  EXPECT_EQ(listSeen.actions, (std::vector<std::string>{"2:0:beta", "3:1:gamma"}));
  EXPECT_EQ(listSeen.doubleClickItem, 3);
  EXPECT_EQ(listSeen.doubleClickText, "gamma");

  // The selected item again: the selection does not move, so only the double click runs.
  listSeen = ListRecord{};
  EXPECT_EQ(run("dialog Picker\ndouble-click 3\n"), 0) << err_.str();
  EXPECT_TRUE(listSeen.actions.empty());
  EXPECT_EQ(listSeen.valueChanges, 0);
  EXPECT_EQ(listSeen.doubleClickItem, 3);
}

TEST_F(BatchListTest, DoubleClickRefusesWhatAUserCouldNotDo) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"double-click 1\n", "test:1: no dialog picked"},
      {"dialog Picker\ndouble-click 0\n", "test:2: the list has no item 0"},
      {"dialog Picker\ndouble-click 4\n", "test:2: the list has no item 4"},
      {"dialog Picker\ndouble-click two\n", "test:2: the list has no item two"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.script), 1) << c.script;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.script << err_.str();
  }
  // Passing null removes the callback. Item 1 exists, so the missing double-click action is the
  // sole reason for this failure, and the empty actions list below shows that it is checked before
  // the selection is moved.
  IupSetCallback(list_, "DBLCLICK_CB", nullptr);
  EXPECT_EQ(run("dialog Picker\ndouble-click 1\n"), 1);
  EXPECT_NE(err_.str().find("the list has no double-click action"), std::string::npos)
      << err_.str();
  EXPECT_EQ(listSeen.doubleClickItem, 0);
  EXPECT_TRUE(listSeen.actions.empty()) << "nothing is selected by a refused double click";

  Ihandle* plain = IupDialog(IupVbox(IupLabel("no list"), nullptr));
  IupSetAttribute(plain, "TITLE", "Plain");
  IupShow(plain);
  EXPECT_EQ(run("dialog Plain\ndouble-click 1\n"), 1);
  EXPECT_NE(err_.str().find("dialog \"Plain\" has no list"), std::string::npos) << err_.str();
  IupDestroy(plain);
}

}  // namespace

namespace {

// The toolkit's own modal dialogs (GTK's print dialog) are told from the short nested loops of
// IupFlush by their length: the patience of ticks in a row, all inside one command with the main
// window active. An IUP popup (the main window inactive) or the end of the command starts over.
TEST(ForeignModalWatch, TellsALongNestedLoopFromShortOnes) {
  constexpr int patience = marlpad::ForeignModalWatch::kPatienceTicks;
  marlpad::ForeignModalWatch watch;
  // One tick short of the patience must still give false. The loop is repeated after each
  // interruption: if the count were not started over, the first tick of the next round would
  // already reach the limit and fail here.
  for (int i = 1; i < patience; ++i)
    EXPECT_FALSE(watch.tick(true, true)) << i;
  EXPECT_FALSE(watch.tick(false, true)) << "the command ended";
  for (int i = 1; i < patience; ++i)
    EXPECT_FALSE(watch.tick(true, true)) << i;
  EXPECT_FALSE(watch.tick(true, false)) << "an IUP popup: the main window is inactive";
  for (int i = 1; i < patience; ++i)
    EXPECT_FALSE(watch.tick(true, true)) << i;
  // No interruption follows the last round, so this is tick number kPatienceTicks in a row, the
  // first that may report a foreign dialog.
  EXPECT_TRUE(watch.tick(true, true));
}

}  // namespace
