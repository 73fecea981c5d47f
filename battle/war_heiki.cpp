// The siege weapons of the battle: lifetime, placement, damage and the entry queries (see
// war_heiki.h). The cell queries are in war_heiki_cells.cpp.
#include "battle/war_heiki.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_grid.h"
#include "battle/ai/war_path_search.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/war_field_grid.h"
#include "battle/war_effect_slots.h"
#include "battle/war_figures.h"
#include "battle/war_gates.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/battle_stage.h"
#include "data/butai.h"
#include "data/chikei.h"
#include "data/game.h"
#include "data/heika.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "rules/butai_values.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"

namespace {

// Keeps the siege weapons of a battle: puts them on the field, moves them, wears them down and
// removes them. One battle index ties together three stores: the entry here with figure, sound and
// state, the battle record's row with position, angle, owner and target, and the battle base slot
// with kind and durability. A figure of 0 or more is what marks an entry as in use. The placing
// methods create the figure, Update then steps each entry in use, and Damage ends in Destroy,
// which clears all three stores. Rolling weapons carry state 2 and follow a path of their own
// through StepRolling.
constexpr int kHeikiKindCount = 40;
constexpr int kHeikiEmptyKind = 39;
// A side has 15 base slots but only 10 battle indexes of its own; slots 10 and up belong to fixed
// weapons, whose indexes start at 20.
constexpr int kHeikiSlotsPerSide = 15;
constexpr int kHeikiIndexesPerSide = 10;
constexpr int kHeikiFixedFirst = 20;
constexpr int kHeikiDurabilityCap = 5000;
constexpr int kHeikiBuildSkill = 14;
constexpr int kHeikiTechEffect = 26;
constexpr int kHeikiStageCount = 90;
// The last cell index of a 256 x 256 grid, the same extent that Reset scans.
constexpr int kHeikiCellIndexCap = 65535;
// Owner value of a row that belongs to neither side.
constexpr std::uint8_t kHeikiFreeSide = 0xFF;

// Searched by kind, so the order of the rows doesn't matter. A kind without a row here gets no
// figure and therefore can't be placed.
constexpr SHeikiKindFacts kHeikiKindTable[] = {
    {kHeikiWallRamp, 59, 0, -1, 0.0f, false},       {kHeikiGateRam, 56, 240, 6, 0.0f, false},
    {kHeikiVolley, 58, 60, 0, 850.0f, false},       {kHeikiThrower, 57, 540, 6, 0.0f, true},
    {kHeikiRolling, 63, 0, -1, 0.0f, false},        {kHeikiFixedThrower, 60, 60, 5, 0.0f, true},
    {kHeikiFixedCatapult, 61, 540, 5, 0.0f, true},  {kHeikiFixedStriker, 62, 30, 4, 0.0f, true},
};

bool HeikiIndexOk(int i) { return i >= 0 && i < CWarHeikiManager::kEntries; }

CBattleBase* HeikiBase() { return GetCurrentBattleBase(); }

BattleEntryRecord& HeikiRow(int i) { return GetBattleRecord().entries[static_cast<std::size_t>(i)]; }

void HeikiSetRow(int i, const SWarVec4& at, float angle, int side) {
    // The row's values are integers that hold the bits of floats, not rounded numbers: 1.0 is
    // stored as 1065353216. Anything that reads or writes values 0-3 has to use the same bit cast.
    BattleEntryRecord& row = HeikiRow(i);
    row.values[0] = std::bit_cast<std::int32_t>(at.x);
    row.values[1] = std::bit_cast<std::int32_t>(at.y);
    row.values[2] = std::bit_cast<std::int32_t>(at.z);
    row.values[3] = std::bit_cast<std::int32_t>(angle);
    row.owner = static_cast<std::uint8_t>(side);
}

// The cell centre on the ground.
SWarVec4 HeikiGroundAt(int cx, int cz) {
    SWarVec4 at = CellToWorldFlat(cx, cz);
    // The flat cell point carries no usable ground height, so it is looked up at the same x and z.
    at.y = GetGroundHeight(at.x, at.z);
    at.w = 1.0f;
    return at;
}

// A weapon's figure of the kind's model in the first free slot; -1 when none is free.
int HeikiMakeFigure(const SWarVec4& at, int kind, float angle) {
    const SHeikiKindFacts* facts = FindHeikiKindFacts(kind);
    // An unknown kind fails just like a full figure pool, so callers need only the one test for a
    // negative figure.
    if (facts == nullptr) return -1;
    return CreateWarHeikiFigure(vhgl::S_VECTOR4{at.x, at.y, at.z, 1.0f}, angle, kind, facts->model, kind == kHeikiRolling);
}

bool HeikiHasFreeFigure() {
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    // Asked before a weapon is placed; a missing model manager counts as no room.
    return manager != nullptr && manager->FindFreeSlot() >= 0;
}

void HeikiDropFigure(std::int32_t& figure) {
    // The index is taken by reference and becomes -1 after release, so dropping the same figure
    // twice does no harm.
    if (figure < 0) return;
    ReleaseWarFigure(figure);
    figure = -1;
}

// A weapon that leaves the field lets its sound fade out over half a second.
constexpr int kHeikiSoundFadeMs = 500;
// The dust of a weapon that falls.
constexpr int kHeikiFallEffect = 144;

void HeikiFadeSound(std::int32_t& sound) {
    // A handle of 0 means no sound. It is forgotten whatever StopSe answers, so the entry can't
    // stop the same sound again.
    if (sound != 0) (void)StopSe(static_cast<std::uint32_t>(sound), kHeikiSoundFadeMs);
    sound = 0;
}

bool HeikiSlotOf(int battleIndex, int* side, unsigned* slot) {
    int s = -1;
    int n = -1;
    // The outputs are written only on success; on false the caller's side and slot keep their
    // values.
    if (!BattleIndexToSideSlot(battleIndex, &s, &n)) return false;
    *side = s;
    *slot = static_cast<unsigned>(n);
    return true;
}

}  // namespace

