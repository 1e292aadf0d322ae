// The editor document against a plain string model: random inserts and deletes (line ends of
// every kind included), line index lookups, and grouped undo and redo that must restore the
// exact bytes of every earlier state.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "iup_sci_document.h"

namespace {

// Line starts of s, computed the slow way: after LF, after CR not followed by LF.
std::vector<size_t> modelLines(const std::string& s) {
  // Starting with 0 gives an empty text one line. In "a\r\nb" the CR at 1 is skipped because an LF
  // follows and the LF at 2 adds 3, so the starts are {0, 3}. A text that ends in a line end gets
  // a last, empty line starting at its size.
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')))
      starts.push_back(i + 1);
  return starts;
}

// A failed ASSERT leaves just this helper; the calling test runs on.
void checkLines(const iSciDocument& d, const std::string& model) {
  std::vector<size_t> starts = modelLines(model);
  ASSERT_EQ(d.lineCount(), int(starts.size()));
  for (size_t l = 0; l < starts.size(); ++l) {
    ASSERT_EQ(d.lineStart(int(l)), starts[l]) << "line " << l;
    size_t next = l + 1 < starts.size() ? starts[l + 1] : model.size();
    ASSERT_EQ(d.lineEndWithEol(int(l)), next) << "line " << l;
  }
  // Below 37 bytes the step is 1, so each position is tried, the end included. Larger texts are
  // sampled: 100 bytes give a step of 3.
  for (size_t p = 0; p <= model.size(); p += 1 + model.size() / 37) {
    int expected = int(std::upper_bound(starts.begin(), starts.end(), p) - starts.begin()) - 1;
    ASSERT_EQ(d.lineOf(p), expected) << "pos " << p;
  }
}

std::string randomText(std::mt19937& rng, size_t maxLen) {
  static const char alphabet[] = "ab\r\n\n\t ";
  // Both bounds are inclusive. The array has 7 characters and a NUL, so sizeof less 2 is 6, the
  // last real index.
  std::uniform_int_distribution<size_t> len(0, maxLen), ch(0, sizeof alphabet - 2);
  std::string s(len(rng), ' ');
  for (char& c : s)
    c = alphabet[ch(rng)];
  return s;
}

TEST(SciDocument, RandomEditsMatchTheModel) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    iSciDocument d;
    std::string model;
    for (int step = 0; step < 300; ++step) {
      // The position may equal the length, so edits at the very end are tried too. Inserted texts
      // and erased ranges may also be empty, which must change nothing.
      std::uniform_int_distribution<size_t> posDist(0, model.size());
      size_t pos = posDist(rng);
      if (rng() % 3 != 0 || model.empty()) {
        std::string s = randomText(rng, 12);
        d.insert(pos, s);
        model.insert(pos, s);
      } else {
        std::uniform_int_distribution<size_t> lenDist(0, model.size() - pos);
        size_t len = lenDist(rng);
        d.erase(pos, len);
        model.erase(pos, len);
      }
      ASSERT_EQ(d.length(), model.size()) << "seed " << seed << " step " << step;
      ASSERT_EQ(d.all(), model) << "seed " << seed << " step " << step;
      checkLines(d, model);
      if (!model.empty()) {
        std::uniform_int_distribution<size_t> a(0, model.size() - 1);
        size_t p = a(rng);
        ASSERT_EQ(d.at(p), model[p]);
        size_t n = std::min<size_t>(5, model.size() - p);
        ASSERT_EQ(d.text(p, n), model.substr(p, n));
      }
    }
  }
}

// Applies one undo or redo step the way the control does (reading the bytes of a delete first).
bool step(iSciDocument& d, bool undo) {
  auto actions = undo ? d.takeUndo() : d.takeRedo();
  if (actions.empty()) return false;
  for (auto& a : actions) {
    // The bytes must be read just before this action is applied: earlier actions of the same group
    // have already shifted the text, and afterwards they are gone. Without them the opposite step
    // could not put them back.
    if (!a.insert) a.text = d.text(a.pos, a.len);
    d.apply(a);
  }
  // The same list goes to the other stack, so the next call in the other direction can reverse it.
  undo ? d.pushRedo(std::move(actions)) : d.pushUndo(std::move(actions));
  return true;
}

