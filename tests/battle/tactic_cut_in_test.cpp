// The tactic cut-in: its sounds and effects with and without an assisting officer, the click that
// ends it, a quit, the name plate's ramps, the portraits' timelines and the name's cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/ai/unit_contacts.h"
#include "battle/screen/tactic_cut_in.h"
#include "battle/tactic_fields.h"
#include "data/game.h"
#include "render/view_module.h"
#include "sound/sound_entry.h"
#include "tests/battle/battle_stage_fixture.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Runs the tactic cut-in to its end inside one call and checks what it leaves behind: frame
// counts, effect numbers and logged sounds. Run calls the installed hook once a frame, and the
// hook, steered by these globals, counts, samples the camera, and clicks or quits at a chosen
// frame. The globals must therefore be set before Run and reset between runs. The name plate and
// the portraits are tested without Run, by setting a clock or calling Update by hand. The second
// fixture adds a unit on the field, and with it the camera's way there and back.
int g_cutInFrames = 0;
// Frames count from 1, so 0 here, as in g_cutInQuitAt, means that it never happens.
int g_cutInClickAt = 0;
int g_cutInQuitAt = 0;
// The hook takes no arguments and reaches the running cut-in through this pointer, so each test
// sets it before Run.
CBattleTacticsCutIn* g_cutIn = nullptr;
// The view's field of view and eye as each frame began.
std::vector<float> g_cutInFov;
std::vector<vhgl::S_VECTOR4> g_cutInEye;

int CutInTestFrame() {
    ++g_cutInFrames;
    // Sampled before the click and the views' update: entry n holds the camera as frame n + 1
    // found it, after n earlier frames.
    g_cutInFov.push_back(GetMainView().fovDegrees);
    g_cutInEye.push_back(GetMainView().eye);
    if (g_cutInClickAt == g_cutInFrames) g_cutIn->TakeClick();
    GetWindowLayers().UpdateViews();
    // 4 is the answer that makes Run quit; with 0 it goes on.
    return g_cutInQuitAt == g_cutInFrames ? 4 : 0;
}

// Keeps the log's order, which the tests compare as well as the numbers. The blank in the default
// prefix is part of the match.
std::vector<std::string> Sounds(const std::vector<std::string>& log, const char* prefix = "Se ") {
    std::vector<std::string> se;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0) se.push_back(line);
    return se;
}

class TacticCutInTest : public ::testing::Test {
protected:
    // The globals outlive a test, so a click or quit frame left by one would fire in the next.
    void SetUp() override {
        g_cutInFrames = 0;
        g_cutInClickAt = 0;
        g_cutInQuitAt = 0;
        InstallBattleSceneHooks({&CutInTestFrame, nullptr});
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        InstallBattleSceneHooks({});
        g_cutIn = nullptr;
        // The cut-in goes back to the map's camera module, having found none.
        DestroyViewModule();
    }
};

TEST_F(TacticCutInTest, WithoutAnAssistOnlyTheTwoScreenEffectsAndFourSounds) {
    CBattleTacticsCutIn cutIn;
    g_cutIn = &cutIn;
    // The first -1 stands for no unit on the field, so no camera swing comes before the cut-in;
    // the last stands for no assisting officer.
    cutIn.Run(-1, 3, 5, -1);
    EXPECT_EQ(cutIn.startedEffects, (std::array<int, 4>{99, 100, -1, -1}));
    EXPECT_EQ(Sounds(TakeSoundLog()), (std::vector<std::string>{"Se 257", "Se 268", "Se 269", "Se 270"}));
    // The clock moves by 2 a frame, and both ends are read: 180 / 2 + 1 = 91.
    EXPECT_EQ(cutIn.playFrames, 91) << "reads 0 to 180";
    EXPECT_FALSE(IsBattlePresentationActive());
    EXPECT_FALSE(IsTacticCutInActive());
}

