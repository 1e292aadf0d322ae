// colfill_host_test.cpp: plug_colfill loaded by the host stand-in, its dialog answered through
// the driver's popup handler, with the host's real tab conversion and encoding procedures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <iup.h>
#include <iup_config.h>
#include <iup_driver.h>
#include <iupkey.h>

#include "element_shape.h"
#include "host/host.h"
#include "host_test_support.h"
#include "played_driver.h"
#include "popup_answer.h"

namespace {

// A missing attribute becomes the visible string "(null)". Building a std::string from a null
// pointer is undefined behaviour, so every attribute read here goes through this; a comparison
// then fails with a readable value instead of crashing.
std::string text(const char* value) {
  return value == nullptr ? "(null)" : value;
}

// Expected captions are looked up in the same table and language group on each call, so the checks
// hold no hard-coded wording. A key that is not in the table comes back as "(null)".
std::string pluginCaption(const char* key) {
  return text(IupConfigGetVariableStr(marlpad::pluginCaptions(), marlpad::languageGroup(), key));
}

// What the user does in the dialog before pressing OK.
struct Entry {
  std::string text = "ab";
  std::string column = "0";
  bool columnBox = false;
  bool spaceFill = false;
  std::string first = "1";
  std::string last = "1";
};

// Writes the four text fields directly, but moves the two boxes through the driver so that their
// callbacks run. It can be called on a dialog whose boxes are already set, because each box is
// first compared with the wanted state.
void fillIn(Ihandle* dialog, const Entry& entry) {
  IupSetStrAttribute(IupGetDialogChild(dialog, "PLUG_BPTXT"), "VALUE", entry.text.c_str());
  IupSetStrAttribute(IupGetDialogChild(dialog, "PLUG_BPUPDOWNCOLUMN"), "VALUE",
                     entry.column.c_str());
  IupSetStrAttribute(IupGetDialogChild(dialog, "PLUG_BPUPDOWNFSTR"), "VALUE", entry.first.c_str());
  IupSetStrAttribute(IupGetDialogChild(dialog, "PLUG_BPUPDOWNLSTR"), "VALUE", entry.last.c_str());
  Ihandle* columnBox = IupGetDialogChild(dialog, "PLUG_BPCHECK");
  Ihandle* spaceFill = IupGetDialogChild(dialog, "PLUG_BPCHECKADDSPACE");
  // As a user does: the column box first, which makes the space-fill box usable.
  if (entry.columnBox != (text(IupGetAttribute(columnBox, "VALUE")) == "ON")) {
    // A toggle flips the box, so it is sent only when the present state differs from the wanted
    // one; an unconditional toggle would switch a ticked box off.
    IupDriverToggle(columnBox);
  }
  // This has to come after the column box: while that one is off the space-fill box is inactive
  // and a toggle leaves it at OFF. An entry with spaceFill but no columnBox therefore does not get
  // its fill.
  if (entry.spaceFill != (text(IupGetAttribute(spaceFill, "VALUE")) == "ON")) {
    IupDriverToggle(spaceFill);
  }
}

// OK leaves the dialog open, so this may be called several times in one popup, and whoever calls
// it still has to end the popup.
void pressOk(Ihandle* dialog) {
  IupDriverActivate(IupGetDialogChild(dialog, "PLUG_BPOK"));
}

// The host is started once and shared by all tests of the suite, while gtest builds a new fixture
// object for each test. Whatever a test leaves in the host is therefore visible to the next one
// unless SetUp clears it.
class Colfill : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    hostDir_ = new marlpad::testing::TestHostDir({"plug_colfill"});
    std::string error;
    ASSERT_TRUE(marlpad::startHost(hostDir_->path(), &error)) << error;
  }
  static void TearDownTestSuite() {
    // The host is stopped before the folder object it was started on is deleted.
    marlpad::stopHost();
    delete hostDir_;
    hostDir_ = nullptr;
  }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works on a host that
    // did not start.
    ASSERT_TRUE(marlpad::hostRunning());
    // Closes position 1 until the count is zero. A test that stopped at a fatal assertion leaves
    // its document open, and this keeps it from shifting the positions in the next test.
    while (marlpad::documentCount() > 0)
      marlpad::closeDocument(1);
    menuItem_ = marlpad::findMenuItem(pluginCaption("plug_bptitle"));
    ASSERT_NE(menuItem_, nullptr) << "block paste is not in the menus";
  }

  // Opens the dialog from the menu, runs `steps` on it, then closes it with its close box.
  int runDialog(const std::function<void(Ihandle*)>& steps) {
    // The handler is in place before the menu action, because the popup runs inside that action
    // and nothing after it is reached until the dialog has closed. Closing comes last, after the
    // steps, so they always see a live dialog. Capturing by reference is fine, as the answer does
    // not outlive this function.
    PopupAnswer answer([&](Ihandle* dialog) {
      steps(dialog);
      IupDriverClose(dialog);
    });
    EXPECT_EQ(marlpad::activateElement(menuItem_), IUP_DEFAULT);
    // The number of dialogs that came up: 1 in the usual case, 0 when the menu action opened none.
    // Callers check it, since steps that never ran would otherwise go unnoticed.
    return answer.shown();
  }

  // One dialog, one OK press with `entry`: the document's text afterwards.
  std::string pasteOnce(const std::string& document, const Entry& entry) {
    // The document is opened first because the dialog takes its line range from the active
    // document when it opens. It stays open afterwards, so that a caller can look at it; closing
    // it is the caller's task.
    const int position = marlpad::openText("case", document);
    EXPECT_EQ(runDialog([&](Ihandle* dialog) {
                fillIn(dialog, entry);
                pressOk(dialog);
              }),
              1);
    return marlpad::documentText(position);
  }

  // Static because the setup and teardown of the suite run without a fixture object.
  static marlpad::testing::TestHostDir* hostDir_;
  Ihandle* menuItem_ = nullptr;
};

