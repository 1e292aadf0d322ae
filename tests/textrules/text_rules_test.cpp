// text_rules_test.cpp: the shared text rules as tables: whole numbers, leading integers with
// their clamp, decimal numbers written, and ASCII case that leaves every other byte (UTF-8
// too) alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "text_rules.h"

namespace {

// The widest range an std::int64_t allows. As bounds they impose no limit narrower than the type
// itself, so rows using them test the edge of the type and not a caller's range.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// One row for both number tables. The bounds are inclusive, and an expected std::nullopt means the
// text gives no number at all, which differs from a result of 0.
struct NumberRow {
  const char* text;
  std::int64_t lowest;
  std::int64_t highest;
  std::optional<std::int64_t> expected;
};

// A value outside the range is refused, not clamped: "11" in 0..10 gives nothing, while "007"
// still gives 7. The twenty nines do not fit in 64 bits, so they must give nothing even when the
// range is kMin..kMax.
TEST(WholeNumber, TheWholeTextWithinTheRangeOrNothing) {
  const NumberRow rows[] = {
      {"0", 0, 10, 0},
      {"10", 0, 10, 10},
      {"11", 0, 10, std::nullopt},
      {"-1", 0, 10, std::nullopt},
      {"-7", -10, 10, -7},
      {"007", 0, 10, 7},
      {"2147483647", 0, 2147483647, 2147483647},
      {"2147483648", 0, 2147483647, std::nullopt},
      {"99999999999999999999", kMin, kMax, std::nullopt},
      {"", 0, 10, std::nullopt},
      {"-", -10, 10, std::nullopt},
      {"+5", 0, 10, std::nullopt},
      {" 5", 0, 10, std::nullopt},
      {"5 ", 0, 10, std::nullopt},
      {"5x", 0, 10, std::nullopt},
      {"0x10", 0, 100, std::nullopt},
      {"1.5", 0, 10, std::nullopt},
  };
  for (const NumberRow& row : rows) {
    EXPECT_EQ(textrules::wholeNumber(row.text, row.lowest, row.highest), row.expected)
        << "\"" << row.text << "\"";
  }
}

// Here a value outside the range moves to the nearer bound: "420" in 0..100 gives 100 and "-42"
// gives 0. Overflow follows the sign, so the long negative row ends at -5. The 29-character row of
// zeros and 42 shows that length alone must not count as overflow. Without a digit at the start or
// right after a single sign there is nothing to clamp, hence std::nullopt.
TEST(LeadingInteger, SignAndDigitsClampedTheRestIgnored) {
  const NumberRow rows[] = {
      {"42", 0, 100, 42},
      {"42px", 0, 100, 42},
      {"+42", 0, 100, 42},
      {"-42", -100, 100, -42},
      {"-42", 0, 100, 0},
      {"420", 0, 100, 100},
      {"00000000000000000000000000042", 0, 100, 42},
      {"99999999999999999999999999999", 0, 100, 100},
      {"-99999999999999999999999999999", -5, 100, -5},
      {"9223372036854775807", kMin, kMax, kMax},
      {"9223372036854775808", kMin, kMax, kMax},
      {"-9223372036854775808", kMin, kMax, kMin},
      {"-9223372036854775809", kMin, kMax, kMin},
      {"2147483648", -2147483648LL, 2147483647, 2147483647},
      {"-2147483649", -2147483648LL, 2147483647, -2147483648LL},
      {"", 0, 100, std::nullopt},
      {"+", 0, 100, std::nullopt},
      {"-x", 0, 100, std::nullopt},
      {"+-5", -100, 100, std::nullopt},
      {" 5", 0, 100, std::nullopt},
      {"x5", 0, 100, std::nullopt},
  };
  for (const NumberRow& row : rows) {
    EXPECT_EQ(textrules::leadingInteger(row.text, row.lowest, row.highest), row.expected)
        << "\"" << row.text << "\"";
  }
}

TEST(AsciiCase, OnlyAsciiLettersChangeInAnyLocale) {
  struct Row {
    std::string text;
    std::string lowered;
    std::string uppered;
  };
  // The row with a NUL passes its length, 3, because a plain literal would end at the NUL and
  // leave the 'b' behind it untested.
  const Row rows[] = {
      {"Options_Template.INI", "options_template.ini", "OPTIONS_TEMPLATE.INI"},
      {"@[`{", "@[`{", "@[`{"},  // the neighbours of A-Z and a-z
      {"AZaz09", "azaz09", "AZAZ09"},
      {"\xC3\x84rger \xC3\xA4", "\xC3\x84rger \xC3\xA4", "\xC3\x84RGER \xC3\xA4"},
      {"\xC0\xE0\xDE\xFE", "\xC0\xE0\xDE\xFE", "\xC0\xE0\xDE\xFE"},
      {std::string("A\0b", 3), std::string("a\0b", 3), std::string("A\0B", 3)},
      {"", "", ""},
  };
  // A single-byte locale would change bytes above 0x7F if the rule asked the locale.
  const char* const locales[] = {"C", "C.UTF-8", "en_US.ISO-8859-1", "de_DE.ISO-8859-1"};
  for (const char* locale : locales) {
    // setlocale returns null for a locale the machine lacks, and that one is skipped. "C" exists
    // everywhere, so the rows run at least once.
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    for (const Row& row : rows) {
      EXPECT_EQ(textrules::asciiLowered(row.text), row.lowered) << locale << ": " << row.text;
      EXPECT_EQ(textrules::asciiUppered(row.text), row.uppered) << locale << ": " << row.text;
    }
  }
  // The locale belongs to the whole process; without this reset, later tests would run in the last
  // one set.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(textrules::asciiLower('Q'), 'q');
  EXPECT_EQ(textrules::asciiUpper('q'), 'Q');
}

// Decimal in every locale, at most kLongestNumber characters, written where it is told and
// appended after what a string holds.
TEST(Numbers, DecimalDigitsWithinTheirRoom) {
  const struct {
    std::int64_t value;
    const char* text;
  } rows[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {10, "10"},
      {99, "99"},
      {100, "100"},
      {-2147483648LL, "-2147483648"},
      {kMax, "9223372036854775807"},
      {kMin, "-9223372036854775808"},
  };
  const char* locales[] = {"C", "de_DE.UTF-8", "C.UTF-8"};
  for (const char* locale : locales) {
    std::setlocale(LC_ALL, locale);
    for (const auto& row : rows) {
      // One character more than the longest number, filled with '#', so that a write past
      // kLongestNumber shows in the last place. The text is taken from room up to the returned
      // end, so the check does not rely on a terminating NUL. kMin is the longest row, with 20
      // characters.
      char room[textrules::kLongestNumber + 1];
      std::fill(std::begin(room), std::end(room), '#');
      char* end = textrules::writeNumber(room, row.value);
      EXPECT_EQ(std::string(room, end), row.text) << locale;
      EXPECT_EQ(room[textrules::kLongestNumber], '#') << "written past its room: " << row.text;
      std::string out = "n=";
      textrules::appendNumber(out, row.value);
      EXPECT_EQ(out, std::string("n=") + row.text) << locale;
    }
  }
  std::setlocale(LC_ALL, "C");
}

// A null pointer gives a real empty string that C functions can read. Any other pointer comes back
// unchanged, so the result lives as long as the caller's text.
TEST(OrEmpty, NullIsTheEmptyText) {
  EXPECT_STREQ(textrules::orEmpty(nullptr), "");
  const char* text = "kept";
  EXPECT_EQ(textrules::orEmpty(text), text) << "the same pointer, not a copy";
}

}  // namespace
