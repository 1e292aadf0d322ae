// Folding ranges (tree blocks, #if regions, comment runs) and the hover's text; and the etags
// sections Emacs reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration_hover.h"
#include "etags_format.h"
#include "folding_ranges.h"
#include "symbols_support.h"

namespace outline {
namespace {

// Checks three outputs built from parsed source: folding ranges, hover text and etags sections.
// foldsOf turns each range into a short text such as "0-1 comment", with lines counted from 0, so
// a whole result compares as a list of strings.
std::vector<std::string> foldsOf(const std::string& source) {
  TreeHolder root = parseSource(source);
  TokenList tokens;
  std::vector<std::string> out;
  LineIndex lines(source);
  for (const FoldingRange& range : foldingRanges(root.get(), source, lines, tokens))
    out.push_back(std::to_string(range.startLine) + "-" + std::to_string(range.endLine) +
                  (range.comment ? " comment" : ""));
  return out;
}

TEST(FoldingTest, BlocksRegionsAndCommentRuns) {
  std::string source =
      "' the header, two lines\n"         // 0
      "' of comment\n"                    // 1
      "#ifdef __FB_WIN32__\n"             // 2
      "  #if 1\n"                         // 3
      "  #endif\n"                        // 4
      "#endif\n"                          // 5
      "type T\n"                          // 6
      "  a as integer\n"                  // 7
      "end type\n"                        // 8
      "' one comment line alone\n"        // 9
      "sub s() ' a comment after code\n"  // 10
      "  scope\n"                         // 11
      "    /' a block\n"                  // 12
      "       comment '/\n"               // 13
      "  end scope\n"                     // 14
      "end sub\n"                         // 15
      "#if defined(X)\n";                 // 16: never closed
  EXPECT_EQ(foldsOf(source), (std::vector<std::string>{"0-1 comment", "2-5", "3-4", "6-8", "10-15",
                                                       "11-14", "12-13 comment"}));
  // The same with CR LF line ends.
  std::string crlf;
  // The extra bytes move every offset but no line number, so the folds must stay the same.
  for (char c : source)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(foldsOf(crlf), foldsOf(source));
}

TEST(FoldingTest, LeavesAndOneLineBlocksDoNotFold) {
  EXPECT_EQ(foldsOf("dim x as integer\ntype T : a as integer : end type\n#if 1\n#endif\n"),
            (std::vector<std::string>{"2-3"}));
}

TEST(HoverTest, TheFullestTitleWithoutItsLineAndWhereItIsDeclared) {
  TreeHolder root = parseSource(
      "function area(byval w as double, byval h as double) as double\n"
      "end function\n"
      "const LIMIT = 10\n");
  ASSERT_EQ(root->sonCount, 2);
  EXPECT_EQ(hoverMarkdown(root->sons[0], "file:///src/shapes.bas"),
            "```freebasic\narea(w as double,h as double) : double\n```\nshapes.bas, line 1");
  // The source states no type for the constant; the title shows the one taken from its value.
  EXPECT_EQ(declarationTitle(root->sons[1]), "LIMIT : integer");
  // A parameter, which the outline shows no title for.
  ASSERT_GE(root->sons[0]->sonCount, 1);
  EXPECT_EQ(declarationTitle(root->sons[0]->sons[0]), "w as double");
}

TEST(EtagsTest, ASectionPerFileWithTheLineUpToTheName) {
  std::string source = "type Vec\r\n  x as double\r\nend type\r\nsub move()\r\nend sub\r\n";
  TreeHolder root = parseSource(source);
  std::vector<SymbolEntry> entries;
  collectSymbols(root.get(), entries);
  std::string out;
  appendEtagsSection(out, entries, "src/v.bas", source);
  // Each entry is the line up to the name, \x7f, the name, \x01, then the line from 1 and the byte
  // offset of its start. "sub move" starts at 10 + 15 + 10 = 35, counting CR LF. The literals are
  // split after \x01 because a digit right behind it would be read as part of the escape.
  std::string body =
      "type Vec\x7fVec\x01"
      "1,0\n"
      "  x\x7fx\x01"
      "2,10\n"
      "sub move\x7fmove\x01"
      "4,35\n";
  // The number after the file name is the size of the entries in bytes, without the section's own
  // header.
  EXPECT_EQ(out, "\f\nsrc/v.bas," + std::to_string(body.size()) + "\n" + body);
  // A file name the format cannot hold gives no section.
  std::string none;
  appendEtagsSection(none, entries, "bad\nname.bas", source);
  EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace outline
