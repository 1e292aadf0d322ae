// Element life and the element tree: creation, the live-element registry, destruction order,
// children (IupAppend, IupInsert, IupGetChild ...), IupGetDialogChild, map and focus, handle
// names and callbacks.
#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "iup_driver.h"
#include "iup_object.h"

namespace {

// Released elements keep their memory for a while (emptied, class kept for the message), so
// that their addresses are not handed out again and a stale handle is recognised as one. The
// oldest beyond this many are freed for good.
constexpr size_t kQuarantine = 4096;

struct iRegistry {
  // Every element, live (true) or released and still in the quarantine (false): one table, so
  // that releasing flips a flag instead of moving an entry.
  std::unordered_map<const Ihandle*, bool> handles;
  size_t liveCount = 0;
  std::map<unsigned long, Ihandle*> all;  // by serial, i.e. creation order
  unsigned long serial = 0;
  std::map<std::string, Ihandle*> names;
  std::map<std::string, Icallback> functions;
  Ihandle* focus = nullptr;
  std::deque<Ihandle*> releaseOrder;  // the quarantine, oldest first
  ~iRegistry() {
    for (Ihandle* h : releaseOrder)
      delete h;
  }
};

iRegistry& reg() {
  static iRegistry r;
  return r;
}

// A handle's address for messages, as "0x..." on every platform (%p differs between them).
unsigned long long iAddress(const void* p) {
  return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace

// ---- Elements ----

Ihandle* iupCreate(const iClass* cls, const char* where) {
  iupCheckOpenSucceeded(where);
  Ihandle* ih = new Ihandle_;
  ih->cls = cls;
  ih->serial = ++reg().serial;
  reg().handles.emplace(ih, true);
  reg().liveCount++;
  reg().all.emplace(ih->serial, ih);
  return ih;
}

bool iupIsAlive(const Ihandle* ih) {
  if (!ih) return false;
  auto it = reg().handles.find(ih);
  return it != reg().handles.end() && it->second;
}

void iupMisuse(const char* fmt, ...) {
  std::fflush(stdout);
  std::fputs("iup: misuse: ", stderr);
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}

bool iupCheck(const Ihandle* ih, const char* where) {
  if (!ih) return false;
  auto it = reg().handles.find(ih);
  if (it != reg().handles.end() && it->second) return true;
  if (it != reg().handles.end())
    iupMisuse("%s: handle 0x%llx used after IupDestroy (it was a \"%s\" element)", where,
              iAddress(ih), ih->cls->name);
  assert(!"not an Ihandle");
  return false;
}

const std::map<unsigned long, Ihandle*>& iupAllElements() {
  return reg().all;
}

// RASTERSIZE "WxH" is the user size and clears SIZE; a value that gives 0x0 ("0x0", "NULL")
// clears the user size, so that it reads NULL again before map.
int iupSetRasterSize(Ihandle* ih, const char* v) {
  iupTableRemove(ih, "SIZE");
  int w = 0, h = 0;
  iupStrToIntInt(v, &w, &h);
  if (w == 0 && h == 0) {
    iupTableRemove(ih, "RASTERSIZE");
    return IUP_SET_NOSTORE;
  }
  return IUP_SET_STORE;
}

// Attributes every class registers: names that are never inherited, and the inheritable ones
// with their defaults. Anything else is unregistered: stored, read back and inherited.
void iupAddCommonAttribs(iClass& c) {
  const unsigned nm = IUPAF_NOT_MAPPED;
  for (const char* n : {"NAME", "TITLE", "VALUE", "SIZE", "EXPAND", "TIP", "IMAGE", "X", "Y"})
    if (!c.attribs.count(n)) c.add(n, nullptr, nullptr, nullptr, nm);
  if (!c.attribs.count("RASTERSIZE"))
    c.add(
        "RASTERSIZE", nullptr,
        [](Ihandle* ih, int, const char* v) { return iupSetRasterSize(ih, v); }, nullptr, nm);
  if (!c.attribs.count("ACTIVE"))
    c.add(
        "ACTIVE",
        [](Ihandle* ih, int) -> char* {
          // After map the native state: inactive when it or any parent says NO.
          for (Ihandle* p = ih; p; p = p->parent) {
            const char* v = iupTableGet(p, "ACTIVE");
            if (v && !iupStrBoolean(v)) return iupBoolStr(false);
          }
          return iupBoolStr(true);
        },
        nullptr, "YES", IUPAF_INHERIT);
  for (const char* n : {"FONT", "FGCOLOR", "BGCOLOR"})
    if (!c.attribs.count(n)) c.add(n, nullptr, nullptr, nullptr, IUPAF_INHERIT | nm);
  if (!c.attribs.count("CANFOCUS")) c.add("CANFOCUS", nullptr, nullptr, "YES", nm);
  if (!c.attribs.count("VISIBLE")) c.add("VISIBLE", nullptr, nullptr, "YES", nm);
  if (!c.attribs.count("SCREENPOSITION"))
    c.add(
        "SCREENPOSITION",
        [](Ihandle* ih, int) { return ih->mapped ? iupControlScreenPosition(ih) : nullptr; },
        nullptr, nullptr, IUPAF_READONLY | nm);
  if (!c.attribs.count("WID"))
    c.add(
        "WID",
        [](Ihandle* ih, int) -> char* {
          return ih->mapped ? reinterpret_cast<char*>(ih) : nullptr;
        },
        nullptr, nullptr, IUPAF_READONLY);
}

namespace {

void iRemoveNames(Ihandle* ih) {
  if (ih->handleName.empty()) return;
  auto it = reg().names.find(ih->handleName);
  if (it != reg().names.end() && it->second == ih) reg().names.erase(it);
}

// Empties a released element and keeps its memory in the quarantine.
void iQuarantine(Ihandle* ih) {
  ih->attribs.clear();
  ih->callbacks.clear();
  ih->children.clear();
  ih->handleName.clear();
  ih->data.reset();
  iRegistry& r = reg();
  r.handles[ih] = false;
  r.liveCount--;
  r.releaseOrder.push_back(ih);
  if (r.releaseOrder.size() > kQuarantine) {
    Ihandle* oldest = r.releaseOrder.front();
    r.releaseOrder.pop_front();
    r.handles.erase(oldest);
    delete oldest;
  }
}

// The element alone, once its children are gone.
void iRelease(Ihandle* ih) {
  if (ih->parent) {
    auto& sib = ih->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), ih), sib.end());
    ih->parent = nullptr;
  }
  if (ih->cls->destroy) ih->cls->destroy(ih);
  iRemoveNames(ih);
  if (reg().focus == ih) reg().focus = nullptr;
  reg().all.erase(ih->serial);
  iQuarantine(ih);
}