TEST(SciDocument, UndoAndRedoRestoreEveryState) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    std::mt19937 rng(seed);
    iSciDocument d;
    // states[i] is the text after i undo steps' worth of edits, with the empty document at 0. A
    // group of up to four edits adds one state, just as it must add one step.
    std::vector<std::string> states{""};
    std::string model;
    for (int s = 0; s < 40; ++s) {
      bool grouped = rng() % 2;
      if (grouped) d.beginGroup();
      int edits = grouped ? 1 + int(rng() % 4) : 1;
      for (int e = 0; e < edits; ++e) {
        std::uniform_int_distribution<size_t> posDist(0, model.size());
        size_t pos = posDist(rng);
        if (rng() % 2 || model.empty()) {
          std::string t = randomText(rng, 8);
          // An empty insert could leave a state without an undo step, and the two counts would
          // drift apart.
          if (t.empty()) t = "x";
          d.insert(pos, t);
          model.insert(pos, t);
        } else {
          size_t len = std::min<size_t>(1 + rng() % 5, model.size() - pos);
          // The position was the end of the text, so there is nothing to delete; a real edit is
          // made instead.
          if (len == 0) {
            d.insert(pos, "y");
            model.insert(pos, "y");
          } else {
            d.erase(pos, len);
            model.erase(pos, len);
          }
        }
      }
      if (grouped) d.endGroup();
      states.push_back(model);
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(step(d, true));
      ASSERT_EQ(d.all(), states[i - 1]) << "seed " << seed << " undo to " << i - 1;
      checkLines(d, states[i - 1]);
    }
    EXPECT_FALSE(d.canUndo());
    for (size_t i = 1; i < states.size(); ++i) {
      ASSERT_TRUE(step(d, false));
      ASSERT_EQ(d.all(), states[i]) << "seed " << seed << " redo to " << i;
    }
    EXPECT_FALSE(d.canRedo());
  }
}

TEST(SciDocument, NewEditAfterUndoDropsRedo) {
  iSciDocument d;
  d.insert(0, "abc");
  d.insert(3, "def");
  step(d, true);
  EXPECT_TRUE(d.canRedo());
  d.insert(0, "x");
  EXPECT_FALSE(d.canRedo());
  EXPECT_EQ(d.all(), "xabc");
}

TEST(SciDocument, SavePoint) {
  iSciDocument d;
  EXPECT_FALSE(d.modified());
  d.insert(0, "a");
  EXPECT_TRUE(d.modified());
  d.setSavePoint();
  EXPECT_FALSE(d.modified());
  d.insert(1, "b");
  EXPECT_TRUE(d.modified());
  step(d, true);
  EXPECT_FALSE(d.modified());
  step(d, true);
  EXPECT_TRUE(d.modified());
  d.insert(0, "z");  // the saved state cannot come back by redo any more
  EXPECT_TRUE(d.modified());
  // This takes back the "z" and leaves an empty text, which still differs from the saved "a".
  step(d, true);
  EXPECT_TRUE(d.modified());
}

TEST(SciDocument, EmptyDocumentHasOneLine) {
  iSciDocument d;
  EXPECT_EQ(d.lineCount(), 1);
  EXPECT_EQ(d.lineStart(0), 0u);
  EXPECT_EQ(d.lineEndNoEol(0), 0u);
  d.insert(0, "ab\r\n");
  // The line end takes two bytes, CR and LF, and neither counts here; the second line is the empty
  // one after them.
  EXPECT_EQ(d.lineEndNoEol(0), 2u);
  EXPECT_EQ(d.lineCount(), 2);
  d.erase(0, 4);
  EXPECT_EQ(d.lineCount(), 1);
}

}  // namespace
