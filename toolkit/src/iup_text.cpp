// IupText: single and multi-line text with spin, READONLY (inheritable), and the line/column
// conversions, which also serve the editor control (lines and columns from 0 there).
#include <algorithm>
#include <cstring>
#include <string>

#include "iup_object.h"

bool iupIsScintilla(const Ihandle* ih);
void iupSciLinColToPos(Ihandle* ih, int lin, int col, int* pos);
void iupSciPosToLinCol(Ihandle* ih, int pos, int* lin, int* col);
bool iupDriverIsActive(Ihandle* ih);

namespace {

const unsigned nm = IUPAF_NOT_MAPPED;

struct iTextData : iData {
  std::string value;
  bool hasValue = false;     // before map VALUE reads NULL until something set it
  int spinValue = 0;         // the spin control's position
  bool spinPending = false;  // SPINVALUE set before map: the text follows it at map
};

iTextData* tdata(Ihandle* ih) {
  return iupData<iTextData>(ih);
}

bool iMultiline(Ihandle* ih) {
  return iupStrBoolean(iupTableGet(ih, "MULTILINE"));
}

int iSpinLimit(Ihandle* ih, const char* name, int def) {
  int v = def;
  if (!iupStrToInt(iupTableGet(ih, name), &v)) v = def;
  return v;
}

// Only the spin control clamps, and it exists from map on.
void iClampSpin(Ihandle* ih) {
  if (!ih->mapped) return;
  int lo = iSpinLimit(ih, "SPINMIN", 0), hi = iSpinLimit(ih, "SPINMAX", 100);
  tdata(ih)->spinValue = std::clamp(tdata(ih)->spinValue, std::min(lo, hi), std::max(lo, hi));
}

// The text as it reads back: a multiline text keeps LF line ends only.
void iStoreValue(Ihandle* ih, const char* v) {
  std::string s = v ? v : "";
  if (iMultiline(ih)) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
      if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
    s.swap(out);
  }
  tdata(ih)->value = std::move(s);
  tdata(ih)->hasValue = true;
}

// After map a spin's position follows a VALUE that is a number inside its limits (VALUE=5 reads
// SPINVALUE 5); any other text leaves the position where it was.
void iSpinFollowValue(Ihandle* ih) {
  if (!ih->mapped || !iupStrBoolean(iupTableGet(ih, "SPIN"))) return;
  int n = 0, lo = iSpinLimit(ih, "SPINMIN", 0), hi = iSpinLimit(ih, "SPINMAX", 100);
  if (iupStrToInt(tdata(ih)->value.c_str(), &n) && n >= std::min(lo, hi) && n <= std::max(lo, hi))
    tdata(ih)->spinValue = n;
}

// At map the spin control takes its position inside the limits, and unless VALUE was set
// before map the text shows that position (SPINMIN=1 reads "1", the default limits "0").
void iTextMap(Ihandle* ih) {
  iTextData* d = tdata(ih);
  if (!iupStrBoolean(iupTableGet(ih, "SPIN"))) return;
  iClampSpin(ih);
  if (!d->hasValue || d->spinPending) d->value = std::to_string(d->spinValue);
  d->spinPending = false;
}

int iLineCount(const std::string& s) {
  return 1 + int(std::count(s.begin(), s.end(), '\n'));
}

