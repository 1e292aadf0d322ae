// outline_lifecycle.cpp: the outline panel's life in the host's process: set-up at library
// load, installation of the toolbar button by INITPLUGINPROC, release at library unload.
#include "outline_icons.h"
#include "outline_panel.h"

namespace outline {

OutlinePanel& outlinePanel() {
  // Never destroyed: the toolkit may run the window's callbacks while the process exits, after
  // this library's static objects are gone. unloadOutlinePanel releases what it holds.
  static OutlinePanel* panel = new OutlinePanel();
  return *panel;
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
  OutlinePanel& panel = outlinePanel();
  if (!panel.loaded) return;
  panel.loaded = false;
  delete panel.parser;
  panel.parser = nullptr;
  delete panel.tokens;
  panel.tokens = nullptr;
  destroyTree(panel.heldRoot);
  panel.heldRoot = nullptr;
  for (std::string* text : {&panel.windowSize, &panel.treeForeground, &panel.treeBackground,
                            &panel.lastTitle, &panel.knownPosition, &panel.knownSize}) {
    std::string().swap(*text);
  }
  panel.settingsPath.clear();
}

std::int32_t installOutline(frame::HostRecord* record) {
  if (record == nullptr) return 0;
  frame::hostRecord = record;
  if (frame::toolbarBox() == nullptr) return 0;
  // Registered at load; again here if the toolkit was not open then.
  if (IupGetHandle("nVK_Outline") == nullptr) registerOutlineIcons();
  Ihandle* button = frame::installToolbarButton("nVK_Outline", "norvik Outline", "Yes", "NO",
                                                openOutline, frame::kToolbarAppend);
  return button != nullptr ? 1 : 0;
}

}  // namespace outline
