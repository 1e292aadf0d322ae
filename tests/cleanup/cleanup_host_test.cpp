// cleanup_host_test.cpp: the three clean-up plug-ins loaded by the host stand-in from plugins/:
// one edit-extension submenu with their items in load order, each command on a selection and on
// a whole document as one undo step, the gates, and the refused installations.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <iup_driver.h>

#include <cstring>
#include <string>
#include <vector>

#include "entry_points.h"
#include "host.h"
#include "host_fields.h"
#include "host_test_support.h"

namespace {

using Titles = std::vector<std::string>;

// The order here does not decide the menu: the files load by name, so join comes first, then
// squeeze, then strip.
const std::vector<std::string> kPlugins = {"plug_squeeze_blanks", "plug_join_lines",
                                           "plug_strip_trail"};

// "(null)" marks an attribute without a value. The result is a copy, so a value read before a
// command can be compared with the one read after it.
std::string valueOf(Ihandle* element, const char* name) {
  const char* value = IupGetAttribute(element, name);
  return value == nullptr ? "(null)" : value;
}

// The children of the edit menu titled "Edit extensions".
std::vector<Ihandle*> extensionSubmenus() {
  std::vector<Ihandle*> found;
  // The loop goes on after a match, so a second submenu of the same title would show up as a count
  // of 2. IupGetChild returns null past the last child, which ends it.
  for (int index = 0; Ihandle* child = IupGetChild(marlpad::editMenu(), index); ++index) {
    if (valueOf(child, "TITLE") == "Edit extensions") found.push_back(child);
  }
  return found;
}

// Expects the menu, not the submenu element: an IUP submenu holds its menu as child 0, hence the
// IupGetChild(submenus[0], 0) in the callers.
Titles titlesOf(Ihandle* menu) {
  Titles titles;
  for (int index = 0; Ihandle* child = IupGetChild(menu, index); ++index) {
    titles.push_back(valueOf(child, "TITLE"));
  }
  return titles;
}

class CleanupInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(marlpad::startHost(dir_.path(), &error)) << error;
  }
  void TearDown() override { marlpad::stopHost(); }

  // The item's ACTION, as a click runs it.
  static int run(const char* caption) {
    Ihandle* item = marlpad::findMenuItem(caption);
    EXPECT_NE(item, nullptr) << caption;
    return item == nullptr ? IUP_IGNORE : marlpad::activateElement(item);
  }

  // INITPLUGINPROC of a loaded plug-in, through the loader as the host finds it.
  static frame::InitPluginProc entryPoint(const std::string& target, void** module) {
    *module = dlopen(marlpad::testing::pluginPath(target).c_str(), RTLD_NOW | RTLD_NOLOAD);
    // A null result means that the module is not loaded or does not export the name; RTLD_NOLOAD
    // keeps this from loading it anew. A module that was found carries an extra reference, which
    // the caller gives back with dlclose.
    if (*module == nullptr) return nullptr;
    return reinterpret_cast<frame::InitPluginProc>(dlsym(*module, "INITPLUGINPROC"));
  }

  marlpad::testing::TestHostDir dir_{kPlugins};
};

TEST_F(CleanupInHost, OneSubmenuWithTheItemsInLoadOrder) {
  for (const marlpad::LoadedPlugin& plugin : marlpad::loadedPlugins()) {
    EXPECT_TRUE(plugin.hasInit) << plugin.name;
    EXPECT_EQ(plugin.initResult, 1) << plugin.name;
  }
  ASSERT_EQ(marlpad::loadedPlugins().size(), 3u);
  std::vector<Ihandle*> submenus = extensionSubmenus();
  ASSERT_EQ(submenus.size(), 1u);
  EXPECT_EQ(IupGetChildPos(marlpad::editMenu(), submenus[0]),
            IupGetChildCount(marlpad::editMenu()) - 1);
  EXPECT_EQ(titlesOf(IupGetChild(submenus[0], 0)),
            (Titles{"Join lines", "Squeeze blank lines", "Strip trailing blanks"}));
}

struct CommandCase {
  const char* caption;
  const char* original;
  const char* whole;      // the document after the command with nothing selected
  const char* selection;  // "start:end" to select
  const char* selected;   // the document after the command on that selection
};

// Selection offsets count CR and LF as one character each and exclude the end. In the first row
// 1:7 covers three of the four CR LF pairs: they collapse to two, the blank line at the start of
// the piece goes as well, and the one pair left joins the untouched fourth, so two remain. In the
// second row 0:4 covers x, CR, LF and y, so the later breaks stay.
const CommandCase kCommands[] = {
    {"Squeeze blank lines", "x\r\n\r\n\r\n\r\ny\n\n\n\nz\n\n", "x\r\n\r\ny\n\nz\n", "1:7",
     "x\r\n\r\ny\n\n\n\nz\n\n"},
    {"Join lines", "x\r\ny\nz\r\r\n", "xyz", "0:4", "xy\nz\r\r\n"},
    {"Strip trailing blanks", "x  \r\ny\t\t\nz  ", "x\r\ny\nz", "0:5", "x\r\ny\t\t\nz  "},
};