const iClass* iTextClass() {
  static iClass* c = [] {
    auto* k = new iClass{"text", iChildRule::none};
    k->map = iTextMap;
    k->add(
        "VALUE",
        [](Ihandle* ih, int) -> char* {
          iTextData* d = tdata(ih);
          return ih->mapped || d->hasValue ? iupRing(d->value) : nullptr;
        },
        [](Ihandle* ih, int, const char* v) {
          if (!v && !ih->mapped) {  // before map NULL removes the stored value
            tdata(ih)->value.clear();
            tdata(ih)->hasValue = false;
            return int(IUP_SET_NOSTORE);
          }
          iStoreValue(ih, v);  // no callbacks for a programmatic set
          iSpinFollowValue(ih);
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    k->add(
        "COUNT", [](Ihandle* ih, int) { return iupRingInt(int(tdata(ih)->value.size())); }, nullptr,
        nullptr, nm | IUPAF_READONLY);
    k->add(
        "LINECOUNT", [](Ihandle* ih, int) { return iupRingInt(iLineCount(tdata(ih)->value)); },
        nullptr, nullptr, nm | IUPAF_READONLY);
    k->add(
        "APPEND", nullptr,
        [](Ihandle* ih, int, const char* v) {
          if (!v) return int(IUP_SET_NOSTORE);
          std::string& s = tdata(ih)->value;
          const char* nl = iupTableGet(ih, "APPENDNEWLINE");
          if (iMultiline(ih) && !s.empty() && (!nl || iupStrBoolean(nl))) s += '\n';
          s += v;
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm | IUPAF_WRITEONLY);
    k->add("MULTILINE", nullptr, nullptr, "NO", nm);
    k->add("SPIN", nullptr, nullptr, "NO", nm);
    k->add(
        "SPINMIN", nullptr,
        [](Ihandle* ih, int, const char* v) {
          iupTableSet(ih, "SPINMIN", v, true);
          iClampSpin(ih);
          return int(IUP_SET_NOSTORE);
        },
        "0", nm);
    k->add(
        "SPINMAX", nullptr,
        [](Ihandle* ih, int, const char* v) {
          iupTableSet(ih, "SPINMAX", v, true);
          iClampSpin(ih);
          return int(IUP_SET_NOSTORE);
        },
        "100", nm);
    k->add("SPININC", nullptr, nullptr, "1", nm);
    k->add(
        "SPINVALUE", [](Ihandle* ih, int) { return iupRingInt(tdata(ih)->spinValue); },
        [](Ihandle* ih, int, const char* v) {
          int n = 0;
          if (!iupStrToInt(v, &n)) return int(IUP_SET_NOSTORE);
          iTextData* d = tdata(ih);
          d->spinValue = n;
          iClampSpin(ih);  // the spin control clamps, and rewrites the text
          if (ih->mapped)
            d->value = std::to_string(d->spinValue);
          else
            d->spinPending = true;  // the control exists only from map on
          return int(IUP_SET_NOSTORE);
        },
        nullptr, nm);
    // The hint an empty single-line text shows; it is never the text's VALUE. A multi-line
    // text has none (both drivers drop it).
    k->add(
        "CUEBANNER", nullptr,
        [](Ihandle* ih, int, const char*) {
          return int(iMultiline(ih) ? IUP_SET_NOSTORE : IUP_SET_STORE);
        },
        nullptr, 0);
    k->add("READONLY", nullptr, nullptr, "NO", IUPAF_INHERIT | nm);
    k->add("NC", nullptr, nullptr, nullptr, nm);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

}  // namespace

Ihandle* IupText(const char* action) {
  Ihandle* ih = iupCreate(iTextClass());
  ih->data = std::make_unique<iTextData>();
  if (action) iupTableSet(ih, "ACTION", action, true);
  return ih;
}

// Text: lin and col from 1, pos from 0. Nothing happens before map.
void IupTextConvertLinColToPos(Ihandle* ih, int lin, int col, int* pos) {
  if (!iupCheck(ih) || !pos || !ih->mapped) return;
  if (iupIsScintilla(ih)) {
    iupSciLinColToPos(ih, lin, col, pos);
    return;
  }
  if (std::strcmp(ih->cls->name, "text") != 0) return;
  const std::string& s = tdata(ih)->value;
  if (!iMultiline(ih)) {
    *pos = std::clamp(col - 1, 0, int(s.size()));
    return;
  }
  size_t start = 0;
  for (int l = 1; l < lin; ++l) {
    size_t nl = s.find('\n', start);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  size_t end = s.find('\n', start);
  if (end == std::string::npos) end = s.size();
  *pos = int(std::min(start + size_t(std::max(col - 1, 0)), end));
}

void IupTextConvertPosToLinCol(Ihandle* ih, int pos, int* lin, int* col) {
  if (!iupCheck(ih) || !lin || !col || !ih->mapped) return;
  if (iupIsScintilla(ih)) {
    iupSciPosToLinCol(ih, pos, lin, col);
    return;
  }
  if (std::strcmp(ih->cls->name, "text") != 0) return;
  const std::string& s = tdata(ih)->value;
  size_t p = size_t(std::clamp(pos, 0, int(s.size())));
  if (!iMultiline(ih)) {
    *lin = 1;
    *col = int(p) + 1;
    return;
  }
  int l = 1;
  size_t start = 0;
  for (size_t i = 0; i < p; ++i)
    if (s[i] == '\n') l++, start = i + 1;
  *lin = l;
  *col = int(p - start) + 1;
}

// Typing: ACTION(ih, 0, new_value) may refuse with IUP_IGNORE; then VALUECHANGED_CB.
int iupTextType(Ihandle* ih, const char* value) {
  if (iupStrBoolean(IupGetAttribute(ih, "READONLY"))) return IUP_IGNORE;
  using TextActionCb = int (*)(Ihandle*, int, char*);
  if (auto cb = iupCallbackAs<TextActionCb>(ih, "ACTION")) {
    int r = cb(ih, 0, const_cast<char*>(value ? value : ""));
    if (r == IUP_IGNORE || !iupIsAlive(ih)) return r;
    iupCallbackResult(r);
  }
  iStoreValue(ih, value);
  if (Icallback vc = iupGetCallback(ih, "VALUECHANGED_CB")) return iupCallbackResult(vc(ih));
  return IUP_DEFAULT;
}
