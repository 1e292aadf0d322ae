// stencil_line_ends.h: a template's text given the line ends of the document it goes into.
//
// Templates are stored as the edit dialog's text gives them, with LF ends. A document keeps its
// own: inserted into a CR LF document, a template must not mix LF lines into it.
#ifndef STENCIL_STENCIL_LINE_ENDS_H
#define STENCIL_STENCIL_LINE_ENDS_H

#include <string>
#include <string_view>

namespace stencil {

// The line end of a document that has none yet: that of the platform the plug-in is built for.
#if defined(_WIN32)
inline constexpr std::string_view kPlatformLineEnd = "\r\n";
#else
inline constexpr std::string_view kPlatformLineEnd = "\n";
#endif

// The first line end in text: "\r\n", "\n" or "\r"; "" when it has none.
std::string_view firstLineEnd(std::string_view text);

// text with each of its line ends (CR LF, a lone CR, a lone LF) written as lineEnd.
std::string withLineEnds(std::string_view text, std::string_view lineEnd);

// The line end a template takes in a document whose text starts with documentStart (enough of it
// to hold its first line end, if any): the first one found, else the platform's.
std::string_view documentLineEnd(std::string_view documentStart,
                                 std::string_view platformLineEnd = kPlatformLineEnd);

}  // namespace stencil

#endif  // STENCIL_STENCIL_LINE_ENDS_H
