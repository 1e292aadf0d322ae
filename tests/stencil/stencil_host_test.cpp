// stencil_host_test.cpp: the code-templates plug-in loaded into the host stand-in: toolbar
// button and F11, the manager's add, edit, delete and move actions, the edit dialog's checks,
// insertion into the active document, and templates that outlive a host restart.
//
// The host folder is the folder of this test program, a folder of its own: the plug-in finds its
// store beside the running executable, as beside the real host. Each test gives it a fresh
// plugins/ with a link to the plug-in, and the host's caption files in lang/.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <iup.h>
#include <iup_config.h>
#include <iup_driver.h>
#include <iupkey.h>

#include "file_bytes.h"
#include "frame/callbacks.h"
#include "host.h"
#include "host_test_support.h"
#include "private_process.h"

namespace {

namespace fs = std::filesystem;

// Replaces the whole file, and binary mode keeps CR LF and zero bytes as given. The stream closes
// on return, so the plug-in can read the full contents at once. The parent folder must exist
// already, since opening a stream does not create it.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Resolved through /proc, so the result does not depend on the working directory the tests were
// started from.
fs::path executableFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

// IUP gives a null pointer for an attribute that is not set, and a std::string must not be built
// from null. A missing value and an empty one therefore look the same to the tests.
std::string text(const char* value) {
  return value == nullptr ? std::string() : value;
}

// A key missing from the caption file gives an empty string. A comparison of two captions can thus
// hold because both are empty, which is why the first test asserts that the title caption has
// text.
std::string caption(const char* key) {
  return text(IupConfigGetVariableStr(marlpad::pluginCaptions(), marlpad::languageGroup(), key));
}

bool isVisible(Ihandle* dialog) {
  return text(IupGetAttribute(dialog, "VISIBLE")) == "YES";
}
// The default differs from isVisible: an unset ACTIVE counts as active, while an unset VISIBLE
// counts as hidden.
bool isActive(Ihandle* element) {
  return text(IupGetAttribute(element, "ACTIVE")) != "NO";
}

// Every test runs against a live host that SetUp starts on a fresh store and TearDown stops.
// Dialogs and their parts are looked up anew on each call instead of being kept, so the helpers
// work before a dialog is built and after a restart. The tests share one folder on disk, so two
// runs of this program from the same folder must not overlap.
class StencilHostTest : public ::testing::Test {
 protected:
  // The order matters: the link and the caption files must be in place before start(), because the
  // host loads both while it starts. The removals at the top also clear what an aborted run left
  // behind.
  void SetUp() override {
    host_ = executableFolder();
    fs::remove_all(host_ / "plugins");
    fs::create_directories(host_ / "plugins");
    const std::string plugin = marlpad::testing::pluginPath("plug_stencil");
    // A fatal failure here keeps the test body from running, while TearDown still runs.
    ASSERT_FALSE(plugin.empty());
    // The name of the link is the name the host reports in loadedPlugins(), which the first test
    // looks for.
    fs::create_symlink(plugin, host_ / "plugins" / "plug_stencil.so");
    fs::remove_all(host_ / "lang");
    fs::copy(MARLPAD_HOST_LANG_DIR, host_ / "lang", fs::copy_options::recursive);
    start();
  }
  // The host is stopped before its files are removed. Clearing the messages lets the next test
  // count from zero, and the error_code overloads keep a failed removal from throwing out of
  // TearDown.
  void TearDown() override {
    marlpad::stopHost();
    IupDriverClearMessages();
    std::error_code ignored;
    fs::remove_all(host_ / "plugins", ignored);
    fs::remove_all(host_ / "lang", ignored);
  }

  // A failed ASSERT leaves only this helper. Called last in SetUp it still prevents the test body,
  // but a test that calls restart() goes on after it.
  void start() {
    std::string error;
    ASSERT_TRUE(marlpad::startHost(host_.string(), &error)) << error;
  }
  // The folders are left alone, so the new host finds the store as the old one left it.
  void restart() {
    marlpad::stopHost();
    start();
  }
  // Restarts the host with a caption file that lacks these keys, as an older host's has.
  void restartWithout(const std::vector<std::string>& keys) {
    // The file is cut while no host is running, so that start() reads the shortened version. SetUp
    // copies lang/ afresh, which confines the change to the one test.
    marlpad::stopHost();
    const fs::path captions = host_ / "lang" / "plugins.english.cfg";
    std::istringstream lines(fileBytes(captions));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
      // The key is compared together with its equals sign and from the start of the line, so
      // dropping one key does not drop a longer key that begins with it.
      const bool dropped = std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
        return line.rfind(key + "=", 0) == 0;
      });
      if (!dropped) kept += line + "\n";
    }
    writeFile(captions, kept);
    start();
  }

  fs::path folder() const { return host_ / "plugins" / "TEMPLATES"; }
  fs::path listFile() const { return folder() / "options_template.ini"; }

  // The lookup text is built from the caption and the key, so the result is null when either part
  // of it differs, as well as when the button was not installed.
  Ihandle* toolbarButton() {
    return marlpad::findToolbarButton(caption("plug_stenciltitle") + " (F11)");
  }

  // The plug-in's dialogs, found by their titles.
  Ihandle* dialogTitled(const std::vector<std::string>& titles) {
    // Hidden dialogs are in the driver's list too. Null therefore means that the dialog was never
    // built, and tests that want to know whether it was closed have to ask isVisible.
    for (int i = 0; i < IupDriverDialogCount(); ++i) {
      Ihandle* dialog = IupDriverDialog(i);
      std::string title = text(IupGetAttribute(dialog, "TITLE"));
      for (const std::string& wanted : titles) {
        if (title == wanted) return dialog;
      }
    }
    return nullptr;
  }
  Ihandle* manager() { return dialogTitled({caption("plug_stenciltitle")}); }
  // One dialog serves both adding and editing and changes its title, so it is searched for under
  // both.
  Ihandle* editor() {
    return dialogTitled({caption("plug_stenciladd"), caption("plug_stenciledit")});
  }

  // The manager's parts: a row of add, edit, delete, a fill, up, down; the list; the preview.
  Ihandle* managerPart(int index) { return IupGetChild(IupGetChild(manager(), 0), index); }
  Ihandle* rowButton(int index) { return IupGetChild(managerPart(0), index); }
  Ihandle* addButton() { return rowButton(0); }
  Ihandle* editButton() { return rowButton(1); }
  Ihandle* deleteButton() { return rowButton(2); }
  // Index 3 is the fill between the two groups of buttons, so the move buttons start at 4.
  Ihandle* upButton() { return rowButton(4); }
  Ihandle* downButton() { return rowButton(5); }
  Ihandle* list() { return managerPart(1); }
  Ihandle* preview() { return managerPart(2); }

  // The edit dialog's parts: the code above a row of name, OK and Cancel.
  Ihandle* codeField() { return IupGetChild(IupGetChild(editor(), 0), 0); }
  Ihandle* editorRow() { return IupGetChild(IupGetChild(editor(), 0), 1); }
  Ihandle* nameField() { return IupGetChild(editorRow(), 0); }
  Ihandle* okButton() { return IupGetChild(editorRow(), 1); }
  Ihandle* cancelButton() { return IupGetChild(editorRow(), 2); }

  // Activating the button while the manager is already open is allowed and makes it load the list
  // file again.
  void openManager() {
    ASSERT_NE(toolbarButton(), nullptr);
    IupDriverActivate(toolbarButton());
    ASSERT_NE(manager(), nullptr);
  }

  // IUP numbers list items from 1 and gives each text as an attribute named by its number, so the
  // loop runs from 1 up to and including COUNT.
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    int count = IupGetInt(list(), "COUNT");
    for (int item = 1; item <= count; ++item) {
      names.push_back(text(IupGetAttribute(list(), std::to_string(item).c_str())));
    }
    return names;
  }
  // Counted from 1; 0 means that nothing is selected.
  int selection() { return IupGetInt(list(), "VALUE"); }
  std::string previewText() { return text(IupGetAttribute(preview(), "VALUE")); }

  // Opens the edit dialog in add mode, fills it and presses OK.
  void addTemplate(const std::string& name, const std::string& code) {
    // The driver answers IUP_IGNORE for a button in a disabled dialog. After a refused template
    // the edit dialog stays open, so a test has to press Cancel before it adds again, or it fails
    // here.
    ASSERT_NE(IupDriverActivate(addButton()), IUP_IGNORE) << "add " << name;
    ASSERT_NE(editor(), nullptr);
    IupSetStrAttribute(nameField(), "VALUE", name.c_str());
    IupSetStrAttribute(codeField(), "VALUE", code.c_str());
    IupDriverActivate(okButton());
  }

  // A store made by hand: template files (text "code of <name>") and a list file.
  void makeStore(const std::vector<std::string>& names) {
    // Only the list file is replaced as a whole. Template files from an earlier call stay in the
    // folder, so a second call can leave files that no list names. With no names it makes the
    // folder and an empty list.
    fs::create_directories(folder());
    std::string content;
    for (const std::string& name : names) {
      writeFile(folder() / name, "code of " + name);
      content += name + "\n";
    }
    writeFile(listFile(), content);
  }

  fs::path host_;
};

