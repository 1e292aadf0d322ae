// The language server as an editor meets it: fboutline --lsp started as a child process, fed
// through its standard input and read from its standard output. Each iteration times one
// textDocument/documentSymbol request for a generated document, from writing the request to
// having read the whole reply:
//   Fresh      the document changed just before (didChange with the full text, then a
//              round trip so that the change is taken before the clock starts): the reply
//              parses the new text.
//   Unchanged  the same text as the request before.
//   Definition, Hover, Folding
//              textDocument/definition and hover on a call of a procedure that the document
//              declares halfway down, and textDocument/foldingRange, each just after a change
//              (so the time counts the re-parse).
//   WorkspaceDefinition
//              definition of a name that only the workspace folder declares, from a small open
//              document, after a first request has scanned the folder: the folder is
//              $FBOUTLINE_BENCH_WORKSPACE, by default /tmp/fbc (the FreeBASIC compiler's
//              sources, about 42 MB); skipped when it does not exist. $FBOUTLINE_BENCH_NAME is
//              the name (by default hashInit).
// worst_ms is the slowest reply of a run; a first request before the clock warms the server up.
// CoreFresh and CoreWorkspaceQuery run the server's core in this process.
// Usage: outline_lsp_bench [benchmark flags]; the server is the fboutline of this build.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include <filesystem>

#include "corpus.h"
#include "lsp_server.h"
#include "outline_parser.h"
#include "symbol_entries.h"

using namespace outline;  // the model and its symbols

using nlohmann::json;

namespace {

class ServerProcess {
 public:
  ServerProcess() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(FBOUTLINE_PATH, FBOUTLINE_PATH, "--lsp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~ServerProcess() {
    close(to_);
    close(from_);
    int status;
    waitpid(pid_, &status, 0);
  }