const SHeikiKindFacts* FindHeikiKindFacts(int kind) {
    for (const SHeikiKindFacts& f : kHeikiKindTable) {
        if (f.kind == kind) return &f;
    }
    // The pointer of a hit leads into the constant table, so callers neither own nor free it.
    return nullptr;
}

bool BattleIndexToSideSlot(int battleIndex, int* side, int* slot) {
    // Index 7 is side 0 slot 7, index 13 is side 1 slot 3, and index 22 is side 0 slot 12, since
    // fixed weapons belong to side 0. Either output may be null, and both stay untouched when the
    // index is out of range.
    if (battleIndex < 0 || battleIndex >= CWarHeikiManager::kEntries) return false;
    int s = 0;
    int n = battleIndex;
    if (battleIndex >= kHeikiFixedFirst) {
        n = battleIndex - kHeikiIndexesPerSide;
    } else if (battleIndex >= kHeikiIndexesPerSide) {
        s = 1;
        n = battleIndex - kHeikiIndexesPerSide;
    }
    if (side != nullptr) *side = s;
    if (slot != nullptr) *slot = n;
    return true;
}

int GetButaiCityTechLevel(int unitId) {
    const CButai* unit = FindButai(unitId);
    // Level 0 stands for an unknown unit or one without a valid city; GetHeikaDurabilityFor treats
    // it like level 1.
    if (unit == nullptr || unit->cityId >= CCity::kCount) return 0;
    return GetCityTechLevel(&GetGameData().cities[unit->cityId], kHeikiTechEffect);
}

int GetHeikaDurabilityFor(int unitId, int kind) {
    if (kind < 0 || kind >= kHeikiKindCount) return 0;
    const int base = std::clamp(heika_field::GetDurabilityBase(GetGameData().heikas[static_cast<std::size_t>(kind)]), -1,
                                kHeikiDurabilityCap);
    // Only the kinds from wall ramp to thrower grow with the builder, which relies on their
    // numbers lying in one run. Other kinds and unknown units get the plain base value.
    if (kind < kHeikiWallRamp || kind > kHeikiThrower || FindButai(unitId) == nullptr) return base;
    const int level = GetButaiCityTechLevel(unitId);
    const int tech = level <= 1 ? 100 : level == 2 ? 200 : 300;
    const int skill = GetButaiSkillValueById(unitId, kHeikiBuildSkill);
    // Skill 0 at tech level 1 leaves the base unchanged, since 5 x 20 / 100 is 1. Base 1000 at
    // level 2 with skill 5 gives 2000, then x 11 x 20 / 100 = 4400. The result isn't capped here;
    // PlaceBuilt limits it before storing.
    return base * tech / 100 * (skill + (skill > 0 ? 1 : 0) + 5) * 20 / 100;
}

// ---- lifetime ----

void CWarHeikiManager::Reset() {
    // This forgets figure and sound handles without freeing them, so Release has to come first
    // when weapons still stand.
    entries.fill(SWarHeikiEntry{});
    wallRampCells.fill(SHeikiCell{});
    gateSideCells.fill(SHeikiCell{});
    wallRampCount = 0;
    gateSideCount = 0;
    // The gates must be built before this point, because their cells come from active parts with
    // durability left. The list is a snapshot and isn't shortened when a gate falls later.
    const CWarGateManager* gates = GetWarGateManager();
    for (int x = 0; x < 256; ++x) {
        for (int z = 0; z < 256; ++z) {
            float facing = 0.0f;
            // A cell that suits both sides is entered once. Cells are taken by x and then z, and
            // those found after the list is full are dropped.
            if (wallRampCount < kWallRampCells && (IsWallRampCell(x, z, 0, &facing) || IsWallRampCell(x, z, 1, &facing))) {
                wallRampCells[static_cast<std::size_t>(wallRampCount++)] = {x, z};
            }
            if (gates != nullptr && gateSideCount < kGateSideCells && gates->GetAdjacentPartFacing(x, z, &facing)) {
                gateSideCells[static_cast<std::size_t>(gateSideCount++)] = {x, z};
            }
        }
    }
}

