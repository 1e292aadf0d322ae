// IupScintilla, the editor control: text, lines, selection, caret, insert/delete, grouped undo
// and printing on top of iSciDocument. Like the real control, no attribute works before map:
// everything is stored and replayed at map.
#include <cstdio>
#include <cstring>

#include "iup_object.h"
#include "iup_sci_document.h"
#include "iup_scintilla.h"

namespace {

// Binds the text, caret and selection of one editor control to the toolkit's attributes and
// callbacks. A setter usually turns its string into byte positions, edits through iInsert or
// iErase, places caret and anchor, and finishes with iAfterChange, which reports the change.
// Getters read the document and return their strings in ring slots that later calls reuse. Undo
// and redo skip iInsert and iErase: they take a step from the document, apply it and hand it back
// for the opposite direction. IupScintillaOpen must run after the toolkit is open and before
// IupScintilla can create a control.
struct iSciData : iData {
  iSciDocument doc;
  // Byte offsets into doc. The selection is the range between them and is empty when they are
  // equal. Either may be the larger, so readers take min and max first.
  size_t caret = 0, anchor = 0;
  bool readOnly = false;
  // The modified state last reported. iAfterChange compares against it so that SAVEPOINT_CB fires
  // on a transition and not on each edit.
  bool wasModified = false;  // for SAVEPOINT_CB
};

iSciData* sdata(Ihandle* ih) {
  return iupData<iSciData>(ih);
}

bool& sciOpened() {
  static bool opened = false;
  return opened;
}

// ---- Positions ----

int iTabSize(Ihandle* ih) {
  // The result must be positive because iColumn divides by it. A missing, unreadable, zero or
  // negative TABSIZE falls back to 8.
  int n = 8;
  if (!iupStrToInt(iupTableGet(ih, "TABSIZE"), &n) || n <= 0) n = 8;
  return n;
}

// SCI_GETCOLUMN: the column of pos with tabs expanded.
int iColumn(Ihandle* ih, size_t pos) {
  const iSciDocument& d = sdata(ih)->doc;
  size_t start = d.lineStart(d.lineOf(pos));
  int tab = iTabSize(ih), col = 0;
  for (size_t p = start; p < pos; ++p) {
    char c = d.at(p);
    if (c == '\r' || c == '\n') break;  // a position inside the line end: where it begins
    // A tab moves to the next multiple of the tab size: with size 8, a tab at column 3 gives 8,
    // and a tab at column 8 gives 16. Any other byte counts as one column.
    col = c == '\t' ? (col / tab + 1) * tab : col + 1;
  }
  return col;
}

// Line and byte column to position; the column is clamped to the line without its line end,
// and a line past the last one gives the text's length.
size_t iLinColToPos(Ihandle* ih, int lin, int col) {
  const iSciDocument& d = sdata(ih)->doc;
  if (lin < 0) lin = 0;
  if (lin >= d.lineCount()) return d.length();
  size_t start = d.lineStart(lin), end = d.lineEndNoEol(lin);
  if (col < 0) col = 0;
  // Columns are bytes here, a tab counting as one. For a line "abc" starting at 10, column 2 gives
  // 12 and column 9 gives 13, the end of its text.
  return std::min(start + size_t(col), end);
}

// Forces a number from the caller into 0..length. The negative test must come first, since
// converting a negative value to size_t would make it huge and send it to the end of the text.
size_t iClampPos(Ihandle* ih, long long p) {
  size_t len = sdata(ih)->doc.length();
  if (p < 0) return 0;
  return size_t(p) > len ? len : size_t(p);
}

// ---- Edits ----
// Every change goes through iInsert/iErase, which fire ACTION before the change when `notify`
// is set, and move caret and anchor as Scintilla does.

using iSciActionCb = int (*)(Ihandle*, int, int, int, char*);

// The callback gets 1 for an insert and 0 for a delete, then position, length and text, which is
// null for a delete. Its result is ignored, so ACTION can't refuse a change here as it can in
// IupText.
void iNotifyBefore(Ihandle* ih, bool insert, size_t pos, size_t len, const char* text) {
  if (auto cb = iupCallbackAs<iSciActionCb>(ih, "ACTION"))
    cb(ih, insert ? 1 : 0, int(pos), int(len), const_cast<char*>(text));
}

// The comparison is strict: a position exactly at the insertion point stays before the new text.
// Inserting 3 bytes at 5 leaves a caret at 5 alone and moves one at 6 to 9. Callers that want the
// caret after the text set it themselves.
void iMoveForInsert(size_t& p, size_t pos, size_t len) {
  if (p > pos) p += len;
}

void iMoveForErase(size_t& p, size_t pos, size_t len) {
  // Erasing 4 bytes at 2 moves position 8 to 4, while positions 3 to 6 fall back to 2, where the
  // hole closed. Positions up to 2 don't move.
  if (p > pos) p = p > pos + len ? p - len : pos;
}

void iInsert(Ihandle* ih, size_t pos, std::string_view s, bool notify) {
  iSciData* d = sdata(ih);
  // Empty text and read-only controls leave before the callback, so ACTION isn't fired for an
  // insert that won't happen. Callers that need to know whether text went in must check for
  // themselves.
  if (s.empty() || d->readOnly) return;
  if (notify) iNotifyBefore(ih, true, pos, s.size(), s.data());
  d->doc.insert(pos, s);
  iMoveForInsert(d->caret, pos, s.size());
  iMoveForInsert(d->anchor, pos, s.size());
}

void iErase(Ihandle* ih, size_t pos, size_t len, bool notify) {
  iSciData* d = sdata(ih);
  if (len == 0 || d->readOnly) return;
  // The callback runs while the bytes are still in the document, so a handler can read what is
  // about to go.
  if (notify) iNotifyBefore(ih, false, pos, len, nullptr);
  d->doc.erase(pos, len);
  iMoveForErase(d->caret, pos, len);
  iMoveForErase(d->anchor, pos, len);
}

// Call this once at the end of an operation, after caret and anchor are final, because handlers
// may read them. `notify` governs VALUECHANGED_CB alone; a save point transition is reported
// either way.
void iAfterChange(Ihandle* ih, bool notify) {
  iSciData* d = sdata(ih);
  if (notify)
    if (Icallback cb = iupGetCallback(ih, "VALUECHANGED_CB")) cb(ih);
  // The callback may have destroyed the control, and d would then dangle, so this test has to come
  // before d is used again.
  if (!iupIsAlive(ih)) return;
  bool m = d->doc.modified();
  if (m != d->wasModified) {
    // Stored before the callback runs, so that an edit made inside SAVEPOINT_CB is compared with
    // the new state. The callback gets 0 when the text leaves the save point and 1 when it is back
    // there.
    d->wasModified = m;
    using SaveCb = int (*)(Ihandle*, int);
    if (auto cb = iupCallbackAs<SaveCb>(ih, "SAVEPOINT_CB")) cb(ih, m ? 0 : 1);
  }
}

// Undo or redo one step; ACTION runs before each primitive change.
bool iUndoRedo(Ihandle* ih, bool undo) {
  iSciData* d = sdata(ih);
  if (d->readOnly) return false;
  std::vector<iSciDocument::Action> step = undo ? d->doc.takeUndo() : d->doc.takeRedo();
  if (step.empty()) return false;
  size_t caret = d->caret;
  for (auto& a : step) {
    if (a.insert) {
      iNotifyBefore(ih, true, a.pos, a.len, a.text.data());
      d->doc.apply(a);
      iMoveForInsert(d->caret, a.pos, a.len);
      caret = a.pos + a.len;
      // Once applied, an insert needs only its length to be reverted, so its bytes are released
      // before the step goes to the other stack.
      a.text.clear();
      a.text.shrink_to_fit();
    } else {
      // The bytes must be read before apply removes them. The step may arrive without them, and
      // without this copy the deletion couldn't be reverted later.
      a.text = d->doc.text(a.pos, a.len);
      iNotifyBefore(ih, false, a.pos, a.len, nullptr);
      d->doc.apply(a);
      iMoveForErase(d->caret, a.pos, a.len);
      caret = a.pos;
    }
  }
  if (undo)
    d->doc.pushRedo(std::move(step));
  else
    d->doc.pushUndo(std::move(step));
  // Caret and anchor meet at the last change: after its text for an insert, at its position for a
  // delete. The selection from before the undo or redo is not restored.
  d->caret = d->anchor = caret;
  iAfterChange(ih, true);
  return true;
}

// ---- Attribute handlers ----

// A range of the text straight into a ring slot: one copy, even for a whole big document.
char* iRingText(Ihandle* ih, size_t pos, size_t len) {
  // The slot is a std::string resized to len, so a terminating zero follows the bytes. The pointer
  // holds until the ring comes round to that slot again: 50 requests, or 4 for texts of 4 MiB and
  // more.
  char* out = iupRingBuffer(len);
  sdata(ih)->doc.copyTo(out, pos, len);
  return out;
}

char* iGetValue(Ihandle* ih, int) {
  return iRingText(ih, 0, sdata(ih)->doc.length());
}

int iSetValue(Ihandle* ih, int, const char* v) {
  if (!v) return IUP_SET_NOSTORE;  // NULL keeps the text
  iSciData* d = sdata(ih);
  // iErase and iInsert would refuse anyway, but leaving here also keeps the caret and selection
  // where they are.
  if (d->readOnly) return IUP_SET_NOSTORE;
  // The group joins the erase and the insert, so one undo brings the old text back. Earlier
  // history stays in place.
  d->doc.beginGroup();  // SCI_SETTEXT is one undo step
  iErase(ih, 0, d->doc.length(), false);
  iInsert(ih, 0, v, false);
  d->doc.endGroup();
  d->caret = d->anchor = 0;
  iAfterChange(ih, false);
  return IUP_SET_NOSTORE;
}

char* iGetSelectionPos(Ihandle* ih, int) {
  iSciData* d = sdata(ih);
  if (d->caret == d->anchor) return nullptr;
  // Reported in ascending order, so which end holds the caret can't be told from the result.
  return iupRingf("%lu:%lu", static_cast<unsigned long>(std::min(d->caret, d->anchor)),
                  static_cast<unsigned long>(std::max(d->caret, d->anchor)));
}

int iSetSelectionPos(Ihandle* ih, int, const char* v) {
  iSciData* d = sdata(ih);
  if (!v || iupStrEqualNoCase(v, "NONE")) {
    d->caret = d->anchor = 0;  // SCI_SETEMPTYSELECTION(0)
  } else if (iupStrEqualNoCase(v, "ALL")) {
    d->anchor = 0;
    d->caret = d->doc.length();
  } else {
    int a = 0, c = 0;
    if (iupStrToIntInt(v, &a, &c) == 2) {
      d->anchor = iClampPos(ih, a);
      // A negative end means the end of the text: "5:-1" selects from 5 onwards. A negative start
      // is clamped to 0. If two numbers can't be read, the selection stays as it was.
      d->caret = c < 0 ? d->doc.length() : iClampPos(ih, c);
    }
  }
  return IUP_SET_NOSTORE;
}

char* iGetSelection(Ihandle* ih, int) {
  iSciData* d = sdata(ih);
  if (d->caret == d->anchor) return nullptr;
  size_t s = std::min(d->caret, d->anchor), e = std::max(d->caret, d->anchor);
  return iupRingf("%d,%d:%d,%d", d->doc.lineOf(s), iColumn(ih, s), d->doc.lineOf(e),
                  iColumn(ih, e));
}

int iSetSelection(Ihandle* ih, int, const char* v) {
  iSciData* d = sdata(ih);
  int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
  if (!v || iupStrEqualNoCase(v, "NONE")) {
    d->caret = d->anchor = 0;
  } else if (std::sscanf(v, "%d,%d:%d,%d", &l1, &c1, &l2, &c2) == 4) {
    // The first pair becomes the anchor and the second the caret, so a range given backwards
    // leaves the caret at its start. All four numbers are required; otherwise nothing moves.
    d->anchor = iLinColToPos(ih, l1, c1);
    d->caret = iLinColToPos(ih, l2, c2);
  }
  return IUP_SET_NOSTORE;
}

char* iGetSelectedText(Ihandle* ih, int) {
  iSciData* d = sdata(ih);
  if (d->caret == d->anchor) return nullptr;
  size_t s = std::min(d->caret, d->anchor), e = std::max(d->caret, d->anchor);
  return iRingText(ih, s, e - s);
}

// The selection (or nothing, at the caret) replaced by text as one undo step, the caret after
// the new text, the change callbacks run: what SCI_REPLACESEL and typing share.
void iReplaceSelection(Ihandle* ih, std::string_view text) {
  iSciData* d = sdata(ih);
  size_t s = std::min(d->caret, d->anchor), e = std::max(d->caret, d->anchor);
  d->doc.beginGroup();
  iErase(ih, s, e - s, true);
  iInsert(ih, s, text, true);
  d->doc.endGroup();
  d->caret = d->anchor = s + text.size();
  iAfterChange(ih, true);
}

// SCI_REPLACESEL: one undo step, callbacks fire, caret after the new text.
int iSetSelectedText(Ihandle* ih, int, const char* v) {
  iSciData* d = sdata(ih);
  if (d->caret == d->anchor || d->readOnly) return IUP_SET_NOSTORE;
  iReplaceSelection(ih, v ? v : "");
  return IUP_SET_NOSTORE;
}

char* iGetCaret(Ihandle* ih, int) {
  iSciData* d = sdata(ih);
  return iupRingf("%d,%d", d->doc.lineOf(d->caret), iColumn(ih, d->caret));
}

int iSetCaret(Ihandle* ih, int, const char* v) {
  int lin = 0, col = 0;
  if (!v) return IUP_SET_NOSTORE;
  std::sscanf(v, "%d,%d", &lin, &col);
  iSciData* d = sdata(ih);
  d->caret = d->anchor = iLinColToPos(ih, lin, col);  // SCI_GOTOPOS clears the selection
  return IUP_SET_NOSTORE;
}

char* iGetCaretPos(Ihandle* ih, int) {
  return iupRingf("%lu", static_cast<unsigned long>(sdata(ih)->caret));
}

int iSetCaretPos(Ihandle* ih, int, const char* v) {
  int p = 0;
  if (iupStrToInt(v, &p)) sdata(ih)->caret = sdata(ih)->anchor = iClampPos(ih, p);
  return IUP_SET_NOSTORE;
}

// INSERT without id (or id < 0) inserts at the caret and leaves the caret before the text.
int iSetInsert(Ihandle* ih, int id, const char* v) {
  if (!v) return IUP_SET_NOSTORE;
  iSciData* d = sdata(ih);
  if (id > 0 && size_t(id) > d->doc.length()) return IUP_SET_NOSTORE;  // past the end: nothing
  // An id of 0 or more is a byte position, and 0 is valid even in an empty text.
  size_t pos = id < 0 ? d->caret : size_t(id);
  // Drops the selection without deleting it. With an explicit id the selection is kept and moves
  // along with the text.
  if (id < 0) d->anchor = d->caret;
  iInsert(ih, pos, v, false);
  iAfterChange(ih, false);
  return IUP_SET_NOSTORE;
}

// ADD inserts at the caret and leaves the caret after the text.
int iSetAdd(Ihandle* ih, int, const char* v) {
  if (!v) return IUP_SET_NOSTORE;
  iSciData* d = sdata(ih);
  size_t pos = d->caret;
  size_t before = d->doc.length();
  iInsert(ih, pos, v, false);
  // The growth is measured instead of taken from v: a read-only text grows by 0, so the caret
  // stays where it was.
  d->caret = d->anchor = pos + (d->doc.length() - before);
  iAfterChange(ih, false);
  return IUP_SET_NOSTORE;
}

bool iAppendNewline(Ihandle* ih) {
  const char* v = iupTableGet(ih, "APPENDNEWLINE");
  // An unset APPENDNEWLINE counts as yes.
  return !v || iupStrBoolean(v);
}

int iSetAppend(Ihandle* ih, int, const char* v) {
  if (!v) return IUP_SET_NOSTORE;
  iSciData* d = sdata(ih);
  // The newline is joined to the text first, so that both go in as one primitive edit and so as
  // one undo step.
  std::string s = iAppendNewline(ih) ? "\n" + std::string(v) : std::string(v);
  size_t caret = d->caret, anchor = d->anchor;
  iInsert(ih, d->doc.length(), s, false);
  d->caret = caret, d->anchor = anchor;
  iAfterChange(ih, false);
  return IUP_SET_NOSTORE;
}

int iSetPrepend(Ihandle* ih, int, const char* v) {
  if (!v) return IUP_SET_NOSTORE;
  std::string s = iAppendNewline(ih) ? std::string(v) + "\n" : std::string(v);
  // A caret at 0 stays in front of the new text; later positions shift. Prepending "ab" with its
  // newline moves a caret from 5 to 8.
  iInsert(ih, 0, s, false);
  iAfterChange(ih, false);
  return IUP_SET_NOSTORE;
}

// "pos,len": a length, not an end. A range that is not inside the text deletes nothing.
int iSetDeleteRange(Ihandle* ih, int, const char* v) {
  int pos = 0, len = 0;
  if (!v || std::sscanf(v, "%d,%d", &pos, &len) != 2 || pos < 0 || len <= 0) return IUP_SET_NOSTORE;
  size_t p = size_t(pos), n = size_t(len), total = sdata(ih)->doc.length();
  // p is tested first so that total - p can't wrap below zero. With 10 bytes of text, "8,2"
  // deletes the last two and "8,3" deletes nothing.
  if (p > total || n > total - p) return IUP_SET_NOSTORE;
  iErase(ih, p, n, false);
  iAfterChange(ih, false);
  return IUP_SET_NOSTORE;
}

int iSetClearAll(Ihandle* ih, int, const char*) {
  iErase(ih, 0, sdata(ih)->doc.length(), false);
  sdata(ih)->caret = sdata(ih)->anchor = 0;
  iAfterChange(ih, false);
  return IUP_SET_NOSTORE;
}

// UNDO=YES one step, ALL everything, any other value empties the history. REDO likewise.
int iSetUndoRedo(Ihandle* ih, const char* v, bool undo) {
  iSciData* d = sdata(ih);
  if (iupStrEqualNoCase(v, "ALL")) {
    // A callback may destroy the control during a step, so it is checked before the next round
    // touches it.
    while (iUndoRedo(ih, undo) && iupIsAlive(ih)) {
    }
  } else if (iupStrBoolean(v)) {
    iUndoRedo(ih, undo);
  } else {
    // NULL ends up here too, as it matches neither ALL nor a true value.
    d->doc.clearHistory();
  }
  return IUP_SET_NOSTORE;
}

// After BEGIN, edits gather into one undo step until the matching END. Pairs may nest, and other
// values are ignored.
int iSetUndoAction(Ihandle* ih, int, const char* v) {
  if (iupStrEqualNoCase(v, "BEGIN"))
    sdata(ih)->doc.beginGroup();
  else if (iupStrEqualNoCase(v, "END"))
    sdata(ih)->doc.endGroup();
  return IUP_SET_NOSTORE;
}

// Any line that does not exist reads "" (its length is 0), never NULL.
char* iGetLine(Ihandle* ih, int id) {
  const iSciDocument& d = sdata(ih)->doc;
  if (id < 0 || id >= d.lineCount()) return iupRing("");
  // The result includes the line's own line end, unlike LINEVALUE, which drops a final LF.
  size_t s = d.lineStart(id), e = d.lineEndWithEol(id);
  return iRingText(ih, s, e - s);
}

// The caret line with its line end, less a final LF: a CR LF line keeps its CR.
char* iGetLineValue(Ihandle* ih, int) {
  const iSciDocument& d = sdata(ih)->doc;
  int line = d.lineOf(sdata(ih)->caret);
  size_t s = d.lineStart(line), e = d.lineEndWithEol(line);
  // The e > s test covers an empty last line, where there is no byte of the line to look at.
  if (e > s && d.at(e - 1) == '\n') --e;
  return iRingText(ih, s, e - s);
}

int iSetEnsureVisible(Ihandle* ih, int id, const char*) {
  // No scrolling without a screen; the line is only checked.
  (void)ih;
  (void)id;
  return IUP_SET_NOSTORE;
}

// ---- Printing ----

int iSetPrint(Ihandle* ih, int, const char* v) {
  iSciData* d = sdata(ih);
  std::string text;
  if (d->caret != d->anchor) {
    size_t s = std::min(d->caret, d->anchor), e = std::max(d->caret, d->anchor);
    text = d->doc.text(s, e - s);  // the selection is what gets printed when there is one
  } else {
    text = d->doc.all();
  }
  iupDriverRecordPrint(ih, v, text);
  return IUP_SET_NOSTORE;
}

int iSetPrintWordWrap(Ihandle* ih, int, const char* v) {
  // Stores a normalized word: "word" becomes "WORD", and any other value, NULL included, becomes
  // "NONE".
  iupTableSet(ih, "PRINTWORDWRAP", iupStrEqualNoCase(v, "WORD") ? "WORD" : "NONE", true);
  return IUP_SET_NOSTORE;
}

int iSetPrintColor(Ihandle* ih, int, const char* v) {
  for (const char* c :
       {"NORMAL", "INVERTLIGHT", "BLACKONWHITE", "COLORONWHITE", "COLORONWHITEDEFAULTBG"})
    if (iupStrEqualNoCase(v, c)) iupTableSet(ih, "PRINTCOLOR", c, true);
  return IUP_SET_NOSTORE;
}

int iSetPrintMagnification(Ihandle* ih, int, const char* v) {
  int n = 0;
  // Writes the parsed number back as text, so "+3" is stored as "3". Without a number the old
  // value stays.
  if (iupStrToInt(v, &n)) iupTableSet(ih, "PRINTMAGNIFICATION", std::to_string(n).c_str(), true);
  return IUP_SET_NOSTORE;
}

const iClass* iSciClass() {
  static iClass* c = [] {
    auto* k = new iClass{"scintilla", iChildRule::none};
    const unsigned ro = IUPAF_READONLY, wo = IUPAF_WRITEONLY, id = IUPAF_HAS_ID;
    k->map = [](Ihandle* ih) { iupTableSet(ih, "_IUP_EOLMODE", "LF", true); };
    // Text
    // Made with EXPAND off: the common EXPAND reads the element's own state, "NO" until set.
    k->add("EXPAND", nullptr, nullptr, "NO", IUPAF_NOT_MAPPED);
    k->add("VALUE", iGetValue, iSetValue, nullptr, 0);
    k->add(
        "COUNT",
        [](Ihandle* ih, int) {
          return iupRingf("%lu", static_cast<unsigned long>(sdata(ih)->doc.length()));
        },
        nullptr, nullptr, ro);
    k->add(
        "LINECOUNT", [](Ihandle* ih, int) { return iupRingInt(sdata(ih)->doc.lineCount()); },
        nullptr, nullptr, ro);
    k->add("LINE", iGetLine, nullptr, nullptr, ro | id);
    k->add("LINEVALUE", iGetLineValue, nullptr, nullptr, ro);
    k->add("INSERT", nullptr, iSetInsert, nullptr, wo | id);
    k->add("ADD", nullptr, iSetAdd, nullptr, wo);
    k->add("APPEND", nullptr, iSetAppend, nullptr, wo);
    k->add("PREPEND", nullptr, iSetPrepend, nullptr, wo);
    k->add("APPENDNEWLINE", nullptr, nullptr, "YES", 0);
    k->add("DELETERANGE", nullptr, iSetDeleteRange, nullptr, wo);
    k->add("CLEARALL", nullptr, iSetClearAll, nullptr, wo);
    k->add(
        "READONLY", [](Ihandle* ih, int) { return iupBoolStr(sdata(ih)->readOnly); },
        [](Ihandle* ih, int, const char* v) {
          sdata(ih)->readOnly = iupStrBoolean(v);
          return int(IUP_SET_NOSTORE);
        },
        nullptr, 0);
    k->add(
        "EOLMODE",
        [](Ihandle* ih, int) { return const_cast<char*>(iupTableGet(ih, "_IUP_EOLMODE")); },
        nullptr, nullptr, 0);
    // Selection and caret
    k->add("SELECTEDTEXT", iGetSelectedText, iSetSelectedText, nullptr, 0);
    k->add("SELECTIONPOS", iGetSelectionPos, iSetSelectionPos, nullptr, 0);
    k->add("SELECTION", iGetSelection, iSetSelection, nullptr, 0);
    k->add("CARET", iGetCaret, iSetCaret, nullptr, 0);
    k->add("CARETPOS", iGetCaretPos, iSetCaretPos, nullptr, 0);
    k->add("ENSUREVISIBLE", nullptr, iSetEnsureVisible, nullptr, wo | id);
    // History
    k->add(
        "UNDO", [](Ihandle* ih, int) { return iupBoolStr(sdata(ih)->doc.canUndo()); },
        [](Ihandle* ih, int, const char* v) { return iSetUndoRedo(ih, v, true); }, nullptr, 0);
    k->add(
        "REDO", [](Ihandle* ih, int) { return iupBoolStr(sdata(ih)->doc.canRedo()); },
        [](Ihandle* ih, int, const char* v) { return iSetUndoRedo(ih, v, false); }, nullptr, 0);
    k->add("UNDOACTION", nullptr, iSetUndoAction, nullptr, wo);
    k->add(
        "MODIFIED", [](Ihandle* ih, int) { return iupBoolStr(sdata(ih)->doc.modified()); }, nullptr,
        nullptr, ro);
    k->add(
        "SAVEPOINT", nullptr,
        [](Ihandle* ih, int, const char*) {
          sdata(ih)->doc.setSavePoint();
          iAfterChange(ih, false);
          return int(IUP_SET_NOSTORE);
        },
        nullptr, wo);
    // Printing
    k->add("PRINT", nullptr, iSetPrint, nullptr, wo);
    k->add("PRINTDIALOG", nullptr, nullptr, "YES", 0);
    for (const char* m :
         {"PRINTMARGINLEFT", "PRINTMARGINTOP", "PRINTMARGINRIGHT", "PRINTMARGINBOTTOM"})
      k->add(m, nullptr, nullptr, nullptr, 0);
    k->add("PRINTMARGINUNITS", nullptr, nullptr, "INCH", 0);
    k->add("PRINTWORDWRAP", nullptr, iSetPrintWordWrap, "WORD", 0);
    k->add("PRINTCOLOR", nullptr, iSetPrintColor, "NORMAL", 0);
    k->add("PRINTMAGNIFICATION", nullptr, iSetPrintMagnification, "0", 0);
    k->add("TABSIZE", nullptr, nullptr, "8", 0);
    iupAddCommonAttribs(*k);
    return k;
  }();
  return c;
}

}  // namespace