// Nothing is opened here: what the test sees must have been set up by loading the plug-in alone.
TEST_F(StencilHostTest, InstallsItsButtonWithTheTitleCaptionAndF11AsTip) {
  ASSERT_FALSE(caption("plug_stenciltitle").empty());
  bool found = false;
  for (const marlpad::LoadedPlugin& plugin : marlpad::loadedPlugins()) {
    if (plugin.name != "plug_stencil.so") continue;
    found = true;
    EXPECT_TRUE(plugin.hasInit);
    EXPECT_EQ(plugin.initResult, 1);
    EXPECT_TRUE(plugin.hasHotKeys);
  }
  EXPECT_TRUE(found);
  Ihandle* button = toolbarButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(text(IupGetAttribute(button, "IMAGE")), "template_toolbar");
  EXPECT_EQ(text(IupGetAttribute(button, "FLAT")), "YES");
  // The attribute is compared as the exact text that was set, so the spelling counts: "No" here,
  // "YES" above.
  EXPECT_EQ(text(IupGetAttribute(button, "CANFOCUS")), "No");
  EXPECT_EQ(IupGetParent(button), marlpad::toolbarBox());
  // The manager has not been built yet, so these handles show that the images are registered at
  // load time and not with the dialog.
  for (const char* image : {"template_add", "template_edit", "template_del", "template_toolbar"}) {
    EXPECT_NE(IupGetHandle(image), nullptr) << image;
  }
}

