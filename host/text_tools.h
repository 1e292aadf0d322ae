// text_tools.h: the pure text work behind the host procedures: UTF-8 lower-case folding, tab
// expansion, encoding conversion and the path check. Bytes in, bytes out; no toolkit calls, so
// tests call these directly.
#ifndef HOST_TEXT_TOOLS_H
#define HOST_TEXT_TOOLS_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace marlpad {

// Lower-case fold of UTF-8 text, code point by code point, with the C.UTF-8 rules (so the result
// does not depend on the user's locale). Bytes that are not valid UTF-8 are copied unchanged.
std::string foldLowerUtf8(std::string_view text);

// The text with every tab replaced by spaces up to the next tab stop. Columns count code points
// from the start of each line (CR and LF both end a line); tabWidth below 1 counts as 1.
std::string expandTabs(std::string_view text, int tabWidth);

// The byte position in expandTabs(text, tabWidth) that corresponds to `position` in text
// (positions past the end map to the end).
std::size_t expandedPosition(std::string_view text, std::size_t position, int tabWidth);

// The bytes converted from one encoding to another (iconv names such as "UTF-8", "UTF-16LE").
// Empty optional when an encoding is unknown or the input is not valid in the source encoding
// (including a truncated last character).
std::optional<std::string> convertEncoding(std::string_view bytes, const char* target,
                                           const char* source);

// True when the bytes can name a file on this system: not empty, no NUL byte, valid UTF-8.
bool isUsablePath(std::string_view path);

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace marlpad

#endif  // HOST_TEXT_TOOLS_H
