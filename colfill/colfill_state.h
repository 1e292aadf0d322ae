// colfill_state.h: the block-paste plug-in's module state and its actions.
//
// All of it lives in this one record; the frame keeps hostRecord. The two host procedures are
// bound when the library is loaded and stay null when the host does not export them.
#ifndef COLFILL_COLFILL_STATE_H
#define COLFILL_COLFILL_STATE_H

#include <cstdint>
#include <string>

#include <iup.h>

#include "host_procedures.h"
#include "host_record.h"

namespace colfill {

// Element names of the dialog's fields, which OK and the paste read back.
inline constexpr const char* kTextFieldName = "PLUG_BPTXT";
inline constexpr const char* kColumnFieldName = "PLUG_BPUPDOWNCOLUMN";
inline constexpr const char* kColumnBoxName = "PLUG_BPCHECK";
inline constexpr const char* kSpaceFillBoxName = "PLUG_BPCHECKADDSPACE";
inline constexpr const char* kFirstLineFieldName = "PLUG_BPUPDOWNFSTR";
inline constexpr const char* kLastLineFieldName = "PLUG_BPUPDOWNLSTR";
inline constexpr const char* kOkButtonName = "PLUG_BPOK";

struct ColfillState {
  Ihandle* pasteDialog = nullptr;                  // the dialog while it exists
  frame::EncodeBufferProc encodeBuffer = nullptr;  // ENC_ENCODE_BUFFER_PROC
  frame::TabToSpacesProc tabToSpaces = nullptr;    // TBSPC_TAB_TO_SPACES_PROC
  std::string lineCountText;                       // made when the dialog is built
};

// The plug-in's one state.
ColfillState& colfillState();

// Binds the two host procedures from the host module (library load).
void bindHostProcedures();
// Binds them from the given module; a null module changes nothing.
void bindHostProceduresFrom(frame::HostModule host);

// Menu action: opens the dialog when a document is open. IUP_DEFAULT.
int openColumnPasteMenuAction(Ihandle* self);

// Builds the dialog anew, keeps it in state.pasteDialog and shows it modally.
void openColumnPasteDialog();

// OK: reads the fields and pastes; the dialog stays open. IUP_DEFAULT.
int acceptColumnPaste(Ihandle* self);

// The edit: has the host turn tabs into spaces, then inserts `text` (UTF-8) at `column` into
// every line from `first` to `last` (dialog numbers, counting from 1) of the active editor, all
// as one undo step. `strict` 1: lines shorter than the column are skipped, or filled with spaces
// when the dialog's space-fill box is on. Does nothing without an editor or a host procedure.
void pasteAtColumn(const char* text, std::int32_t column, std::int32_t strict, std::int32_t first,
                   std::int32_t last);

}  // namespace colfill

#endif  // COLFILL_COLFILL_STATE_H
