#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// Reads zip archives through the unzip command line (no shell involved).
// Every call throws std::runtime_error when unzip fails.
class ZipArchive {
 public:
  explicit ZipArchive(std::string path) : path_(std::move(path)) {}

  // unzip -t: every entry's data matches its checksum.
  bool Verify() const;
  // Entry names, folders included, in archive order.
  std::vector<std::string> Entries() const;
  std::string Read(const std::string& entry) const;

 private:
  std::string path_;
};

// Runs argv (looked up on PATH) and returns its standard output; exitCode
// gets the exit status (-1 when it did not run).
std::string RunAndCapture(const std::vector<std::string>& argv, int& exitCode);

}  // namespace TestSupport
