// host_window_test.cpp: the host's window, its record at the system's byte offsets, its
// documents and its caption files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <iup.h>
#include <iup_config.h>

#include "file_bytes.h"
#include "host.h"
#include "host_test_support.h"
#include "iup_driver.h"
#include "popup_answer.h"

namespace {

// The record's offsets as the 32-bit host lays them out; a 64-bit host doubles each.
constexpr std::size_t kScale = sizeof(void*) / 4;

// Copies one pointer out of the host's record. The offset is given as for 4-byte pointers and
// scaled: with 8-byte pointers kScale is 2, so slotAt(16) reads at byte 32. memcpy reads the raw
// bytes without assuming that a pointer object lives at that address.
void* slotAt(std::size_t offset32) {
  void* value = nullptr;
  std::memcpy(&value, reinterpret_cast<unsigned char*>(marlpad::hostRecord()) + offset32 * kScale,
              sizeof value);
  return value;
}

// Reads one entry of the array of editor handles that begins at 32-bit offset 1036. Only the start
// is scaled by kScale, since sizeof(void*) already carries the pointer width of each entry: with
// 8-byte pointers entry 3 is at 2072 + 24 = 2096, with 4-byte pointers at 1036 + 12 = 1048.
void* editorSlot(int position) {
  void* value = nullptr;
  std::memcpy(&value,
              reinterpret_cast<unsigned char*>(marlpad::hostRecord()) + 1036 * kScale +
                  position * sizeof(void*),
              sizeof value);
  return value;
}

// Writes the bytes unchanged and hands the path back, so that a call can stand inside openFile's
// arguments. The stream is a temporary that closes at the end of its statement, so the file is
// complete before the path is returned.
std::string writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Starts a host in a folder of its own for each test. TearDown stops the host while dir_ still
// exists, because the fixture's members are destroyed after it; a host that outlived the folder
// would have lost its working directory and its settings file.
class HostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<marlpad::testing::TestHostDir>();
    std::string error;
    // A fatal failure here skips the test's body, but TearDown still runs, so stopHost must also
    // cope with a start that failed.
    ASSERT_TRUE(marlpad::startHost(dir_->path(), &error)) << error;
  }
  void TearDown() override { marlpad::stopHost(); }
  std::unique_ptr<marlpad::testing::TestHostDir> dir_;
};

TEST_F(HostWindowTest, RecordHoldsEveryFieldAtItsOffset) {
  EXPECT_EQ(slotAt(4), marlpad::mainDialog());
  EXPECT_EQ(slotAt(16), marlpad::documentTabs());
  EXPECT_EQ(slotAt(20), marlpad::toolbarBox());
  EXPECT_EQ(slotAt(52), marlpad::settingsConfig());
  EXPECT_EQ(slotAt(56), marlpad::hostCaptions());
  EXPECT_EQ(slotAt(60), marlpad::pluginCaptions());
  EXPECT_EQ(slotAt(76), marlpad::menuAnchorItem());
  // The group name lies in the record itself as characters, not behind a pointer, so its address
  // is used directly: byte 188 with 8-byte pointers.
  const char* group = reinterpret_cast<const char*>(marlpad::hostRecord()) + 94 * kScale;
  EXPECT_STREQ(group, "english");
  // The comparisons above would also pass if a slot and its accessor were both null, so each
  // handle is checked once more by itself.
  for (void* handle :
       {slotAt(4), slotAt(16), slotAt(20), slotAt(52), slotAt(56), slotAt(60), slotAt(76)}) {
    EXPECT_NE(handle, nullptr);
  }
  EXPECT_NE(marlpad::hostCaptions(), marlpad::pluginCaptions());
}

