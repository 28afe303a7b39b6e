#pragma once

#include <cstddef>

namespace BenchSupport {

// How many blocks from operator new the process holds now (the benchmark
// binary counts every one it hands out and takes back).
std::size_t LiveHeapBlocks();

}  // namespace BenchSupport
