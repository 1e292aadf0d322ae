// host.cpp: the host's life cycle, its record, its documents and the lookups that tests and the
// batch mode use. The window itself is built in host_window.cpp, plug-ins are loaded in
// host_plugins.cpp.
#include "host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <iup_config.h>
#include <iup_scintilla.h>

#include "element_search.h"
#include "file_read.h"
#include "file_replace.h"
#include "folder_walk.h"
#include "frame/callbacks.h"
#include "frame/host_fields.h"
#include "textrules/text_rules.h"
#include "host_state.h"
#include "introspection.h"

namespace marlpad {

// Defined in host_procedures.cpp: warns when the executable does not export the host procedures.
void checkHostProceduresExported();

namespace {

using frame::HostField;

// Views the raw storage in the state as the frame's record type. The state is one static object
// that is reset by assignment, so this address stays the same from one host run to the next, while
// the contents do not.
frame::HostRecord* recordOf(HostState& state) {
  return reinterpret_cast<frame::HostRecord*>(state.record);
}

void writeRecord(HostState& state) {
  frame::HostRecord* record = recordOf(state);
  // Clears everything first, so a field that is not set below reads as zero rather than as a
  // handle left from before. The editor slots are wiped too, which is why they are written again
  // at the end.
  std::memset(state.record, 0, sizeof state.record);
  frame::setHostHandle(record, HostField::mainDialog, state.mainDialog);
  frame::setHostHandle(record, HostField::documentTabs, state.tabs);
  frame::setHostHandle(record, HostField::toolbarBox, state.toolbar);
  frame::setHostHandle(record, HostField::settingsConfig, state.settings);
  frame::setHostHandle(record, HostField::hostCaptions, state.hostCaptions);
  frame::setHostHandle(record, HostField::pluginCaptions, state.pluginCaptions);
  frame::setHostHandle(record, HostField::menuAnchorItem, state.anchorItem);
  static_assert(sizeof("english") <= frame::kLanguageGroupCapacity);
  frame::setLanguageGroup(record, kLanguage);
  writeEditorSlots();
}

// Paths of the host are UTF-8 on every platform.
files::FileSystem& disk() {
  return files::utf8FileSystem();
}

std::string currentDirectory() {
  std::string path;
  return disk().currentDirectory(path) ? path : std::string();
}

std::string executableDirectory() {
  std::string path;
  return disk().executablePath(path) ? files::folderOf(path) : currentDirectory();
}

// Relative paths given to the host are taken from the working directory of its caller.
std::string callerPath(const std::string& path) {
  // An empty path stays empty; joined to the base it would name a folder.
  if (path.empty() || files::isAbsolutePath(path)) return path;
  // While the host runs, the process sits in the host folder, so the caller's directory has to
  // come from previousDir. With previousDir "/home/u", "a.txt" becomes "/home/u/a.txt". Dots and
  // links are not resolved.
  const std::string& base = hostState().running ? hostState().previousDir : currentDirectory();
  return base + "/" + path;
}

std::string fileName(const std::string& path) {
  // Both separators count on every platform: "a/b.txt" and "a\b.txt" both give "b.txt".
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The configuration in the file at path. *unreadable (when given) tells a file that is there but
// could not be read from one that is missing.
Ihandle* loadConfig(const std::string& path, bool required, bool* unreadable = nullptr) {
  Ihandle* config = IupConfig();
  IupSetStrAttribute(config, "APP_FILENAME", path.c_str());
  const int result = IupConfigLoad(config);
  // A failed load still returns a usable, empty configuration. A missing file is normal for the
  // settings on a first run; one that exists but failed to load has to be remembered, because a
  // later save would overwrite it.
  if (unreadable != nullptr) {
    *unreadable = result != 0 && disk().inspect(path).kind != files::EntryKind::missing;
  }
  if (result != 0 && required) {
    std::cerr << "marlpad: cannot read the caption file " << path << "; captions stay empty\n";
  }
  return config;
}

}  // namespace

// Built on the first call and never moved, so references to it stay valid. Handles copied out of
// it go stale when stopHost runs.
HostState& hostState() {
  static HostState state;
  return state;
}

// Slot n holds the editor of tab n; slot 0, the start page, and the unused slots hold null. With
// two documents, slots 1 and 2 are filled and the rest cleared. Every slot is rewritten each time
// because closing a tab shifts the later ones down, so call this after each change to the document
// list.
void writeEditorSlots() {
  HostState& state = hostState();
  for (std::size_t slot = 0; slot < frame::kHostEditorSlots; ++slot) {
    Ihandle* editor =
        (slot >= 1 && slot <= state.documents.size()) ? state.documents[slot - 1].editor : nullptr;
    frame::setEditorSlot(recordOf(state), static_cast<int>(slot), editor);
  }
}

bool startHost(const std::string& hostDir, std::string* error) {
  HostState& state = hostState();
  const auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (state.running) return fail("a host is already running");
  std::string dir = hostDir.empty() ? executableDirectory() : hostDir;
  // The folder is resolved before the state is touched, so a wrong folder leaves nothing to undo.
  // The resolved form also keeps its meaning after the directory change below.
  std::string resolved;
  if (!disk().resolveFolder(dir, resolved))
    return fail("the host folder " + dir + " does not exist");
  state = HostState{};
  state.hostDir = resolved;
  // Has to be read before the host enters its own folder: callerPath and stopHost both depend on
  // it.
  state.previousDir = currentDirectory();

  // Without a display the real toolkit cannot open, and its main loop would then wait forever.
  if (IupOpen(nullptr, nullptr) == IUP_ERROR) {
    state = HostState{};
    return fail("cannot open the toolkit (is there a display?)");
  }
  // Every text of the host and the plug-ins is UTF-8, and so are file names; without these the
  // Windows driver reads each text in the system's code page. Before any control is mapped: the
  // editor control picks its code page at map.
  IupSetGlobal("UTF8MODE", "YES");
  IupSetGlobal("UTF8MODE_FILE", "YES");
  IupScintillaOpen();
  state.settings = loadConfig(state.hostDir + "/marlpad.cfg", false, &state.settingsUnreadable);
  if (state.settingsUnreadable) {
    std::cerr << "marlpad: cannot read the settings " << state.hostDir
              << "/marlpad.cfg; they are not saved at exit either\n";
  }
  state.hostCaptions = loadConfig(state.hostDir + "/lang/host.english.cfg", true);
  state.pluginCaptions = loadConfig(state.hostDir + "/lang/plugins.english.cfg", true);
  // Comes after the configurations are loaded, so their handles are already in the state that the
  // window is built from.
  buildMainWindow(state);
  IupShow(state.mainDialog);
  if (!disk().changeDirectory(state.hostDir)) {
    std::cerr << "marlpad: cannot enter " << state.hostDir << ": " << std::strerror(errno) << "\n";
  }
  // Set before the plug-ins load, because their INITPLUGINPROC may call back into the host, and
  // openText, openFile and the tab conversion all refuse to work until it is true. The record is
  // filled before that too, as each plug-in receives it.
  state.running = true;
  writeRecord(state);
  checkHostProceduresExported();
  loadPlugins(state);
  return true;
}

bool stopHost(bool saveSettings) {
  HostState& state = hostState();
  if (!state.running) return true;
  bool saved = true;
  // Settings that could not be read are not written back, since that would replace the user's file
  // with a nearly empty one. Saving needs the configuration handle, so it happens before IupClose.
  if (saveSettings && !state.settingsUnreadable && IupConfigSave(state.settings) != 0) {
    std::cerr << "marlpad: cannot save the settings to " << state.hostDir
              << "/marlpad.cfg; the file is left as it was\n";
    saved = false;
  }
  IupClose();
  unloadPlugins(state);
  // previousDir is empty when the directory could not be determined at start; the process then
  // stays where it is.
  if (!state.previousDir.empty() && !disk().changeDirectory(state.previousDir)) {
    std::cerr << "marlpad: cannot return to " << state.previousDir << "\n";
  }
  // Drops every handle that IupClose made invalid, along with the document and plug-in lists, and
  // sets running back to false so that startHost can be called again.
  state = HostState{};
  return saved;
}

bool hostRunning() {
  return hostState().running;
}
const std::string& hostDirectory() {
  return hostState().hostDir;
}

frame::HostRecord* hostRecord() {
  return recordOf(hostState());
}
Ihandle* mainDialog() {
  return hostState().mainDialog;
}
Ihandle* documentTabs() {
  return hostState().tabs;
}
Ihandle* toolbarBox() {
  return hostState().toolbar;
}
Ihandle* menuBar() {
  return hostState().menuBar;
}
Ihandle* fileMenu() {
  return hostState().fileMenu;
}
Ihandle* editMenu() {
  return hostState().editMenu;
}
Ihandle* menuAnchorItem() {
  return hostState().anchorItem;
}
Ihandle* settingsConfig() {
  return hostState().settings;
}
Ihandle* hostCaptions() {
  return hostState().hostCaptions;
}
Ihandle* pluginCaptions() {
  return hostState().pluginCaptions;
}
const char* languageGroup() {
  return kLanguage;
}

// Writes *bytes only on success; after a failure the caller's string is as it was.
bool readDocumentFile(const std::string& path, std::string* bytes, std::string* error) {
  std::string text;
  const files::ReadOutcome read = files::readWholeFile(files::utf8FileSystem(), path, text);
  if (!read.ok()) {
    if (error) *error = read.reason();
    return false;
  }
  // The text later reaches the editor as a C string, which would end at the first NUL and silently
  // lose the rest.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    if (error) {
      *error =
          "it holds a NUL byte at offset " + std::to_string(nul) + ", which the editor cannot keep";
    }
    return false;
  }
  *bytes = std::move(text);
  return true;
}

