// Text and JSON forms of a declaration tree. The walks keep their own stack of (node, next son),
// so that any nesting depth prints without deep calls.
#include "tree_print.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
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

// The end of the output string, written through a pointer: room for a line is made with one
// check, the line written with plain stores, and the string cut back to what was written when
// the walk ends (or fails). The room beyond the written bytes grows a step at a time, so that
// what the string zero-fills ahead stays small against what is written.
class OutputRoom {
 public:
  OutputRoom(std::string& out, std::FILE* flushTo)
      : out_(out), flushTo_(flushTo), used_(out.size()) {}
  OutputRoom(const OutputRoom&) = delete;
  OutputRoom& operator=(const OutputRoom&) = delete;
  ~OutputRoom() { out_.resize(used_); }

  // Where the next `most` bytes go; valid until the next call.
  char* room(std::size_t most) {
    if (out_.size() - used_ < most) grow(most);
    return out_.data() + used_;
  }
  // The bytes up to `end` (in the last room) are written.
  void wrote(const char* end) {
    used_ = static_cast<std::size_t>(end - out_.data());
    if (flushTo_ != nullptr && used_ >= kFlushSize) {
      std::fwrite(out_.data(), 1, used_, flushTo_);
      used_ = 0;
    }
  }
  void append(std::string_view text) {
    char* to = room(text.size());
    std::memcpy(to, text.data(), text.size());
    wrote(to + text.size());
  }

 private:
  static constexpr std::size_t kStep = 2048;
  void grow(std::size_t most) {
    const std::size_t capacity = out_.capacity();
    std::size_t size = used_ + std::max(most, kStep);
    if (size > capacity && used_ + most <= capacity) size = capacity;
    out_.resize(size);
  }

  std::string& out_;
  std::FILE* flushTo_;
  std::size_t used_;
};

// Room that `count` fields of up to `each` characters a byte take beside `fixed`, or
// std::bad_alloc when that passes what a size_t holds.
std::size_t roomFor(std::size_t fixed, std::size_t each, std::size_t count) {
  if (count > (std::numeric_limits<std::size_t>::max() - fixed) / each) throw std::bad_alloc();
  return fixed + each * count;
}

std::size_t textBytes(const OutlineNode* node) {
  return std::size_t{node->nameSize} + node->protSize + node->typeSize + node->baseSize;
}

using textrules::writeNumber;

const char kHex[] = "0123456789ABCDEF";

// What a byte becomes in a quoted text: 0 for itself, else the letter after the backslash ('x'
// for \xHH).
constexpr std::array<char, 256> kTextEscapes = [] {
  std::array<char, 256> escapes{};
  for (int c = 0; c < 0x20; c++)
    escapes[c] = 'x';
  escapes[0x7F] = 'x';
  escapes['\n'] = 'n';
  escapes['\r'] = 'r';
  escapes['\t'] = 't';
  escapes['"'] = '"';
  escapes['\\'] = '\\';
  return escapes;
}();

// The most characters a byte takes in a quoted text: \xHH.
constexpr std::size_t kQuotedByteRoom = 4;

char* writeQuoted(char* to, std::string_view bytes) {
  *to++ = '"';
  for (unsigned char c : bytes) {
    const char escape = kTextEscapes[c];
    if (escape == 0) {
      *to++ = static_cast<char>(c);
    } else if (escape != 'x') {
      to[0] = '\\';
      to[1] = escape;
      to += 2;
    } else {
      to[0] = '\\';
      to[1] = 'x';
      to[2] = kHex[c >> 4];
      to[3] = kHex[c & 15];
      to += 4;
    }
  }
  *to++ = '"';
  return to;
}

template <std::size_t N>
char* writeLiteral(char* to, const char (&text)[N]) {
  std::memcpy(to, text, N - 1);
  return to + N - 1;
}

// Everything of a node line but its texts: indent or "@depth ", kind, the field names, the
// quotes, the two numbers and the line end.
constexpr std::size_t kLineRoom =
    std::max(2 * kIndentedLevels, 2 + textrules::kLongestNumber) + 11 + 8 +
    sizeof " prot= type= base= line= tail=" + 2 * textrules::kLongestNumber + 1;

