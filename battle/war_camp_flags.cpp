// The camps' flags (see war_camp_flags.h).
#include "battle/war_camp_flags.h"

#include <cstddef>
#include <numbers>

#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/war_field_grid.h"
#include "battle/war_figures.h"
#include "battle/war_unit.h"
#include "march/battle_mode_helpers.h"
#include "march/battle_record_fields.h"

namespace {

// Flag point 0 is the camp's point 3, so the five flag points are camp points 3-7.
constexpr int kCampFlagsFirstPoint = 3;
constexpr int kCampFlagsBases = 500;
// Setup accepts only camp states below this one, and Step drops a camp as soon as it reaches it.
constexpr int kCampFlagsGone = 3;
constexpr float kCampFlagsPi = std::numbers::pi_v<float>;
// The offset of each figure of each flag point (x, z).
constexpr std::array<std::array<std::array<float, 2>, 3>, 5> kCampFlagsOffsets{{
    {{{100.0f, 0.0f}, {0.0f, 0.0f}, {-100.0f, 0.0f}}},
    {{{0.0f, 100.0f}, {0.0f, 0.0f}, {0.0f, -100.0f}}},
    {{{100.0f, 0.0f}, {0.0f, 0.0f}, {-100.0f, 0.0f}}},
    {{{0.0f, 100.0f}, {0.0f, 0.0f}, {0.0f, -100.0f}}},
    {{{100.0f, 0.0f}, {-100.0f, -100.0f}, {-100.0f, 100.0f}}},
}};
// One angle in radians per flag point, shared by all figures of that point.
constexpr std::array<float, 5> kCampFlagsFacing{kCampFlagsPi, kCampFlagsPi / 2.0f, 0.0f, -kCampFlagsPi / 2.0f, 0.0f};

bool CampFlagsBaseSet() {
    const int base = battle_field::GetBattleBaseId(GetBattleRecord());
    return base >= 0 && base < kCampFlagsBases;
}

// The index is set to -1 after the release, so releasing the same slot twice does nothing the
// second time.
void CampFlagsRelease(std::int32_t& index) {
    if (index != -1) ReleaseWarFigure(index);
    index = -1;
}

}  // namespace

// -1 marks an empty slot. Zero would not do, as PlantFlags would take it for a figure already
// standing.
CWarCampFlags::CWarCampFlags() {
    for (auto& camp : flags)
        for (auto& point : camp) point.fill(-1);
}

// Starts the camps for a battle. A camp takes part only with a valid battle base, a state below 3
// and a known position; the others stay kNone, and Step ignores them.
void CWarCampFlags::Setup() {
    const bool base = CampFlagsBaseSet();
    for (int c = 0; c < kCamps; ++c) {
        const auto i = static_cast<std::size_t>(c);
        SWarVec4 at{};
        states[i] = kNone;
        positions[i] = {};
        if (base && GetCampState(c) < kCampFlagsGone && GetBattleCampPosition(c, &at)) {
            states[i] = kPresent;
            positions[i] = {at.x, at.y, at.z, 1.0f};
        }
        // The slots are only forgotten here, not released, so figures still standing must be
        // removed with Clear beforehand.
        for (auto& point : flags[i]) point.fill(-1);
    }
}

// Adds the figure's offset to x and z of the camp point and keeps its height. Point 4, figure 1
// stands at camp point 7 moved by -100 on both axes. A bad index or a kNone camp gives all zeros.
std::array<float, 4> CWarCampFlags::FlagPosition(int camp, int point, int figure) const {
    if (camp < 0 || camp >= kCamps || states[static_cast<std::size_t>(camp)] == kNone || point < 0 || point >= kPoints || figure < 0 ||
        figure >= kFiguresPerPoint)
        return {};
    float p[4];
    (void)GetCampPointPosition(p, camp, point + kCampFlagsFirstPoint);
    const auto& o = kCampFlagsOffsets[static_cast<std::size_t>(point)][static_cast<std::size_t>(figure)];
    return {p[0] + o[0], p[1], p[2] + o[1], p[3]};
}

// Fills the empty slots of a camp with figures. It does not change the camp's state; Step does
// that.
void CWarCampFlags::PlantFlags(int camp) {
    if (camp < 0 || camp >= kCamps) return;
    const CWarUnit* player = FindPlayerWarUnit();
    const int byte = GetCampState(camp);
    // Camp state 1 goes with side 0 and state 2 with side 1. Without a player unit the flags count
    // as not the player's.
    const bool playerSide = player != nullptr && ((byte == 1 && player->side == 0) || (byte == 2 && player->side == 1));
    for (int p = 0; p < kPoints; ++p) {
        for (int f = 0; f < kFiguresPerPoint; ++f) {
            std::int32_t& index = flags[static_cast<std::size_t>(camp)][static_cast<std::size_t>(p)][static_cast<std::size_t>(f)];
            // Figures already standing are kept, so a repeated call creates no duplicates.
            if (index != -1) continue;
            const std::array<float, 4> at = FlagPosition(camp, p, f);
            const int id = CreateWarCampFlagFigure({at[0], at[1], at[2], at[3]}, kCampFlagsFacing[static_cast<std::size_t>(p)],
                                                   playerSide ? 0 : 1, p == 4 ? 2 : 0);
            figures::PlayFigureAction(id, kWarFigureWaiting);
            index = id;
        }
    }
}

void CWarCampFlags::RemoveFlags(int camp) {
    if (camp < 0 || camp >= kCamps) return;
    for (auto& point : flags[static_cast<std::size_t>(camp)])
        for (std::int32_t& index : point) CampFlagsRelease(index);
}

// Removes the figures but leaves the states as they are; Setup sets those again.
void CWarCampFlags::Clear() {
    for (int c = 0; c < kCamps; ++c) RemoveFlags(c);
}

// First collects which camps a garrisoned unit can take, then moves each camp between kPresent and
// kPlanted. Collecting first means several units at one camp still cause a single change.
void CWarCampFlags::Step() {
    std::array<bool, kCamps> taken{};
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (const CWarUnit* unit : *table) {
            // A null entry ends the unit list.
            if (unit == nullptr) break;
            if (unit->record == nullptr || battle_butai_field::GetFieldState(*unit->record) != kGarrisonedState) continue;
            int camp = -1;
            float p[3];
            GetWarUnitRecordPosition(unit, p);
            if (FindCampAt(p[0], p[2], &camp) && camp >= 0 && camp < kCamps && CanTakeCamp(unit, true, camp))
                taken[static_cast<std::size_t>(camp)] = true;
        }
    }
    for (int c = 0; c < kCamps; ++c) {
        std::int32_t& state = states[static_cast<std::size_t>(c)];
        // A kNone camp stays out until the next Setup.
        if (state == kNone) continue;
        if (GetCampState(c) == kCampFlagsGone) {
            state = kNone;
        } else if (taken[static_cast<std::size_t>(c)]) {
            // Flags are planted only on the change to kPlanted, not again on each step while the
            // unit remains.
            if (state != kPlanted) {
                PlantFlags(c);
                state = kPlanted;
            }
        } else if (state != kPresent) {
            // No unit can take the camp any longer, so its flags come down and it can be planted
            // again later.
            RemoveFlags(c);
            state = kPresent;
        }
    }
}

// Counts the slots that hold a figure; a camp number out of range gives 0.
int CWarCampFlags::CountFlags(int camp) const {
    if (camp < 0 || camp >= kCamps) return 0;
    int n = 0;
    for (const auto& point : flags[static_cast<std::size_t>(camp)])
        for (const std::int32_t index : point) n += index != -1 ? 1 : 0;
    return n;
}