int openText(const std::string& title, const std::string& text) {
  HostState& state = hostState();
  // Slot 0 belongs to the start page, so one document fewer than there are slots can be open. If
  // there were 10 slots, the ninth document would pass (8 + 1 < 10) and the tenth would be refused
  // (9 + 1 >= 10).
  if (!state.running || state.documents.size() + 1 >= frame::kHostEditorSlots) return -1;
  Ihandle* editor = IupScintilla();
  IupSetAttribute(editor, "EXPAND", "YES");  // the control starts at its natural size
  IupAppend(state.tabs, editor);
  // The tabs are already on screen, and a child appended to a mapped parent has to be mapped
  // explicitly. The undo and save point steps below act on the native control, so they need it
  // too.
  IupMap(editor);
  IupSetStrAttribute(editor, "VALUE", text.c_str());
  IupSetAttribute(editor, "UNDO", "NO");  // loading is not an undo step: empty the history
  IupSetAttribute(editor, "SAVEPOINT", "YES");
  IupSetAttribute(editor, "ISCHANGES", "NO");
  // The order of this list has to match the order of the tabs, as a position is used for both. The
  // path is empty here; openFile fills it in afterwards.
  state.documents.push_back({editor, ""});
  const int position = static_cast<int>(state.documents.size());
  IupSetStrAttributeId(state.tabs, "TABTITLE", position, title.c_str());
  IupRefresh(state.tabs);
  writeEditorSlots();
  selectTab(position);
  focusShownEditor();  // typing goes into the new document at once
  return position;
}