TEST_F(HostWindowTest, EditorSlotsFollowTheTabs) {
  // Entry 0 belongs to the start page, which has no editor, so it stays null even with documents
  // open. Documents count from 1, and an entry's index is the position of its tab.
  EXPECT_EQ(editorSlot(0), nullptr);
  EXPECT_EQ(editorSlot(1), nullptr);
  const int a = marlpad::openText("a.bas", "a");
  const int b = marlpad::openText("b.bas", "b");
  const int c = marlpad::openText("c.bas", "c");
  ASSERT_EQ(a, 1);
  ASSERT_EQ(b, 2);
  ASSERT_EQ(c, 3);
  // Three editors and the start page.
  EXPECT_EQ(IupGetChildCount(marlpad::documentTabs()), 4);
  EXPECT_EQ(editorSlot(0), nullptr);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(editorSlot(p), marlpad::editorAt(p)) << p;
    EXPECT_EQ(editorSlot(p), IupGetChild(marlpad::documentTabs(), p)) << p;
    // The editor control starts without EXPAND; the host makes each fill its tab.
    const char* expand = IupGetAttribute(marlpad::editorAt(p), "EXPAND");
    EXPECT_STREQ(expand, "YES") << p;
  }
  // The handle is kept before the closing, because positions shift: once document 2 is gone, the
  // editor that was at 3 must be found at 2, and entry 3 must be cleared rather than left with the
  // old handle.
  Ihandle* third = marlpad::editorAt(3);
  marlpad::selectTab(3);
  marlpad::closeDocument(2);
  EXPECT_EQ(editorSlot(2), third) << "later tabs move down";
  EXPECT_EQ(editorSlot(3), nullptr);
  EXPECT_EQ(marlpad::activePosition(), 2) << "the active document stays active";
  EXPECT_EQ(marlpad::tabTitle(2), "c.bas");
  EXPECT_EQ(marlpad::documentText(2), "c");
}

TEST_F(HostWindowTest, MenusToolbarAndTabsAreWherePluginsLookForThem) {
  Ihandle* anchor = marlpad::menuAnchorItem();
  // Three steps up from the item: the menu that holds it, the submenu entry that carries the
  // title, and the bar.
  EXPECT_EQ(IupGetParent(IupGetParent(IupGetParent(anchor))), marlpad::menuBar());
  Ihandle* bar = marlpad::menuBar();
  EXPECT_STREQ(IupGetAttribute(IupGetChild(bar, 0), "TITLE"), "File");
  EXPECT_STREQ(IupGetAttribute(IupGetChild(bar, 1), "TITLE"), "Edit");
  // A bar entry is a submenu element with the title, and the menu itself is its child, hence the
  // two steps down.
  Ihandle* file = IupGetChild(IupGetChild(bar, 0), 0);
  EXPECT_EQ(file, marlpad::fileMenu());
  EXPECT_EQ(IupGetChild(IupGetChild(bar, 1), 0), marlpad::editMenu());
  EXPECT_STREQ(IupGetClassName(file), "menu");
  EXPECT_STREQ(IupGetAttribute(IupGetChild(file, IupGetChildCount(file) - 1), "TITLE"), "Exit");
  EXPECT_GE(IupGetChildCount(marlpad::toolbarBox()), 10);
  EXPECT_EQ(IupGetChildCount(marlpad::documentTabs()), 1) << "the start page alone";
  EXPECT_EQ(marlpad::activePosition(), 0);
  EXPECT_EQ(marlpad::editorAt(0), nullptr);
  EXPECT_STREQ(IupGetClassName(marlpad::mainDialog()), "dialog");
}

TEST_F(HostWindowTest, OpenedFileIsTitledByItsNameAndHeldByteForByte) {
  // The mixed line ends, the tab and the two-byte UTF-8 character would each show a conversion on
  // loading or saving.
  const std::string bytes = "line one\r\nline two\n\tindented \xC3\xA9\n";
  const std::string path = writeFile(dir_->path() + "/sample.bas", bytes);
  std::string error;
  const int position = marlpad::openFile(path, &error);
  ASSERT_EQ(position, 1) << error;
  EXPECT_EQ(marlpad::tabTitle(1), "sample.bas");
  EXPECT_EQ(marlpad::documentText(1), bytes);
  EXPECT_EQ(marlpad::activePosition(), 1);
  const std::string out = dir_->path() + "/saved.bas";
  ASSERT_TRUE(marlpad::saveDocument(1, out, &error)) << error;
  EXPECT_EQ(fileBytes(out), bytes);
}

