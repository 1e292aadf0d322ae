// outline_plugin.cpp: the library norvikOutline: its load and unload hooks and the entry point
// the host calls once its main window exists.
#include <cstdint>

#include "outline_panel.h"

namespace {

// Runs when the host loads the library, before INITPLUGINPROC, and when it unloads it.
const frame::LoadHooks loadHooks(outline::loadOutlinePanel, outline::unloadOutlinePanel);

}  // namespace

PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record, std::int32_t,
                                                       std::int32_t, std::int32_t) {
  return outline::installOutline(record);
}
