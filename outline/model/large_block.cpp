// allocateLarge: malloc with a huge-page request on Linux, plain malloc elsewhere.
#include "large_block.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void* allocateLarge(size_t size) {
  void* block = std::malloc(size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only whole huge pages inside the block are advised; the rest keeps ordinary pages.
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  if (block != nullptr && size >= 4 * kHuge) {
    uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(kHuge - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
#endif
  return block;
}
