#pragma once

#include "engine/tasks.h"
#include "navigation/base_screen_controller_with_header.h"

namespace Template_28::UI::Utils {
class ImageAutoFit;
}

namespace Template_28::UI::AppDescription {

class AppDescriptionScreenView;

// One mod's description: a gallery stepped with next/prev, the way to the
// install screen through the rewarded-ad offer, and the versions popup.
class AppDescriptionScreenController : public Core::BaseScreenControllerWithHeader {
 public:
  void Wake() override;
  void Start() override;
  void Enabled() override;
  void Subscribe() override;
  void OnCloseEvent() override;

 private:
  void OnInstallButtonClick();
  void OnVersionsButtonClick();
  void OnNextButtonClick();
  void OnPrevButtonClick();
  // A swipe across the gallery: +1 the next picture, -1 the previous.
  void OnGallerySwipe(int step);
  void UpdateSelectedImageView();
  Platform::Task UpdateContentSizeFitter();

  AppDescriptionScreenView* currentView = nullptr;
  int selectedImage = 0;
  Utils::ImageAutoFit* imageAutoFit = nullptr;
};

}  // namespace Template_28::UI::AppDescription
