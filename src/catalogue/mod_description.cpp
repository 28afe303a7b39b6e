#include "catalogue/mod_description.h"

#include <stdexcept>

namespace Template_28::Core {

ModDescription::ModDescription(std::string file, TranslatedText title, TranslatedText summary,
                               TranslatedText description, std::vector<std::string> gallery,
                               std::string sha256)
    : fileName(std::move(file)),
      title_(std::move(title)),
      summary_(std::move(summary)),
      description_(std::move(description)),
      gallery_(std::move(gallery)),
      sha256_(std::move(sha256)) {}

std::string ModDescription::GetSaveName() const {
  return SaveNameOf(fileName);
}

std::string SaveNameOf(const std::string& fileName) {
  const auto underscore = fileName.find('_');
  if (underscore == std::string::npos || underscore < 1) {
    throw std::out_of_range("No prefix and underscore in the file name " + fileName);
  }
  std::string kept = fileName.substr(underscore + 1);
  const auto dot = kept.rfind('.');
  if (dot == std::string::npos) {
    throw std::out_of_range("No dot after the first underscore in the file name " + fileName);
  }
  kept.insert(dot, 1, ' ');
  return kept;
}

}  // namespace Template_28::Core
