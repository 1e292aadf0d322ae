// failing_allocator.h: replaces the program's global operator new so that a chosen allocation
// fails with std::bad_alloc, for tests of code that must survive running out of memory.
// Include it in exactly one source file of a test program: it defines the replacements. Code in
// modules the program loads uses them too.
#ifndef TESTS_SUPPORT_FAILING_ALLOCATOR_H
#define TESTS_SUPPORT_FAILING_ALLOCATOR_H

#include <cstdlib>
#include <new>

namespace failing_allocator {

// The allocation that fails when this reaches 0 (counting down at each allocation); -1 once it
// has failed, and whenever none is to fail.
inline long allocationsLeft = -1;

inline void* allocate(std::size_t size) {
  if (allocationsLeft == 0) {
    allocationsLeft = -1;
    throw std::bad_alloc();
  }
  if (allocationsLeft > 0) --allocationsLeft;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace failing_allocator

void* operator new(std::size_t size) {
  return failing_allocator::allocate(size);
}
void* operator new[](std::size_t size) {
  return failing_allocator::allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

#endif  // TESTS_SUPPORT_FAILING_ALLOCATOR_H
