// The tags file: header, one line per entry with its fields, sorted for binary search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "symbols_support.h"
#include "tags_format.h"
#include "text_lines.h"

namespace outline {

namespace {

// Takes small sources through parsing, symbol collection and tag records to the finished tags
// text, and compares its lines. tagsOf runs that whole path for one or more named files gathered
// in a single TagList, and tagLines drops the header so that entries can be compared alone. The
// last two tests use a TagList directly, one with entries made by hand and one with no records.
std::vector<std::string> tagLines(const std::string& text) {
  std::vector<std::string> out;
  // With position 0, rfind matches at the start of the line alone, so a "!_" further along does
  // not remove an entry.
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
    TagRun run;
    appendTagRecords(run, entries, name, index++);
    addTagRun(tags, run);
  }
  return tagsFileText(tags, "9.9");
}

TEST(TagsFormatTest, HeaderComesFirstAndNamesTheFormat) {
  std::vector<std::string> lines = linesOf(tagsOf({{"a.bas", "dim x as integer\n"}}));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("!_TAG_FILE_FORMAT\t2\t", 0), 0u);
  EXPECT_EQ(lines[1].rfind("!_TAG_FILE_SORTED\t2\t", 0), 0u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "!_TAG_PROGRAM_VERSION\t9.9\t//"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "!_TAG_KIND_DESCRIPTION!FreeBASIC\tf,function\t/functions/"),
            lines.end());
  EXPECT_EQ(lines.back(), "x\ta.bas\t1;\"\tv\tline:1\tfile:\ttyperef:typename:integer\tend:1");
  // The pseudo-tags are in the order of the file they head, as `LC_ALL=C sort -f` has them.
  std::vector<std::string> header(lines.begin(), lines.end() - 1);
  std::vector<std::string> sorted = header;
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    int order = compareFolded(a, b);
    return order != 0 ? order < 0 : a < b;
  });
  EXPECT_EQ(header, sorted);
  EXPECT_NE(std::find(header.begin(), header.end(),
                      "!_TAG_KIND_DESCRIPTION!FreeBASIC\tc,constant\t/constants/"),
            header.end());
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
      "dot\tdir/v.bas\t4;\"\tf\tline:4\ttype:Geo.Vec\taccess:private\tsignature:(o as "
      "Vec)\ttyperef:typename:double\tend:4",
      "Geo\tdir/v.bas\t1;\"\tn\tline:1\tend:6",
      "Vec\tdir/v.bas\t2;\"\tt\tline:2\tnamespace:Geo\tinherits:Object\tend:5"};
  EXPECT_EQ(lines, expected);
}

TEST(TagsFormatTest, SortedByFoldedNameThenBodiesThenFileAndLine) {
  std::vector<std::string> lines =
      tagLines(tagsOf({{"b.bas",
                        "type T\n  declare sub run()\nend type\n"
                        "sub T.run()\nend sub\n"
                        "dim shared alpha as integer\n"
                        "dim shared Zeta as integer\n"
                        "dim shared ALPHA_2 as integer\n"
                        "dim shared alphabet as integer\n"
                        "dim shared describeItemsLongName as integer\n"
                        "dim shared DESCRIBEITEMS as integer\n"},
                       {"a.bas", "dim shared Alpha as integer\nsub RUN()\nend sub\n"}}));
  std::vector<std::string> keys;
  for (const std::string& line : lines) {
    keys.push_back(line.substr(0, line.find(';')));
  }
  // Letters folded to upper case, so "_" (after "Z") sorts after every letter; of one name in
  // any spelling, the files in the order given, and the declaration without a body last.
  std::vector<std::string> expected = {"alpha\tb.bas\t6",
                                       "Alpha\ta.bas\t1",
                                       "alphabet\tb.bas\t9",
                                       "ALPHA_2\tb.bas\t8",
                                       "DESCRIBEITEMS\tb.bas\t11",
                                       "describeItemsLongName\tb.bas\t10",
                                       "run\tb.bas\t4",
                                       "RUN\ta.bas\t2",
                                       "run\tb.bas\t2",
                                       "T\tb.bas\t1",
                                       "Zeta\tb.bas\t7"};
  EXPECT_EQ(keys, expected);
  // What `LC_ALL=C sort -f` and Vim's folded binary search expect: each name folded is not
  // below the one before.
  for (size_t i = 1; i < lines.size(); i++) {
    std::string before = lines[i - 1].substr(0, lines[i - 1].find('\t'));
    std::string name = lines[i].substr(0, lines[i].find('\t'));
    EXPECT_LE(compareFolded(before, name), 0) << before << " / " << name;
  }
}

