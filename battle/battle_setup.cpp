/*
 * Prepares a battle: draws the wind, stands the siege weapons on the map and gives the units their
 * starting positions. The battle base holds each weapon's kind and durability by side and slot,
 * while the battle record holds its position, facing and owner by entry number, so placing a
 * weapon writes both. BuildWarField ranks the weapons by durability and finds each one a wall,
 * gate or camp spot. DeploySiegeStart reads those positions back to post units at the weapons, so
 * the weapons have to be placed first. DeployResumedBattle leaves units with a usable recorded
 * position where they stand and places the others anew.
 */
#include "battle/battle_setup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_camps.h"
#include "battle/battle_layout_setup.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/battle_house_kind.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "march/battle_record_fields.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "rules/random.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Tolerance for float tests here: a shorter vector has no direction, and a recorded x and z both
// within it count as the origin.
constexpr float kSetupEps = 1.1920929e-5f;
// The kind written into a slot whose weapon is taken out; the ranking in BuildWarField passes over
// it.
constexpr int kSetupKindEmpty = 39;
constexpr int kSetupKindWallRamp = 18;
constexpr int kSetupKindRam = 19;
constexpr int kSetupKindVolley = 20;
constexpr int kSetupKindThrower = 21;
constexpr float kSetupSpreadStep = 2000.0f;

// One weapon in BuildWarField's ranking. The default durability of -1 marks an unfilled place,
// which sorts behind the weapons and is skipped when they are placed.
struct SSetupRankPlace {
    int entry = -1;
    int durability = -1;
    int side = 2;
    int kind = -1;
};

// The side and slot of weapon entry 0-24.
void SetupEntrySlot(int e, int* side, int* slot) {
    // Entries 20-24 continue side 0 past its first ten slots: entry 7 is side 0 slot 7, entry 13
    // is side 1 slot 3, entry 23 is side 0 slot 13.
    if (e < 10) {
        *side = 0;
        *slot = e;
    } else if (e < 20) {
        *side = 1;
        *slot = e - 10;
    } else {
        *side = 0;
        *slot = e - 10;
    }
}

// Takes a weapon out of the battle base when no spot was found for it or its kind has no use here.
// With durability 0 and the empty kind, DeploySiegeStart posts no unit at it.
void SetupClearSlot(CBattleBase& base, int side, int slot) {
    const auto n = static_cast<unsigned>(slot);
    battle_base_field::SetHeikiMaxDurability(base, side, n, 0);
    battle_base_field::SetHeikiDurability(base, side, n, 0);
    battle_base_field::SetHeikiKind(base, side, n, kSetupKindEmpty);
}

// Side and slot name the weapon's place in the battle base, owner the side that holds it on the
// map; the two can differ, so they are passed separately.
void SetupPlaceWeapon(CBattleBase& base, int e, int side, int slot, int owner, float x, float y, float z, float facing) {
    CBattle& battle = GetBattleRecord();
    battle.SetWarGroupPosition(static_cast<unsigned>(e), x, y, z);
    // The facing is stored as the raw bits of the float in an integer field, so a reader has to
    // cast the bits back rather than convert the number.
    battle.entries[static_cast<std::size_t>(e)].values[3] = std::bit_cast<std::int32_t>(facing);
    battle.SetWarGroupSide(static_cast<unsigned>(e), owner);
    const auto n = static_cast<unsigned>(slot);
    const int kind = battle_base_field::GetHeikiKind(base, side, n);
    int durability = 0;
    // A kind outside the weapon table leaves the durability at 0 instead of reading past the
    // table's end.
    if (kind >= 0 && kind < CHeika::kCount) durability = heika_field::GetDurabilityBase(GetGameData().heikas[static_cast<std::size_t>(kind)]);
    battle_base_field::SetHeikiDurability(base, side, n, battle_base_field::GetHeikiDurability(base, side, n));
    battle_base_field::SetHeikiMaxDurability(base, side, n, std::clamp(durability, -1, 5000));
}

// Angle in radians from the +z axis, positive towards +x: direction (1, 0, 0) gives about 1.57,
// (-1, 0, 0) about -1.57 and (0, 0, -1) about 3.14. A vector with no length in x and z gives 0.
[[nodiscard]] float SetupYawOf(const SWarVec4& d) {
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    if (len < kSetupEps) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN, hence the clamp.
    const float a = std::acos(std::clamp(d.z / len, -1.0f, 1.0f));
    return d.x < 0.0f ? -a : a;
}

[[nodiscard]] bool SetupIsSiegeStage() { return IsBattleStageKindBelow16() || IsBattleStageKind28(); }

