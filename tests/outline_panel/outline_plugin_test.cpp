// End-to-end tests of norvikOutline: the host stand-in loads the plug-in from plugins/, and the
// tests press its buttons, switch tabs, type, click and let the timer run, then read what the
// outline window shows and where the editor's caret went.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <iup.h>
#include <iup_driver.h>

#include "file_bytes.h"
#include "frame/callbacks.h"
#include "host.h"
#include "host_test_support.h"
#include "outline_documents.h"
#include "played_driver.h"

namespace {

namespace fs = std::filesystem;

// Lines are numbered in the comments; the tests look nodes up by the start of their titles.
const char* const kShapes =
    "' shapes: a small program\n"                           // 1
    "type Vec\n"                                            // 2
    "  x as single\n"                                       // 3
    "  declare property Length() as single\n"               // 4
    "end type\n"                                            // 5
    "dim shared buf(0 to 9) as integer\n"                   // 6
    "function strlen(byval s as zstring ptr) as integer\n"  // 7
    "  return 0\n"                                          // 8
    "end function\n"                                        // 9
    "property Vec.Length() as single\n"                     // 10
    "  return x\n"                                          // 11
    "end property\n"                                        // 12
    "sub drawAll(byval c as long)\n"                        // 13
    "end sub\n";                                            // 14

// This program shares no declaration with kShapes, so finding "other()" and missing "strlen("
// together prove that the tree was rebuilt from this text and holds nothing of the earlier one.
const char* const kOther =
    "sub other()\n"            // 1
    "end sub\n"                // 2
    "dim shared w as long\n";  // 3

class OutlinePlugin : public ::testing::Test {
 protected:
  // Only the directory is made here. The host is started later by each test through start(), which
  // leaves room for writeSettings to put a settings file in place first.
  void SetUp() override {
    dir_ =
        std::make_unique<marlpad::testing::TestHostDir>(std::vector<std::string>{"norvikOutline"});
  }
  // The host stops before its directory goes, because destroying the outline window writes the
  // settings file into that directory. Tests that check the written file have already stopped the
  // host, so stopHost is called a second time here.
  void TearDown() override {
    marlpad::stopHost();
    dir_.reset();
  }

  // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function: the
  // test is marked as failed, but its body runs on.
  void start() {
    std::string error;
    ASSERT_TRUE(marlpad::startHost(dir_->path(), &error)) << error;
    ASSERT_EQ(marlpad::loadedPlugins().size(), 1u);
    ASSERT_EQ(marlpad::loadedPlugins()[0].initResult, 1) << marlpad::loadedPlugins()[0].error;
  }

  // Built from the directory's own path rather than the current directory, so it still names the
  // right file after a test has changed the latter.
  fs::path settingsFile() const { return fs::path(dir_->path()) / "plugins" / "norvikOutline.cfg"; }

  void writeSettings(const std::string& bytes) {
    std::ofstream out(settingsFile(), std::ios::binary);
    out << bytes;
  }
  std::string readSettings() const { return fileBytes(settingsFile()); }

  // Without a button the result is IUP_IGNORE, so a test that expects IUP_DEFAULT fails too and no
  // null handle is activated.
  static int press() {
    Ihandle* button = marlpad::findToolbarButton("norvik Outline");
    EXPECT_NE(button, nullptr);
    return button ? marlpad::activateElement(button) : IUP_IGNORE;
  }

  // Goes through all of the driver's dialogs, hidden ones included: tests read VISIBLE as 0 from
  // the window found here after it was closed.
  static Ihandle* outlineDialog() {
    for (int i = 0; i < IupDriverDialogCount(); ++i) {
      Ihandle* dialog = IupDriverDialog(i);
      const char* title = IupGetAttribute(dialog, "TITLE");
      if (title != nullptr && std::strcmp(title, "norvikOutline") == 0) return dialog;
    }
    return nullptr;
  }
  static Ihandle* child(const char* name) {
    Ihandle* dialog = outlineDialog();
    return dialog ? IupGetDialogChild(dialog, name) : nullptr;
  }
  static Ihandle* tree() { return child("OUTLINETREE"); }
  static Ihandle* detailButton() { return child("OUTLINEDETAIL"); }
  static Ihandle* searchList() { return child("OUTLINESEARCH"); }

  static std::string attr(Ihandle* ih, const char* name) {
    const char* value = IupGetAttribute(ih, name);
    return value ? value : "";
  }
  static std::string orNone(const char* value) { return value ? value : ""; }
  static std::string titleOf(int id) {
    const char* value = IupGetAttributeId(tree(), "TITLE", id);
    return value ? value : "";
  }
  static std::vector<std::string> titles() {
    std::vector<std::string> all;
    for (int id = 0; id < IupGetInt(tree(), "COUNT"); ++id)
      all.push_back(titleOf(id));
    return all;
  }
  // The id of the first node whose title starts with prefix, or -1.
  static int nodeStarting(const std::string& prefix) {
    for (int id = 1; id < IupGetInt(tree(), "COUNT"); ++id) {
      if (titleOf(id).rfind(prefix, 0) == 0) return id;
    }
    return -1;
  }
  static std::string caret(int position) { return attr(marlpad::editorAt(position), "CARET"); }
  // The attribute the window's size is set and stored with: the window's size on Windows, its
  // client size on GTK, whose window sizes come out wrong.
  static const char* sizeAttribute() { return playedDriverIs("GTK") ? "CLIENTSIZE" : "RASTERSIZE"; }
  // The place just right of the main window (8 pixels apart), at its top; its size read as the
  // outline window's is.
  static std::string rightOfMainWindow() {
    int x = 0, y = 0, width = 0, height = 0;
    IupGetIntInt(marlpad::mainDialog(), "SCREENPOSITION", &x, &y);
    IupGetIntInt(marlpad::mainDialog(), sizeAttribute(), &width, &height);
    return std::to_string(x + width + 8) + "," + std::to_string(y);
  }

