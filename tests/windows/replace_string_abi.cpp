// replace_string_abi.cpp: a 32-bit Windows program that loads plug_join_lines.dll the way other
// modules do (LoadLibrary, GetProcAddress by the decorated name) and calls its exported string
// replacement with five pushed arguments, checking after each call that the callee removed
// exactly those 20 bytes, and that the temporary record it returns is released with msvcrt's free.
//
//   replace_string_abi.exe PATH\plug_join_lines.dll
//
// Exit status 0 when every check passed; each failure is printed on standard error.
#include <malloc.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../cleanup/replacement_cases.h"

#if !defined(__i386__)
#error "this program checks the 32-bit x86 calling convention"
#endif

namespace {

// The record in which texts cross modules: three 32-bit fields.
struct StringRecord {
  char* data;
  std::int32_t length;  // top bit: a temporary record
  std::int32_t capacity;
};
static_assert(sizeof(StringRecord) == 12);

constexpr std::uint32_t kTemporary = 0x80000000u;

int failures = 0;

void fail(const std::string& what) {
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  ++failures;
}

// Printable form of a byte string, for messages.
std::string shown(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Calls `proc` with the five words pushed right to left, as a stdcall caller does, and gives the
// stack pointer's change across the call: 0 when the callee removed exactly the 20 pushed bytes,
// -20 when it removed none (a cdecl callee), +4 for a callee that removed 24. The caller's own
// stack pointer is put back whatever the callee did, so a wrong callee cannot upset this program.
void* callWithFiveWords(void* proc, const std::uint32_t (&words)[5], std::int32_t* imbalance) {
  void* result = nullptr;
  std::uint32_t before = 0;
  std::uint32_t after = 0;
  const std::uint32_t* args = words;
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "pushl 16(%%ecx)\n\t"
      "pushl 12(%%ecx)\n\t"
      "pushl 8(%%ecx)\n\t"
      "pushl 4(%%ecx)\n\t"
      "pushl (%%ecx)\n\t"
      "call *%%edi\n\t"
      "movl %%esp, %%edx\n\t"
      "movl %%esi, %%esp\n\t"
      : "=a"(result), "=d"(after), "=&S"(before), "+c"(args)
      : "D"(proc)
      : "memory", "cc");
  *imbalance = static_cast<std::int32_t>(after - before);
  return result;
}

// Procedures of known conventions, to show that the measurement tells them apart.
extern "C" __attribute__((stdcall, noinline)) std::uint32_t removesTwenty(
    std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e) {
  return a + b + c + d + e;
}
extern "C" __attribute__((cdecl, noinline)) std::uint32_t removesNothing(
    std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e) {
  return a + b + c + d + e;
}
extern "C" __attribute__((stdcall, noinline)) std::uint32_t removesTwentyFour(
    std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e,
    std::uint32_t f) {
  return a + b + c + d + e + f;
}

void checkTheMeasurement() {
  struct Case {
    const char* name;
    void* proc;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"stdcall, 20 bytes", reinterpret_cast<void*>(&removesTwenty), 0},
      {"cdecl", reinterpret_cast<void*>(&removesNothing), -20},
      {"stdcall, 24 bytes", reinterpret_cast<void*>(&removesTwentyFour), 4},
  };
  const std::uint32_t words[5] = {1, 2, 3, 4, 5};
  for (const Case& c : cases) {
    std::int32_t imbalance = 99;
    const auto sum = reinterpret_cast<std::uintptr_t>(callWithFiveWords(c.proc, words, &imbalance));
    if (imbalance != c.expected) {
      fail(std::string("measurement of a ") + c.name + " callee: stack pointer moved by " +
           std::to_string(imbalance) + ", expected " + std::to_string(c.expected));
    }
    if (sum < 15) fail(std::string("measurement of a ") + c.name + " callee: wrong arguments");
  }
}

// An ordinary record over `bytes` (null data for an empty text), with spare capacity so that
// a routine reading past the length would find bytes that must not appear in the result.
struct OrdinaryRecord {
  explicit OrdinaryRecord(const std::string& text) : bytes(text) {
    bytes.append("#!#", 3);
    bytes.push_back('\0');
    record.data = text.empty() ? nullptr : bytes.data();
    record.length = static_cast<std::int32_t>(text.size());
    record.capacity = text.empty() ? 0 : static_cast<std::int32_t>(bytes.size());
    saved = record;
    savedBytes = bytes;
  }
  bool unchanged() const {
    return record.data == saved.data && record.length == saved.length &&
           record.capacity == saved.capacity && bytes == savedBytes;
  }
  std::string bytes;
  StringRecord record{};
  StringRecord saved{};
  std::string savedBytes;
};

