// stencil_editor.h: the edit dialog that adds a template or changes the code of the selected one.
//
// The manager sets `editMode` and disables itself before opening it; every way out of the
// dialog (OK after a store step, Cancel, the close box) enables the manager again.
#ifndef STENCIL_STENCIL_EDITOR_H
#define STENCIL_STENCIL_EDITOR_H

#include <iup.h>

namespace stencil {

// Opens the dialog in the mode of stencilState().editMode, building it on first use.
void openTemplateEditor();

// Fills the name and code fields from the selected template; 1 when both were filled, else 0.
// Disables the name field whenever something is selected.
int fillEditorFromSelection();

// The OK button: validates the name, updates the list and preview, writes the template and the
// list file.
int acceptTemplate(Ihandle* button);

// The Cancel button: enables the manager and hides the dialog, storing nothing.
int cancelTemplate(Ihandle* button);

}  // namespace stencil

#endif  // STENCIL_STENCIL_EDITOR_H
