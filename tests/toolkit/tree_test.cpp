// IupTree as the Windows driver behaves: the root made at map, COUNT NULL before map, where
// ADD/INSERT put a node and how ids renumber, DELNODE values with NODEREMOVED_CB order,
// USERDATA moving with its node, images, marks and focus, and clicks through the driver.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "played_driver.h"
#include "toolkit_fixture.h"

namespace {

// The helpers rely on nodes existing from map on, so they map the tree before they add to it.
class Tree : public Toolkit {
 protected:
  // Wraps the tree in a dialog of its own and returns the tree, so the call can be used in an
  // initializer. Tests that build many trees free each one with IupDestroy(IupGetDialog(t)); the
  // rest are left to IupClose in TearDown.
  Ihandle* mapped(Ihandle* t) {
    IupMap(IupDialog(t));
    return t;
  }
  // Titles in id order with depth marks: "root;-a;--b;".
  std::string shape(Ihandle* t) {
    // Top-level nodes have depth 0 and so no dash. An empty tree has COUNT 0 and gives an empty
    // string.
    std::string s;
    int n = IupGetInt(t, "COUNT");
    for (int i = 0; i < n; ++i)
      s += std::string(size_t(IupGetIntId(t, "DEPTH", i)), '-') + attrId(t, "TITLE", i) + ";";
    return s;
  }
  // root(branch) with children: A(branch) { a1, a2 }, b(leaf).
  Ihandle* sample() {
    // The resulting ids are root 0, A 1, a1 2, a2 3 and b 4, and most rows in the tests below are
    // written against them. Adding to a branch inserts a first child, so siblings are added last
    // to first: b before A, and a2 before a1. Changing the order here would change the expected
    // ids throughout.
    Ihandle* t = mapped(IupTree());
    IupSetAttribute(t, "TITLE0", "root");
    IupSetAttribute(t, "ADDLEAF0", "b");
    IupSetAttribute(t, "ADDBRANCH0", "A");
    IupSetAttribute(t, "ADDLEAF1", "a2");
    IupSetAttribute(t, "ADDLEAF1", "a1");
    return t;
  }
};

TEST_F(Tree, BeforeMapNothingExists) {
  Ihandle* t = IupTree();
  EXPECT_EQ(attr(t, "COUNT"), "(null)");
  EXPECT_EQ(IupGetInt(t, "COUNT"), 0);
  EXPECT_EQ(attr(t, "VALUE"), "(null)");
  EXPECT_EQ(attr(t, "RASTERSIZE"), "400x200");
  EXPECT_EQ(attr(t, "EXPAND"), "YES");
  EXPECT_EQ(attr(t, "ADDROOT"), "YES");
  // The node actions need existing nodes, so these two are lost before map, while the title below
  // is kept and given to the root when it is made.
  IupSetAttribute(t, "ADDLEAF0", "dropped");
  IupSetAttribute(t, "DELNODE0", "ALL");
  IupSetAttribute(t, "TITLE0", "root title");
  EXPECT_EQ(IupConvertXYToPos(t, 0, 0), -1);
  mapped(t);
  EXPECT_EQ(attr(t, "COUNT"), "1");
  EXPECT_EQ(attr(t, "TITLE0"), "root title");  // set before map, applied at map
  EXPECT_EQ(attr(t, "KIND0"), "BRANCH");
  EXPECT_EQ(attr(t, "STATE0"), "COLLAPSED");
  EXPECT_EQ(attr(t, "VALUE"), "0");
}

TEST_F(Tree, MapDropsStoredValuesItsHandlersTook) {
  Ihandle* t = IupTree();
  IupSetAttribute(t, "TITLE0", "root title");
  IupSetAttribute(t, "MYMARK0", "custom");
  mapped(t);
  // With the nodes gone, TITLE0 has no node to answer for it, so a copy left behind in the
  // attribute table would show up here. MYMARK0 belongs to no handler and therefore stays in the
  // table.
  IupSetAttribute(t, "DELNODE0", "ALL");
  EXPECT_EQ(attr(t, "TITLE0"), "(null)");  // the handler took it at map: no table entry left
  EXPECT_EQ(attr(t, "MYMARK0"), "custom");
}

TEST_F(Tree, NoRootWithAddRootNo) {
  Ihandle* t = IupTree();
  // Has to be set before map, as that is when the root is made.
  IupSetAttribute(t, "ADDROOT", "NO");
  mapped(t);
  EXPECT_EQ(attr(t, "COUNT"), "0");
  EXPECT_EQ(attr(t, "VALUE"), "-1");
  IupSetAttribute(t, "ADDLEAF0", "ignored");  // an empty tree takes only -1
  IupSetAttribute(t, "ADDLEAF", "ignored");
  EXPECT_EQ(attr(t, "COUNT"), "0");
  // Id -1 stands for the place before the first node, which exists even in an empty tree.
  IupSetAttribute(t, "ADDLEAF-1", "first");
  EXPECT_EQ(shape(t), "first;");
  EXPECT_EQ(attr(t, "VALUE"), "0");  // the first node gets the focus and the mark
  EXPECT_EQ(attr(t, "MARKED0"), "YES");
}

// Where a new node goes, and its id.
TEST_F(Tree, AddAndInsertPlacement) {
  // The shape is compared together with LASTADDNODE, which must give the new node's id. ADD on a
  // branch goes inside it, while INSERT goes behind it as a sibling. With INSERTLEAF1 the branch A
  // is node 1 and its children are 2 and 3, so the new node gets id 4 and b moves from 4 to 5.
  struct Row {
    const char* attr;
    const char* shape;
    int lastAdd;
  } rows[] = {
      {"ADDLEAF0", "root;-new;-A;--a1;--a2;-b;", 1},   // branch: first child
      {"ADDLEAF1", "root;-A;--new;--a1;--a2;-b;", 2},  // collapsed or not: first child
      {"ADDLEAF2", "root;-A;--a1;--new;--a2;-b;", 3},  // leaf: next sibling
      {"ADDBRANCH4", "root;-A;--a1;--a2;-b;-new;", 5},
      {"ADDLEAF-1", "new;root;-A;--a1;--a2;-b;", 0},     // a new first top-level node
      {"INSERTLEAF1", "root;-A;--a1;--a2;-new;-b;", 4},  // after the branch's subtree
      {"INSERTLEAF2", "root;-A;--a1;--new;--a2;-b;", 3},
      {"INSERTBRANCH0", "root;-A;--a1;--a2;-b;new;", 5},  // after the whole tree
  };
  for (const Row& r : rows) {
    // Each row starts from a new sample, since the ids in the row would be shifted by the addition
    // of the row before.
    Ihandle* t = sample();
    IupSetAttribute(t, r.attr, "new");
    EXPECT_EQ(shape(t), r.shape) << r.attr;
    EXPECT_EQ(IupGetInt(t, "LASTADDNODE"), r.lastAdd) << r.attr;
    IupDestroy(IupGetDialog(t));
  }
}

TEST_F(Tree, AddingKeepsFocusMarksAndUserData) {
  Ihandle* t = sample();
  // The tests use the addresses of these elements as distinct pointers; their contents are not
  // read.
  int data[5];
  for (int i = 0; i < 5; ++i)
    IupSetAttributeId(t, "USERDATA", i, reinterpret_cast<char*>(&data[i]));
  IupSetAttribute(t, "VALUE", "4");
  EXPECT_EQ(attr(t, "MARKED4"), "YES");
  // The new node takes id 1, so the old nodes 1 to 4 become 2 to 5. That moves the focus from 4 to
  // 5 and data[4] with it, and data[2] is found at id 3.
  IupSetAttribute(t, "ADDLEAF0", "new");
  EXPECT_EQ(attr(t, "VALUE"), "5");  // the focus stays on its node
  EXPECT_EQ(attr(t, "TITLE"), "b");
  EXPECT_EQ(attr(t, "MARKED5"), "YES");
  EXPECT_EQ(attr(t, "MARKED1"), "NO");  // the reference is not marked
  EXPECT_EQ(IupGetAttributeId(t, "USERDATA", 5), reinterpret_cast<char*>(&data[4]));
  EXPECT_EQ(IupGetAttributeId(t, "USERDATA", 1), nullptr);
  EXPECT_EQ(IupTreeGetId(t, &data[2]), 3);
  EXPECT_EQ(IupTreeGetUserId(t, 3), &data[2]);
  // Nodes 0 and 1 now hold the same pointer, which sets up the lookup of a duplicate below.
  EXPECT_EQ(IupTreeSetUserId(t, 1, &data[0]), 1);
  EXPECT_EQ(IupTreeGetId(t, &data[0]), 0);  // the first match in id order
}

TEST_F(Tree, UserDataIsAPointerThatCopyingSettersLeaveAlone) {
  Ihandle* t = sample();
  int marker = 0;
  IupSetAttributeId(t, "USERDATA", 2, reinterpret_cast<char*>(&marker));
  // The Str and Strf setters hand over text that lives just for the duration of the call. USERDATA
  // keeps the bare pointer, so taking such text would leave it pointing at released memory; the
  // three writes must leave the old pointer in place.
  IupSetStrAttributeId(t, "USERDATA", 2, "a copy would dangle");
  IupSetStrAttribute(t, "USERDATA2", "nor this");
  IupSetStrfId(t, "USERDATA", 2, "%d", 5);
  EXPECT_EQ(IupGetAttributeId(t, "USERDATA", 2), reinterpret_cast<char*>(&marker));
  IupSetAttributeId(t, "USERDATA", 2, nullptr);
  EXPECT_EQ(IupGetAttributeId(t, "USERDATA", 2), nullptr);
}

TEST_F(Tree, AddingSonsLastToFirstGivesSourceOrder) {
  Ihandle* t = mapped(IupTree());
  // Every addition becomes the first child and pushes the earlier ones back, so the node added
  // last comes first. The root has no title here, hence the shape that starts with a lone
  // semicolon.
  for (const char* s : {"third", "second", "first"})
    IupSetAttribute(t, "ADDLEAF0", s);
  EXPECT_EQ(shape(t), ";-first;-second;-third;");
}

TEST_F(Tree, BranchStateOnFirstChild) {
  Ihandle* t = mapped(IupTree());
  // The first child expands the root, as ADDEXPANDED is on by default. The new branch itself has
  // no children yet and stays collapsed.
  IupSetAttribute(t, "ADDBRANCH0", "B");
  EXPECT_EQ(attr(t, "STATE0"), "EXPANDED");
  EXPECT_EQ(attr(t, "STATE1"), "COLLAPSED");  // empty
  IupSetAttribute(t, "ADDLEAF1", "x");
  EXPECT_EQ(attr(t, "STATE1"), "EXPANDED");  // ADDEXPANDED=YES
  IupSetAttribute(t, "STATE1", "COLLAPSED");
  // The automatic expansion belongs to the first child alone. This branch already holds x, so the
  // state set by the program is kept.
  IupSetAttribute(t, "ADDLEAF1", "y");  // a collapsed branch with children stays collapsed
  EXPECT_EQ(attr(t, "STATE1"), "COLLAPSED");
  // With the automatic expansion off, even the first child z leaves its branch C collapsed. C is
  // node 1 and z is node 2.
  IupSetAttribute(t, "ADDEXPANDED", "NO");
  IupSetAttribute(t, "ADDBRANCH0", "C");
  IupSetAttribute(t, "ADDLEAF1", "z");
  EXPECT_EQ(attr(t, "STATE1"), "COLLAPSED");
  EXPECT_EQ(attr(t, "STATE2"), "(null)");  // a leaf has no state
  // An emptied root differs from a newly made one: it stays expanded, while a root that has had no
  // child reads COLLAPSED.
  IupSetAttribute(t, "DELNODE0", "CHILDREN");
  EXPECT_EQ(attr(t, "STATE0"), "EXPANDED");  // Windows keeps the root expanded
}

// Names of the removed nodes in callback order. Tests clear it before they register the callback.
std::vector<std::string> gRemoved;
// Reads the node's USERDATA as a C string, so tests that use this callback must store strings or
// leave it NULL, which is recorded as "-".
int onRemoved(Ihandle*, char* userdata) {
  gRemoved.push_back(userdata ? userdata : "-");
  return IUP_DEFAULT;
}

// SELECTED removes the node with its subtree and CHILDREN just what is below it, both with
// children before their parent: A goes after a1 and a2. ALL and MARKED do not depend on the id in
// the name. ALL reports in id order instead, with the root first. An id beyond the last node, such
// as 9, removes nothing and calls nothing.
TEST_F(Tree, DelNodeValuesAndRemovalOrder) {
  struct Row {
    const char* attr;
    const char* value;
    const char* shape;
    const char* removed;  // NODEREMOVED_CB order
  } rows[] = {
      {"DELNODE1", "SELECTED", "root;-b;", "a1,a2,A,"},
      {"DELNODE1", "CHILDREN", "root;-A;-b;", "a1,a2,"},
      {"DELNODE0", "CHILDREN", "root;", "a1,a2,A,b,"},
      {"DELNODE2", "SELECTED", "root;-A;--a2;-b;", "a1,"},
      {"DELNODE3", "ALL", "", "root,A,a1,a2,b,"},
      {"DELNODE3", "MARKED", "root;-A;--a1;--a2;", "b,"},
      {"DELNODE9", "SELECTED", "root;-A;--a1;--a2;-b;", ""},
  };
  for (const Row& r : rows) {
    Ihandle* t = sample();
    // The tree keeps the pointers and not copies, so the names must outlive it; string literals
    // do. The order matches the ids of sample().
    static const char* names[] = {"root", "A", "a1", "a2", "b"};
    for (int i = 0; i < 5; ++i)
      IupSetAttributeId(t, "USERDATA", i, names[i]);
    IupSetAttribute(t, "VALUE", "4");  // marks b in single mode
    gRemoved.clear();
    IupSetCallback(t, "NODEREMOVED_CB", cb(onRemoved));
    IupSetAttribute(t, r.attr, r.value);
    EXPECT_EQ(shape(t), r.shape) << r.attr << "=" << r.value;
    std::string removed;
    for (auto& s : gRemoved)
      removed += s + ",";
    EXPECT_EQ(removed, r.removed) << r.attr << "=" << r.value;
    IupDestroy(IupGetDialog(t));
  }
}

// An outline of deeply nested blocks is one chain of branches; removing it must neither
// recurse per level nor rescan the subtree below every node.
TEST_F(Tree, DelNodeOnAVeryDeepChainRemovesDeepestFirst) {
  Ihandle* t = mapped(IupTree());
  const int depth = 100000;
  // Node id is a branch, so the new node becomes its first child and gets id + 1. Each step thus
  // goes one level deeper, and in the finished chain a node's id equals its depth.
  for (int id = 0; id < depth; ++id)
    IupSetAttributeId(t, "ADDBRANCH", id, "n");
  // An assertion that stops the test, because the counts and ids below make sense just for a
  // complete chain.
  ASSERT_EQ(IupGetInt(t, "COUNT"), depth + 1);
  // Static, because a lambda without captures cannot use an ordinary local variable. It is cleared
  // before use, as it keeps its contents between runs in one process.
  static std::vector<int> removedDepths;
  removedDepths.clear();
  // The id is stored as the pointer value itself, which needs no memory per node. The callback
  // casts it back and must not follow it as a string.
  for (int id = 1; id <= depth; ++id)
    IupTreeSetUserId(t, id, reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
  // The unary plus turns the lambda into a plain function pointer, which the reinterpret_cast in
  // cb() needs.
  IupSetCallback(
      t, "NODEREMOVED_CB", cb(+[](Ihandle*, char* userdata) {
        removedDepths.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(userdata)));
        return IUP_DEFAULT;
      }));
  IupSetAttribute(t, "DELNODE0", "CHILDREN");
  EXPECT_EQ(IupGetInt(t, "COUNT"), 1);
  ASSERT_EQ(removedDepths.size(), size_t(depth));
  EXPECT_EQ(removedDepths.front(), depth);  // the deepest node goes first
  EXPECT_EQ(removedDepths.back(), 1);
  // Read from back to front the depths must rise, which means that the removal went from 100000
  // down to 1 with no parent before its child.
  EXPECT_TRUE(std::is_sorted(removedDepths.rbegin(), removedDepths.rend()));
  IupDestroy(IupGetDialog(t));
}

