// stencil_names_test.cpp: which typed names the edit dialog accepts, and which list-file names
// the store uses as file names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stencil_names.h"
#include "text_rules.h"

namespace {

using stencil::NameVerdict;

std::string asciiLower(const std::string& text) {
  return textrules::asciiLowered(text);
}

const char* verdictName(NameVerdict verdict) {
  switch (verdict) {
    case NameVerdict::accepted:
      return "accepted";
    case NameVerdict::badName:
      return "badName";
    case NameVerdict::reserved:
      return "reserved";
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
      for (bool windowsRules : {false, true}) {
        EXPECT_EQ(stencil::checkTemplateName(name, asciiLower, nullptr, windowsRules),
                  NameVerdict::badName)
            << "name \"" << name << "\"";
      }
      EXPECT_TRUE(stencil::holdsForbiddenCharacter(name)) << "name \"" << name << "\"";
    }
  }
}

TEST(TemplateNames, TypedNamesTable) {
  // Each name under both rule sets: the plain ones, and the Windows ones that also refuse names
  // Windows reads as another file. Forbidden characters, ".", ".." and control characters are
  // refused by both.
  struct TypedCase {
    std::string name;
    NameVerdict plain;
    NameVerdict windows;
  };
  constexpr NameVerdict ok = NameVerdict::accepted;
  constexpr NameVerdict bad = NameVerdict::badName;
  constexpr NameVerdict res = NameVerdict::reserved;
  constexpr NameVerdict taken = NameVerdict::taken;
  const std::vector<TypedCase> cases = {
      // Plain names and allowed punctuation.
      {"loop", ok, ok},
      {"For Next", ok, ok},
      {"a.b", ok, ok},
      {"select-case", ok, ok},
      {"under_score(1)[2]{3}~", ok, ok},
      {" leading", ok, ok},
      {".hidden", ok, ok},
      {"...x", ok, ok},
      {"caf\xC3\xA9", ok, ok},
      // The list file's own name in any case; longer names that begin with it are fine.
      {"options_template.ini", taken, taken},
      {"OPTIONS_TEMPLATE.INI", taken, taken},
      {"Options_Template.Ini", taken, taken},
      {"options_template.ini.bak", ok, ok},
      {"options_template.inix", ok, ok},
      {"options_template.in", ok, ok},
      // A forbidden character wins over the list file's name: the character test runs first.
      {"options_template.ini,", bad, bad},
      // Not one plain file anywhere.
      {".", res, res},
      {"..", res, res},
      // Nothing is trimmed: spaces only, or a trailing dot or space, name their own file except
      // where Windows drops the trailing dots and spaces.
      {"   ", ok, res},
      {" ", ok, res},
      {"a.", ok, res},
      {"a ", ok, res},
      {"a. ", ok, res},
      {"...", ok, res},
      // Windows would open the list file itself for this one.
      {"options_template.ini.", ok, res},
      // Control characters: an LF would split the name into two lines of the list file.
      {"two\nlines", bad, bad},
      {"cr\r", bad, bad},
      {"tab\there", bad, bad},
      {"\x1F", bad, bad},
      {"\x7F", ok, ok},
      // Device names, in any case, alone or before a dot.
      {"CON", ok, res},
      {"con", ok, res},
      {"Con.bas", ok, res},
      {"PRN", ok, res},
      {"aux.x.y", ok, res},
      {"NUL", ok, res},
      {"COM1", ok, res},
      {"com9.txt", ok, res},
      {"LPT1", ok, res},
      {"Lpt9", ok, res},
      {"COM\xC2\xB9", ok, res},
      {"lpt\xC2\xB3.txt", ok, res},
      {"COM\xC2\xB2x", ok, ok},
      // Blanks between the device name and the dot are dropped too.
      {"NUL .bas", ok, res},
      {"CON .txt", ok, res},
      {"con  .txt.bak", ok, res},
      {"Com3   .x", ok, res},
      {"NUL ", ok, res},
      // Near misses of the device names are ordinary names.
      {"COM0", ok, ok},
      {"COM10", ok, ok},
      {"LPT", ok, ok},
      {"CONSOLE", ok, ok},
      {"xCON", ok, ok},
      {"CON_1", ok, ok},
      {"NULL.bas", ok, ok},
      {" NUL.bas", ok, ok},
      {"NUL x.bas", ok, ok},
      {"CON_ .txt", ok, ok},
  };
  for (const TypedCase& row : cases) {
    for (bool windowsRules : {false, true}) {
      NameVerdict expected = windowsRules ? row.windows : row.plain;
      NameVerdict got = stencil::checkTemplateName(row.name, asciiLower, nullptr, windowsRules);
      EXPECT_EQ(got, expected) << "name \"" << row.name << "\" under "
                               << (windowsRules ? "Windows" : "plain") << " rules gave "
                               << verdictName(got) << ", expected " << verdictName(expected);
    }
  }
}

TEST(TemplateNames, TheBuildUsesItsPlatformsRules) {
  // "a." is its own file on Linux and the same file as "a" on Windows.
#if defined(_WIN32)
  const NameVerdict expected = NameVerdict::reserved;
#else
  const NameVerdict expected = NameVerdict::accepted;
#endif
  for (const char* name : {"a.", "a ", "   ", "CON", "lpt1.bas"}) {
    EXPECT_EQ(stencil::checkTemplateName(name, asciiLower, nullptr), expected) << name;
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
    bool plainOnLinux;
    bool plainOnWindows;
  };
  const std::vector<PlainCase> cases = {
      {"a", true, true},
      {"a.b", true, true},
      {" x", true, true},
      {"a+b", true, true},   // the typed-name rules are not applied to list lines
      {"...", true, false},  // Windows drops the trailing dots: another file
      {" ", true, false},
      {"a.", true, false},
      {"a ", true, false},
      {"CON", true, false},  // a device on Windows
      {"com1.txt", true, false},
      {"lpt9", true, false},
      {"NUL .bas", true, false},
      {"con  .txt", true, false},
      {"COM0", true, true},
      {"console", true, true},
      // The console's own devices, and the superscript digits Windows takes as 1, 2 and 3.
      {"CONIN$", true, false},
      {"conout$.log", true, false},
      {"CONIN", true, true},
      {"CONOUT$x", true, true},
      {"COM\xC2\xB9", true, false},
      {"lpt\xC2\xB2.bas", true, false},
      {"Com\xC2\xB3", true, false},
      {"COM\xE2\x81\xB4", true, true},  // superscript four is no device
      {"LPT\xC2\xB9\xC2\xB9", true, true},
      {"COM\xC2", true, true},
      {"a\\b", true, false},  // a plain byte in a Linux file name
      {"..\\x", true, false},
      {"C:x", true, false},
      {"C:\\x", true, false},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"../x", false, false},
      {"a/b", false, false},
      {"/etc/passwd", false, false},
      {"a/", false, false},
      {std::string("a\0b", 3), false, false},
  };
  for (const PlainCase& row : cases) {
    EXPECT_EQ(stencil::isPlainFileName(row.name, false), row.plainOnLinux)
        << "Linux rules, name \"" << row.name << "\"";
    EXPECT_EQ(stencil::isPlainFileName(row.name, true), row.plainOnWindows)
        << "Windows rules, name \"" << row.name << "\"";
  }
  EXPECT_EQ(stencil::isPlainFileName("CON"), !stencil::kWindowsNameRules);  // the build's own rules
}

}  // namespace
