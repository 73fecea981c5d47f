/*
 * Puts the units, camps and camera of a battle in place before it runs, either for a new battle or
 * for one resumed from its records. SetupStage is the driver: it gives units their battle record
 * slots or restores them, finds the commanders, sets camp holders, feeds the planner, places the
 * units and then the camera. Its order matters, since later steps read the unit table, the
 * commander indexes and the positions that earlier ones wrote. Path planning, the enemy's camp
 * draw and the wall ramp marks are separate entry points that work on the same unit table.
 */
#include "battle/battle_layout_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "battle/ai/unit_paths.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_grid.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battle_mode_helpers.h"
#include "march/battle_record_fields.h"
#include "march/battlefield.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/random.h"
#include "stage/battle_cells.h"

namespace {

// Serves both as the shortest camera direction that may be normalised and as the distance from
// zero within which a saved coordinate counts as unset.
constexpr float kLayoutEps = 1.1920929e-5f;
constexpr float kLayoutCameraAhead = 2000.0f;
constexpr float kLayoutCameraBack = 11700.0f;
constexpr float kLayoutCameraHeight = 2666.0f;
constexpr float kLayoutCameraFar = 240000.0f;
constexpr int kLayoutCamps = 8;
// The area grid's mark of a camp the enemy may start from, and the key of the draw among them.
constexpr int kLayoutStartCampFlag = 2;
constexpr int kLayoutStartCampKey = 41191;

// Outlives the set-up; callers get it read-only through GetWarStartCamera, and PlaceStartCamera
// overwrites it with each placement.
SWarStartCamera gStartCamera;

// Valid officer ids run from 0 to 1299; empty seats and other out-of-range values fail here, so
// callers can pass a seat's id unchecked.
[[nodiscard]] bool LayoutOfficer(int id) { return id >= 0 && id < 1300; }

// The table is read as a packed list: the first null entry ends the walk, so a unit stored behind
// a gap would not be visited. Without a table nothing is called.
template <typename F>
void LayoutForEachUnit(F&& f) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        f(unit);
    }
}

// The leader is the officer in seat 0 only; a unit whose seat 0 is empty gives -1 even if another
// seat is filled. LayoutHasOfficer is the check over all three seats.
[[nodiscard]] int LayoutLeaderOf(const CWarUnit* unit) {
    const CButai* b = unit != nullptr ? unit->GetButai() : nullptr;
    const int id = b != nullptr ? b->GetBushouId(0) : -1;
    return LayoutOfficer(id) ? id : -1;
}

// Gives the index from the unit's battle record, the same numbering as the record slots, not the
// unit's place in the unit table.
[[nodiscard]] int LayoutIndexOf(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? battle_butai_field::GetIndex(*unit->record) : -1;
}

[[nodiscard]] bool LayoutHasOfficer(const CButai& unit, int officer) {
    if (!LayoutOfficer(officer)) return false;
    for (unsigned k = 0; k < 3; ++k)
        if (unit.GetBushouId(k) == officer) return true;
    return false;
}

void LayoutPositionOf(const CWarUnit* unit, float out[3]) { GetWarUnitRecordPosition(unit, out); }

void LayoutMoveUnit(CWarUnit* unit, const SWarVec4& at) {
    if (unit != nullptr && unit->record != nullptr) battle_butai_field::SetPosition(*unit->record, at.x, at.y, at.z);
}

// The battle base the current battlefield fights for; the battle record's own without a
// battlefield (a battle set up from the records alone).
[[nodiscard]] int LayoutBattlefieldBase() {
    const CBattlefield* field = GetBattlefieldManager().GetWarBattlefield();
    // A battlefield whose base id is out of range gives -1; the record's own id is not used as a
    // substitute in that case.
    if (field != nullptr) return field->battleBaseId >= 0 && field->battleBaseId < CBattleBase::kCount ? field->battleBaseId : -1;
    return battle_field::GetBattleBaseId(GetBattleRecord());
}

[[nodiscard]] bool LayoutHasTroops(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && unit->GetButai() != nullptr && unit->record->GetTroops() > 0;
}

}  // namespace

