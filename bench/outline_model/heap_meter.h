// Heap accounting for the benchmarks: the executable's own malloc, free, calloc and realloc
// forward to glibc and count the usable size of every live block, so that a benchmark can read
// the bytes in use and the peak since the last reset. glibc only; single-threaded use.
#pragma once

#include <cstddef>

size_t heapInUse();
size_t heapPeak();
void resetHeapPeak();  // the peak becomes the bytes in use now
