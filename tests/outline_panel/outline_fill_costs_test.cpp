// What filling the outline costs the real toolkits, as the toolkit stand-in counts it (its
// driver's IupDriverTreeCosts): a press, a group opened, a search hit picked deep down and a
// refresh cost about the same per outline row for a document twice as large, where filling the
// whole tree row by row costs twice as much per row; and nothing is redrawn while rows go in.
#include <gtest/gtest.h>

#include <string>

#include <iup.h>
#include <iup_driver.h>

#include "outline_documents.h"
#include "outline_panel.h"
#include "shown_outline_panel.h"

namespace outline {
namespace {

struct Costs {
  double cacheSteps = 0, siblingSteps = 0, redraws = 0, shownRows = 0, shownRowSteps = 0;
  double rows = 0;  // the outline's rows, to divide by
};

class OutlineFillCosts : public ::testing::Test {
 protected:
  void SetUp() override { shown_.open("big.bas"); }
  void TearDown() override { shown_.close(); }

  static void add(Costs& sum, const IupDriverTreeCosts& c) {
    sum.cacheSteps += double(c.cacheSteps);
    sum.siblingSteps += double(c.siblingSteps);
    sum.redraws += double(c.redraws);
    sum.shownRows += double(c.shownRows);
    sum.shownRowSteps += double(c.shownRowSteps);
  }
  // The counts of one step, with the rows shown after it.
  template <class Step>
  static void measure(Costs& sum, Step step) {
    Ihandle* tree = outlinePanel().outlineTree;
    IupDriverTreeResetCosts(tree);
    step();
    IupDriverTreeCosts c{};
    IupDriverTreeGetCosts(tree, &c);
    add(sum, c);
  }

  // Press, open the middle group, pick the last match of a search, refresh.
  Costs session(std::size_t bytes) {
    int units = 0;
    const std::string text = marlpad::testing::outlineDocument(bytes, &units);
    IupSetAttribute(shown_.editor, "VALUE", text.c_str());
    Ihandle* tree = outlinePanel().outlineTree;
    Costs sum;
    sum.rows = double(units) * marlpad::testing::kOutlineUnitRows;
    measure(sum, [&] { rebuildOutline(shown_.editor); });
    measure(sum, [&] { IupDriverTreeToggle(tree, IupGetInt(tree, "COUNT") / 2 | 1); });
    measure(sum, [&] {
      IupSetAttribute(shown_.list, "VALUE", ("Green" + std::to_string(units - 1)).c_str());
      searchDropdown(shown_.list, 1);
    });
    measure(sum, [&] { rebuildOutline(shown_.editor); });
    IupSetAttribute(shown_.editor, "VALUE", nullptr);
    return sum;
  }
  // The same document's tree added whole and open, row by row, for comparison.
  Costs wholeFill(std::size_t bytes) {
    int units = 0;
    const std::string text = marlpad::testing::outlineDocument(bytes, &units);
    IupSetAttribute(shown_.editor, "VALUE", text.c_str());
    rebuildOutline(shown_.editor);
    Ihandle* tree = outlinePanel().outlineTree;
    IupSetAttribute(tree, "DELNODE", "ALL");
    IupSetAttribute(tree, "ADDBRANCH-1", "big.bas");
    IupSetAttribute(tree, "ADDEXPANDED", "YES");
    Costs sum;
    sum.rows = double(units) * marlpad::testing::kOutlineUnitRows;
    const OutlineNode* root = outlinePanel().heldRoot;
    measure(sum, [&] {
      for (int i = sonCount(root) - 1; i >= 0; --i)
        addNode(sonAt(root, i), 0);
    });
    IupSetAttribute(shown_.editor, "VALUE", nullptr);
    return sum;
  }

  marlpad::testing::ShownOutlinePanel shown_;
};

// Per outline row, a count at twice the size is at most half as much again, give or take one
// step a row: linear growth passes, quadratic growth doubles.
void expectLinear(const char* what, double small, double smallRows, double large,
                  double largeRows) {
  const double perRowSmall = small / smallRows, perRowLarge = large / largeRows;
  EXPECT_LE(perRowLarge, 1.5 * perRowSmall + 1.0)
      << what << ": " << perRowSmall << " a row at " << smallRows << " rows, " << perRowLarge
      << " at " << largeRows;
}

TEST_F(OutlineFillCosts, APressAnOpeningAPickAndARefreshGrowLinearly) {
  const Costs small = session(1u << 20);
  const Costs large = session(2u << 20);
  ASSERT_GT(large.rows, 1.9 * small.rows);
  expectLinear("cache steps", small.cacheSteps, small.rows, large.cacheSteps, large.rows);
  expectLinear("sibling steps", small.siblingSteps, small.rows, large.siblingSteps, large.rows);
  expectLinear("shown rows", small.shownRows, small.rows, large.shownRows, large.rows);
  expectLinear("shown row steps", small.shownRowSteps, small.rows, large.shownRowSteps, large.rows);
  // Redraw is held off around every fill and removal; opening a branch redraws once.
  EXPECT_LE(small.redraws, 4);
  EXPECT_LE(large.redraws, 4);
  // And in absolute terms: a few dozen steps a row.
  EXPECT_LT(large.cacheSteps / large.rows, 50);
  EXPECT_LT(large.siblingSteps / large.rows, 50);
}

TEST_F(OutlineFillCosts, FillingTheWholeTreeRowByRowGrowsQuadratically) {
  // What the counts above guard against: one row's cost grows with the rows before it.
  const Costs small = wholeFill(1u << 19);
  const Costs large = wholeFill(1u << 20);
  EXPECT_GT(large.cacheSteps / large.rows, 1.8 * (small.cacheSteps / small.rows));
  EXPECT_GT(large.shownRowSteps / large.rows, 1.8 * (small.shownRowSteps / small.rows));
}

}  // namespace
}  // namespace outline
