// The outline's tokens: the kinds of the word table, one Token per token read from a FreeBASIC
// text, and the TokenList that owns them. Token texts point into one buffer owned by the list and
// stay valid until the next tokenize on the same list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// One token, stored by value in the list.
struct Token {
  // The sentinel's form: kind 0, empty text, line 0.
  constexpr Token() = default;
  constexpr Token(TokenKind kind, int32_t line, std::string_view text)
      : bytes(text.data()), size(text.size()), kind(kind), line(line) {}

  // As written; string literals without their quotes; "\n" for EndOfLine.
  std::string_view text() const { return std::string_view(bytes, size); }

  const char* bytes = "";
  size_t size = 0;
  TokenKind kind = TokenKind::Equals;  // see TokenKind
  int32_t line = 0;                    // 1-based line that was current when the token was emitted
};

// The token list of one document: the tokens, and the copy of the text that their texts point
// into. Copying is deleted: tokens point into the list's own buffer.
struct TokenList {
  struct Free {
    void operator()(void* block) const { std::free(block); }
  };
  TokenList() = default;
  TokenList(const TokenList&) = delete;
  TokenList& operator=(const TokenList&) = delete;

  // Room for `capacity` tokens, of which `count` are filled. The room is kept from one tokenize
  // to the next, so that a rebuild reuses it.
  std::unique_ptr<Token[], Free> tokens;
  size_t capacity = 0;
  int32_t count = 0;
  std::unique_ptr<char[], Free> texts;  // the text as read; most token texts point into it
  std::unique_ptr<char[]> copies;       // words copied together, when a text has any
};

// Empties the list, scans the whole text and fills the list. Returns the first token, or null
// when no token was produced (empty text, spaces only, or everything hidden by an open comment).
// Never fails. Texts longer than 2 GiB - 16 bytes are read up to that length. When memory runs
// out, no token comes.
const Token* tokenize(TokenList& list, std::string_view text);

// The number of tokens in the list (0 when empty).
int32_t tokenCount(const TokenList& list);

// The code of a word in the word table, compared without regard to the case of A to Z, or -1.
int32_t classifyWord(std::string_view word);
