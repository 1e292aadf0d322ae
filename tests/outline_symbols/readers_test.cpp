// fboutline's symbols read by real programs: readtags lists a tags file and finds each name
// by binary search, Neovim jumps with :tag, and Neovim's LSP client gets the document symbols
// of a file as the same tree as fboutline --json. Each program runs under `timeout`, so that
// none can hang the test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "text_lines.h"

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

// Runs a command with its standard input from a file, /dev/null by default.
ToolRun run(const std::string& command, const std::string& input = "/dev/null") {
  std::string line = "timeout 60 " + command + " <" + shellQuoted(input);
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

// A tags file for the examples folder, written by fboutline (-R walks it).
std::string examplesTags() {
  std::string tags = kBin + "/examples.tags";
  ToolRun made = run(shellQuoted(FBOUTLINE_PATH) + " --format=ctags -R -o " + shellQuoted(tags) +
                     " " + shellQuoted(kExamples));
  EXPECT_EQ(made.status, 0);
  return tags;
}

TEST(ReadtagsTest, ListsEveryEntryAndFindsEveryNameByBinarySearch) {
  if (!found(READTAGS_PATH, "universal-ctags")) return;
  std::string tags = examplesTags();
  std::vector<std::string> lines;
  for (const std::string& line : linesOf(fileBytes(tags)))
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

// The tags command itself: folders walked with -R (as the other forms walk them), names
// relative to the tags file, files that cannot be read named while the others are still
// written, an output that cannot be made.
TEST(TagsCommandTest, FoldersPathsAndFailures) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(kBin) / "tags_command";
  fs::remove_all(root);
  fs::create_directories(root / "src" / "sub");
  std::ofstream(root / "src" / "a.bas") << "sub alpha()\nend sub\n";
  std::ofstream(root / "src" / "sub" / "b.bi") << "declare function beta() as integer\n";
  std::string tags = (root / "tags").string();
  std::string tool = shellQuoted(FBOUTLINE_PATH) + " --format=ctags ";

  ToolRun made =
      run(tool + "-R -o " + shellQuoted(tags) + " " + shellQuoted((root / "src").string()) + " " +
          shellQuoted((root / "missing.bas").string()) + " 2>&1");
  EXPECT_EQ(made.status, 1);
  EXPECT_NE(made.out.find("missing.bas"), std::string::npos) << made.out;
  std::vector<std::string> names;
  for (const std::string& line : linesOf(fileBytes(tags)))
    if (line.rfind("!_", 0) != 0) names.push_back(fieldsOf(line)[0] + " " + fieldsOf(line)[1]);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha src/a.bas", "beta src/sub/b.bi"}));

  // With -R and no path the current folder is walked; on standard output the names are as
  // given (normalised). Without -R a folder is no file.
  ToolRun printed =
      run("sh -c " + shellQuoted("cd " + shellQuoted(root.string()) + " && " + tool + "-R"));
  EXPECT_EQ(printed.status, 0);
  EXPECT_NE(printed.out.find("alpha\tsrc/a.bas\t1;\""), std::string::npos) << printed.out;
  EXPECT_NE(printed.out.find("beta\tsrc/sub/b.bi\t1;\""), std::string::npos) << printed.out;
  ToolRun folder = run(tool + shellQuoted((root / "src").string()) + " 2>&1");
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.out.find("cannot read"), std::string::npos) << folder.out;
  EXPECT_EQ(folder.out.find("alpha"), std::string::npos) << folder.out;

  ToolRun refused = run(tool + "-R -o " + shellQuoted((root / "no" / "tags").string()) + " " +
                        shellQuoted((root / "src").string()) + " 2>&1");
  EXPECT_EQ(refused.status, 1);
  EXPECT_FALSE(fs::exists(root / "no"));
}

