// symbol_kinds.cpp: the table of tags kinds and LSP SymbolKinds, a row per node kind.
#include "symbol_kinds.h"

#include <array>

#include "outline_node.h"

namespace outline {

namespace {

// LSP SymbolKind values.
namespace Lsp {
// The protocol fixes these numbers, so a row's value can go to a client unchanged; the gaps are
// kinds that no row here uses.
constexpr int File = 1, Module = 2, Namespace = 3, Class = 5, Method = 6, Property = 7,
              Constructor = 9, Enum = 10, Function = 12, Variable = 13, Constant = 14, Object = 19,
              EnumMember = 22, Struct = 23, Operator = 25;
}

// The array's length is deduced from the rows, which is why each one spells out SymbolKindInfo.
// Letters differ by case alone in places ('d' define, 'D' destructor), and 'c' is taken by
// kConstant below, so a new row needs a letter unused in both. A false last field keeps a node
// from becoming an entry, though walkNames still goes into scope and with blocks for what they
// hold.
constexpr std::array kKinds{
    SymbolKindInfo{NodeKind::Variable, 'v', "variable", "variables and fields", Lsp::Variable,
                   true},
    SymbolKindInfo{NodeKind::Function, 'f', "function", "functions", Lsp::Function, true},
    SymbolKindInfo{NodeKind::Sub, 's', "sub", "subs", Lsp::Function, true},
    SymbolKindInfo{NodeKind::Property, 'p', "property", "properties", Lsp::Property, true},
    SymbolKindInfo{NodeKind::Constructor, 'r', "constructor", "constructors", Lsp::Constructor,
                   true},
    SymbolKindInfo{NodeKind::Destructor, 'D', "destructor", "destructors", Lsp::Method, true},
    SymbolKindInfo{NodeKind::Operator, 'o', "operator", "operators", Lsp::Operator, true},
    SymbolKindInfo{NodeKind::Type, 't', "type", "types", Lsp::Struct, true},
    SymbolKindInfo{NodeKind::Class, 'C', "class", "classes", Lsp::Class, true},
    SymbolKindInfo{NodeKind::Union, 'u', "union", "unions", Lsp::Struct, true},
    SymbolKindInfo{NodeKind::Enum, 'g', "enum", "enumerations", Lsp::Enum, true},
    SymbolKindInfo{NodeKind::EnumMember, 'e', "enumerator", "enumeration members", Lsp::EnumMember,
                   true},
    SymbolKindInfo{NodeKind::TypeAlias, 'a', "alias", "type aliases", Lsp::Class, true},
    SymbolKindInfo{NodeKind::Namespace, 'n', "namespace", "namespaces", Lsp::Namespace, true},
    SymbolKindInfo{NodeKind::Macro, 'm', "macro", "#macro blocks", Lsp::Function, true},
    SymbolKindInfo{NodeKind::DefineValue, 'd', "define", "#define values", Lsp::Constant, true},
    SymbolKindInfo{NodeKind::DefineWithParams, 'F', "definefunction", "#define with parameters",
                   Lsp::Function, true},
    SymbolKindInfo{NodeKind::Parameter, 'z', "parameter", "parameters", Lsp::Variable, false},
    SymbolKindInfo{NodeKind::Include, 'i', "include", "#include files", Lsp::File, false},
    SymbolKindInfo{NodeKind::Using, 'U', "using", "using statements", Lsp::Module, false},
    SymbolKindInfo{NodeKind::Scope, 'S', "scope", "scope blocks", Lsp::Namespace, false},
    SymbolKindInfo{NodeKind::With, 'w', "with", "with blocks", Lsp::Object, false},
};

// Constants are variables to the tree (with NodeMark::Constant); they have a kind of their own
// here, with Universal Ctags' letter for the constants of Basic.
constexpr SymbolKindInfo kConstant{NodeKind::Variable, 'c',           "constant",
                                   "constants",        Lsp::Constant, true};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const SymbolKindInfo> symbolKinds() {
  return kKinds;
}

// A linear scan where the first match wins, so a second row for the same kind would never be
// returned. The pointer leads into the static table, which lets symbol entries keep it.
const SymbolKindInfo* symbolKindOf(NodeKind kind) {
  for (const SymbolKindInfo& row : kKinds)
    if (row.kind == kind) return &row;
  // walkNames skips a node that gets null here together with everything below it.
  return nullptr;
}

// Its kind field is NodeKind::Variable too, so only the other fields, such as the letter, tell it
// from the variable row.
const SymbolKindInfo& constantKind() {
  return kConstant;
}

const SymbolKindInfo* symbolKindOfNode(const OutlineNode* node) {
  // Tested before the table, which would answer with the variable row: a marked node gives 'c' and
  // LSP 14, an unmarked one 'v' and 13.
  if (node->kind == NodeKind::Variable && (node->marks & NodeMark::Constant) != 0)
    return &kConstant;
  return symbolKindOf(node->kind);
}

}  // namespace outline
