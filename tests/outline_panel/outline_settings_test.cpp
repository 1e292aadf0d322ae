// Tests of the outline's settings file: its four-line format over bytes, absurd contents, and the
// file replacement that keeps the old file when writing fails.
#include "outline_settings.h"
#include "file_bytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace outline {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// One settings file and what it should parse to. The file is given as a C string, so a row cannot
// hold a zero byte; the megabyte test below covers those.
struct ParseCase {
  const char* label;
  const char* file;  // null: no file
  std::int32_t x, y;
  // In a file that has a first line, an empty size is expected when the size line is missing or
  // empty; a size that is there but unusable is expected as 400x600.
  const char* size;
  const char* foreground;
  const char* background;
};

// All the defaults come together only with no file or an empty one. Once there is a first line,
// missing lines stay empty: "10,20" alone gives no size and no colours. In CR CR LF the first CR
// closes line one and CR LF closes an empty line two, so 300x200 lands in the foreground. A
// placement code in one coordinate discards both: 10,65528 gives 600,100.
const ParseCase kParseCases[] = {
    {"no file", nullptr, 600, 100, "400x600", "0 0 0", "255 255 255"},
    {"empty file", "", 600, 100, "400x600", "0 0 0", "255 255 255"},
    {"CR LF lines", "12,34\r\n300x200\r\n1 2 3\r\n4 5 6\r\n", 12, 34, "300x200", "1 2 3", "4 5 6"},
    {"LF lines", "12,34\n300x200\n1 2 3\n4 5 6\n", 12, 34, "300x200", "1 2 3", "4 5 6"},
    {"lone CR lines", "12,34\r300x200\r1 2 3\r4 5 6", 12, 34, "300x200", "1 2 3", "4 5 6"},
    {"CR CR LF is an empty line", "12,34\r\r\n300x200\r\n1 2 3\r\n", 12, 34, "", "300x200",
     "1 2 3"},
    {"negative x", "-1250,80\r\n400x600\r\n0 0 0\r\n255 255 255\r\n", -1250, 80, "400x600", "0 0 0",
     "255 255 255"},
    {"first line without a comma", "600 100\r\n400x600\r\n0 0 0\r\n255 255 255\r\n", 0, 0,
     "400x600", "0 0 0", "255 255 255"},
    {"one line only", "10,20\r\n", 10, 20, "", "", ""},
    {"nothing trimmed but the line end", " 7 , -3 \r\n 400x600\r\n 1 1 1 \r\n\t2\r\n", 7, -3,
     "400x600", " 1 1 1 ", "\t2"},
    {"size of x", "1,2\r\nx\r\n0 0 0\r\n1 1 1\r\n", 1, 2, "400x600", "0 0 0", "1 1 1"},
    {"negative size", "1,2\r\n-5x-5\r\n", 1, 2, "400x600", "", ""},
    {"absurd size", "1,2\r\n99999x99999\r\n", 1, 2, "400x600", "", ""},
    {"zero size", "1,2\r\n0x600\r\n", 1, 2, "400x600", "", ""},
    {"junk colours kept", "1,2\r\n640x480\r\nblue\r\n#zz\x01\r\n", 1, 2, "640x480", "blue",
     "#zz\x01"},
    {"numbers beyond 32 bits", "99999999999,-99999999999\r\n", kMax, kMin, "", "", ""},
    {"digits then junk", "12abc,7x\r\n", 12, 7, "", "", ""},
    {"no digits", "abc,\r\n", 0, 0, "", "", ""},
    {"placement code x", "65535,10\r\n", 600, 100, "", "", ""},
    {"placement code y", "10,65528\r\n", 600, 100, "", "", ""},
    {"just below the placement codes", "65527,10\r\n", 65527, 10, "", "", ""},
};

TEST(OutlineSettingsParse, TableOfFiles) {
  for (const ParseCase& c : kParseCases) {
    // The string has to outlive the call that gets its address. No file is passed as null, apart
    // from an empty string.
    std::string bytes = c.file ? c.file : "";
    OutlineSettings s = parseOutlineSettings(c.file ? &bytes : nullptr);
    EXPECT_EQ(s.windowX, c.x) << c.label;
    EXPECT_EQ(s.windowY, c.y) << c.label;
    EXPECT_EQ(s.windowSize, c.size) << c.label;
    EXPECT_EQ(s.treeForeground, c.foreground) << c.label;
    EXPECT_EQ(s.treeBackground, c.background) << c.label;
  }
}

