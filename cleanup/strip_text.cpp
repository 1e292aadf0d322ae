// strip_text.cpp: stripTrailingBlanksIn, one left-to-right pass that copies each run of
// non-blank bytes together with the blanks before it, and leaves out blanks that a line break or
// the end follows. Output and input are separate buffers, so no copy ever overlaps.
#include "strip_text.h"

namespace cleanup {
namespace {

bool isBlank(char byte) {
  return byte == ' ' || byte == '\t';
}
bool isLineBreak(char byte) {
  return byte == '\n' || byte == '\r';
}

}  // namespace

std::string stripTrailingBlanksIn(std::string_view text) {
  std::string result;
  result.resize(text.size());
  char* out = result.data();
  const char* const end = text.data() + text.size();
  const char* pendingRun = nullptr;  // start of the blanks not yet written
  for (const char* at = text.data(); at != end; ++at) {
    char byte = *at;
    if (isBlank(byte)) {
      if (pendingRun == nullptr) pendingRun = at;
    } else if (isLineBreak(byte) || pendingRun == nullptr) {
      pendingRun = nullptr;
      *out++ = byte;
    } else {
      // The blanks were inside the line: they stay, with the byte that ends them.
      while (pendingRun != at)
        *out++ = *pendingRun++;
      pendingRun = nullptr;
      *out++ = byte;
    }
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

}  // namespace cleanup
