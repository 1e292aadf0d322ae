// outline_tree_view.cpp: the outline's tree view: emptying it, filling it from a declaration
// tree with titles and images, filling a branch when it first opens, and the detail button that
// redraws it.
//
// The view is always rebuilt whole. Each row that shows a node carries the address of the
// OutlineNode as "USERDATA"; the held tree outlives the view's use of it. The real tree controls
// pay for every row added by the rows already there, so a large outline goes in a level at a
// time (outline_levels.h): a branch that is not filled yet holds one empty row, which gives it
// its expander, and is filled when it first opens. Rows that show no node carry odd USERDATA
// values, which no node's address is: 1 on a branch's not-filled row, 2g + 3 on the row of
// group g of viewGroups.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "outline_levels.h"
#include "outline_panel.h"
#include "outline_settings.h"
#include "outline_titles.h"

namespace outline {
namespace {

static_assert(alignof(OutlineNode) >= 2, "a node's address must be even to tell it from a tag");

char* rowTag(std::size_t index) {
  return reinterpret_cast<char*>(static_cast<std::uintptr_t>(index) * 2 + 1);
}
bool isTag(const char* data) {
  return (reinterpret_cast<std::uintptr_t>(data) & 1u) != 0;
}
std::size_t tagIndex(const char* data) {
  return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(data) >> 1);
}
char* notFilledTag() {
  return rowTag(0);
}
char* groupTag(std::size_t group) {
  return rowTag(group + 1);
}

char* rowData(Ihandle* tree, int id) {
  return IupGetAttributeId(tree, "USERDATA", id);
}

// The Windows driver redraws the control for every row added to or removed from a shown
// branch, which made a fill of a thousand rows take half a minute; redrawing is held off around
// every fill and removal. Only on a mapped tree: stored before map it would be replayed there.
void holdRedraw(Ihandle* tree, bool hold) {
  if (IupGetAttribute(tree, "COUNT") == nullptr) return;
  IupSetAttribute(tree, "AUTOREDRAW", hold ? "NO" : "YES");
  if (!hold) IupUpdate(tree);
}

// Leaves the root alone in the view. DELNODE=ALL takes every row in one pass, where removing
// the root's children moves the toolkit's array of rows once per child; the root then comes
// back as the first node of an empty tree. Nothing happens before map.
void emptyToRoot(Ihandle* tree) {
  if (IupGetInt(tree, "COUNT") > 1) IupSetAttribute(tree, "DELNODE", "ALL");
  const char* count = IupGetAttribute(tree, "COUNT");
  if (count != nullptr && IupGetInt(tree, "COUNT") == 0) {
    IupSetAttributeId(tree, "ADDBRANCH", -1, "");
  }
}

// True when branch id waits for its first opening: the row after it is its not-filled row (a
// not-filled row is always a branch's only child).
bool waitsForFill(Ihandle* tree, int id) {
  return id >= 0 && id + 1 < IupGetInt(tree, "COUNT") && rowData(tree, id + 1) == notFilledTag();
}

// Adds a row as the first child of parentId; its id. Adding the rows of a level from the last
// to the first leaves them in order, and each goes in where the toolkits pay least: at the front.
int addRow(Ihandle* tree, int parentId, bool branch, const char* title) {
  IupSetStrAttributeId(tree, branch ? "ADDBRANCH" : "ADDLEAF", parentId, title);
  return IupGetInt(tree, "LASTADDNODE");
}

// Gives branch id its not-filled row; 1, the rows added.
int addNotFilled(Ihandle* tree, int id) {
  const int row = addRow(tree, id, false, "");
  IupSetAttributeId(tree, "USERDATA", row, notFilledTag());
  return 1;
}

// Adds, under parentId, the rows of the sons [first, end) of level: each son's row (a branch
// that has rows below it with its not-filled row), or, for more than kLevelWidth rows, the rows
// of their groups. firstRow is the level's row number of the first of them. The rows added.
int addLevel(Ihandle* tree, int parentId, const OutlineNode& level, std::int32_t first,
             std::int32_t end, std::int64_t firstRow) {
  OutlinePanel& panel = outlinePanel();
  const std::vector<std::int32_t> sons = sonRows(level, first, end);
  const auto count = static_cast<std::int64_t>(sons.size());
  const std::int64_t size = groupSize(count);
  int added = 0;
  if (size > 1) {
    for (std::int64_t a = (count - 1) / size * size; a >= 0; a -= size) {
      const std::int64_t b = std::min(count, a + size);
      panel.viewGroups.push_back(
          {&level, sons[std::size_t(a)], sons[std::size_t(b - 1)] + 1, firstRow + a});
      const int id =
          addRow(tree, parentId, true, groupTitle(firstRow + a + 1, firstRow + b).c_str());
      IupSetAttributeId(tree, "USERDATA", id, groupTag(panel.viewGroups.size() - 1));
      added += 1 + addNotFilled(tree, id);
    }
    return added;
  }
  for (std::int64_t i = count - 1; i >= 0; --i) {
    const OutlineNode* son = sonAt(&level, sons[std::size_t(i)]);
    const bool branch = son->sonCount > 0;
    std::optional<std::string> title = nodeTitle(*son, branch, panel.detailMode);
    if (!title) continue;
    const int id = addRow(tree, parentId, branch, title->c_str());
    setNodeImage(son, id);
    IupSetAttributeId(tree, "USERDATA", id,
                      reinterpret_cast<const char*>(const_cast<OutlineNode*>(son)));
    ++added;
    if (branch && hasSonRows(*son)) added += addNotFilled(tree, id);
  }
  return added;
}

// Fills branch or group id if it waits for its first opening, and removes its not-filled row.
void fillRow(Ihandle* tree, int id) {
  OutlinePanel& panel = outlinePanel();
  if (!waitsForFill(tree, id)) return;
  const char* data = rowData(tree, id);
  holdRedraw(tree, true);
  int added = 0;
  if (isTag(data) && tagIndex(data) >= 1 && tagIndex(data) <= panel.viewGroups.size()) {
    const ViewGroup group = panel.viewGroups[tagIndex(data) - 1];  // adding rows grows the list
    added = addLevel(tree, id, *group.level, group.first, group.end, group.firstRow);
  } else if (data != nullptr && !isTag(data)) {
    const auto* node = reinterpret_cast<const OutlineNode*>(data);
    added = addLevel(tree, id, *node, 0, node->sonCount, 0);
  }
  if (rowData(tree, id + 1 + added) == notFilledTag()) {
    IupSetAttributeId(tree, "DELNODE", id + 1 + added, "SELECTED");
  }
  holdRedraw(tree, false);
}

std::int32_t sonIndex(const OutlineNode& level, const OutlineNode* son) {
  for (std::int32_t i = 0; i < level.sonCount; ++i)
    if (sonAt(&level, i) == son) return i;
  return -1;
}

// The row of a son of level whose own row is filled, filling the groups on the way to it.
int rowOfSon(Ihandle* tree, const OutlineNode& level, const OutlineNode* son) {
  const OutlinePanel& panel = outlinePanel();
  const std::int32_t index = sonIndex(level, son);
  for (;;) {
    const int id = IupTreeGetId(tree, const_cast<OutlineNode*>(son));
    if (id >= 0) return id;
    // The son is in a group not filled yet: the innermost one recorded that holds it.
    std::size_t best = panel.viewGroups.size();
    for (std::size_t g = 0; g < panel.viewGroups.size(); ++g) {
      const ViewGroup& group = panel.viewGroups[g];
      if (group.level != &level || index < group.first || index >= group.end) continue;
      if (best == panel.viewGroups.size() ||
          group.end - group.first < panel.viewGroups[best].end - panel.viewGroups[best].first) {
        best = g;
      }
    }
    if (best == panel.viewGroups.size()) return -1;
    const int group = IupTreeGetId(tree, groupTag(best));
    if (!waitsForFill(tree, group)) return -1;
    fillRow(tree, group);
  }
}

// Opens every branch and group above row id, from the top.
void openAbove(Ihandle* tree, int id) {
  std::vector<int> above;
  for (const char* parent = IupGetAttributeId(tree, "PARENT", id); parent != nullptr;
       parent = IupGetAttributeId(tree, "PARENT", above.back())) {
    above.push_back(std::atoi(parent));
  }
  for (auto at = above.rbegin(); at != above.rend(); ++at) {
    const char* state = IupGetAttributeId(tree, "STATE", *at);
    if (state == nullptr || std::string_view(state) != "EXPANDED") {
      IupSetAttributeId(tree, "STATE", *at, "EXPANDED");
    }
  }
}

// GTK paints a tree's BGCOLOR over its marked row, so there the default background is left to
// the tree, and only a colour the user chose is set.
bool backgroundIsSet(const std::string& background) {
  return frame::windowsDriver() || background != kDefaultBackground;
}

}  // namespace

