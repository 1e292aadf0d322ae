// Attribute storage and lookup: the class handler first, then the element's table (pointer kept
// by IupSetAttribute, string copied by IupSetStrAttribute), then the parents for inheritable
// names, then the registered default. Also IupSetAttributes' "A=1, B=2" parser and IupGetInt.
#include <cstdio>
#include <cstring>

#include "iup_object.h"

namespace {

bool isInternal(const char* name) {
  return std::strncmp(name, "_IUP", 4) == 0;
}

bool idSplitChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '*';
}

// Stores value under storeName after the handler ran (or was skipped), as the flags say.
void iStore(Ihandle* ih, const iAttribDef* def, const std::string& storeName, const char* value,
            bool copy, int result) {
  if (!value) {
    iupTableRemove(ih, storeName);
    return;
  }
  if (result == IUP_SET_STORE || (def && (def->flags & IUPAF_INHERIT)))
    iupTableSet(ih, storeName, value, copy);
  else if (result == IUP_SET_POINTER && !copy)
    iupTableSet(ih, storeName, value, false);
}

void iApply(Ihandle* ih, const iAttribDef* def, int id, const std::string& storeName,
            const char* value, bool copy) {
  if (def->flags & IUPAF_READONLY) return;
  if (copy && (def->flags & IUPAF_NO_STRING)) return;  // a copy of a pointer means nothing
  bool canRun = ih->mapped || (def->flags & IUPAF_NOT_MAPPED);
  if (!canRun) {
    if (def->flags & IUPAF_DROP_UNMAPPED) return;
    iStore(ih, def, storeName, value, copy, IUP_SET_STORE);
    return;
  }
  const char* v = value;
  if (!v && (def->flags & IUPAF_INHERIT)) v = iupInheritedValue(ih, def->name);
  if (!v && def->def) v = def->def;
  int result = def->set ? def->set(ih, id, v) : IUP_SET_STORE;
  if (!iupIsAlive(ih)) return;  // a handler may destroy its element (a dialog's VISIBLE ...)
  iStore(ih, def, storeName, value, copy, result);
}

}  // namespace

// ---- The table ----

void iupTableSet(Ihandle* ih, const std::string& name, const char* value, bool copy) {
  if (!value) {
    iupTableRemove(ih, name);
    return;
  }
  if (!ih->callbacks.empty()) ih->callbacks.erase(name);  // one table for both in IUP
  iValue& slot = ih->attribs[name];
  if (slot.copy && value == slot.copy.get()) return;  // its own copy again: keep it alive
  if (!copy) {
    slot.copy.reset();
    slot.ptr = value;
    return;
  }
  if (slot.copy && slot.ptr == slot.copy.get() && std::strcmp(slot.ptr, value) == 0)
    return;  // an equal string keeps the old copy
  size_t n = std::strlen(value) + 1;
  std::unique_ptr<char[]> c(new char[n]);
  std::memcpy(c.get(), value, n);
  slot.copy = std::move(c);
  slot.ptr = slot.copy.get();
}

const char* iupTableGet(const Ihandle* ih, const std::string& name) {
  auto it = ih->attribs.find(name);
  return it == ih->attribs.end() ? nullptr : it->second.ptr;
}

void iupTableRemove(Ihandle* ih, const std::string& name) {
  if (ih->attribs.erase(name)) ih->removals++;
}

const char* iupInheritedValue(Ihandle* ih, const std::string& name) {
  for (Ihandle* p = ih->parent; p; p = p->parent)
    if (const char* v = iupTableGet(p, name)) return v;
  return nullptr;
}

std::string iupIdName(const char* name, int id) {
  if (id == IUP_INVALID_ID) return name;
  return std::string(name) + std::to_string(id);
}

// Exact name first; then, on classes with id attributes, the prefix before the first digit,
// '-', ':' or '*' when it is a registered id attribute ("TITLE5", "TITLE-1", list items "3").
const iAttribDef* iupFindAttrib(const Ihandle* ih, const char* name, int* id) {
  *id = IUP_INVALID_ID;
  const auto& table = ih->cls->attribs;
  auto it = table.find(name);
  if (it != table.end()) return &it->second;
  if (!ih->cls->hasIdAttribs) return nullptr;
  const char* p = name;
  while (*p && !idSplitChar(*p))
    ++p;
  if (!*p) return nullptr;
  it = table.find(std::string(name, size_t(p - name)));
  if (it == table.end() || !(it->second.flags & IUPAF_HAS_ID)) return nullptr;
  int v = 0;
  if (std::sscanf(p, "%d", &v) != 1) v = IUP_INVALID_ID;
  *id = v;
  return &it->second;
}

