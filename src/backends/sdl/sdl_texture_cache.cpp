#include "backends/sdl/sdl_texture_cache.h"

#include <algorithm>

namespace Platform::Sdl {

TextureCache::Entry* TextureCache::Find(const std::string& key, std::uint64_t frame) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  it->second->entry.lastFrame = frame;
  return &it->second->entry;
}

const TextureCache::Entry* TextureCache::Peek(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &it->second->entry;
}

TextureCache::Entry& TextureCache::Insert(const std::string& key, TexturePtr texture, int width,
                                          int height, std::uint64_t frame) {
  return Store(
      key, Entry{std::move(texture), nullptr, width, height, BytesOf(width, height), frame}, frame);
}

TextureCache::Entry& TextureCache::InsertPixels(const std::string& key, SurfacePtr pixels,
                                                std::uint64_t frame) {
  const int width = pixels->w, height = pixels->h;
  return Store(key, Entry{nullptr, std::move(pixels), width, height, BytesOf(width, height), frame},
               frame);
}

TextureCache::Entry& TextureCache::Store(const std::string& key, Entry entry, std::uint64_t frame) {
  if (auto it = index_.find(key); it != index_.end()) {
    resident_ -= it->second->entry.bytes;
    order_.erase(it->second);
    index_.erase(it);
  }
  const std::size_t bytes = entry.bytes;
  MakeRoom(bytes, frame);
  order_.push_front(Node{key, std::move(entry)});
  index_[key] = order_.begin();
  resident_ += bytes;
  peak_ = std::max(peak_, resident_);
  ++insertions_;
  return order_.front().entry;
}

void TextureCache::MakeRoom(std::size_t incoming, std::uint64_t frame) {
  // The back holds the least recently drawn; once it was drawn this frame,
  // everything before it was too.
  while (!order_.empty() && resident_ + incoming > budget_ &&
         order_.back().entry.lastFrame != frame) {
    EvictBack();
  }
}

void TextureCache::Trim() {
  while (!order_.empty() && resident_ > budget_) EvictBack();
}

void TextureCache::EvictBack() {
  Node& node = order_.back();
  resident_ -= node.entry.bytes;
  index_.erase(node.key);
  order_.pop_back();
  ++evictions_;
}

void TextureCache::SetBudget(std::size_t bytes) {
  budget_ = bytes;
  Trim();
}

void TextureCache::Clear() {
  order_.clear();
  index_.clear();
  resident_ = 0;
}

TextureCacheStats TextureCache::Stats() const {
  return TextureCacheStats{resident_, peak_, order_.size(), insertions_, evictions_};
}

}  // namespace Platform::Sdl
