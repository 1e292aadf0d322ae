// hardcopy_host_test.cpp: plug_hardcopy loaded by the host stand-in, among the host's own
// toolbar buttons and File menu, printing an opened document with the stored settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <iup.h>
#include <iup_config.h>
#include <iup_driver.h>

#include "host/host.h"
#include "host_test_support.h"

namespace {

// Building a std::string from a null pointer is undefined, so a missing value becomes a readable
// marker that also shows up in failure messages.
std::string text(const char* value) {
  return value == nullptr ? "(null)" : value;
}

std::string pluginCaption(const char* key) {
  return text(IupConfigGetVariableStr(marlpad::pluginCaptions(), marlpad::languageGroup(), key));
}

class HardcopyInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    hostDir_ =
        std::make_unique<marlpad::testing::TestHostDir>(std::vector<std::string>{"plug_hardcopy"});
    std::string error;
    ASSERT_TRUE(marlpad::startHost(hostDir_->path(), &error)) << error;
    // The driver keeps its recorded jobs between tests, so they are cleared here for the job
    // counts below to start at zero.
    IupDriverClearPrintJobs();
  }
  void TearDown() override {
    IupDriverSetPopupHandler(nullptr, nullptr);
    marlpad::stopHost();
  }
  std::unique_ptr<marlpad::testing::TestHostDir> hostDir_;
};

TEST_F(HardcopyInHost, InstallsBeforeTheTenthButtonAndTheLastFileEntry) {
  ASSERT_EQ(marlpad::loadedPlugins().size(), 1u);
  EXPECT_EQ(marlpad::loadedPlugins()[0].initResult, 1);
  Ihandle* toolbar = marlpad::toolbarBox();
  // Eleven children are the least that fit the claim in the test's name: nine before the button,
  // the button at index 9, and the former tenth after it.
  ASSERT_GE(IupGetChildCount(toolbar), 11);
  Ihandle* button = IupGetChild(toolbar, 9);
  EXPECT_EQ(text(IupGetAttribute(button, "IMAGE")), "printicon");
  EXPECT_EQ(text(IupGetAttribute(button, "TIP")), pluginCaption("plug_hardcopy"));

  Ihandle* fileMenu = marlpad::fileMenu();
  const int count = IupGetChildCount(fileMenu);
  ASSERT_GE(count, 3);
  // Counted from the end, since the host decides how many entries come earlier. With a count of 5,
  // page setup is at index 2, print at 3 and "Exit" at 4.
  EXPECT_EQ(text(IupGetAttribute(IupGetChild(fileMenu, count - 3), "TITLE")),
            pluginCaption("plug_hardcopypagesetup"));
  EXPECT_EQ(text(IupGetAttribute(IupGetChild(fileMenu, count - 2), "TITLE")),
            pluginCaption("plug_hardcopy"));
  EXPECT_EQ(text(IupGetAttribute(IupGetChild(fileMenu, count - 1), "TITLE")), "Exit");
}

// One setting on its way to the printer: the key in the "Print" group, the stored text, the editor
// attribute it ends up in, and the text the job must carry there.
struct Stored {
  const char* key;
  const char* value;
  const char* attribute;
  const char* printed;
};

TEST_F(HardcopyInHost, PrintsTheActiveDocumentWithTheStoredSettings) {
  // Margins and magnification pass through as text, while units, word wrap and colour are stored
  // as list positions counted from 1. So "u" = 1 gives PIXELS and "c" = 4 gives COLORONWHITE.
  const Stored settings[] = {
      {"ml", "1", "PRINTMARGINLEFT", "1"},      {"mr", "2", "PRINTMARGINRIGHT", "2"},
      {"mt", "3", "PRINTMARGINTOP", "3"},       {"mb", "4", "PRINTMARGINBOTTOM", "4"},
      {"u", "1", "PRINTMARGINUNITS", "PIXELS"}, {"ww", "1", "PRINTWORDWRAP", "NONE"},
      {"c", "4", "PRINTCOLOR", "COLORONWHITE"}, {"mg", "-2", "PRINTMAGNIFICATION", "-2"},
  };
  for (const Stored& s : settings) {
    IupConfigSetVariableStr(marlpad::settingsConfig(), "Print", s.key, s.value);
  }
  marlpad::openText("a.bas", "print 1\n");
  marlpad::openText("b.bas", "print 2\n");
  // Tab 0 is the start page, so this is a.bas. Printing its text shows that the selected tab
  // counts, not the document opened last.
  marlpad::selectTab(1);
  EXPECT_EQ(marlpad::activateElement(IupGetChild(marlpad::toolbarBox(), 9)), IUP_DEFAULT);
  ASSERT_EQ(IupDriverPrintJobCount(), 1);
  EXPECT_EQ(text(IupDriverPrintJobText(0)), "print 1\n");
  for (const Stored& s : settings) {
    EXPECT_EQ(text(IupDriverPrintJobAttribute(0, s.attribute)), s.printed) << s.key;
  }
  marlpad::selectTab(0);
  marlpad::activateElement(marlpad::findMenuItem(pluginCaption("plug_hardcopy")));
  // Still 1, from the toolbar print above: the menu item must not add a job while the start page
  // is active.
  EXPECT_EQ(IupDriverPrintJobCount(), 1) << "the start page prints nothing";
}

}  // namespace