int openFile(const std::string& path, std::string* error) {
  if (!hostState().running) {
    if (error) *error = "no host is running";
    return -1;
  }
  const std::string full = callerPath(path);
  std::string text;
  std::string why;
  if (!readDocumentFile(full, &text, &why)) {
    if (error) *error = "cannot open " + path + ": " + why;
    return -1;
  }
  // A running host was checked above, so a negative result here can only mean that the slots are
  // used up.
  const int position = openText(fileName(path), text);
  if (position < 0) {
    if (error) *error = "cannot open " + path + ": too many documents";
    return -1;
  }
  // Positions start at 1 and the list at 0. This stored path is what saveDocument compares with to
  // decide whether the document itself was saved.
  hostState().documents[position - 1].path = full;
  return position;
}

bool saveDocument(int position, const std::string& path, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  Ihandle* editor = editorAt(position);
  if (editor == nullptr) return fail("no document at tab " + std::to_string(position));
  const std::string text = documentText(position);
  const std::string full = callerPath(path);
  const files::ReplaceOutcome saved = files::replaceFile(files::utf8FileSystem(), full, text);
  if (!saved.ok()) return fail(saved.reason());
  // Only a save to the document's own file marks it unmodified; a copy written elsewhere leaves
  // the mark and the stored path alone. The comparison is by exact text, so a file opened as
  // "a.txt" and saved as "./a.txt" counts as a copy.
  if (full == documentPath(position)) {
    IupSetAttribute(editor, "SAVEPOINT", "YES");
    IupSetAttribute(editor, "ISCHANGES", "NO");
  }
  return true;
}

void closeDocument(int position) {
  HostState& state = hostState();
  // Also turns away position 0, so the start page cannot be closed.
  Ihandle* editor = editorAt(position);
  if (editor == nullptr) return;
  const int active = activePosition();
  if (active == position) {
    // The page that takes the closed one's place is shown before the page goes: the GTK driver
    // ignores the page switch that a removal makes, and would leave that page hidden (a blank
    // start page after the last document).
    const int before = static_cast<int>(state.documents.size());
    selectTab(position < before ? position + 1 : position - 1);
  }
  // The entry leaves the list before the editor is destroyed, so the list never holds a dead
  // handle.
  state.documents.erase(state.documents.begin() + (position - 1));
  IupDestroy(editor);
  writeEditorSlots();
  const int count = static_cast<int>(state.documents.size());
  // Uses the active position from before the removal. Closing 1 while 3 is active gives 2, the
  // same document under its new number. Closing the active 2 of 3 keeps 2, now the former third.
  // Closing the active 3 of 3 is cut down to 2, and closing the only document gives 0, the start
  // page.
  int next = active > position ? active - 1 : active;
  if (next > count) next = count;
  selectTab(next);
  focusShownEditor();
}

