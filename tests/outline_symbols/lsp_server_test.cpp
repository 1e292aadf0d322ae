// The language server's core, message by message: the protocol's life cycle, error codes,
// documents kept at their latest text, document and workspace symbols.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "lsp_framing.h"
#include "lsp_server.h"

namespace outline {

using nlohmann::json;

namespace {

// A workspace in memory: files by path, a stamp per file, and how often each was read.
class FakeFiles : public SourceFiles {
 public:
  // Contents by path. Tests change this map to change the disk, and being ordered it lists files
  // in path order.
  std::map<std::string, std::string> files;
  // A path without an entry counts as 0; a test raises it to tell the server that the file
  // changed.
  std::map<std::string, uint64_t> stamps;
  // Counts attempts on files that exist, failed ones included.
  std::map<std::string, int> reads;
  std::map<std::string, std::string> failures;  // files that are listed but cannot be read, why

  std::vector<std::string> sourcesBelow(const std::string& folder) override {
    std::vector<std::string> out;
    for (const auto& [path, text] : files)
      if (path.rfind(folder + "/", 0) == 0) out.push_back(path);
    return out;
  }
  bool stamp(const std::string& path, uint64_t& stamp) override {
    if (files.count(path) == 0) return false;
    // The first stamp of a file is 1 and it becomes 2 after one increment, so a listed file does
    // not report 0.
    stamp = stamps[path] + 1;
    return true;
  }
  bool read(const std::string& path, std::string& bytes, std::string& why) override {
    auto found = files.find(path);
    if (found == files.end()) {
      why = "No such file or directory";
      return false;
    }
    // Counted before the failure check, so a test can see that an unreadable file is not tried
    // again.
    reads[path]++;
    if (failures.count(path) != 0) {
      why = failures[path];
      return false;
    }
    bytes = found->second;
    return true;
  }
};

class ServerTest : public ::testing::Test {
 protected:
  FakeFiles files;
  // Declared after files, which it is built from: members are made in this order and destroyed in
  // reverse, so the files outlive the server.
  LspServer server{files};

  // Sends one body and returns the replies, parsed.
  std::vector<json> sendBody(const std::string& body) {
    std::vector<std::string> replies;
    server.handle(body, replies);
    std::vector<json> out;
    // json::parse throws on a malformed reply, which fails the test.
    for (const std::string& reply : replies)
      out.push_back(json::parse(reply));
    return out;
  }
  std::vector<json> send(const json& message) { return sendBody(message.dump()); }