// The id is the unit's offset in the game data's array, so only a pointer into that array has one.
// Null, or a copy of a unit held elsewhere, gives -1.
int GetButaiRecordId(const CButai* unit) {
    const auto& all = GetGameData().butais;
    if (unit == nullptr || unit < all.data() || unit >= all.data() + all.size()) return -1;
    return static_cast<int>(unit - all.data());
}

const SWarStartCamera& GetWarStartCamera() { return gStartCamera; }

// Rebuilds one battle record from scratch and binds it to the unit object of the same slot. The
// slot's old contents are lost, so a caller that wants to match on them must do so first. Gives
// null for a null unit, a slot out of range or a side other than 0 and 1.
CWarUnit* SetupBattleUnit(CButai* unit, int slot, int side, bool isCommander) {
    if (unit == nullptr || slot < 0 || slot >= kWarUnitCount || (side != 0 && side != 1)) return nullptr;
    CBattleButai* record = GetBattleButaiRecord(slot);
    if (record == nullptr) return nullptr;
    // Clearing comes before the ids are written, because slot and unit id are what tie the empty
    // record to its place and its unit.
    record->Clear();
    record->id = static_cast<std::uint16_t>(slot);
    record->butaiId = static_cast<std::uint16_t>(GetButaiRecordId(unit));
    // The first filled seat gets flag 0 and later ones 1, wherever the first one sits. With seats
    // {-1, 40, 41}, seat 0 is skipped, seat 1 gets 0 and seat 2 gets 1.
    bool first = true;
    for (unsigned k = 0; k < battle_butai_field::kOfficers; ++k) {
        if (!LayoutOfficer(unit->GetBushouId(k))) continue;
        battle_butai_field::SetOfficerFlag(*record, k, first ? 0 : 1);
        first = false;
    }
    for (unsigned n = 0; n < battle_butai_field::kAttachments; ++n) battle_butai_field::SetAttachment(*record, n, 255, 0, -1);
    for (unsigned n = 0; n < battle_butai_field::kTactics; ++n) battle_butai_field::SetTactic(*record, n, -1, 0);
    if (isCommander) SetBattleSideCommander(side, unit->GetBushouId(0));
    CWarUnit* object = GetWarUnitObject(slot);
    if (object == nullptr) return nullptr;
    (void)object->Setup(record, side);
    (void)AddWarUnitToTable(object);
    return object;
}

// Works in two passes so that units already in the records keep their slot, and with it their
// battle index. Only after both sides are matched do newcomers take the lowest free slots; handing
// them out earlier could take a slot that a unit of side 1 still holds. If slots 0, 1 and 2 held
// units 7, 9 and 12 and 9 is gone, 7 and 12 stay in 0 and 2 and the first newcomer gets 1.
void AssignBattleUnits() {
    CBattleBase* base = GetCurrentBattleBase();
    std::array<bool, kWarUnitCount> used{};
    std::array<std::vector<CButai*>, 2> newcomers;
    for (int side = 0; side < 2; ++side) {
        std::vector<CButai*> members;
        (void)ListBattleSideButai(&members, side);
        const int commander = base != nullptr ? base->GetCommanderId(side) : -1;
        for (CButai* unit : members) {
            if (unit == nullptr) continue;
            int slot = -1;
            // The used mark keeps two units from claiming one record, and the search stops at the
            // first match.
            for (int i = 0; i < kWarUnitCount && slot < 0; ++i) {
                const CBattleButai* r = GetBattleButaiRecord(i);
                if (r != nullptr && !used[static_cast<std::size_t>(i)] && battle_butai_field::GetButaiId(*r) == GetButaiRecordId(unit)) slot = i;
            }
            if (slot < 0) {
                newcomers[static_cast<std::size_t>(side)].push_back(unit);
                continue;
            }
            (void)SetupBattleUnit(unit, slot, side, LayoutHasOfficer(*unit, commander));
            used[static_cast<std::size_t>(slot)] = true;
        }
    }
    // Records that no present unit claimed are emptied but keep their slot number, so units that
    // left the battle leave no stale data behind.
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai* r = GetBattleButaiRecord(i);
        if (r == nullptr || used[static_cast<std::size_t>(i)]) continue;
        r->Clear();
        r->id = static_cast<std::uint16_t>(i);
    }
    for (int side = 0; side < 2; ++side) {
        const int commander = base != nullptr ? base->GetCommanderId(side) : -1;
        for (CButai* unit : newcomers[static_cast<std::size_t>(side)]) {
            int slot = -1;
            for (int i = 0; i < kWarUnitCount && slot < 0; ++i)
                if (!used[static_cast<std::size_t>(i)]) slot = i;
            // With all slots taken the remaining newcomers of this side stay out of the battle.
            // Side 0 is served first, so side 1 is the first to run short.
            if (slot < 0) break;
            (void)SetupBattleUnit(unit, slot, side, LayoutHasOfficer(*unit, commander));
            used[static_cast<std::size_t>(slot)] = true;
        }
    }
}

