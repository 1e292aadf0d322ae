// The declarations of a tree as names to look up: what a tags file lists and what a workspace
// symbol search matches. A member is named by its own name with its type as scope, wherever it
// is written: `declare function area` inside type Shape and `function Shape.area` outside both
// give the name "area" in scope "Shape" (qualified by the namespaces around the type).
#ifndef OUTLINE_SYMBOLS_SYMBOL_ENTRIES_H
#define OUTLINE_SYMBOLS_SYMBOL_ENTRIES_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "outline_node.h"
#include "symbol_kinds.h"

namespace outline {

// The longest scope text an entry carries, in bytes. A deeper scope keeps its innermost names,
// after the mark kScopeCut: "...Inner.Innermost". So a tags line's scope field, and the memory
// of a tree nested thousands deep, stay within bounds.
inline constexpr std::size_t kLongestScope = 1024;
inline constexpr std::string_view kScopeCut = "...";

struct SymbolEntry {
  std::string name;   // the name editors look up
  std::string scope;  // qualified name of the enclosing declaration, "A.B" (see kLongestScope)
  const SymbolKindInfo* kind = nullptr;       // never null
  const SymbolKindInfo* scopeKind = nullptr;  // null when scope is empty
  std::int32_t line = 0;                      // 1-based
  std::int32_t end = 0;                       // the closing line of a block; = line for a leaf
  std::string signature;                      // parameter text of procedures and macros
  std::string typeName;                       // type of a variable, result of a function...
  std::string access;                         // "public", "private", "protected" or ""
  std::string inherits;                       // base of a type or class
  bool prototype = false;                     // a procedure (or pointer) without a body
  bool fileLocal = false;  // only its own file sees it: a private procedure, a dim without shared
};

// Appends an entry per declaration that is looked up by name (the rows of symbolKinds() marked
// tagged), in tree order. Parameters, includes, using, scope and with blocks give none; the
// declarations inside scope and with blocks keep the scope around the block.
void collectSymbols(const OutlineNode* root, std::vector<SymbolEntry>& out);

// Calls visit with each entry that collectSymbols appends, in the same order, without keeping
// them: the one entry passed is filled again for the next declaration.
void forEachSymbol(const OutlineNode* root, const std::function<void(const SymbolEntry&)>& visit);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_SYMBOL_ENTRIES_H