// Upper durability for a camp, taken from house kind 0 for camps 0 and 1 and from house kind 1 for
// the others.
[[nodiscard]] int SetupCampLimit(int camp) {
    const CBattleHouseKind& kind = GetGameData().battleHouseKinds[camp < 2 ? 0 : 1];
    return std::clamp<int>(kind.value, 0, 5000);
}

// Calls f for the units up to the first null, which ends the table; entries after a null are not
// visited.
template <typename F>
void SetupForEachUnit(F&& f) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        f(unit);
    }
}

void SetupMoveUnit(CWarUnit* unit, float x, float y, float z) {
    if (unit != nullptr && unit->record != nullptr) battle_butai_field::SetPosition(*unit->record, x, y, z);
}

[[nodiscard]] bool SetupInAnyCamp(float x, float z) {
    for (int c = 0; c < kBattleCamps; ++c)
        if (IsPointInCamp(c, x, z)) return true;
    return false;
}

// The stored day is read as a signed 16-bit number and a negative one counts as day 0, so a raw
// 0xFFFF gives 0.
[[nodiscard]] int SetupStartDay(const CBattleBase& base) {
    return std::max(0, static_cast<int>(static_cast<std::int16_t>(battle_base_field::GetStartDay(base))));
}


// The zone of a central cell (0-4), -1 without one.
[[nodiscard]] int SetupCellZone(int cx, int cz) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    const int area = grid != nullptr ? grid->GetCellAreaAt(cx, cz) : -1;
    // The area stays -1 without a grid, so the grid pointer is used only when there is one.
    return area >= 0 ? grid->GetAreaZone(area) : -1;
}

// The cell's zone is one in which the besieger's engines may stand.
[[nodiscard]] bool SetupIsZone5Cell(int cx, int cz) {
    const int zone = SetupCellZone(cx, cz);
    // The zone is checked to be 0-4 before it is used as an index, since SetupCellZone gives -1
    // for cells without a zone.
    return zone >= 0 && zone < 5 && battle_field::GetZoneKind(GetBattleRecord(), static_cast<unsigned>(zone)) == 5;
}

[[nodiscard]] bool SetupIsEngineGround(int cx, int cz) {
    // The bounds are tested before the terrain lookup because callers pass cells offset from a
    // gate or weapon, which can fall off the map.
    if (cx < 0 || cz < 0 || cx >= static_cast<int>(GetStageDesc().cellsX) || cz >= static_cast<int>(GetStageDesc().cellsZ)) return false;
    const int terrain = GetTerrainIdAtCell(cx, cz);
    return terrain == 0 || terrain == 3;
}

// The owner is fixed to side 1, the besiegers, so this suits only the siege placements; field
// weapons go through SetupPlaceWeapon with their own owner.
void SetupPlaceAtCell(CBattleBase& base, int e, int side, int slot, int cx, int cz, float facing) {
    const SWarVec4 at = CellToWorld(cx, cz);
    SetupPlaceWeapon(base, e, side, slot, 1, at.x, at.y, at.z, facing);
}

// A wall ramp of the besiegers on one of the manager's ramp cells of an open or engine zone.
bool SetupPlaceWallRamp(CBattleBase& base, int e, int side, int slot) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr) return false;
    const SHeikiCell c = weapons->PickWallRampCell();
    float facing = 0.0f;
    // Cell (0, 0) stands for no cell picked. IsWallRampCell both confirms the cell and fills in
    // the facing, so it has to run before the placement.
    if ((c.x == 0 && c.z == 0) || !weapons->IsWallRampCell(c.x, c.z, 1, &facing)) return false;
    SetupPlaceAtCell(base, e, side, slot, c.x, c.z, facing);
    return true;
}

// The part's position and direction; zero without a gate manager or for a part not active.
void SetupGatePartVectors(int part, SWarVec4* position, SWarVec4* direction) {
    *position = {};
    *direction = {};
    const CWarGateManager* gates = GetWarGateManager();
    if (gates == nullptr || part < 0 || part >= CWarGateManager::kParts) return;
    std::array<float, 4> p{};
    std::array<float, 4> d{};
    if (!gates->GetPartBounds(part, &p, &d)) return;
    *position = {p[0], p[1], p[2], p[3]};
    *direction = {d[0], d[1], d[2], d[3]};
}