// Many files' runs, given out of order, with names alike in their first eight bytes and in
// case: the merged file is the order of one sort of every line by tagComesBefore, and it is the
// same whether written whole or in blocks.
TEST(TagsFormatTest, RunsOfManyFilesMergeInTheOrderOfOneSort) {
  const std::vector<std::string> names = {"a",         "A",          "describe",  "DESCRIBE_",
                                          "describeA", "describeb",  "DescribeB", "_x",
                                          "zz",        "describeAb", "Describe",  "b"};
  std::vector<TagRun> runs(40);
  std::uint32_t seed = 7;
  for (std::uint32_t file = 0; file < 40; file++) {
    std::vector<SymbolEntry> entries;
    for (int i = 0; i < 25; i++) {
      seed = seed * 1103515245u + 12345u;
      SymbolEntry entry;
      entry.name = names[(seed >> 16) % names.size()];
      entry.kind = symbolKindOf(NodeKind::Sub);
      entry.prototype = (seed >> 8) % 2 == 0;
      entry.line = entry.end = static_cast<int>((seed >> 4) % 9 + 1);
      entries.push_back(entry);
    }
    // The runs stand in the list in another order than their files'.
    appendTagRecords(runs[file], entries, "f" + std::to_string(file) + ".bas", (file * 17) % 40);
  }
  std::vector<std::pair<const TagRun*, TagRecord>> all;
  for (const TagRun& run : runs)
    for (const TagRecord& record : run.records)
      all.push_back({&run, record});
  std::stable_sort(all.begin(), all.end(), [](const auto& x, const auto& y) {
    return tagComesBefore(*x.first, x.second, *y.first, y.second);
  });
  std::vector<std::string> expected;
  for (const auto& [run, record] : all)
    expected.push_back(tagLine(*run, record));

  TagList tags;
  for (TagRun& run : runs)
    ASSERT_TRUE(addTagRun(tags, run));
  std::string text = tagsFileText(tags, "1");
  EXPECT_EQ(tagLines(text), expected);
  std::string blocks;
  int writes = 0;
  EXPECT_TRUE(writeTagsFile(tags, "1", [&](std::string_view part) {
    blocks += part;
    writes++;
    return true;
  }));
  EXPECT_EQ(blocks, text);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(writeTagsFile(tags, "1", [](std::string_view) { return false; }));
}

// Each field an entry may have or lack, and texts long enough that their stored length takes
// more than one byte: the line of the record and the line of the written file are the whole
// line with every key in its place.
TEST(TagsFormatTest, EveryMixOfFieldsComesBackWhole) {
  const std::string longText(300, 'q'), longerText(20000, 'r');
  struct Case {
    std::string signature, typeName, scope, access;
    bool fileLocal;
    std::string fields;  // what follows "line:7"
  };
  const std::vector<Case> cases = {
      {"", "", "", "", false, "\tend:9"},
      {"(a as long)", "", "", "", false, "\tsignature:(a as long)\tend:9"},
      {"", "integer", "", "", false, "\ttyperef:typename:integer\tend:9"},
      {"()", "string", "", "", false, "\tsignature:()\ttyperef:typename:string\tend:9"},
      {"(x as T)", "T ptr", "Geo.Vec", "private", true,
       "\ttype:Geo.Vec\taccess:private\tfile:\tsignature:(x as T)\ttyperef:typename:T "
       "ptr\tend:9"},
      {"", "", "", "", true, "\tfile:\tend:9"},
      {"(s = \"\t\\\")", "a\tb", "", "", false,
       "\tsignature:(s = \"\\t\\\\\")\ttyperef:typename:a\\tb\tend:9"},
      {longText, "", "", "", false, "\tsignature:" + longText + "\tend:9"},
      {"", longerText, "N", "", false, "\ttype:N\ttyperef:typename:" + longerText + "\tend:9"},
  };
  for (std::size_t i = 0; i < cases.size(); i++) {
    const Case& c = cases[i];
    SymbolEntry entry;
    entry.name = "item" + std::to_string(i);
    entry.kind = symbolKindOf(NodeKind::Function);
    entry.line = 7;
    entry.end = 9;
    entry.signature = c.signature;
    entry.typeName = c.typeName;
    entry.scope = c.scope;
    entry.scopeKind = c.scope.empty() ? nullptr : symbolKindOf(NodeKind::Type);
    entry.access = c.access;
    entry.fileLocal = c.fileLocal;
    const std::string expected = entry.name + "\tsrc/m.bas\t7;\"\tf\tline:7" + c.fields;
    TagRun run;
    ASSERT_TRUE(appendTagRecords(run, {entry}, "src/m.bas", 0));
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(tagLine(run, run.records[0]), expected) << i;
    TagList tags;
    ASSERT_TRUE(addTagRun(tags, run));
    EXPECT_EQ(tagLines(tagsFileText(tags, "1")), std::vector<std::string>{expected}) << i;
  }
}

