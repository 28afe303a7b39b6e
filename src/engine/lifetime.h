#pragma once

#include <memory>

namespace Platform {

// Tells callbacks that may run after their owner is gone (an SDK's late
// report, a queued action) whether the owner still lives. The owner holds a
// Lifetime; a callback captures a Lifetime::Watch and checks Alive().
class Lifetime {
 public:
  class Watch {
   public:
    bool Alive() const { return !token_.expired(); }

   private:
    friend class Lifetime;
    explicit Watch(std::weak_ptr<const int> token) : token_(std::move(token)) {}
    std::weak_ptr<const int> token_;
  };

  Lifetime() = default;
  ~Lifetime() = default;
  // A copy of the owner is a new life: watches of the original do not follow it.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }

  Watch Watching() const { return Watch(token_); }
  // Ends the life early (the owner is shutting down but not yet destroyed).
  void End() { token_.reset(); }
  bool Ended() const { return token_ == nullptr; }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace Platform
