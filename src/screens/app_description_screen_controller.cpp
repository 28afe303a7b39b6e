#include "screens/app_description_screen_controller.h"

#include <stdexcept>
#include <string>

#include "catalogue/mod_images_so.h"
#include "navigation/screen_services.h"
#include "navigation/ui_page.h"
#include "navigation/windows_manager.h"
#include "screens/app_description_screen_view.h"
#include "screens/image_auto_fit.h"
#include "toolkit/ui.h"

namespace Template_28::UI::AppDescription {

namespace {

const Core::ModImagesSO& GalleryOf(const AppDescriptionScreenView& view) {
  if (!view.ImagesData()) throw std::logic_error("Description screen has no gallery");
  return *view.ImagesData();
}

}  // namespace

void AppDescriptionScreenController::Wake() {
  BaseScreenControllerWithHeader::Wake();
  currentView = dynamic_cast<AppDescriptionScreenView*>(view);
}

void AppDescriptionScreenController::Start() {
  BaseScreenControllerWithHeader::Start();
  if (currentView && currentView->CurrImage()) {
    imageAutoFit = currentView->CurrImage()->gameObject().GetComponent<Utils::ImageAutoFit>();
  }
}

void AppDescriptionScreenController::Enabled() {
  BaseScreenControllerWithHeader::Enabled();
  if (!currentView) return;
  // Shown from the list the screen starts at its first picture and its top;
  // back from a screen opened over it (the versions popup, the ad offer, the
  // install screen) it is where the user left it.
  Core::UIPage* page = GetPage();
  const bool returning = page && page->IsReturning();
  if (!returning) selectedImage = 0;
  // The enable at scene load comes before Start has found the fitter.
  if (IsStartPassed) UpdateSelectedImageView();
  if (auto* scroll = currentView->ContentScroll(); scroll && !returning) {
    scroll->SetNormalizedPosition({0, 1});
  }
  if (currentView->ContentSizeFitter()) {
    engine().tasks().Start(UpdateContentSizeFitter(), nullptr, "UpdateContentSizeFitter");
  }
}

void AppDescriptionScreenController::Subscribe() {
  BaseScreenControllerWithHeader::Subscribe();
  if (!currentView) return;
  if (auto* b = currentView->InstallButton()) {
    listeners.Add(b->onClick,
                  Platform::Bind(this, &AppDescriptionScreenController::OnInstallButtonClick));
  }
  if (auto* b = currentView->VersionsButton()) {
    listeners.Add(b->onClick,
                  Platform::Bind(this, &AppDescriptionScreenController::OnVersionsButtonClick));
  }
  if (auto* b = currentView->NextButton()) {
    listeners.Add(b->onClick,
                  Platform::Bind(this, &AppDescriptionScreenController::OnNextButtonClick));
  }
  if (auto* b = currentView->PrevButton()) {
    listeners.Add(b->onClick,
                  Platform::Bind(this, &AppDescriptionScreenController::OnPrevButtonClick));
  }
  if (auto* swipe = currentView->GallerySwipe()) {
    listeners.Add(swipe->onSwipe,
                  Platform::Bind(this, &AppDescriptionScreenController::OnGallerySwipe));
  }
}

void AppDescriptionScreenController::OnCloseEvent() {
  BaseScreenControllerWithHeader::OnCloseEvent();
}

void AppDescriptionScreenController::OnInstallButtonClick() {
  soundsManager->PlayClick();
  windowsManager->ShowWatchAdPopup([this] {
    engine().queue().Enqueue(
        Platform::Action<>([this] { windowsManager->ShowInstallModScreen(currentView->ModId()); }));
  });
}

void AppDescriptionScreenController::OnVersionsButtonClick() {
  soundsManager->PlayClick();
  windowsManager->ShowVersionsPopup(currentView->ModId());
}

void AppDescriptionScreenController::OnNextButtonClick() {
  const int count = GalleryOf(*currentView).Count();
  ++selectedImage;
  if (selectedImage <= count - 1) {
    UpdateSelectedImageView();
  } else {
    selectedImage = count - 1;
  }
}

void AppDescriptionScreenController::OnPrevButtonClick() {
  --selectedImage;
  if (selectedImage >= 0) {
    UpdateSelectedImageView();
  } else {
    selectedImage = 0;
  }
}

void AppDescriptionScreenController::OnGallerySwipe(int step) {
  // As the arrow on that side would, and not past either end.
  Platform::Button* arrow = step > 0 ? currentView->NextButton() : currentView->PrevButton();
  if (arrow && !arrow->interactable()) return;
  if (step > 0) {
    OnNextButtonClick();
  } else {
    OnPrevButtonClick();
  }
}

void AppDescriptionScreenController::UpdateSelectedImageView() {
  const Core::ModImagesSO& gallery = GalleryOf(*currentView);
  if (!imageAutoFit) throw std::logic_error("Description image carries no ImageAutoFit");
  currentView->CurrImage()->sprite = gallery.GetByID(selectedImage).path;
  imageAutoFit->SetAutoSize();

  Platform::Button* next = currentView->NextButton();
  Platform::Button* prev = currentView->PrevButton();
  // Each end on its own: a gallery of one picture has neither way to go.
  next->SetInteractable(selectedImage < gallery.Count() - 1);
  prev->SetInteractable(selectedImage > 0);
  if (Platform::Label* position = currentView->PositionLabel()) {
    position->SetText(std::to_string(selectedImage + 1) + " / " + std::to_string(gallery.Count()));
    position->gameObject().parent()->SetActive(gallery.Count() > 1);
  }
}

Platform::Task AppDescriptionScreenController::UpdateContentSizeFitter() {
  // Off and on again across a frame end makes the fitter lay the content out
  // anew for the shown state.
  Platform::ContentSizeFitter* fitter = currentView->ContentSizeFitter();
  fitter->SetEnabled(false);
  co_await Platform::WaitForEndOfFrame{};
  fitter->SetEnabled(true);
}

}  // namespace Template_28::UI::AppDescription
