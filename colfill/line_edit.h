// line_edit.h: the block-paste edit of one line, on UTF-16 text, free of the toolkit.
//
// A line is its content followed by its line break (CR LF, LF, CR or none). Columns count UTF-16
// units of the content; the editor glue converts each line from and to UTF-8 around these calls.
#ifndef COLFILL_LINE_EDIT_H
#define COLFILL_LINE_EDIT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace colfill {

// Highest column the dialog's column field offers; columns are clamped to 0..kColumnMax.
inline constexpr std::int32_t kColumnMax = 2000;

// A line split into its content and its break. A line as the editor reads it ends at its first
// break, so a CR at its end is a line end of its own (old Macintosh files), as the editor shows.
struct LineParts {
  std::u16string_view content;
  std::u16string_view lineBreak;  // u"\r\n", u"\n", u"\r" or empty (the document's last line)
};

LineParts splitLine(std::u16string_view line);

// What happens to a line whose content is shorter than the column.
enum class ShortLineRule {
  appendAtEnd,     // the insert goes at the end of the content
  leaveUnchanged,  // the line is skipped
  fillWithSpaces,  // the content is first filled with spaces up to the column
};

// The rule the dialog's two check boxes choose: without the column box every line gets the
// insert; with it a short line is skipped, unless the space-fill box is on too.
ShortLineRule shortLineRule(bool columnBoxOn, bool spaceFillBoxOn);

// The line with `insert` placed at `column` (clamped to 0..kColumnMax), its break kept as it
// was. A column between the two units of a surrogate pair inserts before that character.
// Returns nullopt when the rule leaves the line unchanged.
std::optional<std::u16string> insertAtColumn(std::u16string_view line, std::u16string_view insert,
                                             std::int32_t column, ShortLineRule rule);

}  // namespace colfill

#endif  // COLFILL_LINE_EDIT_H
