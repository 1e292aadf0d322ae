// json_text.cpp: JSON string literals of any bytes.
#include "json_text.h"

#include <cstdio>

namespace outline {

namespace {

// Length of the valid UTF-8 sequence at s[0..n), or 0 when it is not one.
std::size_t validUtf8Length(const unsigned char* s, std::size_t n) {
  unsigned char c = s[0];
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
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

void appendJsonString(std::string& out, std::string_view bytes) {
  if (isPlainJson(bytes)) {
    out += '"';
    out += bytes;
    out += '"';
    return;
  }
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  out += '"';
  for (std::size_t i = 0; i < n;) {
    unsigned char c = s[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      i++;
    } else if (c == '\n') {
      out += "\\n";
      i++;
    } else if (c == '\r') {
      out += "\\r";
      i++;
    } else if (c == '\t') {
      out += "\\t";
      i++;
    } else if (c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04X", c);
      out += hex;
      i++;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      i++;
    } else if (std::size_t length = validUtf8Length(s + i, n - i)) {
      out.append(bytes.data() + i, length);
      i += length;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04X", c);
      out += hex;
      i++;
    }
  }
  out += '"';
}

}  // namespace outline
