#include <CLI/CLI.hpp>

#include "platform/frame_loop.h"

int main(int argc, char** argv) {
  CLI::App cli{"Addon Shelf"};
  bool headless = false;
  int frames = 0;
  cli.add_flag("--headless", headless, "Run without a window");
  cli.add_option("--frames", frames, "Frames to run headless");
  CLI11_PARSE(cli, argc, argv);
  Platform::Engine engine;
  for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
  return 0;
}
