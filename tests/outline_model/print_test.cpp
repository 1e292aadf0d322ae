// The printed forms of a tree: JSON string escaping for every kind of byte, the text form's
// quoting, and the fboutline tool's files, exit status and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_bytes.h"
#include "json_text.h"
#include "outline_support.h"
#include "tree_print.h"

namespace outline {

namespace {

struct EscapeCase {
  std::string bytes;
  const char* json;
};

TEST(PrintTest, JsonStringEscapes) {
  const EscapeCase cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001F\""},
      {"\x7f", "\"\x7f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},                        // valid two-byte sequence kept
      {"\xe2\x82\xac", "\"\xe2\x82\xac\""},                      // valid three bytes
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},              // valid four bytes
      {"\xe9", "\"\\u00E9\""},                                   // Latin-1 byte alone
      {"\xff\xfe", "\"\\u00FF\\u00FE\""},                        // never valid
      {"\xc0\xaf", "\"\\u00C0\\u00AF\""},                        // overlong
      {"\xed\xa0\x80", "\"\\u00ED\\u00A0\\u0080\""},             // surrogate
      {"\xf4\x90\x80\x80", "\"\\u00F4\\u0090\\u0080\\u0080\""},  // above U+10FFFF
      {"\xc3", "\"\\u00C3\""},                                   // cut short at the end
      {"\xe2\x82x", "\"\\u00E2\\u0082x\""},                      // cut short before ASCII
  };
  for (const EscapeCase& c : cases) {
    std::string out;
    appendJsonString(out, c.bytes);
    EXPECT_EQ(out, c.json) << c.json;
  }
}

// Every class of byte in each of the four texts of a line, at the start, inside and at the end.
TEST(PrintTest, TextFormEscapes) {
  const EscapeCase cases[] = {
      {"", "\"\""},
      {"plain words", "\"plain words\""},
      {" ~", "\" ~\""},  // the printable ends
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {std::string("\0\x01\x1f", 3), "\"\\x00\\x01\\x1F\""},
      {"\x7f", "\"\\x7F\""},
      {"caf\xc3\xa9 \x80\xff", "\"caf\xc3\xa9 \x80\xff\""},  // above 127: as they are
      {"long name with a quote at its end: 0123456789\"",
       "\"long name with a quote at its end: 0123456789\\\"\""},
      {"\\long name with a backslash first", "\"\\\\long name with a backslash first\""},
  };
  for (const EscapeCase& c : cases) {
    for (int field = 0; field < 4; field++) {
      std::string texts[4] = {"n", "", "t", "b"};
      texts[field] = c.bytes;
      OutlineNode* node =
          newNode(texts[0], NodeKind::Variable, texts[1], texts[2], texts[3], 7, -1);
      std::string quoted[4] = {"\"n\"", "\"\"", "\"t\"", "\"b\""};
      quoted[field] = c.json;
      std::string out;
      appendTreeText(out, node);
      EXPECT_EQ(out, "0x00000001 " + quoted[0] + " prot=" + quoted[1] + " type=" + quoted[2] +
                         " base=" + quoted[3] + " line=7 tail=7\n")
          << c.json << " in field " << field;
      destroyTree(node);
    }
  }
}

