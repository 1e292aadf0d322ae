// The model's large blocks: allocation, resizing that keeps the contents across the size from
// which blocks start on a huge-page boundary (in both directions), and release.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "large_block.h"

namespace {

void fill(void* block, size_t size, unsigned char seed) {
  auto* bytes = static_cast<unsigned char*>(block);
  for (size_t i = 0; i < size; i++)
    bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

// The first `size` bytes are still what fill wrote.
bool holds(const void* block, size_t size, unsigned char seed) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < size; i++)
    if (bytes[i] != static_cast<unsigned char>(seed + i * 7)) return false;
  return true;
}

TEST(LargeBlockTest, ResizingKeepsTheContents) {
  constexpr size_t kHuge = size_t{2} << 20;
  const size_t sizes[] = {1, 100, kHuge - 1, kHuge, kHuge + 1, 3 * kHuge + 5, 12 * kHuge};
  for (size_t from : sizes) {
    for (size_t to : sizes) {
      void* block = allocateLarge(from);
      ASSERT_NE(block, nullptr) << from;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << from;
      fill(block, from, static_cast<unsigned char>(from));
      void* resized = resizeLarge(block, to);
      ASSERT_NE(resized, nullptr) << from << " to " << to;
      size_t kept = from < to ? from : to;
      EXPECT_TRUE(holds(resized, kept, static_cast<unsigned char>(from))) << from << " to " << to;
      std::memset(resized, 0xAB, to);  // every byte of the new size is the block's own
      freeLarge(resized);
    }
  }
  freeLarge(nullptr);
}

TEST(LargeBlockTest, ImpossibleSizesFailCleanly) {
  EXPECT_EQ(allocateLarge(SIZE_MAX), nullptr);
  EXPECT_EQ(allocateLarge(SIZE_MAX - 8), nullptr);
  void* block = allocateLarge(64);
  ASSERT_NE(block, nullptr);
  fill(block, 64, 3);
  EXPECT_EQ(resizeLarge(block, SIZE_MAX), nullptr);
  EXPECT_TRUE(holds(block, 64, 3)) << "a failed resize leaves the block as it was";
  freeLarge(block);
}

}  // namespace
