// Go to definition, as the language server answers it: the name under a position, and the
// declarations of that name that the position can see. FreeBASIC names ignore ASCII case. A
// name is looked up in the document's scopes from the innermost out (a procedure's locals and
// parameters, the members of its type, the namespace, the file) and the first scope that
// declares it gives every declaration of it there; a member written after `obj.` is looked up
// in obj's declared type. When the document does not declare the name, the other documents'
// symbols are asked (answersElsewhere). Pure functions of a tree and a text.
#ifndef OUTLINE_SYMBOLS_SYMBOL_LOOKUP_H
#define OUTLINE_SYMBOLS_SYMBOL_LOOKUP_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document_symbols.h"
#include "outline_node.h"
#include "symbol_entries.h"

namespace outline {

// The name at a position and what it is written after.
struct NameAt {
  std::string name;       // as looked up: without a type suffix ("title$" is "title")
  bool member = false;    // written after "." or "->"
  std::string qualifier;  // the word before the dot; "" for ".x" in a with block
  std::int32_t line = 0;  // 1-based
};

// The name under (or just before) a 0-based position whose character counts UTF-16 units;
// nullopt when no name is there (a blank, a string, a number, a comment).
std::optional<NameAt> nameAt(const LineIndex& lines, Position position);

struct DocumentLookup {
  std::vector<const OutlineNode*> found;  // the declarations, bodies first, then tree order
  std::string ownerType;                  // for a member: the type it was looked up in, when known
  std::string methodOwner;                // the type of the method around the position, if any
};

// The declarations of the name in the scopes of the document that the position sees.
DocumentLookup lookupInDocument(const OutlineNode* root, const NameAt& at);

// Whether a symbol of another document answers a lookup that the document left unanswered:
// the same name (ignoring case), seen from other files (no local, nothing file-local), and for
// a member a member (of the owner type when known); for a plain name no member, but for the
// members of the type whose method the position is in.
bool answersElsewhere(const SymbolEntry& entry, const NameAt& at, const DocumentLookup& lookup);

// Whether a node is a procedure or operator declared without a body (a prototype).
bool isPrototype(const OutlineNode* node);

// The name a node is looked up by: a variable's bare name, a method's name after its owner's
// dot, a constructor's or destructor's type name.
std::string_view lookupNameOf(const OutlineNode* node);

// The node declared on a 1-based line whose lookup name is `name` (ignoring case), or null.
const OutlineNode* declarationAt(const OutlineNode* root, std::int32_t line, std::string_view name);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_SYMBOL_LOOKUP_H
