// symbol_entries.cpp: the names and scopes of the declarations of a tree, with members named
// in their type's scope wherever they are written.
#include "symbol_entries.h"

#include <algorithm>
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

// A scope text cut to kLongestScope bytes: a longer one keeps its innermost names, from the
// first one that starts in its last bytes, after kScopeCut. Every scope text the walk keeps is
// made here, so that each costs at most that much, however deep the tree.
std::string cutScope(std::string_view text) {
  if (text.size() <= kLongestScope) return std::string(text);
  const std::size_t kept = kLongestScope - kScopeCut.size();
  std::string_view tail = text.substr(text.size() - kept);
  if (text[text.size() - kept - 1] != '.') {
    std::size_t dot = tail.find('.');
    if (dot != std::string_view::npos) tail.remove_prefix(dot + 1);  // else one long name
  }
  std::string out(kScopeCut);
  out += tail;
  return out;
}

// `scope.name` (or `name` in no scope), cut as cutScope cuts. REQUIRES: scope is itself a
// text cut to size, so that the joined text is short.
std::string qualified(std::string_view scope, std::string_view name) {
  std::string out;
  out.reserve(scope.size() + 1 + name.size());
  out += scope;
  if (!scope.empty()) out += '.';
  out += name;
  return out.size() <= kLongestScope ? out : cutScope(out);
}

// Case-insensitive (ASCII) hashing and comparing of scope texts.
struct FoldedHash {
  std::size_t operator()(std::string_view text) const {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text)
      hash = (hash ^ static_cast<unsigned char>(textrules::asciiLower(c))) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
  }
};
struct FoldedEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); i++)
      if (textrules::asciiLower(a[i]) != textrules::asciiLower(b[i])) return false;
    return true;
  }
};

// The compounds of a tree (namespaces, types, classes, unions, enumerations) by qualified name
// as spelled first, found in any case: how an owner written before a dot is found.
using CompoundMap = std::unordered_map<std::string, const SymbolKindInfo*, FoldedHash, FoldedEqual>;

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
    auto found = compounds.find(qualified(prefix, owner));
    if (found != compounds.end()) return {found->first, found->second};
    if (prefix.empty()) break;
    std::size_t dot = prefix.rfind('.');
    prefix = dot == std::string_view::npos ? std::string_view() : prefix.substr(0, dot);
  }
  return {qualified(enclosing, owner), symbolKindOf(NodeKind::Type)};
}

// A block being walked. What its sons are scoped by is the text scopes[start, start + length)
// of the walk's one buffer of scope texts: a son's text is its parent's with ".name" appended,
// so a deep tree's texts take the room of its names once, not once per level.
struct Frame {
  const OutlineNode* node;
  std::int32_t nextSon;
  std::size_t start, length;
  std::size_t mark;  // the buffer's size before this frame's text was added
  const SymbolKindInfo* scopeKind;
  bool moduleLevel;  // the sons are at the module level: only namespaces, scope and with around
};

// Whether the sons of `node`, a block inside `around`, are at the module level.
bool sonsAtModuleLevel(const Frame& around, const OutlineNode* node) {
  return around.moduleLevel && (node->kind == NodeKind::Namespace ||
                                node->kind == NodeKind::Scope || node->kind == NodeKind::With);
}

