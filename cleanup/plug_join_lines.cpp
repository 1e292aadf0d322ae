// plug_join_lines.cpp: the remove-line-breaks plug-in, one edit-extension command that makes the
// selection (or the document) one line. The plug-in also exports its string replacement
// (replace_string_export.cpp).
#include <cstdint>

#include "frame.h"
#include "install_command.h"
#include "join_text.h"
#include "run_on_selection.h"

namespace cleanup {
namespace {

void removeLineBreaks() {
  runOnSelection(removeLineBreaksIn, SelectionEdges::wholeLineEnds);
}

int joinAction(Ihandle*) {
  if (frame::documentsOpen()) removeLineBreaks();
  return IUP_DEFAULT;
}

}  // namespace
}  // namespace cleanup

PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record, std::int32_t,
                                                       std::int32_t, std::int32_t) {
  return cleanup::installCommand(record, "plug_cuteof", cleanup::joinAction);
}
