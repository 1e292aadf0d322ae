// Byte-order marks of UTF-16 and UTF-32 sources, decoded to UTF-8.
#include "source_text.h"

#include <cstdint>
#include <string_view>

#include "text_rules.h"

namespace outline {

namespace {

// Compares the start of a buffer with a table of marks and rewrites what follows the mark as
// UTF-8. The first mark that matches settles both unit width and byte order. Units are put
// together by shifting single bytes, so the host's own byte order has no effect.
enum class Encoding { Utf16Le, Utf16Be, Utf32Le, Utf32Be };

struct Mark {
  std::string_view bytes;
  Encoding encoding;
};
// UTF-32LE's mark begins with UTF-16LE's: it is tried first.
constexpr Mark kMarks[] = {
    {std::string_view("\xFF\xFE\x00\x00", 4), Encoding::Utf32Le},
    {std::string_view("\x00\x00\xFE\xFF", 4), Encoding::Utf32Be},
    {std::string_view("\xFF\xFE", 2), Encoding::Utf16Le},
    {std::string_view("\xFE\xFF", 2), Encoding::Utf16Be},
};

constexpr std::uint32_t kReplacement = 0xFFFD;

// The unit of `width` bytes at `at`, in the byte order given.
std::uint32_t unitAt(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; i++) {
    // The most significant byte comes first: little-endian bytes 3D D8 are read from index 1 down,
    // giving 0xD83D.
    std::size_t index = bigEndian ? at + i : at + width - 1 - i;
    value = (value << 8) | static_cast<unsigned char>(bytes[index]);
  }
  return value;
}

std::string decoded(std::string_view body, Encoding encoding) {
  const bool bigEndian = encoding == Encoding::Utf16Be || encoding == Encoding::Utf32Be;
  const std::size_t width = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be ? 2 : 4;
  std::string out;
  // Only an estimate; the string still grows for text needing three bytes per unit.
  out.reserve(body.size() / width * 3 / 2 + 4);
  std::size_t at = 0;
  for (; at + width <= body.size(); at += width) {
    std::uint32_t c = unitAt(body, at, width, bigEndian);
    if (width == 2 && c >= 0xD800 && c < 0xDC00 && at + 2 * width <= body.size()) {
      std::uint32_t low = unitAt(body, at + width, width, bigEndian);
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Without a low half, `at` stays, so the
      // second unit is decoded by itself.
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        at += width;
      }
    }
    if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = kReplacement;
    textrules::appendUtf8(out, c);
  }
  if (at < body.size()) textrules::appendUtf8(out, kReplacement);  // a cut last unit
  return out;
}

}  // namespace

bool decodeSourceBytes(std::string& bytes) {
  for (const Mark& mark : kMarks) {
    if (!std::string_view(bytes).starts_with(mark.bytes)) continue;
    // The view points into `bytes`, which is replaced only after the separate result is complete.
    bytes = decoded(std::string_view(bytes).substr(mark.bytes.size()), mark.encoding);
    return true;
  }
  return false;
}

}  // namespace outline
