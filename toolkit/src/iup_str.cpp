// String helpers: the rings that computed attribute values are returned in, and IUP's number,
// boolean and colour parsers, copied rule for rule so that callers see the same results.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "iup_object.h"

namespace {

// A general ring of 50 heap slots, each grown to the size needed. Strings of many megabytes (an
// editor's whole text) go to a short ring of their own, so fifty of them are never kept alive.
constexpr int kRingSlots = 50;
constexpr int kBigRingSlots = 4;
constexpr size_t kBigString = 4u << 20;
constexpr int kSmallSlots = 100;
constexpr int kSmallSize = 80;

struct iRings {
  std::string general[kRingSlots];
  int generalNext = 0;
  std::string big[kBigRingSlots];
  int bigNext = 0;
  char small[kSmallSlots][kSmallSize] = {};
  int smallNext = 0;
};

iRings& rings() {
  static iRings r;
  return r;
}

char* smallSlot() {
  iRings& r = rings();
  char* p = r.small[r.smallNext];
  r.smallNext = (r.smallNext + 1) % kSmallSlots;
  return p;
}

}  // namespace

char* iupRingBuffer(size_t n) {
  iRings& r = rings();
  std::string* slot;
  if (n >= kBigString) {
    slot = &r.big[r.bigNext];
    r.bigNext = (r.bigNext + 1) % kBigRingSlots;
  } else {
    slot = &r.general[r.generalNext];
    r.generalNext = (r.generalNext + 1) % kRingSlots;
    if (slot->capacity() >= kBigString) std::string().swap(*slot);  // give big memory back
  }
  slot->resize(n);
  return slot->data();
}

char* iupRing(std::string_view s) {
  char* p = iupRingBuffer(s.size());
  if (!s.empty()) std::memcpy(p, s.data(), s.size());
  return p;
}

char* iupRingInt(int v) {
  char* p = smallSlot();
  std::snprintf(p, kSmallSize, "%d", v);
  return p;
}

char* iupRingf(const char* fmt, ...) {
  char* p = smallSlot();
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(p, kSmallSize, fmt, args);
  va_end(args);
  return p;
}

char* iupBoolStr(bool v) {
  static char yes[] = "YES";
  static char no[] = "NO";
  return v ? yes : no;
}

bool iupStrEqualNoCase(const char* a, const char* b) {
  if (!a || !b) return a == b;
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

bool iupStrBoolean(const char* s) {
  return s &&
         (iupStrEqualNoCase(s, "1") || iupStrEqualNoCase(s, "YES") || iupStrEqualNoCase(s, "ON"));
}

bool iupStrToInt(const char* s, int* v) {
  return s && std::sscanf(s, "%d", v) == 1;
}

bool iupStrToDouble(const char* s, double* v) {
  return s && std::sscanf(s, "%lf", v) == 1;
}

// "a:b", else "a,b", else "axb": the separator is chosen by what the string contains.
int iupStrToIntInt(const char* s, int* i1, int* i2) {
  if (!s || !*s) return 0;
  char sep = 'x';
  if (std::strchr(s, ':'))
    sep = ':';
  else if (std::strchr(s, ','))
    sep = ',';
  else if (std::strchr(s, 'X'))
    sep = 'X';
  const char* at = std::strchr(s, sep);
  int n = 0;
  if (at != s) {
    if (std::sscanf(s, "%d", i1) == 1) n++;
  }
  if (at && std::sscanf(at + 1, "%d", i2) == 1) n++;
  return n;
}

// "r g b" with each part 0..255, or "#RRGGBB".
bool iupStrToRGB(const char* s, unsigned char* r, unsigned char* g, unsigned char* b) {
  if (!s) return false;
  unsigned ir = 0, ig = 0, ib = 0;
  if (s[0] == '#') {
    if (std::strlen(s) < 7) return false;
    for (int i = 1; i < 7; ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    if (std::sscanf(s + 1, "%2x%2x%2x", &ir, &ig, &ib) != 3) return false;
  } else {
    int a = 0, c = 0, d = 0;
    if (std::sscanf(s, "%d %d %d", &a, &c, &d) != 3) return false;
    if (a < 0 || a > 255 || c < 0 || c > 255 || d < 0 || d > 255) return false;
    ir = unsigned(a), ig = unsigned(c), ib = unsigned(d);
  }
  *r = static_cast<unsigned char>(ir);
  *g = static_cast<unsigned char>(ig);
  *b = static_cast<unsigned char>(ib);
  return true;
}
