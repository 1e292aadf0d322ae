// The plain forms of the word-table lookup that the tokenizer's hash is measured against
// (outline_bench's WordLookup benchmarks): the same answers as classifyWord, by simpler means.
#pragma once

#include <cstdint>
#include <string_view>

// The word folded to lower case, then a binary search in the table sorted by spelling.
int32_t classifyWordSorted(std::string_view word);

// A switch on the length, then a compare with each entry of that length, case folded.
int32_t classifyWordByLength(std::string_view word);