TEST_F(TacticCutInTest, AnAssistAddsItsEffectsByTheTacticsClassAndItsSounds) {
    struct Case {
        int effectClass;
        int third;
    };
    // The three rows fit 117 plus the class, with class 0 starting no fourth effect; the effect
    // 117 itself comes with every assist here.
    for (const Case c : {Case{1, 118}, Case{3, 120}, Case{0, -1}}) {
        SCOPED_TRACE(c.effectClass);
        GetGameData().tactics[5].param[23] = static_cast<std::uint8_t>(c.effectClass);
        CBattleTacticsCutIn cutIn;
        g_cutIn = &cutIn;
        cutIn.Run(-1, 3, 5, 4);
        EXPECT_EQ(cutIn.startedEffects, (std::array<int, 4>{99, 100, 117, c.third}));
        // Taking the log also empties it, so each row is compared with its own sounds only. With
        // an assist 258 replaces 257, and 271, 272 and 273 join in.
        EXPECT_EQ(Sounds(TakeSoundLog()), (std::vector<std::string>{"Se 258", "Se 268", "Se 271", "Se 272", "Se 269",
                                                                     "Se 273", "Se 270"}));
    }
    // The game data is shared beyond this test, so the class is put back to 0.
    GetGameData().tactics[5].param[23] = 0;
    EXPECT_EQ(GetTacticCutInEffect(0, 300), -1) << "no effects for a tactic above 299";
}

TEST_F(TacticCutInTest, AClickJumpsToTheEndAndAQuitEndsAtOnce) {
    {
        CBattleTacticsCutIn cutIn;
        g_cutIn = &cutIn;
        g_cutInClickAt = 20;
        cutIn.Run(-1, 3, 5, -1);
        EXPECT_EQ(cutIn.playFrames, 21) << "the frame after the click reads 180";
    }
    {
        CBattleTacticsCutIn cutIn;
        g_cutIn = &cutIn;
        // The count has to restart, or frame 7 would already have passed in the first run and the
        // quit would never come.
        g_cutInFrames = 0;
        g_cutInClickAt = 0;
        g_cutInQuitAt = 7;
        cutIn.Run(-1, 3, 5, -1);
        EXPECT_EQ(g_cutInFrames, 7);
        EXPECT_FALSE(IsBattlePresentationActive());
    }
}

TEST_F(TacticCutInTest, TheNamePlateFadesInFromTenAndIsGoneBySeventy) {
    CBattleTacticsName name;
    // Eight a tick, capped: 30 gives 240, while 32 would give 256 and is held at 255.
    const int in[][2] = {{0, 0}, {2, 16}, {16, 128}, {30, 240}, {32, 255}, {100, 255}};
    for (const auto& c : in) {
        name.clock = c[0];
        EXPECT_EQ(name.Alpha(), c[1]) << c[0];
    }
    name.fading = 1;
    // Down by eight a tick: 28 leaves 255 - 224 = 31. At 30 the slope would still leave 15, but
    // the plate is already cut to 0.
    const int out[][2] = {{0, 255}, {10, 175}, {28, 31}, {30, 0}};
    for (const auto& c : out) {
        name.clock = c[0];
        EXPECT_EQ(name.Alpha(), c[1]) << c[0];
    }
}

TEST_F(TacticCutInTest, ALongNameIsCutOnAWholeCharacter) {
    std::string longName;
    // The second byte, 0x40, is also a plain ASCII value, so looking at that byte alone does not
    // tell whether a cut there splits a character.
    for (int i = 0; i < 20; ++i) longName += "\xA4\x40";  // 40 bytes of two-byte characters
    CBattleTacticsName name;
    name.SetName(longName.c_str());
    EXPECT_EQ(std::strlen(name.name), 30u) << "31 bytes would split a character";
}

