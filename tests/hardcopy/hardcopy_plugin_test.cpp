// hardcopy_plugin_test.cpp: plug_hardcopy loaded into a hand-built host: where it installs
// itself, the page-setup dialog answered through the driver's popup handler, and the print
// jobs the editor control records.
#include <gtest/gtest.h>

#include <iupkey.h>
#include <functional>
#include <string>
#include <vector>

#include <iup.h>
#include <iup_config.h>
#include <iup_driver.h>
#include <iup_scintilla.h>

#include "element_shape.h"
#include "hand_built_host.h"
#include "popup_answer.h"

namespace hand_host {
namespace {

// The function-local static runs loadInitProc on the first call and keeps its result, a null one
// included, so the whole run shares one loaded plug-in while each test builds a host of its own.
frame::InitPluginProc initProc() {
  static const frame::InitPluginProc proc = loadInitProc(HARDCOPY_PLUGIN_PATH);
  return proc;
}

// Configuration keys in the "Print" group. kKeys and kFields run in parallel: kKeys[4], "u", is
// the setting behind kFields[4], "uprint". The order is also the dialog's row order, which
// GridHoldsLabelsThenFieldsInRowOrder checks, so a new setting has to go at the same position in
// both arrays.
const char* const kKeys[] = {"ml", "mr", "mt", "mb", "u", "ww", "c", "mg"};
const char* const kFields[] = {"mlprint", "mrprint", "mtprint", "mbprint",
                               "uprint",  "wwprint", "cprint",  "mgprint"};

// Turns a null attribute into a visible marker. Building a std::string from a null pointer is
// undefined, and the marker keeps an absent value apart from an empty one, which several tests
// rely on.
std::string text(const char* value) {
  return value == nullptr ? "(null)" : value;
}

// Gives "(null)" for a key with no stored value and "" for one stored empty. The two cases print
// differently, as KeysNeverStoredLeaveTheEditorAlone and EmptyStoredValuePrintsWhatTheDialogShowed
// show.
std::string stored(Ihandle* settings, const char* key) {
  return text(IupConfigGetVariableStr(settings, "Print", key));
}

// Reads a field by its NAME. A missing field gives "(no field)", so it can't be mistaken for a
// field whose VALUE is null. For the drop-down lists VALUE is the number of the chosen item
// counted from 1, so "2" is the second item.
std::string fieldValue(Ihandle* dialog, const char* name) {
  Ihandle* field = IupGetDialogChild(dialog, name);
  return field == nullptr ? "(no field)" : text(IupGetAttribute(field, "VALUE"));
}

// Finds the button by its caption, so it depends on the English captions of the test host. The
// ASSERT leaves just this helper: the calling handler carries on after a failure.
void press(Ihandle* dialog, const char* title) {
  Ihandle* button = findByTitle(dialog, title);
  ASSERT_NE(button, nullptr) << "no button " << title;
  IupDriverActivate(button);
}

// The driver keeps print jobs for the whole process, so each test starts from an empty list and
// job 0 is its own. A typical test builds a host, installs the plug-in, sets up a PopupAnswer and
// then activates a menu item; the handler has to exist before the activation, since the dialog is
// answered while that call is still running.
class Hardcopy : public ::testing::Test {
 protected:
  void SetUp() override { IupDriverClearPrintJobs(); }