Ihandle* createOutlineTree() {
  Ihandle* tree = IupTree();
  if (tree == nullptr) return nullptr;
  IupSetAttributes(tree, "ADDROOT=YES,EXPAND=YES,SIZE=NULL,TITLE=EMPTY");
  IupSetAttribute(tree, "NAME", kTreeName);
  IupSetCallback(tree, "BUTTON_CB", asCallback(treeClick));
  IupSetCallback(tree, "BRANCHOPEN_CB", asCallback(openBranch));
  IupSetCallback(tree, "K_CR", treeEnter);
  return tree;
}

void clearTree() {
  OutlinePanel& panel = outlinePanel();
  Ihandle* tree = panel.outlineTree;
  if (tree == nullptr) return;
  holdRedraw(tree, true);
  emptyToRoot(tree);
  panel.shownRoot = nullptr;
  panel.viewGroups.clear();
  IupSetAttributeId(tree, "TITLE", 0, kEmptyRootTitle);
  IupSetAttribute(tree, "FONT", kOutlineFont);
  IupMap(tree);
  IupRefresh(tree);
  holdRedraw(tree, false);
}

bool fillTree(const OutlineNode* root) {
  OutlinePanel& panel = outlinePanel();
  Ihandle* tree = panel.outlineTree;
  if (root == nullptr || tree == nullptr) return false;
  if (root->kind != NodeKind::BasRoot && root->kind != NodeKind::OtherRoot) return false;

  holdRedraw(tree, true);
  emptyToRoot(tree);
  panel.shownRoot = nullptr;
  panel.viewGroups.clear();
  IupSetStrAttributeId(tree, "TITLE", 0, root->name().data());
  // Stored by the toolkit (and inherited): copies, never the panel's buffers.
  IupSetStrAttribute(tree, "FGCOLOR", panel.treeForeground.c_str());
  if (backgroundIsSet(panel.treeBackground)) {
    IupSetStrAttribute(tree, "BGCOLOR", panel.treeBackground.c_str());
  }
  IupSetAttribute(tree, "FONT", kOutlineFont);
  IupMap(tree);
  IupRefresh(tree);
  // An unmapped tree (no window yet) drops every add and would leave LASTADDNODE stale.
  if (IupGetAttribute(tree, "COUNT") == nullptr) return false;
  holdRedraw(tree, true);  // the first map of the tree happened just now
  panel.shownRoot = root;
  if (showsWhole(*root)) {
    // Small enough to show whole: every branch open as it gets its first son.
    IupSetAttribute(tree, "ADDEXPANDED", "YES");
    for (int i = sonCount(root) - 1; i >= 0; --i)
      addNode(sonAt(root, i), 0);
  } else {
    // A level at a time: branches stay closed, GTK's view then looks at the open rows only.
    IupSetAttribute(tree, "ADDEXPANDED", "NO");
    addLevel(tree, 0, *root, 0, root->sonCount, 0);
    IupSetAttributeId(tree, "STATE", 0, "EXPANDED");
  }
  IupMap(tree);
  holdRedraw(tree, false);
  // The GTK tree can leave a fresh fill scrolled a row down, the root out of sight.
  IupSetAttribute(tree, "TOPITEM", "0");
  return true;
}