void CWarHeikiManager::PlaceFromBattleBase() {
    CBattleBase* base = HeikiBase();
    if (base == nullptr) return;
    CBattle& battle = GetBattleRecord();
    const bool siegeStage = IsBattleStageKindBelow16() || IsBattleStageKind28();
    const int stageId = battle_field::GetStageId(battle);
    for (int side = 0; side < 2; ++side) {
        for (int slot = 0; slot < kHeikiSlotsPerSide; ++slot) {
            const auto n = static_cast<unsigned>(slot);
            const int kind = battle_base_field::GetHeikiKind(*base, side, n);
            // Kinds 0-38 are weapons; 39 marks an empty slot, and the 0xFF that Destroy writes is
            // passed over here as well.
            if (kind < 0 || kind >= kHeikiEmptyKind) continue;
            // Slot 3 of side 1 becomes index 13, while slot 12 becomes index 22 whichever side it
            // is read from.
            const int index = slot < kHeikiIndexesPerSide ? slot + side * kHeikiIndexesPerSide : slot + kHeikiIndexesPerSide;
            SWarVec4 at{};
            float angle = 0.0f;
            int owner = side;
            if (index < kHeikiFixedFirst) {
                float p[4];
                GetWarGroupPosition(static_cast<unsigned>(index), p);
                at = {p[0], p[1], p[2], 1.0f};
                angle = battle.GetWarGroupDirection(static_cast<unsigned>(index));
                // The saved row's side is brought into line with the side whose base slot holds
                // the weapon.
                battle.SetWarGroupSide(static_cast<unsigned>(index), side);
            } else {
                // Fixed weapons exist only on siege stages and take their place from the stage
                // record, not from a saved position.
                if (!siegeStage || stageId < 0 || stageId >= kHeikiStageCount) continue;
                const CBattleStage& stage = GetGameData().battleStages[static_cast<std::size_t>(stageId)];
                const int cell = battle_stage_field::GetFixedWeaponCell(stage, static_cast<unsigned>(index - kHeikiFixedFirst));
                if (cell < 0) continue;
                at = CellIndexToWorld(std::min(cell, kHeikiCellIndexCap));
                owner = 0;
            }
            // A slot can still name a kind with no durability left; such a weapon isn't put up
            // again.
            if (battle_base_field::GetHeikiDurability(*base, side, n) <= 0) continue;
            const SWarCellXZ c = WorldToCell(at.x, at.z);
            switch (kind) {
            // Passing the index and no unit makes these calls restore a weapon: kind and
            // durability stay as the base has them.
            case kHeikiWallRamp: (void)PlaceWallRamp(angle, c.x, c.z, nullptr, owner, index); break;
            case kHeikiGateRam: (void)PlaceGateRam(angle, c.x, c.z, nullptr, owner, index); break;
            case kHeikiVolley: (void)PlaceVolleyWeapon(angle, c.x, c.z, nullptr, owner, index); break;
            case kHeikiThrower: (void)PlaceThrower(angle, c.x, c.z, nullptr, owner, index); break;
            case kHeikiRolling:
                // A rolling weapon goes through the status timers instead of PlaceBuilt, and is
                // left out when there are none.
                if (CWarStatusTimers* timers = GetWarStatusTimers()) timers->PlaceRollingWeapon(index);
                break;
            case kHeikiFixedThrower:
            case kHeikiFixedCatapult:
            case kHeikiFixedStriker: (void)PlaceFixedWeapon(kind, index, c.x, c.z); break;
            default: break;
            }
        }
    }
}

void CWarHeikiManager::PlaceStageFixedWeapons() {
    const CBattleBase* base = HeikiBase();
    if (base == nullptr || !(IsBattleStageKindBelow16() || IsBattleStageKind28())) return;
    const int stageId = battle_field::GetStageId(GetBattleRecord());
    if (stageId < 0 || stageId >= kHeikiStageCount) return;
    const CBattleStage& stage = GetGameData().battleStages[static_cast<std::size_t>(stageId)];
    for (int index = kHeikiFixedFirst; index < kEntries; ++index) {
        // Two offsets apply to one index: 22 reads base slot 12 but stage weapon cell 2.
        const auto slot = static_cast<unsigned>(index - kHeikiIndexesPerSide);
        const int kind = battle_base_field::GetHeikiKind(*base, 0, slot);
        if (kind != kHeikiFixedThrower && kind != kHeikiFixedCatapult && kind != kHeikiFixedStriker) continue;
        const int cell = battle_stage_field::GetFixedWeaponCell(stage, static_cast<unsigned>(index - kHeikiFixedFirst));
        // Weapons already standing need no test here, since PlaceFixedWeapon refuses an index that
        // has a figure.
        if (cell < 0 || battle_base_field::GetHeikiDurability(*base, 0, slot) <= 0) continue;
        const SWarVec4 at = CellIndexToWorld(std::min(cell, kHeikiCellIndexCap));
        const SWarCellXZ c = WorldToCell(at.x, at.z);
        (void)PlaceFixedWeapon(kind, index, c.x, c.z);
    }
}