marlpad::testing::TestHostDir* Colfill::hostDir_ = nullptr;

struct PasteCase {
  const char* what;
  std::string document;
  Entry entry;
  // The whole document text, so that line ends and the lines outside the range are checked along
  // with the insert.
  std::string expected;
};

// CR LF as "\r\n"; the insert is "ab" unless a row says otherwise.
TEST_F(Colfill, Cases) {
  // Three equal lines, so the position of the insert alone tells which lines were reached.
  const std::string pile3 = "xyz\r\nxyz\r\nxyz";
  const PasteCase cases[] = {
      {"column 0, every line",
       pile3,
       {.column = "0", .first = "1", .last = "3"},
       "abxyz\r\nabxyz\r\nabxyz"},
      {"column 2", "xyz\r\nq", {.column = "2"}, "xyabz\r\nq"},
      {"column 3", "xyz\r\nq", {.column = "3"}, "xyzab\r\nq"},
      {"column 5 without the column box", "xyz\r\nq", {.column = "5"}, "xyzab\r\nq"},
      {"column 5, column box", "xyz\r\nq", {.column = "5", .columnBox = true}, "xyz\r\nq"},
      {"column 5, column box and fill",
       "xyz\r\nq",
       {.column = "5", .columnBox = true, .spaceFill = true},
       "xyz  ab\r\nq"},
      {"column 2, column box", "xyz\r\nq", {.column = "2", .columnBox = true}, "xyabz\r\nq"},
      {"empty line, any column", "\r\nq", {.column = "4"}, "ab\r\nq"},
      {"empty line, column box", "\r\nq", {.column = "2", .columnBox = true}, "\r\nq"},
      {"empty line, fill to 2",
       "\r\nq",
       {.column = "2", .columnBox = true, .spaceFill = true},
       "  ab\r\nq"},
      {"last line without a break",
       "a\r\nxyz",
       {.column = "2", .first = "2", .last = "2"},
       "a\r\nxyabz"},
      {"last line, fill",
       "a\r\nxyz",
       {.column = "5", .columnBox = true, .spaceFill = true, .first = "2", .last = "2"},
       "a\r\nxyz  ab"},
      {"non-ASCII counts as one column",
       "\xC3\xA9z\r\n",
       {.column = "1"},
       "\xC3\xA9"
       "abz\r\n"},
      {"column between the halves of U+1F600",
       "a\xF0\x9F\x98\x80z\n",
       {.column = "2"},
       "aab\xF0\x9F\x98\x80z\n"},
      {"non-ASCII insert",
       "xyz\n",
       {.text = "\xC3\xA9\xE2\x82\xAC", .column = "1"},
       "x\xC3\xA9\xE2\x82\xACyz\n"},
      {"first line 0 is the first line",
       pile3,
       {.column = "1", .first = "0", .last = "1"},
       "xabyz\r\nxyz\r\nxyz"},
      {"first line 1 is the first line",
       pile3,
       {.column = "1", .first = "1", .last = "1"},
       "xabyz\r\nxyz\r\nxyz"},
      {"negative first line is the first line",
       pile3,
       {.column = "1", .first = "-5", .last = "-2"},
       "xabyz\r\nxyz\r\nxyz"},
      {"last line beyond the document",
       pile3,
       {.column = "1", .first = "2", .last = "99"},
       "xyz\r\nxabyz\r\nxabyz"},
      {"both beyond: the last line",
       pile3,
       {.column = "1", .first = "9", .last = "12"},
       "xyz\r\nxyz\r\nxabyz"},
      {"last before first: raised to first",
       pile3,
       {.column = "1", .first = "3", .last = "1"},
       "xyz\r\nxyz\r\nxabyz"},
      {"numbers beyond 32 bits are clamped, not wrapped",
       pile3,
       {.column = "1", .first = "4294967298", .last = "4294967298"},
       "xyz\r\nxyz\r\nxabyz"},
      {"negative column is column 0", "xyz\n", {.column = "-7"}, "abxyz\n"},
      {"column rounds to the nearest", "xyz\n", {.column = "1.6"}, "xyabz\n"},
      {"empty column field is column 0", "xyz\n", {.column = ""}, "abxyz\n"},
      {"document of one empty line", "", {.column = "3"}, "ab"},
      {"document of one empty line, fill",
       "",
       {.column = "3", .columnBox = true, .spaceFill = true},
       "   ab"},
      {"lines 0 to 0 of one empty line", "", {.column = "0", .first = "0", .last = "0"}, "ab"},
      {"LF line ends", "xyz\nxyz\n", {.column = "1", .first = "1", .last = "2"}, "xabyz\nxabyz\n"},
      {"tabs converted first", "\tx\n", {.column = "2"}, "  ab  x\n"},
      {"empty insert keeps the lines", pile3, {.text = "", .column = "1", .last = "3"}, pile3},
      // Old Macintosh files: the editor ends a line at a lone CR, and so does the paste.
      {"lone CR line ends",
       "xyz\rxyz\rxyz",
       {.column = "1", .first = "1", .last = "3"},
       "xabyz\rxabyz\rxabyz"},
      {"lone CR, column past the end", "x\ry", {.column = "5"}, "xab\ry"},
      {"lone CR, short line filled",
       "x\ry",
       {.column = "3", .columnBox = true, .spaceFill = true},
       "x  ab\ry"},
      // A text that is no valid UTF-8 counts as an empty one: the tab step and the rewrite run.
      {"undecodable insert is empty", "\tx\n", {.text = "\xFF", .column = "1"}, "    x\n"},
      {"truncated UTF-8 insert is empty", "xyz\nq", {.text = "a\xE2\x82", .column = "1"}, "xyz\nq"},
      {"undecodable line stays",
       "xyz\n\xFFq\nxyz",
       {.column = "1", .first = "1", .last = "3"},
       "xabyz\n\xFFq\nxabyz"},
  };
  for (const PasteCase& c : cases) {
    // A mismatch is not fatal, so the remaining rows still run and each failure carries its row's
    // description.
    EXPECT_EQ(pasteOnce(c.document, c.entry), c.expected) << c.what;
    // Each row starts with no other document open, as the first one did.
    marlpad::closeDocument(1);
  }
}

