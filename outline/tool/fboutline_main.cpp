// fboutline [--json] [-R] PATH...: prints the declaration tree of each FreeBASIC file, as text
// (one node a line, indented by depth) or as a JSON array of {"file", "root"} objects. Files are
// read as bytes; a path that is not a readable regular file is named on stderr, the others are
// still printed, and the exit status is then 1. With -R, folders are walked for .bas and .bi
// files in sorted order (and no path means the current folder). Each file is parsed by a fresh
// parser, so conditions do not carry over. `--format=ctags`, `--format=etags` and `--lsp` are the
// symbol commands (symbols_tool.h); this file reads every command line and holds the usage text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>  // mallopt
#endif

#if defined(_WIN32)
#include <fcntl.h>  // _O_BINARY
#include <io.h>     // _setmode
#endif

#include "file_read.h"
#include "json_text.h"
#include "ordered_work.h"
#include "outline_parser.h"
#include "source_text.h"
#include "source_walk.h"
#include "tree_print.h"
#include "worker_count.h"

#if defined(FBOUTLINE_SYMBOLS)
#include "symbols_tool.h"
#endif

namespace outline {
namespace {

// A file to outline, or a folder that could not be walked (see source_walk.h).
using Job = SourceJob;

// What one worker keeps from file to file: the token list and the file's bytes reuse their room
// (the list takes each file's bytes and gives its former room back for the next read).
struct Worker {
  TokenList list;
  std::string bytes;
};

// Reads the file of a job into the worker, the project's one way (files/): a plain file only (a
// folder, a FIFO, a device is not read at all, and a FIFO cannot hold the tool), and no more
// than files::kLargestRead bytes of it. Returns "" or why it could not.
std::string readJob(const Job& job, Worker& worker) {
  if (!job.walkError.empty()) return job.walkError;
  std::string error =
      files::readWholeFile(files::platformFileSystem(), job.path, worker.bytes).reason();
  if (error.empty()) decodeSourceBytes(worker.bytes);
  return error;
}

// The tree of the file just read, or null with `error` set when memory ran out while it was
// made (so that no empty or partial tree is printed for it).
OutlineNode* treeOf(const Job& job, Worker& worker, std::string& error) {
  try {
    OutlineParser parser;
    if (!setTextTaking(parser, worker.list, worker.bytes)) throw std::bad_alloc();
    // The list took the file's bytes and gave back its former room, which the next file is read
    // into, unless a large file left it.
    if (worker.bytes.capacity() > (1u << 20)) std::string().swap(worker.bytes);
    return parse(parser, job.path);
  } catch (const std::bad_alloc&) {
    std::string().swap(worker.bytes);
    error = kNoMemoryForTree;
    return nullptr;
  }
}

// Appends a tree (a JSON object without the separator before it) and frees it.
void appendOutline(const Job& job, bool json, OutlineNode* root, std::string& out,
                   std::FILE* flushTo) {
  if (json) {
    out += "{\"file\":";
    appendJsonString(out, job.path);
    out += ",\"root\":\n";
    appendTreeJson(out, root, flushTo);
    out += "}";
  } else {
    appendTreeText(out, root, flushTo);
  }
  destroyTree(root);
}

// Reads and parses the file of a job; null with `error` set when it could not.
OutlineNode* readAndParse(const Job& job, Worker& worker, std::string& error) {
  error = readJob(job, worker);
  return error.empty() ? treeOf(job, worker, error) : nullptr;
}

struct Result {
  std::string error;  // why the file could not be read, or ""
  std::string out;    // else its tree
};

// Outlines the jobs and writes each result in the order of the jobs. On more than one thread,
// only so many trees wait to be written (ordered_work.h), so memory stays bounded.
int outlineAll(const std::vector<Job>& jobs, bool json, unsigned threads) {
  int status = 0;
  bool firstObject = true;
  // Names an unreadable file, or writes the separator that goes before the next tree.
  auto begin = [&](const Job& job, const std::string& error) {
    if (!error.empty()) {
      std::fprintf(stderr, "fboutline: cannot read %s: %s\n", job.path.c_str(), error.c_str());
      status = 1;
      return false;
    }
    if (json) std::fputs(firstObject ? "\n" : ",\n", stdout);
    firstObject = false;
    return true;
  };
  auto writeOut = [](const std::string& out) { std::fwrite(out.data(), 1, out.size(), stdout); };
  if (json) std::fputs("[", stdout);
  if (threads <= 1) {
    // One file at a time, its tree written while it is printed.
    Worker worker;
    std::string out;
    std::string error;
    for (const Job& job : jobs) {
      OutlineNode* root = readAndParse(job, worker, error);
      if (!begin(job, error)) continue;
      out.clear();
      appendOutline(job, json, root, out, stdout);
      writeOut(out);
    }
  }
#if defined(FBOUTLINE_THREADS)
  else {
    auto make = [&](std::size_t i, Worker& worker, Result& result) {
      result.out.clear();
      OutlineNode* root = readAndParse(jobs[i], worker, result.error);
      if (root != nullptr) {
        try {
          // A tree held whole takes its room at once: about its source's size, rarely twice
          // it. Growing by doubling would copy it and take fresh pages at every step. Where
          // that much is not to be had, the tree still grows as it needs.
          try {
            result.out.reserve(2 * worker.list.length);
          } catch (const std::bad_alloc&) {
          }
          appendOutline(jobs[i], json, root, result.out, nullptr);
        } catch (const std::bad_alloc&) {
          std::string().swap(result.out);
          result.error = kNoMemoryForTree;
        }
      }
      return result.out.size();
    };
    auto take = [&](std::size_t i, Result& result) {
      if (begin(jobs[i], result.error)) writeOut(result.out);
      // The tree's room goes back to the heap of the thread that made it, which finds it there
      // for its next file, instead of staying with the slot until the slot's next turn, when
      // it has long left the caches.
      std::string().swap(result.out);
    };
    runInOrder<Worker, Result>(jobs.size(), threads, make, take);
  }
#endif
  if (json) std::fputs("\n]\n", stdout);
  return status;
}

// The usage text: the tree forms, then the symbol commands, each part printed for its own form
// of the command line.
const char kTreeUsage[] =
    "usage: fboutline [--json] [-R] PATH...\n"
    "Prints the declaration tree of each FreeBASIC file.\n"
    "  text (default): one node a line, two spaces of indent per level:\n"
    "    KIND(hex) \"name\" prot=\"..\" type=\"..\" base=\"..\" line=N tail=N\n"
    "    in the quoted texts \\ \" \\n \\r \\t are escaped, other bytes below 0x20 and 0x7F\n"
    "    as \\xHH; bytes above 127 are written as they are. Below 32 levels a line starts\n"
    "    with @DEPTH and a space instead of its indent.\n"
    "  --json: one array holding {\"file\", \"root\"} per file; a node is {\"kind\" (number),\n"
    "    \"name\", \"prot\", \"type\", \"base\", \"line\", \"tail\", \"sons\"}. Valid UTF-8 is "
    "copied;\n"
    "    every byte that is not part of valid UTF-8 is written as \\u00XX (XX its value), so the\n"
    "    output is always valid JSON.\n"
    "  -R: a folder is walked for .bas and .bi files, in sorted order; no PATH means \".\".\n"
    "Files are read as bytes. A path that is not a readable regular file is named on stderr and\n"
    "the exit status is 1; the other files are still printed. Each file is parsed on its own.\n"
    "fboutline --format=ctags|etags [-R] [-o FILE] PATH... writes a tags file, and\n"
    "fboutline --lsp runs a language server (see fboutline --lsp --help).\n";

const char kSymbolsUsage[] =
    "usage: fboutline --format=ctags|etags [-R] [-o FILE] PATH...\n"
    "       fboutline --lsp\n"
    "--format=ctags writes a tags file in Universal Ctags' extended format (sorted, line-number\n"
    "  addresses, kind, line, end, scope, signature and typeref fields) to FILE, or to standard\n"
    "  output without -o or with -o -. With -R a folder stands for the .bas and .bi files below\n"
    "  it, and no PATH means \".\". The file names in a tags file written with -o are relative\n"
    "  to the tags file's folder. FILE is replaced only when it is a tags file (empty, or first\n"
    "  a !_TAG_ line, a tag line or an etags section) or missing; a link only when its target\n"
    "  is one. What cannot be read is named on stderr, the rest written, and the status is 1.\n"
    "--format=etags writes the same declarations as a TAGS file for Emacs (etags' format).\n"
    "--lsp runs a language server on standard input and output: document symbols, workspace\n"
    "  symbols, definition, hover and folding ranges, full-text sync.\n";

// What a command line asks for. An argument --lsp or --format=... before any "--" makes it a
// symbol command, which takes its own options; the tree forms take --json.
struct Command {
  bool symbols = false;  // --format=... or --lsp
  bool json = false, recurse = false, lsp = false, tags = false;
  bool etags = false;  // with tags: --format=etags rather than --format=ctags
  std::string output;  // -o FILE
  std::vector<std::string> paths;
};

enum class Reading { Run, Help, Bad };

bool isSymbolsCommand(int argc, char** argv) {
#if defined(FBOUTLINE_SYMBOLS)
  for (int i = 1; i < argc; i++) {
    std::string_view argument = argv[i];
    if (argument == "--") return false;
    if (argument == "--lsp" || argument.starts_with("--format=")) return true;
  }
#else
  (void)argc, (void)argv;
#endif
  return false;
}

Reading readCommand(int argc, char** argv, Command& command) {
  command.symbols = isSymbolsCommand(argc, argv);
  const bool symbols = command.symbols;
  for (int i = 1; i < argc; i++) {
    std::string_view argument = argv[i];
    if (argument == "--help") return Reading::Help;
    if (!symbols && argument == "--json") {
      command.json = true;
    } else if (symbols && argument == "--lsp") {
      command.lsp = true;
    } else if (symbols && (argument == "--format=ctags" || argument == "--format=etags")) {
      command.tags = true;
      command.etags = argument == "--format=etags";
    } else if (argument == "-R" || argument == "--recurse") {
      command.recurse = true;
    } else if (symbols && argument == "-o") {
      if (++i == argc) return Reading::Bad;
      command.output = argv[i];
    } else if (symbols && argument.starts_with("-o") && argument.size() > 2) {
      command.output = std::string(argument.substr(2));
    } else if (argument == "--") {
      for (i++; i < argc; i++)
        command.paths.emplace_back(argv[i]);
    } else if (argument.size() > 1 && argument[0] == '-') {
      return Reading::Bad;
    } else {
      command.paths.emplace_back(argument);
    }
  }
  if (command.symbols && command.lsp) {
    if (command.tags || !command.paths.empty() || !command.output.empty() || command.recurse)
      return Reading::Bad;
    return Reading::Run;
  }
  if (command.paths.empty() && command.recurse) command.paths.emplace_back(".");
  if (command.paths.empty() || (command.symbols && !command.tags)) return Reading::Bad;
  return Reading::Run;
}

// Prints the usage of the command's form: asked for on stdout (status 0), else on stderr (2).
int usage(const Command& command, bool asked) {
  std::fputs(command.symbols ? kSymbolsUsage : kTreeUsage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

// Reads the command line and runs what it asks for; returns the exit status.
int runTool(int argc, char** argv) {
  Command command;
  Reading reading = readCommand(argc, argv, command);
  if (reading != Reading::Run) return usage(command, reading == Reading::Help);
#if defined(FBOUTLINE_SYMBOLS)
  if (command.lsp) return runLanguageServer();
  if (command.tags)
    return runTags(command.etags ? TagsFormat::Etags : TagsFormat::Ctags, command.paths,
                   command.recurse, command.output);
#endif
  std::vector<Job> jobs = collectSources(command.paths, command.recurse);
#if defined(_WIN32)
  // The trees are bytes: no line-end translation on the way out.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // As many threads as the process has processors (worker_count.h).
#if defined(FBOUTLINE_THREADS)
  unsigned threads = workersFor(usableProcessors(), jobs.size());
#else
  unsigned threads = 1;
#endif
#if defined(__GLIBC__)
  // Every file's buffers and tree are allocated and freed again. Left to itself, glibc hands the
  // freed top of each thread's heap back to the system, and maps each large block afresh, so that
  // the next file faults the same pages in again. Kept, the room of one file serves the next.
  // Each thread's heap also grows by 4 MiB at a time instead of 128 KiB: each growth changes the
  // process's memory map, which holds up the page faults of the other threads meanwhile.
  if (threads > 1) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 4 << 20);
  }
#endif
  // Trees go out in writes of 256 KiB, not one or more for each file.
  static char outputBuffer[256 << 10];
  std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  int status = outlineAll(jobs, command.json, threads);
  std::fflush(stdout);
  return status;
}

}  // namespace
}  // namespace outline

int main(int argc, char** argv) {
  // Each file that does not fit in memory is named on its own; this is for what is left (the
  // list of files, a tree too large to print).
  try {
    return outline::runTool(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("fboutline: there is not enough memory to go on\n", stderr);
    return 1;
  }
}