  std::unique_ptr<marlpad::testing::TestHostDir> dir_;
};

// The host started with the plug-in, kShapes open in a tab and the outline button pressed once:
// how most tests begin.
class OutlineOfShapes : public OutlinePlugin {
 protected:
  void SetUp() override {
    OutlinePlugin::SetUp();
    start();
    if (HasFatalFailure()) return;  // the test body is skipped too
    marlpad::openText("shapes.bas", kShapes);
    press();
  }
};

TEST_F(OutlinePlugin, InstallsItsButton) {
  start();
  Ihandle* button = marlpad::findToolbarButton("norvik Outline");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(attr(button, "IMAGE"), "nVK_Outline");
  EXPECT_NE(IupGetHandle("nVK_Outline"), nullptr);
}

// With no document open the press is still handled normally, but neither it nor the timer creates
// a window. The settings are written when a window is destroyed, so stopping the host leaves no
// file behind.
TEST_F(OutlinePlugin, NoDocumentNothingIsCreated) {
  start();
  EXPECT_EQ(press(), IUP_DEFAULT);
  EXPECT_EQ(outlineDialog(), nullptr);
  marlpad::runTimers(2000);
  EXPECT_EQ(outlineDialog(), nullptr);
  marlpad::stopHost();
  EXPECT_FALSE(fs::exists(settingsFile())) << "never opened: never written";
}

TEST_F(OutlinePlugin, FirstPressOpensAtTheDefaultPlaceAndFillsTheTree) {
  start();
  ASSERT_EQ(marlpad::openText("shapes.bas", kShapes), 1);
  EXPECT_EQ(press(), IUP_DEFAULT);
  Ihandle* dialog = outlineDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(IupGetInt(dialog, "VISIBLE"), 1);
  // Beside the main window, not over its toolbar (the screen has room on its right).
  EXPECT_EQ(attr(dialog, "SCREENPOSITION"), rightOfMainWindow());
  EXPECT_EQ(attr(dialog, sizeAttribute()), "400x600");
  ASSERT_NE(tree(), nullptr);
  EXPECT_EQ(attr(tree(), "FGCOLOR"), "0 0 0");
  EXPECT_EQ(attr(tree(), "BGCOLOR"), "255 255 255");
  EXPECT_EQ(IupDriverTreeMarkShown(tree()), 1) << "the default background hides no mark";
  EXPECT_EQ(IupDriverTreeTopItem(tree()), 0) << "the root shows";
  EXPECT_EQ(titleOf(0), "shapes.bas");
  EXPECT_GE(nodeStarting("Vec  ...[2]"), 1);
  EXPECT_GE(nodeStarting("strlen("), 1);
  const int drawAll = nodeStarting("drawAll(");
  ASSERT_GE(drawAll, 1);
  EXPECT_TRUE(titleOf(drawAll).ends_with(")  ...[13]")) << titleOf(drawAll);
  EXPECT_EQ(attr(detailButton(), "IMAGE"), "nVK_Outline_pr");
  const char* parent = IupGetAttribute(dialog, "PARENTDIALOG");
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(IupGetHandle(parent), marlpad::mainDialog());
}

TEST_F(OutlinePlugin, StoredPlaceSizeAndColours) {
  writeSettings("-300,50\r\n500x400\r\n10 20 30\r\n1 2 3\r\n");
  start();
  marlpad::openText("shapes.bas", kShapes);
  press();
  ASSERT_NE(outlineDialog(), nullptr);
  EXPECT_EQ(attr(outlineDialog(), "SCREENPOSITION"), "-300,50");
  EXPECT_EQ(attr(outlineDialog(), sizeAttribute()), "500x400");
  EXPECT_EQ(attr(tree(), "FGCOLOR"), "10 20 30");
  EXPECT_EQ(attr(tree(), "BGCOLOR"), "1 2 3");
}

// A first line that is present but has no comma gives 0,0, not the default 600,100, which belongs
// to a missing file.
TEST_F(OutlinePlugin, FirstLineWithoutACommaPlacesTheWindowAtTheOrigin) {
  writeSettings("600 100\r\n400x600\r\n0 0 0\r\n255 255 255\r\n");
  start();
  marlpad::openText("shapes.bas", kShapes);
  press();
  ASSERT_NE(outlineDialog(), nullptr);
  EXPECT_EQ(attr(outlineDialog(), "SCREENPOSITION"), "0,0");
}

TEST_F(OutlinePlugin, AbsurdSettingsStillOpenTheWindow) {
  writeSettings(std::string(1 << 20, '9') + "\r\nx\r\n" + std::string(5000, '#') + "\r\n\x01\r\n");
  start();
  marlpad::openText("shapes.bas", kShapes);
  press();
  ASSERT_NE(outlineDialog(), nullptr);
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 1);
  EXPECT_EQ(attr(outlineDialog(), sizeAttribute()), "400x600");
  EXPECT_GE(nodeStarting("strlen("), 1);
}

TEST_F(OutlinePlugin, DestroyWritesNewPlaceAndSizeAndKeepsTheColours) {
  writeSettings("20,30\r\n300x300\r\n9 8 7\r\nsome colour\r\n");
  start();
  marlpad::openText("shapes.bas", kShapes);
  press();
  Ihandle* dialog = outlineDialog();
  ASSERT_NE(dialog, nullptr);
  IupSetAttribute(dialog, sizeAttribute(), "350x450");  // the user resizes and moves the window
  IupShowXY(dialog, 70, 80);
  marlpad::stopHost();  // the host destroys the window
  EXPECT_EQ(readSettings(), "70,80\r\n350x450\r\n9 8 7\r\nsome colour\r\n");
}

// The settings path has to be fixed before the directory changes, not worked out again when the
// window is destroyed.
TEST_F(OutlinePlugin, SettingsGoWhereTheyWereReadAfterTheDirectoryChanged) {
  writeSettings("1,2\r\n300x300\r\n0 0 0\r\n1 1 1\r\n");
  start();
  marlpad::openText("shapes.bas", kShapes);
  press();
  ASSERT_NE(outlineDialog(), nullptr);
  const fs::path elsewhere = fs::path(dir_->path()) / "elsewhere";
  // The second "plugins" directory exists so that a write through a relative path would succeed
  // there and be caught by the last check, instead of failing unnoticed.
  fs::create_directories(elsewhere / "plugins");
  IupShowXY(outlineDialog(), 33, 44);
  fs::current_path(elsewhere);
  marlpad::stopHost();
  EXPECT_EQ(readSettings(), "33,44\r\n300x300\r\n0 0 0\r\n1 1 1\r\n");
  EXPECT_FALSE(fs::exists(elsewhere / "plugins" / "norvikOutline.cfg"));
}