  // Sends a request and checks that exactly one reply comes back, under the same id. The whole
  // reply is returned, so the caller can look at either its result or its error.
  json request(int id, const std::string& method, const json& params = json::object()) {
    std::vector<json> replies =
        send(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    EXPECT_EQ(replies.size(), 1u) << method;
    // The check above does not stop the helper; this keeps the code below from indexing an empty
    // list.
    if (replies.size() != 1) return json();
    EXPECT_EQ(replies[0]["id"], id);
    return replies[0];
  }
  // A message without an id is a notification, and the protocol allows no reply to one, so any
  // reply fails the test.
  void notify(const std::string& method, const json& params) {
    EXPECT_TRUE(send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}).empty())
        << method;
  }
  // Brings the server to the state where requests are served. It uses id 1, and params decides
  // which workspace folders the server searches.
  void initialize(const json& params = json::object()) {
    json reply = request(1, "initialize", params);
    // In a helper an ASSERT leaves the helper only; the calling test goes on.
    ASSERT_TRUE(reply.contains("result")) << reply;
    notify("initialized", json::object());
  }
  void open(const std::string& uri, const std::string& text) {
    notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", uri}, {"languageId", "freebasic"}, {"version", 1}, {"text", text}}}});
  }
  // A change without a range replaces the whole text, the form that full sync uses.
  void change(const std::string& uri, const std::string& text, int version) {
    notify("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                      {"contentChanges", json::array({{{"text", text}}})}});
  }
  // Returns the full reply, because some tests expect an error here.
  json symbols(const std::string& uri, int id = 7) {
    return request(id, "textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}});
  }
  // Takes the lines logged since the last call, so a second call with nothing in between gives an
  // empty list.
  std::vector<std::string> log() {
    std::vector<std::string> lines;
    server.takeLog(lines);
    return lines;
  }
  // Names of the top level only, in the order of the reply; children are not visited.
  static std::vector<std::string> names(const json& symbolList) {
    std::vector<std::string> out;
    for (const json& symbol : symbolList)
      out.push_back(symbol["name"].get<std::string>());
    return out;
  }
};

// 0 stands for a reply without an error.
int errorCode(const json& reply) {
  return reply.contains("error") ? reply["error"]["code"].get<int>() : 0;
}

TEST_F(ServerTest, InitializeAnnouncesSymbolsAndFullSync) {
  // Sent without the initialize helper because this test looks into the reply itself.
  json reply = request(1, "initialize", {{"processId", nullptr}});
  const json& capabilities = reply["result"]["capabilities"];
  EXPECT_EQ(capabilities["documentSymbolProvider"], true);
  EXPECT_EQ(capabilities["workspaceSymbolProvider"], true);
  EXPECT_EQ(capabilities["definitionProvider"], true);
  EXPECT_EQ(capabilities["hoverProvider"], true);
  EXPECT_EQ(capabilities["foldingRangeProvider"], true);
  // In the protocol 1 means full sync: each change carries the document's whole text.
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 1);
  EXPECT_EQ(capabilities["textDocumentSync"]["openClose"], true);
  EXPECT_EQ(reply["result"]["serverInfo"]["name"], "fboutline");
  // A session is initialized once; a second attempt is an invalid request.
  EXPECT_EQ(errorCode(request(2, "initialize")), LspError::InvalidRequest);
}

TEST_F(ServerTest, ErrorsCarryTheStandardCodes) {
  // Comes before initialize on purpose: the same request gets another code afterwards.
  EXPECT_EQ(errorCode(request(1, "textDocument/documentSymbol")), LspError::ServerNotInitialized);
  initialize();
  struct Case {
    const char* what;
    std::string body;
    int code;
    // The id the reply must carry: null where the body gives no usable one, otherwise the
    // request's own with its type kept, so "s-5" stays a string.
    json id;
  } cases[] = {
      {"not JSON", "{\"jsonrpc\":\"2.0\",\"id\":3,", LspError::ParseError, nullptr},
      {"not an object", "[1,2]", LspError::InvalidRequest, nullptr},
      {"an id that is an object", R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})",
       LspError::InvalidRequest, nullptr},
      {"a method that is a number", R"({"jsonrpc":"2.0","id":4,"method":5})",
       LspError::InvalidRequest, 4},
      {"an unknown method", R"({"jsonrpc":"2.0","id":"s-5","method":"textDocument/rename"})",
       LspError::MethodNotFound, "s-5"},
      {"params without a document", R"({"jsonrpc":"2.0","id":6,"method":
       "textDocument/documentSymbol","params":{}})",
       LspError::InvalidParams, 6},
      {"a uri that is a number", R"({"jsonrpc":"2.0","id":7,"method":
       "textDocument/documentSymbol","params":{"textDocument":{"uri":7}}})",
       LspError::InvalidParams, 7},
      {"a document never opened and not on disk", R"({"jsonrpc":"2.0","id":8,"method":
       "textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///none.bas"}}})",
       LspError::InvalidParams, 8},
  };
  // An id nested as deep as a body may be: refused without a copy, which would recurse.
  std::vector<Case> deepIds;
  // Builds 100000 opening brackets, a 1 and as many closing brackets, once with arrays and once
  // with objects.
  for (const char* brackets : {"[]", "{}"}) {
    std::string nested;
    for (int i = 0; i < 100000; i++)
      nested += brackets[0] == '[' ? "[" : "{\"a\":";
    nested += "1";
    nested += std::string(100000, brackets[1]);
    deepIds.push_back({"an id nested 100000 deep",
                       R"({"jsonrpc":"2.0","id":)" + nested + R"(,"method":"shutdown"})",
                       LspError::InvalidRequest, nullptr});
  }
  for (const Case& c : deepIds) {
    std::vector<json> replies = sendBody(c.body);
    ASSERT_EQ(replies.size(), 1u) << c.what;
    EXPECT_EQ(errorCode(replies[0]), c.code) << c.what;
    // Null is expected, not the nested value: echoing the id back would mean copying it.
    EXPECT_EQ(replies[0]["id"], c.id) << c.what;
  }
  for (const Case& c : cases) {
    std::vector<json> replies = sendBody(c.body);
    ASSERT_EQ(replies.size(), 1u) << c.what;
    EXPECT_EQ(errorCode(replies[0]), c.code) << c.what;
    EXPECT_EQ(replies[0]["id"], c.id) << c.what;
  }
  // And it still answers.
  EXPECT_TRUE(request(9, "workspace/symbol", {{"query", ""}}).contains("result"));
}