void CWarHeikiManager::Update(std::uint32_t elapsed) {
    for (int i = 0; i < kEntries; ++i) {
        SWarHeikiEntry& e = entries[static_cast<std::size_t>(i)];
        if (e.figure < 0) continue;
        // A rolling weapon sets its own position and pose and may be destroyed within the step, so
        // the rest of the loop must not touch it.
        if (e.state == 2) {
            (void)StepRolling(elapsed, i);
            continue;
        }
        SWarVec4 at{};
        if (!GetPosition(i, &at)) continue;
        const float angle = GetBattleRecord().GetWarGroupDirection(static_cast<unsigned>(i));
        const float ground = GetGroundHeight(at.x, at.z);
        SWarVec4 pose = at;
        if (GetKind(i) == kHeikiWallRamp) {
            // Only the figure is shifted; the ramp's row is not written. If the shifted point went
            // back into the row, the ramp would creep forward with each update.
            pose = GetWallRampFigurePosition(i);
            pose.y = ground;
        } else {
            pose.y = ground;
            // The ground height is stored too, so later readers of the row get the height at which
            // the figure stands.
            GetBattleRecord().SetWarGroupPosition(static_cast<unsigned>(i), at.x, ground, at.z);
        }
        figures::SetFigurePose(e.figure, vhgl::S_VECTOR4{pose.x, pose.y, pose.z, 1.0f}, angle);
        StepWeapon(i, elapsed);
        ResolvePendingShot(i);
    }
}

void CWarHeikiManager::Release() {
    for (SWarHeikiEntry& e : entries) {
        // Only figures and sounds are given back. Row and base slot keep their contents, unlike in
        // Destroy, so the weapons can be placed again from them.
        HeikiDropFigure(e.figure);
        HeikiDropFigure(e.operators[0]);
        HeikiDropFigure(e.operators[1]);
        HeikiFadeSound(e.sound);
    }
}

// ---- placement ----

bool CWarHeikiManager::PlaceBuilt(int kind, float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex) {
    // A negative battleIndex builds a new weapon: a free row is found, and row and base slot are
    // filled. An index of 0 or more restores one whose kind and durability are already in the
    // base, so mainly the figure is made. False means that no figure was placed.
    if (side < 0 || side > 1) return false;
    CBattle& battle = GetBattleRecord();
    switch (kind) {
    case kHeikiWallRamp: {
        float facing = 0.0f;
        // The facing is only asked for to make the test; the ramp keeps the angle the caller gave.
        if (!IsWallRampCell(cx, cz, side, &facing)) return false;
        break;
    }
    case kHeikiGateRam: {
        const CWarGateManager* gates = GetWarGateManager();
        float facing = 0.0f;
        if (IsHeikiNear(cx, cz, side) || gates == nullptr || !gates->GetAdjacentPartFacing(cx, cz, &facing)) return false;
        // The gate's facing points outward, so half a turn makes the ram look at it: a ram before
        // a +z face (angle 0) gets pi and looks toward -z.
        angle = facing + 3.1415927f;
        break;
    }
    default: {
        const CChikei* cell = GetStageCell(cx, cz);
        // A missing cell gives -1 and is refused along with every terrain other than 0 and 3.
        const int id = cell != nullptr ? chikei_field::GetTerrainId(*cell) : -1;
        if ((id != 0 && id != 3) || IsHeikiNear(cx, cz, side)) return false;
        break;
    }
    }
    // A full figure pool is refused here, before row and base slot are written.
    if (!HeikiHasFreeFigure()) return false;
    int index = battleIndex;
    const bool built = battleIndex < 0;
    if (built) {
        index = battle.FindFreeSlot(side);
        // A free row isn't enough; the entry of the same index must have no figure either, or that
        // figure would be lost when the entry is reset.
        if (!HeikiIndexOk(index) || entries[static_cast<std::size_t>(index)].figure >= 0) return false;
    } else if (!HeikiIndexOk(index) || entries[static_cast<std::size_t>(index)].figure >= 0) {
        return false;
    }
    const SWarVec4 at = HeikiGroundAt(cx, cz);
    if (built) {
        HeikiSetRow(index, at, angle, side);
        int durability = GetHeikaDurabilityFor(-1, kind);
        // A unit with a record brings in its city's tech and its skill; otherwise the call goes
        // through with unit id -1.
        if (unit != nullptr && unit->record != nullptr) durability = GetHeikaDurabilityFor(battle_butai_field::GetButaiId(*unit->record), kind);
        durability = std::min(durability, kHeikiDurabilityCap);
        int s = 0;
        unsigned slot = 0;
        if (CBattleBase* base = HeikiBase(); base != nullptr && HeikiSlotOf(index, &s, &slot)) {
            battle_base_field::SetHeikiKind(*base, s, slot, kind);
            battle_base_field::SetHeikiMaxDurability(*base, s, slot, durability);
            battle_base_field::SetHeikiDurability(*base, s, slot, durability);
        }
    }
    SWarHeikiEntry& e = entries[static_cast<std::size_t>(index)];
    // Starts from a clean entry, because Destroy leaves the old target in place and it must not
    // pass to the new weapon.
    e = SWarHeikiEntry{};
    e.battleIndex = index;
    SWarVec4 figureAt = at;
    if (kind == kHeikiWallRamp) {
        // Angle 0 looks along +z, so x takes the sine and z the cosine. Only the ramp's figure
        // moves ahead; the row keeps the cell centre.
        figureAt.x += std::sin(angle) * kRampFigureAhead;
        figureAt.z += std::cos(angle) * kRampFigureAhead;
    }
    e.figure = HeikiMakeFigure(figureAt, kind, angle);
    if (e.figure < 0) {
        e = SWarHeikiEntry{};
        return false;
    }
    // A restored weapon normally keeps its exact saved position and angle. The cell centre is
    // written only when the row has no owner.
    if (!built && GetBattleRecord().entries[static_cast<std::size_t>(index)].owner == kHeikiFreeSide) {
        HeikiSetRow(index, at, angle, side);
    }
    return true;
}