  void send(const json& message) {
    std::string body = message.dump();
    std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    for (size_t at = 0; at < framed.size();) {
      ssize_t wrote = write(to_, framed.data() + at, framed.size() - at);
      if (wrote <= 0) throw std::runtime_error("write");
      at += static_cast<size_t>(wrote);
    }
  }
  // The next reply's body.
  std::string receive() {
    for (;;) {
      size_t end = pending_.find("\r\n\r\n");
      if (end != std::string::npos) {
        size_t length = std::strtoul(pending_.c_str() + pending_.find(':') + 1, nullptr, 10);
        if (pending_.size() >= end + 4 + length) {
          std::string body = pending_.substr(end + 4, length);
          pending_.erase(0, end + 4 + length);
          return body;
        }
      }
      char chunk[1 << 16];
      ssize_t got = read(from_, chunk, sizeof chunk);
      if (got <= 0) throw std::runtime_error("the server closed its output");
      pending_.append(chunk, static_cast<size_t>(got));
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string pending_;
};

json request(int id, const char* method, json params) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

json notification(const char* method, json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

const char* kUri = "file:///bench/generated.bas";

void documentSymbols(benchmark::State& state, bool fresh) {
  std::string text = generateCorpus(static_cast<size_t>(state.range(0)) << 10, false);
  ServerProcess server;
  server.send(request(1, "initialize", json::object()));
  server.receive();
  server.send(notification("initialized", json::object()));
  server.send(notification(
      "textDocument/didOpen",
      {{"textDocument",
        {{"uri", kUri}, {"languageId", "freebasic"}, {"version", 1}, {"text", text}}}}));
  // One request before the clock: the first reply also pays for the server's first buffers.
  server.send(request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}));
  server.receive();
  int id = 3, version = 1;
  size_t replyBytes = 0;
  double worst = 0;
  for (auto _ : state) {
    if (fresh) {
      // A new text each time (a comment at the end), taken before the clock starts.
      server.send(notification(
          "textDocument/didChange",
          {{"textDocument", {{"uri", kUri}, {"version", ++version}}},
           {"contentChanges",
            json::array({{{"text", text + "' edit " + std::to_string(version) + "\n"}}})}}));
      server.send(request(id++, "$/sync", json::object()));
      server.receive();
    }
    auto start = std::chrono::steady_clock::now();
    server.send(request(id++, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}));
    std::string reply = server.receive();
    auto end = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    replyBytes = reply.size();
    benchmark::DoNotOptimize(reply.data());
  }
  server.send(request(id++, "shutdown", nullptr));
  server.receive();
  server.send(notification("exit", nullptr));
  state.counters["text_KB"] = static_cast<double>(text.size()) / 1024;
  state.counters["reply_KB"] = static_cast<double>(replyBytes) / 1024;
  state.counters["worst_ms"] = worst * 1000;  // the slowest reply of the run
}

void Fresh(benchmark::State& state) {
  documentSymbols(state, true);
}
void Unchanged(benchmark::State& state) {
  documentSymbols(state, false);
}

// A procedure the text declares about halfway down, by its name.
std::string procedureHalfway(const std::string& text) {
  TokenList tokens;
  OutlineParser parser;
  setText(parser, tokens, text);
  OutlineNode* root = parse(parser, "generated.bas");
  std::vector<SymbolEntry> entries;
  collectSymbols(root, entries);
  destroyTree(root);
  std::string name = "main";
  for (size_t i = entries.size() / 2; i < entries.size(); i++)
    if (entries[i].scope.empty() && entries[i].kind->lspKind == 12) {
      name = entries[i].name;
      break;
    }
  return name;
}

// One request on the last line of a changed text ("call NAME"), timed with its re-parse.
void afterChange(benchmark::State& state, const char* method) {
  std::string base = generateCorpus(static_cast<size_t>(state.range(0)) << 10, false);
  std::string call = procedureHalfway(base);
  int32_t lastLine = static_cast<int32_t>(std::count(base.begin(), base.end(), '\n')) + 1;
  ServerProcess server;
  server.send(request(1, "initialize", json::object()));
  server.receive();
  server.send(notification("initialized", json::object()));
  int id = 2, version = 1;
  auto text = [&] { return base + "' edit " + std::to_string(version) + "\n" + call + "\n"; };
  server.send(notification(
      "textDocument/didOpen",
      {{"textDocument",
        {{"uri", kUri}, {"languageId", "freebasic"}, {"version", 1}, {"text", text()}}}}));
  json params = {{"textDocument", {{"uri", kUri}}},
                 {"position", {{"line", lastLine}, {"character", 1}}}};
  if (std::string(method) == "textDocument/foldingRange") params.erase("position");
  server.send(request(id++, method, params));
  size_t replyBytes = server.receive().size();
  double worst = 0;
  for (auto _ : state) {
    ++version;
    server.send(notification("textDocument/didChange",
                             {{"textDocument", {{"uri", kUri}, {"version", version}}},
                              {"contentChanges", json::array({{{"text", text()}}})}}));
    server.send(request(id++, "$/sync", json::object()));
    server.receive();
    auto start = std::chrono::steady_clock::now();
    server.send(request(id++, method, params));
    std::string reply = server.receive();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    replyBytes = reply.size();
    if (reply.find("\"result\":[]") != std::string::npos ||
        reply.find("\"result\":null") != std::string::npos)
      state.SkipWithError("the request found nothing");
  }
  server.send(request(id++, "shutdown", nullptr));
  server.receive();
  server.send(notification("exit", nullptr));
  state.counters["text_KB"] = static_cast<double>(base.size()) / 1024;
  state.counters["reply_KB"] = static_cast<double>(replyBytes) / 1024;
  state.counters["worst_ms"] = worst * 1000;
}

void Definition(benchmark::State& state) {
  afterChange(state, "textDocument/definition");
}
void Hover(benchmark::State& state) {
  afterChange(state, "textDocument/hover");
}
void Folding(benchmark::State& state) {
  afterChange(state, "textDocument/foldingRange");
}

void WorkspaceDefinition(benchmark::State& state) {
  const char* folderSetting = std::getenv("FBOUTLINE_BENCH_WORKSPACE");
  std::string folder = folderSetting != nullptr ? folderSetting : "/tmp/fbc";
  const char* nameSetting = std::getenv("FBOUTLINE_BENCH_NAME");
  std::string name = nameSetting != nullptr ? nameSetting : "hashInit";
  if (!std::filesystem::is_directory(folder)) {
    state.SkipWithError(("no workspace folder at " + folder).c_str());
    return;
  }
  ServerProcess server;
  std::string root = "file://" + std::filesystem::absolute(folder).string();
  server.send(request(1, "initialize", {{"rootUri", root}}));
  server.receive();
  server.send(notification("initialized", json::object()));
  std::string uri = "file:///bench/caller.bas";
  server.send(notification(
      "textDocument/didOpen",
      {{"textDocument",
        {{"uri", uri}, {"languageId", "freebasic"}, {"version", 1}, {"text", name + "()\n"}}}}));
  json params = {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 0}, {"character", 1}}}};
  // The first request scans the folder.
  auto scanStart = std::chrono::steady_clock::now();
  server.send(request(2, "textDocument/definition", params));
  std::string first = server.receive();
  double scan = std::chrono::duration<double>(std::chrono::steady_clock::now() - scanStart).count();
  int id = 3;
  double worst = 0;
  size_t found = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    server.send(request(id++, "textDocument/definition", params));
    std::string reply = server.receive();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    found = json::parse(reply)["result"].size();
  }
  if (found == 0) state.SkipWithError(("no definition of " + name).c_str());
  server.send(request(id++, "shutdown", nullptr));
  server.receive();
  server.send(notification("exit", nullptr));
  state.counters["first_scan_ms"] = scan * 1000;
  state.counters["locations"] = static_cast<double>(found);
  state.counters["worst_ms"] = worst * 1000;
}

