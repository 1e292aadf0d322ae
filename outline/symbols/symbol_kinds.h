// The symbol vocabulary shared by the tags file and the language server: for every kind of
// declaration node, its tags kind (letter, long name, description) and its LSP SymbolKind:
// the symbols' columns beside the model's node-kind table (node_kinds.h).
#ifndef OUTLINE_SYMBOLS_SYMBOL_KINDS_H
#define OUTLINE_SYMBOLS_SYMBOL_KINDS_H

#include <cstdint>
#include <span>
#include <string_view>

#include "node_kinds.h"

namespace outline {

// The version the tags header and the language server give for fboutline.
constexpr std::string_view kSymbolsVersion = "1.0";

struct SymbolKindInfo {
  NodeKind kind;
  char letter;                   // tags kind letter, unique among the rows
  std::string_view name;         // tags kind name; also the key of a scope field
  std::string_view description;  // for the tags header
  int lspKind;                   // LSP SymbolKind
  bool tagged;  // whether the node is a name one looks up (a tag, a workspace symbol)
};

// Every row keyed by a node kind, in the order the tags header lists them; the constants'
// row (constantKind) comes after them.
std::span<const SymbolKindInfo> symbolKinds();

// The row of constants: variables whose node carries NodeMark::Constant.
const SymbolKindInfo& constantKind();

// The row of a node kind as stored, or null for a kind the table does not know (the roots).
const SymbolKindInfo* symbolKindOf(NodeKind kind);

struct OutlineNode;
// The row of a node: constantKind() for a constant, else symbolKindOf(node->kind).
const SymbolKindInfo* symbolKindOfNode(const OutlineNode* node);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_SYMBOL_KINDS_H
