#pragma once

#include <cstdint>
#include <string>

#include "engine/action.h"
#include "engine/tasks.h"
#include "platform/files.h"
#include "platform/http.h"

namespace Template_28::Core {

// The download task: a GET of `url` streamed into a temporary file beside
// `path`, polled from the frame loop every 0.1 s, then renamed onto `path`.
// While the transfer runs, each poll raises `progress` (none for the poll
// that finds it done). Only an add-on is kept: a body that is empty (a 204,
// or a 200 with nothing in it), that is not a zip archive, or whose SHA-256
// is not `sha256` fails like a connection or protocol error, a write error,
// a short body or a timeout does: it is logged and reported as
// onComplete(false) with nothing left under `path`; so does a body longer
// than `expectedBytes` when the size is known (0 when not), or than the
// client's configured maximum. Success is
// onComplete(true). The request is released when the task ends, and a task
// killed midway leaves no temporary behind. `http`, `files` and `progress`
// must outlive the task.
Platform::Task FileDownloaderJob(Platform::HttpClient& http, Platform::FileSystem& files,
                                 const Platform::Event<float>& progress, std::string url,
                                 std::string path, std::string sha256,
                                 Platform::Action<bool> onComplete,
                                 std::uint64_t expectedBytes = 0);

// Why the file at `path`, just downloaded, is not the add-on whose SHA-256 is
// `expectedSha256` (its own digest is `actualSha256`); empty when it is.
std::string DownloadedAddonProblem(Platform::FileSystem& files, const std::string& path,
                                   const std::string& actualSha256,
                                   const std::string& expectedSha256);

}  // namespace Template_28::Core
