// The gap vector of the tree and of the editor's line starts against std::vector on seeded
// random inserts (single and ranges, some longer than the gap) and erases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "iup_gap_vector.h"

namespace {

// Applies the same seeded edits to a gap vector and to a std::vector model, then compares size and
// contents after each step, so a failure names the seed and step that first broke the match. One
// test uses single string inserts and finishes with a walk by iterator, the next inserts whole
// ranges of numbers, and the last replaces the contents by assign and goes on editing.
TEST(GapVector, RandomEditsMatchStdVector) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    iGapVector<std::string> gap;
    std::vector<std::string> model;
    for (int step = 0; step < 500; ++step) {
      // Step 0 inserts because the model is empty, and an emptied model inserts again, which keeps
      // the erase branch from taking a remainder by zero.
      if (rng() % 3 != 0 || model.empty()) {
        size_t at = rng() % (model.size() + 1);
        std::string v = std::to_string(step);
        gap.insert(at, v);
        model.insert(model.begin() + std::ptrdiff_t(at), v);
      } else {
        size_t a = rng() % model.size();
        // The end may equal a or the size, so empty erases and erases up to the end both occur.
        size_t b = a + rng() % (model.size() - a + 1);
        gap.erase(a, b);
        model.erase(model.begin() + std::ptrdiff_t(a), model.begin() + std::ptrdiff_t(b));
      }
      ASSERT_EQ(gap.size(), model.size()) << "seed " << seed << " step " << step;
      for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(gap[i], model[i]) << "seed " << seed << " step " << step << " at " << i;
    }
    size_t n = 0;
    for (std::string& s : gap)
      EXPECT_EQ(s, model[n++]);
    EXPECT_EQ(n, model.size());
  }
}

TEST(GapVector, RandomRangeEditsMatchStdVector) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    iGapVector<size_t> gap{std::vector<size_t>{0}};
    std::vector<size_t> model{0};
    for (size_t step = 0; step < 400; ++step) {
      const unsigned what = rng() % 4;
      if (what < 2 || model.empty()) {
        size_t at = rng() % (model.size() + 1);
        std::vector<size_t> run(rng() % (what == 0 ? 3 : 200));  // sometimes past the gap
        // Runs stay below 1000 elements, so values of different steps never collide: step 3 writes
        // 3000, 3001 and so on.
        for (size_t i = 0; i < run.size(); ++i)
          run[i] = step * 1000 + i;
        gap.insert(at, run.begin(), run.end());
        model.insert(model.begin() + std::ptrdiff_t(at), run.begin(), run.end());
      } else {
        size_t a = rng() % model.size();
        size_t b = a + rng() % (std::min<size_t>(model.size() - a, 50) + 1);
        gap.erase(a, b);
        model.erase(model.begin() + std::ptrdiff_t(a), model.begin() + std::ptrdiff_t(b));
      }
      ASSERT_EQ(gap.size(), model.size()) << "seed " << seed << " step " << step;
      for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(gap[i], model[i]) << "seed " << seed << " step " << step << " at " << i;
    }
  }
}

TEST(GapVector, AssignReplacesEverything) {
  iGapVector<int> gap;
  gap.insert(0, 1);
  gap.insert(0, 2);
  gap.assign({7, 8, 9});
  ASSERT_EQ(gap.size(), 3u);
  EXPECT_EQ(gap[0], 7);
  EXPECT_EQ(gap[2], 9);
  // The contents are now 7, 5, 8, 9, which is why 8 is expected at index 2 and the erase below
  // ends at 4.
  gap.insert(1, 5);
  EXPECT_EQ(gap[1], 5);
  EXPECT_EQ(gap[2], 8);
  gap.erase(0, 4);
  EXPECT_TRUE(gap.empty());
}

}  // namespace
