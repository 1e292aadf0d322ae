// replace_string.h: the string replacement behind MISC_REPLACE_STRING_PROC, free of toolkit calls.
//
// Defined step by step: from the 1-based start position, find the pattern, put the replacement in
// its place and, when repeating, search on just past the inserted replacement. Computed here in
// one pass that appends pieces to one buffer, with exactly that result.
#ifndef CLEANUP_REPLACE_STRING_H
#define CLEANUP_REPLACE_STRING_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cleanup {

// The text with the first occurrence of `pattern` at or after byte position `start` (from 1)
// replaced, and with `repeat` == 1 every later one too, left to right without overlap; the
// inserted replacement is never searched again. An empty text or pattern, a start below 1 or past
// the text's end gives the text unchanged. Returns nullopt when the result would be longer than
// `limit` bytes (and builds nothing beyond it).
std::optional<std::string> replaceString(std::string_view text, std::string_view pattern,
                                         std::string_view replacement, std::int32_t start,
                                         std::int32_t repeat,
                                         std::size_t limit = std::string::npos);

}  // namespace cleanup

#endif  // CLEANUP_REPLACE_STRING_H
