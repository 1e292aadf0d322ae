// stencil_editor.cpp: the edit dialog, its validation messages and its store steps.
#include "stencil_editor.h"

#include <string>
#include <vector>

#include <frame.h>

#include "stencil_host.h"
#include "stencil_manager.h"
#include "stencil_names.h"
#include "stencil_state.h"
#include "stencil_store.h"

namespace stencil {
namespace {

// The English texts of the two captions that hosts of older releases lack.
constexpr const char* kReservedNameText =
    "This name is reserved by the system (a device name such as CON or NUL, or a name ending in a "
    "dot or a space).";
constexpr const char* kWriteFailedText = "The template file could not be written.";

// Copies the text straight away, because the toolkit owns the returned buffer and may reuse it on
// a later call. A missing value reads as empty, which acceptTemplate then rejects.
std::string fieldValue(Ihandle* field) {
  const char* text = IupGetAttribute(field, "VALUE");
  return text == nullptr ? std::string() : std::string(text);
}

// A validation message: a single space as title, the caption as text; waits for the user.
void showMessage(const char* captionKey) {
  IupMessage(" ", frame::captionOrEmpty(captionKey));
}

// A template's file may hold a zero byte, which ends the text a field can show: the field shows
// the bytes before it, and saving that would cut the file there without a word.
constexpr const char* kCutTemplateShown =
    "This template holds a zero byte. Only the text before it can be shown here, and the "
    "template cannot be saved from this dialog.";
constexpr const char* kCutTemplateRefused =
    "This template holds a zero byte and cannot be shown whole here: it is not saved. Cancel "
    "keeps the file as it is.";

void setDialogTitle(const char* captionKey) {
  IupSetStrAttribute(stencilState().editDialog, "TITLE", frame::lookupCaption(captionKey));
}

Ihandle* dialogButton(const char* captionKey, Icallback action) {
  Ihandle* button = IupButton(nullptr, nullptr);
  IupSetStrAttribute(button, "TITLE", frame::lookupCaption(captionKey));
  IupSetCallback(button, "ACTION", action);
  IupSetAttribute(button, "MINSIZE", "100x30");
  return button;
}

void buildEditor() {
  StencilState& state = stencilState();
  Ihandle* ok = dialogButton("plug_bpok", acceptTemplate);
  Ihandle* cancel = dialogButton("plug_stencilcancel", cancelTemplate);
  state.codeText = IupText(nullptr);
  IupSetAttribute(state.codeText, "MULTILINE", "YES");
  IupSetAttribute(state.codeText, "MINSIZE", "250x250");
  IupSetAttributes(state.codeText, "EXPAND=YES");
  state.nameText = IupText(nullptr);
  IupSetAttribute(state.nameText, "MINSIZE", "250x30");
  // Element names, for the scripts of the host's batch mode.
  IupSetAttribute(state.codeText, "NAME", "TEMPLATECODE");
  IupSetAttribute(state.nameText, "NAME", "TEMPLATENAME");
  // The two captions are hints, never values: OK on an untouched first Add must not make a
  // template named after the name caption. A multi-line text shows no cue banner on either
  // driver, so the code field gives its caption as a tip.
  IupSetStrAttribute(state.nameText, "CUEBANNER", frame::lookupCaption("plug_stencilname"));
  IupSetStrAttribute(state.codeText, "TIP", frame::lookupCaption("plug_stencilcode"));
  if (state.editMode == editingTemplate) fillEditorFromSelection();
  state.editDialog =
      IupDialog(IupVbox(state.codeText, IupHbox(state.nameText, ok, cancel, nullptr), nullptr));
  IupSetAttribute(state.editDialog, "DIALOGFRAME", "YES");
  IupSetAttributeHandle(state.editDialog, "PARENTDIALOG", state.managerDialog);
  setDialogTitle(state.editMode == editingTemplate ? "plug_stenciledit" : "plug_stenciladd");
  IupSetCallback(state.editDialog, "CLOSE_CB", closeTemplateDialog);
  IupSetAttributeHandle(state.editDialog, "DEFAULTESC", cancel);
}

// Puts a new name after the selected one (or at the end) and selects it.
void placeNewName(const std::string& name) {
  // The toolkit inserts before the given position, so s + 1 puts the name right after the
  // selection. With item 2 of 5 selected, the new name becomes item 3; with item 5 selected,
  // position 6 appends it.
  Ihandle* list = stencilState().templateList;
  int s = listSelection();
  if (s > 0) {
    IupSetStrAttributeId(list, "INSERTITEM", s + 1, name.c_str());
    IupSetInt(list, "VALUE", s + 1);
  } else {
    IupSetStrAttribute(list, "APPENDITEM", name.c_str());
    // The count is read after the append, so it is the position of the new last item.
    IupSetInt(list, "VALUE", listCount());
  }
}

// Enables the manager before the dialog disappears, so that the manager can take the focus back.
void leaveEditor() {
  StencilState& state = stencilState();
  IupSetAttribute(state.managerDialog, "ACTIVE", "YES");
  IupHide(state.editDialog);
}

}  // namespace

int fillEditorFromSelection() {
  StencilState& state = stencilState();
  if (listCount() == 0 || listSelection() <= 0) return 0;
  IupSetAttribute(state.nameText, "ACTIVE", "NO");
  state.shownCode.clear();
  state.codeShownWhole = true;
  std::string name = listItem(listSelection());
  std::string code = readTemplate(pluginStore(), name);
  if (name.empty() || code.empty()) return 0;
  IupSetStrAttribute(state.nameText, "VALUE", name.c_str());
  IupSetStrAttribute(state.codeText, "VALUE", code.c_str());
  state.shownCode = fieldValue(state.codeText);  // as the field gives it back
  state.codeShownWhole = code.find('\0') == std::string::npos;
  if (!state.codeShownWhole) IupMessage(" ", kCutTemplateShown);
  return 1;
}

void openTemplateEditor() {
  StencilState& state = stencilState();
  if (state.editDialog == nullptr) {
    buildEditor();
    IupShow(state.editDialog);
    return;
  }
  if (state.editMode == editingTemplate) {
    if (fillEditorFromSelection() == 0) {
      // The manager disabled itself before this call, and with no dialog shown no button could
      // enable it again.
      IupSetAttribute(state.managerDialog, "ACTIVE", "YES");
      return;
    }
    setDialogTitle("plug_stenciledit");
  } else {
    IupSetAttribute(state.codeText, "VALUE", "");
    IupSetAttribute(state.nameText, "VALUE", "");
    // An earlier edit leaves the name field disabled, and the same field serves both modes.
    IupSetAttribute(state.nameText, "ACTIVE", "YES");
    setDialogTitle("plug_stenciladd");
  }
  IupShow(state.editDialog);
  IupSetFocus(state.nameText);
  IupFlush();
}

int acceptTemplate(Ihandle*) {
  StencilState& state = stencilState();
  std::string name = fieldValue(state.nameText);
  std::string code = fieldValue(state.codeText);
  if (name.empty() || code.empty()) {
    showMessage("plug_errenterdata");
    return IUP_DEFAULT;
  }
  bool adding = state.editMode != editingTemplate;
  // An edit that changed nothing leaves the file as it is, byte for byte.
  if (!adding && code == state.shownCode) {
    leaveEditor();
    return IUP_DEFAULT;
  }
  if (!adding && !state.codeShownWhole) {
    IupMessage(" ", kCutTemplateRefused);
    return IUP_DEFAULT;
  }
  std::vector<std::string> listed;
  if (adding) listed = listedNames();
  switch (checkTemplateName(name, foldCase, adding ? &listed : nullptr)) {
    case NameVerdict::badName:
      showMessage("plug_dlgerrname");
      return IUP_DEFAULT;
    case NameVerdict::reserved:
      IupMessage(" ", frame::captionOr("plug_dlgresname", kReservedNameText));
      return IUP_DEFAULT;
    case NameVerdict::taken:
      showMessage("plug_dlgdblname");
      return IUP_DEFAULT;
    case NameVerdict::accepted:
      break;
  }
  // The name is listed only once its file stands: a name without a file would reach the list
  // file with the next save, and OK again would be refused as taken.
  if (writeTemplate(pluginStore(), name, code) != WriteResult::written) {
    IupMessage(" ", frame::captionOr("plug_stencilwritefail", kWriteFailedText));
    IupSetAttribute(state.managerDialog, "ACTIVE", "YES");
    return IUP_DEFAULT;
  }
  if (adding) placeNewName(name);
  IupSetStrAttribute(state.previewText, "VALUE", code.c_str());
  const int item = listSelection();
  listTemplateName(name, item > 1 ? listItem(item - 1) : std::string());
  leaveEditor();
  return IUP_DEFAULT;
}

int cancelTemplate(Ihandle*) {
  leaveEditor();
  return IUP_DEFAULT;
}

}  // namespace stencil