// A tree of many lines, of every length, goes after what the output held already, whole and
// in order, whether it is kept in the string or written out as it grows.
TEST(PrintTest, LargeTreesFollowWhatTheOutputHeld) {
  OutlineNode* root = newNode("root", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  std::string text = "0x00004000 \"root\" prot=\"\" type=\"\" base=\"\" line=0 tail=2147483647\n";
  std::string json =
      "{\"kind\":16384,\"name\":\"root\",\"prot\":\"\",\"type\":\"\",\"base\":\"\","
      "\"line\":0,\"tail\":2147483647,\"sons\":[";
  for (int i = 0; i < 20000; i++) {
    const std::string name = "n" + std::to_string(i) + std::string(i % 300, 'x');
    const std::string type = i % 7 == 0 ? "\"q\"" : "";
    OutlineNode* son = addSon(root, name, NodeKind::Variable, "", type, "", i + 1, -1);
    addSon(son, "", NodeKind::Scope, "", "", "", i + 1, -1);
    const std::string line = std::to_string(i + 1);
    const std::string textType = i % 7 == 0 ? "\\\"q\\\"" : "";
    text += "  0x00000001 \"" + name + "\" prot=\"\" type=\"" + textType +
            "\" base=\"\" line=" + line + " tail=" + line + "\n";
    text +=
        "    0x00040000 \"\" prot=\"\" type=\"\" base=\"\" line=" + line + " tail=" + line + "\n";
    json += std::string(i > 0 ? ",\n" : "\n") + "{\"kind\":1,\"name\":\"" + name +
            "\",\"prot\":\"\",\"type\":\"" + textType + "\",\"base\":\"\",\"line\":" + line +
            ",\"tail\":" + line + ",\"sons\":[\n{\"kind\":262144,\"name\":\"\",\"prot\":\"\"," +
            "\"type\":\"\",\"base\":\"\",\"line\":" + line + ",\"tail\":" + line +
            ",\"sons\":[]}]}";
  }
  json += "]}";
  ASSERT_GT(text.size(), 1u << 20);
  for (bool asJson : {false, true}) {
    const std::string& expected = asJson ? json : text;
    auto print = [&](std::string& out, std::FILE* flushTo) {
      if (asJson) {
        appendTreeJson(out, root, flushTo);
      } else {
        appendTreeText(out, root, flushTo);
      }
    };
    std::string out = "before\n";
    print(out, nullptr);
    EXPECT_EQ(out, "before\n" + expected) << (asJson ? "json" : "text");
    // Written out as it grows: what went to the file and what stayed make the whole.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    out = "before\n";
    print(out, file);
    EXPECT_LT(out.size(), expected.size());
    std::string written(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    ASSERT_EQ(std::fread(written.data(), 1, written.size(), file), written.size());
    std::fclose(file);
    EXPECT_EQ(written + out, "before\n" + expected) << (asJson ? "json" : "text");
  }
  destroyTree(root);
}

TEST(PrintTest, TextFormQuotesEveryField) {
  OutlineNode* root = newNode("r\\x", NodeKind::OtherRoot, "", "", "", 0, kTailAllClosed);
  addSon(root, "a\"b\n\x01\xe9", NodeKind::Variable, "shared", "t\tt", "\x7f", 3, -1);
  std::string out;
  appendTreeText(out, root);
  EXPECT_EQ(out,
            "0x00008000 \"r\\\\x\" prot=\"\" type=\"\" base=\"\" line=0 tail=2147483647\n"
            "  0x00000001 \"a\\\"b\\n\\x01\xe9\" prot=\"shared\" type=\"t\\tt\" base=\"\\x7F\" "
            "line=3 tail=3\n");
  std::string json;
  appendTreeJson(json, root);
  EXPECT_EQ(json,
            "{\"kind\":32768,\"name\":\"r\\\\x\",\"prot\":\"\",\"type\":\"\",\"base\":\"\","
            "\"line\":0,\"tail\":2147483647,\"sons\":[\n"
            "{\"kind\":1,\"name\":\"a\\\"b\\n\\u0001\\u00E9\",\"prot\":\"shared\",\"type\":"
            "\"t\\tt\",\"base\":\"\x7f\",\"line\":3,\"tail\":3,\"sons\":[]}]}");
  destroyTree(root);
}

TEST(PrintTest, TextFormLinesAtTheirLongest) {
  // Every byte of every field escaped to four, a depth given as a number and the widest
  // numbers.
  const std::string controls(300, '\x01');
  OutlineNode* root = newNode("r", NodeKind::BasRoot, "", "", "", 0, kTailAllClosed);
  OutlineNode* node = root;
  for (int i = 0; i < 40; i++)
    node = addSon(node, "", NodeKind::Scope, "", "", "", 1, -1);
  addSon(node, controls, static_cast<NodeKind>(0xFFFFFFFFu), controls, controls, controls,
         -2147483647 - 1, 2147483647);
  std::string out;
  appendTreeText(out, root);
  std::string escaped;
  for (int i = 0; i < 300; i++)
    escaped += "\\x01";
  std::string expected = "@41 0xFFFFFFFF \"" + escaped + "\" prot=\"" + escaped + "\" type=\"" +
                         escaped + "\" base=\"" + escaped + "\" line=-2147483648 tail=2147483647\n";
  ASSERT_GE(out.size(), expected.size());
  EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 42);
  destroyTree(root);
}

// Two spaces a level up to kIndentedLevels, then the depth as a number: a chain of a million
// nested blocks prints in a size proportional to it, not to the square of its depth.
TEST(PrintTest, DeepLinesGiveTheirDepthAsANumber) {
  const int n = 1000000;
  OutlineParser parser;
  std::string text;
  for (int i = 0; i < n; i++)
    text += "scope\n";
  OutlineNode* root = outlineText(parser, text);
  std::string out;
  appendTreeText(out, root);
  destroyTree(root);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), n + 1);
  EXPECT_LT(out.size(), 70u * n);
  const std::string scope = "0x00040000 \"\" prot=\"\" type=\"\" base=\"\" line=";
  const std::string last = std::string(kIndentedLevels * 2, ' ') + scope + "32 tail=32\n";
  const std::string first =
      "@" + std::to_string(kIndentedLevels + 1) + " " + scope + "33 tail=33\n";
  EXPECT_NE(out.find("\n" + last + first), std::string::npos);
  EXPECT_NE(out.find("\n@1000000 " + scope + "1000000 tail=1000000\n"), std::string::npos);
}

