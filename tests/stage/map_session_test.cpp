// A scripted session on the demo map (scenario 0) with the headless device: the player hovers over
// a city, clicks one of his armies, previews its march to a neighbouring city and confirms it. After
// each step the overlays' state is written as lines of facts (the balloons open, the pointed and
// selected targets, the route arrows' groups and counts, the arcs, the markers) and the whole log
// is held against tests/stage/map_session_golden.txt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>

#include "app/field_operate.h"
#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/scenario_load.h"
#include "march/army_launch.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "rules/city_values.h"
#include "rules/game_start.h"
#include "screens/mapinfo/map_balloon_windows.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "stage/overlay/arch_marker.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/overlay/figure_manager.h"
#include "stage/overlay/stage_arrows.h"
#include "tests/app/frame_test_support.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/golden_file.h"
#include "tests/support/march_armies.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/toolkit/input_state.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

constexpr std::int32_t kSessionWidth = 1280;
constexpr std::int32_t kSessionHeight = 720;

class MapSessionTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ResetFrameState();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(LoadMessageSet());
        MakeDevice();
        ResetScreenSettings();
        ResetMapScreen();
        ResetGunzeiManager();
        ResetBattleResolutions();
        ResetMapTargets();
        ResetBalloonManager();
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(LoadScenarioData(0));
        ASSERT_TRUE(StartNewGame(0));
        ASSERT_TRUE(GetStage().Setup());
        ASSERT_TRUE(GetStage().LoadGround());
        ASSERT_TRUE(GetStage().LoadObjects());
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = kLoopPaused;
    }
    void TearDown() override {
        StrategyLoopMode = savedLoopMode_;
        ResetBalloonManager();
        DestroyMouseState();
        ResetMapTargets();
        ResetGunzeiManager();
        ResetBattleResolutions();
        ResetMapScreen();
        CStage::ResetForTests();
        ResetPlayRender();
        ResetGameData();
        ReleaseMessageSet();
        ReleaseTextTables();
        ResetFrameState();
        StageFixture::TearDown();
    }

    // The camera at a zoom level over a map point (world units), looking north, written to the main
    // map view as the strategy frame's camera step writes it.
    static void LookAt(int level, float x, float z) {
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kSessionWidth);
        view.height = static_cast<float>(kSessionHeight);
        view.SetAspect(static_cast<float>(kSessionWidth) / static_cast<float>(kSessionHeight));
        CStage& stage = GetStage();
        stage.cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(level), 0.0);
        (void)stage.cameraCtrl.Update(view);
        view.UpdateMatrices();
    }
    static vhgl::S_VECTOR4 CityPoint(int city) {
        const vhgl::S_MATRIX& m = GetStage().cityObjects.pool[static_cast<std::size_t>(city)].GetMatrix(0);
        return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    }
    // The mouse over a world point's place on the screen.
    static void PointMouseAt(const vhgl::S_VECTOR4& p) {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(p);
        CMouseState* mouse = GetMouseState();
        mouse->x = std::round(s.x);
        mouse->y = std::round(s.y);
    }

    // One frame of the map screen: the stage's update, the screen's input step (the balloons), the
    // draw preparation; the facts are noted, then the stage's passes and the marker pass drawn.
    void Frame() {
        CStage& stage = GetStage();
        stage.Update();
        if (previewing_) stage.arrows.previewTarget = STargetRef::Place(GetPlaceFunc(kSessionTargetCity));
        GetBalloonManager().Update();
        stage.PrepareDraw();
    }
    void Draw() {
        CStage& stage = GetStage();
        ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
        EXPECT_TRUE(stage.Draw());
        EXPECT_TRUE(stage.DrawMarkers());
        device_->EndScene();
        device_->Present(nullptr);
    }

    static std::string Describe(const STargetRef& t) {
        static const char* const kKinds[] = {"none", "officer", "place", "army", "force", "node", "road link"};
        const auto kind = static_cast<std::size_t>(t.Kind());
        std::string out = kind < std::size(kKinds) ? kKinds[kind] : "kind " + std::to_string(kind);
        if (!t.IsNone()) out += " " + std::to_string(t.Index());
        return out;
    }
    // A caption by what it names: a city's name or an officer's, else its bytes.
    static std::string Caption(const char* caption) {
        if (caption[0] == '\0') return "no caption";
        const CGame& game = GetGameData();
        for (int c = 0; c < static_cast<int>(CCity::kCount); ++c) {
            const char* name = game.cities[static_cast<std::size_t>(c)].GetName();
            if (name != nullptr && std::strcmp(name, caption) == 0) return "the name of city " + std::to_string(c);
        }
        for (int b = 0; b < static_cast<int>(CBushou::kCount); ++b) {
            const char* name = game.bushous[static_cast<std::size_t>(b)].GetFullName();
            if (name != nullptr && std::strcmp(name, caption) == 0) return "the name of officer " + std::to_string(b);
        }
        std::ostringstream out;
        out << "bytes";
        for (const char* p = caption; *p != '\0'; ++p) out << ' ' << std::hex << (static_cast<unsigned>(*p) & 0xFFu);
        return out.str();
    }
    static std::string Marker(const char* name, const CEffectSlot* slot) {
        return std::string(name) + ": " + (slot == nullptr ? "none" : "set, kind " + std::to_string(slot->kind));
    }

    // The step's facts, one a line.
    void Note(const char* step) {
        const CBalloonManager& balloons = GetBalloonManager();
        const CStage& stage = GetStage();
        log_ << "== " << step << "\n";
        bool any = false;
        for (int i = 0; i < CBalloonManager::kWindows; ++i) {
            const CCmnWindow* window = balloons.windows[static_cast<std::size_t>(i)];
            if (window == nullptr || !window->IsVisible()) continue;
            any = true;
            const auto* balloon = dynamic_cast<const CMapBalloonWinBase*>(window);
            log_ << "balloon " << i << " open: " << (balloon != nullptr ? Caption(balloon->caption) : "?") << "\n";
        }
        if (!any) log_ << "no balloon open\n";
        log_ << "current: " << Describe(balloons.current) << "\n";
        log_ << "selected: " << Describe(balloons.selected) << "\n";
        const CArrowTexMarker& arrows = stage.arrowTexMarker;
        log_ << "arrow groups: " << arrows.groupCount << "\n";
        log_ << "arrow set A: " << arrows.countA.quads << " quads, " << arrows.countA.triangles << " triangles, "
             << arrows.countA.discs << " discs\n";
        log_ << "arrow set B: " << arrows.countB.quads << " quads, " << arrows.countB.triangles << " triangles, "
             << arrows.countB.discs << " discs\n";
        log_ << "preview: state " << stage.arrows.state << ", route of " << stage.arrows.data.preview.nodeCount
             << " nodes\n";
        log_ << "arcs: " << stage.archMarker.quadCount / CArchMarker::kQuadsPerArc << " of the "
             << balloons.arcRequests << " the balloon asked for\n";
        log_ << Marker("cursor marker", balloons.cursorMarker) << "\n";
        log_ << Marker("hover marker", balloons.hoverMarker) << "\n";
        log_ << Marker("selection marker", balloons.selectionMarker) << "\n";
        log_ << "figures: " << stage.figures.count << "\n";
    }

    static constexpr int kSessionHomeCity = 0;
    static constexpr int kSessionTargetCity = 11;

    int savedLoopMode_ = kLoopPaused;
    bool previewing_ = false;
    std::ostringstream log_;
};

