// transform_test.cpp: the clean-up transformations called directly, a table of cases each, then
// their properties and the fast forms against the literal step-by-step ones on random inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "join_text.h"
#include "literal_reference.h"
#include "notation.h"
#include "replace_string.h"
#include "replacement_cases.h"
#include "squeeze_text.h"
#include "strip_text.h"

namespace {

using notation::bytes;
using notation::shown;

struct Case {
  const char* input;
  const char* expected;
};

TEST(SqueezeEmptyLines, Cases) {
  const Case cases[] = {
      {"a⏎⏎⏎⏎b", "a⏎⏎b"},
      {"a↵↵↵↵↵b", "a↵↵b"},
      {"a⏎⏎⏎b", "a⏎⏎b"},
      {"a⏎⏎b", "a⏎⏎b"},
      {"a↵↵b", "a↵↵b"},
      {"⏎⏎x", "⏎x"},
      {"x⏎⏎", "x⏎"},
      {"↵↵x↵↵", "↵x↵"},
      {"⏎⏎", "⏎"},
      {"↵↵", "↵"},
      {"⏎", "⏎"},
      {"↵", "↵"},
      {"a⏎⏎··⏎⏎b", "a⏎⏎··⏎⏎b"},
      {"a↵↵→↵↵b", "a↵↵→↵↵b"},
      {"a⏎↵↵b", "a⏎↵b"},
      {"⏎↵↵", "⏎"},
      {"x⏎⏎⏎⏎", "x⏎"},
      {"⏎⏎⏎⏎x", "⏎x"},
      {"↵↵↵↵↵↵", "↵"},
      {"⏎⏎⏎", "⏎"},
      {"", ""},
      {"x", "x"},
      // A lone CR is a line end as the editor shows it: its runs collapse as the others do, and
      // it still breaks CR LF runs and stands between LFs.
      {"a←←←b", "a←←b"},
      {"a←←←←←←b←←←c", "a←←b←←c"},
      {"←←←x←←←", "←x←"},
      {"a←←←⏎b", "a←←⏎b"},
      {"a←←←←⏎b", "a←←⏎b"},
      {"a←←b", "a←←b"},
      {"a←↵↵↵b", "a←↵↵b"},
      {"a↵←↵←↵b", "a↵←↵←↵b"},
      // Mixed endings: a run of CR LF pairs is never touched by the LF step.
      {"a⏎↵⏎b", "a⏎↵⏎b"},
      {"↵↵⏎⏎", "↵⏎"},
      {"x↵⏎⏎", "x↵⏎"},
      {"⏎⏎↵", "⏎"},
      {"a↵↵↵⏎⏎⏎⏎b", "a↵↵⏎⏎b"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(shown(cleanup::squeezeEmptyLinesIn(bytes(row.input))), shown(bytes(row.expected)))
        << "input " << row.input;
  }
}

TEST(RemoveLineBreaks, Cases) {
  const Case cases[] = {
      {"x⏎y⏎z", "xyz"}, {"x↵y⏎z↵", "xyz"}, {"x↵⏎y", "xy"},    {"x←y", "xy"},   {"x←⏎y", "xy"},
      {"⏎", ""},        {"↵↵⏎↵", ""},      {"", ""},          {"←←↵↵", ""},    {"↵←", ""},
      {"a←", "a"},      {"⏎x⏎", "x"},      {"a←b←c←", "abc"}, {"··⏎→", "··→"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(shown(cleanup::removeLineBreaksIn(bytes(row.input))), shown(bytes(row.expected)))
        << "input " << row.input;
  }
}

TEST(StripTrailingBlanks, Cases) {
  const Case cases[] = {
      {"x··⏎y→→↵z··", "x⏎y↵z"},
      {"··x", "··x"},
      {"x·→·y··", "x·→·y"},
      {"···", ""},
      {"·⏎·⏎", "⏎⏎"},
      {"x·←y", "x←y"},
      {"x·←·↵", "x←↵"},
      {"abc···", "abc"},
      {"a·b·⏎", "a·b⏎"},
      {"", ""},
      {"⏎", "⏎"},
      {"→x→y→", "→x→y"},
      // Only space and tab are blanks.
      {"x\f⏎", "x\f⏎"},
      {"x\v", "x\v"},
      {"x\xC2\xA0", "x\xC2\xA0"},
      {"x·\f·↵", "x·\f↵"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(shown(cleanup::stripTrailingBlanksIn(bytes(row.input))), shown(bytes(row.expected)))
        << "input " << row.input;
  }
}

TEST(ReplaceString, Cases) {
  for (const replacement::Case& row : replacement::kCases) {
    std::optional<std::string> result =
        cleanup::replaceString(row.text, row.pattern, row.replacement, row.start, row.repeat);
    ASSERT_TRUE(result.has_value()) << row.text;
    EXPECT_EQ(shown(*result), shown(row.expected))
        << "text " << shown(row.text) << " pattern " << shown(row.pattern) << " start " << row.start
        << " repeat " << row.repeat;
  }
}

TEST(ReplaceString, ResultOverTheLimitIsRefused) {
  EXPECT_FALSE(cleanup::replaceString("aaaa", "a", "bb", 1, 1, 7).has_value());
  EXPECT_EQ(cleanup::replaceString("aaaa", "a", "bb", 1, 1, 8), std::string("bbbbbbbb"));
  EXPECT_EQ(cleanup::replaceString("aaaa", "a", "bb", 1, 0, 5), std::string("bbaaa"));
  EXPECT_EQ(cleanup::replaceString("aaaa", "aa", "", 1, 1, 3), std::string(""));
}

// Random texts over the bytes that matter (line breaks, blanks, a letter), seeded.
class RandomTexts {
 public:
  explicit RandomTexts(unsigned seed) : engine_(seed) {}
  std::string next(std::size_t maxLength, std::string_view alphabet) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length(engine_), '\0');
    for (char& byte : text)
      byte = alphabet[pick(engine_)];
    return text;
  }

 private:
  std::mt19937 engine_;
};

constexpr std::string_view kLineBytes = "\r\n\n\n\r a\t";
constexpr int kRounds = 3000;

TEST(FastAgainstLiteral, SqueezeEmptyLines) {
  RandomTexts texts(20260101);
  for (int round = 0; round < kRounds; ++round) {
    std::string text = texts.next(120, kLineBytes);
    ASSERT_EQ(shown(cleanup::squeezeEmptyLinesIn(text)), shown(literal::squeezeEmptyLines(text)))
        << "input " << shown(text);
  }
}

TEST(FastAgainstLiteral, ReplaceString) {
  RandomTexts texts(99);
  std::mt19937 engine(5);
  std::uniform_int_distribution<int> start(-2, 40);
  std::uniform_int_distribution<int> repeat(-1, 2);
  for (int round = 0; round < kRounds; ++round) {
    std::string text = texts.next(40, "aab");
    std::string pattern = texts.next(3, "ab");
    std::string replacement = texts.next(4, "abc");
    int from = start(engine);
    int again = repeat(engine);
    ASSERT_EQ(*cleanup::replaceString(text, pattern, replacement, from, again),
              literal::replaceString(text, pattern, replacement, from, again))
        << "text " << text << " pattern " << pattern << " replacement " << replacement << " start "
        << from << " repeat " << again;
  }
}

TEST(FastAgainstLiteral, RemoveLineBreaks) {
  RandomTexts texts(31);
  for (int round = 0; round < kRounds; ++round) {
    std::string text = texts.next(100, kLineBytes);
    ASSERT_EQ(shown(cleanup::removeLineBreaksIn(text)), shown(literal::removeLineBreaks(text)))
        << "input " << shown(text);
  }
}

TEST(FastAgainstLiteral, StripTrailingBlanks) {
  RandomTexts texts(17);
  for (int round = 0; round < kRounds; ++round) {
    std::string text = texts.next(100, "\r\n \t\t a\fb");
    ASSERT_EQ(shown(cleanup::stripTrailingBlanksIn(text)),
              shown(literal::stripTrailingBlanks(text)))
        << "input " << shown(text);
  }
}

TEST(Properties, StripNeverLengthensAndIsIdempotent) {
  RandomTexts texts(3);
  for (int round = 0; round < kRounds; ++round) {
    std::string text = texts.next(200, "\r\n \t\t ab");
    std::string once = cleanup::stripTrailingBlanksIn(text);
    ASSERT_LE(once.size(), text.size()) << shown(text);
    ASSERT_EQ(cleanup::stripTrailingBlanksIn(once), once) << shown(text);
    // The line breaks all stay, and no line ends in a blank.
    ASSERT_EQ(std::count(once.begin(), once.end(), '\n'),
              std::count(text.begin(), text.end(), '\n'));
    ASSERT_EQ(std::count(once.begin(), once.end(), '\r'),
              std::count(text.begin(), text.end(), '\r'));
    ASSERT_EQ(once.find(" \n"), std::string::npos) << shown(text);
    ASSERT_EQ(once.find("\t\r"), std::string::npos) << shown(text);
    ASSERT_TRUE(once.empty() || (once.back() != ' ' && once.back() != '\t')) << shown(text);
  }
}

TEST(Properties, JoinLeavesNoLineFeed) {
  RandomTexts texts(4);
  for (int round = 0; round < kRounds; ++round) {
    std::string text = texts.next(200, kLineBytes);
    std::string joined = cleanup::removeLineBreaksIn(text);
    ASSERT_EQ(joined.find('\n'), std::string::npos) << shown(text);
    ASSERT_EQ(joined.find('\r'), std::string::npos) << shown(text);
    // Every byte but the line ends (CR LF, LF and a lone CR) survives, in order.
    std::string others;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '\n' || text[at] == '\r') continue;
      others += text[at];
    }
    ASSERT_EQ(shown(joined), shown(others)) << shown(text);
  }
}

