// stencil_manager.cpp: the manager dialog (add, edit, delete, move up, move down, list and
// preview), its callbacks, and the glue between the list control and the store.
#include "stencil_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <frame.h>

#include "stencil_editor.h"
#include "stencil_host.h"
#include "stencil_insert.h"
#include "stencil_state.h"
#include "stencil_store.h"

namespace stencil {
namespace {

void setPreview(const std::string& text) {
  IupSetStrAttribute(stencilState().previewText, "VALUE", text.c_str());
}

void setListItem(int item, const std::string& text) {
  IupSetStrAttribute(stencilState().templateList, std::to_string(item).c_str(), text.c_str());
}

// Shows the template of item s in the preview. An empty template shows as empty: keeping the
// text shown before would make a double-click insert another template's code.
void previewItem(int item) {
  setPreview(readTemplate(pluginStore(), listItem(item)));
}

// Told when a template's file could not be deleted (a read-only store): the template stays.
void showDeleteFailed() {
  IupMessage(" ",
             frame::captionOr("plug_stencildelfail", "The template file could not be deleted."));
}

int selectionAction(Ihandle*) {
  int s = listSelection();
  if (s != 0) previewItem(s);
  return IUP_DEFAULT;
}

int addAction(Ihandle*) {
  StencilState& state = stencilState();
  IupSetAttribute(state.managerDialog, "ACTIVE", "NO");
  state.editMode = addingTemplate;
  openTemplateEditor();
  return IUP_DEFAULT;
}

int editAction(Ihandle*) {
  StencilState& state = stencilState();
  if (listCount() == 0 || listSelection() <= 0) return IUP_DEFAULT;
  IupSetAttribute(state.managerDialog, "ACTIVE", "NO");
  state.editMode = editingTemplate;
  openTemplateEditor();
  return IUP_DEFAULT;
}

// Puts names in the list control and selects `selected`, or item `fallback` (within the list)
// when that name is no longer listed.
void showListedNames(const std::vector<std::string>& names, const std::string& selected,
                     int fallback) {
  StencilState& state = stencilState();
  if (listCount() > 0) IupSetAttribute(state.templateList, "1", nullptr);
  int item = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    setListItem(static_cast<int>(i + 1), names[i]);
    if (item == 0 && names[i] == selected) item = static_cast<int>(i + 1);
  }
  const int count = static_cast<int>(names.size());
  if (item == 0) item = fallback < 1 ? 1 : (fallback > count ? count : fallback);
  IupSetInt(state.templateList, "VALUE", count == 0 ? 0 : item);
}

// Makes one change to the list file (see changeTemplateList) and shows the list it leaves.
void changeListedNames(const ListChange& change, const std::string& selected, int fallback) {
  showListedNames(changeTemplateList(pluginStore(), listedNames(), change), selected, fallback);
}

int deleteAction(Ihandle*) {
  int s = listSelection();
  if (s <= 0) return IUP_DEFAULT;
  std::string name = listItem(s);
  if (name.empty()) return IUP_DEFAULT;
  if (!deleteTemplateFile(pluginStore(), name)) {
    showDeleteFailed();
    return IUP_DEFAULT;
  }
  const std::string above = s > 1 ? listItem(s - 1) : std::string();
  changeListedNames([&](std::vector<std::string>& names) { std::erase(names, name); }, above, 1);
  if (listCount() != 0) {
    previewItem(listSelection());
  } else {
    setPreview("");
  }
  return IUP_DEFAULT;
}

// Moves the template of `item` by `step` places (-1 up, 1 down) in the list as it is on disk,
// and keeps it selected.
void moveItem(int item, int step) {
  const std::string name = listItem(item);
  changeListedNames(
      [&](std::vector<std::string>& names) {
        auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) return;
        const auto place = at - names.begin() + step;
        if (place < 0 || place >= static_cast<std::ptrdiff_t>(names.size())) return;
        std::swap(*at, names[static_cast<std::size_t>(place)]);
      },
      name, item);
}

int moveUpAction(Ihandle*) {
  if (listCount() == 0) return IUP_DEFAULT;
  int s = listSelection();
  if (s <= 1) return IUP_DEFAULT;
  moveItem(s, -1);
  return IUP_DEFAULT;
}

int moveDownAction(Ihandle*) {
  if (listCount() == 0) return IUP_DEFAULT;
  int s = listSelection();
  if (s < 1 || s >= listCount()) return IUP_DEFAULT;
  moveItem(s, 1);
  return IUP_DEFAULT;
}

int doubleClickAction(Ihandle*, int, char*) {
  insertSelectedTemplate();
  return IUP_DEFAULT;
}

// Escape does what the close box does: the manager has no Cancel or Close button for a
// DEFAULTESC, and a key callback of the dialog gets every key its controls do not take.
int escapeManager(Ihandle* dialog, int) {
  return closeTemplateDialog(dialog);
}