TEST(PrintTest, DeepTreesPrintWithoutRecursion) {
  OutlineParser parser;
  std::string text;
  for (int i = 0; i < 20000; i++)
    text += "scope\n";
  OutlineNode* root = outlineText(parser, text);
  std::string json;
  appendTreeJson(json, root);
  EXPECT_EQ(json.size() - json.find_last_not_of("]}") - 1, 2u * 20001);
  destroyTree(root);
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool in the fixture folder; `before` is a shell command run first (limits).
ToolRun runTool(const std::string& arguments, const std::string& before = "true") {
  std::string errPath = "fboutline_test.err";
  std::string command = std::string("cd '") + OUTLINE_FIXTURE_DIR + "' && " + before + " && '" +
                        FBOUTLINE_PATH + "' " + arguments + " 2>'" +
                        std::string(CURRENT_BINARY_DIR) + "/" + errPath + "'";
  ToolRun run{};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot start: " << command.substr(0, 200);
    return {-1, "", ""};
  }
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
    run.out.append(chunk, got);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = fileBytes(std::string(CURRENT_BINARY_DIR) + "/" + errPath);
  return run;
}

TEST(ToolTest, PrintsTheGoldenTree) {
  ToolRun run = runTool("shapes.bas");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/shapes.bas.tree"));
  EXPECT_EQ(run.err, "");
}