// Marks inside a marked subtree add nothing: each marked subtree goes once, children first,
// and unmarked nodes outside them stay.
TEST_F(Tree, DelNodeMarkedWithNestedMarksRemovesEachSubtreeOnce) {
  Ihandle* t = IupTree();
  // Set before map, and needed for several marks at once: in single mode a mark moves the focus
  // and clears the previous one.
  IupSetAttribute(t, "MARKMODE", "MULTIPLE");
  mapped(t);
  IupSetAttribute(t, "TITLE0", "root");
  IupSetAttribute(t, "ADDLEAF0", "c");
  IupSetAttribute(t, "ADDLEAF0", "b");
  IupSetAttribute(t, "ADDBRANCH0", "A");
  IupSetAttribute(t, "ADDLEAF1", "a2");
  IupSetAttribute(t, "ADDBRANCH1", "B");
  IupSetAttribute(t, "ADDLEAF2", "b1");
  ASSERT_EQ(shape(t), "root;-A;--B;---b1;--a2;-b;-c;");
  static const char* names[] = {"root", "A", "B", "b1", "a2", "b", "c"};
  for (int i = 0; i < 7; ++i)
    IupSetAttributeId(t, "USERDATA", i, names[i]);
  // Marks A, B, b1 and c. B and b1 lie inside A's subtree, a2 is unmarked but goes with A, and b
  // lies outside all marks and stays. The expected order b1, B, a2, A, c names each of them once.
  for (int id : {1, 2, 3, 6})
    IupSetAttributeId(t, "MARKED", id, "YES");
  gRemoved.clear();
  IupSetCallback(t, "NODEREMOVED_CB", cb(onRemoved));
  IupSetAttribute(t, "DELNODE0", "MARKED");
  EXPECT_EQ(shape(t), "root;-b;");
  std::string removed;
  for (auto& s : gRemoved)
    removed += s + ",";
  EXPECT_EQ(removed, "b1,B,a2,A,c,");
}

