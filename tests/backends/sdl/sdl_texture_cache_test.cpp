#include "backends/sdl/sdl_texture_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::Sdl::RendererPtr;
using Platform::Sdl::SurfacePtr;
using Platform::Sdl::TextureCache;
using Platform::Sdl::TexturePtr;

// Textures need a renderer; a software one on a tiny surface needs no display.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
  }

  // A 10 x 10 texture: 400 bytes.
  void Put(const std::string& key, std::uint64_t frame) {
    TexturePtr t(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STATIC, 10, 10));
    ASSERT_TRUE(t);
    cache.Insert(key, std::move(t), 10, 10, frame);
  }

  std::vector<std::string> Keys(const std::vector<std::string>& candidates) const {
    std::vector<std::string> present;
    for (const auto& k : candidates) {
      if (cache.Peek(k)) present.push_back(k);
    }
    return present;
  }

  SurfacePtr surface;
  RendererPtr renderer;
  TextureCache cache{1000};  // room for two 400-byte textures
};

TEST_F(TextureCacheTest, EvictsTheLeastRecentlyDrawnFromEarlierFrames) {
  Put("a", 1);
  Put("b", 2);
  ASSERT_NE(cache.Find("a", 3), nullptr);  // a is now the most recent
  Put("c", 3);
  EXPECT_EQ(Keys({"a", "b", "c"}), (std::vector<std::string>{"a", "c"}));
  auto stats = cache.Stats();
  EXPECT_EQ(stats.residentBytes, 800u);
  EXPECT_EQ(stats.entries, 2u);
  EXPECT_EQ(stats.evictions, 1);
  EXPECT_EQ(stats.insertions, 3);
  EXPECT_EQ(cache.Find("b", 3), nullptr);
}

TEST_F(TextureCacheTest, KeepsThisFramesTexturesUntilTheFrameEnds) {
  Put("a", 5);
  Put("b", 5);
  Put("c", 5);  // over budget, but all three are drawn in frame 5
  EXPECT_EQ(cache.Stats().residentBytes, 1200u);
  EXPECT_EQ(cache.Stats().peakBytes, 1200u);
  cache.Trim();  // the frame ended
  EXPECT_EQ(Keys({"a", "b", "c"}), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(cache.Stats().residentBytes, 800u);
}

TEST_F(TextureCacheTest, ReplacingAKeyAndLoweringTheBudget) {
  Put("a", 1);
  Put("a", 2);
  EXPECT_EQ(cache.Stats().entries, 1u);
  EXPECT_EQ(cache.Stats().residentBytes, 400u);
  Put("b", 3);
  cache.SetBudget(500);
  EXPECT_EQ(Keys({"a", "b"}), (std::vector<std::string>{"b"}));
  cache.SetBudget(0);
  EXPECT_EQ(cache.Stats().entries, 0u);
  EXPECT_EQ(cache.Stats().residentBytes, 0u);
  EXPECT_EQ(TextureCache::BytesOf(1080, 1920), 1080u * 1920u * 4u);
}

}  // namespace