// The field is one line: a text holding a line break of any kind is refused with a message,
// and the document stays as it was, tabs and all (the host's tab step does not run either).
TEST_F(Colfill, ATextWithALineBreakIsRefusedWithAMessage) {
  const std::string document = "\txyz\r\nxyz\r\nxyz\r\nxyz";
  // Covers LF, CR LF and CR between characters, a break on its own, and one at the very end, which
  // a check of the inner characters alone would miss.
  for (const char* insert : {"x\ny", "x\r\ny", "x\ry", "\n", "xy\r"}) {
    // Messages pile up in the driver, so the count of 1 below holds only if those of the previous
    // round are gone.
    IupDriverClearMessages();
    EXPECT_EQ(pasteOnce(document, Entry{.text = insert, .column = "1", .first = "1", .last = "4"}),
              document);
    // Fatal, because the lines after it read message 0, which exists only if the count is right.
    ASSERT_EQ(IupDriverMessageCount(), 1) << insert;
    EXPECT_NE(std::string(IupDriverMessageText(0)).find("line break"), std::string::npos);
    EXPECT_EQ(text(IupDriverMessageTitle(0)), pluginCaption("plug_bptitle"));
    marlpad::closeDocument(1);
  }
  IupDriverClearMessages();
  // The counterpart to the refusals: an insert without a break is pasted into both lines and
  // raises no message, so the refusal does not stick.
  EXPECT_EQ(pasteOnce("xyz\r\nxyz", Entry{.text = "a", .column = "1", .last = "2"}),
            "xayz\r\nxayz");
  EXPECT_EQ(IupDriverMessageCount(), 0);
  marlpad::closeDocument(1);
}

