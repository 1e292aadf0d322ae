// The tokenizer: one pass over a FreeBASIC text that yields keywords and operator characters
// (through one word table), identifiers, numbers, string literals and end-of-line marks. Comments
// are dropped, and so is a continuation mark with the line break it joins. It never fails.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "large_block.h"
#include "text_rules.h"
#include "token.h"

namespace {

// The word table, in code order. classifyWord finds a word through kWordHash, built from it.
struct Word {
  std::string_view text;
  int32_t code;
};
// clang-format off
constexpr Word kWords[] = {
    {"=", 0}, {"+", 1}, {"-", 2}, {"/", 3}, {"*", 4}, {"mod", 5}, {"\\", 6}, {"shl", 7},
    {"shr", 8}, {"^", 9}, {">", 10}, {"<", 11}, {"is", 12}, {".", 14}, {"_", 15}, {"!", 16},
    {"?", 17}, {"$", 18}, {":", 20}, {",", 21}, {"#", 22}, {"&", 23}, {"@", 24}, {"(", 25},
    {")", 26}, {"[", 27}, {"]", 28}, {"{", 29}, {"}", 30}, {"and", 31}, {"or", 32}, {"xor", 33},
    {"not", 34}, {"eqv", 35}, {"imp", 36}, {"andalso", 37}, {"orelse", 38}, {"let", 39},
    {"for", 40}, {"to", 41}, {"next", 42}, {"step", 43}, {"exit", 44}, {"new", 45},
    {"delete", 46}, {"do", 47}, {"loop", 48}, {"while", 49}, {"wend", 50}, {"if", 51},
    {"then", 52}, {"else", 53}, {"end", 54}, {"dim", 55}, {"as", 56}, {"enum", 57}, {"type", 58},
    {"union", 59}, {"field", 60}, {"return", 61}, {"with", 62}, {"select", 63}, {"case", 64},
    {"cast", 65}, {"option", 66}, {"explicit", 67}, {"declare", 68}, {"sub", 69},
    {"function", 70}, {"byval", 71}, {"byref", 72}, {"stdcall", 73}, {"cdecl", 74},
    {"pascal", 75}, {"overload", 76}, {"alias", 77}, {"export", 78}, {"naked", 79}, {"byte", 80},
    {"ubyte", 81}, {"short", 82}, {"ushort", 83}, {"integer", 84}, {"uinteger", 85},
    {"longint", 86}, {"ulongint", 87}, {"single", 88}, {"double", 89}, {"string", 90},
    {"zstring", 91}, {"wstring", 92}, {"any", 93}, {"const", 94}, {"pointer", 95}, {"ptr", 96},
    {"unsigned", 98}, {"extern", 99}, {"common", 100}, {"shared", 101}, {"static", 102},
    {"scope", 103}, {"redim", 104}, {"var", 105}, {"preserve", 106}, {"erase", 107},
    {"class", 108}, {"private", 109}, {"protected", 110}, {"public", 111}, {"extends", 112},
    {"object", 113}, {"virtural", 114}, {"abstract", 115}, {"constructor", 116},
    {"destructor", 117}, {"property", 118}, {"operator", 119}, {"this", 120}, {"base", 121},
    {"include", 123}, {"libpath", 124}, {"once", 125}, {"elseif", 126}, {"endif", 127},
    {"ifdef", 128}, {"ifndef", 129}, {"define", 130}, {"macro", 131}, {"endmacro", 132},
    {"lib", 133}, {"namespace", 134}, {"using", 135},
};
// clang-format on
constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
// Codes 0 to 135 without the four unused ones.
static_assert(kWordCount == 136 - 4, "the word table must hold every code from 0 to 135 once");
static_assert(kWords[kWordCount - 1].code == static_cast<int32_t>(TokenKind::Using));
constexpr bool codesAscend() {
  for (size_t i = 1; i < kWordCount; i++)
    if (kWords[i].code <= kWords[i - 1].code) return false;
  return true;
}
static_assert(codesAscend(), "the word table is kept in code order, each code once");
constexpr int32_t codeOf(std::string_view text) {
  for (const Word& w : kWords)
    if (w.text == text) return w.code;
  return -1;
}
static_assert(codeOf("byte") == static_cast<int32_t>(TokenKind::Byte) &&
                  codeOf("any") == static_cast<int32_t>(TokenKind::Any) &&
                  codeOf("virtural") == static_cast<int32_t>(TokenKind::Virtural),
              "TokenKind and the word table must agree");

constexpr size_t kLongestWord = 11;  // "constructor"

// Words of two or more bytes are letters only, so a byte matches an entry's (lower-case) letter
// exactly when byte | 0x20 equals it. The hash looks at the length and the first and last
// letters; most identifiers are turned away before it by the length and first-letter filter.
constexpr uint32_t hashWord(size_t length, char first, char last) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(first | 0x20)) * 31u +
          static_cast<uint32_t>(static_cast<unsigned char>(last | 0x20)) * 7u +
          static_cast<uint32_t>(length) * 131u) %
         256u;
}

