// host_procedures_test.cpp: the four host procedures, found as the plug-ins find them (by name
// in the running program) and called with string records as the plug-ins build them.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <iup.h>
#include <iup_config.h>

#include "frame/host_record.h"
#include "host.h"
#include "host_test_support.h"

namespace {

// dlopen with a null name gives a handle on the running program, so dlsym finds just what the
// program or its loaded libraries export. dlclose drops that handle and does not unload the
// program, so the pointer stays usable. A failed lookup gives null, which the callers check first.
template <typename Proc>
Proc hostProcedure(const char* name) {
  void* self = dlopen(nullptr, RTLD_NOW);
  void* found = self ? dlsym(self, name) : nullptr;
  if (self) dlclose(self);
  return reinterpret_cast<Proc>(found);
}

// Takes over a returned record: checks that it is temporary, copies its text, frees both parts.
std::string takeRecord(frame::StringRecord* record) {
  // EXPECT lets the function go on, and ASSERT cannot be used where a value is returned; hence the
  // separate null test. The text "(null)" then also fails the caller's comparison.
  EXPECT_NE(record, nullptr);
  if (record == nullptr) return "(null)";
  // The length shares its bits with the temporary flag. Made unsigned, it can be tested for the
  // flag and then masked to get the byte count.
  const auto length = static_cast<std::uint32_t>(record->length);
  EXPECT_NE(length & frame::kTemporaryFlag, 0u) << "a returned record is temporary";
  const std::uint32_t size = length & ~frame::kTemporaryFlag;
  std::string text;
  if (record->data != nullptr) {
    text.assign(record->data, size);
    EXPECT_EQ(record->data[size], '\0') << "bytes end with a zero";
    EXPECT_GT(static_cast<std::uint32_t>(record->capacity), size);
  } else {
    EXPECT_EQ(size, 0u) << "null bytes only for an empty text";
  }
  // The caller owns both parts and releases them with free, so the procedures must allocate them
  // with malloc or its kin.
  std::free(record->data);
  std::free(record);
  return text;
}

// Borrows the bytes of text, which must outlive the record and stay unchanged. "ABC" gives length
// 3 and capacity 4, the end zero included; an empty text gives null data, length 0 and capacity 1.
frame::StringRecord recordOf(std::string& text, bool temporary = false) {
  const auto length =
      static_cast<std::uint32_t>(text.size()) | (temporary ? frame::kTemporaryFlag : 0u);
  return {text.empty() ? nullptr : text.data(), static_cast<std::int32_t>(length),
          static_cast<std::int32_t>(text.size() + 1)};
}

TEST(HostProcedures, AreExportedByTheProgram) {
  for (const char* name : {"ENC_ENCODE_PATH_PROC", "MISC_CASE_UTF8", "ENC_ENCODE_BUFFER_PROC",
                           "TBSPC_TAB_TO_SPACES_PROC"}) {
    EXPECT_NE(hostProcedure<void*>(name), nullptr) << name;
  }
}

TEST(HostProcedures, CaseFoldGivesTheLowerCaseText) {
  auto fold = hostProcedure<frame::CaseUtf8Proc>("MISC_CASE_UTF8");
  ASSERT_NE(fold, nullptr);
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Options_Template.INI", "options_template.ini"},
      {"ÜBER Größe", "über größe"},
      {"ΑΒΓ", "αβγ"},
      {"", ""},
  };
  for (Case c : cases) {
    frame::StringRecord record = recordOf(c.in);
    EXPECT_EQ(takeRecord(fold(&record, 1)), c.out) << c.in;
    EXPECT_EQ(record.data == nullptr ? std::string() : std::string(record.data), c.in)
        << "the caller's record is left alone";
  }
  std::string flagged = "ABC";
  // The flagged input is owned by a local string: the procedure must not free it, whatever the
  // flag says.
  frame::StringRecord temporary = recordOf(flagged, true);
  EXPECT_EQ(takeRecord(fold(&temporary, 1)), "abc") << "the flag is not part of the length";
  EXPECT_EQ(takeRecord(fold(nullptr, 1)), "");
  std::string longer = "ABC";
  // The smaller of length and capacity counts: of 1000 and 4, four bytes are read, A, B, C and the
  // string's end zero.
  frame::StringRecord overstated{longer.data(), 1000, 4};
  EXPECT_EQ(takeRecord(fold(&overstated, 1)), std::string("abc\0", 4))
      << "the capacity bounds the bytes read; a zero byte inside them is text";
  std::string inner("A\0B", 3);
  frame::StringRecord withZero = recordOf(inner);
  EXPECT_EQ(takeRecord(fold(&withZero, 1)), std::string("a\0b", 3))
      << "the length, not a zero byte, ends the text";
  char unterminated[] = {'A', 'B', 'C', 'D'};
  frame::StringRecord cutByCapacity{unterminated, 100, 2};
  EXPECT_EQ(takeRecord(fold(&cutByCapacity, 1)), "ab") << "never past what the record holds";
}