TEST_F(Colfill, ColumnAboveTheFieldMaximumIsTheMaximum) {
  // 5000 is held to the field's maximum of 2000. "xyz" fills three columns, which leaves 2000 - 3
  // = 1997 spaces before the insert.
  Entry entry{.column = "5000", .columnBox = true, .spaceFill = true};
  EXPECT_EQ(pasteOnce("xyz\n", entry), "xyz" + std::string(1997, ' ') + "ab\n");
}

TEST_F(Colfill, EachOkPressIsOneUndoStepAndInsertsAgain) {
  const int position = marlpad::openText("undo", "\tx\ny\n");
  Ihandle* editor = marlpad::editorAt(position);
  // Resets the changed mark after the text was loaded, so the YES checked later can come only from
  // the presses.
  IupSetAttribute(editor, "ISCHANGES", "NO");
  std::vector<std::string> afterPress;
  runDialog([&](Ihandle* dialog) {
    fillIn(dialog, Entry{.column = "0", .first = "1", .last = "2"});
    pressOk(dialog);
    // Read inside the popup, between the presses; after it has ended only the final text could be
    // seen.
    afterPress.push_back(marlpad::documentText(position));
    pressOk(dialog);
    afterPress.push_back(marlpad::documentText(position));
  });
  // The first press turns "\tx" into "    x" and puts "ab" in front. The second finds no tab left
  // and inserts at column 0 again, before the first insert.
  EXPECT_EQ(afterPress, (std::vector<std::string>{"ab    x\naby\n", "abab    x\nababy\n"}));
  EXPECT_EQ(text(IupGetAttribute(editor, "ISCHANGES")), "YES");
  IupSetAttribute(editor, "UNDO", "YES");
  EXPECT_EQ(marlpad::documentText(position), "ab    x\naby\n") << "second press undone alone";
  // The tab conversion and the insert have to form one undo step. Were they two, this undo would
  // stop at "    x\ny\n" and the tab would not be back.
  IupSetAttribute(editor, "UNDO", "YES");
  EXPECT_EQ(marlpad::documentText(position), "\tx\ny\n")
      << "first press undone with its tab conversion";
}