  // Installs the plug-in into `host` and returns INITPLUGINPROC's result.
  int install(HandBuiltHost& host) {
    frame::InitPluginProc init = initProc();
    // -1 is neither of the results the tests expect from the plug-in, 1 for installed and 0 for
    // refused, so a library that failed to load can't pass for a refusal.
    if (init == nullptr) return -1;
    return init(host.record(), 0, 0, 0);
  }
  Ihandle* fileItem(HandBuiltHost& host, const char* title) {
    return findByTitle(host.fileMenu(), title);
  }
  // Returns once the page-setup popup has ended, so the stored settings can be checked straight
  // after it. IUP_DEFAULT is expected however the dialog was left, Cancel and the close box
  // included.
  void openPageSetup(HandBuiltHost& host) {
    Ihandle* item = fileItem(host, "Page setup");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(IupDriverActivate(item), IUP_DEFAULT);
  }
  // Goes through the File menu item; the toolbar button is activated directly by the tests that
  // cover it.
  void print(HandBuiltHost& host) {
    Ihandle* item = fileItem(host, "Print");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(IupDriverActivate(item), IUP_DEFAULT);
  }
};

// expectedIndex counts from 0, so the tenth place is index 9.
struct PlacementCase {
  int toolbarChildren;
  int expectedIndex;
};

// The button goes in front of the child at index 9 if there is one, otherwise in front of all.
// With 9 children the last index is 8, so it lands at 0; with 10 it lands at 9 and the former
// tenth moves to 10.
TEST_F(Hardcopy, ButtonBecomesTheTenthChildOrTheFirst) {
  const PlacementCase cases[] = {{9, 0}, {10, 9}, {12, 9}};
  for (const PlacementCase& c : cases) {
    HostShape shape;
    shape.toolbarChildren = c.toolbarChildren;
    HandBuiltHost host(shape);
    // Has to be read before installing, because the insertion shifts the positions. It is null in
    // the case with 9 children, which skips the check on the moved child below.
    Ihandle* formerTenth = IupGetChild(host.toolbar(), 9);
    ASSERT_EQ(install(host), 1) << c.toolbarChildren << " children";
    ASSERT_EQ(IupGetChildCount(host.toolbar()), c.toolbarChildren + 1);
    Ihandle* button = IupGetChild(host.toolbar(), c.expectedIndex);
    EXPECT_EQ(text(IupGetAttribute(button, "IMAGE")), "printicon") << c.toolbarChildren;
    EXPECT_EQ(text(IupGetAttribute(button, "TIP")), "Print");
    EXPECT_EQ(text(IupGetAttribute(button, "FLAT")), "Yes");
    EXPECT_EQ(text(IupGetAttribute(button, "CANFOCUS")), "No");
    if (formerTenth != nullptr) {
      EXPECT_EQ(IupGetChild(host.toolbar(), 10), formerTenth) << c.toolbarChildren;
    }
    // IMAGE holds just a name; the toolkit finds the picture through this global handle, so the
    // name must be registered too.
    EXPECT_NE(IupGetHandle("printicon"), nullptr);
  }
}

// The default shape has a single File entry, so both new items go in front of it and the host's
// own entry stays last.
TEST_F(Hardcopy, FileMenuOfOneEntryEndsWithPageSetupPrintThatEntry) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  std::vector<std::string> titles;
  for (int i = 0; i < IupGetChildCount(host.fileMenu()); ++i) {
    titles.push_back(text(IupGetAttribute(IupGetChild(host.fileMenu(), i), "TITLE")));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Page setup", "Print", "host entry 0"}));
}

// Installation handles the toolbar before the menus, and a refusal doesn't undo the steps already
// taken. Without a toolbar the menus keep their one entry; without a menu bar the result is 0 as
// well, but the button is already in place, making 12 + 1 = 13 children.
TEST_F(Hardcopy, RefusedInstallations) {
  EXPECT_EQ(initProc()(nullptr, 0, 0, 0), 0);
  {
    HostShape shape;
    shape.withToolbar = false;
    HandBuiltHost host(shape);
    EXPECT_EQ(install(host), 0);
    EXPECT_EQ(IupGetChildCount(host.fileMenu()), 1) << "menus stay untouched";
    EXPECT_EQ(IupGetChildCount(host.toolbar()), 12);
  }
  {
    HostShape shape;
    shape.withMenuBar = false;
    HandBuiltHost host(shape);
    EXPECT_EQ(install(host), 0);
    EXPECT_EQ(IupGetChildCount(host.toolbar()), 13) << "the button stays";
    EXPECT_EQ(IupGetChildCount(host.fileMenu()), 1);
  }
}

// Nothing is stored beforehand, so the fields show the defaults: zero margins and magnification,
// the second unit, the second word-wrap item and the first colour item. OK writes all eight,
// including those the user left alone.
TEST_F(Hardcopy, FreshConfigurationShowsDefaultsAndOkStoresThem) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  std::vector<std::string> shown;
  Ihandle* shownDialog = nullptr;
  PopupAnswer answer([&](Ihandle* dialog) {
    // Kept for the identity check after the popup; by then the dialog is destroyed and the pointer
    // must not be used for anything else.
    shownDialog = dialog;
    for (const char* name : kFields)
      shown.push_back(fieldValue(dialog, name));
    EXPECT_EQ(text(IupGetAttribute(dialog, "TITLE")), "Page setup");
    EXPECT_NE(IupGetAttributeHandle(dialog, "PARENTDIALOG"), nullptr);
    press(dialog, "OK");
  });
  openPageSetup(host);
  ASSERT_EQ(answer.shown(), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "0", "0", "2", "2", "1", "0"}));
  std::vector<std::string> kept;
  for (const char* key : kKeys)
    kept.push_back(stored(host.settings(), key));
  EXPECT_EQ(kept, (std::vector<std::string>{"0", "0", "0", "0", "2", "2", "1", "0"}));
  EXPECT_FALSE(IupDriverIsElement(shownDialog)) << "destroyed once OK ended the popup";
}

