// install_test.cpp: captions, the three installation procedures, documentsOpen and the active
// editor, on a hand-built host window in the toolkit stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hand_built_host.h"

namespace {

using Titles = std::vector<std::string>;

// Has the same body as otherAction on purpose: the two differ only in address, so a test can tell
// which callback an element was given by comparing the stored ACTION pointer. The tests never
// press anything, so neither is called.
int noAction(Ihandle*) {
  return IUP_DEFAULT;
}
int otherAction(Ihandle*) {
  return IUP_DEFAULT;
}

// The key alone does not pick a caption: the lookup joins it with the language group held in the
// record. A missing key and a null key both give null, while captionOrEmpty turns the missing case
// into an empty string for callers that need text.
TEST(Captions, LookupByKeyInTheLanguageGroup) {
  HandBuiltHost host;
  EXPECT_STREQ(frame::lookupCaption("plug_extedit"), "Edit extensions");
  EXPECT_EQ(frame::lookupCaption("plug_missing"), nullptr);
  EXPECT_STREQ(frame::captionOrEmpty("plug_missing"), "");
  EXPECT_EQ(frame::lookupCaption(nullptr), nullptr);
  // Another group holds other texts.
  IupConfigSetVariableStr(host.captions, "deutsch", "plug_extedit", "Erweiterungen");
  // Only the record's group changes here, not the configuration. The same key must now give the
  // other text, so a lookup may not hold on to the group or the answer of an earlier call.
  frame::setLanguageGroup(host.record, "deutsch");
  EXPECT_STREQ(frame::lookupCaption("plug_extedit"), "Erweiterungen");
}

TEST(Captions, NamesTooLongForTheConfigurationAreMissing) {
  HandBuiltHost host;
  std::string group(50, 'g');
  // Group and key share one limit, with one character set aside between them. A group of 50 leaves
  // kCaptionNameLimit - 51 for the key, so both together have kCaptionNameLimit - 1 characters,
  // the longest pair that is found. One more "k" reaches the limit and must read as missing.
  std::string fits(frame::kCaptionNameLimit - group.size() - 1, 'k');
  IupConfigSetVariableStr(host.captions, group.c_str(), fits.c_str(), "fits");
  // The longer name is written as well, so the null expected for it below is not simply the answer
  // for a key that nobody set.
  IupConfigSetVariableStr(host.captions, group.c_str(), (fits + "k").c_str(), "too long");
  frame::setLanguageGroup(host.record, group.c_str());
  EXPECT_STREQ(frame::lookupCaption(fits.c_str()), "fits");
  EXPECT_EQ(frame::lookupCaption((fits + "k").c_str()), nullptr);
}

TEST(Captions, NoRecordOrConfigurationMeansNoCaption) {
  HandBuiltHost host;
  // Cuts only the record's route to the configuration; host.captions still holds it. The null
  // record comes second, as a separate case with the same answer.
  frame::setHostHandle(host.record, frame::HostField::pluginCaptions, nullptr);
  EXPECT_EQ(frame::lookupCaption("plug_extedit"), nullptr);
  frame::hostRecord = nullptr;
  EXPECT_EQ(frame::lookupCaption("plug_extedit"), nullptr);
}

TEST(Captions, HostCaptionsTakeTheSameGroupAndGuard) {
  HandBuiltHost host;
  Ihandle* hostCaptions = IupConfig();
  IupConfigSetVariableStr(hostCaptions, "english", "optionbtnok", "OK");
  // The same key is in both configurations with different texts, so a lookup that reads the wrong
  // one shows up as a wrong string and not just as null.
  IupConfigSetVariableStr(hostCaptions, "english", "plug_extedit", "host's own");
  EXPECT_EQ(frame::lookupHostCaption("optionbtnok"), nullptr) << "no host captions yet";
  frame::setHostHandle(host.record, frame::HostField::hostCaptions, hostCaptions);
  EXPECT_STREQ(frame::lookupHostCaption("optionbtnok"), "OK");
  EXPECT_STREQ(frame::lookupHostCaption("plug_extedit"), "host's own");
  EXPECT_STREQ(frame::lookupCaption("plug_extedit"), "Edit extensions") << "two configurations";
  EXPECT_EQ(frame::lookupCaption("optionbtnok"), nullptr);
  // "english" has 7 characters, so group and key together have exactly kCaptionNameLimit
  // characters, the first total that is refused.
  std::string tooLong(frame::kCaptionNameLimit - std::strlen("english"), 'k');
  IupConfigSetVariableStr(hostCaptions, "english", tooLong.c_str(), "too long");
  EXPECT_EQ(frame::lookupHostCaption(tooLong.c_str()), nullptr);
  EXPECT_EQ(frame::lookupHostCaption(nullptr), nullptr);
  // The test made this configuration and put it in no dialog, so it destroys it itself. The record
  // still holds the handle, so no host caption may be looked up after this.
  IupDestroy(hostCaptions);
}

TEST(Captions, LabelsHoldACopyOfTheCaption) {
  HandBuiltHost host;
  Ihandle* label = frame::makeLabel("plug_extedit");
  Ihandle* missing = frame::makeLabel("plug_missing");
  // Changed only after both labels exist: a label that kept the configuration's pointer instead of
  // a copy could not still show the old text below.
  host.setCaption("plug_extedit", "changed later");
  EXPECT_STREQ(IupGetClassName(label), "label");
  EXPECT_STREQ(IupGetAttribute(label, "TITLE"), "Edit extensions");
  // A label for a missing caption is still created, but its title stays unset.
  EXPECT_EQ(IupGetAttribute(missing, "TITLE"), nullptr);
  IupDestroy(label);
  IupDestroy(missing);
}

TEST(ExtensionItem, FirstCreatesTheSubmenuLaterOnesReuseIt) {
  HandBuiltHost host;
  Ihandle* first = frame::installExtensionItem("plug_dupblanklines", noAction);
  Ihandle* second = frame::installExtensionItem("plug_cuteof", otherAction);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(HandBuiltHost::titles(host.editMenu), (Titles{"Undo", "-", "Edit extensions"}));
  // Undo is child 0 and the separator child 1, so the submenu appended by the first call is child
  // 2. The second call finds it by its title and adds no other.
  Ihandle* submenu = IupGetChild(host.editMenu, 2);
  EXPECT_STREQ(IupGetClassName(submenu), "submenu");
  // A submenu element holds its menu as its child, so the installed items sit one level further
  // down, in this inner menu.
  Ihandle* inner = IupGetChild(submenu, 0);
  EXPECT_EQ(HandBuiltHost::titles(inner), (Titles{"Squeeze blank lines", "Join lines"}));
  EXPECT_EQ(IupGetParent(first), inner);
  EXPECT_EQ(IupGetCallback(first, "ACTION"), reinterpret_cast<Icallback>(noAction));
  EXPECT_EQ(IupGetCallback(second, "ACTION"), reinterpret_cast<Icallback>(otherAction));
}

TEST(ExtensionItem, ASubmenuAlreadyThereIsReused) {
  HandBuiltHost host;
  Ihandle* existing = IupMenu(IupItem("Host tool", nullptr), nullptr);
  // The title equals the plug_extedit caption, which is all that marks a submenu as the one to
  // use. The new item therefore joins the host's own entry, after it.
  IupAppend(host.editMenu, IupSubmenu("Edit extensions", existing));
  ASSERT_NE(frame::installExtensionItem("plug_cuteof", noAction), nullptr);
  EXPECT_EQ(HandBuiltHost::titles(host.editMenu), (Titles{"Undo", "-", "Edit extensions"}));
  EXPECT_EQ(HandBuiltHost::titles(existing), (Titles{"Host tool", "Join lines"}));
}

TEST(ExtensionItem, AMatchingTitleWithoutAMenuIsNoMatch) {
  HandBuiltHost host;
  // A plain item with the submenu's title, and (with the caption missing) the separator: neither
  // can take the item.
  IupInsert(host.editMenu, IupGetChild(host.editMenu, 0), IupItem("Edit extensions", nullptr));
  ASSERT_NE(frame::installExtensionItem("plug_cuteof", noAction), nullptr);
  EXPECT_EQ(HandBuiltHost::titles(host.editMenu),
            (Titles{"Edit extensions", "Undo", "-", "Edit extensions"}));
  // The plain item is now child 0, Undo 1 and the separator 2, so the new submenu must be child 3
  // although child 0 already bears its title.
  EXPECT_STREQ(IupGetClassName(IupGetChild(host.editMenu, 3)), "submenu");
}

TEST(ExtensionItem, MissingSubmenuCaptionNeverAppendsToASeparator) {
  HandBuiltHost host;
  // A null value removes the key, so the submenu's caption is missing. The separator has no title
  // either, and a comparison of titles alone would take it for the wanted submenu.
  IupConfigSetVariableStr(host.captions, "english", "plug_extedit", nullptr);
  Ihandle* separator = IupGetChild(host.editMenu, 1);
  ASSERT_NE(frame::installExtensionItem("plug_cuteof", noAction), nullptr);
  ASSERT_NE(frame::installExtensionItem("plug_dupblanklines", noAction), nullptr);
  EXPECT_EQ(IupGetChildCount(separator), 0);
  // One untitled submenu, created by the first and reused by the second.
  ASSERT_EQ(IupGetChildCount(host.editMenu), 3);
  Ihandle* submenu = IupGetChild(host.editMenu, 2);
  EXPECT_STREQ(IupGetClassName(submenu), "submenu");
  EXPECT_EQ(HandBuiltHost::titles(IupGetChild(submenu, 0)),
            (Titles{"Join lines", "Squeeze blank lines"}));
}

TEST(ExtensionItem, TitlesAreCopiesOfTheCaptions) {
  HandBuiltHost host;
  Ihandle* item = frame::installExtensionItem("plug_cuteof", noAction);
  ASSERT_NE(item, nullptr);
  // The configuration replaces (and frees) its copy; the item keeps its own title.
  host.setCaption("plug_cuteof", "Renamed");
  host.setCaption("plug_extedit", "Renamed too");
  EXPECT_STREQ(IupGetAttribute(item, "TITLE"), "Join lines");
  EXPECT_STREQ(IupGetAttribute(IupGetChild(host.editMenu, 2), "TITLE"), "Edit extensions");
}

TEST(ExtensionItem, MissingItemCaptionGivesAnEmptyTitle) {
  HandBuiltHost host;
  Ihandle* item = frame::installExtensionItem("plug_not_there", noAction);
  ASSERT_NE(item, nullptr);
  const char* title = IupGetAttribute(item, "TITLE");
  // A missing caption does not stop the installation. The title may read back as null or as empty
  // text, and the test accepts both.
  EXPECT_TRUE(title == nullptr || title[0] == '\0');
}

// Each failure returns null and leaves exactly the elements that were there before.
TEST(ExtensionItem, RefusalsCreateNothing) {
  struct Row {
    const char* what;
    // Runs on a finished host, so each row breaks exactly one link of the path from the record to
    // the Edit menu. The lambdas capture nothing, which lets them convert to this plain function
    // pointer.
    void (*spoil)(HandBuiltHost& host);
  };
  const Row rows[] = {
      {"null record", [](HandBuiltHost&) { frame::hostRecord = nullptr; }},
      {"null anchor",
       [](HandBuiltHost& host) {
         frame::setHostHandle(host.record, frame::HostField::menuAnchorItem, nullptr);
       }},
      {"anchor with two parents only",
       [](HandBuiltHost& host) {
         // From openItem the menu bar is three parents up: fileMenu, its submenu, menuBar.
         // Starting at fileMenu, two steps already reach the bar and the third leads past it.
         frame::setHostHandle(host.record, frame::HostField::menuAnchorItem, host.fileMenu);
       }},
      {"menu bar without a second entry",
       [](HandBuiltHost& host) { IupDestroy(IupGetChild(host.menuBar, 1)); }},
      {"second entry is an item",
       [](HandBuiltHost& host) {
         // The old entry has to go first, so that the appended item lands at position 1, where the
         // Edit submenu is expected.
         IupDestroy(IupGetChild(host.menuBar, 1));
         IupAppend(host.menuBar, IupItem("Edit", nullptr));
       }},
  };
  for (const Row& row : rows) {
    HandBuiltHost host;
    row.spoil(host);
    // Counted after spoil, because some rows create or destroy elements themselves. An equal count
    // afterwards means the refused call left no half-built item or submenu behind.
    int before = IupDriverElementCount();
    EXPECT_EQ(frame::installExtensionItem("plug_cuteof", noAction), nullptr) << row.what;
    EXPECT_EQ(IupDriverElementCount(), before) << row.what;
  }
}

TEST(ToolbarButton, AppendedWithItsAttributes) {
  HandBuiltHost host(3);
  std::string tip = "Outline (F11)";
  // Without a position the button goes to the end, index 3 behind the host's buttons 0 to 2. The
  // flags are read back below in the spelling given here.
  Ihandle* button = frame::installToolbarButton("nVK_Outline", tip.c_str(), "Yes", "NO", noAction);
  ASSERT_NE(button, nullptr);
  tip = "changed";  // the tip is the button's own copy
  EXPECT_EQ(IupGetChild(host.toolbar, 3), button);
  EXPECT_STREQ(IupGetAttribute(button, "IMAGE"), "nVK_Outline");
  EXPECT_STREQ(IupGetAttribute(button, "FLAT"), "Yes");
  EXPECT_STREQ(IupGetAttribute(button, "TIP"), "Outline (F11)");
  EXPECT_STREQ(IupGetAttribute(button, "CANFOCUS"), "NO");
  EXPECT_EQ(IupGetCallback(button, "ACTION"), reinterpret_cast<Icallback>(noAction));
}

TEST(ToolbarButton, InsertedBeforeTheTenthChildOrFirst) {
  struct Row {
    int hostButtons;
    int expectedIndex;
  };
  // With 12 or 10 host buttons a child at index 9 exists, and the new button takes its place. With
  // 9 the last index is 8, so there is nothing to insert before and the button goes to the front,
  // index 0, as it does in an empty toolbar.
  const Row rows[] = {{12, 9}, {10, 9}, {9, 0}, {0, 0}};
  for (const Row& row : rows) {
    HandBuiltHost host(row.hostButtons);
    // Read before the installation, which shifts this child to index 10. It is null in the rows
    // with fewer than ten buttons.
    Ihandle* formerTenth = IupGetChild(host.toolbar, 9);
    Ihandle* button = frame::installToolbarButton("printicon", "Print", "Yes", "No", noAction, 9);
    ASSERT_NE(button, nullptr) << row.hostButtons;
    EXPECT_EQ(IupGetChildPos(host.toolbar, button), row.expectedIndex) << row.hostButtons;
    EXPECT_EQ(IupGetChildCount(host.toolbar), row.hostButtons + 1);
    if (formerTenth != nullptr) {
      EXPECT_EQ(IupGetChild(host.toolbar, 10), formerTenth);
    }
  }
}

TEST(ToolbarButton, NoToolbarOrRecordCreatesNothing) {
  // The first pass has a record without a toolbar, the second no record at all.
  for (bool nullRecord : {false, true}) {
    HandBuiltHost host;
    frame::setHostHandle(host.record, frame::HostField::toolbarBox, nullptr);
    if (nullRecord) frame::hostRecord = nullptr;
    int before = IupDriverElementCount();
    EXPECT_EQ(frame::installToolbarButton("x", "tip", "Yes", "No", noAction), nullptr);
    EXPECT_EQ(IupDriverElementCount(), before);
  }
}

TEST(FileMenuItems, InsertedInOrderBeforeTheLastEntry) {
  struct Row {
    Titles hostEntries;
    Titles expected;
  };
  // Each item goes directly before the last entry, which keeps the order of the array: Page setup
  // goes before Exit, then Print goes between Page setup and Exit.
  const Row rows[] = {
      {{"Open", "Exit"}, {"Open", "Page setup", "Print", "Exit"}},
      {{"Exit"}, {"Page setup", "Print", "Exit"}},
      // With an empty File menu both go first, so the second ends up in front.
      {{}, {"Print", "Page setup"}},
  };
  for (const Row& row : rows) {
    HandBuiltHost host;
    // Rebuild the File menu's entries; the anchor becomes an item kept outside it.
    Ihandle* anchorMenu = IupMenu(IupItem("anchor", nullptr), nullptr);
    // The loop below destroys openItem, the usual anchor, so the record needs one that survives.
    // This one is also three parents below the menu bar, and its submenu is appended last, so File
    // stays the first entry.
    IupAppend(host.menuBar, IupSubmenu("Anchor", anchorMenu));
    frame::setHostHandle(host.record, frame::HostField::menuAnchorItem, IupGetChild(anchorMenu, 0));
    // Destroying child 0 moves the next one into its place, so the loop asks for index 0 until the
    // menu is empty.
    while (Ihandle* child = IupGetChild(host.fileMenu, 0))
      IupDestroy(child);
    for (const std::string& title : row.hostEntries) {
      IupAppend(host.fileMenu, IupItem(title.c_str(), nullptr));
    }
    const frame::FileMenuItem items[] = {{"plug_hardcopypagesetup", noAction},
                                         {"plug_hardcopy", otherAction}};
    EXPECT_TRUE(frame::installFileMenuItems(items));
    EXPECT_EQ(HandBuiltHost::titles(host.fileMenu), row.expected);
  }
}

TEST(FileMenuItems, UnreachableMenuCreatesNothing) {
  struct Row {
    const char* what;
    void (*spoil)(HandBuiltHost& host);
  };
  const Row rows[] = {
      {"null anchor",
       [](HandBuiltHost& host) {
         frame::setHostHandle(host.record, frame::HostField::menuAnchorItem, nullptr);
       }},
      {"null record", [](HandBuiltHost&) { frame::hostRecord = nullptr; }},
      {"first entry is an item",
       [](HandBuiltHost& host) {
         // Pushes the File submenu to position 1. The first entry is then an item that holds no
         // menu, and its title "File" must not be enough.
         IupInsert(host.menuBar, IupGetChild(host.menuBar, 0), IupItem("File", nullptr));
       }},
  };
  for (const Row& row : rows) {
    HandBuiltHost host;
    row.spoil(host);
    int before = IupDriverElementCount();
    const frame::FileMenuItem items[] = {{"plug_hardcopypagesetup", noAction}};
    EXPECT_FALSE(frame::installFileMenuItems(items)) << row.what;
    EXPECT_EQ(IupDriverElementCount(), before) << row.what;
  }
}

TEST(Documents, OpenWhenTheTabsHaveTwoChildren) {
  HandBuiltHost host;
  // The start page is a tab too, so one child means that no document is open.
  EXPECT_FALSE(frame::documentsOpen());
  host.openDocument("text");
  EXPECT_TRUE(frame::documentsOpen());
  frame::setHostHandle(host.record, frame::HostField::documentTabs, nullptr);
  EXPECT_FALSE(frame::documentsOpen());
  frame::hostRecord = nullptr;
  EXPECT_FALSE(frame::documentsOpen());
}

TEST(Documents, ActiveEditorOnlyForARealDocumentTab) {
  HandBuiltHost host;
  // The start page has position 0, so the documents get 1 and 2, and those positions are also
  // their slots in the editor array. The one opened last is active.
  int first = host.openDocument("one");
  int second = host.openDocument("two");
  Ihandle* firstEditor = frame::editor(first);
  Ihandle* secondEditor = frame::editor(second);
  ASSERT_NE(firstEditor, nullptr);
  EXPECT_EQ(frame::activeEditor(), secondEditor);
  IupSetInt(host.tabs, "VALUEPOS", first);
  EXPECT_EQ(frame::activeEditor(), firstEditor);
  IupSetInt(host.tabs, "VALUEPOS", 0);
  EXPECT_EQ(frame::activeEditor(), nullptr);  // the start page
  IupSetInt(host.tabs, "VALUEPOS", second);
  // The tab stays open and selected; only its slot is emptied, and the result must be null rather
  // than another tab's editor.
  frame::setEditorSlot(host.record, second, nullptr);
  EXPECT_EQ(frame::activeEditor(), nullptr);  // a null slot
}

// "VALUEPOS" as any text: a stand-in container whose position attribute is only stored.
TEST(Documents, ActiveEditorPositionIsRoundedAndBounded) {
  HandBuiltHost host;
  // Three children allow positions 0 to 2. Position 0 counts as the start page, which leaves 1 and
  // 2 as the only ones with an editor.
  Ihandle* box = IupVbox(IupVbox(nullptr), IupVbox(nullptr), IupVbox(nullptr), nullptr);
  frame::setHostHandle(host.record, frame::HostField::documentTabs, box);
  // Every slot gets a distinct made-up handle, slot 2 for instance 0x1020, so a position that
  // wrongly gets through shows up as a non-null result. These handles may only be compared, not
  // used as elements.
  for (int slot = 0; slot < 256; ++slot) {
    frame::setEditorSlot(host.record, slot, reinterpret_cast<Ihandle*>(0x1000 + slot * 16));
  }
  struct Row {
    const char* valuePos;
    int expectedSlot;  // -1: no editor
  };
  // Rounding comes before the bounds: "0.6" becomes 1 and is accepted, "0.4" becomes 0, the start
  // page, and "2.6" becomes 3, past the last child. "255" names a filled slot but no child, so the
  // child count must limit the position too.
  const Row rows[] = {{"1", 1},    {"2", 2},  {"1.4", 1},  {"1.6", 2},   {"0.6", 1},  {"0", -1},
                      {"0.4", -1}, {"3", -1}, {"2.6", -1}, {"-1", -1},   {"255", -1}, {"1e9", -1},
                      {"abc", -1}, {"", -1},  {"nan", -1}, {nullptr, -1}};
  for (const Row& row : rows) {
    IupSetStrAttribute(box, "VALUEPOS", row.valuePos);
    Ihandle* expected =
        row.expectedSlot < 0 ? nullptr : reinterpret_cast<Ihandle*>(0x1000 + row.expectedSlot * 16);
    EXPECT_EQ(frame::activeEditor(), expected) << (row.valuePos ? row.valuePos : "(null)");
  }
  IupDestroy(box);
}

}  // namespace

