// line_edit_test.cpp: the block-paste line edit and its number rules, as tables of cases.
#include "line_edit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "paste_range.h"

namespace colfill {
namespace {

// UTF-16 text to a printable form for failure messages (non-ASCII as \uXXXX).
std::string show(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) {
    if (unit == u'\r') {
      out += "\\r";
    } else if (unit == u'\n') {
      out += "\\n";
    } else if (unit >= 0x20 && unit < 0x7F) {
      // Space to tilde is copied as it stands. DEL (0x7F) and the control characters other than CR
      // and LF take the escape branch, so an invisible character still shows in a failure message.
      out += static_cast<char>(unit);
    } else {
      // Backslash, u, four hex digits and the final NUL take 7 bytes. A UTF-16 unit is at most
      // FFFF, so four digits are enough; a surrogate pair comes out as two escapes.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
      out += buffer;
    }
  }
  return out;
}

// In each row content followed by lineBreak gives line again, so the split may lose or add
// nothing.
struct SplitCase {
  std::u16string line;
  std::u16string content;
  std::u16string lineBreak;
};

// One break at most is cut off, and from the end: "a\r\r\n" loses its CR LF and keeps the first CR
// as content, while "a\n\r" loses just the CR, because LF CR is not a pair.
TEST(SplitLine, ContentAndBreak) {
  const SplitCase cases[] = {
      {u"xyz\r\n", u"xyz", u"\r\n"},
      {u"xyz\n", u"xyz", u"\n"},
      {u"xyz", u"xyz", u""},
      {u"\r\n", u"", u"\r\n"},
      {u"\n", u"", u"\n"},
      {u"", u"", u""},
      // A lone CR ends a line too (old Macintosh files), as the editor shows it.
      {u"ab\r", u"ab", u"\r"},
      {u"\r", u"", u"\r"},
      {u"a\r\r\n", u"a\r", u"\r\n"},
      {u"a\n\r", u"a\n", u"\r"},
  };
  for (const SplitCase& c : cases) {
    LineParts parts = splitLine(c.line);
    EXPECT_EQ(parts.content, c.content) << show(c.line);
    EXPECT_EQ(parts.lineBreak, c.lineBreak) << show(c.line);
  }
}

// The first argument is the column box, the second the space fill. The fill has an effect only
// when the column box is on too, so the two boxes give three rules, not four.
TEST(ShortLineRule, FromCheckBoxes) {
  EXPECT_EQ(shortLineRule(false, false), ShortLineRule::appendAtEnd);
  EXPECT_EQ(shortLineRule(false, true), ShortLineRule::appendAtEnd);
  EXPECT_EQ(shortLineRule(true, false), ShortLineRule::leaveUnchanged);
  EXPECT_EQ(shortLineRule(true, true), ShortLineRule::fillWithSpaces);
}

// The two box settings go through shortLineRule, so these rows cover the path from check boxes to
// edited line. The text in what names the row when it fails.
struct InsertCase {
  const char* what;
  std::u16string line;
  std::int32_t column;
  bool columnBox;
  bool spaceFill;
  std::optional<std::u16string> expected;  // nullopt: line left unchanged
};

// The insert is "ab" throughout, as in the system's own examples.
TEST(InsertAtColumn, Cases) {
  // Columns count UTF-16 units of the content, without the break. With "xyz" and column 5 the line
  // is 2 units short: the plain rule inserts at 3, the column box alone gives nullopt, and box
  // plus fill puts 2 spaces before the insert. In a U+1F600 b the pair takes units 1 and 2, so
  // column 2 would cut it in half and the insert moves back to 1.
  const InsertCase cases[] = {
      {"column 0", u"xyz\r\n", 0, false, false, u"abxyz\r\n"},
      {"column 0, column box", u"xyz\r\n", 0, true, false, u"abxyz\r\n"},
      {"column 2", u"xyz\r\n", 2, false, false, u"xyabz\r\n"},
      {"column 2, column box", u"xyz\r\n", 2, true, false, u"xyabz\r\n"},
      {"column 3", u"xyz\r\n", 3, false, false, u"xyzab\r\n"},
      {"column 3, column box", u"xyz\r\n", 3, true, false, u"xyzab\r\n"},
      {"column 5", u"xyz\r\n", 5, false, false, u"xyzab\r\n"},
      {"column 5, space fill alone", u"xyz\r\n", 5, false, true, u"xyzab\r\n"},
      {"column 5, column box", u"xyz\r\n", 5, true, false, std::nullopt},
      {"column 5, column box and fill", u"xyz\r\n", 5, true, true, u"xyz  ab\r\n"},
      {"LF break", u"xyz\n", 2, false, false, u"xyabz\n"},
      {"LF break, fill", u"xyz\n", 5, true, true, u"xyz  ab\n"},
      {"empty line, column 0", u"\r\n", 0, false, false, u"ab\r\n"},
      {"empty line, column 7", u"\r\n", 7, false, false, u"ab\r\n"},
      {"empty line, column box", u"\r\n", 2, true, false, std::nullopt},
      {"empty line, column box, column 0", u"\r\n", 0, true, false, u"ab\r\n"},
      {"empty line, fill to 2", u"\r\n", 2, true, true, u"  ab\r\n"},
      {"last line, column 2", u"xyz", 2, false, false, u"xyabz"},
      {"last line, column 5", u"xyz", 5, false, false, u"xyzab"},
      {"last line, fill", u"xyz", 5, true, true, u"xyz  ab"},
      {"empty last line", u"", 3, false, false, u"ab"},
      {"empty last line, fill", u"", 3, true, true, u"   ab"},
      {"empty last line, column box", u"", 3, true, false, std::nullopt},
      {"non-ASCII counts as one column", u"\u00E9z", 1, false, false, u"\u00E9abz"},
      {"a lone CR is the line end", u"x\r", 2, false, false, u"xab\r"},
      {"a lone CR is the line end, column 1", u"x\r", 1, false, false, u"xab\r"},
      {"a lone CR line filled with spaces", u"x\r", 3, true, true, u"x  ab\r"},
      {"a lone CR line too short is skipped", u"x\r", 3, true, false, std::nullopt},
      {"between surrogates: before the character", u"a\U0001F600b\n", 2, false, false,
       u"aab\U0001F600b\n"},
      {"before a surrogate pair", u"a\U0001F600b\n", 1, false, false, u"aab\U0001F600b\n"},
      {"after a surrogate pair", u"a\U0001F600b\n", 3, false, false, u"a\U0001F600abb\n"},
      {"a pair counts as two columns for the fill", u"\U0001F600\n", 3, true, true,
       u"\U0001F600 ab\n"},
      {"lone high surrogate at the end", u"a\xD83D", 1, false, false, u"aab\xD83D"},
      {"negative column is column 0", u"xyz\n", -4, true, false, u"abxyz\n"},
      {"column beyond the field maximum", u"xyz\n", 1'000'000, false, false, u"xyzab\n"},
  };
  for (const InsertCase& c : cases) {
    // The column goes in unclamped, so insertAtColumn itself has to cope with -4 and 1'000'000.
    std::optional<std::u16string> got =
        insertAtColumn(c.line, u"ab", c.column, shortLineRule(c.columnBox, c.spaceFill));
    // Once both sides agree on having a value, a filled got means expected can be dereferenced as
    // well. A mismatch ends the whole test here, and later rows do not run.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(*got, *c.expected) << c.what << ": got " << show(*got);
    }
  }
}

