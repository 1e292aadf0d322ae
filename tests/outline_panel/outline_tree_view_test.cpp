// Tests of the outline's tree view through the toolkit stand-in, without a host: filling from a
// parsed program matches a recursive reference walk node for node, emptying, refusal of trees
// that are not documents, and the hand-over from the old held tree to the new one.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <iup.h>
#include <iup_driver.h>

#include "outline_panel.h"
#include "outline_titles.h"

namespace outline {
namespace {

// Fills the panel's tree view from small parsed sources and reads it back row by row to compare it
// with what the source should show. rowsOf takes a snapshot of a tree, and addRecursively builds
// the expected one on a second tree. The tests share one IUP session, one dialog and the panel
// that outlinePanel() returns, so what a test leaves in the panel reaches the next one unless
// SetUp resets it. Trees passed straight to fillTree are released by the tests, while those made
// by rebuildOutline are held by the panel.
const char* const kProgram =
    "#define MAX(a, b) iif(a > b, a, b)\n"
    "#define PI 3.14\n"
    "namespace Geo\n"
    "  type Vec extends Base\n"
    "    x as single\n"
    "    declare constructor(byval x as single)\n"
    "    declare property Length() as single\n"
    "  private:\n"
    "    secret(0 to 3) as long\n"
    "  end type\n"
    "  enum Colour\n"
    "    Red\n"
    "    Green\n"
    "  end enum\n"
    "end namespace\n"
    "function Geo.f(byval n as long) as integer\n"
    "  scope\n"
    "    dim inner as long\n"
    "  end scope\n"
    "  return n\n"
    "end function\n"
    "sub noArgs()\n"
    "end sub\n"
    "type Alias1 as long\n"
    "union U\n"
    "  a as long\n"
    "end union\n";

// What the view shows at one id.
struct Row {
  int depth;
  std::string kind;
  std::string title;
  std::string image;
  std::string expanded;
  // The address of the outline node behind the row, or null for the root row; it is compared as an
  // address, so rows of two trees match only when both point at the same node.
  const void* node;
  // Compares strings by content and node by address, which lets a whole view be checked against an
  // earlier snapshot with one EXPECT_EQ.
  bool operator==(const Row&) const = default;
};

// IUP answers null for an attribute that has no value, and a std::string cannot be built from
// null. A missing attribute and an empty one therefore compare equal in these tests.
std::string orEmpty(const char* text) {
  return text ? text : "";
}

// Ids run from 0, the root, down the tree in display order. A tree that gives no COUNT reads as 0
// and yields no rows.
std::vector<Row> rowsOf(Ihandle* tree) {
  std::vector<Row> rows;
  for (int id = 0; id < IupGetInt(tree, "COUNT"); ++id) {
    // The texts are copied at once because IUP owns the returned strings and may reuse their
    // storage in a later call.
    rows.push_back(
        {IupGetIntId(tree, "DEPTH", id), orEmpty(IupGetAttributeId(tree, "KIND", id)),
         orEmpty(IupGetAttributeId(tree, "TITLE", id)), orEmpty(IupDriverTreeImage(tree, id)),
         orEmpty(IupDriverTreeImageExpanded(tree, id)), IupGetAttributeId(tree, "USERDATA", id)});
  }
  return rows;
}

// The reference: the recursive form of adding a node, on another tree.
void addRecursively(Ihandle* tree, const OutlineNode* node, int parentId, int mode) {
  const bool branch = node->sonCount > 0;
  std::optional<std::string> title = nodeTitle(*node, branch, mode);
  // Returning here leaves out the node and everything below it, since the sons are added further
  // down.
  if (!title) return;
  IupSetStrAttributeId(tree, branch ? "ADDBRANCH" : "ADDLEAF", parentId, title->c_str());
  // Read right after the add: the next add, made by the recursion below, changes it.
  const int id = IupGetInt(tree, "LASTADDNODE");
  NodeImage image = nodeImage(*node);
  if (!image.image.empty()) {
    IupSetStrAttributeId(tree, "IMAGE", id, image.image.c_str());
    // The expanded image is the same picture as the collapsed one, set only when the node asks for
    // it.
    if (image.expanded) IupSetStrAttributeId(tree, "IMAGEEXPANDED", id, image.image.c_str());
  }
  // The plain setter stores the pointer itself; the Str form used above would copy the bytes
  // behind it as text.
  IupSetAttributeId(tree, "USERDATA", id, reinterpret_cast<const char*>(node));
  // IUP puts a new node first below its branch, so adding the last son first leaves the sons in
  // source order. With sons a, b, c the adds run c, b, a.
  for (int i = node->sonCount - 1; branch && i >= 0; --i) {
    addRecursively(tree, node->sons[i], id, mode);
  }
}

class OutlineTreeView : public ::testing::Test {
 protected:
  // IUP has to be open before the panel is loaded, and the teardown goes the other way round:
  // panel first, then IUP.
  static void SetUpTestSuite() {
    IupOpen(nullptr, nullptr);
    loadOutlinePanel();
  }
  static void TearDownTestSuite() {
    unloadOutlinePanel();
    IupClose();
  }
  void SetUp() override {
    OutlinePanel& panel = outlinePanel();
    // The first test to run makes the dialog and the others reuse it. Showing it maps the tree,
    // without which rows cannot be added or counted.
    if (dialog_ == nullptr) {
      dialog_ = IupDialog(panel.outlineTree);
      IupShow(dialog_);
    }
    panel.treeForeground = "0 0 0";
    panel.treeBackground = "255 255 255";
    // Needed because other tests leave another mode behind, by looping over the modes or by
    // cycleDetailMode.
    panel.detailMode = 0;
  }