char* writeNodeLine(char* to, const OutlineNode* node, std::size_t depth) {
  if (depth <= kIndentedLevels) {
    std::memset(to, ' ', depth * 2);
    to += depth * 2;
  } else {
    *to++ = '@';
    to = writeNumber(to, static_cast<std::int64_t>(depth));
    *to++ = ' ';
  }
  const std::uint32_t kind = kindBits(node->kind);
  to[0] = '0';
  to[1] = 'x';
  for (int i = 0; i < 8; i++)
    to[2 + i] = kHex[(kind >> (28 - 4 * i)) & 15];
  to[10] = ' ';
  to += 11;
  to = writeQuoted(to, node->name());
  to = writeLiteral(to, " prot=");
  to = writeQuoted(to, node->prot());
  to = writeLiteral(to, " type=");
  to = writeQuoted(to, node->type());
  to = writeLiteral(to, " base=");
  to = writeQuoted(to, node->base());
  to = writeLiteral(to, " line=");
  to = writeNumber(to, node->line);
  to = writeLiteral(to, " tail=");
  to = writeNumber(to, node->tail);
  *to++ = '\n';
  return to;
}

void appendNodeLine(OutputRoom& room, const OutlineNode* node, std::size_t depth) {
  char* to = room.room(roomFor(kLineRoom, kQuotedByteRoom, textBytes(node)));
  room.wrote(writeNodeLine(to, node, depth));
}

// A node's fields, up to the opening of its sons' array, at their longest.
constexpr std::size_t kFieldsRoom =
    sizeof "{\"kind\":,\"name\":,\"prot\":,\"type\":,\"base\":,\"line\":,\"tail\":,\"sons\":[" +
    3 * textrules::kLongestNumber + 4 * 2;

void appendNodeFields(OutputRoom& room, const OutlineNode* node) {
  char* to = room.room(roomFor(kFieldsRoom, kJsonByteRoom, textBytes(node)));
  to = writeLiteral(to, "{\"kind\":");
  to = writeNumber(to, kindBits(node->kind));
  to = writeLiteral(to, ",\"name\":");
  to = writeJsonString(to, node->name());
  to = writeLiteral(to, ",\"prot\":");
  to = writeJsonString(to, node->prot());
  to = writeLiteral(to, ",\"type\":");
  to = writeJsonString(to, node->type());
  to = writeLiteral(to, ",\"base\":");
  to = writeJsonString(to, node->base());
  to = writeLiteral(to, ",\"line\":");
  to = writeNumber(to, node->line);
  to = writeLiteral(to, ",\"tail\":");
  to = writeNumber(to, node->tail);
  to = writeLiteral(to, ",\"sons\":[");
  room.wrote(to);
}

}  // namespace

void appendTreeText(std::string& out, const OutlineNode* root, std::FILE* flushTo) {
  if (root == nullptr) return;
  OutputRoom room(out, flushTo);
  std::vector<WalkFrame> stack{{root, 0}};
  appendNodeLine(room, root, 0);
  while (!stack.empty()) {
    WalkFrame& top = stack.back();
    if (top.nextSon >= top.node->sonCount) {
      stack.pop_back();
      continue;
    }
    const OutlineNode* son = top.node->sons[static_cast<std::size_t>(top.nextSon++)];
    appendNodeLine(room, son, stack.size());
    stack.push_back({son, 0});
  }
}

void appendTreeJson(std::string& out, const OutlineNode* root, std::FILE* flushTo) {
  if (root == nullptr) {
    out += "null";
    return;
  }
  OutputRoom room(out, flushTo);
  std::vector<WalkFrame> stack{{root, 0}};
  appendNodeFields(room, root);
  while (!stack.empty()) {
    WalkFrame& top = stack.back();
    if (top.nextSon >= top.node->sonCount) {
      room.append("]}");
      stack.pop_back();
      continue;
    }
    room.append(top.nextSon > 0 ? ",\n" : "\n");
    const OutlineNode* son = top.node->sons[static_cast<std::size_t>(top.nextSon++)];
    appendNodeFields(room, son);
    stack.push_back({son, 0});
  }
}

}  // namespace outline