TEST_F(HostWindowTest, FilesThatCannotBeOpenedChangeNothing) {
  const std::string folder = dir_->path() + "/folder.bas";
  std::filesystem::create_directory(folder);
  // The explicit length keeps the NUL and the b after it; without it the string would end at the
  // NUL and the file would hold a plain "a".
  const std::string withNul = writeFile(dir_->path() + "/nul.bas", std::string("a\0b", 3));
  const std::string pipe = dir_->path() + "/pipe.bas";  // reading it would wait for a writer
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {dir_->path() + "/missing.bas", "No such file"},
      {folder, "folder"},
      {withNul, "NUL"},
      {pipe, "not a regular file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(marlpad::openFile(c.path, &error), -1) << c.path;
    // The message must give both the reason and the path, so that the user can tell which file was
    // refused and why.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
  // A refused file must not leave an empty tab or a filled record entry behind.
  EXPECT_EQ(marlpad::documentCount(), 0);
  EXPECT_EQ(IupGetChildCount(marlpad::documentTabs()), 1);
  EXPECT_EQ(editorSlot(1), nullptr);
}

TEST_F(HostWindowTest, FailedSaveLeavesTheTargetAsItWas) {
  marlpad::openText("a.bas", "new text");
  std::string error;
  // The parent folders do not exist, and the save is expected to fail rather than create them.
  EXPECT_FALSE(marlpad::saveDocument(1, dir_->path() + "/no/such/folder/a.bas", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  // Position 0 is the start page, which holds no document: the save must be refused and, as the
  // next check shows, must not create an empty file.
  EXPECT_FALSE(marlpad::saveDocument(0, dir_->path() + "/start.bas", &error));
  EXPECT_FALSE(std::filesystem::exists(dir_->path() + "/start.bas"));
  if (geteuid() != 0) {  // root writes into read-only folders
    const std::string locked = dir_->path() + "/locked";
    std::filesystem::create_directory(locked);
    const std::string target = writeFile(locked + "/a.bas", "old text");
    // Only the folder loses its write permission, not the file in it. The save is therefore
    // expected to need a new entry in the folder; one that overwrote the target in place could
    // succeed here and lose the old text if it broke off halfway.
    chmod(locked.c_str(), 0555);
    EXPECT_FALSE(marlpad::saveDocument(1, target, &error));
    // Write permission comes back before the test ends, since the folder's contents could not be
    // deleted without it. The check above is an EXPECT, so a failure there does not skip this
    // line.
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(fileBytes(target), "old text");
  }
}

// The start page fills the tab control, so that the tab control fills the window: a box
// expands only when a child does.
TEST_F(HostWindowTest, TheStartPageExpands) {
  Ihandle* startPage = IupGetChild(marlpad::documentTabs(), 0);
  ASSERT_NE(startPage, nullptr);
  Ihandle* label = IupGetChild(startPage, 0);
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(IupGetClassName(label), "label");
  EXPECT_STREQ(IupGetAttribute(label, "EXPAND"), "YES");
}

TEST_F(HostWindowTest, ANewOrOpenedDocumentHasTheKeyboardFocus) {
  const int first = marlpad::openText("a.bas", "a");
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(first));
  // The menu command must take the same path to the focus as openText: the new document lands at
  // position 2 and its editor has the focus at once, before any timer runs.
  ASSERT_EQ(marlpad::activateElement(marlpad::findMenuItem("New")), IUP_DEFAULT);
  EXPECT_EQ(marlpad::documentCount(), 2);
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(2));
  // Closing it gives the focus to the document shown then.
  ASSERT_EQ(marlpad::activateElement(marlpad::findMenuItem("Close")), IUP_DEFAULT);
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(first));
}

