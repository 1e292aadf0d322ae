// Heap accounting for the benchmarks: the executable's own malloc, free, calloc, realloc and
// aligned allocations forward to glibc and, while metering is on, count the usable size of
// every block taken and given back, so that a benchmark can read the bytes in use and the
// peak. Metering is off by default, so that timed loops pay one branch per call. glibc only;
// single-threaded use.
#pragma once

#include <cstddef>

// Starts metering from zero; blocks freed while metering must have been taken while metering.
void startHeapMeter();
// Stops metering and returns the peak bytes in use since the start.
size_t stopHeapMeter();
