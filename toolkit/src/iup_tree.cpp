// IupTree: nodes in one array in depth-first order, so a node's id is its index and its subtree
// is the run of deeper nodes after it. Adding and removing renumber by moving the array, and
// everything a node owns (title, USERDATA, marks, images) moves with it. Follows the Windows
// driver where the drivers differ (single-mark MARKEDid moves the focus), and the GTK driver
// when the stand-in plays it (a mark leaves the focus; a fill can leave the view scrolled off its
// first row; a tree with BGCOLOR paints over its marked rows). Every change also counts what the
// real drivers pay for it (IupDriverTreeCosts), so that tests and benchmarks see a fill pattern
// that would be slow there; BRANCHOPEN_CB runs only for the user's click on an expander
// (IupDriverTreeToggle).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "iup_driver.h"
#include "iup_gap_vector.h"
#include "iup_object.h"

bool iupDriverIsActive(Ihandle* ih);

namespace {

constexpr int kRowHeight = 16;
const unsigned nm = IUPAF_NOT_MAPPED;

struct iNode {
  bool branch = false;
  int depth = 0;
  bool expanded = false;
  bool marked = false;
  std::string title;
  void* userdata = nullptr;
  std::string color;
  std::string image;          // a name that resolved to an image ("" = the default)
  std::string imageExpanded;  // the same for the expanded branch
};

struct iTreeData : iData {
  iGapVector<iNode> nodes;
  int focus = -1;
  int lastAdd = -1;
  int topRow = 0;          // the shown row at the top of the view, as TOPITEM last left it
  bool drifted = false;    // GTK: nodes were added since, and the view sits one row further down
  bool autoRedraw = true;  // AUTOREDRAW (Windows: WM_SETREDRAW)
  IupDriverTreeCosts costs{};  // what the real drivers would have paid so far
};

iTreeData* tdata(Ihandle* ih) {
  return iupData<iTreeData>(ih);
}
int iCount(Ihandle* ih) {
  return int(tdata(ih)->nodes.size());
}
bool iValid(Ihandle* ih, int id) {
  return id >= 0 && id < iCount(ih);
}
bool iSingle(Ihandle* ih) {
  const char* m = iupTableGet(ih, "MARKMODE");
  return !m || !iupStrEqualNoCase(m, "MULTIPLE");
}

// The id-less form addresses the focus node.
int iRef(Ihandle* ih, int id) {
  return id == IUP_INVALID_ID ? tdata(ih)->focus : id;
}

// One past the last node of id's subtree.
int iSubtreeEnd(Ihandle* ih, int id) {
  auto& n = tdata(ih)->nodes;
  int end = id + 1;
  while (end < int(n.size()) && n[size_t(end)].depth > n[size_t(id)].depth)
    end++;
  return end;
}

int iParent(Ihandle* ih, int id) {
  auto& n = tdata(ih)->nodes;
  for (int p = id - 1; p >= 0; --p)
    if (n[size_t(p)].depth < n[size_t(id)].depth) return p;
  return -1;
}

// The shown nodes in display order, in one pass: a collapsed branch hides the deeper run
// after it.
std::vector<int> iShownNodes(Ihandle* ih) {
  auto& n = tdata(ih)->nodes;
  std::vector<int> out;
  int hideBelow = -1;  // depth of the collapsed branch whose subtree is being skipped
  for (int i = 0; i < int(n.size()); ++i) {
    const iNode& nd = n[size_t(i)];
    if (hideBelow >= 0 && nd.depth > hideBelow) continue;
    hideBelow = -1;
    out.push_back(i);
    if (nd.branch && !nd.expanded) hideBelow = nd.depth;
  }
  return out;
}

// Row of a node among the shown ones, or -1.
int iRow(Ihandle* ih, int id) {
  if (!iValid(ih, id)) return -1;
  std::vector<int> shown = iShownNodes(ih);
  auto it = std::lower_bound(shown.begin(), shown.end(), id);
  return it != shown.end() && *it == id ? int(it - shown.begin()) : -1;
}

// ---- What the real drivers pay (IupDriverTreeCosts) ----

// Walks from id back to the first node: counts the siblings before id and before each of its
// ancestors, the walk GTK makes to find a row's path, and tells whether every ancestor is an
// expanded branch (the row is shown). The walk itself is as long as the ids before id.
bool iWalkPath(Ihandle* ih, int id, long long* siblings) {
  const auto& n = tdata(ih)->nodes;
  int depth = n[size_t(id)].depth;
  bool shown = true;
  long long before = 0;
  for (int p = id - 1; p >= 0; --p) {
    const iNode& nd = n[size_t(p)];
    if (nd.depth == depth) {
      before++;
    } else if (nd.depth < depth) {
      depth = nd.depth;
      shown = shown && nd.branch && nd.expanded;
    }
  }
  if (siblings) *siblings += before;
  return shown;
}

// The Windows driver redraws only while AUTOREDRAW is on and the tree is on screen.
bool iRedrawing(Ihandle* ih) {
  if (!tdata(ih)->autoRedraw || !ih->mapped) return false;
  const Ihandle* top = iupTopOf(ih);
  return top != ih && top->visible;
}

// A GTK set of a node's title, image or colour finds the row's path first.
void iCountSet(Ihandle* ih, int id) {
  if (iValid(ih, id)) iWalkPath(ih, id, &tdata(ih)->costs.siblingSteps);
}

// An add at `at` whose reference node was `ref` (-1: none): the cache is scanned up to the
// reference and every entry after the new one moves; GTK walks the new row's path; the Windows
// driver redraws a shown row.
void iCountInsert(Ihandle* ih, int ref, int at) {
  iTreeData* d = tdata(ih);
  d->costs.cacheSteps += (ref >= 0 ? ref + 1 : 0) + (iCount(ih) - 1 - at);
  const bool shown = iWalkPath(ih, at, &d->costs.siblingSteps);
  if (shown && iRedrawing(ih)) d->costs.redraws++;
}

// Removing the subtree of `row` as one driver call, where the driver's ids put it at [id, end)
// of `count` nodes: the cache is scanned for id and the entries after the subtree move down; a
// shown row is redrawn away.
void iCountRemoval(Ihandle* ih, int row, int id, int end, int count) {
  iTreeData* d = tdata(ih);
  d->costs.cacheSteps += (id + 1) + (count - end);
  if (iRedrawing(ih) && iWalkPath(ih, row, nullptr)) d->costs.redraws++;
}

// The shown rows, and the siblings before each of them, in one pass.
void iShownRowCosts(Ihandle* ih, IupDriverTreeCosts* costs) {
  const auto& n = tdata(ih)->nodes;
  std::vector<long long> before;  // siblings seen so far at each depth of the current path
  int hideBelow = -1;
  for (size_t i = 0; i < n.size(); ++i) {
    const iNode& nd = n[i];
    before.resize(size_t(nd.depth) + 1);
    const long long position = before[size_t(nd.depth)]++;
    if (hideBelow >= 0 && nd.depth > hideBelow) continue;
    hideBelow = -1;
    costs->shownRows++;
    costs->shownRowSteps += position;
    if (nd.branch && !nd.expanded) hideBelow = nd.depth;
  }
}

std::string iNodeColor(Ihandle* ih) {
  const char* c = IupGetAttribute(ih, "FGCOLOR");
  return c ? c : "0 0 0";
}

// Inserts a node at index `at` with `depth`, and keeps focus and ids in step.
void iInsertNode(Ihandle* ih, int at, int depth, bool branch, const char* title) {
  iTreeData* d = tdata(ih);
  bool wasEmpty = d->nodes.empty();
  iNode node;
  node.branch = branch;
  node.depth = depth;
  node.title = title ? title : "";
  node.color = iNodeColor(ih);
  // The node before `at` is the parent exactly when it is shallower; it had no children when
  // the node now at `at` is not deeper than it.
  int parent = at > 0 && d->nodes[size_t(at - 1)].depth < depth ? at - 1 : -1;
  bool firstChild = parent >= 0 && (at >= int(d->nodes.size()) ||
                                    d->nodes[size_t(at)].depth <= d->nodes[size_t(parent)].depth);
  d->nodes.insert(size_t(at), std::move(node));
  if (firstChild) {
    const char* e = iupTableGet(ih, "ADDEXPANDED");
    d->nodes[size_t(parent)].expanded = !e || iupStrBoolean(e);
  }
  if (d->focus >= at) d->focus++;
  d->lastAdd = at;
  if (ih->mapped && iupDriverGtk()) d->drifted = true;
  if (wasEmpty) {
    d->focus = at;
    if (iSingle(ih)) d->nodes[size_t(at)].marked = true;
  }
}

// ADDLEAF/ADDBRANCH: first child of a branch, next sibling of a leaf, first top-level node
// for -1. INSERT...: always the next sibling.
int iAdd(Ihandle* ih, int id, const char* v, bool branch, bool insert) {
  iTreeData* d = tdata(ih);
  if (id == IUP_INVALID_ID && d->focus < 0) return IUP_SET_NOSTORE;  // no focus node to use
  int ref = iRef(ih, id);
  if (d->nodes.empty() && ref != -1) return IUP_SET_NOSTORE;
  if (ref == -1) {
    iInsertNode(ih, 0, 0, branch, v);
    iCountInsert(ih, -1, 0);
    return IUP_SET_NOSTORE;
  }
  if (!iValid(ih, ref)) return IUP_SET_NOSTORE;
  const iNode& r = d->nodes[size_t(ref)];
  int at = ref + 1;
  if (insert) {
    at = iSubtreeEnd(ih, ref);
    d->costs.cacheSteps += at - ref - 1;  // the driver counts the reference's descendants
    iInsertNode(ih, at, r.depth, branch, v);
  } else if (r.branch) {
    iInsertNode(ih, at, r.depth + 1, branch, v);
  } else {
    iInsertNode(ih, at, r.depth, branch, v);
  }
  iCountInsert(ih, ref, at);
  return IUP_SET_NOSTORE;
}

// The order NODEREMOVED_CB sees the nodes of [a, b), which hold whole subtrees: each node after
// its descendants, siblings in order. A node is due once the walk reaches a node no deeper than
// itself; keeping the waiting nodes on a stack makes this one pass whatever the depth, so a tree
// 100,000 levels deep neither recurses nor rescans its subtrees.
void iPostOrder(Ihandle* ih, int a, int b, std::vector<int>& out) {
  const auto& n = tdata(ih)->nodes;
  std::vector<int> waiting;
  for (int i = a; i < b; ++i) {
    while (!waiting.empty() && n[size_t(waiting.back())].depth >= n[size_t(i)].depth) {
      out.push_back(waiting.back());
      waiting.pop_back();
    }
    waiting.push_back(i);
  }
  while (!waiting.empty()) {
    out.push_back(waiting.back());
    waiting.pop_back();
  }
}

// Removes the given ids (any order); removal callbacks first, in `order`.
void iRemove(Ihandle* ih, const std::vector<int>& order) {
  if (order.empty()) return;
  using RemovedCb = int (*)(Ihandle*, char*);
  if (auto cb = iupCallbackAs<RemovedCb>(ih, "NODEREMOVED_CB"))
    for (int id : order) {
      if (!iupIsAlive(ih)) return;
      if (iValid(ih, id)) cb(ih, static_cast<char*>(tdata(ih)->nodes[size_t(id)].userdata));
    }
  if (!iupIsAlive(ih)) return;
  iTreeData* d = tdata(ih);
  std::vector<char> gone(d->nodes.size(), 0);
  for (int id : order)
    gone[size_t(id)] = 1;
  auto newId = [&](int old) {
    int n = 0;
    for (int i = 0; i < old; ++i)
      n += !gone[size_t(i)];
    return n;
  };
  if (d->focus >= 0) {
    if (gone[size_t(d->focus)]) {
      int f = d->focus;
      while (f >= 0 && gone[size_t(f)])
        f--;  // the nearest node before it (its parent ...)
      if (f < 0) {
        f = 0;
        while (f < int(gone.size()) && gone[size_t(f)])
          f++;
        if (f >= int(gone.size())) f = -1;
      }
      d->focus = f < 0 ? -1 : newId(f);
    } else {
      d->focus = newId(d->focus);
    }
  }
  if (d->lastAdd >= 0) d->lastAdd = gone[size_t(d->lastAdd)] ? -1 : newId(d->lastAdd);
  std::vector<iNode> kept;
  kept.reserve(d->nodes.size());
  for (size_t i = 0; i < d->nodes.size(); ++i)
    if (!gone[i]) kept.push_back(std::move(d->nodes[i]));
  d->nodes.assign(std::move(kept));
}

int iSetDelNode(Ihandle* ih, int id, const char* v) {
  iTreeData* d = tdata(ih);
  std::vector<int> order;
  const int count = iCount(ih);
  int removed = 0;  // nodes before the current one already gone, as the driver sees the ids
  if (iupStrEqualNoCase(v, "ALL")) {
    // One pass over the cache, nothing left to move, one redraw.
    for (int i = 0; i < count; ++i)
      order.push_back(i);
    d->costs.cacheSteps += count;
    if (count > 0 && iRedrawing(ih)) d->costs.redraws++;
  } else if (iupStrEqualNoCase(v, "MARKED")) {
    // A marked node takes its whole subtree, so the walk jumps past it: one pass, however
    // many marked nodes are nested.
    for (int i = 0; i < count;) {
      if (!d->nodes[size_t(i)].marked) {
        ++i;
        continue;
      }
      int end = iSubtreeEnd(ih, i);
      iCountRemoval(ih, i, i - removed, end - removed, count - removed);
      removed += end - i;
      iPostOrder(ih, i, end, order);
      i = end;
    }
  } else {
    int ref = iRef(ih, id);
    if (!iValid(ih, ref)) return IUP_SET_NOSTORE;
    const int end = iSubtreeEnd(ih, ref);
    if (iupStrEqualNoCase(v, "SELECTED")) {
      iCountRemoval(ih, ref, ref, end, count);
      iPostOrder(ih, ref, end, order);
    } else if (iupStrEqualNoCase(v, "CHILDREN")) {
      // The drivers delete the children one by one, each a removal of the first child.
      for (int c = ref + 1; c < end;) {
        const int next = iSubtreeEnd(ih, c);
        iCountRemoval(ih, c, ref + 1, ref + 1 + next - c, count - removed);
        removed += next - c;
        c = next;
      }
      iPostOrder(ih, ref + 1, end, order);
    }
  }
  iRemove(ih, order);
  return IUP_SET_NOSTORE;
}

// MOVENODEid / COPYNODEid = destination: the node and its subtree go where an ADD on the
// destination would put a node (first child of a branch, next sibling of a leaf). A move keeps
// USERDATA with its nodes; copies get none. A destination inside the subtree is refused.
int iMoveOrCopy(Ihandle* ih, int id, const char* v, bool copy) {
  iTreeData* d = tdata(ih);
  int src = iRef(ih, id), dst = 0;
  if (!iValid(ih, src) || !iupStrToInt(v, &dst) || !iValid(ih, dst)) return IUP_SET_NOSTORE;
  int end = iSubtreeEnd(ih, src);
  if (dst >= src && dst < end) return IUP_SET_NOSTORE;
  std::vector<int> order(d->nodes.size());  // old id of each node, to follow focus and marks
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = int(i);
  std::vector<iNode> block;
  for (int i = src; i < end; ++i)
    block.push_back(d->nodes[size_t(i)]);
  std::vector<int> blockIds(order.begin() + src, order.begin() + end);
  if (copy) {
    for (iNode& n : block)
      n.userdata = nullptr, n.marked = false;
    for (int& o : blockIds)
      o = -1;
  } else {
    d->nodes.erase(size_t(src), size_t(end));
    order.erase(order.begin() + src, order.begin() + end);
    if (dst > src) dst -= end - src;
  }
  const iNode& ref = d->nodes[size_t(dst)];
  int depth = ref.branch ? ref.depth + 1 : ref.depth;
  bool firstChild = ref.branch && iSubtreeEnd(ih, dst) == dst + 1;
  int shift = depth - block.front().depth;
  for (iNode& n : block)
    n.depth += shift;
  for (size_t i = 0; i < block.size(); ++i)
    d->nodes.insert(size_t(dst + 1) + i, std::move(block[i]));
  order.insert(order.begin() + dst + 1, blockIds.begin(), blockIds.end());
  if (firstChild) {
    const char* e = iupTableGet(ih, "ADDEXPANDED");
    d->nodes[size_t(dst)].expanded = !e || iupStrBoolean(e);
  }
  auto follow = [&](int old) {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == old) return int(i);
    return -1;
  };
  if (d->focus >= 0) d->focus = follow(d->focus);
  if (d->lastAdd >= 0) d->lastAdd = follow(d->lastAdd);
  return IUP_SET_NOSTORE;
}