// The same request handled in this process by the server's core (no pipes, no client): what
// the server itself spends on a reply.
class NoFiles : public SourceFiles {
 public:
  std::vector<std::string> sourcesBelow(const std::string&) override { return {}; }
  bool stamp(const std::string&, uint64_t&) override { return false; }
  bool read(const std::string&, std::string&, std::string&) override { return false; }
};

void CoreFresh(benchmark::State& state) {
  std::string text = generateCorpus(static_cast<size_t>(state.range(0)) << 10, false);
  NoFiles files;
  LspServer core(files);
  std::vector<std::string> replies;
  core.handle(request(1, "initialize", json::object()).dump(), replies);
  std::string open =
      notification("textDocument/didOpen", {{"textDocument", {{"uri", kUri}, {"text", text}}}})
          .dump();
  std::string ask =
      request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}).dump();
  for (auto _ : state) {
    state.PauseTiming();
    core.handle(open, replies);  // the text again: the next reply parses it
    replies.clear();
    state.ResumeTiming();
    core.handle(ask, replies);
    benchmark::DoNotOptimize(replies.back().data());
  }
}

// A workspace symbol query over one open document of that many KiB whose text does not change
// between queries (an editor asks again as the user types the query), in the server's core.
void CoreWorkspaceQuery(benchmark::State& state) {
  std::string text = generateCorpus(static_cast<size_t>(state.range(0)) << 10, false);
  NoFiles files;
  LspServer core(files);
  std::vector<std::string> replies;
  core.handle(request(1, "initialize", json::object()).dump(), replies);
  core.handle(
      notification("textDocument/didOpen", {{"textDocument", {{"uri", kUri}, {"text", text}}}})
          .dump(),
      replies);
  text = std::string();
  const std::string ask = request(2, "workspace/symbol", {{"query", "zqzqzq"}}).dump();
  core.handle(ask, replies);  // the first query pays for the document's symbols
  for (auto _ : state) {
    replies.clear();
    core.handle(ask, replies);
    benchmark::DoNotOptimize(replies.back().data());
  }
  state.counters["parses"] = static_cast<double>(core.textsParsed());
}

}  // namespace

BENCHMARK(CoreWorkspaceQuery)->Arg(51200)->Unit(benchmark::kMillisecond);
BENCHMARK(CoreFresh)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(Fresh)->Arg(1024)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Unchanged)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Definition)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Hover)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Folding)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WorkspaceDefinition)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