TEST_F(StencilHostTest, TheFourImagesAreRegisteredWithTheirKindsAndSize) {
  // Three RGB images and the RGBA toolbar image, 16 x 16 each.
  const std::vector<std::pair<const char*, int>> images = {
      {"template_add", 3}, {"template_edit", 3}, {"template_del", 3}, {"template_toolbar", 4}};
  // The channel count tells the two kinds of IUP image apart: 3 for RGB and 4 for RGBA.
  for (const auto& [name, channels] : images) {
    SCOPED_TRACE(name);
    Ihandle* image = IupGetHandle(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(IupGetInt(image, "CHANNELS"), channels);
    EXPECT_EQ(IupGetInt(image, "WIDTH"), 16);
    EXPECT_EQ(IupGetInt(image, "HEIGHT"), 16);
  }
}

TEST_F(StencilHostTest, TheDialogsAreBuiltWithTheirAttributes) {
  openManager();
  struct Expected {
    const char* label;
    Ihandle* element;
    const char* attribute;
    std::string value;
  };
  // The trailing underscore is needed: a local called manager would hide the helper of that name
  // inside its own initializer. The rows fetch their handles when the table is built, so the
  // dialog has to be open by now.
  const std::vector<Expected> manager_ = {
      {"manager", manager(), "DIALOGFRAME", "YES"},
      {"manager", manager(), "ZORDER", "TOP"},
      {"add", addButton(), "IMAGE", "template_add"},
      {"add", addButton(), "MINSIZE", "30x30"},
      {"add", addButton(), "TIP", caption("plug_stenciladd")},
      {"edit", editButton(), "IMAGE", "template_edit"},
      {"edit", editButton(), "MINSIZE", "30x30"},
      {"edit", editButton(), "TIP", caption("plug_stenciledit")},
      {"delete", deleteButton(), "IMAGE", "template_del"},
      {"delete", deleteButton(), "MINSIZE", "30x30"},
      {"delete", deleteButton(), "TIP", caption("plug_stencildel")},
      {"up", upButton(), "TITLE", "\xE2\x96\xB2"},
      {"up", upButton(), "MINSIZE", "30x30"},
      {"up", upButton(), "TIP", caption("plug_stencilup")},
      {"down", downButton(), "TITLE", "\xE2\x96\xBC"},
      {"down", downButton(), "MINSIZE", "30x30"},
      {"down", downButton(), "TIP", caption("plug_stencildown")},
      {"list", list(), "EXPAND", "YES"},
      {"list", list(), "MINSIZE", "250x300"},
      {"list", list(), "MAXSIZE", "x200"},
      {"preview", preview(), "MULTILINE", "YES"},
      {"preview", preview(), "READONLY", "YES"},
      {"preview", preview(), "MINSIZE", "250x200"},
  };
  for (const Expected& row : manager_) {
    EXPECT_EQ(text(IupGetAttribute(row.element, row.attribute)), row.value)
        << row.label << " " << row.attribute;
  }
  // Confirms the element that the button helpers skip; without it the indexes of the move buttons
  // would be wrong.
  EXPECT_EQ(std::string(IupGetClassName(rowButton(3))), "fill");
  EXPECT_EQ(IupGetAttributeHandle(manager(), "PARENTDIALOG"), marlpad::mainDialog());

  IupDriverActivate(addButton());
  ASSERT_NE(editor(), nullptr);
  // Built only after the add button was pressed, because the edit dialog does not exist before its
  // first use.
  const std::vector<Expected> editor_ = {
      {"edit dialog", editor(), "DIALOGFRAME", "YES"},
      {"OK", okButton(), "TITLE", caption("plug_bpok")},
      {"OK", okButton(), "MINSIZE", "100x30"},
      {"Cancel", cancelButton(), "TITLE", caption("plug_stencilcancel")},
      {"Cancel", cancelButton(), "MINSIZE", "100x30"},
      {"code", codeField(), "MULTILINE", "YES"},
      {"code", codeField(), "MINSIZE", "250x250"},
      {"code", codeField(), "EXPAND", "YES"},
      {"name", nameField(), "MINSIZE", "250x30"},
  };
  for (const Expected& row : editor_) {
    EXPECT_EQ(text(IupGetAttribute(row.element, row.attribute)), row.value)
        << row.label << " " << row.attribute;
  }
  // The edit dialog belongs to the manager and not to the main window, which makes a chain of main
  // window, manager, edit dialog.
  EXPECT_EQ(IupGetAttributeHandle(editor(), "PARENTDIALOG"), manager());
}

TEST_F(StencilHostTest, LaterOpeningsOfTheEditDialogGiveTheNameFieldTheFocus) {
  makeStore({"a"});
  openManager();
  Ihandle* before = IupGetFocus();
  IupDriverActivate(addButton());
  ASSERT_NE(editor(), nullptr);
  // The first build leaves the focus where it was.
  EXPECT_EQ(IupGetFocus(), before);
  // Cancel hides the dialog without destroying it, so the next add takes the path for an existing
  // dialog, and that path sets the focus.
  IupDriverActivate(cancelButton());
  IupDriverActivate(addButton());
  EXPECT_EQ(IupGetFocus(), nameField());
  IupDriverActivate(cancelButton());
}

TEST_F(StencilHostTest, F11OpensTheManagerOtherKeysDoNothing) {
  // Counting all dialogs catches one with an unexpected title as well, which the search by title
  // would miss.
  int dialogs = IupDriverDialogCount();
  marlpad::sendHotKey(K_F10);
  marlpad::sendHotKey('a');
  EXPECT_EQ(IupDriverDialogCount(), dialogs);
  EXPECT_EQ(manager(), nullptr);
  marlpad::sendHotKey(K_F11);
  ASSERT_NE(manager(), nullptr);
  EXPECT_TRUE(isVisible(manager()));
}

TEST_F(StencilHostTest, ReopeningShowsTheSameDialogWithAFreshlyLoadedList) {
  makeStore({"a", "b"});
  openManager();
  Ihandle* first = manager();
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(selection(), 1);
  EXPECT_EQ(previewText(), "code of a");
  IupDriverListSelect(list(), 2);
  EXPECT_EQ(previewText(), "code of b");
  // The close box only hides the manager; the handle in first stays valid and is compared again
  // below.
  IupDriverClose(manager());
  EXPECT_FALSE(isVisible(first));

  // The file of "b" is still in the folder but no longer listed, so the expected result also shows
  // that names and order come from the list file and not from the folder's contents.
  makeStore({"c", "a", "d"});
  marlpad::sendHotKey(K_F11);
  EXPECT_EQ(manager(), first);
  EXPECT_TRUE(isVisible(first));
  EXPECT_EQ(listed(), (std::vector<std::string>{"c", "a", "d"}));
  EXPECT_EQ(selection(), 1);
  EXPECT_EQ(previewText(), "code of c");

  // Pressed again while open: reloaded from the file once more.
  makeStore({"e"});
  // The manager is still visible here, so this is a reload in place and not a reopening.
  IupDriverActivate(toolbarButton());
  EXPECT_EQ(listed(), std::vector<std::string>{"e"});
  EXPECT_EQ(previewText(), "code of e");
}

TEST_F(StencilHostTest, EveryAddStartsEmptyWithTheNameCaptionAsAHint) {
  openManager();
  IupDriverActivate(addButton());
  ASSERT_NE(editor(), nullptr);
  EXPECT_TRUE(isVisible(editor()));
  EXPECT_EQ(text(IupGetAttribute(editor(), "TITLE")), caption("plug_stenciladd"));
  EXPECT_EQ(text(IupGetAttribute(codeField(), "VALUE")), "");
  EXPECT_EQ(text(IupGetAttribute(nameField(), "VALUE")), "");
  // The hint is kept apart from VALUE. If the caption were put into the field as text, an
  // untouched field would pass for a filled one.
  EXPECT_EQ(text(IupGetAttribute(nameField(), "CUEBANNER")), caption("plug_stencilname"));
  EXPECT_EQ(text(IupGetAttribute(codeField(), "TIP")), caption("plug_stencilcode"));
  EXPECT_FALSE(isActive(manager()));
  // OK on the untouched fields makes no template named after the caption.
  IupDriverActivate(okButton());
  ASSERT_EQ(IupDriverMessageCount(), 1);
  EXPECT_EQ(text(IupDriverMessageText(0)), caption("plug_errenterdata"));
  EXPECT_EQ(listed(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder() / caption("plug_stencilname")));
  IupDriverActivate(cancelButton());

  addTemplate("a", "code a");
  // The same dialog is shown again, and without a reset its fields would still hold "a" and "code
  // a" from the add before.
  IupDriverActivate(addButton());
  EXPECT_TRUE(isVisible(editor()));
  EXPECT_EQ(text(IupGetAttribute(codeField(), "VALUE")), "");
  EXPECT_EQ(text(IupGetAttribute(nameField(), "VALUE")), "");
  EXPECT_EQ(text(IupGetAttribute(nameField(), "CUEBANNER")), caption("plug_stencilname"));
  EXPECT_TRUE(isActive(nameField()));
}

// Each added template becomes the selected one, which is why three adds in a row come out in the
// order they were made.
TEST_F(StencilHostTest, AddPutsTheNewTemplateAfterTheSelection) {
  openManager();
  addTemplate("a", "code a");
  addTemplate("b", "code b");
  addTemplate("c", "code c");
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(selection(), 3);
  IupDriverListSelect(list(), 1);
  // With item 1 selected the new name goes to position 2, and "b" and "c" move down by one.
  addTemplate("x", "code x");
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "x", "b", "c"}));
  EXPECT_EQ(selection(), 2);
  EXPECT_EQ(previewText(), "code x");
  // The list holds one name per line with LF, while a template file holds the code alone with no
  // line end added.
  EXPECT_EQ(fileBytes(listFile()), "a\nx\nb\nc\n");
  EXPECT_EQ(fileBytes(folder() / "x"), "code x");
}

