// replace_string.cpp: replaceString in one left-to-right pass. Resuming just past the inserted
// replacement in the new string is resuming just past the occurrence in the old one, so every
// search can run on the original text.
#include "replace_string.h"

#include <cstring>

namespace cleanup {

namespace {

// The first occurrence of pattern in text at or after `from`, or npos.
std::size_t findFrom(std::string_view text, std::string_view pattern, std::size_t from) {
  if (pattern.size() == 1) {
    const void* hit = std::memchr(text.data() + from, pattern[0], text.size() - from);
    return hit == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
  }
  return text.find(pattern, from);
}

// The result when it is never longer than the text: written into one buffer of the text's size.
std::string replaceShrinking(std::string_view text, std::string_view pattern,
                             std::string_view replacement, std::size_t found, bool repeat) {
  std::string result;
  result.resize(text.size());
  char* out = result.data();
  std::size_t copied = 0;
  while (found != std::string_view::npos) {
    std::memcpy(out, text.data() + copied, found - copied);
    out += found - copied;
    if (!replacement.empty()) std::memcpy(out, replacement.data(), replacement.size());
    out += replacement.size();
    copied = found + pattern.size();
    if (!repeat) break;
    found = findFrom(text, pattern, copied);
  }
  std::memcpy(out, text.data() + copied, text.size() - copied);
  out += text.size() - copied;
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

}  // namespace

std::optional<std::string> replaceString(std::string_view text, std::string_view pattern,
                                         std::string_view replacement, std::int32_t start,
                                         std::int32_t repeat, std::size_t limit) {
  if (text.empty() || pattern.empty() || start < 1 ||
      static_cast<std::size_t>(start) > text.size()) {
    if (text.size() > limit) return std::nullopt;
    return std::string(text);
  }
  std::size_t found = findFrom(text, pattern, static_cast<std::size_t>(start) - 1);
  if (text.size() > limit &&
      (found == std::string_view::npos || replacement.size() >= pattern.size())) {
    return std::nullopt;
  }
  if (found == std::string_view::npos) return std::string(text);
  if (replacement.size() <= pattern.size()) {
    std::string result = replaceShrinking(text, pattern, replacement, found, repeat == 1);
    if (result.size() > limit) return std::nullopt;
    return result;
  }
  // Growing: sizes are checked before each append, so a result past the limit is never built.
  const std::size_t growth = replacement.size() - pattern.size();
  std::string result;
  result.reserve(text.size() + 64);
  std::size_t size = text.size();
  std::size_t copied = 0;  // text[0, copied) is in result
  while (found != std::string_view::npos) {
    if (growth > limit || size > limit - growth) return std::nullopt;
    size += growth;
    result.append(text.data() + copied, found - copied);
    result.append(replacement);
    copied = found + pattern.size();
    if (repeat != 1) break;
    found = findFrom(text, pattern, copied);
  }
  result.append(text.data() + copied, text.size() - copied);
  return result;
}

}  // namespace cleanup