// DESTROY_CB parent first, then the children in order, each released after its own children.
// The walk keeps its path on a stack, so a hierarchy of any depth is destroyed without
// recursion.
void iDestroyTree(Ihandle* root) {
  std::vector<Ihandle*> path;
  auto enter = [&](Ihandle* h) {
    if (Icallback cb = iupGetCallback(h, "DESTROY_CB")) cb(h);
    path.push_back(h);
  };
  enter(root);
  while (!path.empty()) {
    Ihandle* h = path.back();
    if (!iupIsAlive(h)) {  // its callback destroyed it already
      path.pop_back();
      continue;
    }
    if (!h->children.empty()) {
      enter(h->children.front());
      continue;
    }
    path.pop_back();
    iRelease(h);
  }
}

}  // namespace

void IupDestroy(Ihandle* ih) {
  if (!iupCheck(ih)) return;
  Ihandle* menu = nullptr;
  if (iupIsDialog(ih)) {
    // The real popup loop tests and writes the dialog after its loop ends.
    if (iupDialogInPopup(ih))
      iupMisuse(
          "IupDestroy: dialog 0x%llx (TITLE \"%s\") destroyed inside its own IupPopup; end the "
          "popup (IUP_CLOSE or IupHide) and destroy it after IupPopup returns",
          iAddress(ih), iupTableGet(ih, "TITLE") ? iupTableGet(ih, "TITLE") : "");
    iupDialogHideForDestroy(ih);
    if (!iupIsAlive(ih)) return;
    menu = iupDialogMenu(ih);
  }
  iDestroyTree(ih);
  if (menu && iupIsAlive(menu) && !menu->parent) IupDestroy(menu);
}

void iupDestroyAll() {
  // Dialogs first (they take their menus), then every named element, then the rest.
  for (;;) {
    auto& all = reg().all;
    auto it = std::find_if(all.begin(), all.end(), [](auto& e) { return iupIsDialog(e.second); });
    if (it == all.end()) break;
    IupDestroy(it->second);
  }
  while (!reg().all.empty()) {
    Ihandle* h = reg().all.begin()->second;
    while (h->parent)
      h = h->parent;
    IupDestroy(h);
  }
  reg().names.clear();
  reg().functions.clear();
  reg().focus = nullptr;
}

// ---- Children ----

void iupAddChildren(Ihandle* ih, Ihandle* const* children) {
  if (!children) return;
  for (; *children; ++children)
    IupAppend(ih, *children);
}

void iupAddChildrenV(Ihandle* ih, Ihandle* first, va_list args) {
  for (Ihandle* c = first; c; c = va_arg(args, Ihandle*))
    IupAppend(ih, c);
}

namespace {
bool iCanTake(Ihandle* ih, Ihandle* child) {
  if (ih->cls->children == iChildRule::none) return false;
  if (ih->cls->children == iChildRule::one && !ih->children.empty()) return false;
  if (ih->cls->acceptChild && !ih->cls->acceptChild(ih, child)) return false;
  return true;
}
}  // namespace

