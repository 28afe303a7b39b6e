#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class Component;

// Components in creation order (by key): those to call each frame, those yet
// to start. One contiguous array, so the walk over them does not chase
// pointers and the scene's objects are not interleaved with list nodes. A removed
// entry becomes a hole that the walk steps over and Compact drops later;
// holes keep positions still, so only an insertion moves the entries after it.
class UpdateList {
 public:
  struct Entry {
    std::uint64_t key;
    Component* component;  // null: removed
  };

  void Insert(std::uint64_t key, Component* component) {
    if (entries_.empty() || entries_.back().key < key) {
      entries_.push_back({key, component});
    } else {
      auto at = Find(key);
      if (at != entries_.end() && at->key == key) {
        if (!at->component) --holes_;
        at->component = component;
        return;
      }
      entries_.insert(at, {key, component});
    }
    ++insertions_;
  }

  void Erase(std::uint64_t key) {
    auto at = Find(key);
    if (at == entries_.end() || at->key != key || !at->component) return;
    at->component = nullptr;
    ++holes_;
  }
  void EraseAt(std::size_t i) {
    if (!entries_[i].component) return;
    entries_[i].component = nullptr;
    ++holes_;
  }

  // Drops the holes once they are a good part of the array; never during a walk.
  void Compact() {
    if (holes_ == 0 || holes_ * 4 < entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.size() == holes_; }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  // The position of the first entry with a key above key.
  std::size_t After(std::uint64_t key) const {
    return static_cast<std::size_t>(
        std::upper_bound(entries_.begin(), entries_.end(), key,
                         [](std::uint64_t k, const Entry& e) { return k < e.key; }) -
        entries_.begin());
  }
  // Grows with every insertion: a walk that sees it change looks its place up again.
  std::uint64_t insertions() const { return insertions_; }

 private:
  std::vector<Entry>::iterator Find(std::uint64_t key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& e, std::uint64_t k) { return e.key < k; });
  }
  std::vector<Entry> entries_;
  std::size_t holes_ = 0;
  std::uint64_t insertions_ = 0;
};

}  // namespace Platform