TEST_F(ServerTest, NotificationsGetNoReplyEvenWhenWrong) {
  initialize();
  notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///never.bas"}}},
                                    {"contentChanges", json::array({{{"text", "x"}}})}});
  notify("textDocument/didClose", {{"textDocument", {{"uri", "file:///never.bas"}}}});
  notify("textDocument/didOpen", {{"textDocument", {{"uri", 5}}}});
  // The params are an array where the method needs an object.
  notify("textDocument/didOpen", json::array());
  notify("$/cancelRequest", {{"id", 3}});
  notify("some/unknownNotification", json::object());
  // A message with an id and a result but no method is a response, so it is not answered either.
  EXPECT_TRUE(sendBody(R"({"jsonrpc":"2.0","id":99,"result":null})").empty());
  EXPECT_TRUE(request(2, "workspace/symbol", {{"query", "x"}})["result"].empty());
}

TEST_F(ServerTest, AnswersFromTheLatestTextAfterABurstOfChanges) {
  initialize();
  const std::string uri = "file:///w/a.bas";
  open(uri, "sub first()\nend sub\n");
  EXPECT_EQ(names(symbols(uri)["result"]), (std::vector<std::string>{"first"}));
  // 199 changes with no request in between; the answer must come from version 200.
  for (int version = 2; version <= 200; version++)
    change(uri, "dim shared v" + std::to_string(version) + " as integer\n", version);
  EXPECT_EQ(names(symbols(uri)["result"]), (std::vector<std::string>{"v200"}));
  // A ranged change, which full sync never sends, is not applied; a later full one is.
  notify("textDocument/didChange",
         {{"textDocument", {{"uri", uri}}},
          {"contentChanges", json::array({{{"range",
                                            {{"start", {{"line", 0}, {"character", 0}}},
                                             {"end", {{"line", 0}, {"character", 1}}}}},
                                           {"text", "zzz"}}})}});
  EXPECT_EQ(names(symbols(uri)["result"]), (std::vector<std::string>{"v200"}));
  // Two full texts in one notification are applied in order, so the second one stands.
  notify("textDocument/didChange",
         {{"textDocument", {{"uri", uri}}},
          {"contentChanges", json::array({{{"text", "dim shared a as byte\n"}},
                                          {{"text", "dim shared b as byte\n"}}})}});
  EXPECT_EQ(names(symbols(uri)["result"]), (std::vector<std::string>{"b"}));
}

TEST_F(ServerTest, AClosedDocumentIsReadFromItsFile) {
  initialize();
  // The file and the editor's text declare different names, so the answer shows which of them was
  // read.
  files.files["/w/b.bas"] = "sub onDisk()\nend sub\n";
  open("file:///w/b.bas", "sub inEditor()\nend sub\n");
  EXPECT_EQ(names(symbols("file:///w/b.bas")["result"]), (std::vector<std::string>{"inEditor"}));
  notify("textDocument/didClose", {{"textDocument", {{"uri", "file:///w/b.bas"}}}});
  EXPECT_EQ(names(symbols("file:///w/b.bas")["result"]), (std::vector<std::string>{"onDisk"}));
}

TEST_F(ServerTest, ShutdownThenExit) {
  initialize();
  EXPECT_TRUE(request(2, "shutdown")["result"].is_null());
  // After shutdown, requests are refused and what remains is to exit.
  EXPECT_EQ(errorCode(request(3, "workspace/symbol", {{"query", ""}})), LspError::InvalidRequest);
  // Shutdown alone does not ask the process to end; the exit notification does.
  EXPECT_FALSE(server.exitRequested());
  notify("exit", nullptr);
  EXPECT_TRUE(server.exitRequested());
  // The status is 0 because shutdown came before exit; the next test has the same exit without it
  // and gets 1.
  EXPECT_EQ(server.exitStatus(), 0);
}

TEST_F(ServerTest, ExitWithoutShutdownFails) {
  initialize();
  notify("exit", nullptr);
  EXPECT_TRUE(server.exitRequested());
  EXPECT_EQ(server.exitStatus(), 1);
}