TEST_F(StencilHostTest, TheEditDialogRefusesBadNamesWithItsMessages) {
  makeStore({"Alpha"});
  openManager();
  struct Refusal {
    std::string name;
    std::string code;
    const char* messageKey;
  };
  // The rows cover each reason for a refusal. A line feed cannot be part of a name because the
  // list file keeps one name per line. The list file's own name counts as taken in another letter
  // case too, although it is not in the list, and "alpha" clashes with the listed "Alpha".
  const std::vector<Refusal> refusals = {
      {"", "code", "plug_errenterdata"},
      {"name", "", "plug_errenterdata"},
      {"a/b", "code", "plug_dlgerrname"},
      {"a+b", "code", "plug_dlgerrname"},
      {".", "code", "plug_dlgresname"},
      {"..", "code", "plug_dlgresname"},
      {"split\nname", "code", "plug_dlgerrname"},
      {"OPTIONS_TEMPLATE.INI", "code", "plug_dlgdblname"},
      {"alpha", "code", "plug_dlgdblname"},
      {"ALPHA", "code", "plug_dlgdblname"},
  };
  for (const Refusal& row : refusals) {
    SCOPED_TRACE("name \"" + row.name + "\", code \"" + row.code + "\"");
    // Cleared for each row, so that the count of 1 and the message at index 0 belong to this row.
    IupDriverClearMessages();
    addTemplate(row.name, row.code);
    ASSERT_EQ(IupDriverMessageCount(), 1);
    EXPECT_EQ(text(IupDriverMessageTitle(0)), " ");
    EXPECT_EQ(text(IupDriverMessageText(0)), caption(row.messageKey));
    // The dialog stays open with its contents, the manager stays disabled, nothing is stored.
    EXPECT_TRUE(isVisible(editor()));
    EXPECT_EQ(text(IupGetAttribute(nameField(), "VALUE")), row.name);
    EXPECT_FALSE(isActive(manager()));
    EXPECT_EQ(listed(), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(fileBytes(listFile()), "Alpha\n");
    IupDriverActivate(cancelButton());
  }
  // Reads the folder itself, because a refused template could leave a file behind without being
  // listed. Directory order is unspecified, hence the sort; upper case sorts before lower case.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Alpha", "options_template.ini"}));
}

TEST_F(StencilHostTest, NamesOfSpacesAndDotsInsideAreAccepted) {
  openManager();
  addTemplate("two words", "a");
  addTemplate("file.bas", "b");
  addTemplate(" lead", "c");
  EXPECT_EQ(IupDriverMessageCount(), 0);
  // The leading space of the third name survives in the list and in the file name, so names are
  // not trimmed on the way.
  EXPECT_EQ(fileBytes(listFile()), "two words\nfile.bas\n lead\n");
  EXPECT_EQ(fileBytes(folder() / " lead"), "c");
}

TEST_F(StencilHostTest, NamesOnlyWindowsReadsAsOtherFilesAreAcceptedHere) {
  // Spaces only, a trailing dot or space, a device name: each its own file on this system.
  openManager();
  const std::vector<std::string> names = {"   ", "a.", "a ", "con", "LPT1.txt"};
  for (const std::string& name : names) {
    addTemplate(name, "code of [" + name + "]");
    EXPECT_EQ(IupDriverMessageCount(), 0) << "name \"" << name << "\"";
    // A hidden dialog is the sign of acceptance, since a refusal leaves it open.
    EXPECT_FALSE(isVisible(editor())) << "name \"" << name << "\"";
  }
  // The names come back exactly as typed. Trimming would turn "a " into "a" and the three spaces
  // into an empty name.
  EXPECT_EQ(listed(), names);
  EXPECT_EQ(fileBytes(listFile()), "   \na.\na \ncon\nLPT1.txt\n");
  for (const std::string& name : names) {
    EXPECT_EQ(fileBytes(folder() / name), "code of [" + name + "]") << "name \"" << name << "\"";
  }
}

TEST_F(StencilHostTest, EditKeepsTheNameRewritesTheFileAndKeepsTheOrder) {
  makeStore({"a", "b", "c"});
  openManager();
  IupDriverListSelect(list(), 2);
  IupDriverActivate(editButton());
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(text(IupGetAttribute(editor(), "TITLE")), caption("plug_stenciledit"));
  EXPECT_EQ(text(IupGetAttribute(nameField(), "VALUE")), "b");
  EXPECT_EQ(text(IupGetAttribute(codeField(), "VALUE")), "code of b");
  // The name field is locked while editing, so the save goes to the file the template already has.
  // Adding must unlock it again, which the end of the test checks.
  EXPECT_FALSE(isActive(nameField()));
  EXPECT_FALSE(isActive(manager()));
  IupSetAttribute(codeField(), "VALUE", "new");
  IupDriverActivate(okButton());
  EXPECT_EQ(IupDriverMessageCount(), 0);
  EXPECT_EQ(fileBytes(folder() / "b"), "new");
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(fileBytes(listFile()), "a\nb\nc\n");
  // The preview follows the saved text although the selection did not change.
  EXPECT_EQ(previewText(), "new");
  EXPECT_TRUE(isActive(manager()));
  EXPECT_FALSE(isVisible(editor()));

  // Add mode afterwards enables the name field again.
  IupDriverActivate(addButton());
  EXPECT_TRUE(isActive(nameField()));
  IupDriverActivate(cancelButton());
}

// A template file with a zero byte in it shows only up to that byte: the edit dialog says so,
// OK without a change leaves the file whole, and OK after a change refuses with a message. An
// unchanged edit of any template writes nothing.
TEST_F(StencilHostTest, ATemplateThatCannotBeShownWholeIsNeverCutBySaving) {
  makeStore({"a", "b"});
  // The length is passed because a string built from the bare literal would stop at the zero byte:
  // three letters, the zero and three more letters make 7.
  const std::string withNul("abc\0def", 7);
  writeFile(folder() / "b", withNul);
  openManager();
  IupDriverClearMessages();
  IupDriverListSelect(list(), 2);
  IupDriverActivate(editButton());
  ASSERT_NE(editor(), nullptr);
  // The notice comes when the dialog opens, before anything can be typed.
  ASSERT_EQ(IupDriverMessageCount(), 1);
  EXPECT_NE(text(IupDriverMessageText(0)).find("zero byte"), std::string::npos);
  IupDriverActivate(okButton());
  EXPECT_FALSE(isVisible(editor()));
  EXPECT_EQ(fileBytes(folder() / "b"), withNul);

  IupDriverClearMessages();
  IupDriverActivate(editButton());
  ASSERT_TRUE(isVisible(editor()));
  IupSetAttribute(codeField(), "VALUE", "abc changed");
  IupDriverActivate(okButton());
  // One message from opening the dialog and one from pressing OK; index 1 is the refusal.
  ASSERT_EQ(IupDriverMessageCount(), 2);
  EXPECT_NE(text(IupDriverMessageText(1)).find("not saved"), std::string::npos);
  EXPECT_TRUE(isVisible(editor()));
  IupDriverActivate(cancelButton());
  EXPECT_EQ(fileBytes(folder() / "b"), withNul);

  // A whole template edited without a change is not written again: a save would put a new
  // file (a new inode) in its place.
  IupDriverClearMessages();
  IupDriverListSelect(list(), 1);
  struct stat before {};
  ASSERT_EQ(::stat((folder() / "a").c_str(), &before), 0);
  IupDriverActivate(editButton());
  IupDriverActivate(okButton());
  EXPECT_FALSE(isVisible(editor()));
  EXPECT_EQ(IupDriverMessageCount(), 0);
  struct stat after {};
  ASSERT_EQ(::stat((folder() / "a").c_str(), &after), 0);
  // An equal inode shows that the file was not replaced. Comparing the contents alone could not
  // tell a rewrite with the same text from no write at all.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(fileBytes(folder() / "a"), "code of a");
  // Another template afterwards is edited and saved as before.
  IupDriverListSelect(list(), 1);
  IupDriverActivate(editButton());
  IupSetAttribute(codeField(), "VALUE", "new a");
  IupDriverActivate(okButton());
  EXPECT_EQ(fileBytes(folder() / "a"), "new a");
}

// Another host on the same store adds "x" while this manager shows a, b, c. A delete, a move
// and an add here each change the list as it is on disk: "x" stays, and what this host did
// stays too. The list shown is the list on disk after each step.
TEST_F(StencilHostTest, ChangesMadeByAnotherHostOnTheStoreAreKept) {
  makeStore({"a", "b", "c"});
  openManager();
  ASSERT_EQ(listed(), (std::vector<std::string>{"a", "b", "c"}));
  // From here the disk has a, x, b, c while the manager still shows a, b, c.
  writeFile(folder() / "x", "code of x");
  writeFile(listFile(), "a\nx\nb\nc\n");

  // Item 3 on screen is "c", but the third line on disk is now "b". The right file contents
  // afterwards show that the delete goes by name and not by position.
  IupDriverListSelect(list(), 3);
  IupDriverActivate(deleteButton());
  EXPECT_EQ(fileBytes(listFile()), "a\nx\nb\n");
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "x", "b"}));
  EXPECT_EQ(selection(), 3);  // "b", the item above the deleted one
  EXPECT_EQ(previewText(), "code of b");

  writeFile(listFile(), "x\na\nb\n");  // the other host moved "x" up
  IupDriverListSelect(list(), 3);
  // On screen "b" stands below "x", on disk below "a". The neighbour on disk counts: x, a, b
  // becomes x, b, a.
  IupDriverActivate(upButton());
  EXPECT_EQ(fileBytes(listFile()), "x\nb\na\n");
  EXPECT_EQ(text(IupGetAttribute(list(), std::to_string(selection()).c_str())), "b");

  fs::remove(folder() / "a");  // the other host deleted "a"
  writeFile(listFile(), "x\nb\n");
  IupDriverListSelect(list(), 1);
  // "x" is selected, so the new name goes after it in the list on disk. The "a" that the manager
  // still showed must not be written back.
  addTemplate("new", "code of new");
  EXPECT_EQ(fileBytes(listFile()), "x\nnew\nb\n");
  EXPECT_EQ(listed(), (std::vector<std::string>{"x", "new", "b"}));
  EXPECT_EQ(selection(), 2);
}

