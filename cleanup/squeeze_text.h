// squeeze_text.h: the transformation of the squeeze command, free of toolkit calls.
#ifndef CLEANUP_SQUEEZE_TEXT_H
#define CLEANUP_SQUEEZE_TEXT_H

#include <string>
#include <string_view>

namespace cleanup {

// Collapses every run of three or more CR LF pairs to two, then every run of three or more LF
// bytes to two, then drops one surplus line break at each end: a leading CR LF CR LF loses its
// first pair (else a leading LF LF its first byte), and a trailing CR LF CR LF its last pair
// (else a trailing LF LF its last byte). Lone CRs, line ends as the editor shows them, get the
// same: runs of three or more collapse to two (after the CR LF and LF steps), and a leading or
// trailing pair loses one. A line of blanks is not empty.
std::string squeezeEmptyLinesIn(std::string_view text);

}  // namespace cleanup

#endif  // CLEANUP_SQUEEZE_TEXT_H