TEST_F(ServerTest, FramingErrorsAreAnsweredWithoutAnId) {
  std::vector<std::string> replies;
  // A framing error leaves no body to read an id from, so the reply carries a null one.
  server.framingError("bad header", replies);
  ASSERT_EQ(replies.size(), 1u);
  json reply = json::parse(replies[0]);
  EXPECT_EQ(errorCode(reply), LspError::ParseError);
  EXPECT_TRUE(reply["id"].is_null());
}

TEST_F(ServerTest, WorkspaceSymbolsOverOpenDocumentsAndFolders) {
  files.files["/w/lib.bi"] = "type Vector\n  declare function norm() as double\nend type\n";
  files.files["/w/sub/main.bas"] = "function Vector.norm() as double\nend function\n";
  // This file is also open in the editor with another text, so its contents on disk must not be
  // used.
  files.files["/w/open.bas"] = "sub stale()\nend sub\n";
  files.files["/elsewhere/x.bas"] = "sub notInTheWorkspace()\nend sub\n";
  initialize({{"workspaceFolders", json::array({{{"uri", "file:///w"}, {"name", "w"}}})}});
  open("file:///w/open.bas", "sub normalize()\nend sub\n");
  open("untitled:1", "dim shared nothing as integer\n");

  // The query's letters must occur in this order in any case, with others between them: n, r, m
  // are found in "normalize" and "norm", while "nothing" has no r.
  json result = request(2, "workspace/symbol", {{"query", "NRm"}})["result"];
  std::vector<std::string> found;
  for (const json& symbol : result)
    found.push_back(symbol["name"].get<std::string>() + "@" +
                    symbol["location"]["uri"].get<std::string>() + ":" +
                    std::to_string(symbol["location"]["range"]["start"]["line"].get<int>()) + " " +
                    symbol.value("containerName", ""));
  // The last word is the container. Both entries for "norm" have Vector: one is declared inside
  // the type, the other is a body that names its owner before the dot.
  std::vector<std::string> expected = {"normalize@file:///w/open.bas:0 ",
                                       "norm@file:///w/lib.bi:1 Vector",
                                       "norm@file:///w/sub/main.bas:0 Vector"};
  // Sorted on both sides because the order of the results is not what is tested here.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  EXPECT_EQ(result[0]["kind"], 12);

  // Unchanged files are not read again; a changed one is.
  request(3, "workspace/symbol", {{"query", "x"}});
  // Two queries have been answered by now from a single read of the file.
  EXPECT_EQ(files.reads["/w/lib.bi"], 1);
  files.files["/w/lib.bi"] = "sub renamed()\nend sub\n";
  // Raised by hand along with the contents, since the fake does not connect the two.
  files.stamps["/w/lib.bi"]++;
  json again = request(4, "workspace/symbol", {{"query", "renamed"}})["result"];
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]["location"]["uri"], "file:///w/lib.bi");
  EXPECT_EQ(files.reads["/w/lib.bi"], 2);
  // The open document's text was used throughout, so its file was not read even once.
  EXPECT_EQ(files.reads.count("/w/open.bas"), 0u);
}

