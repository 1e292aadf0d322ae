// run_on_selection.h: the frame the three clean-up commands share.
//
// It takes the selection of the active editor (or selects the whole document when nothing is
// selected), transforms a copy, and writes the result back as one undo step, marking the document
// changed. It changes nothing when there is no editor, the document is read-only or empty, or the
// text the editor hands over is shorter than the selection (a NUL byte inside it).
#ifndef CLEANUP_RUN_ON_SELECTION_H
#define CLEANUP_RUN_ON_SELECTION_H

#include <string>
#include <string_view>

namespace cleanup {

// A pure transformation of the worked text.
using Transformation = std::string (*)(std::string_view text);

// Runs `transformation` on the active editor's selection or whole document (see above).
void runOnSelection(Transformation transformation);

}  // namespace cleanup

#endif  // CLEANUP_RUN_ON_SELECTION_H