// CHILDCOUNT counts direct children only, past whole subtrees.
TEST_F(Tree, ChildCountSkipsGrandchildren) {
  // x becomes node 3, after a1. It is a branch, so the next line puts x1 inside it as node 4.
  Ihandle* t = sample();
  IupSetAttribute(t, "ADDBRANCH2", "x");  // a1 is a leaf: x becomes its next sibling
  IupSetAttribute(t, "ADDLEAF3", "x1");
  ASSERT_EQ(shape(t), "root;-A;--a1;--x;---x1;--a2;-b;");
  EXPECT_EQ(attr(t, "CHILDCOUNT0"), "2");
  // A has a1, x and a2 as direct children. Its grandchild x1 counts for x and not for A.
  EXPECT_EQ(attr(t, "CHILDCOUNT1"), "3");
  EXPECT_EQ(attr(t, "CHILDCOUNT3"), "1");
  EXPECT_EQ(attr(t, "CHILDCOUNT4"), "0");
}

TEST_F(Tree, AfterDelNodeIdsShiftAndFocusMoves) {
  Ihandle* t = sample();
  int marker = 0;
  IupSetAttributeId(t, "USERDATA", 4, reinterpret_cast<char*>(&marker));
  IupSetAttribute(t, "USERDATA0", "rootdata");
  IupSetAttribute(t, "VALUE", "4");
  // Removes A, a1 and a2, that is ids 1 to 3, so b drops from 4 to 1. The focus and the marker
  // pointer must follow b and not stay with the number 4.
  IupSetAttribute(t, "DELNODE1", "SELECTED");
  EXPECT_EQ(attr(t, "VALUE"), "1");  // b is now node 1
  EXPECT_EQ(IupGetAttributeId(t, "USERDATA", 1), reinterpret_cast<char*>(&marker));
  // This time the focused node itself is removed, and the focus falls back to the root. The root's
  // title and data stay as they were.
  IupSetAttribute(t, "DELNODE0", "CHILDREN");
  EXPECT_EQ(attr(t, "COUNT"), "1");
  EXPECT_EQ(attr(t, "VALUE"), "0");
  EXPECT_EQ(attr(t, "TITLE0"), "root");
  EXPECT_EQ(attr(t, "USERDATA0"), "rootdata");
  // With no node left VALUE reads -1, and COUNT reads 0 rather than NULL because the tree is still
  // mapped.
  IupSetAttribute(t, "DELNODE0", "ALL");
  EXPECT_EQ(attr(t, "COUNT"), "0");
  EXPECT_EQ(attr(t, "VALUE"), "-1");
}