// Where definition and hover look when the document does not declare a name: the other open
// documents (at their latest text) and the workspace's files, bodies first; what is local to a
// procedure or seen only by its own file is never an answer elsewhere.
TEST_F(ServerTest, DefinitionAndHoverLookInTheOtherDocumentsWhenTheDocumentHasNone) {
  files.files["/w/lib.bi"] =
      "declare sub Helper(byval n as integer)\n"
      "type Shape\n  area as double\nend type\n";
  // Holds a body for helper, a local variable called area that must not be mistaken for the
  // member, and a private procedure.
  files.files["/w/impl.bas"] =
      "sub helper(byval n as integer)\n"
      "  dim area as integer\n"
      "end sub\n"
      "private sub hidden()\nend sub\n";
  initialize({{"workspaceFolders", json::array({{{"uri", "file:///w"}, {"name", "w"}}})}});
  // Same name in another case: the lookup has to ignore case.
  open("file:///w/other.bas", "sub HELPER(byval n as integer)\nend sub\n");
  open("file:///w/main.bas", "helper 3\nhidden\ndim s as Shape\nprint s.area\n");
  // Asks for the definition at a position in main.bas, with lines and characters from 0, and
  // returns each location as path and line in the order of the reply.
  auto locations = [&](int line, int character) {
    json reply = request(10 + line, "textDocument/definition",
                         {{"textDocument", {{"uri", "file:///w/main.bas"}}},
                          {"position", {{"line", line}, {"character", character}}}});
    std::vector<std::string> out;
    for (const json& location : reply["result"])
      out.push_back(location["uri"].get<std::string>().substr(8) + ":" +
                    std::to_string(location["range"]["start"]["line"].get<int>()));
    return out;
  };
  // The bodies (the open document's, then a file's), then the declaration.
  EXPECT_EQ(locations(0, 2),
            (std::vector<std::string>{"w/other.bas:0", "w/impl.bas:0", "w/lib.bi:0"}));
  EXPECT_EQ(locations(1, 1), std::vector<std::string>{});              // private to its own file
  EXPECT_EQ(locations(3, 9), std::vector<std::string>{"w/lib.bi:2"});  // the member, no local
  EXPECT_EQ(locations(2, 12), std::vector<std::string>{"w/lib.bi:1"});

  json hover = request(30, "textDocument/hover",
                       {{"textDocument", {{"uri", "file:///w/main.bas"}}},
                        {"position", {{"line", 3}, {"character", 9}}}})["result"];
  EXPECT_EQ(hover["contents"]["kind"], "markdown");
  EXPECT_EQ(hover["contents"]["value"], "```freebasic\narea : double\n```\nlib.bi, line 3");
  // Nothing under the cursor: a hover of null, no locations.
  EXPECT_TRUE(request(31, "textDocument/hover",
                      {{"textDocument", {{"uri", "file:///w/main.bas"}}},
                       {"position", {{"line", 0}, {"character", 7}}}})["result"]
                  .is_null());
  // After a change the document's own declaration answers.
  change("file:///w/main.bas", "sub helper()\nend sub\nhelper\n", 2);
  json own = request(32, "textDocument/definition",
                     {{"textDocument", {{"uri", "file:///w/main.bas"}}},
                      {"position", {{"line", 2}, {"character", 0}}}})["result"];
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0]["uri"], "file:///w/main.bas");
  // The range starts at the name, after the four characters of "sub ".
  EXPECT_EQ(own[0]["range"]["start"], (json{{"line", 0}, {"character", 4}}));
  // The request has no position.
  EXPECT_EQ(errorCode(request(33, "textDocument/definition",
                              {{"textDocument", {{"uri", "file:///w/main.bas"}}}})),
            LspError::InvalidParams);
  json folds = request(34, "textDocument/foldingRange",
                       {{"textDocument", {{"uri", "file:///w/main.bas"}}}})["result"];
  EXPECT_EQ(folds, json::parse(R"([{"startLine":0,"endLine":1}])"));
}

