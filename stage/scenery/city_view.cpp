// The city view's walkers along the street lanes of the city's model and its ambient sound.
#include "stage/scenery/city_view.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/shared_services.h"
#include "battle/figures/unit_model_manager.h"
#include "data/city.h"
#include "data/game.h"
#include "engine/system/math_types.h"
#include "march/target_func.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "stage/stage_objects.h"

namespace {

// Lengths and move components this close to zero count as zero.
constexpr float kCityViewTolerance = 0.000011920929f;
// Figure ids the walkers may hold.
constexpr int kCityViewLastFigure = 15660;
// A lane shorter than this many units gets a share of the walker limit (none below it).
constexpr float kCityViewShortLane = 100.0f;
// Counted in phase units: the phase moves on by 2 a step, so walkers are added on one step in 30.
constexpr int kCityViewSpawnCycle = 60;

// A walker's figure goes from the unit figures (while their update runs it is only marked).
void ReleaseWalkerFigure(int figure) {
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->DestroyFigureAt(figure);
}

// Each kind's region columns (1, 2, 3) and its speed class.
struct SCityViewKind {
    // Indexed from 0 with the result of CityViewColumn.
    bool column[3];
    int speedClass;
};
// Kind 13 has no column set, so it is never picked for a city. Kinds 14 to 16 appear only in
// regions 4 and 5, and kinds 17 and 18 only in regions other than 1, 4 and 5.
constexpr SCityViewKind kCityViewKinds[CCityView::kKinds] = {
    {{true, true, true}, 1},    {{true, true, true}, 1},   {{true, true, true}, 1},    {{true, true, true}, 1},
    {{true, true, true}, 1},    {{true, true, true}, 1},   {{true, true, true}, 1},    {{true, true, true}, 1},
    {{true, true, true}, 1},    {{true, true, true}, 1},   {{true, true, true}, 0},    {{true, true, true}, 1},
    {{true, true, true}, 1},    {{false, false, false}, 0}, {{false, true, false}, 1}, {{false, true, false}, 1},
    {{false, true, false}, 1},  {{true, false, false}, 1}, {{true, false, false}, 1},  {{true, true, true}, 0},
    {{true, true, true}, 1},    {{true, true, true}, 2},
};
// Distance walked per step, by speed class. At 0.15, a lane of 300 units takes about 2000 steps.
constexpr float kCityViewSteps[3] = {0.05f, 0.15f, 0.5f};

bool CityViewNearZero(float v) { return std::fabs(v) <= kCityViewTolerance; }
// Doubles as the test for a slot in use: -1, or any other id out of range, marks it free.
bool CityViewIsFigure(int id) { return id >= 0 && id <= kCityViewLastFigure; }

// The region column of the kind table: region 1 the third, regions 4 and 5 the second, any
// other the first.
int CityViewColumn(int region) {
    if (region == 1) return 2;
    if (region == 4 || region == 5) return 1;
    return 0;
}

struct SCityViewPoint {
    float x, y, z;
};

SCityViewPoint WaypointOf(const CCityObject& city, int waypoint) {
    // The position is the translation in the matrix's fourth row.
    const vhgl::S_MATRIX& m = city.GetMatrix(waypoint);
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// The step of `length` from a point along (dx, dz), a horizontal distance d away: the direction
// scaled to the length, with the fallbacks that keep a walker from standing still when the
// direction is lost in rounding. `w` counts the steps taken without a direction.
void CityViewMove(float dx, float dz, float d, float length, float* w, float* mx, float* mz) {
    // Without a usable distance the whole length goes along x. A length of 0 gives no move at all,
    // which is how a walker can start exactly at its lane's beginning.
    if (CityViewNearZero(d) || CityViewNearZero(length)) {
        *mx = length;
        *mz = 0.0f;
        *w += 1.0f;
        return;
    }
    *mx = dx / d * length;
    *mz = dz / d * length;
    // The usual way out: for dx 3, dz 4, d 5 and a length of 0.5, the move is (0.3, 0.4). Past
    // this point both parts were lost, so the full length goes along one axis, with the sign of
    // that axis's difference.
    if (!CityViewNearZero(*mx) || !CityViewNearZero(*mz)) return;
    if (!CityViewNearZero(dx) && std::trunc(dx) * dx > std::trunc(dz) * dz) {
        *mx = std::copysign(length, dx);
        *mz = 0.0f;
    } else if (!CityViewNearZero(dz)) {
        *mx = 0.0f;
        *mz = std::copysign(length, dz);
    }
}

const CCity* CityViewRecord(int index) {
    // kNoCity, which SetCity stores when no city is chosen, gives null here as well.
    if (index < 0 || index >= CCityView::kNoCity) return nullptr;
    return &GetGameData().cities[static_cast<std::size_t>(index)];
}

}  // namespace

// The limit holds for each lane, not for the city as a whole: level 2 allows 14 walkers in every
// lane. An unknown level gives 0, which keeps the lanes from filling.
int CCityView::WalkerLimit(int level) {
    switch (level) {
        case 0: return 1;
        case 1: return 8;
        case 2: return 14;
        case 3: return 20;
        default: return 0;
    }
}

bool CCityView::IsKindOfRegion(int kind, int region) {
    if (kind < 0 || kind >= kKinds) return false;
    return kCityViewKinds[kind].column[CityViewColumn(region)];
}

float CCityView::KindStep(int kind) {
    // An unknown kind walks at the middle speed, 0.15.
    if (kind < 0 || kind >= kKinds) return kCityViewSteps[1];
    return kCityViewSteps[kCityViewKinds[kind].speedClass];
}

int CCityView::AmbientKind(int level) { return level >= 0 && level <= 3 ? level : -1; }

void CCityView::Reset() {
    NoteStageStep("CCityView::Setup");
    setUp_ = true;
    ClearState();
}

// Only forgets the figure ids and releases no figure, which is why Release runs ReleaseAllWalkers
// first.
void CCityView::ClearState() {
    cityIndex = -1;
    cityObject = nullptr;
    releaseCountdown = -1;
    spawnPhase = 0;
    suppressed = 0;
    fillFlag = 0;
    walkersEnabled = 0;
    lastSoundKind = -1;
    laneCounts.fill(0);
    for (auto& lane : walkers) lane.fill(SWalker{});
}

void CCityView::Release() {
    if (!setUp_) return;
    NoteStageStep("CCityView::Release");
    ReleaseAllWalkers();
    ClearState();
    setUp_ = false;
}

void CCityView::SetCity(unsigned index) {
    // Capped before the conversion, so a huge unsigned index cannot turn negative.
    cityIndex = static_cast<int>(std::min<unsigned>(index, kNoCity));
    if (index >= kNoCity) {
        if (cityObject != nullptr) StopStageAmbientSe();
        // The walkers are not released here but by Update: the first call brings 2 down to 0, and
        // the second releases them.
        releaseCountdown = 2;
        lastSoundKind = -1;
        return;
    }
    const CPlaceFunc* place = GetPlaceFunc(index);
    // Stays null when the place is missing, inactive, not a city or without a map object. Moving,
    // spawning and the sound then have nothing to work on.
    cityObject = nullptr;
    if (place != nullptr && place->IsActive() && place->GetIndex() < kNoCity && place->mapObjectIndex >= 0) {
        cityObject = GetCityObject(static_cast<std::uint32_t>(place->mapObjectIndex));
    }
    fillFlag = 1;
    // Phase 0 makes the next step add walkers at once instead of waiting out the cycle.
    spawnPhase = 0;
    UpdateSound();
}

void CCityView::UpdateSound() {
    if (suppressed != 0) {
        if (cityObject != nullptr) StopStageAmbientSe();
        return;
    }
    const CCity* city = CityViewRecord(cityIndex);
    if (city == nullptr || cityObject == nullptr) return;
    const int kind = AmbientKind(city->hanei);
    // The same sound is not started over while it plays. The second test lets it start again once
    // it has stopped, for example after a suppression.
    if (kind == lastSoundKind && IsStageAmbientSePlaying()) return;
    lastSoundKind = kind;
    (void)PlayCityAmbientSe(kind);
}

void CCityView::Update() {
    if (releaseCountdown != -1) {
        if (releaseCountdown == 0) {
            releaseCountdown = -1;
            // Returns before StepWalkers, so no new walkers appear in the update that clears them.
            ReleaseAllWalkers();
            return;
        }
        if (releaseCountdown > 0) releaseCountdown = std::max(releaseCountdown - 2, 0);
    }
    if (walkersEnabled != 0) StepWalkers();
}

void CCityView::ReleaseAllWalkers() {
    for (std::size_t j = 0; j < walkers.size(); ++j) {
        laneCounts[j] = 0;
        for (SWalker& walker : walkers[j]) {
            if (!CityViewIsFigure(walker.figure)) continue;
            ReleaseWalkerFigure(walker.figure);
            // The id alone frees the slot; SpawnWalkers overwrites the other fields when it uses
            // the slot again.
            walker.figure = -1;
        }
    }
}

void CCityView::StepWalkers() {
    if (!HasCity()) return;
    // Moving comes first, so slots freed by arrivals can be filled in the same step, and a new
    // walker first moves in the next one.
    MoveWalkers();
    if (spawnPhase == 0) SpawnWalkers();
    spawnPhase = (spawnPhase + 2) % kCityViewSpawnCycle;
}

void CCityView::MoveWalkers() {
    if (cityObject == nullptr) return;
    for (std::size_t j = 0; j < walkers.size(); ++j) {
        for (SWalker& walker : walkers[j]) {
            if (!CityViewIsFigure(walker.figure)) continue;
            const SCityViewPoint target = WaypointOf(*cityObject, walker.target);
            const float dx = target.x - walker.x;
            const float dz = target.z - walker.z;
            // The walkers keep their lane's height: how far they are is measured on the ground.
            const float d = std::sqrt(dx * dx + dz * dz);
            // A walker within one step of its goal is removed instead of moved, so it cannot
            // overshoot and turn back.
            if (d <= walker.step) {
                ReleaseWalkerFigure(walker.figure);
                walker = SWalker{};
                // The count falls together with the slot; SpawnWalkers compares it with the limit.
                laneCounts[j] = std::max(laneCounts[j] - 1, 0);
                continue;
            }
            float mx = 0.0f;
            float mz = 0.0f;
            // The direction is worked out afresh from the current position at each step, so
            // rounding errors do not build up. The yaw stays as set at the start.
            CityViewMove(dx, dz, d, walker.step, &walker.w, &mx, &mz);
            walker.x += mx;
            walker.z += mz;
            figures::SetFigurePose(walker.figure, vhgl::S_VECTOR4{walker.x, walker.y, walker.z, 1.0f}, walker.yaw);
        }
    }
}

void CCityView::SpawnWalkers() {
    const CCity* city = CityViewRecord(cityIndex);
    if (city != nullptr && cityObject != nullptr) {
        int max = WalkerLimit(city->hanei);
        int candidates[kKinds]{};
        int candidateCount = 0;
        for (int kind = 0; kind < kKinds; ++kind) {
            if (IsKindOfRegion(kind, city->region)) candidates[candidateCount++] = kind;
        }
        for (int j = 0; j < kLanes; ++j) {
            const auto lane = static_cast<std::size_t>(j);
            if (laneCounts[lane] >= max) continue;
            if (fillFlag == 0 && NextRandom(100) >= 50) continue;
            const auto slot = std::find_if(walkers[lane].begin(), walkers[lane].end(),
                                           [](const SWalker& w) { return !CityViewIsFigure(w.figure); });
            if (slot == walkers[lane].end()) continue;
            // Each lane has two waypoints in a row, its start and its end: lane 3 uses
            // kFirstWaypoint + 6 and + 7.
            const SCityViewPoint a = WaypointOf(*cityObject, kFirstWaypoint + 2 * j);
            const SCityViewPoint b = WaypointOf(*cityObject, kFirstWaypoint + 2 * j + 1);
            if (CityViewNearZero(b.x)) continue;
            const float ux = b.x - a.x;
            const float uy = b.y - a.y;
            const float uz = b.z - a.z;
            const float u = std::sqrt(ux * ux + uy * uy + uz * uz);
            if (CityViewNearZero(u)) continue;
            // A short lane cuts the limit, for this lane and the ones after it in this pass.
            if (u <= kCityViewShortLane) {
                // A lane of 80 units gives 0.8, cut to 0, so this lane and the later ones in the
                // pass get no walker. At exactly 100 units the factor is 1 and the limit stays.
                max = static_cast<int>(std::trunc(u * 100.0f / 10000.0f)) * max;
                if (max < 1) max = 0;
            }
            if (laneCounts[lane] >= max) continue;
            const float dirX = ux / u;
            const float dirZ = uz / u;
            // Rounding can push the cosine slightly past 1, where acos has no result, hence the
            // clamp. On a level lane, straight along +z gives 0, +x a quarter turn and -x a
            // quarter turn the other way.
            const float turn = std::acos(std::clamp(dirZ, -1.0f, 1.0f));
            const float yaw = dirX < 0.0f ? -turn : turn;
            // Capped because converting a float beyond the range of int is undefined. Lanes under
            // 100 units never get here, so the random range is at least 100.
            const int whole = static_cast<int>(std::min(std::trunc(u), 1.0e9f));
            const int n = NextRandom(whole);
            float w = 0.0f;
            float ox = 0.0f;
            float oz = 0.0f;
            // Places the newcomer at a random distance along the lane, so that walkers do not all
            // set out from its start.
            CityViewMove(ux, uz, u, static_cast<float>(n), &w, &ox, &oz);
            const int kind = candidateCount >= 2 ? candidates[NextRandom(candidateCount)] : candidates[0];
            const SCityViewPoint at{a.x + ox, a.y, a.z + oz};
            const int figure = figures::CreateTownsfolkFigure(vhgl::S_VECTOR4{at.x, at.y, at.z, 1.0f}, kind, yaw);
            // No figure to be had: the lane stays as it is rather than count a walker that is not there.
            if (!CityViewIsFigure(figure)) continue;
            SWalker& walker = *slot;
            walker.figure = figure;
            walker.target = kFirstWaypoint + 2 * j + 1;
            walker.x = at.x;
            walker.y = at.y;
            walker.z = at.z;
            walker.w = 0.0f;
            walker.yaw = yaw;
            walker.step = KindStep(kind);
            // Counted only once the slot is filled, so the count matches the slots in use.
            ++laneCounts[lane];
        }
    }
    fillFlag = 1;
}

void UpdateCityViewSound() { GetStage().cityView.UpdateSound(); }

void StopCityViewSound() {
    // Leaves the ambient sound alone when the city view has no city object.
    if (GetStage().cityView.cityObject != nullptr) StopStageAmbientSe();
}