bool CWarHeikiManager::PlaceWallRamp(float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex) {
    return PlaceBuilt(kHeikiWallRamp, angle, cx, cz, unit, side, battleIndex);
}
bool CWarHeikiManager::PlaceGateRam(float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex) {
    return PlaceBuilt(kHeikiGateRam, angle, cx, cz, unit, side, battleIndex);
}
bool CWarHeikiManager::PlaceVolleyWeapon(float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex) {
    return PlaceBuilt(kHeikiVolley, angle, cx, cz, unit, side, battleIndex);
}
bool CWarHeikiManager::PlaceThrower(float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex) {
    return PlaceBuilt(kHeikiThrower, angle, cx, cz, unit, side, battleIndex);
}

bool CWarHeikiManager::PlaceFixedWeapon(int kind, int battleIndex, int cx, int cz) {
    // The range test relies on the three fixed kinds having neighbouring numbers.
    if (kind < kHeikiFixedThrower || kind > kHeikiFixedStriker) return false;
    if (!HeikiHasFreeFigure() || !HeikiIndexOk(battleIndex) || entries[static_cast<std::size_t>(battleIndex)].figure >= 0) return false;
    // The cell decides the facing, so the caller has no angle to give.
    const float facing = GetFixedWeaponFacing(cx, cz);
    const SWarVec4 at = HeikiGroundAt(cx, cz);
    SWarHeikiEntry& e = entries[static_cast<std::size_t>(battleIndex)];
    e = SWarHeikiEntry{};
    e.figure = HeikiMakeFigure(at, kind, facing);
    if (e.figure < 0) {
        e = SWarHeikiEntry{};
        return false;
    }
    e.battleIndex = battleIndex;
    // The row is written after the figure exists, so a failed placement leaves it alone. Kind and
    // durability aren't set here and must already be in the base slot.
    HeikiSetRow(battleIndex, at, facing, 0);
    return true;
}

// ---- the rolling weapon ----

namespace {

constexpr float kRollingAhead = 150.0f;
// Added to the caster's radius, so that the weapon starts clear of its own unit.
constexpr float kRollingStartMargin = 500.0f;
constexpr float kRollingStep = 10.0f;
// The snap range is wider than the turn step, so the facing settles exactly instead of swinging
// about its goal: a gap of 0.6 is closed at once, a larger one shrinks by 0.5.
constexpr float kRollingSnapDegrees = 0.6f;
constexpr float kRollingTurnDegrees = 0.5f;
constexpr float kRollingRadians = 3.14159265f / 180.0f;

// The main figure of a rolling weapon stands ahead of its position along the facing.
void RollingPlaceFigure(const SWarHeikiEntry& e, const SWarVec4& at, float facing) {
    if (e.figure < 0) return;
    const float x = at.x + std::sin(facing) * kRollingAhead;
    const float z = at.z + std::cos(facing) * kRollingAhead;
    // The height is taken under the shifted figure, not under the weapon's own position, so it
    // follows slopes ahead.
    figures::SetFigurePose(e.figure, vhgl::S_VECTOR4{x, GetGroundHeight(x, z), z, 1.0f}, facing);
}

}  // namespace