void iupAttribSet(Ihandle* ih, const char* name, const char* value, bool copy, const char* where) {
  if (ih && !iupCheck(ih, where)) return;
  if (!name) return;
  if (!ih) {
    copy ? IupSetStrGlobal(name, value) : IupSetGlobal(name, value);
    return;
  }
  if (isInternal(name)) {
    iupTableSet(ih, name, value, copy);
    return;
  }
  int id;
  const iAttribDef* def = iupFindAttrib(ih, name, &id);
  if (!def) {
    iupTableSet(ih, name, value, copy);
    return;
  }
  iApply(ih, def, id, name, value, copy);
}

void iupAttribSetId(Ihandle* ih, const char* name, int id, const char* value, bool copy,
                    const char* where) {
  if (!iupCheck(ih, where) || !name) return;
  if (id == IUP_INVALID_ID) {
    iupAttribSet(ih, name, value, copy, where);
    return;
  }
  std::string storeName = iupIdName(name, id);
  auto it = ih->cls->attribs.find(name);
  if (it == ih->cls->attribs.end() || !(it->second.flags & IUPAF_HAS_ID)) {
    iupAttribSet(ih, storeName.c_str(), value, copy, where);
    return;
  }
  iApply(ih, &it->second, id, storeName, value, copy);
}

void iupAttribReplay(Ihandle* ih) {
  std::vector<std::string> names;
  for (auto& [n, v] : ih->attribs)
    names.push_back(n);
  for (const std::string& n : names) {
    if (isInternal(n.c_str())) continue;
    const char* value = iupTableGet(ih, n);
    if (!value) continue;
    int id;
    const iAttribDef* def = iupFindAttrib(ih, n.c_str(), &id);
    if (!def || !def->set || (def->flags & (IUPAF_NOT_MAPPED | IUPAF_READONLY))) continue;
    int r = def->set(ih, id, value);
    if (!iupIsAlive(ih)) return;
    if (r == IUP_SET_NOSTORE && !(def->flags & IUPAF_INHERIT)) iupTableRemove(ih, n);
  }
}

// ---- Public setters ----

void IupSetAttribute(Ihandle* ih, const char* name, const char* value) {
  iupAttribSet(ih, name, value, false);
}

void IupSetStrAttribute(Ihandle* ih, const char* name, const char* value) {
  iupAttribSet(ih, name, value, true);
}

void IupStoreAttribute(Ihandle* ih, const char* name, const char* value) {
  iupAttribSet(ih, name, value, true);
}

void IupSetInt(Ihandle* ih, const char* name, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", value);
  iupAttribSet(ih, name, buf, true);
}

namespace {
// IUP formats into a ring of 10 buffers of 32767 bytes and cuts longer output.
char* iFormatSlot() {
  static char buffers[10][32767];
  static int next = 0;
  char* p = buffers[next];
  next = (next + 1) % 10;
  return p;
}
}  // namespace

void IupSetStrf(Ihandle* ih, const char* name, const char* format, ...) {
  if (!format) return;
  char* buf = iFormatSlot();
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, 32767, format, args);
  va_end(args);
  iupAttribSet(ih, name, buf, true);
}

void IupSetAttributeId(Ihandle* ih, const char* name, int id, const char* value) {
  iupAttribSetId(ih, name, id, value, false);
}

void IupSetStrAttributeId(Ihandle* ih, const char* name, int id, const char* value) {
  iupAttribSetId(ih, name, id, value, true);
}

void IupSetIntId(Ihandle* ih, const char* name, int id, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", value);
  iupAttribSetId(ih, name, id, buf, true);
}

void IupSetStrfId(Ihandle* ih, const char* name, int id, const char* format, ...) {
  if (!format) return;
  char* buf = iFormatSlot();
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, 32767, format, args);
  va_end(args);
  iupAttribSetId(ih, name, id, buf, true);
}

// ---- Public getters: the lookup order, top to bottom ----

char* IupGetAttribute(Ihandle* ih, const char* name) {
  if (ih && !iupCheck(ih)) return nullptr;
  if (!name) return nullptr;
  if (!ih) return const_cast<char*>(iupGlobalGet(name));
  if (isInternal(name)) return const_cast<char*>(iupTableGet(ih, name));
  int id;
  const iAttribDef* def = iupFindAttrib(ih, name, &id);
  if (def && (def->flags & IUPAF_WRITEONLY)) return nullptr;
  // 1. the class getter, when it can work now
  if (def && def->get && (ih->mapped || (def->flags & IUPAF_NOT_MAPPED)))
    if (char* v = def->get(ih, id)) return v;
  // 2. the element's own table
  if (const char* v = iupTableGet(ih, name)) return const_cast<char*>(v);
  // 3. the parents, for inheritable and unregistered names
  if (!def || (def->flags & IUPAF_INHERIT))
    if (const char* v = iupInheritedValue(ih, name)) return const_cast<char*>(v);
  // 4. the registered default
  return def ? const_cast<char*>(def->def) : nullptr;
}