// A gate ram on the cell of the weakest standing part (or a neighbour of it), facing away from
// the part it borders.
bool SetupPlaceRam(CBattleBase& base, int e, int side, int slot, std::array<bool, 4>& gateUsed) {
    const CWarGateManager* gates = GetWarGateManager();
    std::array<int, 4> durability{};
    for (int part = 0; part < 4; ++part) durability[static_cast<std::size_t>(part)] = gates != nullptr ? gates->GetDurability(part) : 0;
    const int part = ChooseRamGatePart(gateUsed, durability);
    if (part < 0) return false;
    // The part is marked before a cell is tried, so it stays taken even when no cell fits, and the
    // next ram turns to another part.
    gateUsed[static_cast<std::size_t>(part)] = true;
    if (gates == nullptr || GetWarHeikiManager() == nullptr) return false;
    SWarVec4 at;
    SWarVec4 dir;
    SetupGatePartVectors(part, &at, &dir);
    const SWarCellXZ a = WorldToCell(at.x, at.z);
    // The part's own cell comes first, then its four direct neighbours; the first that passes both
    // tests below is taken.
    static constexpr std::array<std::array<int, 2>, 5> kTries{{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    for (const auto& t : kTries) {
        const int cx = a.x + t[0];
        const int cz = a.z + t[1];
        // A ram may stand in zone 0 or in a zone of kind 5. A cell without a zone (-1) fails both
        // tests and is skipped.
        if (SetupCellZone(cx, cz) != 0 && !SetupIsZone5Cell(cx, cz)) continue;
        const SWarVec4 c = CellToWorld(cx, cz);
        float facing = 0.0f;
        if (!GetGateRamFacingAt(c.x, c.z, 1, &facing)) continue;
        // The facing the part gives, turned round: the ram faces the part.
        SetupPlaceAtCell(base, e, side, slot, cx, cz, facing);
        return true;
    }
    return false;
}

// The cell is free for a besieger's engine: its ground, no weapon of the side near, an engine
// zone, no weapon on it.
[[nodiscard]] bool SetupIsEngineCell(int cx, int cz, int side) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (!SetupIsEngineGround(cx, cz) || !SetupIsZone5Cell(cx, cz)) return false;
    // Without a weapon manager the two occupancy tests are left out and ground and zone alone
    // decide.
    return weapons == nullptr || (!weapons->IsHeikiNear(cx, cz, side) && weapons->FindAtCell(cx, cz) < 0);
}

// A volley weapon or thrower a few cells before the weakest part; else near the weakest of the
// defenders' fixed weapons.
bool SetupPlaceBeforeGate(CBattleBase& base, int e, int side, int slot, std::array<bool, 4>& gateUsed, std::array<bool, 25>& anchorUsed,
                          int rank) {
    const CWarGateManager* gates = GetWarGateManager();
    int part = -1;
    // One above the highest durability a part is expected to have, so a part at 5000 can still be
    // chosen. Unlike ChooseRamGatePart, this search accepts a part at 0, and on a tie the lower
    // part number stays.
    int lowest = 5001;
    for (int p = 0; p < 4; ++p) {
        const int v = gates != nullptr ? gates->GetDurability(p) : 0;
        if (gateUsed[static_cast<std::size_t>(p)] || v >= lowest) continue;
        part = p;
        lowest = v;
    }
    if (part < 0) return false;
    SWarVec4 at;
    SWarVec4 dir;
    SetupGatePartVectors(part, &at, &dir);
    const SWarCellXZ a = WorldToCell(at.x, at.z);
    const int t = battle_field::GetBattleTime(GetBattleRecord());
    std::vector<SWarCellXZ> found;
    // Each pair is the cells along the part's direction and the cells sideways, with a sum of 5.
    // For a part at cell (20, 30) facing (1, 0, 0) the candidates are (25, 30), (24, 31), (23, 32)
    // and (22, 33).
    static constexpr std::array<std::array<int, 2>, 4> kSteps{{{5, 0}, {4, 1}, {3, 2}, {2, 3}}};
    for (const auto& ki : kSteps) {
        SWarCellXZ c;
        // The axis is chosen by whether the direction has a z component. The cast drops fractions,
        // so a slanted direction gives fewer cells of distance than the step names.
        if (std::fabs(dir.z) <= kSetupEps) c = {a.x + static_cast<int>(static_cast<float>(ki[0]) * dir.x), a.z + ki[1]};
        else c = {a.x + ki[1], a.z + static_cast<int>(static_cast<float>(ki[0]) * dir.z)};
        if (SetupIsEngineCell(c.x, c.z, side)) found.push_back(c);
    }
    if (!found.empty()) {
        const SWarCellXZ c = found[static_cast<std::size_t>(SeededRandom(static_cast<int>(found.size()), 1, t, 13, a.x, a.z, part))];
        SetupPlaceAtCell(base, e, side, slot, c.x, c.z, 0.0f);
        // Marked only on success, and in the same array the rams use, so a part given to a ram
        // draws no volley weapon or thrower, nor the other way round.
        gateUsed[static_cast<std::size_t>(part)] = true;
        return true;
    }
    // The defenders' fixed weapons the manager holds.
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr) return false;
    int anchor = -1;
    int anchorDurability = 0;
    for (int w = 0; w < CWarHeikiManager::kEntries; ++w) {
        const int kind = weapons->GetKind(w);
        // Only fixed weapons in use that no earlier engine has been set against qualify; this
        // keeps two engines from sharing one target.
        if (!weapons->IsInUse(w) || kind < kHeikiFixedThrower || kind > kHeikiFixedStriker || anchorUsed[static_cast<std::size_t>(w)]) continue;
        const int v = weapons->GetDurability(w);
        // A fixed weapon still at or above its kind's base durability is passed over, so the
        // anchor is the weakest among the damaged ones, the first found on a tie.
        if (v >= heika_field::GetDurabilityBase(GetGameData().heikas[static_cast<std::size_t>(kind)])) continue;
        if (anchor < 0 || v < anchorDurability) {
            anchor = w;
            anchorDurability = v;
        }
    }
    if (anchor < 0) return false;
    SWarVec4 b{};
    (void)weapons->GetPosition(anchor, &b);
    const SWarCellXZ bc = WorldToCell(b.x, b.z);
    const CWarAreaGrid* grid = GetWarAreaGrid();
    for (int dx = -5; dx <= 5; ++dx) {
        for (int dz = -5; dz <= 5; ++dz) {
            // Cuts the square down to a diamond of 61 cells: (3, -2) sums to 5 and stays, (3, 3)
            // sums to 6 and is dropped.
            if (std::abs(dx) + std::abs(dz) > 5) continue;
            const int cx = bc.x + dx;
            const int cz = bc.z + dz;
            if (grid != nullptr && grid->GetCellByte(cx, cz, 1) != 0) continue;
            if (SetupIsEngineCell(cx, cz, side)) found.push_back({cx, cz});
        }
    }
    if (found.empty()) return false;
    // The list holds only cells around the anchor, because any cell found before the gate has
    // already led to a return. The draw takes the weapon's rank where the gate draw takes the
    // part.
    const SWarCellXZ c = found[static_cast<std::size_t>(SeededRandom(static_cast<int>(found.size()), 1, t, 13, a.x, a.z, rank))];
    SetupPlaceAtCell(base, e, side, slot, c.x, c.z, 0.0f);
    anchorUsed[static_cast<std::size_t>(anchor)] = true;
    return true;
}

}  // namespace