// A toolbar button that cannot take the focus hands it back to the control that had it once
// its action has run (the Windows driver): the editor takes it again when the click is over,
// unless another dialog holds it by then.
TEST_F(HostWindowTest, TheNewDocumentTakesTheFocusBackAfterTheClick) {
  Ihandle* newButton = marlpad::findToolbarButton("New");
  ASSERT_NE(newButton, nullptr);
  ASSERT_EQ(marlpad::activateElement(newButton), IUP_DEFAULT);
  IupSetFocus(marlpad::toolbarBox());  // where the button hands the focus back to
  // The hand-over above took the focus from the editor, so the editor can get it back only from
  // work put off until after the click. Running the timers lets that work happen before the check.
  marlpad::runTimers(100);
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(1));

  // Save and Close, whose buttons take the focus (they may open a dialog), give it back too.
  for (const char* tip : {"Save", "Save all", "Close"}) {
    Ihandle* button = marlpad::findToolbarButton(tip);
    ASSERT_NE(button, nullptr) << tip;
    EXPECT_STREQ(IupGetAttribute(button, "CANFOCUS"), "YES") << tip;
  }
  EXPECT_STREQ(IupGetAttribute(newButton, "CANFOCUS"), "NO");
  marlpad::openText("second", "");
  // The answer must be in place before Close is activated, because the question is asked while the
  // command runs. Cancel keeps document 2 open, so its editor is the one that must have the focus
  // afterwards.
  PopupAnswer answer(
      [](Ihandle* dialog) { IupDriverActivate(IupGetDialogChild(dialog, "CANCEL")); });
  // The insertion marks the document as modified; without it Close would ask nothing and
  // answer.shown() would be 0.
  IupSetAttribute(marlpad::editorAt(2), "INSERT", "x");
  Ihandle* close = marlpad::findToolbarButton("Close");
  IupSetFocus(close);
  ASSERT_EQ(marlpad::activateElement(close), IUP_DEFAULT);
  marlpad::runTimers(100);
  EXPECT_EQ(answer.shown(), 1);
  EXPECT_EQ(IupGetFocus(), marlpad::editorAt(2));

  // Here the order matters: the click comes first, then another dialog takes the focus, and only
  // then do the timers run. The editor's delayed claim must notice the change and leave the focus
  // where it is.
  Ihandle* field = IupText(nullptr);
  Ihandle* other = IupDialog(field);
  IupShow(other);
  ASSERT_EQ(marlpad::activateElement(newButton), IUP_DEFAULT);
  IupSetFocus(field);
  marlpad::runTimers(100);
  EXPECT_EQ(IupGetFocus(), field);
  IupDestroy(other);
}

// Closing the shown document first shows the page that takes its place, then removes it: the
// GTK driver ignores the page switch of a removal and would leave that page hidden.
int shownWhenDestroyed = -1;
// Runs as the editor's DESTROY_CB and notes which page is active at that moment. A callback is a
// plain function without captures, so the result goes through the variable above.
int recordShownPage(Ihandle*) {
  shownWhenDestroyed = marlpad::activePosition();
  return IUP_DEFAULT;
}

TEST_F(HostWindowTest, ClosingTheShownDocumentShowsItsNeighbourFirst) {
  struct Case {
    int documents;
    int closed;
    int shownFirst;  // while the closed editor is destroyed
    int shownAfter;
  };
  // With three documents, closing 2 first shows 3, which becomes 2 once the closed tab is gone.
  // Closing 3, the last, has no later neighbour and falls back to 2, whose position does not
  // change. Closing the sole document shows the start page at 0.
  const Case cases[] = {{1, 1, 0, 0}, {3, 2, 3, 2}, {3, 3, 2, 2}, {3, 1, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.closed) + " of " + std::to_string(c.documents));
    // Position 1 is closed again and again because the later documents move down into it.
    while (marlpad::documentCount() > 0)
      marlpad::closeDocument(1);
    for (int i = 1; i <= c.documents; ++i)
      marlpad::openText("d" + std::to_string(i), "");
    marlpad::selectTab(c.closed);
    IupSetCallback(marlpad::editorAt(c.closed), "DESTROY_CB", recordShownPage);
    // No page has position -1, so a callback that did not run is told apart from one that saw the
    // start page at 0.
    shownWhenDestroyed = -1;
    ASSERT_EQ(marlpad::activateElement(marlpad::findMenuItem("Close")), IUP_DEFAULT);
    EXPECT_EQ(shownWhenDestroyed, c.shownFirst);
    EXPECT_EQ(marlpad::activePosition(), c.shownAfter);
  }
}

// Save and Save all tell why a file could not be written; the document stays modified.
TEST_F(HostWindowTest, AFailedSaveIsTold) {
  const std::string folder = dir_->path() + "/gone";
  std::filesystem::create_directory(folder);
  std::string error;
  ASSERT_EQ(marlpad::openFile(writeFile(folder + "/a.bas", "old"), &error), 1) << error;
  IupSetAttribute(marlpad::editorAt(1), "INSERT", "new ");
  // The folder goes after the file was opened and changed, so the document has a path that can no
  // longer be written.
  std::filesystem::remove_all(folder);
  // Save all can only fail in its turn because the failed Save left the document modified; had the
  // mark been cleared, there would be nothing to write and no message.
  for (const char* command : {"Save", "Save all"}) {
    // Cleared for each command, so that the count of 1 below belongs to this command alone.
    IupDriverClearMessages();
    ASSERT_EQ(marlpad::activateElement(marlpad::findMenuItem(command)), IUP_DEFAULT);
    ASSERT_EQ(IupDriverMessageCount(), 1) << command;
    const std::string text = IupDriverMessageText(0);
    EXPECT_NE(text.find("cannot write"), std::string::npos) << text;
    EXPECT_NE(text.find("a.bas"), std::string::npos) << text;
    EXPECT_STREQ(IupGetAttribute(marlpad::editorAt(1), "MODIFIED"), "YES");
  }
}

