// fboutline's symbols read by real programs: readtags lists a tags file and finds each name
// by binary search, Neovim jumps with :tag, and Neovim's LSP client gets the document symbols
// of a file as the same tree as fboutline --json. Each program runs under `timeout`, so that
// none can hang the test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

const std::string kBin = CURRENT_BINARY_DIR;
const std::string kExamples = EXAMPLES_DIR;

struct ToolRun {
  int status;
  std::string out;
};

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

ToolRun run(const std::string& command) {
  std::string line = "timeout 60 " + command + " </dev/null";
  ToolRun result{-1, {}};
  std::FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
    result.out.append(chunk, got);
  int raw = pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');)
    fields.push_back(field);
  return fields;
}

// Finds a program the tests need; CI installs them with scripts/setup.sh.
bool found(const char* path, const char* package) {
  std::string text = path;
  if (text.empty() || text.find("NOTFOUND") != std::string::npos) {
    ADD_FAILURE() << package << " is not installed (scripts/setup.sh installs it)";
    return false;
  }
  return true;
}

// A tags file for the examples folder, written by fboutline.
std::string examplesTags() {
  std::string tags = kBin + "/examples.tags";
  ToolRun made = run(shellQuoted(FBOUTLINE_PATH) + " --format=ctags -o " + shellQuoted(tags) + " " +
                     shellQuoted(kExamples));
  EXPECT_EQ(made.status, 0);
  return tags;
}

TEST(ReadtagsTest, ListsEveryEntryAndFindsEveryNameByBinarySearch) {
  if (!found(READTAGS_PATH, "universal-ctags")) return;
  std::string tags = examplesTags();
  std::vector<std::string> lines;
  for (const std::string& line : linesOf(readFile(tags)))
    if (line.rfind("!_", 0) != 0) lines.push_back(line);
  ASSERT_GT(lines.size(), 50u);

  // Every entry, as name, file and address.
  std::vector<std::string> listed;
  for (const std::string& line : lines)
    listed.push_back(line.substr(0, line.find(";\"")));
  ToolRun all = run(shellQuoted(READTAGS_PATH) + " -t " + shellQuoted(tags) + " -l");
  ASSERT_EQ(all.status, 0);
  EXPECT_EQ(linesOf(all.out), listed);

  // Every name, looked up in one run: readtags searches a sorted file by halves, so a name out
  // of order would be missed.
  std::map<std::string, std::vector<std::string>> byName;
  std::vector<std::string> names;
  for (const std::string& line : listed) {
    std::string name = line.substr(0, line.find('\t'));
    if (byName[name].empty()) names.push_back(name);
    byName[name].push_back(line);
  }
  std::string command = shellQuoted(READTAGS_PATH) + " -t " + shellQuoted(tags);
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    if (name[0] == '-') continue;  // an operator's name would be read as an option
    command += " " + shellQuoted(name);
    expected.insert(expected.end(), byName[name].begin(), byName[name].end());
  }
  ToolRun each = run(command);
  ASSERT_EQ(each.status, 0);
  EXPECT_EQ(linesOf(each.out), expected);
}