// A uri holding a zero byte (escaped as %00, or as it stands) names no file: the path read
// from it would end early, at another file. A request about one gets invalid params; a
// notification about one is ignored and said in the log.
TEST_F(ServerTest, UrisWithAZeroByteAreRefused) {
  files.files["/etc/passwd"] = "sub secret()\nend sub\n";
  files.files["/w/a.bas"] = "sub a()\nend sub\n";
  initialize();
  // The length is given because the constructor would otherwise stop at the zero byte: 18
  // characters before it, the byte itself and 4 after make 23.
  const std::string zero = "file:///etc/passwd%00.bas", raw("file:///etc/passwd\0.bas", 23);
  open("file:///w/a.bas", "sub inEditor()\nend sub\n");
  struct Case {
    const char* method;
    json params;
  };
  std::vector<Case> requests;
  for (const std::string& uri : {zero, raw}) {
    json document = {{"uri", uri}};
    json at = {{"textDocument", document}, {"position", {{"line", 0}, {"character", 4}}}};
    requests.push_back({"textDocument/documentSymbol", {{"textDocument", document}}});
    requests.push_back({"textDocument/definition", at});
    requests.push_back({"textDocument/hover", at});
    requests.push_back({"textDocument/foldingRange", {{"textDocument", document}}});
  }
  // Each request gets its own id, as the helper checks that the reply carries it.
  int id = 10;
  for (const Case& c : requests)
    EXPECT_EQ(errorCode(request(id++, c.method, c.params)), LspError::InvalidParams) << c.method;

  const json changes = json::array({{{"text", "sub changed()\nend sub\n"}}});
  // Cut at the zero byte, this would be the path of the document already open, whose text would
  // then be replaced by "planted".
  const std::string badOpen = "file:///w/a.bas%00.bi";
  open(badOpen, "sub planted()\nend sub\n");
  notify("textDocument/didChange",
         {{"textDocument", {{"uri", "file:///w/a.bas%00"}}}, {"contentChanges", changes}});
  // If the cut path were used, this would close the open document, and the query below would read
  // "a" from the file.
  notify("textDocument/didClose", {{"textDocument", {{"uri", "file:///w/a.bas%00"}}}});
  // One sound folder and one with a zero byte in the same event: the event is refused as a whole.
  notify("workspace/didChangeWorkspaceFolders",
         {{"event",
           {{"added", json::array({{{"uri", "file:///w"}}, {{"uri", "file:///etc%00"}}})},
            {"removed", json::array()}}}});
  std::vector<std::string> lines = log();
  // One line for each of the four notifications; the refused requests add none, as their replies
  // already carry the error.
  ASSERT_EQ(lines.size(), 4u);
  for (const char* method : {"textDocument/didOpen", "textDocument/didChange",
                             "textDocument/didClose", "workspace/didChangeWorkspaceFolders"}) {
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& line) {
                             // rfind with position 0 tests whether the line starts with this text;
                             // what follows it is left open.
                             return line.rfind(std::string(method) +
                                                   " ignored: the uri holds a "
                                                   "zero byte",
                                               0) == 0;
                           }),
              lines.end())
        << method;
  }
  // Nothing of them took effect: the document that was opened is as it was, the other never
  // opened, no folder added, and no file read under a cut path.
  EXPECT_EQ(names(symbols("file:///w/a.bas")["result"]), (std::vector<std::string>{"inEditor"}));
  EXPECT_EQ(errorCode(symbols(badOpen)), LspError::InvalidParams);
  // The one symbol is inEditor. Had /etc become a folder, "secret" from its file would be a second
  // one.
  EXPECT_TRUE(request(40, "workspace/symbol", {{"query", ""}})["result"].size() == 1u);
  EXPECT_EQ(files.reads.count("/etc/passwd"), 0u);
}

TEST_F(ServerTest, AWorkspaceFolderWithAZeroByteFailsTheInitialize) {
  // The three ways a client can name its folder. The rootPath string is given its length, 4, so
  // that the zero byte and the x behind it are part of it.
  for (const json& params :
       {json{{"workspaceFolders", json::array({{{"uri", "file:///w%00"}, {"name", "w"}}})}},
        json{{"rootUri", "file:///w%00/x"}}, json{{"rootPath", std::string("/w\0x", 4)}}}) {
    // The code must be InvalidParams each time; InvalidRequest would mean that an earlier refused
    // attempt had counted as the initialize.
    EXPECT_EQ(errorCode(request(1, "initialize", params)), LspError::InvalidParams) << params;
  }
  // It did not count: a sound initialize still works.
  initialize({{"rootUri", "file:///w"}});
}

// A UTF-8 byte-order mark before the first line hides none of its declarations, in an open
// document or a workspace file; a position on that line counts the mark as the client does, as
// one UTF-16 unit.
TEST_F(ServerTest, AByteOrderMarkHidesNoDeclaration) {
  const std::string text = "\xEF\xBB\xBFsub first()\r\nend sub\r\nsub second()\r\nend sub\r\n";
  // The literal is split after the mark because the d of "dim" is a hexadecimal digit and would be
  // read as part of the last escape.
  files.files["/w/disk.bas"] =
      "\xEF\xBB\xBF"
      "dim shared onDisk as integer\n";
  initialize({{"rootUri", "file:///w"}});
  open("file:///w/open.bas", text);
  json result = symbols("file:///w/open.bas")["result"];
  EXPECT_EQ(names(result), (std::vector<std::string>{"first", "second"}));
  // One unit for the mark and four for "sub " put the name at character 5, although the mark takes
  // three bytes.
  EXPECT_EQ(result[0]["selectionRange"]["start"], json({{"line", 0}, {"character", 5}}));
  json found = request(3, "workspace/symbol", {{"query", "first"}})["result"];
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["location"]["range"]["start"]["line"], 0);
  json onDisk = request(4, "workspace/symbol", {{"query", "onDisk"}})["result"];
  ASSERT_EQ(onDisk.size(), 1u);
  EXPECT_EQ(onDisk[0]["location"]["uri"], "file:///w/disk.bas");
}

