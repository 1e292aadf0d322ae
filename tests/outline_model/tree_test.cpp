// The declaration tree's operations: creation, linking, reading sons, closing blocks, and the
// release of trees too deep for any call stack.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "outline_support.h"

namespace outline {

namespace {

TEST(TreeTest, NewNodeTakesItsFieldsAndTail) {
  OutlineNode* node = newNode("n", NodeKind::Type, "private", "t", "b", 7, -1);
  EXPECT_EQ(node->name(), "n");
  EXPECT_EQ(node->kind, NodeKind::Type);
  EXPECT_EQ(node->prot(), "private");
  EXPECT_EQ(node->type(), "t");
  EXPECT_EQ(node->base(), "b");
  EXPECT_EQ(node->line, 7);
  EXPECT_EQ(node->tail, 7) << "a tail of -1 becomes the line";
  EXPECT_EQ(node->parent, nullptr);
  EXPECT_EQ(sonCount(node), 0);
  destroyTree(node);

  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  EXPECT_EQ(root->tail, kTailAllClosed);
  destroyTree(root);
}

TEST(TreeTest, SonsKeepTheirOrderAndParent) {
  OutlineNode* root = newNode("r", NodeKind::OtherRoot, "", "", "", 0, kTailAllClosed);
  OutlineNode* a = addSon(root, "a", NodeKind::Sub, "", "", "", 1, -1);
  OutlineNode* b = addSon(root, "b", NodeKind::Variable, "", "", "", 2, -1);
  OutlineNode* c = addSon(a, "c", NodeKind::Parameter, "", "x", "", 1, -1);
  EXPECT_EQ(sonCount(root), 2);
  EXPECT_EQ(root->sonCount, 2);
  EXPECT_EQ(sonAt(root, 0), a);
  EXPECT_EQ(sonAt(root, 1), b);
  EXPECT_EQ(sonAt(root, 2), nullptr) << "index equal to sonCount";
  EXPECT_EQ(sonAt(root, -1), nullptr);
  EXPECT_EQ(sonAt(nullptr, 0), nullptr);
  EXPECT_EQ(sonCount(nullptr), 0);
  EXPECT_EQ(a->parent, root);
  EXPECT_EQ(c->parent, a);
  EXPECT_EQ(sonAt(a, 0), c);
  EXPECT_EQ(b->tail, 2);
  destroyTree(root);
}

TEST(TreeTest, CloseBlock) {
  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  OutlineNode* block = addSon(root, "s", NodeKind::Sub, "", "", "", 3, -1);
  struct {
    int32_t line;
    int32_t tail;
  } cases[] = {{0, 3}, {-1, 3}, {-7, 3}, {9, 9}, {0, 9}, {12, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(closeBlock(block, c.line), root) << c.line;
    EXPECT_EQ(block->tail, c.tail) << c.line;
  }
  EXPECT_EQ(closeBlock(root, -1), nullptr) << "the root has nothing to close into";
  EXPECT_EQ(closeBlock(root, 5), nullptr);
  destroyTree(root);
}

TEST(TreeTest, NodesStayWhereTheyWereMadeAsTheTreeGrows) {
  // Trees of sizes around the store's block sizes: every node keeps its address and fields
  // while later ones are added.
  for (int size : {1, 7, 8, 9, 24, 2047, 2048, 2049, 10000}) {
    OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
    std::vector<OutlineNode*> made;
    OutlineNode* block = root;
    for (int i = 0; i < size; i++) {
      OutlineNode* parent = i % 3 == 0 ? root : block;
      std::string name = "n" + std::to_string(i) + std::string(i % 40, 'x');  // some on the heap
      made.push_back(addSon(parent, name, NodeKind::Variable, "", "t", "", i + 1, -1));
      if (i % 5 == 0) block = made.back();
    }
    for (int i = 0; i < size; i++) {
      const OutlineNode* n = made[static_cast<size_t>(i)];
      ASSERT_EQ(n->name(), "n" + std::to_string(i) + std::string(i % 40, 'x')) << size;
      ASSERT_EQ(n->line, i + 1) << size;
      ASSERT_EQ(sonAt(n->parent, n->parent->sonCount - 1)->parent, n->parent) << size;
    }
    destroyTree(root);
  }
}

TEST(TreeTest, SonArraysKeepOrderAcrossTheirGrowth) {
  // Son arrays are copied into larger ones at 2, 4, 8, ... sons; two parents grow in turn, so
  // their arrays interleave in the store. Past 1024 sons an array moves to memory of its own,
  // and grows there.
  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  OutlineNode* a = addSon(root, "a", NodeKind::Sub, "", "", "", 1, -1);
  OutlineNode* b = addSon(root, "b", NodeKind::Sub, "", "", "", 2, -1);
  std::vector<OutlineNode*> sonsOfA, sonsOfB;
  for (int i = 0; i < 5000; i++) {
    sonsOfA.push_back(addSon(a, "x", NodeKind::Parameter, "", "", "", i + 1, -1));
    sonsOfB.push_back(addSon(b, "y", NodeKind::Parameter, "", "", "", i + 1, -1));
    for (int32_t k : {0, i / 2, i}) {
      ASSERT_EQ(sonAt(a, k), sonsOfA[static_cast<size_t>(k)]) << i;
      ASSERT_EQ(sonAt(b, k), sonsOfB[static_cast<size_t>(k)]) << i;
    }
  }
  EXPECT_EQ(sonCount(a), 5000);
  EXPECT_EQ(sonAt(a, 5000), nullptr);
  for (int32_t k = 0; k < 5000; k++)
    ASSERT_EQ(sonAt(b, k), sonsOfB[static_cast<size_t>(k)]) << k;
  destroyTree(root);
}

TEST(TreeTest, ManyLargeSonArraysGoWithTheTree) {
  // Forty parents past the store's son arrays, grown in turn: each keeps its sons, and the tree
  // frees every array once (the sanitizer build sees a leak or a double free).
  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  std::vector<OutlineNode*> parents;
  for (int p = 0; p < 40; p++)
    parents.push_back(addSon(root, "p" + std::to_string(p), NodeKind::Type, "", "", "", 1, -1));
  for (int i = 0; i < 1500; i++)
    for (OutlineNode* parent : parents)
      addSon(parent, "f" + std::to_string(i), NodeKind::Variable, "", "", "", i + 2, -1);
  for (const OutlineNode* parent : parents) {
    ASSERT_EQ(sonCount(parent), 1500);
    for (int32_t i = 0; i < 1500; i++) {
      ASSERT_EQ(sonAt(parent, i)->name(), "f" + std::to_string(i));
      ASSERT_EQ(sonAt(parent, i)->parent, parent);
    }
  }
  destroyTree(root);
}

TEST(TreeTest, TheTreeKeepsCopiesOfItsTexts) {
  // Texts are copied, each ends in a zero byte (the panel hands them to the toolkit as they
  // are), a large one among small ones leaves the others intact, and a new type replaces the
  // old one.
  std::string name = "first", big(3 << 20, 'b');
  OutlineNode* root = newNode(name, NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  name.assign(name.size(), '?');
  std::vector<OutlineNode*> small;
  for (int i = 0; i < 50; i++) {
    std::string text = "s" + std::to_string(i);
    small.push_back(addSon(root, text, NodeKind::Variable, "shared", text, text, i + 1, -1));
    if (i == 20) addSon(root, big, NodeKind::Variable, "", big, "", 99, -1);
  }
  EXPECT_EQ(root->name(), "first");
  for (int i = 0; i < 50; i++) {
    const OutlineNode* n = small[static_cast<size_t>(i)];
    std::string text = "s" + std::to_string(i);
    ASSERT_EQ(n->name(), text);
    ASSERT_EQ(n->type(), text);
    ASSERT_EQ(n->base(), text);
    ASSERT_EQ(n->prot(), "shared");
    for (std::string_view field : {n->name(), n->prot(), n->type(), n->base()})
      ASSERT_EQ(field.data()[field.size()], '\0') << text;
  }
  const OutlineNode* large = sonAt(root, 21);
  EXPECT_EQ(large->name(), big);
  EXPECT_EQ(large->type(), big);
  EXPECT_EQ(large->prot().data()[0], '\0') << "an empty text is still a terminated one";

  setNodeType(small[3], "integer(byval x as long)");
  EXPECT_EQ(small[3]->type(), "integer(byval x as long)");
  EXPECT_EQ(small[4]->type(), "s4");
  destroyTree(root);
}

TEST(TreeTest, ANewTypeInTwoPartsIsJoined) {
  // A header's type is its result type followed by its parameter text. Whatever the parts, the
  // other texts stay, every text ends in a zero byte, and a part may be a view of the node's own
  // texts.
  struct Case {
    const char* start;
    const char* rest;
    const char* joined;
  };
  const Case cases[] = {
      {"integer", "(byval x as long)", "integer(byval x as long)"},
      {"", "(a as integer)", "(a as integer)"},
      {"string", "", "string"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
    OutlineNode* node = addSon(root, "f", NodeKind::Function, "private", "old", "base", 1, -1);
    const OutlineNode* after = addSon(root, "g", NodeKind::Variable, "", "t", "", 2, -1);
    setNodeType(node, c.start, c.rest);
    EXPECT_EQ(node->type(), c.joined) << c.joined;
    EXPECT_EQ(node->name(), "f");
    EXPECT_EQ(node->prot(), "private");
    EXPECT_EQ(node->base(), "base");
    for (std::string_view field : {node->name(), node->prot(), node->type(), node->base()})
      EXPECT_EQ(field.data()[field.size()], '\0') << c.joined;
    EXPECT_EQ(after->type(), "t");
    destroyTree(root);
  }
  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  OutlineNode* node = addSon(root, "f", NodeKind::Function, "", "integer", "", 1, -1);
  setNodeType(node, node->type(), "(x as long)");
  EXPECT_EQ(node->type(), "integer(x as long)");
  setNodeType(node, "ptr ", node->type());
  EXPECT_EQ(node->type(), "ptr integer(x as long)");
  destroyTree(root);
}

TEST(TreeTest, AProtTakesUpTo65535Bytes) {
  // A prot is a short word; its size has 16 bits. The longest one is kept whole, with the texts
  // after it in place; a longer one is refused as a node that does not fit would be.
  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  std::string longest(65535, 'p');
  const OutlineNode* kept = addSon(root, "n", NodeKind::Variable, longest, "t", "b", 1, -1);
  EXPECT_EQ(kept->prot(), longest);
  EXPECT_EQ(kept->type(), "t");
  EXPECT_EQ(kept->base(), "b");
  EXPECT_THROW(addSon(root, "n", NodeKind::Variable, longest + "p", "t", "b", 2, -1),
               std::bad_alloc);
  EXPECT_EQ(root->sonCount, 1);
  destroyTree(root);
}

TEST(TreeTest, ANodeMadeApartTakesNoSons) {
  // Only a tree made by newNode can keep texts: a node built by value gets no son.
  OutlineNode apart;
  apart.kind = NodeKind::Type;
  EXPECT_EQ(addSon(&apart, "x", NodeKind::Variable, "", "", "", 1, -1), nullptr);
  EXPECT_EQ(sonCount(&apart), 0);
  destroyTree(&apart);  // not a tree's first node: nothing is released
}

TEST(TreeTest, ReleasingASonFirstLeavesTheTreeToItsRoot) {
  // Only the tree's first node releases it; a son handed to destroyTree stays readable and is
  // released once with the rest (a double release or a leak shows under the sanitizer build).
  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  OutlineNode* son = addSon(root, "s", NodeKind::Sub, "", "", "", 1, -1);
  addSon(son, std::string(100, 'p'), NodeKind::Parameter, "", "", "", 1, -1);
  destroyTree(son);
  EXPECT_EQ(sonAt(root, 0), son);
  EXPECT_EQ(sonAt(son, 0)->name(), std::string(100, 'p'));
  destroyTree(root);
}

TEST(TreeTest, DestroyTreeOfAnyDepthAndWidth) {
  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  OutlineNode* deepest = root;
  for (int i = 0; i < 1000000; i++)
    deepest = addSon(deepest, "s", NodeKind::Scope, "", "", "", i + 1, -1);
  for (int i = 0; i < 100000; i++)
    addSon(root, "w", NodeKind::Variable, "", "", "", 1, -1);
  EXPECT_EQ(sonCount(root), 100001);
  destroyTree(root);  // leaks and overflows show under the sanitizer build
  destroyTree(nullptr);
}

}  // namespace

}  // namespace outline
