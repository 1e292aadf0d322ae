// Large blocks for the outline's buffers (token arrays, text copies, file contents). Where the
// system offers huge pages on request, a block of many megabytes asks for them: its first
// touch then costs one page fault per 2 MiB instead of one per 4 KiB.
#pragma once

#include <cstddef>

// malloc, plus the huge-page request for the whole 2 MiB pages inside a block of 8 MiB or
// more. Free the block with free.
void* allocateLarge(size_t size);
