// Tests of the search box's fill while its text is edited (what the box does off the Windows
// driver, where the list must hold its items before it drops down), through the toolkit
// stand-in without a host: the same items as the drop-down's own fill, and a text written by a
// pick leaves the list alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <iup.h>
#include <iup_driver.h>

#include "outline_panel.h"
#include "played_driver.h"

namespace outline {
namespace {

const char* const kProgram =
    "enum Colour\n"
    "  Red\n"
    "  Green\n"
    "  Grey\n"
    "end enum\n"
    "sub redraw()\n"
    "end sub\n"
    "dim shared border as long\n";

std::vector<std::string> itemsOf(Ihandle* list) {
  std::vector<std::string> items;
  for (int item = 1; item <= IupGetInt(list, "COUNT"); ++item) {
    const char* text = IupGetAttribute(list, std::to_string(item).c_str());
    items.emplace_back(text != nullptr ? text : "");
  }
  return items;
}

class OutlineSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    IupOpen(nullptr, nullptr);
    loadOutlinePanel();
    OutlinePanel& panel = outlinePanel();
    panel.treeForeground = "0 0 0";
    panel.treeBackground = "255 255 255";
    list_ = IupList(nullptr);
    IupSetAttributes(list_, "DROPDOWN=YES,EDITBOX=YES");
    IupSetCallback(list_, "EDIT_CB", asCallback(searchEdited));
    dialog_ = IupDialog(IupVbox(list_, panel.outlineTree, nullptr));
    IupShow(dialog_);
    TokenList tokens;
    const Token* first = tokenize(tokens, kProgram);
    ASSERT_NE(first, nullptr);
    OutlineParser parser;
    setTokens(parser, first, tokenCount(tokens));
    root_ = parse(parser, "colours.bas");
    ASSERT_NE(root_, nullptr);
    ASSERT_TRUE(fillTree(root_));
  }
  void TearDown() override {
    IupDestroy(dialog_);
    outlinePanel().outlineTree = nullptr;  // destroyed with the dialog
    unloadOutlinePanel();
    IupClose();
    destroyTree(root_);
  }
  Ihandle* list_ = nullptr;
  Ihandle* dialog_ = nullptr;
  OutlineNode* root_ = nullptr;
};

TEST_F(OutlineSearch, EditingFillsTheListAsTheDropDownWouldAndChangesNothingElse) {
  SKIP_UNLESS_DRIVER("GTK", "on Windows emptying the list empties the box being typed in");
  Ihandle* tree = outlinePanel().outlineTree;
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {" RE ", {"Red", "Green", "Grey", "redraw"}},
      {"gr", {"Green", "Grey"}},
      {"r", {"Colour", "Red", "Green", "Grey", "redraw", "border"}},
      {"red", {"Red", "redraw"}},
      {"   ", {}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    const int focus = IupGetInt(tree, "VALUE");
    IupDriverType(list_, c.text);
    EXPECT_EQ(itemsOf(list_), c.items) << "'" << c.text << "'";
    EXPECT_STREQ(IupGetAttribute(list_, "VALUE"), c.text) << "the box keeps what was typed";
    EXPECT_EQ(IupGetInt(tree, "VALUE"), focus) << "typing marks no node";
    // The drop-down then lists the same items.
    searchDropdown(list_, 1);
    EXPECT_EQ(itemsOf(list_), c.items) << "'" << c.text << "'";
  }
}

TEST_F(OutlineSearch, ATextThatIsOneOfTheItemsLeavesTheListAlone) {
  SKIP_UNLESS_DRIVER("GTK", "on Windows emptying the list empties the box being typed in");
  IupDriverType(list_, "r");
  const std::vector<std::string> before = itemsOf(list_);
  ASSERT_EQ(before.size(), 6u);
  // A pick writes the item's text into the box, then reports the pick by its position.
  IupDriverType(list_, "Grey");
  EXPECT_EQ(itemsOf(list_), before);
  // Any other text is a new search.
  IupDriverType(list_, "Gre");
  EXPECT_EQ(itemsOf(list_), (std::vector<std::string>{"Green", "Grey"}));
}

}  // namespace
}  // namespace outline