TEST_F(OutlineOfShapes, TheSliderSetsTheWindowsOpacity) {
  EXPECT_EQ(IupGetInt(outlineDialog(), "OPACITY"), 200);
  Ihandle* slider = child("OUTLINEOPACITY");
  ASSERT_NE(slider, nullptr);
  IupSetAttribute(slider, "VALUE", "150");
  Icallback changed = IupGetCallback(slider, "VALUECHANGED_CB");
  ASSERT_NE(changed, nullptr);
  changed(slider);
  EXPECT_EQ(IupGetInt(outlineDialog(), "OPACITY"), 150);
}

TEST_F(OutlineOfShapes, TimerRebuildsOnAnotherTitleButNotOnTyping) {
  ASSERT_NE(outlineDialog(), nullptr);
  const std::vector<std::string> before = titles();

  // Typing in the same document: no rebuild.
  IupSetAttribute(marlpad::editorAt(1), "VALUE",
                  (std::string(kShapes) + "sub typed()\nend sub\n").c_str());
  marlpad::runTimers(1500);
  EXPECT_EQ(titles(), before);

  // Another tab with another title: rebuilt within one period.
  ASSERT_EQ(marlpad::openText("other.bas", kOther), 2);
  marlpad::runTimers(500);
  EXPECT_EQ(titleOf(0), "other.bas");
  EXPECT_GE(nodeStarting("other()"), 1);
  EXPECT_EQ(nodeStarting("strlen("), -1);

  // Back to the first: rebuilt from its current text.
  marlpad::selectTab(1);
  marlpad::runTimers(500);
  EXPECT_EQ(titleOf(0), "shapes.bas");
  EXPECT_GE(nodeStarting("typed()"), 1);
}

TEST_F(OutlineOfShapes, TheButtonAlwaysRebuilds) {
  IupSetAttribute(marlpad::editorAt(1), "VALUE", "sub fresh()\nend sub\n");
  marlpad::runTimers(1000);
  EXPECT_EQ(nodeStarting("fresh()"), -1);
  press();
  EXPECT_GE(nodeStarting("fresh()"), 1);
  EXPECT_EQ(nodeStarting("strlen("), -1);
}

// A comparison of titles alone would miss both switches here. The timer also has to notice which
// document is active.
TEST_F(OutlinePlugin, TabsWithTheSameTitleRebuildWhenTheActiveDocumentChanges) {
  // a/main.bas and b/main.bas open at once: two tabs titled "main.bas".
  start();
  marlpad::openText("main.bas", kShapes);
  press();
  marlpad::openText("main.bas", kOther);
  marlpad::runTimers(500);
  EXPECT_GE(nodeStarting("other()"), 1);
  EXPECT_EQ(nodeStarting("strlen("), -1);
  marlpad::selectTab(1);
  marlpad::runTimers(500);
  EXPECT_GE(nodeStarting("strlen("), 1);
  EXPECT_EQ(nodeStarting("other()"), -1);
  // Typing in the shown document still does not rebuild.
  IupSetAttribute(marlpad::editorAt(1), "VALUE", "sub fresh()\nend sub\n");
  marlpad::runTimers(1000);
  EXPECT_EQ(nodeStarting("fresh()"), -1);
}

TEST_F(OutlineOfShapes, PositionZeroEmptiesTheViewOnce) {
  marlpad::selectTab(0);
  marlpad::runTimers(500);
  EXPECT_EQ(titles(), std::vector<std::string>{" "});
  marlpad::selectTab(1);
  marlpad::runTimers(500);
  EXPECT_EQ(titleOf(0), "shapes.bas");
  EXPECT_GE(nodeStarting("strlen("), 1);
}

// A document is open, though not active, and that is enough for the press to create the window,
// unlike the case with no document at all.
TEST_F(OutlinePlugin, FirstPressOnTheStartPageShowsAnEmptyTreeThatTheTimerFills) {
  start();
  marlpad::openText("shapes.bas", kShapes);
  marlpad::selectTab(0);
  press();
  ASSERT_NE(outlineDialog(), nullptr);
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 1);
  EXPECT_EQ(titles(), std::vector<std::string>{" "});
  marlpad::selectTab(1);
  marlpad::runTimers(500);
  EXPECT_EQ(titleOf(0), "shapes.bas");
  EXPECT_GE(nodeStarting("strlen("), 1);
}

TEST_F(OutlineOfShapes, HiddenWindowWaitsForThePress) {
  IupDriverClose(outlineDialog());
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 0);
  marlpad::openText("other.bas", kOther);
  marlpad::runTimers(1500);
  EXPECT_EQ(titleOf(0), "shapes.bas");
  press();
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 1);
  EXPECT_EQ(titleOf(0), "other.bas");
}

// An empty text gives the blank root, not one titled "empty.bas".
TEST_F(OutlinePlugin, EmptyDocumentShowsTheRootAlone) {
  start();
  marlpad::openText("empty.bas", "");
  press();
  ASSERT_NE(tree(), nullptr);
  EXPECT_EQ(titles(), std::vector<std::string>{" "});
}

TEST_F(OutlineOfShapes, DetailButtonCyclesModesImagesAndRedraws) {
  const char* const images[] = {"nVK_Outline_p", "nVK_Outline_r", "nVK_Outline_nopr",
                                "nVK_Outline_pr"};
  // The function's title in modes 1, 2, 3, 0: parameters and result shown as the mode says.
  const bool showsParameters[] = {true, false, false, true};
  const bool showsResult[] = {false, true, false, true};
  for (int pressNo = 0; pressNo < 4; ++pressNo) {
    EXPECT_EQ(marlpad::activateElement(detailButton()), IUP_DEFAULT);
    EXPECT_EQ(attr(detailButton(), "IMAGE"), images[pressNo]);
    const int id = nodeStarting("strlen");
    ASSERT_GE(id, 1);
    const std::string title = titleOf(id);
    EXPECT_EQ(title.find('(') != std::string::npos, showsParameters[pressNo]) << title;
    EXPECT_EQ(title.find(" : ") != std::string::npos, showsResult[pressNo]) << title;
    EXPECT_NE(title.find("  ...[7]"), std::string::npos) << title;
  }
}

TEST_F(OutlineOfShapes, DetailButtonRedrawsTheHeldTreeWhileTheViewIsEmpty) {
  marlpad::selectTab(0);
  marlpad::runTimers(500);
  ASSERT_EQ(titles(), std::vector<std::string>{" "});
  marlpad::activateElement(detailButton());
  EXPECT_EQ(titleOf(0), "shapes.bas");
  EXPECT_GE(nodeStarting("strlen("), 1);
}

