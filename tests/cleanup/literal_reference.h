// literal_reference.h: the clean-up transformations exactly as their algorithms are worded, step
// by step and slow (each replacement rebuilds the whole text), as the model that the fast
// one-pass forms are compared with on random inputs.
#ifndef TESTS_CLEANUP_LITERAL_REFERENCE_H
#define TESTS_CLEANUP_LITERAL_REFERENCE_H

#include <cstdint>
#include <string>

namespace literal {

std::string collapseRepeats(const std::string& text, const std::string& pattern,
                            const std::string& replacement);
std::string squeezeEmptyLines(const std::string& text);
std::string replaceString(const std::string& text, const std::string& pattern,
                          const std::string& replacement, std::int32_t start, std::int32_t repeat);
std::string removeLineBreaks(const std::string& text);
std::string stripTrailingBlanks(const std::string& text);

}  // namespace literal

#endif  // TESTS_CLEANUP_LITERAL_REFERENCE_H
