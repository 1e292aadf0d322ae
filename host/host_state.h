// host_state.h: the host's module state, in one place, shared by its source files (not part of
// the library's interface; tests use host.h).
#ifndef HOST_HOST_STATE_H
#define HOST_HOST_STATE_H

#include <string>
#include <vector>

#include <iup.h>

#include "frame/host_record.h"
#include "host.h"

namespace marlpad {

// One open document: the tab's editor and the file behind it ("" when none).
struct Document {
  Ihandle* editor = nullptr;
  std::string path;
};

struct HostState {
  bool running = false;
  std::string hostDir;      // absolute
  std::string previousDir;  // working directory before startHost
  alignas(8) unsigned char record[frame::kHostRecordSize] = {};
  Ihandle* mainDialog = nullptr;
  Ihandle* tabs = nullptr;
  Ihandle* toolbar = nullptr;
  Ihandle* menuBar = nullptr;
  Ihandle* fileMenu = nullptr;
  Ihandle* editMenu = nullptr;
  Ihandle* anchorItem = nullptr;
  Ihandle* settings = nullptr;
  bool settingsUnreadable = false;  // marlpad.cfg is there but could not be read: kept as it is
  Ihandle* hostCaptions = nullptr;
  Ihandle* pluginCaptions = nullptr;
  std::vector<Document> documents;  // documents[i] is tab position i + 1
  std::vector<LoadedPlugin> plugins;
  std::vector<void*> pluginModules;  // loader handles, for unloading
  std::vector<std::int32_t(HOST_STDCALL*)(std::int32_t)> hotKeyProcs;
  std::string clipboard;          // the host's own Cut/Copy/Paste
  Ihandle* focusTimer = nullptr;  // gives the shown editor the focus once a click has ended
  int untitledCount = 0;
};

HostState& hostState();

// Reads a whole file as a document's bytes. False with the reason in *error when it is missing,
// not a regular file, unreadable, or holds a NUL byte (which the editor control cannot keep).
bool readDocumentFile(const std::string& path, std::string* bytes, std::string* error);

// Writes the editor slots of the record from the document list (slot 0 stays null).
void writeEditorSlots();

// The default tab width and the settings place that overrides it.
inline constexpr int kDefaultTabWidth = 4;
inline constexpr const char* kEditorGroup = "Editor";
inline constexpr const char* kTabWidthKey = "TabWidth";
inline constexpr const char* kLanguage = "english";

// Builds the main dialog, toolbar, menus and tabs (host_window.cpp).
void buildMainWindow(HostState& state);

// Gives the editor of the shown tab the keyboard focus, now and once more when the event that
// runs this has ended: a toolbar button that cannot take the focus hands it back to the control
// that had it after its action has run (the Windows driver). Not while another dialog has it.
void focusShownEditor();

// Loads every plug-in of hostDir/plugins and calls its entry point (host_plugins.cpp).
void loadPlugins(HostState& state);
void unloadPlugins(HostState& state);

// Before a document is closed (unsaved_changes.cpp): true when it may go, because it has no
// unsaved changes or the user chose to save them (and the save worked) or to discard them;
// false when the user cancelled or the save failed (told by a message).
bool hasUnsavedChanges(int position);
bool settleUnsavedChanges(int position);
// Tells the user that a save failed, with the reason.
void showSaveFailure(const std::string& error);

// The body of the host procedure TBSPC_TAB_TO_SPACES_PROC, also the host's own toolbar and menu
// command (host_procedures.cpp).
int tabsToSpacesInActiveDocument();

}  // namespace marlpad

#endif  // HOST_HOST_STATE_H
