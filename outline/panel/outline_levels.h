// outline_levels.h: how a declaration tree goes into the tree view level by level: which nodes
// have a row, when an outline is small enough to show whole, how a level too wide for the
// toolkit's tree is split into groups of rows, and the way down to a node. Pure functions of
// the tree, so the rules are tested without the toolkit.
//
// Both real tree controls pay for every row by the rows already there (IUP keeps one array of
// rows in id order, GTK walks a row's siblings), so the view holds what the user has opened:
// a small outline is shown whole, a larger one a level at a time, and a level never shows more
// than kLevelWidth rows side by side.
#ifndef OUTLINE_PANEL_OUTLINE_LEVELS_H
#define OUTLINE_PANEL_OUTLINE_LEVELS_H

#include <cstdint>
#include <string>
#include <vector>

#include "outline_node.h"

namespace outline {

// The most rows one level shows; a wider level is shown as groups of rows.
inline constexpr int kLevelWidth = 1000;
// The most rows an outline has to be shown whole, every branch open, as it is filled.
inline constexpr int kWholeOutlineRows = 2000;

// True when the node has a row in the view: every node with sons (a branch) and every leaf of a
// kind with a leaf title.
bool hasRow(const OutlineNode& node);

// True when some son of the node has a row (the branch has something to open).
bool hasSonRows(const OutlineNode& node);

// The indexes of the sons in [first, end) that have rows, in order.
std::vector<std::int32_t> sonRows(const OutlineNode& level, std::int32_t first, std::int32_t end);

// How many rows each group of a level of `rows` rows holds: 1 (no groups) up to kLevelWidth
// rows, else the smallest power of kLevelWidth that leaves at most kLevelWidth groups.
std::int64_t groupSize(std::int64_t rows);

// The title of the group of rows first..last of a level, counted from 1: "1001-2000".
std::string groupTitle(std::int64_t first, std::int64_t last);

// True when the outline below root has at most kWholeOutlineRows rows and no level wider than
// kLevelWidth: it is shown whole.
bool showsWhole(const OutlineNode& root);

// The nodes from a son of root down to target, both included; empty when target is not below
// root (or is null). Follows the parent links up from target.
std::vector<const OutlineNode*> pathTo(const OutlineNode& root, const OutlineNode* target);

// Every node below root that has a row, in the order of the view (each before its sons, sons in
// order), until visit returns false.
template <class Visit>
void forEachRow(const OutlineNode& root, Visit visit) {
  struct At {
    const OutlineNode* level;
    std::int32_t next;
  };
  std::vector<At> stack{{&root, 0}};
  while (!stack.empty()) {
    At& at = stack.back();
    if (at.next >= at.level->sonCount) {
      stack.pop_back();
      continue;
    }
    const OutlineNode* son = sonAt(at.level, at.next++);
    if (son == nullptr || !hasRow(*son)) continue;
    if (!visit(*son)) return;
    if (son->sonCount > 0) stack.push_back({son, 0});
  }
}

}  // namespace outline

#endif  // OUTLINE_PANEL_OUTLINE_LEVELS_H