// The end trims run once per pass: when the trailing LF LF trim uncovers a CR LF CR LF end (as in
// x⏎⏎↵, which gives x⏎⏎), a second pass takes that surplus pair too. Apart from that one end,
// a second pass changes nothing, and a third never does.
TEST(Properties, SqueezeIsIdempotentAndLeavesNoThreeBreaksInARow) {
  EXPECT_EQ(shown(cleanup::squeezeEmptyLinesIn(bytes("x⏎⏎↵"))), shown(bytes("x⏎⏎")));
  RandomTexts texts(5);
  for (int round = 0; round < kRounds; ++round) {
    std::string text = texts.next(200, kLineBytes);
    std::string once = cleanup::squeezeEmptyLinesIn(text);
    std::string twice = cleanup::squeezeEmptyLinesIn(once);
    if (twice != once) {
      ASSERT_TRUE(once.ends_with("\r\n\r\n")) << shown(text);
      ASSERT_EQ(shown(twice), shown(once.substr(0, once.size() - 2))) << shown(text);
    }
    ASSERT_EQ(shown(cleanup::squeezeEmptyLinesIn(twice)), shown(twice)) << shown(text);
    ASSERT_EQ(once.find("\r\n\r\n\r\n"), std::string::npos) << shown(text);
    ASSERT_EQ(once.find("\n\n\n"), std::string::npos) << shown(text);
    ASSERT_LE(once.size(), text.size());
  }
}

}  // namespace
