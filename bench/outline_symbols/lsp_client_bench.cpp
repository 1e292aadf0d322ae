// The language server as an editor meets it: fboutline --lsp started as a child process, fed
// through its standard input and read from its standard output. Each iteration times one
// textDocument/documentSymbol request for a generated document, from writing the request to
// having read the whole reply:
//   Fresh      the document changed just before (didChange with the full text, then a
//              round trip so that the change is taken before the clock starts): the reply
//              parses the new text.
//   Unchanged  the same text as the request before.
// worst_ms is the slowest reply of a run; a first request before the clock warms the server up.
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

#include "corpus.h"
#include "lsp_server.h"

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

// The same request handled in this process by the server's core (no pipes, no client): what
// the server itself spends on a reply.
class NoFiles : public SourceFiles {
 public:
  std::vector<std::string> sourcesBelow(const std::string&) override { return {}; }
  bool stamp(const std::string&, uint64_t&) override { return false; }
  bool read(const std::string&, std::string&) override { return false; }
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

}  // namespace

BENCHMARK(CoreFresh)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(Fresh)->Arg(1024)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Unchanged)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