// Rebuilds the unit table from the saved records without clearing them, unlike SetupBattleUnit.
// Records with no valid unit id, no troops or no matching entry in the battle base's lists are
// passed over.
void RestoreBattleUnits() {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr) return;
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai* r = GetBattleButaiRecord(i);
        if (r == nullptr) continue;
        const int id = battle_butai_field::GetButaiId(*r);
        if (id < 0 || id >= CButai::kCount || r->GetTroops() <= 0) continue;
        // The record does not give the side here; it comes from whichever side's list in the
        // battle base holds the unit id. Side 0 is looked at first and wins if both list it.
        int side = -1;
        for (int s = 0; s < 2 && side < 0; ++s)
            for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n)
                if (base->GetSideButaiId(s, n) == id) side = s;
        if (side < 0) continue;
        CWarUnit* unit = GetWarUnitObject(i);
        if (unit == nullptr) continue;
        // A unit already in the table with troops is left alone, which keeps a repeated restore
        // from adding it twice.
        bool held = false;
        LayoutForEachUnit([&](CWarUnit* u) {
            if (u == unit && LayoutHasTroops(u)) held = true;
        });
        if (held) continue;
        (void)unit->Setup(r, side);
        (void)AddWarUnitToTable(unit);
        float p[3];
        LayoutPositionOf(unit, p);
        // An x and z both at zero mean the record holds no position yet, so the unit goes to a
        // camp and garrisons it if one is found. Height is ignored: (0, 50, 0) still counts as
        // unplaced.
        if (std::fabs(p[0]) <= kLayoutEps && std::fabs(p[2]) <= kLayoutEps) {
            PlaceUnitAtCamp(unit);
            const int camp = GetCampToGarrison(unit);
            if (camp >= 0) GarrisonWarUnit(unit, camp);
        }
    }
}

// Moves all units of a side onto one single point: the side's start point on stages of kind 27,
// otherwise main camp 0 or 1. Units are stacked afterwards, and SetupStage spreads them. A side
// whose point cannot be found keeps its positions.
void PlaceSideStarts(const SWarStartState& start) {
    std::array<SWarVec4, 2> place{};
    std::array<bool, 2> known{};
    for (int side = 0; side < 2; ++side) {
        const auto s = static_cast<std::size_t>(side);
        known[s] = IsBattleStageKind27() ? FindSideStartPoint(side, &place[s]) : GetBattleCampPosition(side == 0 ? 0 : 1, &place[s]);
    }
    LayoutForEachUnit([&](CWarUnit* unit) {
        if (unit->side != 0 && unit->side != 1) return;
        const auto s = static_cast<std::size_t>(unit->side);
        if (known[s]) LayoutMoveUnit(unit, place[s]);
    });
    (void)start;
}

