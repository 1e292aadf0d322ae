// outline_levels.cpp: rows, groups of rows and paths of the outline's levels.
#include "outline_levels.h"

#include "outline_titles.h"

namespace outline {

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
    whole = ++rows <= kWholeOutlineRows && (node.sonCount == 0 || levelFits(node));
    return whole;
  });
  return whole;
}

std::vector<const OutlineNode*> pathTo(const OutlineNode& root, const OutlineNode* target) {
  struct At {
    const OutlineNode* level;
    std::int32_t next;
  };
  if (target == nullptr) return {};
  std::vector<At> stack{{&root, 0}};
  while (!stack.empty()) {
    At& at = stack.back();
    if (at.next >= at.level->sonCount) {
      stack.pop_back();
      continue;
    }
    const OutlineNode* son = sonAt(at.level, at.next++);
    if (son == nullptr) continue;
    if (son == target) {
      std::vector<const OutlineNode*> path;
      for (std::size_t i = 1; i < stack.size(); ++i)
        path.push_back(stack[i].level);
      path.push_back(son);
      return path;
    }
    if (son->sonCount > 0) stack.push_back({son, 0});
  }
  return {};
}

}  // namespace outline
