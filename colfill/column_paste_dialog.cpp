// column_paste_dialog.cpp: the modal block-paste dialog, built anew on every use.
//
// A text field, a column spin with its two check boxes, first and last line spins, and OK. OK
// pastes and leaves the dialog open; the close box ends the popup, and the dialog is destroyed
// once IupPopup has returned (the toolkit still uses it while its popup loop ends).
//
// The text field is one line, and the paste puts that one line into every line of the range. A
// text with a line break in it (pasted into the field) would put all its copies into the first
// line, with line ends of another kind than the document's: OK refuses it with a message and
// changes nothing.
#include <iup.h>

#include <string>
#include <string_view>

#include "colfill_state.h"
#include "frame.h"
#include "line_edit.h"
#include "paste_range.h"

namespace colfill {
namespace {

constexpr const char* kLineBreakRefused =
    "The text holds a line break. Block paste puts one line of text into each line of the "
    "range: remove the line break from the text, then press OK again.";

// Keeps a spin field 50 pixels wide where the control can be that narrow: the Windows edit with
// its up-down arrows. A GTK 3 spin button needs some 90 pixels (its entry and two wide buttons)
// and draws past a narrower place, so the last field's "+" was cut off at the dialog's edge.
void limitSpinWidth(Ihandle* field) {
  if (frame::windowsDriver()) IupSetAttribute(field, "MAXSIZE", "50x");
}

Ihandle* makeLineField(const char* name) {
  Ihandle* field = IupText(nullptr);
  IupSetAttribute(field, "SPIN", "YES");
  limitSpinWidth(field);
  IupSetAttribute(field, "SPINMIN", "1");
  IupSetStrAttribute(field, "SPINMAX", colfillState().lineCountText.c_str());
  IupSetAttribute(field, "NAME", name);
  return field;
}

Ihandle* column(Ihandle* label, Ihandle* field, Ihandle* extra1 = nullptr,
                Ihandle* extra2 = nullptr) {
  Ihandle* box = IupVbox(label, field, extra1, extra2, nullptr);
  IupSetAttribute(box, "NGAP", "3");
  return box;
}

bool isOn(Ihandle* element) {
  const char* value = element == nullptr ? nullptr : IupGetAttribute(element, "VALUE");
  return value != nullptr && std::string_view(value) == "ON";
}

const char* valueOf(Ihandle* element) {
  return textrules::orEmpty(element == nullptr ? nullptr : IupGetAttribute(element, "VALUE"));
}

// The space-fill box can be used only while the column box is on.
int columnBoxAction(Ihandle* toggle, int) {
  Ihandle* spaceFill = IupGetDialogChild(toggle, kSpaceFillBoxName);
  if (spaceFill != nullptr) IupSetAttribute(spaceFill, "ACTIVE", isOn(toggle) ? "YES" : "NO");
  return IUP_IGNORE;
}

void destroyPasteDialog() {
  Ihandle* dialog = colfillState().pasteDialog;
  colfillState().pasteDialog = nullptr;
  if (dialog != nullptr) IupDestroy(dialog);
}

// The close box only ends the popup: destroying the dialog here would free it under IupPopup.
int closePasteDialog(Ihandle*) {
  return IUP_CLOSE;
}

// Escape does what the close box does. The dialog has no Cancel button for a DEFAULTESC, and a
// key callback of the dialog gets every key its fields do not take.
int escapePasteDialog(Ihandle* dialog, int) {
  return closePasteDialog(dialog);
}

}  // namespace

int openColumnPasteMenuAction(Ihandle*) {
  if (frame::documentsOpen()) openColumnPasteDialog();
  return IUP_DEFAULT;
}

void openColumnPasteDialog() {
  if (colfillState().pasteDialog != nullptr) return;  // already shown
  Ihandle* textLabel = frame::makeLabel("plug_bplbltext");
  Ihandle* textField = IupText(nullptr);
  IupSetAttributes(textField, "EXPAND=YES");
  IupSetAttribute(textField, "NAME", kTextFieldName);
  Ihandle* columnLabel = frame::makeLabel("plug_bplblcolumn");
  Ihandle* columnField = IupText(nullptr);
  IupSetInt(columnField, "SPINMAX", kColumnMax);
  IupSetAttribute(columnField, "SPIN", "YES");
  limitSpinWidth(columnField);
  IupSetAttribute(columnField, "NAME", kColumnFieldName);
  Ihandle* firstLabel = frame::makeLabel("plug_bplblfstr");
  Ihandle* lastLabel = frame::makeLabel("plug_bplbllstr");

  // Without an editor (the start page is active) the document counts as one line.
  Ihandle* editor = frame::activeEditor();
  colfillState().lineCountText =
      lineCountText(editor == nullptr ? 1 : IupGetInt(editor, "LINECOUNT"));
  Ihandle* firstField = makeLineField(kFirstLineFieldName);
  Ihandle* lastField = makeLineField(kLastLineFieldName);
  IupSetStrAttribute(lastField, "VALUE", colfillState().lineCountText.c_str());

  Ihandle* columnBox = IupToggle(nullptr, nullptr);
  IupSetStrAttribute(columnBox, "TITLE", frame::lookupCaption("plug_bpcheck"));
  IupSetAttribute(columnBox, "NAME", kColumnBoxName);
  // A toggle's ACTION takes the state too; IUP stores every callback as Icallback.
  IupSetCallback(columnBox, "ACTION", frame::asCallback(columnBoxAction));
  Ihandle* spaceFillBox = IupToggle(nullptr, nullptr);
  IupSetStrAttribute(spaceFillBox, "TITLE", frame::lookupCaption("plug_bpcheckaddspace"));
  IupSetAttribute(spaceFillBox, "NAME", kSpaceFillBoxName);
  IupSetAttribute(spaceFillBox, "ACTIVE", "NO");
  Ihandle* ok = IupButton(nullptr, nullptr);
  IupSetStrAttribute(ok, "TITLE", frame::lookupCaption("plug_bpok"));
  IupSetCallback(ok, "ACTION", acceptColumnPaste);
  IupSetAttribute(ok, "NAME", kOkButtonName);
  IupSetAttribute(ok, "MINSIZE", "85x");

  Ihandle* textRow = IupHbox(column(textLabel, textField), nullptr);
  Ihandle* numbersRow =
      IupHbox(IupFill(), column(columnLabel, columnField, columnBox, spaceFillBox), IupFill(),
              IupFill(), column(firstLabel, firstField), IupFill(), IupFill(),
              column(lastLabel, lastField), IupFill(), nullptr);
  IupSetAttribute(numbersRow, "NGAP", "10");
  Ihandle* buttonRow = IupHbox(IupFill(), IupFill(), ok, nullptr);
  IupSetAttribute(buttonRow, "MARGIN", "10x");
  Ihandle* layout = IupVbox(textRow, numbersRow, buttonRow, IupFill(), nullptr);
  IupSetAttribute(layout, "NGAP", "8");

  Ihandle* dialog = IupDialog(layout);
  colfillState().pasteDialog = dialog;
  IupSetStrAttribute(dialog, "TITLE", frame::lookupCaption("plug_bptitle"));
  IupSetCallback(dialog, "CLOSE_CB", closePasteDialog);
  IupSetCallback(dialog, "K_ESC", frame::asCallback(escapePasteDialog));
  if (Ihandle* parent = frame::mainDialog()) IupSetAttributeHandle(dialog, "PARENTDIALOG", parent);
  IupMap(dialog);
  for (Ihandle* spin : {columnField, firstField, lastField})
    frame::matchSpinToText(spin);
  IupPopup(dialog, IUP_CURRENT, IUP_CURRENT);
  destroyPasteDialog();
}

int acceptColumnPaste(Ihandle*) {
  Ihandle* dialog = colfillState().pasteDialog;
  if (dialog == nullptr) return IUP_DEFAULT;
  // Copies at once: the toolkit may reuse the buffers it returns.
  const std::string text = valueOf(IupGetDialogChild(dialog, kTextFieldName));
  if (text.find_first_of("\r\n") != std::string::npos) {
    IupMessage(frame::captionOrEmpty("plug_bptitle"), kLineBreakRefused);
    return IUP_DEFAULT;
  }
  const std::int32_t columnNumber =
      clampColumn(readFieldNumber(valueOf(IupGetDialogChild(dialog, kColumnFieldName))));
  const std::int32_t strict = isOn(IupGetDialogChild(dialog, kColumnBoxName)) ? 1 : 0;
  const std::int32_t first =
      readFieldNumber(valueOf(IupGetDialogChild(dialog, kFirstLineFieldName)));
  const std::int32_t last = readFieldNumber(valueOf(IupGetDialogChild(dialog, kLastLineFieldName)));
  pasteAtColumn(text.c_str(), columnNumber, strict, first, last);
  return IUP_DEFAULT;
}

}  // namespace colfill
