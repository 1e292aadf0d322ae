// node_kinds.h: the kinds of declaration nodes and what every user of the tree asks of a kind,
// in one table (node_kinds.cpp): whether it holds a scope of names, is a procedure or a
// compound, and how its type text splits into parameters and a type. The panel and the symbols
// code keep their own columns (images and titles; tags letters and LSP kinds) keyed by NodeKind.
#ifndef OUTLINE_MODEL_NODE_KINDS_H
#define OUTLINE_MODEL_NODE_KINDS_H

#include <cstdint>
#include <string_view>

namespace outline {

// One bit per construct; #define nodes carry DefineFlag besides 0x1 or 0x2. The value is what
// the text and JSON forms print.
enum class NodeKind : std::uint32_t {
  None = 0,
  Variable = 0x1,  // variable, constant, or field of a type, class or union
  Function = 0x2,  // also a function-pointer variable, field, parameter, alias
  Sub = 0x4,       // also a sub-pointer variable, field, parameter, alias
  Property = 0x8,
  Constructor = 0x10,
  Destructor = 0x20,
  Parameter = 0x40,  // of a procedure definition or of a #macro
  Type = 0x80,
  Enum = 0x100,
  Union = 0x200,
  Class = 0x400,
  Include = 0x800,
  EnumMember = 0x1000,
  TypeAlias = 0x2000,
  BasRoot = 0x4000,    // root of a document whose extension is "bas"
  OtherRoot = 0x8000,  // root of any other document
  Namespace = 0x10000,
  Macro = 0x20000,
  Scope = 0x40000,
  DefineFlag = 0x80000,
  DefineValue = 0x80001,
  DefineWithParams = 0x80002,
  Operator = 0x100000,
  With = 0x200000,
  Using = 0x400000,
};

// The bits of a kind, as the tree's text and JSON forms print them.
constexpr std::uint32_t kindBits(NodeKind kind) {
  return static_cast<std::uint32_t>(kind);
}

// How a kind's type text splits into the parameter text and the type text.
enum class SignatureSplit : std::uint8_t {
  None,           // neither
  AtParen,        // the type before the first "(", the parameters from it (all type without one)
  AllParameters,  // all parameters
  AllType,        // all type
};

struct NodeKindRow {
  NodeKind kind;
  bool opensScope;  // the names inside are qualified by this node's name
  bool procedure;   // function, sub, property, constructor, destructor, operator
  bool compound;    // namespace, type, class, union, enumeration: an owner written before a dot
  SignatureSplit split;
};

// The row of a kind; a kind the table does not know (the roots, a mix of bits) has a row of
// its own with every answer false and no split.
const NodeKindRow& nodeKindRow(NodeKind kind);

// The parameter text and the type text of a type text of this kind, as the outline shows them:
// functions, properties, operators and #define with parameters store the result type followed
// by "(parameters)"; subs, constructors, destructors and macros the parameters alone; variables,
// aliases and #define values the type alone.
struct SignatureParts {
  std::string_view parameters;
  std::string_view type;
};
SignatureParts splitSignature(NodeKind kind, std::string_view type);

// The parts of a declaration's stored name that it is found by. `word` is the name as written
// on its line: array bounds and the blanks before them cut off, and an owner written before a
// dot left out, so that `A.B.c` (a member of type B in namespace A) gives owner "A.B" and word
// "c". An operator's owner is the text before its first dot (the operator itself may hold
// dots); an include keeps its whole text; a constructor's or destructor's word is its type's
// name, and its owner the namespaces before it. `name` is what tags, symbols and lookups name
// it: the word, and for the kinds other than procedures without its type suffix (% & ! # $).
struct LookupName {
  std::string_view owner;
  std::string_view word;
  std::string_view name;
};
LookupName lookupName(NodeKind kind, std::string_view storedName);

}  // namespace outline

#endif  // OUTLINE_MODEL_NODE_KINDS_H