namespace {

// A value is written only when it can stand on one line of the saved file: a line break would
// end its line and let the rest be read as keys and groups of their own.
TEST(Settings, NoValueWithAControlCharacterIsWritten) {
  HandBuiltHost host;
  Ihandle* settings = IupConfig();
  EXPECT_FALSE(frame::storeSetting("Print", "ml", "1")) << "no configuration yet";
  frame::setHostHandle(host.record, frame::HostField::settingsConfig, settings);
  const struct {
    std::string value;
    bool stored;
  } rows[] = {
      {"1.5", true},
      {"", true},
      {"caf\xC3\xA9 ~!", true},
      {"1\n[Print]\nmr=666\n[X]\ny=2", false},
      {"1\r", false},
      {"a\tb", false},
      {std::string("a\0b", 3), false},
      {"\x1F", false},
      {"\x7F", false},
  };
  for (const auto& row : rows) {
    IupConfigSetVariableStr(settings, "Print", "ml", "kept");
    EXPECT_EQ(frame::storeSetting("Print", "ml", row.value), row.stored) << row.value;
    EXPECT_STREQ(IupConfigGetVariableStr(settings, "Print", "ml"),
                 row.stored ? row.value.c_str() : "kept")
        << row.value;
  }
  IupDestroy(settings);
}

}  // namespace
