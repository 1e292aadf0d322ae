// outline_lifecycle.cpp: the outline panel's life in the host's process: set-up at library
// load, installation of the toolbar button by INITPLUGINPROC, release at library unload.
#include "outline_icons.h"
#include "outline_panel.h"

namespace outline {

namespace {
OutlinePanel* panelInstance = nullptr;
}  // namespace

OutlinePanel& outlinePanel() {
  // Made on first use, so that no other static object's order matters. After unload a callback
  // that still arrives (the toolkit closing after this library's destructors at process exit)
  // gets an empty, unloaded panel and does nothing.
  if (panelInstance == nullptr) panelInstance = new OutlinePanel();
  return *panelInstance;
}

void loadOutlinePanel() {
  OutlinePanel& panel = outlinePanel();
  if (panel.loaded) return;
  panel.loaded = true;
  if (panel.outlineTree == nullptr) panel.outlineTree = createOutlineTree();
  if (IupGetHandle("nVK_Outline") == nullptr) registerOutlineIcons();
  if (panel.tokens == nullptr) panel.tokens = new TokenList();
  if (panel.parser == nullptr) panel.parser = new OutlineParser();
}

void unloadOutlinePanel() {
  if (panelInstance == nullptr) return;
  OutlinePanel* panel = panelInstance;
  panelInstance = nullptr;
  delete panel->parser;
  delete panel->tokens;
  destroyTree(panel->heldRoot);
  delete panel;  // its strings with it
}

std::int32_t installOutline(frame::HostRecord* record) {
  if (record == nullptr) return 0;
  frame::hostRecord = record;
  if (frame::toolbarBox() == nullptr) return 0;
  // Registered at load; again here if the toolkit was not open then.
  if (IupGetHandle("nVK_Outline") == nullptr) registerOutlineIcons();
  // "Yes" and "NO" in these casings are intended: IUP reads booleans without regard to case.
  Ihandle* button = frame::installToolbarButton("nVK_Outline", "norvik Outline", "Yes", "NO",
                                                openOutline, frame::kToolbarAppend);
  return button != nullptr ? 1 : 0;
}

}  // namespace outline
