// Folding ranges, as the language server gives them: every block of the declaration tree that
// spans lines (procedures, types, enumerations, unions, namespaces, scopes, with blocks,
// #macro), every #if/#ifdef/#ifndef ... #endif region, and every run of two or more lines that
// hold nothing but comments (kind "comment"). Lines are 0-based, as the protocol counts them.
#ifndef OUTLINE_SYMBOLS_FOLDING_RANGES_H
#define OUTLINE_SYMBOLS_FOLDING_RANGES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document_symbols.h"
#include "outline_node.h"
#include "token.h"

namespace outline {

struct FoldingRange {
  std::int32_t startLine;
  std::int32_t endLine;
  bool comment;  // kind "comment"; otherwise the range has no kind
};

// The ranges of a document's tree and text (whose lines `lines` indexes), ordered by start line
// (then the outer first). The token list is the caller's, reused from one call to the next.
std::vector<FoldingRange> foldingRanges(const OutlineNode* root, std::string_view text,
                                        const LineIndex& lines, TokenList& tokens);

// The JSON array of FoldingRange.
void appendFoldingRanges(std::string& out, const std::vector<FoldingRange>& ranges);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_FOLDING_RANGES_H
