// The editor document: gap buffer, incremental line index and grouped undo history.
// An edit costs the moves of the two gaps (text and line starts) and of the pending shift from
// where the last edit was, so edits that walk through a big document cost the same per edit
// as on a small one.
#include "iup_sci_document.h"

#include <algorithm>
#include <cstring>

void iSciDocument::copyTo(char* out, size_t pos, size_t len) const {
  if (len == 0) return;
  size_t end = pos + len;
  size_t n1 = 0;
  if (pos < gap0_) {
    n1 = std::min(end, gap0_) - pos;
    std::memcpy(out, buf_.data() + pos, n1);
  }
  if (end > gap0_) {
    size_t from = std::max(pos, gap0_);
    std::memcpy(out + n1, buf_.data() + from + gapLength(), end - from);
  }
}

std::string iSciDocument::text(size_t pos, size_t len) const {
  std::string out(len, '\0');
  copyTo(out.data(), pos, len);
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
  size_t tail = buf_.size() - gap1_;
  if (gap0_) std::memcpy(nb.data(), buf_.data(), gap0_);
  if (tail) std::memcpy(nb.data() + gap0_ + newGap, buf_.data() + gap1_, tail);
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

void iSciDocument::moveStepTo(size_t index) {
  if (stepLength_ == 0) {
    stepIndex_ = index;
    return;
  }
  size_t n = lineStarts_.size();
  for (size_t i = stepIndex_ + 1; i <= index && i < n; ++i)
    lineStarts_[i] += stepLength_;
  for (size_t i = index + 1; i <= stepIndex_ && i < n; ++i)
    lineStarts_[i] -= stepLength_;
  stepIndex_ = index;
}

size_t iSciDocument::firstStartAtOrAfter(size_t pos, size_t from) const {
  size_t lo = from, hi = lineStarts_.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (startAt(mid) < pos)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

size_t iSciDocument::firstStartAfter(size_t pos, size_t from) const {
  size_t lo = from, hi = lineStarts_.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (startAt(mid) <= pos)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// A line start s depends on the bytes at s-1 and s. After replacing `removed` bytes at pos with
// `inserted` bytes, the starts in [pos, pos+removed] (old text) are recomputed over
// [pos, pos+inserted] (new text); later ones shift through the pending step.
void iSciDocument::updateLines(size_t pos, size_t removed, size_t inserted) {
  size_t first = firstStartAtOrAfter(pos, 1);
  size_t last = firstStartAfter(pos + removed, first);
  moveStepTo(first - 1);  // every entry from `first` on is now pending
  auto& ls = lineStarts_;
  stepLength_ += inserted - removed;  // modulo 2^N
  std::vector<size_t> fresh;
  if (pos > 0 && startsLineAt(pos)) fresh.push_back(pos);
  if (inserted > 0) {
    // The inserted bytes sit just before the gap, in one piece: jump from line end to line end
    // with memchr (each byte is looked at by at most two searches).
    const char* p = buf_.data() + pos;
    const char* end = p + inserted;
    auto find = [end](const char* from, char c) {
      return from < end ? static_cast<const char*>(std::memchr(from, c, size_t(end - from)))
                        : nullptr;
    };
    const char* lf = find(p, '\n');
    const char* cr = find(p, '\r');
    while (lf || cr) {
      const char* q = (!cr || (lf && lf < cr)) ? lf : cr;
      size_t next = pos + size_t(q - p) + 1;
      if (q == lf) {
        fresh.push_back(next);
        lf = find(q + 1, '\n');
      } else {
        bool crlf = q + 1 < end ? q[1] == '\n' : (next < length() && at(next) == '\n');
        if (!crlf) fresh.push_back(next);
        cr = find(q + 1, '\r');
      }
    }
  }
  for (size_t& f : fresh)
    f -= stepLength_;  // stored raw, behind the step
  // Overwrite the old entries in place and move the array only by the difference, so an edit
  // that keeps the number of lines never moves a million entries.
  size_t old = last - first, common = std::min(old, fresh.size());
  for (size_t i = 0; i < common; ++i)
    ls[first + i] = fresh[i];
  // The rest goes in or out at the gap, which sits where the last edit was: an edit that
  // walks down the text moves it a few entries, never the whole index.
  if (fresh.size() > old)
    ls.insert(first + common, fresh.begin() + std::ptrdiff_t(common), fresh.end());
  else if (old > common)
    ls.erase(first + common, last);
  if (stepIndex_ >= ls.size()) stepIndex_ = ls.size() - 1;
}

size_t iSciDocument::lineStart(int line) const {
  if (line <= 0) return 0;
  if (line >= lineCount()) return length();
  return startAt(size_t(line));
}

size_t iSciDocument::lineEndWithEol(int line) const {
  if (line < 0) return 0;
  if (line + 1 >= lineCount()) return length();
  return startAt(size_t(line) + 1);
}

size_t iSciDocument::lineEndNoEol(int line) const {
  size_t start = lineStart(line);
  size_t end = lineEndWithEol(line);
  if (end > start && at(end - 1) == '\n') --end;
  if (end > start && at(end - 1) == '\r') --end;
  return end;
}

int iSciDocument::lineOf(size_t pos) const {
  return int(firstStartAfter(pos, 1)) - 1;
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