TEST_F(StencilHostTest, EditWithNothingToEditLeavesTheManagerEnabled) {
  openManager();
  IupDriverActivate(editButton());
  EXPECT_TRUE(isActive(manager()));
  // With an empty list there is no selection, and the action ends before the edit dialog is built.
  EXPECT_EQ(editor(), nullptr);
}

TEST_F(StencilHostTest, WithNothingSelectedEditDeleteMovesAndInsertDoNothing) {
  makeStore({"a", "b"});
  int position = marlpad::openText("doc.bas", "text");
  openManager();
  // Opening the manager selects the first item, so the selection has to be taken away by hand.
  IupSetAttribute(list(), "VALUE", "0");
  ASSERT_EQ(selection(), 0);
  IupDriverActivate(editButton());
  EXPECT_TRUE(isActive(manager()));
  EXPECT_EQ(editor(), nullptr);
  IupDriverActivate(deleteButton());
  IupDriverActivate(upButton());
  IupDriverActivate(downButton());
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fileBytes(listFile()), "a\nb\n");
  EXPECT_TRUE(fs::exists(folder() / "a"));
  EXPECT_TRUE(fs::exists(folder() / "b"));
  // The double-click action itself, without the click's selection: nothing is inserted.
  auto doubleClick =
      frame::fromCallback<int(Ihandle*, int, char*)>(IupGetCallback(list(), "DBLCLICK_CB"));
  ASSERT_NE(doubleClick, nullptr);
  // The call names item 1 while the list's value is still 0. The action has to go by the
  // selection, or it would insert the preview of "a".
  EXPECT_EQ(doubleClick(list(), 1, nullptr), IUP_DEFAULT);
  EXPECT_EQ(marlpad::documentText(position), "text");
}

