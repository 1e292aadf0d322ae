// Parsing a source text in a test, with the tree released at the end of the scope.
#pragma once

#include <memory>
#include <string_view>

#include "outline_node.h"
#include "outline_parser.h"
#include "token.h"

namespace outline {

struct TreeDeleter {
  void operator()(OutlineNode* root) const { destroyTree(root); }
};
using TreeHolder = std::unique_ptr<OutlineNode, TreeDeleter>;

inline TreeHolder parseSource(std::string_view text, std::string_view name = "test.bas") {
  static TokenList tokens;
  OutlineParser parser;
  const Token* first = tokenize(tokens, text);
  setTokens(parser, first, first ? tokenCount(tokens) : 0);
  return TreeHolder(parse(parser, name));
}

}  // namespace outline
