// A declaration tree as the language server's DocumentSymbol tree, written straight as JSON:
// every node below the root, nested as in the tree, with its name, a detail from its signature
// or type, its SymbolKind, a range from its line to the end of its end line and a selection
// range on its name. Positions are 0-based lines and UTF-16 columns, as the protocol counts.
#ifndef OUTLINE_SYMBOLS_DOCUMENT_SYMBOLS_H
#define OUTLINE_SYMBOLS_DOCUMENT_SYMBOLS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outline_node.h"

namespace outline {

struct Position {
  std::int32_t line = 0;
  std::int32_t character = 0;
};
struct Range {
  Position start, end;
};

// Where each line of a text starts. A line ends at LF, at CR LF or at a CR alone, as the
// tokenizer counts lines; the line end is not part of the line's text.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);
  std::int32_t lineCount() const { return static_cast<std::int32_t>(starts_.size()); }
  // The text of a 0-based line without its line end; empty beyond the last line.
  std::string_view lineText(std::int32_t line) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

// A byte that can stand in a FreeBASIC name: ASCII letters, digits, '_', and any byte of a
// UTF-8 sequence.
bool isWordByte(unsigned char c);

// Byte offset of the first match of `word` in `text`, ignoring ASCII case, or npos; a word
// that starts with a word byte must stand alone.
std::size_t findWord(std::string_view text, std::string_view word);

// UTF-16 code units in a UTF-8 text (a byte that starts no valid sequence counts as one).
std::int32_t utf16Length(std::string_view text);

// From the start of 1-based `line` to the end of 1-based `end` (at least `line`).
Range declarationRange(const LineIndex& lines, std::int32_t line, std::int32_t end);
// The first whole-word match of `word` on 1-based `line`, ignoring case; without one, the
// line's text from its first non-blank byte.
Range nameRange(const LineIndex& lines, std::int32_t line, std::string_view word);

// The word a node's name is found by on its line: an array's name without bounds, a member's
// name after its owner's dot, the keyword of a nameless block.
std::string_view nameWord(const OutlineNode* node);

// The name shown for a node: its name, or for a nameless block its kind ("scope").
std::string_view displayName(const OutlineNode* node);

// Appends the JSON array of DocumentSymbol for the sons of `root`. A symbol without children
// has no "children" member.
void appendDocumentSymbols(std::string& out, const OutlineNode* root, const LineIndex& lines);

void appendRange(std::string& out, const Range& range);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_DOCUMENT_SYMBOLS_H
