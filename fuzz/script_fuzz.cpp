// Automation scripts through the parser: whatever it accepts has the right
// number of arguments and every number finite and within its range.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/automation/script_parser.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    for (const auto& command : AddonShelf::ParseScript(text)) {
      const AddonShelf::ScriptSyntax* syntax = nullptr;
      for (const auto& s : AddonShelf::ScriptCommands()) {
        if (command.name == s.name) syntax = &s;
      }
      FuzzSupport::Require(syntax != nullptr, "only known commands");
      FuzzSupport::Require(command.words.size() == syntax->args.size(), "the right arity");
      FuzzSupport::Require(command.line >= 1, "a line number");
      for (const double n : command.numbers) {
        FuzzSupport::Require(std::isfinite(n) && std::fabs(n) <= AddonShelf::kMaxClockShift,
                             "numbers finite and bounded");
      }
      if (command.name == "frames") {
        FuzzSupport::Require(
            command.numbers[0] >= 0 && command.numbers[0] <= AddonShelf::kMaxFrames,
            "a frame count an int holds");
      }
      if (command.name == "wait") {
        FuzzSupport::Require(
            command.numbers[0] >= 0 && command.numbers[0] <= AddonShelf::kMaxWaitSeconds,
            "a wait within bounds");
      }
    }
  } catch (const AddonShelf::ScriptError& e) {
    FuzzSupport::Require(e.line() >= 1, "errors name a line");
  }
  return 0;
}
