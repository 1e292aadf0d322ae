// Counting wrappers over glibc's allocator (see heap_meter.h). operator new reaches them through
// malloc, so C++ containers and the tokenizer's own blocks are all counted.
#include "heap_meter.h"

#include <malloc.h>

#include <cerrno>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {
bool metering = false;
size_t inUse = 0;
size_t peak = 0;

void counted(void* block) {
  if (!metering || block == nullptr) return;
  inUse += malloc_usable_size(block);
  if (inUse > peak) peak = inUse;
}
void uncounted(void* block) {
  if (metering && block != nullptr) inUse -= malloc_usable_size(block);
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
  void* block = __libc_malloc(size);
  counted(block);
  return block;
}
void* calloc(size_t count, size_t size) {
  void* block = __libc_calloc(count, size);
  counted(block);
  return block;
}
void* realloc(void* block, size_t size) {
  uncounted(block);
  void* moved = __libc_realloc(block, size);
  // A failed realloc keeps the old block.
  counted(moved != nullptr || size == 0 ? moved : block);
  return moved;
}
// Aligned allocations are counted too.
void* aligned_alloc(size_t alignment, size_t size) {
  void* block = __libc_memalign(alignment, size);
  counted(block);
  return block;
}
void* memalign(size_t alignment, size_t size) {
  return aligned_alloc(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = aligned_alloc(alignment, size);
  if (block == nullptr && size != 0) return ENOMEM;
  *out = block;
  return 0;
}
void free(void* block) {
  uncounted(block);
  __libc_free(block);
}
}

void startHeapMeter() {
  inUse = 0;
  peak = 0;
  metering = true;
}

size_t stopHeapMeter() {
  metering = false;
  return peak;
}
