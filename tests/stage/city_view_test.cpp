// The city view over a city object whose street lanes the test lays out: the walker limits by
// prosperity, short lanes, the walkers' kinds and paces by region, the walk to the lane's end,
// the release two frames after the view leaves the city, the sound's stop while suppressed and
// the walkers that one seed gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/shared_services.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"
#include "data/game.h"
#include "engine/system/matrix.h"
#include "march/target_func.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "stage/scenery/city_view.h"
#include "tests/stage/stage_fixture.h"

namespace zorel::test {
namespace {

constexpr int kCityViewCity = 7;
// The city object's place on the map; the lanes start here.
constexpr float kCityViewX = 5000.0f;
constexpr float kCityViewY = 40.0f;
constexpr float kCityViewZ = 8000.0f;
// Long enough that no walker reaches the end in the frames a test runs.
constexpr float kCityViewLongLane = 50000.0f;

vhgl::S_MATRIX CityViewAt(float x, float y, float z) {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// City 7 at a prosperity and region, its place bound to its city object, and the unit-figure
// manager with its pool.
class CityViewTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ResetGameData();
        ASSERT_TRUE(figures::CreateUnitModelManager(GetGameHeap()));
        ASSERT_TRUE(figures::GetUnitModelManager()->InitFigurePool(GetGameHeap()));
        record().hanei = 3;
        record().region = 0;
        GetPlaceFunc(kCityViewCity)->mapObjectIndex = kCityViewCity;
        city().kind = kCityViewCity;
        view().Reset();
        view().walkersEnabled = 1;
        SetRandomSeed(12345);
    }
    void TearDown() override {
        GetPlaceFunc(kCityViewCity)->mapObjectIndex = -1;
        StageAmbientSeHandle() = 0;
        if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->ReleaseFigurePool();
        figures::DestroyUnitModelManager();
        ResetGameData();
        StageFixture::TearDown();
    }
    static CCityView& view() { return GetStage().cityView; }
    static CCityObject& city() { return GetStage().cityObjects.pool[kCityViewCity]; }
    static CCity& record() { return GetGameData().cities[kCityViewCity]; }
    static figures::CUnitModelManager& manager() { return *figures::GetUnitModelManager(); }
    // The townsfolk kind a walker's figure was made for, by its model (67 + kind, the horse 40
    // for kind 21).
    static int KindOf(CUnitDataBase& figure) {
        const int model = figure.GetStatusComponent()->modelId;
        return model == 40 ? 21 : model - 67;
    }

