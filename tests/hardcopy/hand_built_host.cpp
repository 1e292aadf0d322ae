// hand_built_host.cpp: the test host's window, record and captions.
#include "hand_built_host.h"

#include <dlfcn.h>

#include <cstring>

#include <gtest/gtest.h>
#include <iup_config.h>
#include <iup_scintilla.h>

#include "host_fields.h"

namespace hand_host {
namespace {

// The toolkit is open for the whole test program, as in the host: every program that builds
// its host by hand links this file.
class ToolkitEnvironment : public ::testing::Environment {
 public:
  // googletest runs this once before the first test. The toolkit must be open before an element is
  // created, and the Scintilla control registers itself with an already open IUP, so the order of
  // the two calls matters.
  void SetUp() override {
    IupOpen(nullptr, nullptr);
    IupScintillaOpen();
  }
  void TearDown() override { IupClose(); }
};
// Runs during static initialisation, so the environment is registered before the tests start.
// googletest takes ownership of the object and deletes it; the pointer exists so that the call can
// stand at namespace scope.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
// Tests look up buttons and menu items by these very texts, so a changed caption also has to
// change there.
const std::map<std::string, std::string>& pluginCaptionTexts() {
  static const std::map<std::string, std::string> texts = {
      {"plug_hardcopy", "Print"},
      {"plug_hardcopypagesetup", "Page setup"},
      {"plug_hardcopyml", "Left margin"},
      {"plug_hardcopymr", "Right margin"},
      {"plug_hardcopymt", "Top margin"},
      {"plug_hardcopymb", "Bottom margin"},
      {"plug_hardcopyu", "Units"},
      {"plug_hardcopyww", "Word wrap"},
      {"plug_hardcopyc", "Colour"},
      {"plug_hardcopymg", "Magnification"},
      {"plug_hardcopypix", "Pixels"},
      {"plug_hardcopyinch", "Inches"},
      {"plug_hardcopycm", "Centimetres"},
      {"plug_hardcopynone", "None"},
      {"plug_hardcopyword", "Word"},
      {"plug_hardcopynorm", "Normal"},
      {"plug_hardcopyinv", "Invert light"},
      {"plug_hardcopyblwi", "Black on white"},
      {"plug_hardcopycolw", "Colour on white"},
      {"plug_extedit", "Edit extensions"},
      {"plug_bptitle", "Block paste"},
      {"plug_bpok", "OK"},
  };
  return texts;
}

const std::map<std::string, std::string>& hostCaptionTexts() {
  static const std::map<std::string, std::string> texts = {
      {"optionbtnok", "OK"},
      {"optionbtncancel", "Cancel"},
  };
  return texts;
}

// Elements come first, then the configurations, then the record, because the record stores the
// finished handles. The bytes start at zero, so a field that is not set below reads as zero or
// null.
HandBuiltHost::HandBuiltHost(const HostShape& shape) : bytes_(frame::kHostRecordSize, 0) {
  toolbar_ = IupHbox(nullptr);
  for (int i = 0; i < shape.toolbarChildren; ++i) {
    Ihandle* button = IupButton(nullptr, nullptr);
    // The temporary string dies at the end of this statement, so the copying setter is needed;
    // IupSetAttribute would keep the bare pointer.
    IupSetStrAttribute(button, "TIP", ("host button " + std::to_string(i)).c_str());
    IupAppend(toolbar_, button);
  }
  fileMenu_ = IupMenu(nullptr);
  for (int i = 0; i < shape.fileMenuEntries; ++i) {
    Ihandle* item = IupItem(nullptr, nullptr);
    IupSetStrAttribute(item, "TITLE", ("host entry " + std::to_string(i)).c_str());
    IupAppend(fileMenu_, item);
  }
  // Three parents up from the anchor lies the menu bar: edit menu, then the "Edit" submenu, then
  // the bar.
  Ihandle* anchor = IupItem(nullptr, nullptr);
  IupSetAttribute(anchor, "TITLE", "anchor");
  Ihandle* editMenu = IupMenu(anchor, nullptr);
  menuBar_ = IupMenu(IupSubmenu("File", fileMenu_), IupSubmenu("Edit", editMenu), nullptr);
  // The window keeps its menu bar in this case. Just the anchor handed to the record changes, to
  // an item from which no parent can be reached.
  if (!shape.withMenuBar) {
    looseAnchor_ = IupItem(nullptr, nullptr);  // no parent at all
    anchor = looseAnchor_;
  }
  // The start page takes tab 0, so documents begin at tab 1.
  tabs_ = IupTabs(IupLabel("start page"), nullptr);
  dialog_ = IupDialog(IupVbox(toolbar_, tabs_, nullptr));
  IupSetAttributeHandle(dialog_, "MENU", menuBar_);
  IupMap(dialog_);

  settings_ = IupConfig();
  hostCaptions_ = IupConfig();
  pluginCaptions_ = IupConfig();
  // The configurations exist in either case; without captions they are merely empty, so lookups
  // find no variable rather than a null configuration.
  if (shape.withCaptions) {
    for (const auto& [key, text] : pluginCaptionTexts()) {
      IupConfigSetVariableStr(pluginCaptions_, "english", key.c_str(), text.c_str());
    }
    for (const auto& [key, text] : hostCaptionTexts()) {
      IupConfigSetVariableStr(hostCaptions_, "english", key.c_str(), text.c_str());
    }
  }

  frame::HostRecord* r = record();
  frame::setHostHandle(r, frame::HostField::mainDialog, dialog_);
  frame::setHostHandle(r, frame::HostField::documentTabs, tabs_);
  // The toolbar itself still exists when the record holds null, which lets a test check that its
  // children were left as they were.
  frame::setHostHandle(r, frame::HostField::toolbarBox, shape.withToolbar ? toolbar_ : nullptr);
  frame::setHostHandle(r, frame::HostField::settingsConfig, settings_);
  frame::setHostHandle(r, frame::HostField::hostCaptions, hostCaptions_);
  frame::setHostHandle(r, frame::HostField::pluginCaptions, pluginCaptions_);
  frame::setHostHandle(r, frame::HostField::menuAnchorItem, anchor);
  frame::setLanguageGroup(r, "english");
}

HandBuiltHost::~HandBuiltHost() {
  IupDestroy(dialog_);  // also its menu, tabs and editors
  // This item belongs to no tree, so destroying the dialog does not reach it.
  if (looseAnchor_ != nullptr) IupDestroy(looseAnchor_);
  IupDestroy(settings_);
  IupDestroy(hostCaptions_);
  IupDestroy(pluginCaptions_);
}

Ihandle* HandBuiltHost::openDocument(const std::string& text) {
  Ihandle* editor = IupScintilla();
  IupAppend(tabs_, editor);
  // The tabs are already mapped by the constructor, so a child added later has to be mapped
  // explicitly.
  IupMap(editor);
  IupSetStrAttribute(editor, "VALUE", text.c_str());
  editors_.push_back(editor);
  // Taken after the push, so the first document gets position 1 and the second 2. This equals the
  // tab index because the start page holds tab 0 and tabs are never removed here.
  const int position = static_cast<int>(editors_.size());
  frame::setEditorSlot(record(), position, editor);
  selectTab(position);
  return editor;
}

void HandBuiltHost::selectTab(int position) {
  IupSetInt(tabs_, "VALUEPOS", position);
}

frame::InitPluginProc loadInitProc(const char* path) {
  // RTLD_NOW makes an unresolved symbol fail here rather than at a later call. The module handle
  // is not closed, which keeps the returned function pointer valid.
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
    return nullptr;
  }
  return reinterpret_cast<frame::InitPluginProc>(dlsym(module, "INITPLUGINPROC"));
}

Ihandle* findByTitle(Ihandle* root, const std::string& title) {
  if (root == nullptr) return nullptr;
  const char* own = IupGetAttribute(root, "TITLE");
  // The root itself counts as a match, and a parent wins over its children. The title has to match
  // exactly.
  if (own != nullptr && title == own) return root;
  for (Ihandle* child = IupGetNextChild(root, nullptr); child != nullptr;
       child = IupGetNextChild(root, child)) {
    if (Ihandle* found = findByTitle(child, title)) return found;
  }
  return nullptr;
}

}  // namespace hand_host
