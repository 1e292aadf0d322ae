// template_names_test.cpp: which typed names the edit dialog accepts, and which list-file names
// the store uses as file names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "template_names.h"

namespace {

using stencil::NameVerdict;

std::string asciiLower(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

const char* verdictName(NameVerdict verdict) {
  switch (verdict) {
    case NameVerdict::accepted:
      return "accepted";
    case NameVerdict::badName:
      return "badName";
    case NameVerdict::taken:
      return "taken";
  }
  return "?";
}

struct NameCase {
  std::string name;
  NameVerdict expected;
};

TEST(TemplateNames, EachForbiddenCharacterIsRefusedAnywhereInTheName) {
  // The 22 characters, written out here rather than taken from the code's table.
  const std::string forbidden = "\\/:;*?\"<>|+%!@&$#=`'^,";
  ASSERT_EQ(forbidden.size(), 22u);
  for (char c : forbidden) {
    for (const std::string& name : {std::string(1, c), std::string("a") + c, c + std::string("a"),
                                    "x" + std::string(1, c) + "y"}) {
      EXPECT_EQ(stencil::checkTemplateName(name, asciiLower, nullptr), NameVerdict::badName)
          << "name \"" << name << "\"";
      EXPECT_TRUE(stencil::holdsForbiddenCharacter(name)) << "name \"" << name << "\"";
    }
  }
}

TEST(TemplateNames, TypedNamesTable) {
  const std::vector<NameCase> cases = {
      // Plain names and allowed punctuation.
      {"loop", NameVerdict::accepted},
      {"For Next", NameVerdict::accepted},
      {"a.b", NameVerdict::accepted},
      {"select-case", NameVerdict::accepted},
      {"under_score(1)[2]{3}~", NameVerdict::accepted},
      {" leading", NameVerdict::accepted},
      {".hidden", NameVerdict::accepted},
      {"...x", NameVerdict::accepted},
      {"caf\xC3\xA9", NameVerdict::accepted},
      // The list file's own name in any case; longer names that begin with it are fine.
      {"options_template.ini", NameVerdict::taken},
      {"OPTIONS_TEMPLATE.INI", NameVerdict::taken},
      {"Options_Template.Ini", NameVerdict::taken},
      {"options_template.ini.bak", NameVerdict::accepted},
      {"options_template.inix", NameVerdict::accepted},
      {"options_template.in", NameVerdict::accepted},
      // A forbidden character wins over the list file's name: the character test runs first.
      {"options_template.ini,", NameVerdict::badName},
      // Names that are not one plain file, or that Windows reads as another file.
      {".", NameVerdict::badName},
      {"..", NameVerdict::badName},
      {"a.", NameVerdict::badName},
      {"a ", NameVerdict::badName},
      {"   ", NameVerdict::badName},
      {"a. ", NameVerdict::badName},
      // Control characters: an LF would split the name into two lines of the list file.
      {"two\nlines", NameVerdict::badName},
      {"cr\r", NameVerdict::badName},
      {"tab\there", NameVerdict::badName},
      {"\x1F", NameVerdict::badName},
      {"\x7F", NameVerdict::accepted},
      {"CON", NameVerdict::badName},
      {"con", NameVerdict::badName},
      {"Con.bas", NameVerdict::badName},
      {"PRN", NameVerdict::badName},
      {"aux.x.y", NameVerdict::badName},
      {"NUL", NameVerdict::badName},
      {"COM1", NameVerdict::badName},
      {"com9.txt", NameVerdict::badName},
      {"LPT1", NameVerdict::badName},
      {"Lpt9", NameVerdict::badName},
      // Near misses of the device names are ordinary names.
      {"COM0", NameVerdict::accepted},
      {"COM10", NameVerdict::accepted},
      {"LPT", NameVerdict::accepted},
      {"CONSOLE", NameVerdict::accepted},
      {"xCON", NameVerdict::accepted},
      {"CON_1", NameVerdict::accepted},
      {"NULL.bas", NameVerdict::accepted},
  };
  for (const NameCase& row : cases) {
    NameVerdict got = stencil::checkTemplateName(row.name, asciiLower, nullptr);
    EXPECT_EQ(got, row.expected) << "name \"" << row.name << "\" gave " << verdictName(got)
                                 << ", expected " << verdictName(row.expected);
  }
}

TEST(TemplateNames, AddingRefusesANameListedInAnyCase) {
  const std::vector<std::string> listed = {"Alpha", "beta"};
  const std::vector<NameCase> cases = {
      {"Alpha", NameVerdict::taken},       {"ALPHA", NameVerdict::taken},
      {"alpha", NameVerdict::taken},       {"BETA", NameVerdict::taken},
      {"alphabet", NameVerdict::accepted}, {"alph", NameVerdict::accepted},
      {"gamma", NameVerdict::accepted},
  };
  for (const NameCase& row : cases) {
    EXPECT_EQ(stencil::checkTemplateName(row.name, asciiLower, &listed), row.expected)
        << "adding \"" << row.name << "\"";
    // Editing keeps its own name: no comparison with the list.
    EXPECT_EQ(stencil::checkTemplateName(row.name, asciiLower, nullptr), NameVerdict::accepted)
        << "editing \"" << row.name << "\"";
  }
}

TEST(TemplateNames, ComparisonsUseTheSuppliedFold) {
  // A fold that knows a letter ASCII lowering does not: the capital A with diaeresis.
  auto fold = [](const std::string& text) {
    std::string folded = asciiLower(text);
    for (std::size_t at = folded.find("\xC3\x84"); at != std::string::npos;
         at = folded.find("\xC3\x84", at)) {
      folded.replace(at, 2, "\xC3\xA4");
    }
    return folded;
  };
  const std::vector<std::string> listed = {"\xC3\xA4rger"};
  EXPECT_EQ(stencil::checkTemplateName("\xC3\x84RGER", fold, &listed), NameVerdict::taken);
  EXPECT_EQ(stencil::checkTemplateName("\xC3\x84RGER", asciiLower, &listed), NameVerdict::accepted);
}

TEST(TemplateNames, ListFileNamesMustBePlainFileNames) {
  struct PlainCase {
    std::string name;
    bool plain;
  };
  const std::vector<PlainCase> cases = {
    {"a", true},
    {"a.b", true},
    {"...", true},
    {" ", true},
    {"a+b", true},  // the typed-name rules are not applied to list lines
    {"", false},
    {".", false},
    {"..", false},
    {"../x", false},
    {"a/b", false},
    {"/etc/passwd", false},
    {"a/", false},
    {std::string("a\0b", 3), false},
#if defined(_WIN32)
    {"a\\b", false},
    {"..\\x", false},
    {"C:x", false},
    {"C:\\x", false},
#else
    {"a\\b", true},  // a plain byte in a Linux file name
#endif
  };
  for (const PlainCase& row : cases) {
    EXPECT_EQ(stencil::isPlainFileName(row.name), row.plain) << "name \"" << row.name << "\"";
  }
}

}  // namespace