// ---- Node attributes: the id-less form is the focus node; a bad id reads NULL ----

iNode* iNodeAt(Ihandle* ih, int id) {
  int ref = iRef(ih, id);
  return iValid(ih, ref) ? &tdata(ih)->nodes[size_t(ref)] : nullptr;
}

char* iGetTitle(Ihandle* ih, int id) {
  iNode* n = iNodeAt(ih, id);
  return n ? iupRing(n->title) : nullptr;
}

int iSetTitle(Ihandle* ih, int id, const char* v) {
  iCountSet(ih, iRef(ih, id));
  if (iNode* n = iNodeAt(ih, id)) n->title = v ? v : "";
  return IUP_SET_NOSTORE;
}

char* iGetUserData(Ihandle* ih, int id) {
  iNode* n = iNodeAt(ih, id);
  return n ? static_cast<char*>(n->userdata) : nullptr;
}

int iSetUserData(Ihandle* ih, int id, const char* v) {
  if (iNode* n = iNodeAt(ih, id)) n->userdata = const_cast<char*>(v);
  return IUP_SET_NOSTORE;
}

// An image name counts when it names an image; an unknown one restores the default.
std::string iImageName(const char* v) {
  Ihandle* img = v ? IupGetHandle(v) : nullptr;
  if (!img || !iupIsAlive(img)) return {};
  return v;
}