  // Gives null when the text has no tokens. The tokens end with this call while callers go on
  // reading the tree, so nodes must not point into them. The caller releases the tree with
  // destroyTree.
  static OutlineNode* parseText(const std::string& text, const char* name) {
    TokenList tokens;
    const Token* first = tokenize(tokens, text);
    if (first == nullptr) return nullptr;
    OutlineParser parser;
    setTokens(parser, first, tokenCount(tokens));
    return parse(parser, name);
  }

  static Ihandle* dialog_;
};
Ihandle* OutlineTreeView::dialog_ = nullptr;

TEST_F(OutlineTreeView, FillMatchesTheRecursiveFormInEveryMode) {
  OutlineNode* root = parseText(kProgram, "shapes.bas");
  ASSERT_NE(root, nullptr);
  Ihandle* reference = IupTree();
  // Set before the tree is mapped, so that row 0 exists for the other rows to hang on.
  IupSetAttributes(reference, "ADDROOT=YES");
  Ihandle* other = IupDialog(reference);
  IupShow(other);
  for (int mode = 0; mode < kDetailModeCount; ++mode) {
    outlinePanel().detailMode = mode;
    ASSERT_TRUE(fillTree(root));
    // Removes what the previous mode added and keeps the root, which is titled again below.
    IupSetAttributeId(reference, "DELNODE", 0, "CHILDREN");
    IupSetStrAttributeId(reference, "TITLE", 0, std::string(root->name()).c_str());
    for (int i = root->sonCount - 1; i >= 0; --i)
      addRecursively(reference, root->sons[i], 0, mode);
    std::vector<Row> got = rowsOf(outlinePanel().outlineTree);
    std::vector<Row> want = rowsOf(reference);
    // Has to stop the test on a difference, because the loop below indexes want by got's size.
    ASSERT_EQ(got.size(), want.size()) << "mode " << mode;
    // Two views that are both nearly empty would match as well; this makes sure there was
    // something to compare.
    ASSERT_GT(got.size(), 15u);
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].depth, want[i].depth) << "mode " << mode << " id " << i;
      EXPECT_EQ(got[i].kind, want[i].kind) << "mode " << mode << " id " << i;
      EXPECT_EQ(got[i].title, want[i].title) << "mode " << mode << " id " << i;
      EXPECT_EQ(got[i].image, want[i].image) << "mode " << mode << " id " << i;
      EXPECT_EQ(got[i].expanded, want[i].expanded) << "mode " << mode << " id " << i;
      EXPECT_EQ(got[i].node, want[i].node) << "mode " << mode << " id " << i;
    }
  }
  // Destroying the dialog destroys the reference tree inside it.
  IupDestroy(other);
  destroyTree(root);
}

