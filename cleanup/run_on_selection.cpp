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

// Widens the editor's selection [start, start + extent) over a split CR LF pair at either edge
// (see widenOverLineEndPairs); gives the selected text again, and its new extent.
const char* selectWholeLineEnds(Ihandle* editor, long* extent) {
  int selectionStart = 0;
  int selectionEnd = 0;
  IupGetIntInt(editor, "SELECTIONPOS", &selectionStart, &selectionEnd);
  long start = selectionStart;
  long end = selectionEnd;
  const long count = IupGetInt(editor, "COUNT");
  const long from = start > 0 ? start - 1 : start;
  const long to = end < count ? end + 1 : end;
  IupSetStrf(editor, "SELECTIONPOS", "%ld:%ld", from, to);
  const char* around = IupGetAttribute(editor, "SELECTEDTEXT");
  // A NUL in the bytes around cuts them short: then the edges stay (the NUL check comes later).
  if (around != nullptr && std::strlen(around) == static_cast<std::size_t>(to - from)) {
    widenOverLineEndPairs(std::string_view(around, static_cast<std::size_t>(to - from)), count,
                          &start, &end);
  }
  IupSetStrf(editor, "SELECTIONPOS", "%ld:%ld", start, end);
  *extent = end - start;
  return IupGetAttribute(editor, "SELECTEDTEXT");
}

}  // namespace

void widenOverLineEndPairs(std::string_view around, long count, long* start, long* end) {
  const std::size_t before = *start > 0 ? 1 : 0;
  const std::size_t after = *end < count ? 1 : 0;
  if (around.size() < before + after) return;
  const std::size_t last = around.size() - after;  // one past the last selected byte
  const bool startSplits =
      before == 1 && around.size() >= 2 && around[0] == '\r' && around[1] == '\n';
  const bool endSplits =
      after == 1 && last >= 1 && around[last - 1] == '\r' && around[last] == '\n';
  if (startSplits) --*start;
  if (endSplits) ++*end;
}

void runOnSelection(Transformation transformation, SelectionEdges edges) {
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
    if (extent >= 0 && edges == SelectionEdges::wholeLineEnds) {
      selected = selectWholeLineEnds(editor, &extent);
      if (selected == nullptr) return;
    }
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