// Many files are read on several threads: the tags file (both forms) and the messages of the
// files that cannot be read are those of one thread (taskset -c 0), which reads them in turn.
TEST(TagsCommandTest, ManyFilesOnThreadsGiveWhatOneThreadGives) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(kBin) / "tags_threads";
  fs::remove_all(root);
  fs::create_directories(root);
  std::string names;
  for (int i = 0; i < 300; i++) {
    const std::string name = "m" + std::to_string(i) + (i % 4 == 3 ? ".bi" : ".bas");
    std::ofstream(root / name) << "type Shape" << i % 7 << "\n  x as integer\nend type\n"
                               << "sub draw" << i % 11 << "(byval s as Shape" << i % 7
                               << ")\nend sub\nconst LIMIT = " << i << "\n";
    names += " " + name;
    if (i % 100 == 50) names += " missing" + std::to_string(i) + ".bas";
  }
  const std::string in = "cd " + shellQuoted(root.string()) + " && ";
  for (const char* format : {"--format=ctags", "--format=etags"}) {
    const std::string tool = shellQuoted(FBOUTLINE_PATH) + " " + format + names + " 2>&1";
    ToolRun threads = run("sh -c " + shellQuoted(in + tool));
    ToolRun one = run("sh -c " + shellQuoted(in + "taskset -c 0 " + tool));
    EXPECT_EQ(threads.status, 1) << format;
    EXPECT_EQ(one.status, 1) << format;
    EXPECT_NE(threads.out.find("missing150.bas"), std::string::npos) << format;
    EXPECT_TRUE(threads.out == one.out) << format << " differs from one thread's";
  }
  // A name declared in many files is listed in the order the files were given.
  ToolRun tags = run("sh -c " + shellQuoted(in + shellQuoted(FBOUTLINE_PATH) + " --format=ctags" +
                                            names + " 2>/dev/null"));
  std::vector<std::string> files, given;
  for (const std::string& line : linesOf(tags.out))
    if (line.rfind("draw0\t", 0) == 0) files.push_back(fieldsOf(line)[1]);
  for (int i = 0; i < 300; i += 11)
    given.push_back("m" + std::to_string(i) + (i % 4 == 3 ? ".bi" : ".bas"));
  EXPECT_EQ(files, given);
  fs::remove_all(root);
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
       {"kind:t line:24 namespace:Geometry", "kind:r line:33 type:Geometry.Point2D",
        "kind:r line:38 type:Geometry.Point2D", "kind:r line:27 type:Geometry.Point2D",
        "kind:r line:28 type:Geometry.Point2D"}},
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
  EXPECT_EQ(linesOf(fileBytes(out)), expected);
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
  std::string text = fileBytes(out);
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

// A copy of the navigation fixture (a program and its header) with a tags file of each
// format beside it, written by fboutline -R.
std::string navigationFolder() {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(kBin) / "navigation";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* name : {"main.bas", "lib.bi"})
    fs::copy_file(fs::path(SCRIPTS_DIR) / "navigation" / name, folder / name);
  for (const char* format : {"ctags", "etags"}) {
    std::string tags = (folder / (std::string(format) == "ctags" ? "tags" : "TAGS")).string();
    ToolRun made = run(shellQuoted(FBOUTLINE_PATH) + " --format=" + format + " -R -o " +
                       shellQuoted(tags) + " " + shellQuoted(folder.string()));
    EXPECT_EQ(made.status, 0) << format;
  }
  return folder.string();
}

