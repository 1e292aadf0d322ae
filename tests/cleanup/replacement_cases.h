// replacement_cases.h: the string replacement's cases, one table for the three programs that
// run it: the rule called directly (transform_test), the exported procedure loaded from the
// built plug-in (replace_export_test), and the Windows DLL under Wine (replace_string_abi).
#ifndef TESTS_CLEANUP_REPLACEMENT_CASES_H
#define TESTS_CLEANUP_REPLACEMENT_CASES_H

namespace replacement {

// Replace `pattern` by `replacement` in `text` from the 1-based `start`; repeat 1 replaces every
// occurrence, any other value only the first.
struct Case {
  const char* text;
  const char* pattern;
  const char* replacement;
  int start;
  int repeat;
  const char* expected;
};

inline constexpr Case kCases[] = {
    // Every occurrence, or the first one only.
    {"aaa", "a", "b", 1, 1, "bbb"},
    {"aaa", "a", "b", 1, 0, "baa"},
    {"aaa", "a", "b", 1, 2, "baa"},
    {"aaa", "a", "b", 1, 7, "baa"},
    {"aaa", "a", "b", 1, -1, "baa"},
    // From a start position; outside the text nothing changes.
    {"aaa", "a", "b", 2, 1, "abb"},
    {"abcabc", "abc", "x", 2, 1, "abcx"},
    {"aab", "b", "c", 3, 1, "aac"},
    {"abc", "c", "d", 3, 1, "abd"},
    {"xax", "x", "y", 2, 1, "xay"},
    {"aaa", "a", "b", 0, 1, "aaa"},
    {"aaa", "a", "b", -1, 1, "aaa"},
    {"aaa", "a", "b", -5, 1, "aaa"},
    {"abc", "a", "b", 0, 1, "abc"},
    {"abc", "a", "b", -5, 1, "abc"},
    {"aaa", "a", "b", 4, 1, "aaa"},
    {"abc", "c", "d", 4, 1, "abc"},
    // Empty texts and patterns, and patterns longer than the text.
    {"aaa", "", "b", 1, 1, "aaa"},
    {"abc", "", "x", 1, 1, "abc"},
    {"", "a", "b", 1, 1, ""},
    {"ab", "abc", "x", 1, 1, "ab"},
    // Replacements that grow, shrink or contain the pattern: the search goes on after each one.
    {"aa", "a", "aa", 1, 1, "aaaa"},
    {"abcabc", "abc", "", 1, 1, ""},
    {"a--b--", "--", "", 1, 1, "ab"},
    {"aaaa", "aa", "b", 1, 1, "bb"},
    {"aaa", "aa", "b", 1, 1, "ba"},
    {"aaa", "aa", "b", 2, 1, "ab"},
    {"abab", "ab", "ba", 1, 1, "baba"},
    // Line breaks, as the join command uses it: CR LF pairs, then lone LFs; a lone CR stays.
    {"x\r\ny\r\nz", "\r\n", "", 1, 1, "xyz"},
    {"\r\n", "\r\n", "", 1, 1, ""},
    {"x\ny\r\nz\n", "\r\n", "", 1, 1, "x\nyz\n"},
    {"x\nyz\n", "\n", "", 1, 1, "xyz"},
    {"x\ry", "\n", "", 1, 1, "x\ry"},
};

}  // namespace replacement

#endif  // TESTS_CLEANUP_REPLACEMENT_CASES_H
