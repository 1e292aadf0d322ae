// Counting wrappers over glibc's allocator (see heap_meter.h). operator new reaches them through
// malloc, so C++ containers and the tokenizer's own blocks are all counted.
#include "heap_meter.h"

#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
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
