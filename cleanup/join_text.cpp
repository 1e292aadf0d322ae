// join_text.cpp: removeLineBreaksIn in one pass.
//
// Every line break goes: CR LF pairs, LF bytes, and lone CRs, which the editor shows as line
// ends too. So what remains is every byte except CR and LF.
#include "join_text.h"

namespace cleanup {

std::string removeLineBreaksIn(std::string_view text) {
  std::string result;
  result.resize(text.size());
  char* out = result.data();
  for (char byte : text) {
    if (byte != '\r' && byte != '\n') *out++ = byte;
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

}  // namespace cleanup
