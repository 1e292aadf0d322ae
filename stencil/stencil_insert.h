// stencil_insert.h: inserting the selected template into the active document.
#ifndef STENCIL_STENCIL_INSERT_H
#define STENCIL_STENCIL_INSERT_H

namespace stencil {

// Inserts the text the preview shows at the caret of the active document and marks the document
// changed. Does nothing with an empty list, no selection, an empty preview or no document.
void insertSelectedTemplate();

}  // namespace stencil

#endif  // STENCIL_STENCIL_INSERT_H