// The merge cut into parts: whatever the number of parts asked for (one, a few, more than there
// are names), the header and the parts in turn are the file written whole, and each part holds
// whole names.
TEST(TagsFormatTest, PartsMergedApartMakeTheWholeFile) {
  const std::vector<std::string> names = {
      "a",  "A",  "describe",   "DESCRIBE_", "describeA", "describeb", "DescribeB", "_x",
      "zz", "Zz", "describeAb", "b",         "m1",        "M2",        "m3",        "n"};
  TagList tags;
  std::uint32_t seed = 11;
  for (std::uint32_t file = 0; file < 60; file++) {
    TagRun run;
    startTagRun(run, "d/f" + std::to_string(file) + ".bas", (file * 7) % 60);
    // Files of one tag and files of many, so that some runs lie in one part only.
    const int count = file % 5 == 0 ? 1 : 3 + static_cast<int>(file % 40);
    for (int i = 0; i < count; i++) {
      seed = seed * 1103515245u + 12345u;
      SymbolEntry entry;
      entry.name = names[(seed >> 16) % names.size()];
      entry.kind = symbolKindOf(NodeKind::Sub);
      entry.prototype = (seed >> 8) % 3 == 0;
      entry.line = entry.end = static_cast<int>((seed >> 4) % 50 + 1);
      if ((seed >> 20) % 4 == 0) entry.signature = "(n as integer)";
      appendTagRecord(run, entry);
    }
    ASSERT_TRUE(addTagRun(tags, run));
  }
  const std::string whole = tagsFileText(tags, "1");
  for (std::size_t asked : {1u, 2u, 3u, 7u, 40u, 1000u}) {
    const TagParts parts = tagParts(tags, asked);
    EXPECT_LE(parts.count, asked);
    std::string joined = tagsHeader("1");
    std::string lastName;
    for (std::size_t part = 0; part < parts.count; part++) {
      std::string lines;
      appendTagPart(lines, tags, parts, part);
      if (!lines.empty()) {
        const std::string first = lines.substr(0, lines.find('\t'));
        EXPECT_NE(compareFolded(first, lastName), 0) << "a name in two parts: " << first;
        const std::size_t lastLine = lines.rfind('\n', lines.size() - 2);
        const std::size_t from = lastLine == std::string::npos ? 0 : lastLine + 1;
        lastName = lines.substr(from, lines.find('\t', from) - from);
      }
      joined += lines;
    }
    EXPECT_EQ(joined, whole) << asked << " parts";
  }
  EXPECT_GT(tagParts(tags, 7).count, 1u);
}

// The store hands out pieces of any size, each on an 8-byte boundary, none over another, and
// keeps them all until it goes.
TEST(TagsFormatTest, TheStoreKeepsEveryPieceApart) {
  TagStore store;
  const std::vector<std::size_t> sizes = {
      1, 7, 8, 4096, 1u << 20, 3, 1 << 20, (1 << 20) + 1, 5 << 20, 100, 3 << 20, 9};
  std::vector<std::pair<char*, std::size_t>> pieces;
  for (std::size_t i = 0; i < sizes.size(); i++) {
    char* room = store.take(sizes[i]);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % 8, 0u) << i;
    std::memset(room, static_cast<int>('a' + i), sizes[i]);
    pieces.push_back({room, sizes[i]});
  }
  for (std::size_t i = 0; i < pieces.size(); i++) {
    const auto [room, size] = pieces[i];
    EXPECT_EQ(std::count(room, room + size, static_cast<char>('a' + i)),
              static_cast<std::ptrdiff_t>(size))
        << i;
  }
}

TEST(TagsFormatTest, FieldValuesAreEscapedAndUnwritableNamesLeftOut) {
  SymbolEntry entry;
  entry.name = "p";
  entry.kind = symbolKindOf(NodeKind::Sub);
  entry.line = entry.end = 3;
  entry.signature = "(s as string = \"a\\b\tc\")";
  SymbolEntry tabbed = entry;
  tabbed.name = "bad\tname";
  TagRun run, tabbedFile;
  EXPECT_TRUE(appendTagRecords(run, {entry, tabbed}, "x.bas", 0));
  EXPECT_FALSE(appendTagRecords(tabbedFile, {entry}, "tab\tfile.bas", 1));
  EXPECT_TRUE(tabbedFile.records.empty());
  ASSERT_EQ(run.records.size(), 1u);
  EXPECT_EQ(tagLine(run, run.records[0]),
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