TEST_F(OutlineTreeView, SonsAppearInSourceOrderAndTheRootTakesTheDocumentName) {
  OutlineNode* root = parseText("sub a()\nend sub\nsub b()\nend sub\nsub c()\nend sub\n", "x.bas");
  ASSERT_TRUE(fillTree(root));
  Ihandle* tree = outlinePanel().outlineTree;
  // The root and three procedures.
  ASSERT_EQ(IupGetInt(tree, "COUNT"), 4);
  EXPECT_EQ(orEmpty(IupGetAttributeId(tree, "TITLE", 0)), "x.bas");
  EXPECT_EQ(orEmpty(IupGetAttributeId(tree, "TITLE", 1)), "a()  ...[1]");
  EXPECT_EQ(orEmpty(IupGetAttributeId(tree, "TITLE", 2)), "b()  ...[3]");
  EXPECT_EQ(orEmpty(IupGetAttributeId(tree, "TITLE", 3)), "c()  ...[5]");
  EXPECT_EQ(IupGetAttributeId(tree, "USERDATA", 0), nullptr);
  destroyTree(root);
}

TEST_F(OutlineTreeView, ColoursAndFontReachTheTree) {
  outlinePanel().treeForeground = "1 2 3";
  outlinePanel().treeBackground = "4 5 6";
  OutlineNode* root = parseText("dim x as long\n", "c.bas");
  ASSERT_TRUE(fillTree(root));
  outlinePanel().treeForeground = "changed";  // the tree keeps its own copy
  Ihandle* tree = outlinePanel().outlineTree;
  EXPECT_EQ(orEmpty(IupGetAttribute(tree, "FGCOLOR")), "1 2 3");
  EXPECT_EQ(orEmpty(IupGetAttribute(tree, "BGCOLOR")), "4 5 6");
  EXPECT_EQ(orEmpty(IupGetAttribute(tree, "FONT")), "Consolas, 9");
  destroyTree(root);
}

TEST_F(OutlineTreeView, ClearLeavesTheRootTitledWithOneSpace) {
  OutlineNode* root = parseText("dim x as long\n", "c.bas");
  ASSERT_TRUE(fillTree(root));
  // Emptying the view does not release the outline tree, which the test still destroys below.
  clearTree();
  Ihandle* tree = outlinePanel().outlineTree;
  EXPECT_EQ(IupGetInt(tree, "COUNT"), 1);
  EXPECT_EQ(orEmpty(IupGetAttributeId(tree, "TITLE", 0)), " ");
  destroyTree(root);
}

TEST_F(OutlineTreeView, TreesThatAreNotDocumentsLeaveTheViewAlone) {
  OutlineNode* root = parseText("dim x as long\ndim y as long\n", "c.bas");
  ASSERT_TRUE(fillTree(root));
  Ihandle* tree = outlinePanel().outlineTree;
  const std::vector<Row> before = rowsOf(tree);
  EXPECT_FALSE(fillTree(nullptr));
  // A variable node standing alone, so fillTree has a real node to refuse and not just null.
  OutlineNode* notRoot = newNode("x", NodeKind::Variable, "", "long", "", 1, -1);
  EXPECT_FALSE(fillTree(notRoot));
  EXPECT_EQ(rowsOf(tree), before);
  destroyTree(notRoot);
  destroyTree(root);
}

TEST_F(OutlineTreeView, RebuildHandsTheViewToTheNewTreeAndKeepsItOnAnEmptyText) {
  OutlinePanel& panel = outlinePanel();
  // A plain user element serves as the editor, whose text is read from its VALUE. The literals set
  // below are stored by pointer, which is fine as they outlive it.
  Ihandle* editor = IupUser();
  panel.lastTitle = "r.bas";
  IupSetAttribute(editor, "VALUE", "sub one()\nend sub\nsub two()\nend sub\n");
  rebuildOutline(editor);
  OutlineNode* first = panel.heldRoot;
  ASSERT_NE(first, nullptr);
  IupSetAttribute(editor, "VALUE", "sub three()\nend sub\n");
  rebuildOutline(editor);
  ASSERT_NE(panel.heldRoot, nullptr);
  // Every node the view points at belongs to the held tree.
  std::set<const void*> held;
  for (int i = 0; i < panel.heldRoot->sonCount; ++i)
    held.insert(panel.heldRoot->sons[i]);
  Ihandle* tree = panel.outlineTree;
  // One root row and one for "three": the rows of the first text are gone.
  ASSERT_EQ(IupGetInt(tree, "COUNT"), 2);
  EXPECT_EQ(held.count(IupGetAttributeId(tree, "USERDATA", 1)), 1u);
  const OutlineNode* shown =
      reinterpret_cast<const OutlineNode*>(IupGetAttributeId(tree, "USERDATA", 1));
  EXPECT_EQ(shown->name(), "three");  // read through the pointer: alive (ASan checks)

  // An empty text empties the view and keeps the held tree for the detail button.
  OutlineNode* held2 = panel.heldRoot;
  IupSetAttribute(editor, "VALUE", "");
  rebuildOutline(editor);
  EXPECT_EQ(panel.heldRoot, held2);
  EXPECT_EQ(IupGetInt(tree, "COUNT"), 1);
  // Steps from mode 0 to 1 and fills the view again from the held tree, though the editor's text
  // is still empty.
  cycleDetailMode(nullptr);
  EXPECT_EQ(IupGetInt(tree, "COUNT"), 2);
  EXPECT_EQ(orEmpty(IupGetAttributeId(tree, "TITLE", 1)), "three()  ...[1]");  // mode 1 now
  IupDestroy(editor);
}

