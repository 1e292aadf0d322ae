// replace_string_export.cpp: MISC_REPLACE_STRING_PROC, the string replacement that
// plug_join_lines exports for other modules.
//
// Five arguments of 32 bits on i386 (20 bytes, removed by the callee: stdcall). The records come
// from other modules and are never trusted: a null record or null data is the empty text, the
// temporary flag is masked off, and no byte past the length (or a smaller positive capacity) is
// read. The records are only read, never changed or released. The result is a new temporary
// record (malloc) that the caller takes over.
#include <cstdint>
#include <new>

#include "frame.h"
#include "replace_string.h"

#if defined(_WIN32)
// The definition file exports it, under the name its callers look up only.
#define REPLACE_STRING_EXPORT extern "C"
#else
#define REPLACE_STRING_EXPORT PLUGIN_EXPORT
#endif

REPLACE_STRING_EXPORT frame::StringRecord* HOST_STDCALL MISC_REPLACE_STRING_PROC(
    const frame::StringRecord* text, const frame::StringRecord* pattern,
    const frame::StringRecord* replacement, std::int32_t start, std::int32_t repeat) {
  std::string_view textBytes = frame::recordBytes(text);
  // A result that would not fit a record's 31-bit length gives the text back unchanged, and so
  // does one too large for the memory left: no exception may leave this C entry point.
  try {
    std::optional<std::string> result = cleanup::replaceString(
        textBytes, frame::recordBytes(pattern), frame::recordBytes(replacement), start, repeat,
        frame::kMaxRecordLength);
    if (result) return frame::makeTemporaryRecord(*result);
  } catch (const std::bad_alloc&) {
  }
  return frame::makeTemporaryRecord(textBytes);
}