// Exit and Close ask before a document with changes goes: Save, Discard or Cancel. A failed
// save is told and keeps the document, as Cancel does.
TEST_F(HostWindowTest, ClosingAModifiedDocumentAsksFirst) {
  struct Case {
    const char* command;
    const char* button;
    bool writable;
    int result;        // what the command returns: IUP_CLOSE ends the program
    int documents;     // open afterwards
    const char* file;  // the file's text afterwards
    int messages;
  };
  // Exit leaves the document count at 1 even when it returns IUP_CLOSE, since the command merely
  // reports that the program should end and no main loop is running here. "new old" shows that the
  // insertion went in at the start of the text. A null file marks the rows whose folder is
  // removed, where there is nothing to read.
  const Case cases[] = {
      {"Exit", "CANCEL", true, IUP_DEFAULT, 1, "old", 0},
      {"Exit", "DISCARD", true, IUP_CLOSE, 1, "old", 0},
      {"Exit", "SAVE", true, IUP_CLOSE, 1, "new old", 0},
      {"Exit", "SAVE", false, IUP_DEFAULT, 1, nullptr, 1},
      {"Close", "CANCEL", true, IUP_DEFAULT, 1, "old", 0},
      {"Close", "DISCARD", true, IUP_DEFAULT, 0, "old", 0},
      {"Close", "SAVE", true, IUP_DEFAULT, 0, "new old", 0},
      {"Close", "SAVE", false, IUP_DEFAULT, 1, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.button + (c.writable ? "" : " (no folder)"));
    // A row with Cancel or a failed save leaves its modified document open. It is dropped here
    // through closeDocument, not through the Close command, which would ask about it while no
    // answer is prepared.
    while (marlpad::documentCount() > 0)
      marlpad::closeDocument(1);
    const std::string folder = dir_->path() + "/docs";
    // Makes the folder again after a row that removed it, and does nothing when it is still there.
    std::filesystem::create_directories(folder);
    const std::string path = writeFile(folder + "/a.bas", "old");
    std::string error;
    ASSERT_EQ(marlpad::openFile(path, &error), 1) << error;
    IupSetAttribute(marlpad::editorAt(1), "INSERT", "new ");
    if (!c.writable) std::filesystem::remove_all(folder);
    IupDriverClearMessages();
    std::string asked;
    PopupAnswer answer([&](Ihandle* dialog) {
      // The question's text is the title of the first element in the dialog's outer box. It is
      // copied into a string before the button is pressed, because the attribute's text belongs to
      // the dialog, which may be gone afterwards.
      asked = IupGetAttribute(IupGetChild(IupGetChild(dialog, 0), 0), "TITLE");
      IupDriverActivate(IupGetDialogChild(dialog, c.button));
    });
    EXPECT_EQ(marlpad::activateElement(marlpad::findMenuItem(c.command)), c.result);
    EXPECT_EQ(answer.shown(), 1);
    EXPECT_NE(asked.find("a.bas"), std::string::npos) << asked;
    EXPECT_EQ(marlpad::documentCount(), c.documents);
    EXPECT_EQ(IupDriverMessageCount(), c.messages);
    if (c.file != nullptr) {
      std::ifstream in(path, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.file);
    }
  }
}

TEST_F(HostWindowTest, UnchangedDocumentsCloseWithoutAQuestion) {
  marlpad::openText("a.bas", "a");
  const std::string path = writeFile(dir_->path() + "/b.bas", "b");
  std::string error;
  ASSERT_EQ(marlpad::openFile(path, &error), 2) << error;
  // The document is changed and then saved, so Close stays silent only if saving clears the
  // modified mark. The other document was never written to a file, yet Exit must not ask about it,
  // since its text has not changed since openText.
  IupSetAttribute(marlpad::editorAt(2), "INSERT", "x");
  ASSERT_EQ(marlpad::activateElement(marlpad::findMenuItem("Save")), IUP_DEFAULT);
  PopupAnswer answer([&](Ihandle*) { ADD_FAILURE() << "asked"; });
  EXPECT_EQ(marlpad::activateElement(marlpad::findMenuItem("Close")), IUP_DEFAULT);
  EXPECT_EQ(marlpad::activateElement(marlpad::findMenuItem("Exit")), IUP_CLOSE);
  EXPECT_EQ(answer.shown(), 0);
}

