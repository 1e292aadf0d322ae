// strip_text.cpp: stripTrailingBlanksIn. Every line-break byte ends a piece; each piece is copied
// without the blanks at its end, and the line-break byte after it is kept. That is the worded
// pass (a blank run goes exactly when a line-break byte or the end follows it) done a piece at a
// time with memchr and memcpy; output and input are separate buffers, so no copy overlaps.
#include "strip_text.h"

#include <cstring>

namespace cleanup {
namespace {

bool isBlank(char byte) {
  return byte == ' ' || byte == '\t';
}

// The end of the next piece: the first CR before the next LF (or the end), else that LF.
const char* pieceEnd(const char* from, const char* nextLineFeed) {
  const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(nextLineFeed - from));
  return cr == nullptr ? nextLineFeed : static_cast<const char*>(cr);
}

}  // namespace

std::string stripTrailingBlanksIn(std::string_view text) {
  std::string result;
  result.resize(text.size());
  char* out = result.data();
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    const char* lineFeed = found == nullptr ? end : static_cast<const char*>(found);
    for (;;) {
      const char* breakAt = pieceEnd(at, lineFeed);
      const char* kept = breakAt;
      while (kept > at && isBlank(kept[-1]))
        --kept;
      std::memcpy(out, at, static_cast<std::size_t>(kept - at));
      out += kept - at;
      if (breakAt == lineFeed) break;
      *out++ = '\r';
      at = breakAt + 1;
    }
    if (lineFeed == end) break;
    *out++ = '\n';
    at = lineFeed + 1;
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

}  // namespace cleanup
