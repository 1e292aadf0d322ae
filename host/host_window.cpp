// host_window.cpp: the main window of the host (toolbar, menu bar, document tabs) and the host's
// own commands behind its buttons and menu items. The tables below are the window's contents.
#include <iup.h>

#include <string>

#include "frame/callbacks.h"
#include "host_state.h"

namespace marlpad {
namespace {

Ihandle* activeEditor() {
  return editorAt(activePosition());
}

void markChanged(Ihandle* editor) {
  IupSetAttribute(editor, "ISCHANGES", "YES");
}

int newCommand(Ihandle*) {
  HostState& state = hostState();
  openText("Untitled " + std::to_string(++state.untitledCount), "");
  return IUP_DEFAULT;
}

// Reads the active document's file again (one undo step); a file that cannot be read changes
// nothing.
int reloadCommand(Ihandle*) {
  const int position = activePosition();
  Ihandle* editor = editorAt(position);
  const std::string path = documentPath(position);
  std::string text;
  if (editor == nullptr || path.empty() || !readDocumentFile(path, &text, nullptr)) {
    return IUP_DEFAULT;
  }
  IupSetAttribute(editor, "UNDOACTION", "BEGIN");
  IupSetStrAttribute(editor, "VALUE", text.c_str());
  IupSetAttribute(editor, "UNDOACTION", "END");
  IupSetAttribute(editor, "SAVEPOINT", "YES");
  IupSetAttribute(editor, "ISCHANGES", "NO");
  return IUP_DEFAULT;
}

// Saves the document at position to its file; a failure is told, and the document stays
// modified.
void saveToItsFile(int position) {
  const std::string path = documentPath(position);
  if (editorAt(position) == nullptr || path.empty()) return;
  std::string error;
  if (!saveDocument(position, path, &error)) showSaveFailure(error);
}

// The three commands below may take the focus with their button or a dialog: the editor gets
// it back.
int saveCommand(Ihandle*) {
  saveToItsFile(activePosition());
  focusShownEditor();
  return IUP_DEFAULT;
}

int saveAllCommand(Ihandle*) {
  for (int position = 1; position <= documentCount(); ++position)
    saveToItsFile(position);
  focusShownEditor();
  return IUP_DEFAULT;
}

int closeCommand(Ihandle*) {
  const int position = activePosition();
  if (position > 0 && settleUnsavedChanges(position)) {
    closeDocument(position);
  } else {
    focusShownEditor();
  }
  return IUP_DEFAULT;
}

int undoCommand(Ihandle*) {
  if (Ihandle* editor = activeEditor()) IupSetAttribute(editor, "UNDO", "YES");
  return IUP_DEFAULT;
}

int redoCommand(Ihandle*) {
  if (Ihandle* editor = activeEditor()) IupSetAttribute(editor, "REDO", "YES");
  return IUP_DEFAULT;
}

bool copySelection() {
  Ihandle* editor = activeEditor();
  const char* selected = editor ? IupGetAttribute(editor, "SELECTEDTEXT") : nullptr;
  if (selected == nullptr) return false;
  hostState().clipboard = selected;
  return true;
}

int copyCommand(Ihandle*) {
  copySelection();
  return IUP_DEFAULT;
}

int cutCommand(Ihandle*) {
  if (!copySelection()) return IUP_DEFAULT;
  Ihandle* editor = activeEditor();
  IupSetAttribute(editor, "SELECTEDTEXT", "");
  markChanged(editor);
  return IUP_DEFAULT;
}

int pasteCommand(Ihandle*) {
  Ihandle* editor = activeEditor();
  const std::string& text = hostState().clipboard;
  if (editor == nullptr || text.empty()) return IUP_DEFAULT;
  if (IupGetAttribute(editor, "SELECTIONPOS") != nullptr) {
    IupSetStrAttribute(editor, "SELECTEDTEXT", text.c_str());
  } else {
    IupSetStrAttribute(editor, "INSERT", text.c_str());
  }
  markChanged(editor);
  return IUP_DEFAULT;
}

int selectAllCommand(Ihandle*) {
  if (Ihandle* editor = activeEditor()) IupSetAttribute(editor, "SELECTIONPOS", "ALL");
  return IUP_DEFAULT;
}

int tabsToSpacesCommand(Ihandle*) {
  tabsToSpacesInActiveDocument();
  return IUP_DEFAULT;
}

// Ends the program once every document with changes was saved or its changes discarded; a
// Cancel (or a failed save) keeps it running. Each document is shown while it is asked about.
int exitCommand(Ihandle*) {
  for (int position = 1; position <= documentCount(); ++position) {
    if (!hasUnsavedChanges(position)) continue;
    selectTab(position);
    if (!settleUnsavedChanges(position)) return IUP_DEFAULT;
  }
  return IUP_CLOSE;
}

// Closing the main window ends the program as Exit does, also while other windows (the outline
// window) are still shown: the main loop would otherwise go on until the last of them is hidden.
// A cancelled exit keeps the window open.
int mainClose(Ihandle* dialog) {
  return exitCommand(dialog) == IUP_CLOSE ? IUP_CLOSE : IUP_IGNORE;
}

int aboutCommand(Ihandle*) {
  IupMessage("About marlpad", "marlpad: the host stand-in of the marlpad plug-in suite.");
  return IUP_DEFAULT;
}

// Every key that reaches the main window goes to every loaded hot-key procedure.
int mainKey(Ihandle*, int code) {
  for (auto* proc : hostState().hotKeyProcs)
    proc(code);
  return IUP_DEFAULT;
}

struct Command {
  const char* title;  // toolbar tip and menu title; nullptr for a menu separator
  Icallback action;
  // May open a modal dialog (a question, a failure message). Its toolbar button takes the focus:
  // the Windows driver runs the action of a button that cannot take it while the button still
  // holds the mouse, so every click in the dialog would land on the button again.
  bool opensDialog = false;
};

// The toolbar: twelve buttons of the host's own, so that plug-ins placing a button before the
// tenth child find one there.
const Command kToolbar[] = {
    {"New", newCommand},
    {"Reload", reloadCommand},
    {"Save", saveCommand, true},
    {"Save all", saveAllCommand, true},
    {"Close", closeCommand, true},
    {"Undo", undoCommand},
    {"Redo", redoCommand},
    {"Cut", cutCommand},
    {"Copy", copyCommand},
    {"Paste", pasteCommand},
    {"Select all", selectAllCommand},
    {"Tabs to spaces", tabsToSpacesCommand},
};

// The File menu ends with Exit; its first item is the record's menu anchor.
const Command kFileMenu[] = {
    {"New", newCommand},          {"Reload", reloadCommand}, {"Save", saveCommand},
    {"Save all", saveAllCommand}, {"Close", closeCommand},   {nullptr, nullptr},
    {"Exit", exitCommand},
};

const Command kEditMenu[] = {
    {"Undo", undoCommand},
    {"Redo", redoCommand},
    {nullptr, nullptr},
    {"Cut", cutCommand},
    {"Copy", copyCommand},
    {"Paste", pasteCommand},
    {"Select all", selectAllCommand},
    {nullptr, nullptr},
    {"Tabs to spaces", tabsToSpacesCommand},
};

const Command kHelpMenu[] = {{"About marlpad", aboutCommand}};

template <std::size_t N>
Ihandle* buildMenu(const Command (&commands)[N]) {
  Ihandle* menu = IupMenu(nullptr);
  for (const Command& command : commands) {
    if (command.title == nullptr) {
      IupAppend(menu, IupSeparator());
      continue;
    }
    Ihandle* item = IupItem(command.title, nullptr);
    IupSetCallback(item, "ACTION", command.action);
    IupAppend(menu, item);
  }
  return menu;
}

// The focus goes to the shown editor unless a dialog other than the main window holds it.
void focusEditorIfMainWindowHasFocus() {
  Ihandle* editor = activeEditor();
  if (editor == nullptr) return;
  Ihandle* focus = IupGetFocus();
  if (focus == nullptr || IupGetDialog(focus) == hostState().mainDialog) IupSetFocus(editor);
}

int focusTimerAction(Ihandle* timer) {
  IupSetAttribute(timer, "RUN", "NO");
  focusEditorIfMainWindowHasFocus();
  return IUP_DEFAULT;
}

}  // namespace

void focusShownEditor() {
  focusEditorIfMainWindowHasFocus();
  if (Ihandle* timer = hostState().focusTimer) {
    IupSetAttribute(timer, "RUN", "NO");
    IupSetAttribute(timer, "RUN", "YES");
  }
}

void buildMainWindow(HostState& state) {
  state.toolbar = IupHbox(nullptr);
  for (const Command& command : kToolbar) {
    Ihandle* button = IupButton(command.title, nullptr);
    IupSetStrAttribute(button, "TIP", command.title);
    IupSetAttribute(button, "FLAT", "YES");
    IupSetAttribute(button, "CANFOCUS", command.opensDialog ? "YES" : "NO");
    IupSetCallback(button, "ACTION", command.action);
    IupAppend(state.toolbar, button);
  }
  IupSetAttribute(state.toolbar, "NAME", "TOOLBAR");

  state.fileMenu = buildMenu(kFileMenu);
  state.editMenu = buildMenu(kEditMenu);
  state.anchorItem = IupGetChild(state.fileMenu, 0);
  state.menuBar = IupMenu(IupSubmenu("File", state.fileMenu), IupSubmenu("Edit", state.editMenu),
                          IupSubmenu("Help", buildMenu(kHelpMenu)), nullptr);

  // The start page fills the tab control, and the tab control the window: a box expands only
  // when a child does, and a plain label does not.
  Ihandle* startLabel = IupLabel("marlpad: no document");
  IupSetAttribute(startLabel, "EXPAND", "YES");
  IupSetAttribute(startLabel, "ALIGNMENT", "ACENTER:ACENTER");
  Ihandle* startPage = IupVbox(startLabel, nullptr);
  state.tabs = IupTabs(startPage, nullptr);
  IupSetAttribute(state.tabs, "TABTITLE0", "Start");
  IupSetAttribute(state.tabs, "NAME", "DOCUMENTS");

  state.mainDialog = IupDialog(IupVbox(state.toolbar, state.tabs, nullptr));
  IupSetAttribute(state.mainDialog, "TITLE", "marlpad");
  IupSetAttribute(state.mainDialog, "RASTERSIZE", "1000x700");
  IupSetAttributeHandle(state.mainDialog, "MENU", state.menuBar);
  IupSetCallback(state.mainDialog, "K_ANY", frame::asCallback(mainKey));
  IupSetCallback(state.mainDialog, "CLOSE_CB", mainClose);

  state.focusTimer = IupTimer();
  IupSetAttribute(state.focusTimer, "TIME", "20");
  IupSetCallback(state.focusTimer, "ACTION_CB", focusTimerAction);
}

}  // namespace marlpad