// A vertical grid with NUMDIV 8 fills a column of eight before starting the next. Children 0 to 7
// are therefore the labels and 8 to 15 the fields, and the field of row r is child 8 + r: "Units"
// is child 4 and "uprint" child 12.
TEST_F(Hardcopy, GridHoldsLabelsThenFieldsInRowOrder) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  PopupAnswer answer([&](Ihandle* dialog) {
    Ihandle* grid = IupGetParent(IupGetDialogChild(dialog, "mlprint"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(IupGetChildCount(grid), 16);
    const char* labels[] = {"Left margin", "Right margin", "Top margin", "Bottom margin",
                            "Units",       "Word wrap",    "Colour",     "Magnification"};
    for (int row = 0; row < 8; ++row) {
      EXPECT_EQ(text(IupGetAttribute(IupGetChild(grid, row), "TITLE")), labels[row]) << row;
      EXPECT_EQ(text(IupGetAttribute(IupGetChild(grid, 8 + row), "NAME")), kFields[row]) << row;
    }
    EXPECT_EQ(text(IupGetAttribute(grid, "ORIENTATION")), "VERTICAL");
    EXPECT_EQ(text(IupGetAttribute(grid, "NUMDIV")), "8");
    Ihandle* spin = IupGetDialogChild(dialog, "mgprint");
    EXPECT_EQ(text(IupGetAttribute(spin, "SPINMIN")), "-10");
    EXPECT_EQ(text(IupGetAttribute(spin, "SPINMAX")), "10");
    Ihandle* colours = IupGetDialogChild(dialog, "cprint");
    EXPECT_EQ(IupGetInt(colours, "COUNT"), 4);
    // A list keeps the text of each item in an attribute named by its number, so "3" is the third
    // colour.
    EXPECT_EQ(text(IupGetAttribute(colours, "3")), "Black on white");
    press(dialog, "Cancel");
  });
  openPageSetup(host);
  EXPECT_EQ(answer.shown(), 1);
}

// The attributes that matter in the page-setup dialog. Box margins are left out: they inherit
// the dialog's.
const std::vector<ShapeAttributes> kShownAttributes = {
    {"dialog", {"MARGIN"}},
    {"frame", {"MARGIN"}},
    {"gridbox",
     {"SIZELIN", "SIZECOL", "NUMDIV", "ALIGNMENTLIN", "ORIENTATION", "EXPANDCHILDREN", "MARGIN",
      "GAPLIN", "GAPCOL"}},
    {"label", {"TITLE"}},
    {"text", {"NAME", "SPIN"}},
    {"list", {"NAME", "DROPDOWN"}},
    {"button", {"TITLE", "MINSIZE"}},
};

TEST_F(Hardcopy, DialogLayout) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  std::string shape;
  PopupAnswer answer([&](Ihandle* dialog) {
    // The description is taken while the popup is open, since the elements are gone when the menu
    // action returns. The comparison waits until after the popup, so a mismatch can't keep the
    // dialog from being cancelled.
    shape = shapeOf(dialog, kShownAttributes);
    press(dialog, "Cancel");
  });
  openPageSetup(host);
  ASSERT_EQ(answer.shown(), 1);
  EXPECT_EQ(shape,
            "dialog MARGIN=10x10 [vbox [frame MARGIN=3x3 [gridbox SIZELIN=-1 SIZECOL=-1 NUMDIV=8 "
            "ALIGNMENTLIN=ACENTER ORIENTATION=VERTICAL EXPANDCHILDREN=HORIZONTAL MARGIN=10x10 "
            "GAPLIN=20 GAPCOL=10 [label TITLE=Left margin, label TITLE=Right margin, "
            "label TITLE=Top margin, label TITLE=Bottom margin, label TITLE=Units, "
            "label TITLE=Word wrap, label TITLE=Colour, label TITLE=Magnification, "
            "text NAME=mlprint SPIN=NO, text NAME=mrprint SPIN=NO, text NAME=mtprint SPIN=NO, "
            "text NAME=mbprint SPIN=NO, "
            "list NAME=uprint DROPDOWN=YES, list NAME=wwprint DROPDOWN=YES, "
            "list NAME=cprint DROPDOWN=YES, text NAME=mgprint SPIN=YES]], "
            "hbox [fill, button TITLE=Cancel MINSIZE=100x, fill, button TITLE=OK MINSIZE=100x, "
            "fill]]]");
}