TEST_F(OutlineOfShapes, DoubleClickMovesTheCaretToTheLineAndFocusesTheEditor) {
  const int id = nodeStarting("drawAll");
  ASSERT_GE(id, 1);
  IupDriverTreeDoubleClick(tree(), id);
  EXPECT_EQ(caret(1), "12,0");
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(1));

  const int vec = nodeStarting("Vec  ...[2]");
  ASSERT_GE(vec, 1);
  IupDriverTreeClick(tree(), vec);  // a single click does not jump
  EXPECT_EQ(caret(1), "12,0");
  IupDriverTreeDoubleClick(tree(), 0);  // nor does the root
  EXPECT_EQ(caret(1), "12,0");
  IupDriverTreeDoubleClick(tree(), vec);
  EXPECT_EQ(caret(1), "1,0");
}

// A double-click while another tab is active (no tick has run yet) moves no caret: a tab of
// another title, and one of the same title (two main.bas of two folders).
// Enter on a row jumps as a double click does, branches too; on the root the tree keeps the key.
TEST_F(OutlineOfShapes, EnterOnATreeRowJumps) {
  const struct {
    const char* node;
    const char* caret;
  } rows[] = {{"drawAll", "12,0"}, {"Vec  ...[2]", "1,0"}, {"strlen", "6,0"}};
  for (const auto& row : rows) {
    IupDriverTreeClick(tree(), nodeStarting(row.node));
    EXPECT_EQ(IupDriverKey(tree(), K_CR), IUP_IGNORE) << row.node;
    EXPECT_EQ(caret(1), row.caret) << row.node;
    EXPECT_EQ(IupGetFocus(), marlpad::editorAt(1));
  }
  IupDriverTreeClick(tree(), 0);
  EXPECT_EQ(IupDriverKey(tree(), K_CR), IUP_DEFAULT);
  EXPECT_EQ(caret(1), "6,0");
}

// Enter in the search box jumps to the node whose name was typed, without the list having
// been opened: the marked node when it has that name, else the first one in the view.
TEST_F(OutlineOfShapes, EnterInTheSearchBoxJumpsToTheTypedName) {
  Ihandle* list = searchList();
  const struct {
    const char* typed;
    const char* node;  // the node then marked
    const char* caret;
  } rows[] = {{"drawall", "drawAll", "12,0"},
              {"  strlen ", "strlen", "6,0"},
              {"buf", "buf", "5,0"},
              {"Length", "Length", "3,0"},  // the declaration comes before the body
              {"vec.length", "Vec.Length", "9,0"}};
  for (const auto& row : rows) {
    IupSetAttribute(list, "VALUE", "");
    IupDriverType(list, row.typed);
    IupDriverKey(list, K_CR);
    EXPECT_EQ(caret(1), row.caret) << row.typed;
    EXPECT_EQ(IupGetInt(tree(), "VALUE"), nodeStarting(row.node)) << row.typed;
  }
  // A name that is no node's: the list is emptied and nothing moves.
  IupDriverType(list, "len");
  IupDriverListDropdown(list, 1);
  IupSetAttribute(list, "VALUE", "");
  IupDriverType(list, "lengthy");
  IupDriverKey(list, K_CR);
  EXPECT_EQ(IupGetInt(list, "COUNT"), 0);
  EXPECT_EQ(caret(1), "9,0");
}

// Escape closes the window as its close box does: hidden, and the button shows it again. In
// the search box Escape only empties the list.
TEST_F(OutlineOfShapes, EscapeClosesTheWindow) {
  Ihandle* list = searchList();
  IupDriverType(list, "len");
  IupDriverListDropdown(list, 1);
  IupDriverKey(list, K_ESC);
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 1);
  EXPECT_EQ(IupGetInt(list, "COUNT"), 0);
  EXPECT_EQ(IupDriverKey(tree(), K_ESC), IUP_IGNORE);
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 0);
  EXPECT_EQ(IupGetInt(marlpad::mainDialog(), "VISIBLE"), 1);
  press();
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 1);
  EXPECT_EQ(IupDriverClose(outlineDialog()), IUP_DEFAULT);  // the close box does the same
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 0);
}

// Every fill leaves the root in the view's first row (GTK can leave a fill scrolled down).
TEST_F(OutlineOfShapes, TheRootShowsAfterEveryFill) {
  EXPECT_EQ(IupDriverTreeTopItem(tree()), 0) << "first fill";
  IupDriverActivate(detailButton());
  EXPECT_EQ(IupDriverTreeTopItem(tree()), 0) << "detail mode";
  marlpad::openText("other.bas", kOther);
  marlpad::runTimers(600);
  ASSERT_EQ(titleOf(0), "other.bas");
  EXPECT_EQ(IupDriverTreeTopItem(tree()), 0) << "the timer's rebuild";
  press();
  EXPECT_EQ(IupDriverTreeTopItem(tree()), 0) << "a later press";
}

// The marked row stays visible with the default background on both drivers. GTK paints a
// colour the user chose over it; Windows shows it.
TEST_F(OutlinePlugin, MarkedRowShowsWithTheDefaultBackground) {
  writeSettings("10,10\r\n400x600\r\n0 0 0\r\n255 255 255\r\n");
  start();
  marlpad::openText("shapes.bas", kShapes);
  press();
  IupDriverTreeClick(tree(), nodeStarting("strlen"));
  EXPECT_EQ(IupDriverTreeMarkShown(tree()), 1);
  EXPECT_EQ(attr(tree(), "BGCOLOR"), "255 255 255");
  marlpad::stopHost();
  writeSettings("10,10\r\n400x600\r\n0 0 0\r\n250 240 200\r\n");
  start();
  marlpad::openText("shapes.bas", kShapes);
  press();
  EXPECT_EQ(attr(tree(), "BGCOLOR"), "250 240 200");
  EXPECT_EQ(IupDriverTreeMarkShown(tree()), playedDriverIs("GTK") ? 0 : 1);
}

TEST_F(OutlinePlugin, NothingJumpsWhileTheOutlineShowsAnotherTab) {
  const struct {
    const char* shown;
    const char* active;
  } kRows[] = {{"shapes.bas", "other.bas"}, {"main.bas", "main.bas"}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.active);
    start();
    marlpad::openText(row.shown, kShapes);
    press();
    marlpad::openText(row.active, kOther);
    const std::string before = caret(2);
    const int id = nodeStarting("drawAll");
    ASSERT_GE(id, 1);
    IupDriverTreeDoubleClick(tree(), id);
    EXPECT_EQ(caret(2), before);
    EXPECT_EQ(caret(1), "0,0");
    marlpad::stopHost();
  }
}

