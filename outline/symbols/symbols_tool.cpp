/*
 * Serves the two symbol commands, a batch writer of tags files and a language server on standard
 * input and output. runSymbolsCommand parses the arguments and hands over to runCtags or
 * runLanguageServer, whose result is the exit status. Both read sources through readSource, the
 * server by way of DiskFiles, so that both work on decoded text. runCtags parses one source at a
 * time, gathers the records of all and writes the file once at the end. The server loops over
 * read, frame, handle and reply until the client asks for the exit or the stream ends.
 */
#include "symbols_tool.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "file_read.h"
#include "file_replace.h"
#include "lsp_framing.h"
#include "lsp_server.h"
#include "outline_parser.h"
#include "source_text.h"
#include "source_walk.h"
#include "tags_format.h"

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: fboutline --format=ctags [-R] [-o FILE] PATH...\n"
    "       fboutline --lsp\n"
    "--format=ctags writes a tags file in Universal Ctags' extended format (sorted, line-number\n"
    "  addresses, kind, line, end, scope, signature and typeref fields) to FILE, or to standard\n"
    "  output without -o or with -o -. With -R a folder stands for the .bas and .bi files below\n"
    "  it, and no PATH means \".\". The file names in a tags file written with -o are relative\n"
    "  to the tags file's folder.\n"
    "--lsp runs a language server on standard input and output: document symbols and workspace\n"
    "  symbols, full-text sync.\n";

// Reads a whole source the project's one way (plain files only: a folder, FIFO or device is
// refused rather than read).
bool readSource(const std::string& path, std::string& bytes, std::string& error) {
  // The reason is filled in on failure only, and decoding rewrites the bytes in place, so a caller
  // sees decoded text or none.
  files::ReadOutcome read = files::readWholeFile(files::platformFileSystem(), path, bytes);
  if (!read.ok()) error = read.reason();
  if (read.ok()) decodeSourceBytes(bytes);
  return read.ok();
}

// The name of a source in a tags file written into `tagsFolder` (empty: standard output).
std::string tagPath(const std::string& source, const fs::path& tagsFolder) {
  // With no tags folder the path stays as the user gave it, only normalized: "./src/../a.bas"
  // becomes "a.bas".
  if (tagsFolder.empty()) return fs::path(source).lexically_normal().generic_string();
  std::error_code error;
  fs::path absolute = fs::absolute(source, error).lexically_normal();
  if (error) return fs::path(source).generic_string();
  // With the tags in /w/out, the source /w/src/a.bas becomes "../src/a.bas". The result is empty
  // when no relative path exists, as between two Windows drives, and then the absolute path is
  // used.
  fs::path relative = absolute.lexically_relative(tagsFolder);
  return (relative.empty() ? absolute : relative).generic_string();
}

bool writeAll(std::FILE* to, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), to) == bytes.size();
}

int runCtags(const std::vector<std::string>& paths, bool recursive, const std::string& output) {
  int status = 0;
  std::vector<SourceJob> jobs = collectSources(paths, recursive);
  fs::path tagsFolder;
  bool toFile = !output.empty() && output != "-";
  if (toFile) {
    std::error_code error;
    tagsFolder = fs::absolute(output, error).lexically_normal().parent_path();
  }
  TokenList tokens;
  std::string bytes, error;
  std::vector<SymbolEntry> entries;
  TagList tags;
  uint32_t index = 0;
  for (const SourceJob& job : jobs) {
    const std::string& path = job.path;
    // A walk error stands in for a read error: the test below short-circuits, so such a path is
    // reported without being opened.
    error = job.walkError;
    if (!error.empty() || !readSource(path, bytes, error)) {
      std::fprintf(stderr, "fboutline: cannot read %s: %s\n", path.c_str(), error.c_str());
      // One unreadable source does not stop the run: the tags of the others are still written, and
      // the exit status tells of the gap.
      status = 1;
      continue;
    }
    OutlineParser parser;
    setText(parser, tokens, bytes);
    OutlineNode* root = parse(parser, path);
    entries.clear();
    collectSymbols(root, entries);
    // The entries are used after the tree is gone, so they must not point into it.
    destroyTree(root);
    // The index breaks ties between equal names in the sorted file, so sources keep the order of
    // the jobs. A source that failed takes no index.
    appendTagRecords(tags, entries, tagPath(path, tagsFolder), index++);
  }
  std::string text = tagsFileText(tags, kSymbolsVersion);
  if (toFile) {
    // Replaced whole, so that a failed run leaves the old tags file as it was.
    files::ReplaceOutcome written = files::replaceFile(files::platformFileSystem(), output, text);
    if (!written.ok()) {
      std::fprintf(stderr, "fboutline: cannot write %s: %s\n", output.c_str(),
                   written.reason().c_str());
      return 1;
    }
  } else if (!writeAll(stdout, text) || std::fflush(stdout) != 0) {
    return 1;
  }
  return status;
}

