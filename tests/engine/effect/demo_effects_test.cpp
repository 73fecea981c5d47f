// The demo's effects as the headless player plays them: particles while they run, none
// after a fade, and every page and pool block given back when the instance is released.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/effect/block_pool.h"
#include "platform/file.h"
#include "tests/engine/effect/effect_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/fxsim/fx_player.h"

namespace {

class DemoEffectTest : public zorel::test::EffectArenaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoEffectTest, PlaysToItsEndAndGivesEverythingBack) {
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), GetParam()), source));
    const std::int32_t before = Arena()->GetUsedBlockCount();
    {
        fxsim::FxPlayer player;
        std::string error;
        ASSERT_TRUE(player.Load(source, 0, &error)) << error;
        const std::uint32_t poolFree = vhgl::RootOf(player.Pool())->freeBytes;
        const std::int32_t loaded = Arena()->GetUsedBlockCount();
        ASSERT_TRUE(player.Start(1));
        int most = 0;
        for (int frame = 0; frame < 120; ++frame) most = std::max(most, player.Step(1.0f / 30).live);
        EXPECT_GT(most, 10);
        player.FadeOut();
        int frames = 0;
        while (!player.Finished() && frames < 1000) {
            (void)player.Step(1.0f / 30);
            ++frames;
        }
        EXPECT_TRUE(player.Finished()) << "the fade ends the effect";
        EXPECT_EQ(player.Step(1.0f / 30).live, 0);
        player.Stop();
        EXPECT_EQ(vhgl::RootOf(player.Pool())->freeBytes, poolFree);
        EXPECT_EQ(Arena()->GetUsedBlockCount(), loaded);
    }
    EXPECT_EQ(Arena()->GetUsedBlockCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoEffectTest, ::testing::Values("effects/sparks.txt", "effects/dust.txt", "effects/swirl.txt",
                                                              "effects/rain.txt", "effects/tumble.txt",
                                                              "effects/comet.txt", "effects/arc.txt", "effects/debris.txt",
                                                              "effects/petals.txt", "effects/mist.txt",
                                                              "effects/birds.txt"));

}  // namespace