// Vim's :tag in a file sorted with folded case: with tagcase=ignore any spelling lands, found
// by binary search (a name out of the folded order would be missed); with tagcase=match only
// the spelling written.
TEST(VimTest, FoldedTagsLandInAnySpellingWithTagcaseIgnore) {
  if (!found(VIM_PATH, "vim")) return;
  std::string folder = navigationFolder();
  std::string out = kBin + "/tag_case.out";
  auto jumps = [&](const std::string& tagcase, const std::string& tags, const std::string& names) {
    std::remove(out.c_str());
    ToolRun vim = run("env NAMES=" + shellQuoted(names) + " OUT=" + shellQuoted(out) + " " +
                      shellQuoted(VIM_PATH) + " -N -u NONE -i NONE -Es -c " +
                      shellQuoted("set tags=" + tags + " tagcase=" + tagcase) + " -S " +
                      shellQuoted(std::string(SCRIPTS_DIR) + "/tag_case.vim"));
    EXPECT_EQ(vim.status, 0) << vim.out;
    return linesOf(fileBytes(out));
  };
  EXPECT_EQ(jumps("ignore", folder + "/tags", "describeitem DESCRIBEITEM vec2"),
            (std::vector<std::string>{"describeitem main.bas:5", "DESCRIBEITEM main.bas:5",
                                      "vec2 lib.bi:3"}));
  std::vector<std::string> matched = jumps("match", folder + "/tags", "describeitem describeItem");
  ASSERT_EQ(matched.size(), 2u);
  EXPECT_NE(matched[0].find("E426"), std::string::npos) << matched[0];
  EXPECT_EQ(matched[1], "describeItem main.bas:5");

  // Every name of the examples, written in lower case, is found.
  std::string tags = examplesTags();
  std::set<std::string> names;
  for (const std::string& line : linesOf(fileBytes(tags))) {
    std::string name = line.substr(0, line.find('\t'));
    if (line.rfind("!_", 0) == 0 || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    std::string lower;
    for (char c : name)
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names.insert(lower);
  }
  ASSERT_GT(names.size(), 30u);
  std::string all;
  for (const std::string& name : names)
    all += name + " ";
  std::vector<std::string> landed = jumps("ignore", tags, all);
  EXPECT_EQ(landed.size(), names.size());
  for (const std::string& line : landed)
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// Emacs's own reader of the etags file: visit-tags-table, then xref's etags backend, which
// matches names without regard to case.
TEST(EmacsTest, EtagsTableFindsDefinitionsInAnyCase) {
  if (!found(EMACS_PATH, "emacs-nox")) return;
  std::string folder = navigationFolder();
  std::string out = kBin + "/etags_jumps.out";
  std::remove(out.c_str());
  ToolRun emacs = run("env TAGS=" + shellQuoted(folder + "/TAGS") +
                      " NAMES='describeitem Vec2 LENGTH nothing' OUT=" + shellQuoted(out) + " " +
                      shellQuoted(EMACS_PATH) + " -Q --batch -l " +
                      shellQuoted(std::string(SCRIPTS_DIR) + "/etags_jumps.el") + " 2>&1");
  EXPECT_EQ(emacs.status, 0) << emacs.out;
  EXPECT_EQ(
      linesOf(fileBytes(out)),
      (std::vector<std::string>{"describeitem lib.bi:8", "describeitem main.bas:5", "Vec2 lib.bi:3",
                                "LENGTH lib.bi:6", "LENGTH main.bas:2", "nothing none"}));
}

// Positions in the navigation fixture's main.bas (1-based line, 0-based column): the call of
// describeItem, v.length() inside it, and the field x in Vec2.length, which only lib.bi
// declares (found through the workspace folder).
const char* const kJumps = "12:0 6:26 3:13";
const std::vector<std::string> kLandings = {"main.bas:5", "main.bas:2", "lib.bi:4"};

// Emacs's eglot, Debian's elpa-eglot: xref-find-definitions through fboutline --lsp.
TEST(EmacsTest, EglotFindsDefinitions) {
  if (!found(EMACS_PATH, "emacs-nox")) return;
  std::string folder = navigationFolder();
  std::string out = kBin + "/eglot.out";
  std::remove(out.c_str());
  // Not -Q: Debian's site start makes the elpa packages (eglot) loadable.
  ToolRun emacs = run("env FBOUTLINE=" + shellQuoted(FBOUTLINE_PATH) +
                      " SOURCE=" + shellQuoted(folder + "/main.bas") + " JUMPS='" + kJumps +
                      "' OUT=" + shellQuoted(out) + " HOME=" + shellQuoted(kBin) + " " +
                      shellQuoted(EMACS_PATH) + " --batch -l " +
                      shellQuoted(std::string(SCRIPTS_DIR) + "/eglot_definitions.el") + " 2>&1");
  EXPECT_EQ(emacs.status, 0) << emacs.out;
  EXPECT_EQ(linesOf(fileBytes(out)), kLandings) << emacs.out;
}

// Neovim's built-in client: vim.lsp.buf.definition() jumps, vim.lsp.buf.hover() shows the
// declaration, and the folding ranges come back for a raw request.
TEST(NeovimTest, DefinitionHoverAndFoldingRanges) {
  if (!found(NVIM_PATH, "neovim")) return;
  std::string folder = navigationFolder();
  std::string out = kBin + "/lsp_navigation.out";
  std::remove(out.c_str());
  ToolRun nvim = run("env FBOUTLINE=" + shellQuoted(FBOUTLINE_PATH) +
                     " SOURCE=" + shellQuoted(folder + "/main.bas") + " JUMPS='" + kJumps +
                     "' HOVER=12:2 OUT=" + shellQuoted(out) + " " + shellQuoted(NVIM_PATH) +
                     " --clean --headless -n -i NONE -c " +
                     shellQuoted("luafile " + std::string(SCRIPTS_DIR) + "/lsp_navigation.lua"));
  EXPECT_EQ(nvim.status, 0) << nvim.out;
  std::string text = fileBytes(out);
  ASSERT_FALSE(text.rfind("ERROR", 0) == 0 || text.empty()) << text;
  json result = json::parse(text);
  EXPECT_EQ(result["jumps"], json(kLandings));
  // The client shows the code block's text and the place, whatever it makes of the fences.
  std::string hover;
  for (const json& line : result["hover"])
    hover += line.get<std::string>() + "\n";
  EXPECT_NE(hover.find("describeItem(v as Vec2)\n"), std::string::npos) << hover;
  EXPECT_NE(hover.find("main.bas, line 5"), std::string::npos) << hover;
  EXPECT_EQ(result["folds"], json::parse(R"([{"startLine":1,"endLine":3},
    {"startLine":4,"endLine":7},{"startLine":8,"endLine":10}])"));
}

// A body with its header, as a client frames it.
std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A message of JSON-RPC 2.0, framed.
std::string message(json object) {
  object["jsonrpc"] = "2.0";
  return framed(object.dump());
}

// The replies the server wrote, in order. REQUIRES: the output is whole messages.
std::vector<json> repliesIn(const std::string& text) {
  std::vector<json> replies;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a reply without a header end: " << text.substr(at, 200);
      break;
    }
    size_t length = std::stoul(text.substr(at + 16, end - at - 16));
    replies.push_back(json::parse(text.substr(end + 4, length)));
    at = end + 4 + length;
  }
  return replies;
}