TEST_F(OutlineOfShapes, SearchListsMatchingNamesWithImages) {
  Ihandle* list = searchList();
  ASSERT_NE(list, nullptr);
  IupDriverType(list, "  LEN ");
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 3) << attr(list, "1") << "|" << attr(list, "2");
  std::vector<std::string> items = {attr(list, "1"), attr(list, "2"), attr(list, "3")};
  // In display order: the property's declaration in Vec, strlen, the property's body.
  EXPECT_EQ(items[0], "Length");
  EXPECT_EQ(items[1], "strlen");
  EXPECT_EQ(items[2], "Vec.Length");
  EXPECT_EQ(attr(list, "VALUE"), "Length");
  EXPECT_EQ(attr(list, "IMAGE2"), "nVK_Outline_function");
  EXPECT_EQ(IupGetInt(tree(), "VALUE"), nodeStarting("Length"));
}

TEST_F(OutlineOfShapes, EmptySearchGivesAnEmptyList) {
  IupDriverType(searchList(), "   ");
  IupDriverListDropdown(searchList(), 1);
  EXPECT_EQ(IupGetInt(searchList(), "COUNT"), 0);
}

TEST_F(OutlineOfShapes, ParametersAreNotFound) {
  IupDriverType(searchList(), "c");  // the parameter c of drawAll, s of strlen
  IupDriverListDropdown(searchList(), 1);
  for (int item = 1; item <= IupGetInt(searchList(), "COUNT"); ++item) {
    EXPECT_NE(attr(searchList(), std::to_string(item).c_str()), "c");
  }
}

TEST_F(OutlineOfShapes, MousePickJumpsKeyboardOnlyMarksEnterJumpsEscClears) {
  Ihandle* list = searchList();
  IupDriverType(list, "len");
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 3);

  // Keyboard: an arrow key moves the selection; the node is marked, the caret stays.
  IupDriverKey(list, K_DOWN);
  IupDriverListSelect(list, 2);
  EXPECT_EQ(IupGetInt(tree(), "VALUE"), nodeStarting("strlen"));
  EXPECT_EQ(caret(1), "0,0");

  // Enter while the list is open jumps to the marked node.
  IupSetAttribute(list, "VALUE", "strlen");
  IupDriverKey(list, K_CR);
  EXPECT_EQ(caret(1), "6,0");
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(1));

  // A mouse pick: the left button's release, then the list's selection.
  IupSetAttribute(marlpad::editorAt(1), "CARET", "0");
  IupDriverGlobalButton(IUP_BUTTON1, 1, 5, 5, "  1       ");
  IupDriverGlobalButton(IUP_BUTTON1, 0, 5, 5, "          ");
  IupDriverListSelect(list, 3);
  EXPECT_EQ(caret(1), "9,0");

  // Esc clears the list.
  IupDriverKey(list, K_ESC);
  EXPECT_EQ(IupGetInt(list, "COUNT"), 0);
}

TEST_F(OutlineOfShapes, DropdownClosedByEnterJumpsToTheMarkedNodeAndByEscEmptiesTheList) {
  Ihandle* list = searchList();
  IupDriverType(list, "draw");
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 1);
  ASSERT_EQ(IupGetInt(tree(), "VALUE"), nodeStarting("drawAll"));

  // Enter typed while the list was open (seen by the global key hook), then the list closes.
  IupDriverKey(nullptr, K_CR);
  EXPECT_EQ(caret(1), "0,0") << "the key alone does not jump";
  EXPECT_EQ(IupDriverListDropdown(list, 0), IUP_IGNORE);
  EXPECT_EQ(caret(1), "12,0");
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(1));
  EXPECT_EQ(IupGetInt(list, "COUNT"), 1);

  // Esc, then the list closes: emptied, no jump.
  IupSetAttribute(marlpad::editorAt(1), "CARET", "0");
  IupDriverType(list, "strlen");
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 1);
  IupDriverKey(nullptr, K_ESC);
  EXPECT_EQ(IupDriverListDropdown(list, 0), IUP_DEFAULT);
  EXPECT_EQ(IupGetInt(list, "COUNT"), 0);
  EXPECT_EQ(caret(1), "0,0");

  // Closed after any other input: the list stays, nothing jumps.
  IupDriverType(list, "strlen");
  IupDriverListDropdown(list, 1);
  IupDriverKey(nullptr, 'a');
  EXPECT_EQ(IupDriverListDropdown(list, 0), IUP_DEFAULT);
  EXPECT_EQ(IupGetInt(list, "COUNT"), 1);
  EXPECT_EQ(caret(1), "0,0");
}

TEST_F(OutlineOfShapes, PickByEnterJumpsToThePickedNode) {
  // On GTK the list closes on Enter and reports the item the keyboard had reached only then;
  // on Windows the arrow key picks it before Enter closes the list.
  Ihandle* list = searchList();
  IupDriverType(list, "len");
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 3);
  ASSERT_EQ(IupGetInt(tree(), "VALUE"), nodeStarting("Length"));
  IupDriverListPick(list, 2, 1);
  EXPECT_EQ(IupGetInt(tree(), "VALUE"), nodeStarting("strlen"));
  EXPECT_EQ(caret(1), "6,0");
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(1));

  // A keyboard move after that only marks again.
  IupSetAttribute(marlpad::editorAt(1), "CARET", "0");
  IupDriverType(list, "len");
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 3);
  IupDriverKey(list, K_DOWN);
  IupDriverListSelect(list, 3);
  EXPECT_EQ(IupGetInt(tree(), "VALUE"), nodeStarting("Vec.Length"));
  EXPECT_EQ(caret(1), "0,0");
}

TEST_F(OutlineOfShapes, OnTheWindowsDriverTheListFillsOnlyWhenItDropsDown) {
  SKIP_UNLESS_DRIVER("Win32", "GTK opens no list that was empty when it dropped down");
  Ihandle* list = searchList();
  IupDriverType(list, "len");
  EXPECT_EQ(attr(list, "VALUE"), "len") << "the box keeps every character typed";
  EXPECT_EQ(IupGetInt(list, "COUNT"), 0);
  IupDriverListDropdown(list, 1);
  EXPECT_EQ(IupGetInt(list, "COUNT"), 3);
}