// Escape presses Cancel: the popup ends (a ticking timer would keep it running for minutes of
// virtual time otherwise) and nothing is stored.
TEST_F(Hardcopy, EscapePressesCancel) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  // The stored 5 and the typed 77 tell the outcomes apart: 77 afterwards would mean that Escape
  // had stored the fields.
  IupConfigSetVariableStr(host.settings(), "Print", "ml", "5");
  Ihandle* ticker = IupTimer();
  IupSetAttribute(ticker, "TIME", "1000");
  IupSetAttribute(ticker, "RUN", "YES");
  const unsigned long clockBefore = IupDriverClock();
  Ihandle* escape = nullptr;
  Ihandle* cancel = nullptr;
  PopupAnswer answer([&](Ihandle* dialog) {
    escape = IupGetAttributeHandle(dialog, "DEFAULTESC");
    cancel = findByTitle(dialog, "Cancel");
    IupSetAttribute(IupGetDialogChild(dialog, "mlprint"), "VALUE", "77");
    IupDriverKey(IupGetDialogChild(dialog, "mlprint"), K_ESC);
  });
  openPageSetup(host);
  // Destroyed ahead of the assertion, so a failure can't leave a running timer behind for later
  // tests.
  IupDestroy(ticker);
  ASSERT_EQ(answer.shown(), 1);
  // Needed beside the comparison that follows: two null pointers would compare equal and hide both
  // a missing DEFAULTESC and a missing Cancel button.
  EXPECT_NE(escape, nullptr);
  EXPECT_EQ(escape, cancel);
  // The timer first fires after 1000 ms of virtual time, so a smaller difference means the popup
  // ended without waiting for a tick.
  EXPECT_LT(IupDriverClock() - clockBefore, 1000u) << "Escape left the dialog open";
  EXPECT_EQ(stored(host.settings(), "ml"), "5");
}

// The spin's control opens at the number the field shows, so its + and - are right for it.
TEST_F(Hardcopy, TheMagnificationSpinOpensAtTheStoredNumber) {
  // SPINVALUE is the number the arrows count from and VALUE is the text shown. Both are compared
  // with the stored magnification, at the two ends of the range (-10 and 10) as well as inside it.
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  for (const char* magnification : {"3", "-10", "10", "0"}) {
    IupConfigSetVariableStr(host.settings(), "Print", "mg", magnification);
    std::string spinValue;
    std::string shown;
    PopupAnswer answer([&](Ihandle* dialog) {
      Ihandle* spin = IupGetDialogChild(dialog, "mgprint");
      spinValue = text(IupGetAttribute(spin, "SPINVALUE"));
      shown = text(IupGetAttribute(spin, "VALUE"));
      press(dialog, "Cancel");
    });
    openPageSetup(host);
    ASSERT_EQ(answer.shown(), 1);
    EXPECT_EQ(spinValue, magnification);
    EXPECT_EQ(shown, magnification);
  }
}

