// The outline's tokens: the kinds of the word table, one Token per token read from a FreeBASIC
// text, and the TokenList that owns them. Token texts point into one buffer owned by the list and
// stay valid until the next tokenize on the same list.
#ifndef OUTLINE_MODEL_TOKEN_H
#define OUTLINE_MODEL_TOKEN_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// The word table, in code order: each entry gives a token kind, its code and its spelling in
// lower case. Both TokenKind and the tokenizer's lookup (classifyWord) derive from it. Codes 13,
// 19, 97 and 122 are unused; the tokenizer itself adds the kinds after the table.
#define OUTLINE_WORD_TABLE(X)                                                      \
  X(Equals, 0, "=") /* also the kind of the parser's sentinel */                   \
  X(Plus, 1, "+")                                                                  \
  X(Minus, 2, "-")                                                                 \
  X(Slash, 3, "/")                                                                 \
  X(Star, 4, "*")                                                                  \
  X(Mod, 5, "mod")                                                                 \
  X(Backslash, 6, "\\")                                                            \
  X(Shl, 7, "shl")                                                                 \
  X(Shr, 8, "shr")                                                                 \
  X(Caret, 9, "^")                                                                 \
  X(Greater, 10, ">")                                                              \
  X(Less, 11, "<")                                                                 \
  X(Is, 12, "is")                                                                  \
  X(Dot, 14, ".")                                                                  \
  X(Underscore, 15, "_") /* the line continuation mark */                          \
  X(Bang, 16, "!")                                                                 \
  X(Question, 17, "?")                                                             \
  X(Dollar, 18, "$")                                                               \
  X(Colon, 20, ":")                                                                \
  X(Comma, 21, ",")                                                                \
  X(Hash, 22, "#")                                                                 \
  X(Ampersand, 23, "&")                                                            \
  X(At, 24, "@")                                                                   \
  X(LeftParen, 25, "(")                                                            \
  X(RightParen, 26, ")")                                                           \
  X(LeftBracket, 27, "[")                                                          \
  X(RightBracket, 28, "]")                                                         \
  X(LeftBrace, 29, "{")                                                            \
  X(RightBrace, 30, "}")                                                           \
  X(And, 31, "and")                                                                \
  X(Or, 32, "or")                                                                  \
  X(Xor, 33, "xor")                                                                \
  X(Not, 34, "not")                                                                \
  X(Eqv, 35, "eqv")                                                                \
  X(Imp, 36, "imp")                                                                \
  X(AndAlso, 37, "andalso")                                                        \
  X(OrElse, 38, "orelse")                                                          \
  X(Let, 39, "let")                                                                \
  X(For, 40, "for")                                                                \
  X(To, 41, "to")                                                                  \
  X(Next, 42, "next")                                                              \
  X(Step, 43, "step")                                                              \
  X(Exit, 44, "exit")                                                              \
  X(New, 45, "new")                                                                \
  X(Delete, 46, "delete")                                                          \
  X(Do, 47, "do")                                                                  \
  X(Loop, 48, "loop")                                                              \
  X(While, 49, "while")                                                            \
  X(Wend, 50, "wend")                                                              \
  X(If, 51, "if")                                                                  \
  X(Then, 52, "then")                                                              \
  X(Else, 53, "else")                                                              \
  X(End, 54, "end")                                                                \
  X(Dim, 55, "dim")                                                                \
  X(As, 56, "as")                                                                  \
  X(Enum, 57, "enum")                                                              \
  X(Type, 58, "type")                                                              \
  X(Union, 59, "union")                                                            \
  X(Field, 60, "field")                                                            \
  X(Return, 61, "return")                                                          \
  X(With, 62, "with")                                                              \
  X(Select, 63, "select")                                                          \
  X(Case, 64, "case")                                                              \
  X(Cast, 65, "cast")                                                              \
  X(Option, 66, "option")                                                          \
  X(Explicit, 67, "explicit")                                                      \
  X(Declare, 68, "declare")                                                        \
  X(Sub, 69, "sub")                                                                \
  X(Function, 70, "function")                                                      \
  X(ByVal, 71, "byval")                                                            \
  X(ByRef, 72, "byref")                                                            \
  X(StdCall, 73, "stdcall")                                                        \
  X(Cdecl, 74, "cdecl")                                                            \
  X(Pascal, 75, "pascal")                                                          \
  X(Overload, 76, "overload")                                                      \
  X(Alias, 77, "alias")                                                            \
  X(Export, 78, "export")                                                          \
  X(Naked, 79, "naked")                                                            \
  X(Byte, 80, "byte") /* first of the built-in type keywords (80 to 93) */         \
  X(UByte, 81, "ubyte")                                                            \
  X(Short, 82, "short")                                                            \
  X(UShort, 83, "ushort")                                                          \
  X(Integer, 84, "integer")                                                        \
  X(UInteger, 85, "uinteger")                                                      \
  X(LongInt, 86, "longint")                                                        \
  X(ULongInt, 87, "ulongint")                                                      \
  X(Single, 88, "single")                                                          \
  X(Double, 89, "double")                                                          \
  X(String, 90, "string")                                                          \
  X(ZString, 91, "zstring")                                                        \
  X(WString, 92, "wstring")                                                        \
  X(Any, 93, "any") /* last of the built-in type keywords */                       \
  X(Const, 94, "const")                                                            \
  X(Pointer, 95, "pointer")                                                        \
  X(Ptr, 96, "ptr")                                                                \
  X(Unsigned, 98, "unsigned")                                                      \
  X(Extern, 99, "extern")                                                          \
  X(Common, 100, "common")                                                         \
  X(Shared, 101, "shared")                                                         \
  X(Static, 102, "static")                                                         \
  X(Scope, 103, "scope")                                                           \
  X(ReDim, 104, "redim")                                                           \
  X(Var, 105, "var")                                                               \
  X(Preserve, 106, "preserve")                                                     \
  X(Erase, 107, "erase")                                                           \
  X(Class, 108, "class")                                                           \
  X(Private, 109, "private")                                                       \
  X(Protected, 110, "protected")                                                   \
  X(Public, 111, "public")                                                         \
  X(Extends, 112, "extends")                                                       \
  X(Object, 113, "object")                                                         \
  X(Virtural, 114, "virtural") /* spelt so; "virtual" is an ordinary identifier */ \
  X(Abstract, 115, "abstract")                                                     \
  X(Constructor, 116, "constructor")                                               \
  X(Destructor, 117, "destructor")                                                 \
  X(Property, 118, "property")                                                     \
  X(Operator, 119, "operator")                                                     \
  X(This, 120, "this")                                                             \
  X(Base, 121, "base")                                                             \
  X(Include, 123, "include")                                                       \
  X(LibPath, 124, "libpath")                                                       \
  X(Once, 125, "once")                                                             \
  X(ElseIf, 126, "elseif")                                                         \
  X(EndIf, 127, "endif")                                                           \
  X(IfDef, 128, "ifdef")                                                           \
  X(IfNDef, 129, "ifndef")                                                         \
  X(Define, 130, "define")                                                         \
  X(Macro, 131, "macro")                                                           \
  X(EndMacro, 132, "endmacro")                                                     \
  X(Lib, 133, "lib")                                                               \
  X(Namespace, 134, "namespace")                                                   \
  X(Using, 135, "using")