int iSetImage(Ihandle* ih, int id, const char* v) {
  iCountSet(ih, iRef(ih, id));
  if (iNode* n = iNodeAt(ih, id)) n->image = iImageName(v);
  return IUP_SET_NOSTORE;
}

int iSetImageExpanded(Ihandle* ih, int id, const char* v) {
  iCountSet(ih, iRef(ih, id));
  if (iNode* n = iNodeAt(ih, id)) n->imageExpanded = iImageName(v);
  return IUP_SET_NOSTORE;
}

char* iGetColor(Ihandle* ih, int id) {
  iNode* n = iNodeAt(ih, id);
  return n ? iupRing(n->color) : nullptr;
}

int iSetColor(Ihandle* ih, int id, const char* v) {
  iCountSet(ih, iRef(ih, id));
  if (iNode* n = iNodeAt(ih, id)) n->color = v ? v : "0 0 0";
  return IUP_SET_NOSTORE;
}

char* iGetMarked(Ihandle* ih, int id) {
  iNode* n = iNodeAt(ih, id);
  return n ? iupBoolStr(n->marked) : nullptr;
}

// Windows, single mark: any MARKEDid moves the focus to id; YES marks it, NO leaves nothing
// marked. GTK, single mark: YES marks id alone, NO unmarks it, and the focus stays. Multiple
// marks: only the node's mark changes.
int iSetMarked(Ihandle* ih, int id, const char* v) {
  int ref = iRef(ih, id);
  if (!iValid(ih, ref)) return IUP_SET_NOSTORE;
  iTreeData* d = tdata(ih);
  bool on = iupStrBoolean(v);
  if (iSingle(ih) && iupDriverGtk()) {
    if (on)
      for (iNode& n : d->nodes)
        n.marked = false;
  } else if (iSingle(ih)) {
    for (iNode& n : d->nodes)
      n.marked = false;
    d->focus = ref;
  }
  d->nodes[size_t(ref)].marked = on;
  return IUP_SET_NOSTORE;
}

