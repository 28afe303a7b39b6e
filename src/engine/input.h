#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Platform {

// Escape is also the device's back button; Enter includes the keypad's.
enum class Key { Escape, Tab, Enter, Space, Up, Down, Left, Right, Other };

// Leave: the pointer left the window (or a finger lifted), so nothing is
// under it any more.
enum class PointerEventType { Down, Move, Up, Wheel, Leave };

// A pointer event in window pixels, origin at the top left.
struct PointerEvent {
  PointerEventType type;
  float x = 0;
  float y = 0;
  float wheelY = 0;  // Wheel: notches, positive when turned up (away from the user)
};

struct KeyPress {
  Key key = Key::Other;
  bool shift = false;
  bool operator==(const KeyPress&) const = default;
};

// Events the backend collected since the last frame. The frame loop hands
// them out during its input step; key states are valid for that one frame.
class Input {
 public:
  void PushPointer(const PointerEvent& e) { pending_.push_back(e); }
  void PushKeyDown(Key key, bool shift = false) {
    if (key != Key::Other) pendingKeys_.push_back(KeyPress{key, shift});
  }

  // Moves the pending events into this frame.
  void BeginFrame() {
    frameEvents_.swap(pending_);
    pending_.clear();
    frameKeys_.swap(pendingKeys_);
    pendingKeys_.clear();
  }

  const std::vector<PointerEvent>& PointerEvents() const { return frameEvents_; }
  // Keys that went down during this frame, in order.
  const std::vector<KeyPress>& KeyPresses() const { return frameKeys_; }
  // Whether this frame got any event, and whether more wait for the next.
  bool HadEvents() const { return !frameEvents_.empty() || !frameKeys_.empty(); }
  bool HasPending() const { return !pending_.empty() || !pendingKeys_.empty(); }
  // Whether the key went down during this frame.
  bool GetKeyDown(Key key) const {
    return std::any_of(frameKeys_.begin(), frameKeys_.end(),
                       [key](const KeyPress& k) { return k.key == key; });
  }

 private:
  std::vector<PointerEvent> pending_;
  std::vector<PointerEvent> frameEvents_;
  std::vector<KeyPress> pendingKeys_;
  std::vector<KeyPress> frameKeys_;
};

}  // namespace Platform
