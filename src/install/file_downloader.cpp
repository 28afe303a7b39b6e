#include "install/file_downloader.h"

#include <memory>

#include "engine/log.h"
#include "engine/sha256.h"

namespace Template_28::Core {
namespace {

constexpr double kPollSeconds = 0.1;
// Every add-on file is a zip archive, which starts with a local file header.
constexpr std::string_view kZipStart("PK\x03\x04", 4);

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

std::string DownloadedAddonProblem(Platform::FileSystem& files, const std::string& path,
                                   const std::string& actualSha256,
                                   const std::string& expectedSha256) {
  if (files.FileSize(path) == 0) return "the server sent no content";
  if (files.ReadStart(path, kZipStart.size()) != kZipStart) {
    return "what the server sent is not an add-on archive";
  }
  if (!Platform::SameSha256(actualSha256, expectedSha256)) {
    return "its SHA-256 is " + (actualSha256.empty() ? std::string("unknown") : actualSha256) +
           ", not " + expectedSha256 + " as given with its URL";
  }
  return {};
}

Platform::Task FileDownloaderJob(Platform::HttpClient& http, Platform::FileSystem& files,
                                 const Platform::Event<float>& progress, std::string url,
                                 std::string path, std::string sha256,
                                 Platform::Action<bool> onComplete, std::uint64_t expectedBytes) {
  const std::string temp = Platform::TemporaryNameFor(path);
  std::unique_ptr<Platform::HttpDownload> request = http.Download(url, temp, expectedBytes);
  while (!request->IsDone()) {
    if (progress.HasListeners()) progress.Invoke(request->Progress());
    co_await Platform::WaitForSeconds{kPollSeconds};
  }

  bool ok = request->Result() == Platform::HttpResult::Success;
  if (!ok) {
    Platform::Log::Info(request->Error());
  } else {
    try {
      const std::string problem = DownloadedAddonProblem(files, temp, request->Sha256(), sha256);
      if (!problem.empty()) {
        Platform::Log::Warning("Refused the download of " + path + ": " + problem);
        ok = false;
      } else {
        if (!files.Exists(FolderOf(path))) files.CreateDirectories(FolderOf(path));
        files.Rename(temp, path);
      }
    } catch (const std::exception& e) {
      Platform::Log::Info(e.what());
      ok = false;
    }
  }
  if (!ok && files.Exists(temp)) {
    try {
      files.Delete(temp);
    } catch (const std::exception& e) {
      Platform::Log::Warning(e.what());
    }
  }
  if (onComplete) onComplete(ok);
  request.reset();
}

}  // namespace Template_28::Core