void addNode(const OutlineNode* node, int parentId) {
  OutlinePanel& panel = outlinePanel();
  Ihandle* tree = panel.outlineTree;
  if (tree == nullptr) return;
  // Adding a node as the first child of its branch leaves every id before it unchanged, so a
  // pending entry's parent id stays right until it is taken.
  struct Pending {
    const OutlineNode* node;
    int parentId;
  };
  std::vector<Pending> pending{{node, parentId}};
  while (!pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    if (at.node == nullptr) continue;
    const bool branch = at.node->sonCount > 0;
    std::optional<std::string> title = nodeTitle(*at.node, branch, panel.detailMode);
    if (!title) continue;
    const int id = addRow(tree, at.parentId, branch, title->c_str());
    setNodeImage(at.node, id);
    IupSetAttributeId(tree, "USERDATA", id,
                      reinterpret_cast<const char*>(const_cast<OutlineNode*>(at.node)));
    // Sons pushed first to last are taken last to first, each subtree whole before the next.
    for (int i = 0; branch && i < sonCount(at.node); ++i)
      pending.push_back({sonAt(at.node, i), id});
  }
}

int openBranch(Ihandle* tree, int id) {
  if (tree == nullptr || tree != outlinePanel().outlineTree) return IUP_DEFAULT;
  // The tree's callback, which no exception may leave: a fill that runs out of memory leaves
  // an empty view and says so.
  try {
    fillRow(tree, id);
  } catch (const std::bad_alloc&) {
    reportNotOutlined();
  }
  return IUP_DEFAULT;
}

