// Memory for the outline's largest arrays (the whole-list token array, the tree's node
// blocks). Where the system gives huge pages on request, a block of 4 MiB or more asks for
// them: the first touch of a large document's arrays then costs one page fault per 2 MiB
// instead of one per 4 KiB. Elsewhere, and for smaller blocks, it is malloc. Free with free.
#ifndef OUTLINE_MODEL_HUGE_PAGES_H
#define OUTLINE_MODEL_HUGE_PAGES_H

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace outline {

inline void* allocateBlock(std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  if (size >= 2 * kHuge && size <= SIZE_MAX - kHuge) {
    // A whole number of huge pages on their boundary: the block is then a mapping of its own,
    // and the advice covers all of it.
    std::size_t rounded = (size + kHuge - 1) & ~(kHuge - 1);
    void* block = std::aligned_alloc(kHuge, rounded);
    if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);
    return block;
  }
#endif
  return std::malloc(size);
}

}  // namespace outline

#endif  // OUTLINE_MODEL_HUGE_PAGES_H