namespace outline {

// clang-format off
enum class TokenKind : std::uint8_t {
#define OUTLINE_WORD_KIND(kind, code, text) kind = code,
  OUTLINE_WORD_TABLE(OUTLINE_WORD_KIND)
#undef OUTLINE_WORD_KIND
  EndOfLine = 136,
  Identifier = 137,
  StringLiteral = 138,
  Number = 139,
};
// clang-format on

// One token, stored by value in the list.
struct Token {
  // The sentinel's form: kind 0, empty text, line 0.
  constexpr Token() = default;
  constexpr Token(TokenKind kind, std::int32_t line, std::string_view text)
      : bytes(text.data()), size(text.size()), kind(kind), line(line) {}

  // As written; string literals without their quotes; "\n" for EndOfLine.
  std::string_view text() const { return std::string_view(bytes, size); }

  const char* bytes = "";
  std::size_t size = 0;
  TokenKind kind = TokenKind::Equals;  // see TokenKind
  std::int32_t line = 0;               // 1-based line that was current when the token was emitted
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
  std::size_t capacity = 0;
  std::int32_t count = 0;
  // The text as read, and then a line feed and zero bytes; most token texts point into it. Its
  // room is kept for the next text.
  std::string texts;
  std::unique_ptr<char[]> copies;  // words copied together, when a text has any
  // Where the scanner stands in `texts` (up to `length` bytes, where the zero bytes begin)
  // between two scanTokens calls, and where it started.
  std::size_t start = 0;
  std::size_t length = 0;
  std::size_t scanned = 0;
  std::int32_t line = 1;
  char* copyEnd = nullptr;  // the end of what the copied words took in `copies`
};

// Empties the list, scans the whole text and fills the list. Returns the first token, or null
// when no token was produced (empty text, spaces only, or everything hidden by an open comment).
// Never fails. Texts longer than 2 GiB - 16 bytes are read up to that length. When memory runs
// out, no token comes.
const Token* tokenize(TokenList& list, std::string_view text);

// The same tokens a window at a time, for a reader that looks only a few tokens back and ahead.
// startTokens prepares the list for `text` as tokenize does, without making tokens (false: no
// token will come). Each scanTokens call then makes the next tokens from `out` on: it stops at
// the end of the text, or once `out` reached `limit`: [out, limit + kTokensPerScanStep) must be
// room. `first` .. `out` are the tokens made so far, or at least the
// last of them (which may be taken back: a continuation mark before a line end); none of them
// before `first` is read. The list's own tokens (`tokens`, `count`) are not used.
bool startTokens(TokenList& list, std::string_view text);
// The same for a text the caller gives up: the list takes the bytes of `bytes` as they are
// instead of copying them. When it returns true, `bytes` holds the room the list had before (its
// bytes unspecified), for the caller's next text; when false, `bytes` is as it was.
bool startTokensTaking(TokenList& list, std::string& bytes);
Token* scanTokens(TokenList& list, Token* first, Token* out, Token* limit);
// Whether startTokens finds nothing to scan in `text`: it is empty, or has spaces only after a
// UTF-8 byte-order mark, if any.
bool scansNothing(std::string_view text);
inline bool tokensDone(const TokenList& list) {
  return list.scanned >= list.length;
}
constexpr std::int32_t kTokensPerScanStep = 2;

// The number of tokens in the list (0 when empty).
std::int32_t tokenCount(const TokenList& list);

// The code of a word in the word table, compared without regard to the case of A to Z, or -1.
std::int32_t classifyWord(std::string_view word);

// The word table's spelling (lower case) of a kind, or "" for the kinds after the table.
std::string_view wordSpelling(TokenKind kind);

}  // namespace outline

#endif  // OUTLINE_MODEL_TOKEN_H