// The workspace as the disk has it.
class DiskFiles : public SourceFiles {
 public:
  std::vector<std::string> sourcesBelow(const std::string& folder) override {
    std::vector<std::string> paths;
    // Paths the walk could not enter are dropped silently here, where runCtags reports them.
    for (const SourceJob& job : collectSources({folder}, true))
      if (job.walkError.empty()) paths.push_back(job.path);
    return paths;
  }
  bool stamp(const std::string& path, uint64_t& stamp) override {
    std::error_code error;
    auto size = fs::file_size(path, error);
    if (error) return false;
    auto time = fs::last_write_time(path, error);
    if (error) return false;
    // The cast comes before the multiplication so that a large time wraps as unsigned instead of
    // overflowing a signed type. A time count of 2 and a size of 10 give 2000006 + 10 + 1 =
    // 2000017.
    stamp = static_cast<uint64_t>(time.time_since_epoch().count()) * 1000003u + size + 1;
    return true;
  }
  bool read(const std::string& path, std::string& bytes) override {
    std::string error;
    return readSource(path, bytes, error);
  }
};

int runLanguageServer() {
#if defined(_WIN32)
  // Content-Length counts bytes, and text mode would turn line feeds into two bytes on output and
  // drop carriage returns on input.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // A client that went away is seen as a failed write, which ends the server, not as a signal.
  signal(SIGPIPE, SIG_IGN);
#if defined(F_SETPIPE_SZ)
  // A reply of megabytes goes through a pipe of 64 KiB in many hand-overs between the server
  // and its client; a larger pipe, where the system allows one, needs fewer.
  fcntl(1, F_SETPIPE_SZ, 1 << 20);
#endif
#endif
  DiskFiles files;
  LspServer server(files);
  MessageReader reader;
  std::vector<std::string> replies;
  std::string body;
  std::vector<char> chunk(1 << 16);
  for (;;) {
#if defined(_WIN32)
    int got = _read(0, chunk.data(), static_cast<unsigned>(chunk.size()));
#else
    // read returns as soon as some bytes are there; a buffered fread would wait for the whole
    // chunk while the client waits for its answer.
    ssize_t got = ::read(0, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
#endif
    if (got <= 0) break;  // the client went away
    reader.feed(std::string_view(chunk.data(), static_cast<size_t>(got)));
    // One read may bring part of a message or several, so the reader is drained before the next
    // read, which could block.
    for (;;) {
      MessageReader::Event event = reader.next(body);
      if (event == MessageReader::Event::None) break;
      replies.clear();
      if (event == MessageReader::Event::Message) {
        server.handle(body, replies);
      } else {
        server.framingError(event == MessageReader::Event::BadHeader
                                ? "a header without a valid Content-Length"
                                : "a message too large to take",
                            replies);
      }
      // After the first failed write the remaining replies are skipped, as the client could no
      // longer find the message boundaries.
      bool written = true;
      for (const std::string& reply : replies)
        written =
            written && writeAll(stdout, messageHeader(reply.size())) && writeAll(stdout, reply);
      // Flushed once for the replies to each message; without it they could sit in the stdio
      // buffer while the client waits.
      if (!replies.empty() && (!written || std::fflush(stdout) != 0)) return 1;
      // Tested after the replies are out, and before any later message of the same chunk is
      // handled.
      if (server.exitRequested()) return server.exitStatus();
    }
  }
  // The stream ended without an exit request, which counts as a failure.
  return 1;
}

// Help that was asked for goes to standard output with status 0, a wrong command line to standard
// error with status 2.
int usage(bool asked) {
  std::fputs(kUsage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

}  // namespace

bool isSymbolsCommand(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    std::string_view argument = argv[i];
    if (argument == "--") return false;
    // Any --format= value is claimed here; one other than ctags then ends in the usage text with
    // status 2.
    if (argument == "--lsp" || argument.starts_with("--format=")) return true;
  }
  return false;
}

int runSymbolsCommand(int argc, char** argv) {
  bool lsp = false, ctags = false, recursive = false;
  std::string output;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; i++) {
    std::string_view argument = argv[i];
    if (argument == "--help") return usage(true);
    if (argument == "--lsp") {
      lsp = true;
    } else if (argument == "--format=ctags") {
      ctags = true;
    } else if (argument == "-R" || argument == "--recurse") {
      recursive = true;
    } else if (argument == "-o") {
      // The next word is taken as the file name even if it starts with a dash, and a later -o
      // replaces an earlier one.
      if (++i == argc) return usage(false);
      output = argv[i];
    } else if (argument.starts_with("-o") && argument.size() > 2) {
      output = std::string(argument.substr(2));
    } else if (argument == "--") {
      // Shares the outer index, so this loop uses up the remaining arguments and ends the outer
      // one too.
      for (i++; i < argc; i++)
        paths.emplace_back(argv[i]);
    } else if (argument.size() > 1 && argument[0] == '-') {
      return usage(false);
    } else {
      paths.emplace_back(argument);
    }
  }
  if (lsp) {
    if (ctags || !paths.empty() || !output.empty() || recursive) return usage(false);
    return runLanguageServer();
  }
  if (paths.empty() && recursive) paths.emplace_back(".");  // as the other forms take it
  if (!ctags || paths.empty()) return usage(false);
  return runCtags(paths, recursive, output);
}
