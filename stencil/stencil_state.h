// stencil_state.h: the module state of the code-templates plug-in, in one place.
//
// One instance lives for the life of the library. The host procedures and the separator are set
// at library load; the dialogs and their fields are created on first use and never destroyed.
#ifndef STENCIL_STENCIL_STATE_H
#define STENCIL_STENCIL_STATE_H

#include <string>

#include <iup.h>

#include <host_record.h>

namespace stencil {

// What the manager's add and edit actions open the edit dialog for.
enum TemplateEditMode : int { addingTemplate = 0, editingTemplate = 1 };

struct StencilState {
  // Bound at library load; null when the host does not export them.
  frame::EncodePathProc encodePath = nullptr;
  frame::CaseUtf8Proc caseUtf8 = nullptr;
  std::string separator;  // joins every store path

  std::string tipText;  // the toolbar tip: caption "plug_stenciltitle" + " (F11)"

  // The manager dialog.
  bool managerCreated = false;
  Ihandle* managerDialog = nullptr;
  Ihandle* templateList = nullptr;  // the only in-memory copy of the template names
  Ihandle* previewText = nullptr;  // the code of the selected template; what a double-click inserts
  int editMode = addingTemplate;

  // The edit dialog.
  Ihandle* editDialog = nullptr;
  Ihandle* codeText = nullptr;
  Ihandle* nameText = nullptr;
  // In edit mode: the code as the code field showed it when filled, and whether that is the
  // whole file (a text field ends at a zero byte; what follows one cannot be shown).
  std::string shownCode;
  bool codeShownWhole = true;
};

// The plug-in's one state.
StencilState& stencilState();

}  // namespace stencil

#endif  // STENCIL_STENCIL_STATE_H
