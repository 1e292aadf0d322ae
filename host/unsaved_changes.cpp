// unsaved_changes.cpp: what the host does before a document with changes is closed, and how a
// failed save is told. A modal dialog asks Save / Discard / Cancel; batch scripts answer it like
// any dialog ("press Discard").
#include <string>

#include <iup.h>

#include "host_state.h"

namespace marlpad {
namespace {

// The answer of the dialog that is showing; Cancel unless a button said otherwise.
enum class Choice { save, discard, cancel };
Choice choice = Choice::cancel;

struct ChoiceButton {
  const char* title;
  const char* name;
  Choice choice;
  Icallback action;
};

int pickSave(Ihandle*) {
  choice = Choice::save;
  return IUP_CLOSE;
}
int pickDiscard(Ihandle*) {
  choice = Choice::discard;
  return IUP_CLOSE;
}
int pickCancel(Ihandle*) {
  choice = Choice::cancel;
  return IUP_CLOSE;
}

const ChoiceButton kButtons[] = {
    {"Save", "SAVE", Choice::save, pickSave},
    {"Discard", "DISCARD", Choice::discard, pickDiscard},
    {"Cancel", "CANCEL", Choice::cancel, pickCancel},
};

// Asks what becomes of the changes of the document at position. A document without a file
// cannot be saved from here (the host has no Save As): its dialog offers Discard and Cancel.
Choice askAboutChanges(int position, bool canSave) {
  Ihandle* buttons = IupHbox(IupFill(), nullptr);
  Ihandle* save = nullptr;
  Ihandle* cancel = nullptr;
  for (const ChoiceButton& entry : kButtons) {
    if (entry.choice == Choice::save && !canSave) continue;
    Ihandle* button = IupButton(entry.title, nullptr);
    IupSetAttribute(button, "NAME", entry.name);
    IupSetAttribute(button, "MINSIZE", "80x");
    IupSetCallback(button, "ACTION", entry.action);
    IupAppend(buttons, button);
    if (entry.choice == Choice::save) save = button;
    if (entry.choice == Choice::cancel) cancel = button;
  }
  IupSetAttribute(buttons, "GAP", "10");
  const std::string text = "\"" + tabTitle(position) + "\" has changes that are not saved.";
  Ihandle* label = IupLabel(nullptr);
  IupSetStrAttribute(label, "TITLE", text.c_str());
  Ihandle* box = IupVbox(label, buttons, nullptr);
  IupSetAttribute(box, "MARGIN", "15x15");
  IupSetAttribute(box, "GAP", "15");
  Ihandle* dialog = IupDialog(box);
  IupSetAttribute(dialog, "TITLE", "marlpad");
  IupSetAttribute(dialog, "DIALOGFRAME", "YES");
  IupSetAttributeHandle(dialog, "DEFAULTENTER", save != nullptr ? save : cancel);
  IupSetAttributeHandle(dialog, "DEFAULTESC", cancel);
  IupSetCallback(dialog, "CLOSE_CB", pickCancel);
  IupSetAttributeHandle(dialog, "PARENTDIALOG", hostState().mainDialog);
  choice = Choice::cancel;
  IupPopup(dialog, IUP_CENTERPARENT, IUP_CENTERPARENT);
  IupDestroy(dialog);  // after IupPopup returned: never from inside its loop
  return choice;
}

}  // namespace

void showSaveFailure(const std::string& error) {
  IupMessage("marlpad", error.c_str());
}

bool hasUnsavedChanges(int position) {
  Ihandle* editor = editorAt(position);
  if (editor == nullptr) return false;
  // Plug-ins mark their edits with ISCHANGES; the editor control knows every other edit.
  return IupGetInt(editor, "MODIFIED") != 0 || IupGetInt(editor, "ISCHANGES") != 0;
}

bool settleUnsavedChanges(int position) {
  if (!hasUnsavedChanges(position)) return true;
  const std::string path = documentPath(position);
  switch (askAboutChanges(position, !path.empty())) {
    case Choice::discard:
      return true;
    case Choice::cancel:
      return false;
    case Choice::save:
      break;
  }
  std::string error;
  if (saveDocument(position, path, &error)) return true;
  showSaveFailure(error);
  return false;
}

}  // namespace marlpad
