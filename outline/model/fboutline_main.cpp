// fboutline [--json] FILE...: prints the declaration tree of each FreeBASIC file, as text (one
// node a line, indented by depth) or as a JSON array of {"file", "root"} objects. Files are read
// as bytes; a file that cannot be read is named on stderr, the others are still printed, and the
// exit status is then 1. Each file is parsed by a fresh parser, so conditions do not carry over.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "large_block.h"
#include "outline_parser.h"
#include "tree_print.h"

#if defined(FBOUTLINE_SYMBOLS)
#include "symbols_tool.h"
#endif

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The bytes of one file, in a block that the next file reuses when it is large enough.
struct FileBytes {
  char* data = nullptr;
  size_t size = 0;
  size_t capacity = 0;
  ~FileBytes() { freeLarge(data); }
  // Room for `wanted` bytes, keeping the `size` bytes already read.
  bool reserve(size_t wanted) {
    if (wanted <= capacity) return true;
    char* grown;
    if (size == 0) {
      // A large file is read straight into huge pages (see large_block.h), in one read: no
      // chunk buffer and no second copy.
      freeLarge(data);
      data = nullptr;
      capacity = 0;
      grown = static_cast<char*>(allocateLarge(wanted));
    } else {
      grown = static_cast<char*>(resizeLarge(data, wanted));
    }
    if (grown == nullptr) return false;
    data = grown;
    capacity = wanted;
    return true;
  }
};

// Reads the whole file. The block is sized from the file's length when it has one, and grows
// when the file turns out longer (or has no length to go by).
bool readWholeFile(const char* path, FileBytes& bytes, std::string& error) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  bytes.size = 0;
  size_t expected = 0;
  // Only a regular file's length is a size to go by (a folder opens, then fails to read).
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) {
    std::uintmax_t size = std::filesystem::file_size(path, ignored);
    if (!ignored && size < SIZE_MAX / 4) expected = static_cast<size_t>(size);
  }
  bool failed = false;
  for (size_t want = expected + 1;; want = bytes.capacity * 2) {
    // One byte more than the length, so that the read that meets the end is seen to.
    if (!bytes.reserve(want)) {
      failed = true;
      errno = ENOMEM;
      break;
    }
    size_t got = std::fread(bytes.data + bytes.size, 1, bytes.capacity - bytes.size, file);
    bytes.size += got;
    if (bytes.size < bytes.capacity) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  int readErrno = errno;
  std::fclose(file);
  if (failed) {
    error = std::strerror(readErrno);
    return false;
  }
  return true;
}

// The list is shared by all files, so that each file reuses the memory of the one before; the
// parser is new for each.
OutlineNode* outlineOf(TokenList& list, std::string_view bytes, std::string_view name) {
  OutlineParser parser;
  const Token* first = tokenize(list, bytes);
  setTokens(parser, first, first ? tokenCount(list) : 0);
  return parse(parser, name);
}

void writeOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

const char kUsage[] =
    "usage: fboutline [--json] FILE...\n"
    "Prints the declaration tree of each FreeBASIC file.\n"
    "  text (default): one node a line, two spaces of indent per level:\n"
    "    KIND(hex) \"name\" prot=\"..\" type=\"..\" base=\"..\" line=N tail=N\n"
    "    in the quoted texts \\ \" \\n \\r \\t are escaped, other bytes below 0x20 and 0x7F\n"
    "    as \\xHH; bytes above 127 are written as they are.\n"
    "  --json: one array holding {\"file\", \"root\"} per file; a node is {\"kind\" (number),\n"
    "    \"name\", \"prot\", \"type\", \"base\", \"line\", \"tail\", \"sons\"}. Valid UTF-8 is "
    "copied;\n"
    "    every byte that is not part of valid UTF-8 is written as \\u00XX (XX its value), so the\n"
    "    output is always valid JSON.\n"
    "Files are read as bytes. A file that cannot be read is named on stderr and the exit status\n"
    "is 1; the other files are still printed. Each file is parsed on its own.\n"
    "fboutline --format=ctags [-R] [-o FILE] FILE|FOLDER... writes a tags file, and\n"
    "fboutline --lsp runs a language server (see fboutline --lsp --help).\n";

int usage(bool asked) {
  std::fputs(kUsage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(FBOUTLINE_SYMBOLS)
  // --format=ctags and --lsp (see symbols_tool.h).
  if (isSymbolsCommand(argc, argv)) return runSymbolsCommand(argc, argv);
#endif
  bool json = false;
  std::vector<const char*> files;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0) {
      return usage(true);
    } else if (std::strcmp(argv[i], "--json") == 0) {
      json = true;
    } else if (std::strcmp(argv[i], "--") == 0) {
      for (i++; i < argc; i++)
        files.push_back(argv[i]);
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      return usage(false);
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) return usage(false);

#if defined(_WIN32)
  // The trees are bytes: no line-end translation on the way out.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  int status = 0;
  bool firstObject = true;
  FileBytes bytes;
  TokenList list;
  std::string error, out;
  if (json) writeOut("[");
  for (const char* path : files) {
    if (!readWholeFile(path, bytes, error)) {
      std::fprintf(stderr, "fboutline: cannot read %s: %s\n", path, error.c_str());
      status = 1;
      continue;
    }
    OutlineNode* root = outlineOf(list, std::string_view(bytes.data, bytes.size), path);
    out.clear();
    if (json) {
      out += firstObject ? "\n{\"file\":" : ",\n{\"file\":";
      appendJsonString(out, path);
      out += ",\"root\":\n";
      appendTreeJson(out, root, stdout);
      out += "}";
      firstObject = false;
    } else {
      appendTreeText(out, root, stdout);
    }
    writeOut(out);
    destroyTree(root);
  }
  if (json) writeOut("\n]\n");
  std::fflush(stdout);
  return status;
}