// Only a file with a place in it gives no default place.
TEST(OutlineSettingsParse, DefaultPlaceWhenTheFileGivesNone) {
  // The flag tells where the place came from, not what it is: 600,100 written in the file gives
  // false though it equals the default. So does 600 100 without its comma, which reads as 0,0,
  // whereas a placement code counts as no place.
  const struct {
    const char* file;  // null: no file
    bool defaultPlace;
  } rows[] = {{nullptr, true},        {"", true},
              {"65535,10\r\n", true}, {"600,100\r\n", false},
              {"600 100\r\n", false}, {"1,2\r\n", false}};
  for (const auto& row : rows) {
    std::string bytes = row.file ? row.file : "";
    EXPECT_EQ(parseOutlineSettings(row.file ? &bytes : nullptr).defaultPlace, row.defaultPlace)
        << (row.file ? row.file : "no file");
  }
}

// The default place: right of the main window when the screen has room, else inside its right
// edge below the toolbar; the fixed place when the main window is unknown.
TEST(OutlineSettingsPlace, BesideTheMainWindowClearOfItsToolbar) {
  const struct {
    const char* label;
    // In the first row 460 + 1000 + a gap of 8 gives x 1468, and 1468 + 400 = 1868 must not pass
    // the last number, the screen's right edge. At 1867 it does, so x becomes 460 + 1000 - 400 =
    // 1060 and y moves from the window's top, 190, to 260, below the toolbar. In the row wider
    // than the main window 100 + 300 - 400 would be 0, and x is held at the window's left edge,
    // 100.
    MainWindowPlace main;
    std::int32_t width, x, y;
  } rows[] = {
      {"room on the right", {460, 190, 1000, 700, 260, 1920}, 400, 1468, 190},
      {"just fits", {460, 190, 1000, 700, 260, 1868}, 400, 1468, 190},
      {"a pixel short", {460, 190, 1000, 700, 260, 1867}, 400, 1060, 260},
      {"no room: inside, below the toolbar", {100, 50, 1000, 700, 120, 1280}, 400, 700, 120},
      {"toolbar unknown", {100, 50, 1000, 700, 0, 1280}, 400, 700, 50},
      {"screen unknown", {100, 50, 1000, 700, 120, 0}, 400, 700, 120},
      {"wider than the main window", {100, 50, 300, 700, 120, 700}, 400, 100, 120},
      {"main window unknown", {0, 0, 0, 0, 0, 1920}, 400, 600, 100},
  };
  for (const auto& row : rows) {
    std::int32_t x = 0, y = 0;
    defaultWindowPlace(row.main, row.width, &x, &y);
    EXPECT_EQ(x, row.x) << row.label;
    EXPECT_EQ(y, row.y) << row.label;
  }
}

// Leading spaces are skipped but a tab is not, and digits must come straight after the sign: "-
// 42" gives 0. Reading stops at the first other character, so "4 2" gives 4. Values beyond 32 bits
// stop at kMax or kMin, but the number of digits is no limit: zeros before 12 still give 12.
TEST(OutlineSettingsParse, PositionNumbers) {
  struct {
    const char* text;
    std::int32_t value;
  } const cases[] = {
      {"", 0},
      {"0", 0},
      {"42", 42},
      {"   42", 42},
      {"+42", 42},
      {"-42", -42},
      {"- 42", 0},
      {"4 2", 4},
      {"\t42", 0},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"-2147483648", kMin},
      {"-2147483649", kMin},
      {"000000000000000000000000000012", 12},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parsePositionNumber(c.text), c.value) << c.text;
}