// Aims from the player's side towards the enemy, between the main camps or, on kind 27, between
// the two commanders' units. On kind 27 it therefore needs commanderUnit filled and the units
// placed beforehand. Without a player unit the view is that of side 0.
void PlaceStartCamera(const SWarStartState& start) {
    SWarVec4 a;
    SWarVec4 b;
    const CWarUnit* player = FindPlayerWarUnit();
    const int own = player != nullptr && player->side == 1 ? 1 : 0;
    if (IsBattleStageKind27()) {
        float pa[3];
        float pb[3];
        LayoutPositionOf(GetWarUnitObject(start.commanderUnit[static_cast<std::size_t>(own)]), pa);
        LayoutPositionOf(GetWarUnitObject(start.commanderUnit[static_cast<std::size_t>(1 - own)]), pb);
        a = {pa[0], pa[1], pa[2], 1.0f};
        b = {pb[0], pb[1], pb[2], 1.0f};
    } else {
        (void)GetBattleCampPosition(own == 0 ? 0 : 1, &a);
        (void)GetBattleCampPosition(own == 0 ? 1 : 0, &b);
    }
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float dz = b.z - a.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // When both points coincide the direction stays near zero instead of being divided by zero,
    // and the eye ends up almost straight above the target.
    if (len > kLayoutEps) {
        dx /= len;
        dy /= len;
        dz /= len;
    }
    const float tx = a.x + kLayoutCameraAhead * dx;
    const float ty = a.y + kLayoutCameraAhead * dy;
    const float tz = a.z + kLayoutCameraAhead * dz;
    // The eye lies 11700 behind the target, which is itself 2000 ahead of the own point, so on
    // level ground it stands 9700 behind that point. Its height comes from the terrain below it
    // plus 2666, not from the line between the sides.
    const float ex = tx - kLayoutCameraBack * dx;
    const float ez = tz - kLayoutCameraBack * dz;
    gStartCamera.eye = {ex, GetTerrainTopHeight(ex, ez) + kLayoutCameraHeight, ez};
    gStartCamera.target = {tx, ty, tz};
    gStartCamera.farDistance = kLayoutCameraFar;
    // Counts placements, so a reader can tell a new one from the last even when the coordinates
    // are equal.
    ++gStartCamera.placed;
    // The battle camera starts there.
    CView& view = GetMainView();
    view.SetEye({gStartCamera.eye[0], gStartCamera.eye[1], gStartCamera.eye[2], 1.0f});
    view.SetTarget({tx, ty, tz, 1.0f});
    view.SetClipPlanes(view.nearClip, kLayoutCameraFar);
    view.UpdateMatrices();
}

// Rebuilds formation slots from the units' restored state, so the unit table must be filled first.
// A record that names its own index as leader heads a formation and gets slot 0; the units naming
// it are then measured against it.
void RestoreFormations() {
    std::array<bool, kWarUnitCount> inPlay{};
    LayoutForEachUnit([&](CWarUnit* unit) {
        const int i = LayoutIndexOf(unit);
        if (i >= 0 && i < kWarUnitCount) inPlay[static_cast<std::size_t>(i)] = true;
    });
    std::array<bool, kWarUnitCount> handled{};
    for (int j = 0; j < kWarUnitCount; ++j) {
        CBattleButai* r = GetBattleButaiRecord(j);
        if (r == nullptr || !inPlay[static_cast<std::size_t>(j)] || handled[static_cast<std::size_t>(j)] ||
            battle_butai_field::GetFormationLeader(*r) != j)
            continue;
        handled[static_cast<std::size_t>(j)] = true;
        battle_butai_field::SetFormationSlot(*r, 0);
        for (int k = 0; k < kWarUnitCount; ++k) {
            CBattleButai* m = GetBattleButaiRecord(k);
            // Only units in play that name this leader are taken. Followers of a leader that is
            // out of play, or that does not lead itself, are reached by no pass and keep their
            // saved values.
            if (k == j || m == nullptr || !inPlay[static_cast<std::size_t>(k)] || handled[static_cast<std::size_t>(k)] ||
                battle_butai_field::GetFormationLeader(*m) != j)
                continue;
            handled[static_cast<std::size_t>(k)] = true;
            int linkSlot = 0;
            // A follower for which no slot can be measured is dropped from the formation rather
            // than left with an old slot.
            if (MeasureFormationSlot(GetWarUnitObject(j), GetWarUnitObject(k), &linkSlot)) battle_butai_field::SetFormationSlot(*m, linkSlot);
            else battle_butai_field::SetFormationLeader(*m, -1);
        }
    }
}

// Needs the war grid; without it units keep the paths they have. Each old path is dropped before
// the new one is planned.
void PlanInitialPaths() {
    if (GetWarGrid() == nullptr) return;
    LayoutForEachUnit([](CWarUnit* unit) {
        ClearWarUnitPath(unit);
        (void)ReplanWarUnitPath(unit);
    });
}

