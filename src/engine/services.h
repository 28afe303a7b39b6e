#pragma once

#include "engine/forward.h"

namespace Platform {

// The platform interfaces, held by pointer only: the engine lies below them
// and names them without including any.
class SettingsStore;
class Localization;
class HttpClient;
class FileSystem;
struct AppPaths;
class JavaBridge;
class FileOpener;
class UrlOpener;
class StoreReview;
class AdMediation;
class NativeAds;
class AudioDevice;
class ScreenMetrics;
class RenderDevice;

// The platform facilities the app reaches, each behind its interface. The host
// fills it with its backends, tests with fakes; feature code only reads it.
struct Services {
  Clock* clock = nullptr;
  RandomSource* random = nullptr;
  SettingsStore* settings = nullptr;
  Localization* localization = nullptr;
  HttpClient* http = nullptr;
  FileSystem* files = nullptr;
  const AppPaths* paths = nullptr;
  JavaBridge* java = nullptr;
  FileOpener* fileOpener = nullptr;
  UrlOpener* urlOpener = nullptr;
  StoreReview* storeReview = nullptr;
  AdMediation* adMediation = nullptr;
  NativeAds* nativeAds = nullptr;
  AudioDevice* audio = nullptr;
  ScreenMetrics* screen = nullptr;
  RenderDevice* render = nullptr;
};

}  // namespace Platform