bool CWarHeikiManager::StartRolling(int battleIndex, const SWarVec4& start, float facing) {
    // Only the entry and its figure are made here. The row with position, owner and target is the
    // caller's business, which lets new and saved weapons share this method.
    if (!HeikiIndexOk(battleIndex) || entries[static_cast<std::size_t>(battleIndex)].figure >= 0 || !HeikiHasFreeFigure()) return false;
    SWarHeikiEntry& e = entries[static_cast<std::size_t>(battleIndex)];
    e = SWarHeikiEntry{};
    const SWarVec4 at{start.x, GetGroundHeight(start.x, start.z), start.z, 1.0f};
    e.figure = HeikiMakeFigure(at, kHeikiRolling, facing);
    if (e.figure < 0) {
        e = SWarHeikiEntry{};
        return false;
    }
    e.battleIndex = battleIndex;
    // State 2 is what makes Update send the entry to StepRolling.
    e.state = 2;
    RollingPlaceFigure(e, at, facing);
    return true;
}

bool CWarHeikiManager::AttachRollingWeapon(int battleIndex, const CWarUnit* caster, const CBattleButai* target) {
    if (!HeikiIndexOk(battleIndex) || caster == nullptr || caster->record == nullptr || target == nullptr) return false;
    const int t = battle_butai_field::GetIndex(*target);
    const CWarUnit* targetUnit = t >= 0 && t < kWarUnitCount ? FindWarUnitByIndex(t) : nullptr;
    if (targetUnit == nullptr || targetUnit->record == nullptr) return false;
    float from[3];
    float to[3];
    GetWarUnitRecordPosition(caster, from);
    GetWarUnitRecordPosition(targetUnit, to);
    float dx = to[0] - from[0];
    float dz = to[2] - from[2];
    const float len = std::hypot(dx, dz);
    if (len > kWarEpsilon) {
        dx /= len;
        dz /= len;
    } else {
        // Two units on the same spot give no direction, so +z is used instead of dividing by a
        // length near 0.
        dx = 0.0f;
        dz = 1.0f;
    }
    // A caster of radius 300 lets the weapon start 800 units away, on the line to the target.
    const float reach = caster->radius + kRollingStartMargin;
    const SWarVec4 start{from[0] + dx * reach, 0.0f, from[2] + dz * reach, 1.0f};
    const float facing = std::atan2(dx, dz);
    // Comes before the row is written, so a refused start changes neither the row nor the caster's
    // record.
    if (!StartRolling(battleIndex, start, facing)) return false;
    int side = 0;
    // The player's unit decides the owner for casters on its side, with the caster's own side as
    // fallback. For other casters the owner is the side the player isn't on.
    if (IsPlayerSideUnit(caster)) {
        const CWarUnit* player = FindPlayerWarUnit();
        side = player != nullptr ? player->side : caster->side;
    } else {
        side = IsPlayerOnSide0() ? 1 : 0;
    }
    HeikiSetRow(battleIndex, {start.x, GetGroundHeight(start.x, start.z), start.z, 1.0f}, facing, side);
    // StepRolling reads this index on each step to find whom to follow. It fits because it was
    // checked against the unit count above.
    HeikiRow(battleIndex).target = static_cast<std::uint8_t>(t);
    // The caster remembers its weapon until a hit, when StepRolling sets the mark back to -1.
    battle_butai_field::SetLaunchedWeapon(*caster->record, battleIndex);
    return true;
}

bool CWarHeikiManager::PlaceRollingWeapon(int battleIndex) {
    if (!HeikiIndexOk(battleIndex)) return false;
    float p[4];
    GetWarGroupPosition(static_cast<unsigned>(battleIndex), p);
    // Position and angle come from the saved row, which isn't rewritten, so owner and target stay
    // as they were saved.
    return StartRolling(battleIndex, {p[0], p[1], p[2], 1.0f}, GetBattleRecord().GetWarGroupDirection(static_cast<unsigned>(battleIndex)));
}