TEST_F(CleanupInHost, EachCommandOnTheWholeDocumentIsOneUndoStep) {
  for (const CommandCase& command : kCommands) {
    int position = marlpad::openText("doc.bas", command.original);
    Ihandle* editor = marlpad::editorAt(position);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(run(command.caption), IUP_DEFAULT);
    EXPECT_EQ(marlpad::documentText(position), command.whole) << command.caption;
    EXPECT_EQ(valueOf(editor, "ISCHANGES"), "YES") << command.caption;
    // One UNDO has to bring back the original bytes; a command that edited in several undo steps
    // would leave a half-way text here.
    IupSetAttribute(editor, "UNDO", "YES");
    EXPECT_EQ(marlpad::documentText(position), command.original) << command.caption;
  }
}

TEST_F(CleanupInHost, EachCommandOnASelectionIsOneUndoStep) {
  for (const CommandCase& command : kCommands) {
    int position = marlpad::openText("doc.bas", command.original);
    Ihandle* editor = marlpad::editorAt(position);
    IupSetAttribute(editor, "SELECTIONPOS", command.selection);
    EXPECT_EQ(run(command.caption), IUP_DEFAULT);
    EXPECT_EQ(marlpad::documentText(position), command.selected) << command.caption;
    EXPECT_EQ(valueOf(editor, "ISCHANGES"), "YES") << command.caption;
    IupSetAttribute(editor, "UNDO", "YES");
    EXPECT_EQ(marlpad::documentText(position), command.original) << command.caption;
  }
}

// A selection that starts or ends between the CR and the LF of a pair takes the whole pair, as
// the line end the editor shows: no lone CR or LF is left behind. One undo step still restores
// the document. "a\r\nb\r\nc" holds pairs at 1-2 and 4-5.
TEST_F(CleanupInHost, JoinLinesTakesACrLfPairSplitByTheSelectionWhole) {
  const std::string original = "a\r\nb\r\nc";
  const struct {
    const char* selection;
    const char* joined;
  } kCases[] = {
      {"2:4", "ab\r\nc"},         // starts on the LF of a pair
      {"0:2", "ab\r\nc"},         // ends between CR and LF
      {"5:7", "a\r\nbc"},         // starts on the last pair's LF, runs to the end
      {"2:5", "abc"},             // both edges inside pairs
      {"1:2", "ab\r\nc"},         // the CR alone
      {"2:3", "ab\r\nc"},         // the LF alone
      {"1:3", "ab\r\nc"},         // a whole pair, as before
      {"3:4", original.c_str()},  // no line end in it: nothing to join
  };
  for (const auto& row : kCases) {
    int position = marlpad::openText("doc.bas", original);
    Ihandle* editor = marlpad::editorAt(position);
    IupSetAttribute(editor, "SELECTIONPOS", row.selection);
    EXPECT_EQ(run("Join lines"), IUP_DEFAULT);
    EXPECT_EQ(marlpad::documentText(position), row.joined) << row.selection;
    IupSetAttribute(editor, "UNDO", "YES");
    EXPECT_EQ(marlpad::documentText(position), original) << row.selection;
  }
}

TEST_F(CleanupInHost, CommandsOnlyTouchTheActiveDocument) {
  int first = marlpad::openText("one.bas", "a  \n\n\n\nb");
  int second = marlpad::openText("two.bas", "c  \n\n\n\nd");
  // Records whatever value an untouched editor gives instead of assuming one. Were it already YES,
  // the comparison at the end would prove nothing.
  const std::string unmarked = valueOf(marlpad::editorAt(second), "ISCHANGES");
  ASSERT_NE(unmarked, "YES");
  // The second document was opened last, so going back to the first tells the active document
  // apart from the newest one.
  marlpad::selectTab(first);
  run("Strip trailing blanks");
  EXPECT_EQ(marlpad::documentText(first), "a\n\n\n\nb");
  EXPECT_EQ(marlpad::documentText(second), "c  \n\n\n\nd");
  EXPECT_EQ(valueOf(marlpad::editorAt(second), "ISCHANGES"), unmarked);
}

TEST_F(CleanupInHost, NothingHappensWithoutADocument) {
  for (const CommandCase& command : kCommands) {
    EXPECT_EQ(run(command.caption), IUP_DEFAULT) << command.caption;
  }
  // IUP puts an attribute set on a null handle into its global environment, so a command that went
  // on without an editor would leave traces there.
  EXPECT_EQ(IupGetGlobal("SELECTIONPOS"), nullptr);
  EXPECT_EQ(IupGetGlobal("ISCHANGES"), nullptr);
  // With a document open but the start page active, the document stays as it is.
  int position = marlpad::openText("doc.bas", "x  \n\n\n\ny");
  const std::string unmarked = valueOf(marlpad::editorAt(position), "ISCHANGES");
  ASSERT_NE(unmarked, "YES");
  marlpad::selectTab(0);
  for (const CommandCase& command : kCommands) {
    EXPECT_EQ(run(command.caption), IUP_DEFAULT) << command.caption;
  }
  EXPECT_EQ(marlpad::documentText(position), "x  \n\n\n\ny");
  EXPECT_EQ(valueOf(marlpad::editorAt(position), "ISCHANGES"), unmarked);
  EXPECT_EQ(IupGetGlobal("SELECTIONPOS"), nullptr);
}

