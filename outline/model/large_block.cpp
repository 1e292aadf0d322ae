// allocateLarge: on Linux a block aligned to huge pages with a huge-page request, elsewhere
// plain malloc.
#include "large_block.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void* allocateLarge(size_t size) {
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