TEST(ReadtagsTest, MembersAreFoundByTheirOwnNameWithTheirTypeAsScope) {
  if (!found(READTAGS_PATH, "universal-ctags")) return;
  std::string tags = examplesTags();
  struct Case {
    const char* name;
    std::vector<std::string> expected;  // kind, line, scope per entry, in file order
  } cases[] = {
      {"distanceTo",
       {"kind:f line:43 type:Geometry.Point2D", "kind:f line:29 type:Geometry.Point2D"}},
      {"Point2D",
       {"kind:t line:24 namespace:Geometry", "kind:c line:33 type:Geometry.Point2D",
        "kind:c line:38 type:Geometry.Point2D", "kind:c line:27 type:Geometry.Point2D",
        "kind:c line:28 type:Geometry.Point2D"}},
      {"sizes", {"kind:v line:55 type:Geometry.Shape"}},
      {"kindTriangle", {"kind:e line:19 enum:ShapeKind"}},
      {"s", {"kind:v line:90 function:Geometry.Shape.area"}},
  };
  for (const Case& c : cases) {
    ToolRun found =
        run(shellQuoted(READTAGS_PATH) + " -t " + shellQuoted(tags) + " -e " + shellQuoted(c.name));
    ASSERT_EQ(found.status, 0);
    std::vector<std::string> got;
    for (const std::string& line : linesOf(found.out)) {
      std::vector<std::string> fields = fieldsOf(line);
      if (fields.size() < 4 || fields[1].find("shapes.bas") == std::string::npos) continue;
      // The address is the line; of the extension fields, the kind and the scope.
      std::string entry = fields[3] + " line:" + fields[2].substr(0, fields[2].find(';'));
      for (size_t i = 4; i < fields.size(); i++) {
        std::string key = fields[i].substr(0, fields[i].find(':'));
        if (key == "namespace" || key == "type" || key == "enum" || key == "function")
          entry += " " + fields[i];
      }
      got.push_back(entry);
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(NeovimTest, TagJumpsLandOnTheDeclaration) {
  if (!found(NVIM_PATH, "neovim")) return;
  std::string tags = examplesTags();
  std::string out = kBin + "/tag_jumps.out";
  std::remove(out.c_str());
  // A method's body before its declaration in the type; a type before its constructors.
  const char* names = "distanceTo Point2D Shape kindTriangle sizes area MAX_SHAPES";
  ToolRun nvim = run("env TAGS=" + shellQuoted(tags) + " NAMES=" + shellQuoted(names) +
                     " OUT=" + shellQuoted(out) + " " + shellQuoted(NVIM_PATH) +
                     " --clean --headless -n -i NONE -c " +
                     shellQuoted("luafile " + std::string(SCRIPTS_DIR) + "/tag_jumps.lua"));
  EXPECT_EQ(nvim.status, 0) << nvim.out;
  std::vector<std::string> expected = {"distanceTo shapes.bas:43", "Point2D shapes.bas:24",
                                       "Shape shapes.bas:51",      "kindTriangle shapes.bas:19",
                                       "sizes shapes.bas:55",      "area shapes.bas:83",
                                       "MAX_SHAPES shapes.bas:13"};
  EXPECT_EQ(linesOf(readFile(out)), expected);
}

// The DocumentSymbol tree against the tree fboutline --json prints: the same nodes below the
// root, in the same order and nesting, with the same names and lines.
void expectSameTree(const json& node, const json& symbol, const std::string& where) {
  std::string name = node["name"].get<std::string>();
  std::string at = where + "/" + name + "@" + std::to_string(node["line"].get<int>());
  if (name.empty()) {
    EXPECT_FALSE(symbol["name"].get<std::string>().empty()) << at;
  } else {
    EXPECT_EQ(symbol["name"], name) << at;
  }
  int line = node["line"].get<int>(), tail = std::max(node["tail"].get<int>(), line);
  EXPECT_EQ(symbol["range"]["start"]["line"], line - 1) << at;
  EXPECT_EQ(symbol["range"]["end"]["line"], tail - 1) << at;
  EXPECT_EQ(symbol["selectionRange"]["start"]["line"], line - 1) << at;
  int kind = symbol["kind"].get<int>();
  EXPECT_TRUE(kind >= 1 && kind <= 26) << at;
  const json& sons = node["sons"];
  // A symbol without children may leave the member out.
  json children = symbol.value("children", json::array());
  ASSERT_EQ(children.size(), sons.size()) << at;
  for (size_t i = 0; i < sons.size(); i++)
    expectSameTree(sons[i], children[i], at);
}

TEST(NeovimTest, LspClientGetsTheSameTreeAsTheJsonForm) {
  if (!found(NVIM_PATH, "neovim")) return;
  std::string source = kExamples + "/shapes.bas";
  std::string out = kBin + "/lsp_symbols.out";
  std::remove(out.c_str());
  ToolRun nvim = run("env FBOUTLINE=" + shellQuoted(FBOUTLINE_PATH) +
                     " SOURCE=" + shellQuoted(source) + " OUT=" + shellQuoted(out) + " " +
                     shellQuoted(NVIM_PATH) + " --clean --headless -n -i NONE -c " +
                     shellQuoted("luafile " + std::string(SCRIPTS_DIR) + "/lsp_symbols.lua"));
  EXPECT_EQ(nvim.status, 0) << nvim.out;
  std::string text = readFile(out);
  ASSERT_FALSE(text.rfind("ERROR", 0) == 0 || text.empty()) << text;
  json symbols = json::parse(text);

  ToolRun printed = run(shellQuoted(FBOUTLINE_PATH) + " --json " + shellQuoted(source));
  ASSERT_EQ(printed.status, 0);
  json root = json::parse(printed.out)[0]["root"];
  ASSERT_GT(root["sons"].size(), 10u);
  ASSERT_EQ(symbols.size(), root["sons"].size());
  for (size_t i = 0; i < symbols.size(); i++)
    expectSameTree(root["sons"][i], symbols[i], "");
}

}  // namespace
