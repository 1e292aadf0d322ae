// The editor control's document: bytes in a gap buffer, a line index kept up to date on every
// edit (CR, LF and CR LF all end a line) in a gap vector of line starts with one pending shift,
// and a grouped undo/redo history. Pure data, no
// toolkit calls, so that the control in iup_scintilla.cpp stays a thin layer of attributes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "iup_gap_vector.h"

class iSciDocument {
 public:
  // One primitive change, as the history keeps it. An insert recorded for undo needs only its
  // length (the bytes are read back when it is undone); a delete keeps the removed bytes.
  struct Action {
    bool insert;
    size_t pos;
    size_t len;
    std::string text;
  };

  size_t length() const { return buf_.size() - gapLength(); }
  char at(size_t pos) const { return pos < gap0_ ? buf_[pos] : buf_[pos + gapLength()]; }
  std::string text(size_t pos, size_t len) const;  // REQUIRES: pos + len <= length()
  std::string all() const { return text(0, length()); }
  void copyTo(char* out, size_t pos, size_t len) const;  // REQUIRES: pos + len <= length()

  // Primitive edits; each is recorded in the history unless recording is off.
  void insert(size_t pos, std::string_view s);  // REQUIRES: pos <= length()
  void erase(size_t pos, size_t len);           // REQUIRES: pos + len <= length()

  // Lines from 0; an empty document has one line, and text ending in a line end has an empty
  // last line.
  int lineCount() const { return int(lineStarts_.size()); }
  size_t lineStart(int line) const;       // clamped to the valid lines
  size_t lineEndNoEol(int line) const;    // end of the line's text, before its line end
  size_t lineEndWithEol(int line) const;  // start of the next line (or the length)
  int lineOf(size_t pos) const;

  // History. A group (Begin ... End, nestable) is one undo step; outside a group every
  // primitive edit is its own step, except those inside a Compound (one caller operation).
  void beginGroup();
  void endGroup();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // Pops one step and returns the actions that revert it, in the order to apply them. A delete
  // among them may come without its bytes: the caller reads them before applying, so that the
  // applied list (pushed with pushRedo after an undo, pushUndo after a redo) can be reverted.
  std::vector<Action> takeUndo();
  std::vector<Action> takeRedo();
  void apply(const Action& a);  // the edit alone, not recorded
  void pushRedo(std::vector<Action> step);
  void pushUndo(std::vector<Action> step);
  void clearHistory();

  // The save point: the history position at which the text was last saved.
  void setSavePoint();
  bool modified() const { return position_ != savePoint_; }

 private:
  size_t gapLength() const { return gap1_ - gap0_; }
  void moveGap(size_t pos);
  void reserveGap(size_t n);
  void rawInsert(size_t pos, std::string_view s);
  void rawErase(size_t pos, size_t len);
  void updateLines(size_t pos, size_t removed, size_t inserted);
  // Line starts with one pending shift: entries after stepIndex_ still lack stepLength_ (added
  // modulo 2^N, so a "negative" raw value is fine). Edits that walk through the text move the
  // step point a little each time instead of shifting every later line.
  size_t startAt(size_t i) const {
    return i > stepIndex_ ? lineStarts_[i] + stepLength_ : lineStarts_[i];
  }
  void moveStepTo(size_t index);
  size_t firstStartAtOrAfter(size_t pos, size_t from) const;  // index of the first start >= pos
  size_t firstStartAfter(size_t pos, size_t from) const;      // index of the first start > pos
  bool startsLineAt(size_t pos) const;                        // in the current text
  void record(Action a);

  std::vector<char> buf_;
  size_t gap0_ = 0, gap1_ = 0;
  iGapVector<size_t> lineStarts_{std::vector<size_t>{0}};  // the gap follows the edits
  size_t stepIndex_ = 0;
  size_t stepLength_ = 0;

  std::vector<std::vector<Action>> undo_, redo_;
  int groupDepth_ = 0;
  bool groupOpen_ = false;  // the top undo step still takes actions
  int position_ = 0;        // grows with every new or redone step, shrinks with undo
  int savePoint_ = 0;       // -1 when no history position has the saved text any more
};
