// hardcopy_plugin.cpp: plug_hardcopy's entry point and module state.
//
// Installs a print button before the toolbar's tenth child and, before the File menu's last
// entry, a page-setup item followed by a print item.
#include <cstdint>

#include "frame.h"
#include "hardcopy_icon.h"
#include "hardcopy_state.h"

namespace hardcopy {

HardcopyState& hardcopyState() {
  static HardcopyState state;
  return state;
}

namespace {

// Index of the toolbar child the button goes before: it becomes the tenth child.
constexpr int kButtonBeforeChild = 9;

constexpr frame::FileMenuItem kFileMenuItems[] = {
    {"plug_hardcopypagesetup", openPageSetup},
    {"plug_hardcopy", printDocument},
};

std::int32_t install(frame::HostRecord* record) {
  if (record == nullptr) return 0;
  frame::hostRecord = record;
  if (frame::toolbarBox() == nullptr) return 0;
  registerPrintIcon();
  // "Yes" and "No" in these casings are intended: IUP reads booleans without regard to case.
  if (frame::installToolbarButton(kPrintIconName, frame::lookupCaption("plug_hardcopy"), "Yes",
                                  "No", printDocument, kButtonBeforeChild) == nullptr) {
    return 0;
  }
  // Without the menu items the button stays installed, and the result says so.
  return frame::installFileMenuItems(kFileMenuItems) ? 1 : 0;
}

}  // namespace
}  // namespace hardcopy

PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record, std::int32_t,
                                                       std::int32_t, std::int32_t) {
  return hardcopy::install(record);
}