// Open addressing over kWords; slot value is index + 1, 0 marks an empty slot. Alongside, per
// length, a mask of the first letters that occur, and the code of every one-byte word.
constexpr size_t kHashSize = 512;
struct WordLookup {
  uint8_t slot[kHashSize] = {};
  uint32_t firstLetters[kLongestWord + 1] = {};
  int16_t singleByte[256] = {};
};
constexpr WordLookup buildWordLookup() {
  WordLookup table;
  for (int16_t& code : table.singleByte)
    code = -1;
  for (size_t i = 0; i < kWordCount; i++) {
    std::string_view w = kWords[i].text;
    if (w.size() == 1) {
      table.singleByte[static_cast<unsigned char>(w[0])] = static_cast<int16_t>(kWords[i].code);
      continue;
    }
    table.firstLetters[w.size()] |= 1u << (w[0] - 'a');
    size_t at = hashWord(w.size(), w[0], w.back());
    while (table.slot[at] != 0)
      at = (at + 1) % kHashSize;
    table.slot[at] = static_cast<uint8_t>(i + 1);
  }
  return table;
}
constexpr WordLookup kLookup = buildWordLookup();

constexpr bool wordsAreLetters() {
  for (const Word& w : kWords) {
    if (w.text.size() < 2) continue;
    for (char c : w.text)
      if (c < 'a' || c > 'z') return false;
  }
  return true;
}
static_assert(wordsAreLetters(), "the case folding of classify needs letter-only long words");

// classifyWord's body, inlined into the scanner.
inline int32_t lookupWord(const char* w, size_t n) {
  if (n == 1) return kLookup.singleByte[static_cast<unsigned char>(w[0])];
  if (n == 0 || n > kLongestWord) return -1;
  unsigned letter = static_cast<unsigned char>(w[0] | 0x20) - 'a';
  if (letter >= 26 || (kLookup.firstLetters[n] & (1u << letter)) == 0) return -1;
  for (size_t at = hashWord(n, w[0], w[n - 1]); kLookup.slot[at] != 0; at = (at + 1) % kHashSize) {
    const Word& entry = kWords[kLookup.slot[at] - 1];
    if (entry.text.size() != n) continue;
    size_t i = 0;
    while (i < n && (w[i] | 0x20) == entry.text[i])
      i++;
    if (i == n) return entry.code;
  }
  return -1;
}

// Byte classes; the scanner switches on the class, not on the byte.
enum ByteClass : uint8_t {
  kWord,        // collected into the pending word: letters, digits, _ ! ? $ @ & \ ^ % ;, bytes
                //   above 127 and the zero byte (the one after the text ends no run: the
                //   appended line feed comes first)
  kBlank,       // space, tab: end a word
  kLineFeed,    // ends a word and a line
  kReturn,      // carriage return: ignored
  kQuote,       // "
  kApostrophe,  // ' line comment (and the second byte of a block-comment opener)
  kSlash,       // / an operator, or the first byte of a block-comment opener
  kHash,        // # preprocessor mark, or ## token pasting
  kMinus,       // - joins the pending word
  kDot,         // . decimal point or member access
  kOperator,    // , + * : ( ) [ ] < > = { }: a token of its own
};

// Short names for the grid below.
constexpr uint8_t WD = kWord, BL = kBlank, LF = kLineFeed, CR = kReturn, QU = kQuote,
                  AP = kApostrophe, SL = kSlash, HS = kHash, MI = kMinus, DT = kDot, OP = kOperator;

// clang-format off
constexpr uint8_t kClass[256] = {
  //     x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF
  /* 0x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, BL, LF, WD, WD, CR, WD, WD,
  /* 1x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* 2x */ BL, WD, QU, HS, WD, WD, WD, AP, OP, OP, OP, OP, OP, MI, DT, SL,
  /* 3x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, OP, WD, OP, OP, OP, WD,
  /* 4x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* 5x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, OP, WD, OP, WD, WD,
  /* 6x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* 7x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, OP, WD, OP, WD, WD,
  /* 8x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* 9x */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* Ax */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* Bx */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* Cx */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* Dx */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* Ex */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
  /* Fx */ WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD, WD,
};
// clang-format on

