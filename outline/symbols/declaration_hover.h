// The hover of a declaration: its title as the outline's fullest detail mode shows it (name,
// parameters and result type), without the line suffix, in a markdown code block tagged
// freebasic, and the file and line that declare it.
#ifndef OUTLINE_SYMBOLS_DECLARATION_HOVER_H
#define OUTLINE_SYMBOLS_DECLARATION_HOVER_H

#include <string>
#include <string_view>

#include "outline_node.h"

namespace outline {

// The declaration's title: the outline's title with parameters and result type, without its
// "  ...[line]"; for a kind the outline shows no title for (parameters) its name and type.
std::string declarationTitle(const OutlineNode* node);

// The markdown of a hover on `node`, declared in `file` (a path or a uri, of which the last
// part is shown).
std::string hoverMarkdown(const OutlineNode* node, std::string_view file);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_DECLARATION_HOVER_H
