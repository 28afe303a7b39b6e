#pragma once

#include <memory>

#include "engine/action.h"

namespace Template_28::Ads {

// What the ads facade has promised and kept: continuations accepted from
// callers and continuations settled (run, or declined). Every accepted one is
// owed until it is settled.
struct ContinuationAccount {
  long accepted = 0;
  long settled = 0;
};

// The caller's continuation of one ad request, owed exactly once: the first
// Done or Declined runs its action and every later call does nothing, so an
// SDK that reports twice, or late, cannot run it again. Copies share the one
// promise. Declined runs the declined action (a rewarded ad closed before
// its reward); with none given, Declined runs nothing but still settles it.
class Continuation {
 public:
  Continuation(Platform::Action<> onDone, Platform::Action<> onDeclined,
               std::shared_ptr<ContinuationAccount> account);

  void Done() const { Settle(false); }
  void Declined() const { Settle(true); }
  bool Pending() const { return !state->settled; }

 private:
  struct State {
    Platform::Action<> onDone;
    Platform::Action<> onDeclined;
    std::shared_ptr<ContinuationAccount> account;
    bool settled = false;
  };
  void Settle(bool declined) const;

  std::shared_ptr<State> state;
};

}  // namespace Template_28::Ads
