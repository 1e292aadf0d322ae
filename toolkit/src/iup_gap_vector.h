// A vector with a gap at the last edit point: inserts and erases near the previous one cost
// their distance from it, not the length of the array. The tree keeps its nodes in one, since
// a tree is filled by inserting sons, last to first, at one place after their parent; the
// editor document keeps its line starts in one, since edits walk through a text line by line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <class T>
class iGapVector {
 public:
  iGapVector() = default;
  explicit iGapVector(std::vector<T>&& items) { assign(std::move(items)); }

  size_t size() const { return buf_.size() - gapLength(); }
  bool empty() const { return size() == 0; }
  T& operator[](size_t i) { return buf_[i < gap0_ ? i : i + gapLength()]; }
  const T& operator[](size_t i) const { return buf_[i < gap0_ ? i : i + gapLength()]; }

  // REQUIRES: at <= size()
  void insert(size_t at, T value) {
    if (gapLength() == 0) grow();
    moveGap(at);
    buf_[gap0_++] = std::move(value);
  }
  // Inserts the range [first, last) before index at. REQUIRES: at <= size()
  template <class It>
  void insert(size_t at, It first, It last) {
    size_t n = size_t(std::distance(first, last));
    if (n == 0) return;
    if (gapLength() < n) grow(n);
    moveGap(at);
    for (; first != last; ++first)
      buf_[gap0_++] = *first;
  }
  // Removes [a, b). REQUIRES: a <= b <= size()
  void erase(size_t a, size_t b) {
    moveGap(a);
    for (size_t i = gap1_; i < gap1_ + (b - a); ++i)
      buf_[i] = T();
    gap1_ += b - a;
  }
  void assign(std::vector<T>&& items) {
    buf_ = std::move(items);
    gap0_ = gap1_ = buf_.size();
  }

  class iterator {
   public:
    iterator(iGapVector* v, size_t i) : v_(v), i_(i) {}
    T& operator*() const { return (*v_)[i_]; }
    iterator& operator++() { return ++i_, *this; }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }

   private:
    iGapVector* v_;
    size_t i_;
  };
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, size()); }

 private:
  size_t gapLength() const { return gap1_ - gap0_; }
  void moveGap(size_t at) {
    if (gapLength() == 0) {  // no gap to move: never move an element onto itself
      gap0_ = gap1_ = at;
      return;
    }
    while (gap0_ > at)
      buf_[--gap1_] = std::move(buf_[--gap0_]);
    while (gap0_ < at)
      buf_[gap0_++] = std::move(buf_[gap1_++]);
  }
  void grow(size_t atLeast = 1) {
    size_t n = size(), extra = std::max(n + 16, atLeast);
    std::vector<T> nb;
    nb.reserve(n + extra);
    for (size_t i = 0; i < gap0_; ++i)
      nb.push_back(std::move(buf_[i]));
    nb.resize(gap0_ + extra);
    for (size_t i = gap1_; i < buf_.size(); ++i)
      nb.push_back(std::move(buf_[i]));
    gap1_ = gap0_ + extra;
    buf_.swap(nb);
  }

  std::vector<T> buf_;
  size_t gap0_ = 0, gap1_ = 0;
};