TEST_F(TacticCutInTest, TheActingPortraitGrowsShakesAndSwells) {
    CBattleTacticsBushouStill still;
    still.Setup(3, {302.0f, 44.0f});
    const auto size = [&still]() {
        float w = 0.0f;
        float h = 0.0f;
        still.portrait.GetSize(&w, &h);
        return w;
    };
    // Measured at the centre, because the portrait's corner also moves whenever its size changes,
    // and that would pass for shaking.
    const auto centreX = [&still]() {
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        still.portrait.GetPosition(&x, &y);
        still.portrait.GetSize(&w, &h);
        return x + w / 2.0f;
    };
    // Half of the full width of 676 added to the left edge given to Setup.
    const float centre = 302.0f + 338.0f;
    still.Update();
    EXPECT_NEAR(size(), 676.0f * 0.6f, 0.5f) << "from half size";
    // With the first update at 0.6, four more of a tenth each reach full size; the clock then
    // stands at 10, where the next loop starts.
    for (int i = 0; i < 4; ++i) still.Update();
    EXPECT_NEAR(size(), 676.0f, 0.5f);
    float flashW = 0.0f;
    float flashH = 0.0f;
    float most = 0.0f;
    for (int t = 10; t < 170; t += 2) {
        still.Update();
        // The largest offset over the whole stretch is kept, since a single frame may happen to
        // lie near the centre.
        most = std::max(most, std::fabs(centreX() - centre));
        if (t == 28) still.flash.GetSize(&flashW, &flashH);
    }
    EXPECT_GT(most, 0.5f) << "it shakes";
    EXPECT_LE(most, 5.0f);
    EXPECT_NEAR(flashW, 676.0f * 3.0f, 1.0f) << "the flash triples by 30";
    for (int t = 170; t < 180; t += 2) still.Update();
    EXPECT_NEAR(size(), 676.0f * 1.5f, 0.5f);
    still.Close();
}

TEST_F(TacticCutInTest, TheAssistPortraitSlidesAcrossAndFades) {
    CBattleTacticsBushouAssistStill assist;
    assist.Setup(4);
    const auto centreX = [&assist]() {
        float x = 0.0f;
        float y = 0.0f;
        assist.portrait.GetPosition(&x, &y);
        // The position is the left edge; 215 is half the portrait's width.
        return x + 215.0f;
    };
    assist.Update();
    EXPECT_NEAR(centreX(), 210.0f, 0.01f);
    // Eight more updates, the last reading 16, so the slide of 775 is at 16 / 18 of its way, about
    // 899.
    for (int t = 2; t < 18; t += 2) assist.Update();
    EXPECT_NEAR(centreX(), 210.0f + 775.0f * 16.0f / 18.0f, 0.1f);
    // The slide ends at 210 + 775 = 985; the remaining 32 up to 1017 are a slow drift until the
    // fade.
    for (int t = 18; t < 136; t += 2) assist.Update();
    EXPECT_NEAR(centreX(), 1017.0f, 1.0f);
    for (int t = 136; t < 180; t += 2) assist.Update();
    EXPECT_EQ(assist.portrait.colour >> 24, 0u) << "faded out by 180";
    // The window layers know the view by its address, so it has to be taken out before this local
    // object goes.
    GetWindowLayers().RemoveView(&assist);
}

}  // namespace