TEST_F(OutlineOfShapes, OnTheGtkDriverTheListIsFilledWhileTyping) {
  SKIP_UNLESS_DRIVER("GTK", "Windows fills the list when it drops down");
  Ihandle* list = searchList();
  IupDriverType(list, "le");
  IupDriverType(list, "len");
  EXPECT_EQ(attr(list, "VALUE"), "len");
  EXPECT_EQ(IupGetInt(list, "COUNT"), 3) << "filled before the list drops down";
  EXPECT_NE(IupDriverListDropdown(list, 1), IUP_IGNORE) << "a list with items opens";
  EXPECT_EQ(IupGetInt(tree(), "VALUE"), nodeStarting("Length"));
  IupDriverListPick(list, 3, 0);  // the mouse: the box gets the text first, then the pick
  EXPECT_EQ(caret(1), "9,0");
  EXPECT_EQ(IupGetInt(list, "COUNT"), 3);
}

// The list picks its image by access and shape, the tree by the kind of node, so the same node can
// have different images in the two places.
TEST_F(OutlinePlugin, SearchListImagesFollowTheAccessOfEachNode) {
  const char* const program =
      "type Box\n"                // 1
      "  private:\n"              // 2
      "    pv as long\n"          // 3
      "    pa(0 to 3) as long\n"  // 4
      "  protected:\n"            // 5
      "    pp as long\n"          // 6
      "end type\n"                // 7
      "dim shared pg as Box\n"    // 8
      "with pg\n"                 // 9
      "end with\n";               // 10
  start();
  marlpad::openText("box.bas", program);
  press();
  Ihandle* list = searchList();
  IupDriverType(list, "p");
  IupDriverListDropdown(list, 1);
  std::vector<std::pair<std::string, std::string>> items;
  for (int item = 1; item <= IupGetInt(list, "COUNT"); ++item) {
    items.emplace_back(attr(list, std::to_string(item).c_str()),
                       orNone(IupGetAttributeId(list, "IMAGE", item)));
  }
  const std::vector<std::pair<std::string, std::string>> want = {
      {"pv", "nVK_Outline_variable_private"},
      {"pa(0 to 3)", "nVK_Outline_variable_array_private"},
      {"pp", "nVK_Outline_variable_protected"},
      {"pg", "nVK_Outline_variable"},
      {"pg", "nVK_Outline_variable"},  // the with block
  };
  EXPECT_EQ(items, want);
  // The tree shows the plain variable image for the fields and the with image for the block.
  EXPECT_EQ(orNone(IupDriverTreeImage(tree(), nodeStarting("pv"))), "nVK_Outline_variable");
  // The line number in the prefix tells the with block from the variable pg, whose title also
  // starts with "pg".
  EXPECT_EQ(orNone(IupDriverTreeImage(tree(), nodeStarting("pg  ...[9]"))), "nVK_Outline_with");
}

TEST_F(OutlineOfShapes, LaterPressWithNoDocumentHidesTheWindow) {
  ASSERT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 1);
  marlpad::closeDocument(1);
  ASSERT_EQ(marlpad::documentCount(), 0);
  EXPECT_EQ(press(), IUP_DEFAULT);
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 0);
  marlpad::openText("other.bas", kOther);
  marlpad::runTimers(1500);
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 0);
  EXPECT_EQ(titleOf(0), "shapes.bas") << "hidden: no rebuild";
  press();
  EXPECT_EQ(IupGetInt(outlineDialog(), "VISIBLE"), 1);
  EXPECT_EQ(titleOf(0), "other.bas");
}

// A toolkit callback is a plain function with no user data, so the count lives outside the test
// and must be set to zero before the part that is measured.
int hostKeys = 0;
int hostKeyPress(int, int) {
  ++hostKeys;
  return IUP_DEFAULT;
}

TEST_F(OutlinePlugin, TheHostsGlobalKeyCallbackStillRuns) {
  start();
  // Set after the plug-in is loaded but before the first press, so the callback that opening the
  // window finds is this one, and it must be called on from the outline's own hook.
  IupSetFunction("GLOBALKEYPRESS_CB", frame::asCallback(hostKeyPress));
  marlpad::openText("shapes.bas", kShapes);
  press();
  hostKeys = 0;
  IupDriverKey(searchList(), 'a');
  EXPECT_EQ(hostKeys, 2) << "pressed and released";
}

int hostButtons = 0;
// Counts releases of the left button only, so one click, a press and a release, adds one.
int hostButton(int button, int pressed, int, int, char*) {
  hostButtons += button == IUP_BUTTON1 && pressed == 0;
  return IUP_DEFAULT;
}

TEST_F(OutlinePlugin, TheHostsGlobalButtonCallbackStillRuns) {
  start();
  IupSetFunction("GLOBALBUTTON_CB", frame::asCallback(hostButton));
  marlpad::openText("shapes.bas", kShapes);
  press();
  hostButtons = 0;
  IupDriverGlobalButton(IUP_BUTTON1, 1, 5, 5, "  1       ");
  IupDriverGlobalButton(IUP_BUTTON1, 0, 5, 5, "          ");
  EXPECT_EQ(hostButtons, 1);
  // Ours ran first: the release counts as a mouse pick.
  Ihandle* list = searchList();
  IupDriverType(list, "len");
  IupDriverListDropdown(list, 1);
  // The release comes after the list has dropped down, as in a real click on an item, and makes
  // the selection that follows a mouse pick that jumps.
  IupDriverGlobalButton(IUP_BUTTON1, 0, 5, 5, "          ");
  IupDriverListSelect(list, 2);
  EXPECT_EQ(caret(1), "6,0");
  // One release from the first click and one from the pick.
  EXPECT_EQ(hostButtons, 2);
}

TEST_F(OutlineOfShapes, EnterOnAnArrayJumpsToo) {
  Ihandle* list = searchList();
  IupDriverType(list, "buf");
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 1);
  EXPECT_EQ(attr(list, "VALUE"), "buf(0 to 9)");
  IupDriverKey(list, K_CR);
  EXPECT_EQ(caret(1), "5,0");
  EXPECT_EQ(IupGetInt(list, "COUNT"), 1) << "a jump leaves the list as it is";
}

TEST_F(OutlineOfShapes, EnterOnTextThatNamesAnotherNodeClearsTheList) {
  Ihandle* list = searchList();
  IupDriverType(list, "len");
  IupDriverListDropdown(list, 1);
  IupSetAttribute(list, "VALUE", "nothing");
  IupDriverKey(list, K_CR);
  EXPECT_EQ(IupGetInt(list, "COUNT"), 0);
  EXPECT_EQ(caret(1), "0,0");
}

