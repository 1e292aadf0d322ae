// stencil_line_ends.cpp: finding a document's line end and giving it to a template's text.
#include "stencil_line_ends.h"

namespace stencil {

// The returned views point at string literals, not into text, so they stay valid after text is
// gone.
std::string_view firstLineEnd(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return {};
  if (text[at] == '\n') return "\n";
  return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

std::string withLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\r' && c != '\n') {
      result += c;
      continue;
    }
    // Skips the LF of a pair so that it yields one line end: "a\r\nb" with "\n" gives "a\nb",
    // while "\n\r" still counts as two.
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    result += lineEnd;
  }
  return result;
}

// The result may view platformLineEnd, whose characters must then outlive it.
std::string_view documentLineEnd(std::string_view documentStart, std::string_view platformLineEnd) {
  const std::string_view found = firstLineEnd(documentStart);
  return found.empty() ? platformLineEnd : found;
}

}  // namespace stencil
