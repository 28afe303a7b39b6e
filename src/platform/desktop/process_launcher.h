#pragma once

#include <string>
#include <vector>

namespace Platform::Desktop {

// Starts argv[0] (looked up on PATH) with exactly the given arguments, no
// shell in between, stdin from /dev/null, in its own session so that a
// Ctrl-C meant for the app does not reach it. Returns without waiting; a
// background thread reaps the child. False (and an error logged) when the
// program could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace Platform::Desktop