char* IupGetAttributeId(Ihandle* ih, const char* name, int id) {
  if (!iupCheck(ih) || !name) return nullptr;
  if (id == IUP_INVALID_ID) return IupGetAttribute(ih, name);
  auto it = ih->cls->attribs.find(name);
  if (it != ih->cls->attribs.end() && (it->second.flags & IUPAF_HAS_ID)) {
    const iAttribDef& def = it->second;
    if (def.flags & IUPAF_WRITEONLY) return nullptr;
    if (def.get && (ih->mapped || (def.flags & IUPAF_NOT_MAPPED)))
      if (char* v = def.get(ih, id)) return v;
  }
  return const_cast<char*>(iupTableGet(ih, iupIdName(name, id)));
}

namespace {
int iToInt(const char* v) {
  int n = 0;
  if (iupStrToInt(v, &n)) return n;
  return iupStrBoolean(v) ? 1 : 0;
}
}  // namespace

int IupGetInt(Ihandle* ih, const char* name) {
  return iToInt(IupGetAttribute(ih, name));
}

int IupGetIntId(Ihandle* ih, const char* name, int id) {
  return iToInt(IupGetAttributeId(ih, name, id));
}

int IupGetIntInt(Ihandle* ih, const char* name, int* i1, int* i2) {
  int a = 0, b = 0;
  int n = iupStrToIntInt(IupGetAttribute(ih, name), &a, &b);
  if (i1) *i1 = a;
  if (i2) *i2 = b;
  return n;
}

void IupSetAttributeHandle(Ihandle* ih, const char* name, Ihandle* ih_named) {
  if (!ih_named) {
    iupAttribSet(ih, name, nullptr, true);
    return;
  }
  if (!iupCheck(ih_named)) return;
  const char* hname = IupGetName(ih_named);
  if (!hname) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "_IUP_NAME(%p)", static_cast<void*>(ih_named));
    IupSetHandle(buf, ih_named);
    hname = IupGetName(ih_named);
  }
  iupAttribSet(ih, name, hname, true);
}

Ihandle* IupGetAttributeHandle(Ihandle* ih, const char* name) {
  const char* v = IupGetAttribute(ih, name);
  return v ? IupGetHandle(v) : nullptr;
}

namespace {
// Every descendant, with a stack instead of recursion, so depth costs no call frames.
void iResetTree(Ihandle* ih, const std::string& name) {
  std::vector<Ihandle*> todo(ih->children.begin(), ih->children.end());
  while (!todo.empty()) {
    Ihandle* c = todo.back();
    todo.pop_back();
    iupTableRemove(c, name);
    todo.insert(todo.end(), c->children.begin(), c->children.end());
  }
}
}  // namespace

void IupResetAttribute(Ihandle* ih, const char* name) {
  if (!iupCheck(ih) || !name || !ih) return;
  iupTableRemove(ih, name);
  iResetTree(ih, name);
}

// ---- IupSetAttributes ----
// Tokens are split by whitespace, '=' and ','. A quoted token holds anything but '"'. '#' or
// '%' at a token start is a comment to the end of the line (IUP reads on past the string's end
// when the comment is last; here the NUL always stops it). Before '=' a new token replaces the
// name; after it a new token replaces the value, so "H=a b" sets "b" and "A=x=y" sets "y".

namespace {

enum class iTok { end, comma, set, word };

iTok iNextToken(const char*& s, std::string& word) {
  for (;;) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v')
      ++s;
    switch (*s) {
      case '\0':
        return iTok::end;
      case '=':
        ++s;
        return iTok::set;
      case ',':
        ++s;
        return iTok::comma;
      case '#':
      case '%':
        while (*s && *s != '\n')
          ++s;
        continue;
      case '"': {
        ++s;
        const char* start = s;
        while (*s && *s != '"')
          ++s;
        word.assign(start, size_t(s - start));
        if (*s == '"') ++s;
        break;
      }
      default: {
        const char* start = s;
        while (*s && *s != ' ' && *s != '\t' && *s != '\n' && *s != '\r' && *s != '=' &&
               *s != ',' && *s != '\f' && *s != '\v')
          ++s;
        word.assign(start, size_t(s - start));
        break;
      }
    }
    if (word.size() > 255) word.resize(255);
    return iTok::word;
  }
}

}  // namespace

Ihandle* IupSetAttributes(Ihandle* ih, const char* str) {
  if ((ih && !iupCheck(ih)) || !str) return ih;
  std::string name, value, word;
  bool haveName = false, haveValue = false, afterSet = false;
  for (;;) {
    iTok t = iNextToken(str, word);
    switch (t) {
      case iTok::end:
      case iTok::comma:
        if (haveName) iupAttribSet(ih, name.c_str(), haveValue ? value.c_str() : nullptr, true);
        if (t == iTok::end) return ih;
        haveName = haveValue = afterSet = false;
        break;
      case iTok::set:
        afterSet = true;
        break;
      case iTok::word:
        if (!afterSet) {
          name = word;
          haveName = true;
        } else {
          value = word;
          haveValue = true;
        }
        break;
    }
  }
}