int documentCount() {
  return static_cast<int>(hostState().documents.size());
}
int activePosition() {
  return hostState().tabs ? IupGetInt(hostState().tabs, "VALUEPOS") : 0;
}
void selectTab(int position) {
  if (hostState().tabs) IupSetInt(hostState().tabs, "VALUEPOS", position);
}

// The range check that the other position-based functions rely on before they index the list.
Ihandle* editorAt(int position) {
  const auto& documents = hostState().documents;
  if (position < 1 || position > static_cast<int>(documents.size())) return nullptr;
  return documents[position - 1].editor;
}

std::string documentText(int position) {
  Ihandle* editor = editorAt(position);
  // The returned text belongs to IUP and may be overwritten by later calls, so it is copied at
  // once.
  const char* text = editor ? IupGetAttribute(editor, "VALUE") : nullptr;
  return text ? std::string(text) : std::string();
}

std::string tabTitle(int position) {
  const char* title =
      hostState().tabs ? IupGetAttributeId(hostState().tabs, "TABTITLE", position) : nullptr;
  return title ? std::string(title) : std::string();
}

std::string documentPath(int position) {
  // The editor lookup serves as the bounds check for the index.
  return editorAt(position) ? hostState().documents[position - 1].path : std::string();
}

const std::vector<LoadedPlugin>& loadedPlugins() {
  return hostState().plugins;
}

int sendHotKey(int code) {
  Ihandle* dialog = hostState().mainDialog;
  // Goes through the dialog's own callback, so a simulated key takes the same route as a typed
  // one.
  auto keyAction =
      frame::fromCallback<int(Ihandle*, int)>(dialog ? IupGetCallback(dialog, "K_ANY") : nullptr);
  if (keyAction == nullptr) return 0;
  keyAction(dialog, code);
  // This is the number of registered procedures, not a count kept during the call.
  return static_cast<int>(hostState().hotKeyProcs.size());
}

Ihandle* findToolbarButton(const std::string& tipOrIndex) {
  Ihandle* toolbar = hostState().toolbar;
  if (toolbar == nullptr || tipOrIndex.empty()) return nullptr;
  // A number is tried first and its result is final: a button whose tip is itself "12" cannot be
  // found by that tip.
  if (const auto index = textrules::wholeNumber(tipOrIndex, 0, 99999)) {
    return IupGetChild(toolbar, static_cast<int>(*index));
  }
  for (int i = 0; Ihandle* child = IupGetChild(toolbar, i); ++i) {
    const char* tip = IupGetAttribute(child, "TIP");
    if (tip != nullptr && tipOrIndex == tip) return child;
  }
  return nullptr;
}

Ihandle* findMenuItem(const std::string& title) {
  // Titles have to match exactly. Submenus are not of class "item", so they never match
  // themselves, but the search still goes through their entries.
  return findElement(hostState().menuBar, [&](Ihandle* element) {
    return isClass(element, "item") && attributeIs(element, "TITLE", title);
  });
}

int activateElement(Ihandle* element) {
  if (element == nullptr) return IUP_IGNORE;
  const char* active = IupGetAttribute(element, "ACTIVE");
  // A disabled element ignores a real click, so its callback is not run. An element without the
  // attribute counts as enabled.
  if (active != nullptr && (std::strcmp(active, "NO") == 0 || std::strcmp(active, "no") == 0)) {
    return IUP_IGNORE;
  }
  Icallback action = IupGetCallback(element, "ACTION");
  if (action == nullptr) return IUP_IGNORE;
  // Called with the element alone, which fits buttons and menu items; elements whose ACTION takes
  // further arguments, such as lists, must not be passed here.
  const int result = action(element);
  // IUP acts on IUP_CLOSE only for callbacks it calls itself, so a direct call has to end the loop
  // by hand.
  if (result == IUP_CLOSE) IupExitLoop();
  return result;
}

void runTimers(unsigned long ms) {
  letTimePass(ms);
}

}  // namespace marlpad
