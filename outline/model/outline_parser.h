// The declaration parser: reads the token list once, front to back, and builds the declaration
// tree. It is not a grammar: it recognises the statements that declare something, reads just
// enough of each to fill one node, and steps over everything else. It never reports an error.
#ifndef OUTLINE_MODEL_OUTLINE_PARSER_H
#define OUTLINE_MODEL_OUTLINE_PARSER_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "outline_node.h"
#include "token.h"

namespace outline {

// The parameter text of a header, built from many short pieces (names, "as", types, ","): the
// pieces are copied in place, without the calls std::string makes for each. The room is kept
// from one header to the next.
class ParamText {
 public:
  operator std::string_view() const { return std::string_view(room_.data(), size_); }
  std::size_t size() const { return size_; }
  char back() const { return room_[size_ - 1]; }
  void pop_back() { size_--; }
  void clear() { size_ = 0; }
  // REQUIRES: size <= size().
  void resize(std::size_t size) { size_ = size; }
  ParamText& operator+=(char c) {
    if (size_ == room_.size()) grow(1);
    room_[size_++] = c;
    return *this;
  }
  ParamText& operator+=(std::string_view piece) {
    if (room_.size() - size_ < piece.size()) grow(piece.size());
    if (!piece.empty()) std::memcpy(room_.data() + size_, piece.data(), piece.size());
    size_ += piece.size();
    return *this;
  }

