// Tests of the rules that put a declaration tree into the tree view a level at a time: which
// nodes have rows, group sizes and titles, when an outline is shown whole, the way down to a
// node and the walk in the view's order, on trees 100,000 levels deep and wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline_levels.h"
#include "outline_parser.h"

namespace outline {
namespace {

OutlineNode* parseText(const std::string& text) {
  TokenList tokens;
  OutlineParser parser;
  setText(parser, tokens, text);
  return parse(parser, "levels.bas");
}

std::string repeated(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += line;
  return out;
}

TEST(OutlineLevels, GroupSizes) {
  struct Case {
    std::int64_t rows, size;
  };
  for (const Case& c : std::vector<Case>{{0, 1},
                                         {1, 1},
                                         {1000, 1},
                                         {1001, 1000},
                                         {85000, 1000},
                                         {1000000, 1000},
                                         {1000001, 1000000}}) {
    EXPECT_EQ(groupSize(c.rows), c.size) << c.rows;
  }
  EXPECT_EQ(groupTitle(1001, 2000), "1001-2000");
}

TEST(OutlineLevels, RowsAndSonRows) {
  OutlineNode* root = parseText(
      "#include \"a.bi\"\n"                // no row
      "sub onlyParams(byval a as long)\n"  // a branch whose sons have no rows
      "end sub\n"
      "dim shared x as long\n"
      "namespace Empty\nend namespace\n");  // no sons, no leaf title: no row
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(sonCount(root), 4);
  EXPECT_EQ(sonRows(*root, 0, sonCount(root)), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(sonRows(*root, 2, 3), (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(hasRow(*sonAt(root, 1)));
  EXPECT_FALSE(hasSonRows(*sonAt(root, 1)));
  EXPECT_FALSE(hasRow(*sonAt(root, 3)));
  destroyTree(root);
}

TEST(OutlineLevels, ShownWholeUpToTheRowAndWidthLimits) {
  struct Case {
    std::string text;
    bool whole;
  };
  const std::vector<Case> cases = {
      {repeated("dim shared v as long\n", kLevelWidth), true},
      {repeated("dim shared v as long\n", kLevelWidth + 1), false},  // too wide
      {"type T\n" + repeated("  f as long\n", kLevelWidth + 1) + "end type\n", false},
      {repeated("type T\n" + repeated("  f as long\n", 9) + "end type\n", 200), true},  // 2000
      {repeated("type T\n" + repeated("  f as long\n", 9) + "end type\n", 201), false},
  };
  for (const Case& c : cases) {
    OutlineNode* root = parseText(c.text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(showsWhole(*root), c.whole) << c.text.substr(0, 40);
    destroyTree(root);
  }
}

TEST(OutlineLevels, PathAndWalkOnVeryDeepAndWideTrees) {
  OutlineNode* deep = parseText(repeated("scope\n", 100000));
  ASSERT_NE(deep, nullptr);
  const OutlineNode* innermost = deep;
  while (sonCount(innermost) > 0)
    innermost = sonAt(innermost, 0);
  const std::vector<const OutlineNode*> path = pathTo(*deep, innermost);
  ASSERT_EQ(path.size(), 100000u);
  EXPECT_EQ(path.front(), sonAt(deep, 0));
  EXPECT_EQ(path.back(), innermost);
  int rows = 0;
  forEachRow(*deep, [&](const OutlineNode&) { return ++rows, true; });
  EXPECT_EQ(rows, 99999) << "the innermost scope has no sons and no row";
  EXPECT_TRUE(pathTo(*deep, deep).empty()) << "the root is not below itself";
  EXPECT_TRUE(pathTo(*deep, nullptr).empty());

  OutlineNode* wide = parseText(repeated("dim shared v as long\n", 100000));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(pathTo(*wide, sonAt(wide, 99999)),
            (std::vector<const OutlineNode*>{sonAt(wide, 99999)}));
  EXPECT_TRUE(pathTo(*wide, innermost).empty()) << "a node of another tree";
  // The walk stops when asked to.
  rows = 0;
  forEachRow(*wide, [&](const OutlineNode&) { return ++rows < 10; });
  EXPECT_EQ(rows, 10);
  destroyTree(deep);
  destroyTree(wide);
}

}  // namespace
}  // namespace outline