char* iGetKind(Ihandle* ih, int id) {
  iNode* n = iNodeAt(ih, id);
  if (!n) return nullptr;
  static char leaf[] = "LEAF", branch[] = "BRANCH";
  return n->branch ? branch : leaf;
}

char* iGetState(Ihandle* ih, int id) {
  iNode* n = iNodeAt(ih, id);
  if (!n || !n->branch) return nullptr;
  static char ex[] = "EXPANDED", co[] = "COLLAPSED";
  return n->expanded ? ex : co;
}

int iSetState(Ihandle* ih, int id, const char* v) {
  iNode* n = iNodeAt(ih, id);
  if (n && n->branch) n->expanded = iupStrEqualNoCase(v, "EXPANDED");
  return IUP_SET_NOSTORE;
}

char* iGetValue(Ihandle* ih, int) {
  iTreeData* d = tdata(ih);
  if (d->focus >= 0) return iupRingInt(d->focus);
  return iupRingInt(d->nodes.empty() ? -1 : 0);
}

void iMoveFocus(Ihandle* ih, int to) {
  iTreeData* d = tdata(ih);
  if (!iValid(ih, to)) return;
  if (iSingle(ih)) {
    if (iValid(ih, d->focus)) d->nodes[size_t(d->focus)].marked = false;
    d->nodes[size_t(to)].marked = true;
  }
  d->focus = to;
}

