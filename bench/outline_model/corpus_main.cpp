// outline_corpus MEGABYTES [--crlf] FILE: writes the dense generated corpus for compare.sh.
// outline_corpus --tree FILES DIR: writes a project of FILES realistic files (folders of 50,
//   one file in four a .bi) under DIR.
// outline_corpus --realistic MEGABYTES FILE: writes one realistic file of that size.
// outline_corpus --stats PATH...: prints what the realistic corpus is fitted to, for any files
//   (a folder stands for its .bas and .bi files): bytes a line, comment and blank lines, file
//   sizes, and from the tokens keyword, number and string density and the lengths of words.
#include <algorithm>
#include <cctype>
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

// Binary mode keeps the line ends as generated on every platform. The result of fclose counts too,
// since buffered bytes may reach the disk only then. An empty text succeeds, as zero bytes written
// equals its size.
bool writeFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) std::fprintf(stderr, "outline_corpus: cannot write %s\n", path.c_str());
  return written;
}

// Uses the size seed 7 and the file seeds i + 1, as the RealisticProject benchmark does, so 6000
// files here have the same texts as that benchmark. The first failed write ends the run with 1 and
// leaves the earlier files in place.
int writeTree(size_t files, const std::string& dir) {
  std::vector<size_t> sizes = realisticFileSizes(files, 7);
  for (size_t i = 0; i < files; i++) {
    std::string folder = dir + "/part" + std::to_string(i / 50);
    std::filesystem::create_directories(folder);
    // File 55 becomes part1/m55.bi, since 55 / 50 is 1 and 55 % 4 is 3; file 53 becomes
    // part1/m53.bas.
    std::string path = folder + "/m" + std::to_string(i) + (i % 4 == 3 ? ".bi" : ".bas");
    if (!writeFile(path, generateRealisticFile(sizes[i], static_cast<uint32_t>(i + 1)))) return 1;
  }
  return 0;
}

// Walks the tree with its own stack instead of recursion and adds up the sons of every node, so
// the root itself is not counted: a root with two sons, one of which has three, gives 5.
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

// The files a --stats argument stands for: a file, or the .bas and .bi files below a folder.
void addSources(const std::string& path, std::vector<std::string>& files) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) {
    files.push_back(path);
    return;
  }
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file(error) && (extension == ".bas" || extension == ".bi"))
      found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
}

double share(double part, double whole) {
  return whole > 0 ? 100 * part / whole : 0;
}

// What the realistic corpus is fitted to, from the lines and the tokens of the files.
int printStats(int count, char** arguments) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; i++)
    addSources(arguments[i], paths);
  double bytes = 0, lines = 0, comments = 0, blanks = 0, tokens = 0, declarations = 0;
  double keywords = 0, numbers = 0, strings = 0, words = 0;
  // Words (identifiers and keywords) by length: 1, 2-4, 5-8, 9-12, 13-16, 17 and more.
  double wordLengths[6] = {};
  std::vector<std::size_t> sizes;
  TokenList list;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes += static_cast<double>(text.size());
    sizes.push_back(text.size());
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
    const std::int32_t n = tokenCount(list);
    tokens += n;
    for (std::int32_t i = 0; i < n; i++) {
      const Token& token = first[i];
      const auto code = static_cast<unsigned>(token.kind);
      const bool keyword = code < static_cast<unsigned>(TokenKind::EndOfLine) && token.size > 1;
      if (token.kind == TokenKind::Number) numbers++;
      if (token.kind == TokenKind::StringLiteral) strings++;
      if (keyword) keywords++;
      if (keyword || token.kind == TokenKind::Identifier) {
        words++;
        const std::size_t length = token.size;
        wordLengths[length <= 1    ? 0
                    : length <= 4  ? 1
                    : length <= 8  ? 2
                    : length <= 12 ? 3
                    : length <= 16 ? 4
                                   : 5]++;
      }
    }
    setTokens(parser, first, n);
    OutlineNode* root = parse(parser, path);
    declarations += static_cast<double>(declarationsIn(root));
    destroyTree(root);
  }
  std::sort(sizes.begin(), sizes.end());
  auto sizeAt = [&](double q) {
    return sizes.empty() ? std::size_t{0} : sizes[static_cast<std::size_t>(q * (sizes.size() - 1))];
  };
  std::printf(
      "files %zu, %.0f bytes, %.1f bytes a line, %.1f%% comment lines, %.1f%% blank lines\n",
      paths.size(), bytes, bytes / lines, share(comments, lines), share(blanks, lines));
  std::printf("file sizes: median %zu, 90%% %zu, 99%% %zu, largest %zu bytes\n", sizeAt(0.5),
              sizeAt(0.9), sizeAt(0.99), sizeAt(1));
  std::printf(
      "%.3f tokens a byte; a 1,000 tokens: %.0f keywords, %.0f numbers, %.0f strings, "
      "%.0f words\n",
      tokens / bytes, 1000 * keywords / tokens, 1000 * numbers / tokens, 1000 * strings / tokens,
      1000 * words / tokens);
  std::printf(
      "word lengths: 1 %.1f%%, 2-4 %.1f%%, 5-8 %.1f%%, 9-12 %.1f%%, 13-16 %.1f%%, 17+ "
      "%.1f%%\n",
      share(wordLengths[0], words), share(wordLengths[1], words), share(wordLengths[2], words),
      share(wordLengths[3], words), share(wordLengths[4], words), share(wordLengths[5], words));
  std::printf("%.0f declarations a MB (from the parser)\n", declarations / (bytes / 1048576));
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
        "FILE | --stats PATH...\n",
        stderr);
    return 2;
  }
  bool crlf = argc > 3 && std::strcmp(argv[2], "--crlf") == 0;
  std::string text = generateCorpus(std::strtoul(argv[1], nullptr, 10) << 20, crlf);
  return writeFile(argv[argc - 1], text) ? 0 : 1;
}
