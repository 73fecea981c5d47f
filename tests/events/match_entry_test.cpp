// The entries of the duel and the debate as their callers see them: the duel watched in its
// scene, the introduction's sound, a field battle's camera given back exactly, a story duel leaving the
// camera alone, faces that can never show not waited for, and a mission debate that plays no
// introduction and gives the map back.
#include "events/match/match_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "engine/device/shader_object.h"
#include "engine/system/system.h"
#include "engine/device/texture.h"
#include "platform/gfx/shader_program.h"
#include "events/duel/duel_manager.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/events/match_world.h"
#include "tests/support/headless_device.h"
#include "tests/support/manual_clock.h"
#include "tests/support/map_camera.h"
#include "tests/support/match_outcome.h"
#include "tools/databuild/shader_program_writer.h"
#include "ui/toolkit/anime_window.h"

namespace {

using W = zorel::test::World;

class MatchEntryTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        ResetMainView();
        zorel::test::ResetMapCamera();
        zorel::test::ClearMatchRequests();
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        ResetMainView();
        // A debate or duel that gives the map back moves the map camera toward its city.
        zorel::test::ResetMapCamera();
    }
    [[nodiscard]] static int IntroSounds() {
        const std::vector<std::string> log = TakeSoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), std::string("Se 391")));
    }
    // The frames the entries run pace themselves on this clock, without waiting.
    zorel::test::ScopedManualClock clock_;
};

TEST_F(MatchEntryTest, AFieldBattlesDuelGivesItsCameraBackExactly) {
    struct Case {
        int field;
        const char* what;
    };
    for (const Case c : {Case{1, "field battle"}, Case{0, "story event"}}) {
        SCOPED_TRACE(c.what);
        CView& view = GetMainView();
        view.SetEye(vhgl::S_VECTOR4{1234.5f, 600.25f, -77.0f, 1.0f});
        view.SetTarget(vhgl::S_VECTOR4{10.0f, 0.5f, 20.0f, 1.0f});
        view.fovDegrees = 33.25f;
        DuelRequest r;
        r.Init(W::kCao, W::kXun, c.field, 1, 0, 0, -1, nullptr);
        EXPECT_EQ(r.StartDuel()->valid, 1);
        EXPECT_EQ(IntroSounds(), 1);
        EXPECT_FLOAT_EQ(view.eye.x, 1234.5f);
        EXPECT_FLOAT_EQ(view.eye.y, 600.25f);
        EXPECT_FLOAT_EQ(view.eye.z, -77.0f);
        EXPECT_FLOAT_EQ(view.target.z, 20.0f);
        EXPECT_FLOAT_EQ(view.fovDegrees, 33.25f);
    }
}

// The scene's shaders and textures go with the match: after a duel or a debate the device holds
// no shader and no texture that was bound as the match ended.
TEST_F(MatchEntryTest, TheDeviceHoldsNoShaderOrTextureOfTheMatchAfterIt) {
    // The engine's system object first (the device takes its allocator), as the game's start makes it.
    constexpr std::size_t kBlock = 4 * 1024 * 1024;
    void* block = nullptr;
    vhgl::CDX9System* engine = nullptr;
    if (vhgl::GetSystem() == nullptr) {
        block = std::aligned_alloc(64, kBlock);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        engine = vhgl::CreateSystem(block, kBlock, &params);
        ASSERT_NE(engine, nullptr);
    }
    platform::gfx::System* system = nullptr;
    vhgl::CDX9GraphicsDevice* device = nullptr;
    ASSERT_TRUE(zorel::test::StartHeadlessDevice(&system, &device));
    platform::gfx::Texture* texture = device->GetPlatformDevice()->CreateTexture(
        16, 16, 1, 0, platform::gfx::Format::A8R8G8B8, platform::gfx::Pool::Managed);
    ASSERT_NE(texture, nullptr);
    vhgl::S_DX9_GD_TEX_CTX entry;
    entry.platformTexture = texture;
    platform::gfx::ShaderProgram program;
    program.stage = platform::gfx::ShaderStage::Vertex;
    program.text = "void main() {}";
    std::string bytes;
    ASSERT_TRUE(databuild::WriteShaderProgram(program, &bytes));
    vhgl::CDX9HLVertexShader* shader = device->CreateVertexShader(bytes.data(), bytes.size());
    ASSERT_NE(shader, nullptr);
    for (const bool duel : {true, false}) {
        SCOPED_TRACE(duel ? "duel" : "debate");
        // Bound as the scene's drawing leaves them.
        device->SetTexture(3, &entry);
        device->SetDeviceVertexShader(shader);
        ASSERT_EQ(device->GetVertexShader(), shader);
        if (duel) {
            DuelRequest r;
            r.Init(W::kCao, W::kXun, 0, 1, 0, 0, -1, nullptr);
            EXPECT_EQ(r.StartDuel()->valid, 1);
        } else {
            DebateRequest d;
            d.Init(W::kCao, W::kXun, 0, 1, 0);
            EXPECT_EQ(d.StartDebate()->valid, 1);
        }
        EXPECT_EQ(device->Sampler(3).entry, nullptr);
        EXPECT_EQ(device->Sampler(3).texture, nullptr);
        EXPECT_EQ(device->GetVertexShader(), nullptr);
    }
    shader->Release();
    texture->Release();
    zorel::test::StopHeadlessDevice(&system, &device);
    if (engine != nullptr) engine->Release();
    std::free(block);
}