    // Lane j from the city's place along x by `length` (negative: towards -x), a row apart.
    static void SetLane(int j, float length) {
        const float z = kCityViewZ + 10.0f * static_cast<float>(j);
        city().matrices[static_cast<std::size_t>(69 + 2 * j)] = CityViewAt(kCityViewX, kCityViewY, z);
        city().matrices[static_cast<std::size_t>(70 + 2 * j)] = CityViewAt(kCityViewX + length, kCityViewY, z);
    }
    static void SetAllLanes(float length) {
        for (int j = 0; j < CCityView::kLanes; ++j) SetLane(j, length);
    }
    // Spawn passes one after the other, a frame of walking each.
    static void SpawnPasses(int passes) {
        for (int i = 0; i < passes; ++i) {
            view().spawnPhase = 0;
            view().StepWalkers();
        }
    }
    static int Walkers() {
        int n = 0;
        for (int count : view().laneCounts) n += count;
        return n;
    }
};

TEST_F(CityViewTest, EachLaneFillsToTheLimitOfTheCitysProsperity) {
    struct Case {
        int level;
        int perLane;
    };
    const Case cases[] = {{0, 1}, {1, 8}, {2, 14}, {3, 20}, {4, 0}, {0xFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "prosperity " << c.level);
        view().Reset();
        view().walkersEnabled = 1;
        record().hanei = static_cast<std::uint8_t>(c.level);
        SetAllLanes(kCityViewLongLane);
        view().SetCity(kCityViewCity);
        ASSERT_EQ(view().cityObject, &city());
        SpawnPasses(25);
        for (int j = 0; j < CCityView::kLanes; ++j) EXPECT_EQ(view().laneCounts[static_cast<std::size_t>(j)], c.perLane) << "lane " << j;
        EXPECT_EQ(manager().FigureCount(), c.perLane * CCityView::kLanes);
        view().Release();
        EXPECT_EQ(manager().FigureCount(), 0);
    }
}

// The spawn phase steps 2 a frame round 60: walkers come on the city's first frame and then every
// thirtieth frame after it.
TEST_F(CityViewTest, WalkersComeOnceEveryThirtyFrames) {
    SetAllLanes(kCityViewLongLane);
    view().SetCity(kCityViewCity);
    std::vector<int> spawns;
    int before = Walkers();
    for (int frame = 1; frame <= 61; ++frame) {
        view().Update();
        if (Walkers() > before) spawns.push_back(frame);
        before = Walkers();
    }
    EXPECT_EQ(spawns, (std::vector<int>{1, 31, 61}));
    view().Release();
}

// A lane shorter than 100 units gets no walker and, for the rest of that pass, neither do the
// lanes after it; a lane of 100 keeps the whole limit.
TEST_F(CityViewTest, ALaneShorterThanAHundredGetsNoWalkers) {
    struct Case {
        const char* what;
        float first;
        int firstCount;
        int secondCount;
    };
    const Case cases[] = {{"a lane of 99", 99.0f, 0, 0},
                          {"a lane of 100", 100.0f, 1, 8},
                          {"a lane towards -x of 99", -99.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view().Reset();
        view().walkersEnabled = 1;
        record().hanei = 1;
        for (int j = 0; j < CCityView::kLanes; ++j) {
            city().matrices[static_cast<std::size_t>(69 + 2 * j)] = vhgl::MatrixIdentity();
            city().matrices[static_cast<std::size_t>(70 + 2 * j)] = vhgl::MatrixIdentity();
        }
        SetLane(0, c.first);
        SetLane(1, kCityViewLongLane);
        view().SetCity(kCityViewCity);
        SpawnPasses(1);
        EXPECT_EQ(view().laneCounts[0], c.firstCount);
        SpawnPasses(7);
        EXPECT_EQ(view().laneCounts[1], c.secondCount) << "the lane after it";
        EXPECT_EQ(view().laneCounts[2], 0) << "a lane without waypoints";
        view().Release();
    }
}

// The kinds of a region's column, each at its pace, on the lane and facing along it; one seed
// gives the same walkers again.
TEST_F(CityViewTest, WalkersTakeTheirRegionsKindsAndPaceAndOneSeedGivesTheSameWalkers) {
    struct Case {
        int region;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20, 21}},
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 21}},
        {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 19, 20, 21}},
        {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 19, 20, 21}},
    };
    const auto paceOf = [](int kind) { return kind == 10 || kind == 19 ? 0.05f : kind == 21 ? 0.5f : 0.15f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region);
        record().region = static_cast<std::uint8_t>(c.region);
        std::vector<std::vector<CCityView::SWalker>> runs;
        for (int run = 0; run < 2; ++run) {
            view().Release();
            view().Reset();
            view().walkersEnabled = 1;
            for (int j = 0; j < CCityView::kLanes; ++j) SetLane(j, j % 2 == 0 ? 30000.0f : -30000.0f);
            SetRandomSeed(777);
            view().SetCity(kCityViewCity);
            SpawnPasses(10);
            std::vector<CCityView::SWalker> seen;
            for (int j = 0; j < CCityView::kLanes; ++j) {
                const float sign = j % 2 == 0 ? 1.0f : -1.0f;
                for (const CCityView::SWalker& w : view().walkers[static_cast<std::size_t>(j)]) {
                    if (w.figure < 0) continue;
                    seen.push_back(w);
                    CUnitDataBase* figure = manager().GetFigure(w.figure);
                    ASSERT_NE(figure, nullptr);
                    EXPECT_EQ(figure->GetStatusComponent()->figureKind, 10);
                    const int kind = KindOf(*figure);
                    EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), kind), c.kinds.end()) << kind;
                    EXPECT_FLOAT_EQ(w.step, paceOf(kind)) << "kind " << kind;
                    EXPECT_EQ(w.target, 70 + 2 * j);
                    EXPECT_FLOAT_EQ(w.yaw, sign * 1.5707963f) << "facing along the lane";
                    EXPECT_FLOAT_EQ(w.y, kCityViewY);
                    EXPECT_FLOAT_EQ(w.z, kCityViewZ + 10.0f * static_cast<float>(j));
                    EXPECT_GE(sign * (w.x - kCityViewX), 0.0f);
                    EXPECT_LE(sign * (w.x - kCityViewX), 30000.0f);
                    EXPECT_FLOAT_EQ(figure->GetPositionComponent()->position.x, w.x) << "the figure stands where the walker is";
                    EXPECT_FLOAT_EQ(figure->GetPositionComponent()->GetAngles()->y, w.yaw);
                }
            }
            runs.push_back(seen);
        }
        ASSERT_EQ(runs[0].size(), 10u * CCityView::kLanes);
        ASSERT_EQ(runs[0].size(), runs[1].size());
        for (std::size_t i = 0; i < runs[0].size(); ++i) {
            EXPECT_EQ(runs[0][i].x, runs[1][i].x);
            EXPECT_EQ(runs[0][i].step, runs[1][i].step);
        }
    }
}

