#pragma once

// The platform interfaces by name, for headers that hold only pointers or
// references to them.
namespace Platform {

class AdMediation;
class AudioClip;
class AudioDevice;
class FileOpener;
class FileSystem;
class HttpClient;
class JavaBridge;
class JavaObject;
class Localization;
class NativeAds;
class RenderDevice;
class ScreenMetrics;
class SettingsStore;
class StoreReview;
class UrlOpener;
struct AppPaths;

}  // namespace Platform
