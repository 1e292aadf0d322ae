// The tokenizer: one pass over a FreeBASIC text that yields keywords and operator characters
// (through one word table), identifiers, numbers, string literals and end-of-line marks. Comments
// are dropped, and so is a continuation mark with the line break it joins. It never fails.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "huge_pages.h"
#include "text_rules.h"
#include "token.h"
#include "word_hash.h"

namespace outline {

namespace {

// The word table (token.h), in code order. classifyWord finds a word through kLookup, built
// from it.
struct Word {
  std::string_view text;
  std::int32_t code;
};
constexpr Word kWords[] = {
#define OUTLINE_WORD_ENTRY(kind, code, text) {text, code},
    OUTLINE_WORD_TABLE(OUTLINE_WORD_ENTRY)
#undef OUTLINE_WORD_ENTRY
};
constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
// Codes 0 to 135 without the four unused ones.
static_assert(kWordCount == 136 - 4, "the word table must hold every code from 0 to 135 once");
static_assert(kWords[kWordCount - 1].code == static_cast<std::int32_t>(TokenKind::Using));
constexpr bool codesAscend() {
  for (std::size_t i = 1; i < kWordCount; i++)
    if (kWords[i].code <= kWords[i - 1].code) return false;
  return true;
}
static_assert(codesAscend(), "the word table is kept in code order, each code once");
constexpr std::size_t kLongestWord = 11;  // "constructor"
// The zero bytes after the end of each of the scanner's buffers, so that the word lookup may read
// 16 bytes from the start of any word without testing for the end.
constexpr std::size_t kReadAhead = 16;

// Words of two or more bytes are letters only, so a byte matches an entry's (lower-case) letter
// exactly when byte | 0x20 equals it. The lookup of such a word takes one slot of a perfect
// hash over its length and its first two and last two bytes (so folded; word_hash.h), then compares
// the word with the entry 8 bytes at a time; an empty slot turns most identifiers away at once.
constexpr std::size_t kHashSize = std::size_t{1} << kWordHashBits;
constexpr std::uint32_t hashSlot(std::uint32_t head, std::uint32_t tail, std::size_t length) {
  return wordHashSlot(kWordHashFactor, head, tail, length);
}

// An entry's letters as the words are read: bytes 0 to 7 and 8 to 15 as little-endian numbers,
// zero beyond the end.
static_assert(std::endian::native == std::endian::little,
              "the word compare reads 8 bytes at a time as a little-endian number");
constexpr std::uint64_t kFold = 0x2020202020202020u;
constexpr std::uint64_t lowBytes(std::size_t n) {
  return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}
struct PackedWord {
  std::uint64_t low = 0, high = 0;
  std::int32_t code = -1;
  std::uint32_t length = 0;
};

// The slot of each long word (index + 1 into words, 0 marks an empty slot) and the code of every
// one-byte word.
struct WordLookup {
  std::uint8_t slot[kHashSize] = {};
  PackedWord words[kWordCount] = {};
  std::int16_t singleByte[256] = {};
};
constexpr WordLookup buildWordLookup() {
  WordLookup table;
  for (std::int16_t& code : table.singleByte)
    code = -1;
  for (std::size_t i = 0; i < kWordCount; i++) {
    std::string_view w = kWords[i].text;
    if (w.size() == 1) {
      table.singleByte[static_cast<unsigned char>(w[0])] =
          static_cast<std::int16_t>(kWords[i].code);
      continue;
    }
    std::size_t n = w.size();
    PackedWord& packed = table.words[i];
    for (std::size_t k = 0; k < n; k++)
      (k < 8 ? packed.low : packed.high) |=
          static_cast<std::uint64_t>(static_cast<unsigned char>(w[k])) << (8 * (k % 8));
    packed.code = kWords[i].code;
    packed.length = static_cast<std::uint32_t>(n);
    auto pair = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(w[k]) |
                                        static_cast<unsigned char>(w[k + 1]) << 8);
    };
    std::uint32_t at = hashSlot(pair(0), pair(n - 2), n);
    // Two words in one slot stop the build: the factor must then be searched for again
    // (bench/outline_model/word_hash_search).
    if (table.slot[at] != 0) throw "two words of the table share a hash slot";
    table.slot[at] = static_cast<std::uint8_t>(i + 1);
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
static_assert(wordsAreLetters(), "the case folding of the lookup needs letter-only long words");

// The bytes at `at` as one number (unaligned).
template <typename Number>
Number loadBytes(const char* at) {
  Number bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// classifyWord's body, inlined into the scanner. The 16 bytes from `w` must be readable: the
// scanner's buffers have that much room after every word.
inline std::int32_t lookupWord(const char* w, std::size_t n) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(w);
  if (n - 2 > kLongestWord - 2) return n == 1 ? kLookup.singleByte[u[0]] : -1;
  unsigned index =
      kLookup.slot[hashSlot(loadBytes<std::uint16_t>(w), loadBytes<std::uint16_t>(w + n - 2), n)];
  if (index == 0) return -1;
  const PackedWord& entry = kLookup.words[index - 1];
  std::uint64_t differ = ((loadBytes<std::uint64_t>(w) | kFold) ^ entry.low) & lowBytes(n);
  if (n > 8) differ |= ((loadBytes<std::uint64_t>(w + 8) | kFold) ^ entry.high) & lowBytes(n - 8);
  return differ == 0 && entry.length == n ? entry.code : -1;
}

// Byte classes; the scanner switches on the class, not on the byte.
enum ByteClass : std::uint8_t {
  kWord,        // collected into the pending word: letters, digits, _ ! ? $ @ & \ ^ % ;, bytes
                //   above 127 and the zero byte (the one after the text ends no run: the
                //   appended line feed comes first)
  kBlank,       // space, tab: end a word
  kLineFeed,    // ends a word and a line
  kReturn,      // carriage return: part of the line end before a line feed, else a line end
  kQuote,       // "
  kApostrophe,  // ' line comment (and the second byte of a block-comment opener)
  kSlash,       // / an operator, or the first byte of a block-comment opener
  kHash,        // # preprocessor mark, or ## token pasting
  kMinus,       // - joins the pending word
  kDot,         // . decimal point or member access
  kOperator,    // , + * : ( ) [ ] < > = { }: a token of its own
};

// Short names for the grid below.
constexpr std::uint8_t WD = kWord, BL = kBlank, LF = kLineFeed, CR = kReturn, QU = kQuote,
                       AP = kApostrophe, SL = kSlash, HS = kHash, MI = kMinus, DT = kDot,
                       OP = kOperator;

// clang-format off
constexpr std::uint8_t kClass[256] = {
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

// The classes after a word that end it as it stands (the others may add to it, or drop it):
// blanks, operators, line ends and comment marks.
constexpr bool endsWholeWord(std::uint8_t byteClass) {
  return byteClass == kBlank || byteClass == kOperator || byteClass == kLineFeed ||
         byteClass == kReturn || byteClass == kApostrophe;
}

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

// The number test for a finished word that is not in the word table. Most words start with a
// letter, which no number does: one test turns them away.
inline bool looksLikeNumber(std::string_view w) {
  if (static_cast<unsigned char>(w[0]) > '9') return false;
  if (isDigit(w[0])) return true;
  if (w.size() > 1 && w[0] == '-' && isDigit(w[1])) return true;
  if (w.size() > 2 && w[0] == '&' && textrules::asciiLower(w[1]) == 'h') return true;
  return w.size() > 2 && w[0] == '-' && w[1] == '&' && textrules::asciiLower(w[2]) == 'h';
}

// The kind of a finished word: its word-table kind, else a number or an identifier. A word
// ended by a member-access dot skips the number test.
inline TokenKind kindOfWord(const char* w, std::size_t n, bool numberTest = true) {
  std::int32_t code = lookupWord(w, n);
  if (code >= 0) return static_cast<TokenKind>(code);
  return numberTest && looksLikeNumber(std::string_view(w, n)) ? TokenKind::Number
                                                               : TokenKind::Identifier;
}

// A line ends at a line feed, at a carriage return before it, and at a carriage return alone,
// as the editor shows them; a CR LF pair is one line end.
inline bool endsLineAt(const unsigned char* text, std::size_t i) {
  return text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
}

// The end of the line comment that starts at `at`: its line end, or `length` when none follows.
std::size_t lineCommentEnd(const unsigned char* text, std::size_t length, std::size_t at) {
  const void* lf = std::memchr(text + at, '\n', length - at);
  std::size_t end =
      lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - text) : length;
  // A carriage return before it either is the CR of CR LF or ends the line itself.
  const void* cr = std::memchr(text + at, '\r', end - at);
  return cr ? static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - text) : end;
}

// Where a block comment opened by the "/" at `at` ends: the position after its closing "/",
// or `length` when it is never closed; `lines` counts the line ends inside.
struct CommentEnd {
  std::size_t end;
  std::int32_t lines;
};
CommentEnd skipBlockComment(const unsigned char* text, std::size_t length, std::size_t at) {
  std::int64_t depth = 1;
  std::int32_t lines = 0;
  for (std::size_t i = at + 1; i < length; i++) {
    unsigned char c = text[i];
    if (c == '/' && text[i + 1] == '\'') {
      depth++;  // the "'" is examined next: "/'/" opens and closes again
    } else if (c == '\'' && text[i + 1] == '/') {
      if (--depth == 0) return {i + 2, lines};
    } else if (endsLineAt(text, i)) {
      lines++;
    }
  }
  return {length, lines};
}

// The quote that closes a string whose body starts at `at`, or `length` when none does. In an
// escaped string a backslash takes the byte after it along, so an escaped quote ends nothing.
std::size_t closingQuote(const unsigned char* text, std::size_t length, std::size_t at,
                         bool escapes) {
  if (!escapes) {
    const void* quote = std::memchr(text + at, '"', length - at);
    return quote ? static_cast<std::size_t>(static_cast<const unsigned char*>(quote) - text)
                 : length;
  }
  for (std::size_t i = at; i < length; i++) {
    if (text[i] == '\\') {
      i++;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return length;
}

// Scans on from where the list's scanner stands in its prepared text (trimmed, a line feed
// appended, then zero bytes, the first of which ends every look-ahead), writing tokens from `out`,
// and returns the end of what it wrote. It stops at the end of the text, or between two tokens once
// `out` reached `limit` (every turn writes at most kMostPerTurn tokens). `first` is where the
// list's tokens start: the tokens before `out` are the ones already made, and the last of them may
// be taken back (a continuation mark). The list's `copies` is room for the words whose bytes do not
// stand side by side in the text (a block comment inside them); all of them together never need
// more bytes than the text has.
//
// All scanning state is in locals, not in a structure: the compiler can then keep it in
// registers, where stores into the token array would otherwise force reloads. The list keeps
// it between two calls.
Token* scan(TokenList& list, Token* first, Token* out, Token* limit) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(list.texts.data());
  const std::size_t length = list.length;
  std::unique_ptr<char[]>& copies = list.copies;
  const Token* const tokens = first;
  const char* chars = reinterpret_cast<const char*>(text);
  std::int32_t line = list.line;
  // The pending word: pendingLength bytes at `pending`. Usually a slice of the text, so most
  // words cost no copy; once `copied`, it is the bytes at copyEnd, the end of what the earlier
  // copied words took. Nothing is pending where the scanner stops.
  const char* pending = chars;
  std::size_t pendingLength = 0;
  bool copied = false;
  char* copyEnd = list.copyEnd;

  auto emit = [&](TokenKind kind, const char* at, std::size_t n) {
    *out++ = Token(kind, line, std::string_view(at, n));
  };
  auto emitByte = [&](TokenKind kind, unsigned char c) { *out++ = Token(kind, line, byteText(c)); };
  // Appends the bytes [from, to) of the text to the pending word.
  auto append = [&](std::size_t from, std::size_t to) {
    std::size_t n = to - from;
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
      if (copies == nullptr)
        copyEnd = (copies = std::make_unique_for_overwrite<char[]>(length + kReadAhead)).get();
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
  // Makes the pending word a token; called only when there is one, so that the usual case
  // (nothing pending) costs one test at the call and no call.
  auto flush = [&] {
    emit(kindOfWord(pending, pendingLength), pending, pendingLength);
    release();
  };

  // The end of the run of word bytes, or of blanks, from `at`: the first byte of another
  // class. The appended line feed ends every run, so no bound check is needed. Words are tested
  // two bytes at a time (the word class is 0, so one test covers both).
  static_assert(kWord == 0);
  auto wordEnd = [&](std::size_t at) {
    while ((kClass[text[at]] | kClass[text[at + 1]]) == kWord)
      at += 2;
    return at + (kClass[text[at]] == kWord);
  };
  auto blanksEnd = [&](std::size_t at) {
    while (kClass[text[at]] == kBlank)
      at++;
    return at;
  };

  std::size_t i = list.scanned;
  while (i < length) {
    // Every token made since the last stop left nothing pending.
    if (out >= limit && pendingLength == 0) break;
    unsigned char c = text[i];
    switch (kClass[c]) {
      case kWord: {
        std::size_t j = wordEnd(i + 1);
        if (pendingLength == 0 && endsWholeWord(kClass[text[j]])) {
          // The usual case, a whole word followed by what ends it: it becomes a token at once,
          // without passing through the pending word, and blanks go in the same turn.
          emit(kindOfWord(chars + i, j - i), chars + i, j - i);
          j = blanksEnd(j);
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
        if (pendingLength != 0) flush();
        i = blanksEnd(i + 1);
        break;
      case kReturn:
        if (text[i + 1] == '\n') {
          i++;  // the line feed after it ends the line
          break;
        }
        [[fallthrough]];
      case kLineFeed:
        // Ends the word and, unless a continuation mark stands last, the statement.
        if (pendingLength != 0) flush();
        if (out != tokens) {
          TokenKind last = out[-1].kind;
          if (last == TokenKind::Underscore) {
            out--;
          } else if (last != TokenKind::EndOfLine) {
            emitByte(TokenKind::EndOfLine, '\n');
          }
        }
        line++;
        // The indentation of the next line goes in the same turn.
        i = blanksEnd(i + 1);
        break;
      case kApostrophe:
        // A line comment: on to its line end, which ends the line as usual.
        i = lineCommentEnd(text, length, i);
        break;
      case kSlash:
        if (text[i + 1] == '\'') {
          CommentEnd comment = skipBlockComment(text, length, i);
          line += comment.lines;
          i = comment.end;
          break;
        }
        [[fallthrough]];
      case kOperator:
        if (pendingLength != 0) flush();
        emitByte(static_cast<TokenKind>(kLookup.singleByte[c]), c);
        // Blanks after an operator go in the same turn.
        i = blanksEnd(i + 1);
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
          emit(kindOfWord(pending, pendingLength, false), pending, pendingLength);
          release();
          emitByte(TokenKind::Dot, '.');
        }
        i++;
        break;
      case kQuote: {
        bool escapes = i > 0 && text[i - 1] == '!';
        std::size_t close = closingQuote(text, length, i + 1, escapes);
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
  list.scanned = i;
  list.line = line;
  list.copyEnd = copyEnd;
  return out;
}

constexpr std::size_t kLongestText = 0x7FFFFFF0;  // keeps counts and lines within int32

}  // namespace

std::int32_t classifyWord(std::string_view word) {
  if (word.size() > kLongestWord) return -1;
  char padded[16] = {};  // the lookup reads 16 bytes
  if (!word.empty()) std::memcpy(padded, word.data(), word.size());
  return lookupWord(padded, word.size());
}

std::string_view wordSpelling(TokenKind kind) {
  static constexpr auto kSpellings = [] {
    std::array<std::string_view, 256> of{};
    for (const Word& w : kWords)
      of[static_cast<std::size_t>(w.code)] = w.text;
    return of;
  }();
  return kSpellings[static_cast<std::uint8_t>(kind)];
}

std::int32_t tokenCount(const TokenList& list) {
  return list.count;
}

namespace {

// Empties the list's scanning state, as for a text without tokens.
void resetScan(TokenList& list) {
  list.count = 0;
  list.start = 0;
  list.length = 0;
  list.scanned = 0;
  list.line = 1;
  list.copies.reset();
  list.copyEnd = nullptr;
}

// The part of a text that is scanned: after a UTF-8 byte-order mark (no part of the first line)
// and the spaces in front, up to the last byte that is not a space, within the longest length
// read. Empty (both 0) when no byte of it is other than a space.
struct Body {
  std::size_t from = 0, to = 0;
};
Body bodyOf(std::string_view text) {
  // Beyond these lengths the counts would leave int32, or the worst-case token array would not
  // fit the address space (a 32-bit build): such texts are read up to that length.
  constexpr std::size_t kLongestAddressable = PTRDIFF_MAX / sizeof(Token) - 2;
  std::size_t from = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  std::string_view rest = text.substr(from);
  rest = rest.substr(0, std::min(kLongestText, kLongestAddressable));
  std::size_t first = rest.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return {from + first, from + rest.find_last_not_of(' ') + 1};
}

// Whether room kept from an earlier text is far too large for one that needs `needed`: it is
// then given up rather than held for a text a fraction of its size.
bool farTooLarge(std::size_t room, std::size_t needed) {
  return room / 4 > needed + 65536;
}

// The bytes the prepared text has after the body's end: one line feed and the zero bytes.
constexpr std::size_t kAfterBody = 1 + kReadAhead;

// Readies the list for its texts, whose body runs from `start` to `end`, followed by the
// kAfterBody bytes.
void startAt(TokenList& list, std::size_t start, std::size_t end) {
  list.texts[end] = '\n';
  list.start = start;
  list.scanned = start;
  list.length = end + 1;
}

}  // namespace

bool scansNothing(std::string_view text) {
  return bodyOf(text).to == 0;
}

bool startTokens(TokenList& list, std::string_view text) {
  resetScan(list);
  Body body = bodyOf(text);
  if (body.to == 0) return false;
  std::string_view part = text.substr(body.from, body.to - body.from);
  // The text may lie in the list's own buffer (a token's text tokenized again): it is then
  // copied into a new one first. So is a text far smaller than the room a large one left.
  std::less<const char*> before;
  const char* own = list.texts.data();
  bool inOwn = !before(part.data(), own) && before(part.data(), own + list.texts.size());
  if (!inOwn && farTooLarge(list.texts.capacity(), part.size())) std::string().swap(list.texts);
  try {
    std::string fresh;
    std::string& into = inOwn ? fresh : list.texts;
    into.reserve(part.size() + kAfterBody);
    into.assign(part);
    into.append(kAfterBody, '\0');
    if (inOwn) list.texts.swap(fresh);
  } catch (const std::exception&) {  // no room (bad_alloc, length_error)
    std::string().swap(list.texts);
    return false;
  }
  startAt(list, 0, part.size());
  return true;
}

bool startTokensTaking(TokenList& list, std::string& bytes) {
  resetScan(list);
  Body body = bodyOf(bytes);
  if (body.to == 0) return false;
  try {
    bytes.reserve(body.to + kAfterBody);  // usually there: the reader leaves room after the end
  } catch (const std::exception&) {       // no room (bad_alloc, length_error)
    return false;
  }
  bytes.resize(body.to);
  bytes.append(kAfterBody, '\0');
  list.texts.swap(bytes);
  startAt(list, body.from, body.to);
  return true;
}

Token* scanTokens(TokenList& list, Token* first, Token* out, Token* limit) {
  try {
    return scan(list, first, out, limit);
  } catch (const std::bad_alloc&) {
    list.scanned = list.length;  // no room for the copied words: no more tokens
    return out;
  }
}

const Token* tokenize(TokenList& list, std::string_view text) {
  if (!startTokens(list, text)) return nullptr;
  // No text yields more tokens than it has bytes. The room a text of about this length or a
  // longer one left is reused, unless it is far too large; of a new one only the part written
  // takes memory.
  std::size_t length = list.length - list.start;
  if (list.capacity < length + 1 || farTooLarge(list.capacity, length)) {
    list.tokens.reset(static_cast<Token*>(allocateBlock((length + 1) * sizeof(Token))));
    list.capacity = list.tokens != nullptr ? length + 1 : 0;
    if (list.tokens == nullptr) return nullptr;
  }
  Token* first = list.tokens.get();
  Token* end;
  try {
    end = scan(list, first, first, first + length + 1);
  } catch (const std::bad_alloc&) {
    return nullptr;  // no room for the copied words
  }
  list.count = static_cast<std::int32_t>(end - first);
  return list.count == 0 ? nullptr : first;
}

}  // namespace outline