bool CWarHeikiManager::StepRolling(std::uint32_t elapsed, int entry) {
    // True is returned only when the weapon has ended in this step, by a hit or for want of its
    // target.
    if (!IsInUse(entry) || elapsed == 0) return false;
    BattleEntryRecord& row = HeikiRow(entry);
    const int t = row.target;
    // A target byte outside the unit table names nobody; the weapon then stays where it is.
    if (t >= kWarUnitCount) return false;
    const CWarUnit* target = FindWarUnitByIndex(t);
    if (target == nullptr || target->record == nullptr) {
        Destroy(entry);
        return true;
    }
    SWarVec4 at{};
    (void)GetPosition(entry, &at);
    float facing = GetBattleRecord().GetWarGroupDirection(static_cast<unsigned>(entry));
    float to[3];
    GetWarUnitRecordPosition(target, to);
    CWarGrid* grid = GetWarGrid();
    if (grid != nullptr) {
        CWarPath path;
        const SWarCellXZ own = WorldToCell(at.x, at.z);
        // The way is searched again on each step from the present position, so the weapon follows
        // a moving target. When no way is found it doesn't move, but the hit test below still
        // runs.
        if (grid->SearchPath(path, static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.z), static_cast<std::int32_t>(to[0]),
                             static_cast<std::int32_t>(to[2]), nullptr, war_search::kUnitPathGates, nullptr)) {
            for (const SWarGridNode* n = path.cells.First(); n != nullptr && n != &path.cells.sentinel; n = n->next) {
                // The path can begin with the cell the weapon is in, so the first node in another
                // cell is the next goal. The loop ends after that one.
                if (n->cell == nullptr || (n->cell->cx == own.x && n->cell->cz == own.z)) continue;
                const SWarVec4 centre = CellToWorldFlat(n->cell->cx, n->cell->cz);
                const float dx = centre.x - at.x;
                const float dz = centre.z - at.z;
                const float len = std::hypot(dx, dz);
                // The step can't pass the cell centre: with elapsed 16 it could be 160 units, but
                // a centre 90 away limits it to 90.
                const float step = std::min(len, kRollingStep * static_cast<float>(elapsed));
                if (len > kWarEpsilon) {
                    at.x += dx / len * step;
                    at.z += dz / len * step;
                    // The facing turns towards the way it rolls, the shorter way round.
                    const float want = std::atan2(dx, dz) / kRollingRadians;
                    const float have = facing / kRollingRadians;
                    // Brings the difference into half a turn either way. Wanting 170 from -170
                    // gives 340 + 540 = 880, remainder 160, less 180 = -20, so it turns 20 degrees
                    // back rather than 340 forward.
                    float diff = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
                    // The remainder is negative when the facing has run far past the wanted angle,
                    // and a whole turn brings it back into range.
                    if (diff < -180.0f) diff += 360.0f;
                    const auto e = static_cast<float>(elapsed);
                    // Both limits grow with the time passed: with elapsed 10 a gap up to 6 degrees
                    // is closed at once, and a larger one shrinks by 5.
                    const float turned = std::fabs(diff) <= kRollingSnapDegrees * e ? want : have + (diff > 0.0f ? 1.0f : -1.0f) * kRollingTurnDegrees * e;
                    facing = turned * kRollingRadians;
                }
                break;
            }
        }
        path.ClearAll();
    }
    at.y = GetGroundHeight(at.x, at.z);
    GetBattleRecord().SetWarGroupPosition(static_cast<unsigned>(entry), at.x, at.y, at.z);
    // The row gets the new angle as float bits, since the next step starts from the row and not
    // from the figure.
    row.values[3] = std::bit_cast<std::int32_t>(facing);
    RollingPlaceFigure(entries[static_cast<std::size_t>(entry)], at, facing);
    CWarStatusTimers* timers = GetWarStatusTimers();
    const float weaponAt[3] = {at.x, at.y, at.z};
    for (int u = 0; u < kWarUnitCount; ++u) {
        CWarUnit* unit = FindWarUnitByIndex(u);
        // The units are tried in index order, and the first in reach takes the hit, whichever side
        // it is on and whether or not it is the target.
        if (unit == nullptr || unit->record == nullptr || IsWarUnitWithoutTroops(unit)) continue;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        if (!IsInRollingReach(unit->radius, p, weaponAt)) continue;
        // Must come before Destroy, which clears the row and slot of the entry passed here.
        if (timers != nullptr) timers->ApplyRollingHit(unit, entry, p, weaponAt);
        for (int c = 0; c < kWarUnitCount; ++c) {
            CWarUnit* caster = FindWarUnitByIndex(c);
            // Marks naming this index are removed from the casters, because the index becomes free
            // and a later weapon may take it.
            if (caster != nullptr && caster->record != nullptr && battle_butai_field::GetLaunchedWeapon(*caster->record) == entry)
                battle_butai_field::SetLaunchedWeapon(*caster->record, -1);
        }
        Destroy(entry);
        return true;
    }
    return false;
}

// ---- damage ----

void CWarHeikiManager::Damage(int battleIndex, int amount) {
    if (!IsInUse(battleIndex)) return;
    CBattleBase* base = HeikiBase();
    int side = 0;
    unsigned slot = 0;
    if (base == nullptr || !HeikiSlotOf(battleIndex, &side, &slot)) return;
    const int now = battle_base_field::GetHeikiDurability(*base, side, slot);
    // A blow larger than what is left gives 0, not a negative value: 500 against 300 ends the
    // weapon.
    const int left = amount < now ? now - amount : 0;
    battle_base_field::SetHeikiDurability(*base, side, slot, left);
    if (left == 0) Destroy(battleIndex);
}

