// squeeze_text.cpp: squeezeEmptyLinesIn, two collapsing passes and the two end trims. The end
// comparisons look at four or two bytes only when the text is that long.
#include "squeeze_text.h"

#include "collapse_repeats.h"

namespace cleanup {

std::string squeezeEmptyLinesIn(std::string_view text) {
  std::string result =
      collapseRepeats(collapseRepeats(text, "\r\n\r\n\r\n", "\r\n\r\n"), "\n\n\n", "\n\n");
  std::string_view view(result);
  if (view.starts_with("\r\n\r\n")) {
    view.remove_prefix(2);
  } else if (view.starts_with("\n\n")) {
    view.remove_prefix(1);
  }
  if (view.ends_with("\r\n\r\n")) {
    view.remove_suffix(2);
  } else if (view.ends_with("\n\n")) {
    view.remove_suffix(1);
  }
  if (view.size() == result.size()) return result;
  return std::string(view);
}

}  // namespace cleanup
