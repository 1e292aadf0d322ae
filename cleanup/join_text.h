// join_text.h: the transformation of the remove-line-breaks command, free of toolkit calls.
#ifndef CLEANUP_JOIN_TEXT_H
#define CLEANUP_JOIN_TEXT_H

#include <string>
#include <string_view>

namespace cleanup {

// Removes every CR LF pair, then every remaining LF: the result of the string replacement with
// "\r\n" then with "\n" (empty replacement, from position 1, repeat), computed in one pass. A lone
// CR stays. The result may be empty.
std::string removeLineBreaksIn(std::string_view text);

}  // namespace cleanup

#endif  // CLEANUP_JOIN_TEXT_H
