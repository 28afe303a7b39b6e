#pragma once

#include "engine/game_object.h"
#include "engine/tasks.h"
#include "toolkit/ui.h"

namespace Platform {
class Injector;
}

namespace Template_28::Core {

class UIPageController;

// The component on every screen and popup object: shows and hides it, links it
// to the page it was shown over, and walks back along that link. Each page is
// a back-key layer: the key reaches only the topmost one, which goes back if
// hideIsByEscape and otherwise swallows it.
class UIPage : public Platform::Component, public Platform::BackKeyHandler {
 public:
  // The return target: the page that was shown when this one was last shown
  // over another. Never cleared.
  UIPage* hide = nullptr;
  // Whether the back key takes this page back.
  bool hideIsByEscape = false;
  // Whether the page deactivates itself one frame after it starts.
  bool deactivateIsStart = true;
  UIPageController* uiPageController = nullptr;

  void Inject(Platform::Injector& injector) override;
  void Start() override;
  // A page appearing or going is a screen change: input is held briefly.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnBackKey() override;

  // Activates the object; no history, no link.
  void Show();
  // Deactivates the object; no history, no link.
  void Hide();
  // Shows this page over the one shown now, which is hidden unless
  // withoutHide, and becomes this page's return target either way.
  void ShowThis(bool withoutHide);
  // Hides this page and re-shows its return target, if it has one. A page
  // that is not shown has nothing to go back from: a late second go-back
  // (two taps on close, say) never re-shows a screen the user has left.
  void Back();
  bool IsShown() const { return gameObject().activeInHierarchy(); }
  // Re-shows this page as the target of a return.
  void ShowPrevent();
  // True while the page is being re-shown by a return (within its enable
  // hooks): a screen can then keep the place the user left it at.
  bool IsReturning() const { return returning_; }

 private:
  void ShowThisInternal(UIPage* page, bool withoutHide);
  Platform::Task StartJob();
  bool returning_ = false;
};

}  // namespace Template_28::Core