// Picks the unused part with the lowest durability from 1 to 5000, or -1 when there is none. With
// durabilities {900, 100, 0, 900} and part 1 used, part 2 is skipped as broken and part 0 wins
// over the equal part 3.
int ChooseRamGatePart(const std::array<bool, 4>& used, const std::array<int, 4>& durability) {
    int best = -1;
    for (int part = 0; part < 4; ++part) {
        const int v = durability[static_cast<std::size_t>(part)];
        if (used[static_cast<std::size_t>(part)] || v <= 0 || v >= 5001) continue;
        if (best < 0 || v < durability[static_cast<std::size_t>(best)]) best = part;
    }
    return best;
}

// Picks the unused camp in state 0-2 with the lowest durability, or -1. A camp above its
// SetupCampLimit is passed over, and equal camps go to the lower number.
int ChooseFieldWeaponCamp(const std::array<bool, 8>& used) {
    int best = -1;
    int bestValue = 10000;
    for (int c = 0; c < kBattleCamps; ++c) {
        const int state = GetCampState(c);
        if (used[static_cast<std::size_t>(c)] || state < 0 || state > 2) continue;
        const int v = GetCampDurability(c);
        if (v > SetupCampLimit(c) || v >= bestValue) continue;
        best = c;
        bestValue = v;
    }
    return best;
}

void DrawBattleWind(int stageIndex) {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr) return;
    const int day = SetupStartDay(*base);
    const int direction = SeededRandom(16, 10, stageIndex, day, 3, 0, 0);
    // A stage of kind 27 has level 1; elsewhere a draw of 0 gives level 1 and a draw of 1 gives
    // level 3.
    const int level = IsStageIndexKind27(stageIndex) ? 1 : 2 * SeededRandom(2, 10, day, stageIndex, 5, 0, 0) + 1;
    battle_field::SetWind(GetBattleRecord(), direction, level);
}

