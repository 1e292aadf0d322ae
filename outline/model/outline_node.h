// The declaration tree: one OutlineNode per declaration, nested as the source nests them, under
// one root that stands for the document. Every node owns its sons; `parent` is a back link.
#ifndef OUTLINE_MODEL_OUTLINE_NODE_H
#define OUTLINE_MODEL_OUTLINE_NODE_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "node_kinds.h"

namespace outline {

// What the tree's kinds and texts leave out about how a node was declared, for the readers
// that need it (tags and the language server). The printed tree does not show them.
namespace NodeMark {
constexpr std::uint8_t Constant = 0x1;  // declared by const (the kind is Variable)
constexpr std::uint8_t Shared = 0x2;    // a variable statement with shared, in either word order
constexpr std::uint8_t Common = 0x4;    // declared by common: visible to the other modules
}  // namespace NodeMark

// The root's tail: every block was closed, or at least one was left open.
constexpr std::int32_t kTailAllClosed = 0x7FFFFFFF;
constexpr std::int32_t kTailLeftOpen = 0x7FFFFFFE;

struct NodeArena;  // where the nodes and texts of one tree live (outline_node.cpp)

// A node's texts, name, prot, type and base, lie one after another, each followed by a zero
// byte; the sizes give their lengths, and the readers below the views. An empty text is "". The
// texts of a node made by newNode or addSon are kept by its tree and stay valid until the tree
// is destroyed. A prot is one short word, so its size takes 16 bits: with the marks beside it a
// node fills 64 bytes.
inline constexpr char kNoTexts[4] = {};  // four empty texts
struct OutlineNode {
  std::int32_t sonCount = 0;  // number of sons
  NodeKind kind = NodeKind::None;
  std::int32_t line = 0;          // 1-based line of the declaration; 0 for the root
  std::int32_t tail = 0;          // closing line of a block; = line for a leaf; see kTail*
  OutlineNode* parent = nullptr;  // the enclosing node; null for the root
  OutlineNode** sons = nullptr;   // sonCount owned sons, in the order the parser added them
  NodeArena* arena = nullptr;     // the store of this node's tree; null for a node made apart
  const char* texts = kNoTexts;
  std::uint32_t nameSize = 0;
  std::uint32_t typeSize = 0;
  std::uint32_t baseSize = 0;
  std::uint16_t protSize = 0;
  std::uint8_t marks = 0;  // NodeMark bits

  // Declared name (with bounds for arrays, Owner.name, ...).
  std::string_view name() const { return std::string_view(texts, nameSize); }
  // "", "public", "private", "protected" or "shared".
  std::string_view prot() const { return std::string_view(texts + nameSize + 1, protSize); }
  // Type text, parameter text, condition text, ...
  std::string_view type() const {
    return std::string_view(texts + nameSize + protSize + 2, typeSize);
  }
  // Base after extends; start of a var initialiser.
  std::string_view base() const {
    return std::string_view(texts + nameSize + protSize + typeSize + 3, baseSize);
  }
};

// A free-standing node with no sons and no parent: the root of a new tree, which keeps the
// texts and the nodes added below it. A tail of -1 becomes `line`.
OutlineNode* newNode(std::string_view name, NodeKind kind, std::string_view prot,
                     std::string_view type, std::string_view base, std::int32_t line,
                     std::int32_t tail);

// Creates a node as newNode does, in the parent's tree, and appends it to parent's sons.
// REQUIRES: parent not null. A parent that no newNode tree holds gets no son (null comes back).
OutlineNode* addSon(OutlineNode* parent, std::string_view name, NodeKind kind,
                    std::string_view prot, std::string_view type, std::string_view base,
                    std::int32_t line, std::int32_t tail);

// Replaces the type text of a node of a newNode tree with a copy of `type` kept by the tree.
void setNodeType(OutlineNode* node, std::string_view type);
// The same with the type made of two parts, `typeStart` then `typeRest`.
void setNodeType(OutlineNode* node, std::string_view typeStart, std::string_view typeRest);

// The son at a 0-based index, or null when the index is not below sonCount (or node is null).
OutlineNode* sonAt(const OutlineNode* node, std::int32_t index);

// The number of sons (0 for null).
std::int32_t sonCount(const OutlineNode* node);

// Sets tail to line when line > 0; returns the parent (null for the root and for null).
OutlineNode* closeBlock(OutlineNode* node, std::int32_t line);

// Releases a node and everything below it, without recursion (any depth is safe). Null is ignored.
// The nodes of a tree are released together with the node that newNode made: for any other node
// of that tree this releases nothing until its tree goes.
void destroyTree(OutlineNode* node);

// Calls visit(node) for every node below `from` (not `from` itself) in tree order; the sons of
// a node are visited when visit returns true. No recursion: any depth is safe.
template <typename Visit>
void eachBelow(const OutlineNode* from, Visit visit) {
  if (from == nullptr) return;
  struct Step {
    const OutlineNode* node;
    std::int32_t next;
  };
  std::vector<Step> stack{{from, 0}};
  while (!stack.empty()) {
    Step& top = stack.back();
    if (top.next >= top.node->sonCount) {
      stack.pop_back();
      continue;
    }
    const OutlineNode* son = top.node->sons[static_cast<std::size_t>(top.next++)];
    if (visit(son) && son->sonCount > 0) stack.push_back({son, 0});
  }
}

}  // namespace outline

#endif  // OUTLINE_MODEL_OUTLINE_NODE_H
