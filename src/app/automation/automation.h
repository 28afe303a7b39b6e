#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/automation/script_parser.h"

namespace Platform {
class Engine;
class GameObject;
class UiSystem;
class ManualClock;
class LogCapture;
struct Vector2;
}  // namespace Platform

namespace AddonShelf {

// What the automation needs from the headless host.
struct AutomationHost {
  Platform::Engine* engine = nullptr;
  Platform::UiSystem* ui = nullptr;
  Platform::ManualClock* clock = nullptr;
  Platform::LogCapture* log = nullptr;
  std::string dataDir;
  std::function<void()> stepFrame;  // one frame of 1/60 s of virtual time
  std::function<bool()> idle;       // queue empty, no worker busy, no transfer
  std::function<bool(const std::string&)> screenshot;
};

// Finds an object by a '/'-separated path of names, each searched among the
// descendants (any depth) of the previous one: the first active match in
// hierarchy order, or the first match when none is active.
Platform::GameObject* FindByPath(Platform::GameObject& root, const std::string& path);

// Runs automation scripts (ParseScript gives their form). A script is checked
// whole before its first command runs.
class ScriptRunner {
 public:
  explicit ScriptRunner(AutomationHost host);

  // Returns 0 when every command passed, 1 at the first failure, which is
  // reported to err as "FILE:LINE: message". A file that is not a readable
  // regular file is reported as "FILE: cannot read the script: why".
  int RunFile(const std::string& path, std::ostream& err);
  int RunText(const std::string& name, const std::string& text, std::ostream& err);

  // Lines written by `screenshot` commands, in order.

 private:
  // Empty on success, else what was expected against what was found.
  std::string Run(const ScriptCommand& command);
  std::string WaitCommand(const ScriptCommand& c);
  std::string FramesCommand(const ScriptCommand& c);
  std::string TapCommand(const ScriptCommand& c);
  std::string DragCommand(const ScriptCommand& c);
  std::string KeyCommand(const ScriptCommand& c);
  std::string HoverCommand(const ScriptCommand& c);
  std::string ExpectFocusedCommand(const ScriptCommand& c);
  std::string ExpectCursorCommand(const ScriptCommand& c);
  std::string PauseCommand(const ScriptCommand& c);
  std::string ClockCommand(const ScriptCommand& c);
  std::string ExpectActiveCommand(const ScriptCommand& c);
  std::string ExpectNoObjectCommand(const ScriptCommand& c);
  std::string ExpectTextCommand(const ScriptCommand& c);
  std::string ExpectToggleCommand(const ScriptCommand& c);
  std::string ExpectImageCommand(const ScriptCommand& c);
  std::string ExpectLogCommand(const ScriptCommand& c);
  std::string ExpectFileCommand(const ScriptCommand& c);
  std::string ScreenshotCommand(const ScriptCommand& c);
  void RunFrames(int count);
  void WaitIdle();
  void WaitOutInputHold();
  std::string FindCentre(const std::string& path, Platform::GameObject*& target,
                         Platform::Vector2& centre);
  std::string Tap(const std::string& path, int times);
  std::string Drag(const std::string& path, float dx, float dy);
  // Rests the pointer on the centre of the object (or takes it off the
  // window, for "none") without pressing.
  std::string Hover(const std::string& path);

  AutomationHost host_;
};

}  // namespace AddonShelf