TEST_F(OutlinePlugin, SearchListsTheFirstMatchesAndEnterFindsAnyOther) {
  std::string program;
  for (int i = 1; i <= 30010; ++i)
    program += "dim shared v" + std::to_string(i) + " as long\n";
  start();
  marlpad::openText("many.bas", program);
  press();
  // 30,010 rows side by side are shown as 31 groups, each with its row that is not filled yet.
  ASSERT_EQ(IupGetInt(tree(), "COUNT"), 1 + 31 * 2);
  EXPECT_EQ(titleOf(1), "1-1000");
  EXPECT_EQ(titleOf(61), "30001-30010");
  Ihandle* list = searchList();
  IupDriverType(list, "v");
  IupDriverListDropdown(list, 1);
  // The first 300 matches in the view's order, then a row that says more names match.
  ASSERT_EQ(IupGetInt(list, "COUNT"), 301);
  EXPECT_EQ(attr(list, "1"), "v1");
  EXPECT_EQ(attr(list, "300"), "v300");
  EXPECT_EQ(attr(list, "301").rfind("... more names match", 0), 0u) << attr(list, "301");
  EXPECT_EQ(IupGetAttributeId(list, "IMAGE", 301), nullptr);
  // Picking that row goes nowhere and marks nothing new.
  const int marked = IupGetInt(tree(), "VALUE");
  IupDriverListPick(list, 301, 0);
  EXPECT_EQ(IupGetInt(tree(), "VALUE"), marked);
  EXPECT_EQ(caret(1), "0,0");
  // The last listed item still maps to its node.
  IupSetAttribute(list, "REMOVEITEM", "ALL");
  IupDriverType(list, "v");
  IupDriverListDropdown(list, 1);
  IupDriverListPick(list, 300, 0);
  EXPECT_EQ(titleOf(IupGetInt(tree(), "VALUE")), "v300 : long  ...[300]");
  EXPECT_EQ(caret(1), "299,0");
  // A name in the box is found by Enter among all nodes, not only the listed ones, in a group the
  // lookup fills and opens.
  IupDriverType(list, "v");
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 301);
  IupSetAttribute(list, "VALUE", "v30000");
  IupDriverKey(list, K_CR);
  const int hit = IupGetInt(tree(), "VALUE");
  EXPECT_EQ(titleOf(hit), "v30000 : long  ...[30000]");
  EXPECT_EQ(titleOf(IupGetIntId(tree(), "PARENT", hit)), "29001-30000");
  EXPECT_EQ(attr(tree(), ("STATE" + std::to_string(IupGetIntId(tree(), "PARENT", hit))).c_str()),
            "EXPANDED");
  EXPECT_EQ(caret(1), "29999,0");
}

TEST_F(OutlinePlugin, DeeplyNestedBlocksFillWithoutRecursion) {
  constexpr int kDepth = 100000;
  std::string program;
  program.reserve(kDepth * 6);
  for (int i = 0; i < kDepth; ++i)
    program += "scope\n";
  start();
  marlpad::openText("deep.bas", program);
  press();
  ASSERT_NE(tree(), nullptr);
  // Too many rows to show whole: the outermost scope, closed, with its row not filled yet.
  ASSERT_EQ(IupGetInt(tree(), "COUNT"), 3);
  EXPECT_EQ(titleOf(1), "  ...[1]");
  EXPECT_EQ(attr(tree(), "STATE1"), "COLLAPSED");
  // Each opening fills one level.
  for (int id = 1; id <= 3; ++id)
    EXPECT_EQ(IupDriverTreeToggle(tree(), id), IUP_DEFAULT);
  ASSERT_EQ(IupGetInt(tree(), "COUNT"), 6);  // and the innermost one's row not filled yet
  EXPECT_EQ(IupGetIntId(tree(), "DEPTH", 4), 4);
  EXPECT_EQ(titleOf(4), "  ...[4]");
}

// A 5 MB document: 22,788 units of 13 lines (outline_documents.h); unit n has counter<n> on line
// 13n + 1, Point<n> (fields x, y) on 13n + 2, area<n> (local r) on 13n + 6 and Colour<n> (Red<n>,
// Green<n>) on 13n + 10. Its 91,152 rows under the root are shown as 92 groups, none filled.
class OutlineFiveMegabytes : public OutlinePlugin {
 protected:
  void SetUp() override {
    OutlinePlugin::SetUp();
    start();
    static const std::string text = marlpad::testing::outlineDocument(5u << 20, &units_);
    ASSERT_EQ(units_, 22788);
    marlpad::openText("big.bas", text);
    press();
    ASSERT_NE(tree(), nullptr);
  }
  static std::string line(int unit, int offset) { return std::to_string(13 * unit + offset); }
  // Types text in the search box, drops the list down and picks item `item` with the mouse.
  static void pickByMouse(const char* text, int item) {
    IupDriverType(searchList(), text);
    IupDriverListDropdown(searchList(), 1);
    IupDriverGlobalButton(IUP_BUTTON1, 1, 5, 5, "  1       ");
    IupDriverListPick(searchList(), item, 0);
  }
  static inline int units_ = 0;
};

TEST_F(OutlineFiveMegabytes, ShowsGroupsOfTheRootLevelAtOnce) {
  EXPECT_EQ(IupGetInt(tree(), "COUNT"), 1 + 92 * 2);
  EXPECT_EQ(titleOf(0), "big.bas");
  EXPECT_EQ(attr(tree(), "STATE0"), "EXPANDED");
  EXPECT_EQ(titleOf(1), "1-1000");
  EXPECT_EQ(attr(tree(), "STATE1"), "COLLAPSED");
  EXPECT_EQ(titleOf(183), "91001-91152");
  // Opening a group fills it with its thousand rows, in order, with titles and images.
  EXPECT_EQ(IupDriverTreeToggle(tree(), 183), IUP_DEFAULT);
  EXPECT_EQ(attr(tree(), "STATE183"), "EXPANDED");
  EXPECT_EQ(titleOf(184), "counter22750 : long  ...[" + line(22750, 1) + "]");
  EXPECT_EQ(orNone(IupDriverTreeImage(tree(), 184)), "nVK_Outline_variable");
  EXPECT_EQ(titleOf(185), "Point22750  ...[" + line(22750, 2) + "]");
  EXPECT_EQ(attr(tree(), "STATE185"), "COLLAPSED");
  EXPECT_EQ(orNone(IupDriverTreeImageExpanded(tree(), 185)), "nVK_Outline_struct");
  // 38 units of four rows, three of them branches with a row not filled yet, in place of the
  // group's own not-filled row.
  EXPECT_EQ(IupGetInt(tree(), "COUNT"), 185 + 152 + 114 - 1);
  // Closing and opening again keeps what was filled.
  EXPECT_EQ(IupDriverTreeToggle(tree(), 183), IUP_DEFAULT);
  EXPECT_EQ(IupDriverTreeToggle(tree(), 183), IUP_DEFAULT);
  EXPECT_EQ(IupGetInt(tree(), "COUNT"), 185 + 152 + 114 - 1);
}

