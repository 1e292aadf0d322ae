// Large blocks for the outline's buffers (token arrays, text copies, file contents, node
// blocks). Where the system offers huge pages on request, a block of 2 MiB or more starts on a
// huge-page boundary and asks for them: its first touch then costs one page fault per 2 MiB
// instead of one per 4 KiB, which on a large document is most of the cost of fresh memory.
// (Header only, so that every build of the model's sources, the fuzz target's too, has it.)
//
// A block comes from allocateLarge and goes back with freeLarge; resizeLarge grows or shrinks
// it like realloc. Each block keeps, in the 16 bytes before it, where its allocation starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace large_block {

constexpr size_t kHeader = 16;
constexpr size_t kHuge = size_t{2} << 20;

inline void*& baseOf(void* block) {
  return *reinterpret_cast<void**>(static_cast<char*>(block) - kHeader);
}

inline bool wantsHugePages(size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  return size >= kHuge;
#else
  (void)size;
  return false;
#endif
}

// Asks for huge pages over every page of [from, from + size), rounded outwards. A large
// allocation has a mapping of its own, and that is then the whole mapping: advice on part of it
// would split it in two, and a mapping in two parts can no longer grow or shrink in place.
inline void adviseHugePages(void* from, size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kPage = 4096;
  uintptr_t start = reinterpret_cast<uintptr_t>(from) & ~(kPage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(from) + size + kPage - 1) & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)from;
  (void)size;
#endif
}

}  // namespace large_block

// Like malloc; null when memory runs out.
inline void* allocateLarge(size_t size) {
  using namespace large_block;
  bool huge = wantsHugePages(size);
  size_t slack = kHeader + (huge ? kHuge : 0);
  if (size > PTRDIFF_MAX - slack) return nullptr;  // no object can be larger
  char* base = static_cast<char*>(std::malloc(size + slack));
  if (base == nullptr) return nullptr;
  char* block = base + kHeader;
  if (huge) {
    // Up to kHuge - 1 bytes are skipped to reach the boundary; the slack holds them.
    uintptr_t at = reinterpret_cast<uintptr_t>(block);
    block += ((at + kHuge - 1) & ~(uintptr_t{kHuge} - 1)) - at;
    adviseHugePages(base, size + slack);
  }
  baseOf(block) = base;
  return block;
}

// Like realloc, for a block of allocateLarge: the first min(old, new) bytes are kept. Null when
// memory runs out, and the block is then unchanged. A large block grows in place or has its
// pages moved, not copied (Linux).
inline void* resizeLarge(void* block, size_t size) {
  using namespace large_block;
  char* base = static_cast<char*>(baseOf(block));
  size_t offset = static_cast<size_t>(static_cast<char*>(block) - base);
  if (size > PTRDIFF_MAX - offset) return nullptr;
  char* moved = static_cast<char*>(std::realloc(base, offset + size));
  if (moved == nullptr) return nullptr;
  void* resized = moved + offset;
  baseOf(resized) = moved;
  // A copy made by realloc has lost the advice; one moved as pages still has it.
  if (moved != base && wantsHugePages(size)) adviseHugePages(moved, offset + size);
  return resized;
}

// Like free; null is ignored.
inline void freeLarge(void* block) {
  if (block != nullptr) std::free(large_block::baseOf(block));
}
