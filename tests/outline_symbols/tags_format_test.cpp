// The tags file: header, one line per entry with its fields, sorted for binary search.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "symbols_support.h"
#include "tags_format.h"
#include "text_lines.h"

namespace outline {

namespace {

std::vector<std::string> tagLines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& line : linesOf(text))
    if (line.rfind("!_", 0) != 0) out.push_back(line);
  return out;
}

std::string tagsOf(const std::vector<std::pair<std::string, std::string>>& files) {
  TagList tags;
  uint32_t index = 0;
  for (const auto& [name, source] : files) {
    TreeHolder root = parseSource(source, name);
    std::vector<SymbolEntry> entries;
    collectSymbols(root.get(), entries);
    appendTagRecords(tags, entries, name, index++);
  }
  return tagsFileText(tags, "9.9");
}

TEST(TagsFormatTest, HeaderComesFirstAndNamesTheFormat) {
  std::vector<std::string> lines = linesOf(tagsOf({{"a.bas", "dim x as integer\n"}}));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("!_TAG_FILE_FORMAT\t2\t", 0), 0u);
  EXPECT_EQ(lines[1].rfind("!_TAG_FILE_SORTED\t1\t", 0), 0u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "!_TAG_PROGRAM_VERSION\t9.9\t//"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "!_TAG_KIND_DESCRIPTION!FreeBASIC\tf,function\t/functions/"),
            lines.end());
  EXPECT_EQ(lines.back(), "x\ta.bas\t1;\"\tv\tline:1\ttyperef:typename:integer\tend:1");
}

TEST(TagsFormatTest, EveryFieldOfAMember) {
  std::vector<std::string> lines = tagLines(tagsOf({{"dir/v.bas",
                                                     "namespace Geo\n"
                                                     "type Vec extends Object\n"
                                                     "  private:\n"
                                                     "  declare function dot(byref o as Vec) "
                                                     "as double\n"
                                                     "end type\n"
                                                     "end namespace\n"}}));
  std::vector<std::string> expected = {
      "Geo\tdir/v.bas\t1;\"\tn\tline:1\tend:6",
      "Vec\tdir/v.bas\t2;\"\tt\tline:2\tnamespace:Geo\tinherits:Object\tend:5",
      "dot\tdir/v.bas\t4;\"\tf\tline:4\ttype:Geo.Vec\taccess:private\tsignature:(o as "
      "Vec)\ttyperef:typename:double\tend:4"};
  EXPECT_EQ(lines, expected);
}

TEST(TagsFormatTest, SortedByNameBytesThenBodiesThenFileAndLine) {
  std::vector<std::string> lines =
      tagLines(tagsOf({{"b.bas",
                        "type T\n  declare sub run()\nend type\n"
                        "sub T.run()\nend sub\n"
                        "dim shared alpha as integer\n"
                        "dim shared Zeta as integer\n"},
                       {"a.bas", "dim shared alpha as integer\nsub run()\nend sub\n"}}));
  std::vector<std::string> keys;
  for (const std::string& line : lines) {
    keys.push_back(line.substr(0, line.find(';')));
  }
  // Uppercase before lowercase (bytes); of one name, the files in the order given, and the
  // declaration without a body last.
  std::vector<std::string> expected = {"T\tb.bas\t1",     "Zeta\tb.bas\t7", "alpha\tb.bas\t6",
                                       "alpha\ta.bas\t1", "run\tb.bas\t4",  "run\ta.bas\t2",
                                       "run\tb.bas\t2"};
  EXPECT_EQ(keys, expected);
}

TEST(TagsFormatTest, FieldValuesAreEscapedAndUnwritableNamesLeftOut) {
  SymbolEntry entry;
  entry.name = "p";
  entry.kind = symbolKindOf(NodeKind::Sub);
  entry.line = entry.end = 3;
  entry.signature = "(s as string = \"a\\b\tc\")";
  SymbolEntry tabbed = entry;
  tabbed.name = "bad\tname";
  TagList tags;
  appendTagRecords(tags, {entry, tabbed}, "x.bas", 0);
  appendTagRecords(tags, {entry}, "tab\tfile.bas", 1);
  ASSERT_EQ(tags.records.size(), 1u);
  EXPECT_EQ(tags.text(tags.records[0]),
            "p\tx.bas\t3;\"\ts\tline:3\tsignature:(s as string = \"a\\\\b\\tc\")\tend:3");
}

TEST(TagsFormatTest, AnEmptyListIsTheHeaderAlone) {
  TagList none;
  std::string text = tagsFileText(none, "1");
  EXPECT_TRUE(tagLines(text).empty());
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace

}  // namespace outline
