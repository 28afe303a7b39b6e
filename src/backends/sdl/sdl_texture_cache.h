#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "backends/sdl/sdl_handles.h"

namespace Platform::Sdl {

struct TextureCacheStats {
  std::size_t residentBytes = 0;
  std::size_t peakBytes = 0;  // highest residentBytes ever reached
  std::size_t entries = 0;
  long insertions = 0;
  long evictions = 0;
};

// Textures by key, least recently drawn first out, under a byte budget
// (w * h * 4 per texture). A texture drawn in the current frame is not evicted
// while that frame is drawn, so one frame's pictures never push each other
// out; the frame's end trims back to the budget.
class TextureCache {
 public:
  struct Entry {
    TexturePtr texture;
    // Pixels kept on the CPU instead, for an owner that derives textures
    // from them.
    SurfacePtr pixels;
    int width = 0;
    int height = 0;
    std::size_t bytes = 0;
    std::uint64_t lastFrame = 0;
    bool opaque = false;  // no pixel is transparent
  };

  explicit TextureCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // The entry, marked as drawn in frame; null when absent.
  Entry* Find(const std::string& key, std::uint64_t frame);
  // The entry without marking it drawn; null when absent.
  const Entry* Peek(const std::string& key) const;
  // Makes room by evicting entries not drawn in frame, then stores the
  // texture (replacing one under the same key).
  Entry& Insert(const std::string& key, TexturePtr texture, int width, int height,
                std::uint64_t frame);
  // The same for pixels held as a surface.
  Entry& InsertPixels(const std::string& key, SurfacePtr pixels, std::uint64_t frame);
  // Evicts least recently drawn entries, whatever their frame, until within
  // budget. Called when a frame ends.
  void Trim();
  void SetBudget(std::size_t bytes);
  std::size_t budget() const { return budget_; }
  void Clear();
  TextureCacheStats Stats() const;

  static std::size_t BytesOf(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }

 private:
  struct Node {
    std::string key;
    Entry entry;
  };
  using List = std::list<Node>;  // most recently drawn first

  Entry& Store(const std::string& key, Entry entry, std::uint64_t frame);
  void EvictBack();
  void MakeRoom(std::size_t incoming, std::uint64_t frame);

  std::size_t budget_;
  std::size_t resident_ = 0;
  std::size_t peak_ = 0;
  long insertions_ = 0;
  long evictions_ = 0;
  List order_;
  std::unordered_map<std::string, List::iterator> index_;
};

}  // namespace Platform::Sdl
