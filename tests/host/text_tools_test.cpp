// text_tools_test.cpp: the pure text work of the host procedures, from tables of cases.
#include "text_tools.h"

#include <string>

#include <gtest/gtest.h>

#include "text_tools_cases.h"

namespace {

using marlpad::convertEncoding;
using marlpad::expandedPosition;
using marlpad::expandTabs;
using marlpad::foldLowerUtf8;
using marlpad::isUsablePath;

TEST(FoldLowerUtf8, FoldsEveryLetterItKnowsAndKeepsTheRest) {
  for (const text_cases::Fold& c : text_cases::kFolds)
    EXPECT_EQ(foldLowerUtf8(c.in), c.out) << c.in;
}

// The sample includes letters whose folding changes their byte length or that have a second lower
// form, as sigma does.
TEST(FoldLowerUtf8, IsIdempotent) {
  const std::string text = "Ärger ÜBER Σίσυφος and İstanbul";
  const std::string once = foldLowerUtf8(text);
  EXPECT_EQ(foldLowerUtf8(once), once);
}

TEST(ExpandTabs, FillsToTheNextTabStop) {
  struct Case {
    const char* in;
    int width;
    const char* out;
  };
  const Case cases[] = {
      {"", 4, ""},
      {"no tabs", 4, "no tabs"},
      {"\tx", 4, "    x"},
      {"a\tb", 4, "a   b"},
      {"abc\td", 4, "abc d"},
      {"abcd\te", 4, "abcd    e"},
      {"\t\t", 4, "        "},
      {"a\tb\n\tc", 4, "a   b\n    c"},  // LF starts a new line
      {"ab\r\n\tc", 4, "ab\r\n    c"},   // CR LF too
      {"ab\r\tc", 4, "ab\r    c"},       // and a lone CR
      {"é\tx", 4, "é   x"},              // columns count characters, not bytes
      {"€€\tx", 4, "€€  x"},
      {"a\tb", 8, "a       b"},
      {"a\tb", 1, "a b"},
      {"a\tb", 0, "a b"},  // below 1 counts as 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expandTabs(c.in, c.width), c.out) << "\"" << c.in << "\" width " << c.width;
  }
}

TEST(ExpandedPosition, MapsEveryPositionOntoTheExpandedText) {
  // With width 4 the 9 bytes become 16: b moves from 2 to 4, the tab at 4 starts at 6, the two
  // bytes of the accented letter go to 10 and 11, and c goes from 8 to 15.
  const std::string text = "a\tb\n\t\xC3\xA9\tc";
  const std::string expanded = expandTabs(text, 4);
  // Every byte keeps its place relative to the bytes before it.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t mapped = expandedPosition(text, i, 4);
    ASSERT_LT(mapped, expanded.size());
    if (text[i] != '\t') {
      EXPECT_EQ(expanded[mapped], text[i]) << i;
    } else {
      // A tab maps to the first of the blanks that replace it.
      EXPECT_EQ(expanded[mapped], ' ') << i;
    }
    // Ties the two functions together: a mapped position is the length of the expanded text before
    // it, even when the prefix ends inside a two-byte character.
    EXPECT_EQ(expandTabs(text.substr(0, i), 4), expanded.substr(0, mapped)) << i;
  }
  EXPECT_EQ(expandedPosition(text, text.size(), 4), expanded.size());
  // Positions beyond the end are held at the expanded size.
  EXPECT_EQ(expandedPosition(text, text.size() + 10, 4), expanded.size());
}

TEST(ConvertEncoding, ConvertsBothWays) {
  for (const text_cases::Conversion& c : text_cases::kConversions) {
    // The target encoding comes before the source. A refused conversion compares unequal to any
    // string, so the empty row needs a real, empty result.
    EXPECT_EQ(convertEncoding(c.utf8, "UTF-16LE", "UTF-8"), c.utf16) << c.utf8;
    EXPECT_EQ(convertEncoding(c.utf16, "UTF-8", "UTF-16LE"), c.utf8) << c.utf8;
  }
}

TEST(ConvertEncoding, RefusesWhatItCannotConvert) {
  for (const text_cases::Refused& c : text_cases::kRefused) {
    EXPECT_FALSE(convertEncoding(c.bytes, c.target, c.source).has_value()) << c.why;
  }
}

TEST(ConvertEncoding, HandlesLongTexts) {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "x€é";
  const auto wide = convertEncoding(text, "UTF-16LE", "UTF-8");
  ASSERT_TRUE(wide.has_value());
  // One round is 1 + 3 + 2 bytes in UTF-8 and three two-byte units in UTF-16, six bytes either
  // way; the exact size also rules out a byte order mark.
  EXPECT_EQ(wide->size(), 20000u * 6);
  EXPECT_EQ(convertEncoding(*wide, "UTF-8", "UTF-16LE"), text);
}

TEST(IsUsablePath, TakesValidUtf8WithoutNul) {
  EXPECT_TRUE(isUsablePath("TEMPLATES/For loop.txt"));
  EXPECT_TRUE(isUsablePath("Vorlagen/Übersicht.txt"));
  EXPECT_FALSE(isUsablePath(""));
  // The explicit length keeps the NUL inside the string; without it the path would be just "a".
  EXPECT_FALSE(isUsablePath(std::string("a\0b", 3)));
  EXPECT_FALSE(isUsablePath("bad\xFF.txt"));
}

}  // namespace
