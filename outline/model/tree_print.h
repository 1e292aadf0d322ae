// Printing a declaration tree as text (one node a line, indented by depth) or as JSON, for the
// fboutline tool, the golden tests and the benchmarks. Both walk the tree without recursion.
#ifndef OUTLINE_MODEL_TREE_PRINT_H
#define OUTLINE_MODEL_TREE_PRINT_H

#include <cstdio>
#include <string>
#include <string_view>

#include "outline_node.h"

namespace outline {

// The deepest level the text form shows by indent.
constexpr std::size_t kIndentedLevels = 32;

// One line per node, two spaces of indent per level:
//   0x00000080 "Vec" prot="" type="" base="Object" line=2 tail=5
// Deeper than kIndentedLevels, a line starts with "@" and its depth and a space instead, so that
// the text stays in proportion to the tree however deep it nests.
// Texts are quoted; backslash, quote, and bytes below 0x20 or 0x7F are escaped (\\ \" \n \r \t,
// else \xHH); bytes above 127 are copied as they are.
// With `flushTo`, out is written there and emptied whenever it passes 256 KiB.
void appendTreeText(std::string& out, const OutlineNode* root, std::FILE* flushTo = nullptr);

// The tree as one JSON object: kind (a number), name, prot, type, base, line, tail, sons.
void appendTreeJson(std::string& out, const OutlineNode* root, std::FILE* flushTo = nullptr);

}  // namespace outline

#endif  // OUTLINE_MODEL_TREE_PRINT_H
