#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/action.h"

namespace Platform {

// Owns a set of listener registrations and removes them all together: on
// Clear() and on destruction. Replaces hand-written Add/Remove pairs, where a
// listener added in one place and forgotten in the other lives on.
//
// The sources (events, button events) must outlive the registration or be
// cleared first, exactly as with a hand-written Remove.
class Subscriptions {
 public:
  Subscriptions() = default;
  ~Subscriptions() { Clear(); }
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  // `source` is an Event (Add/Remove) or a toolkit event with run-time
  // listeners (AddListener/RemoveListener). An empty listener is skipped.
  template <typename Source, typename... Args>
  void Add(Source& source, Action<Args...> listener) {
    if (!listener) return;
    if constexpr (requires { source.AddListener(listener); }) {
      source.AddListener(listener);
      removers_.emplace_back([&source, listener] { source.RemoveListener(listener); });
    } else {
      source.Add(listener);
      removers_.emplace_back([&source, listener] { source.Remove(listener); });
    }
  }

  // Removes every registration, the latest first.
  void Clear() {
    auto removers = std::move(removers_);
    removers_.clear();
    for (auto it = removers.rbegin(); it != removers.rend(); ++it) (*it)();
  }

  bool empty() const { return removers_.empty(); }
  std::size_t size() const { return removers_.size(); }

 private:
  std::vector<std::function<void()>> removers_;
};

}  // namespace Platform