// A reply as "ID ok" or "ID CODE".
std::string summaryOf(const json& reply) {
  return reply["id"].dump() + " " +
         (reply.contains("error") ? std::to_string(reply["error"]["code"].get<int>()) : "ok");
}

// The server as a process, fed a whole session at once from a file: bad headers, bad bodies,
// unknown methods, a change to a document never opened, a 20 MB document and a burst of
// changes; every request gets its answer, the last from the latest text.
TEST(ServerProcessTest, AnswersEveryRequestOfARoughSession) {
  std::string big;
  for (int i = 0; big.size() < (size_t(20) << 20); i++)
    big += "sub s" + std::to_string(i) + "()\n  x = x + 1 ' the body of a procedure\nend sub\n";
  const std::string uri = "file:///session/doc.bas";
  std::string session =
      message({{"id", 1}, {"method", "initialize"}, {"params", json::object()}}) +
      "Content-Lenth: 3\r\n\r\nabc" + framed("{not json") +
      message({{"id", 2}, {"method", "textDocument/rename"}, {"params", json::object()}}) +
      message({{"method", "textDocument/didChange"},
               {"params",
                {{"textDocument", {{"uri", "file:///never.bas"}}},
                 {"contentChanges", json::array({{{"text", "x"}}})}}}}) +
      message({{"method", "textDocument/didOpen"},
               {"params", {{"textDocument", {{"uri", uri}, {"text", big}}}}}});
  for (int version = 2; version <= 50; version++)
    session += message(
        {{"method", "textDocument/didChange"},
         {"params",
          {{"textDocument", {{"uri", uri}, {"version", version}}},
           {"contentChanges",
            json::array({{{"text", "sub v" + std::to_string(version) + "()\nend sub\n"}}})}}}});
  session += message({{"id", 3},
                      {"method", "textDocument/documentSymbol"},
                      {"params", {{"textDocument", {{"uri", uri}}}}}}) +
             message({{"id", 4}, {"method", "shutdown"}}) + message({{"method", "exit"}});
  std::string input = kBin + "/session.in", output = kBin + "/session.out";
  std::ofstream(input, std::ios::binary) << session;
  ToolRun server = run(shellQuoted(FBOUTLINE_PATH) + " --lsp >" + shellQuoted(output), input);
  EXPECT_EQ(server.status, 0);

  std::vector<std::string> replies;
  json symbols;
  for (const json& reply : repliesIn(fileBytes(output))) {
    replies.push_back(summaryOf(reply));
    if (reply["id"] == 3) symbols = reply["result"];
  }
  // The bad header, then its three bytes of body in front of the next header, then the body
  // that is not JSON: each a parse error without an id.
  std::vector<std::string> expected = {"1 ok",     "null -32700", "null -32700", "null -32700",
                                       "2 -32601", "3 ok",        "4 ok"};
  EXPECT_EQ(replies, expected);
  ASSERT_EQ(symbols.size(), 1u) << symbols.dump().substr(0, 200);
  EXPECT_EQ(symbols[0]["name"], "v50");
}