// LASTADDNODE refers to the node and not to a fixed number. c is added as node 5, removing the
// three nodes of A's subtree brings it to 2, and once c itself is removed nothing is left to
// report.
TEST_F(Tree, LastAddNodeFollowsRemovals) {
  Ihandle* t = sample();
  IupSetAttribute(t, "ADDLEAF4", "c");
  EXPECT_EQ(attr(t, "LASTADDNODE"), "5");
  IupSetAttribute(t, "DELNODE1", "SELECTED");
  EXPECT_EQ(attr(t, "LASTADDNODE"), "2");
  IupSetAttribute(t, "DELNODE2", "SELECTED");
  EXPECT_EQ(attr(t, "LASTADDNODE"), "(null)");
}

// The id in the attribute name is the source and the value is the target. The target decides the
// place as with ADD: behind a leaf, or as first child of a branch. A whole subtree travels with
// its top node.
TEST_F(Tree, MoveAndCopyNodes) {
  struct Row {
    const char* attr;
    const char* value;
    const char* shape;
    const char* focusTitle;  // the focus was on a2
  } rows[] = {
      {"MOVENODE4", "2", "root;-A;--a1;--b;--a2;", "a2"},  // after a leaf
      {"MOVENODE1", "4", "root;-b;-A;--a1;--a2;", "a2"},   // a subtree after a leaf
      {"MOVENODE2", "0", "root;-a1;-A;--a2;-b;", "a2"},    // first child of a branch
      {"MOVENODE1", "3", "root;-A;--a1;--a2;-b;", "a2"},   // into its own subtree: refused
      {"COPYNODE1", "4", "root;-A;--a1;--a2;-b;-A;--a1;--a2;", "a2"},
      {"COPYNODE3", "0", "root;-a2;-A;--a1;--a2;-b;", "a2"},
  };
  for (const Row& r : rows) {
    Ihandle* t = sample();
    // Data and titles have the same names, so a node that carries data can be checked against its
    // own title wherever it ends up.
    static const char* data[] = {"root", "A", "a1", "a2", "b"};
    for (int i = 0; i < 5; ++i)
      IupSetAttributeId(t, "USERDATA", i, data[i]);
    IupSetAttribute(t, "VALUE", "3");
    IupSetAttribute(t, r.attr, r.value);
    EXPECT_EQ(shape(t), r.shape) << r.attr << "=" << r.value;
    EXPECT_EQ(attr(t, "TITLE"), r.focusTitle) << r.attr << "=" << r.value;
    // A move keeps each node's USERDATA; copies have none.
    for (int i = 0; i < IupGetInt(t, "COUNT"); ++i) {
      const char* u = IupGetAttributeId(t, "USERDATA", i);
      if (u) {
        EXPECT_EQ(attrId(t, "TITLE", i), u) << r.attr << " node " << i;
      }
    }
    int copies = 0;
    for (int i = 0; i < IupGetInt(t, "COUNT"); ++i)
      copies += !IupGetAttributeId(t, "USERDATA", i);
    // The sample has 5 nodes, all with data, so a move must leave none without. COPYNODE1 copies
    // A, a1 and a2: the count rises to 8 and exactly 3 nodes have no data.
    EXPECT_EQ(copies, IupGetInt(t, "COUNT") - 5) << r.attr;
    IupDestroy(IupGetDialog(t));
  }
  Ihandle* unmapped = IupTree();
  IupSetAttribute(unmapped, "MOVENODE0", "1");  // dropped before map
  EXPECT_EQ(attr(unmapped, "MOVENODE0"), "(null)");
}

TEST_F(Tree, IdLessAttributesUseTheFocusNode) {
  Ihandle* t = sample();
  // Puts the focus on a2. The names without an id below must read and write node 3.
  IupSetAttribute(t, "VALUE", "3");
  EXPECT_EQ(attr(t, "TITLE"), "a2");
  IupSetAttribute(t, "TITLE", "renamed");
  EXPECT_EQ(attr(t, "TITLE3"), "renamed");
  IupSetAttribute(t, "USERDATA", "focusdata");
  EXPECT_EQ(attr(t, "USERDATA3"), "focusdata");
  EXPECT_EQ(attr(t, "KIND"), "LEAF");
  IupSetAttribute(t, "TITLE99", "nothing");  // a bad id is a no-op and reads NULL
  EXPECT_EQ(attr(t, "TITLE99"), "(null)");
  EXPECT_EQ(attr(t, "TITLE"), "renamed");
  IupSetAttribute(t, "TITLE3", nullptr);  // NULL stores ""
  EXPECT_EQ(attr(t, "TITLE3"), "");
  IupSetAttribute(t, "TITLE3", "EMPTY");  // a literal title
  EXPECT_EQ(attr(t, "TITLE3"), "EMPTY");
  EXPECT_EQ(attr(t, "PARENT3"), "1");
  // The root has two direct children, A and b, but four nodes below it in total.
  EXPECT_EQ(attr(t, "CHILDCOUNT0"), "2");
  EXPECT_EQ(attr(t, "TOTALCHILDCOUNT0"), "4");
}

