// Large blocks for the outline's buffers (token arrays, text copies, file contents, node
// blocks). Where the system offers huge pages on request, a block of many megabytes asks for
// them: its first touch then costs one page fault per 2 MiB instead of one per 4 KiB.
// (Header only, so that every build of the model's sources, the fuzz target's too, has it.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Like malloc; on Linux a block of 4 MiB or more also asks for huge pages. Free the block with
// free; it may be resized with realloc.
//
// The advice covers every page the block touches, rounded outwards. A large block has a mapping
// of its own, and that is then the whole mapping: advice on part of it would split it in two,
// and a mapping in two parts can no longer grow or shrink in place (realloc would copy it).
inline void* allocateLarge(size_t size) {
  void* block = std::malloc(size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kHuge = size_t{2} << 20;
  constexpr uintptr_t kPage = 4096;
  if (block != nullptr && size >= 2 * kHuge) {
    uintptr_t from = reinterpret_cast<uintptr_t>(block) & ~(kPage - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(block) + size + kPage - 1) & ~(kPage - 1);
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
#endif
  return block;
}