TEST_F(Colfill, SpaceFillBoxOnlyWhileTheColumnBoxIsOn) {
  marlpad::openText("boxes", "x\n");
  // Three samples of the fill box's state: as the dialog opens, after the column box is ticked,
  // and after it is unticked.
  std::vector<std::string> active;
  std::string fillValueWhileInactive;
  runDialog([&](Ihandle* dialog) {
    Ihandle* columnBox = IupGetDialogChild(dialog, "PLUG_BPCHECK");
    Ihandle* spaceFill = IupGetDialogChild(dialog, "PLUG_BPCHECKADDSPACE");
    active.push_back(text(IupGetAttribute(spaceFill, "ACTIVE")));
    IupDriverToggle(spaceFill);  // inactive: the user cannot tick it
    fillValueWhileInactive = text(IupGetAttribute(spaceFill, "VALUE"));
    // The callback answers IUP_IGNORE, yet the tick takes effect: the next sample finds the fill
    // box active.
    EXPECT_EQ(IupDriverToggle(columnBox), IUP_IGNORE);
    active.push_back(text(IupGetAttribute(spaceFill, "ACTIVE")));
    IupDriverToggle(columnBox);
    active.push_back(text(IupGetAttribute(spaceFill, "ACTIVE")));
  });
  EXPECT_EQ(active, (std::vector<std::string>{"NO", "YES", "NO"}));
  EXPECT_EQ(fillValueWhileInactive, "OFF");
}

TEST_F(Colfill, DialogStartsFromTheDocumentsLineCount) {
  // Six line breaks and none after the last letter make seven lines, the number expected in the
  // spins below.
  marlpad::openText("lines", "a\nb\nc\nd\ne\nf\ng");
  // Kept after the popup only to ask the driver whether the element still exists; its attributes
  // must not be read by then.
  Ihandle* shownDialog = nullptr;
  EXPECT_EQ(runDialog([&](Ihandle* dialog) {
              shownDialog = dialog;
              EXPECT_EQ(text(IupGetAttribute(dialog, "TITLE")), pluginCaption("plug_bptitle"));
              Ihandle* first = IupGetDialogChild(dialog, "PLUG_BPUPDOWNFSTR");
              Ihandle* last = IupGetDialogChild(dialog, "PLUG_BPUPDOWNLSTR");
              Ihandle* column = IupGetDialogChild(dialog, "PLUG_BPUPDOWNCOLUMN");
              EXPECT_EQ(text(IupGetAttribute(first, "SPINMIN")), "1");
              EXPECT_EQ(text(IupGetAttribute(first, "SPINMAX")), "7");
              EXPECT_EQ(text(IupGetAttribute(last, "SPINMAX")), "7");
              EXPECT_EQ(text(IupGetAttribute(last, "VALUE")), "7");
              // The spin control shows its lowest position, as on Windows.
              EXPECT_EQ(text(IupGetAttribute(first, "VALUE")), "1");
              EXPECT_EQ(text(IupGetAttribute(column, "VALUE")), "0");
              EXPECT_EQ(text(IupGetAttribute(column, "SPINMAX")), "2000");
              // Each spin's control stands at the number its text shows, so its + and - are
              // enabled for that number: the last line's + is off, its - on.
              EXPECT_EQ(text(IupGetAttribute(last, "SPINVALUE")), "7");
              EXPECT_EQ(text(IupGetAttribute(first, "SPINVALUE")), "1");
              EXPECT_EQ(text(IupGetAttribute(column, "SPINVALUE")), "0");
              EXPECT_EQ(text(IupGetAttribute(IupGetDialogChild(dialog, "PLUG_BPCHECK"), "VALUE")),
                        "OFF");
            }),
            1);
  EXPECT_FALSE(IupDriverIsElement(shownDialog)) << "destroyed once the popup ended";
}

// The attributes that matter in the block-paste dialog; box spacing only where it is not the
// default.
const std::vector<ShapeAttributes> kShownAttributes = {
    {"vbox", {"NGAP", "MARGIN"}},
    {"hbox", {"NGAP", "MARGIN"}},
    {"text", {"NAME", "EXPAND", "MAXSIZE"}},
    {"label", {"TITLE"}},
    {"toggle", {"NAME", "TITLE"}},
    {"button", {"NAME", "TITLE", "MINSIZE"}},
};