namespace {

// The cut-in of a unit on the field: the camera swings half-way to it (5 frames), waits (up to
// 50) and completes the swing (5) before the cut-in itself, then swings back. A quit in any of
// these loops ends the whole run in that frame, and nothing of the cut-in starts after it.
class TacticCutInOnTheFieldTest : public zorel::test::BattleStageTest {
protected:
    void SetUp() override {
        // The stage comes first: joining the unit and setting the tactic's voice kind below both
        // need its world.
        BattleStageTest::SetUp();
        g_cutInFrames = 0;
        g_cutInClickAt = 0;
        g_cutInQuitAt = 0;
        // The camera test checks the exact number of samples and reads them by frame, so those of
        // earlier runs must go.
        g_cutInFov.clear();
        g_cutInEye.clear();
        InstallBattleSceneHooks({&CutInTestFrame, nullptr});
        (void)Join(0, W::kCao, 0, 10000.0f, 10000.0f);
        world_.Game().tactics[5].param[tactic_field::kVoiceKind] = 2;
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        InstallBattleSceneHooks({});
        g_cutIn = nullptr;
        BattleStageTest::TearDown();
    }
};

TEST_F(TacticCutInOnTheFieldTest, AQuitInTheCameraSwingsEndsEveryLoopAtOnce) {
    {
        CBattleTacticsCutIn cutIn;
        g_cutIn = &cutIn;
        cutIn.Run(0, W::kCao, 5, -1);
        ASSERT_EQ(cutIn.approachFrames, 60) << "5 frames, the wait of 50 and 5 frames";
        EXPECT_EQ(g_cutInFrames, 60 + 91 + 10) << "the swing there, the cut-in and the swing back";
        EXPECT_EQ(Sounds(TakeSoundLog(), "Voice"), std::vector<std::string>{"VoiceOver 2 " + std::to_string(W::kCao) + " -1"})
            << "the officer's line of the tactic's kind, beside the voices playing";
    }
    struct Case {
        const char* loop;
        int quitAt;
    };
    // One quit inside each stretch: the frames run 1 to 5, 6 to 55, 56 to 60, 61 to 151 and 152 to
    // 161.
    const Case cases[] = {{"the first half of the swing", 3},   {"the wait", 30},
                          {"the second half of the swing", 58}, {"the cut-in", 100},
                          {"the swing back", 60 + 91 + 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        (void)TakeSoundLog();
        CBattleTacticsCutIn cutIn;
        g_cutIn = &cutIn;
        g_cutInFrames = 0;
        g_cutInQuitAt = c.quitAt;
        cutIn.Run(0, W::kCao, 5, -1);
        EXPECT_EQ(g_cutInFrames, c.quitAt);
        EXPECT_FALSE(IsBattlePresentationActive());
        EXPECT_FALSE(IsTacticCutInActive());
        // From frame 61 on the cut-in has begun, with its voice, effects and sounds, so the checks
        // for silence hold only for the three earlier quits.
        if (c.quitAt > 60) continue;
        const std::vector<std::string> log = TakeSoundLog();
        EXPECT_TRUE(Sounds(log, "Voice").empty()) << "no line once quit is asked";
        EXPECT_EQ(cutIn.startedEffects, (std::array<int, 4>{-1, -1, -1, -1}));
        EXPECT_TRUE(Sounds(log).empty());
    }
}

// The camera closes on the unit in ten steps of a tenth: its field of view to 62 degrees, its
// eye to 600 before the unit along the way it looked, and back in ten more.
TEST_F(TacticCutInOnTheFieldTest, TheCameraClosesToSixtyTwoDegreesAndSixHundredBeforeTheUnitAndGoesBack) {
    CView& view = GetMainView();
    view.target = vhgl::S_VECTOR4{12000.0f, 0.0f, 10000.0f, 1.0f};
    // The eye lies 3000 above and 4000 behind the target, 5000 in all, which gives the plain
    // direction 0.6 and 0.8 used below.
    view.eye = vhgl::S_VECTOR4{12000.0f, 3000.0f, 14000.0f, 1.0f};
    view.fovDegrees = 40.0f;
    view.UpdateMatrices();
    const vhgl::S_VECTOR4 before = view.eye;
    float p[4] = {};
    GetWarUnitPosition(FindWarUnitByIndex(0), p);
    {
        CBattleTacticsCutIn cutIn;
        g_cutIn = &cutIn;
        cutIn.Run(0, W::kCao, 5, -1);
    }
    // Fatal on purpose: the checks below read up to entry 160 and would run past a shorter vector.
    ASSERT_EQ(g_cutInFov.size(), std::size_t{60 + 91 + 10});
    EXPECT_FLOAT_EQ(g_cutInFov[0], 40.0f);
    // From 40 to 62 is 22 degrees, 2.2 a step: five steps make 51, and the nine done before frame
    // 60 make 59.8.
    EXPECT_NEAR(g_cutInFov[5], 51.0f, 1e-3f) << "half-way after the first five steps";
    EXPECT_NEAR(g_cutInFov[59], 59.8f, 1e-3f);
    EXPECT_NEAR(g_cutInFov[60], 62.0f, 1e-3f) << "arrived for the cut-in";
    EXPECT_NEAR(g_cutInFov[150], 62.0f, 1e-3f);
    const float dy = 3000.0f / 5000.0f;
    const float dz = 4000.0f / 5000.0f;
    EXPECT_NEAR(g_cutInEye[60].x, p[0], 0.05f);
    EXPECT_NEAR(g_cutInEye[60].y, p[1] + 600.0f * dy, 0.05f);
    EXPECT_NEAR(g_cutInEye[60].z, p[2] + 600.0f * dz, 0.05f);
    // Nine steps of 2.2 back from 62. The tenth is made within this last frame, after the sample,
    // so the eye too is still a tenth of the way off.
    EXPECT_NEAR(g_cutInFov[160], 42.2f, 1e-3f) << "nine steps back in the last frame of the return";
    EXPECT_NEAR(g_cutInEye[160].z, before.z + (p[2] + 600.0f * dz - before.z) * 0.1f, 0.05f);
}

}  // namespace