// Moves the whole enemy side to one camp of a new battle and gives that camp's index. Gives -1 and
// moves nobody when the battle was resumed, the player has no unit on side 0 or 1, or the camp has
// no position.
int PlaceEnemyAtCamp(const SWarStartState& start) {
    if (start.resumed != 0) return -1;
    const CWarUnit* player = FindPlayerWarUnit();
    if (player == nullptr || (player->side != 0 && player->side != 1)) return -1;
    const int other = 1 - player->side;
    // The outer camps the enemy holds whose ground the area grid marks as a start; without one
    // the enemy stands at his main camp.
    const bool hasBase = GetCurrentBattleBase() != nullptr;
    std::vector<int> candidates;
    for (int c = 0; c < kLayoutCamps; ++c) {
        // With a battle base, camps 0 and 1 are the main camps and not part of the draw.
        if (hasBase && (c == 0 || c == 1)) continue;
        SWarVec4 p;
        // A camp state is the holder's side plus one: with the player on side 0 the enemy is side
        // 1, so only camps in state 2 qualify.
        if (GetCampState(c) != other + 1 || !GetBattleCampPosition(c, &p)) continue;
        // The area grid counts from its own first cell, so the world cell is shifted by that
        // before its flags are read.
        const SWarCellXZ cell = WorldToCell(p.x, p.z);
        if ((GetWarAreaCellFlags(cell.x - kWarAreaFirstCell, cell.z - kWarAreaFirstCell) & kLayoutStartCampFlag) != 0) candidates.push_back(c);
    }
    int camp = GetEnemyMainCamp(player->side);
    if (!candidates.empty()) {
        const int t = battle_field::GetBattleTime(GetBattleRecord());
        camp = candidates[static_cast<std::size_t>(SeededRandom(static_cast<int>(candidates.size()), 1, t, 1, kLayoutStartCampKey, t, 0))];
    }
    SWarVec4 at;
    if (!GetBattleCampPosition(camp, &at)) return -1;
    LayoutForEachUnit([&](CWarUnit* unit) {
        if (unit->side == other) LayoutMoveUnit(unit, at);
    });
    return camp;
}

// Sets the mark both ways for every unit in the table, so a unit that has left a ramp loses it.
// Without a weapons manager all marks become 0.
void MarkWallRampUnits() {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    LayoutForEachUnit([weapons](CWarUnit* unit) {
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        const SWarCellXZ c = WorldToCell(p[0], p[2]);
        unit->onRamp = weapons != nullptr && weapons->FindWallRampByFootprint(c.x, c.z, unit->side) >= 0 ? 1 : 0;
    });
}

