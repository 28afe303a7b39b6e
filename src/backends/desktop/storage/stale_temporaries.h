#pragma once

#include <string>
#include <vector>

namespace Platform::Desktop {

// Removes the temporaries that writers of this app leave behind when the
// process dies mid-write: regular files directly inside `folder` whose names
// have the app's temporary form (Platform::IsTemporaryName) and that no
// running writer holds (writers keep their temporary locked while they
// live). Everything else stays: other programs' files, links, folders, and
// files of the right name that some process still has locked. A missing
// folder has nothing to remove. Returns how many files went; a file that
// could not be removed is logged as a warning.
int RemoveStaleTemporaries(const std::string& folder);

// The same for each folder in turn (a folder named twice is cleaned once).
int RemoveStaleTemporaries(const std::vector<std::string>& folders);

}  // namespace Platform::Desktop