void BuildWarField(const SWarStartState& start) {
    CBattleBase* base = GetCurrentBattleBase();
    if (start.joined == 0 || base == nullptr) return;
    CBattle& battle = GetBattleRecord();
    std::array<SSetupRankPlace, 25> ranking{};
    // Entries 20-24 are left out of the ranking, so their positions are not changed here.
    for (int e = 0; e < 20; ++e) {
        int side = 0;
        int slot = 0;
        SetupEntrySlot(e, &side, &slot);
        const int kind = battle_base_field::GetHeikiKind(*base, side, static_cast<unsigned>(slot));
        if (kind < 0 || kind == kSetupKindEmpty) continue;
        int owner = static_cast<std::int8_t>(battle.entries[static_cast<std::size_t>(e)].owner);
        // An owner of 2 or -1 means none is recorded, and the weapon then belongs to the side
        // whose slot it is in. The cast to a signed byte above lets a stored 255 read as -1.
        if (owner == 2 || owner == -1) owner = side;
        const SSetupRankPlace place{e, battle_base_field::GetHeikiDurability(*base, side, static_cast<unsigned>(slot)), owner, kind};
        std::size_t at = 0;
        while (at < ranking.size() && ranking[at].durability >= place.durability) ++at;
        if (at >= ranking.size()) continue;
        // Insertion into a list sorted from strongest to weakest. Equal weapons keep entry order:
        // durabilities 300, 500, 300 for entries 0, 1, 2 rank as 1, 0, 2. The order matters
        // because earlier weapons take the gate parts and camps first.
        for (std::size_t n = ranking.size() - 1; n > at; --n) ranking[n] = ranking[n - 1];
        ranking[at] = place;
    }
    std::array<bool, 4> gateUsed{};
    std::array<bool, 8> campUsed{};
    std::array<bool, 25> anchorUsed{};
    const bool siege = SetupIsSiegeStage();
    for (int rank = 0; rank < static_cast<int>(ranking.size()); ++rank) {
        const SSetupRankPlace& place = ranking[static_cast<std::size_t>(rank)];
        if (place.durability < 0) continue;
        int side = 0;
        int slot = 0;
        SetupEntrySlot(place.entry, &side, &slot);
        // The test uses the resolved owner, not the slot's side. The besiegers' weapons are placed
        // at walls and gates or cleared, and never go on to the camp placement below.
        if (siege && place.side == 1) {
            switch (place.kind) {
            case kSetupKindWallRamp:
                if (!SetupPlaceWallRamp(*base, place.entry, side, slot)) SetupClearSlot(*base, side, slot);
                break;
            case kSetupKindRam:
                if (!SetupPlaceRam(*base, place.entry, side, slot, gateUsed)) SetupClearSlot(*base, side, slot);
                break;
            case kSetupKindVolley:
            case kSetupKindThrower:
                if (!SetupPlaceBeforeGate(*base, place.entry, side, slot, gateUsed, anchorUsed, rank)) SetupClearSlot(*base, side, slot);
                break;
            default:
                break;
            }
            continue;
        }
        // A wall ramp is of use only to the besiegers of a siege, so any other one is removed.
        if (place.kind == kSetupKindWallRamp) {
            SetupClearSlot(*base, side, slot);
            continue;
        }
        const int camp = ChooseFieldWeaponCamp(campUsed);
        if (camp <= 0) continue;
        SWarVec4 at;
        SWarVec4 dir;
        bool point = false;
        if (place.kind == kSetupKindRam) point = GetCampSidePoint(camp, &at, &dir);
        else if (place.kind == kSetupKindVolley || place.kind == kSetupKindThrower) point = GetCampRingPoint(camp, &at, &dir);
        if (!point) continue;
        SetupPlaceWeapon(*base, place.entry, side, slot, place.side, at.x, at.y, at.z, SetupYawOf(dir));
        // The camp is marked only once a weapon stands at it; a weapon that got no point leaves it
        // free for the next in rank.
        campUsed[static_cast<std::size_t>(camp)] = true;
    }
}

