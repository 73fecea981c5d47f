// The stage's lifecycle: its static data at start-up and shutdown, its set-up on the loader job
// and its release, the order of its members, the season change, the device reset and the
// graphics quality.
#include "stage/core/stage.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/background_jobs.h"
#include "app/call_log.h"
#include "app/shared_services.h"
#include "data/environment.h"
#include "data/game.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/device/texture.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "stage/scenery/stage_shaders.h"
#include "stage/terrain/stream_banks.h"
#include "tests/stage/stage_fixture.h"
#include "tools/databuild/node_file_writer.h"

namespace zorel::test {
namespace {

// Takes the one stage behind GetStage() through start-up, set-up on the loader job, release,
// season change and device loss, and checks three free functions beside it. The fixture's tests
// call a stage step directly and read its public fields back; where order matters they compare the
// call log with a list of names. The stage, the game data and the screen settings outlive a test,
// so what a test changes there is put back by its end or by TearDown. Most larger inputs are built
// in memory and reach the stage through an archive, which has to be open before the step that
// reads it.
constexpr int kEnvironmentEntry = 314;
// Start-up takes a file of this size and refuses one a byte shorter, so this number has to follow
// the size the reader asks for.
constexpr std::size_t kEnvironmentSize = 62252;

// Two targets joined by one road through point a, enough for a graph that loads. EXPECT is used
// because gtest's ASSERT returns without a value and so cannot stand in a function returning a
// string; after a parse error an image is still returned and the test goes on, marked as failed.
std::string SmallNodeFile() {
    databuild::NodeFile file;
    std::string error;
    EXPECT_TRUE(databuild::ParseNodeSource("target 0 1000 1000\ntarget 1 9000 1000\npoint a 5000 1000\nroad 0 a 1\n", &file, &error))
        << error;
    return databuild::NodeFileImage(file);
}

// Only the size varies: start-up has to accept the zero contents, so a case that fails with a
// shorter file fails for its length.
std::string EnvironmentFile(std::size_t size = kEnvironmentSize) { return std::string(size, '\0'); }

class StageLifecycleTest : public StageFixture {
protected:
    // Logging stops before the reset, so the members torn down and rebuilt here leave no entries
    // for a later test. The base part runs last because it compares the game heap's free bytes
    // with the start and then unmaps the heap; everything taken from it has to be back by then.
    void TearDown() override {
        SetStageMemberLog(false);
        StopCallLog();
        ResetBackgroundJobTable();
        CStage::ResetForTests();
        ResetPlayRender();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }
};

TEST_F(StageLifecycleTest, StartUpReadsTheStaticDataIntoTheStageHeapAndShutdownGivesItBack) {
    OpenArchive({{kStageNodeEntry, SmallNodeFile()}, {kEnvironmentEntry, EnvironmentFile()}});
    ASSERT_TRUE(InitStage());
    const std::uint8_t* heap = stage().allocator.HeapBase();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(GetStageAllocator(), &stage().allocator);
    EXPECT_EQ(stage().allocator.scratchA.capacity, CStageAllocator::kScratchASize);
    ASSERT_TRUE(GetNodeManager().IsLoaded());
    // An address from the heap's base up to, but not including, base plus kHeapSize shows that the
    // graph was allocated from the stage's heap and not straight from the game heap.
    const auto* node = reinterpret_cast<const std::uint8_t*>(GetNodeManager().GetElement(0));
    EXPECT_TRUE(node >= heap && node < heap + CStageAllocator::kHeapSize) << "the road graph lies in the stage heap";

    stage().ReleaseStaticData();
    EXPECT_EQ(stage().allocator.HeapBase(), nullptr);
    EXPECT_FALSE(GetNodeManager().IsLoaded());
    // Checked here and not left to TearDown, which resets the whole stage first and would hide
    // memory that ReleaseStaticData alone did not give back.
    EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_);
}

TEST_F(StageLifecycleTest, StartUpFailsWithoutItsNodeOrEnvironmentFile) {
    std::string version = SmallNodeFile();
    // Index 7 is the last of the four version characters after the four of magic, so the file
    // differs from the good one in its version only.
    version[7] = '1';
    const struct {
        const char* what;
        std::map<int, std::string> entries;
    } cases[] = {
        {"no node file", {{kEnvironmentEntry, EnvironmentFile()}}},
        {"a node file of another version", {{kStageNodeEntry, version}, {kEnvironmentEntry, EnvironmentFile()}}},
        {"no environment file", {{kStageNodeEntry, SmallNodeFile()}}},
        {"an environment file a byte short", {{kStageNodeEntry, SmallNodeFile()}, {kEnvironmentEntry, EnvironmentFile(kEnvironmentSize - 1)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The archive of the case before is still open, and each case writes its own into the same
        // folder. On the first round there is none to close.
        ShutdownDataArchive();
        OpenArchive(c.entries);
        EXPECT_FALSE(InitStage());
        // A failed start has to undo what it had already taken: with the environment file missing,
        // the node file is good, yet neither graph nor heap may remain. This also lets the next
        // case begin from the same free bytes.
        EXPECT_EQ(stage().allocator.HeapBase(), nullptr) << "nothing kept";
        EXPECT_FALSE(GetNodeManager().IsLoaded());
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_);
    }
}

TEST_F(StageLifecycleTest, MembersAreBuiltInOrderAndDestroyedInReverse) {
    const std::vector<std::string> members = {
        "CStageAllocator", "CStageResource", "CModelResource", "flags", "CCameraCtrl", "CStageDesc", "CPatternMap",
        "CStageData", "CStageRender", "CRoadData", "CRoadRender", "CRiverData", "CRiverRender", "COutside",
        "CGrassRender", "CSky", "CCloud", "CFarCloud", "CLensFlare", "CStageEffect", "CStageSound", "CCityView",
        "draw list", "CStageObjectCoordinator", "CCityObject", "CBuildingObject", "CBattleObjectManager",
        "battle structure slots", "CNatureModelManager", "cell grid", "CArchMarker", "CArrowTexMarker",
        "CStageArrows", "CFigureManager", "CNodeMarker", "background",
    };
    std::vector<std::string> expected;
    // The reset destroys the old stage before it builds the new one, so the log runs from "destroy
    // background" back to "destroy CStageAllocator" and then from "construct CStageAllocator" on
    // to "construct background". The allocator is built first and destroyed last, so it is there
    // for the whole life of the others.
    for (auto it = members.rbegin(); it != members.rend(); ++it) expected.push_back("destroy " + *it);
    for (const std::string& name : members) expected.push_back("construct " + name);
    (void)GetStage();
    // The stage already exists when the log is switched on, so only the reset's own steps are
    // recorded.
    SetStageMemberLog(true);
    StartCallLog();
    CStage::ResetForTests();
    EXPECT_EQ(TakeCallLog(), expected);
    EXPECT_EQ(GetStageAllocator(), &stage().allocator) << "the new allocator is the current one";
}

// The set-up job as the strategy frame runs it on "BackRead", the main thread polling it.
std::atomic<bool> g_setUpOnMain{true};
// Both flags start at the value the test rejects, so a job that never ran cannot pass. They are
// atomic because the loader thread writes them and the main thread reads them.
std::atomic<bool> g_setUp{false};
// A plain variable is enough: the test writes it before it registers the job that reads it.
std::thread::id g_mainThread;

void SetUpJob() {
    g_setUpOnMain = std::this_thread::get_id() == g_mainThread;
    CStage& s = GetStage();
    // The chain stops at the first step that fails, so true means that all five ran and succeeded,
    // in this order.
    g_setUp = s.Setup() && s.LoadGround() && s.LoadObjects() && s.LoadRivers() && s.LoadStageEffectFile();
}

void SetUpDone(int state, int /*frames*/) {
    // The job only loads the effect file; placing its effects is left to this callback, and any
    // state but done places nothing. The result is dropped here, as the test looks at the placed
    // list instead.
    if (state == kJobDone) (void)GetStage().PlaceStageEffects(GetArchiveEntrySize(kStageEffectEntry));
}

TEST_F(StageLifecycleTest, SetUpRunsOnTheLoaderJobAndReleaseUndoesIt) {
    // For 1440 x 1120 cells the section holds 1441 x 1121 x 8 = 12,922,888 bytes for the corners,
    // 1440 x 1120 x 4 = 6,451,200 for the cells and 100,800 more at one byte to 16 cells; its two
    // sizes and the header add 16, which makes 19,474,904 bytes.
    const std::string ground = StageHeader("CGTS", "0010") + GroundSectionBytes(1440, 1120);
    // A file of 40 bytes that yields one placed effect. The 239 expected below as its kind stands
    // nowhere in these bytes, so the stage derives it while placing.
    const std::string effects = ByteWriter().Bytes(StageHeader("EGTS", "0001")).I32(1).I32(3).Fill(24).Str();
    std::map<int, std::string> entries = StageTextureEntries();
    // merge moves over only keys that are not there yet. The texture entries end at 501 and the
    // model entries begin at 506, so none is left behind.
    entries.merge(StageModelEntries());
    entries[kStageShaderLinkEntry] = EmptyShaderLinkFile();
    entries[kStageGroundEntry] = ground;
    // Objects and rivers have a valid header and two zero numbers, so their loads can succeed
    // without anything to build.
    entries[kStageObjectEntry] = StageHeader("SGTS", "0010") + ByteWriter().U32(0).U32(0).Str();
    entries[kStageRiverEntry] = StageHeader("LGTS", "0010") + ByteWriter().U32(0).U32(0).Str();
    entries[kStageEffectEntry] = effects;
    OpenArchive(entries);
    MakeDevice();
    g_mainThread = std::this_thread::get_id();
    stage().desc.Init();  // as start-up leaves it
    ASSERT_TRUE(StartBackgroundReader());
    SetStageMemberLog(true);
    StartCallLog();
    ASSERT_TRUE(RegisterBackgroundJob(&SetUpJob, &SetUpDone));
    PollBackgroundJobs();
    WaitForBackgroundJob(&SetUpJob);
    // The second poll gives the finished job's callback its turn on this thread, so the effect is
    // placed before the checks below read the list.
    PollBackgroundJobs();
    EXPECT_FALSE(g_setUpOnMain.load());
    EXPECT_TRUE(g_setUp.load());
    EXPECT_EQ(stage().isSetUp, 1);
    EXPECT_EQ(stage().groundLoaded, 1);
    EXPECT_EQ(stage().StageMode(), kStageModeLand);
    // Set-up chooses no season; the value stays -1 until a season change sets one.
    EXPECT_EQ(stage().currentSeason, -1);
    EXPECT_GE(stage().drawList.capacity(), CStage::kDrawListCapacity);
    ASSERT_EQ(stage().stageEffect.placed.size(), 1u) << "placed on the main thread once the job is done";
    EXPECT_EQ(stage().stageEffect.placed[0]->kind, 239);
    const std::vector<std::string> setUp = {
        "CStageResource::CreateTextures", "CModelResource::LoadCityModels", "CModelResource::LoadCityTextures",
        "CModelResource::LoadObjectTextures", "CModelResource::SetupInstances", "CModelResource::CreateInstanceRenderers",
        "CModelResource::SetupCityPartObjects", "CStageResource::CreateShaders",
        "CStageResource::RestoreMapGround",
        "CPatternMap::Setup", "CRoadRender::StartStreamUpdateThread",
        "CRiverRender::Setup", "COutside::Setup", "CSky::Setup", "CCloud::Setup", "CFarCloud::Create",
        // The object coordinators take their buffers from start-up's stage heap, which this
        // set-up runs without: they stay empty.
        "CLensFlare::Create", "CCityView::Setup",
        "CArchMarker::Setup", "CArrowTexMarker::Setup", "CStageArrows::Setup", "CFigureManager::Setup",
        "CNodeMarker::Setup",
        // The ground's after-steps.
        "CStageRender::Setup", "CNatureModelManager::Setup", "CGrassRender::Setup", "CStageEffect::Setup",
        "CStageSound::Setup"};
    // Taking the log also empties it while recording goes on, so the next take holds only what
    // Release calls.
    EXPECT_EQ(TakeCallLog(), setUp);

    stage().Release();
    EXPECT_EQ(stage().isSetUp, 0);
    EXPECT_EQ(stage().groundLoaded, 0);
    EXPECT_TRUE(stage().stageEffect.placed.empty());
    EXPECT_FALSE(stage().backgroundWorker.HasThread()) << "the season worker is stopped";
    const std::vector<std::string> released = TakeCallLog();
    // Without this check an empty log would make front() and back() undefined. Only the two ends
    // of the release order are fixed, with the resources last; the order between them is free, as
    // the comparison below ignores it.
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(released.front(), "CFigureManager::Release");
    EXPECT_EQ(released.back(), "CStageResource::Release");
    // Every part set up is released, but the stage sound, which its own class releases.
    std::multiset<std::string> expected;
    // Turns each set-up name into the release it should lead to: "CSky::Setup" becomes
    // "CSky::Release", and "CRoadRender::StartStreamUpdateThread" becomes "CRoadRender::Release".
    // CStageResource logs three steps and CModelResource six, but each is released once, so all
    // but one of their names are skipped.
    for (const std::string& name : setUp) {
        // The resources' and the model registry's later steps are no parts of their own.
        if (name == "CStageSound::Setup" || name == "CStageResource::RestoreMapGround" ||
            name == "CStageResource::CreateShaders" ||
            (name.rfind("CModelResource::", 0) == 0 && name != "CModelResource::LoadCityModels")) {
            continue;
        }
        expected.insert(name.substr(0, name.find("::")) + "::Release");
    }
    // A multiset ignores order but keeps counts, so a part released twice fails as surely as one
    // forgotten.
    EXPECT_EQ(std::multiset<std::string>(released.begin(), released.end()), expected);
}

TEST_F(StageLifecycleTest, ASeasonChangeIsRefusedForTheSameSeasonAndIgnoredOnABattleMap) {
    GetGameData().state.startMonth = 6;  // summer's end: season 2
    // Written straight into the stage, which has had no set-up here: no archive, device or loader
    // job is needed to test the request.
    stage().currentSeason = 2;
    EXPECT_FALSE(stage().RequestSeasonChange());
    EXPECT_EQ(stage().backgroundState, 0);

    stage().stageData.stageMode = kStageModeBattle;
    stage().currentSeason = 0;
    // On a battle map the answer is true though nothing begins; false is kept for a season that is
    // already there. A caller therefore cannot take true as a sign that work has started.
    EXPECT_TRUE(stage().RequestSeasonChange());
    EXPECT_EQ(stage().backgroundState, 0) << "nothing started";
    EXPECT_TRUE(stage().IsBackgroundIdle());

    stage().stageData.stageMode = kStageModeLand;
    EXPECT_TRUE(stage().RequestSeasonChange());
    EXPECT_EQ(stage().backgroundState, 1);
    EXPECT_FALSE(stage().IsBackgroundIdle());
    // The stage's worker has no thread here: the frame that signals it runs its step.
    stage().Update();
    EXPECT_EQ(stage().currentSeason, 2);
    EXPECT_FLOAT_EQ(stage().fadeLevel, 1.0f);
    EXPECT_TRUE(stage().IsBackgroundIdle());
    // The start month lives in the shared game data and would otherwise reach later tests.
    ResetGameData();
}

TEST_F(StageLifecycleTest, ADeviceResetNeedsAStageSetUpAndVertexIndexesTo65532) {
    EXPECT_TRUE(stage().OnDeviceLost()) << "nothing to drop before the set-up";
    EXPECT_FALSE(stage().OnDeviceReset(65532)) << "not set up";
    std::map<int, std::string> entries = StageTextureEntries();
    entries.merge(StageModelEntries());
    entries[kStageShaderLinkEntry] = EmptyShaderLinkFile();
    OpenArchive(entries);
    MakeDevice();
    ASSERT_TRUE(stage().Setup());
    // Cleared by hand, so that the 1 expected after the accepted reset can only come from that
    // reset. The refused one, a single index short, has to leave the 0 alone.
    stage().rebuildPending = 0;
    EXPECT_FALSE(stage().OnDeviceReset(65531));
    EXPECT_EQ(stage().rebuildPending, 0);
    EXPECT_TRUE(stage().OnDeviceReset(65532));
    EXPECT_EQ(stage().rebuildPending, 1);

    // The loss drops the resources' targets and territory map and every bank's buffers; the reset
    // makes them again and binds them where they were.
    CStageResource& resources = stage().resources;
    const SStreamBankClassSize sizes[] = {{256, 2}};
    stage().allocator.Init();  // the banks' arrays live in the stage heap
    CVSBank bank;
    ASSERT_TRUE(bank.Init(SStreamBankConfig{1, sizes}));
    EXPECT_TRUE(stage().OnDeviceLost());
    EXPECT_EQ(resources.reflectionTarget, nullptr);
    EXPECT_EQ(resources.territoryMap, nullptr);
    // The slot holds the address of the territory map's own entry, so it has to be emptied
    // together with the map or it would point into a released object.
    EXPECT_EQ(SlotOf(resources.groundTextures, 6), nullptr);
    EXPECT_EQ(bank.Class(0).buffers[0], nullptr);
    EXPECT_NE(resources.groundMain, nullptr) << "the packs stay";
    EXPECT_TRUE(stage().OnDeviceReset(65532));
    ASSERT_NE(resources.territoryMap, nullptr);
    ASSERT_NE(resources.reflectionTarget, nullptr);
    EXPECT_EQ(SlotOf(resources.groundTextures, 6), &resources.territoryMap->entry);
    EXPECT_EQ(SlotOf(resources.waterTextures, 2), &resources.reflectionTarget->entry);
    // Water and river share the one reflection target, so a reset has to bind the new one in both
    // tables.
    EXPECT_EQ(SlotOf(resources.riverTextures, 2), &resources.reflectionTarget->entry);
    // Looks at the second buffer where the loss looked at the first, so a reset that made only one
    // again would not pass.
    EXPECT_NE(bank.Class(0).buffers[1], nullptr);
    // Done while both the stage heap with the bank's arrays and the device with its buffers are
    // still there.
    bank.Destroy();
}

TEST_F(StageLifecycleTest, GraphicsQualityTwoIsTheCheapOne) {
    ScreenSettings& screen = GetEnvironment().Screen();
    const std::uint8_t kept = screen.cgQuality;
    const struct {
        std::uint8_t setting;
        // 7 shows that the test is "below 2" and not "equal to 2": a setting out of range also
        // gets the cheap form.
        bool high;
    } cases[] = {{0, true}, {1, true}, {2, false}, {7, false}};
    for (const auto& c : cases) {
        screen.cgQuality = c.setting;
        // Set to 0 in every round, so that 2 after a cheap setting comes from this call and 0
        // after a high one shows that the countdown was left alone.
        stage().cityView.releaseCountdown = 0;
        stage().ApplyGraphicsQuality();
        EXPECT_EQ(IsHighShadowQuality(), c.high) << int{c.setting};
        EXPECT_EQ(stage().grass.dense, c.high) << int{c.setting};
        EXPECT_EQ(stage().cityView.walkersEnabled, c.high) << int{c.setting};
        EXPECT_EQ(stage().cityView.releaseCountdown, c.high ? 0 : 2) << int{c.setting};
        EXPECT_EQ(stage().stageEffect.effectsEnabled, c.high ? 1 : 0) << int{c.setting};
    }
    screen.cgQuality = kept;
}

TEST_F(StageLifecycleTest, TheNearestCityIsTheClosestInXAndZAndATieKeepsTheEarlier) {
    databuild::NodeFile file;
    std::string error;
    ASSERT_TRUE(databuild::ParseNodeSource("target 0 3000 1000\ntarget 1 7000 1000\ntarget 2 5000 90000\n", &file, &error))
        << error;
    OpenArchive({{kStageNodeEntry, databuild::NodeFileImage(file)}, {kEnvironmentEntry, EnvironmentFile()}});
    ASSERT_TRUE(InitStage());
    float at[3][3] = {};
    // The positions are asked of the places and not copied from the source text, so the cases hold
    // however the file's coordinates become world ones.
    for (std::uint32_t i = 0; i < 3; ++i) GetPlaceFunc(i)->GetWorldPosition(&at[i][0], &at[i][1], &at[i][2]);
    // If the two cities lie 4000 apart, a step of 1 to the left of the middle makes the distances
    // 1999 and 2001, the middle 2000 each, and a step to the right 2001 and 1999.
    const float midX = (at[0][0] + at[1][0]) * 0.5f;
    const struct {
        float x, y, z;
        int city;
    } cases[] = {{midX - 1.0f, 0.0f, at[0][2], 0},
                 {midX, 0.0f, at[0][2], 0},  // halfway: the earlier city keeps it
                 {midX + 1.0f, 0.0f, at[0][2], 1},
                 {midX - 1.0f, 1.0e6f, at[0][2], 0},  // the height does not count
                 {at[2][0], 0.0f, at[2][2] - 1.0f, 2}};
    for (const auto& c : cases) {
        GetMainView().target = {c.x, c.y, c.z, 1.0f};
        const CCity* nearest = stage().FindNearestCity();
        EXPECT_EQ(nearest, &GetGameData().cities[static_cast<std::size_t>(c.city)]) << c.x << " " << c.y << " " << c.z;
        // The result is also kept in the stage, and both have to name the same city.
        EXPECT_EQ(stage().nearestCity, nearest);
    }
    stage().ReleaseStaticData();
}

TEST(StageShaderClockTest, EachFrameAddsASixtiethAndThePeriodWrapsItIntoTheNextCycle) {
    constexpr float kStep = 1.0f / 60.0f;
    // Sized so that the clock is the last parameter, which lets the block at the end leave it out
    // by its count alone.
    std::array<vhgl::S_SHADER_PARAMETER, vhgl::kvTimer + 1> parameters{};
    vhgl::S_SHADER_PARAMETER_BLOCK common;
    common.count = static_cast<std::uint32_t>(parameters.size());
    common.parameters = parameters.data();
    const auto set = [&](float time, float cycles, float period, float step) {
        const float value[4] = {time, cycles, period, step};
        (void)vhgl::UpdateShaderVectorParameter(common, vhgl::kvTimer, value);
        // Writing the parameter may mark it as changed, so the marks are cleared; the bit checked
        // later then comes from the clock's step.
        common.changed = 0;
    };
    // 3599.99 + 1/60 is about 3600.0067, past 3600, so 0.0067 is carried over and the cycles go
    // from 2 to 3. In the last case the sum equals the period and nothing wraps, so the comparison
    // has to be strictly greater.
    const struct {
        const char* what;
        float time, cycles, period;
        float nextTime, nextCycles;
    } cases[] = {
        {"from the start", 0.0f, 0.0f, 3600.0f, kStep, 0.0f},
        {"within the period", 10.0f, 2.0f, 3600.0f, 10.0f + kStep, 2.0f},
        {"past the period", 3599.99f, 2.0f, 3600.0f, 3599.99f + kStep - 3600.0f, 3.0f},
        {"a short period", 0.49f, 0.0f, 0.5f, 0.49f + kStep - 0.5f, 1.0f},
        {"landing on the period keeps it", 0.25f, 4.0f, 0.25f + kStep, 0.25f + kStep, 4.0f},
    };
    for (const auto& c : cases) {
        set(c.time, c.cycles, c.period, 0.0f);
        StepStageShaderClock(common);
        const float* now = parameters[vhgl::kvTimer].value;
        // Near 3600 neighbouring floats lie about 0.00024 apart, too coarse for a comparison to
        // the last digits of a remainder of 0.0067.
        EXPECT_NEAR(now[0], c.nextTime, 1e-3f) << c.what;
        EXPECT_EQ(now[1], c.nextCycles) << c.what;
        EXPECT_EQ(now[2], c.period) << c.what;
        EXPECT_FLOAT_EQ(now[3], kStep) << c.what;
        EXPECT_NE(common.changed & (std::uint64_t{1} << vhgl::kvTimer), 0u) << c.what << ": the shaders take it again";
    }
    // A block without the clock is left alone.
    vhgl::S_SHADER_PARAMETER_BLOCK small;
    // A count of kvTimer ends just before the clock's index. The array behind it still has that
    // element, so a write past the count would show as a changed 5.
    small.count = vhgl::kvTimer;
    small.parameters = parameters.data();
    parameters[vhgl::kvTimer].value[0] = 5.0f;
    StepStageShaderClock(small);
    EXPECT_EQ(parameters[vhgl::kvTimer].value[0], 5.0f);
}

TEST(StageFocusWeightTest, TheRowBeforeTheFirstLimitPastTheDistance) {
    // Each limit belongs to the row after it: 173999 still weighs 1, 174000 already 70/255, about
    // 0.27, and from 300000 on the weight is 0, however far.
    const struct {
        float distance;
        float weight;
    } cases[] = {{0.0f, 1.0f}, {1300.0f, 1.0f}, {173999.0f, 1.0f}, {174000.0f, 70.0f / 255.0f}, {299999.0f, 70.0f / 255.0f},
                 {300000.0f, 0.0f}, {1.0e9f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(StageFocusWeight(c.distance), c.weight) << c.distance;
}

// The post effects drop bit 5 on a battle map only, while a duel runs there or one of the battle
// screen's scenes has the camera; the land map keeps the whole mask whatever runs.
TEST(StagePostEffectMaskTest, ABattleMapDropsBitFiveWhileADuelOrABattleSceneRuns) {
    struct Case {
        bool battle;
        bool duel;
        bool scene;
        std::uint32_t mask;
    };
    // 0xE4 is 1110 0100 in binary and bit 5 is 0x20, so dropping it leaves 0xC4. With duel and
    // scene together the result is still 0xC4: the bit is cleared, not subtracted once for each.
    for (const Case& c : {Case{false, false, false, 0xE4}, Case{false, true, true, 0xE4}, Case{true, false, false, 0xE4},
                          Case{true, true, false, 0xC4}, Case{true, false, true, 0xC4}, Case{true, true, true, 0xC4}}) {
        SCOPED_TRACE(::testing::Message() << "battle " << c.battle << ", duel " << c.duel << ", scene " << c.scene);
        EXPECT_EQ(StagePostEffectMask(c.battle, c.duel, c.scene), c.mask);
    }
}

}  // namespace
}  // namespace zorel::test
