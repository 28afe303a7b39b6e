#pragma once

#include <set>
#include <string>

namespace Platform::Desktop {

// A folder name for a pack made of letters, digits, '.', '_' and '-' only,
// from its folder's or manifest's name ("Castle Guards.mcpack" ->
// "Castle_Guards"); the uuid when nothing is left.
std::string PackFolderName(std::string base, const std::string& uuid);

// dir + "/" + a name that exists neither in dir nor among `taken` (which it
// joins): `wanted`, else wanted_<first 8 of the uuid>, then _2, _3, ...
std::string FreeFolderName(const std::string& dir, const std::string& wanted,
                           const std::string& uuid, std::set<std::string>& taken);

}  // namespace Platform::Desktop