// The open documents' symbols are kept until their texts change: a workspace symbol query parses
// none of them again, and a change costs one parse of that document.
TEST_F(ServerTest, WorkspaceQueriesParseOnlyWhatChanged) {
  initialize();
  open("file:///w/a.bas", "sub alpha()\nend sub\n");
  open("file:///w/b.bas", "sub beta()\nend sub\n");
  open("untitled:1", "sub gamma()\nend sub\n");
  // Each of alpha, beta and gamma holds an a, so all three documents must answer.
  EXPECT_EQ(request(2, "workspace/symbol", {{"query", "a"}})["result"].size(), 3u);
  // Taken after the first query, so the parses it needed are already counted.
  const size_t parsed = server.textsParsed();
  for (int id = 3; id < 10; id++)
    EXPECT_EQ(request(id, "workspace/symbol", {{"query", "a"}})["result"].size(), 3u);
  EXPECT_EQ(server.textsParsed(), parsed);
  change("file:///w/b.bas", "sub delta()\nend sub\n", 2);
  json result = request(10, "workspace/symbol", {{"query", "delta"}})["result"];
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0]["location"]["uri"], "file:///w/b.bas");
  // The changed document is parsed once more and the two others not at all.
  EXPECT_EQ(server.textsParsed(), parsed + 1);
}

// A workspace file that cannot be read (one that never ends, say) is said once in the log and
// not read again until it changes; the other files are still found.
TEST_F(ServerTest, AWorkspaceFileThatCannotBeReadIsSaidOnce) {
  // Listed in the folder, but each read of it fails with the reason set on the next line.
  files.files["/w/evil.bas"] = "";
  files.failures["/w/evil.bas"] = "it is larger than 1 GiB, the most that is read of a file";
  files.files["/w/good.bas"] = "sub good()\nend sub\n";
  initialize({{"rootUri", "file:///w"}});
  EXPECT_EQ(request(2, "workspace/symbol", {{"query", "good"}})["result"].size(), 1u);
  // The reason given by the reader is passed on in the log line, and the failure does not hide
  // good.bas from the query above.
  EXPECT_EQ(log(), (std::vector<std::string>{"workspace file /w/evil.bas is skipped: it is "
                                             "larger than 1 GiB, the most that is read of a "
                                             "file"}));
  request(3, "workspace/symbol", {{"query", "good"}});
  // The failure is remembered together with the file's stamp, so this query neither reads it nor
  // logs it again.
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(files.reads["/w/evil.bas"], 1);
  // A new stamp earns the file another try; it fails again and is said again.
  files.stamps["/w/evil.bas"]++;
  request(4, "workspace/symbol", {{"query", "good"}});
  EXPECT_EQ(log().size(), 1u);
  EXPECT_EQ(files.reads["/w/evil.bas"], 2);
}