// Resets the start state and then runs the whole set-up; with resume, saved records are read back
// where a new battle would write fresh ones. It calls neither PlanInitialPaths, PlaceEnemyAtCamp
// nor MarkWallRampUnits. PlaceEnemyAtCamp reads the resumed flag set here, so it has to come
// later.
void SetupStage(SWarStartState& start, int stageIndex, bool resume) {
    start.joinedAnnounce = 0;
    start.startCutIn = 0;
    start.startShown = 0;
    start.showLayers = 0;
    start.talkKind = -1;
    start.talkOfficers = {-1, -1};
    start.talkPending = 0;
    start.stageIndex = stageIndex;
    start.joined = 0;
    start.reentered = 0;
    start.deployPhase = 0;
    CBattle& battle = GetBattleRecord();
    if (resume) {
        RestoreBattleUnits();
    } else {
        const int d = LayoutBattlefieldBase();
        // Records are wiped only when they belong to another battle base. For the same base they
        // stay until AssignBattleUnits has matched units to their former slots.
        if (d != battle_field::GetBattleBaseId(battle)) {
            battle.Clear();
            for (int i = 0; i < kWarUnitCount; ++i) {
                CBattleButai* r = GetBattleButaiRecord(i);
                if (r == nullptr) continue;
                r->Clear();
                r->id = static_cast<std::uint16_t>(i);
            }
        }
        battle_field::SetStageId(battle, stageIndex);
        battle_field::SetBattleBaseId(battle, d);
        if (CBattleBase* base = GetCurrentBattleBase()) battle_base_field::SetStageId(*base, stageIndex);
        DrawBattleWind(stageIndex);
        battle_field::SetBattleTime(battle, 0);
        AssignBattleUnits();
    }
    start.resumed = resume ? 1 : 0;
    CBattleBase* base = GetCurrentBattleBase();
    if (!resume) {
        const int days = GetBattleDays();
        // A battle that is already under way is either entered again, if its base has a last
        // fought day, or joined for the first time. At most one of the two flags is set, and a
        // battle on day 0 without a marked member sets neither.
        if (days > 0 || HasMarkedBattlefieldMember()) {
            if (GetBattleBaseLastFoughtDay() > 0) start.reentered = 1;
            else start.joined = 1;
        }
        start.joinedAnnounce = start.joined;
    }
    start.commanderUnit = {-1, -1};
    for (int side = 0; side < 2; ++side) {
        // Side 0's commander comes from the battle side, side 1's from the battle base. The index
        // stays -1 if no unit in the table has that officer in seat 0.
        const int commander = side == 0 ? GetBattleSideCommander(0) : (base != nullptr ? base->GetCommanderId(1) : -1);
        LayoutForEachUnit([&](CWarUnit* unit) {
            if (start.commanderUnit[static_cast<std::size_t>(side)] < 0 && LayoutOfficer(commander) && LayoutLeaderOf(unit) == commander)
                start.commanderUnit[static_cast<std::size_t>(side)] = LayoutIndexOf(unit);
        });
    }
    // The sides' strengths are recorded at the start of a new battle only; a resumed one leaves
    // the recorded amounts as they are instead of replacing them with what is left.
    if (!resume && base != nullptr) {
        std::array<int, 2> totals{};
        LayoutForEachUnit([&](CWarUnit* unit) {
            if (unit->side == 0 || unit->side == 1)
                totals[static_cast<std::size_t>(unit->side)] += unit->GetButai() != nullptr ? std::clamp(unit->record->GetTroops(), 0, 30000) : 0;
        });
        base->SetSideAmount(0, totals[0]);
        base->SetSideAmount(1, totals[1]);
    }
    const bool kind27 = IsStageIndexKind27(stageIndex);
    // Stages of kind 27 skip all camp set-up. Elsewhere the states are set for a new battle only,
    // while the camp objects are brought in line with them in both cases.
    if (!kind27 && base != nullptr) {
        if (!resume) {
            SetCampState(0, 1);
            SetCampState(1, 2);
            // An outer camp the stage has no object for is none; one it has takes the holder the
            // stage's record starts it with (a fallen camp stays fallen).
            for (int c = 2; c < kBattleCamps; ++c) {
                float p[4];
                const int holder = battle_cells::GetStageCampState(stageIndex, c);
                if (!GetCampObjectPosition(p, c))
                    SetCampState(c, 255);
                else if (holder >= 1 && holder <= 3 && GetCampState(c) != 3)
                    SetCampState(c, holder);
            }
        }
        const int own = FindPlayerWarUnit() != nullptr && FindPlayerWarUnit()->side == 1 ? 1 : 0;
        for (int c = 0; c < kBattleCamps; ++c) {
            const int state = GetCampState(c);
            // Main camps only need their own-or-enemy mark. Outer camps also get an object state:
            // 0 while a side holds them, 2 once fallen (state 3). Other states, such as 255, leave
            // the object untouched.
            if (c < 2) {
                SetCampObjectMark(c, state == own + 1 ? 1 : 0);
            } else if (state == 1 || state == 2) {
                SetCampObjectMark(c, state == own + 1 ? 1 : 0);
                SetCampObjectState(c, 0);
            } else if (state == 3) {
                SetCampObjectState(c, 2);
            }
        }
    }
    // A resumed battle gets its groups back from the saved records; a new one sets the planner
    // up over the units of each side.
    if (CWarPlanner* planner = GetWarPlanner(); planner != nullptr && resume) {
        planner->BuildGroups(true);
    } else if (planner != nullptr) {
        // One entry more than the unit count keeps a null at the end of each list, since the fill
        // stops at kWarUnitCount.
        std::array<std::array<CWarUnit*, kWarUnitCount + 1>, 2> sides{};
        std::array<int, 2> counts{};
        LayoutForEachUnit([&](CWarUnit* unit) {
            if (unit->side != 0 && unit->side != 1) return;
            const auto s = static_cast<std::size_t>(unit->side);
            if (counts[s] < kWarUnitCount) sides[s][static_cast<std::size_t>(counts[s]++)] = unit;
        });
        SetUpWarPlanner(sides[0].data(), sides[1].data());
    }
    if (resume) {
        RestoreFormations();
    } else {
        // A joined battle puts the sides at their starts without a deployment phase, and a
        // re-entered one is not moved to them at all. Only a battle entered at its beginning can
        // offer deployment.
        if (start.joined != 0) {
            PlaceSideStarts(start);
        } else if (start.reentered == 0) {
            PlaceSideStarts(start);
            const int kind = GetStageIndexKind(stageIndex);
            const CWarUnit* player = FindPlayerWarUnit();
            bool deploy = false;
            // Kinds 0 to 15 and 28 let the player deploy only as commander and not on side 1;
            // kinds 16 to 26 ask only for the command. Kind 27 falls in neither range.
            if (kind >= 0 && (kind < 16 || kind == 28)) deploy = player != nullptr && player->side != 1 && IsPlayerSideCommander();
            else if (kind >= 16 && kind <= 26) deploy = IsPlayerSideCommander();
            if (deploy) {
                start.deployPhase = 1;
                start.deployWindowOpened = 1;
            }
        }
        // PlaceSideStarts leaves a side on one point, so units on camp ground are each given a
        // place near it. This is skipped during deployment.
        if (start.deployPhase == 0) {
            LayoutForEachUnit([&](CWarUnit* unit) {
                float p[3];
                LayoutPositionOf(unit, p);
                int camp = -1;
                if (FindCampAt(p[0], p[2], &camp) && camp >= 0) PlaceUnitNear(unit, p[0], p[1], p[2]);
                if (kind27) SpreadUnit(unit);
            });
        }
    }
    // Winner -1 and end kind 255 are written for resumed battles too, so no earlier result carries
    // over.
    battle_field::SetWinnerSide(battle, -1);
    battle_field::SetEndKind(battle, 255);
    PlaceStartCamera(start);
    if (kind27) {
        start.strengthRef = 5000;
    } else {
        int largest = 0;
        if (base != nullptr)
            for (int side = 0; side < 2; ++side)
                for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
                    const int id = base->GetSideButaiId(side, n);
                    if (id >= 0 && id < CButai::kCount)
                        largest = std::max(largest, std::clamp<int>(GetGameData().butais[static_cast<std::size_t>(id)].troops, 0, 30000));
                }
        // The reference is the largest unit of either side, capped at 3000: a largest of 4500
        // gives 3000, one of 1200 gives 1200. Without a battle base it is 0.
        start.strengthRef = std::min(largest, 3000);
    }
    start.counter = 0;
    if (!resume) {
        start.counting = 1;
    } else {
        start.counting = 0;
        // A battle resumed at time 0 had not yet run. Its encounter talks are queued only if the
        // walk meets neither a unit without troops nor one whose start is still pending.
        if (battle_field::GetBattleTime(battle) == 0) {
            // A unit without troops ends the examination, never the set-up.
            bool pending = false;
            bool ended = false;
            LayoutForEachUnit([&](CWarUnit* unit) {
                if (ended || pending) return;
                if (!LayoutHasTroops(unit)) {
                    ended = true;
                    return;
                }
                if (battle_butai_field::GetPendingStart(*unit->record) != 0) pending = true;
            });
            if (!ended && !pending) start.encounterTalksPending = 1;
        }
    }
    start.announcing = 0;
    start.helpShowing = 0;
    start.cutIn = 0;
    start.markers = {0, 0};
    // A resumed battle takes its status timers from the records and counts its start as shown,
    // with the layers on at once.
    if (resume) {
        if (CWarStatusTimers* timers = GetWarStatusTimers()) timers->RestoreFromRecords();
        start.startShown = 1;
        start.showLayers = 1;
    }
}
