// The declaration tree's operations: creating and linking nodes, reading sons, closing blocks
// and releasing a whole tree without recursion, so that nesting depth costs nothing on the stack.
//
// Everything of a tree (its nodes, their texts and all but the largest son arrays) is carved out
// of a few large blocks owned by the node that newNode made (the root): one allocation per block
// instead of several per node, no per-node bookkeeping, and releasing the tree is freeing the
// blocks, whatever shape the tree has.
#include "outline_node.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "huge_pages.h"

static_assert(sizeof(void*) != 8 || sizeof(outline::OutlineNode) == 64,
              "a node fills 64 bytes on 64-bit systems");

namespace outline {

struct NodeArena {
  struct Block {
    Block* next;  // the block filled before this one
    std::size_t used;
    std::size_t capacity;  // bytes after the header
  };
  static constexpr std::size_t kAlign = alignof(OutlineNode);
  static constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;
  static char* bytesOf(Block* block) { return reinterpret_cast<char*>(block) + kHeader; }

  // Small trees (a test, a short document) take a small first block; each next block is eight
  // times larger, up to 16 MiB, so that a large document needs few allocations. Only the newest
  // block is partly used, and of that only the pages touched take memory. A piece too large for a
  // block of the current size gets a block of its own, placed behind the newest so that filling
  // goes on where it was.
  static constexpr std::size_t kFirstBlock = 2048;
  static constexpr std::size_t kGrowth = 8;
  static constexpr std::size_t kLargestBlock = (std::size_t{16} << 20) - 4096;

  Block* newest = nullptr;
  OutlineNode* owner = nullptr;

  // Room for `size` bytes aligned for a node, or null when memory ran out.
  void* take(std::size_t size) {
    size = (size + kAlign - 1) & ~(kAlign - 1);
    if (newest == nullptr || newest->capacity - newest->used < size || size == 0)
      return takeBlock(size);
    void* room = bytesOf(newest) + newest->used;
    newest->used += size;
    return room;
  }

  // take's slow path: a new block. A size of 0 is one whose rounding wrapped.
  void* takeBlock(std::size_t size);

  // The nodes whose son arrays outgrew the arena (see addSon): their arrays go with the tree.
  OutlineNode** grownParents = nullptr;
  std::size_t grownCount = 0;
  std::size_t grownCapacity = 0;