TEST(OutlineSettingsParse, MegabyteLinesNeitherCrashNorHang) {
  std::string huge(1 << 20, '7');
  // Five runs of sevens and one of zero bytes, about 6 MiB in all. The zero bytes are the
  // background line, and only code that goes by length keeps them.
  std::string file = huge + "," + huge + "\r\n" + huge + "x" + huge + "\r\n" + huge + "\r\n" +
                     std::string(1 << 20, '\0') + "\r\n";
  OutlineSettings s = parseOutlineSettings(&file);
  EXPECT_EQ(s.windowX, kMax);
  EXPECT_EQ(s.windowY, kMax);
  EXPECT_EQ(s.windowSize, "400x600");
  EXPECT_EQ(s.treeForeground, huge);
  EXPECT_EQ(s.treeBackground.size(), std::size_t{1} << 20);
}

// Every prefix of a good file parses, and the lines it holds so far are the good file's lines.
TEST(OutlineSettingsParse, EveryPrefixOfAGoodFile) {
  const std::string good = "-20,30\r\n500x700\r\n10 20 30\r\n200 210 220\r\n";
  for (std::size_t n = 0; n <= good.size(); ++n) {
    std::string prefix = good.substr(0, n);
    std::string lines[4];
    splitSettingsLines(prefix, lines, 4);
    std::string full[4];
    splitSettingsLines(good, full, 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(full[i].compare(0, lines[i].size(), lines[i]), 0) << "prefix " << n;
    }
    OutlineSettings s = parseOutlineSettings(&prefix);
    // A size cut short is either a shorter good size ("500x7") or replaced by the default.
    EXPECT_TRUE(s.windowSize == "400x600" || std::string("500x700").starts_with(s.windowSize))
        << "prefix " << n << ": " << s.windowSize;
    // "500x" is itself a beginning of "500x700" and would pass the check above, so the dangling x
    // is looked for separately.
    if (s.windowSize.ends_with("x")) ADD_FAILURE() << "half a size let through: " << n;
  }
}

TEST(OutlineSettingsFormat, FourLinesEachWithOneCrLf) {
  EXPECT_EQ(formatOutlineSettings("-3,4", "400x600", "0 0 0", "255 255 255"),
            "-3,4\r\n400x600\r\n0 0 0\r\n255 255 255\r\n");
  // A line's position is all that tells which setting it holds, so empty values must still write
  // their line ends.
  EXPECT_EQ(formatOutlineSettings("", "", "", ""), "\r\n\r\n\r\n\r\n");
}

TEST(OutlineSettingsFormat, WhatIsWrittenReadsBack) {
  std::string bytes = formatOutlineSettings("-800,-20", "320x240", "12 34 56", "oddly written");
  OutlineSettings s = parseOutlineSettings(&bytes);
  EXPECT_EQ(s.windowX, -800);
  EXPECT_EQ(s.windowY, -20);
  EXPECT_EQ(s.windowSize, "320x240");
  EXPECT_EQ(s.treeForeground, "12 34 56");
  EXPECT_EQ(s.treeBackground, "oddly written");
}

class OutlineSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("outline_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The same folder name can come up again in a later run, and files left by a run that was cut
    // short would spoil the listings.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static void put(const std::filesystem::path& p, const std::string& bytes) {
    // Binary mode keeps CR LF as given, and the stream closes on return, before a test reads the
    // file.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }

  std::filesystem::path dir_;
};

TEST_F(OutlineSettingsFile, MissingFileReadsAsNone) {
  EXPECT_FALSE(readSettingsFile(dir_ / "none.cfg").has_value());
}

TEST_F(OutlineSettingsFile, ReadIsByteExact) {
  const std::string bytes = "1,2\r\n3x4\r\n\r\n\x00\xff\r\n";
  put(dir_ / "a.cfg", bytes);
  auto read = readSettingsFile(dir_ / "a.cfg");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, bytes);
}

TEST_F(OutlineSettingsFile, ReplaceWritesBytesAndLeavesNoTemporary) {
  const std::filesystem::path file = dir_ / "norvikOutline.cfg";
  put(file, "old\r\n");
  const std::string bytes = formatOutlineSettings("5,6", "100x200", "0 0 0", "9 9 9");
  ASSERT_TRUE(replaceSettingsFile(file, bytes));
  EXPECT_EQ(fileBytes(file), bytes);
  // The second text is shorter than the first, so a tail left by writing over the old bytes would
  // show.
  ASSERT_TRUE(replaceSettingsFile(file, "second"));
  EXPECT_EQ(fileBytes(file), "second");
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    entries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"norvikOutline.cfg"});
}