TEST_F(Tree, ImagesAreWriteOnlyAndReadThroughTheDriver) {
  Ihandle* t = sample();
  // The node's image is given by name, so the handle has to be registered before IMAGE2 refers to
  // it.
  IupSetHandle("myimg", IupImage(4, 4, nullptr));
  IupSetAttribute(t, "IMAGE2", "myimg");
  EXPECT_EQ(attr(t, "IMAGE2"), "(null)");  // write-only
  EXPECT_EQ(str(IupDriverTreeImage(t, 2)), "myimg");
  // Moves a1 from 2 to 3 and A from 1 to 2, which is why the next checks look at node 3 and find
  // no image at 2.
  IupSetAttribute(t, "ADDLEAF0", "shift");
  EXPECT_EQ(str(IupDriverTreeImage(t, 3)), "myimg");  // the image moves with its node
  EXPECT_EQ(IupDriverTreeImage(t, 2), nullptr);
  IupSetAttribute(t, "IMAGE3", "no such image");  // unknown: the default image again
  EXPECT_EQ(IupDriverTreeImage(t, 3), nullptr);
  IupSetAttribute(t, "IMAGE3", "IMGLEAF");  // the tree's own images have handle names
  EXPECT_EQ(str(IupDriverTreeImage(t, 3)), "IMGLEAF");
  // Node 2 is the branch A after the shift above. Its expanded image must not show up as its
  // normal one.
  IupSetAttribute(t, "IMAGEEXPANDED2", "IMGEXPANDED");
  EXPECT_EQ(attr(t, "IMAGEEXPANDED2"), "(null)");  // write-only too
  EXPECT_EQ(str(IupDriverTreeImageExpanded(t, 2)), "IMGEXPANDED");
  EXPECT_EQ(IupDriverTreeImage(t, 2), nullptr);  // the two images are kept apart
  IupSetAttribute(t, "ADDLEAF0", "shift");
  EXPECT_EQ(str(IupDriverTreeImageExpanded(t, 3)), "IMGEXPANDED");  // moves with its node
  IupSetAttribute(t, "IMAGEEXPANDED3", "no such image");            // unknown: the default again
  EXPECT_EQ(IupDriverTreeImageExpanded(t, 3), nullptr);
  // Sets a known image first, so that the NULL written next has something to remove.
  IupSetAttribute(t, "IMAGEEXPANDED3", "myimg");
  IupSetAttribute(t, "IMAGEEXPANDED3", nullptr);
  EXPECT_EQ(IupDriverTreeImageExpanded(t, 3), nullptr);
  EXPECT_EQ(IupDriverTreeImageExpanded(t, 99), nullptr);
}

TEST_F(Tree, ParentOfATopLevelNodeReadsNull) {
  Ihandle* t = sample();
  EXPECT_EQ(attr(t, "PARENT0"), "(null)");  // the root
  EXPECT_EQ(attr(t, "PARENT3"), "1");
  EXPECT_EQ(attr(t, "PARENT99"), "(null)");
  // The new node takes id 0 and the old root becomes 1, so both are checked.
  IupSetAttribute(t, "ADDLEAF-1", "top");  // a second top-level node
  EXPECT_EQ(attr(t, "PARENT0"), "(null)");
  EXPECT_EQ(attr(t, "PARENT1"), "(null)");
}

TEST_F(Tree, MarkedNodesReadsOneCharacterPerNode) {
  Ihandle* t = sample();
  IupSetAttribute(t, "MARKMODE", "MULTIPLE");
  const int count = IupGetInt(t, "COUNT");
  // Clears each mark first, so the expected string does not depend on marks that were set while
  // the sample was built.
  for (int i = 0; i < count; ++i)
    IupSetAttributeId(t, "MARKED", i, "NO");
  EXPECT_EQ(attr(t, "MARKEDNODES"), std::string(size_t(count), '-'));
  IupSetAttribute(t, "MARKED0", "YES");
  // With 5 nodes the marks on 0 and 4 give "+---+", one character per node in id order.
  IupSetAttributeId(t, "MARKED", count - 1, "YES");
  EXPECT_EQ(attr(t, "MARKEDNODES"), "+" + std::string(size_t(count - 2), '-') + "+");
  IupSetAttribute(t, "DELNODE0", "ALL");
  EXPECT_EQ(attr(t, "MARKEDNODES"), "(null)");
  EXPECT_EQ(attr(IupTree(), "MARKEDNODES"), "(null)");  // before map
}

// Windows, single mark: MARKEDid moves the focus.
TEST_F(Tree, MarkedSingleModeMovesTheFocus) {
  SKIP_UNLESS_DRIVER("Win32", "on GTK a mark leaves the focus");
  Ihandle* t = sample();
  IupSetAttribute(t, "VALUE", "1");
  IupSetAttribute(t, "MARKED3", "YES");
  EXPECT_EQ(attr(t, "VALUE"), "3");
  EXPECT_EQ(attr(t, "MARKED1"), "NO");
  EXPECT_EQ(attr(t, "MARKED3"), "YES");
  IupSetAttribute(t, "MARKED2", "YES");
  EXPECT_EQ(attr(t, "VALUE"), "2");
  IupSetAttribute(t, "MARKED4", "NO");  // even NO moves the focus and leaves nothing marked
  EXPECT_EQ(attr(t, "VALUE"), "4");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(attrId(t, "MARKED", i), "NO") << i;
}

// GTK, single mark: a mark moves alone and the focus stays.
TEST_F(Tree, MarkedSingleModeOnGtkKeepsTheFocus) {
  SKIP_UNLESS_DRIVER("GTK", "on Windows a mark moves the focus");
  Ihandle* t = sample();
  IupSetAttribute(t, "VALUE", "1");
  IupSetAttribute(t, "MARKED3", "YES");
  EXPECT_EQ(attr(t, "VALUE"), "1");
  EXPECT_EQ(attr(t, "MARKEDNODES"), "---+-");
  IupSetAttribute(t, "MARKED2", "YES");
  EXPECT_EQ(attr(t, "MARKEDNODES"), "--+--");
  IupSetAttribute(t, "MARKED4", "NO");  // another node's NO changes nothing
  EXPECT_EQ(attr(t, "MARKEDNODES"), "--+--");
  IupSetAttribute(t, "MARKED2", "NO");
  EXPECT_EQ(attr(t, "MARKEDNODES"), "-----");
  EXPECT_EQ(attr(t, "VALUE"), "1");
}

