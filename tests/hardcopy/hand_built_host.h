// hand_built_host.h: a host record filled by the test itself, so each test chooses the shape of
// the toolbar and menus, the captions and the open documents; plus loading a plug-in library.
// Shared by the print and block-paste tests; linking it opens the toolkit for the whole program.
#ifndef TESTS_HARDCOPY_HAND_BUILT_HOST_H
#define TESTS_HARDCOPY_HAND_BUILT_HOST_H

#include <map>
#include <string>
#include <vector>

#include <iup.h>

#include "entry_points.h"
#include "host_record.h"

namespace hand_host {

// What the test host is made of. Elements are created in the constructor and destroyed with it.
struct HostShape {
  int toolbarChildren = 12;  // plain buttons already on the toolbar
  int fileMenuEntries = 1;   // items in the File menu
  bool withToolbar = true;   // false: the record's toolbar box is null
  bool withMenuBar = true;   // false: the anchor item's third parent is not reachable
  bool withCaptions = true;  // false: caption configurations hold nothing
};

class HandBuiltHost {
 public:
  explicit HandBuiltHost(const HostShape& shape = {});
  ~HandBuiltHost();
  HandBuiltHost(const HandBuiltHost&) = delete;
  HandBuiltHost& operator=(const HandBuiltHost&) = delete;

  frame::HostRecord* record() { return reinterpret_cast<frame::HostRecord*>(bytes_.data()); }
  Ihandle* mainDialog() const { return dialog_; }
  Ihandle* toolbar() const { return toolbar_; }
  Ihandle* fileMenu() const { return fileMenu_; }
  Ihandle* menuBar() const { return menuBar_; }
  Ihandle* tabs() const { return tabs_; }
  Ihandle* settings() const { return settings_; }
  Ihandle* pluginCaptions() const { return pluginCaptions_; }

  // Opens a document holding `text` and makes it the active tab; returns its editor.
  Ihandle* openDocument(const std::string& text);
  // Makes tab `position` active ("VALUEPOS").
  void selectTab(int position);

 private:
  std::vector<unsigned char> bytes_;
  Ihandle* dialog_ = nullptr;
  Ihandle* toolbar_ = nullptr;
  Ihandle* menuBar_ = nullptr;
  Ihandle* fileMenu_ = nullptr;
  Ihandle* tabs_ = nullptr;
  Ihandle* settings_ = nullptr;
  Ihandle* hostCaptions_ = nullptr;
  Ihandle* pluginCaptions_ = nullptr;
  Ihandle* looseAnchor_ = nullptr;
  std::vector<Ihandle*> editors_;
};

// The English captions the test host holds (key -> caption).
const std::map<std::string, std::string>& pluginCaptionTexts();
const std::map<std::string, std::string>& hostCaptionTexts();

// INITPLUGINPROC of the plug-in library at `path` (loaded once per process, never unloaded).
frame::InitPluginProc loadInitProc(const char* path);

// The first element below `root` (depth first) whose "TITLE" equals `title`, or null.
Ihandle* findByTitle(Ihandle* root, const std::string& title);

}  // namespace hand_host

#endif  // TESTS_HARDCOPY_HAND_BUILT_HOST_H
