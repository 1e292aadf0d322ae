// json_text.cpp: JSON string literals of any bytes.
#include "json_text.h"

#include <cstring>
#include <limits>
#include <new>

namespace outline {

namespace {

// Length of the valid UTF-8 sequence at s[0..n), or 0 when it is not one.
std::size_t validUtf8Length(const unsigned char* s, std::size_t n) {
  unsigned char c = s[0];
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  // Leads 80 to C1 and F5 to FF fall through to 0: continuation bytes, overlong two-byte leads and
  // values past the range.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // The length test comes first, so a sequence cut off by the end of the text is refused before
  // s[1] is read. The caller guarantees n is at least 1.
  if (n < length || s[1] < low || s[1] > high) return 0;
  for (std::size_t i = 2; i < length; i++)
    if (s[i] < 0x80 || s[i] > 0xBF) return 0;
  return length;
}

}  // namespace

bool isPlainJson(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
  return true;
}

std::size_t jsonStringRoom(std::size_t size) {
  constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
  // Dividing the limit instead of multiplying the size keeps the test itself from wrapping.
  if (size > (kMost - 2) / kJsonByteRoom) throw std::bad_alloc();
  return kJsonByteRoom * size + 2;
}

char* writeJsonString(char* to, std::string_view bytes) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  *to++ = '"';
  for (std::size_t i = 0; i < n;) {
    unsigned char c = s[i];
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      *to++ = static_cast<char>(c);
      i++;
    } else if (c == '"' || c == '\\') {
      *to++ = '\\';
      *to++ = static_cast<char>(c);
      i++;
    } else if (c == '\n' || c == '\r' || c == '\t') {
      *to++ = '\\';
      *to++ = c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
      i++;
    } else if (std::size_t length = c >= 0x80 ? validUtf8Length(s + i, n - i) : 0) {
      std::memcpy(to, s + i, length);
      to += length;
      i += length;
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      std::memcpy(to, "\\u00", 4);
      to[4] = kHex[c >> 4];
      to[5] = kHex[c & 15];
      to += 6;
      i++;
    }
  }
  *to++ = '"';
  return to;
}

void appendJsonString(std::string& out, std::string_view bytes) {
  // Plain text, the empty string included, skips the worst-case resize below.
  if (isPlainJson(bytes)) {
    out += '"';
    out += bytes;
    out += '"';
    return;
  }
  const std::size_t at = out.size();
  // The resize may move the buffer, so out.data() is taken only afterwards, and bytes must not
  // view out itself.
  out.resize(at + jsonStringRoom(bytes.size()));
  // Cuts the unused room: a letter and a newline reserve 14 characters but write 5.
  out.resize(static_cast<std::size_t>(writeJsonString(out.data() + at, bytes) - out.data()));
}

}  // namespace outline
