// page_setup_dialog.cpp: the modal page-setup dialog, built and destroyed on every use.
//
// Eight labelled fields in a two-column grid, Cancel and OK below. OK stores every field under
// its key in group "Print"; Cancel and the close box store nothing. Each of them only ends the
// popup; the dialog is destroyed once IupPopup has returned (the toolkit still uses it while
// its popup loop ends).
#include <string>

#include <iup.h>
#include <iup_config.h>

#include "frame.h"
#include "hardcopy_settings.h"
#include "hardcopy_state.h"

namespace hardcopy {
namespace {

const char* storedSetting(const PrintSetting& setting) {
  Ihandle* config = frame::settingsConfig();
  return config == nullptr ? nullptr : IupConfigGetVariableStr(config, kPrintGroup, setting.key);
}

Ihandle* makeField(const PrintSetting& setting) {
  const std::string value = shownValue(setting, storedSetting(setting));
  Ihandle* field = nullptr;
  switch (setting.kind) {
    case FieldKind::text:
      field = IupText(nullptr);
      IupSetStrAttribute(field, "VALUE", value.c_str());
      IupSetAttribute(field, "NAME", setting.elementName);
      break;
    case FieldKind::list:
      field = IupList(nullptr);
      IupSetAttribute(field, "DROPDOWN", "YES");
      for (std::size_t i = 0; i < setting.choices.size(); ++i) {
        // A missing caption is an item without text, never a gap that would end the list.
        IupSetStrAttribute(field, std::to_string(i + 1).c_str(),
                           frame::captionOrEmpty(setting.choices[i].captionKey));
      }
      IupSetAttribute(field, "NAME", setting.elementName);
      IupSetStrAttribute(field, "VALUE", value.c_str());
      break;
    case FieldKind::spin:
      field = IupText(nullptr);
      IupSetAttribute(field, "SPIN", "YES");
      IupSetAttribute(field, "NAME", setting.elementName);
      IupSetInt(field, "SPINMAX", kMagnificationMax);
      IupSetInt(field, "SPINMIN", kMagnificationMin);
      IupSetStrAttribute(field, "VALUE", value.c_str());
      break;
  }
  return field;
}

Ihandle* makeButton(const char* captionKey, Icallback action) {
  Ihandle* button = IupButton(nullptr, nullptr);
  IupSetStrAttribute(button, "TITLE", frame::lookupHostCaption(captionKey));
  IupSetAttribute(button, "MINSIZE", "100x");
  IupSetCallback(button, "ACTION", action);
  return button;
}

Ihandle* makeGrid(Ihandle* const (&labels)[8], Ihandle* const (&fields)[8]) {
  Ihandle* grid = IupGridBox(nullptr);
  for (Ihandle* label : labels)
    IupAppend(grid, label);
  for (Ihandle* field : fields)
    IupAppend(grid, field);
  IupSetAttribute(grid, "SIZELIN", "-1");
  IupSetAttribute(grid, "NUMDIV", "8");
  IupSetAttribute(grid, "ALIGNMENTLIN", "ACENTER");
  IupSetAttribute(grid, "ORIENTATION", "VERTICAL");
  IupSetAttribute(grid, "EXPANDCHILDREN", "HORIZONTAL");
  IupSetAttribute(grid, "MARGIN", "10x10");
  IupSetAttribute(grid, "GAPLIN", "20");
  IupSetAttribute(grid, "GAPCOL", "10");
  return grid;
}

void destroyPageSetupDialog() {
  Ihandle* dialog = hardcopyState().pageSetupDialog;
  hardcopyState().pageSetupDialog = nullptr;
  if (dialog != nullptr) IupDestroy(dialog);
}

}  // namespace

int openPageSetup(Ihandle*) {
  if (hardcopyState().pageSetupDialog != nullptr) return IUP_DEFAULT;  // already shown
  // Labels are created in key order, but the grid holds them in row order.
  Ihandle* labels[8] = {};
  for (int index : kLabelCreationOrder) {
    labels[index] = frame::makeLabel(kPrintSettings[index].labelCaptionKey);
  }
  Ihandle* fields[8] = {};
  for (std::size_t row = 0; row < kPrintSettings.size(); ++row) {
    fields[row] = makeField(kPrintSettings[row]);
  }
  Ihandle* ok = makeButton("optionbtnok", storePageSetup);
  Ihandle* cancel = makeButton("optionbtncancel", cancelPageSetup);

  Ihandle* frameBox = IupFrame(makeGrid(labels, fields));
  Ihandle* buttons = IupHbox(IupFill(), cancel, IupFill(), ok, IupFill(), nullptr);
  Ihandle* dialog = IupDialog(IupVbox(frameBox, buttons, nullptr));
  hardcopyState().pageSetupDialog = dialog;
  IupSetAttribute(dialog, "MARGIN", "10x10");
  IupSetAttribute(frameBox, "MARGIN", "3x3");
  IupSetStrAttribute(dialog, "TITLE", frame::lookupCaption("plug_hardcopypagesetup"));
  IupSetCallback(dialog, "CLOSE_CB", cancelPageSetup);
  if (Ihandle* parent = frame::mainDialog()) IupSetAttributeHandle(dialog, "PARENTDIALOG", parent);
  IupPopup(dialog, IUP_CURRENT, IUP_CURRENT);
  destroyPageSetupDialog();
  return IUP_DEFAULT;
}

int storePageSetup(Ihandle*) {
  Ihandle* dialog = hardcopyState().pageSetupDialog;
  if (dialog == nullptr) return IUP_IGNORE;
  if (Ihandle* config = frame::settingsConfig()) {
    for (const PrintSetting& setting : kPrintSettings) {
      Ihandle* field = IupGetDialogChild(dialog, setting.elementName);
      const char* value = field == nullptr ? nullptr : IupGetAttribute(field, "VALUE");
      // A null value would remove the key: keep the stored setting instead.
      if (value == nullptr) continue;
      IupConfigSetVariableStr(config, kPrintGroup, setting.key, std::string(value).c_str());
    }
  }
  return IUP_CLOSE;
}

int cancelPageSetup(Ihandle*) {
  return IUP_CLOSE;
}

}  // namespace hardcopy