void IupScintillaOpen(void) {
  if (!iupIsOpen()) return;  // before IupOpen the class cannot be registered
  sciOpened() = true;
}

Ihandle* IupScintilla(void) {
  if (!sciOpened()) return nullptr;
  Ihandle* ih = iupCreate(iSciClass());
  // Attribute handlers reach their state through sdata, so it must be attached before the control
  // is handed out.
  ih->data = std::make_unique<iSciData>();
  return ih;
}

// IupScintilla returns null again until the next IupScintillaOpen. The class object itself is
// kept.
void iupScintillaReset() {
  sciOpened() = false;
}

bool iupIsScintilla(const Ihandle* ih) {
  return ih && ih->cls == iSciClass();
}

void iupSciLinColToPos(Ihandle* ih, int lin, int col, int* pos) {
  *pos = int(iLinColToPos(ih, lin, col));
}

void iupSciPosToLinCol(Ihandle* ih, int pos, int* lin, int* col) {
  size_t p = iClampPos(ih, pos);
  *lin = sdata(ih)->doc.lineOf(p);
  *col = iColumn(ih, p);
}

// Typing into the editor: the user replaces the selection (or inserts at the caret) with
// text; ACTION, VALUECHANGED_CB and CARET_CB fire, and the change is one undo step.
int iupSciType(Ihandle* ih, const char* value) {
  iSciData* d = sdata(ih);
  if (d->readOnly) return IUP_IGNORE;
  iReplaceSelection(ih, value ? value : "");
  if (!iupIsAlive(ih)) return IUP_DEFAULT;
  using CaretCb = int (*)(Ihandle*, int, int, int);
  if (auto cb = iupCallbackAs<CaretCb>(ih, "CARET_CB"))
    cb(ih, d->doc.lineOf(d->caret), iColumn(ih, d->caret), int(d->caret));
  return IUP_DEFAULT;
}