// Margins are stored only when each is a number of 0 or more and each pair leaves a quarter of
// the paper (210 x 279.4 mm) in the unit chosen; otherwise a message names the field, the dialog
// stays open and nothing at all is stored.
TEST_F(Hardcopy, OkRefusesMarginsThatCannotPrint) {
  // One field per row is wrong, and the message must name it, or name both fields of the pair when
  // their sum is too large. Units count from 1; items 2 and 3 are inches and centimetres.
  struct Refusal {
    const char* field;
    const char* value;
    int unit;             // item of the unit list
    const char* message;  // what the message starts with
  };
  // The limits are three quarters of the paper: 6.2 in across and 8.25 in down, or 15.75 cm and
  // 20.955 cm. With the opposite margin preset to 0.5, a top of 8.3 in gives 8.8 and is refused. A
  // bottom of 21 cm replaces the preset and is too large by itself. Text with a comma, a second
  // point or line breaks isn't a number, and neither is an empty field.
  const Refusal refusals[] = {
      {"mlprint", "abc", 2, "Left margin: a margin must be a number"},
      {"mrprint", "-1", 2, "Right margin: a margin must be a number"},
      {"mtprint", "1,5", 2, "Top margin: a margin must be a number"},
      {"mbprint", "", 2, "Bottom margin: a margin must be a number"},
      {"mlprint", "1\n[Print]\nmr=666\n[X]\ny=2", 2, "Left margin: a margin must be a number"},
      {"mlprint", "1.2.3", 2, "Left margin: a margin must be a number"},
      {"mlprint", "12", 2, "Left margin + Right margin: the two margins together must leave"},
      {"mtprint", "8.3", 2, "Top margin + Bottom margin: the two margins together must leave"},
      {"mlprint", "15.8", 3, "Left margin + Right margin: the two margins"},
      {"mbprint", "21", 3, "Top margin + Bottom margin: the two margins"},
      {"mlprint", "447", 1, "Left margin + Right margin: the two margins"},
  };
  for (const Refusal& row : refusals) {
    SCOPED_TRACE(std::string(row.field) + "=" + row.value);
    HandBuiltHost host;
    ASSERT_EQ(install(host), 1);
    // A value stored before the refusal shows whether OK wrote anything; the other seven keys
    // start absent and must stay so.
    IupConfigSetVariableStr(host.settings(), "Print", "ml", "1");
    bool stayedOpen = false;
    PopupAnswer answer([&](Ihandle* dialog) {
      IupDriverListSelect(IupGetDialogChild(dialog, "uprint"), row.unit);
      IupSetAttribute(IupGetDialogChild(dialog, "mrprint"), "VALUE", "0.5");
      IupSetAttribute(IupGetDialogChild(dialog, "mbprint"), "VALUE", "0.5");
      // Comes after the two presets, so a row for "mrprint" or "mbprint" replaces the 0.5.
      IupSetAttribute(IupGetDialogChild(dialog, row.field), "VALUE", row.value);
      // Messages are kept across dialogs, so they are cleared right before OK; message 0 is then
      // the one this press caused.
      IupDriverClearMessages();
      press(dialog, "OK");
      // Read between the two presses, because Cancel closes the dialog and the popup has ended by
      // the time the outer checks run.
      stayedOpen = text(IupGetAttribute(dialog, "VISIBLE")) == "YES";
      ASSERT_EQ(IupDriverMessageCount(), 1);
      // rfind from position 0 can match at the very start only, which makes this a prefix test;
      // the rest of the message is free to change.
      EXPECT_EQ(text(IupDriverMessageText(0)).rfind(row.message, 0), 0u)
          << text(IupDriverMessageText(0));
      press(dialog, "Cancel");
    });
    openPageSetup(host);
    ASSERT_EQ(answer.shown(), 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(stored(host.settings(), "ml"), "1");
    for (const char* key : {"mr", "mt", "mb", "u", "ww", "c", "mg"}) {
      EXPECT_EQ(stored(host.settings(), key), "(null)") << key;
    }
  }
}

// The sums sit just under the limits: 3 + 3.2 = 6.2 in across, 4 + 4.2 = 8.2 in down, 7.8 + 7.9 =
// 15.7 cm across and 10 + 10.9 = 20.9 cm down. The spellings ".5", "5." and "007" count as numbers
// and are stored as typed, not rewritten.
TEST_F(Hardcopy, OkStoresMarginsUpToThreeQuartersOfThePaper) {
  struct Accepted {
    int unit;
    const char* left;
    const char* right;
    const char* top;
    const char* bottom;
  };
  const Accepted rows[] = {
      {2, "0", "0", "0", "0"},         {2, "3", "3.2", "4", "4.2"}, {2, ".5", "5.", "0.25", "007"},
      {3, "7.8", "7.9", "10", "10.9"}, {1, "446", "0", "0", "593"},
  };
  for (const Accepted& row : rows) {
    SCOPED_TRACE(std::string(row.left) + " " + row.right + " " + row.top + " " + row.bottom);
    HandBuiltHost host;
    ASSERT_EQ(install(host), 1);
    IupDriverClearMessages();
    PopupAnswer answer([&](Ihandle* dialog) {
      IupDriverListSelect(IupGetDialogChild(dialog, "uprint"), row.unit);
      IupSetAttribute(IupGetDialogChild(dialog, "mlprint"), "VALUE", row.left);
      IupSetAttribute(IupGetDialogChild(dialog, "mrprint"), "VALUE", row.right);
      IupSetAttribute(IupGetDialogChild(dialog, "mtprint"), "VALUE", row.top);
      IupSetAttribute(IupGetDialogChild(dialog, "mbprint"), "VALUE", row.bottom);
      press(dialog, "OK");
    });
    openPageSetup(host);
    ASSERT_EQ(answer.shown(), 1);
    EXPECT_EQ(IupDriverMessageCount(), 0) << text(IupDriverMessageText(0));
    EXPECT_EQ(stored(host.settings(), "ml"), row.left);
    EXPECT_EQ(stored(host.settings(), "mb"), row.bottom);
    EXPECT_EQ(stored(host.settings(), "u"), std::to_string(row.unit));
  }
}

// The setting is an item number, so a caption that is missing must leave an empty item in its
// place. If the item were dropped, "Centimetres" would move from 3 to 2 and a stored unit would
// mean something else.
TEST_F(Hardcopy, MissingItemCaptionKeepsTheLaterItems) {
  HandBuiltHost host;
  // Storing a null value removes the caption, which leaves the key absent rather than empty.
  IupConfigSetVariableStr(host.pluginCaptions(), "english", "plug_hardcopypix", nullptr);
  ASSERT_EQ(install(host), 1);
  PopupAnswer answer([&](Ihandle* dialog) {
    Ihandle* units = IupGetDialogChild(dialog, "uprint");
    EXPECT_EQ(IupGetInt(units, "COUNT"), 3);
    EXPECT_EQ(text(IupGetAttribute(units, "1")), "");
    EXPECT_EQ(text(IupGetAttribute(units, "3")), "Centimetres");
    EXPECT_EQ(fieldValue(dialog, "uprint"), "2");
    press(dialog, "OK");
  });
  openPageSetup(host);
  EXPECT_EQ(stored(host.settings(), "u"), "2");
}

// Follows one choice all the way: item 3 is stored as "3" and reaches the editor as "CM". The same
// OK stored the defaults, so word-wrap item 2 arrives as WORD and colour item 1 as NORMAL.
TEST_F(Hardcopy, ThirdUnitPrintsInCentimetres) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  PopupAnswer answer([&](Ihandle* dialog) {
    IupDriverListSelect(IupGetDialogChild(dialog, "uprint"), 3);
    press(dialog, "OK");
  });
  openPageSetup(host);
  EXPECT_EQ(stored(host.settings(), "u"), "3");
  host.openDocument("10 print \"hello\"\n");
  print(host);
  ASSERT_EQ(IupDriverPrintJobCount(), 1);
  EXPECT_EQ(text(IupDriverPrintJobText(0)), "10 print \"hello\"\n");
  EXPECT_EQ(text(IupDriverPrintJobName(0)), "");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINUNITS")), "CM");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINLEFT")), "0");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTWORDWRAP")), "WORD");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTCOLOR")), "NORMAL");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMAGNIFICATION")), "0");
}