// The view's first row: adds leave it where it was on Windows; on GTK a fill can leave it a
// row further down. TOPITEM opens the branches above the node and scrolls: on GTK the node to
// the top, on Windows only into view.
TEST_F(Tree, TopItemScrollsTheNodeIntoView) {
  const bool gtk = playedDriverIs("GTK");
  EXPECT_EQ(IupDriverTreeTopItem(IupTree()), -1) << "unmapped";
  Ihandle* t = sample();
  EXPECT_EQ(IupDriverTreeTopItem(t), gtk ? 1 : 0);
  IupSetAttribute(t, "TOPITEM", "0");
  EXPECT_EQ(IupDriverTreeTopItem(t), 0);
  IupSetAttribute(t, "STATE1", "COLLAPSED");
  IupSetAttribute(t, "TOPITEM", "3");
  EXPECT_EQ(attr(t, "STATE1"), "EXPANDED");
  EXPECT_EQ(IupDriverTreeTopItem(t), gtk ? 3 : 0);
  IupSetAttribute(t, "TOPITEM", "0");
  IupSetAttribute(t, "TOPITEM", "9");  // no such node
  EXPECT_EQ(IupDriverTreeTopItem(t), 0);
  EXPECT_EQ(attr(t, "TOPITEM"), "(null)") << "write-only";
  IupSetAttribute(t, "ADDLEAF4", "c");
  EXPECT_EQ(IupDriverTreeTopItem(t), gtk ? 1 : 0);
}

// GTK draws a tree's BGCOLOR, its own or one from a box around it, over the marked rows.
TEST_F(Tree, GtkHidesTheMarkedRowsUnderBgcolor) {
  const int shownWithColour = playedDriverIs("GTK") ? 0 : 1;
  Ihandle* t = sample();
  EXPECT_EQ(IupDriverTreeMarkShown(t), 1);
  EXPECT_EQ(attr(t, "BGCOLOR"), "255 255 255") << "the default, not set";
  IupSetAttribute(IupGetParent(t), "BGCOLOR", "10 20 30");
  EXPECT_EQ(IupDriverTreeMarkShown(t), shownWithColour);
  IupSetAttribute(IupGetParent(t), "BGCOLOR", nullptr);
  IupSetAttribute(t, "BGCOLOR", "255 255 255");
  EXPECT_EQ(IupDriverTreeMarkShown(t), shownWithColour) << "even white, once it is set";
  IupSetAttribute(t, "BGCOLOR", nullptr);
  EXPECT_EQ(IupDriverTreeMarkShown(t), 1);
}

TEST_F(Tree, MarkedMultipleModeKeepsTheFocus) {
  Ihandle* t = IupTree();
  IupSetAttribute(t, "MARKMODE", "MULTIPLE");
  mapped(t);
  // Added last to first, so that a, b and c get the ids 1, 2 and 3.
  for (const char* s : {"c", "b", "a"})
    IupSetAttribute(t, "ADDLEAF0", s);
  IupSetAttribute(t, "VALUE", "1");
  IupSetAttribute(t, "MARKED3", "YES");
  IupSetAttribute(t, "MARKED2", "YES");
  EXPECT_EQ(attr(t, "VALUE"), "1");
  EXPECT_EQ(attr(t, "MARKED3"), "YES");
  EXPECT_EQ(attr(t, "MARKED2"), "YES");
  // The steps build on each other: CLEARALL removes the marks, "1-2" marks a range with both ends
  // included, INVERT3 turns node 3 from unmarked to marked, and MARKALL takes in the root as well.
  IupSetAttribute(t, "VALUE", "CLEARALL");
  EXPECT_EQ(attr(t, "MARKED2"), "NO");
  IupSetAttribute(t, "VALUE", "1-2");
  EXPECT_EQ(attr(t, "MARKED1"), "YES");
  EXPECT_EQ(attr(t, "MARKED2"), "YES");
  EXPECT_EQ(attr(t, "MARKED3"), "NO");
  IupSetAttribute(t, "VALUE", "INVERT3");
  EXPECT_EQ(attr(t, "MARKED3"), "YES");
  IupSetAttribute(t, "VALUE", "MARKALL");
  EXPECT_EQ(attr(t, "MARKED0"), "YES");
}

TEST_F(Tree, ValueWrites) {
  // Each row sets a starting focus, writes the second value and reads the focus. An id beyond the
  // last node and a word that is no command leave it at 2. PGDN and PGUP reach the last and the
  // first node, as the five rows fit in one page.
  struct Row {
    const char* from;
    const char* set;
    const char* reads;
  } rows[] = {{"2", "ROOT", "0"}, {"2", "FIRST", "0"},    {"0", "LAST", "4"},
              {"2", "NEXT", "3"}, {"2", "PREVIOUS", "1"}, {"2", "99", "2"},
              {"2", "junk", "2"}, {"0", "PGDN", "4"},     {"4", "PGUP", "0"}};
  for (const Row& r : rows) {
    Ihandle* t = sample();
    IupSetAttribute(t, "VALUE", r.from);
    IupSetAttribute(t, "VALUE", r.set);
    EXPECT_EQ(attr(t, "VALUE"), r.reads) << r.from << " " << r.set;
    IupDestroy(IupGetDialog(t));
  }
  Ihandle* t = sample();
  IupSetAttribute(t, "VALUE", "2");
  EXPECT_EQ(attr(t, "MARKED2"), "YES");
  IupSetAttribute(t, "VALUE", "3");  // single mode: the old focus is unmarked
  EXPECT_EQ(attr(t, "MARKED2"), "NO");
  // CLEAR takes the mark off the focus node but leaves the focus where it is.
  IupSetAttribute(t, "VALUE", "CLEAR");
  EXPECT_EQ(attr(t, "MARKED3"), "NO");
  EXPECT_EQ(attr(t, "VALUE"), "3");
}

TEST_F(Tree, FgColorGoesToNewNodes) {
  Ihandle* t = sample();
  // The colour is taken when a node is added, and later changes do not reach existing nodes. In
  // the end blue is node 1, red is node 2, and A, added before any colour was set, is node 3 and
  // stays black.
  IupSetAttribute(t, "FGCOLOR", "255 0 0");
  IupSetAttribute(t, "ADDLEAF0", "red");
  IupSetAttribute(t, "FGCOLOR", "0 0 255");
  IupSetAttribute(t, "ADDLEAF0", "blue");
  EXPECT_EQ(attr(t, "COLOR1"), "0 0 255");
  EXPECT_EQ(attr(t, "COLOR2"), "255 0 0");
  EXPECT_EQ(attr(t, "COLOR3"), "0 0 0");
  Ihandle* inherited = IupTree();
  // The tree has no FGCOLOR of its own here, so the new node gets the dialog's colour, inherited
  // through the box.
  Ihandle* d = IupDialog(IupVbox(inherited, nullptr));
  IupSetAttribute(d, "FGCOLOR", "1 2 3");
  IupMap(d);
  IupSetAttribute(inherited, "ADDLEAF0", "x");
  EXPECT_EQ(attr(inherited, "COLOR1"), "1 2 3");
}