// Without the fill flag (after a reset, before any city is chosen) a lane gains a walker on a
// spawn frame only when the draw below 100 is under 50.
TEST_F(CityViewTest, WithoutTheFillFlagALaneGainsAWalkerOnlyForADrawUnderFifty) {
    SetAllLanes(kCityViewLongLane);
    view().cityIndex = kCityViewCity;
    view().cityObject = &city();
    ASSERT_EQ(view().fillFlag, 0);
    const std::uint32_t seed = 4242;
    SetRandomSeed(seed);
    // The draws the pass makes: one for each lane, and for a lane that spawns two more (its
    // offset on the lane and its kind).
    std::vector<bool> spawns;
    for (int j = 0; j < CCityView::kLanes; ++j) {
        const bool spawn = NextRandom(100) < 50;
        spawns.push_back(spawn);
        if (spawn) {
            (void)NextRandom(static_cast<int>(kCityViewLongLane));
            (void)NextRandom(18);
        }
    }
    SetRandomSeed(seed);
    SpawnPasses(1);
    for (int j = 0; j < CCityView::kLanes; ++j) EXPECT_EQ(view().laneCounts[static_cast<std::size_t>(j)], spawns[static_cast<std::size_t>(j)] ? 1 : 0) << "lane " << j;
    EXPECT_EQ(view().fillFlag, 1) << "every lane draws no more after the first pass";
}

// A walker a step or less from its lane's end is released in that frame and its slot is free;
// one further away walks a step towards it, its figure with it.
TEST_F(CityViewTest, AWalkerReachingItsTargetIsReleasedInTheSameFrame) {
    struct Case {
        const char* what;
        float distance;
        bool released;
    };
    const Case cases[] = {{"under a step", 0.1f, true}, {"a step", 0.15f, true}, {"beyond a step", 0.2f, false}};
    SetLane(3, 1000.0f);
    view().SetCity(kCityViewCity);
    const float tx = kCityViewX + 1000.0f;
    const float tz = kCityViewZ + 30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view().spawnPhase = 2;  // no spawn this frame
        const float x = tx - c.distance;
        const int id = figures::CreateTownsfolkFigure(vhgl::S_VECTOR4{x, kCityViewY, tz, 1.0f}, 0, 1.5707963f);
        ASSERT_GE(id, 0);
        CCityView::SWalker& slot = view().walkers[3][5];
        slot = CCityView::SWalker{id, 70 + 2 * 3, 0.15f, x, kCityViewY, tz, 0.0f, 1.5707963f};
        view().laneCounts[3] = 1;
        view().StepWalkers();
        EXPECT_EQ(view().spawnPhase, 4);
        if (c.released) {
            EXPECT_EQ(manager().GetFigure(id), nullptr);
            EXPECT_EQ(slot.figure, -1);
            EXPECT_EQ(slot.target, -1);
            EXPECT_FLOAT_EQ(slot.step, 0.1f);
            EXPECT_EQ(view().laneCounts[3], 0);
        } else {
            CUnitDataBase* figure = manager().GetFigure(id);
            ASSERT_NE(figure, nullptr);
            EXPECT_NEAR(slot.x, tx - 0.05f, 1e-3f);
            EXPECT_FLOAT_EQ(slot.z, tz);
            EXPECT_FLOAT_EQ(figure->GetPositionComponent()->position.x, slot.x);
            EXPECT_EQ(view().laneCounts[3], 1);
            manager().DestroyFigureAt(id);
            slot = CCityView::SWalker{};
        }
    }
}

