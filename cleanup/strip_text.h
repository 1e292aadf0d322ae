// strip_text.h: the transformation of the strip-trailing-blanks command, free of toolkit calls.
#ifndef CLEANUP_STRIP_TEXT_H
#define CLEANUP_STRIP_TEXT_H

#include <string>
#include <string_view>

namespace cleanup {

// Drops every run of spaces and tabs that is followed by a line-break byte (CR or LF, each on its
// own) or by the end of the text; blanks anywhere else stay in place. Never longer than the text.
std::string stripTrailingBlanksIn(std::string_view text);

}  // namespace cleanup

#endif  // CLEANUP_STRIP_TEXT_H
