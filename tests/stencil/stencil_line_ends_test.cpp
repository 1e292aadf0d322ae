// stencil_line_ends_test.cpp: a template's line ends follow the document it is inserted into.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stencil_line_ends.h"

namespace {

TEST(TemplateLineEnds, TheDocumentsFirstLineEndOrThePlatforms) {
  struct Case {
    std::string document;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a\r\nb\nc\r", "\r\n"},  // the first one counts, not the most common
      {"a\nb\r\nc\r\n", "\n"},
      {"a\rb\r\n", "\r"},
      {"\r\n", "\r\n"},
      {"ab\r", "\r"},  // a CR at the very end is a line end of its own
      {"no line end", "<platform>"},
      {"", "<platform>"},
  };
  for (const Case& row : cases) {
    for (const char* platform : {"\r\n", "\n"}) {
      const std::string expected = row.expected == "<platform>" ? platform : row.expected;
      EXPECT_EQ(stencil::documentLineEnd(row.document, platform), expected)
          << "document \"" << row.document << "\", platform \"" << platform << "\"";
    }
  }
#if defined(_WIN32)
  EXPECT_EQ(stencil::kPlatformLineEnd, "\r\n");
#else
  EXPECT_EQ(stencil::kPlatformLineEnd, "\n");
#endif
}

TEST(TemplateLineEnds, EveryLineEndOfTheTemplateTakesTheDocumentsOne) {
  struct Case {
    std::string code;
    std::string lineEnd;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a\nb\n", "\r\n", "a\r\nb\r\n"},
      {"a\r\nb\rc\nd", "\r\n", "a\r\nb\r\nc\r\nd"},  // hand-edited files may mix them
      {"a\r\nb\r\n", "\n", "a\nb\n"},
      {"\n\n", "\r", "\r\r"},
      {"\r\r\n\n", "\r\n", "\r\n\r\n\r\n"},  // CR, CR LF, LF: three line ends
      {"one line", "\r\n", "one line"},
      {"", "\r\n", ""},
      {"tab\tand\x01", "\r\n", "tab\tand\x01"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(stencil::withLineEnds(row.code, row.lineEnd), row.expected)
        << "code \"" << row.code << "\"";
  }
}

}  // namespace
