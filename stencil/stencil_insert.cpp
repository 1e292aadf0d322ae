// stencil_insert.cpp: the double-click insertion of the selected template.
#include "stencil_insert.h"

#include <frame.h>

#include "stencil_line_ends.h"
#include "stencil_manager.h"
#include "stencil_state.h"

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
  // LINE0 is the first line with its line end, if it has one.
  const std::string code =
      withLineEnds(text, documentLineEnd(textrules::orEmpty(IupGetAttribute(editor, "LINE0"))));
  IupSetStrAttribute(editor, "INSERT", code.c_str());
  IupSetAttribute(editor, "ISCHANGES", "YES");
  IupFlush();
}

}  // namespace stencil
