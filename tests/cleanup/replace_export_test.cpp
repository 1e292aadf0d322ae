// replace_export_test.cpp: MISC_REPLACE_STRING_PROC as other modules meet it: the built
// plug_join_lines module loaded with the platform loader and the routine called through the
// address of its exported name, with ordinary records, hostile records, and (on i386) a check
// that the callee removes its 20 bytes of arguments itself.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entry_points.h"
#include "replacement_cases.h"
#include "string_record.h"

namespace {

using frame::ReplaceStringProc;
using frame::StringRecord;

class ReplaceExport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = dlopen(PLUG_JOIN_LINES_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    replace_ = reinterpret_cast<ReplaceStringProc>(dlsym(module_, "MISC_REPLACE_STRING_PROC"));
    ASSERT_NE(replace_, nullptr);
  }

  // Calls the export with ordinary records over the given texts and takes the result over.
  static std::string call(std::string text, std::string pattern, std::string replacement,
                          std::int32_t start, std::int32_t repeat) {
    StringRecord textRecord = frame::ordinaryRecord(text);
    StringRecord patternRecord = frame::ordinaryRecord(pattern);
    StringRecord replacementRecord = frame::ordinaryRecord(replacement);
    StringRecord* result = replace_(&textRecord, &patternRecord, &replacementRecord, start, repeat);
    EXPECT_NE(result, nullptr);
    // The routine reads the caller's records and leaves them as they were.
    EXPECT_EQ(textRecord.data, text.empty() ? nullptr : text.data());
    EXPECT_EQ(static_cast<std::size_t>(textRecord.length), text.size());
    checkTemporary(result);
    return frame::takeOverRecord(result);
  }

  // A result is a temporary record: flagged, zero-terminated, capacity beyond the length.
  static void checkTemporary(const StringRecord* result) {
    if (result == nullptr) return;
    EXPECT_TRUE(frame::isTemporaryRecord(result));
    std::size_t length = frame::recordLength(result);
    if (length == 0) {
      EXPECT_EQ(result->data, nullptr);
    } else {
      ASSERT_NE(result->data, nullptr);
      EXPECT_EQ(result->data[length], '\0');
      EXPECT_GT(static_cast<std::size_t>(result->capacity), length);
    }
  }

  static void* module_;
  static ReplaceStringProc replace_;
};

void* ReplaceExport::module_ = nullptr;
ReplaceStringProc ReplaceExport::replace_ = nullptr;

TEST_F(ReplaceExport, DocumentedCases) {
  for (const replacement::Case& row : replacement::kCases) {
    EXPECT_EQ(call(row.text, row.pattern, row.replacement, row.start, row.repeat), row.expected)
        << "text " << row.text << " pattern " << row.pattern << " start " << row.start << " repeat "
        << row.repeat;
  }
}

TEST_F(ReplaceExport, NullRecordsGiveEmptyOrUnchangedCopies) {
  std::string text = "abc";
  std::string pattern = "b";
  std::string replacement = "X";
  StringRecord textRecord = frame::ordinaryRecord(text);
  StringRecord patternRecord = frame::ordinaryRecord(pattern);
  StringRecord replacementRecord = frame::ordinaryRecord(replacement);
  struct Row {
    const StringRecord* text;
    const StringRecord* pattern;
    const StringRecord* replacement;
    const char* expected;
  };
  const Row rows[] = {
      {nullptr, &patternRecord, &replacementRecord, ""},
      {&textRecord, nullptr, &replacementRecord, "abc"},
      {&textRecord, &patternRecord, nullptr, "ac"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Row& row : rows) {
    StringRecord* result = replace_(row.text, row.pattern, row.replacement, 1, 1);
    checkTemporary(result);
    EXPECT_EQ(frame::takeOverRecord(result), row.expected);
  }
}

TEST_F(ReplaceExport, OddRecordsAreReadOnlyWithinTheirBytes) {
  // Exactly-sized heap copies without a closing zero, so that the sanitizer build sees any read
  // past the length.
  char* bytes = static_cast<char*>(std::malloc(4));
  std::memcpy(bytes, "a-b-", 4);
  char* dash = static_cast<char*>(std::malloc(1));
  *dash = '-';
  StringRecord pattern{dash, 1, 1};
  StringRecord empty{nullptr, 0, 0};
  struct Row {
    const char* what;
    StringRecord text;
    const char* expected;
  };
  const Row rows[] = {
      {"top bit set: length is 4", {bytes, static_cast<std::int32_t>(4u | 0x80000000u), 4}, "ab"},
      {"null data with a length", {nullptr, 50, 50}, ""},
      {"null data with top bit and length",
       {nullptr, static_cast<std::int32_t>(0xFFFFFFFFu), 0},
       ""},
      {"length beyond the capacity", {bytes, 1000, 4}, "ab"},
      {"no closing zero, exact length", {bytes, 3, 4}, "ab"},
      {"negative capacity, length trusted", {bytes, 2, -1}, "a"},
  };
  for (const Row& row : rows) {
    StringRecord text = row.text;
    StringRecord* result = replace_(&text, &pattern, &empty, 1, 1);
    checkTemporary(result);
    EXPECT_EQ(frame::takeOverRecord(result), row.expected) << row.what;
    EXPECT_EQ(text.length, row.text.length) << row.what << ": the caller's record was changed";
  }
  std::free(dash);
  std::free(bytes);
}

#if defined(__i386__)
// Pushes five 4-byte arguments, calls `procedure`, and gives back how many of those bytes were
// still on the stack afterwards: 0 when the callee removed them (stdcall), 20 when it did not.
std::uint32_t bytesLeftByCall(void* procedure, const std::uint32_t (&arguments)[5], void** result) {
  std::uint32_t left = 0;
  void* value = nullptr;
  const std::uint32_t* argumentPointer = arguments;
  __asm__ volatile(
      "movl %%esp, %%esi\n\t"
      "andl $-16, %%esp\n\t"
      "subl $12, %%esp\n\t"  // 16-byte aligned again once the 20 bytes are pushed
      "pushl 16(%%edi)\n\t"
      "pushl 12(%%edi)\n\t"
      "pushl 8(%%edi)\n\t"
      "pushl 4(%%edi)\n\t"
      "pushl (%%edi)\n\t"
      "leal 20(%%esp), %%edi\n\t"
      "call *%[procedure]\n\t"
      "movl %%edi, %%ecx\n\t"
      "subl %%esp, %%ecx\n\t"
      "movl %%esi, %%esp\n\t"
      : "=a"(value), "=c"(left), "+D"(argumentPointer)
      : [procedure] "b"(procedure)
      : "esi", "edx", "memory", "cc");
  *result = value;
  return left;
}

TEST_F(ReplaceExport, CalleeRemovesItsTwentyBytes) {
  std::string text = "aaa";
  std::string pattern = "a";
  std::string replacement = "b";
  StringRecord textRecord = frame::ordinaryRecord(text);
  StringRecord patternRecord = frame::ordinaryRecord(pattern);
  StringRecord replacementRecord = frame::ordinaryRecord(replacement);
  const std::uint32_t arguments[5] = {reinterpret_cast<std::uint32_t>(&textRecord),
                                      reinterpret_cast<std::uint32_t>(&patternRecord),
                                      reinterpret_cast<std::uint32_t>(&replacementRecord), 2, 1};
  void* result = nullptr;
  EXPECT_EQ(bytesLeftByCall(reinterpret_cast<void*>(replace_), arguments, &result), 0u);
  EXPECT_EQ(frame::takeOverRecord(static_cast<StringRecord*>(result)), "abb");
}
#endif

}  // namespace