TEST_F(MatchEntryTest, AFaceThatCanNeverShowIsNotWaitedFor) {
    // The second side's id lies outside the officers: the duel is still held and ends.
    DuelRequest r;
    r.Init(W::kCao, 1400, 0, 0, 0, 0, -1, nullptr);
    EXPECT_EQ(r.StartDuel()->valid, 1);
    DebateRequest d;
    d.Init(-1, W::kXun, 0, 1, 0);
    EXPECT_EQ(d.StartDebate()->valid, 1);
    EXPECT_EQ(IntroSounds(), 2);
}

TEST_F(MatchEntryTest, AMissionDebatePlaysNoIntroductionAndGivesTheMapBack) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    const SCameraBlock before = camera.Block();
    camera.changed = false;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_HudShownA = false;
    DebateRequest d;
    d.Init(W::kCao, W::kXun, 0, 1, 0);
    d.missionDebate = 1;
    EXPECT_EQ(d.StartDebate()->valid, 1);
    EXPECT_EQ(IntroSounds(), 0);
    EXPECT_TRUE(camera.changed);
    EXPECT_EQ(std::memcmp(&camera.Block(), &before, sizeof(before)), 0);
    // No city window was open: the map's information windows show again.
    EXPECT_TRUE(screen.m_HudShownA);
    // An ordinary debate opens with its introduction.
    d.missionDebate = 0;
    EXPECT_EQ(d.StartDebate()->valid, 1);
    EXPECT_EQ(IntroSounds(), 1);
    // The windows the debate gave back stand in this test's frame: they go before it does.
    screen.Close();
    screen.Clear();
}

// The command that starts the negotiation fades the command layers out while it runs: the city
// window is still open, and the map comes back focused on its city.
TEST_F(MatchEntryTest, AMissionDebateRefocusesTheCityWhoseWindowItsCommandFadedOut) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    auto& window = screen.m_CityInfoWin;
    window.city = W::kXuchang;
    window.SetVisible(true);
    // As the window's step leaves it once its layer has faded out.
    static_cast<CAnimeWindowState&>(window).closed = 1;
    ASSERT_FALSE(window.IsVisible());
    DebateRequest d;
    d.Init(W::kCao, W::kXun, 0, 1, 0);
    d.missionDebate = 1;
    EXPECT_EQ(d.StartDebate()->valid, 1);
    EXPECT_EQ(screen.m_FocusCity, W::kXuchang);
    EXPECT_TRUE(screen.m_CityFocusOn);
    screen.Close();
    screen.Clear();
}

}  // namespace

namespace {

// The duel is watched in its scene: its phases run (the introduction's lines, a result cut-in)
// and the record is written once it has ended, the player's side chosen as the computer would.
TEST_F(MatchEntryTest, TheDuelIsWatchedToItsResultCutIn) {
    world.Game().player.bushouId = W::kCao;
    world.Officer(W::kCao).ability[1] = 90;
    world.Officer(W::kXun).ability[1] = 40;
    StartCallLog();
    DuelRequest r;
    r.Init(W::kCao, W::kXun, 0, 0, 0, 0, -1, nullptr);
    const MatchResult& result = *r.StartDuel();
    const std::vector<std::string> log = TakeCallLog();
    StopCallLog();
    EXPECT_EQ(result.valid, 1);
    EXPECT_EQ(result.result, 0);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("DuelSpeech", 0) == 0; }));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("DuelWinCutIn 10 ", 0) == 0; }));
    EXPECT_EQ(ikkiuchi::GetDuelManager().phase, ikkiuchi::DUEL_NONE);
}

}  // namespace
