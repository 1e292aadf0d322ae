// paste_at_column.cpp: the block-paste edit on the active editor.
//
// Each line of the range is read with its break, converted to UTF-16, edited by insertAtColumn,
// converted back, then deleted and inserted again at its start. Everything, the host's tab
// conversion included, sits inside one "UNDOACTION" bracket, so one OK press is one undo step.
#include <iup.h>

#include <optional>
#include <string>

#include "colfill_state.h"
#include "frame.h"
#include "host_encoding.h"
#include "line_edit.h"
#include "paste_range.h"

namespace colfill {
namespace {

int lineStart(Ihandle* editor, int line) {
  int position = 0;
  IupTextConvertLinColToPos(editor, line, 0, &position);
  return position;
}

bool spaceFillBoxOn() {
  if (colfillState().pasteDialog == nullptr) return false;
  Ihandle* box = IupGetDialogChild(colfillState().pasteDialog, kSpaceFillBoxName);
  const char* value = box == nullptr ? nullptr : IupGetAttribute(box, "VALUE");
  return value != nullptr && std::string_view(value) == "ON";
}

// Edits one line; any line that cannot be read whole or converted both ways stays as it is.
void pasteIntoLine(Ihandle* editor, int line, std::u16string_view insert, std::int32_t column,
                   ShortLineRule rule) {
  const char* read = IupGetAttributeId(editor, "LINE", line);
  if (read == nullptr) return;
  const std::string bytes(read);  // a copy: the toolkit's buffer is reused
  const int start = lineStart(editor, line);
  // Counted now: an insert that holds a line break has added lines since the loop began.
  const int lineCount = IupGetInt(editor, "LINECOUNT");
  const int end = line + 1 < lineCount ? lineStart(editor, line + 1) : IupGetInt(editor, "COUNT");
  // A zero byte inside the line would cut the text short; the deletion must match the line.
  if (end - start != static_cast<int>(bytes.size())) return;

  std::optional<std::u16string> units = utf8ToUtf16(colfillState().encodeBuffer, bytes);
  if (!units) return;
  std::optional<std::u16string> edited = insertAtColumn(*units, insert, column, rule);
  if (!edited) return;
  std::optional<std::string> replacement = utf16ToUtf8(colfillState().encodeBuffer, *edited);
  if (!replacement) return;

  IupSetStrf(editor, "DELETERANGE", "%d,%d", start, static_cast<int>(bytes.size()));
  IupSetStrAttributeId(editor, "INSERT", start, replacement->c_str());
}

}  // namespace

void pasteAtColumn(const char* text, std::int32_t column, std::int32_t strict, std::int32_t first,
                   std::int32_t last) {
  Ihandle* editor = frame::activeEditor();
  // Never call a procedure the host did not export; without one nothing changes.
  if (editor == nullptr || colfillState().encodeBuffer == nullptr ||
      colfillState().tabToSpaces == nullptr)
    return;
  // A text that does not convert counts as an empty one: the lines are still rewritten, after
  // the tab step, as for any insert.
  const std::u16string insert =
      utf8ToUtf16(colfillState().encodeBuffer, textrules::orEmpty(text)).value_or(std::u16string());
  const ShortLineRule rule = shortLineRule(strict == 1, spaceFillBoxOn());
  column = clampColumn(column);

  IupSetAttribute(editor, "UNDOACTION", "BEGIN");
  colfillState().tabToSpaces();
  const int lineCount = IupGetInt(editor, "LINECOUNT");
  if (std::optional<LineRange> range = clampLineRange(first, last, lineCount)) {
    for (int line = range->first; line <= range->last; ++line) {
      pasteIntoLine(editor, line, insert, column, rule);
    }
  }
  IupSetAttribute(editor, "UNDOACTION", "END");
  IupSetAttribute(editor, "ISCHANGES", "YES");
}

}  // namespace colfill