void CWarHeikiManager::Destroy(int battleIndex) {
    if (!HeikiIndexOk(battleIndex)) return;
    SWarHeikiEntry& e = entries[static_cast<std::size_t>(battleIndex)];
    // The position has to be read while the figure is still held, since GetPosition refuses an
    // entry that isn't in use. On an unused entry no effect plays, but the records are still
    // cleared.
    if (SWarVec4 at{}; GetPosition(battleIndex, &at)) CWarEffectSlots::PlayEffectOnce(kHeikiFallEffect, {at.x, at.y, at.z, 1.0f}, 0.0f, 1.0f);
    HeikiDropFigure(e.figure);
    HeikiDropFigure(e.operators[0]);
    HeikiDropFigure(e.operators[1]);
    HeikiFadeSound(e.sound);
    GetBattleRecord().ClearEntry(static_cast<unsigned>(battleIndex));
    int side = 0;
    unsigned slot = 0;
    if (CBattleBase* base = HeikiBase(); base != nullptr && HeikiSlotOf(battleIndex, &side, &slot)) {
        // With 0xFF as kind and no durability, PlaceFromBattleBase passes the slot over.
        battle_base_field::SetHeikiKind(*base, side, slot, 0xFF);
        battle_base_field::SetHeikiMaxDurability(*base, side, slot, 0);
        battle_base_field::SetHeikiDurability(*base, side, slot, 0);
    }
    // The target outlives the reset of the entry; it is dropped when a new weapon takes the index.
    const std::int32_t kind = e.targetKind;
    const std::int32_t target = e.targetIndex;
    e = SWarHeikiEntry{};
    e.targetKind = kind;
    e.targetIndex = target;
}

// ---- queries ----

bool CWarHeikiManager::IsInUse(int battleIndex) const {
    // The figure alone decides, so a weapon whose base slot is filled but which has no figure
    // counts as not in use.
    return HeikiIndexOk(battleIndex) && entries[static_cast<std::size_t>(battleIndex)].figure >= 0;
}

namespace {

using HeikiSlotRead = int (*)(const CBattleBase&, int, unsigned);

// A value of the battle-base slot of an entry in use; none otherwise.
int HeikiSlotValue(const CWarHeikiManager& manager, int battleIndex, HeikiSlotRead read, int none) {
    const CBattleBase* base = HeikiBase();
    int side = 0;
    unsigned slot = 0;
    // One check serves the four getters below, so a value left in the slot of an unplaced weapon
    // isn't reported.
    if (!manager.IsInUse(battleIndex) || base == nullptr || !HeikiSlotOf(battleIndex, &side, &slot)) return none;
    return read(*base, side, slot);
}

}  // namespace

// The fallback is -1 because 0 would read as a kind number; for grade and durability 0 serves as
// none.
int CWarHeikiManager::GetKind(int battleIndex) const { return HeikiSlotValue(*this, battleIndex, &battle_base_field::GetHeikiKind, -1); }
int CWarHeikiManager::GetGrade(int battleIndex) const { return HeikiSlotValue(*this, battleIndex, &battle_base_field::GetHeikiGrade, 0); }
int CWarHeikiManager::GetDurability(int battleIndex) const {
    return HeikiSlotValue(*this, battleIndex, &battle_base_field::GetHeikiDurability, 0);
}
int CWarHeikiManager::GetMaxDurability(int battleIndex) const {
    return HeikiSlotValue(*this, battleIndex, &battle_base_field::GetHeikiMaxDurability, 0);
}

bool CWarHeikiManager::GetPosition(int battleIndex, SWarVec4* out) const {
    if (!IsInUse(battleIndex)) return false;
    float p[4];
    GetWarGroupPosition(static_cast<unsigned>(battleIndex), p);
    // A null out is allowed and turns the call into a plain test for use.
    if (out != nullptr) *out = {p[0], p[1], p[2], 1.0f};
    return true;
}

bool CWarHeikiManager::IsOfSide(int side, int battleIndex) const {
    // The owner is read from the row, not worked out from the index. The separate test for the
    // free value keeps an unowned row from matching a side argument of 255.
    return IsInUse(battleIndex) && HeikiRow(battleIndex).owner != kHeikiFreeSide && HeikiRow(battleIndex).owner == side;
}

bool CWarHeikiManager::IsFriendOf(const CWarUnit* unit, int battleIndex) const {
    return unit != nullptr && (unit->side == 0 || unit->side == 1) && IsOfSide(unit->side, battleIndex);
}

bool CWarHeikiManager::IsEnemyOf(const CWarUnit* unit, int battleIndex) const {
    if (unit == nullptr || !IsInUse(battleIndex)) return false;
    const int owner = HeikiRow(battleIndex).owner;
    // Each pairing is named outright, so a weapon without owner is neither friend nor enemy; a
    // false answer here doesn't make it a friend.
    return (unit->side == 0 && owner == 1) || (unit->side == 1 && owner == 0);
}

int CWarHeikiManager::EntrySide(int entry) const {
    int side = -1;
    // Looks at the index alone: 13 gives 1 and 22 gives 0 even when the entry is empty. Use
    // IsOfSide to ask who owns a standing weapon.
    return BattleIndexToSideSlot(entry, &side, nullptr) ? side : -1;
}
