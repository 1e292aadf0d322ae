// join_text.h: the transformation of the remove-line-breaks command, free of toolkit calls.
#ifndef CLEANUP_JOIN_TEXT_H
#define CLEANUP_JOIN_TEXT_H

#include <string>
#include <string_view>

namespace cleanup {

// Removes every CR LF pair, then every remaining LF, by two string replacements from position 1
// with repeat; a lone CR stays. The result may be empty.
std::string removeLineBreaksIn(std::string_view text);

}  // namespace cleanup

#endif  // CLEANUP_JOIN_TEXT_H
