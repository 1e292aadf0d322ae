// outline_print.cpp: printing a tree view as the outline window shows it, and finding that
// window. A node's images are write-only in IUP and IUP cannot list unnamed dialogs, so these
// come from introspection.h.
#include <cstring>
#include <ostream>
#include <string>

#include <iup.h>

#include "batch.h"
#include "element_search.h"
#include "textrules/text_rules.h"
#include "host.h"
#include "introspection.h"

namespace marlpad {
namespace {

// Tabs separate the fields of an outline line and a line break ends it, so these characters in a
// title become two-character escapes. A null text appends nothing.
void appendEscaped(std::string& out, const char* text) {
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    switch (*p) {
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += *p;
    }
  }
}

}  // namespace

// Five tab-separated fields; only the title, the last one, is escaped. Depth 1, a leaf, images a
// and b and the title x, tab, y give 1, leaf, a, b and x\ty.
std::string outlineLine(int depth, bool branch, const char* image, const char* expandedImage,
                        const char* title) {
  std::string line = std::to_string(depth);
  line += branch ? "\tbranch\t" : "\tleaf\t";
  line += textrules::orEmpty(image);
  line += '\t';
  line += textrules::orEmpty(expandedImage);
  line += '\t';
  appendEscaped(line, title);
  return line;
}

void printTree(Ihandle* tree, std::ostream& out) {
  const int count = IupGetInt(tree, "COUNT");
  // Tree ids run from 0 in display order, so the depths alone show the nesting.
  for (int id = 0; id < count; ++id) {
    const char* kind = IupGetAttributeId(tree, "KIND", id);
    // A node without a KIND is printed as a leaf.
    const bool branch = kind != nullptr && std::strcmp(kind, "BRANCH") == 0;
    out << outlineLine(IupGetIntId(tree, "DEPTH", id), branch, treeNodeImage(tree, id),
                       treeNodeExpandedImage(tree, id), IupGetAttributeId(tree, "TITLE", id))
        << "\n";
  }
}

Ihandle* findOutlineTree() {
  Ihandle* fallback = nullptr;
  const std::vector<Ihandle*> dialogs = existingDialogs();
  // Newest first, as existingDialogs() lists the oldest first.
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    Ihandle* dialog = *it;
    if (dialog == mainDialog() || !isShown(dialog)) continue;
    Ihandle* tree = findElement(dialog, [](Ihandle* element) { return isClass(element, "tree"); });
    if (tree == nullptr) continue;
    const char* title = IupGetAttribute(dialog, "TITLE");
    if (title != nullptr && std::strcmp(title, "norvikOutline") == 0) return tree;
    // Keeps the newest other tree, while an older dialog with the exact title still wins over it.
    if (fallback == nullptr) fallback = tree;
  }
  // Null when no shown dialog besides the main one holds a tree.
  return fallback;
}

}  // namespace marlpad
