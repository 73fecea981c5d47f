// The field battle's camera: its zoom levels and their transitions, the field's bounds, the
// floors it keeps to, panning, turning and tilting, the left drag's guards, the target set by the
// battle and the zoom state kept over a scene that takes the camera.
#include "render/view_module_battle.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "platform/input.h"
#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "render/picking.h"
#include "render/view_set.h"
#include "stage/terrain/stage_desc.h"
#include "tests/support/test_terrain.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {
namespace {

using vhgl::S_VECTOR4;

constexpr float kHalfTurn = 3.14159265f;
constexpr float kDegree = kHalfTurn / 180.0f;
// One wheel step towards the player, which takes the camera to the next higher level and so
// further from the field. The positive step below goes the other way.
constexpr int kWheelOut = -120;
constexpr int kWheelIn = 120;
// A stage whose record the tests fill, and one of the stages that keep the eye high.
constexpr int kStage = 10;

// The straight distance between the two points. w is left out, since every point here carries 1
// there and it says nothing about the position.
float EyeDistance(const S_VECTOR4& a, const S_VECTOR4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The module on a view of its own over a 1280 x 720 screen, at level 2 looking at the middle of
// the field from 30 degrees up; a battle on stage 10, whose field is 176 x 176 cells. Without a
// terrain the camera floor is 100 everywhere.
class BattleCameraTest : public ::testing::Test {
protected:
    // 16 MiB. aligned_alloc wants a size that is a multiple of the alignment, and this is 4096
    // times the 4096 asked for in MakeTerrain.
    static constexpr std::size_t kHeapRegion = 16u << 20;

    // Besides the framework's own call, many tests call this again for each table row, with no
    // TearDown between. Everything here must therefore bear being repeated. It does not clear the
    // war field or the previous module kind, so rows that depend on those set them themselves.
    void SetUp() override {
        ResetScreenSettings();
        CreateWarMode();
        GetWarMode()->stageIndex = kStage;
        // Only the first call reads the record. A repeated SetUp would otherwise save the 176 x
        // 176 written two lines further down, and TearDown would put that back in the shared game
        // data instead of the real record.
        if (!recordSaved_) savedRecord_ = GetGameData().battleStages[kStage].stageWord;
        recordSaved_ = true;
        GetGameData().battleStages[kStage].stageWord = {176, 176};
        const CView::SParams params{54.0f, 64.0f, 240000.0f, 0.0f, 0.0f, 1280.0f, 720.0f};
        view_.Setup(&params);
        // emplace destroys the module of the row before and builds a new one, so zoom state and
        // saved camera do not leak from row to row. The two pointers must then be set again.
        module_.emplace();
        module_->view = &view_;
        module_->backup = &backup_;
        // With a pitch of 30 degrees the eye stands 8000 * 0.5 = 4000 above the target and 8000 *
        // 0.866 = 6928 behind it, that is at (32000, 5200, 38928).
        Place({32000.0f, 1200.0f, 32000.0f, 1.0f}, 8000.0f, 0.0f, 30.0f * kDegree);
    }

    // Undoes what SetUp and the tests changed in global state. The terrain was built after the
    // heap was set up, so it goes first, and the heap lets go of its region before the memory is
    // freed.
    void TearDown() override {
        DestroyMouseState();
        terrain_.reset();
        // The battle mode's objects may live in the heap: they go before it.
        ResetWarModeState();
        if (region_ != nullptr) {
            GetGameHeap().Detach();
            std::free(region_);
        }
        SetWarFieldPresent(false);
        DestroyWarMode();
        // The record sits in the game data shared by the whole process, so leaving the test's size
        // there would change the field for later tests.
        GetGameData().battleStages[kStage].stageWord = savedRecord_;
        GetViewModuleSlot()->previousKind = kViewModuleNone;
        ResetScreenSettings();
    }

    // The camera put at a distance, yaw and pitch from the target, the view brought up to date.
    void Place(const S_VECTOR4& target, float distance, float yaw, float pitch) {
        // The qualified name calls the base camera's setter itself, whatever CView may declare
        // under the same name.
        view_.vhgl::CCamera::SetTarget(target);
        // The target is the centre of a sphere and the eye a point on it. At yaw 0 the eye is on
        // the +z side and looks towards -z; at a quarter turn it is on the +x side and looks
        // towards -x.
        view_.SetEye(S_VECTOR4{target.x + distance * std::cos(pitch) * std::sin(yaw),
                               target.y + distance * std::sin(pitch),
                               target.z + distance * std::cos(pitch) * std::cos(yaw), 1.0f});
        // The tests read yaw and pitch from the view right after placing the camera, so the view
        // has to be current before this returns.
        view_.UpdateMatrices();
    }

    // A battle-scale terrain over the whole field, flat at the height byte.
    TestTerrain& MakeTerrain(std::uint8_t height) {
        // At most one call per test: region_ holds a single block, which TearDown frees, and a
        // second call would lose the first one.
        region_ = std::aligned_alloc(4096, kHeapRegion);
        // These are EXPECTs because an ASSERT returns without a value, which a function returning
        // a reference cannot compile.
        EXPECT_NE(region_, nullptr);
        EXPECT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        // The last digits of the tests follow from the scale: a height byte of 40 gives ground at
        // 2000, so one step is 50 high, and 256 cells of 250 span 64000.
        terrain_ = std::make_unique<TestTerrain>(256, 256, height, true);
        return *terrain_;
    }

    // A whole transition played frame by frame.
    void Zoom(int delta) {
        // The wheel only starts the transition; the ten updates carry it to its end. If the wheel
        // is refused, the updates run on a steady level.
        module_->OnWheel(delta);
        for (int frame = 0; frame < 10; ++frame) module_->Update();
    }
    // From level 2 to a level by whole transitions.
    void ZoomTo(int level) {
        // Counts from level 2, so it needs a module fresh from SetUp. At most one of the loops
        // runs: level 4 takes two steps out, level 0 two steps in, and level 2 none.
        for (int n = 2; n < level; ++n) Zoom(kWheelOut);
        for (int n = 2; n > level; --n) Zoom(kWheelIn);
    }

    // Writes the position and the press point straight into the shared mouse state, without an
    // input pass. Slot 0 of pressPos belongs to the left button and slot 1 to the other one, so a
    // drag handler sees a press and a present position of the test's choosing.
    CMouseState& Mouse(float x, float y, int button, float pressX, float pressY) {
        CMouseState& mouse = *GetMouseState();
        mouse.x = x;
        mouse.y = y;
        mouse.pressPos[button == kMouseLeft ? 0 : 1] = {pressX, pressY};
        return mouse;
    }

    // The module holds the addresses of both views. They are declared before it, so they are
    // destroyed after it.
    CView view_;
    CView backup_;
    // Built anew by every SetUp, so that a table's rows start alike.
    std::optional<CViewModuleBattle> module_;
    std::array<std::uint16_t, 2> savedRecord_{};
    bool recordSaved_ = false;
    // Null until MakeTerrain runs; TearDown takes that as the sign that there is no heap to
    // detach.
    void* region_ = nullptr;
    std::unique_ptr<TestTerrain> terrain_;
};

TEST_F(BattleCameraTest, EachTransitionTakesTenFramesIgnoresTheWheelAndEndsAtItsLevel) {
    // Eight rows: out and back between each pair of neighbouring levels. The distance and field of
    // view depend on the level reached and not on the direction, so level 1 is 4000 and 56 degrees
    // whether entered from level 0 or level 2.
    const struct {
        int from;  // the level the transition starts at
        int delta;
        std::int32_t during;
        std::int32_t end;
        float distance;
        float fov;
    } cases[] = {
        {0, kWheelOut, kBattleLevel0To1, kBattleLevel1, 4000.0f, 56.0f},
        {1, kWheelIn, kBattleLevel1To0, kBattleLevel0, 1200.0f, 60.0f},
        {1, kWheelOut, kBattleLevel1To2, kBattleLevel2, 8000.0f, 54.0f},
        {2, kWheelIn, kBattleLevel2To1, kBattleLevel1, 4000.0f, 56.0f},
        {2, kWheelOut, kBattleLevel2To3, kBattleLevel3, 16000.0f, 52.0f},
        {3, kWheelIn, kBattleLevel3To2, kBattleLevel2, 8000.0f, 54.0f},
        {3, kWheelOut, kBattleLevel3To4, kBattleLevel4, 50000.0f, 35.0f},
        {4, kWheelIn, kBattleLevel4To3, kBattleLevel3, 16000.0f, 52.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from level " << c.from << " by " << c.delta);
        SetUp();
        ZoomTo(c.from);
        module_->OnWheel(c.delta);
        ASSERT_EQ(module_->state, c.during);
        // Frames 1 to 9 must still be in the transition; the tenth update, after the loop, ends
        // it. A count off by one either way fails here or just below.
        for (int frame = 1; frame < 10; ++frame) {
            module_->Update();
            EXPECT_TRUE(module_->IsZooming()) << "frame " << frame;
            EXPECT_EQ(module_->state, c.during) << "frame " << frame;
            // The wheel either way changes nothing while the transition runs.
            module_->OnWheel(frame % 2 == 0 ? kWheelIn : kWheelOut);
            EXPECT_EQ(module_->state, c.during) << "frame " << frame;
        }
        module_->Update();
        EXPECT_FALSE(module_->IsZooming());
        EXPECT_EQ(module_->state, c.end);
        // The tolerance grows with the distance: 0.12 at 1200, but 5 at 50000, where floats are
        // coarser.
        EXPECT_NEAR(EyeDistance(view_.target, view_.eye), c.distance, c.distance * 1e-4f);
        EXPECT_FLOAT_EQ(view_.fovDegrees, c.fov);
        // The camera where the transition ended is the one a left drag starts from.
        EXPECT_FLOAT_EQ(module_->savedTarget.x, view_.target.x);
        EXPECT_FLOAT_EQ(module_->savedEye.y, view_.eye.y);
        module_->Update();
        EXPECT_EQ(module_->state, c.end) << "a steady level stays";
    }
}

TEST_F(BattleCameraTest, TheHighLevelsLookDownSteeplyAndTheTopViewOverTheFieldsCentre) {
    ZoomTo(3);
    EXPECT_NEAR(view_.pitch, CViewModuleBattle::kTopPitch, 0.01f);
    EXPECT_NEAR(view_.yaw, 0.0f, 1e-4f) << "the turn is kept";
    // Moves the target 2000 off the centre in x and 1000 in z. Without this it would already stand
    // at 32000, 32000, and the checks after the zoom would pass even if the top view did not
    // centre itself.
    view_.vhgl::CCamera::SetTarget(S_VECTOR4{30000.0f, view_.target.y, 33000.0f, 1.0f});
    view_.UpdateMatrices();
    Zoom(kWheelOut);
    EXPECT_FLOAT_EQ(view_.target.x, 32000.0f);
    EXPECT_FLOAT_EQ(view_.target.z, 32000.0f);
    EXPECT_FLOAT_EQ(module_->fieldCentre.y, 100.0f) << "the camera floor at the centre";
}

TEST_F(BattleCameraTest, TheTopViewIsRefusedWhenTheBattleForbidsIt) {
    // The middle row shows that a war field being present is not enough to refuse the top view;
    // the flag on it has to be set as well.
    const struct {
        bool root;
        bool forbidden;
        std::int32_t state;
    } cases[] = {
        {false, false, kBattleLevel3To4},
        {true, false, kBattleLevel3To4},
        {true, true, kBattleLevel3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "root " << c.root << ", forbidden " << c.forbidden);
        SetUp();
        SetWarFieldPresent(c.root);
        // The flag is written in both rows that have a field, so the value from the row before
        // cannot carry over. Without a field there is nothing to write to.
        if (c.root) GetWarField()->topViewForbidden = c.forbidden;
        ZoomTo(3);
        const S_VECTOR4 eye = view_.eye;
        module_->OnWheel(kWheelOut);
        EXPECT_EQ(module_->state, c.state);
        if (c.state == kBattleLevel3) {
            EXPECT_FALSE(module_->IsZooming());
            // A refused wheel must leave nothing pending, so a frame is played before the eye is
            // compared with where it was.
            module_->Update();
            EXPECT_FLOAT_EQ(view_.eye.x, eye.x);
            EXPECT_FLOAT_EQ(view_.eye.y, eye.y);
        }
    }
}

TEST_F(BattleCameraTest, TheQueriesFollowTheLevelAndMixTwoLevelsHalfwayThroughATransition) {
    // The level queries overlap: level 3 answers to both middle and high, level 4 to both high and
    // top. The figure scales fit the eye distance over 3000 held between 1 and 5: 1200 would give
    // 0.4 and counts as 1, 16000 would give 5.33 and counts as 5.
    const struct {
        int level;
        bool closest, low, middle, high, top;
        float anchor;
        float factor;
        float pairA, pairB;
        float figureScale;
    } levels[] = {
        {0, true, false, false, false, false, 460.0f, 6.3f, 1.0f, 1.0f, 1.0f},
        {1, false, true, false, false, false, 480.0f, 3.1f, 2.0f, 2.0f, 4000.0f / 3000.0f},
        {2, false, false, true, false, false, 500.0f, 3.0f, 3.0f, 3.0f, 8000.0f / 3000.0f},
        {3, false, false, true, true, false, 650.0f, 2.16f, 2.4f, 4.8f, 5.0f},
        {4, false, false, false, true, true, 930.0f, 0.85f, 5.0f, 10.0f, 5.0f},
    };
    for (const auto& c : levels) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        SetUp();
        ZoomTo(c.level);
        EXPECT_FALSE(module_->IsZooming());
        EXPECT_EQ(module_->IsClosestView(), c.closest);
        EXPECT_EQ(module_->IsLowView(), c.low);
        EXPECT_EQ(module_->IsMiddleView(), c.middle);
        EXPECT_EQ(module_->IsHighView(), c.high);
        EXPECT_EQ(module_->IsTopView(), c.top);
        EXPECT_FLOAT_EQ(module_->GetScreenAnchorDistance(), c.anchor);
        EXPECT_FLOAT_EQ(module_->GetZoomFactor(), c.factor);
        // Both start at zero, a value no row expects, so a result that is not written fails the
        // comparison.
        float a = 0.0f;
        float b = 0.0f;
        module_->GetZoomFactorPair(a, b);
        EXPECT_FLOAT_EQ(a, c.pairA);
        EXPECT_FLOAT_EQ(b, c.pairB);
        EXPECT_NEAR(module_->GetFigureScale(), c.figureScale, 1e-3f);
    }

    // Five frames into a transition, out or in, the values lie halfway between the two levels.
    const struct {
        // Each value is the mean of two rows of the table above. From level 3 in to level 2 the
        // anchor is (650 + 500) / 2 = 575 and the pair is (2.4 + 3) / 2 = 2.7 and (4.8 + 3) / 2 =
        // 3.9.
        int from;
        int delta;
        float anchor;
        float factor;
        float pairA, pairB;
        bool top;
    } halfway[] = {
        {0, kWheelOut, 470.0f, 4.7f, 1.5f, 1.5f, false},
        {1, kWheelOut, 490.0f, 3.05f, 2.5f, 2.5f, false},
        {3, kWheelIn, 575.0f, 2.58f, 2.7f, 3.9f, false},
        {4, kWheelIn, 790.0f, 1.505f, 3.7f, 7.4f, true},
    };
    for (const auto& c : halfway) {
        SCOPED_TRACE(testing::Message() << "halfway from level " << c.from << " by " << c.delta);
        SetUp();
        ZoomTo(c.from);
        module_->OnWheel(c.delta);
        for (int frame = 0; frame < 5; ++frame) module_->Update();
        EXPECT_TRUE(module_->IsZooming());
        // Leaving level 4 still counts as the top view halfway through, while the four other level
        // queries are false in every transition tested here.
        EXPECT_EQ(module_->IsTopView(), c.top);
        EXPECT_FALSE(module_->IsHighView() || module_->IsMiddleView() || module_->IsLowView() || module_->IsClosestView());
        EXPECT_NEAR(module_->GetScreenAnchorDistance(), c.anchor, 1e-3f);
        EXPECT_NEAR(module_->GetZoomFactor(), c.factor, 1e-5f);
        float a = 0.0f;
        float b = 0.0f;
        module_->GetZoomFactorPair(a, b);
        EXPECT_NEAR(a, c.pairA, 1e-5f);
        EXPECT_NEAR(b, c.pairB, 1e-5f);
    }
}

TEST_F(BattleCameraTest, TheFiguresAreReducedFromTheHighLevelsUpAndKeepTheirDetailWhileAZoomRuns) {
    const struct {
        int level;
        FigureDetailRequest request;
    } levels[] = {
        {0, FigureDetailRequest::kFull},    {1, FigureDetailRequest::kFull},    {2, FigureDetailRequest::kFull},
        {3, FigureDetailRequest::kReduced}, {4, FigureDetailRequest::kReduced},
    };
    for (const auto& c : levels) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        SetUp();
        ZoomTo(c.level);
        EXPECT_EQ(GetFigureDetailRequest(*module_), c.request);
        // Halfway through a zoom the figures keep what they have.
        module_->OnWheel(c.level < 4 ? kWheelOut : kWheelIn);
        // Five of the ten updates, so the zoom is still under way when the request is read. Level
        // 4 is reached by zooming out and is left inwards, the others outwards.
        for (int frame = 0; frame < 5; ++frame) module_->Update();
        EXPECT_EQ(GetFigureDetailRequest(*module_), FigureDetailRequest::kKeep);
    }
}

TEST_F(BattleCameraTest, TheFieldComesFromTheStageRecordWithinItsLimits) {
    // A cell is 250 wide and the field is centred on 32000. 100 cells reach 12500 to each side,
    // giving 19500 to 44500; a count of 0 is taken as 1 and reaches 125; 300 is cut to 256 and
    // gives 0 to 64000. Where no record applies the bounds are those of 176 cells.
    const struct {
        const char* name;
        int stage;
        std::uint16_t width;
        std::uint16_t depth;
        float minX, maxX, minZ, maxZ;
    } cases[] = {
        {"the record's cells", kStage, 100, 60, 19500.0f, 44500.0f, 24500.0f, 39500.0f},
        {"no cells count as one", kStage, 0, 0, 31875.0f, 32125.0f, 31875.0f, 32125.0f},
        {"at most 256 cells", kStage, 300, 256, 0.0f, 64000.0f, 0.0f, 64000.0f},
        {"a stage above 89", 90, 100, 60, 10000.0f, 54000.0f, 10000.0f, 54000.0f},
        {"no battle stage", -1, 100, 60, 10000.0f, 54000.0f, 10000.0f, 54000.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of kStage is filled in every row, also where the stage index points
        // elsewhere. The last two rows thus show that this record is not used for them.
        GetGameData().battleStages[kStage].stageWord = {c.width, c.depth};
        GetWarMode()->stageIndex = c.stage;
        EXPECT_FLOAT_EQ(GetBattleFieldMinX(), c.minX);
        EXPECT_FLOAT_EQ(GetBattleFieldMaxX(), c.maxX);
        EXPECT_FLOAT_EQ(GetBattleFieldMinZ(), c.minZ);
        EXPECT_FLOAT_EQ(GetBattleFieldMaxZ(), c.maxZ);
    }
    // Without a battle mode there is no stage index to look up, so the default bound must come
    // back although the record is still filled.
    DestroyWarMode();
    EXPECT_FLOAT_EQ(GetBattleFieldMaxX(), 54000.0f) << "no battle mode";
}

TEST_F(BattleCameraTest, KeysPanAlongTheViewAndAPanBeyondTheFieldStopsAtItsBoundKeepingTheDirection) {
    GetGameData().battleStages[kStage].stageWord = {100, 60};  // x 19500-44500, z 24500-39500
    const struct {
        const char* name;
        float yaw;
        // A pointer to the handler lets one loop drive all four keys.
        void (CViewModuleBattle::*key)();
        // The two signs form a unit vector along the expected movement, so multiplying the shift
        // by them gives the distance moved the right way.
        float signX;
        float signZ;
        float boundX;  // NaN: x is free
        float boundZ;
    } cases[] = {
        {"forward looks at -z", 0.0f, &CViewModuleBattle::OnKeyForward, 0.0f, -1.0f, NAN, 24500.0f},
        {"back", 0.0f, &CViewModuleBattle::OnKeyBack, 0.0f, 1.0f, NAN, 39500.0f},
        {"left is -x", 0.0f, &CViewModuleBattle::OnKeyLeft, -1.0f, 0.0f, 19500.0f, NAN},
        {"right", 0.0f, &CViewModuleBattle::OnKeyRight, 1.0f, 0.0f, 44500.0f, NAN},
        {"forward when turned to -x", kHalfTurn / 2.0f, &CViewModuleBattle::OnKeyForward, -1.0f, 0.0f, 19500.0f, NAN},
        {"right when turned to -x", kHalfTurn / 2.0f, &CViewModuleBattle::OnKeyRight, 0.0f, -1.0f, NAN, 24500.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the camera is put back between rows. The pan keys leave the zoom state alone, so
        // the module need not be rebuilt.
        Place({32000.0f, 1200.0f, 32000.0f, 1.0f}, 8000.0f, c.yaw, 30.0f * kDegree);
        const S_VECTOR4 target = view_.target;
        const float yaw = view_.yaw;
        const float pitch = view_.pitch;
        ((*module_).*c.key)();
        const float dx = view_.target.x - target.x;
        const float dz = view_.target.z - target.z;
        EXPECT_GT(dx * c.signX + dz * c.signZ, 100.0f) << "moved the right way";
        // Picks the component across the movement: with signs 0 and -1 the sum is just dx, which
        // must stay near zero.
        EXPECT_NEAR(dx * (1.0f - std::fabs(c.signX)) + dz * (1.0f - std::fabs(c.signZ)), 0.0f, 0.05f);
        // Held until the field ends: the target stops at the bound, the eye by as much.
        for (int frame = 0; frame < 200; ++frame) ((*module_).*c.key)();
        // A bound is checked only on the axis that the key moves along; the other is NaN in the
        // table, and NaN compares equal to nothing.
        if (!std::isnan(c.boundX)) {
            EXPECT_FLOAT_EQ(view_.target.x, c.boundX);
        }
        if (!std::isnan(c.boundZ)) {
            EXPECT_FLOAT_EQ(view_.target.z, c.boundZ);
        }
        EXPECT_NEAR(view_.yaw, yaw, 1e-3f);
        EXPECT_NEAR(view_.pitch, pitch, 1e-3f);
        // Had only the target been stopped at the bound, the eye would have run on and both the
        // distance and the angles would have changed.
        EXPECT_NEAR(EyeDistance(view_.target, view_.eye), 8000.0f, 1.0f);
    }
}

TEST_F(BattleCameraTest, TheScreenEdgesPanBySpeedAndSpeedZeroDoesNotMove) {
    float moved[4] = {};
    for (int speed = 0; speed <= 3; ++speed) {
        // Every speed starts from the same camera, since the distance panned can depend on where
        // the view stands.
        Place({32000.0f, 1200.0f, 32000.0f, 1.0f}, 8000.0f, 0.0f, 30.0f * kDegree);
        module_->OnEdgeUp(speed);
        // The top edge pans towards -z, so the difference is taken this way round to come out
        // positive.
        moved[speed] = 32000.0f - view_.target.z;
    }
    EXPECT_FLOAT_EQ(moved[0], 0.0f);
    EXPECT_GT(moved[1], 0.0f);
    // Compares ratios and not distances: speed 2 pans 0.038 / 0.02 = 1.9 times as far as speed 1,
    // and speed 3 pans 3.1 times as far. The test thus does not depend on how a screen step
    // becomes a field distance.
    EXPECT_NEAR(moved[2] / moved[1], 0.038f / 0.02f, 1e-3f);
    EXPECT_NEAR(moved[3] / moved[1], 0.062f / 0.02f, 1e-3f);
    Place({32000.0f, 1200.0f, 32000.0f, 1.0f}, 8000.0f, 0.0f, 30.0f * kDegree);
    module_->OnKeyForward();
    EXPECT_FLOAT_EQ(32000.0f - view_.target.z, moved[2]) << "keys pan at speed 2";
}

TEST_F(BattleCameraTest, ALeftDragPansTheCameraSavedAtThePressUnlessAGuardStopsIt) {
    // The press saves the camera; the view then moves elsewhere, so a drag that runs puts the
    // camera back over the saved one, moved by the drag.
    const S_VECTOR4 pressed{30000.0f, 1200.0f, 30000.0f, 1.0f};
    const S_VECTOR4 elsewhere{34000.0f, 1200.0f, 34000.0f, 1.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        bool press;     // the press saved a camera
        bool nanSave;   // then its target's x was spoilt
        // The screen's right edge is exclusive: its columns run from 0 to 1279, so a press at 1280
        // is already outside.
        float pressX;
        float pressY;
        std::int32_t state;
        bool runs;
    } cases[] = {
        {"a drag", true, false, 640.0f, 360.0f, kBattleLevel2, true},
        {"no camera ever saved", false, false, 640.0f, 360.0f, kBattleLevel2, false},
        {"a saved target that is not finite", true, true, 640.0f, 360.0f, kBattleLevel2, false},
        {"pressed right of the screen", true, false, 1280.0f, 360.0f, kBattleLevel2, false},
        {"pressed above the screen", true, false, 640.0f, -1.0f, kBattleLevel2, false},
        {"at the top view", true, false, 640.0f, 360.0f, kBattleLevel4, false},
        {"while zooming", true, false, 640.0f, 360.0f, kBattleLevel1To2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The module is shared by all rows, so the saved camera is blanked by hand. Otherwise the
        // row without a press would find the camera of the row before it.
        module_->savedTarget = S_VECTOR4{};
        module_->savedEye = S_VECTOR4{};
        module_->state = kBattleLevel2;
        Place(pressed, 8000.0f, 0.0f, 30.0f * kDegree);
        if (c.press) module_->OnLeftPress();
        // Spoilt after the press, because the press would overwrite it with a finite value.
        if (c.nanSave) module_->savedTarget.x = nan;
        Place(elsewhere, 8000.0f, 0.0f, 30.0f * kDegree);
        // Set only now, so that the press above happens at a steady level 2 in every row and the
        // drag alone meets the state under test.
        module_->state = c.state;
        // The mouse ends 100 pixels right of and 50 below the press. A press outside the screen
        // can thus come with a present position that is inside, as with -1 + 50 = 49, so the guard
        // must look at the press.
        Mouse(c.pressX + 100.0f, c.pressY + 50.0f, kMouseLeft, c.pressX, c.pressY);
        module_->OnLeftDrag();
        if (!c.runs) {
            EXPECT_FLOAT_EQ(view_.target.x, elsewhere.x);
            EXPECT_FLOAT_EQ(view_.target.z, elsewhere.z);
            continue;
        }
        // What a pan by the same step does from the pressed camera.
        S_VECTOR4 at{};
        S_VECTOR4 from{};
        PixelToNdc(at, c.pressX + 100.0f, c.pressY + 50.0f);
        PixelToNdc(from, c.pressX, c.pressY);
        const S_VECTOR4 dragged = view_.target;
        EXPECT_NE(dragged.x, elsewhere.x) << "the drag starts from the pressed camera";
        Place(pressed, 8000.0f, 0.0f, 30.0f * kDegree);
        // Pan takes its step in normalised screen coordinates, so both pixels are converted first
        // and then subtracted. The drag must land exactly where this pan from the pressed camera
        // lands.
        module_->Pan(S_VECTOR4{at.x - from.x, at.y - from.y, 0.0f, 1.0f});
        EXPECT_FLOAT_EQ(dragged.x, view_.target.x);
        EXPECT_FLOAT_EQ(dragged.z, view_.target.z);
    }
}

TEST_F(BattleCameraTest, ARightDragTurnsAndTiltsWithinItsLimitsAndOnlyTurnsAtTheHighLevels) {
    // Down the screen 16 pixels make a degree: 40 pixels add 2.5, while 272 would give 47 and stop
    // at 45, and -240 would give 15 and stop at 16. Across, the whole 1280 pixels make half a
    // turn, so 640 to the right turn by -90 degrees.
    const struct {
        const char* name;
        int level;
        float dx;
        float dy;
        float pitch;  // degrees; NaN: as before
        float yaw;
    } cases[] = {
        {"level 1, a little down", 1, 0.0f, 40.0f, 30.0f + 2.5f, 0.0f},
        {"level 1, far down", 1, 0.0f, 720.0f, 45.0f, 0.0f},
        {"level 1, two degrees past the top", 1, 0.0f, 272.0f, 45.0f, 0.0f},
        {"level 1, far up", 1, 0.0f, -720.0f, 16.0f, 0.0f},
        {"level 1, a degree below the bottom", 1, 0.0f, -240.0f, 16.0f, 0.0f},
        {"level 1, half a screen across", 1, 640.0f, 0.0f, 30.0f, -90.0f},
        {"level 3", 3, 320.0f, 500.0f, NAN, -45.0f},
        {"level 4", 4, -320.0f, -500.0f, NAN, 45.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        module_->OnLeftPress();  // a camera saved
        ZoomTo(c.level);
        const float pitch = view_.pitch;
        const float yaw = view_.yaw;
        const S_VECTOR4 target = view_.target;
        // Pressed only after the zoom, so that the drag is measured from the camera of the level
        // under test.
        module_->OnRightPress();
        Mouse(640.0f + c.dx, 360.0f + c.dy, kMouseRight, 640.0f, 360.0f);
        module_->OnRightDrag();
        module_->OnRightDrag();  // held still: the drag counts from the press, not the last frame
        module_->OnRightRelease();
        EXPECT_NEAR(view_.pitch, std::isnan(c.pitch) ? pitch : c.pitch * kDegree, 2e-3f);
        // remainder brings the difference into half a turn either way, so two yaws a full turn
        // apart count as equal.
        EXPECT_NEAR(std::remainder(view_.yaw - yaw - c.yaw * kDegree, 2.0f * kHalfTurn), 0.0f, 2e-3f);
        EXPECT_NEAR(view_.target.x, target.x, 0.5f);
        EXPECT_NEAR(view_.target.z, target.z, 0.5f);
    }
}

TEST_F(BattleCameraTest, ARightDragNeedsASavedCameraAPressOnTheScreenAndNoTransition) {
    const struct {
        const char* name;
        bool saved;
        float pressX;
        std::int32_t state;
    } cases[] = {
        {"no camera ever saved", false, 640.0f, kBattleLevel2},
        {"pressed left of the screen", true, -1.0f, kBattleLevel2},
        {"while zooming", true, 640.0f, kBattleLevel2To3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.saved) module_->OnLeftPress();
        module_->OnRightPress();
        // Put in place after the presses, with no wheel and no update, so that only the drag's own
        // check of the state can stop it.
        module_->state = c.state;
        const S_VECTOR4 eye = view_.eye;
        // 300 pixels across and 140 down would turn the camera by about 42 degrees and tilt it by
        // 8.75, so a drag that got through would show in the eye's x and y.
        Mouse(c.pressX + 300.0f, 500.0f, kMouseRight, c.pressX, 360.0f);
        module_->OnRightDrag();
        EXPECT_FLOAT_EQ(view_.eye.x, eye.x);
        EXPECT_FLOAT_EQ(view_.eye.y, eye.y);
    }
}

TEST_F(BattleCameraTest, TheTiltOverTerrainHigherThanTheEyeCanReachLooksStraightDown) {
    // A ridge 12750 high behind the target: no pitch at a distance of 4000 clears it, and the
    // camera then looks from straight above the target instead of losing its angle.
    TestTerrain& terrain = MakeTerrain(0);
    // Rows 132 to 160 lie at z 33000 to 40000, over the full width in x. The target at z 32000
    // stays on flat ground.
    for (std::uint32_t i = 0; i <= 256; ++i)
        for (std::uint32_t j = 132; j <= 160; ++j) terrain.Point(i, j).height = 255;
    // z 35464 is where the eye would stand at the 30 degrees asked for: 32000 + 4000 * cos 30.
    ASSERT_GT(GetTerrainHeightAt(32000.0f, 35464.0f), 12000.0f);
    module_->OnLeftPress();
    ZoomTo(1);
    // 20 degrees before the drag; its 160 pixels add 10.
    Place({32000.0f, 1200.0f, 32000.0f, 1.0f}, 4000.0f, 0.0f, 20.0f * kDegree);
    module_->OnRightPress();
    Mouse(640.0f, 360.0f + 160.0f, kMouseRight, 640.0f, 360.0f);  // 30 degrees asked
    module_->OnRightDrag();
    // Checked first because the ridge asks for a rise of more than 11000 over a distance of 4000.
    // No sine is that large, and an arcsine of such a ratio is NaN.
    ASSERT_TRUE(std::isfinite(view_.pitch));
    EXPECT_NEAR(view_.pitch, kHalfTurn / 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(view_.target.y, 1200.0f) << "the target stays on the field";
    // The eye is the whole distance above the target: 1200 + 4000.
    EXPECT_NEAR(view_.eye.y, 5200.0f, 0.5f);
}

TEST_F(BattleCameraTest, TargetAndEyeKeepAboveTheFloorAndHeight1200) {
    // Over ground 2000 high (floor 2100), at level 0 with a low eye: stages 86-89 lift it to
    // 700 over the floor, the others leave it.
    {
        MakeTerrain(40);
        ASSERT_FLOAT_EQ(GetBattleCameraFloor(32000.0f, 32000.0f), 2100.0f);
        // The eye stands 1200 * sin 20 = 410.4 over the target, so at 2100 + 410.4 = 2510.4. From
        // stage 86 to 89 it must reach 2100 + 700 = 2800. Stages 85 and 90 sit just outside the
        // range and test its two ends.
        const struct {
            int stage;
            float eyeY;
        } cases[] = {{kStage, 2510.4f}, {85, 2510.4f}, {86, 2800.0f}, {89, 2800.0f}, {90, 2510.4f}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "stage " << c.stage);
            GetWarMode()->stageIndex = c.stage;
            module_->state = kBattleLevel0;
            Place({32000.0f, 2100.0f, 32000.0f, 1.0f}, 1200.0f, 0.0f, 20.0f * kDegree);
            // Asks for a height of 0, well below the floor, so the target's height in the result
            // comes from the floor rule and not from the request.
            module_->SetTarget(S_VECTOR4{32000.0f, 0.0f, 31000.0f, 1.0f});
            EXPECT_NEAR(view_.eye.y, c.eyeY, 0.1f);
            EXPECT_NEAR(view_.eye.y - view_.target.y, 1200.0f * std::sin(20.0f * kDegree), 0.1f)
                << "both lifted alike";
        }
        // Takes the ground away again, so that the floor is back at 100 for the second half. The
        // heap region stays until TearDown.
        terrain_.reset();
    }
    // Over the bare floor of 100, at every steady level but the high one (which hangs its target
    // 16000 under the eye), whatever the placement asks for.
    for (const int level : {0, 1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        SetUp();
        ZoomTo(level);
        S_VECTOR4 target = view_.target;
        S_VECTOR4 eye = view_.eye;
        // Lowers the eye by as much as the target, so the angle and distance asked for stay those
        // of the level and only the height is wrong.
        eye.y -= target.y + 500.0f;
        target.y = -500.0f;
        module_->ApplyConstraints(target, eye);
        EXPECT_GE(view_.target.y, 1200.0f);
        EXPECT_GE(view_.eye.y, 1200.0f);
        // At the top view only the lower limit of 1200 is checked for the target, not an exact
        // height.
        if (level != 4) {
            EXPECT_FLOAT_EQ(view_.target.y, 1200.0f) << "the target is put on its floor";
        }
    }
}

TEST_F(BattleCameraTest, TheBattleSetsTheTargetExceptAtTheTopView) {
    // A zoom under way does not block the move by itself: between levels 2 and 3 the target is
    // taken, while on the way to or from level 4 it is refused just as at level 4.
    const struct {
        std::int32_t state;
        bool moves;
    } cases[] = {
        {kBattleLevel2, true},
        {kBattleLevel2To3, true},
        {kBattleLevel3To4, false},
        {kBattleLevel4To3, false},
        {kBattleLevel4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        SetUp();
        module_->state = c.state;
        const S_VECTOR4 eye = view_.eye;
        module_->SetTarget(S_VECTOR4{33000.0f, 1200.0f, 30000.0f, 1.0f});
        if (!c.moves) {
            EXPECT_FLOAT_EQ(view_.target.x, 32000.0f);
            EXPECT_FLOAT_EQ(view_.eye.z, eye.z);
            continue;
        }
        EXPECT_FLOAT_EQ(view_.target.x, 33000.0f);
        EXPECT_FLOAT_EQ(view_.target.z, 30000.0f);
        // The eye takes the same shift as the target, 1000 in x and -2000 in z, so distance and
        // angle are kept.
        EXPECT_FLOAT_EQ(view_.eye.x, eye.x + 1000.0f);
        EXPECT_FLOAT_EQ(view_.eye.z, eye.z - 2000.0f);
    }
}

TEST_F(BattleCameraTest, EnteredFromTheMapTheCameraIsLiftedAndSaved) {
    const struct {
        std::int32_t previous;
        bool fromMap;
    } cases[] = {{kViewModuleMap, true}, {kViewModuleDuel, false}, {kViewModuleNone, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "previous kind " << c.previous);
        SetUp();
        // The target lies at height 0, below the 1200 it has to keep, so a lift is visible.
        Place({32000.0f, 0.0f, 32000.0f, 1.0f}, 8000.0f, 0.0f, 30.0f * kDegree);
        // Set to another level first, so that finding level 2 afterwards proves that Attach put it
        // there.
        module_->state = kBattleLevel0;
        GetViewModuleSlot()->previousKind = c.previous;
        module_->Attach(true);
        EXPECT_EQ(module_->state, kBattleLevel2);
        EXPECT_FLOAT_EQ(view_.target.y, c.fromMap ? 1200.0f : 0.0f);
        EXPECT_FLOAT_EQ(module_->savedTarget.y, c.fromMap ? 1200.0f : 0.0f);
        // Coming from elsewhere nothing is saved: the new module's saved camera is still zero.
        EXPECT_FLOAT_EQ(module_->savedEye.z, c.fromMap ? view_.eye.z : 0.0f);
    }
}

// Through the holder on view 0: a scene that takes the camera over and hands it back.
TEST(BattleCameraHolderTest, TheZoomLevelAndCameraComeBackAfterASceneTookTheCamera) {
    // This test works on the shared main view and module slot without a fixture, so it resets them
    // itself here and again at its end.
    ResetScreenSettings();
    ResetMainView();
    RequestViewModule(kViewModuleBattle, true);
    SwitchViewModule();
    auto* battle = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
    ASSERT_NE(battle, nullptr);
    CView& view = GetMainView();
    view.vhgl::CCamera::SetTarget(S_VECTOR4{32000.0f, 1200.0f, 32000.0f, 1.0f});
    // 4000 above and 6928 behind the target, a distance of 8000 at 30 degrees, which together with
    // the field of view of 54 is the camera of level 2.
    view.SetEye(S_VECTOR4{32000.0f, 5200.0f, 38928.0f, 1.0f});
    view.fovDegrees = 54.0f;
    view.UpdateMatrices();
    battle->OnWheel(kWheelOut);
    for (int frame = 0; frame < 10; ++frame) StepViewModule();
    ASSERT_EQ(battle->state, kBattleLevel3);
    // Kept as a copy, since the scene module may move the view itself.
    const S_VECTOR4 eye = view.eye;

    EnterSceneViewModule(kViewModuleDuel);
    LeaveSceneViewModule();
    // Fetched again after the change of modules; the earlier pointer may belong to an object that
    // is gone.
    battle = dynamic_cast<CViewModuleBattle*>(GetCurrentViewModule());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->state, kBattleLevel3);
    EXPECT_TRUE(battle->IsHighView());
    EXPECT_FLOAT_EQ(view.eye.x, eye.x);
    EXPECT_FLOAT_EQ(view.eye.y, eye.y);
    EXPECT_FLOAT_EQ(view.fovDegrees, 52.0f);

    ReleaseViewModuleSlot();
    ResetMainView();
}

// Through the frame's input: the base dispatch hands a press and a drag to the module.
class BattleCameraInputTest : public ToolkitHarness {};

TEST_F(BattleCameraInputTest, HoldingCtrlKeepsTheLeftDragFromMovingTheField) {
    const S_VECTOR4 pressed{30000.0f, 1200.0f, 30000.0f, 1.0f};
    const S_VECTOR4 elsewhere{34000.0f, 1200.0f, 34000.0f, 1.0f};
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "Ctrl held" : "no Ctrl");
        const CView::SParams params{54.0f, 64.0f, 240000.0f, 0.0f, 0.0f, 1280.0f, 720.0f};
        CView view;
        CView backup;
        view.Setup(&params);
        // The same camera as the other fixture's placement, 8000 away at 30 degrees, with the
        // offsets already worked out.
        const auto place = [&view](const S_VECTOR4& target) {
            view.vhgl::CCamera::SetTarget(target);
            view.SetEye(S_VECTOR4{target.x, target.y + 4000.0f, target.z + 6928.2f, 1.0f});
            view.UpdateMatrices();
        };
        CViewModuleBattle module;
        module.view = &view;
        module.backup = &backup;
        place(pressed);
        // Key changes for a pass, as a key and whether it goes down. Both lists stay empty in the
        // pass without Ctrl.
        std::vector<std::pair<std::uint8_t, bool>> down;
        std::vector<std::pair<std::uint8_t, bool>> up;
        if (ctrl) {
            down.emplace_back(platform::kKeyLeftControl, true);
            up.emplace_back(platform::kKeyLeftControl, false);
        }
        UpdateInput(ScriptPass{640, 360, kMouseLeft, down});
        module.HandleInput();
        // Holds with Ctrl down too: the key does not keep the press from saving the camera, only
        // the drag from using it.
        ASSERT_FLOAT_EQ(module.savedTarget.x, pressed.x) << "the press saved the camera";
        place(elsewhere);
        // The button is still held and the mouse has moved by 100 and 50 pixels, so this pass is a
        // drag. Ctrl is not listed again, because it stays down until its release is reported.
        UpdateInput(ScriptPass{740, 410, kMouseLeft});
        module.HandleInput();
        if (ctrl) {
            EXPECT_FLOAT_EQ(view.target.x, elsewhere.x);
        } else {
            EXPECT_NE(view.target.x, elsewhere.x);
        }
        // Lets go of the button and of Ctrl. The input state outlives the loop's local module, so
        // a held button would keep the next round from seeing a new press.
        UpdateInput(ScriptPass{740, 410, 0, up});
        module.HandleInput();
    }
}

}  // namespace
}  // namespace zorel::test
