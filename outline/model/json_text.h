// json_text.h: the one writer of JSON string literals, for the tree's JSON form and every
// reply and output of the symbols code (incoming messages are read with nlohmann::json).
#ifndef OUTLINE_MODEL_JSON_TEXT_H
#define OUTLINE_MODEL_JSON_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace outline {

// Whether `text` goes into a JSON string literal as it is: printable ASCII without a quote or
// a backslash.
bool isPlainJson(std::string_view text);

// A JSON string literal of `bytes`. Quote and backslash are escaped, and \n \r \t; other bytes
// below 0x20 are written as \u00XX (XX the byte's value in upper-case hex). Valid UTF-8 is
// copied; every byte that is not part of a valid UTF-8 sequence is written as \u00XX too, so
// the output is always valid JSON, and valid UTF-8, whatever the bytes.
void appendJsonString(std::string& out, std::string_view bytes);

// The most characters a byte takes in a literal: \u00XX.
inline constexpr std::size_t kJsonByteRoom = 6;

// The most characters the literal of `size` bytes takes: every byte as \u00XX, and the quotes.
// Throws std::bad_alloc when that does not fit in a size_t.
std::size_t jsonStringRoom(std::size_t size);

// Writes the literal appendJsonString appends at `to`, which has room for
// jsonStringRoom(bytes.size()) characters; returns the end.
char* writeJsonString(char* to, std::string_view bytes);

}  // namespace outline

#endif  // OUTLINE_MODEL_JSON_TEXT_H