const OutlineNode* rowNode(int id) {
  Ihandle* tree = outlinePanel().outlineTree;
  if (tree == nullptr || id < 0) return nullptr;
  const char* data = rowData(tree, id);
  if (data == nullptr || isTag(data)) return nullptr;
  return reinterpret_cast<const OutlineNode*>(data);
}

int revealNode(const OutlineNode* node) {
  OutlinePanel& panel = outlinePanel();
  Ihandle* tree = panel.outlineTree;
  if (tree == nullptr || panel.shownRoot == nullptr || node == nullptr || !hasRow(*node)) {
    return -1;
  }
  const std::vector<const OutlineNode*> path = pathTo(*panel.shownRoot, node);
  if (path.empty()) return -1;
  const OutlineNode* level = panel.shownRoot;
  int id = 0;
  for (const OutlineNode* step : path) {
    fillRow(tree, id);
    id = rowOfSon(tree, *level, step);
    if (id < 0) return -1;
    level = step;
  }
  openAbove(tree, id);
  return id;
}

void setNodeImage(const OutlineNode* node, int id) {
  Ihandle* tree = outlinePanel().outlineTree;
  if (node == nullptr || tree == nullptr) return;
  NodeImage image = nodeImage(*node);
  if (image.image.empty()) return;
  IupSetStrAttributeId(tree, "IMAGE", id, image.image.c_str());
  if (image.expanded) IupSetStrAttributeId(tree, "IMAGEEXPANDED", id, image.image.c_str());
}

int cycleDetailMode(Ihandle* /*button*/) {
  OutlinePanel& panel = outlinePanel();
  panel.detailMode = nextDetailMode(panel.detailMode);
  if (panel.detailButton != nullptr) {
    IupSetAttribute(panel.detailButton, "IMAGE", detailButtonImage(panel.detailMode));
  }
  // The button's callback, which no exception may leave: a refill that runs out of memory
  // leaves an empty view and says so.
  try {
    fillTree(panel.heldRoot);
  } catch (const std::bad_alloc&) {
    reportNotOutlined();
  }
  return IUP_DEFAULT;
}

}  // namespace outline