// Calls the export once and checks the stack, the records passed in and the record given back;
// returns the result's bytes and releases the temporary with the C runtime's free.
std::string replaceOnce(void* proc, const std::string& text, const std::string& pattern,
                        const std::string& replacement, std::int32_t start, std::int32_t repeat,
                        const std::string& label) {
  OrdinaryRecord textRecord(text);
  OrdinaryRecord patternRecord(pattern);
  OrdinaryRecord replacementRecord(replacement);
  const std::uint32_t words[5] = {reinterpret_cast<std::uintptr_t>(&textRecord.record),
                                  reinterpret_cast<std::uintptr_t>(&patternRecord.record),
                                  reinterpret_cast<std::uintptr_t>(&replacementRecord.record),
                                  static_cast<std::uint32_t>(start),
                                  static_cast<std::uint32_t>(repeat)};
  std::int32_t imbalance = 99;
  auto* result = static_cast<StringRecord*>(callWithFiveWords(proc, words, &imbalance));
  if (imbalance != 0) {
    fail(label + ": the stack pointer moved by " + std::to_string(imbalance) +
         " bytes across the call (the callee must remove exactly 20)");
  }
  if (!textRecord.unchanged() || !patternRecord.unchanged() || !replacementRecord.unchanged()) {
    fail(label + ": a record passed in was changed");
  }
  if (result == nullptr) {
    fail(label + ": no record came back");
    return {};
  }
  const auto rawLength = static_cast<std::uint32_t>(result->length);
  if ((rawLength & kTemporary) == 0) fail(label + ": the result is not marked temporary");
  const std::uint32_t length = rawLength & ~kTemporary;
  std::string bytes;
  if (length > 0) {
    if (result->data == nullptr) {
      fail(label + ": a result of " + std::to_string(length) + " bytes has no data");
    } else {
      if (static_cast<std::uint32_t>(result->capacity) < length) {
        fail(label + ": the result's capacity is below its length");
      }
      bytes.assign(result->data, length);
      if (result->data[length] != '\0') fail(label + ": the result's bytes are not terminated");
    }
  }
  // The temporary and its bytes come from msvcrt.dll's malloc, the heap this program frees into.
  const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
  if (!HeapValidate(heap, 0, result) ||
      (result->data != nullptr && !HeapValidate(heap, 0, result->data))) {
    fail(label + ": the result is not a block of msvcrt.dll's heap");
    return bytes;  // not ours to free
  }
  std::free(result->data);
  std::free(result);
  return bytes;
}

void checkCases(void* proc) {
  for (const replacement::Case& c : replacement::kCases) {
    const std::string label = std::string("replace ") + shown(c.pattern) + " by " +
                              shown(c.replacement) + " in " + shown(c.text) + " from " +
                              std::to_string(c.start) + ", repeat " + std::to_string(c.repeat);
    const std::string got =
        replaceOnce(proc, c.text, c.pattern, c.replacement, c.start, c.repeat, label);
    if (got != c.expected) fail(label + ": got " + shown(got) + ", expected " + shown(c.expected));
  }

  // The command's two steps: every CR LF pair, then every remaining LF; a lone CR stays.
  struct Join {
    const char* text;
    const char* expected;
  };
  const Join joins[] = {{"x\r\ny\r\nz", "xyz"}, {"x\ny\r\nz\n", "xyz"}, {"x\n\r\ny", "xy"},
                        {"x\ry", "x\ry"},       {"x\r\r\ny", "x\ry"},   {"\r\n", ""}};
  for (const Join& j : joins) {
    const std::string label = "line breaks removed from " + shown(j.text);
    const std::string pairsGone = replaceOnce(proc, j.text, "\r\n", "", 1, 1, label + " (CR LF)");
    const std::string got = replaceOnce(proc, pairsGone, "\n", "", 1, 1, label + " (LF)");
    if (got != j.expected) fail(label + ": got " + shown(got) + ", expected " + shown(j.expected));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: replace_string_abi PATH\\plug_join_lines.dll\n");
    return 2;
  }
  checkTheMeasurement();

  HMODULE module = LoadLibraryA(argv[1]);
  if (module == nullptr) {
    std::fprintf(stderr, "FAIL: cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  // Found by its decorated name alone; the true stdcall name and the plain name are not exported.
  struct Lookup {
    const char* name;
    bool exported;
  };
  const Lookup lookups[] = {{"MISC_REPLACE_STRING_PROC@44", true},
                            {"INITPLUGINPROC@16", true},
                            {"MISC_REPLACE_STRING_PROC@20", false},
                            {"MISC_REPLACE_STRING_PROC", false},
                            {"INITPLUGINPROC", false}};
  for (const Lookup& lookup : lookups) {
    const bool found = GetProcAddress(module, lookup.name) != nullptr;
    if (found != lookup.exported) {
      fail(std::string(lookup.name) + (lookup.exported ? " is not exported" : " is exported"));
    }
  }
  void* proc = reinterpret_cast<void*>(GetProcAddress(module, "MISC_REPLACE_STRING_PROC@44"));
  if (proc != nullptr) checkCases(proc);

  if (failures != 0) {
    std::fprintf(stderr, "%d check(s) failed\n", failures);
    return 1;
  }
  std::printf("MISC_REPLACE_STRING_PROC@44: all calls balanced and correct\n");
  return 0;
}
