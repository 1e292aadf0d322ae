// plug_strip_trail.cpp: the strip-trailing-blanks plug-in, one edit-extension command that
// removes spaces and tabs at the ends of the lines of the selection (or the document).
#include <cstdint>

#include "frame.h"
#include "install_command.h"
#include "run_on_selection.h"
#include "strip_text.h"

namespace cleanup {
namespace {

void stripTrailingBlanks() {
  runOnSelection(stripTrailingBlanksIn);
}

int stripAction(Ihandle*) {
  if (frame::documentsOpen()) stripTrailingBlanks();
  return IUP_DEFAULT;
}

}  // namespace
}  // namespace cleanup

PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record, std::int32_t,
                                                       std::int32_t, std::int32_t) {
  return cleanup::installCommand(record, "plug_cuttrailingspctab", cleanup::stripAction);
}
