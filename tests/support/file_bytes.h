// file_bytes.h: the tests' one whole-file read, for checking what a program left on the disk.
#ifndef TESTS_SUPPORT_FILE_BYTES_H
#define TESTS_SUPPORT_FILE_BYTES_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The bytes of the file at path, untranslated; "" when it cannot be read.
inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#endif  // TESTS_SUPPORT_FILE_BYTES_H
