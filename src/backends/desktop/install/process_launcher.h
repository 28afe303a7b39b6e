#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform::Desktop {

// Starts argv[0] (looked up on PATH) with exactly the given arguments, no
// shell in between, stdin from /dev/null, in its own session so that a
// Ctrl-C meant for the app does not reach it. Returns without waiting; a
// background thread reaps the child. False (and an error logged) when the
// program could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// Starts the program as SpawnDetached does and reports once what became of
// it: false and why when it could not start (at once, on the caller's thread)
// or when it exited with a status other than 0 or was killed within
// watchSeconds; true when it exited with 0 or still runs by then (on a
// thread of its own). The app counts as busy until the report.
void SpawnWatched(const std::vector<std::string>& argv, double watchSeconds,
                  std::function<void(bool ok, const std::string& why)> onOutcome);

}  // namespace Platform::Desktop