// Texts of one-byte tokens ("#", operators, end of line) point into this table, so they take no
// room in the list's buffer.
struct ByteTexts {
  char byte[256] = {};
};
constexpr ByteTexts buildByteTexts() {
  ByteTexts texts;
  for (int i = 0; i < 256; i++)
    texts.byte[i] = static_cast<char>(i);
  return texts;
}
constexpr ByteTexts kByteTexts = buildByteTexts();

std::string_view byteText(unsigned char c) {
  return std::string_view(&kByteTexts.byte[c], 1);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number test for a finished word that is not in the word table.
bool looksLikeNumber(std::string_view w) {
  if (isDigit(w[0])) return true;
  if (w.size() > 1 && w[0] == '-' && isDigit(w[1])) return true;
  if (w.size() > 2 && w[0] == '&' && frame::asciiLower(w[1]) == 'h') return true;
  return w.size() > 2 && w[0] == '-' && w[1] == '&' && frame::asciiLower(w[2]) == 'h';
}

// Where a block comment opened by the "/" at `at` ends: the position after its closing "/",
// or `length` when it is never closed; `lines` counts the line feeds inside.
struct CommentEnd {
  size_t end;
  int32_t lines;
};
CommentEnd skipBlockComment(const unsigned char* text, size_t length, size_t at) {
  int64_t depth = 1;
  int32_t lines = 0;
  for (size_t i = at + 1; i < length; i++) {
    unsigned char c = text[i];
    if (c == '/' && text[i + 1] == '\'') {
      depth++;  // the "'" is examined next: "/'/" opens and closes again
    } else if (c == '\'' && text[i + 1] == '/') {
      if (--depth == 0) return {i + 2, lines};
    } else if (c == '\n') {
      lines++;
    }
  }
  return {length, lines};
}

// The quote that closes a string whose body starts at `at`, or `length` when none does. In an
// escaped string a backslash takes the byte after it along, so an escaped quote ends nothing.
size_t closingQuote(const unsigned char* text, size_t length, size_t at, bool escapes) {
  if (!escapes) {
    const void* quote = std::memchr(text + at, '"', length - at);
    return quote ? static_cast<size_t>(static_cast<const unsigned char*>(quote) - text) : length;
  }
  for (size_t i = at; i < length; i++) {
    if (text[i] == '\\') {
      i++;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return length;
}

// Scans the prepared text (trimmed, a line feed appended, then a zero byte that ends every
// look-ahead) into `tokens` and returns the end of what it wrote. `copies` is room for the
// words whose bytes do not stand side by side in the text (a carriage return or a block comment
// inside them); all of them together never need more bytes than the text has. `longs` is room
// for the texts of the tokens too long for a token's own size field: one per kLongText bytes
// of text at most.
//
// All scanning state is in locals, not in a structure: the compiler can then keep it in
// registers, where stores into the token array would otherwise force reloads.
Token* scan(const unsigned char* text, size_t length, Token* tokens, char* copies,
            LongText* longs) {
  const char* chars = reinterpret_cast<const char*>(text);
  Token* out = tokens;
  int32_t line = 1;
  // The pending word: pendingLength bytes at `pending`. Usually a slice of the text, so most
  // words cost no copy; once `copied`, it is the bytes at copyEnd, the end of what the earlier
  // copied words took.
  const char* pending = chars;
  size_t pendingLength = 0;
  bool copied = false;
  char* copyEnd = copies;

  auto emit = [&](TokenKind kind, const char* at, size_t n) {
    if (n < Token::kLongText) {
      *out++ = Token(kind, line, std::string_view(at, n));
    } else {
      *longs = LongText{at, n};
      *out++ = Token::withLongText(kind, line, longs++);
    }
  };
  auto emitByte = [&](TokenKind kind, unsigned char c) { *out++ = Token(kind, line, byteText(c)); };
  // Appends the bytes [from, to) of the text to the pending word.
  auto append = [&](size_t from, size_t to) {
    size_t n = to - from;
    if (pendingLength == 0) {
      pending = chars + from;
      pendingLength = n;
      return;
    }
    if (!copied) {
      if (pending + pendingLength == chars + from) {
        pendingLength += n;
        return;
      }
      std::memcpy(copyEnd, pending, pendingLength);
      pending = copyEnd;
      copied = true;
    }
    std::memcpy(copyEnd + pendingLength, chars + from, n);
    pendingLength += n;
  };
  // Empties the pending word once a token holds its bytes.
  auto release = [&] {
    if (copied) copyEnd += pendingLength;
    pendingLength = 0;
    copied = false;
  };
  auto flush = [&] {
    if (pendingLength == 0) return;
    int32_t code = lookupWord(pending, pendingLength);
    TokenKind kind = code >= 0 ? static_cast<TokenKind>(code)
                     : looksLikeNumber(std::string_view(pending, pendingLength))
                         ? TokenKind::Number
                         : TokenKind::Identifier;
    emit(kind, pending, pendingLength);
    release();
  };

  size_t i = 0;
  while (i < length) {
    unsigned char c = text[i];
    switch (kClass[c]) {
      case kWord: {
        // The appended line feed ends every run, so no bound check is needed here.
        size_t j = i + 1;
        while (kClass[text[j]] == kWord)
          j++;
        if (pendingLength == 0 && kClass[text[j]] == kBlank) {
          // The usual case, a whole word followed by blanks: it becomes a token at once and
          // the blanks go in the same turn, without passing through the pending word.
          int32_t code = lookupWord(chars + i, j - i);
          TokenKind kind = code >= 0 ? static_cast<TokenKind>(code)
                           : looksLikeNumber(std::string_view(chars + i, j - i))
                               ? TokenKind::Number
                               : TokenKind::Identifier;
          emit(kind, chars + i, j - i);
          do {
            j++;
          } while (kClass[text[j]] == kBlank);
        } else {
          append(i, j);
        }
        i = j;
        break;
      }
      case kMinus:
        append(i, i + 1);
        i++;
        break;
      case kBlank:
        // Indentation comes in runs; one turn of the switch takes the whole run.
        flush();
        do {
          i++;
        } while (kClass[text[i]] == kBlank);
        break;
      case kLineFeed:
        // Ends the word and, unless a continuation mark stands last, the statement.
        flush();
        if (out != tokens) {
          TokenKind last = out[-1].kind;
          if (last == TokenKind::Underscore) {
            out--;
          } else if (last != TokenKind::EndOfLine) {
            emitByte(TokenKind::EndOfLine, '\n');
          }
        }
        line++;
        i++;
        break;
      case kReturn:
        i++;
        break;
      case kApostrophe: {
        // A line comment: on to its line feed, which ends the line as usual.
        const void* lf = std::memchr(text + i, '\n', length - i);
        i = lf ? static_cast<size_t>(static_cast<const unsigned char*>(lf) - text) : length;
        break;
      }
      case kSlash:
        if (text[i + 1] == '\'') {
          CommentEnd comment = skipBlockComment(text, length, i);
          line += comment.lines;
          i = comment.end;
          break;
        }
        [[fallthrough]];
      case kOperator:
        flush();
        emitByte(static_cast<TokenKind>(kLookup.singleByte[c]), c);
        i++;
        break;
      case kHash:
        if (text[i + 1] == '#') {
          append(i, i + 2);  // token pasting stays inside the word
          i += 2;
        } else {
          pendingLength = 0;  // discarded; copied bytes, if any, are simply not kept
          copied = false;
          emitByte(TokenKind::Hash, '#');
          i++;
        }
        break;
      case kDot:
        if (pendingLength == 0 || isDigit(pending[0])) {
          append(i, i + 1);  // a decimal point or a leading dot
        } else {
          // Member access: the word ends (without the number test), then the dot.
          int32_t code = lookupWord(pending, pendingLength);
          emit(code >= 0 ? static_cast<TokenKind>(code) : TokenKind::Identifier, pending,
               pendingLength);
          release();
          emitByte(TokenKind::Dot, '.');
        }
        i++;
        break;
      case kQuote: {
        bool escapes = i > 0 && text[i - 1] == '!';
        size_t close = closingQuote(text, length, i + 1, escapes);
        if (close >= length) {
          i = length;  // never closed: the rest of the text yields nothing
          break;
        }
        // Whatever was pending stays in front of the quote; the literal drops the first and
        // the last byte of the whole. Line feeds inside count no lines.
        append(i, close + 1);
        if (pendingLength < 3) {
          emit(TokenKind::StringLiteral, nullptr, 0);
        } else {
          emit(TokenKind::StringLiteral, pending + 1, pendingLength - 2);
        }
        release();
        i = close + 1;
        break;
      }
    }
  }
  return out;
}

constexpr size_t kLongestText = 0x7FFFFFF0;  // keeps counts and lines within int32

}  // namespace

TokenList::~TokenList() {
  freeLarge(tokens);
  freeLarge(texts);
}

int32_t classifyWord(std::string_view word) {
  return lookupWord(word.data(), word.size());
}

int32_t tokenCount(const TokenList& list) {
  return list.count;
}

namespace {

// Gives `block` room for `size` bytes whose old contents do not matter. A block that is already
// large enough is kept, and one that is too small grows with resizeLarge, which for large
// blocks moves the pages it already has instead of copying them: rebuilding the outline of a large
// document then writes into memory that is already there instead of asking the system for
// fresh, zeroed pages every time. A block far larger than needed (left by a much longer text)
// is given back, so that it does not stay held. Returns false, with the block freed, when
// memory runs out.
bool reserveBlock(void*& block, size_t& capacity, size_t size) {
  constexpr size_t kSlack = size_t{1} << 20;
  if (block != nullptr && capacity >= size && (capacity - size) / 4 <= size + kSlack) return true;
  void* grown = nullptr;
  if (block != nullptr && capacity < size) grown = resizeLarge(block, size);
  if (grown == nullptr) {
    freeLarge(block);
    grown = allocateLarge(size);
  }
  block = grown;
  capacity = grown != nullptr ? size : 0;
  return grown != nullptr;
}

}  // namespace

const Token* tokenize(TokenList& list, std::string_view text) {
  list.count = 0;

  // Beyond these lengths the counts would leave int32, or the worst-case token array would not
  // fit the address space (a 32-bit build): such texts are read up to that length.
  constexpr size_t kLongestAddressable = SIZE_MAX / sizeof(Token) - 2;
  if (text.size() > kLongestText) text = text.substr(0, kLongestText);
  if (text.size() > kLongestAddressable) text = text.substr(0, kLongestAddressable);
  // A text that lies in the list's own buffer (the texts of its tokens) must not be written
  // over while it is read: the buffer is then replaced, and the old one goes once the text has
  // been copied.
  std::unique_ptr<char, decltype(&freeLarge)> readFrom(nullptr, &freeLarge);
  uintptr_t textFrom = reinterpret_cast<uintptr_t>(text.data());
  uintptr_t textsFrom = reinterpret_cast<uintptr_t>(list.texts);
  if (list.texts != nullptr && textFrom < textsFrom + list.textsCapacity &&
      textFrom + text.size() > textsFrom) {
    readFrom.reset(list.texts);
    list.texts = nullptr;
    list.textsCapacity = 0;
  }
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return nullptr;
  size_t last = text.find_last_not_of(' ');
  std::string_view body = text.substr(first, last - first + 1);

  // One buffer for every token text: first the prepared copy (body, one line feed, and a zero
  // byte that ends every look-ahead), which most texts are slices of; then room for the words
  // that must be copied, which never hold more bytes than the text (its pages stay untouched
  // unless needed).
  size_t length = body.size() + 1;
  size_t longsAt =
      (2 * (length + 1) + alignof(LongText) - 1) / alignof(LongText) * alignof(LongText);
  size_t textsSize = longsAt + (length / Token::kLongText + 1) * sizeof(LongText);
  // No text yields more tokens than it has bytes.
  size_t tokensSize = (length + 1) * sizeof(Token);
  // Both blocks are touched front to back as far as they are used (a text of 20 MB writes about
  // 70 MB of tokens), so new ones ask for huge pages.
  void* textsBlock = list.texts;
  void* tokensBlock = list.tokens;
  size_t tokensCapacity = list.tokenCapacity * sizeof(Token);
  bool roomForTexts = reserveBlock(textsBlock, list.textsCapacity, textsSize);
  bool roomForTokens = reserveBlock(tokensBlock, tokensCapacity, tokensSize);
  list.texts = static_cast<char*>(textsBlock);
  list.tokens = static_cast<Token*>(tokensBlock);
  list.tokenCapacity = tokensCapacity / sizeof(Token);
  if (!roomForTexts || !roomForTokens) return nullptr;
  unsigned char* prepared = reinterpret_cast<unsigned char*>(list.texts);
  Token* tokens = list.tokens;
  std::memcpy(prepared, body.data(), body.size());
  prepared[body.size()] = '\n';
  prepared[length] = 0;

  Token* end = scan(prepared, length, tokens, reinterpret_cast<char*>(prepared) + length + 1,
                    reinterpret_cast<LongText*>(prepared + longsAt));
  int32_t count = static_cast<int32_t>(end - tokens);
  if (count == 0) return nullptr;
  list.count = count;
  // Shrinking keeps the tokens in place or moves them; their texts point into the texts block.
  // What stays is the room the next tokenize of a like text starts from.
  size_t kept = static_cast<size_t>(count) * sizeof(Token);
  if (void* shrunk = resizeLarge(tokens, kept)) {
    list.tokens = static_cast<Token*>(shrunk);
    list.tokenCapacity = static_cast<size_t>(count);
  }
  return list.tokens;
}