// Under a stack of 256 KiB, blank lines between messages and an id nested 100,000 deep are
// answered without a copy or a recursion on their depth, and the session goes on.
TEST(ServerProcessTest, BlankLinesAndADeepIdUnderASmallStack) {
  const std::string nested = std::string(100000, '[') + "1" + std::string(100000, ']');
  const std::string session =
      framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") + "\r\n" +
      framed(R"({"jsonrpc":"2.0","id":)" + nested + R"(,"method":"shutdown"})") + "\r\n\r\n" +
      framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") + "\n" +
      framed(R"({"jsonrpc":"2.0","method":"exit"})");
  const std::string input = kBin + "/deep_id.in", output = kBin + "/deep_id.out";
  std::ofstream(input, std::ios::binary) << session;
  ToolRun server =
      run("sh -c " + shellQuoted("ulimit -s 256 && exec " + shellQuoted(FBOUTLINE_PATH) +
                                 " --lsp >" + shellQuoted(output)),
          input);
  EXPECT_EQ(server.status, 0);
  std::vector<std::string> replies;
  for (const json& reply : repliesIn(fileBytes(output)))
    replies.push_back(summaryOf(reply));
  EXPECT_EQ(replies, (std::vector<std::string>{"1 ok", "null -32600", "2 ok"}));
}

// Under a limit of the address space, a 50 MB document that does not fit costs the request
// about it an internal error (or, when its message itself did not fit, that message an error
// without an id and the request an unknown document); the server lives on and answers the rest.
TEST(ServerProcessTest, ADocumentTooLargeForTheMemoryLeft) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  if (run("prlimit --as=209715200 true").status != 0)
    GTEST_SKIP() << "the address space cannot be limited here";
  std::string big;
  for (int i = 0; big.size() < (size_t(50) << 20); i++)
    big += "sub procedure" + std::to_string(i) + "()\n  dim a as integer\nend sub\n";
  auto symbolsOf = [&](int id, const std::string& uri) {
    return message({{"id", id},
                    {"method", "textDocument/documentSymbol"},
                    {"params", {{"textDocument", {{"uri", uri}}}}}});
  };
  std::string session =
      message({{"id", 1}, {"method", "initialize"}, {"params", json::object()}}) +
      message({{"method", "textDocument/didOpen"},
               {"params", {{"textDocument", {{"uri", "file:///big.bas"}, {"text", big}}}}}}) +
      symbolsOf(2, "file:///big.bas") +
      message({{"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument",
                  {{"uri", "file:///small.bas"}, {"text", "sub alone()\nend sub\n"}}}}}}) +
      symbolsOf(3, "file:///small.bas") + message({{"id", 4}, {"method", "shutdown"}}) +
      message({{"method", "exit"}});
  big = std::string();
  const std::string input = kBin + "/large_session.in", output = kBin + "/large_session.out";
  std::ofstream(input, std::ios::binary) << session;
  session = std::string();
  for (const char* limit : {"209715200", "314572800"}) {
    ToolRun server = run("prlimit --as=" + std::string(limit) + " " + shellQuoted(FBOUTLINE_PATH) +
                             " --lsp >" + shellQuoted(output),
                         input);
    EXPECT_EQ(server.status, 0) << limit;
    std::map<std::string, json> replies;  // by id
    int internalErrors = 0;
    for (const json& reply : repliesIn(fileBytes(output))) {
      if (reply.contains("error") && reply["error"]["code"] == -32603) internalErrors++;
      replies[reply["id"].dump()] = reply;
    }
    EXPECT_EQ(internalErrors, 1) << limit;
    EXPECT_TRUE(replies["2"].contains("error")) << limit;
    ASSERT_TRUE(replies["3"].contains("result")) << limit;
    EXPECT_EQ(replies["3"]["result"][0]["name"], "alone") << limit;
    EXPECT_TRUE(replies["4"].contains("result")) << limit;
  }
#endif
}

}  // namespace