 private:
  void grow(std::size_t more);  // room for `more` bytes after the text
  std::string room_;            // its first size_ bytes are the text
  std::size_t size_ = 0;
};

struct OutlineParser {
  OutlineNode* current = nullptr;            // the open block that receives new nodes
  OutlineNode* body = nullptr;               // the open procedure body, if any (they never nest)
  std::int32_t openMacros = 0;               // #macro blocks open around the current node
  const Token* tokens = nullptr;             // first token of the installed list; not owned
  std::int32_t count = 0;                    // number of installed tokens
  std::int32_t position = 0;                 // index of the current token
  Token sentinel{TokenKind::Equals, 0, ""};  // read beyond either end of the list
  std::string condition;        // branch of the last #ifdef/#ifndef/#else; kept across parses
  std::int32_t paramDepth = 0;  // nesting of parameter lists being read (bounded, see readParams)
  std::string typeRoom;         // the last type readAsType had to build (see there)
  ParamText headerParams;       // the parameter text of the header being read (see procedures.cpp)
  // When the tokens come from setText: the list that makes them, a window at a time. `tokens`
  // is then the window, of which the first `made` are filled: the `count` the parser reads and,
  // while more are to come, a continuation mark the scanner may take back. The position stays
  // at least two tokens before `count` until the last tokens are in (see readMoreTokens).
  TokenList* source = nullptr;
  std::unique_ptr<Token[], TokenList::Free> window;
  std::int32_t windowSize = 0;  // the room in the window
  std::int32_t made = 0;
  std::int32_t refillAt = INT32_MAX;  // the position from which advance reads on
};

// Installs a token list and resets the position to 0.
void setTokens(OutlineParser& parser, const Token* first, std::int32_t count);

// Installs the tokens of `text`, made through `list` a window at a time while the parser reads
// them (the list keeps the copy of the text the token texts point into), and resets the
// position to 0. The tokens and the tree are the same as with tokenize and setTokens; only the
// few tokens around the position are held.
void setText(OutlineParser& parser, TokenList& list, std::string_view text);

// setText for a text the caller gives up: the list takes `bytes` over instead of copying them
// (see startTokensTaking, which also tells what `bytes` holds afterwards). Returns false where
// tokensLostForMemory would be true after setText.
bool setTextTaking(OutlineParser& parser, TokenList& list, std::string& bytes);

// Whether setText left out the tokens of a text that has some because memory ran out (no room
// for the text's copy or the token window): the tree parse would build is then empty, not the
// text's. Only a text of spaces (after a byte-order mark, if any) has no tokens of its own.
bool tokensLostForMemory(const OutlineParser& parser, const TokenList& list, std::string_view text);

// What the tools say of a text whose tree did not fit in the memory left.
inline constexpr char kNoMemoryForTree[] = "there is not enough memory to read its declarations";

// advance's slow path: moves the tokens still in reach to the window's front and makes more.
void readMoreTokens(OutlineParser& parser);

// Builds a new tree from the installed tokens and returns its root; the caller owns it. The
// document name gives the root's name (backslashes turned into "/") and kind (by extension).
OutlineNode* parse(OutlineParser& parser, std::string_view documentName);

// Whether a token index is in the list: one unsigned compare, as the count is never negative.
inline bool inList(const OutlineParser& parser, std::int32_t index) {
  return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(parser.count);
}
// Cursor. Every read beyond the list yields the sentinel (kind 0, empty text, line 0). The
// tokens come as copies: a window's tokens move when it is refilled. (Inline: the parser reads
// every token through them.)
inline Token currentToken(const OutlineParser& parser) {
  return inList(parser, parser.position) ? parser.tokens[parser.position] : parser.sentinel;
}
inline Token previousToken(const OutlineParser& parser) {
  return inList(parser, parser.position - 1) ? parser.tokens[parser.position - 1] : parser.sentinel;
}
inline Token nextToken(const OutlineParser& parser) {
  return inList(parser, parser.position + 1) ? parser.tokens[parser.position + 1] : parser.sentinel;
}
inline Token tokenAfterNext(const OutlineParser& parser) {
  return inList(parser, parser.position + 2) ? parser.tokens[parser.position + 2] : parser.sentinel;
}
// Moves on by one unless the position equals the count.
inline void advance(OutlineParser& parser) {
  if (parser.position < parser.count) parser.position++;
  if (parser.position >= parser.refillAt) readMoreTokens(parser);
}

// Procedure and operator headers. `declarationMode` makes the node a closed leaf; `prot` is
// stored in the node. Each returns whether it read a header; callers may ignore the result.
bool readProcedure(OutlineParser& parser, bool declarationMode, std::string_view prot);
bool readOperator(OutlineParser& parser, bool declarationMode, std::string_view prot);
// REQUIRES: current token `declare`. Reads the declaration that follows its prefixes (static,
// const, abstract, virtual...) as a leaf with `prot`: a declaration never opens a body, whatever
// follows its header on the line, and its tail is the header's last line.
void readDeclaration(OutlineParser& parser, std::string_view prot);
// REQUIRES: current token "(". Appends the parameter text to `text`; in definition mode also
// adds one parameter node per parameter to the current node.
void readParams(OutlineParser& parser, bool declarationMode, ParamText& text);
// Called just after `as`: makes a procedure-pointer node named `name` when a sub or function
// type follows, and returns whether it did.
bool readProcedurePointer(OutlineParser& parser, std::string_view name, std::int32_t line);
// The same signature without a node: its kind (function or sub) and its type text. With
// `namesFollow` (dim as TYPE a, b) the names after it are not looked at.
bool readPointerSignature(OutlineParser& parser, NodeKind& kind, std::string& type,
                          bool namesFollow);

// Types, classes, unions and enumerations.
bool readTypeHead(OutlineParser& parser, bool classMode);
void readTypeBody(OutlineParser& parser, NodeKind blockKind);
bool readEnum(OutlineParser& parser);
void readEnumMembers(OutlineParser& parser);

// Variable statements: dim, redim, static, common, const; and var.
bool readDim(OutlineParser& parser);
bool readVar(OutlineParser& parser);
// Either of them with the NodeMark bits of the statement's words on the nodes it added.
bool readMarkedVariables(OutlineParser& parser, bool (*reader)(OutlineParser&));

// Preprocessor lines. REQUIRES: current token "#".
void readDirective(OutlineParser& parser);

// Shared reading rules.
// The type after "as": [const] TYPE [* LENGTH] [ptr...], with "*" for each ptr, and the cursor
// after it; "" when no type name stands there (the cursor then stays on what does). `skipConst`
// steps over a leading const first; `stringLength` over the "* LENGTH" of a string type. The
// view is of the token's text or of the word table, or else of the parser's typeRoom, which the
// next call overwrites.
std::string_view readAsType(OutlineParser& parser, bool skipConst, bool stringLength);
std::string readBounds(OutlineParser& parser);  // "(0 to 9,1 to 3)", "()" or ""
void skipInitialiser(OutlineParser& parser);    // after "=": up to "," or end of statement

}  // namespace outline

#endif  // OUTLINE_MODEL_OUTLINE_PARSER_H
