// element_search.h: the one search through an element's descendants that the host's lookups
// (menu items, dialog buttons and lists, the outline's tree) share, and the tests of one
// element they make.
#ifndef HOST_ELEMENT_SEARCH_H
#define HOST_ELEMENT_SEARCH_H

#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <iup.h>

namespace marlpad {

// The first element below `root` (root itself excluded) for which matches(element) is true, in
// depth-first order: an element, then its children, then its next sibling, as a dialog lays them
// out. The path is kept in a vector, not on the call stack, so a deep layout cannot exhaust it.
// Null when root is null or nothing matches.
template <typename Predicate>
Ihandle* findElement(Ihandle* root, Predicate matches) {
  std::vector<std::pair<Ihandle*, Ihandle*>> path;  // (parent, child) pairs above `child`
  Ihandle* parent = root;
  Ihandle* child = root != nullptr ? IupGetNextChild(root, nullptr) : nullptr;
  while (true) {
    if (child == nullptr) {
      if (path.empty()) return nullptr;
      std::tie(parent, child) = path.back();
      path.pop_back();
      child = IupGetNextChild(parent, child);
      continue;
    }
    if (matches(child)) return child;
    path.emplace_back(parent, child);
    parent = child;
    child = IupGetNextChild(child, nullptr);
  }
}

// True when the element's class is `className` ("button", "list", "tree", ...).
inline bool isClass(Ihandle* element, const char* className) {
  const char* name = IupGetClassName(element);
  return name != nullptr && std::strcmp(name, className) == 0;
}

// True when the element's attribute `name` is exactly `value`.
inline bool attributeIs(Ihandle* element, const char* name, std::string_view value) {
  const char* text = IupGetAttribute(element, name);
  return text != nullptr && value == text;
}

// True when the dialog is shown: its VISIBLE reads YES or 1.
inline bool isShown(Ihandle* dialog) {
  const char* visible = IupGetAttribute(dialog, "VISIBLE");
  return visible != nullptr && (std::strcmp(visible, "YES") == 0 || std::strcmp(visible, "1") == 0);
}

}  // namespace marlpad

#endif  // HOST_ELEMENT_SEARCH_H
