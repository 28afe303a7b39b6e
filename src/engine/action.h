#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

// Identity of a callback, so that listeners can be removed by what they are:
// a bound member function compares equal to another binding of the same
// member on the same object; any other callable is equal only to its copies.
struct ActionKey {
  const void* object = nullptr;
  std::uintptr_t first = 0;
  std::uintptr_t second = 0;
  bool operator==(const ActionKey&) const = default;
};

inline std::uintptr_t NextActionId() {
  static std::atomic<std::uintptr_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// A callback that may be empty; calling an empty one does nothing.
template <typename... Args>
class Action {
 public:
  Action() = default;
  Action(std::nullptr_t) {}

  template <typename F>
  requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Action>)
      Action(F&& f)
      : fn_(std::forward<F>(f)), key_{nullptr, NextActionId(), 0} {}

  Action(std::function<void(Args...)> fn, ActionKey key) : fn_(std::move(fn)), key_(key) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }

  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }

  const ActionKey& Key() const { return key_; }
  bool operator==(const Action& other) const { return key_ == other.key_; }

 private:
  std::function<void(Args...)> fn_;
  ActionKey key_{};
};

// Binds a member function to an object; two bindings of the same member on the
// same object are the same listener.
template <typename T, typename R, typename... Args>
Action<Args...> Bind(T* object, R (T::*method)(Args...)) {
  ActionKey key{object, 0, 0};
  static_assert(sizeof(method) <= sizeof(std::uintptr_t) * 2);
  std::uintptr_t words[2] = {0, 0};
  std::memcpy(words, &method, sizeof(method));
  key.first = words[0];
  key.second = words[1];
  return Action<Args...>([object, method](Args... args) { (object->*method)(args...); }, key);
}

struct ActionKeyHash {
  std::size_t operator()(const ActionKey& key) const {
    std::size_t h = std::hash<const void*>{}(key.object);
    for (std::uintptr_t part : {key.first, key.second}) {
      h ^= std::hash<std::uintptr_t>{}(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
  }
};

// A list of listeners raised in the order added. A listener may add or remove
// listeners (itself included) while the event is raised; removals take effect
// at once, additions from the next raise on. Adding and removing cost the
// same however many listeners there are, so a scene of n objects that each
// unsubscribe when destroyed is torn down in O(n).
template <typename... Args>
class Event {
 public:
  void Add(const Action<Args...>& listener) {
    if (!listener) return;
    auto entry = std::make_shared<Entry>(Entry{listener, true});
    byKey_[listener.Key()].push_back(entry.get());
    listeners_.push_back(std::move(entry));
    ++live_;
  }

  // Removes the first listener with the same identity; removing an absent
  // listener does nothing.
  void Remove(const Action<Args...>& listener) {
    const auto it = byKey_.find(listener.Key());
    if (it == byKey_.end()) return;
    Entry* entry = it->second.front();
    it->second.erase(it->second.begin());
    if (it->second.empty()) byKey_.erase(it);
    entry->alive = false;
    --live_;
    // Removed entries are dropped in batches: erasing each at once would
    // shift the list once per removal.
    if (listeners_.size() > 2 * live_ + 8) {
      std::erase_if(listeners_, [](const auto& e) { return !e->alive; });
    }
  }

  void Clear() {
    for (auto& e : listeners_) e->alive = false;
    listeners_.clear();
    byKey_.clear();
    live_ = 0;
  }

  bool HasListeners() const { return live_ > 0; }
  std::size_t Count() const { return live_; }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& entry : snapshot) {
      if (entry->alive) entry->action(args...);
    }
  }

 private:
  struct Entry {
    Action<Args...> action;
    bool alive;
  };
  // In the order added; removed entries linger until the next batch drop.
  std::vector<std::shared_ptr<Entry>> listeners_;
  // The live entries of each identity, oldest first.
  std::unordered_map<ActionKey, std::vector<Entry*>, ActionKeyHash> byKey_;
  std::size_t live_ = 0;
};

}  // namespace Platform