TEST(ToolTest, UnreadableFileIsNamedAndTheOthersStillPrint) {
  ToolRun run = runTool("no-such-file.bas app.bas . containers.bi");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no-such-file.bas"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("cannot read ."), std::string::npos) << "a folder is no file: " << run.err;
  EXPECT_EQ(run.out, fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/app.bas.tree") +
                         fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/containers.bi.tree"));
}

TEST(ToolTest, JsonIsOneArrayOfFileObjects) {
  ToolRun run = runTool("--json bytes.bas oddities.bas");
  EXPECT_EQ(run.status, 0);
  std::string expected = "[\n{\"file\":\"bytes.bas\",\"root\":\n" +
                         fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/bytes.bas.json");
  expected.pop_back();  // the golden file ends in a line feed
  expected += "},\n{\"file\":\"oddities.bas\",\"root\":\n" +
              fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/oddities.bas.json");
  expected.pop_back();
  expected += "}\n]\n";
  EXPECT_EQ(run.out, expected);
}

// A source that starts with a byte-order mark gives the tree its UTF-8 form gives, whatever the
// encoding the mark names: never a silent empty tree.
TEST(ToolTest, SourcesWithAByteOrderMarkReadAsUtf8) {
  const std::string source = "type P\n  x as integer\nend type\nsub Main\nend sub\n";
  auto widened = [&](size_t width, bool bigEndian, std::string mark) {
    for (char c : source) {
      std::string unit(width, '\0');
      unit[bigEndian ? width - 1 : 0] = c;
      mark += unit;
    }
    return mark;
  };
  const std::pair<const char*, std::string> files[] = {
      {"plain", source},
      {"utf8", "\xEF\xBB\xBF" + source},
      {"utf16le", widened(2, false, "\xFF\xFE")},
      {"utf16be", widened(2, true, "\xFE\xFF")},
      {"utf32le", widened(4, false, std::string("\xFF\xFE\0\0", 4))},
      {"utf32be", widened(4, true, std::string("\0\0\xFE\xFF", 4))},
  };
  std::string want;
  for (const auto& [name, bytes] : files) {
    const std::string path = std::string(CURRENT_BINARY_DIR) + "/mark_" + name + ".bas";
    std::ofstream(path, std::ios::binary) << bytes;
    ToolRun run = runTool("'" + path + "'");
    EXPECT_EQ(run.status, 0) << name;
    std::string tree = run.out.substr(std::min(run.out.find('\n'), run.out.size()));  // no root
    if (want.empty()) want = tree;
    EXPECT_EQ(tree, want) << name;
  }
  EXPECT_NE(want.find("\"Main\""), std::string::npos) << want;
}

// A source with nothing to read after its byte-order mark (or nothing at all) has an empty tree:
// it is no failure, and no other file's bytes show through in it.
TEST(ToolTest, SourcesWithNothingAfterTheMarkHaveEmptyTrees) {
  const std::pair<const char*, std::string> files[] = {
      {"first", "sub Before\nend sub\n"},
      {"mark", "\xEF\xBB\xBF"},
      {"mark_spaces", "\xEF\xBB\xBF    "},
      {"empty", ""},
      {"spaces", "      "},
      {"last", "   sub After\nend sub   "},
  };
  std::string arguments, want;
  for (const auto& [name, bytes] : files) {
    const std::string path = std::string(CURRENT_BINARY_DIR) + "/nothing_" + name + ".bas";
    std::ofstream(path, std::ios::binary) << bytes;
    arguments += " '" + path + "'";
    want += "0x00004000 \"" + path + "\" prot=\"\" type=\"\" base=\"\" line=0 tail=2147483647\n";
    if (std::string_view(name) == "first")
      want += "  0x00000004 \"Before\" prot=\"\" type=\"\" base=\"\" line=1 tail=2\n";
    if (std::string_view(name) == "last")
      want += "  0x00000004 \"After\" prot=\"\" type=\"\" base=\"\" line=1 tail=2\n";
  }
  ToolRun run = runTool(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, want);
}

// What is not a regular file is not read: a FIFO (opened without blocking, so nothing waits for
// a writer) and a device that never ends are named as unreadable, and the files around them
// still print.
TEST(ToolTest, OnlyRegularFilesAreRead) {
  const std::string fifo = std::string(CURRENT_BINARY_DIR) + "/fboutline_test.fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    ToolRun run = runTool("app.bas '" + path + "' containers.bi");
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_NE(run.err.find("cannot read " + path + ": it is not a regular file"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/app.bas.tree") +
                           fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/containers.bi.tree"));
  }
  std::remove(fifo.c_str());
}

// A link to a "regular" file that never ends (/proc/self/pagemap, of size 0) is read only up to
// the limit of one file, then named as too large; the files after it still print.
TEST(ToolTest, AFileThatNeverEndsIsReadOnlyToTheLimit) {
  // The kernel reads it in whole 8-byte entries only; a 32-bit process's map is 8 MiB and ends.
  char entry[8];
  const int probe = ::open("/proc/self/pagemap", O_RDONLY);
  const bool readable = probe >= 0 && ::read(probe, entry, sizeof entry) == sizeof entry;
  if (probe >= 0) ::close(probe);
  if (!readable || sizeof(void*) < 8) GTEST_SKIP() << "no endless page map here";
  const std::string link = std::string(CURRENT_BINARY_DIR) + "/fboutline_endless.bas";
  std::remove(link.c_str());
  ASSERT_EQ(::symlink("/proc/self/pagemap", link.c_str()), 0);
  ToolRun run = runTool("'" + link + "' app.bas");
  std::remove(link.c_str());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot read " + link + ": it is larger than 1 GiB"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/app.bas.tree"));
}

namespace fs = std::filesystem;

