// paste_range.h: the numbers of the block-paste dialog, read from the fields' texts and clamped
// to what the document holds. Free of the toolkit.
#ifndef COLFILL_PASTE_RANGE_H
#define COLFILL_PASTE_RANGE_H

#include <cstdint>
#include <optional>
#include <string>

namespace colfill {

// A field's text read as a decimal number and rounded to the nearest integer (halves away from
// zero). Leading blanks and a sign are accepted; what follows the number is ignored. An empty
// or non-numeric text reads as 0; numbers beyond 32 bits are clamped, never wrapped.
std::int32_t readFieldNumber(const char* text);

// The typed column kept within the column field's range 0..kColumnMax.
std::int32_t clampColumn(std::int32_t column);

// The range of 0-based lines to edit.
struct LineRange {
  std::int32_t first;
  std::int32_t last;  // inclusive, never below first
};

// Dialog line numbers (counting from 1; 0 and negative numbers mean the first line) turned into
// 0-based lines within a document of lineCount lines. nullopt when the document has no line.
std::optional<LineRange> clampLineRange(std::int32_t first, std::int32_t last,
                                        std::int32_t lineCount);

// The line count as the dialog shows it: decimal, at most 9 digits, at least "1".
std::string lineCountText(std::int32_t lineCount);

}  // namespace colfill

#endif  // COLFILL_PASTE_RANGE_H