TEST_F(CleanupInHost, AnEmptyDocumentStaysUnchangedAndUnmarked) {
  int position = marlpad::openText("empty.bas", "");
  const std::string unmarked = valueOf(marlpad::editorAt(position), "ISCHANGES");
  ASSERT_NE(unmarked, "YES");
  for (const CommandCase& command : kCommands)
    run(command.caption);
  EXPECT_EQ(marlpad::documentText(position), "");
  EXPECT_EQ(valueOf(marlpad::editorAt(position), "ISCHANGES"), unmarked);
  // UNDO reads as NO when there is nothing to undo, so this also rules out an undo step that
  // changes nothing.
  EXPECT_EQ(valueOf(marlpad::editorAt(position), "UNDO"), "NO");
}

TEST_F(CleanupInHost, ASecondInstallationReusesTheSubmenu) {
  void* module = nullptr;
  frame::InitPluginProc init = entryPoint("plug_join_lines", &module);
  ASSERT_NE(init, nullptr);
  // The host has already installed this plug-in once. The second call succeeds too and appends
  // another "Join lines" item to the submenu that is already there.
  EXPECT_EQ(init(marlpad::hostRecord(), 0, 0, 0), 1);
  std::vector<Ihandle*> submenus = extensionSubmenus();
  ASSERT_EQ(submenus.size(), 1u);
  EXPECT_EQ(titlesOf(IupGetChild(submenus[0], 0)),
            (Titles{"Join lines", "Squeeze blank lines", "Strip trailing blanks", "Join lines"}));
  dlclose(module);
}

TEST_F(CleanupInHost, RefusedInstallationsGiveZeroAndCreateNothing) {
  // A copy of the host's record with one field spoiled, so the host's own stays intact.
  std::vector<unsigned char> copy(frame::kHostRecordSize);
  std::memcpy(copy.data(), marlpad::hostRecord(), copy.size());
  auto* spoiled = reinterpret_cast<frame::HostRecord*>(copy.data());
  Ihandle* loose = IupItem("loose", nullptr);  // an item with no parents
  struct Row {
    const char* what;
    frame::HostRecord* record;
    Ihandle* anchor;
  };
  const Row rows[] = {
      {"null record", nullptr, nullptr},
      {"null menu anchor", spoiled, nullptr},
      {"anchor outside the menus", spoiled, loose},
  };
  for (const std::string& target : kPlugins) {
    void* module = nullptr;
    frame::InitPluginProc init = entryPoint(target, &module);
    ASSERT_NE(init, nullptr) << target;
    for (const Row& row : rows) {
      // The rows share one buffer, so the anchor is written anew for each. The null-record row
      // does not pass the buffer, so its anchor has no effect.
      frame::setHostHandle(spoiled, frame::HostField::menuAnchorItem, row.anchor);
      // Counting the driver's elements also catches those that a refused call created but left
      // unattached, which the menu checks after the loops would miss.
      int before = IupDriverElementCount();
      EXPECT_EQ(init(row.record, 0, 0, 0), 0) << target << ": " << row.what;
      EXPECT_EQ(IupDriverElementCount(), before) << target << ": " << row.what;
    }
    dlclose(module);
  }
  EXPECT_EQ(extensionSubmenus().size(), 1u);
  EXPECT_EQ(IupGetChildCount(IupGetChild(extensionSubmenus()[0], 0)), 3);
  // The item has no parent whose destruction would take it along, so the test destroys it.
  IupDestroy(loose);
}

// Another load order (file names decide it) gives another item order.
TEST(CleanupLoadOrder, ItemsFollowTheFileNames) {
  // The fixture names the files after the plug-ins, so this test builds its own folder. The
  // prefixes a_, b_ and c_ reverse the order that the usual names give.
  marlpad::testing::TestHostDir dir;
  dir.addPlugin("plug_strip_trail", "a_strip.so");
  dir.addPlugin("plug_squeeze_blanks", "b_squeeze.so");
  dir.addPlugin("plug_join_lines", "c_join.so");
  ASSERT_TRUE(marlpad::startHost(dir.path()));
  std::vector<Ihandle*> submenus = extensionSubmenus();
  ASSERT_EQ(submenus.size(), 1u);
  EXPECT_EQ(titlesOf(IupGetChild(submenus[0], 0)),
            (Titles{"Strip trailing blanks", "Squeeze blank lines", "Join lines"}));
  marlpad::stopHost();
}

}  // namespace
