// text_tools_cases.h: the cases of the host's text tools, one table for the two programs that
// run them: text_tools_test (Linux: iconv and the C library's case tables) and
// tests/windows/host_platform_test.cpp (the Windows calls, under Wine).
#ifndef TESTS_HOST_TEXT_TOOLS_CASES_H
#define TESTS_HOST_TEXT_TOOLS_CASES_H

#include <string>

namespace text_cases {

// foldLowerUtf8: every letter it knows folds, everything else is copied.
struct Fold {
  const char* in;
  const char* out;
};
inline const Fold kFolds[] = {
    {"", ""},
    {"ABC xyz 019 !?", "abc xyz 019 !?"},
    {"ÄÖÜ äöü", "äöü äöü"},
    {"Straße", "straße"},  // ß has no single-letter lower form: kept
    {"ΣΟΦΙΑ", "σοφια"},    // Greek
    {"ПРИВЕТ", "привет"},  // Cyrillic
    {"ÉCOLE Ñandú", "école ñandú"},
    {"İ", "i"},                                // two bytes in, one byte out
    {"ＡＢＣ", "ａｂｃ"},                      // full-width letters, three bytes each
    {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret capital long I, four bytes
    {"漢字", "漢字"},
    {"A\xFF"
     "B",
     "a\xFF"
     "b"},  // a stray byte is copied, the letters around it fold
    {"\xC3"
     "A",
     "\xC3"
     "a"},                               // a cut-off sequence is copied byte by byte
    {"\xED\xA0\x80X", "\xED\xA0\x80x"},  // an encoded surrogate is not a letter
    {"\xC0\x81Q", "\xC0\x81q"},          // an overlong form is not a letter
};

// convertEncoding between UTF-8 and UTF-16LE, both ways.
struct Conversion {
  std::string utf8;
  std::string utf16;
};
inline const Conversion kConversions[] = {
    {"", ""},
    {"ab", std::string("a\0b\0", 4)},
    {"\xC3\xA9", std::string("\xE9\0", 2)},
    {"\xE2\x82\xAC", std::string("\xAC\x20", 2)},
    {"\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4)},  // a surrogate pair
    {"x\r\ny", std::string("x\0\r\0\n\0y\0", 8)},
};

// Conversions that must be refused.
struct Refused {
  std::string bytes;
  const char* target;
  const char* source;
  const char* why;
};
inline const Refused kRefused[] = {
    {"a\xFF"
     "b",
     "UTF-16LE", "UTF-8", "not UTF-8"},
    {"\xC3", "UTF-16LE", "UTF-8", "cut off at the end"},
    {"\xC0\x81", "UTF-16LE", "UTF-8", "an overlong form"},
    {"\xED\xA0\x80", "UTF-16LE", "UTF-8", "an encoded surrogate"},
    {"\xF4\x90\x80\x80", "UTF-16LE", "UTF-8", "beyond U+10FFFF"},
    {std::string("a\0b", 3), "UTF-8", "UTF-16LE", "an odd number of bytes"},
    {std::string("\x00\xD8", 2), "UTF-8", "UTF-16LE", "a lone high surrogate"},
    {std::string("\x00\xDCx\0", 4), "UTF-8", "UTF-16LE", "a lone low surrogate"},
    {"abc", "NO-SUCH-ENCODING", "UTF-8", "an unknown target"},
    {"abc", "UTF-8", nullptr, "no source"},
};

}  // namespace text_cases

#endif  // TESTS_HOST_TEXT_TOOLS_CASES_H
