// Sources that start with the byte-order mark of UTF-16 or UTF-32 are read as UTF-8; every
// other text is left as it is.
#include <gtest/gtest.h>

#include <string>

#include "source_text.h"

namespace outline {
namespace {

// `bytes` goes in, `text` is what the same string must hold afterwards, and `decoded` is the
// expected return value. Where it is false, both strings are equal.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string text;  // after decoding
  bool decoded;
};

// Takes the size because the literals contain zero bytes, at which a plain C string would end. The
// size includes the mark.
std::string bytes(const char* data, std::size_t size) {
  return std::string(data, size);
}

TEST(SourceTextTest, ByteOrderMarks) {
  // The surrogate pair reads as 0xD83D 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, in UTF-8
  // F0 9F 98 80. The UTF-32LE mark begins with the two bytes of the UTF-16LE mark, so the longer
  // one has to be recognised first.
  const DecodeCase cases[] = {
      {"plain bytes", "sub a\n", "sub a\n", false},
      {"a UTF-8 mark stays for the tokenizer", "\xEF\xBB\xBFsub a", "\xEF\xBB\xBFsub a", false},
      {"empty", "", "", false},
      {"UTF-16LE", bytes("\xFF\xFEs\0u\0b\0 \0\xE9\0\n\0", 14), "sub \xC3\xA9\n", true},
      {"UTF-16BE", bytes("\xFE\xFF\0s\0u\0b\x20\xAC", 10), "sub\xE2\x82\xAC", true},
      {"UTF-16 surrogate pair", bytes("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80", true},
      {"UTF-16 lone high surrogate", bytes("\xFF\xFE\x3D\xD8x\0", 6), "\xEF\xBF\xBDx", true},
      {"UTF-16 lone low surrogate", bytes("\xFF\xFE\x00\xDEx\0", 6), "\xEF\xBF\xBDx", true},
      {"UTF-16 cut last unit", bytes("\xFF\xFEx\0y", 5), "x\xEF\xBF\xBD", true},
      {"only the UTF-16 mark", "\xFF\xFE", "", true},
      {"UTF-32LE", bytes("\xFF\xFE\0\0s\0\0\0\x00\xF6\x01\0", 12), "s\xF0\x9F\x98\x80", true},
      {"UTF-32BE", bytes("\0\0\xFE\xFF\0\0\0s", 8), "s", true},
      {"UTF-32 beyond the last character", bytes("\0\0\xFE\xFF\0\x11\0\0", 8), "\xEF\xBF\xBD",
       true},
      {"UTF-32 surrogate", bytes("\0\0\xFE\xFF\0\0\xD8\0", 8), "\xEF\xBF\xBD", true},
  };
  for (const DecodeCase& c : cases) {
    // Decoding rewrites its argument, so each case works on a copy.
    std::string text = c.bytes;
    EXPECT_EQ(decodeSourceBytes(text), c.decoded) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
}

}  // namespace
}  // namespace outline
