#pragma once

#include <concepts>
#include <string>

#include "engine/action.h"
#include "platform/file_opener.h"

namespace Template_28::Core {

class BaseScreenController;

// What the window manager asks of the screens it is given beyond showing and
// hiding them. Each screen kind implements its role; the window manager knows
// the roles only, never the screens' own headers.

// The install screen: told which mod before it shows.
class InstallScreenRole {
 public:
  virtual void Initialize(int id) = 0;

 protected:
  ~InstallScreenRole() = default;
};

// The install result screen: words the automatic road or names a saved file.
class InstallResultScreenRole {
 public:
  // Before the opener has said which road the file took.
  virtual void DescribeAutomaticInstall() = 0;
  // Once it has: the road it took and what came of it.
  virtual void DescribeAutomaticOutcome(const Platform::FileOpenResult& result) = 0;
  virtual void DescribeSavedFile(const std::string& fileName, const std::string& folder) = 0;

 protected:
  ~InstallResultScreenRole() = default;
};

// The message popup: shows a text as given.
class MessageScreenRole {
 public:
  virtual void SetMessage(std::string text) = 0;

 protected:
  ~MessageScreenRole() = default;
};

// The versions popup: shows itself for one mod.
class VersionsScreenRole {
 public:
  virtual void Show(int id) = 0;

 protected:
  ~VersionsScreenRole() = default;
};

// The rewarded-ad offer: shows itself with what to run when the ad was
// watched and when the offer was closed.
class WatchAdScreenRole {
 public:
  virtual void Show(Platform::Action<> shownCallback, Platform::Action<> closedCallback) = 0;

 protected:
  ~WatchAdScreenRole() = default;
};

// The language popup: lines itself up with the selected language.
class LanguageScreenRole {
 public:
  virtual void UpdatePopup() = 0;

 protected:
  ~LanguageScreenRole() = default;
};

// A screen controller seen both as a screen and in its role. Made from any
// controller that is both, so a scene can hand over its own controller type
// and a wrong kind of screen does not compile.
template <typename Role>
class ScreenWithRole {
 public:
  ScreenWithRole() = default;
  // Implicit, so a scene assigns its controller as it would a pointer.
  template <typename Controller>
  requires std::derived_from<Controller, BaseScreenController> &&
      std::derived_from<Controller, Role>
      ScreenWithRole(Controller* controller) : screen_(controller), role_(controller) {}

  BaseScreenController* operator->() const { return screen_; }
  BaseScreenController* get() const { return screen_; }
  Role& role() const { return *role_; }
  explicit operator bool() const { return screen_ != nullptr; }

 private:
  BaseScreenController* screen_ = nullptr;
  Role* role_ = nullptr;
};

}  // namespace Template_28::Core
