// Text and JSON forms of a declaration tree. The walks keep their own stack of (node, next son),
// so that any nesting depth prints without deep calls.
#include "tree_print.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "text_rules.h"

namespace outline {

namespace {

struct WalkFrame {
  const OutlineNode* node;
  std::int32_t nextSon;
};

constexpr std::size_t kFlushSize = 1 << 18;

void flushIfLarge(std::string& out, std::FILE* flushTo) {
  if (flushTo == nullptr || out.size() < kFlushSize) return;
  std::fwrite(out.data(), 1, out.size(), flushTo);
  out.clear();
}

using textrules::appendNumber;

constexpr bool needsTextEscape(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '"' || c == '\\';
}

void appendQuoted(std::string& out, std::string_view bytes) {
  out += '"';
  std::size_t run = 0;  // start of the plain bytes not yet appended
  for (std::size_t i = 0; i < bytes.size(); i++) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (!needsTextEscape(c)) continue;
    out.append(bytes.data() + run, i - run);
    run = i + 1;
    out += '\\';
    switch (c) {
      case '\\':
      case '"':
        out += static_cast<char>(c);
        break;
      case '\n':
        out += 'n';
        break;
      case '\r':
        out += 'r';
        break;
      case '\t':
        out += 't';
        break;
      default: {
        static const char kHex[] = "0123456789ABCDEF";
        out += 'x';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  }
  out.append(bytes.data() + run, bytes.size() - run);
  out += '"';
}

void appendNodeLine(std::string& out, const OutlineNode* node, std::size_t depth) {
  if (depth <= kIndentedLevels) {
    out.append(depth * 2, ' ');
  } else {
    out += '@';
    appendNumber(out, static_cast<long long>(depth));
    out += ' ';
  }
  char kind[11] = {'0', 'x'};
  static const char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < 8; i++)
    kind[2 + i] = kHex[(kindBits(node->kind) >> (28 - 4 * i)) & 15];
  kind[10] = ' ';
  out.append(kind, sizeof kind);
  appendQuoted(out, node->name());
  out += " prot=";
  appendQuoted(out, node->prot());
  out += " type=";
  appendQuoted(out, node->type());
  out += " base=";
  appendQuoted(out, node->base());
  out += " line=";
  appendNumber(out, node->line);
  out += " tail=";
  appendNumber(out, node->tail);
  out += '\n';
}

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

void appendNodeFields(std::string& out, const OutlineNode* node) {
  out += "{\"kind\":";
  appendNumber(out, kindBits(node->kind));
  out += ",\"name\":";
  appendJsonString(out, node->name());
  out += ",\"prot\":";
  appendJsonString(out, node->prot());
  out += ",\"type\":";
  appendJsonString(out, node->type());
  out += ",\"base\":";
  appendJsonString(out, node->base());
  out += ",\"line\":";
  appendNumber(out, node->line);
  out += ",\"tail\":";
  appendNumber(out, node->tail);
  out += ",\"sons\":[";
}

}  // namespace

void appendJsonString(std::string& out, std::string_view bytes) {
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
    const OutlineNode* son = top.node->sons[static_cast<std::size_t>(top.nextSon++)];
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
    const OutlineNode* son = top.node->sons[static_cast<std::size_t>(top.nextSon++)];
    out += '\n';
    appendNodeFields(out, son);
    flushIfLarge(out, flushTo);
    stack.push_back({son, 0});
  }
}

}  // namespace outline
