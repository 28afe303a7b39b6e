#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Template_28::Core {

class BaseScreenController;

// The description screens, one per mod id. A scene with a screen object per
// mod would grow with the catalogue (and every frame's layout, hit-test and
// paint would walk them), so a screen is built the first time it is asked for
// and only a few are kept: the one shown, any the page history can lead back
// to, and the most recently shown of the rest. A screen that is kept is the
// same object each time, with its own state.
class DescriptionScreens {
 public:
  // Builds the screen of a mod id under its name, awake and hidden, ready to
  // be shown; nullptr when it cannot.
  using Builder = std::function<BaseScreenController*(int id)>;
  // Whether a built screen must stay (shown, or reachable by going back).
  using InUse = std::function<bool(BaseScreenController&)>;

  // Screens for the next `count` ids (after any made beforehand), each built
  // by `build` on first need.
  void BuildOnDemand(int count, Builder build);
  // A screen made beforehand takes the next id and is never released.
  void Add(BaseScreenController* screen);

  int Count() const;
  // The screen of the id, built now if it is not; nullptr for an id out of
  // range or a screen that could not be built.
  BaseScreenController* Get(int id);
  // The screen of the id if it exists now.
  BaseScreenController* Find(int id) const;
  // Every screen that exists now.
  std::vector<BaseScreenController*> Existing() const;
  // How many screens built on demand exist now.
  std::size_t BuiltCount() const { return built_.size(); }

  // Destroys built screens beyond `keep`, least recently asked for first,
  // skipping those `inUse` holds; `forget` runs on each before it goes.
  void Release(std::size_t keep, const InUse& inUse,
               const std::function<void(BaseScreenController&)>& forget = {});

 private:
  struct Built {
    int id;
    BaseScreenController* screen;
    std::uint64_t lastAsked;
  };

  std::vector<BaseScreenController*> made_;
  int onDemand_ = 0;
  Builder build_;
  std::vector<Built> built_;
  std::uint64_t asks_ = 0;
};

}  // namespace Template_28::Core