// Leaving the city: the sound stops at once, the countdown of 2 reaches 0 in the next frame and
// the frame after releases every walker, in the deferred mode only marking the figures.
TEST_F(CityViewTest, LeavingTheCityReleasesEveryWalkerTwoFramesLater) {
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred" : "at once");
        view().Release();
        view().Reset();
        view().walkersEnabled = 1;
        manager().SetDefer(deferred);
        SetAllLanes(kCityViewLongLane);
        view().SetCity(kCityViewCity);
        view().Update();
        ASSERT_EQ(Walkers(), CCityView::kLanes);
        std::vector<int> ids;
        for (const auto& lane : view().walkers) {
            for (const CCityView::SWalker& w : lane) {
                if (w.figure >= 0) ids.push_back(w.figure);
            }
        }
        StageAmbientSeHandle() = 9;
        view().lastSoundKind = 3;
        view().SetCity(CCityView::kNoCity);
        EXPECT_EQ(StageAmbientSeHandle(), 0u) << "the sound stopped";
        EXPECT_EQ(view().lastSoundKind, -1);
        EXPECT_EQ(view().releaseCountdown, 2);
        view().Update();
        EXPECT_EQ(view().releaseCountdown, 0);
        EXPECT_EQ(Walkers(), CCityView::kLanes) << "the walkers still there";
        view().Update();
        EXPECT_EQ(view().releaseCountdown, -1);
        EXPECT_EQ(Walkers(), 0);
        for (const auto& lane : view().walkers) {
            for (const CCityView::SWalker& w : lane) EXPECT_EQ(w.figure, -1);
        }
        for (int id : ids) {
            const CUnitDataBase* figure = manager().GetFigure(id);
            if (deferred) {
                ASSERT_NE(figure, nullptr);
                EXPECT_NE(figure->deletionMark, 0);
            } else {
                EXPECT_EQ(figure, nullptr);
            }
        }
        manager().SetDefer(false);
        // The next frame's sweep frees the marked figures.
        manager().SweepMarkedFigures();
        EXPECT_EQ(manager().FigureCount(), 0);
        // With no city no walker comes back.
        view().Update();
        EXPECT_EQ(Walkers(), 0);
    }
}

// Without walkers enabled (graphics quality 2) nothing spawns; a city index of 60 or more, or a
// place without a city object, walks nothing.
TEST_F(CityViewTest, NoWalkersWhenDisabledOrWithoutACityObject) {
    SetAllLanes(kCityViewLongLane);
    view().walkersEnabled = 0;
    view().SetCity(kCityViewCity);
    view().Update();
    EXPECT_EQ(Walkers(), 0);

    view().walkersEnabled = 1;
    GetPlaceFunc(kCityViewCity)->mapObjectIndex = -1;
    view().SetCity(kCityViewCity);
    EXPECT_EQ(view().cityObject, nullptr);
    view().Update();
    EXPECT_EQ(Walkers(), 0);
    EXPECT_EQ(manager().FigureCount(), 0);
}

// While suppressed the sound stops when the view has a city object and nothing starts; without
// a city object the sound is not the view's and is left alone.
TEST_F(CityViewTest, TheSuppressedByteStopsTheSoundAndStartsNothing) {
    struct Case {
        const char* what;
        bool withObject;
        std::uint32_t handleAfter;
    };
    const Case cases[] = {{"with the city object", true, 0u}, {"without one", false, 9u}};
    record().hanei = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view().Reset();
        view().cityIndex = kCityViewCity;
        view().cityObject = c.withObject ? &city() : nullptr;
        view().suppressed = 1;
        StageAmbientSeHandle() = 9;
        StartSoundLog();
        view().UpdateSound();
        EXPECT_EQ(StageAmbientSeHandle(), c.handleAfter);
        EXPECT_TRUE(TakeSoundLog().empty()) << "nothing started";
        EXPECT_EQ(view().lastSoundKind, -1);
        StopSoundLog();
        StopCityViewSound();
        EXPECT_EQ(StageAmbientSeHandle(), c.handleAfter) << "the stop asks for the city object too";
    }
    // Once no longer suppressed the city's sound is asked for.
    view().cityObject = &city();
    view().suppressed = 0;
    StartSoundLog();
    UpdateCityViewSound();
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 142"}));
    EXPECT_EQ(view().lastSoundKind, 2);
    StopSoundLog();
}

}  // namespace
}  // namespace zorel::test
