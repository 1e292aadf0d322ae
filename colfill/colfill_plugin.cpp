// colfill_plugin.cpp: plug_colfill's entry point, module state and load-time binding.
//
// The two host procedures are bound when the library is loaded, before INITPLUGINPROC; the
// entry point adds the block-paste item to the host's edit-extension submenu.
#include <cstdint>

#include "colfill_state.h"
#include "frame.h"

namespace colfill {

ColfillState& colfillState() {
  static ColfillState state;
  return state;
}

namespace {

// Stack bytes of each procedure as this plug-in calls it; a decorated name with another count
// would pop a different number of bytes.
constexpr int kEncodeBufferArgumentBytes = 28;
constexpr int kTabToSpacesArgumentBytes = 0;

// Runs at library load.
const frame::LoadHooks loadHooks(bindHostProcedures);

}  // namespace

void bindHostProcedures() {
  bindHostProceduresFrom(frame::loadHostModule());
}

void bindHostProceduresFrom(frame::HostModule host) {
  if (host == nullptr) return;
  colfillState().encodeBuffer = reinterpret_cast<frame::EncodeBufferProc>(
      frame::bindHostProcedure(host, "ENC_ENCODE_BUFFER_PROC", kEncodeBufferArgumentBytes));
  colfillState().tabToSpaces = reinterpret_cast<frame::TabToSpacesProc>(
      frame::bindHostProcedure(host, "TBSPC_TAB_TO_SPACES_PROC", kTabToSpacesArgumentBytes));
}

}  // namespace colfill

PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record, std::int32_t,
                                                       std::int32_t, std::int32_t) {
  // A host that was on disk but not loaded at library load is mapped now, outside the loader.
  colfill::bindHostProceduresFrom(frame::loadPendingHostModule());
  if (record == nullptr) return 0;
  frame::hostRecord = record;
  return frame::installExtensionItem("plug_bptitle", colfill::openColumnPasteMenuAction) != nullptr
             ? 1
             : 0;
}
