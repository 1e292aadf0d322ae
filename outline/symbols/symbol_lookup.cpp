// symbol_lookup.cpp: the declarations a name at a position refers to.
#include "symbol_lookup.h"

#include <algorithm>

#include "text_rules.h"

namespace outline {

namespace {

bool isProcedureKind(NodeKind kind) {
  return kind == NodeKind::Function || kind == NodeKind::Sub || kind == NodeKind::Property ||
         kind == NodeKind::Constructor || kind == NodeKind::Destructor ||
         kind == NodeKind::Operator;
}

// Types, classes and unions: what holds members.
bool holdsMembers(NodeKind kind) {
  return kind == NodeKind::Type || kind == NodeKind::Class || kind == NodeKind::Union;
}

bool isBlock(const OutlineNode* node) {
  return node->sonCount > 0 || node->tail > node->line;
}

bool isProcedureBody(const OutlineNode* node) {
  return isProcedureKind(node->kind) && isBlock(node);
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (textrules::asciiLower(a[i]) != textrules::asciiLower(b[i])) return false;
  return true;
}

// The last part of a dotted name: "Geo.Vec" gives "Vec".
std::string_view lastPart(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// The owner of a method defined outside its type: "Vec.length" gives "Vec" ("" for none).
std::string_view ownerOf(const OutlineNode* node) {
  if (!isProcedureKind(node->kind)) return {};
  std::string_view name = node->name();
  if (node->kind == NodeKind::Constructor || node->kind == NodeKind::Destructor) {
    if (node->parent != nullptr && holdsMembers(node->parent->kind)) return node->parent->name();
    return lastPart(name);
  }
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) return lastPart(name.substr(0, dot));
  if (node->parent != nullptr && holdsMembers(node->parent->kind)) return node->parent->name();
  return {};
}

// The byte of a line at a UTF-16 column (the line's end when the column is beyond it).
std::size_t byteAtColumn(std::string_view line, std::int32_t column) {
  std::size_t at = 0;
  std::int32_t units = 0;
  while (at < line.size() && units < column) {
    unsigned char c = static_cast<unsigned char>(line[at]);
    std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    units += length == 4 ? 2 : 1;
    at = std::min(line.size(), at + length);
  }
  return at;
}

// Whether the byte at `at` of a line is in a string literal or a comment that starts before it:
// a quote opens a string to the next quote, an apostrophe outside one a comment to the end.
bool inStringOrComment(std::string_view line, std::size_t at) {
  bool inString = false;
  for (std::size_t i = 0; i < at && i < line.size(); i++) {
    if (line[i] == '"') inString = !inString;
    if (line[i] == '\'' && !inString) return true;
  }
  return inString;
}

// The word that ends at byte `end` of a line, skipping back over one balanced parenthesised
// group ("arr(1).x" gives "arr"); "" when none ends there (" .x" in a with block).
std::string_view wordBefore(std::string_view line, std::size_t end) {
  if (end > 0 && line[end - 1] == ')') {
    int depth = 0;
    while (end > 0) {
      char c = line[--end];
      if (c == ')') depth++;
      if (c == '(' && --depth == 0) break;
    }
  }
  std::size_t start = end;
  while (start > 0 && isWordByte(static_cast<unsigned char>(line[start - 1])))
    start--;
  return line.substr(start, end - start);
}

// The blocks that hold a line, from the root to the innermost.
std::vector<const OutlineNode*> blocksAround(const OutlineNode* root, std::int32_t line) {
  std::vector<const OutlineNode*> path{root};
  for (const OutlineNode* node = root;;) {
    const OutlineNode* inner = nullptr;
    for (std::int32_t i = 0; i < node->sonCount && inner == nullptr; i++) {
      const OutlineNode* son = node->sons[static_cast<std::size_t>(i)];
      if (son->line <= line && line <= son->tail && isBlock(son)) inner = son;
    }
    if (inner == nullptr) return path;
    path.push_back(inner);
    node = inner;
  }
}

// The nodes a name is declared by: what a lookup collects, bodies first, then tree order.
class Found {
 public:
  explicit Found(std::string_view name) : name_(name) {}
  void consider(const OutlineNode* node) {
    if (node->kind == NodeKind::Include || node->kind == NodeKind::Using ||
        node->kind == NodeKind::With || node->kind == NodeKind::Scope)
      return;
    if (sameName(lookupNameOf(node), name_)) nodes_.push_back(node);
  }
  bool any() const { return !nodes_.empty(); }
  std::vector<const OutlineNode*> take() {
    std::stable_sort(nodes_.begin(), nodes_.end(), [](const OutlineNode* a, const OutlineNode* b) {
      return !isPrototype(a) && isPrototype(b);
    });
    return std::move(nodes_);
  }

