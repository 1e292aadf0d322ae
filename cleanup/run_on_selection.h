// run_on_selection.h: the frame the three clean-up commands share.
//
// It takes the selection of the active editor (or selects the whole document when nothing is
// selected), transforms a copy, and writes the result back as one undo step, marking the document
// changed. It changes nothing when there is no editor, the document is read-only or empty, or the
// text the editor hands over is shorter than the selection (a NUL byte inside it).
//
// A command that works on line ends can ask for a selection that starts or ends between the CR
// and the LF of a CR LF pair to take the whole pair: the editor shows the pair as one line end,
// and working on half of it would leave a lone CR or LF behind.
#ifndef CLEANUP_RUN_ON_SELECTION_H
#define CLEANUP_RUN_ON_SELECTION_H

#include <string>
#include <string_view>

namespace cleanup {

// A pure transformation of the worked text.
using Transformation = std::string (*)(std::string_view text);

// Where the worked text begins and ends.
enum class SelectionEdges {
  asSelected,     // exactly the selection
  wholeLineEnds,  // the selection, widened by a byte at an edge that splits a CR LF pair
};

// Runs `transformation` on the active editor's selection or whole document (see above).
void runOnSelection(Transformation transformation,
                    SelectionEdges edges = SelectionEdges::asSelected);

// The selection [start, end) widened so that no CR LF pair is split at either edge. `around`
// holds the selected bytes with the byte before it (when start > 0) and the byte after it (when
// end < count) of a document of count bytes.
void widenOverLineEndPairs(std::string_view around, long count, long* start, long* end);

}  // namespace cleanup

#endif  // CLEANUP_RUN_ON_SELECTION_H