TEST(HostProcedures, PathIsKeptWhenUsableAndEmptyWhenNot) {
  auto encode = hostProcedure<frame::EncodePathProc>("ENC_ENCODE_PATH_PROC");
  ASSERT_NE(encode, nullptr);
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plugins/TEMPLATES/For loop.txt", "plugins/TEMPLATES/For loop.txt"},
      {"Vorlagen/Übersicht.txt", "Vorlagen/Übersicht.txt"},
      {"bad\xFF.txt", ""},
      {"", ""},
  };
  for (Case c : cases) {
    frame::StringRecord record = recordOf(c.in);
    EXPECT_EQ(takeRecord(encode(&record, 0)), c.out) << c.in;
  }
  EXPECT_EQ(takeRecord(encode(nullptr, 0)), "");
  // 13 bytes of name, the zero byte and "b" make 15. Cutting at the zero would give the valid name
  // of another file, so the whole path is refused.
  std::string cut("plugins/a.txt\0b", 15);
  frame::StringRecord withZero = recordOf(cut);
  EXPECT_EQ(takeRecord(encode(&withZero, 0)), "") << "no file name holds a zero byte";
}

TEST(HostProcedures, BufferConversionGoesBothWaysAndRefusesBadInput) {
  auto convert = hostProcedure<frame::EncodeBufferProc>("ENC_ENCODE_BUFFER_PROC");
  ASSERT_NE(convert, nullptr);
  const std::string utf8 = "x = \"é€\"";
  std::int32_t wideLength = -1;
  char* wide = convert("UTF-16LE", "UTF-8", utf8.data(), static_cast<std::int32_t>(utf8.size()),
                       &wideLength, 0, 0);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wideLength, 16);  // eight characters, two bytes each
  // é is character 5, counted from 0, so it starts at byte 10: U+00E9 gives E9 00 and U+20AC gives
  // AC 20, low byte first.
  EXPECT_EQ(std::memcmp(wide + 10, "\xE9\x00\xAC\x20", 4), 0);
  EXPECT_EQ(wide[wideLength], '\0');
  EXPECT_EQ(wide[wideLength + 1], '\0') << "a full UTF-16 terminator";
  std::int32_t backLength = -1;
  char* back = convert("UTF-8", "UTF-16LE", wide, wideLength, &backLength, 0, 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(back, static_cast<std::size_t>(backLength)), utf8);
  EXPECT_EQ(back[backLength], '\0');
  std::free(wide);
  std::free(back);

  std::int32_t emptyLength = -1;
  // Null means failure, so an empty text must still give a buffer that the caller frees.
  char* empty = convert("UTF-16LE", "UTF-8", "", 0, &emptyLength, 0, 0);
  ASSERT_NE(empty, nullptr) << "an empty text converts to an empty buffer";
  EXPECT_EQ(emptyLength, 0);
  std::free(empty);

  struct Bad {
    const char* target;
    const char* source;
    std::string bytes;
    std::int32_t length;
  };
  // The cases are an invalid byte, a three-byte character cut after two, an odd byte count for
  // UTF-16, an unknown encoding, a negative length and a null encoding name.
  const Bad bad[] = {
      {"UTF-16LE", "UTF-8", "a\xFF", 2}, {"UTF-16LE", "UTF-8", "\xE2\x82", 2},
      {"UTF-8", "UTF-16LE", "abc", 3},   {"UTF-8", "NO-SUCH-CODE", "abc", 3},
      {"UTF-8", "UTF-16LE", "ab", -2},   {nullptr, "UTF-8", "ab", 2},
  };
  for (const Bad& b : bad) {
    std::int32_t outLength = 77;
    EXPECT_EQ(convert(b.target, b.source, b.bytes.data(), b.length, &outLength, 0, 0), nullptr)
        << b.bytes;
    EXPECT_EQ(outLength, 0) << b.bytes;
  }
  EXPECT_EQ(convert("UTF-8", "UTF-16LE", nullptr, 4, nullptr, 0, 0), nullptr);
}

class TabsToSpacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<marlpad::testing::TestHostDir>();
    ASSERT_TRUE(marlpad::startHost(dir_->path()));
    proc_ = hostProcedure<frame::TabToSpacesProc>("TBSPC_TAB_TO_SPACES_PROC");
    ASSERT_NE(proc_, nullptr);
  }
  // Runs before dir_ is destroyed, so the host is stopped while its folder object still exists.
  // googletest calls it even when SetUp stopped at an ASSERT.
  void TearDown() override { marlpad::stopHost(); }
  std::unique_ptr<marlpad::testing::TestHostDir> dir_;
  frame::TabToSpacesProc proc_ = nullptr;
};

TEST_F(TabsToSpacesTest, ConvertsTheActiveDocumentAsOneUndoStep) {
  const std::string other = "\tother\n";
  const std::string text = "sub a\n\tb = 1\t' note\nend sub\n";
  marlpad::openText("other.bas", other);
  marlpad::openText("active.bas", text);
  EXPECT_EQ(proc_(), 1);
  // With stops at 4, 8 and 12 the first tab gives four spaces; "b = 1" then ends at column 9, so
  // the second gives three.
  EXPECT_EQ(marlpad::documentText(2), "sub a\n    b = 1   ' note\nend sub\n");
  EXPECT_EQ(marlpad::documentText(1), other);
  EXPECT_STREQ(IupGetAttribute(marlpad::editorAt(2), "ISCHANGES"), "YES");
  // Both tabs must come back at once; had each replacement been a step of its own, one would stay
  // expanded.
  IupSetAttribute(marlpad::editorAt(2), "UNDO", "YES");
  EXPECT_EQ(marlpad::documentText(2), text) << "one undo restores the tabs";
}

TEST_F(TabsToSpacesTest, UsesTheTabWidthSettingAndKeepsTheCaretOnItsCharacter) {
  IupConfigSetVariableInt(marlpad::settingsConfig(), "Editor", "TabWidth", 8);
  marlpad::openText("a.bas", "a\tb\tc");
  IupSetInt(marlpad::editorAt(1), "CARETPOS", 4);  // before "c"
  EXPECT_EQ(proc_(), 1);
  EXPECT_EQ(marlpad::documentText(1), "a       b       c");
  // "a" fills column 0 and 7 spaces lead to 8; "b" and 7 more lead to 16, where "c" now stands.
  EXPECT_EQ(IupGetInt(marlpad::editorAt(1), "CARETPOS"), 16);
}

TEST_F(TabsToSpacesTest, DoesNothingWithoutADocumentOrATab) {
  EXPECT_EQ(proc_(), 0) << "start page only";
  marlpad::openText("plain.bas", "no tabs here\n");
  EXPECT_EQ(proc_(), 0);
  EXPECT_EQ(marlpad::documentText(1), "no tabs here\n");
  EXPECT_STREQ(IupGetAttribute(marlpad::editorAt(1), "UNDO"), "NO") << "no undo step was made";
  marlpad::openText("tabbed.bas", "\tx");
  // The document at position 2 has a tab, but it is not active and must stay as it is.
  marlpad::selectTab(0);
  EXPECT_EQ(proc_(), 0) << "the start page is active";
  EXPECT_EQ(marlpad::documentText(2), "\tx");
}

}  // namespace
