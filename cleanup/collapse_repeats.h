// collapse_repeats.h: the collapsing replacement used to squeeze runs of line breaks.
//
// Defined step by step: find the first occurrence of the pattern at or after the search position,
// replace it, and search again from where the occurrence began, until none is left. Computed
// here in one linear pass with exactly that result.
#ifndef CLEANUP_COLLAPSE_REPEATS_H
#define CLEANUP_COLLAPSE_REPEATS_H

#include <string>
#include <string_view>

namespace cleanup {

// The text after collapsing every occurrence of `pattern` into `replacement`, searching again at
// the start of each replacement. An empty pattern never matches. When the pattern is a unit
// repeated and the replacement is the same unit once fewer (the case this plug-in uses:
// "\r\n\r\n\r\n" into "\r\n\r\n", "\n\n\n" into "\n\n") every run of the unit that holds the
// pattern shrinks to the replacement, in one pass. Any other pattern with a shorter replacement
// falls back to the step-by-step loop, which ends because each step shortens the text; a
// replacement no shorter than the pattern could repeat for ever, so then the text comes back
// unchanged.
std::string collapseRepeats(std::string_view text, std::string_view pattern,
                            std::string_view replacement);

}  // namespace cleanup

#endif  // CLEANUP_COLLAPSE_REPEATS_H
