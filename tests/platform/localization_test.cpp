#include "platform/localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Placeholders are filled in one pass, so text that came in through an
// argument (a folder named "{1}", say) is never filled again.
TEST(FormatText, FillsNumberedPlaceholdersOnceAndLeavesTheRest) {
  const struct {
    const char* pattern;
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {"“{0}” was saved to {1}.",
       {"A .pack", "/home/u/Downloads"},
       "“A .pack” was saved to /home/u/Downloads."},
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"{0}{0}", {"x"}, "xx"},
      {"saved to {1}", {"{1}", "/tmp/{0}"}, "saved to /tmp/{0}"},
      {"no argument for {2}", {"a"}, "no argument for {2}"},
      {"not a placeholder: {x} {} {-1} {", {"a"}, "not a placeholder: {x} {} {-1} {"},
      {"plain", {}, "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::FormatText(c.pattern, c.args), c.expected) << c.pattern;
  }
}

}  // namespace