// One button of the row: an image or a title, the fixed size, a tip caption and an action.
Ihandle* managerButton(const char* image, const char* title, const char* tipKey, Icallback action) {
  Ihandle* button = IupButton(nullptr, nullptr);
  if (image != nullptr) IupSetAttribute(button, "IMAGE", image);
  if (title != nullptr) IupSetAttribute(button, "TITLE", title);
  IupSetAttribute(button, "MINSIZE", "30x30");
  IupSetStrAttribute(button, "TIP", frame::lookupCaption(tipKey));
  IupSetCallback(button, "ACTION", action);
  return button;
}

void buildManager() {
  StencilState& state = stencilState();
  Ihandle* add = managerButton("template_add", nullptr, "plug_stenciladd", addAction);
  Ihandle* edit = managerButton("template_edit", nullptr, "plug_stenciledit", editAction);
  Ihandle* del = managerButton("template_del", nullptr, "plug_stencildel", deleteAction);
  Ihandle* up = managerButton(nullptr, "\xE2\x96\xB2", "plug_stencilup", moveUpAction);
  Ihandle* down = managerButton(nullptr, "\xE2\x96\xBC", "plug_stencildown", moveDownAction);

  state.templateList = IupList(nullptr);
  IupSetAttributes(state.templateList, "EXPAND=YES");
  IupSetAttribute(state.templateList, "MINSIZE", "250x300");
  IupSetAttributes(state.templateList, "MAXSIZE=x200");
  // DBLCLICK_CB has its own signature; the toolkit stores every callback as an Icallback.
  IupSetCallback(state.templateList, "DBLCLICK_CB", frame::asCallback(doubleClickAction));
  IupSetCallback(state.templateList, "VALUECHANGED_CB", selectionAction);

  state.previewText = IupText(nullptr);
  IupSetAttribute(state.previewText, "MULTILINE", "YES");
  IupSetAttribute(state.previewText, "READONLY", "YES");
  IupSetAttribute(state.previewText, "MINSIZE", "250x200");

  loadTemplateList();

  Ihandle* row = IupHbox(add, edit, del, IupFill(), up, down, nullptr);
  state.managerDialog = IupDialog(IupVbox(row, state.templateList, state.previewText, nullptr));
  IupSetAttribute(state.managerDialog, "DIALOGFRAME", "YES");
  IupSetAttribute(state.managerDialog, "ZORDER", "TOP");
  IupSetStrAttribute(state.managerDialog, "TITLE", frame::lookupCaption("plug_stenciltitle"));
  IupSetAttributeHandle(state.managerDialog, "PARENTDIALOG", frame::mainDialog());
  IupSetCallback(state.managerDialog, "CLOSE_CB", closeTemplateDialog);
  IupSetCallback(state.managerDialog, "K_ESC", frame::asCallback(escapeManager));
}

}  // namespace

int listCount() {
  return IupGetInt(stencilState().templateList, "COUNT");
}

int listSelection() {
  return IupGetInt(stencilState().templateList, "VALUE");
}

std::string listItem(int item) {
  const char* text = IupGetAttribute(stencilState().templateList, std::to_string(item).c_str());
  return text == nullptr ? std::string() : std::string(text);
}

std::vector<std::string> listedNames() {
  std::vector<std::string> names;
  int count = listCount();
  for (int item = 1; item <= count; ++item)
    names.push_back(listItem(item));
  return names;
}

void loadTemplateList() {
  StencilState& state = stencilState();
  LoadedList loaded;
  if (!stencil::loadTemplateList(pluginStore(), loaded)) return;
  if (listCount() > 0) IupSetAttribute(state.templateList, "1", nullptr);
  for (std::size_t i = 0; i < loaded.names.size(); ++i) {
    setListItem(static_cast<int>(i + 1), loaded.names[i]);
  }
  if (listCount() != 0) {
    setPreview(loaded.firstText);  // the selected first template, even when it is empty
    IupSetAttribute(state.templateList, "VALUE", "1");
  }
}

void listTemplateName(const std::string& name, const std::string& predecessor) {
  changeListedNames(
      [&](std::vector<std::string>& names) {
        if (std::find(names.begin(), names.end(), name) != names.end()) return;
        auto after =
            predecessor.empty() ? names.end() : std::find(names.begin(), names.end(), predecessor);
        names.insert(after == names.end() ? names.end() : after + 1, name);
      },
      name, listCount());
}

int closeTemplateDialog(Ihandle* dialog) {
  IupSetAttribute(stencilState().managerDialog, "ACTIVE", "YES");
  IupHide(dialog);
  return IUP_DEFAULT;
}

void openTemplateManager() {
  StencilState& state = stencilState();
  if (frame::hostRecord == nullptr) return;
  if (state.managerCreated) {
    loadTemplateList();
    IupShow(state.managerDialog);
    return;
  }
  buildManager();
  IupShow(state.managerDialog);
  state.managerCreated = true;
}

}  // namespace stencil