TEST_F(OutlineSettingsFile, StaleNewFilesBesideTheSettingsAreLeftAlone) {
  // What an older version or another program left beside the file: a folder, and a link to a
  // file elsewhere that writing through it would overwrite.
  const std::filesystem::path file = dir_ / "norvikOutline.cfg";
  const std::filesystem::path victim = dir_ / "victim.txt";
  put(file, "1,1\r\n2x2\r\n7 7 7\r\n8 8 8\r\n");
  put(victim, "precious");
  const struct {
    const char* label;
    std::function<void(const std::filesystem::path&)> make;
  } stale[] = {
      {"folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
      {"link",
       [&](const std::filesystem::path& at) { std::filesystem::create_symlink(victim, at); }},
  };
  for (const auto& row : stale) {
    SCOPED_TRACE(row.label);
    const std::filesystem::path beside = dir_ / "norvikOutline.cfg.new";
    row.make(beside);
    ASSERT_TRUE(replaceSettingsFile(file, "new contents"));
    EXPECT_EQ(fileBytes(file), "new contents");
    EXPECT_EQ(fileBytes(victim), "precious");
    // Renaming the link over the settings would turn the settings file into a link to the victim.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    // symlink_status looks at the link itself, where exists on the bare path would follow it to
    // the victim.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(beside)));
    // Removes the link itself and not its target, and frees the path for the next row.
    std::filesystem::remove(beside);
  }
}

TEST_F(OutlineSettingsFile, AFolderOrFifoUnderTheSettingsNameReadsAsNoFile) {
  const std::filesystem::path folder = dir_ / "folder.cfg";
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(readSettingsFile(folder).has_value());
  const std::filesystem::path fifo = dir_ / "fifo.cfg";
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(readSettingsFile(fifo).has_value()) << "returns at once, no writer needed";
  // Writing over either keeps it as it is.
  EXPECT_FALSE(replaceSettingsFile(folder, "x"));
  // A rename can replace a FIFO, so the refusal has to come from a look at what the target is.
  EXPECT_FALSE(replaceSettingsFile(fifo, "x"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(OutlineSettingsFile, FailedRenameKeepsTheOldTargetAndRemovesTheNewFile) {
  // The target is a non-empty directory: the rename cannot replace it.
  const std::filesystem::path target = dir_ / "taken";
  std::filesystem::create_directories(target / "inside");
  EXPECT_FALSE(replaceSettingsFile(target, "bytes"));
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    entries.push_back(entry.path().filename().string());
  }
  // The listing does not go into subfolders, so "taken" alone means that the new file was removed
  // after the failed rename.
  EXPECT_EQ(entries, std::vector<std::string>{"taken"});
}

TEST_F(OutlineSettingsFile, NoFolderNothingStored) {
  EXPECT_FALSE(replaceSettingsFile(dir_ / "missing" / "norvikOutline.cfg", "x"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

TEST_F(OutlineSettingsFile, AbsolutePathSurvivesAChangeOfDirectory) {
  // The working directory belongs to the whole process. It is put back before the first assertion,
  // so a failure cannot leave later tests in a folder that TearDown deletes.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directories(dir_ / "plugins");
  std::filesystem::create_directories(dir_ / "elsewhere");
  std::filesystem::current_path(dir_);
  // Made absolute while dir_ is current. A path still relative would be looked up under elsewhere,
  // which has no plugins folder, and the write would fail.
  const std::filesystem::path fixed = absoluteSettingsPath(kSettingsFileName);
  std::filesystem::current_path(dir_ / "elsewhere");
  const bool stored = replaceSettingsFile(fixed, "7,8\r\n");
  std::filesystem::current_path(before);
  EXPECT_TRUE(fixed.is_absolute());
  ASSERT_TRUE(stored);
  EXPECT_EQ(fileBytes(dir_ / "plugins" / "norvikOutline.cfg"), "7,8\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "elsewhere" / "plugins"));
}

}  // namespace
}  // namespace outline
