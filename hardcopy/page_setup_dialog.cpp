// page_setup_dialog.cpp: the modal page-setup dialog, built and destroyed on every use.
//
// Eight labelled fields in a two-column grid, Cancel and OK below. OK stores every field under
// its key in group "Print"; Cancel and the close box store nothing. Each of them only ends the
// popup; the dialog is destroyed once IupPopup has returned (the toolkit still uses it while
// its popup loop ends).
#include <array>
#include <optional>
#include <string>

#include <iup.h>
#include <iup_config.h>

#include "frame.h"
#include "hardcopy_settings.h"
#include "hardcopy_state.h"

namespace hardcopy {
namespace {

// The English texts of the margin messages, for hosts whose caption files lack them.
constexpr const char* kMarginNumberText =
    "a margin must be a number of 0 or more, with a dot before any decimals.";
constexpr const char* kMarginWidthText =
    "the two margins together must leave at least a quarter of the paper's width.";
constexpr const char* kMarginHeightText =
    "the two margins together must leave at least a quarter of the paper's height.";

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
  // Each column as wide as its widest cell, each line as tall as its tallest: with the default
  // SIZECOL the labels' column gives every line its height, and the taller spin is cut off.
  IupSetAttribute(grid, "SIZELIN", "-1");
  IupSetAttribute(grid, "SIZECOL", "-1");
  IupSetAttribute(grid, "NUMDIV", "8");
  IupSetAttribute(grid, "ALIGNMENTLIN", "ACENTER");
  IupSetAttribute(grid, "ORIENTATION", "VERTICAL");
  IupSetAttribute(grid, "EXPANDCHILDREN", "HORIZONTAL");
  IupSetAttribute(grid, "MARGIN", "10x10");
  IupSetAttribute(grid, "GAPLIN", "20");
  IupSetAttribute(grid, "GAPCOL", "10");
  return grid;
}

// The text of a setting's field, copied at once; nullopt when the field or its value is missing.
std::optional<std::string> typedValue(Ihandle* dialog, std::size_t setting) {
  Ihandle* field = IupGetDialogChild(dialog, kPrintSettings[setting].elementName);
  const char* value = field == nullptr ? nullptr : IupGetAttribute(field, "VALUE");
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// What the check takes for a setting: the typed text, or what stays stored when there is none.
std::string checkedText(const std::array<std::optional<std::string>, kPrintSettings.size()>& typed,
                        std::size_t setting) {
  if (typed[setting]) return *typed[setting];
  return shownValue(kPrintSettings[setting], storedSetting(kPrintSettings[setting]));
}

// The message for margins that cannot be stored: the label of each field named, then the rule.
void showMarginFault(const MarginFault& fault) {
  std::string text = frame::captionOrEmpty(kPrintSettings[fault.field].labelCaptionKey);
  if (fault.other >= 0) {
    text += " + ";
    text += frame::captionOrEmpty(kPrintSettings[fault.other].labelCaptionKey);
  }
  text += ": ";
  switch (fault.kind) {
    case MarginFault::Kind::notANumber:
      text += frame::captionOr("plug_hardcopymarginnum", kMarginNumberText);
      break;
    case MarginFault::Kind::tooWide:
      text += frame::captionOr("plug_hardcopymarginwide", kMarginWidthText);
      break;
    case MarginFault::Kind::tooHigh:
      text += frame::captionOr("plug_hardcopymarginhigh", kMarginHeightText);
      break;
  }
  IupMessage(frame::captionOrEmpty("plug_hardcopypagesetup"), text.c_str());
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
  IupSetAttributeHandle(dialog, "DEFAULTESC", cancel);
  if (Ihandle* parent = frame::mainDialog()) IupSetAttributeHandle(dialog, "PARENTDIALOG", parent);
  IupMap(dialog);
  for (const PrintSetting& setting : kPrintSettings) {
    if (setting.kind == FieldKind::spin) {
      frame::matchSpinToText(IupGetDialogChild(dialog, setting.elementName));
    }
  }
  IupPopup(dialog, IUP_CURRENT, IUP_CURRENT);
  destroyPageSetupDialog();
  return IUP_DEFAULT;
}

int storePageSetup(Ihandle*) {
  Ihandle* dialog = hardcopyState().pageSetupDialog;
  if (dialog == nullptr) return IUP_IGNORE;
  std::array<std::optional<std::string>, kPrintSettings.size()> typed;
  for (std::size_t i = 0; i < kPrintSettings.size(); ++i)
    typed[i] = typedValue(dialog, i);
  std::array<std::string, 4> margins;
  for (std::size_t i = 0; i < margins.size(); ++i)
    margins[i] = checkedText(typed, i);
  if (const std::optional<MarginFault> fault = checkMargins(margins, checkedText(typed, 4))) {
    showMarginFault(*fault);
    return IUP_DEFAULT;  // the dialog stays open, nothing is stored
  }
  for (std::size_t i = 0; i < kPrintSettings.size(); ++i) {
    // A null value would remove the key: keep the stored setting instead.
    if (typed[i]) frame::storeSetting(kPrintGroup, kPrintSettings[i].key, *typed[i]);
  }
  return IUP_CLOSE;
}

int cancelPageSetup(Ihandle*) {
  return IUP_CLOSE;
}

}  // namespace hardcopy