// Walks the tree without recursion and calls visit(entry, node, moduleLevel) for every tagged
// node, with
// the entry's name and scope filled; `compounds` resolves owners written before a dot.
template <typename Visit>
void walkNames(const OutlineNode* root, const CompoundMap& compounds, Visit visit) {
  if (root == nullptr) return;
  std::vector<Frame> stack;
  std::string scopes;
  stack.push_back({root, 0, 0, 0, 0, nullptr, true});
  SymbolEntry entry;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.nextSon >= top.node->sonCount) {
      scopes.resize(top.mark);
      stack.pop_back();
      continue;
    }
    const std::string_view topScope = std::string_view(scopes).substr(top.start, top.length);
    const OutlineNode* node = top.node->sons[static_cast<std::size_t>(top.nextSon++)];
    const SymbolKindInfo* info = symbolKindOfNode(node);
    if (info == nullptr) continue;
    // Scope and with blocks, and types and unions without a name, are transparent: what they
    // hold keeps the nearest named scope around them ("union Packed: type: lowPart").
    bool anonymous = node->name().empty() && isCompound(node->kind);
    if (!info->tagged || anonymous) {
      if (anonymous || node->kind == NodeKind::Scope || node->kind == NodeKind::With)
        stack.push_back({node, 0, top.start, top.length, scopes.size(), top.scopeKind,
                         sonsAtModuleLevel(top, node)});
      continue;
    }
    const LookupName lookup = lookupName(node->kind, node->name());
    std::string_view name = lookup.name;
    // The entry's scope is the enclosing text cut to size; owned members are scoped by their
    // owner's text instead (itself cut to size).
    bool owned = false;
    entry.scope = cutScope(topScope);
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
        Where owner = resolveOwner(compounds, entry.scope, node->name());
        entry.scope = owner.scope;
        entry.scopeKind = owner.kind;
        owned = true;
      }
    } else if (!lookup.owner.empty()) {
      Where owner = resolveOwner(compounds, entry.scope, lookup.owner);
      entry.scope = owner.scope;
      entry.scopeKind = owner.kind;
      owned = true;
    }
    if (entry.scope.empty()) entry.scopeKind = nullptr;
    if (name.empty()) continue;
    entry.name.assign(name);
    entry.kind = info;
    visit(entry, node, top.moduleLevel);
    if (nodeKindRow(node->kind).opensScope && node->sonCount > 0) {
      // The sons' scope text: the enclosing one (still at the buffer's end) and ".name", or the
      // owner's text and ".name" as a new text.
      const std::size_t mark = scopes.size();
      std::size_t start = mark;
      if (!owned && top.start + top.length == mark) {
        start = top.start;
      } else {
        scopes += entry.scope;
      }
      if (scopes.size() > start) scopes += '.';
      scopes += entry.name;
      stack.push_back(
          {node, 0, start, scopes.size() - start, mark, info, sonsAtModuleLevel(top, node)});
    }
  }
}

// Whether only the node's own file can see it: a private procedure outside any type, and a
// variable of the module level (outside procedures and types) declared without shared,
// common or const. `moduleLevel`: only namespaces, scope and with blocks are around the node
// (the walk knows it; looking up the parents would cost the depth for each node).
bool seenByItsFileOnly(const OutlineNode* node, bool moduleLevel) {
  if (!moduleLevel) return false;
  if (isProcedure(node->kind))
    return node->prot() == "private" && node->name().find('.') == std::string_view::npos;
  constexpr std::uint8_t seenElsewhere = NodeMark::Shared | NodeMark::Common | NodeMark::Constant;
  return node->kind == NodeKind::Variable && (node->marks & seenElsewhere) == 0;
}

}  // namespace

void forEachSymbol(const OutlineNode* root, const std::function<void(const SymbolEntry&)>& visit) {
  CompoundMap compounds;
  walkNames(root, compounds, [&](const SymbolEntry& entry, const OutlineNode* node, bool) {
    if (isCompound(node->kind))
      compounds.try_emplace(qualified(entry.scope, entry.name), entry.kind);
  });
  SymbolEntry entry;
  walkNames(root, compounds,
            [&](const SymbolEntry& named, const OutlineNode* node, bool moduleLevel) {
              entry.name = named.name;
              entry.scope = named.scope;
              entry.kind = named.kind;
              entry.scopeKind = named.scopeKind;
              entry.line = node->line;
              entry.end = node->tail >= node->line ? node->tail : node->line;
              SignatureParts parts = splitSignature(node->kind, node->type());
              entry.signature.assign(parts.parameters);
              entry.typeName.assign(parts.type);
              std::string_view prot = node->prot();
              if (prot == "public" || prot == "private" || prot == "protected")
                entry.access.assign(prot);
              else
                entry.access.clear();
              if (node->kind == NodeKind::Type || node->kind == NodeKind::Class)
                entry.inherits.assign(node->base());
              else
                entry.inherits.clear();
              entry.prototype =
                  isProcedure(node->kind) && node->sonCount == 0 && node->tail <= node->line;
              entry.fileLocal = seenByItsFileOnly(node, moduleLevel);
              visit(entry);
            });
}

void collectSymbols(const OutlineNode* root, std::vector<SymbolEntry>& out) {
  forEachSymbol(root, [&](const SymbolEntry& entry) { out.push_back(entry); });
}

}  // namespace outline
