#pragma once

#include "engine/action.h"
#include "engine/game_object.h"
#include "engine/subscriptions.h"
#include "engine/tasks.h"

namespace Platform {
class Injector;
}

namespace Template_28::Ads {
class AdsManager;
}  // namespace Template_28::Ads

namespace Template_28::Core {

class BaseScreenView;
class UIPage;
class WindowsManager;
class ClickSound;

// Base of every screen controller. Its button handlers are attached exactly
// while its page is active, since activation enables the components: what
// Subscribe adds to `listeners` is removed when the controller is disabled.
class BaseScreenController : public Platform::Component {
 public:
  BaseScreenView* view = nullptr;
  WindowsManager* windowsManager = nullptr;
  ClickSound* soundsManager = nullptr;
  Ads::AdsManager* adsManager = nullptr;

  void Inject(Platform::Injector& injector) override;

  // Overridable operations, in their fixed order.
  void Wake() override;
  void Start() override;
  void OnDestroy() override;
  virtual void Enabled();
  virtual void Disabled();
  virtual void Subscribe();
  // For what Subscribe did beyond `listeners`; they are cleared after it.
  virtual void Unsubscribe();
  virtual void ShowThis(bool withoutHide);
  virtual void ShowDirectly();
  virtual void GoBack();
  virtual void HideThis(Platform::Action<> onReady);
  virtual UIPage* GetPage();
  // Waits until the end of the frame in which it runs, then goes back.
  virtual Platform::Task GoBackJob();

  // The engine's enable and disable hooks route to Enabled and Disabled.
  void OnEnable() final;
  void OnDisable() final;

 protected:
  // The view's events this controller listens to while it is enabled.
  Platform::Subscriptions listeners;
  // False until the start hook ran: tells the enable at scene load from later
  // ones.
  bool IsStartPassed = false;
};

}  // namespace Template_28::Core
