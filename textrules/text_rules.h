// text_rules.h: the small text rules every module needs the same way: a null text read as empty,
// ASCII case (the same in every locale: UTF-8 bytes above 0x7F are never changed), integers
// read from a text with std::from_chars and a clamp, and integers written in decimal. Header only
// and free of toolkit calls, so that pure code links nothing for it.
#ifndef TEXTRULES_TEXT_RULES_H
#define TEXTRULES_TEXT_RULES_H

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace textrules {

// A text the toolkit may return as null, read as "".
inline const char* orEmpty(const char* text) {
  return text != nullptr ? text : "";
}

// A-Z lowered (a-z raised); every other byte kept.
constexpr char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline std::string asciiLowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    c = asciiLower(c);
  return lowered;
}
inline std::string asciiUppered(std::string_view text) {
  std::string raised(text);
  for (char& c : raised)
    c = asciiUpper(c);
  return raised;
}

// The whole text as a decimal integer (an optional '-', then digits only) from lowest to
// highest; nullopt for anything else, an empty text or a value outside the range.
inline std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t lowest,
                                               std::int64_t highest) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < lowest || value > highest) return std::nullopt;
  return value;
}

// The integer a text starts with: one optional sign, then decimal digits, then anything (not
// read); the value clamped to lowest .. highest, however many digits there are. nullopt when no
// digit follows the sign. Blanks before the sign are the caller's to skip.
inline std::optional<std::int64_t> leadingInteger(std::string_view text, std::int64_t lowest,
                                                  std::int64_t highest) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (stop == text.data()) return std::nullopt;  // no digit
  // Beyond 2^63 the clamp gives the same result as the exact value would.
  constexpr std::uint64_t kLargest = std::uint64_t{1} << 63;
  if (error == std::errc::result_out_of_range || magnitude > kLargest) magnitude = kLargest;
  std::int64_t value = 0;
  if (negative) {
    value = magnitude == kLargest ? std::numeric_limits<std::int64_t>::min()
                                  : -static_cast<std::int64_t>(magnitude);
  } else {
    value = magnitude == kLargest ? std::numeric_limits<std::int64_t>::max()
                                  : static_cast<std::int64_t>(magnitude);
  }
  return std::clamp(value, lowest, highest);
}

// The most characters a decimal integer takes: "-9223372036854775808".
inline constexpr std::size_t kLongestNumber = 20;

// Writes a decimal integer at `to`, which has room for kLongestNumber characters: an optional
// '-', then its digits (std::to_chars, so the same in every locale). Returns the end.
inline char* writeNumber(char* to, std::int64_t value) {
  return std::to_chars(to, to + kLongestNumber, value).ptr;
}

// Appends a decimal integer as writeNumber writes it.
inline void appendNumber(std::string& out, std::int64_t value) {
  char digits[kLongestNumber];
  out.append(digits, writeNumber(digits, value));
}

// Appends the UTF-8 bytes of one code point (below 0x110000; the caller keeps surrogates out).
inline void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace textrules

#endif  // TEXTRULES_TEXT_RULES_H
