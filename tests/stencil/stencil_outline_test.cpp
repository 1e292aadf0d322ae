// stencil_outline_test.cpp: the templates and outline plug-ins in one host. The store looks for
// its folder from the plugins folder; afterwards the process's relative paths must still start
// at the host folder, or the outline's "plugins/norvikOutline.cfg" would go to plugins/plugins/.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <iup.h>
#include <iup_config.h>
#include <iup_driver.h>

#include "file_bytes.h"
#include "host.h"
#include "host_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string text(const char* value) {
  return value == nullptr ? std::string() : value;
}

std::string caption(const char* key) {
  return text(IupConfigGetVariableStr(marlpad::pluginCaptions(), marlpad::languageGroup(), key));
}

TEST(StencilWithOutline, OutlineSettingsStayInTheHostsPluginsFolderAfterATemplateIsAdded) {
  // The host folder is this program's own folder, where the templates plug-in keeps its store.
  const fs::path host = fs::read_symlink("/proc/self/exe").parent_path();
  fs::remove_all(host / "plugins");
  fs::create_directories(host / "plugins");
  for (const char* plugin : {"norvikOutline", "plug_stencil"}) {
    const std::string file = marlpad::testing::pluginPath(plugin);
    ASSERT_FALSE(file.empty()) << plugin;
    fs::create_symlink(file, host / "plugins" / fs::path(file).filename());
  }
  fs::remove_all(host / "lang");
  fs::copy(MARLPAD_HOST_LANG_DIR, host / "lang", fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(marlpad::startHost(host.string(), &error)) << error;

  // A template is added through the manager: the store creates its folder.
  Ihandle* stencilButton = marlpad::findToolbarButton(caption("plug_stenciltitle") + " (F11)");
  ASSERT_NE(stencilButton, nullptr);
  IupDriverActivate(stencilButton);
  Ihandle* manager = nullptr;
  for (int i = 0; i < IupDriverDialogCount(); ++i) {
    if (text(IupGetAttribute(IupDriverDialog(i), "TITLE")) == caption("plug_stenciltitle")) {
      manager = IupDriverDialog(i);
    }
  }
  ASSERT_NE(manager, nullptr);
  Ihandle* addButton = IupGetChild(IupGetChild(IupGetChild(manager, 0), 0), 0);
  IupDriverActivate(addButton);
  Ihandle* editor = nullptr;
  for (int i = 0; i < IupDriverDialogCount(); ++i) {
    if (text(IupGetAttribute(IupDriverDialog(i), "TITLE")) == caption("plug_stenciladd")) {
      editor = IupDriverDialog(i);
    }
  }
  ASSERT_NE(editor, nullptr);
  Ihandle* row = IupGetChild(IupGetChild(editor, 0), 1);
  IupSetAttribute(IupGetChild(IupGetChild(editor, 0), 0), "VALUE", "print 1");
  IupSetAttribute(IupGetChild(row, 0), "VALUE", "first");
  IupDriverActivate(IupGetChild(row, 1));
  ASSERT_TRUE(fs::exists(host / "plugins" / "TEMPLATES" / "first"));

  // Then the outline window opens on a document and the host quits, saving its settings.
  marlpad::openText("a.bas", "sub main\nend sub\n");
  Ihandle* outlineButton = marlpad::findToolbarButton("norvik Outline");
  ASSERT_NE(outlineButton, nullptr);
  IupDriverActivate(outlineButton);
  marlpad::stopHost();

  const std::string settings = fileBytes(host / "plugins" / "norvikOutline.cfg");
  EXPECT_FALSE(settings.empty());
  EXPECT_NE(settings.find("0 0 0\r\n255 255 255\r\n"), std::string::npos) << settings;
  EXPECT_FALSE(fs::exists(host / "plugins" / "plugins"));
  fs::remove_all(host / "plugins");
  fs::remove_all(host / "lang");
}

}  // namespace
