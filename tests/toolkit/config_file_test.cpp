// The configuration file format alone: parsing rules line by line, the written layout, and a
// written file read back to the same variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "iup_config_file.h"

namespace {

std::string parsed(std::string_view data) {
  std::string s;
  for (const iConfigEntry& e : iConfigParse(data))
    s += "<" + e.name + ">=<" + e.value + ">;";
  return s;
}

TEST(ConfigFile, ParseLines) {
  struct Row {
    const char* data;
    const char* entries;
  } rows[] = {
      {"", ""},
      {"k=v", "<k>=<v>;"},  // before any header: no group
      {"[G]\nk=v", "<G.k>=<v>;"},
      {"[G]\r\nk = v \r\n", "<G.k >=< v >;"},
      {"[G]\nurl=a=b", "<G.url>=<a=b>;"},
      {"[G]\nplain", "<G.plain>=<plain>;"},
      {"[G]\n#comment\n\n\n k=1", "<G. k>=<1>;"},
      {"[]\nk=1", "<.k>=<1>;"},
      {"[Open\nk=1", "<Open.k>=<1>;"},
      {"[A]extra\nk=1\n[B]\nk=2", "<A.k>=<1>;<B.k>=<2>;"},
      {"[G]\nempty=", "<G.empty>=<>;"},
      {"[G]\nk=1\r", "<G.k>=<1>;"},
      // A lone CR ends a line too (old Macintosh line ends), as the editor shows it.
      {"[G]\nk=\r1", "<G.k>=<>;<G.1>=<1>;"},
      {"\r[Print]\rml=1\rmr=2\r\r[W]\rx=3\r", "<Print.ml>=<1>;<Print.mr>=<2>;<W.x>=<3>;"},
      {"[G]\r\r\nk=1\r\n", "<G.k>=<1>;"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(parsed(r.data), r.entries) << r.data;
}

TEST(ConfigFile, FormatSortsAndSeparatesGroups) {
  std::vector<std::pair<std::string, std::string>> vars{
      {"b.z", "1"}, {"b.a", "2"}, {"B.k", "3"}, {"a.x", "4"}, {".e", "5"}};
  EXPECT_EQ(iConfigFormat(vars, "\n"), "\n[]\ne=5\n\n[B]\nk=3\n\n[a]\nx=4\n\n[b]\na=2\nz=1\n");
  EXPECT_EQ(iConfigFormat({{"G.k", "v"}}, "\r\n"), "\r\n[G]\r\nk=v\r\n");
  EXPECT_EQ(iConfigFormat({}, "\n"), "");
}

TEST(ConfigFile, WrittenFileReadsBack) {
  std::vector<std::pair<std::string, std::string>> vars{
      {"Outline.Font", "Courier New, 10"},
      {"Outline.Size", "400x600"},
      {"Print.Margin", " 2 "},
      {"Print.Expr", "a=b"},
      {"x.y.z", "dotted key"},
      {std::string(150, 'G') + "." + std::string(150, 'k'), "names longer than 99 bytes"}};
  for (const char* eol : {"\n", "\r\n"}) {
    std::vector<iConfigEntry> back = iConfigParse(iConfigFormat(vars, eol));
    ASSERT_EQ(back.size(), vars.size()) << eol;
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& e : back)
      got.emplace_back(e.name, e.value);
    std::sort(vars.begin(), vars.end());
    EXPECT_EQ(got, vars);
  }
}

}  // namespace
