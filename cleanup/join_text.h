// join_text.h: the transformation of the remove-line-breaks command, free of toolkit calls.
#ifndef CLEANUP_JOIN_TEXT_H
#define CLEANUP_JOIN_TEXT_H

#include <string>
#include <string_view>

namespace cleanup {

// Removes every line break: the result of the string replacement with "\r\n", then "\n", then a
// lone "\r" (empty replacement, from position 1, repeat), computed in one pass. A lone CR is a
// line end as the editor shows it, so it goes too. The result may be empty.
std::string removeLineBreaksIn(std::string_view text);

}  // namespace cleanup

#endif  // CLEANUP_JOIN_TEXT_H
