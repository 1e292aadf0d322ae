// outline_levels.cpp: rows, groups of rows and paths of the outline's levels.
#include "outline_levels.h"

#include <algorithm>

#include "outline_titles.h"

namespace outline {

// Having sons is enough for a row, even when none of them has one, so hasSonRows can be false for
// a node that passes here.
bool hasRow(const OutlineNode& node) {
  return node.sonCount > 0 || hasLeafTitle(node);
}

bool hasSonRows(const OutlineNode& node) {
  for (std::int32_t i = 0; i < node.sonCount; ++i) {
    const OutlineNode* son = sonAt(&node, i);
    if (son != nullptr && hasRow(*son)) return true;
  }
  return false;
}

// Returns son indices, not row numbers: sons without a row leave gaps. A negative `first` counts
// as 0 and `end` is cut at sonCount.
std::vector<std::int32_t> sonRows(const OutlineNode& level, std::int32_t first, std::int32_t end) {
  std::vector<std::int32_t> rows;
  for (std::int32_t i = first < 0 ? 0 : first; i < end && i < level.sonCount; ++i) {
    const OutlineNode* son = sonAt(&level, i);
    if (son != nullptr && hasRow(*son)) rows.push_back(i);
  }
  return rows;
}

std::int64_t groupSize(std::int64_t rows) {
  std::int64_t size = 1;
  // Rounds the group count up: kLevelWidth rows or fewer keep size 1, one row more gives size
  // kLevelWidth and two groups. kLevelWidth must exceed 1, or size would never grow.
  while ((rows + size - 1) / size > kLevelWidth)
    size *= kLevelWidth;
  return size;
}

std::string groupTitle(std::int64_t first, std::int64_t last) {
  return std::to_string(first) + "-" + std::to_string(last);
}

bool showsWhole(const OutlineNode& root) {
  std::int64_t rows = 0;
  bool whole = true;
  auto levelFits = [](const OutlineNode& level) {
    std::int32_t width = 0;
    for (std::int32_t i = 0; i < level.sonCount; ++i) {
      const OutlineNode* son = sonAt(&level, i);
      if (son != nullptr && hasRow(*son) && ++width > kLevelWidth) return false;
    }
    return true;
  };
  if (!levelFits(root)) return false;
  forEachRow(root, [&](const OutlineNode& node) {
    // Each call overwrites `whole`, so the walk must end at the first false for that answer to
    // stand.
    whole = ++rows <= kWholeOutlineRows && (node.sonCount == 0 || levelFits(node));
    return whole;
  });
  return whole;
}

// Climbs the parent links, then reverses. The root is left out, so a target equal to the root
// gives an empty path, just as a null target or one outside the root does.
std::vector<const OutlineNode*> pathTo(const OutlineNode& root, const OutlineNode* target) {
  std::vector<const OutlineNode*> path;
  for (const OutlineNode* node = target; node != nullptr; node = node->parent) {
    if (node == &root) {
      std::reverse(path.begin(), path.end());
      return path;
    }
    path.push_back(node);
  }
  return {};
}

}  // namespace outline
