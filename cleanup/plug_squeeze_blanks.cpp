// plug_squeeze_blanks.cpp: the squeeze-blank-lines plug-in, one edit-extension command that
// reduces every run of empty lines in the selection (or the document) to one.
#include <cstdint>

#include "frame.h"
#include "install_command.h"
#include "run_on_selection.h"
#include "squeeze_text.h"

namespace cleanup {
namespace {

void squeezeEmptyLines() {
  runOnSelection(squeezeEmptyLinesIn);
}

int squeezeAction(Ihandle*) {
  if (frame::documentsOpen()) squeezeEmptyLines();
  return IUP_DEFAULT;
}

}  // namespace
}  // namespace cleanup

PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record, std::int32_t,
                                                       std::int32_t, std::int32_t) {
  return cleanup::installCommand(record, "plug_dupblanklines", cleanup::squeezeAction);
}
