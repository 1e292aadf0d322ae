// Text and JSON forms of a declaration tree. The walks keep their own stack of (node, next son),
// so that any nesting depth prints without deep calls.
#include "tree_print.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "json_text.h"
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