  // Frees every block; the arena itself goes with them. Nodes and texts need no destruction.
  void release() {
    for (std::size_t i = 0; i < grownCount; i++)
      std::free(grownParents[i]->sons);
    std::free(grownParents);
    for (Block* block = newest; block != nullptr;) {
      Block* next = block->next;
      std::free(block);
      block = next;
    }
    delete this;
  }
};

void* NodeArena::takeBlock(std::size_t size) {
  if (size == 0) return nullptr;  // more than any block can hold
  std::size_t capacity = newest == nullptr ? kFirstBlock : newest->capacity * kGrowth;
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
  // Huge pages only for the largest blocks, which a tree reaches after some 9 MiB and then fills.
  // Below that, most of a tree's newest block is never touched, and a huge page is cleared whole
  // for the little of it that is.
  void* room = capacity >= kLargestBlock ? allocateBlock(kHeader + capacity)
                                         : std::malloc(kHeader + capacity);
  Block* block = static_cast<Block*>(room);
  if (block == nullptr) return nullptr;
  *block = Block{newest, size, capacity};
  newest = block;
  return bytesOf(block);
}

namespace {

// Adds the room one text takes, with its zero byte, and keeps its size; throws bad_alloc beyond
// what the size holds (`largest`).
void addTextRoom(std::size_t& room, std::string_view text, std::uint32_t& size,
                 std::size_t largest = UINT32_MAX - 1) {
  if (text.size() > largest) throw std::bad_alloc();
  // Where std::size_t is wider, four sizes below UINT32_MAX cannot overflow the sum.
  if (sizeof(std::size_t) <= sizeof(std::uint32_t) && text.size() >= SIZE_MAX / 2 - room)
    throw std::bad_alloc();
  size = static_cast<std::uint32_t>(text.size());
  room += text.size() + 1;
}

// The room the four texts take, and their sizes (name, prot, type, base).
std::size_t textRoom(const std::string_view (&texts)[4], std::uint32_t (&sizes)[4]) {
  std::size_t room = 0;
  addTextRoom(room, texts[0], sizes[0]);
  addTextRoom(room, texts[1], sizes[1], UINT16_MAX);
  addTextRoom(room, texts[2], sizes[2]);
  addTextRoom(room, texts[3], sizes[3]);
  return room;
}

void setTextSizes(OutlineNode* node, const std::uint32_t (&sizes)[4]) {
  node->nameSize = sizes[0];
  node->protSize = static_cast<std::uint16_t>(sizes[1]);
  node->typeSize = sizes[2];
  node->baseSize = sizes[3];
}

// Copies one text and its zero byte to `to`; returns the end.
char* packText(char* to, std::string_view text) {
  if (!text.empty()) std::memcpy(to, text.data(), text.size());
  to[text.size()] = '\0';
  return to + text.size() + 1;
}

void packTexts(char* to, const std::string_view (&texts)[4]) {
  packText(packText(packText(packText(to, texts[0]), texts[1]), texts[2]), texts[3]);
}

// One piece of the arena holds the node and, behind it, its texts: name, prot, type, base.
inline OutlineNode* makeNode(NodeArena* arena, const std::string_view (&texts)[4], NodeKind kind,
                             std::int32_t line, std::int32_t tail) {
  std::uint32_t sizes[4];
  std::size_t room = textRoom(texts, sizes);
  void* piece = arena->take(sizeof(OutlineNode) + room);
  if (piece == nullptr) throw std::bad_alloc();  // as new OutlineNode would
  OutlineNode* node = new (piece) OutlineNode;
  char* to = reinterpret_cast<char*>(node + 1);
  packTexts(to, texts);
  node->texts = to;
  setTextSizes(node, sizes);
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
//
// Beyond kArenaSons sons an array is taken from malloc and grown by realloc: a large one is then
// moved by the system without copying, and of the room ahead only the pages written take memory.
constexpr std::size_t kArenaSons = 1024;
bool sonsAreFull(std::int32_t count) {
  return count == 0 || (count >= 2 && (count & (count - 1)) == 0);
}

}  // namespace

OutlineNode* newNode(std::string_view name, NodeKind kind, std::string_view prot,
                     std::string_view type, std::string_view base, std::int32_t line,
                     std::int32_t tail) {
  NodeArena* arena = new NodeArena;
  try {
    OutlineNode* node = makeNode(arena, {name, prot, type, base}, kind, line, tail);
    arena->owner = node;
    return node;
  } catch (const std::bad_alloc&) {
    arena->release();
    throw;
  }
}

OutlineNode* addSon(OutlineNode* parent, std::string_view name, NodeKind kind,
                    std::string_view prot, std::string_view type, std::string_view base,
                    std::int32_t line, std::int32_t tail) {
  NodeArena* arena = parent->arena;
  if (arena == nullptr) return nullptr;
  if (sonsAreFull(parent->sonCount)) {
    if (parent->sonCount == INT32_MAX) throw std::bad_alloc();
    std::size_t count = static_cast<std::size_t>(parent->sonCount);
    std::size_t capacity = count == 0 ? 2 : 2 * count;
    if (capacity > SIZE_MAX / sizeof(OutlineNode*)) throw std::bad_alloc();
    OutlineNode** grown;
    if (capacity <= kArenaSons) {
      grown = static_cast<OutlineNode**>(arena->take(capacity * sizeof(OutlineNode*)));
      if (grown == nullptr) throw std::bad_alloc();
      if (count > 0) std::memcpy(grown, parent->sons, count * sizeof(OutlineNode*));
    } else if (count > kArenaSons) {
      grown =
          static_cast<OutlineNode**>(std::realloc(parent->sons, capacity * sizeof(OutlineNode*)));
      if (grown == nullptr) throw std::bad_alloc();
    } else {
      // The first array of its own: the parent is listed, so that the tree frees it.
      if (arena->grownCount == arena->grownCapacity) {
        std::size_t more = arena->grownCapacity == 0 ? 16 : 2 * arena->grownCapacity;
        void* list = std::realloc(arena->grownParents, more * sizeof(OutlineNode*));
        if (list == nullptr) throw std::bad_alloc();
        arena->grownParents = static_cast<OutlineNode**>(list);
        arena->grownCapacity = more;
      }
      grown = static_cast<OutlineNode**>(std::malloc(capacity * sizeof(OutlineNode*)));
      if (grown == nullptr) throw std::bad_alloc();
      std::memcpy(grown, parent->sons, count * sizeof(OutlineNode*));
      arena->grownParents[arena->grownCount++] = parent;
    }
    parent->sons = grown;
  }
  OutlineNode* node = makeNode(arena, {name, prot, type, base}, kind, line, tail);
  node->parent = parent;
  parent->sons[parent->sonCount++] = node;
  return node;
}

void setNodeType(OutlineNode* node, std::string_view type) {
  setNodeType(node, type, "");
}

void setNodeType(OutlineNode* node, std::string_view typeStart, std::string_view typeRest) {
  if (node->arena == nullptr) return;
  // The four texts again, with the new type, in a piece of their own (the old ones stay unused).
  const std::string_view texts[] = {node->name(), node->prot(), typeStart, node->base()};
  std::uint32_t sizes[4];
  std::size_t room = textRoom(texts, sizes);
  std::uint32_t restSize;
  addTextRoom(room, typeRest, restSize, UINT32_MAX - 1 - sizes[2]);
  char* to = static_cast<char*>(node->arena->take(room - 1));
  if (to == nullptr) throw std::bad_alloc();
  char* type = packText(packText(to, texts[0]), texts[1]);
  packText(packText(packText(type, typeStart) - 1, typeRest), texts[3]);
  node->texts = to;
  sizes[2] += restSize;
  setTextSizes(node, sizes);
}

OutlineNode* sonAt(const OutlineNode* node, std::int32_t index) {
  if (node == nullptr || index < 0 || index >= node->sonCount) return nullptr;
  return node->sons[static_cast<std::size_t>(index)];
}

std::int32_t sonCount(const OutlineNode* node) {
  return node == nullptr ? 0 : node->sonCount;
}

OutlineNode* closeBlock(OutlineNode* node, std::int32_t line) {
  if (node == nullptr) return nullptr;
  if (line > 0) node->tail = line;
  return node->parent;
}

void destroyTree(OutlineNode* node) {
  if (node != nullptr && node->arena != nullptr && node->arena->owner == node)
    node->arena->release();
}

}  // namespace outline