TEST_F(HostWindowTest, WorkingDirectoryIsTheHostFolderWhileItRuns) {
  char buffer[4096];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  // Both sides are made canonical because getcwd gives a path without symbolic links, while the
  // test folder's path may contain some.
  EXPECT_EQ(std::filesystem::canonical(buffer), std::filesystem::canonical(dir_->path()));
}

TEST_F(HostWindowTest, TextsAndFileNamesAreUtf8) {
  for (const char* name : {"UTF8MODE", "UTF8MODE_FILE"}) {
    const char* value = IupGetGlobal(name);
    EXPECT_STREQ(value != nullptr ? value : "(null)", "YES") << name;
  }
}

// A second window stays shown (as the outline window does) while the user closes the main
// window: the main loop ends with that close, not when the last window is hidden.
int closeTicks = 0;
// Closes the main window on the first tick and returns IUP_DEFAULT, so the end of the loop must
// come from that close and not from this callback. If the loop goes on, tick 20 ends it, after
// about 200 ms at 10 ms a tick, and the test fails on the count instead of hanging.
int closeMainWindowOnce(Ihandle*) {
  if (++closeTicks == 1) IupDriverClose(marlpad::mainDialog());
  return closeTicks >= 20 ? IUP_CLOSE : IUP_DEFAULT;  // ends a loop that did not end
}

TEST_F(HostWindowTest, ClosingTheMainWindowEndsTheProgramWhileAnotherWindowIsShown) {
  Ihandle* other = IupDialog(IupLabel("other"));
  IupShow(other);
  Ihandle* timer = IupTimer();
  IupSetAttribute(timer, "TIME", "10");
  IupSetCallback(timer, "ACTION_CB", closeMainWindowOnce);
  // The counter outlives the test, so it is reset before the timer starts; otherwise a repeated
  // run would not close the window.
  closeTicks = 0;
  IupSetAttribute(timer, "RUN", "YES");
  IupMainLoop();
  IupSetAttribute(timer, "RUN", "NO");
  IupDestroy(timer);
  EXPECT_EQ(closeTicks, 1);
  // The other window must still be visible; had it been hidden, the loop could have ended for want
  // of windows and the test would prove nothing.
  EXPECT_EQ(IupGetInt(other, "VISIBLE"), 1);
  IupDestroy(other);
}

TEST_F(HostWindowTest, SettingsAreKeptInAFileBesideTheHost) {
  IupConfigSetVariableStr(marlpad::settingsConfig(), "Print", "ml", "12");
  // The host is stopped before the file is read, because the value must have reached the disk by
  // then. The start further down reads it back into a new configuration, and TearDown stops that
  // second host.
  marlpad::stopHost();
  std::ifstream in(dir_->path() + "/marlpad.cfg");
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(saved.find("[Print]"), std::string::npos) << saved;
  EXPECT_NE(saved.find("ml=12"), std::string::npos) << saved;
  ASSERT_TRUE(marlpad::startHost(dir_->path()));
  EXPECT_STREQ(IupConfigGetVariableStr(marlpad::settingsConfig(), "Print", "ml"), "12");
}

