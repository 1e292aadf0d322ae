// IupList: items "1".."n" (stored before map, appended at map), VALUE for plain, dropdown,
// multiple and edit-box lists as the Windows driver reads them, APPENDITEM / INSERTITEMid /
// REMOVEITEM after map only, and the user's selection through the driver, in the order of the
// driver the stand-in plays.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "iup_driver.h"
#include "iup_object.h"

bool iupDriverIsActive(Ihandle* ih);

namespace {

const unsigned nm = IUPAF_NOT_MAPPED;

struct iListData : iData {
  std::vector<std::string> items;
  std::vector<char> marks;  // MULTIPLE: one flag per item
  int current = 0;          // 1-based, 0 when nothing is selected
  std::string edit;         // EDITBOX text
  // Before map: items "1".."storedCount" are known to be in the table, as long as no table
  // entry was removed since (storedRemovals), so filling by COUNT+1 stays linear.
  int storedCount = 0;
  unsigned long storedRemovals = 0;
  int popupRows = -1;  // rows the open drop-down's popup was sized for; -1 while closed
  // GTK: the row a pick made active while the box takes its text (1-based, moved by inserts and
  // removals before it, 0 once it is removed); the pick is reported only while it is there.
  int picking = 0;
  // What the control paid for the items added and their images (see IupDriverListItemSteps).
  unsigned long long itemSteps = 0;
};

iListData* ldata(Ihandle* ih) {
  return iupData<iListData>(ih);
}
int iCount(Ihandle* ih) {
  return int(ldata(ih)->items.size());
}
bool iFlag(Ihandle* ih, const char* name) {
  return iupStrBoolean(iupTableGet(ih, name));
}
bool iEditBox(Ihandle* ih) {
  return iFlag(ih, "EDITBOX");
}
bool iMultiple(Ihandle* ih) {
  return iFlag(ih, "MULTIPLE");
}
bool iDropdown(Ihandle* ih) {
  return iFlag(ih, "DROPDOWN");
}

// GTK's drop-down keeps its popup's rows as menu items, and each of the two cell sets of an added
// row finds the row's item by walking them all; Windows adds a string in one step.
unsigned long long iAddSteps(Ihandle* ih) {
  return iupDriverGtk() && iDropdown(ih) ? 2 * ldata(ih)->items.size() + 1 : 1;
}
unsigned long long iImageSteps(Ihandle* ih) {
  return iupDriverGtk() && iDropdown(ih) ? ldata(ih)->items.size() : 1;
}

void iInsertItem(Ihandle* ih, int pos, const char* text) {  // pos 1-based, 1..count+1
  iListData* d = ldata(ih);
  d->itemSteps += iAddSteps(ih);
  if (d->picking >= pos) d->picking++;
  d->items.insert(d->items.begin() + (pos - 1), text ? text : "");
  d->marks.insert(d->marks.begin() + (pos - 1), 0);
  if (d->current >= pos) d->current++;
}

// Removes item pos (1-based); a dropdown without edit box keeps a selection nearby.
void iRemoveItem(Ihandle* ih, int pos) {
  iListData* d = ldata(ih);
  d->items.erase(d->items.begin() + (pos - 1));
  d->marks.erase(d->marks.begin() + (pos - 1));
  if (d->picking == pos)
    d->picking = 0;
  else if (d->picking > pos)
    d->picking--;
  if (d->current == pos) {
    if (iDropdown(ih) && !iEditBox(ih))
      d->current = d->items.empty() ? 0 : std::max(1, pos - 1);
    else
      d->current = 0;
  } else if (d->current > pos) {
    d->current--;
  }
}

void iRemoveAll(Ihandle* ih) {
  iListData* d = ldata(ih);
  d->items.clear();
  d->marks.clear();
  d->current = 0;
  d->picking = 0;
  // Windows empties the edit text too, without a callback; GTK keeps it.
  if (iEditBox(ih) && !iupDriverGtk()) d->edit.clear();
}

// Items "1".."n" up to the first gap.
int iStoredCount(Ihandle* ih) {
  iListData* d = ldata(ih);
  if (d->storedRemovals != ih->removals) {
    d->storedCount = 0;
    d->storedRemovals = ih->removals;
  }
  int n = d->storedCount;
  while (iupTableGet(ih, std::to_string(n + 1)))
    n++;
  d->storedCount = n;
  return n;
}

void iListMap(Ihandle* ih) {
  int n = iStoredCount(ih);
  for (int i = 1; i <= n; ++i) {
    std::string key = std::to_string(i);
    iInsertItem(ih, i, iupTableGet(ih, key));
    iupTableRemove(ih, key);
  }
}

char* iGetItem(Ihandle* ih, int id) {
  if (id < 1 || id > iCount(ih)) return nullptr;
  return iupRing(ldata(ih)->items[size_t(id - 1)]);
}

// "k": replace item k, append at COUNT+1, NULL removes item k and every later one.
int iSetItem(Ihandle* ih, int id, const char* v) {
  int n = iCount(ih);
  if (id < 1) return IUP_SET_NOSTORE;
  if (!v) {
    for (int i = n; i >= id; --i)
      iRemoveItem(ih, i);
  } else if (id <= n) {
    ldata(ih)->items[size_t(id - 1)] = v;
  } else if (id == n + 1) {
    iInsertItem(ih, id, v);
  }
  return IUP_SET_NOSTORE;
}

char* iGetValue(Ihandle* ih, int) {
  iListData* d = ldata(ih);
  if (iEditBox(ih)) return iupRing(d->edit);
  if (iMultiple(ih)) {
    std::string s;
    for (char m : d->marks)
      s += m ? '+' : '-';
    return iupRing(s);
  }
  return iupRingInt(d->current);  // "0" with no selection, as Windows reads it
}

int iSetValue(Ihandle* ih, int, const char* v) {
  iListData* d = ldata(ih);
  if (iEditBox(ih)) {
    d->edit = v ? v : "";
  } else if (iMultiple(ih)) {
    std::string s = v ? v : "";
    for (size_t i = 0; i < d->marks.size(); ++i)
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) d->marks[i] = s[i] == '+';
  } else {
    int n = 0;
    d->current = (iupStrToInt(v, &n) && n >= 1 && n <= iCount(ih)) ? n : 0;
  }
  return IUP_SET_NOSTORE;  // never ACTION or VALUECHANGED_CB
}

