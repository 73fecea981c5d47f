// The map screen's plates over a headless map, for the benchmarks: 1000 armies of 20 forces spread
// over the screen (as many with figures as the figure manager's 700 formations allow), every
// city, town and gate place standing in view, under a flat view of one pixel to 32 world units
// at 1280 x 720. The rig sets the records, the march, the figures, the stage objects and the
// view up, and its destructor undoes them.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "engine/system/allocator.h"
#include "march/army_launch.h"
#include "march/army_tree.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/map_army_index.h"
#include "march/march_save.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/support/march_armies.h"
#include "tests/support/map_screen_reset.h"

namespace map_plates_rig {

// Builds a crowded map in the game's process-wide records and managers, which the benchmarks then
// reach through the usual getters. One scale ties it together: armies and stage objects are laid
// out in pixels and turned into grid or world positions with kMpWorldPerPixel, and the view's
// matrices turn those back into pixels. Since the state is shared, only one rig may be alive at a
// time.
constexpr double kMpFrameMs = 33.0;
constexpr double kMpMapBudgetMs = 2.0;
constexpr int kMpFrames = 300;
constexpr int kMpForces = 20;
constexpr int kMpArmies = 1000;
constexpr float kMpWorldPerPixel = 32.0f;
constexpr float kMpWidth = 1280.0f;
constexpr float kMpHeight = 720.0f;

using MpClock = std::chrono::steady_clock;

// Pixel 100 is 3200 world units before the division by kGridUnit. The cast drops the fraction, so
// an army can stand slightly short of its pixel.
inline std::int32_t MpGrid(float pixel) { return static_cast<std::int32_t>(pixel * kMpWorldPerPixel / kGridUnit); }

// The map's records, march, figures, stage objects and view; undone by the destructor.
class MpRig {
public:
    MpRig() {
        ResetGunzeiManager();
        GetGameData().Clear();
        zorel::test::ClearMarchRecords();
        (void)marchHeap_.InitHeap(marchBlock_.data(), static_cast<std::uint32_t>(marchBlock_.size()), 4, 4, 16);
        (void)GetGunzeiMapIndex().Init(&marchHeap_);
        (void)GetGunzeiTreeManager().Init(&marchHeap_);
        RebuildMarchState();
        (void)figureHeap_.InitHeap(figureBlock_.data(), static_cast<std::uint32_t>(figureBlock_.size()), 4, 4, 16);
        (void)GetGunzeiManager().Init(&figureHeap_);
        CGame& game = GetGameData();
        for (int f = 0; f < kMpForces; ++f) {
            const auto id = static_cast<std::uint8_t>(f);
            game.forces[id].id = id;
            game.forces[id].rulerId = static_cast<std::uint16_t>(1200 + f);
            game.forces[id].colorId = id;
            game.gundans[id].id = id;
            game.gundans[id].forceId = id;
            game.cities[id].id = id;
            game.cities[id].gundanId = id;
        }
        game.heikas[0].id = 0;
        game.heikas[0].codeC = 100;
        for (std::uint16_t t = 0; t < CTown::kCount; ++t) {
            game.towns[t].id = t;
            game.towns[t].townCode = 1;
        }
        // Armies in clusters of four of one force, the clusters on a grid over the screen.
        for (int a = 0; a < kMpArmies; ++a) {
            const auto army = static_cast<std::uint16_t>(a);
            const auto force = static_cast<std::uint8_t>((a / 4) % kMpForces);
            CGunzei& record = zorel::test::FormMarchArmy(army, army, army, force);
            // City f was given to force f above, so the force number also serves as the city's id.
            game.bushous[army].cityId = force;
            game.butais[army].cityId = force;
            const int cluster = a / 4;
            // 250 clusters, 25 to a row, end at pixel (1210, 648), inside the screen. Army 407 is
            // the last of cluster 101: force 1, column 1, row 4, so x = 40 + 48 + 18 = 106 and y =
            // 60 + 256 + 12 = 328.
            const float x = 40.0f + static_cast<float>(cluster % 25) * 48.0f + static_cast<float>(a % 4) * 6.0f;
            const float y = 60.0f + static_cast<float>(cluster / 25) * 64.0f + static_cast<float>(a % 4) * 4.0f;
            CGunzeiFunc* launched = LaunchGunzei(&record, MpGrid(x), MpGrid(y));
            if (launched == nullptr) continue;
            // Formations run out before the armies do; an army that gets none stays launched with
            // a null figure.
            launched->figure = GetGunzeiManager().AcquireFormation(launched);
            if (launched->figure != nullptr) PlaceFormationAtArmy(launched->figure, launched);
        }
        // Every city, town and gate place on the screen.
        CStage& stage = GetStage();
        for (std::uint32_t i = 0; i < 60; ++i) Place(stage.cityObjects.City(i), i, 100.0f + 18.0f * i, 400.0f);
        for (std::uint32_t i = 0; i < 320; ++i) {
            Place(stage.buildingObjects.Building(i), 60 + i, 20.0f + 4.0f * i, 200.0f + (i % 7) * 60.0f);
        }
        CView& view = GetMainView();
        const float s = 1.0f / kMpWorldPerPixel;
        // Vectors are rows, with the translation in the last row. The ground point (3200, 0,
        // 12800) gives pixel (100, 400), and every 32 units of height lift it one pixel. The last
        // component stays 1, so distance shrinks nothing.
        view.worldToPixel = {{{s, 0.0f, 0.0f, 0.0f}, {0.0f, -s, 0.0f, 0.0f}, {0.0f, s, 1.0f / 64000.0f, 0.0f}, {0.0f, 0.0f, 0.2f, 1.0f}}};
        const float ax = 2.0f * s / kMpWidth;
        const float ay = 2.0f * s / kMpHeight;
        // The same mapping in clip space: x from 0 to 40960 runs from -1 to 1, z from 0 to 23040
        // from 1 down to -1. The two matrices must be changed together.
        view.viewProjection = {{{ax, 0.0f, 0.0f, 0.0f}, {0.0f, ay, 0.0f, 0.0f}, {0.0f, -ay, 1.0f / 64000.0f, 0.0f}, {-1.0f, 1.0f, 0.2f, 1.0f}}};
        view.target = {kMpWidth / 2.0f * kMpWorldPerPixel, 0.0f, kMpHeight / 2.0f * kMpWorldPerPixel, 1.0f};
        view.eye = {view.target.x, 8000.0f, view.target.z + 4000.0f, 1.0f};
        ResetBalloonManager();
        ResetMapScreen();
        GetStrategyWinMgr().m_OnMapInfoShown = true;
    }
    ~MpRig() {
        ResetMapScreen();
        ResetBalloonManager();
        // Only the flags and the place are put back; the bounds and matrices keep the rig's values
        // until something else writes them.
        for (CArtificialObject* object : objects_) {
            object->flags = 0;
            object->placeIndex = CArtificialObject::kNoPlace;
        }
        ResetMainView();
        ResetGunzeiManager();
        RebuildMarchState();
        // Both managers were given marchHeap_ at Init, so they are released before it is detached.
        GetGunzeiTreeManager().Release();
        GetGunzeiMapIndex().Release();
        zorel::test::ClearMarchRecords();
        GetGameData().Clear();
        marchHeap_.DetachHeap();
        figureHeap_.DetachHeap();
    }
    // A copy's destructor would tear down the shared state while the other rig still used it.
    MpRig(const MpRig&) = delete;
    MpRig& operator=(const MpRig&) = delete;

private:
    void Place(CArtificialObject& object, std::uint32_t place, float x, float y) {
        object.flags = CArtificialObject::kInUse | CArtificialObject::kVisible;
        object.placeIndex = static_cast<std::uint16_t>(place);
        object.boundsMin = {-200.0f, 0.0f, -200.0f, 1.0f};
        object.boundsMax = {200.0f, 400.0f, 200.0f, 1.0f};
        const vhgl::S_MATRIX m{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                                {x * kMpWorldPerPixel, 0.0f, y * kMpWorldPerPixel, 1.0f}}};
        // The cast is unchecked: a place below 60 must come with a real CCityObject, as the
        // constructor's city loop passes.
        if (place < 60) {
            static_cast<CCityObject&>(object).matrices[0] = m;
        } else {
            object.SetMatrix(m, 0);
        }
        objects_.push_back(&object);
    }

    // Members are destroyed in reverse order, so each block outlives the allocator set up on it.
    // Keep each block declared before its heap.
    std::vector<std::uint8_t> marchBlock_ = std::vector<std::uint8_t>(std::size_t{8} << 20);
    vhgl::CMemoryAllocator marchHeap_;
    std::vector<std::uint8_t> figureBlock_ = std::vector<std::uint8_t>(std::size_t{24} << 20);
    vhgl::CMemoryAllocator figureHeap_;
    std::vector<CArtificialObject*> objects_;
};

}  // namespace map_plates_rig
