// The symbol commands of fboutline: a tags file written from the declaration trees of the
// sources a command line names, and the language server's loop on standard input and output.
#include "symbols_tool.h"

#include <atomic>
#include <cerrno>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "etags_format.h"
#include "file_read.h"
#include "file_replace.h"
#include "folder_walk.h"
#include "lsp_framing.h"
#include "lsp_server.h"
#include "ordered_work.h"
#include "outline_parser.h"
#include "source_text.h"
#include "source_walk.h"
#include "tags_format.h"
#include "tags_output.h"
#include "worker_count.h"

#if defined(FBOUTLINE_THREADS)
#include <mutex>
#endif

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace outline {

namespace fs = std::filesystem;

namespace {

// Reads a whole source the project's one way (plain files only: a folder, FIFO or device is
// refused rather than read).
bool readSource(const std::string& path, std::string& bytes, std::string& error) {
  files::ReadOutcome read = files::readWholeFile(files::platformFileSystem(), path, bytes);
  if (!read.ok()) error = read.reason();
  if (read.ok()) decodeSourceBytes(bytes);
  return read.ok();
}

// The name of a source in a tags file written into `tagsFolder` (empty: standard output), a
// relative source taken from the working folder `here` ("" when it could not be read).
std::string tagPath(const std::string& source, const fs::path& tagsFolder,
                    const std::string& here) {
  if (tagsFolder.empty()) return fs::path(source).lexically_normal().generic_string();
  if (here.empty() && !files::isAbsolutePath(source)) return fs::path(source).generic_string();
  const fs::path absolute =
      fs::path(files::isAbsolutePath(source) ? source : files::joinPath(here, source))
          .lexically_normal();
  fs::path relative = absolute.lexically_relative(tagsFolder);
  return (relative.empty() ? absolute : relative).generic_string();
}

bool writeAll(std::FILE* to, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), to) == bytes.size();
}

}  // namespace

// Calls visit with each declaration of a source's bytes, in tree order; false when memory ran
// out on the way. With handOver, the token list takes the bytes instead of copying them, and
// `bytes` holds the list's former room afterwards.
bool symbolsOf(const std::string& path, std::string& bytes, bool handOver, TokenList& tokens,
               const std::function<void(const SymbolEntry&)>& visit) {
  OutlineNode* root = nullptr;
  try {
    OutlineParser parser;
    if (handOver) {
      if (!setTextTaking(parser, tokens, bytes)) return false;
    } else {
      setText(parser, tokens, bytes);
      if (tokensLostForMemory(parser, tokens, bytes)) return false;
    }
    root = parse(parser, path);
    forEachSymbol(root, visit);
  } catch (const std::bad_alloc&) {
    destroyTree(root);
    return false;
  }
  destroyTree(root);
  return true;
}

// The declarations of a source text, in tree order; false when memory ran out on the way.
bool symbolsOf(const std::string& path, std::string& bytes, TokenList& tokens,
               std::vector<SymbolEntry>& entries) {
  entries.clear();
  if (symbolsOf(path, bytes, false, tokens,
                [&](const SymbolEntry& entry) { entries.push_back(entry); }))
    return true;
  std::vector<SymbolEntry>().swap(entries);
  return false;
}