// The empty line is short by the whole column, so the largest 32-bit column would ask for about
// two billion spaces. The fill has to stop at kColumnMax.
TEST(InsertAtColumn, FillIsBoundedByTheFieldMaximum) {
  std::optional<std::u16string> got = insertAtColumn(
      u"\n", u"ab", std::numeric_limits<std::int32_t>::max(), ShortLineRule::fillWithSpaces);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, std::u16string(kColumnMax, u' ') + u"ab\n");
}

// An empty insert still returns a line, equal to the old one. It is not reported as nullopt, which
// stands for a line skipped by the rule.
TEST(InsertAtColumn, EmptyInsertKeepsTheLine) {
  EXPECT_EQ(insertAtColumn(u"xyz\r\n", u"", 2, ShortLineRule::appendAtEnd), u"xyz\r\n");
}

struct NumberCase {
  const char* text;
  std::int32_t expected;
};

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Reading stops at the first
// character that does not fit ("12abc" gives 12), text without digits gives 0, and values outside
// 32 bits stick at the nearer limit.
TEST(ReadFieldNumber, Cases) {
  const NumberCase cases[] = {
      {"", 0},
      {"0", 0},
      {"5", 5},
      {"  12", 12},
      {"+7", 7},
      {"-3", -3},
      {"2.4", 2},
      {"2.5", 3},
      {"2.6", 3},
      {"-2.5", -3},
      {".6", 1},
      {"12abc", 12},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
      {"4294967297", 2147483647},  // would wrap to 1 in 32 bits
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(readFieldNumber(c.text), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(readFieldNumber(nullptr), 0);
  // 400 nines are beyond even the range of a double (about 1.8e308), so the limit must hold for a
  // value that turns into infinity on the way.
  EXPECT_EQ(readFieldNumber(std::string(400, '9').c_str()), 2147483647);
}

// Both ends belong to the range: 2000 stays, 2001 comes down to it.
TEST(ClampColumn, Cases) {
  EXPECT_EQ(clampColumn(-1), 0);
  EXPECT_EQ(clampColumn(std::numeric_limits<std::int32_t>::min()), 0);
  EXPECT_EQ(clampColumn(0), 0);
  EXPECT_EQ(clampColumn(1999), 1999);
  EXPECT_EQ(clampColumn(2000), 2000);
  EXPECT_EQ(clampColumn(2001), 2000);
  EXPECT_EQ(clampColumn(std::numeric_limits<std::int32_t>::max()), 2000);
}

// The input counts lines from 1 and the expected result from 0; both ranges include their last
// line.
struct RangeCase {
  std::int32_t first, last, lineCount;
  std::int32_t expectedFirst, expectedLast;
};

// The first line is settled before the last, which may not lie below it. With 4 to 2 of 5 lines,
// first becomes index 3, last would be index 1 and is raised to 3, leaving one line.
TEST(ClampLineRange, Cases) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Subtracting 1 from this value overflows a signed integer, which is undefined, so the lower
  // limit has to be applied before the step from 1-based to 0-based.
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const RangeCase cases[] = {
      {1, 3, 5, 0, 2},        // dialog lines count from 1
      {0, 3, 5, 0, 2},        // first line 0 means the first line, as 1 does
      {-7, 3, 5, 0, 2},       // negative means the first line
      {kMin, kMin, 5, 0, 0},  // no overflow when counting down
      {2, 9, 5, 1, 4},        // last beyond the document: its last line
      {4, 2, 5, 3, 3},        // last before first: raised to first
      {9, 12, 5, 4, 4},       // both beyond: the last line
      {kMax, kMax, 5, 4, 4},  //
      {1, 1, 1, 0, 0},        // one line
      {0, 0, 1, 0, 0},        //
      {-1, -1, 1, 0, 0},      //
      {3, 0, 5, 2, 2},        // last 0 is below the first
  };
  for (const RangeCase& c : cases) {
    std::optional<LineRange> got = clampLineRange(c.first, c.last, c.lineCount);
    ASSERT_TRUE(got.has_value()) << c.first << "," << c.last << " of " << c.lineCount;
    EXPECT_EQ(got->first, c.expectedFirst) << c.first << "," << c.last << " of " << c.lineCount;
    EXPECT_EQ(got->last, c.expectedLast) << c.first << "," << c.last << " of " << c.lineCount;
  }
  // Without lines there is no valid index to clamp to, so the result is empty instead of 0 to 0.
  EXPECT_FALSE(clampLineRange(1, 1, 0).has_value());
  EXPECT_FALSE(clampLineRange(1, 1, -3).has_value());
}

// The text stays within 1 and 999999999, nine digits at most: a count of 0 reads "1", and one past
// the upper limit reads as the limit.
TEST(LineCountText, Cases) {
  EXPECT_EQ(lineCountText(1), "1");
  EXPECT_EQ(lineCountText(42), "42");
  EXPECT_EQ(lineCountText(999'999'999), "999999999");
  EXPECT_EQ(lineCountText(1'000'000'000), "999999999");
  EXPECT_EQ(lineCountText(0), "1");
}

}  // namespace
}  // namespace colfill
