// The demo's effects as the headless player plays them: particles while they run, none
// after a fade, and every page and pool block given back when the instance is released; and a
// prototype that gave its particle pools back playing as one that kept them.
#include <algorithm>
#include <string>
#include <vector>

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

// The map's ambient petals are played without an owner that would stop them: the puff ends by
// itself within its seconds, where one that went on for good kept its slot and its petals for the
// rest of the game (a year of play held dozens of them).
class DemoAmbientTest : public zorel::test::EffectArenaTest {};

TEST_F(DemoAmbientTest, TheAmbientPetalsEndByThemselves) {
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), "effects/petals.txt"), source));
    fxsim::FxPlayer player;
    std::string error;
    ASSERT_TRUE(player.Load(source, 0, &error)) << error;
    ASSERT_TRUE(player.Start(3));
    int most = 0;
    int frames = 0;
    while (!player.Finished() && frames < 30 * 20) {
        most = std::max(most, player.Step(1.0f / 30).live);
        ++frames;
    }
    EXPECT_GT(most, 10) << "the petals show while the puff plays";
    EXPECT_TRUE(player.Finished()) << "still playing after 20 s";
    EXPECT_GE(frames, 30 * 4) << "the puff plays for its seconds";
    player.Stop();
}

// A prototype that has given its particle pools back, as the render manager's templates do, gives
// back the bytes its pages (and a path's key spline) held, and its instances play frame for frame
// as those of a prototype that kept them; everything goes back when both are released.
class DemoPrototypeTest : public zorel::test::EffectArenaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoPrototypeTest, APrototypeWithoutItsPoolsPlaysTheSame) {
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), GetParam()), source));
    const std::int32_t before = Arena()->GetUsedBlockCount();
    std::vector<fxsim::FxFrame> kept;
    {
        fxsim::FxPlayer player;
        std::string error;
        ASSERT_TRUE(player.Load(source, 0, &error)) << error;
        ASSERT_TRUE(player.Start(7));
        for (int frame = 0; frame < 90; ++frame) kept.push_back(player.Step(1.0f / 30));
    }
    {
        fxsim::FxPlayer player;
        std::string error;
        ASSERT_TRUE(player.Load(source, 0, &error)) << error;
        const std::int32_t loaded = Arena()->GetUsedSize();
        player.ReleasePrototypePools();
        EXPECT_LT(Arena()->GetUsedSize(), loaded) << "the prototype's pages go back";
        player.ReleasePrototypePools();  // nothing more to give
        ASSERT_TRUE(player.Start(7));
        int most = 0;
        for (int frame = 0; frame < 90; ++frame) {
            const fxsim::FxFrame f = player.Step(1.0f / 30);
            ASSERT_EQ(f.live, kept[static_cast<std::size_t>(frame)].live) << "frame " << frame;
            ASSERT_EQ(f.digest, kept[static_cast<std::size_t>(frame)].digest) << "frame " << frame;
            most = std::max(most, f.live);
        }
        EXPECT_GT(most, 0);
        // A second instance after the first one went.
        ASSERT_TRUE(player.Start(7));
        EXPECT_EQ(player.Step(1.0f / 30).digest, kept[0].digest);
    }
    EXPECT_EQ(Arena()->GetUsedBlockCount(), before);
}

// The dust's motes, the rope's path group with its kept key spline and its chain, and the
// debris's meshes.
INSTANTIATE_TEST_SUITE_P(Demo, DemoPrototypeTest,
                         ::testing::Values("effects/dust.txt", "effects/rope.txt", "effects/debris.txt"));

}  // namespace