namespace {

// The day the unit joined the battle. The unit records keep no arrival day yet: every unit
// counts as arrived on the battle base's start day.
[[nodiscard]] int SetupArrivalDay(const CButai*, const CBattleBase& base) { return SetupStartDay(base); }

[[nodiscard]] bool SetupIsLate(const CWarUnit* unit, const CBattleBase& base) {
    const CButai* butai = unit->GetButai();
    if (butai == nullptr) return false;
    return SetupArrivalDay(butai, base) > SetupStartDay(base) + 1;
}

// The army-level planner set up over the two sides' units, each list ended by a null.
void SetUpPlannerOver(const std::array<std::array<CWarUnit*, kWarUnitCount>, 2>& units, const std::array<int, 2>& count) {
    // One place longer than the unit table, and zeroed, so the closing null is there even for a
    // side with the full number of units.
    std::array<std::array<CWarUnit*, kWarUnitCount + 1>, 2> lists{};
    for (std::size_t s = 0; s < 2; ++s)
        for (int n = 0; n < count[s] && n < kWarUnitCount; ++n) lists[s][static_cast<std::size_t>(n)] = units[s][static_cast<std::size_t>(n)];
    SetUpWarPlanner(lists[0].data(), lists[1].data());
}

// Returns false, with no unit moved, when there are no gates, no main camp position for side 1 or
// no broken part; the caller then goes on with the normal start.
bool SetupDeployAtBreach(const std::array<std::array<CWarUnit*, kWarUnitCount>, 2>& present, const std::array<int, 2>& count) {
    const CWarGateManager* gates = GetWarGateManager();
    SWarVec4 camp;
    if (gates == nullptr || !GetBattleCampPosition(GetSideMainCamp(1), &camp)) return false;
    int nearest = -1;
    float nearestDistance = 100000.0f;
    SWarVec4 p;
    SWarVec4 d;
    for (int part = 0; part < CWarGateManager::kParts; ++part) {
        // A broken part is an active one whose current or maximum durability is 0 or less.
        if (gates->parts[static_cast<std::size_t>(part)].active == 0 ||
            std::clamp(std::min(gates->GetDurability(part), gates->GetMaxDurability(part)), 0, 5000) > 0)
            continue;
        SWarVec4 at;
        SWarVec4 dir;
        SetupGatePartVectors(part, &at, &dir);
        const float distance = std::hypot(at.x - camp.x, at.z - camp.z);
        if (distance >= nearestDistance) continue;
        nearest = part;
        nearestDistance = distance;
        p = at;
        d = dir;
    }
    if (nearest < 0) return false;
    for (std::size_t s = 0; s < 2; ++s) {
        // Side 0 goes 2000 against the part's direction and side 1 goes 1000 along it. For a part
        // at z 4000 with direction (0, 0, 1), side 0 starts at z 2000 and side 1 at z 5000.
        const float k = s == 0 ? -2000.0f : 1000.0f;
        for (int n = 0; n < count[s]; ++n) {
            CWarUnit* unit = present[s][static_cast<std::size_t>(n)];
            SetupMoveUnit(unit, p.x + k * d.x, p.y + k * d.y, p.z + k * d.z);
            // The units of a side are first moved to one shared point, and SpreadUnit looks for
            // free room from the recorded position, so the move has to come first.
            SpreadUnit(unit);
        }
    }
    return true;
}

}  // namespace

// Deploys units in three stages: one unit to each usable siege weapon, then the rest at a breach
// if a siege has one, otherwise through the planner. Does nothing unless start.joined is set.
void DeploySiegeStart(const SWarStartState& start) {
    CBattleBase* base = GetCurrentBattleBase();
    if (start.joined == 0 || base == nullptr) return;
    std::array<std::array<CWarUnit*, kWarUnitCount>, 2> present{};
    std::array<int, 2> count{};
    SetupForEachUnit([&](CWarUnit* unit) {
        const CButai* butai = unit->GetButai();
        if (butai == nullptr || (unit->side != 0 && unit->side != 1) || SetupIsLate(unit, *base)) return;
        const auto s = static_cast<std::size_t>(unit->side);
        present[s][static_cast<std::size_t>(count[s]++)] = unit;
    });
    const CBattle& battle = GetBattleRecord();
    const int t = battle_field::GetBattleTime(battle);
    if (!IsBattleStageKind27()) {
        // Unlike BuildWarField this covers all 25 entries, so weapons in side 0's slots 10-14 can
        // also receive a unit.
        for (int e = 0; e < 25; ++e) {
            int side = 0;
            int slot = 0;
            SetupEntrySlot(e, &side, &slot);
            const int kind = battle_base_field::GetHeikiKind(*base, side, static_cast<unsigned>(slot));
            if (kind < kSetupKindWallRamp || kind > kSetupKindThrower ||
                battle_base_field::GetHeikiDurability(*base, side, static_cast<unsigned>(slot)) == 0)
                continue;
            float p[4];
            GetWarGroupPosition(static_cast<unsigned>(e), p);
            SWarVec4 placed;
            // A weapon without a placed position is manned by side 1; otherwise its owner decides,
            // and any owner but 0 draws from side 1's units.
            const int owner = GetPlacedSiegeWeaponPosition(e, &placed) ? static_cast<std::int8_t>(battle.entries[static_cast<std::size_t>(e)].owner) : 1;
            const auto pool = static_cast<std::size_t>(owner == 0 ? 0 : 1);
            if (count[pool] == 0) continue;
            const int drawn = SeededRandom(count[pool], 1, t, 13, e, 20504, 0);
            CWarUnit* unit = present[pool][static_cast<std::size_t>(drawn)];
            SetupMoveUnit(unit, p[0], p[1], p[2]);
            // Closes the gap so the unit cannot be drawn again or moved off its weapon later. With
            // 5 units and a draw of 2, units 3 and 4 move down to 2 and 3 and the count becomes 4.
            for (int n = drawn; n + 1 < count[pool]; ++n) present[pool][static_cast<std::size_t>(n)] = present[pool][static_cast<std::size_t>(n + 1)];
            --count[pool];
        }
    }
    // A breached gate of a siege: the defenders stand behind the broken part nearest the
    // besiegers' main camp and the besiegers before it.
    if (SetupIsSiegeStage() && SetupDeployAtBreach(present, count)) return;
    // The lists now hold only the units not posted at a weapon, so PlaceAtStart below leaves the
    // posted ones alone.
    SetUpPlannerOver(present, count);
    for (std::size_t s = 0; s < 2; ++s)
        for (int n = 0; n < count[s]; ++n) present[s][static_cast<std::size_t>(n)]->PlaceAtStart();
}

