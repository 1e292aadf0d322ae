// The declaration tree's operations: creating and linking nodes, reading sons, closing blocks
// and releasing a whole tree without recursion, so that nesting depth costs nothing on the stack.
//
// A tree's nodes are carved out of a few large blocks, owned by the node that newNode made (the
// root): one allocation per block of nodes instead of one per node, and releasing the tree is a
// walk over the blocks, in whatever shape the tree has.
#include "outline_node.h"

#include <cstdlib>
#include <new>

#include "large_block.h"

struct NodeArena {
  struct Block {
    Block* next;  // the block filled before this one
    size_t used;
    size_t capacity;
  };
  // Nodes follow the header, suitably aligned.
  static constexpr size_t kHeader =
      (sizeof(Block) + alignof(OutlineNode) - 1) / alignof(OutlineNode) * alignof(OutlineNode);
  static OutlineNode* nodesOf(Block* block) {
    return reinterpret_cast<OutlineNode*>(reinterpret_cast<char*>(block) + kHeader);
  }

  // Small trees (a test, a short document) take a small first block; each next block is eight
  // times larger, up to about 12 MiB, so that a large document needs few allocations and its
  // largest blocks get huge pages (large_block.h). Only the newest block is partly used, and
  // of that only the pages touched take memory.
  static constexpr size_t kFirstBlock = 8;
  static constexpr size_t kGrowth = 8;
  static constexpr size_t kLargestBlock = 65536;

  Block* newest = nullptr;
  OutlineNode* owner = nullptr;

  // Room for one more node, or null when memory ran out.
  void* take() {
    if (newest == nullptr || newest->used == newest->capacity) {
      size_t capacity = newest == nullptr ? kFirstBlock : newest->capacity * kGrowth;
      if (capacity > kLargestBlock) capacity = kLargestBlock;
      Block* block = static_cast<Block*>(allocateLarge(kHeader + capacity * sizeof(OutlineNode)));
      if (block == nullptr) return nullptr;
      *block = Block{newest, 0, capacity};
      newest = block;
    }
    return nodesOf(newest) + newest->used++;
  }

  // Destroys every node and frees the blocks; the arena itself goes with them.
  void release() {
    for (Block* block = newest; block != nullptr;) {
      Block* next = block->next;
      OutlineNode* nodes = nodesOf(block);
      for (size_t i = 0; i < block->used; i++)
        nodes[i].~OutlineNode();
      std::free(block);
      block = next;
    }
    delete this;
  }
};

namespace {

// The node is new, so its texts are empty: most prot and base texts (and many types) are empty
// too and need no assignment at all.
void fill(OutlineNode* node, std::string_view name, uint32_t kind, std::string_view prot,
          std::string_view type, std::string_view base, int32_t line, int32_t tail) {
  if (!name.empty()) node->name = name;
  node->kind = kind;
  if (!prot.empty()) node->prot = prot;
  if (!type.empty()) node->type = type;
  if (!base.empty()) node->base = base;
  node->line = line;
  node->tail = tail == -1 ? line : tail;
}

// The nodes of a tree whose holder was not made by newNode: one heap object each, released
// with an explicit stack.
void destroyApart(OutlineNode* node) {
  std::vector<OutlineNode*> pending{node};
  while (!pending.empty()) {
    OutlineNode* next = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), next->sons.begin(), next->sons.end());
    delete next;
  }
}

}  // namespace

OutlineNode* newNode(std::string_view name, uint32_t kind, std::string_view prot,
                     std::string_view type, std::string_view base, int32_t line, int32_t tail) {
  NodeArena* arena = new NodeArena;
  void* room = arena->take();
  if (room == nullptr) throw std::bad_alloc();  // as new OutlineNode would
  OutlineNode* node = new (room) OutlineNode;
  node->arena = arena;
  arena->owner = node;
  fill(node, name, kind, prot, type, base, line, tail);
  return node;
}

OutlineNode* addSon(OutlineNode* parent, std::string_view name, uint32_t kind,
                    std::string_view prot, std::string_view type, std::string_view base,
                    int32_t line, int32_t tail) {
  OutlineNode* node;
  if (parent->arena != nullptr) {
    void* room = parent->arena->take();
    if (room == nullptr) throw std::bad_alloc();
    node = new (room) OutlineNode;
    node->arena = parent->arena;
  } else {
    node = new OutlineNode;
  }
  fill(node, name, kind, prot, type, base, line, tail);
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
  if (node->arena == nullptr) {
    destroyApart(node);
  } else if (node->arena->owner == node) {
    node->arena->release();
  }
}