int iNextVisible(Ihandle* ih, int from, int step) {
  std::vector<int> shown = iShownNodes(ih);
  auto it = std::lower_bound(shown.begin(), shown.end(), from);
  int row = it != shown.end() && *it == from ? int(it - shown.begin()) : -1;
  if (row < 0) return shown.empty() ? -1 : shown.front();
  row += step;
  return row >= 0 && row < int(shown.size()) ? shown[size_t(row)] : -1;
}

int iSetValue(Ihandle* ih, int, const char* v) {
  iTreeData* d = tdata(ih);
  int n = 0;
  if (!v || d->nodes.empty()) return IUP_SET_NOSTORE;
  bool multiple = !iSingle(ih);
  if (iupStrEqualNoCase(v, "ROOT") || iupStrEqualNoCase(v, "FIRST")) {
    iMoveFocus(ih, 0);
  } else if (iupStrEqualNoCase(v, "LAST")) {
    iMoveFocus(ih, iShownNodes(ih).back());
  } else if (iupStrEqualNoCase(v, "NEXT")) {
    iMoveFocus(ih, iNextVisible(ih, d->focus, 1));
  } else if (iupStrEqualNoCase(v, "PREVIOUS")) {
    iMoveFocus(ih, iNextVisible(ih, d->focus, -1));
  } else if (iupStrEqualNoCase(v, "PGDN") || iupStrEqualNoCase(v, "PGUP")) {
    int step = iupStrEqualNoCase(v, "PGDN") ? 1 : -1, to = d->focus;
    for (int k = 0; k < 10; ++k) {
      int nx = iNextVisible(ih, to, step);
      if (nx < 0) break;
      to = nx;
    }
    iMoveFocus(ih, to);
  } else if (iupStrEqualNoCase(v, "CLEAR")) {
    if (iValid(ih, d->focus)) d->nodes[size_t(d->focus)].marked = false;
  } else if (multiple && iupStrEqualNoCase(v, "CLEARALL")) {
    for (iNode& nd : d->nodes)
      nd.marked = false;
  } else if (multiple && iupStrEqualNoCase(v, "MARKALL")) {
    for (iNode& nd : d->nodes)
      nd.marked = true;
  } else if (multiple && iupStrEqualNoCase(v, "INVERTALL")) {
    for (iNode& nd : d->nodes)
      nd.marked = !nd.marked;
  } else if (multiple && std::strncmp(v, "INVERT", 6) == 0 && iupStrToInt(v + 6, &n)) {
    if (iValid(ih, n)) d->nodes[size_t(n)].marked = !d->nodes[size_t(n)].marked;
  } else if (iupStrToInt(v, &n)) {
    int a = 0, b = 0;
    if (multiple && std::sscanf(v, "%d-%d", &a, &b) == 2) {
      for (int i = std::max(0, std::min(a, b)); i <= std::max(a, b) && i < iCount(ih); ++i)
        d->nodes[size_t(i)].marked = true;
    } else {
      iMoveFocus(ih, n);  // an invalid id is ignored
    }
  }
  return IUP_SET_NOSTORE;
}

void iTreeMap(Ihandle* ih) {
  const char* r = iupTableGet(ih, "ADDROOT");
  if (!r || iupStrBoolean(r)) {
    iInsertNode(ih, 0, 0, true, "");
    tdata(ih)->lastAdd = -1;
  }
}

// TOPITEM: the branches above the node open, and the view scrolls: on GTK the node's row goes to
// the top; on Windows only as far as it takes to bring the row into view from above (the
// stand-in keeps no view height, so a row below the top counts as in view).
int iSetTopItem(Ihandle* ih, int, const char* v) {
  int id = 0;
  if (!iupStrToInt(v, &id) || !iValid(ih, id)) return IUP_SET_NOSTORE;
  iTreeData* d = tdata(ih);
  for (int p = iParent(ih, id); p >= 0; p = iParent(ih, p))
    d->nodes[size_t(p)].expanded = true;
  int row = iRow(ih, id);
  if (iupDriverGtk() || row < d->topRow) d->topRow = row;
  d->drifted = false;
  return IUP_SET_NOSTORE;
}

