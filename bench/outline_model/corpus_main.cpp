// outline_corpus MEGABYTES [--crlf] FILE: writes a generated FreeBASIC corpus for compare.sh.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "corpus.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: outline_corpus MEGABYTES [--crlf] FILE\n", stderr);
    return 2;
  }
  bool crlf = argc > 3 && std::strcmp(argv[2], "--crlf") == 0;
  const char* path = argv[argc - 1];
  std::string text = generateCorpus(std::strtoul(argv[1], nullptr, 10) << 20, crlf);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    std::fprintf(stderr, "outline_corpus: cannot write %s\n", path);
    return 1;
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