// Each letter of the query must be found after the previous one. "dto" fits "distanceTo", while
// "od" does not because no d follows the o. An empty query fits every name.
TEST(QueryTest, CaseInsensitiveSubsequence) {
  struct Case {
    const char* name;
    const char* query;
    bool matches;
  } cases[] = {
      {"distanceTo", "", true},     {"distanceTo", "dto", true},
      {"distanceTo", "DSTO", true}, {"distanceTo", "distanceTo", true},
      {"distanceTo", "od", false},  {"distanceTo", "distanceToo", false},
      {"a_b", "_", true},           {"abc", "abd", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LspServer::matchesQuery(c.name, c.query), c.matches) << c.name << " " << c.query;
}

TEST_F(ServerTest, ATwentyMegabyteDocument) {
  initialize();
  // Long procedures: a thousand statements between two declarations.
  std::string body;
  // Built once and reused, so making the text stays cheap beside the parsing.
  for (int i = 0; i < 1000; i++)
    body += "  total = total + " + std::to_string(i) + " * factor ' running sum\n";
  std::string text;
  int count = 0;
  // 20 << 20 bytes is 20 MiB; the last procedure is always completed, so the text ends a little
  // above it.
  while (text.size() < (size_t(20) << 20)) {
    text += "sub proc" + std::to_string(count++) + "(byval factor as integer)\n";
    text += body;
    text += "end sub\n";
  }
  open("file:///big.bas", text);
  json result = symbols("file:///big.bas")["result"];
  ASSERT_EQ(result.size(), static_cast<size_t>(count));
  EXPECT_EQ(result.back()["name"], "proc" + std::to_string(count - 1));
  EXPECT_EQ(result.back()["range"]["start"]["line"], 1002 * (count - 1));
  EXPECT_EQ(result.back()["range"]["end"]["line"], 1002 * count - 1);
}

// Sessions with bytes changed, dropped or repeated at random: the reader and the server take
// whatever comes without failing, and the server still answers the next request.
TEST(MangledSessionTest, TheServerSurvivesAndStillAnswers) {
  auto framed = [](const json& message) { return frameMessage(message.dump()); };
  std::string session =
      framed(
          {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}) +
      framed({{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params",
               {{"textDocument",
                 {{"uri", "file:///m.bas"},
                  {"text",
                   "type T\n  declare sub run(byval x as integer)\nend type\n"
                   "sub T.run(byval x as integer)\n  dim y as string\nend sub\n"}}}}}}) +
      framed({{"jsonrpc", "2.0"},
              {"method", "textDocument/didChange"},
              {"params",
               {{"textDocument", {{"uri", "file:///m.bas"}}},
                {"contentChanges", json::array({{{"text", "namespace N\nend namespace\n"}}})}}}}) +
      framed({{"jsonrpc", "2.0"},
              {"id", 2},
              {"method", "textDocument/documentSymbol"},
              {"params", {{"textDocument", {{"uri", "file:///m.bas"}}}}}}) +
      framed({{"jsonrpc", "2.0"},
              {"id", 3},
              {"method", "workspace/symbol"},
              {"params", {{"query", "n"}}}});
  // The fixed seed gives the same sequence on every run, so the round named in a failure can be
  // repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 400; round++) {
    std::string mangled = session;
    int changes = 1 + static_cast<int>(random() % 12);
    // Erasing may use up the whole text, and the remainder below cannot be taken of a size of 0.
    for (int i = 0; i < changes && !mangled.empty(); i++) {
      size_t at = random() % mangled.size();
      switch (random() % 3) {
        case 0:
          mangled[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          // Drops 1 to 8 bytes, or fewer at the end of the text, where erase stops by itself.
          mangled.erase(at, 1 + random() % 8);
          break;
        default:
          // Repeats 1 to 8 bytes by inserting a copy of them in front of themselves.
          mangled.insert(at, mangled.substr(at, 1 + random() % 8));
      }
    }
    // An empty workspace: nothing is listed and each read fails, so a mangled uri finds no file.
    class NoFiles : public SourceFiles {
     public:
      std::vector<std::string> sourcesBelow(const std::string&) override { return {}; }
      bool stamp(const std::string&, uint64_t&) override { return false; }
      bool read(const std::string&, std::string&, std::string&) override { return false; }
    } files;
    // The server and the reader are new in each round, so no damage carries over from one round to
    // the next.
    LspServer server(files);
    // The limit of 65536 bytes makes the reader refuse a length that the mangling has blown up.
    MessageReader reader(1 << 16);
    std::vector<std::string> replies;
    std::string body;
    reader.feed(mangled);
    for (MessageReader::Event event; (event = reader.next(body)) != MessageReader::Event::None;) {
      if (event == MessageReader::Event::Message) {
        server.handle(body, replies);
      } else {
        server.framingError("bad", replies);
      }
    }
    // With exceptions off, malformed text gives a discarded value, so each reply is checked to be
    // valid JSON.
    for (const std::string& reply : replies)
      ASSERT_FALSE(json::parse(reply, nullptr, false).is_discarded()) << "round " << round;
    replies.clear();
    // Handed straight to the server, since the reader may still be waiting for the rest of a
    // damaged message.
    server.handle(R"({"jsonrpc":"2.0","id":99,"method":"workspace/symbol","params":{"query":""}})",
                  replies);
    ASSERT_EQ(replies.size(), 1u) << "round " << round;
    // Only the id is checked: if the initialize was damaged, the right answer is an error and not
    // a result.
    EXPECT_EQ(json::parse(replies[0])["id"], 99) << "round " << round;
  }
}

}  // namespace

}  // namespace outline
