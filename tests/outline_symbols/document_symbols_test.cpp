// DocumentSymbol trees: nesting, names, details, kinds, ranges and name selections in UTF-16.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "document_symbols.h"
#include "symbols_support.h"

namespace outline {

using nlohmann::json;

namespace {

// The line index is built from the same text that was parsed, because the symbols' columns are
// worked out from it. json::parse throws on malformed output, so each test that comes through here
// also checks that the appended text is valid JSON.
json symbolsOf(const std::string& text) {
  TreeHolder root = parseSource(text);
  LineIndex lines(text);
  std::string out;
  appendDocumentSymbols(out, root.get(), lines);
  return json::parse(out);
}

// Prints a range as "line:character-line:character", zero-based with an exclusive end: "0:10-0:13"
// is the three characters at columns 10, 11 and 12 of the first line.
std::string rangeText(const json& range) {
  return std::to_string(range["start"]["line"].get<int>()) + ":" +
         std::to_string(range["start"]["character"].get<int>()) + "-" +
         std::to_string(range["end"]["line"].get<int>()) + ":" +
         std::to_string(range["end"]["character"].get<int>());
}

TEST(DocumentSymbolsTest, NestedTreeWithKindsDetailsAndRanges) {
  json symbols = symbolsOf(
      "namespace Geo\r\n"
      "  type Vec extends Object\r\n"
      "    x as double\r\n"
      "  end type\r\n"
      "  function Vec.len(byval k as integer) as double\r\n"
      "  end function\r\n"
      "end namespace\r\n"
      "scope\r\n"
      "  dim inner as byte\r\n"
      "end scope\r\n");
  ASSERT_EQ(symbols.size(), 2u);
  const json& geo = symbols[0];
  EXPECT_EQ(geo["name"], "Geo");
  EXPECT_EQ(geo["kind"], 3);
  EXPECT_EQ(rangeText(geo["range"]), "0:0-6:13");
  EXPECT_EQ(rangeText(geo["selectionRange"]), "0:10-0:13");
  ASSERT_EQ(geo["children"].size(), 2u);
  const json& vec = geo["children"][0];
  EXPECT_EQ(vec["name"], "Vec");
  EXPECT_EQ(vec["kind"], 23);
  EXPECT_EQ(vec["detail"], "extends Object");
  // A block's range starts at column 0 although the type is indented by two, and runs to the end
  // of "  end type", 10 characters.
  EXPECT_EQ(rangeText(vec["range"]), "1:0-3:10");
  EXPECT_EQ(rangeText(vec["selectionRange"]), "1:7-1:10");
  EXPECT_EQ(vec["children"][0]["name"], "x");
  EXPECT_EQ(vec["children"][0]["detail"], "double");
  EXPECT_EQ(vec["children"][0]["kind"], 13);
  EXPECT_FALSE(vec["children"][0].contains("children"));
  const json& len = geo["children"][1];
  EXPECT_EQ(len["name"], "Vec.len");
  EXPECT_EQ(len["kind"], 12);
  EXPECT_EQ(len["detail"], "(k as integer) as double");
  // The name keeps its qualifier, but the selection covers only "len": "  function Vec." takes 15
  // columns, so it is 15 to 18.
  EXPECT_EQ(rangeText(len["selectionRange"]), "4:15-4:18");
  ASSERT_EQ(len["children"].size(), 1u);
  EXPECT_EQ(len["children"][0]["name"], "k");
  EXPECT_EQ(len["children"][0]["detail"], "integer");
  // A nameless block is named by its kind; its selection is its line's text.
  EXPECT_EQ(symbols[1]["name"], "scope");
  EXPECT_EQ(rangeText(symbols[1]["range"]), "7:0-9:9");
  EXPECT_EQ(rangeText(symbols[1]["selectionRange"]), "7:0-7:5");
  EXPECT_FALSE(symbols[1].contains("detail"));
}

// A CR alone ends a line as LF and CR LF do: the same source with any of the three line ends
// gives the same symbols, ranges included.
TEST(DocumentSymbolsTest, EveryLineEndCountsTheSame) {
  const std::string source =
      "namespace Geo\n  type Vec\n    x as double\n  end type\nend namespace\n"
      "sub Shout()\nend sub";
  auto withEnds = [&](const std::string& end) {
    std::string text;
    for (char c : source)
      text += c == '\n' ? end : std::string(1, c);
    return text;
  };
  const json expected = symbolsOf(source);
  // Pins the LF result to a known range first, so that the comparisons below cannot pass on trees
  // that are equal but wrong. The last line, "end sub", has no line end and still counts its 7
  // columns.
  ASSERT_EQ(rangeText(expected[1]["range"]), "5:0-6:7");
  EXPECT_EQ(symbolsOf(withEnds("\r\n")), expected);
  EXPECT_EQ(symbolsOf(withEnds("\r")), expected);
}

TEST(DocumentSymbolsTest, ColumnsCountUtf16Units) {
  // "é" is one unit in two bytes, the emoji two units in four bytes.
  json symbols = symbolsOf(
      "dim shared s as string = \"\xC3\xA9\xF0\x9F\x98\x80\" : dim shared count as integer\n");
  ASSERT_EQ(symbols.size(), 2u);
  // The text before "count" is 44 units long, with 3 for the two non-ASCII characters. Counted in
  // bytes those would take 6 and the name would start at 47.
  EXPECT_EQ(rangeText(symbols[1]["selectionRange"]), "0:44-0:49");
  EXPECT_EQ(symbols[1]["range"]["end"]["character"], 60);
}

TEST(DocumentSymbolsTest, TheNameIsFoundAsAWholeWord) {
  struct Case {
    const char* source;
    const char* selection;
  } cases[] = {
      {"dim shared as integer max, x\n", "0:27-0:28"},    // not the x of "max"
      {"dim shared BUF(0 to 9) as byte\n", "0:11-0:14"},  // bounds left out
      {"DECLARE SUB Shout()\n", "0:12-0:17"},             // any case
      {"#include \"crt/math.bi\"\n", "0:10-0:21"},        // the file name
      {"type T\n  declare operator += (byval v as T)\nend type\n", "1:19-1:21"},
      {"sub A.B.c()\nend sub\n", "0:8-0:9"},        // after the owner's dots
      {"dim as integer UDT.count\n", "0:19-0:24"},  // a static member's definition
      {"var label$ = \"x\"\n", "0:4-0:10"},         // the suffix as written
  };
  for (const Case& c : cases) {
    json symbols = symbolsOf(c.source);
    ASSERT_FALSE(symbols.empty()) << c.source;
    json last = symbols.back();
    while (last.contains("children"))
      last = last["children"].back();
    EXPECT_EQ(rangeText(last["selectionRange"]), c.selection) << c.source;
  }
}

TEST(DocumentSymbolsTest, EmptyAndNoTree) {
  EXPECT_EQ(symbolsOf("' nothing declared\n"), json::array());
  std::string out;
  LineIndex lines("");
  // A null root still has to append an empty array, since the caller parses whatever was appended.
  appendDocumentSymbols(out, nullptr, lines);
  EXPECT_EQ(out, "[]");
}

TEST(LineIndexTest, LinesEndAtLineFeeds) {
  LineIndex lines("a\r\nbc\n\nlast");
  EXPECT_EQ(lines.lineCount(), 4);
  EXPECT_EQ(lines.lineText(0), "a");
  EXPECT_EQ(lines.lineText(1), "bc");
  EXPECT_EQ(lines.lineText(2), "");
  EXPECT_EQ(lines.lineText(3), "last");
  EXPECT_EQ(lines.lineText(4), "");
  EXPECT_EQ(lines.lineText(-1), "");
}

}  // namespace

}  // namespace outline
