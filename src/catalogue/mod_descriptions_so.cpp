#include "catalogue/mod_descriptions_so.h"

#include <stdexcept>
#include <string>

namespace Template_28::Core {
namespace {

const ModDescription& At(const std::vector<ModDescription>& list, int id, const char* listName) {
  if (id < 0 || static_cast<std::size_t>(id) >= list.size()) {
    throw std::out_of_range(std::string(listName) + " has no entry " + std::to_string(id) +
                            " (count " + std::to_string(list.size()) + ")");
  }
  return list[static_cast<std::size_t>(id)];
}

}  // namespace

const ModDescription& ModDescriptionsSO::GetByID(int id) const {
  return At(data, id, "data");
}

const ModDescription& ModDescriptionsSO::GetSubModByID(int id) const {
  return At(subMods, id, "subMods");
}

}  // namespace Template_28::Core