TEST_F(StencilHostTest, DeleteSelectsTheItemAboveOrTheNewFirst) {
  makeStore({"a", "b", "c", "d"});
  openManager();
  // Nothing stands above item 1, so after the delete the selection stays at 1, which is now "b".
  IupDriverListSelect(list(), 1);
  IupDriverActivate(deleteButton());
  EXPECT_EQ(listed(), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(selection(), 1);
  EXPECT_EQ(previewText(), "code of b");
  EXPECT_FALSE(fs::exists(folder() / "a"));
  EXPECT_EQ(fileBytes(listFile()), "b\nc\nd\n");

  // Item 3 of b, c, d is "d"; the selection moves to the item above it, number 2.
  IupDriverListSelect(list(), 3);
  IupDriverActivate(deleteButton());
  EXPECT_EQ(listed(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(selection(), 2);
  EXPECT_EQ(previewText(), "code of c");
  EXPECT_EQ(fileBytes(listFile()), "b\nc\n");
}

TEST_F(StencilHostTest, DeletingTheOnlyItemEmptiesListAndPreviewAndKeepsTheListFile) {
  makeStore({"only"});
  openManager();
  EXPECT_EQ(previewText(), "code of only");
  IupDriverActivate(deleteButton());
  EXPECT_EQ(IupGetInt(list(), "COUNT"), 0);
  EXPECT_EQ(previewText(), "");
  EXPECT_FALSE(fs::exists(folder() / "only"));
  // Deleting the last template leaves its name in the list file, so loading has to cope with a
  // name that has no file.
  EXPECT_EQ(fileBytes(listFile()), "only\n");
  // The next load drops the name whose file is gone.
  IupDriverActivate(toolbarButton());
  EXPECT_EQ(IupGetInt(list(), "COUNT"), 0);
}

TEST_F(StencilHostTest, MovesSwapNeighboursAndEndsDoNothing) {
  makeStore({"a", "b", "c"});
  openManager();
  // An extra empty line: any rewrite of the list file would drop it.
  writeFile(listFile(), "a\nb\nc\n\n");
  IupDriverListSelect(list(), 1);
  IupDriverActivate(upButton());
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(selection(), 1);
  IupDriverListSelect(list(), 3);
  IupDriverActivate(downButton());
  EXPECT_EQ(selection(), 3);
  EXPECT_EQ(fileBytes(listFile()), "a\nb\nc\n\n");

  // Item 3 changes places with item 2, the selection moves along to 2, and the rewrite drops the
  // extra empty line that the moves at the ends had left alone.
  IupDriverActivate(upButton());
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(selection(), 2);
  EXPECT_EQ(fileBytes(listFile()), "a\nc\nb\n");
  IupDriverListSelect(list(), 1);
  IupDriverActivate(downButton());
  EXPECT_EQ(listed(), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(selection(), 2);
  EXPECT_EQ(fileBytes(listFile()), "c\na\nb\n");
  // The preview is not touched by a move.
  EXPECT_EQ(previewText(), "code of a");
}

TEST_F(StencilHostTest, DoubleClickInsertsThePreviewAtTheCaretAndMarksTheDocument) {
  makeStore({"a", "b"});
  int position = marlpad::openText("doc.bas", "HEAD TAIL");
  ASSERT_GE(position, 1);
  Ihandle* document = marlpad::editorAt(position);
  // The position counts from 0, so 5 is the place after "HEAD " and before "TAIL".
  IupSetInt(document, "CARETPOS", 5);
  // Makes sure that the document does not count as changed yet; otherwise the check after the
  // insertion would prove nothing.
  ASSERT_NE(text(IupGetAttribute(document, "ISCHANGES")), "YES");
  openManager();
  IupDriverListDoubleClick(list(), 2);
  EXPECT_EQ(marlpad::documentText(position), "HEAD code of bTAIL");
  EXPECT_EQ(text(IupGetAttribute(document, "ISCHANGES")), "YES");
  EXPECT_TRUE(isVisible(manager()));
  EXPECT_EQ(selection(), 2);
  // Again: the same template once more.
  IupDriverListDoubleClick(list(), 2);
  EXPECT_EQ(marlpad::documentText(position), "HEAD code of bcode of bTAIL");
}

TEST_F(StencilHostTest, AnInsertedTemplateTakesTheDocumentsLineEnds) {
  // Templates are stored with LF; a document keeps its first line end, and one with none takes
  // the platform's.
  struct Case {
    const char* what;
    std::string document;
    std::string expected;
  };
#if defined(_WIN32)
  const std::string platform = "\r\n";
#else
  const std::string platform = "\n";
#endif
  // The template has two lines that each end in a line feed, and both take the document's form.
  // Its last line end is inserted too, so the first three results end in two: the template's and
  // the document's own.
  const std::vector<Case> cases = {
      {"CR LF", "first\r\nX\r\n", "first\r\nXone\r\ntwo\r\n\r\n"},
      {"LF", "first\nX\n", "first\nXone\ntwo\n\n"},
      {"CR", "first\rX\r", "first\rXone\rtwo\r\r"},
      {"none", "X", "Xone" + platform + "two" + platform},
  };
  makeStore({});
  // Written by hand, since makeStore can only give a template a single line of text.
  writeFile(folder() / "t", "one\ntwo\n");
  writeFile(listFile(), "t\n");
  openManager();
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    const int position = marlpad::openText("doc.bas", row.document);
    ASSERT_GE(position, 1);
    // Puts the caret right after the X. In the CR LF row X has index 7, so the caret goes to 8,
    // before the line end.
    IupSetInt(marlpad::editorAt(position), "CARETPOS",
              static_cast<int>(row.document.find('X')) + 1);
    IupDriverListDoubleClick(list(), 1);
    EXPECT_EQ(marlpad::documentText(position), row.expected);
  }
}

TEST_F(StencilHostTest, TheInsertedTextIsThePreviewNotTheFile) {
  makeStore({"a", "b"});
  writeFile(folder() / "b", "");
  int position = marlpad::openText("doc.bas", "");
  openManager();
  EXPECT_EQ(previewText(), "code of a");
  // Written after the preview was filled, so the file and the preview now differ and the insertion
  // shows which of the two it took.
  writeFile(folder() / "a", "changed on disk");
  IupDriverListDoubleClick(list(), 1);  // no new selection: the preview is not read again
  EXPECT_EQ(marlpad::documentText(position), "code of a");
  // b's file is empty: the preview shows that, and a double-click inserts nothing (not the text
  // of the template shown before it).
  IupDriverListDoubleClick(list(), 2);
  EXPECT_EQ(previewText(), "");
  EXPECT_EQ(marlpad::documentText(position), "code of a");
  EXPECT_EQ(selection(), 2);
}

TEST_F(StencilHostTest, WithNoDocumentNothingIsInserted) {
  makeStore({"a"});
  openManager();
  ASSERT_EQ(marlpad::documentCount(), 0);
  IupDriverListDoubleClick(list(), 1);
  EXPECT_EQ(marlpad::documentCount(), 0);
  EXPECT_TRUE(isVisible(manager()));
  // The start page active beside a document: no editor there, nothing anywhere changes.
  int position = marlpad::openText("doc.bas", "text");
  const std::string changedBefore = text(IupGetAttribute(marlpad::editorAt(position), "ISCHANGES"));
  ASSERT_NE(changedBefore, "YES");
  // Tab 0 is the start page. The document stays open behind it and must not receive the text just
  // because it is the only one.
  marlpad::selectTab(0);
  IupDriverListDoubleClick(list(), 1);
  EXPECT_EQ(marlpad::documentText(position), "text");
  EXPECT_EQ(text(IupGetAttribute(marlpad::editorAt(position), "ISCHANGES")), changedBefore);
}

TEST_F(StencilHostTest, TheManagerIsDisabledExactlyWhileTheEditDialogIsOpen) {
  makeStore({"a"});
  openManager();
  EXPECT_TRUE(isActive(manager()));
  // Every way into the edit dialog disables the manager, every way out enables it again.
  struct Exit {
    const char* label;
    bool edit;
    int how;  // 0 OK, 1 Cancel, 2 close box
  };
  const std::vector<Exit> exits = {{"add, OK", false, 0},        {"add, Cancel", false, 1},
                                   {"add, close box", false, 2}, {"edit, OK", true, 0},
                                   {"edit, Cancel", true, 1},    {"edit, close box", true, 2}};
  // Gives each add its own name (n0, n1, n2), so that the duplicate check cannot refuse one and
  // keep the dialog open.
  int added = 0;
  for (const Exit& row : exits) {
    SCOPED_TRACE(row.label);
    // The first row adds a template and leaves it selected; going back to item 1 makes the later
    // edits work on "a".
    IupDriverListSelect(list(), 1);
    IupDriverActivate(row.edit ? editButton() : addButton());
    ASSERT_TRUE(isVisible(editor()));
    EXPECT_FALSE(isActive(manager()));
    // The manager's own buttons do not answer now.
    EXPECT_EQ(IupDriverActivate(deleteButton()), IUP_IGNORE);
    if (!row.edit) {
      IupSetStrAttribute(nameField(), "VALUE", ("n" + std::to_string(added++)).c_str());
      IupSetAttribute(codeField(), "VALUE", "code");
    }
    if (row.how == 0) IupDriverActivate(okButton());
    if (row.how == 1) IupDriverActivate(cancelButton());
    if (row.how == 2) IupDriverClose(editor());
    EXPECT_FALSE(isVisible(editor()));
    EXPECT_TRUE(isActive(manager()));
  }
}

TEST_F(StencilHostTest, EscapeLeavesTheEditDialogAsCancelAndTheManagerAsItsCloseBox) {
  makeStore({"a"});
  openManager();
  IupDriverActivate(addButton());
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(IupGetAttributeHandle(editor(), "DEFAULTESC"), cancelButton());
  IupSetAttribute(nameField(), "VALUE", "typed");
  IupSetAttribute(codeField(), "VALUE", "code");
  // The key goes to a field and not to the dialog, as when a user presses Escape while typing.
  IupDriverKey(nameField(), K_ESC);
  EXPECT_FALSE(isVisible(editor()));
  EXPECT_TRUE(isActive(manager()));
  EXPECT_EQ(listed(), std::vector<std::string>{"a"});
  EXPECT_FALSE(fs::exists(folder() / "typed"));
  // The manager has no Cancel button: Escape in it does what its close box does.
  IupDriverKey(list(), K_ESC);
  EXPECT_FALSE(isVisible(manager()));
  openManager();
  EXPECT_TRUE(isVisible(manager()));
}

TEST_F(StencilHostTest, CancelStoresNothing) {
  makeStore({"a"});
  openManager();
  IupDriverActivate(addButton());
  IupSetAttribute(nameField(), "VALUE", "typed");
  IupSetAttribute(codeField(), "VALUE", "typed code");
  IupDriverActivate(cancelButton());
  EXPECT_EQ(listed(), std::vector<std::string>{"a"});
  EXPECT_EQ(previewText(), "code of a");
  EXPECT_FALSE(fs::exists(folder() / "typed"));
  // The list file is compared as well as the list on screen, because either could have changed
  // without the other.
  EXPECT_EQ(fileBytes(listFile()), "a\n");
}

TEST_F(StencilHostTest, TemplatesSurviveARestartInOrder) {
  openManager();
  addTemplate("first", "1");
  addTemplate("second", "2");
  addTemplate("third", "3");
  restart();
  openManager();
  EXPECT_EQ(listed(), (std::vector<std::string>{"first", "second", "third"}));
  // The selection is not stored: before the restart "third" was selected, and the new host starts
  // at the first item.
  EXPECT_EQ(selection(), 1);
  EXPECT_EQ(previewText(), "1");
}

TEST_F(StencilHostTest, StoreStepsLeaveTheWorkingDirectoryAtTheHostFolder) {
  // Relative paths of the process (the outline's "plugins/norvikOutline.cfg") must still
  // resolve against the host folder after the store has looked for its folder.
  const fs::path before = fs::current_path();
  openManager();
  addTemplate("t", "code");
  EXPECT_EQ(fs::current_path(), before);
  IupDriverActivate(editButton());
  IupSetAttribute(codeField(), "VALUE", "more");
  IupDriverActivate(okButton());
  IupDriverActivate(upButton());
  IupDriverActivate(deleteButton());
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_TRUE(fs::exists(host_ / "plugins" / "TEMPLATES"));
}

TEST_F(StencilHostTest, ATemplateThatCannotBeWrittenIsToldAndNeverListed) {
  // Each way the write fails: the folder cannot be made (a file stands in its place), the file
  // cannot be made (a folder stands in its place), the host cannot convert the path.
  struct Failure {
    const char* what;
    std::string name;
    std::function<void()> prepare;
    std::string consoleLine;
  };
  // Each prepare puts its own obstacle in the way. The third name holds a byte that cannot occur
  // in UTF-8, so the failure comes at the path and no console line is expected.
  const std::vector<Failure> failures = {
      {"folder", "t", [&] { writeFile(host_ / "plugins" / "TEMPLATES", "not a folder"); },
       "Folder \"TEMPLATES\" not created!!!\r\n"},
      {"file", "t",
       [&] {
         makeStore({"a"});
         fs::create_directory(folder() / "t");
       },
       "Error creating the file!!!\r\n"},
      {"path", "bad\xFF", [&] { makeStore({"a"}); }, ""},
  };
  for (const Failure& row : failures) {
    SCOPED_TRACE(row.what);
    // Each row gets a new host, so no open dialog or loaded list carries over from the row before.
    restart();
    // Removes a folder with its contents as well as the plain file that the first row leaves under
    // this name.
    fs::remove_all(host_ / "plugins" / "TEMPLATES");
    row.prepare();
    // In the first row a plain file stands where the folder belongs, so nothing can be listed; the
    // other two rows begin with "a".
    const std::vector<std::string> before =
        fs::is_directory(folder()) ? std::vector<std::string>{"a"} : std::vector<std::string>{};
    openManager();
    IupDriverClearMessages();
    testing::internal::CaptureStdout();
    addTemplate(row.name, "code");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), row.consoleLine);
    ASSERT_EQ(IupDriverMessageCount(), 1);
    EXPECT_EQ(text(IupDriverMessageText(0)), caption("plug_stencilwritefail"));
    EXPECT_EQ(listed(), before);
    EXPECT_TRUE(isVisible(editor()));
    // Differs from a refused name: after a failed write the manager is enabled although the edit
    // dialog is still open with its contents.
    EXPECT_TRUE(isActive(manager()));
    if (!before.empty()) {
      EXPECT_EQ(fileBytes(listFile()), "a\n");
      EXPECT_EQ(previewText(), "code of a");
    }
    // OK again tries again, and is told again: the name never became taken.
    IupDriverClearMessages();
    testing::internal::CaptureStdout();
    IupDriverActivate(okButton());
    // The text is not needed, but the capture has to be ended, because GoogleTest allows only one
    // at a time and the next row starts its own.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(IupDriverMessageCount(), 1);
    EXPECT_EQ(text(IupDriverMessageText(0)), caption("plug_stencilwritefail"));
    IupDriverActivate(cancelButton());
  }
}

TEST_F(StencilHostTest, ATemplateWhoseFileIsGoneCannotBeEdited) {
  makeStore({"a", "b"});
  openManager();
  // The first opening in edit mode builds the dialog even when the fields cannot be filled.
  IupDriverListSelect(list(), 2);
  // Removed after the selection, so the manager still lists "b" when the edit begins and the
  // missing file is met only then.
  fs::remove(folder() / "b");
  IupDriverActivate(editButton());
  ASSERT_NE(editor(), nullptr);
  EXPECT_TRUE(isVisible(editor()));
  EXPECT_EQ(text(IupGetAttribute(nameField(), "VALUE")), "");
  EXPECT_EQ(text(IupGetAttribute(codeField(), "VALUE")), "");
  EXPECT_FALSE(isActive(nameField()));
  IupDriverActivate(cancelButton());
  // Later openings do not show the dialog and enable the manager again.
  writeFile(folder() / "a", "");
  // An empty template file is treated like a missing one when editing: the dialog that exists by
  // now stays hidden.
  IupDriverListSelect(list(), 1);
  IupDriverActivate(editButton());
  EXPECT_FALSE(isVisible(editor()));
  EXPECT_TRUE(isActive(manager()));
}

TEST_F(StencilHostTest, AHandEditedNameWithAForbiddenCharacterCannotBeSaved) {
  makeStore({"a+b"});
  openManager();
  // Loading accepts a name that the edit dialog would refuse; the check on characters comes only
  // when the template is saved.
  EXPECT_EQ(listed(), std::vector<std::string>{"a+b"});
  IupDriverActivate(editButton());
  ASSERT_TRUE(isVisible(editor()));
  IupSetAttribute(codeField(), "VALUE", "changed");
  IupDriverActivate(okButton());
  ASSERT_EQ(IupDriverMessageCount(), 1);
  EXPECT_EQ(text(IupDriverMessageText(0)), caption("plug_dlgerrname"));
  EXPECT_EQ(fileBytes(folder() / "a+b"), "code of a+b");
}

TEST_F(StencilHostTest, AHandEditedListCannotReachFilesOutsideTheFolder) {
  makeStore({"a"});
  writeFile(host_ / "plugins" / "victim", "precious");
  // One entry climbs out of the folder and one is an absolute path, and both name a file that
  // exists. They must be dropped because of their form, since a check for existence would let them
  // in.
  writeFile(listFile(), "../victim\na\n" + (host_ / "plugins" / "victim").string() + "\n");
  openManager();
  EXPECT_EQ(listed(), std::vector<std::string>{"a"});
  // The selected first item is "a". Had "../victim" been listed, it would be item 1 and this
  // delete would reach it.
  IupDriverActivate(deleteButton());
  EXPECT_EQ(fileBytes(host_ / "plugins" / "victim"), "precious");
}

TEST_F(StencilHostTest, AListWhoseNamesHaveNoFilesEmptiesTheListButKeepsThePreview) {
  makeStore({"a"});
  openManager();
  EXPECT_EQ(previewText(), "code of a");
  writeFile(listFile(), "gone\nalso gone\n");
  // The list file is readable but none of its names has a file, so the list is emptied. The
  // preview is not, because there is no item to load it from.
  IupDriverActivate(toolbarButton());
  EXPECT_EQ(IupGetInt(list(), "COUNT"), 0);
  EXPECT_EQ(selection(), 0);
  EXPECT_EQ(previewText(), "code of a");
  // A missing list file leaves the list as it is.
  makeStore({"b"});
  IupDriverActivate(toolbarButton());
  fs::remove(listFile());
  IupDriverActivate(toolbarButton());
  EXPECT_EQ(listed(), std::vector<std::string>{"b"});
}

TEST_F(StencilHostTest, DuplicatesAreFoundWithTheHostsUtf8CaseFold) {
  // "\xC3\xA4rger" and "\xC3\x84rger" differ beyond ASCII: only the host's fold makes them one.
  makeStore({"\xC3\xA4rger"});
  openManager();
  addTemplate("\xC3\x84rger", "code");
  ASSERT_EQ(IupDriverMessageCount(), 1);
  EXPECT_EQ(text(IupDriverMessageText(0)), caption("plug_dlgdblname"));
  IupDriverActivate(cancelButton());
}

TEST_F(StencilHostTest, AListSavedWithCrLfLineEndsListsItsTemplatesAndAnAddKeepsThem) {
  makeStore({"first", "second"});
  writeFile(listFile(), "first\r\nsecond\r\n");  // as a Windows editor saves it
  openManager();
  // The CR must be taken off each name. With it, "first\r" would have no file and the entry would
  // be dropped.
  EXPECT_EQ(listed(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(previewText(), "code of first");
  addTemplate("third", "code of third");
  // Opening the manager selected "first", so the new name comes directly after it and before
  // "second".
  EXPECT_EQ(fileBytes(listFile()), "first\nthird\nsecond\n") << "written with LF, entries kept";
}

TEST_F(StencilHostTest, TemplatesAndListsThatAreNoFilesAreUnreadableNotHangs) {
  makeStore({"a", "b"});
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
  // read would stop the host.
  ASSERT_EQ(mkfifo((folder() / "pipe").c_str(), 0600), 0);
  // Reading this device never reaches an end, so a loader that reads to the end of the file would
  // not return.
  fs::create_symlink("/dev/zero", folder() / "zero");
  writeFile(listFile(), "pipe\nzero\na\nb\n");
  testing::internal::CaptureStdout();
  openManager();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b"})) << "no template files: dropped";
  EXPECT_EQ(previewText(), "code of a");
  IupHide(manager());
  // The list file itself a FIFO: unreadable, the list stays as it was, with the store's line.
  fs::remove(listFile());
  ASSERT_EQ(mkfifo(listFile().c_str(), 0600), 0);
  testing::internal::CaptureStdout();
  openManager();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error reading the file!!!\r\n");
  // An unreadable list file is not an empty one: the entries loaded before stay on screen.
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(StencilHostTest, NamesUpToTheFileNameLimitCanBeSaved) {
  openManager();
  // Linux file systems commonly allow 255 bytes in a name. Both lengths fit, but a working name
  // made by adding four characters would not: 252 + 4 is 256. Saving must therefore not depend on
  // a longer name beside the template's.
  for (std::size_t length : {252u, 255u}) {
    const std::string name(length, 'n');
    testing::internal::CaptureStdout();
    addTemplate(name, "code " + std::to_string(length));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << length;
    EXPECT_EQ(fileBytes(folder() / name), "code " + std::to_string(length));
    EXPECT_EQ(editor() != nullptr && isVisible(editor()), false) << "the dialog closed";
  }
  EXPECT_EQ(fileBytes(listFile()), std::string(252, 'n') + "\n" + std::string(255, 'n') + "\n");
}

TEST_F(StencilHostTest, DeletingOnAReadOnlyStoreSaysSoAndKeepsTheTemplate) {
  makeStore({"a", "b"});
  // Removing a file needs write permission on its folder and not on the file, so taking it from
  // the folder is what makes the delete fail.
  fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  openManager();
  IupDriverClearMessages();
  IupSetInt(list(), "VALUE", 2);
  // Run as an unprivileged user (root deletes in a read-only folder); the host goes on in the
  // child, which reports by its status.
  const int status = runUnprivileged([&] {
    // This runs in the child process, where a failed EXPECT would not reach the parent's result.
    // The two findings are therefore returned as bits: 1 for a missing message, 2 for a changed
    // list, 3 for both.
    IupDriverActivate(deleteButton());
    const bool told = IupDriverMessageCount() == 1 &&
                      text(IupDriverMessageText(0)) == caption("plug_stencildelfail");
    const bool kept = listed() == std::vector<std::string>{"a", "b"} && selection() == 2;
    return (told ? 0 : 1) + (kept ? 0 : 2);
  });
  // Given back before the skip and the checks, so that TearDown can empty the folder on each way
  // out.
  fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add);
  if (status == kCannotIsolate) GTEST_SKIP() << "cannot run as an unprivileged user here";
  EXPECT_EQ(status, 0) << "1: no message, 2: the list changed";
  EXPECT_EQ(fileBytes(folder() / "b"), "code of b");
  EXPECT_EQ(fileBytes(listFile()), "a\nb\n");
}

TEST_F(StencilHostTest, WithoutItsCaptionTheTipIsF11Alone) {
  restartWithout({"plug_stenciltitle"});
  // Confirms that the caption is really gone, since the lookup below relies on the plug-in having
  // no title to put before the key.
  ASSERT_EQ(caption("plug_stenciltitle"), "");
  EXPECT_NE(marlpad::findToolbarButton(" (F11)"), nullptr);
}

TEST_F(StencilHostTest, AHostWithoutTheNewerMessageCaptionsShowsThemInEnglish) {
  restartWithout({"plug_dlgresname", "plug_stencilwritefail"});
  openManager();
  IupDriverClearMessages();
  // The two names reach the two messages whose captions were removed: "." is a reserved name, and
  // the invalid byte further down makes the write fail.
  addTemplate(".", "code");
  ASSERT_EQ(IupDriverMessageCount(), 1);
  EXPECT_NE(text(IupDriverMessageText(0)).find("reserved"), std::string::npos)
      << text(IupDriverMessageText(0));
  IupDriverActivate(cancelButton());
  IupDriverClearMessages();
  addTemplate("bad\xFF", "code");
  ASSERT_EQ(IupDriverMessageCount(), 1);
  EXPECT_EQ(text(IupDriverMessageText(0)), "The template file could not be written.");
}

}  // namespace
