// join_text.cpp: removeLineBreaksIn in one pass.
//
// Why one pass gives the two replacements' result: removing the CR LF pairs from left to right
// never joins a new pair that the first replacement would still take (it resumes past each
// removal, and a CR left before a removed pair meets only bytes it has passed), so the first step
// drops exactly the CR of each CR LF in the text with its LF, and the second step every other LF.
// What remains is every byte except LF bytes and the CRs directly before an LF.
#include "join_text.h"

#include <cstring>

namespace cleanup {

std::string removeLineBreaksIn(std::string_view text) {
  std::string result;
  result.resize(text.size());
  char* out = result.data();
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    const char* lineFeed = found == nullptr ? end : static_cast<const char*>(found);
    const char* kept = lineFeed;
    if (lineFeed != end && kept > at && kept[-1] == '\r') --kept;
    std::memcpy(out, at, static_cast<std::size_t>(kept - at));
    out += kept - at;
    at = lineFeed + (lineFeed == end ? 0 : 1);
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

}  // namespace cleanup
