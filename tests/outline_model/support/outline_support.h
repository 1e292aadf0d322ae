// Test support for the outline model: compact renderings of token lists and trees that the
// table tests compare against, a one-call outline of a text, and the tree and token invariants
// shared by the tests and the fuzz target.
#pragma once

#include <string>
#include <string_view>

#include "outline_parser.h"

namespace outline {

// Tokens as "LABEL'text'@line" joined by spaces. LABEL is the code for word-table kinds, else
// I (identifier), N (number), S (string literal); an end of line is "EOL@line". In texts a line
// feed shows as \n, a carriage return as \r and a zero byte as \0.
std::string renderTokens(const Token* tokens, int32_t count);
std::string renderTokens(std::string_view text);  // tokenizes first

// The sons of a node, one a line, two spaces of indent per level below it:
//   0x80 Vec b=Object @2-5
//     0x1 x p=private t=single @3
// Empty prot, type and base are left out; the tail is shown only when it differs from the line;
// an empty name shows as "".
std::string renderSons(const OutlineNode* node);

// Tokenizes and parses `text` as the document `name` with `parser` (whose condition text carries
// over between calls, as in the plug-in). Returns the root; the caller destroys it.
OutlineNode* outlineText(OutlineParser& parser, std::string_view text,
                         std::string_view name = "test.bas");

// Checks the token list against what the parser relies on, and the tree against its own rules
// (parents and sons agree, tails, lines within the text). Returns "" or the first fault found.
std::string checkTokens(const Token* tokens, int32_t count, std::string_view text);
std::string checkTree(const OutlineNode* root, std::string_view text);

}  // namespace outline
