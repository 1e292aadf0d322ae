// The declaration tree's operations: creating and linking nodes, reading sons, closing blocks
// and releasing a whole tree without recursion, so that nesting depth costs nothing on the stack.
//
// Everything of a tree (its nodes, their son arrays and their texts) is carved out of a few
// large blocks owned by the node that newNode made (the root): one allocation per block instead
// of several per node, no per-node bookkeeping, and releasing the tree is freeing the blocks,
// whatever shape the tree has.
#include "outline_node.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "huge_pages.h"

struct NodeArena {
  struct Block {
    Block* next;  // the block filled before this one
    size_t used;
    size_t capacity;  // bytes after the header
  };
  static constexpr size_t kAlign = alignof(OutlineNode);
  static constexpr size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;
  static char* bytesOf(Block* block) { return reinterpret_cast<char*>(block) + kHeader; }

  // Small trees (a test, a short document) take a small first block; each next block is eight
  // times larger, up to 16 MiB, so that a large document needs few allocations. Only the newest
  // block is partly used, and of that only the pages touched take memory. A piece too large for a
  // block of the current size gets a block of its own, placed behind the newest so that filling
  // goes on where it was.
  static constexpr size_t kFirstBlock = 2048;
  static constexpr size_t kGrowth = 8;
  static constexpr size_t kLargestBlock = (size_t{16} << 20) - 4096;

  Block* newest = nullptr;
  OutlineNode* owner = nullptr;

  // Room for `size` bytes aligned for a node, or null when memory ran out.
  void* take(size_t size) {
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (size == 0) size = kAlign;  // the rounding wrapped: more than any block can hold
    if (newest != nullptr && newest->capacity - newest->used >= size) {
      void* room = bytesOf(newest) + newest->used;
      newest->used += size;
      return room;
    }
    size_t capacity = newest == nullptr ? kFirstBlock : newest->capacity * kGrowth;
    if (capacity > kLargestBlock) capacity = kLargestBlock;
    if (size > capacity / 4 && newest != nullptr) {
      if (size > SIZE_MAX - kHeader) return nullptr;
      Block* own = static_cast<Block*>(allocateBlock(kHeader + size));
      if (own == nullptr) return nullptr;
      *own = Block{newest->next, size, size};
      newest->next = own;
      return bytesOf(own);
    }
    if (size > capacity) capacity = size;
    if (capacity > SIZE_MAX - kHeader) return nullptr;
    Block* block = static_cast<Block*>(allocateBlock(kHeader + capacity));
    if (block == nullptr) return nullptr;
    *block = Block{newest, size, capacity};
    newest = block;
    return bytesOf(block);
  }

  // A copy of the text followed by a zero byte; "" for the empty text.
  std::string_view keep(std::string_view text) {
    if (text.empty()) return "";
    if (text.size() == SIZE_MAX) throw std::bad_alloc();
    char* room = static_cast<char*>(take(text.size() + 1));
    if (room == nullptr) throw std::bad_alloc();
    std::memcpy(room, text.data(), text.size());
    room[text.size()] = '\0';
    return std::string_view(room, text.size());
  }

  // Frees every block; the arena itself goes with them. Nodes and texts need no destruction.
  void release() {
    for (Block* block = newest; block != nullptr;) {
      Block* next = block->next;
      std::free(block);
      block = next;
    }
    delete this;
  }
};

namespace {

// One piece of the arena holds the node and, behind it, its texts, each with its zero byte.
OutlineNode* makeNode(NodeArena* arena, std::string_view name, uint32_t kind, std::string_view prot,
                      std::string_view type, std::string_view base, int32_t line, int32_t tail) {
  const std::string_view texts[] = {name, prot, type, base};
  size_t size = sizeof(OutlineNode);
  for (std::string_view text : texts) {
    if (text.empty()) continue;
    if (text.size() >= SIZE_MAX - size) throw std::bad_alloc();
    size += text.size() + 1;
  }
  void* room = arena->take(size);
  if (room == nullptr) throw std::bad_alloc();  // as new OutlineNode would
  OutlineNode* node = new (room) OutlineNode;
  char* to = reinterpret_cast<char*>(node + 1);
  std::string_view* fields[] = {&node->name, &node->prot, &node->type, &node->base};
  for (int i = 0; i < 4; i++) {
    std::string_view text = texts[i];
    if (text.empty()) {
      *fields[i] = "";
      continue;
    }
    std::memcpy(to, text.data(), text.size());
    to[text.size()] = '\0';
    *fields[i] = std::string_view(to, text.size());
    to += text.size() + 1;
  }
  node->arena = arena;
  node->kind = kind;
  node->line = line;
  node->tail = tail == -1 ? line : tail;
  return node;
}

// The son arrays have no stored capacity: it is 2 for up to two sons, else the smallest power
// of two that holds them, so an array is full exactly when sonCount is 2, 4, 8 and so on. A
// full array is copied into one twice as large; the old one stays unused in the arena, which
// costs at most as much again as the final arrays.
bool sonsAreFull(int32_t count) {
  return count == 0 || (count >= 2 && (count & (count - 1)) == 0);
}

}  // namespace

OutlineNode* newNode(std::string_view name, uint32_t kind, std::string_view prot,
                     std::string_view type, std::string_view base, int32_t line, int32_t tail) {
  NodeArena* arena = new NodeArena;
  try {
    OutlineNode* node = makeNode(arena, name, kind, prot, type, base, line, tail);
    arena->owner = node;
    return node;
  } catch (const std::bad_alloc&) {
    arena->release();
    throw;
  }
}

OutlineNode* addSon(OutlineNode* parent, std::string_view name, uint32_t kind,
                    std::string_view prot, std::string_view type, std::string_view base,
                    int32_t line, int32_t tail) {
  NodeArena* arena = parent->arena;
  if (arena == nullptr) return nullptr;
  if (sonsAreFull(parent->sonCount)) {
    if (parent->sonCount == INT32_MAX) throw std::bad_alloc();
    size_t capacity = parent->sonCount == 0 ? 2 : 2 * static_cast<size_t>(parent->sonCount);
    if (capacity > SIZE_MAX / sizeof(OutlineNode*)) throw std::bad_alloc();
    void* room = arena->take(capacity * sizeof(OutlineNode*));
    if (room == nullptr) throw std::bad_alloc();
    OutlineNode** grown = static_cast<OutlineNode**>(room);
    if (parent->sonCount > 0)
      std::memcpy(grown, parent->sons,
                  static_cast<size_t>(parent->sonCount) * sizeof(OutlineNode*));
    parent->sons = grown;
  }
  OutlineNode* node = makeNode(arena, name, kind, prot, type, base, line, tail);
  node->parent = parent;
  parent->sons[parent->sonCount++] = node;
  return node;
}

void setNodeType(OutlineNode* node, std::string_view type) {
  if (node->arena != nullptr) node->type = node->arena->keep(type);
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
  if (node != nullptr && node->arena != nullptr && node->arena->owner == node)
    node->arena->release();
}