// The unit list has three items, so a stored 5 matches none. The unit is skipped by itself, while
// the margins, word wrap (1 becomes NONE), colour (3 becomes BLACKONWHITE) and magnification still
// apply.
TEST_F(Hardcopy, HandEditedUnitSetsNoUnitButTheRestApplies) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  const char* values[][2] = {{"ml", "1.5"}, {"mr", "2"}, {"mt", "3"}, {"mb", "4"},
                             {"u", "5"},    {"ww", "1"}, {"c", "3"},  {"mg", "-4"}};
  for (auto& [key, value] : values)
    IupConfigSetVariableStr(host.settings(), "Print", key, value);
  Ihandle* editor = host.openDocument("x");
  // Set to something other than the default, inches, so a fallback to the default would show up as
  // a change.
  IupSetAttribute(editor, "PRINTMARGINUNITS", "CM");
  print(host);
  ASSERT_EQ(IupDriverPrintJobCount(), 1);
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINUNITS")), "CM") << "left as it was";
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINLEFT")), "1.5");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINRIGHT")), "2");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINTOP")), "3");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINBOTTOM")), "4");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTWORDWRAP")), "NONE");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTCOLOR")), "BLACKONWHITE");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMAGNIFICATION")), "-4");
}

// An absent key isn't replaced by the dialog's default: the editor's own left margin of 9
// survives, and just the stored top margin is applied.
TEST_F(Hardcopy, KeysNeverStoredLeaveTheEditorAlone) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  IupConfigSetVariableStr(host.settings(), "Print", "mt", "7");
  Ihandle* editor = host.openDocument("x");
  IupSetAttribute(editor, "PRINTMARGINLEFT", "9");
  print(host);
  ASSERT_EQ(IupDriverPrintJobCount(), 1);
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINLEFT")), "9");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINTOP")), "7");
}

// A key stored empty counts as present and takes the default: the margin becomes 0 and the unit
// the second item, INCH. Both replace what the editor had, unlike a key that was never stored.
TEST_F(Hardcopy, EmptyStoredValuePrintsWhatTheDialogShowed) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  IupConfigSetVariableStr(host.settings(), "Print", "ml", "");
  IupConfigSetVariableStr(host.settings(), "Print", "u", "");
  Ihandle* editor = host.openDocument("x");
  IupSetAttribute(editor, "PRINTMARGINLEFT", "9");
  IupSetAttribute(editor, "PRINTMARGINUNITS", "CM");
  print(host);
  ASSERT_EQ(IupDriverPrintJobCount(), 1);
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINLEFT")), "0");
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMARGINUNITS")), "INCH");
}

