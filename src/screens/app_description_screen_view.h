#pragma once

#include "navigation/base_screen_view_with_header.h"

namespace Platform {
class Button;
class ContentSizeFitter;
class Image;
class Label;
class ScrollRect;
class SwipeArea;
}  // namespace Platform
namespace Template_28::Core {
class ModImagesSO;
}

namespace Template_28::UI::AppDescription {

class AppDescriptionScreenView : public Core::BaseScreenViewWithHeader {
 public:
  // Authored.
  int modId = 0;
  Platform::Button* versionsButton = nullptr;
  Platform::Button* installButton = nullptr;
  Platform::ScrollRect* contentScroll = nullptr;
  Platform::ContentSizeFitter* contentSizeFitter = nullptr;
  Platform::Button* nextButton = nullptr;
  Platform::Button* prevButton = nullptr;
  // Carries an ImageAutoFit on its object.
  Platform::Image* currImage = nullptr;
  const Core::ModImagesSO* imagesData = nullptr;
  // Where the shown picture stands in the gallery ("2 / 4"), and the area a
  // swipe across steps through it.
  Platform::Label* positionLabel = nullptr;
  Platform::SwipeArea* swipeArea = nullptr;

  int ModId() const { return modId; }
  Platform::Button* VersionsButton() const { return versionsButton; }
  Platform::Button* InstallButton() const { return installButton; }
  Platform::ScrollRect* ContentScroll() const { return contentScroll; }
  Platform::ContentSizeFitter* ContentSizeFitter() const { return contentSizeFitter; }
  Platform::Button* NextButton() const { return nextButton; }
  Platform::Button* PrevButton() const { return prevButton; }
  Platform::Image* CurrImage() const { return currImage; }
  const Core::ModImagesSO* ImagesData() const { return imagesData; }
  Platform::Label* PositionLabel() const { return positionLabel; }
  Platform::SwipeArea* GallerySwipe() const { return swipeArea; }
};

}  // namespace Template_28::UI::AppDescription
