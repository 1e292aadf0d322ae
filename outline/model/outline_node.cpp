// The declaration tree's operations: creating and linking nodes, reading sons, closing blocks
// and releasing a whole tree with an explicit stack, so that nesting depth costs heap, not stack.
#include "outline_node.h"

OutlineNode* newNode(std::string_view name, uint32_t kind, std::string_view prot,
                     std::string_view type, std::string_view base, int32_t line, int32_t tail) {
  OutlineNode* node = new OutlineNode;
  node->name = name;
  node->kind = kind;
  node->prot = prot;
  node->type = type;
  node->base = base;
  node->line = line;
  node->tail = tail == -1 ? line : tail;
  return node;
}

OutlineNode* addSon(OutlineNode* parent, std::string_view name, uint32_t kind,
                    std::string_view prot, std::string_view type, std::string_view base,
                    int32_t line, int32_t tail) {
  OutlineNode* node = newNode(name, kind, prot, type, base, line, tail);
  node->parent = parent;
  parent->sons.push_back(node);
  parent->sonCount++;
  return node;
}

OutlineNode* sonAt(const OutlineNode* node, int32_t index) {
  if (node == nullptr || index < 0 || index >= node->sonCount) return nullptr;
  return node->sons[static_cast<size_t>(index)];
}

int32_t sonCount(const OutlineNode* node) {
  return node == nullptr ? 0 : node->sonCount;
}

OutlineNode* closeBlock(OutlineNode* node, int32_t line) {
  if (node == nullptr) return nullptr;
  if (line > 0) node->tail = line;
  return node->parent;
}

void destroyTree(OutlineNode* node) {
  if (node == nullptr) return;
  // Each node's sons are moved onto the stack before the node goes, so no call nests.
  std::vector<OutlineNode*> pending{node};
  while (!pending.empty()) {
    OutlineNode* next = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), next->sons.begin(), next->sons.end());
    delete next;
  }
}