void DeployResumedBattle(const SWarStartState& start) {
    CBattleBase* base = GetCurrentBattleBase();
    if (start.reentered == 0 || base == nullptr) return;
    const int s = SetupStartDay(*base);
    const int e = GetBattleBaseLastFoughtDay();
    std::array<std::array<CWarUnit*, kWarUnitCount>, 2> toPlace{};
    std::array<int, 2> count{};
    SetupForEachUnit([&](CWarUnit* unit) {
        const CButai* butai = unit->GetButai();
        if (butai == nullptr || (unit->side != 0 && unit->side != 1)) return;
        const int arrival = SetupArrivalDay(butai, *base);
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        // A recorded x and z at the origin means the unit has not been given a position yet.
        const bool never = std::fabs(p[0]) <= kSetupEps && std::fabs(p[2]) <= kSetupEps;
        // A unit keeps its recorded position only if its arrival lies between the start day and
        // the last fought day, both included, and it has been placed before.
        if (arrival > e || arrival < s || never) {
            const auto side = static_cast<std::size_t>(unit->side);
            toPlace[side][static_cast<std::size_t>(count[side]++)] = unit;
        }
    });
    // Every unit to be placed gets a camp position first, so none is still at the origin when the
    // planner is set up over them.
    for (std::size_t side = 0; side < 2; ++side)
        for (int n = 0; n < count[side]; ++n) PlaceUnitAtCamp(toPlace[side][static_cast<std::size_t>(n)]);
    SetUpPlannerOver(toPlace, count);
    for (std::size_t side = 0; side < 2; ++side)
        for (int n = 0; n < count[side]; ++n) toPlace[side][static_cast<std::size_t>(n)]->PlaceAtStart();
}

// On a stage of kind 27 units gather at the side's start point and spread out. Elsewhere they
// share the main camp's position unspread. If the point or camp is not found, no move to it is
// made.
void PlaceUnitAtCamp(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    if (IsBattleStageKind27()) {
        SWarVec4 at;
        if (FindSideStartPoint(unit->side, &at)) SetupMoveUnit(unit, at.x, at.y, at.z);
        SpreadUnit(unit);
        return;
    }
    SWarVec4 camp;
    if (GetBattleCampPosition(GetSideMainCamp(unit->side), &camp)) SetupMoveUnit(unit, camp.x, camp.y, camp.z);
}

void SpreadUnit(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    // The unit found for the side's own number keeps the exact spot, and the others spread around
    // it.
    if (unit->side >= 0 && unit->side <= 1 && FindWarUnitByOfficer(unit->side) == unit) return;
    static constexpr std::array<std::array<int, 2>, 20> kSpreadOffsets{{{1, 0},  {-1, 0},  {2, 0},  {-2, 0}, {1, -1},
                                                                        {-1, -1}, {2, -1},  {-2, -1}, {3, 0},  {-3, 0},
                                                                        {1, 1},  {-1, 1},  {2, 1},  {-2, 1}, {3, -1},
                                                                        {-3, -1}, {4, 0},   {-4, 0},  {3, 1},  {-3, 1}}};
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    for (const auto& o : kSpreadOffsets) {
        // From x 10000, z 6000 the offset {2, -1} gives x 14000, z 4000. The offsets are tried in
        // table order and the first free one wins; if all 20 are blocked the unit stays where it
        // is.
        const float x = p[0] + static_cast<float>(o[0]) * kSetupSpreadStep;
        const float z = p[2] + static_cast<float>(o[1]) * kSetupSpreadStep;
        // The clearance of 1000 is less than the step of 2000, so units on neighbouring offsets do
        // not block one another.
        if (!IsSpotBlocked(unit, x, z, 1000.0f)) {
            SetupMoveUnit(unit, x, p[1], z);
            return;
        }
    }
}

