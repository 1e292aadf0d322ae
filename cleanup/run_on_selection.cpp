// run_on_selection.cpp: the editor glue of the clean-up commands, through IUP attributes only.
#include "run_on_selection.h"

#include <cstring>
#include <new>

#include <iup.h>

#include "frame.h"

namespace cleanup {
namespace {

bool isEmpty(const char* text) {
  return text == nullptr || text[0] == '\0';
}

// The byte length of the current selection from "SELECTIONPOS" ("start:end"), or -1.
long selectionExtent(Ihandle* editor) {
  int start = 0;
  int end = 0;
  if (IupGetIntInt(editor, "SELECTIONPOS", &start, &end) != 2 || end < start) return -1;
  return static_cast<long>(end) - start;
}

}  // namespace

void runOnSelection(Transformation transformation) {
  Ihandle* editor = frame::activeEditor();
  if (editor == nullptr || transformation == nullptr) return;
  // Replacing text in a read-only editor does nothing, but the document would still be marked.
  if (IupGetInt(editor, "READONLY") != 0) return;

  const char* selected = IupGetAttribute(editor, "SELECTEDTEXT");
  long extent = 0;
  if (isEmpty(selected)) {
    IupSetFocus(editor);
    int count = IupGetInt(editor, "COUNT");
    IupSetStrf(editor, "SELECTIONPOS", "%d:%d", 0, count);
    selected = IupGetAttribute(editor, "SELECTEDTEXT");
    if (isEmpty(selected)) return;
    extent = count;
  } else {
    extent = selectionExtent(editor);
  }
  // The text arrives as a C string: a NUL inside the selection would cut it short, and writing
  // the shorter result back would delete everything after the NUL.
  std::size_t length = std::strlen(selected);
  if (extent < 0 || length != static_cast<std::size_t>(extent)) return;

  // The command runs inside a toolkit callback, which no exception may cross: a text too large
  // to transform in the memory left leaves the document as it was.
  std::string result;
  try {
    result = transformation(std::string_view(selected, length));
  } catch (const std::bad_alloc&) {
    return;
  }
  IupSetAttribute(editor, "UNDOACTION", "BEGIN");
  IupSetStrAttribute(editor, "SELECTEDTEXT", result.c_str());
  IupSetAttribute(editor, "UNDOACTION", "END");
  IupSetAttribute(editor, "ISCHANGES", "YES");
}

}  // namespace cleanup
