#pragma once

#include <string>
#include <string_view>

namespace Addon {

// The one uuid rule for manifests. A uuid is 8-4-4-4-12 hexadecimal digits
// (either case); the form Bedrock's published manifest schema asks for is
// version 4 (random): version digit 4, variant digit one of 8, 9, a, b.
//
// Empty when `text` is of that form; otherwise what is wrong with it, in
// words that follow its role ("header uuid \"…\" …"). A text of the
// 8-4-4-4-12 shape that is not version 4 still names its pack, so readers
// that only need the pack's identity may accept it (IsUuidShape).
std::string UuidProblem(std::string_view text);

bool IsUuidShape(std::string_view text);
bool IsVersion4Uuid(std::string_view text);

}  // namespace Addon