TEST_F(OutlineFiveMegabytes, SearchFindsNodesInBranchesNotFilledAndAPickJumps) {
  // A field inside a type of the last group: the list finds it before anything was filled.
  pickByMouse("y", 1);
  ASSERT_EQ(IupGetInt(searchList(), "COUNT"), 301) << "300 of the 22,788 matches and a last row";
  EXPECT_EQ(caret(1), "3,0") << "the first unit's field y, on line 4";
  IupSetAttribute(searchList(), "REMOVEITEM", "ALL");
  pickByMouse("Green22787", 1);
  ASSERT_EQ(IupGetInt(searchList(), "COUNT"), 1);
  const int hit = IupGetInt(tree(), "VALUE");
  EXPECT_EQ(titleOf(hit), "Green22787  ...[" + line(22787, 12) + "]");
  EXPECT_EQ(caret(1), std::to_string(13 * 22787 + 11) + ",0");
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(1));
  // Everything above the hit is open: its enumeration and the enumeration's group.
  const int colour = IupGetIntId(tree(), "PARENT", hit);
  EXPECT_EQ(titleOf(colour), "Colour22787  ...[" + line(22787, 10) + "]");
  EXPECT_EQ(attr(tree(), ("STATE" + std::to_string(colour)).c_str()), "EXPANDED");
  const int group = IupGetIntId(tree(), "PARENT", colour);
  EXPECT_EQ(titleOf(group), "91001-91152");
  EXPECT_EQ(attr(tree(), ("STATE" + std::to_string(group)).c_str()), "EXPANDED");
  // The row is now in the tree: a double click on it jumps too.
  IupSetAttribute(marlpad::editorAt(1), "CARET", "0");
  IupDriverTreeDoubleClick(tree(), hit);
  EXPECT_EQ(caret(1), std::to_string(13 * 22787 + 11) + ",0");
}

// What the list control pays for its rows stays that of a few hundred rows however many of the
// document's 205,092 names match a letter typed (22,788 here): GTK's drop-down pays a walk over
// its rows for each row added, so a list of every match kept it busy for minutes.
TEST_F(OutlineFiveMegabytes, TypingALetterAddsAFewHundredRowsToTheSearchList) {
  Ihandle* list = searchList();
  const unsigned long long before = IupDriverListItemSteps(list);
  IupDriverType(list, "g");
  IupDriverListDropdown(list, 1);
  EXPECT_EQ(IupGetInt(list, "COUNT"), 301);
  const unsigned long long steps = IupDriverListItemSteps(list) - before;
  EXPECT_GE(steps, 301u);
  EXPECT_LE(steps, 300'000u) << "a list of all 22,788 matches costs about 780 million on GTK";
  // A second letter refills it at the same cost.
  const unsigned long long again = IupDriverListItemSteps(list);
  IupDriverType(list, "gr");
  IupDriverListDropdown(list, 1);
  EXPECT_LE(IupDriverListItemSteps(list) - again, 300'000u);
  EXPECT_EQ(attr(list, "1"), "Green0");
}

TEST_F(OutlineFiveMegabytes, KeyboardMovesMarkAndEnterJumpsToNodesNotFilled) {
  Ihandle* list = searchList();
  IupDriverType(list, "red1234");  // Red1234, Red12340 .. Red12349
  IupDriverListDropdown(list, 1);
  ASSERT_EQ(IupGetInt(list, "COUNT"), 11);
  EXPECT_EQ(attr(list, "1"), "Red1234");
  EXPECT_EQ(titleOf(IupGetInt(tree(), "VALUE")), "Red1234  ...[" + line(1234, 11) + "]");
  IupDriverKey(list, K_DOWN);
  IupDriverListSelect(list, 2);
  EXPECT_EQ(titleOf(IupGetInt(tree(), "VALUE")), "Red12340  ...[" + line(12340, 11) + "]");
  EXPECT_EQ(caret(1), "0,0") << "a keyboard move only marks";
  IupSetAttribute(list, "VALUE", "Red12340");
  IupDriverKey(list, K_CR);
  EXPECT_EQ(caret(1), std::to_string(13 * 12340 + 10) + ",0");
}

TEST_F(OutlineFiveMegabytes, EveryDetailModeTitlesRowsFilledLater) {
  const std::string at = "  ...[" + line(22000, 6) + "]";
  const std::string counterAt = "  ...[" + line(22000, 1) + "]";
  // By mode: area22000 and counter22000 in the same group.
  const std::vector<std::pair<std::string, std::string>> titles = {
      {"area22000(s as single) : single" + at, "counter22000 : long" + counterAt},
      {"area22000(s as single)" + at, "counter22000" + counterAt},
      {"area22000 : single" + at, "counter22000 : long" + counterAt},
      {"area22000" + at, "counter22000" + counterAt},
  };
  for (int presses = 1; presses <= 4; ++presses) {
    marlpad::activateElement(detailButton());
    const int mode = presses % 4;
    SCOPED_TRACE("mode " + std::to_string(mode));
    ASSERT_EQ(IupGetInt(tree(), "COUNT"), 1 + 92 * 2) << "each mode refills the view";
    pickByMouse("area22000", 1);
    EXPECT_EQ(titleOf(IupGetInt(tree(), "VALUE")), titles[std::size_t(mode)].first);
    EXPECT_EQ(titleOf(nodeStarting("counter22000")), titles[std::size_t(mode)].second);
    EXPECT_EQ(caret(1), std::to_string(13 * 22000 + 5) + ",0");
    IupSetAttribute(searchList(), "REMOVEITEM", "ALL");
  }
}

}  // namespace