// Every caption key that the plug-ins look up, with the configuration that must hold it.
TEST_F(HostWindowTest, CaptionFilesHoldEveryKey) {
  const char* const pluginKeys[] = {"plug_extedit",
                                    "plug_bptitle",
                                    "plug_bpok",
                                    "plug_bplbltext",
                                    "plug_bplblcolumn",
                                    "plug_bplblfstr",
                                    "plug_bplbllstr",
                                    "plug_bpcheck",
                                    "plug_bpcheckaddspace",
                                    "plug_dupblanklines",
                                    "plug_cuteof",
                                    "plug_cuttrailingspctab",
                                    "plug_hardcopy",
                                    "plug_hardcopypagesetup",
                                    "plug_hardcopyml",
                                    "plug_hardcopymr",
                                    "plug_hardcopymt",
                                    "plug_hardcopymb",
                                    "plug_hardcopyu",
                                    "plug_hardcopyww",
                                    "plug_hardcopyc",
                                    "plug_hardcopymg",
                                    "plug_hardcopymarginnum",
                                    "plug_hardcopymarginwide",
                                    "plug_hardcopymarginhigh",
                                    "plug_hardcopypix",
                                    "plug_hardcopyinch",
                                    "plug_hardcopycm",
                                    "plug_hardcopynone",
                                    "plug_hardcopyword",
                                    "plug_hardcopynorm",
                                    "plug_hardcopyinv",
                                    "plug_hardcopyblwi",
                                    "plug_hardcopycolw",
                                    "plug_stenciltitle",
                                    "plug_stenciladd",
                                    "plug_stenciledit",
                                    "plug_stencildel",
                                    "plug_stencildelfail",
                                    "plug_stencilup",
                                    "plug_stencildown",
                                    "plug_stencilcancel",
                                    "plug_stencilcode",
                                    "plug_stencilname",
                                    "plug_errenterdata",
                                    "plug_dlgerrname",
                                    "plug_dlgresname",
                                    "plug_stencilwritefail",
                                    "plug_dlgdblname"};
  for (const char* key : pluginKeys) {
    const char* text = IupConfigGetVariableStr(marlpad::pluginCaptions(), "english", key);
    // Fatal, because strlen on a null text would crash the whole test program instead of naming
    // the missing key.
    ASSERT_NE(text, nullptr) << key;
    EXPECT_GT(std::strlen(text), 0u) << key;
  }
  // These two button captions are looked up in the host's own captions, not in those of the
  // plug-ins.
  for (const char* key : {"optionbtnok", "optionbtncancel"}) {
    const char* text = IupConfigGetVariableStr(marlpad::hostCaptions(), "english", key);
    ASSERT_NE(text, nullptr) << key;
    EXPECT_GT(std::strlen(text), 0u) << key;
  }
  // The submenu title must differ from every host menu title, or plug-ins would attach to the
  // wrong entry.
  const std::string extEdit =
      IupConfigGetVariableStr(marlpad::pluginCaptions(), "english", "plug_extedit");
  // The loop ends when IupGetChild returns null past the last entry. Separators have no title, so
  // null is replaced by an empty text, which cannot equal extEdit because the loop over the keys
  // found that caption to be non-empty.
  for (int i = 0; Ihandle* child = IupGetChild(marlpad::editMenu(), i); ++i) {
    const char* title = IupGetAttribute(child, "TITLE");
    EXPECT_NE(extEdit, title ? title : "") << i;
  }
}

// Uses no fixture, since it needs a process in which no host has been started and must see the
// working directory from before the start.
TEST(HostLifeCycle, RefusesAMissingFolderAndRestoresTheWorkingDirectory) {
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  std::string error;
  EXPECT_FALSE(marlpad::startHost("/no/such/marlpad/folder", &error));
  EXPECT_NE(error.find("/no/such/marlpad/folder"), std::string::npos);
  EXPECT_FALSE(marlpad::hostRunning());
  {
    // The inner scope deletes the folder after the host has stopped, and the working directory is
    // read after both. The comparison thus covers the refused start as well as the complete one.
    marlpad::testing::TestHostDir dir;
    ASSERT_TRUE(marlpad::startHost(dir.path()));
    marlpad::stopHost();
  }
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

}  // namespace

// With no display the toolkit does not open: the host says so and does not start (it would
// otherwise wait in the main loop forever), and it starts once there is a display again.
TEST(HostLifeCycle, WithoutADisplaySaysSoAndDoesNotStart) {
  marlpad::testing::TestHostDir dir;
  IupDriverSetDisplay(0);
  std::string error;
  const bool started = marlpad::startHost(dir.path(), &error);
  // The display setting holds for the whole process, so it is put back before anything is checked,
  // and the result is kept in a variable until then.
  IupDriverSetDisplay(1);
  EXPECT_FALSE(started);
  EXPECT_NE(error.find("cannot open the toolkit"), std::string::npos) << error;
  EXPECT_FALSE(marlpad::hostRunning());
  EXPECT_EQ(marlpad::mainDialog(), nullptr);
  // Starting again in the same folder shows that the failed start left no half-built state that
  // would block a later one.
  ASSERT_TRUE(marlpad::startHost(dir.path(), &error)) << error;
  marlpad::stopHost();
}
