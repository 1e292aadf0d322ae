// stencil_insert.cpp: the double-click insertion of the selected template.
#include "stencil_insert.h"

#include <frame.h>

#include "stencil_state.h"
#include "stencil_manager.h"

namespace stencil {

void insertSelectedTemplate() {
  StencilState& state = stencilState();
  if (listCount() == 0) return;
  if (!frame::documentsOpen()) return;
  if (listSelection() <= 0) return;
  const char* text = IupGetAttribute(state.previewText, "VALUE");
  if (text == nullptr || *text == '\0') return;
  // The start page (position 0) and positions without an editor have no document to insert into.
  Ihandle* editor = frame::activeEditor();
  if (editor == nullptr) return;
  IupSetAttribute(editor, "INSERT", text);
  IupSetAttribute(editor, "ISCHANGES", "YES");
  IupFlush();
}

}  // namespace stencil
