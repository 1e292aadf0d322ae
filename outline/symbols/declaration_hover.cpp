/*
 * Takes a declaration's title from the outline's own formatter, falls back to name and type when
 * there is none, and wraps it as markdown above the file's last path part and the line. The node
 * must not be null.
 */
#include "declaration_hover.h"

#include "outline_titles.h"

namespace outline {

std::string declarationTitle(const OutlineNode* node) {
  std::optional<std::string> title =
      outline::nodeTitle(*node, node->sonCount > 0, outline::kDetailBoth);
  if (!title) {
    std::string text(node->name());
    if (!node->type().empty()) text += " as " + std::string(node->type());
    return text;
  }
  // Searching from the end leaves an earlier match in the title alone.
  std::size_t suffix = title->rfind("  ...[");
  if (suffix != std::string::npos) title->erase(suffix);
  return *title;
}

std::string hoverMarkdown(const OutlineNode* node, std::string_view file) {
  std::size_t slash = file.find_last_of('/');
  std::string_view shown = slash == std::string_view::npos ? file : file.substr(slash + 1);
  std::string out = "```freebasic\n";
  out += declarationTitle(node);
  out += "\n```\n";
  out += std::string(shown) + ", line " + std::to_string(node->line);
  return out;
}

}  // namespace outline
