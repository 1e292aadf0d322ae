// host.h: the marlpad host stand-in as a library, for the `marlpad` executable and for tests.
//
// One host runs per process at a time. startHost opens the toolkit, builds the main window
// (toolbar, menu bar, tabs with the start page at position 0), fills the host record, loads the
// configurations from the host folder and every plug-in in its plugins/ folder, and calls each
// plug-in's INITPLUGINPROC. stopHost saves the settings, closes the toolkit, unloads the plug-ins
// and returns to the working directory that was current before startHost.
//
// The host folder holds:
//   plugins/               the plug-in libraries (*.so), loaded in name order
//   lang/plugins.english.cfg, lang/host.english.cfg   the caption files (group "english")
//   marlpad.cfg            the settings configuration (created on first save)
// While the host runs, the working directory is the host folder, as the plug-ins expect.
//
// A program that uses this library must export the host procedures from its executable: build
// it with ENABLE_EXPORTS (tests: use marlpad_host_test from host/CMakeLists.txt).
#ifndef HOST_HOST_H
#define HOST_HOST_H

#include <iosfwd>
#include <string>
#include <vector>

#include <iup.h>

#include "frame/host_record.h"

namespace marlpad {

// ---- Life cycle ----------------------------------------------------------------------------

// REQUIRES: no host is running. An empty hostDir means the folder of the running executable.
// Returns false (with a message in *error when given) when the folder does not exist; a missing
// caption file or a plug-in that cannot be loaded is reported on stderr and in loadedPlugins(),
// and the host still starts.
bool startHost(const std::string& hostDir, std::string* error = nullptr);

// Saves the settings configuration (unless saveSettings is false: a failed batch run leaves the
// settings file alone), closes the toolkit, unloads the plug-ins (in that order: a plug-in's
// unload hook runs after the toolkit is closed, as at the real host's exit) and restores the
// working directory. Does nothing when no host runs. False when the settings could not be saved
// (the settings file is then left as it was).
bool stopHost(bool saveSettings = true);

bool hostRunning();
const std::string& hostDirectory();  // absolute, no trailing separator

// ---- The record and the window -------------------------------------------------------------

frame::HostRecord* hostRecord();  // the record passed to every INITPLUGINPROC
Ihandle* mainDialog();
Ihandle* documentTabs();    // IupTabs: position 0 is the start page
Ihandle* toolbarBox();      // IupHbox with the host's own 12 buttons, then the plug-ins'
Ihandle* menuBar();         // File, Edit, Help
Ihandle* fileMenu();        // the IupMenu inside "File"; its last entry is "Exit"
Ihandle* editMenu();        // the IupMenu inside "Edit"
Ihandle* menuAnchorItem();  // an item of the File menu (its third parent is the menu bar)
Ihandle* settingsConfig();
Ihandle* hostCaptions();
Ihandle* pluginCaptions();
const char* languageGroup();  // "english"

// ---- Documents -----------------------------------------------------------------------------
// Relative file paths are taken from the working directory that was current before startHost.

// Opens a file in a new tab, makes it the active tab and returns its position (1 or more).
// Returns -1 with a message when the file is missing, unreadable, a folder or anything else that
// is no plain file (a FIFO, a device), or holds a NUL byte (the editor control could not keep
// it); nothing is changed then.
int openFile(const std::string& path, std::string* error = nullptr);

// Opens a new tab titled `title` holding `text` (no file behind it) and makes it active.
int openText(const std::string& title, const std::string& text);

// Writes the document's bytes to path with files::replaceFile: through a new file beside it that
// then replaces path, so a failed save leaves the old file as it was; a read-only file is not
// replaced, and a link keeps pointing at the file it names, which gets the bytes. Returns false
// with a message on failure.
bool saveDocument(int position, const std::string& path, std::string* error = nullptr);

void closeDocument(int position);        // removes the tab; later tabs move down by one
int documentCount();                     // open documents (tabs minus the start page)
int activePosition();                    // "VALUEPOS" of the tabs
void selectTab(int position);            // sets "VALUEPOS" (no callback, as a program does)
Ihandle* editorAt(int position);         // editors[position] of the record; null for 0 or unused
std::string documentText(int position);  // "VALUE" of the editor, "" when there is none
std::string tabTitle(int position);      // "TABTITLE" of that tab
std::string documentPath(int position);  // the file behind the tab, "" for openText

// ---- Plug-ins and input --------------------------------------------------------------------

struct LoadedPlugin {
  std::string name;         // file name, e.g. "plug_squeeze_blanks.so"
  std::string path;         // absolute path it was loaded from
  std::string error;        // why it was not loaded or has no entry point; empty when it was
  bool hasInit = false;     // INITPLUGINPROC (or INITPLUGINPROC@16) found
  int initResult = 0;       // what INITPLUGINPROC returned
  bool hasHotKeys = false;  // HOTKEYSPLUGINPROC (or HOTKEYSPLUGINPROC@4) found
};
const std::vector<LoadedPlugin>& loadedPlugins();  // in load order (sorted by file name)

// Passes one key code to the main dialog's K_ANY, which hands it to every loaded
// HOTKEYSPLUGINPROC in load order. Returns the number of procedures called.
int sendHotKey(int code);

// The toolbar child whose "TIP" equals tipOrIndex, or, when it is a decimal number, the child at
// that index; null when none.
Ihandle* findToolbarButton(const std::string& tipOrIndex);

// The first menu item (depth first through the menu bar) whose "TITLE" equals title; null if none.
Ihandle* findMenuItem(const std::string& title);

// Runs the element's "ACTION" callback as a user's click does (IUP_CLOSE ends the innermost
// loop). Returns the callback's result, or IUP_IGNORE when it has none.
int activateElement(Ihandle* element);

// Lets virtual time pass: fires every timer that falls due within ms (0: the ones due now).
void runTimers(unsigned long ms = 0);

// ---- Batch mode ----------------------------------------------------------------------------

// Runs a script (one command per line, see batch.h) from a timer inside IupMainLoop, writing
// what the print commands show to out and errors to err. REQUIRES: a running host. Returns the
// exit status: 0 when every command succeeded.
int runScript(const std::string& script, const std::string& scriptName, std::ostream& out,
              std::ostream& err);

}  // namespace marlpad

#endif  // HOST_HOST_H
