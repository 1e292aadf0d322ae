// hardcopy_settings_test.cpp: the stored-text to editor-value rules and the printer image.
#include "hardcopy_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hardcopy_icon.h"

namespace hardcopy {
namespace {

const PrintSetting& settingOf(const std::string& key) {
  for (const PrintSetting& setting : kPrintSettings) {
    if (setting.key == key) return setting;
  }
  ADD_FAILURE() << "no setting " << key;
  return kPrintSettings[0];
}

// What the rows drive: the dialog finds each field by its element name and OK stores it under
// its key, so neither may repeat; a row's shown default must give the editor a value, so that a
// fresh configuration prints with every setting applied.
TEST(PrintSettings, RowsAreDistinctAndTheirDefaultsPrint) {
  std::set<std::string> keys;
  std::set<std::string> names;
  std::set<std::string> captions;
  std::set<std::string> attributes;
  for (const PrintSetting& setting : kPrintSettings) {
    EXPECT_TRUE(keys.insert(setting.key).second) << setting.key;
    EXPECT_TRUE(names.insert(setting.elementName).second) << setting.key;
    EXPECT_TRUE(captions.insert(setting.labelCaptionKey).second) << setting.key;
    EXPECT_TRUE(attributes.insert(setting.editorAttribute).second) << setting.key;
    EXPECT_EQ(setting.kind == FieldKind::list, !setting.choices.empty()) << setting.key;
    EXPECT_TRUE(editorValue(setting, "").has_value()) << setting.key << ": default unused";
  }
}

// The keys OK stores in group "Print", in row order, are the spellings that settings files hold
// (and that an older file is read by): written out here, apart from the table.
TEST(PrintSettings, StoredKeysAreTheSettingsFilesSpellings) {
  const std::vector<std::string> stored = {"ml", "mr", "mt", "mb", "u", "ww", "c", "mg"};
  std::vector<std::string> keys;
  for (const PrintSetting& setting : kPrintSettings)
    keys.push_back(setting.key);
  EXPECT_EQ(keys, stored);
}

// Every row's label is created exactly once (the dialog fills labels[] from this order: a row
// missed would leave a null in the grid, a row twice would leak a label), in the key order of
// their own.
TEST(PrintSettings, EveryLabelIsCreatedOnceInKeyOrderOfTheirOwn) {
  std::set<int> rows;
  std::vector<std::string> order;
  for (int index : kLabelCreationOrder) {
    ASSERT_GE(index, 0);
    ASSERT_LT(static_cast<std::size_t>(index), kPrintSettings.size());
    EXPECT_TRUE(rows.insert(index).second) << "row " << index << " twice";
    order.push_back(kPrintSettings[index].key);
  }
  EXPECT_EQ(rows.size(), kPrintSettings.size());
  EXPECT_EQ(order, (std::vector<std::string>{"ml", "mr", "mt", "mb", "u", "mg", "c", "ww"}));
}

struct ShownCase {
  const char* key;
  const char* stored;
  const char* shown;
};

TEST(ShownValue, DefaultsForAbsentOrEmpty) {
  const ShownCase cases[] = {
      {"ml", nullptr, "0"}, {"mr", "", "0"},      {"mt", nullptr, "0"}, {"mb", nullptr, "0"},
      {"u", nullptr, "2"},  {"ww", nullptr, "2"}, {"c", nullptr, "1"},  {"mg", nullptr, "0"},
      {"u", "", "2"},       {"ml", "1.5", "1.5"}, {"u", "5", "5"},      {"mg", "-3", "-3"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(shownValue(settingOf(c.key), c.stored), c.shown)
        << c.key << "=" << (c.stored ? c.stored : "(absent)");
  }
}

struct EditorCase {
  const char* key;
  const char* stored;
  std::optional<std::string> expected;
};

TEST(EditorValue, Cases) {
  const EditorCase cases[] = {
      // never stored: untouched
      {"ml", nullptr, std::nullopt},
      {"u", nullptr, std::nullopt},
      {"mg", nullptr, std::nullopt},
      // margins pass unchanged, even when the editor cannot read them
      {"ml", "12", "12"},
      {"mr", "0.5", "0.5"},
      {"mt", "abc", "abc"},
      {"mb", "-1", "-1"},
      // stored empty: what the dialog showed
      {"ml", "", "0"},
      {"u", "", "INCH"},
      {"ww", "", "WORD"},
      {"c", "", "NORMAL"},
      {"mg", "", "0"},
      // list indexes
      {"u", "1", "PIXELS"},
      {"u", "2", "INCH"},
      {"u", "3", "CM"},
      {"u", "5", std::nullopt},
      {"u", "0", std::nullopt},
      {"u", "03", std::nullopt},
      {"u", "3 ", std::nullopt},
      {"ww", "1", "NONE"},
      {"ww", "2", "WORD"},
      {"ww", "3", std::nullopt},
      {"c", "1", "NORMAL"},
      {"c", "2", "INVERTLIGHT"},
      {"c", "3", "BLACKONWHITE"},
      {"c", "4", "COLORONWHITE"},
      {"c", "5", std::nullopt},
      // magnification within -10..10
      {"mg", "0", "0"},
      {"mg", "7", "7"},
      {"mg", "-10", "-10"},
      {"mg", "10", "10"},
      {"mg", "11", "10"},
      {"mg", "500", "10"},
      {"mg", "-500", "-10"},
      {"mg", "99999999999999999999", "10"},
      {"mg", "abc", "0"},
      {"mg", " 4", "4"},
      {"mg", "3.7", "3"},
  };
  for (const EditorCase& c : cases) {
    std::optional<std::string> got = editorValue(settingOf(c.key), c.stored);
    const std::string row = std::string(c.key) + "=" + (c.stored ? c.stored : "(absent)");
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << row;
    if (got) {
      EXPECT_EQ(*got, *c.expected) << row;
    }
  }
}

// The pixel at (row, column) as r, g, b, a.
struct Pixel {
  int red, green, blue, alpha;
};
Pixel pixelAt(int row, int column) {
  const unsigned char* p = &printIconPixels()[(row * kPrintIconSize + column) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(PrintIcon, DrawsAPrinter) {
  for (int column = 0; column < kPrintIconSize; ++column) {
    EXPECT_EQ(pixelAt(0, column).alpha, 0) << "top row, column " << column;
    EXPECT_EQ(pixelAt(15, column).alpha, 0) << "bottom row, column " << column;
    for (int row = 5; row <= 12; ++row) {
      EXPECT_GT(pixelAt(row, column).alpha, 0) << "body, row " << row << " column " << column;
    }
  }
  // The sheet above the body, white inside its faint border.
  for (int row = 2; row <= 4; ++row) {
    for (int column = 4; column <= 11; ++column) {
      Pixel p = pixelAt(row, column);
      EXPECT_EQ(p.red, 250);
      EXPECT_EQ(p.alpha, 255);
    }
    EXPECT_LT(pixelAt(row, 3).alpha, 128) << "border of the sheet, row " << row;
    EXPECT_EQ(pixelAt(row, 1).alpha, 0) << "beside the sheet, row " << row;
  }
  // Slate body and the 2 x 2 light.
  Pixel body = pixelAt(6, 5);
  EXPECT_EQ(body.red, 76);
  EXPECT_EQ(body.green, 82);
  EXPECT_EQ(body.blue, 99);
  for (int row : {7, 8}) {
    for (int column : {12, 13}) {
      Pixel light = pixelAt(row, column);
      EXPECT_NEAR(light.red, 96, 8);
      EXPECT_NEAR(light.green, 117, 8);
      EXPECT_NEAR(light.blue, 148, 8);
    }
  }
  EXPECT_LT(pixelAt(6, 0).alpha, 255) << "outline is partly transparent";
  EXPECT_LT(pixelAt(10, 6).red, body.red) << "paper slot is dark";
  EXPECT_GT(pixelAt(11, 6).red, 240) << "printed sheet below the slot";
  EXPECT_GT(pixelAt(13, 6).blue, pixelAt(13, 6).red) << "pale blue line of text";
}

}  // namespace
}  // namespace hardcopy