 private:
  std::string_view name_;
  std::vector<const OutlineNode*> nodes_;
};

// A procedure's locals and parameters: everything below its body.
void considerLocals(Found& found, const OutlineNode* procedure) {
  eachBelow(procedure, [&](const OutlineNode* node) {
    found.consider(node);
    return true;
  });
}

// The members of every type, class or union named `owner` (as its last part, ignoring case),
// through the types and unions without a name inside it, and the methods of that owner defined
// outside it. An empty owner stands for every type.
void considerMembers(Found& found, const OutlineNode* root, std::string_view owner) {
  eachBelow(root, [&](const OutlineNode* node) {
    if (holdsMembers(node->kind) && !node->name().empty() &&
        (owner.empty() || sameName(node->name(), owner))) {
      eachBelow(node, [&](const OutlineNode* member) {
        found.consider(member);
        return holdsMembers(member->kind) && member->name().empty();
      });
      return false;
    }
    if (isProcedureKind(node->kind) && node->parent != nullptr &&
        !holdsMembers(node->parent->kind)) {
      std::string_view of = ownerOf(node);
      if (!of.empty() && (owner.empty() || sameName(of, owner))) found.consider(node);
      return false;
    }
    return !isProcedureBody(node);
  });
}

// What a namespace or the file declares itself: its sons, through scope and with blocks and
// into enumerations (their members are seen without the enumeration's name) and namespaces,
// leaving out what procedures hold, the members of types and members defined outside them.
void considerDeclarations(Found& found, const OutlineNode* block) {
  eachBelow(block, [&](const OutlineNode* node) {
    if (isProcedureKind(node->kind) && !ownerOf(node).empty()) return false;
    // A static member's definition outside its type ("dim as integer UDT.count") names no
    // variable of the namespace or the file.
    if (node->kind == NodeKind::Variable && !lookupName(node->kind, node->name()).owner.empty())
      return false;
    if (node->kind != NodeKind::Parameter) found.consider(node);
    return node->kind == NodeKind::Scope || node->kind == NodeKind::With ||
           node->kind == NodeKind::Enum || node->kind == NodeKind::Namespace;
  });
}

// The type a declaration gives the values it names: its type text without pointers, the last
// part of a qualified name; a compound names itself.
std::string typeOfDeclaration(const OutlineNode* node) {
  if (holdsMembers(node->kind) || node->kind == NodeKind::Namespace || node->kind == NodeKind::Enum)
    return std::string(node->name());
  std::string_view type = node->type();
  if (isProcedureKind(node->kind)) {
    std::size_t open = type.find('(');
    if (open != std::string_view::npos) type = type.substr(0, open);
  }
  while (!type.empty() && (type.back() == '*' || type.back() == ' '))
    type.remove_suffix(1);
  return std::string(lastPart(type));
}

std::vector<const OutlineNode*> lookupPlain(const OutlineNode* root,
                                            const std::vector<const OutlineNode*>& path,
                                            std::string_view name, std::string& methodOwner) {
  for (auto at = path.rbegin(); at != path.rend(); ++at) {
    const OutlineNode* block = *at;
    Found found(name);
    if (isProcedureBody(block)) {
      considerLocals(found, block);
      if (found.any()) return found.take();
      std::string_view owner = ownerOf(block);
      if (!owner.empty()) {
        if (methodOwner.empty()) methodOwner = owner;
        considerMembers(found, root, owner);
      }
    } else if (holdsMembers(block->kind) && !block->name().empty()) {
      considerMembers(found, root, block->name());
    } else if (block->kind == NodeKind::Namespace || block == root) {
      considerDeclarations(found, block);
    }
    if (found.any()) return found.take();
  }
  return {};
}

}  // namespace

bool isPrototype(const OutlineNode* node) {
  return isProcedureKind(node->kind) && !isBlock(node);
}

std::string_view lookupNameOf(const OutlineNode* node) {
  std::string_view name = node->name();
  switch (node->kind) {
    case NodeKind::Constructor:
    case NodeKind::Destructor:
      return ownerOf(node);
    default:
      return lookupName(node->kind, name).name;
  }
}

std::optional<NameAt> nameAt(const LineIndex& lines, Position position) {
  if (position.line < 0 || position.line >= lines.lineCount()) return std::nullopt;
  std::string_view line = lines.lineText(position.line);
  std::size_t at = byteAtColumn(line, position.character);
  auto wordByte = [&](std::size_t i) {
    return i < line.size() && isWordByte(static_cast<unsigned char>(line[i]));
  };
  // On a word, or just after one.
  if (!wordByte(at) && !(at > 0 && wordByte(at - 1))) return std::nullopt;
  if (!wordByte(at)) at--;
  std::size_t start = at, end = at;
  while (start > 0 && wordByte(start - 1))
    start--;
  while (wordByte(end))
    end++;
  if (line[start] >= '0' && line[start] <= '9') return std::nullopt;
  if (inStringOrComment(line, start)) return std::nullopt;
  NameAt name;
  name.name.assign(line.substr(start, end - start));
  name.line = position.line + 1;
  std::size_t before = start;
  while (before > 0 && (line[before - 1] == ' ' || line[before - 1] == '\t'))
    before--;
  if (before > 0 && line[before - 1] == '.') {
    name.member = true;
    name.qualifier.assign(wordBefore(line, before - 1));
  } else if (before > 1 && line[before - 1] == '>' && line[before - 2] == '-') {
    name.member = true;
    name.qualifier.assign(wordBefore(line, before - 2));
  }
  return name;
}

DocumentLookup lookupInDocument(const OutlineNode* root, const NameAt& at) {
  DocumentLookup lookup;
  if (root == nullptr || at.name.empty()) return lookup;
  std::vector<const OutlineNode*> path = blocksAround(root, at.line);
  if (!at.member) {
    lookup.found = lookupPlain(root, path, at.name, lookup.methodOwner);
    return lookup;
  }
  // A member: the owner's type from the qualifier's declaration, or from the innermost with
  // block for ".x", or the method's own type for "this.x".
  std::string qualifier = at.qualifier;
  if (qualifier.empty()) {
    for (auto block = path.rbegin(); block != path.rend() && qualifier.empty(); ++block)
      if ((*block)->kind == NodeKind::With) qualifier = lastPart((*block)->name());
  }
  if (sameName(qualifier, "this") || sameName(qualifier, "base")) {
    for (auto block = path.rbegin(); block != path.rend(); ++block)
      if (isProcedureBody(*block) && !ownerOf(*block).empty()) {
        lookup.ownerType = ownerOf(*block);
        break;
      }
  } else if (!qualifier.empty()) {
    std::string ignored;
    std::vector<const OutlineNode*> owners = lookupPlain(root, path, qualifier, ignored);
    if (!owners.empty()) lookup.ownerType = typeOfDeclaration(owners.front());
  }
  Found found(at.name);
  if (!lookup.ownerType.empty()) {
    // A namespace's members are its declarations; a type's its fields and methods.
    eachBelow(root, [&](const OutlineNode* node) {
      if (node->kind == NodeKind::Namespace && sameName(node->name(), lookup.ownerType))
        considerDeclarations(found, node);
      return !isProcedureBody(node);
    });
    considerMembers(found, root, lookup.ownerType);
  } else {
    considerMembers(found, root, {});
  }
  lookup.found = found.take();
  return lookup;
}

bool answersElsewhere(const SymbolEntry& entry, const NameAt& at, const DocumentLookup& lookup) {
  if (!sameName(entry.name, at.name) || entry.fileLocal) return false;
  NodeKind scopeKind = entry.scopeKind != nullptr ? entry.scopeKind->kind : NodeKind::None;
  if (isProcedureKind(scopeKind) || scopeKind == NodeKind::Macro) return false;  // a local
  bool member = holdsMembers(scopeKind);
  if (at.member) {
    if (lookup.ownerType.empty()) return member || scopeKind == NodeKind::Namespace;
    return sameName(lastPart(entry.scope), lookup.ownerType);
  }
  if (member)
    return !lookup.methodOwner.empty() && sameName(lastPart(entry.scope), lookup.methodOwner);
  return true;
}

const OutlineNode* declarationAt(const OutlineNode* root, std::int32_t line,
                                 std::string_view name) {
  const OutlineNode* found = nullptr;
  if (root == nullptr) return found;
  eachBelow(root, [&](const OutlineNode* node) {
    if (found != nullptr || node->line > line) return false;
    if (node->line == line && sameName(lookupNameOf(node), name)) found = node;
    return node->tail >= line;
  });
  return found;
}

}  // namespace outline