// A file larger than the memory the tool may take is named as unreadable (no crash), and the
// files after it still print. The file is sparse: it takes no room on the disk.
TEST(ToolTest, AFileTooLargeForMemoryIsUnreadable) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  const fs::path large = fs::path(CURRENT_BINARY_DIR) / "fboutline_large.bas";
  std::ofstream(large, std::ios::binary).close();
  fs::resize_file(large, std::uintmax_t{8} << 30);
  ToolRun run = runTool("'" + large.string() + "' app.bas", "ulimit -v 1048576");
  fs::remove(large);
  EXPECT_EQ(run.status, 1);
  // Out of memory here; a 32-bit build without large-file support may fail the size first.
  EXPECT_NE(run.err.find("cannot read " + large.string() + ": "), std::string::npos) << run.err;
  EXPECT_EQ(run.out, fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/app.bas.tree"));
#endif
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// -R walks a folder for .bas and .bi files (any case) in sorted order, one path component
// after another, and prints what naming the same files in that order prints; a folder given
// without -R is no file.
TEST(ToolTest, FoldersAreWalkedInSortedOrder) {
  const fs::path walk = fs::path(CURRENT_BINARY_DIR) / "fboutline_walk";
  fs::remove_all(walk);
  const std::string fixtures = OUTLINE_FIXTURE_DIR;
  writeBytes(walk / "b.bas", fileBytes(fixtures + "/app.bas"));
  writeBytes(walk / "a" / "z.BI", fileBytes(fixtures + "/containers.bi"));
  writeBytes(walk / "a" / "notes.txt", "sub notRead\n");
  writeBytes(walk / "a-b.bas", "sub dash\n");
  writeBytes(walk / "B" / "x.Bas", fileBytes(fixtures + "/shapes.bas"));
  writeBytes(walk / "c.bi", fileBytes(fixtures + "/oddities.bas"));
  const std::string w = "'" + walk.string();
  ToolRun walked = runTool("-R " + w + "'");
  EXPECT_EQ(walked.status, 0) << walked.err;
  ToolRun named = runTool(w + "/B/x.Bas' " + w + "/a/z.BI' " + w + "/a-b.bas' " + w + "/b.bas' " +
                          w + "/c.bi'");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(walked.out, named.out);
  EXPECT_EQ(walked.out.find("notRead"), std::string::npos);
  ToolRun plain = runTool(w + "'");
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, "");
  fs::remove_all(walk);
}

// Many files are outlined side by side; each tree is still printed in the order of the files,
// in the text form and in JSON, also past the number of trees that may wait to be written (256
// a thread, at most eight threads) and past the bytes they may hold (some files of a megabyte
// among them). The files are named relative to their folder, so that the command line stays
// short wherever the build folder is.
TEST(ToolTest, ManyFilesPrintInTheirOrder) {
  const fs::path many = fs::path(CURRENT_BINARY_DIR) / "fboutline_many";
  fs::remove_all(many);
  const char* const sources[] = {"app.bas", "containers.bi", "shapes.bas", "oddities.bas"};
  std::string names, text, json;
  for (int i = 0; i < 2100; i++) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.bas", i);
    const std::string path = name;
    std::string bytes = fileBytes(std::string(OUTLINE_FIXTURE_DIR) + "/" + sources[i % 4]);
    if (i % 100 == 50) {
      for (std::string once = bytes; bytes.size() < (1u << 20);)
        bytes += once;
    }
    bytes += "dim v" + std::to_string(i) + " as integer\n";
    writeBytes(many / name, bytes);
    names += " '" + path + "'";
    OutlineParser parser;
    OutlineNode* root = outlineText(parser, bytes, path);
    appendTreeText(text, root);
    json += i == 0 ? "\n{\"file\":" : ",\n{\"file\":";
    appendJsonString(json, path);
    json += ",\"root\":\n";
    appendTreeJson(json, root);
    json += "}";
    destroyTree(root);
  }
  const std::string inFolder = "cd '" + many.string() + "'";
  ToolRun run = runTool(names, inFolder);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out == text) << "text form out of order";
  run = runTool("--json" + names, inFolder);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out == "[" + json + "\n]\n") << "JSON out of order";
  fs::remove_all(many);
}

TEST(ToolTest, UsageErrors) {
  EXPECT_EQ(runTool("").status, 2);
  EXPECT_EQ(runTool("--bogus app.bas").status, 2);
}

}  // namespace

}  // namespace outline
