// Large blocks for the outline's buffers (token arrays, text copies, file contents). Where the
// system offers huge pages on request, a block of many megabytes asks for them: its first
// touch then costs one page fault per 2 MiB instead of one per 4 KiB.
#pragma once

#include <cstddef>

// Like malloc; a block of 4 MiB or more is, on Linux, aligned to 2 MiB and asks for huge pages.
// Free the block with free; it may be resized with realloc.
void* allocateLarge(size_t size);
