// The editor document: gap buffer, incremental line index and grouped undo history.
// Every edit costs at most a move of the gap plus a shift of the line starts after it, so big
// documents never see quadratic work.
#include "iup_sci_document.h"

#include <algorithm>
#include <cstring>

std::string iSciDocument::text(size_t pos, size_t len) const {
  std::string out;
  out.resize(len);
  size_t end = pos + len;
  size_t n1 = 0;
  if (pos < gap0_) {
    n1 = std::min(end, gap0_) - pos;
    std::memcpy(out.data(), buf_.data() + pos, n1);
  }
  if (end > gap0_) {
    size_t from = std::max(pos, gap0_);
    std::memcpy(out.data() + n1, buf_.data() + from + gapLength(), end - from);
  }
  return out;
}

void iSciDocument::moveGap(size_t pos) {
  if (pos < gap0_) {
    size_t n = gap0_ - pos;
    std::memmove(buf_.data() + gap1_ - n, buf_.data() + pos, n);
    gap0_ = pos;
    gap1_ -= n;
  } else if (pos > gap0_) {
    size_t n = pos - gap0_;
    std::memmove(buf_.data() + gap0_, buf_.data() + gap1_, n);
    gap0_ += n;
    gap1_ += n;
  }
}

void iSciDocument::reserveGap(size_t n) {
  if (gapLength() >= n) return;
  size_t len = length();
  size_t newGap = std::max(n, len / 2 + 4096);
  std::vector<char> nb(len + newGap);
  std::memcpy(nb.data(), buf_.data(), gap0_);
  size_t tail = buf_.size() - gap1_;
  std::memcpy(nb.data() + gap0_ + newGap, buf_.data() + gap1_, tail);
  buf_.swap(nb);
  gap1_ = gap0_ + newGap;
}

void iSciDocument::rawInsert(size_t pos, std::string_view s) {
  if (s.empty()) return;
  reserveGap(s.size());
  moveGap(pos);
  std::memcpy(buf_.data() + gap0_, s.data(), s.size());
  gap0_ += s.size();
  updateLines(pos, 0, s.size());
}

void iSciDocument::rawErase(size_t pos, size_t len) {
  if (len == 0) return;
  moveGap(pos);
  gap1_ += len;
  updateLines(pos, len, 0);
  if (length() == 0) {  // give a big document's memory back
    std::vector<char>().swap(buf_);
    gap0_ = gap1_ = 0;
  }
}

bool iSciDocument::startsLineAt(size_t pos) const {
  if (pos == 0) return false;  // line 0 is always there
  char prev = at(pos - 1);
  if (prev == '\n') return true;
  if (prev != '\r') return false;
  return pos >= length() || at(pos) != '\n';
}

// A line start s depends on the bytes at s-1 and s. After replacing `removed` bytes at pos with
// `inserted` bytes, the starts in [pos, pos+removed] (old text) are recomputed over
// [pos, pos+inserted] (new text); later ones shift.
void iSciDocument::updateLines(size_t pos, size_t removed, size_t inserted) {
  auto& ls = lineStarts_;
  auto first = std::lower_bound(ls.begin() + 1, ls.end(), pos);
  auto last = std::upper_bound(first, ls.end(), pos + removed);
  size_t idx = size_t(first - ls.begin());
  ls.erase(first, last);
  if (inserted != removed) {
    for (size_t i = idx; i < ls.size(); ++i)
      ls[i] = ls[i] - removed + inserted;
  }
  std::vector<size_t> fresh;
  size_t end = std::min(pos + inserted, length());
  for (size_t s = std::max<size_t>(pos, 1); s <= end; ++s) {
    if (s >= 1 && startsLineAt(s)) fresh.push_back(s);
  }
  ls.insert(ls.begin() + std::ptrdiff_t(idx), fresh.begin(), fresh.end());
}

size_t iSciDocument::lineStart(int line) const {
  if (line <= 0) return 0;
  if (line >= lineCount()) return length();
  return lineStarts_[size_t(line)];
}

size_t iSciDocument::lineEndWithEol(int line) const {
  if (line < 0) return 0;
  if (line + 1 >= lineCount()) return length();
  return lineStarts_[size_t(line) + 1];
}

size_t iSciDocument::lineEndNoEol(int line) const {
  size_t start = lineStart(line);
  size_t end = lineEndWithEol(line);
  if (end > start && at(end - 1) == '\n') --end;
  if (end > start && at(end - 1) == '\r') --end;
  return end;
}

int iSciDocument::lineOf(size_t pos) const {
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos);
  return int(it - lineStarts_.begin()) - 1;
}

// ---- History ----

void iSciDocument::record(Action a) {
  if (!redo_.empty() && savePoint_ > position_) savePoint_ = -1;
  redo_.clear();
  if (groupDepth_ > 0 && groupOpen_) {
    undo_.back().push_back(std::move(a));
    return;
  }
  if (savePoint_ > position_) savePoint_ = -1;
  undo_.push_back({std::move(a)});
  position_++;
  groupOpen_ = groupDepth_ > 0;
}

void iSciDocument::insert(size_t pos, std::string_view s) {
  if (s.empty()) return;
  rawInsert(pos, s);
  record(Action{true, pos, s.size(), {}});
}

void iSciDocument::erase(size_t pos, size_t len) {
  if (len == 0) return;
  std::string removed = text(pos, len);
  rawErase(pos, len);
  record(Action{false, pos, len, std::move(removed)});
}

void iSciDocument::beginGroup() {
  if (groupDepth_++ == 0) groupOpen_ = false;
}

void iSciDocument::endGroup() {
  if (groupDepth_ == 0) return;
  if (--groupDepth_ == 0) groupOpen_ = false;
}

// The inverse of each action of the step, last first. Inserts become deletes (their bytes are
// read now, so the redo can insert them again); deletes become inserts of the kept bytes.
std::vector<iSciDocument::Action> iSciDocument::takeUndo() {
  if (undo_.empty()) return {};
  std::vector<Action> step = std::move(undo_.back());
  undo_.pop_back();
  position_--;
  groupOpen_ = false;
  std::vector<Action> inverse;
  inverse.reserve(step.size());
  for (auto it = step.rbegin(); it != step.rend(); ++it)
    inverse.push_back(Action{!it->insert, it->pos, it->len, std::move(it->text)});
  return inverse;
}

std::vector<iSciDocument::Action> iSciDocument::takeRedo() {
  if (redo_.empty()) return {};
  std::vector<Action> step = std::move(redo_.back());
  redo_.pop_back();
  position_++;
  std::vector<Action> inverse;
  inverse.reserve(step.size());
  for (auto it = step.rbegin(); it != step.rend(); ++it)
    inverse.push_back(Action{!it->insert, it->pos, it->len, std::move(it->text)});
  return inverse;
}

void iSciDocument::apply(const Action& a) {
  if (a.insert)
    rawInsert(a.pos, a.text);
  else
    rawErase(a.pos, a.len);
}

void iSciDocument::pushRedo(std::vector<Action> step) {
  redo_.push_back(std::move(step));
}
void iSciDocument::pushUndo(std::vector<Action> step) {
  undo_.push_back(std::move(step));
}

void iSciDocument::clearHistory() {
  undo_.clear();
  redo_.clear();
  groupOpen_ = false;
  savePoint_ = modified() ? -1 : 0;
  position_ = 0;
}

void iSciDocument::setSavePoint() {
  savePoint_ = position_;
  groupOpen_ = false;  // later edits are new steps, so the saved text stays reachable
}