TEST_F(Tree, ConvertXYToPosUsesFixedRows) {
  Ihandle* t = sample();
  int h = IupDriverTreeRowHeight();
  ASSERT_GT(h, 0);
  // The row is y divided by the row height and x plays no part. Height h gives row 0 up to h - 1
  // and row 1 from h on. Five nodes end at 5 * h, so that y and a negative one both give -1.
  struct Row {
    int y, id;
  } rows[] = {{0, 0}, {h - 1, 0}, {h, 1}, {2 * h + 1, 2}, {4 * h, 4}, {5 * h, -1}, {-1, -1}};
  for (const Row& r : rows)
    EXPECT_EQ(IupConvertXYToPos(t, 123, r.y), r.id) << r.y;
  // Hides a1 and a2, nodes 2 and 3. The visible rows are then root, A and b, so the third row
  // belongs to node 4, and a hidden node has no y.
  IupSetAttribute(t, "STATE1", "COLLAPSED");  // hidden rows are skipped
  EXPECT_EQ(IupConvertXYToPos(t, 0, 2 * h), 4);
  EXPECT_EQ(IupDriverTreeRowY(t, 2), -1);
  EXPECT_EQ(IupDriverTreeRowY(t, 4), 2 * h);
}

// One log for the three callbacks below, so that their order relative to each other can be
// compared.
std::vector<std::string> gClicks;
// The button arrives as a character code, so '1' is turned into 1 for the log. VALUE is read
// during the call, which shows whether the focus had already moved at that moment.
int onButton(Ihandle* ih, int button, int pressed, int, int, char* status) {
  gClicks.push_back("button " + std::to_string(button - '0') + (pressed ? " down" : " up") +
                    (iup_isdouble(status) ? " D" : "") + " value " + attr(ih, "VALUE"));
  return IUP_DEFAULT;
}
// Status 0 reports a node that loses its mark and 1 a node that gains it.
int onSelection(Ihandle*, int id, int status) {
  gClicks.push_back("selection " + std::to_string(id) + "," + std::to_string(status));
  return IUP_DEFAULT;
}
int onExecute(Ihandle*, int id) {
  gClicks.push_back("execute " + std::to_string(id));
  return IUP_DEFAULT;
}

TEST_F(Tree, ClicksAndDoubleClicks) {
  Ihandle* t = sample();
  IupSetCallback(t, "BUTTON_CB", cb(onButton));
  IupSetCallback(t, "SELECTION_CB", cb(onSelection));
  IupSetCallback(t, "EXECUTELEAF_CB", cb(onExecute));
  gClicks.clear();
  IupSetAttribute(t, "VALUE", "1");  // programmatic: no SELECTION_CB
  // The first press still sees focus 1. Then node 1 is unmarked, node 2 is marked, and the release
  // sees focus 2. The second press carries the double click flag and changes no selection. The
  // leaf is executed last, after the second release.
  IupDriverTreeDoubleClick(t, 2);
  std::vector<std::string> expected{
      "button 1 down value 1",   "selection 1,0",       "selection 2,1", "button 1 up value 2",
      "button 1 down D value 2", "button 1 up value 2", "execute 2"};
  EXPECT_EQ(gClicks, expected);
  gClicks.clear();
  IupDriverTreeDoubleClick(t, 1);  // a branch: no EXECUTELEAF_CB
  EXPECT_EQ(gClicks.back(), "button 1 up value 1");
  gClicks.clear();
  // Replaces onButton, so the log can get no button entries any more. SELECTION_CB is still
  // registered, and an empty log therefore shows that the selection did not change.
  IupSetCallback(t, "BUTTON_CB",
                 cb(+[](Ihandle*, int, int, int, int, char*) { return IUP_IGNORE; }));
  IupDriverTreeClick(t, 4);  // IUP_IGNORE blocks the native click
  EXPECT_EQ(attr(t, "VALUE"), "1");
  EXPECT_TRUE(gClicks.empty());
}

TEST_F(Tree, EnterExecutesTheFocusLeafUnlessKAnyIgnoresIt) {
  Ihandle* t = sample();
  IupSetCallback(t, "EXECUTELEAF_CB", cb(onExecute));
  gClicks.clear();
  // Of the four keys just this first one may be logged: node 3 is a leaf and the key is Enter.
  // Node 1 is a branch, 'a' is another key, and the last Enter on leaf 2 is stopped by K_ANY.
  IupSetAttribute(t, "VALUE", "3");
  IupDriverKey(t, K_CR);
  IupSetAttribute(t, "VALUE", "1");  // a branch
  IupDriverKey(t, K_CR);
  IupSetAttribute(t, "VALUE", "2");
  IupDriverKey(t, 'a');
  IupSetCallback(t, "K_ANY", cb(+[](Ihandle*, int) { return IUP_IGNORE; }));
  EXPECT_EQ(IupDriverKey(t, K_CR), IUP_IGNORE);
  EXPECT_EQ(gClicks, std::vector<std::string>{"execute 3"});
}

TEST_F(Tree, DestroyingTheTreeRemovesNoNodesThroughTheCallback) {
  Ihandle* t = sample();
  gRemoved.clear();
  // The sample stores no USERDATA, so a removal that was reported would still leave "-" entries in
  // the list.
  IupSetCallback(t, "NODEREMOVED_CB", cb(onRemoved));
  IupDestroy(IupGetDialog(t));
  EXPECT_TRUE(gRemoved.empty());
}

TEST_F(Tree, ConvertXYAgreesWithClicks) {
  Ihandle* t = sample();
  // Static so that the lambda can write it without a capture; a capturing lambda could not be
  // turned into the function pointer that cb() takes.
  static int lastY;
  IupSetCallback(t, "BUTTON_CB", cb(+[](Ihandle*, int, int, int, int y, char*) {
                   lastY = y;
                   return IUP_DEFAULT;
                 }));
  // The y that a click reports to BUTTON_CB must lead back to the clicked node. Both branches of
  // the sample are expanded, so each of the ids 0 to 4 has a visible row to click on.
  for (int id = 0; id < 5; ++id) {
    IupDriverTreeClick(t, id);
    EXPECT_EQ(IupConvertXYToPos(t, 10, lastY), id);
  }
}

