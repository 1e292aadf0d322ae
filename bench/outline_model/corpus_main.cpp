// outline_corpus MEGABYTES [--crlf] FILE: writes the dense generated corpus for compare.sh.
// outline_corpus --tree FILES DIR: writes a project of FILES realistic files (folders of 50,
//   one file in four a .bi) under DIR.
// outline_corpus --realistic MEGABYTES FILE: writes one realistic file of that size.
// outline_corpus --stats FILE...: prints what the realistic corpus is tuned to: bytes a line,
//   comment and blank lines, tokens a byte and declarations a MB.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corpus.h"
#include "outline_parser.h"

using namespace outline;  // the model and its symbols

namespace {

bool writeFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) std::fprintf(stderr, "outline_corpus: cannot write %s\n", path.c_str());
  return written;
}

int writeTree(size_t files, const std::string& dir) {
  std::vector<size_t> sizes = realisticFileSizes(files, 7);
  for (size_t i = 0; i < files; i++) {
    std::string folder = dir + "/part" + std::to_string(i / 50);
    std::filesystem::create_directories(folder);
    std::string path = folder + "/m" + std::to_string(i) + (i % 4 == 3 ? ".bi" : ".bas");
    if (!writeFile(path, generateRealisticFile(sizes[i], static_cast<uint32_t>(i + 1)))) return 1;
  }
  return 0;
}

int64_t declarationsIn(const OutlineNode* node) {
  int64_t count = 0;
  std::vector<const OutlineNode*> stack{node};
  while (!stack.empty()) {
    const OutlineNode* top = stack.back();
    stack.pop_back();
    count += top->sonCount;
    for (int32_t i = 0; i < top->sonCount; i++)
      stack.push_back(top->sons[i]);
  }
  return count;
}

int printStats(int count, char** paths) {
  double bytes = 0, lines = 0, comments = 0, blanks = 0, tokens = 0, declarations = 0;
  TokenList list;
  for (int i = 0; i < count; i++) {
    std::ifstream in(paths[i], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes += static_cast<double>(text.size());
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + start, end - start);
      size_t first = line.find_first_not_of(" \t\r");
      lines++;
      if (first == std::string_view::npos) {
        blanks++;
      } else if (line[first] == '\'') {
        comments++;
      }
      start = end + 1;
    }
    OutlineParser parser;
    const Token* first = tokenize(list, text);
    tokens += tokenCount(list);
    setTokens(parser, first, tokenCount(list));
    OutlineNode* root = parse(parser, paths[i]);
    declarations += static_cast<double>(declarationsIn(root));
    destroyTree(root);
  }
  std::printf(
      "files %d, %.0f bytes, %.1f bytes a line, %.1f%% comment lines, %.1f%% blank "
      "lines, %.3f tokens a byte, %.0f declarations a MB\n",
      count, bytes, bytes / lines, 100 * comments / lines, 100 * blanks / lines, tokens / bytes,
      declarations / (bytes / 1048576));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--tree") == 0)
    return writeTree(std::strtoul(argv[2], nullptr, 10), argv[3]);
  if (argc >= 3 && std::strcmp(argv[1], "--stats") == 0) return printStats(argc - 2, argv + 2);
  if (argc >= 4 && std::strcmp(argv[1], "--realistic") == 0)
    return writeFile(argv[3], generateRealisticFile(std::strtoul(argv[2], nullptr, 10) << 20, 1))
               ? 0
               : 1;
  if (argc < 3) {
    std::fputs(
        "usage: outline_corpus MEGABYTES [--crlf] FILE | --tree FILES DIR | --realistic MEGABYTES "
        "FILE | --stats FILE...\n",
        stderr);
    return 2;
  }
  bool crlf = argc > 3 && std::strcmp(argv[2], "--crlf") == 0;
  std::string text = generateCorpus(std::strtoul(argv[1], nullptr, 10) << 20, crlf);
  return writeFile(argv[argc - 1], text) ? 0 : 1;
}