// The range is the spin's, -10 to 10, so 500 prints as 10. The limit is applied on the way to the
// editor and doesn't rewrite the setting.
TEST_F(Hardcopy, MagnificationReachesTheEditorWithinItsRange) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  IupConfigSetVariableStr(host.settings(), "Print", "mg", "500");
  host.openDocument("x");
  print(host);
  ASSERT_EQ(IupDriverPrintJobCount(), 1);
  EXPECT_EQ(text(IupDriverPrintJobAttribute(0, "PRINTMAGNIFICATION")), "10");
  EXPECT_EQ(stored(host.settings(), "mg"), "500") << "the stored text stays as typed";
}

// Printing hands the stored text to the editor; changing the setting afterwards must not alter
// what the editor already holds.
TEST_F(Hardcopy, EditorKeepsItsOwnCopyOfEachValue) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  IupConfigSetVariableStr(host.settings(), "Print", "ml", "12");
  Ihandle* editor = host.openDocument("x");
  print(host);
  // The configuration frees its copy of "12" here; the editor must not have kept that pointer.
  IupConfigSetVariableStr(host.settings(), "Print", "ml", "345");
  EXPECT_EQ(text(IupGetAttribute(editor, "PRINTMARGINLEFT")), "12");
}

TEST_F(Hardcopy, CancelAndCloseStoreNothing) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  IupConfigSetVariableStr(host.settings(), "Print", "ml", "5");
  // The handler changes a margin, the spin and a list, so each kind of field is covered. The
  // second pass also shows that page setup can be opened again after Cancel.
  for (const char* how : {"Cancel", "close box"}) {
    Ihandle* shownDialog = nullptr;
    PopupAnswer answer([&](Ihandle* dialog) {
      shownDialog = dialog;
      IupSetAttribute(IupGetDialogChild(dialog, "mlprint"), "VALUE", "77");
      IupSetAttribute(IupGetDialogChild(dialog, "mgprint"), "VALUE", "3");
      IupDriverListSelect(IupGetDialogChild(dialog, "cprint"), 4);
      if (std::string(how) == "Cancel") {
        press(dialog, "Cancel");
      } else {
        IupDriverClose(dialog);
      }
    });
    openPageSetup(host);
    ASSERT_EQ(answer.shown(), 1) << how;
    EXPECT_FALSE(IupDriverIsElement(shownDialog)) << how;
    EXPECT_EQ(stored(host.settings(), "ml"), "5") << how;
    for (const char* key : {"mr", "mt", "mb", "u", "ww", "c", "mg"}) {
      EXPECT_EQ(stored(host.settings(), key), "(null)") << how << ": " << key;
    }
  }
  // Reopening shows the stored values again.
  std::string shownLeft;
  // The fields are filled from the configuration each time, so the 77 typed into the discarded
  // dialogs doesn't come back.
  PopupAnswer answer([&](Ihandle* dialog) {
    shownLeft = fieldValue(dialog, "mlprint");
    press(dialog, "Cancel");
  });
  openPageSetup(host);
  EXPECT_EQ(shownLeft, "5");
}

// OK, Cancel and the close box each end the popup themselves (a ticking timer would keep a
// popup that they failed to end running for minutes of virtual time), and the dialog and all
// its elements are gone once the menu action returns.
TEST_F(Hardcopy, EveryWayOutEndsThePopupAndLeavesNoElement) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  Ihandle* ticker = IupTimer();
  IupSetAttribute(ticker, "TIME", "1000");
  IupSetAttribute(ticker, "RUN", "YES");
  const struct {
    const char* how;
    std::function<void(Ihandle*)> close;
  } ways[] = {{"OK", [](Ihandle* dialog) { press(dialog, "OK"); }},
              {"Cancel", [](Ihandle* dialog) { press(dialog, "Cancel"); }},
              {"close box", [](Ihandle* dialog) { IupDriverClose(dialog); }}};
  for (const auto& way : ways) {
    // Counted anew for each way and after the timer exists, so the timer is in both totals and
    // just what the dialog left behind would make a difference.
    const int elementsBefore = IupDriverElementCount();
    const unsigned long clockBefore = IupDriverClock();
    Ihandle* shownDialog = nullptr;
    PopupAnswer answer([&](Ihandle* dialog) {
      shownDialog = dialog;
      way.close(dialog);
    });
    openPageSetup(host);
    ASSERT_EQ(answer.shown(), 1) << way.how;
    EXPECT_LT(IupDriverClock() - clockBefore, 1000u) << way.how << ": the popup kept running";
    EXPECT_FALSE(IupDriverIsElement(shownDialog)) << way.how;
    EXPECT_EQ(IupDriverElementCount(), elementsBefore) << way.how;
  }
  IupDestroy(ticker);
}

