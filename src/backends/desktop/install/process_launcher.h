#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Desktop {

// Where a program is: a name holding a '/' as given; otherwise the first
// executable file of that name in an absolute folder of pathVariable. Empty
// and relative entries (the current folder, whatever it is) are skipped.
// Empty when there is none.
std::string FindProgram(const std::string& program, std::string_view pathVariable);

// What became of a started program.
struct ProgramReport {
  enum class Kind {
    NotStarted,  // it could not be started (why)
    HandedOn,    // it exited with 0, or was still running when the watch ended
    Failed,      // it ended with a status other than 0 (exitStatus) or by a signal
  };
  Kind kind = Kind::HandedOn;
  // A failure after HandedOn was reported: the program ended badly later.
  bool afterHandOff = false;
  int exitStatus = -1;  // Failed: the status it exited with, or -1 when signalled
  int signal = 0;       // Failed: the signal that ended it, or 0
  std::string program;  // argv[0] as given
  std::string why;      // NotStarted, Failed: for the log
};

// Starts argv[0] (found as FindProgram does on our PATH, and started by that
// path) with exactly the given arguments, no shell in between; stdin is
// /dev/null, stdout and stderr go to our log at information level, no other
// descriptor of ours is passed on, and it runs in a session of its own so a
// Ctrl-C meant for the app does not reach it.
//
// The program is watched for its whole life on a thread of its own, which
// our exit never waits for (it is the user's program). onReport runs once
// with NotStarted (at once, on the caller's thread), HandedOn or Failed (when
// it ends, or when watchSeconds have passed); after HandedOn, once more if it
// ends badly later. Every end is logged. The app counts as busy until the
// first report.
void SpawnWatched(const std::vector<std::string>& argv, double watchSeconds,
                  std::function<void(const ProgramReport&)> onReport);

// SpawnWatched for a program whose outcome only the log needs. False (and an
// error logged) when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace Platform::Desktop