// A spot is blocked by terrain, by lying in any camp or by another unit too close. A null unit
// also gives true, so callers never move one.
bool IsSpotBlocked(const CWarUnit* unit, float x, float z, float clearance) {
    if (unit == nullptr || IsBlockedAt(x, z) || SetupInAnyCamp(x, z)) return true;
    bool blocked = false;
    SetupForEachUnit([&](CWarUnit* other) {
        float p[3];
        GetWarUnitRecordPosition(other, p);
        // Units standing in a camp are ignored; they share the camp's position and take up no room
        // in the field.
        if (SetupInAnyCamp(p[0], p[2])) return;
        const float d = std::hypot(p[0] - x, p[2] - z);
        // Without a clearance the two radii decide: 300 and 200 give a limit of 500, so a distance
        // of 499 blocks and 500 does not.
        const float limit = clearance > 0.0f ? clearance : unit->radius + other->radius;
        if (d < limit) blocked = true;
    });
    return blocked;
}

// Tries eight points around the camp at the given position, then widening rows of spots, and at
// last the position itself. The unit is not moved when the enemy main camp has no position.
void PlaceUnitNear(CWarUnit* unit, float x, float y, float z) {
    if (unit == nullptr || unit->record == nullptr) return;
    SWarVec4 enemy;
    if (!GetBattleCampPosition(GetEnemyMainCamp(unit->side), &enemy)) return;
    const float s = enemy.x >= x ? 1.0f : -1.0f;
    int camp = -1;
    if (FindCampAt(x, z, &camp) && camp >= 0) {
        SWarVec4 c;
        if (GetBattleCampPosition(camp, &c)) {
            const int size = GetCampSize(camp);
            // Half the camp size, rounded up, in steps of 250: size 5 gives 750 and size 4 gives
            // 500. A camp without a size uses 750.
            const float r = size > 0 ? static_cast<float>((size + 1) / 2) * 250.0f : 750.0f;
            const std::array<std::array<float, 2>, 8> offsets{{{r, 0}, {r, r}, {r, -r}, {0, r}, {0, -r}, {-r, r}, {-r, -r}, {-r, 0}}};
            for (const auto& ab : offsets) {
                // The second offset moves along x and the first along z, both mirrored by s. With
                // s 1 the first point tried is (c.x, c.z + r) and the second (c.x - r, c.z + r).
                const float px = c.x + (-s * ab[1]);
                const float pz = c.z + (s * ab[0]);
                if (!IsSpotBlocked(unit, px, pz, 500.0f)) {
                    SetupMoveUnit(unit, px, c.y, pz);
                    return;
                }
            }
        }
    }
    for (int k = 0; k < 16; ++k) {
        const float forward = static_cast<float>(k) * 250.0f * s;
        for (int n = 0; n < 2 * k + 3; ++n) {
            // Alternates outwards from the middle: n 0 to 4 gives 0, -1, 1, -2, 2. Row k has 2k +
            // 3 spots and so reaches k + 1 steps to each side; the last row lies 3750 from the
            // start.
            const int side = (n + 1) / 2 * (n % 2 == 0 ? 1 : -1);
            const float px = x + static_cast<float>(side) * 250.0f * -s;
            const float pz = z + forward;
            if (!IsSpotBlocked(unit, px, pz, 0.0f)) {
                SetupMoveUnit(unit, px, y, pz);
                return;
            }
        }
    }
    // Every spot was blocked, so the unit takes the requested position even though it may overlap
    // something there.
    SetupMoveUnit(unit, x, y, z);
}

// True when any army on the war battlefield has flag bit 0x100 set. Members without an army are
// skipped, and no battlefield gives false.
bool HasMarkedBattlefieldMember() {
    const CBattlefield* field = GetBattlefieldManager().GetWarBattlefield();
    if (field == nullptr) return false;
    for (const SBattlefieldMember* m = field->GetFirstMember(); m != nullptr; m = m->next)
        if (m->army != nullptr && (m->army->flags & 0x100u) != 0) return true;
    return false;
}

// Gives 0 without a current battle base, a value that cannot be told apart from a stored day 0.
int GetBattleBaseLastFoughtDay() {
    const CBattleBase* base = GetCurrentBattleBase();
    return base != nullptr ? battle_base_field::GetLastFoughtDay(*base) : 0;
}