Ihandle* IupAppend(Ihandle* ih, Ihandle* child) {
  if (!iupCheck(ih) || !iupCheck(child)) return nullptr;
  if (child->parent == ih) {  // already here: moved to the end
    auto& sib = ih->children;
    sib.erase(std::remove(sib.begin(), sib.end(), child), sib.end());
    sib.push_back(child);
    return ih;
  }
  if (child->parent || child->mapped || child == ih || !iCanTake(ih, child)) return nullptr;
  ih->children.push_back(child);
  child->parent = ih;
  return ih;
}

Ihandle* IupInsert(Ihandle* ih, Ihandle* ref_child, Ihandle* child) {
  if (!iupCheck(ih) || !iupCheck(child)) return nullptr;
  if (child->parent || child->mapped || child == ih || !iCanTake(ih, child)) return nullptr;
  auto& sib = ih->children;
  if (!ref_child) {
    sib.insert(sib.begin(), child);
  } else {
    auto it = std::find(sib.begin(), sib.end(), ref_child);
    if (it == sib.end()) return nullptr;  // IUP leaves the child unlinked; here it stays free
    sib.insert(it, child);
  }
  child->parent = ih;
  return ih;
}

void IupDetach(Ihandle* child) {
  if (!iupCheck(child) || !child->parent) return;
  auto& sib = child->parent->children;
  sib.erase(std::remove(sib.begin(), sib.end(), child), sib.end());
  child->parent = nullptr;
}

Ihandle* IupGetChild(Ihandle* ih, int pos) {
  if (!iupCheck(ih) || pos < 0 || pos >= int(ih->children.size())) return nullptr;
  return ih->children[size_t(pos)];
}

int IupGetChildCount(Ihandle* ih) {
  return iupCheck(ih) ? int(ih->children.size()) : 0;
}

int IupGetChildPos(Ihandle* ih, Ihandle* child) {
  if (!iupCheck(ih)) return -1;
  auto& sib = ih->children;
  auto it = std::find(sib.begin(), sib.end(), child);
  return it == sib.end() ? -1 : int(it - sib.begin());
}

Ihandle* IupGetNextChild(Ihandle* ih, Ihandle* child) {
  if (!child) return IupGetChild(ih, 0);
  if (!iupCheck(child) || !child->parent) return nullptr;
  int pos = IupGetChildPos(child->parent, child);
  return IupGetChild(child->parent, pos + 1);
}

Ihandle* IupGetParent(Ihandle* ih) {
  return iupCheck(ih) ? ih->parent : nullptr;
}

Ihandle* iupTopOf(Ihandle* ih) {
  while (ih->parent)
    ih = ih->parent;
  return ih;
}

Ihandle* IupGetDialog(Ihandle* ih) {
  if (!iupCheck(ih)) return nullptr;
  Ihandle* top = iupTopOf(ih);
  return iupIsDialog(top) ? top : nullptr;
}

namespace {
// Depth first, parents before children and children in order, without recursion.
Ihandle* iFindByName(Ihandle* ih, const char* name) {
  std::vector<Ihandle*> todo{ih};
  while (!todo.empty()) {
    Ihandle* h = todo.back();
    todo.pop_back();
    if (iupStrEqualNoCase(iupTableGet(h, "NAME"), name)) return h;
    todo.insert(todo.end(), h->children.rbegin(), h->children.rend());
  }
  return nullptr;
}
}  // namespace

// Case-insensitive NAME search below the top dialog, then in the dialog's MENU tree.
Ihandle* IupGetDialogChild(Ihandle* ih, const char* name) {
  if (!iupCheck(ih) || !name) return nullptr;
  Ihandle* top = iupTopOf(ih);
  if (!iupIsDialog(top)) return iFindByName(ih, name);
  if (Ihandle* f = iFindByName(top, name)) return f;
  if (Ihandle* menu = iupDialogMenu(top)) return iFindByName(menu, name);
  return nullptr;
}

// ---- Map and layout ----

namespace {
// Maps ih; false when that destroyed it.
bool iMapOne(Ihandle* ih) {
  if (!ih->mapped) {
    ih->mapped = true;
    if (ih->cls->map) ih->cls->map(ih);
    iupAttribReplay(ih);
  }
  return iupIsAlive(ih);
}

// Parents before children, children in order; each level walks a copy of its child list, so
// whatever a replayed attribute does to the list only counts for children still in it. The
// levels are kept on a stack instead of in call frames.
void iMapTree(Ihandle* root) {
  struct Level {
    Ihandle* parent;
    std::vector<Ihandle*> kids;
    size_t next;
  };
  if (!iMapOne(root)) return;
  std::vector<Level> levels;
  levels.push_back({root, root->children, 0});
  while (!levels.empty()) {
    Level& l = levels.back();
    if (l.next >= l.kids.size()) {
      levels.pop_back();
      continue;
    }
    Ihandle* c = l.kids[l.next++];
    if (!iupIsAlive(c) || c->parent != l.parent || !iMapOne(c)) continue;
    levels.push_back({c, c->children, 0});
  }
}
}  // namespace

