// outline_tree_view.cpp: the outline's tree view: emptying it, filling it from a declaration
// tree with titles and images, and the detail button that redraws it.
//
// The view is always rebuilt whole. Each tree node but the root carries the address of the
// OutlineNode it shows as "USERDATA"; the held tree outlives the view's use of it.
#include <new>
#include <vector>

#include "outline_panel.h"
#include "outline_settings.h"
#include "outline_titles.h"

namespace outline {
namespace {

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
  IupSetCallback(tree, "K_CR", treeEnter);
  return tree;
}

void clearTree() {
  Ihandle* tree = outlinePanel().outlineTree;
  if (tree == nullptr) return;
  IupSetAttributeId(tree, "DELNODE", 0, "CHILDREN");
  IupSetAttributeId(tree, "TITLE", 0, kEmptyRootTitle);
  IupSetAttribute(tree, "FONT", kOutlineFont);
  IupMap(tree);
  IupRefresh(tree);
}

bool fillTree(const OutlineNode* root) {
  OutlinePanel& panel = outlinePanel();
  Ihandle* tree = panel.outlineTree;
  if (root == nullptr || tree == nullptr) return false;
  if (root->kind != NodeKind::BasRoot && root->kind != NodeKind::OtherRoot) return false;

  IupSetAttributeId(tree, "DELNODE", 0, "CHILDREN");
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
  for (int i = sonCount(root) - 1; i >= 0; --i)
    addNode(sonAt(root, i), 0);
  IupMap(tree);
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
    IupSetStrAttributeId(tree, branch ? "ADDBRANCH" : "ADDLEAF", at.parentId, title->c_str());
    const int id = IupGetInt(tree, "LASTADDNODE");
    setNodeImage(at.node, id);
    IupSetAttributeId(tree, "USERDATA", id,
                      reinterpret_cast<const char*>(const_cast<OutlineNode*>(at.node)));
    // Sons pushed first to last are taken last to first, each subtree whole before the next.
    for (int i = 0; branch && i < sonCount(at.node); ++i)
      pending.push_back({sonAt(at.node, i), id});
  }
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
