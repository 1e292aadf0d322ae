// Tests of the icon registration through the toolkit stand-in: every icon is an image handle of
// 16 by 16 with its eight palette entries, and every name the title and image rules give is
// registered.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include <iup.h>

#include "outline_icons.h"
#include "outline_titles.h"

namespace outline {
namespace {

class OutlineIconRegistration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    IupOpen(nullptr, nullptr);
    registerOutlineIcons();
  }
  static void TearDownTestSuite() { IupClose(); }
};

TEST_F(OutlineIconRegistration, EveryIconIsAnImageWithItsPalette) {
  for (const OutlineIcon& icon : kOutlineIcons) {
    Ihandle* image = IupGetHandle(icon.name);
    ASSERT_NE(image, nullptr) << icon.name;
    EXPECT_STREQ(IupGetClassName(image), "image") << icon.name;
    EXPECT_EQ(IupGetInt(image, "WIDTH"), 16) << icon.name;
    EXPECT_EQ(IupGetInt(image, "HEIGHT"), 16) << icon.name;
    for (int entry = 0; entry < 8; ++entry) {
      const char* value = IupGetAttribute(image, std::to_string(entry).c_str());
      ASSERT_NE(value, nullptr) << icon.name << " entry " << entry;
      EXPECT_STREQ(value, icon.palette[entry]) << icon.name << " entry " << entry;
    }
  }
}

TEST_F(OutlineIconRegistration, EveryNameTheRulesGiveIsRegistered) {
  using K = NodeKind;
  int checked = 0;
  for (int bit = -1; bit < 24; ++bit) {
    for (std::uint32_t define : {0u, kindBits(K::DefineFlag)}) {
      for (const char* prot : {"", "public", "private", "protected", "shared"}) {
        for (const char* name : {"", "x", "buf(0 to 9)"}) {
          for (const char* type : {"", "(a)", "long", "long(a)"}) {
            NodeKind kind = static_cast<NodeKind>((bit < 0 ? 0u : (1u << bit)) | define);
            OutlineNode* node = newNode(name, kind, prot, type, "", 0, 0);
            node->sonCount = 1;  // shown as a branch; no son is read
            for (const std::string& image : {nodeImage(*node).image, listImageName(*node)}) {
              if (image.empty()) continue;
              EXPECT_NE(IupGetHandle(image.c_str()), nullptr) << image;
              ++checked;
            }
            destroyTree(node);
          }
        }
      }
    }
  }
  for (int mode = 0; mode < kDetailModeCount; ++mode) {
    EXPECT_NE(IupGetHandle(detailButtonImage(mode)), nullptr) << mode;
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace outline