TEST_F(OutlineTreeView, ARebuildTheViewRefusesKeepsTheHeldTreeAndReleasesTheNewOne) {
  OutlinePanel& panel = outlinePanel();
  Ihandle* editor = IupUser();
  panel.lastTitle = "k.bas";
  IupSetAttribute(editor, "VALUE", "sub kept()\nend sub\n");
  rebuildOutline(editor);
  OutlineNode* held = panel.heldRoot;
  ASSERT_NE(held, nullptr);

  // A view that takes no nodes (in a box that is not mapped, so it cannot be mapped either): the
  // new tree is not held, the old one stays alive.
  Ihandle* shown = panel.outlineTree;
  Ihandle* unmapped = IupTree();
  Ihandle* box = IupVbox(unmapped, nullptr);
  panel.outlineTree = unmapped;
  IupSetAttribute(editor, "VALUE", "sub dropped()\nend sub\n");
  rebuildOutline(editor);
  // Put back before the first assertion that can end the test; otherwise later tests would work on
  // a tree destroyed with the box.
  panel.outlineTree = shown;
  EXPECT_EQ(panel.heldRoot, held);
  ASSERT_EQ(sonCount(held), 1);
  EXPECT_EQ(sonAt(held, 0)->name(), "kept");  // read through the held tree: alive (ASan checks)
  const OutlineNode* viewed =
      reinterpret_cast<const OutlineNode*>(IupGetAttributeId(shown, "USERDATA", 1));
  EXPECT_EQ(viewed, sonAt(held, 0));
  // Still unmapped: the rebuild did not map it on the way.
  EXPECT_EQ(IupGetAttribute(unmapped, "COUNT"), nullptr);
  IupDestroy(box);
  IupDestroy(editor);
}

// No block is closed, so each "with" lies inside the one before, giving 100000 levels. Parsing,
// filling and destroying such a tree must not recurse once per level, or the stack would run out.
TEST_F(OutlineTreeView, HundredThousandNestedBlocks) {
  std::string text;
  for (int i = 0; i < 100000; ++i)
    text += "with p\n";
  OutlineNode* root = parseText(text, "deep.bas");
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(fillTree(root));
  Ihandle* tree = outlinePanel().outlineTree;
  // The outermost block and its row not filled yet.
  ASSERT_EQ(IupGetInt(tree, "COUNT"), 3);
  // Showing a block far down fills and opens every level above it, one row each.
  const OutlineNode* node = root;
  for (int depth = 0; depth < 3000; ++depth)
    node = sonAt(node, 0);
  const int id = revealNode(node);
  // With one row per level the id equals the depth: the root is 0 and the block 3000 levels down
  // is row 3000.
  ASSERT_EQ(id, 3000);
  EXPECT_EQ(IupGetIntId(tree, "DEPTH", id), 3000);
  EXPECT_EQ(rowNode(id), node);
  EXPECT_EQ(orEmpty(IupGetAttributeId(tree, "STATE", id - 1)), "EXPANDED");
  destroyTree(outlinePanel().heldRoot);  // the view no longer shows it
  outlinePanel().heldRoot = root;        // released at unload, after the view is gone
}

}  // namespace
}  // namespace outline