TEST_F(MapSessionTest, HoverSelectPreviewAndConfirmAMarch) {
    CGame& game = GetGameData();
    // The player rules force 0 from its capital, city 0. In the demo force 3 is allied with it and
    // force 2 at truce: with the first display option on, the capital's balloon asks for an arc to
    // each of their capitals.
    const std::uint16_t ruler = game.forces[0].rulerId;
    ASSERT_LT(ruler, CBushou::kCount);
    game.player.bushouId = ruler;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_SystemButtonWin.switch273 = 1;
    for (auto& window : screen.m_CityInfoWins) window.visible = true;

    GetBalloonManager().Init();
    const vhgl::S_VECTOR4 home = CityPoint(kSessionHomeCity);
    LookAt(3, home.x, home.z);

    // 1. The mouse over the home city.
    PointMouseAt(home);
    GetBalloonManager().repick = 1;
    Frame();
    Note("the mouse over city 0");
    Draw();

    // 2. An army of the player's at the city, clicked: its balloon, and the selection kept. At this
    // zoom its soldiers are too small to lie under the mouse, so the next frame's pick finds the city.
    CGunzei& record = FormMarchArmy(0, ruler, CButai::kCount - 1, static_cast<std::uint8_t>(game.bushous[ruler].gundanId));
    game.bushous[ruler].cityId = kSessionHomeCity;
    game.butais[CButai::kCount - 1].cityId = kSessionHomeCity;
    CGunzeiFunc* army = LaunchGunzeiAtNode(&record, GetNodeElementIndex(GetTargetNode(GetPlaceFunc(kSessionHomeCity))),
                                          STargetRef::Place(GetPlaceFunc(kSessionHomeCity)));
    ASSERT_NE(army, nullptr);
    ASSERT_TRUE(army->IsPlayerControlled());
    screen.m_GunzeiInfoWins[0].visible = true;
    GetBalloonManager().repick = 1;
    GetBalloonManager().ShowFor(STargetRef::Army(army));
    GetBalloonManager().ResetSelection(true);
    Note("the army clicked");
    // The march's hour ends after the click: the markers follow the armies.
    GetBalloonManager().RefreshMarkers();
    Frame();
    Note("the frame after the click");
    Draw();

    // 3. The move window's preview of its march to city 11, two frames: asked for, then drawn.
    CStageArrows& arrows = GetStage().arrows;
    arrows.Reset();
    arrows.previewSource = army;
    arrows.previewArmy = army;
    arrows.requestedState = CStageArrows::kPreviewRequested;
    previewing_ = true;
    Frame();
    Note("the preview asked for");
    Draw();
    Frame();
    Note("the preview shown");
    Draw();

    // 4. Confirmed: the preview let go and the selection cleared.
    previewing_ = false;
    arrows.Reset();
    GetBalloonManager().ClearSelection();
    Frame();
    Note("the march confirmed");
    Draw();

    ExpectMatchesGolden(log_.str(), "tests/stage/map_session_golden.txt");
}

}  // namespace
}  // namespace zorel::test
