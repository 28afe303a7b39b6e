#pragma once

#include <filesystem>
#include <string>

#include "catalogue/mod_description.h"

namespace TestSupport {

// A folder under the system's temp folder, removed with everything in it.
class TempTree {
 public:
  explicit TempTree(const std::string& tag = "scratch");
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes a file below the folder, making its folders.
  void Write(const std::string& relative, const std::string& content) const;
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

// The first bytes of a PNG: signature and IHDR chunk with the given size
// (enough for any reader of the header; the picture itself is not valid).
std::string PngHeaderBytes(int width, int height);

// A catalogue entry whose hash is that of `content`: the bytes a test
// packages under `fileName`, so a verified copy of them succeeds.
Template_28::Core::ModDescription PackagedEntry(const std::string& fileName,
                                                const std::string& content);

// The shipped assets folder of the source tree.
std::string ShippedAssetsDir();

}  // namespace TestSupport
