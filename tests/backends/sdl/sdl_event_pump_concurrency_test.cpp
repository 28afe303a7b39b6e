#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backends/sdl/sdl_event_pump.h"
#include "engine/engine.h"

namespace {

using Platform::Sdl::SdlEventPump;

// The window loop sleeps on SDL's events between frames; work another thread
// queues for the main thread must end that sleep, not wait for the timeout.
TEST(SdlEventPumpConcurrency, QueuedWorkWakesASleepingLoop) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    Platform::Engine engine;
    SdlEventPump pump(engine);
    engine.queue().SetWakeUp(&SdlEventPump::WakeUp);
    bool ran = false;
    std::thread worker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      engine.queue().Enqueue([&ran] { ran = true; });
    });
    // A generous guard so a broken wake-up fails instead of hanging; not a
    // timing expectation.
    constexpr double kGuardSeconds = 60;
    const auto t0 = std::chrono::steady_clock::now();
    while (engine.queue().Empty() &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(50)) {
      pump.WaitAndPump(kGuardSeconds);
    }
    const double slept =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    worker.join();
    EXPECT_LT(slept, kGuardSeconds) << "the sleep ran to its end";
    engine.RunFrame(0.016f);
    EXPECT_TRUE(ran);
    engine.queue().SetWakeUp(nullptr);
    engine.Shutdown();
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
