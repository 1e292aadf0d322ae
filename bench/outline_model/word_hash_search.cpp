// Finds the factor of the tokenizer's word hash (word_hash.h): the first odd 64-bit number, in
// the order a SplitMix64 generator gives them from a fixed seed, for which no two words of two or
// more letters in the word table (token.h) share a slot. Run it after changing the table and
// write the factor it prints into word_hash.h.
//   word_hash_search           prints the factor and how many were tried
//   word_hash_search --check   exits 1 unless word_hash.h holds the factor it finds
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "token.h"
#include "word_hash.h"

namespace {

struct Key {
  std::uint32_t head, tail;
  std::uint64_t length;
};

std::vector<Key> tableKeys() {
  const std::string_view words[] = {
#define WORD_TEXT(kind, code, text) text,
      OUTLINE_WORD_TABLE(WORD_TEXT)
#undef WORD_TEXT
  };
  std::vector<Key> keys;
  for (std::string_view w : words) {
    if (w.size() < 2) continue;  // one-byte words have a table of their own
    auto pair = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(w[k]) |
                                        static_cast<unsigned char>(w[k + 1]) << 8);
    };
    keys.push_back({pair(0), pair(w.size() - 2), w.size()});
  }
  return keys;
}

bool separates(std::uint64_t factor, const std::vector<Key>& keys) {
  std::vector<bool> taken(std::size_t{1} << outline::kWordHashBits);
  for (const Key& key : keys) {
    std::uint32_t slot = outline::wordHashSlot(factor, key.head, key.tail, key.length);
    if (taken[slot]) return false;
    taken[slot] = true;
  }
  return true;
}

std::uint64_t splitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  const std::vector<Key> keys = tableKeys();
  std::uint64_t state = 0x6f75746c696e6521u;  // the seed: "outline!"
  for (std::uint64_t tried = 1; tried <= (std::uint64_t{1} << 32); tried++) {
    const std::uint64_t factor = splitMix64(state) | 1;
    if (!separates(factor, keys)) continue;
    if (check) {
      if (factor == outline::kWordHashFactor) return 0;
      std::fprintf(stderr, "word_hash.h holds 0x%016llxu; the search finds 0x%016llxu\n",
                   static_cast<unsigned long long>(outline::kWordHashFactor),
                   static_cast<unsigned long long>(factor));
      return 1;
    }
    std::printf("0x%016llxu  (%zu words in %d slots; %llu factors tried)\n",
                static_cast<unsigned long long>(factor), keys.size(), 1 << outline::kWordHashBits,
                static_cast<unsigned long long>(tried));
    return 0;
  }
  std::fprintf(stderr, "no factor found: give the hash more bits\n");
  return 1;
}