int iSetAppendItem(Ihandle* ih, int, const char* v) {
  if (v) iInsertItem(ih, iCount(ih) + 1, v);
  return IUP_SET_NOSTORE;
}

int iSetInsertItem(Ihandle* ih, int id, const char* v) {
  if (v && id >= 1 && id <= iCount(ih) + 1) iInsertItem(ih, id, v);
  return IUP_SET_NOSTORE;
}

int iSetRemoveItem(Ihandle* ih, int, const char* v) {
  int n = 0;
  if (!v || iupStrEqualNoCase(v, "ALL"))
    iRemoveAll(ih);
  else if (iupStrToInt(v, &n) && n >= 1 && n <= iCount(ih))
    iRemoveItem(ih, n);
  return IUP_SET_NOSTORE;
}

const iClass* iListClass() {
  static iClass* c = [] {
    auto* k = new iClass{"list", iChildRule::none};
    k->map = iListMap;
    k->add("", iGetItem, iSetItem, nullptr, IUPAF_HAS_ID);
    k->add(
        "COUNT",
        [](Ihandle* ih, int) { return iupRingInt(ih->mapped ? iCount(ih) : iStoredCount(ih)); },
        nullptr, nullptr, nm | IUPAF_READONLY);
    k->add("VALUE", iGetValue, iSetValue, nullptr, 0);
    k->add("APPENDITEM", nullptr, iSetAppendItem, nullptr, IUPAF_DROP_UNMAPPED | IUPAF_WRITEONLY);
    k->add("INSERTITEM", nullptr, iSetInsertItem, nullptr,
           IUPAF_DROP_UNMAPPED | IUPAF_WRITEONLY | IUPAF_HAS_ID);
    k->add("REMOVEITEM", nullptr, iSetRemoveItem, nullptr, IUPAF_DROP_UNMAPPED | IUPAF_WRITEONLY);
    k->add(
        "IMAGE", nullptr,
        [](Ihandle* ih, int id, const char*) {
          if (!iFlag(ih, "SHOWIMAGE")) return int(IUP_SET_NOSTORE);
          if (ih->mapped && id >= 1 && id <= iCount(ih)) ldata(ih)->itemSteps += iImageSteps(ih);
          return int(IUP_SET_STORE);
        },
        nullptr, IUPAF_HAS_ID);
    // The hint of an empty edit box, never its VALUE. The Windows driver keeps it only on a
    // list with an edit box; GTK has no such attribute and just stores it.
    k->add(
        "CUEBANNER", nullptr,
        [](Ihandle* ih, int, const char*) {
          return int(iEditBox(ih) || iupDriverGtk() ? IUP_SET_STORE : IUP_SET_NOSTORE);
        },
        nullptr, 0);
    for (const char* n : {"DROPDOWN", "EDITBOX", "MULTIPLE", "SHOWIMAGE"})
      k->add(n, nullptr, nullptr, "NO", nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

bool iIsList(Ihandle* ih, const char* where = __builtin_FUNCTION()) {
  return iupCheck(ih, where) && ih->cls == iListClass();
}

using iListActionCb = int (*)(Ihandle*, char*, int, int);

int iAction(Ihandle* ih, int item, int state) {
  auto cb = iupCallbackAs<iListActionCb>(ih, "ACTION");
  if (!cb) return IUP_DEFAULT;
  std::string text = ldata(ih)->items[size_t(item - 1)];
  return iupCallbackResult(cb(ih, text.data(), item, state));
}

// GTK's drop-down with an edit box reports typing and picks through EDIT_CB alone.
bool iValueChangedCalled(Ihandle* ih) {
  return !(iupDriverGtk() && iDropdown(ih) && iEditBox(ih));
}

void iValueChanged(Ihandle* ih) {
  if (!iupIsAlive(ih) || !iValueChangedCalled(ih)) return;
  if (Icallback vc = iupGetCallback(ih, "VALUECHANGED_CB")) iupCallbackResult(vc(ih));
}

// EDIT_CB(ih, 0, new text), then the text is the box's unless it returned IUP_IGNORE.
int iEdit(Ihandle* ih, const char* value) {
  using EditCb = int (*)(Ihandle*, int, char*);
  std::string text = value ? value : "";
  if (auto cb = iupCallbackAs<EditCb>(ih, "EDIT_CB")) {
    int r = cb(ih, 0, text.data());
    if (r == IUP_IGNORE || !iupIsAlive(ih)) return r;
  }
  ldata(ih)->edit = text;
  return IUP_DEFAULT;
}

// A single-selection list's pick of item: ACTION for the old item (0) and the new one (1). On
// GTK an edit box first takes the item's text as the entry does, through EDIT_CB twice: the
// deletion of its text (reported with the text as it is) and the insertion of the item's; the
// pick is then reported only while the picked row is still in the list (a callback that
// emptied the list took the active row with it). On Windows the text just changes.
int iPickSingle(Ihandle* list, int item) {
  iListData* d = ldata(list);
  int old = d->current;
  if (old == item) return IUP_DEFAULT;
  d->current = item;
  if (iEditBox(list)) {
    std::string text = d->items[size_t(item - 1)];
    if (iupDriverGtk()) {
      d->picking = item;
      const std::string before = d->edit;
      iEdit(list, before.c_str());
      if (!iupIsAlive(list)) return IUP_DEFAULT;
      iEdit(list, text.c_str());
      if (!iupIsAlive(list)) return IUP_DEFAULT;
      item = ldata(list)->picking;
      ldata(list)->picking = 0;
      if (item == 0) {
        ldata(list)->current = 0;
        return IUP_DEFAULT;
      }
      if (old > iCount(list)) old = 0;
    } else {
      d->edit = text;
    }
  }
  if (old >= 1) iAction(list, old, 0);
  if (!iupIsAlive(list)) return IUP_DEFAULT;
  return iAction(list, item, 1);
}

int iDropdownCb(Ihandle* list, int state) {
  using DropCb = int (*)(Ihandle*, int);
  auto cb = iupCallbackAs<DropCb>(list, "DROPDOWN_CB");
  return cb ? iupCallbackResult(cb(list, state)) : IUP_IGNORE;
}

}  // namespace

Ihandle* IupList(const char* action) {
  Ihandle* ih = iupCreate(iListClass());
  ih->data = std::make_unique<iListData>();
  if (action) iupTableSet(ih, "ACTION", action, true);
  return ih;
}

// ---- Driver ----

int IupDriverListSelect(Ihandle* list, int item) {
  if (!iIsList(list) || !list->mapped || !iupDriverIsActive(list)) return IUP_IGNORE;
  iListData* d = ldata(list);
  if (item < 1 || item > iCount(list)) return IUP_IGNORE;
  int r = IUP_DEFAULT;
  if (iMultiple(list)) {  // a plain click selects this item alone
    // MULTISELECT_CB, when set, gets one call for all changes: '+' selected, '-' deselected,
    // 'x' unchanged; otherwise ACTION runs once per changed item.
    using MultiCb = int (*)(Ihandle*, char*);
    auto multi = iupCallbackAs<MultiCb>(list, "MULTISELECT_CB");
    std::string changes;
    std::vector<int> changed;
    for (int i = 1; i <= iCount(list); ++i) {
      char want = i == item;
      bool same = d->marks[size_t(i - 1)] == want;
      changes += same ? 'x' : (want ? '+' : '-');
      if (!same) changed.push_back(i);
      d->marks[size_t(i - 1)] = want;
    }
    if (changed.empty()) return IUP_DEFAULT;
    if (multi) {
      r = iupCallbackResult(multi(list, changes.data()));
    } else {
      for (int i : changed) {
        if (!iupIsAlive(list)) return IUP_DEFAULT;
        r = iAction(list, i, i == item);
      }
    }
  } else {
    if (d->current == item) return IUP_DEFAULT;
    r = iPickSingle(list, item);
  }
  iValueChanged(list);
  return r;
}

int IupDriverListDoubleClick(Ihandle* list, int item) {
  if (!iIsList(list) || !list->mapped || item < 1 || item > iCount(list)) return IUP_IGNORE;
  if (!iupDriverIsActive(list)) return IUP_IGNORE;
  IupDriverListSelect(list, item);
  if (!iupIsAlive(list)) return IUP_DEFAULT;
  using DblCb = int (*)(Ihandle*, int, char*);
  auto cb = iupCallbackAs<DblCb>(list, "DBLCLICK_CB");
  if (!cb) return IUP_IGNORE;
  std::string text = ldata(list)->items[size_t(item - 1)];
  return iupCallbackResult(cb(list, item, text.data()));
}

int IupDriverListDropdown(Ihandle* list, int state) {
  if (!iIsList(list) || !iDropdown(list) || !iupDriverIsActive(list)) return IUP_IGNORE;
  // GTK sizes the popup for the items the list holds before it reports the opening, and an
  // empty list opens no popup at all, so nothing is reported. Windows reports first.
  iListData* d = ldata(list);
  if (!state) {
    d->popupRows = -1;
    return iDropdownCb(list, 0);
  }
  if (!iupDriverGtk()) {
    int r = iDropdownCb(list, 1);
    if (iupIsAlive(list)) ldata(list)->popupRows = iCount(list);
    return r;
  }
  if (iCount(list) == 0) return IUP_IGNORE;
  d->popupRows = iCount(list);
  return iDropdownCb(list, 1);
}

unsigned long long IupDriverListItemSteps(Ihandle* list) {
  return iIsList(list) ? ldata(list)->itemSteps : 0;
}

int IupDriverListPopupRows(Ihandle* list) {
  return iIsList(list) && list->mapped ? ldata(list)->popupRows : -1;
}

int IupDriverListPick(Ihandle* list, int item, int byKey) {
  if (!iIsList(list) || !list->mapped || !iDropdown(list) || iMultiple(list)) return IUP_IGNORE;
  if (item < 1 || item > iCount(list) || !iupDriverIsActive(list)) return IUP_IGNORE;
  bool gtk = iupDriverGtk();
  int r = IUP_DEFAULT;
  if (byKey) {
    // Windows: the arrow key reaches the list's own key callbacks and moves the selection at
    // once; Enter only closes the popup. GTK: both keys go to the popup, the global hook alone
    // sees them, and the pick is reported after the popup closed.
    IupDriverKey(gtk ? nullptr : list, K_DOWN);
    if (!iupIsAlive(list)) return IUP_DEFAULT;
    if (!gtk) {
      r = iPickSingle(list, item);
      iValueChanged(list);
      if (!iupIsAlive(list)) return r;
    }
    IupDriverKey(nullptr, K_CR);
    ldata(list)->popupRows = -1;
    iDropdownCb(list, 0);
    if (gtk && iupIsAlive(list)) {
      r = iPickSingle(list, item);
      iValueChanged(list);
    }
    return r;
  }
  // The mouse: the button's release, then Windows reports the pick and closes the popup; GTK
  // closes the popup first and reports the pick after that.
  IupDriverGlobalButton(IUP_BUTTON1, 0, 0, 0, nullptr);
  if (!iupIsAlive(list)) return IUP_DEFAULT;
  if (gtk) {
    ldata(list)->popupRows = -1;
    iDropdownCb(list, 0);
    if (!iupIsAlive(list)) return IUP_DEFAULT;
  }
  r = iPickSingle(list, item);
  iValueChanged(list);
  if (gtk || !iupIsAlive(list)) return r;
  ldata(list)->popupRows = -1;
  iDropdownCb(list, 0);
  return r;
}

// One change of the edit text: EDIT_CB(ih, c, new text) may refuse; else the control makes the
// change to its text as it is after the callback (a typed character goes in at the end, so a
// callback that emptied the box leaves only that character), then VALUECHANGED_CB (except on
// GTK's drop-down).
int iEditStep(Ihandle* ih, int c, const std::string& text) {
  using EditCb = int (*)(Ihandle*, int, char*);
  if (auto cb = iupCallbackAs<EditCb>(ih, "EDIT_CB")) {
    std::string arg = text;
    int r = cb(ih, c, arg.data());
    if (r == IUP_IGNORE || !iupIsAlive(ih)) return r;
  }
  std::string& edit = ldata(ih)->edit;
  if (c)
    edit += char(c);
  else
    edit = text;
  if (!iValueChangedCalled(ih)) return IUP_DEFAULT;
  if (Icallback vc = iupGetCallback(ih, "VALUECHANGED_CB")) return iupCallbackResult(vc(ih));
  return IUP_DEFAULT;
}

// Typing into an edit-box list: text that goes on from the box's text is typed a character at a
// time; any other text replaces the box's text in one change.
int iupListType(Ihandle* ih, const char* value) {
  if (!iEditBox(ih)) return IUP_IGNORE;
  const std::string want = value ? value : "";
  const std::string& edit = ldata(ih)->edit;
  if (want.size() <= edit.size() || want.compare(0, edit.size(), edit) != 0)
    return iEditStep(ih, 0, want);
  int r = IUP_DEFAULT;
  for (size_t typed = edit.size(); typed < want.size(); ++typed) {
    r = iEditStep(ih, static_cast<unsigned char>(want[typed]), ldata(ih)->edit + want[typed]);
    if (r == IUP_IGNORE || !iupIsAlive(ih)) return r;
  }
  return r;
}
