// hand_built_host.h: a host window built by hand on the toolkit stand-in, with a host record
// filled through the offset table: File menu (Open, Exit), Edit menu (Undo, a separator), a
// toolbar of `toolbarButtons` buttons, tabs holding the start page, and the plug-in captions in
// group "english". The record becomes the frame's hostRecord.
#ifndef TESTS_FRAME_HAND_BUILT_HOST_H
#define TESTS_FRAME_HAND_BUILT_HOST_H

#include <iup.h>
#include <iup_config.h>
#include <iup_driver.h>
#include <iup_scintilla.h>

#include <string>
#include <vector>

#include "frame.h"

class HandBuiltHost {
 public:
  explicit HandBuiltHost(int toolbarButtons = 3) : bytes_(frame::kHostRecordSize, 0) {
    IupOpen(nullptr, nullptr);
    IupScintillaOpen();
    captions = IupConfig();
    setCaption("plug_extedit", "Edit extensions");
    setCaption("plug_dupblanklines", "Squeeze blank lines");
    setCaption("plug_cuteof", "Join lines");
    setCaption("plug_hardcopy", "Print");
    setCaption("plug_hardcopypagesetup", "Page setup");
    openItem = IupItem("Open", nullptr);
    exitItem = IupItem("Exit", nullptr);
    fileMenu = IupMenu(openItem, exitItem, nullptr);
    editMenu = IupMenu(IupItem("Undo", nullptr), IupSeparator(), nullptr);
    menuBar = IupMenu(IupSubmenu("File", fileMenu), IupSubmenu("Edit", editMenu), nullptr);
    toolbar = IupHbox(nullptr);
    for (int index = 0; index < toolbarButtons; ++index) {
      Ihandle* button = IupButton(nullptr, nullptr);
      IupSetStrAttribute(button, "TIP", ("host " + std::to_string(index)).c_str());
      IupAppend(toolbar, button);
    }
    tabs = IupTabs(IupVbox(nullptr), nullptr);
    dialog = IupDialog(IupVbox(toolbar, tabs, nullptr));
    IupSetAttributeHandle(dialog, "MENU", menuBar);
    IupMap(dialog);
    record = reinterpret_cast<frame::HostRecord*>(bytes_.data());
    frame::setHostHandle(record, frame::HostField::mainDialog, dialog);
    frame::setHostHandle(record, frame::HostField::documentTabs, tabs);
    frame::setHostHandle(record, frame::HostField::toolbarBox, toolbar);
    frame::setHostHandle(record, frame::HostField::pluginCaptions, captions);
    frame::setHostHandle(record, frame::HostField::menuAnchorItem, openItem);
    frame::setLanguageGroup(record, "english");
    frame::hostRecord = record;
  }
  ~HandBuiltHost() {
    frame::hostRecord = nullptr;
    IupClose();
  }
  HandBuiltHost(const HandBuiltHost&) = delete;
  HandBuiltHost& operator=(const HandBuiltHost&) = delete;

  void setCaption(const char* key, const char* value) {
    IupConfigSetVariableStr(captions, "english", key, value);
  }

  // Opens a document tab with an editor holding `text`, makes it active, returns its position.
  int openDocument(const std::string& text) {
    Ihandle* editor = IupScintilla();
    IupAppend(tabs, editor);
    IupMap(editor);
    IupSetAttribute(editor, "VALUE", text.c_str());
    int position = IupGetChildCount(tabs) - 1;
    frame::setEditorSlot(record, position, editor);
    IupSetInt(tabs, "VALUEPOS", position);
    return position;
  }

  // Titles of a menu's children, in order ("-" for a child without a title).
  static std::vector<std::string> titles(Ihandle* menu) {
    std::vector<std::string> result;
    for (int index = 0; Ihandle* child = IupGetChild(menu, index); ++index) {
      const char* title = IupGetAttribute(child, "TITLE");
      result.push_back(title == nullptr ? "-" : title);
    }
    return result;
  }

  frame::HostRecord* record = nullptr;
  Ihandle* captions = nullptr;
  Ihandle* openItem = nullptr;
  Ihandle* exitItem = nullptr;
  Ihandle* fileMenu = nullptr;
  Ihandle* editMenu = nullptr;
  Ihandle* menuBar = nullptr;
  Ihandle* toolbar = nullptr;
  Ihandle* tabs = nullptr;
  Ihandle* dialog = nullptr;

 private:
  std::vector<unsigned char> bytes_;
};

#endif  // TESTS_FRAME_HAND_BUILT_HOST_H