TEST_F(Colfill, DialogLayout) {
  marlpad::openText("layout", "x\n");
  std::string shape;
  runDialog([&](Ihandle* dialog) {
    // The shape is taken while the dialog is alive and kept as a string, since the elements are
    // destroyed when the popup ends.
    shape = shapeOf(IupGetChild(dialog, 0), kShownAttributes, ZeroValues::leftOut);
  });
  auto label = [](const char* key) { return "label TITLE=" + pluginCaption(key); };
  // The spins are held to 50 pixels on Windows; a GTK spin needs about 90 and keeps its own.
  const std::string spin = playedDriverIs("Win32") ? " MAXSIZE=50x" : "";
  // Brackets hold a box's children in their order, so an element that is added, dropped or moved
  // changes the string. Captions are looked up rather than written out, and only the attributes
  // listed above take part.
  EXPECT_EQ(shape, "vbox NGAP=8 [hbox [vbox NGAP=3 [" + label("plug_bplbltext") +
                       ", text NAME=PLUG_BPTXT EXPAND=YES]], "
                       "hbox NGAP=10 [fill, vbox NGAP=3 [" +
                       label("plug_bplblcolumn") + ", text NAME=PLUG_BPUPDOWNCOLUMN" + spin +
                       ", toggle NAME=PLUG_BPCHECK TITLE=" + pluginCaption("plug_bpcheck") +
                       ", toggle NAME=PLUG_BPCHECKADDSPACE TITLE=" +
                       pluginCaption("plug_bpcheckaddspace") + "], fill, fill, vbox NGAP=3 [" +
                       label("plug_bplblfstr") + ", text NAME=PLUG_BPUPDOWNFSTR" + spin +
                       "], fill, fill, vbox NGAP=3 [" + label("plug_bplbllstr") +
                       ", text NAME=PLUG_BPUPDOWNLSTR" + spin +
                       "], fill], "
                       "hbox MARGIN=10x [fill, fill, button NAME=PLUG_BPOK TITLE=" +
                       pluginCaption("plug_bpok") + " MINSIZE=85x], fill]");
}

TEST_F(Colfill, ReopenedDialogRemembersNothing) {
  const int position = marlpad::openText("again", "xyz\n");
  // Changes the fields and closes without OK; the second dialog must then come up with its
  // starting values.
  runDialog([&](Ihandle* dialog) { fillIn(dialog, Entry{.column = "2", .columnBox = true}); });
  std::string shownText, shownColumnBox;
  runDialog([&](Ihandle* dialog) {
    shownText = text(IupGetAttribute(IupGetDialogChild(dialog, "PLUG_BPTXT"), "VALUE"));
    shownColumnBox = text(IupGetAttribute(IupGetDialogChild(dialog, "PLUG_BPCHECK"), "VALUE"));
  });
  EXPECT_EQ(shownText, "");
  EXPECT_EQ(shownColumnBox, "OFF");
  EXPECT_EQ(marlpad::documentText(position), "xyz\n") << "no OK, no change";
}

// The close box ends the popup, also after OK presses (OK leaves the dialog open); a ticking
// timer would keep a popup that it failed to end running for minutes of virtual time. The
// dialog and all its elements are gone once the menu action returns.
TEST_F(Colfill, CloseBoxEndsThePopupAndLeavesNoElementAlsoAfterOk) {
  const int position = marlpad::openText("ways", "xyz\n");
  Ihandle* ticker = IupTimer();
  // One tick per 1000 ms of virtual time. A popup that ends when told to stays below that, which
  // is the bound checked on the clock further down.
  IupSetAttribute(ticker, "TIME", "1000");
  IupSetAttribute(ticker, "RUN", "YES");
  const struct {
    const char* how;
    int okPresses;
    const char* text;
  } ways[] = {{"close box", 0, "xyz\n"},
              {"OK, close box", 1, "abxyz\n"},
              {"OK twice, close box", 2, "ababxyz\n"}};
  for (const auto& way : ways) {
    // The same document serves all three ways, so the text of the previous one has to be put back
    // first.
    IupSetStrAttribute(marlpad::editorAt(position), "VALUE", "xyz\n");
    // Taken with the ticker and the editor already there, so both are in the count before and
    // after, and any difference comes from the dialog.
    const int elementsBefore = IupDriverElementCount();
    const unsigned long clockBefore = IupDriverClock();
    Ihandle* shownDialog = nullptr;
    EXPECT_EQ(runDialog([&](Ihandle* dialog) {
                shownDialog = dialog;
                fillIn(dialog, Entry{});
                for (int i = 0; i < way.okPresses; ++i)
                  pressOk(dialog);
                EXPECT_EQ(text(IupGetAttribute(dialog, "VISIBLE")), "YES") << "OK keeps it";
              }),
              1)
        << way.how;
    EXPECT_LT(IupDriverClock() - clockBefore, 1000u) << way.how << ": the popup kept running";
    EXPECT_FALSE(IupDriverIsElement(shownDialog)) << way.how;
    EXPECT_EQ(IupDriverElementCount(), elementsBefore) << way.how;
    EXPECT_EQ(marlpad::documentText(position), way.text) << way.how;
  }
  // The timer belongs to no dialog, so it would go on ticking in later tests if it were not
  // destroyed here.
  IupDestroy(ticker);
}