int runTags(TagsFormat format, const std::vector<std::string>& paths, bool recursive,
            const std::string& output) {
  files::FileSystem& disk = files::platformFileSystem();
  bool toFile = !output.empty() && output != "-";
  fs::path tagsFolder;
  if (toFile) {
    // Checked first: a name that is no tags file (a source given by mistake, a planted link)
    // is refused before any work.
    std::string problem = tagsOutputProblem(disk, output);
    if (!problem.empty()) {
      std::fprintf(stderr, "fboutline: cannot write %s: %s\n", output.c_str(), problem.c_str());
      return 1;
    }
    const std::string absolute = files::absolutePath(disk, output);
    if (!absolute.empty()) tagsFolder = fs::path(absolute).lexically_normal().parent_path();
  }
  int status = 0;
  std::size_t tagged = 0;  // the sources whose declarations are in the tags
  std::vector<SourceJob> jobs = collectSources(paths, recursive);
  std::string here;
  disk.currentDirectory(here);
  // Each file's tags are made on the tree's threads, then added in the order of the files.
  constexpr std::size_t kKeptSourceRoom = 256 << 10;
  struct Worker {
    std::unique_ptr<TokenList> tokens = std::make_unique<TokenList>();  // kept from file to file
    std::string bytes;
    std::vector<SymbolEntry> entries;  // for etags
    TagRun run;                        // for ctags, made here and then stored
  };
  struct FileTags {
    std::string error;     // why the file could not be read, or ""
    bool written = false;  // its name could be written in a tags file
    StoredTagRun tags;     // its lines, sorted, for ctags
    std::string etags;     // its section, for etags
  };
  TagList tags;
#if defined(FBOUTLINE_THREADS)
  std::mutex storeLock;
#endif
  // Room in the tags' one store, taken by every thread.
  auto storeRoom = [&](std::size_t size) {
#if defined(FBOUTLINE_THREADS)
    std::lock_guard<std::mutex> hold(storeLock);
#endif
    return tags.store.take(size);
  };
  auto make = [&](std::size_t i, Worker& worker, FileTags& result) {
    const std::string& path = jobs[i].path;
    result.tags = StoredTagRun();
    result.etags.clear();
    result.written = false;
    result.error = jobs[i].walkError;
    std::size_t sourceSize = 0;
    if (result.error.empty() && readSource(path, worker.bytes, result.error)) {
      sourceSize = worker.bytes.size();
      std::string name = tagPath(path, tagsFolder, here);
      bool made;
      if (format == TagsFormat::Etags) {
        made = symbolsOf(path, worker.bytes, *worker.tokens, worker.entries);
        if (made)
          result.written = appendEtagsSection(result.etags, worker.entries, name, worker.bytes);
      } else {
        TagRun& run = worker.run;
        result.written = startTagRun(run, name, static_cast<std::uint32_t>(i));
        // The bytes are not needed once the tokens have them.
        made = symbolsOf(path, worker.bytes, true, *worker.tokens, [&](const SymbolEntry& entry) {
          if (result.written) appendTagRecord(run, entry);
        });
        // The run is sorted here, on the threads, and kept packed with the others until the
        // merge.
        if (made && result.written && !run.records.empty()) {
          char* room = storeRoom(storedTagRunSize(run));
          if (room == nullptr)
            made = false;
          else
            result.tags = storeTagRun(run, room);
        }
      }
      if (!made) result.error = kNoMemoryForTree;
    }
    // A large file's room goes back at once rather than staying with the thread for the rest
    // of the run.
    if (sourceSize > kKeptSourceRoom || worker.bytes.capacity() > kKeptSourceRoom)
      worker = Worker();
    return result.etags.size();
  };
  std::string etags;
  auto take = [&](std::size_t i, FileTags& result) {
    const std::string& path = jobs[i].path;
    if (!result.error.empty()) {
      std::fprintf(stderr, "fboutline: cannot read %s: %s\n", path.c_str(), result.error.c_str());
      status = 1;
      return;
    }
    if (!result.written) {
      std::fprintf(stderr,
                   "fboutline: %s is left out: its name holds a tab, a line break or another "
                   "byte that a tags file cannot hold\n",
                   path.c_str());
      status = 1;
      return;
    }
    etags += result.etags;
    std::string().swap(result.etags);
    tagged++;
    if (!result.tags.lines.empty()) tags.runs.push_back(result.tags);
  };
#if defined(FBOUTLINE_THREADS)
  const unsigned threads = workersFor(usableProcessors(), jobs.size());
  if (threads > 1) {
#if defined(__GLIBC__)
    // A large file's token array and tree are mapped apart and given back when it is done.
    // Left to itself, glibc raises this bound after the first such block, and each thread
    // then keeps its largest file's room beside the lines of the whole tags file.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
    runInOrder<Worker, FileTags>(jobs.size(), threads, make, take);
  } else
#endif
  {
    Worker worker;
    FileTags result;
    for (std::size_t i = 0; i < jobs.size(); i++) {
      make(i, worker, result);
      take(i, result);
    }
  }
  if (tagged == 0 && status != 0 && toFile) {
    // Every source failed: the old tags file is worth more than an empty one.
    std::fprintf(stderr, "fboutline: no source could be read; %s is left as it was\n",
                 output.c_str());
    return 1;
  }
  // The tags are written as they are merged, in large blocks, never held whole a second time.
  auto produce = [&](const files::WriteBytes& write) {
    if (format == TagsFormat::Etags) return write(etags);
#if defined(FBOUTLINE_THREADS)
    if (threads > 1) {
      // The lines are cut into parts by name, merged on the threads and written in turn.
      constexpr std::size_t kPartsPerThread = 8;
      const TagParts parts = tagParts(tags, kPartsPerThread * threads);
      // Once a write failed, the parts not yet merged are left alone.
      std::atomic<bool> written = write(tagsHeader(kSymbolsVersion));
      std::atomic<bool> outOfMemory = false;
      int writeError = 0;
      // The parts' buffers are used again once written: their pages are at hand, not new.
      std::mutex spareLock;
      std::vector<std::string> spare;
      struct NoWorker {};
      runInOrder<NoWorker, std::string>(
          parts.count, threads,
          [&](std::size_t part, NoWorker&, std::string& lines) {
            {
              std::lock_guard<std::mutex> hold(spareLock);
              if (!spare.empty()) {
                lines = std::move(spare.back());
                spare.pop_back();
              }
            }
            lines.clear();
            try {
              if (written) appendTagPart(lines, tags, parts, part);
            } catch (const std::bad_alloc&) {
              std::string().swap(lines);
              outOfMemory = true;
            }
            return lines.size();
          },
          [&](std::size_t, std::string& lines) {
            if (outOfMemory) written = false;
            if (written && !write(lines)) {
              written = false;
              writeError = errno;
            }
            std::lock_guard<std::mutex> hold(spareLock);
            spare.push_back(std::move(lines));
            lines = std::string();
          });
      // The parts may have been written on another thread: its errno is the reason.
      if (writeError != 0) errno = writeError;
      if (outOfMemory) errno = ENOMEM;
      return written.load();
    }
#endif
    return writeTagsFile(tags, kSymbolsVersion, write);
  };
  if (toFile) {
    // Replaced whole, so that a failed run leaves the old tags file as it was.
    files::ReplaceOutcome written = files::replaceFileWith(disk, output, produce);
    if (!written.ok()) {
      std::fprintf(stderr, "fboutline: cannot write %s: %s\n", output.c_str(),
                   written.reason().c_str());
      return 1;
    }
  } else {
    errno = 0;
    if (!produce([](std::string_view part) { return writeAll(stdout, part); }) ||
        std::fflush(stdout) != 0) {
      if (errno == ENOMEM) std::fputs("fboutline: there is not enough memory to go on\n", stderr);
      return 1;
    }
  }
  return status;
}

