// IupConfig: variables as "GROUP.KEY" attributes, the saved file format (sorted, a blank line
// before each group, the platform's line ends), loading rules (key up to the first '=', spaces
// kept, '#' comments, merging), the file name rules and the result codes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "file_bytes.h"
#include "toolkit_fixture.h"

namespace {

#ifdef _WIN32
// The save test compares the file byte for byte, so its expected text has to use the line end that
// a save writes on this platform.
const std::string kEol = "\r\n";
#else
const std::string kEol = "\n";
#endif

// Each test works on a file named after itself in the temporary directory. It is removed before
// and after the test, so a file left by an interrupted run cannot make a load succeed where a
// failure is expected.
class Config : public Toolkit {
 protected:
  void SetUp() override {
    // The base fixture is set up first here and torn down last in TearDown, so the file handling
    // stays inside its lifetime.
    Toolkit::SetUp();
    path = ::testing::TempDir() + "toolkit_config_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cfg";
    std::remove(path.c_str());
  }
  void TearDown() override {
    std::remove(path.c_str());
    Toolkit::TearDown();
  }
  std::string read() { return fileBytes(path); }
  // Binary mode keeps "\n" and "\r\n" exactly as the test spells them. The temporary stream closes
  // at the end of the statement, so the bytes are on disk before a load reads them.
  void write(const std::string& s) { std::ofstream(path, std::ios::binary) << s; }
  // This names the file without loading it. Each call gives a separate config, so a second one can
  // get its values from the file alone.
  Ihandle* open() {
    Ihandle* c = IupConfig();
    IupSetStrAttribute(c, "APP_FILENAME", path.c_str());
    return c;
  }
  std::string path;
};

TEST_F(Config, VariablesAreGroupDotKeyAttributes) {
  Ihandle* c = IupConfig();
  IupConfigSetVariableStr(c, "Main", "Width", "300");
  EXPECT_EQ(attr(c, "Main.Width"), "300");
  EXPECT_EQ(str(IupConfigGetVariableStr(c, "Main", "Width")), "300");
  EXPECT_EQ(IupConfigGetVariableStr(c, "main", "Width"), nullptr);  // case-sensitive
  EXPECT_EQ(IupConfigGetVariableInt(c, "Main", "Width"), 300);
  IupConfigSetVariableInt(c, "Main", "Height", -7);
  EXPECT_EQ(str(IupConfigGetVariableStr(c, "Main", "Height")), "-7");
  EXPECT_EQ(str(IupConfigGetVariableStrDef(c, "Main", "Missing", "def")), "def");
  EXPECT_EQ(IupConfigGetVariableIntDef(c, "Main", "Missing", 42), 42);
  EXPECT_EQ(IupConfigGetVariableIntDef(c, "Main", "Width", 42), 300);
  EXPECT_EQ(IupConfigGetVariableInt(c, "Main", "Missing"), 0);
  IupConfigSetVariableStr(c, "Main", "Width", nullptr);  // removes
  EXPECT_EQ(IupConfigGetVariableStr(c, "Main", "Width"), nullptr);
  char buf[8] = "copy";
  IupConfigSetVariableStr(c, "G", "K", buf);
  // Changing the caller's buffer after the set must not show in the variable, which proves that
  // the value was copied.
  buf[0] = 'X';
  EXPECT_EQ(str(IupConfigGetVariableStr(c, "G", "K")), "copy");
}

TEST_F(Config, SaveWritesSortedGroupsWithBlankLines) {
  Ihandle* c = open();
  IupConfigSetVariableStr(c, "b", "z", "1");
  IupConfigSetVariableStr(c, "b", "a", "two words");
  IupConfigSetVariableStr(c, "B", "k", "capital first");
  IupConfigSetVariableStr(c, "a", "x", "v=w");
  IupSetAttribute(c, "NODOT", "not saved");
  EXPECT_EQ(IupConfigSave(c), 0);
  // Groups sort by byte value, so "B" (0x42) comes before "a" (0x61), and keys sort inside their
  // group. The blank line also precedes the first group. NODOT has no dot, so it names no group
  // and is left out.
  std::string expected = kEol + "[B]" + kEol + "k=capital first" + kEol + kEol + "[a]" + kEol +
                         "x=v=w" + kEol + kEol + "[b]" + kEol + "a=two words" + kEol + "z=1" + kEol;
  EXPECT_EQ(read(), expected);
  EXPECT_EQ(attr(c, "FILENAME"), path);
}

TEST_F(Config, SaveKeepsEveryVariable) {
  Ihandle* c = open();
  // The keys run from k1000 to k1699. The check below samples every 77th, ending at 693, so the
  // last one, 699, is checked on its own.
  for (int i = 0; i < 700; ++i)
    IupConfigSetVariableInt(c, "G", ("k" + std::to_string(1000 + i)).c_str(), i);
  ASSERT_EQ(IupConfigSave(c), 0);
  Ihandle* back = open();
  ASSERT_EQ(IupConfigLoad(back), 0);
  for (int i = 0; i < 700; i += 77)
    EXPECT_EQ(IupConfigGetVariableInt(back, "G", ("k" + std::to_string(1000 + i)).c_str()), i);
  EXPECT_EQ(IupConfigGetVariableInt(back, "G", "k1699"), 699);
}

TEST_F(Config, LoadLineRules) {
  // The text mixes "\r\n" and "\n" so one load covers both line ends.
  write(
      "# comment\r\n\r\n[Group]\r\nk = v \r\nplain\nurl=a=b\n #not a comment\n[]\nempty=1\n"
      "[Other\nx=y\n");
  Ihandle* c = open();
  // Set before the load and absent from the file, this variable shows whether loading keeps what
  // was there.
  IupConfigSetVariableStr(c, "Group", "keep", "old");
  ASSERT_EQ(IupConfigLoad(c), 0);
  struct Row {
    const char* group;
    const char* key;
    const char* value;
  } rows[] = {
      {"Group", "k ", " v "},       // spaces around '=' are kept
      {"Group", "plain", "plain"},  // no '=': key and value are the line
      {"Group", "url", "a=b"},      // the key ends at the first '='
      {"Group", " #not a comment", " #not a comment"},
      {"Group", "keep", "old"},  // loading merges
      {"", "empty", "1"},        // "[]" is the empty group
      {"Other", "x", "y"},       // a header without ']' takes the rest of the line
      {"Group", "k", nullptr},
      {nullptr, "# comment", nullptr},
  };
  for (const Row& r : rows) {
    const char* v = IupConfigGetVariableStr(c, r.group, r.key);
    // A null value means the variable must not exist: "k" is missing because the stored key is "k
    // " with its space.
    if (r.value)
      EXPECT_EQ(str(v), r.value) << str(r.group) << "." << r.key;
    else
      EXPECT_EQ(v, nullptr) << str(r.group) << "." << r.key;
  }
}

TEST_F(Config, SaveThenLoadRoundTrips) {
  Ihandle* c = open();
  IupConfigSetVariableStr(c, "Outline", "Font", "Courier New, 10");
  // The backslashes must come back unchanged, so the format may not treat them as escapes.
  IupConfigSetVariableStr(c, "Outline", "Path", "C:\\dir\\file.bas");
  IupConfigSetVariableStr(c, "Print", "Margin", " 2 ");
  ASSERT_EQ(IupConfigSave(c), 0);
  Ihandle* back = open();
  ASSERT_EQ(IupConfigLoad(back), 0);
  EXPECT_EQ(str(IupConfigGetVariableStr(back, "Outline", "Font")), "Courier New, 10");
  EXPECT_EQ(str(IupConfigGetVariableStr(back, "Outline", "Path")), "C:\\dir\\file.bas");
  EXPECT_EQ(str(IupConfigGetVariableStr(back, "Print", "Margin")), " 2 ");
}

TEST_F(Config, ResultCodes) {
  Ihandle* none = IupConfig();
  EXPECT_EQ(IupConfigLoad(none), -3);  // no file name
  EXPECT_EQ(IupConfigSave(none), -3);
  Ihandle* c = open();
  // SetUp removed the file, so there is a name but nothing to open.
  EXPECT_EQ(IupConfigLoad(c), -1);  // cannot open
  Ihandle* bad = IupConfig();
  IupSetAttribute(bad, "APP_FILENAME", "/nonexistent-dir/x/y.cfg");
  EXPECT_EQ(IupConfigSave(bad), -1);
}

TEST_F(Config, FileNameFromAppName) {
#ifndef _WIN32
  Ihandle* c = IupConfig();
  IupSetAttribute(c, "APP_NAME", "marlpadtest");
  const char* home = std::getenv("HOME");
  // The result is not checked, since it depends on what the home directory holds. The load is
  // called because it works out FILENAME.
  IupConfigLoad(c);
  EXPECT_EQ(attr(c, "FILENAME"), std::string(home ? home : "") + "/.marlpadtest");
  Ihandle* local = IupConfig();
  IupSetAttribute(local, "APP_NAME", "app");
  // With APP_CONFIG set, APP_PATH takes the place of the home directory. The dot and the name are
  // appended directly to it, giving TempDir() + ".app".
  IupSetAttribute(local, "APP_CONFIG", "YES");
  IupSetStrAttribute(local, "APP_PATH", (::testing::TempDir()).c_str());
  ASSERT_EQ(IupConfigSave(local), 0);
  EXPECT_EQ(attr(local, "FILENAME"), ::testing::TempDir() + ".app");
  // This file is not the fixture's path, so TearDown would leave it behind.
  std::remove((::testing::TempDir() + ".app").c_str());
#endif
}

}  // namespace
