// The perfect hash of the tokenizer's word lookup: a word of two or more letters is keyed by its
// length and its first two and last two bytes, folded to lower case, and the key times a factor
// gives the slot in its top kWordHashBits bits. The factor is the first that
// bench/outline_model/word_hash_search finds, from its fixed seed, for which no two words of the
// table share a slot; the tokenizer's table is built at compile time and stops the build where
// two do, so a change to the table means running that program and writing its answer here.
#ifndef OUTLINE_MODEL_WORD_HASH_H
#define OUTLINE_MODEL_WORD_HASH_H

#include <cstdint>

namespace outline {

inline constexpr int kWordHashBits = 9;
inline constexpr std::uint64_t kWordHashFactor = 0xb92f8abaeb11279bu;

// `head` and `tail` hold the first two and the last two bytes, as little-endian numbers.
constexpr std::uint32_t wordHashSlot(std::uint64_t factor, std::uint32_t head, std::uint32_t tail,
                                     std::uint64_t length) {
  const std::uint64_t key = (head | (tail << 16) | 0x20202020u) | (length << 32);
  return static_cast<std::uint32_t>((key * factor) >> (64 - kWordHashBits));
}

}  // namespace outline

#endif  // OUTLINE_MODEL_WORD_HASH_H
