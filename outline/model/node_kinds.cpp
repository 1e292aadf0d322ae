// node_kinds.cpp: the node-kind table and the signature split it gives.
#include "node_kinds.h"

#include <iterator>

namespace outline {

namespace {

using K = NodeKind;
using S = SignatureSplit;

// clang-format off
constexpr NodeKindRow kRows[] = {
  // kind              scope  procedure compound split
  {K::Function,        true,  true,     false,   S::AtParen},
  {K::Property,        true,  true,     false,   S::AtParen},
  {K::Operator,        true,  true,     false,   S::AtParen},
  {K::DefineWithParams,false, false,    false,   S::AtParen},
  {K::Sub,             true,  true,     false,   S::AllParameters},
  {K::Constructor,     true,  true,     false,   S::AllParameters},
  {K::Destructor,      true,  true,     false,   S::AllParameters},
  {K::Macro,           true,  false,    false,   S::AllParameters},
  {K::Variable,        false, false,    false,   S::AllType},
  {K::TypeAlias,       false, false,    false,   S::AllType},
  {K::DefineValue,     false, false,    false,   S::AllType},
  {K::Namespace,       true,  false,    true,    S::None},
  {K::Type,            true,  false,    true,    S::None},
  {K::Class,           true,  false,    true,    S::None},
  {K::Union,           true,  false,    true,    S::None},
  {K::Enum,            true,  false,    true,    S::None},
  {K::EnumMember,      false, false,    false,   S::None},
  {K::Parameter,       false, false,    false,   S::None},
  {K::Include,         false, false,    false,   S::None},
  {K::Using,           false, false,    false,   S::None},
  {K::Scope,           false, false,    false,   S::None},
  {K::With,            false, false,    false,   S::None},
  {K::None,            false, false,    false,   S::None},  // any other kind
};
// clang-format on

}  // namespace

// Scans the table for an exact match, not a bit test: DefineValue (0x80001) never matches Variable
// (0x1). The reference points into the constant table, so it stays valid.
const NodeKindRow& nodeKindRow(NodeKind kind) {
  for (const NodeKindRow& row : kRows)
    if (row.kind == kind) return row;
  // The K::None row has to stay last, since it doubles as the answer for kinds without a row.
  return kRows[std::size(kRows) - 1];
}

// Both parts are views into `type` and live only as long as its text. For a Function, "integer(a
// as long)" gives type "integer" and parameters "(a as long)".
SignatureParts splitSignature(NodeKind kind, std::string_view type) {
  switch (nodeKindRow(kind).split) {
    case S::AtParen: {
      const std::size_t open = type.find('(');
      if (open == std::string_view::npos) return {{}, type};
      return {type.substr(open), type.substr(0, open)};
    }
    case S::AllParameters:
      return {type, {}};
    case S::AllType:
      return {{}, type};
    case S::None:
      break;
  }
  return {};
}

// All three results are views into `storedName`; nothing is copied.
LookupName lookupName(NodeKind kind, std::string_view storedName) {
  LookupName out;
  std::string_view word = storedName;
  // Returns before the dot search, which would split a file name such as "a.bi" into owner "a" and
  // word "bi".
  if (kind == K::Include) {
    out.word = out.name = word;
    return out;
  }
  std::size_t dot = std::string_view::npos;
  if (kind == K::Operator) {
    dot = word.find('.');
  } else {
    // Bounds go first, so that a dot inside them is not taken for the owner's: "buf(N.max)"
    // becomes "buf".
    const std::size_t bounds = word.find('(');
    if (bounds != std::string_view::npos) word = word.substr(0, bounds);
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t'))
      word.remove_suffix(1);
    dot = word.rfind('.');
  }
  // The npos test must stay: npos + 1 wraps to 0 and would pass the last check. A leading or
  // trailing dot splits nothing, so neither owner nor word is cut to empty.
  if (dot != std::string_view::npos && dot > 0 && dot + 1 < word.size()) {
    out.owner = word.substr(0, dot);
    word = word.substr(dot + 1);
  }
  out.word = out.name = word;
  // At most one suffix character goes, and only from `name`: "count%" keeps word "count%" and gets
  // name "count". A one-character name stays whole.
  if (!nodeKindRow(kind).procedure && out.name.size() > 1 &&
      std::string_view("%&!#$").find(out.name.back()) != std::string_view::npos)
    out.name.remove_suffix(1);
  return out;
}

}  // namespace outline
