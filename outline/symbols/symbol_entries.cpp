// symbol_entries.cpp: the names and scopes of the declarations of a tree, with members named
// in their type's scope wherever they are written.
#include "symbol_entries.h"

#include <unordered_map>

#include "text_rules.h"

namespace outline {

namespace {

bool isCompound(NodeKind kind) {
  return nodeKindRow(kind).compound;
}

bool isProcedure(NodeKind kind) {
  return nodeKindRow(kind).procedure;
}

bool equalsWord(std::string_view text, std::string_view lowerWord) {
  return textrules::asciiLowered(text) == lowerWord;
}

std::string joined(std::string_view scope, std::string_view name) {
  if (scope.empty()) return std::string(name);
  std::string out(scope);
  out += '.';
  out += name;
  return out;
}

// The compounds of a tree (namespaces, types, classes, unions, enumerations) by lower-cased
// qualified name: how an owner written before a dot is found.
struct Compound {
  std::string spelled;
  const SymbolKindInfo* kind;
};
using CompoundMap = std::unordered_map<std::string, Compound>;

struct Where {
  std::string scope;
  const SymbolKindInfo* kind;
};

// The scope of a name written as `owner.member` (or a constructor named by its type) inside
// `enclosing`: the innermost compound of that name seen from there, else the owner as written
// qualified by the enclosing scope, taken for a type.
Where resolveOwner(const CompoundMap& compounds, std::string_view enclosing,
                   std::string_view owner) {
  std::string_view prefix = enclosing;
  for (;;) {
    auto found = compounds.find(textrules::asciiLowered(joined(prefix, owner)));
    if (found != compounds.end()) return {found->second.spelled, found->second.kind};
    if (prefix.empty()) break;
    std::size_t dot = prefix.rfind('.');
    prefix = dot == std::string_view::npos ? std::string_view() : prefix.substr(0, dot);
  }
  return {joined(enclosing, owner), symbolKindOf(NodeKind::Type)};
}

struct Frame {
  const OutlineNode* node;
  std::int32_t nextSon;
  std::string scope;  // what the sons are scoped by
  const SymbolKindInfo* scopeKind;
};

// Walks the tree without recursion and calls visit(entry, node) for every tagged node, with
// the entry's name and scope filled; `compounds` resolves owners written before a dot.
template <typename Visit>
void walkNames(const OutlineNode* root, const CompoundMap& compounds, Visit visit) {
  if (root == nullptr) return;
  std::vector<Frame> stack;
  stack.push_back({root, 0, "", nullptr});
  SymbolEntry entry;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.nextSon >= top.node->sonCount) {
      stack.pop_back();
      continue;
    }
    const OutlineNode* node = top.node->sons[static_cast<std::size_t>(top.nextSon++)];
    const SymbolKindInfo* info = symbolKindOfNode(node);
    if (info == nullptr) continue;
    // Scope and with blocks, and types and unions without a name, are transparent: what they
    // hold keeps the nearest named scope around them ("union Packed: type: lowPart").
    bool anonymous = node->name().empty() && isCompound(node->kind);
    if (!info->tagged || anonymous) {
      if (anonymous || node->kind == NodeKind::Scope || node->kind == NodeKind::With)
        stack.push_back({node, 0, top.scope, top.scopeKind});
      continue;
    }
    std::string_view name = node->name();
    entry.scope = top.scope;
    entry.scopeKind = top.scopeKind;
    const OutlineNode* parent = node->parent;
    bool inCompound =
        parent != nullptr && (parent->kind == NodeKind::Type || parent->kind == NodeKind::Class ||
                              parent->kind == NodeKind::Union);
    if (node->kind == NodeKind::Constructor || node->kind == NodeKind::Destructor) {
      if (inCompound && (equalsWord(name, "constructor") || equalsWord(name, "destructor"))) {
        // Declared inside its type: named by the type, in the type's scope.
        name = parent->name();
      } else {
        // Defined outside: the name is the type's, perhaps qualified by namespaces.
        Where owner = resolveOwner(compounds, top.scope, name);
        entry.scope = owner.scope;
        entry.scopeKind = owner.kind;
        std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos) name = name.substr(dot + 1);
      }
    } else if (isProcedure(node->kind)) {
      std::size_t dot = name.find('.');
      if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size()) {
        Where owner = resolveOwner(compounds, top.scope, name.substr(0, dot));
        entry.scope = owner.scope;
        entry.scopeKind = owner.kind;
        name = name.substr(dot + 1);
      }
    } else {
      name = bareName(name);
    }
    if (entry.scope.empty()) entry.scopeKind = nullptr;
    if (name.empty()) continue;
    entry.name.assign(name);
    entry.kind = info;
    visit(entry, node);
    if (nodeKindRow(node->kind).opensScope && node->sonCount > 0)
      stack.push_back({node, 0, joined(entry.scope, entry.name), info});
  }
}

// Whether only the node's own file can see it: a private procedure outside any type, and a
// variable of the module level (outside procedures and types) declared without shared,
// common or const.
bool seenByItsFileOnly(const OutlineNode* node) {
  const OutlineNode* parent = node->parent;
  while (parent != nullptr && (parent->kind == NodeKind::Namespace ||
                               parent->kind == NodeKind::Scope || parent->kind == NodeKind::With))
    parent = parent->parent;
  bool moduleLevel = parent != nullptr && parent->parent == nullptr;
  if (!moduleLevel) return false;
  if (isProcedure(node->kind))
    return node->prot() == "private" && node->name().find('.') == std::string_view::npos;
  constexpr std::uint8_t seenElsewhere = NodeMark::Shared | NodeMark::Common | NodeMark::Constant;
  return node->kind == NodeKind::Variable && (node->marks & seenElsewhere) == 0;
}

}  // namespace

std::string_view bareName(std::string_view name) {
  std::size_t bounds = name.find('(');
  if (bounds != std::string_view::npos) name = name.substr(0, bounds);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
    name.remove_suffix(1);
  if (name.size() > 1 && std::string_view("%&!#$").find(name.back()) != std::string_view::npos)
    name.remove_suffix(1);
  return name;
}

void collectSymbols(const OutlineNode* root, std::vector<SymbolEntry>& out) {
  CompoundMap compounds;
  walkNames(root, compounds, [&](const SymbolEntry& entry, const OutlineNode* node) {
    if (isCompound(node->kind))
      compounds.try_emplace(textrules::asciiLowered(joined(entry.scope, entry.name)),
                            Compound{joined(entry.scope, entry.name), entry.kind});
  });
  walkNames(root, compounds, [&](const SymbolEntry& named, const OutlineNode* node) {
    SymbolEntry& entry = out.emplace_back(named);
    entry.line = node->line;
    entry.end = node->tail >= node->line ? node->tail : node->line;
    SignatureParts parts = splitSignature(node->kind, node->type());
    entry.signature.assign(parts.parameters);
    entry.typeName.assign(parts.type);
    std::string_view prot = node->prot();
    if (prot == "public" || prot == "private" || prot == "protected") entry.access.assign(prot);
    if (node->kind == NodeKind::Type || node->kind == NodeKind::Class)
      entry.inherits.assign(node->base());
    entry.prototype = isProcedure(node->kind) && node->sonCount == 0 && node->tail <= node->line;
    entry.fileLocal = seenByItsFileOnly(node);
  });
}

}  // namespace outline
