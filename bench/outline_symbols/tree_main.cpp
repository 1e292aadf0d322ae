// outline_symbols_tree FOLDER COUNT KILOBYTES: writes COUNT generated FreeBASIC files of about
// KILOBYTES each into FOLDER, spread over nested subfolders (ten files a folder, ten folders a
// level), .bas and .bi alternating, for tags_compare.sh.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "corpus.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: outline_symbols_tree FOLDER COUNT KILOBYTES\n", stderr);
    return 2;
  }
  std::filesystem::path root = argv[1];
  unsigned long count = std::strtoul(argv[2], nullptr, 10);
  size_t bytes = std::strtoul(argv[3], nullptr, 10) << 10;
  for (unsigned long i = 0; i < count; i++) {
    std::filesystem::path folder =
        root / ("d" + std::to_string(i / 100)) / ("d" + std::to_string(i / 10 % 10));
    std::filesystem::create_directories(folder);
    std::string name = "m" + std::to_string(i) + (i % 2 == 0 ? ".bas" : ".bi");
    std::string text = generateCorpus(bytes, false, static_cast<uint32_t>(i + 1));
    std::FILE* file = std::fopen((folder / name).string().c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0) {
      std::fprintf(stderr, "outline_symbols_tree: cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  return 0;
}