// A ticking timer keeps a popup that Escape failed to end running for minutes of virtual time.
TEST_F(Colfill, EscapeEndsThePopupAsTheCloseBoxDoes) {
  const int position = marlpad::openText("escape", "xyz\n");
  Ihandle* ticker = IupTimer();
  IupSetAttribute(ticker, "TIME", "1000");
  IupSetAttribute(ticker, "RUN", "YES");
  const unsigned long clockBefore = IupDriverClock();
  Ihandle* shownDialog = nullptr;
  // Uses PopupAnswer directly, because runDialog sends a close of its own after the steps and
  // would hide an Escape that did nothing.
  PopupAnswer answer([&](Ihandle* dialog) {
    shownDialog = dialog;
    fillIn(dialog, Entry{});
    // The key goes to the text field, not to the dialog itself, so it must end the popup from
    // inside a field.
    IupDriverKey(IupGetDialogChild(dialog, "PLUG_BPTXT"), K_ESC);
  });
  EXPECT_EQ(marlpad::activateElement(menuItem_), IUP_DEFAULT);
  EXPECT_EQ(answer.shown(), 1);
  EXPECT_LT(IupDriverClock() - clockBefore, 1000u) << "the popup kept running";
  EXPECT_FALSE(IupDriverIsElement(shownDialog));
  // The fields were filled in but OK was not pressed, so Escape must not paste.
  EXPECT_EQ(marlpad::documentText(position), "xyz\n");
  IupDestroy(ticker);
}

TEST_F(Colfill, NoDocumentOpenShowsNoDialog) {
  // The steps fail the test if they run at all, and the count of 0 confirms that no popup came up.
  // runDialog still expects the menu action to return IUP_DEFAULT.
  EXPECT_EQ(runDialog([](Ihandle*) { ADD_FAILURE() << "dialog shown"; }), 0);
}

TEST_F(Colfill, StartPageActiveReadsNoEditorAndChangesNothing) {
  const int position = marlpad::openText("kept", "xyz\n");
  Ihandle* editor = marlpad::editorAt(position);
  IupSetAttribute(editor, "ISCHANGES", "NO");
  // Leaves the document open but not active, which differs from the test above, where there is
  // none at all.
  marlpad::selectTab(0);
  std::string lastValue;
  EXPECT_EQ(runDialog([&](Ihandle* dialog) {
              lastValue =
                  text(IupGetAttribute(IupGetDialogChild(dialog, "PLUG_BPUPDOWNLSTR"), "VALUE"));
              fillIn(dialog, Entry{.column = "1"});
              pressOk(dialog);
            }),
            1);
  EXPECT_EQ(lastValue, "1");
  EXPECT_EQ(marlpad::documentText(position), "xyz\n");
  // Comparing the text alone would not notice a rewrite with the same content; the changed mark
  // would.
  EXPECT_EQ(text(IupGetAttribute(editor, "ISCHANGES")), "NO");
}

}  // namespace