namespace {

// The workspace as the disk has it.
class DiskFiles : public SourceFiles {
 public:
  std::vector<std::string> sourcesBelow(const std::string& folder) override {
    std::vector<std::string> paths;
    for (const SourceJob& job : collectSources({folder}, true))
      if (job.walkError.empty()) paths.push_back(job.path);
    return paths;
  }
  bool stamp(const std::string& path, std::uint64_t& stamp) override {
    files::FileStamp facts;
    if (!files::platformFileSystem().stampOf(path, facts)) return false;
    stamp = static_cast<std::uint64_t>(facts.modified) * 1000003u + facts.size + 1;
    return true;
  }
  bool read(const std::string& path, std::string& bytes, std::string& why) override {
    return readSource(path, bytes, why);
  }
};

}  // namespace

int runLanguageServer() {
#if defined(_WIN32)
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
  std::vector<std::string> replies, logLines;
  std::string body;
  std::vector<char> chunk(1 << 16);
  for (;;) {
#if defined(_WIN32)
    int got = _read(0, chunk.data(), static_cast<unsigned>(chunk.size()));
#else
    ssize_t got = ::read(0, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
#endif
    if (got <= 0) break;  // the client went away
    reader.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    for (;;) {
      MessageReader::Event event = reader.next(body);
      if (event == MessageReader::Event::None) break;
      replies.clear();
      try {
        if (event == MessageReader::Event::Message) {
          server.handle(body, replies);
          // The room of a large body goes with it.
          if (body.capacity() > (1u << 20)) std::string().swap(body);
        } else if (event == MessageReader::Event::OutOfMemory) {
          server.outOfMemory("a message too large for the memory left was dropped", replies);
        } else {
          server.framingError(event == MessageReader::Event::BadHeader
                                  ? "a header without a valid Content-Length"
                                  : "a message too large to take",
                              replies);
        }
      } catch (const std::bad_alloc&) {
        // Not even the reply fitted; the next message may.
        std::string().swap(body);
        replies.clear();
      }
      server.takeLog(logLines);
      for (const std::string& line : logLines)
        std::fprintf(stderr, "fboutline: %s\n", line.c_str());
      bool written = true;
      for (const std::string& reply : replies)
        written =
            written && writeAll(stdout, messageHeader(reply.size())) && writeAll(stdout, reply);
      if (!replies.empty() && (!written || std::fflush(stdout) != 0)) return 1;
      if (server.exitRequested()) return server.exitStatus();
    }
  }
  return 1;
}

}  // namespace outline