// Here none of the dialog's callbacks ends the popup, so the menu action itself has to destroy the
// dialog after the popup returns. The typed 8 is dropped, as with Cancel.
TEST_F(Hardcopy, PopupEndingWithoutAButtonLeavesNoDialog) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  const int dialogsBefore = IupDriverDialogCount();
  Ihandle* shownDialog = nullptr;
  // The handler leaves the dialog shown; with no timer left the popup returns by itself.
  PopupAnswer answer([&](Ihandle* dialog) {
    shownDialog = dialog;
    IupSetAttribute(IupGetDialogChild(dialog, "mlprint"), "VALUE", "8");
  });
  openPageSetup(host);
  ASSERT_EQ(answer.shown(), 1);
  EXPECT_FALSE(IupDriverIsElement(shownDialog));
  EXPECT_EQ(IupDriverDialogCount(), dialogsBefore);
  EXPECT_EQ(stored(host.settings(), "ml"), "(null)");
  // And the next page setup opens a dialog again.
  PopupAnswer again([&](Ihandle* dialog) { press(dialog, "OK"); });
  openPageSetup(host);
  EXPECT_EQ(again.shown(), 1);
  EXPECT_EQ(stored(host.settings(), "ml"), "0");
}

// Destroying the field makes its value unreadable at OK. Storing a null would remove the key, so
// that setting has to be skipped while the remaining fields are stored as usual.
TEST_F(Hardcopy, FieldMissingAtOkKeepsItsStoredSetting) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  IupConfigSetVariableStr(host.settings(), "Print", "mg", "4");
  PopupAnswer answer([&](Ihandle* dialog) {
    IupDestroy(IupGetDialogChild(dialog, "mgprint"));
    IupSetAttribute(IupGetDialogChild(dialog, "mlprint"), "VALUE", "6");
    press(dialog, "OK");
  });
  openPageSetup(host);
  ASSERT_EQ(answer.shown(), 1);
  EXPECT_EQ(stored(host.settings(), "mg"), "4") << "not removed";
  EXPECT_EQ(stored(host.settings(), "ml"), "6");
}

// Page setup needs just the settings, while printing needs an active editor. Both ways to print,
// the menu item and the toolbar button at index 9, must return without recording a job.
TEST_F(Hardcopy, PageSetupWorksWithoutDocumentsWhilePrintDoesNothing) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  PopupAnswer answer([&](Ihandle* dialog) {
    IupSetAttribute(IupGetDialogChild(dialog, "mbprint"), "VALUE", "2.5");
    press(dialog, "OK");
  });
  openPageSetup(host);
  EXPECT_EQ(answer.shown(), 1);
  EXPECT_EQ(stored(host.settings(), "mb"), "2.5");
  print(host);
  IupDriverActivate(IupGetChild(host.toolbar(), 9));
  EXPECT_EQ(IupDriverPrintJobCount(), 0);
}

// Tab 0 is the start page and has no editor, even though a document is open in tab 1. The stored
// margin gives printing something to apply if it went ahead regardless.
TEST_F(Hardcopy, StartPageActiveWithDocumentsOpenPrintsNothing) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  IupConfigSetVariableStr(host.settings(), "Print", "ml", "1");
  host.openDocument("x");
  host.selectTab(0);
  print(host);
  EXPECT_EQ(IupDriverPrintJobCount(), 0);
  // Setting an attribute on a null element sets a global one in IUP, so a margin found here would
  // mean the settings were applied without an editor.
  EXPECT_EQ(IupGetGlobal("PRINTMARGINLEFT"), nullptr) << "nothing set on a null editor";
}

TEST_F(Hardcopy, ToolbarButtonPrintsTheActiveDocument) {
  HandBuiltHost host;
  ASSERT_EQ(install(host), 1);
  host.openDocument("first");
  host.openDocument("second");
  // Opening "second" made it the active tab. The start page is tab 0, so tab 1 is "first", and the
  // job's text shows that the button follows the active tab and not the document opened last.
  host.selectTab(1);
  EXPECT_EQ(IupDriverActivate(IupGetChild(host.toolbar(), 9)), IUP_DEFAULT);
  ASSERT_EQ(IupDriverPrintJobCount(), 1);
  EXPECT_EQ(text(IupDriverPrintJobText(0)), "first");
}

}  // namespace
}  // namespace hand_host
