// join_text.cpp: removeLineBreaksIn through the same replacement that the plug-in exports.
#include "join_text.h"

#include "replace_string.h"

namespace cleanup {

std::string removeLineBreaksIn(std::string_view text) {
  // Removing bytes never lengthens the text, so neither replacement can fail.
  std::string withoutPairs = *replaceString(text, "\r\n", "", 1, 1);
  return *replaceString(withoutPairs, "\n", "", 1, 1);
}

}  // namespace cleanup
