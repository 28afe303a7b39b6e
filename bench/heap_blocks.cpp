#include "heap_blocks.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replaceable allocation functions, counting blocks. The array and
// nothrow forms of the library call these.
namespace {
std::atomic<std::size_t> liveBlocks{0};
}

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  liveBlocks.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  ::operator delete(p);
}

namespace BenchSupport {

std::size_t LiveHeapBlocks() {
  return liveBlocks.load(std::memory_order_relaxed);
}

}  // namespace BenchSupport
