// stencil_insert.h: inserting the selected template into the active document.
#ifndef TEMPLATES_STENCIL_INSERT_H
#define TEMPLATES_STENCIL_INSERT_H

namespace stencil {

// Inserts the text the preview shows at the caret of the active document and marks the document
// changed. Does nothing with an empty list, no selection, an empty preview or no document.
void insertSelectedTemplate();

}  // namespace stencil

#endif  // TEMPLATES_STENCIL_INSERT_H
