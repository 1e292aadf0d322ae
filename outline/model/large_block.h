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

// Like malloc; a block of 4 MiB or more is, on Linux, aligned to 2 MiB and asks for huge pages.
// Free the block with free; it may be resized with realloc.
inline void* allocateLarge(size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kHuge = size_t{2} << 20;
  if (size >= 2 * kHuge && size <= SIZE_MAX - kHuge) {
    // Aligned to a huge page and rounded up to whole ones, so that every page of the block can
    // be a huge one (a block that merely came from malloc starts and ends in ordinary pages).
    // aligned_alloc's blocks are freed and resized with free and realloc like any other.
    size_t rounded = (size + kHuge - 1) / kHuge * kHuge;
    void* block = std::aligned_alloc(kHuge, rounded);
    if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);
    return block;
  }
#endif
  return std::malloc(size);
}
