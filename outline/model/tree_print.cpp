// Text and JSON forms of a declaration tree. The walks keep their own stack of (node, next son),
// so that any nesting depth prints without deep calls.
#include "tree_print.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct WalkFrame {
  const OutlineNode* node;
  int32_t nextSon;
};

constexpr size_t kFlushSize = 1 << 18;

void flushIfLarge(std::string& out, std::FILE* flushTo) {
  if (flushTo == nullptr || out.size() < kFlushSize) return;
  std::fwrite(out.data(), 1, out.size(), flushTo);
  out.clear();
}

void appendNumber(std::string& out, long long value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

constexpr bool needsTextEscape(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '"' || c == '\\';
}

// The text form writes each line straight into the string: the line's longest possible length
// is reserved first, the bytes go in through a pointer and the string is then cut to what was
// written. One size check per line instead of one per field and per escape.
constexpr size_t roomForQuoted(std::string_view bytes) {
  return 2 + 4 * bytes.size();  // the quotes, and at worst \xHH for every byte
}

// Bytes that stand for themselves in the text form, by value.
struct PlainBytes {
  bool plain[256] = {};
};
constexpr PlainBytes buildPlainBytes() {
  PlainBytes table;
  for (int c = 0; c < 256; c++)
    table.plain[c] = !needsTextEscape(static_cast<unsigned char>(c));
  return table;
}
constexpr PlainBytes kPlain = buildPlainBytes();

char* putQuoted(char* to, std::string_view bytes) {
  *to++ = '"';
  const char* from = bytes.data();
  const char* end = from + bytes.size();
  while (from != end) {
    // Runs of plain bytes, which most texts are throughout, go in one copy.
    const char* run = from;
    while (run != end && kPlain.plain[static_cast<unsigned char>(*run)])
      run++;
    std::memcpy(to, from, static_cast<size_t>(run - from));
    to += run - from;
    if (run == end) break;
    unsigned char c = static_cast<unsigned char>(*run);
    from = run + 1;
    *to++ = '\\';
    switch (c) {
      case '\\':
      case '"':
        *to++ = static_cast<char>(c);
        break;
      case '\n':
        *to++ = 'n';
        break;
      case '\r':
        *to++ = 'r';
        break;
      case '\t':
        *to++ = 't';
        break;
      default: {
        static const char kHex[] = "0123456789ABCDEF";
        *to++ = 'x';
        *to++ = kHex[c >> 4];
        *to++ = kHex[c & 15];
      }
    }
  }
  *to++ = '"';
  return to;
}

char* putText(char* to, std::string_view text) {
  std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

char* putNumber(char* to, int32_t value) {
  return std::to_chars(to, to + 11, value).ptr;  // "-2147483648" is the longest
}

void appendNodeLine(std::string& out, const OutlineNode* node, size_t depth) {
  constexpr std::string_view kProt = " prot=", kType = " type=", kBase = " base=", kLine = " line=",
                             kTail = " tail=";
  size_t room = depth * 2 + 11 + roomForQuoted(node->name) + roomForQuoted(node->prot) +
                roomForQuoted(node->type) + roomForQuoted(node->base) + 5 * kProt.size() + 2 * 11 +
                1;
  // Most lines fit the buffer on the stack and go into the string in one append; a longer one
  // is written into the string itself, grown by its longest length first.
  char line[1024];
  size_t start = out.size();
  char* begin = line;
  if (room > sizeof line) {
    out.resize(start + room);
    begin = out.data() + start;
  }
  char* to = begin;
  std::memset(to, ' ', depth * 2);
  to += depth * 2;
  static const char kHex[] = "0123456789ABCDEF";
  *to++ = '0';
  *to++ = 'x';
  for (int i = 0; i < 8; i++)
    *to++ = kHex[(node->kind >> (28 - 4 * i)) & 15];
  *to++ = ' ';
  to = putQuoted(to, node->name);
  to = putQuoted(putText(to, kProt), node->prot);
  to = putQuoted(putText(to, kType), node->type);
  to = putQuoted(putText(to, kBase), node->base);
  to = putNumber(putText(to, kLine), node->line);
  to = putNumber(putText(to, kTail), node->tail);
  *to++ = '\n';
  if (begin == line) {
    out.append(line, static_cast<size_t>(to - line));
  } else {
    out.resize(start + static_cast<size_t>(to - begin));
  }
}

// Length of the valid UTF-8 sequence at s[0..n), or 0 when it is not one.
size_t validUtf8Length(const unsigned char* s, size_t n) {
  unsigned char c = s[0];
  size_t length;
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
  for (size_t i = 2; i < length; i++)
    if (s[i] < 0x80 || s[i] > 0xBF) return 0;
  return length;
}

void appendNodeFields(std::string& out, const OutlineNode* node) {
  out += "{\"kind\":";
  appendNumber(out, node->kind);
  out += ",\"name\":";
  appendJsonString(out, node->name);
  out += ",\"prot\":";
  appendJsonString(out, node->prot);
  out += ",\"type\":";
  appendJsonString(out, node->type);
  out += ",\"base\":";
  appendJsonString(out, node->base);
  out += ",\"line\":";
  appendNumber(out, node->line);
  out += ",\"tail\":";
  appendNumber(out, node->tail);
  out += ",\"sons\":[";
}

}  // namespace

void appendJsonString(std::string& out, std::string_view bytes) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  out += '"';
  for (size_t i = 0; i < n;) {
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
    } else if (size_t length = validUtf8Length(s + i, n - i)) {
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

void appendTreeText(std::string& out, const OutlineNode* root, std::FILE* flushTo) {
  if (root == nullptr) return;
  std::vector<WalkFrame> stack{{root, 0}};
  appendNodeLine(out, root, 0);
  while (!stack.empty()) {
    WalkFrame& top = stack.back();
    if (top.nextSon >= top.node->sonCount) {
      stack.pop_back();
      continue;
    }
    const OutlineNode* son = top.node->sons[static_cast<size_t>(top.nextSon++)];
    appendNodeLine(out, son, stack.size());
    flushIfLarge(out, flushTo);
    stack.push_back({son, 0});
  }
}

void appendTreeJson(std::string& out, const OutlineNode* root, std::FILE* flushTo) {
  if (root == nullptr) {
    out += "null";
    return;
  }
  std::vector<WalkFrame> stack{{root, 0}};
  appendNodeFields(out, root);
  while (!stack.empty()) {
    WalkFrame& top = stack.back();
    if (top.nextSon >= top.node->sonCount) {
      out += "]}";
      stack.pop_back();
      continue;
    }
    if (top.nextSon > 0) out += ',';
    const OutlineNode* son = top.node->sons[static_cast<size_t>(top.nextSon++)];
    out += '\n';
    appendNodeFields(out, son);
    flushIfLarge(out, flushTo);
    stack.push_back({son, 0});
  }
}