// ---- Opening branches and what changes cost the real drivers ----

std::vector<int> gOpened;
int onBranchOpen(Ihandle* t, int id) {
  gOpened.push_back(id);
  if (attrId(t, "TITLE", id + 1).empty()) {  // a row that stands for children not added yet
    IupSetAttributeId(t, "ADDLEAF", id, "child");
    IupSetAttributeId(t, "DELNODE", id + 2, "SELECTED");
  }
  return IUP_DEFAULT;
}
int refuseOpen(Ihandle*, int) {
  return IUP_IGNORE;
}

TEST_F(Tree, BranchOpenRunsOnlyForTheUsersClickOnAnExpander) {
  Ihandle* t = mapped(IupTree());
  IupSetAttribute(t, "ADDEXPANDED", "NO");
  IupSetCallback(t, "BRANCHOPEN_CB", cb(onBranchOpen));
  IupSetAttribute(t, "ADDBRANCH0", "empty");
  IupSetAttribute(t, "ADDBRANCH0", "lazy");
  IupSetAttribute(t, "ADDLEAF1", "");  // the expander's only child
  gOpened.clear();
  EXPECT_EQ(attr(t, "STATE1"), "COLLAPSED");
  // Neither a first child nor STATE calls it.
  IupSetAttribute(t, "STATE1", "EXPANDED");
  IupSetAttribute(t, "STATE1", "COLLAPSED");
  EXPECT_TRUE(gOpened.empty());
  // A branch without children has no expander; a leaf neither.
  EXPECT_EQ(IupDriverTreeToggle(t, 3), IUP_IGNORE);
  EXPECT_EQ(IupDriverTreeToggle(t, 2), IUP_IGNORE);
  EXPECT_TRUE(gOpened.empty());
  // The click: the callback fills the branch before it opens.
  EXPECT_EQ(IupDriverTreeToggle(t, 1), IUP_DEFAULT);
  EXPECT_EQ(gOpened, std::vector<int>{1});
  EXPECT_EQ(shape(t), ";-lazy;--child;-empty;");
  EXPECT_EQ(attr(t, "STATE1"), "EXPANDED");
  // Clicking an open branch closes it (BRANCHCLOSE_CB), without BRANCHOPEN_CB.
  EXPECT_EQ(IupDriverTreeToggle(t, 1), IUP_DEFAULT);
  EXPECT_EQ(attr(t, "STATE1"), "COLLAPSED");
  EXPECT_EQ(gOpened, std::vector<int>{1});
  // IUP_IGNORE keeps it closed.
  IupSetCallback(t, "BRANCHOPEN_CB", cb(refuseOpen));
  EXPECT_EQ(IupDriverTreeToggle(t, 1), IUP_IGNORE);
  EXPECT_EQ(attr(t, "STATE1"), "COLLAPSED");
}

TEST_F(Tree, CostsFollowTheDriversNodeArrayPathsAndRedraws) {
  Ihandle* t = IupTree();
  Ihandle* dialog = IupDialog(t);
  IupShow(dialog);
  IupSetAttribute(t, "ADDEXPANDED", "YES");
  IupDriverTreeResetCosts(t);
  IupDriverTreeCosts c{};
  // Prepending under the root: the scan stops at the root; every row after the new one moves.
  for (int i = 0; i < 4; ++i)
    IupSetAttribute(t, "ADDLEAF0", "x");
  IupDriverTreeGetCosts(t, &c);
  EXPECT_EQ(c.cacheSteps, 4 * 1 + (0 + 1 + 2 + 3));
  EXPECT_EQ(c.siblingSteps, 0);  // each new row is the first of its siblings
  EXPECT_EQ(c.redraws, 4);       // shown rows, redraw on
  EXPECT_EQ(c.shownRows, 5);
  EXPECT_EQ(c.shownRowSteps, 0 + 0 + 1 + 2 + 3);
  // Appending after the last row: the scan runs to it, nothing moves; GTK walks the 4 siblings
  // before the new row, and a title set on it walks them again.
  IupDriverTreeResetCosts(t);
  IupSetAttribute(t, "ADDLEAF4", "last");
  IupSetAttribute(t, "TITLE5", "last!");
  IupDriverTreeGetCosts(t, &c);
  EXPECT_EQ(c.cacheSteps, 5);
  EXPECT_EQ(c.siblingSteps, 4 + 4);
  EXPECT_EQ(c.redraws, 1);
  // Held off: nothing is redrawn.
  IupDriverTreeResetCosts(t);
  IupSetAttribute(t, "AUTOREDRAW", "NO");
  IupSetAttribute(t, "ADDLEAF0", "y");
  IupSetAttribute(t, "DELNODE1", "SELECTED");
  IupDriverTreeGetCosts(t, &c);
  EXPECT_EQ(c.redraws, 0);
  EXPECT_EQ(c.cacheSteps, (1 + 5) + (2 + 5));  // the add, then the removal of row 1 of 7
  IupSetAttribute(t, "AUTOREDRAW", "YES");
  // The root's children one by one move the array for each; ALL is one pass.
  IupDriverTreeResetCosts(t);
  IupSetAttribute(t, "DELNODE0", "CHILDREN");
  IupDriverTreeGetCosts(t, &c);
  EXPECT_EQ(c.cacheSteps, 5 * 2 + (4 + 3 + 2 + 1 + 0));
  EXPECT_EQ(c.redraws, 5);
  for (int i = 0; i < 5; ++i)
    IupSetAttribute(t, "ADDLEAF0", "x");
  IupDriverTreeResetCosts(t);
  IupSetAttribute(t, "DELNODE", "ALL");
  IupDriverTreeGetCosts(t, &c);
  EXPECT_EQ(c.cacheSteps, 6);
  EXPECT_EQ(c.redraws, 1);
  EXPECT_EQ(c.shownRows, 0);
  // A hidden dialog is not redrawn.
  IupHide(dialog);
  IupDriverTreeResetCosts(t);
  IupSetAttribute(t, "ADDBRANCH-1", "root");
  IupSetAttribute(t, "ADDLEAF0", "x");
  IupDriverTreeGetCosts(t, &c);
  EXPECT_EQ(c.redraws, 0);
  EXPECT_EQ(c.cacheSteps, 0 + 1);
  IupDestroy(dialog);
}

}  // namespace