char* iIntOrNull(Ihandle* ih, int id, int v) {
  return iNodeAt(ih, id) ? iupRingInt(v) : nullptr;
}

const iClass* iTreeClass() {
  static iClass* c = [] {
    auto* k = new iClass{"tree", iChildRule::none};
    const unsigned id = IUPAF_HAS_ID, drop = IUPAF_DROP_UNMAPPED, wo = IUPAF_WRITEONLY;
    k->map = iTreeMap;
    // Structure
    k->add("ADDROOT", nullptr, nullptr, "YES", nm);
    // Read when a branch gets its first child: expanded with YES, collapsed with NO.
    k->add("ADDEXPANDED", nullptr, nullptr, "YES", nm);
    // Windows: WM_SETREDRAW. With NO the control draws nothing until it is set to YES again.
    k->add(
        "AUTOREDRAW", nullptr,
        [](Ihandle* ih, int, const char* v) -> int {
          tdata(ih)->autoRedraw = iupStrBoolean(v);
          return IUP_SET_NOSTORE;
        },
        "YES", wo);
    k->add("MARKMODE", nullptr, nullptr, "SINGLE", nm);
    k->add(
        "COUNT", [](Ihandle* ih, int) { return iupRingInt(iCount(ih)); }, nullptr, nullptr,
        IUPAF_READONLY);
    k->add(
        "ADDLEAF", nullptr,
        [](Ihandle* ih, int i, const char* v) { return iAdd(ih, i, v, false, false); }, nullptr,
        id | drop | wo);
    k->add(
        "ADDBRANCH", nullptr,
        [](Ihandle* ih, int i, const char* v) { return iAdd(ih, i, v, true, false); }, nullptr,
        id | drop | wo);
    k->add(
        "INSERTLEAF", nullptr,
        [](Ihandle* ih, int i, const char* v) { return iAdd(ih, i, v, false, true); }, nullptr,
        id | drop | wo);
    k->add(
        "INSERTBRANCH", nullptr,
        [](Ihandle* ih, int i, const char* v) { return iAdd(ih, i, v, true, true); }, nullptr,
        id | drop | wo);
    k->add("DELNODE", nullptr, iSetDelNode, nullptr, id | drop | wo);
    k->add(
        "MOVENODE", nullptr,
        [](Ihandle* ih, int i, const char* v) { return iMoveOrCopy(ih, i, v, false); }, nullptr,
        id | drop | wo);
    k->add(
        "COPYNODE", nullptr,
        [](Ihandle* ih, int i, const char* v) { return iMoveOrCopy(ih, i, v, true); }, nullptr,
        id | drop | wo);
    k->add(
        "LASTADDNODE",
        [](Ihandle* ih, int) -> char* {
          int n = tdata(ih)->lastAdd;
          return n >= 0 ? iupRingInt(n) : nullptr;
        },
        nullptr, nullptr, IUPAF_READONLY);
    // Nodes
    k->add("TITLE", iGetTitle, iSetTitle, nullptr, id);
    k->add("USERDATA", iGetUserData, iSetUserData, nullptr, id | IUPAF_NO_STRING);
    // Both images are write-only on the real drivers (a read gives NULL or another node's
    // value); the driver reads them back.
    k->add("IMAGE", nullptr, iSetImage, nullptr, id | wo);
    k->add("IMAGEEXPANDED", nullptr, iSetImageExpanded, nullptr, id | wo);
    k->add("COLOR", iGetColor, iSetColor, nullptr, id);
    k->add("MARKED", iGetMarked, iSetMarked, nullptr, id);
    k->add("KIND", iGetKind, nullptr, nullptr, id | IUPAF_READONLY);
    k->add("STATE", iGetState, iSetState, nullptr, id);
    k->add(
        "PARENT",
        [](Ihandle* ih, int i) -> char* {
          int ref = iRef(ih, i);
          int parent = iValid(ih, ref) ? iParent(ih, ref) : -1;
          return parent >= 0 ? iupRingInt(parent) : nullptr;  // a top-level node has none
        },
        nullptr, nullptr, id | IUPAF_READONLY);
    k->add(
        "DEPTH",
        [](Ihandle* ih, int i) -> char* {
          iNode* n = iNodeAt(ih, i);
          return n ? iupRingInt(n->depth) : nullptr;
        },
        nullptr, nullptr, id | IUPAF_READONLY);
    k->add(
        "CHILDCOUNT",
        [](Ihandle* ih, int i) -> char* {
          int ref = iRef(ih, i), n = 0;
          if (!iValid(ih, ref)) return nullptr;
          for (int c = ref + 1, end = iSubtreeEnd(ih, ref); c < end; c = iSubtreeEnd(ih, c))
            n++;
          return iupRingInt(n);
        },
        nullptr, nullptr, id | IUPAF_READONLY);
    k->add(
        "TOTALCHILDCOUNT",
        [](Ihandle* ih, int i) -> char* {
          int ref = iRef(ih, i);
          return iIntOrNull(ih, i, iValid(ih, ref) ? iSubtreeEnd(ih, ref) - ref - 1 : 0);
        },
        nullptr, nullptr, id | IUPAF_READONLY);
    // Focus and marks
    k->add("VALUE", iGetValue, iSetValue, nullptr, 0);
    k->add("TOPITEM", nullptr, iSetTopItem, nullptr, wo);
    k->add(
        "MARKEDNODES",
        [](Ihandle* ih, int) -> char* {  // one character per node: '+' marked, '-' not
          iTreeData* d = tdata(ih);
          if (d->nodes.empty()) return nullptr;
          char* out = iupRingBuffer(d->nodes.size());
          for (size_t i = 0; i < d->nodes.size(); ++i)
            out[i] = d->nodes[i].marked ? '+' : '-';
          return out;
        },
        nullptr, nullptr, IUPAF_READONLY);
    k->add("FGCOLOR", nullptr, nullptr, nullptr, IUPAF_INHERIT | nm);
    k->add("BGCOLOR", nullptr, nullptr, "255 255 255", IUPAF_INHERIT | nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

bool iIsTree(Ihandle* ih, const char* where = __builtin_FUNCTION()) {
  return iupCheck(ih, where) && ih->cls == iTreeClass();
}

// ---- User clicks ----

using iButtonCb = int (*)(Ihandle*, int, int, int, int, char*);

int iButton(Ihandle* ih, int pressed, bool dbl, int x, int y) {
  auto cb = iupCallbackAs<iButtonCb>(ih, "BUTTON_CB");
  if (!cb) return IUP_DEFAULT;
  char status[11] = "          ";
  if (pressed) status[2] = '1';
  if (dbl) status[5] = 'D';
  return cb(ih, IUP_BUTTON1, pressed, x, y, status);
}

// The user's change of focus: SELECTION_CB (old, 0) then (new, 1).
void iUserSelect(Ihandle* ih, int id) {
  iTreeData* d = tdata(ih);
  int old = d->focus;
  if (old == id) return;
  iMoveFocus(ih, id);
  using SelCb = int (*)(Ihandle*, int, int);
  if (auto cb = iupCallbackAs<SelCb>(ih, "SELECTION_CB")) {
    if (old >= 0) cb(ih, old, 0);
    if (iupIsAlive(ih)) cb(ih, id, 1);
  }
}

}  // namespace

Ihandle* IupTree(void) {
  Ihandle* ih = iupCreate(iTreeClass());
  ih->data = std::make_unique<iTreeData>();
  iupTableSet(ih, "RASTERSIZE", "400x200", true);
  iupTableSet(ih, "EXPAND", "YES", true);
  return ih;
}

// The images every tree can name; 16x16, made at IupOpen.
void iupTreeOpen() {
  for (const char* n :
       {"IMGLEAF", "IMGCOLLAPSED", "IMGEXPANDED", "IMGBLANK", "IMGPAPER", "IMGEMPTY"})
    IupSetHandle(n, IupImage(16, 16, nullptr));
}

int IupConvertXYToPos(Ihandle* ih, int x, int y) {
  (void)x;
  if (!iupCheck(ih) || !ih->mapped) return -1;
  if (ih->cls != iTreeClass()) return -1;
  if (y < 0) return -1;
  size_t row = size_t(y / kRowHeight);
  std::vector<int> shown = iShownNodes(ih);
  return row < shown.size() ? shown[row] : -1;
}

int IupTreeGetId(Ihandle* ih, void* userid) {
  if (!iIsTree(ih)) return -1;
  auto& n = tdata(ih)->nodes;
  for (size_t i = 0; i < n.size(); ++i) {
    if (n[i].userdata == userid) {
      tdata(ih)->costs.cacheSteps += (long long)(i) + 1;
      return int(i);
    }
  }
  tdata(ih)->costs.cacheSteps += (long long)(n.size());
  return -1;
}

int IupTreeSetUserId(Ihandle* ih, int id, void* userid) {
  if (!iIsTree(ih) || !iValid(ih, id)) return 0;
  tdata(ih)->nodes[size_t(id)].userdata = userid;
  return 1;
}

void* IupTreeGetUserId(Ihandle* ih, int id) {
  if (!iIsTree(ih) || !iValid(ih, id)) return nullptr;
  return tdata(ih)->nodes[size_t(id)].userdata;
}

// ---- Driver ----

int IupDriverTreeRowHeight(void) {
  return kRowHeight;
}

int IupDriverTreeRowY(Ihandle* tree, int id) {
  if (!iIsTree(tree) || !tree->mapped) return -1;
  int row = iRow(tree, id);
  return row < 0 ? -1 : row * kRowHeight;
}

int IupDriverTreeClick(Ihandle* tree, int id) {
  int y = IupDriverTreeRowY(tree, id);
  if (y < 0 || !iupDriverIsActive(tree)) return IUP_IGNORE;
  y += kRowHeight / 2;
  int r = iButton(tree, 1, false, 10, y);
  if (!iupIsAlive(tree)) return r;
  if (r != IUP_IGNORE) iUserSelect(tree, id);
  if (iupIsAlive(tree)) iButton(tree, 0, false, 10, y);
  return iupCallbackResult(r);
}

int IupDriverTreeDoubleClick(Ihandle* tree, int id) {
  int y = IupDriverTreeRowY(tree, id);
  if (y < 0 || !iupDriverIsActive(tree)) return IUP_IGNORE;
  y += kRowHeight / 2;
  // Windows: press, release, press with 'D', release; then EXECUTELEAF_CB for a leaf.
  int r = iButton(tree, 1, false, 10, y);
  if (!iupIsAlive(tree)) return r;
  if (r != IUP_IGNORE) iUserSelect(tree, id);
  if (!iupIsAlive(tree)) return r;
  iButton(tree, 0, false, 10, y);
  if (!iupIsAlive(tree)) return r;
  int r2 = iButton(tree, 1, true, 10, y);
  if (!iupIsAlive(tree)) return r2;
  iButton(tree, 0, false, 10, y);
  if (!iupIsAlive(tree) || r2 == IUP_IGNORE) return iupCallbackResult(r2);
  int focus = tdata(tree)->focus;
  if (iValid(tree, focus) && !tdata(tree)->nodes[size_t(focus)].branch) {
    using ExecCb = int (*)(Ihandle*, int);
    if (auto cb = iupCallbackAs<ExecCb>(tree, "EXECUTELEAF_CB"))
      return iupCallbackResult(cb(tree, focus));
  }
  return iupCallbackResult(r2);
}

// Enter on the tree (Windows): EXECUTELEAF_CB for the focus node when it is a leaf.
int iupTreeEnter(Ihandle* ih) {
  if (!ih->mapped || ih->cls != iTreeClass()) return IUP_DEFAULT;
  int focus = tdata(ih)->focus;
  if (!iValid(ih, focus) || tdata(ih)->nodes[size_t(focus)].branch) return IUP_DEFAULT;
  using ExecCb = int (*)(Ihandle*, int);
  if (auto cb = iupCallbackAs<ExecCb>(ih, "EXECUTELEAF_CB"))
    return iupCallbackResult(cb(ih, focus));
  return IUP_DEFAULT;
}

const char* IupDriverTreeImage(Ihandle* tree, int id) {
  if (!iIsTree(tree) || !iValid(tree, id)) return nullptr;
  const std::string& s = tdata(tree)->nodes[size_t(id)].image;
  return s.empty() ? nullptr : s.c_str();
}

const char* IupDriverTreeImageExpanded(Ihandle* tree, int id) {
  if (!iIsTree(tree) || !iValid(tree, id)) return nullptr;
  const std::string& s = tdata(tree)->nodes[size_t(id)].imageExpanded;
  return s.empty() ? nullptr : s.c_str();
}

int IupDriverTreeTopItem(Ihandle* tree) {
  if (!iIsTree(tree) || !tree->mapped) return -1;
  iTreeData* d = tdata(tree);
  std::vector<int> shown = iShownNodes(tree);
  if (shown.empty()) return -1;
  size_t row = size_t(std::max(0, d->topRow + (d->drifted ? 1 : 0)));
  return shown[std::min(row, shown.size() - 1)];
}

int IupDriverTreeMarkShown(Ihandle* tree) {
  if (!iIsTree(tree) || !tree->mapped) return 0;
  if (!iupDriverGtk()) return 1;
  // GTK turns BGCOLOR, the tree's own or one inherited from its boxes, into every cell's
  // background, which is drawn over the selection.
  return iupTableGet(tree, "BGCOLOR") || iupInheritedValue(tree, "BGCOLOR") ? 0 : 1;
}

int IupDriverTreeToggle(Ihandle* tree, int id) {
  if (!iIsTree(tree) || !tree->mapped || !iValid(tree, id) || !iupDriverIsActive(tree))
    return IUP_IGNORE;
  auto hasExpander = [&] {
    return iValid(tree, id) && tdata(tree)->nodes[size_t(id)].branch &&
           iSubtreeEnd(tree, id) > id + 1;
  };
  if (!hasExpander()) return IUP_IGNORE;
  const bool opening = !tdata(tree)->nodes[size_t(id)].expanded;
  tdata(tree)->costs.cacheSteps += id + 1;  // the driver looks up the row's id
  using BranchCb = int (*)(Ihandle*, int);
  int r = IUP_DEFAULT;
  if (auto cb = iupCallbackAs<BranchCb>(tree, opening ? "BRANCHOPEN_CB" : "BRANCHCLOSE_CB"))
    r = cb(tree, id);
  if (!iupIsAlive(tree) || r == IUP_IGNORE) return r;
  // The callback may have filled or emptied the branch: the control opens what is there.
  if (hasExpander()) {
    tdata(tree)->nodes[size_t(id)].expanded = opening;
    if (iRedrawing(tree) && iWalkPath(tree, id, nullptr)) tdata(tree)->costs.redraws++;
  }
  return iupCallbackResult(r);
}

void IupDriverTreeGetCosts(Ihandle* tree, IupDriverTreeCosts* costs) {
  if (costs == nullptr) return;
  *costs = IupDriverTreeCosts{};
  if (!iIsTree(tree)) return;
  *costs = tdata(tree)->costs;
  costs->shownRows = 0;
  costs->shownRowSteps = 0;
  iShownRowCosts(tree, costs);
}

void IupDriverTreeResetCosts(Ihandle* tree) {
  if (iIsTree(tree)) tdata(tree)->costs = IupDriverTreeCosts{};
}
