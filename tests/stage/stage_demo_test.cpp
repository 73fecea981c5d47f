// The stage on the demo data: start-up's static data, the set-up and the four loads of the
// strategy frame's set-up job on scenarios 0 and 1, and the demo's three battle stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/background_jobs.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "engine/device/texture_context.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"

namespace zorel::test {
namespace {

class StageOnDemoDataTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        MakeDevice();
    }
    // The job table is reset first, before the stage its job works on and the game data go away.
    void TearDown() override {
        ResetBackgroundJobTable();
        CStage::ResetForTests();
        ResetPlayRender();
        ResetGameData();
        StageFixture::TearDown();
    }
};

// A background job takes no arguments and returns nothing, so its results come back through this
// array. The order matches the names[] list in the test.
bool g_demoLoads[5] = {};

// Setup has to come before the loads. Each step runs even if an earlier one failed, so the array
// shows every result of a run and overwrites those of the previous scenario.
void DemoSetUpJob() {
    CStage& stage = GetStage();
    g_demoLoads[0] = stage.Setup();
    g_demoLoads[1] = stage.LoadGround();
    g_demoLoads[2] = stage.LoadObjects();
    g_demoLoads[3] = stage.LoadRivers();
    g_demoLoads[4] = stage.LoadStageEffectFile();
}

TEST_F(StageOnDemoDataTest, ScenariosZeroAndOneSetUpTheStageUnrefused) {
    for (int scenario : {0, 1}) {
        SCOPED_TRACE(scenario);
        // Each scenario starts from a reset stage and reset game data, so the second run cannot
        // pass on what the first one loaded.
        CStage::ResetForTests();
        ResetGameData();
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(LoadScenarioData(scenario));
        ASSERT_TRUE(StartNewGame(scenario));
        ASSERT_TRUE(StartBackgroundReader());
        ASSERT_TRUE(RegisterBackgroundJob(&DemoSetUpJob, nullptr));
        PollBackgroundJobs();
        // The results are read only after this wait; before it the job may still be writing them.
        WaitForBackgroundJob(&DemoSetUpJob);
        PollBackgroundJobs();
        RemoveBackgroundJob(&DemoSetUpJob);
        const char* names[] = {"Setup", "LoadGround", "LoadObjects", "LoadRivers", "LoadStageEffectFile"};
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(g_demoLoads[i]) << names[i];
        CStage& stage = GetStage();
        EXPECT_EQ(stage.StageMode(), kStageModeLand);
        // The effect file is read by the job but placed here, after it has finished, with the size
        // taken from the archive entry.
        EXPECT_TRUE(stage.PlaceStageEffects(GetArchiveEntrySize(kStageEffectEntry)));
        EXPECT_EQ(stage.stageEffect.placed.size(), 5u) << "the demo's five placements";
        // 60000 * 0.48828125 is 29296.875 on both axes.
        EXPECT_GT(stage.desc.GetTerrainHeightAt(60000.0f * 0.48828125f, 60000.0f * 0.48828125f), -1.0f);
        EXPECT_GE(GetPlaceFunc(0)->nodeIndex, 0) << "city 0 stands on its node";
        stage.Release();
        ResetBackgroundJobTable();
    }
}

TEST_F(StageOnDemoDataTest, TheDemosBattleStagesRead) {
    ASSERT_TRUE(InitStage());
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.Setup());
    // The stages are loaded one after another without a reset between them, so each load also has
    // to replace the stage before it.
    for (int k : {0, 1, 2, 16, 27}) EXPECT_TRUE(stage.LoadBattleStage(k)) << k;
    EXPECT_FALSE(stage.LoadBattleStage(3)) << "no file for stage 3 in the demo";
    // Checked after the refused load of stage 3: a missing file does not take the stage out of
    // battle mode.
    EXPECT_EQ(stage.StageMode(), kStageModeBattle);
    EXPECT_EQ(TerrainHeightScale(), kBattleHeightScale);
}

// The display writes sRGB: the demo's colour textures are read as sRGB, its normals and weights
// as they are.
TEST_F(StageOnDemoDataTest, TheDemosColourTexturesAreReadAsSrgb) {
    const struct {
        int entry;
        std::uint32_t textures;
        // One value per texture, in the order of the pack.
        std::vector<bool> srgb;
    } cases[] = {
        {351, 1, {false}}, {352, 3, {false, true, false}}, {353, 1, {true}}, {367, 1, {true}}, {368, 1, {true}},
        {488, 1, {true}},  {489, 3, {true, true, false}}, {490, 3, {true, true, false}}, {492, 1, {true}},
        {493, 3, {true, true, true}},  {494, 3, {false, false, true}}, {498, 1, {false}}, {499, 1, {true}}, {501, 5, {true, true, true, true, true}},
        {504, 3, {true, true, true}},
    };
    for (const auto& c : cases) {
        vhgl::CDX9TexContext* pack = LoadTextureEntry(c.entry, true);
        // An ASSERT, because the pointer is used right below; a missing entry ends the whole test,
        // not just its own case.
        ASSERT_NE(pack, nullptr) << c.entry;
        EXPECT_EQ(pack->GetCount(), c.textures) << c.entry;
        // Bounded by both lengths, so a pack with more textures than listed is reported by the
        // count check above and does not read past the expected values.
        for (std::uint32_t i = 0; i < pack->GetCount() && i < c.srgb.size(); ++i) {
            EXPECT_EQ(pack->GetEntry(i)->sampler.srgb != 0, c.srgb[i]) << c.entry << " texture " << i;
        }
        pack->Release();
    }
}

}  // namespace
}  // namespace zorel::test
