#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// The whole of a small regular file. Throws std::runtime_error whose text
// starts with the path when the file is missing, is not a regular file (a
// FIFO or a device would block or never end, a folder reads as nothing), is
// larger than maxBytes or cannot be read. Never blocks on the open.
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace Platform