int IupMap(Ihandle* ih) {
  if (!iupCheck(ih)) return IUP_ERROR;
  if (ih->parent && !ih->parent->mapped) return IUP_ERROR;
  iMapTree(ih);
  if (iupIsDialog(ih))
    if (Ihandle* menu = iupDialogMenu(ih); menu && iupIsAlive(menu)) iMapTree(menu);
  return IUP_NOERROR;
}

void IupUnmap(Ihandle* ih) {
  if (!iupCheck(ih)) return;
  std::vector<Ihandle*> todo{ih};
  while (!todo.empty()) {
    Ihandle* h = todo.back();
    todo.pop_back();
    h->mapped = false;
    todo.insert(todo.end(), h->children.begin(), h->children.end());
  }
}

void IupRefresh(Ihandle* ih) {
  (void)iupCheck(ih);
}
void IupRefreshChildren(Ihandle* ih) {
  (void)iupCheck(ih);
}
void IupUpdate(Ihandle* ih) {
  (void)iupCheck(ih);
}
void IupRedraw(Ihandle* ih, int children) {
  (void)children;
  (void)iupCheck(ih);
}

Ihandle* IupSetFocus(Ihandle* ih) {
  Ihandle* old = reg().focus;
  if (iupCheck(ih)) reg().focus = ih;
  return old;
}

Ihandle* IupGetFocus(void) {
  return reg().focus;
}

// ---- Handle names ----

Ihandle* IupSetHandle(const char* name, Ihandle* ih) {
  if (!name) return nullptr;
  auto& names = reg().names;
  Ihandle* old = nullptr;
  if (auto it = names.find(name); it != names.end()) old = it->second;
  if (!ih) {
    names.erase(name);
    return old;
  }
  if (!iupCheck(ih)) return old;
  names[name] = ih;
  ih->handleName = name;
  return old;
}

Ihandle* IupGetHandle(const char* name) {
  if (!name) return nullptr;
  auto& names = reg().names;
  auto it = names.find(name);
  return it == names.end() ? nullptr : it->second;
}

char* IupGetName(Ihandle* ih) {
  if (!ih) return nullptr;
  if (reg().handles.count(ih) != 0) iupCheck(ih);  // stops if it is a released handle
  if (iupIsAlive(ih)) {
    if (ih->handleName.empty()) return nullptr;
    auto it = reg().names.find(ih->handleName);
    if (it != reg().names.end() && it->second == ih) return const_cast<char*>(it->first.c_str());
  }
  for (auto& [n, h] : reg().names)
    if (h == ih) return const_cast<char*>(n.c_str());
  return nullptr;
}

char* IupGetClassName(Ihandle* ih) {
  return iupCheck(ih) ? const_cast<char*>(ih->cls->name) : nullptr;
}

// ---- Callbacks and functions ----

Icallback IupSetCallback(Ihandle* ih, const char* name, Icallback func) {
  if (!iupCheck(ih) || !name) return nullptr;
  Icallback old = iupGetCallback(ih, name);
  iupTableRemove(ih, name);  // a function name stored as a string is replaced
  if (func)
    ih->callbacks[name] = func;
  else
    ih->callbacks.erase(name);
  return old;
}

Icallback iupGetCallback(Ihandle* ih, const char* name) {
  auto it = ih->callbacks.find(name);
  if (it != ih->callbacks.end()) return it->second;
  if (const char* fname = iupTableGet(ih, name)) return IupGetFunction(fname);
  return nullptr;
}

Icallback IupGetCallback(Ihandle* ih, const char* name) {
  if (!iupCheck(ih) || !name) return nullptr;
  return iupGetCallback(ih, name);
}

Icallback IupSetFunction(const char* name, Icallback func) {
  if (!name) return nullptr;
  auto& f = reg().functions;
  Icallback old = nullptr;
  if (auto it = f.find(name); it != f.end()) old = it->second;
  if (func)
    f[name] = func;
  else
    f.erase(name);
  return old;
}

Icallback IupGetFunction(const char* name) {
  if (!name) return nullptr;
  auto& f = reg().functions;
  auto it = f.find(name);
  return it == f.end() ? nullptr : it->second;
}

int iupCallbackResult(int r) {
  if (r == IUP_CLOSE) IupExitLoop();
  return r;
}

// ---- Driver introspection ----

int iupElementCount() {
  return int(reg().liveCount);
}
