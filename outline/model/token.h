// The outline's tokens: the kinds of the word table, one Token per token read from a FreeBASIC
// text, and the TokenList that owns them. Token texts live in one buffer owned by the list and
// stay valid until the next tokenize on the same list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Token kinds. Codes 0 to 135 are the entries of the word table (classifyWord); the tokenizer
// itself adds EndOfLine, Identifier, StringLiteral and Number. Codes 13, 19, 97 and 122 are unused.
enum class TokenKind : uint8_t {
  Equals = 0,  // "=", also the kind of the parser's sentinel
  Plus = 1,
  Minus = 2,
  Slash = 3,
  Star = 4,
  Mod = 5,
  Backslash = 6,
  Shl = 7,
  Shr = 8,
  Caret = 9,
  Greater = 10,
  Less = 11,
  Is = 12,
  Dot = 14,
  Underscore = 15,  // the line continuation mark
  Bang = 16,
  Question = 17,
  Dollar = 18,
  Colon = 20,
  Comma = 21,
  Hash = 22,
  Ampersand = 23,
  At = 24,
  LeftParen = 25,
  RightParen = 26,
  LeftBracket = 27,
  RightBracket = 28,
  LeftBrace = 29,
  RightBrace = 30,
  And = 31,
  Or = 32,
  Xor = 33,
  Not = 34,
  Eqv = 35,
  Imp = 36,
  AndAlso = 37,
  OrElse = 38,
  Let = 39,
  For = 40,
  To = 41,
  Next = 42,
  Step = 43,
  Exit = 44,
  New = 45,
  Delete = 46,
  Do = 47,
  Loop = 48,
  While = 49,
  Wend = 50,
  If = 51,
  Then = 52,
  Else = 53,
  End = 54,
  Dim = 55,
  As = 56,
  Enum = 57,
  Type = 58,
  Union = 59,
  Field = 60,
  Return = 61,
  With = 62,
  Select = 63,
  Case = 64,
  Cast = 65,
  Option = 66,
  Explicit = 67,
  Declare = 68,
  Sub = 69,
  Function = 70,
  ByVal = 71,
  ByRef = 72,
  StdCall = 73,
  Cdecl = 74,
  Pascal = 75,
  Overload = 76,
  Alias = 77,
  Export = 78,
  Naked = 79,
  Byte = 80,  // first of the built-in type keywords (80 to 93)
  UByte = 81,
  Short = 82,
  UShort = 83,
  Integer = 84,
  UInteger = 85,
  LongInt = 86,
  ULongInt = 87,
  Single = 88,
  Double = 89,
  String = 90,
  ZString = 91,
  WString = 92,
  Any = 93,  // last of the built-in type keywords
  Const = 94,
  Pointer = 95,
  Ptr = 96,
  Unsigned = 98,
  Extern = 99,
  Common = 100,
  Shared = 101,
  Static = 102,
  Scope = 103,
  ReDim = 104,
  Var = 105,
  Preserve = 106,
  Erase = 107,
  Class = 108,
  Private = 109,
  Protected = 110,
  Public = 111,
  Extends = 112,
  Object = 113,
  Virtural = 114,  // spelt so, letter for letter; "virtual" is an ordinary identifier
  Abstract = 115,
  Constructor = 116,
  Destructor = 117,
  Property = 118,
  Operator = 119,
  This = 120,
  Base = 121,
  Include = 123,
  LibPath = 124,
  Once = 125,
  ElseIf = 126,
  EndIf = 127,
  IfDef = 128,
  IfNDef = 129,
  Define = 130,
  Macro = 131,
  EndMacro = 132,
  Lib = 133,
  Namespace = 134,
  Using = 135,
  EndOfLine = 136,
  Identifier = 137,
  StringLiteral = 138,
  Number = 139,
};

// The text of a token of 16 MiB or more: such a token's `bytes` point to one of these, kept
// in the list's buffer.
struct LongText {
  const char* data;
  size_t size;
};

// One token, stored by value in the list: 16 bytes (12 on 32-bit systems), so that the list of
// a large text, which holds about one token per four or five bytes of it, stays small.
struct Token {
  static constexpr uint32_t kLongText = 0xFFFFFF;  // `size` of a token whose text is a LongText

  // The sentinel's form: kind 0, empty text, line 0.
  constexpr Token() = default;
  // REQUIRES: text shorter than kLongText bytes (longer ones come from tokenize only).
  constexpr Token(TokenKind kind, int32_t line, std::string_view text)
      : bytes(text.data()),
        kind(kind),
        size{static_cast<uint8_t>(text.size()), static_cast<uint8_t>(text.size() >> 8),
             static_cast<uint8_t>(text.size() >> 16)},
        line(line) {}
  // A token whose text is too long for `size`.
  static Token withLongText(TokenKind kind, int32_t line, const LongText* text) {
    Token token;
    token.bytes = reinterpret_cast<const char*>(text);
    token.kind = kind;
    token.size[0] = token.size[1] = token.size[2] = 0xFF;
    token.line = line;
    return token;
  }

  // As written; string literals without their quotes; "\n" for EndOfLine.
  std::string_view text() const {
    uint32_t n =
        size[0] | static_cast<uint32_t>(size[1]) << 8 | static_cast<uint32_t>(size[2]) << 16;
    if (n != kLongText) return std::string_view(bytes, n);
    const LongText* longText = reinterpret_cast<const LongText*>(bytes);
    return std::string_view(longText->data, longText->size);
  }

  const char* bytes = "";
  TokenKind kind = TokenKind::Equals;  // see TokenKind
  uint8_t size[3] = {};                // length of the text, low byte first, or kLongText
  int32_t line = 0;                    // 1-based line that was current when the token was emitted
};
static_assert(sizeof(Token) == sizeof(void*) + 8, "a token is a pointer and eight bytes");

// The token list of one document. Owns the token array and the one buffer of token texts; both
// are replaced by every tokenize. Copying is deleted: tokens point into the list's own buffer.
struct TokenList {
  TokenList() = default;
  ~TokenList();
  TokenList(const TokenList&) = delete;
  TokenList& operator=(const TokenList&) = delete;

  Token* tokens = nullptr;  // count tokens, index base 0
  int32_t count = 0;
  char* texts = nullptr;  // every token text: a copy of the text, then the words copied apart
  // The room of both blocks. They are kept from one tokenize to the next and grow when a text
  // needs more, so that a rebuild reuses the memory of the one before.
  size_t tokenCapacity = 0;  // in tokens
  size_t textsCapacity = 0;  // in bytes
};

// Empties the list, scans the whole text and fills the list. Returns the first token, or null
// when no token was produced (empty text, spaces only, or everything hidden by an open comment).
// Never fails. Texts longer than 2 GiB - 16 bytes (on 32-bit systems, than a 16th of the
// address space) are read up to that length. When memory runs out, fewer tokens or none come.
const Token* tokenize(TokenList& list, std::string_view text);

// The number of tokens in the list (0 when empty).
int32_t tokenCount(const TokenList& list);

// The code of a word in the word table, compared without regard to the case of A to Z, or -1.
int32_t classifyWord(std::string_view word);
