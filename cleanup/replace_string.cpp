// replace_string.cpp: replaceString in one left-to-right pass. Resuming just past the inserted
// replacement in the new string is resuming just past the occurrence in the old one, so every
// search can run on the original text.
#include "replace_string.h"

namespace cleanup {

std::optional<std::string> replaceString(std::string_view text, std::string_view pattern,
                                         std::string_view replacement, std::int32_t start,
                                         std::int32_t repeat, std::size_t limit) {
  if (text.empty() || pattern.empty() || start < 1 ||
      static_cast<std::size_t>(start) > text.size()) {
    if (text.size() > limit) return std::nullopt;
    return std::string(text);
  }
  std::string result;
  std::size_t copied = 0;  // text[0, copied) is in result
  std::size_t found = text.find(pattern, static_cast<std::size_t>(start) - 1);
  if (found == std::string_view::npos) {
    if (text.size() > limit) return std::nullopt;
    return std::string(text);
  }
  // Sizes are compared before each append, so a result that would pass the limit is never built.
  std::size_t size = text.size();
  result.reserve(replacement.size() <= pattern.size() ? text.size() : text.size() + 64);
  while (found != std::string_view::npos) {
    if (replacement.size() > pattern.size()) {
      std::size_t growth = replacement.size() - pattern.size();
      if (growth > limit || size > limit - growth) return std::nullopt;
      size += growth;
    } else {
      size -= pattern.size() - replacement.size();
    }
    result.append(text.data() + copied, found - copied);
    result.append(replacement);
    copied = found + pattern.size();
    if (repeat != 1) break;
    found = text.find(pattern, copied);
  }
  if (size > limit) return std::nullopt;
  result.append(text.data() + copied, text.size() - copied);
  return result;
}

}  // namespace cleanup
