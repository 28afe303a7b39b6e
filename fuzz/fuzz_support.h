#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace FuzzSupport {

// A folder of its own under the temp folder for the whole run, removed at
// exit. Logging goes nowhere, so a run prints only the fuzzer's lines.
const std::string& ScratchDir();

void WriteFile(const std::string& path, std::string_view bytes);

// The input as text, cut at every NUL byte into at most `parts` pieces (the
// last takes the rest), so one input can hold several files.
std::vector<std::string> SplitAtNul(const std::uint8_t* data, std::size_t size, std::size_t parts);

// Ends the run as a finding when a property does not hold.
void Require(bool holds, const char* what);

}  // namespace FuzzSupport
