// stencil_plugin.cpp: the code-templates plug-in's entry points and its load-time set-up.
//
// At library load the host procedures are bound; INITPLUGINPROC registers the images and puts
// the toolbar button; HOTKEYSPLUGINPROC opens the manager on F11.
#include <cstdint>

#include <frame.h>

#include "stencil_host.h"
#include "stencil_images.h"
#include "stencil_manager.h"
#include "stencil_state.h"

namespace stencil {
namespace {

int toolbarAction(Ihandle*) {
  openTemplateManager();
  return IUP_DEFAULT;
}

// Binds the host procedures when the library is loaded, before any entry point runs.
const frame::LoadHooks loadHooks(bindStencilHost);

}  // namespace

StencilState& stencilState() {
  static StencilState state;
  return state;
}

}  // namespace stencil

PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record, std::int32_t,
                                                       std::int32_t, std::int32_t) {
  using namespace stencil;
  // A host that was on disk but not loaded at library load is mapped now, outside the loader.
  bindPendingStencilHost();
  if (record == nullptr) return 0;
  frame::hostRecord = record;
  if (frame::toolbarBox() == nullptr) return 0;
  registerTemplateImages();
  StencilState& state = stencilState();
  // Dialogs of an earlier host in this process (a test's restart) belong to a closed toolkit.
  state.managerCreated = false;
  state.managerDialog = state.templateList = state.previewText = nullptr;
  state.editDialog = state.codeText = state.nameText = nullptr;
  // The tip lives in the state for the life of the library; a missing caption leaves " (F11)".
  state.tipText = std::string(frame::captionOrEmpty("plug_stenciltitle")) + " (F11)";
  // "YES" and "No" in these casings are intended: IUP reads booleans without regard to case.
  Ihandle* button = frame::installToolbarButton("template_toolbar", state.tipText.c_str(), "YES",
                                                "No", toolbarAction);
  return button != nullptr ? 1 : 0;
}

PLUGIN_EXPORT std::int32_t HOST_STDCALL HOTKEYSPLUGINPROC(std::int32_t key) {
  if (key == K_F11) stencil::openTemplateManager();
  return 1;
}
