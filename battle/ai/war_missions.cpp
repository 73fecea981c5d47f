// The battle missions' records, their per-frame steps, the choice of the giver, deadlines,
// rewards and the settlement of ended missions.
#include "battle/ai/war_missions.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "battle/ai/unit_morale.h"
#include "battle/ai/war_grid.h"
#include "battle/ai/unit_contacts.h"
#include "battle/battle_camps.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/battle_rewards.h"
#include "battle/screen/mission_info.h"
#include "battle/siege_queries.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/army_command.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

// The first four limits bound officer, corps, base and force ids before they are used as indexes
// or compared. The next two are counted on the battle clock, while deadlines are counted in game
// days.
constexpr int kMissionOfficerLimit = 1300;
constexpr int kMissionButaiLimit = 1000;
constexpr int kMissionBaseLimit = 500;
constexpr int kMissionForceLimit = 60;
constexpr int kMissionFirstOfferFrames = 30;
constexpr int kMissionRollFrames = 960;
constexpr int kMissionGuidedA = 51;
constexpr int kMissionGuidedB = 53;
constexpr int kMissionGuideGiverA = 432;
constexpr int kMissionGuideGiverB = 355;
constexpr std::uint32_t kMissionSearchFlags = 0x49A140;

// Kept outside the battle record, so it is not restored with the missions. Reset works it out
// again from the battle clock.
bool g_missionFirstOfferDone = false;

int MissionBattleClock() { return battle_field::GetBattleTime(GetBattleRecord()); }
int MissionDay() { return GetGameData().GetDayCount(); }

bool MissionGuided() { return GetWarAdvice() != nullptr && IsGuidedScenario(); }

template <class F>
void ForEachMissionUnit(F&& f) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        f(unit);
    }
}

// A missing unit on either end counts as not being on the player's side, so without a player unit
// the loops that use this affect nobody.
bool MissionOnPlayersSide(const CWarUnit* unit, const CWarUnit* player) {
    return unit != nullptr && player != nullptr && unit->side == player->side;
}

// Whether a path leads from the player's side's main camp to the target unit.
bool MissionPathToTarget(int targetIndex) {
    // Whatever is missing here reads as no path, and SetMissionDeadline then grants the longer
    // time.
    const CWarUnit* target = GetWarUnitObject(targetIndex);
    CWarGrid* grid = GetWarGrid();
    if (target == nullptr || target->record == nullptr || grid == nullptr) return false;
    const CWarUnit* player = FindPlayerWarUnit();
    SWarVec4 from{};
    // Camps 0 and 1 are the main camps of sides 0 and 1, so the side number serves as the camp
    // number. Without a player unit the path starts at camp 0.
    if (!GetBattleCampPosition(player != nullptr ? player->side : 0, &from)) return false;
    float to[3];
    GetWarUnitRecordPosition(target, to);
    CWarPath path;
    const bool found = grid->SearchPath(path, static_cast<std::int32_t>(from.x), static_cast<std::int32_t>(from.z),
                                        static_cast<std::int32_t>(to[0]), static_cast<std::int32_t>(to[2]), nullptr,
                                        kMissionSearchFlags, nullptr);
    path.ClearAll();
    return found;
}

// The gate part's full durability (0 without a gate: the mission then has the plain 20 days).
int MissionGateMaxDurability(int part) { return GetGatePartMaxDurability(part); }

}  // namespace

// ---- records ----

SWarMission GetWarMission(int slot) {
    // Returns a copy, so changes have no effect until they are passed to SetWarMission. A slot out
    // of range yields a default record instead of an error, and SetWarMission ignores such a slot.
    return slot >= 0 && slot < kWarMissionSlots ? battle_field::GetMission(GetBattleRecord(), static_cast<unsigned>(slot))
                                                : SWarMission{};
}

void SetWarMission(int slot, const SWarMission& mission) {
    if (slot >= 0 && slot < kWarMissionSlots) battle_field::SetMission(GetBattleRecord(), static_cast<unsigned>(slot), mission);
}

void ClearMissionRecord(int slot) { SetWarMission(slot, SWarMission{}); }

// Counts missions that have ended but are not settled as well as the running ones, since they
// still occupy their slots.
int CountUsedMissions() {
    int n = 0;
    for (int s = 0; s < kWarMissionSlots; ++s) n += GetWarMission(s).state != MISSION_EMPTY ? 1 : 0;
    return n;
}

int GetLastMissionOfferClock() { return battle_field::GetLastMissionClock(GetBattleRecord()); }
void SetLastMissionOfferClock(int clock) { battle_field::SetLastMissionClock(GetBattleRecord(), clock); }

bool IsFirstMissionOfferDone() { return g_missionFirstOfferDone; }
void SetFirstMissionOfferDone(bool done) { g_missionFirstOfferDone = done; }

// The leader is the officer in the first place of the unit's corps. A missing unit, a missing
// corps or an id outside 0-1299 all give -1, so callers need only one test.
int GetMissionUnitLeader(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    const int leader = butai != nullptr ? butai->GetBushouId(0) : -1;
    return leader >= 0 && leader < kMissionOfficerLimit ? leader : -1;
}

// A missing unit or record is accepted and gives -1, which lets callers pass the result of a
// search straight in.
int GetMissionUnitIndex(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return -1;
    const int index = battle_butai_field::GetIndex(*unit->record);
    return index >= 0 && index < kWarUnitCount ? index : -1;
}

// ---- the mission state ----

bool CWarMissionState::Reset() {
    busy.fill(0);
    startClock = 0;
    g_missionFirstOfferDone = false;
    // A battle resumed at or after frame 30 counts as having had its first offer, so loading does
    // not bring it up again. Without a war field the flag stays down.
    if (GetWarField() != nullptr) g_missionFirstOfferDone = MissionBattleClock() >= kMissionFirstOfferFrames;
    return true;
}

bool CWarMissionState::ShouldOfferMission(int frames) {
    if (MissionGuided()) return false;
    const int clock = MissionBattleClock();
    const CWarField* root = GetWarField();
    // Until the start cut-in has been requested the start clock moves along with the battle clock,
    // so the 30 frames before the first offer are counted from that request.
    if (root == nullptr || root->startCutInRequested == 0) startClock = clock;
    std::array<CWarUnit*, 20> units{};
    const int n = ListPlayerForceUnits(units);
    // The early offer requires at least two units of the player's force. It returns true on each
    // call until the flag is set, which the first check in the offer table does. With a mission
    // already in a slot, the ordinary roll below applies instead.
    if (!g_missionFirstOfferDone && clock - startClock >= kMissionFirstOfferFrames) {
        if (n <= 1) return false;
        if (CountUsedMissions() == 0) return true;
    }
    if (n <= 1 || CountUsedMissions() >= kWarMissionSlots) return false;
    // True only in the step that crosses a multiple of 960 frames, so there is one roll per period
    // whatever the step length. At clock 1930 with a step of 20, 1910 / 960 is 1 and 1930 / 960 is
    // 2, so a roll is made.
    if ((clock - frames) / kMissionRollFrames < clock / kMissionRollFrames) {
        const int t = clock - GetLastMissionOfferClock();
        // The chance grows with the time since the last start. After 1200 frames it is 1200 / 60 +
        // 5 = 25.
        const int p = t / 60 + 5;
        return RollBattleChance(p, 9, t, 0);
    }
    return false;
}

void CWarMissionState::SettleSucceededMissions() {
    for (int slot = 0; slot < kWarMissionSlots; ++slot) {
        std::uint8_t& flag = busy[static_cast<std::size_t>(slot)];
        // The flag marks a slot whose settlement is in progress. If something called during the
        // settlement leads back here, the slot is skipped and its reward is not paid twice. It
        // must be released at the end of the pass, or the slot would never be settled again.
        if (flag != 0) continue;
        flag = 1;
        const SWarMission m = GetWarMission(slot);
        if (m.state == MISSION_SUCCEEDED) {
            CWarUnit* player = FindPlayerWarUnit();
            ForEachMissionUnit([&](CWarUnit* unit) {
                // Every unit of the player's side shares in the morale, not just the player's own.
                // A reward of 50 adds 5000 to each.
                if (MissionOnPlayersSide(unit, player)) AddWarUnitMorale(unit, m.reward * 100);
            });
            const int playerIndex = GetMissionUnitIndex(player);
            const int giverIndex = m.giver >= 0 ? GetWarUnitIndexOfOfficer(m.giver) : -1;
            // The bond between giver and player grows only if both can be matched to a unit index
            // in this battle. A mission without a giver still pays the other rewards.
            if (playerIndex >= 0 && giverIndex >= 0 && giverIndex < kWarUnitCount) {
                CBushou* giver = FindBushou(m.giver);
                CBushou* own = GetPlayerBushou();
                if (giver != nullptr && own != nullptr) ChangeBushouIntimacy(giver, own, 0, true, false, 0, 0, false);
            }
            const int base = battle_field::GetBattleBaseId(GetBattleRecord());
            const int butaiId = player != nullptr && player->record != nullptr ? player->record->butaiId : -1;
            // Both ids are checked because the base id indexes the game's base array directly and
            // the corps id is passed on to the reward.
            if (base >= 0 && base < kMissionBaseLimit && butaiId >= 0 && butaiId < kMissionButaiLimit)
                RewardBattleMission(&GetGameData().battleBases[static_cast<std::size_t>(base)], butaiId, GetMissionMeritGrade(m.kind));
            // The window receives only the slot number, so the result is shown before the record
            // is cleared. The window may be absent, and settlement goes on without it.
            if (CBattlePutSimplifiedNinmuInfoManager* win = GetMissionInfoWindow()) win->ShowMissionResult(slot, true);
            ClearWarMission(slot);
        }
        flag = 0;
    }
}

// A failed mission is shown and its slot freed; no morale, intimacy or merit is changed here.
void CWarMissionState::SettleFailedMissions() {
    for (int slot = 0; slot < kWarMissionSlots; ++slot) {
        if (GetWarMission(slot).state != MISSION_FAILED) continue;
        if (CBattlePutSimplifiedNinmuInfoManager* win = GetMissionInfoWindow()) win->ShowMissionResult(slot, false);
        ClearWarMission(slot);
    }
}

void ClearWarMission(int slot) {
    if (slot < 0 || slot >= kWarMissionSlots) return;
    // The last mission running takes the units' mission marks with it.
    bool othersActive = false;
    // Only active missions in other slots keep the marks. One that has ended and is waiting for
    // settlement does not.
    for (int other = 0; other < kWarMissionSlots; ++other)
        othersActive = othersActive || (other != slot && GetWarMission(other).state == MISSION_ACTIVE);
    if (!othersActive) {
        ForEachMissionUnit([](CWarUnit* unit) {
            if (unit->record != nullptr && battle_butai_field::GetMissionHighlight(*unit->record) == 1)
                battle_butai_field::SetMissionHighlight(*unit->record, 0);
        });
    }
    ClearMissionRecord(slot);
}

// Indexed by mission kind, in the same numbering as the reward table in SetMissionReward. Kinds
// outside 0-9 get grade 0.
int GetMissionMeritGrade(int kind) {
    static constexpr std::array<int, 10> kGrades = {2, 3, 1, 2, 1, 1, 2, 1, 2, 3};
    return kind >= 0 && kind < 10 ? kGrades[static_cast<std::size_t>(kind)] : 0;
}

// ---- the per-frame steps ----

void AddMissionElapsedFrames(int frames) {
    if (frames <= 0) return;
    for (int slot = 0; slot < kWarMissionSlots; ++slot) {
        SWarMission m = GetWarMission(slot);
        if (m.state != MISSION_ACTIVE) continue;
        const auto add = static_cast<std::uint32_t>(frames);
        // The comparison is made before adding, so the counter stays at its maximum instead of
        // wrapping round to a small value.
        m.elapsedFrames = m.elapsedFrames > std::numeric_limits<std::uint32_t>::max() - add ? std::numeric_limits<std::uint32_t>::max()
                                                                                            : m.elapsedFrames + add;
        SetWarMission(slot, m);
    }
}

// For the missions to hold something, reaching the deadline is the success. This has to run before
// CheckMissionFailures on the same day, because that function fails any mission still active at
// its deadline.
void CompleteHoldMissions() {
    const int day = MissionDay();
    for (int slot = 0; slot < kWarMissionSlots; ++slot) {
        SWarMission m = GetWarMission(slot);
        if (m.state != MISSION_ACTIVE || m.deadlineDay > day) continue;
        if (m.kind == MISSION_HOLD_CAMP || m.kind == MISSION_HOLD_GATE || m.kind == MISSION_HOLD_ALL_CAMPS) {
            m.state = MISSION_SUCCEEDED;
            SetWarMission(slot, m);
        }
    }
}

void CheckMissionFailures() {
    const int day = MissionDay();
    const WarMissionFailureTest* tests = GetWarMissionFailureTests();
    for (int slot = 0; slot < kWarMissionSlots; ++slot) {
        SWarMission m = GetWarMission(slot);
        if (m.state != MISSION_ACTIVE) continue;
        // The deadline day itself is already too late. A mission started on day 100 with 20 days
        // fails as soon as the day count reaches 120.
        bool failed = m.deadlineDay <= day;
        // A kind the table does not hold (a corrupt record) fails and is cleared at settlement.
        if (m.kind < 0 || m.kind >= kWarMissionKinds) {
            failed = true;
        } else if (tests[m.kind] != nullptr && tests[m.kind](slot)) {
            failed = true;
        }
        const CWarUnit* player = FindPlayerWarUnit();
        // A mission also fails when its giver is gone. A negative giver means there is none, and
        // without a war field or a player unit the presence cannot be judged, so the test is
        // skipped.
        if (m.giver >= 0 && m.giver < kMissionOfficerLimit && GetWarField() != nullptr && player != nullptr) {
            bool present = false;
            ForEachMissionUnit([&](const CWarUnit* unit) {
                const CButai* butai = unit->GetButai();
                // The giver must be in a unit of the player's side that still has troops, in any
                // of the three officer places and not only as leader.
                if (present || !MissionOnPlayersSide(unit, player) || butai == nullptr || IsWarUnitWithoutTroops(unit)) return;
                for (unsigned n = 0; n < 3; ++n) present = present || butai->GetBushouId(n) == m.giver;
            });
            if (!present) failed = true;
        }
        if (failed) {
            m.state = MISSION_FAILED;
            SetWarMission(slot, m);
        }
    }
}

// Starts at most one mission per call. The offers are tried in table order, and one whose check
// passes but whose start fails gives way to the next. The record becomes active only after a
// successful start, so a failed one never leaves a running mission.
void OfferWarMission() {
    const SWarMissionHandler* handlers = GetWarMissionHandlers();
    for (int offer = 0; handlers[offer].check != nullptr; ++offer) {
        if (!handlers[offer].check()) continue;
        int slot = -1;
        if (!handlers[offer].start(&slot)) continue;
        // Read again because the start stored the kind, target, giver and deadline under the slot
        // it reported.
        SWarMission m = GetWarMission(slot);
        m.state = MISSION_ACTIVE;
        SetWarMission(slot, m);
        if (CBattlePutSimplifiedNinmuInfoManager* win = GetMissionInfoWindow()) (void)win->AddMission(slot);
        return;
    }
}

namespace {
// These two values carry the request from OfferWarMissionForced to the start function, whose
// signature has no room for it. They hold a request only while that call runs.
bool g_missionForced = false;
int g_missionForcedCandidate = -1;
}  // namespace

bool IsMissionOfferForced() { return g_missionForced; }
int GetMissionForcedCandidate() { return g_missionForcedCandidate; }

// Forcing selects the offer but does not bypass it: its check must still pass, including any draw.
// The candidate is read only by the start that takes a camp. The range test keeps the null entry
// at the end of the table out of reach.
bool OfferWarMissionForced(int offer, int candidate) {
    if (offer < 0 || offer >= kWarMissionOffers) return false;
    g_missionForcedCandidate = candidate;
    g_missionForced = true;
    const SWarMissionHandler& h = GetWarMissionHandlers()[offer];
    int slot = -1;
    bool started = false;
    if (h.check != nullptr && h.check() && h.start(&slot)) {
        SWarMission m = GetWarMission(slot);
        m.state = MISSION_ACTIVE;
        SetWarMission(slot, m);
        if (CBattlePutSimplifiedNinmuInfoManager* win = GetMissionInfoWindow()) (void)win->AddMission(slot);
        started = true;
    }
    // Both values are put back on the failure path as well, so a later ordinary offer does not
    // pick up an old candidate.
    g_missionForcedCandidate = -1;
    g_missionForced = false;
    return started;
}

// ---- lists ----

int ListPlayerForceUnits(std::array<CWarUnit*, 20>& list) {
    list.fill(nullptr);
    const int force = GetBushouForceId(GetPlayerBushou());
    const CWarUnit* player = FindPlayerWarUnit();
    // Without a valid force or a player unit the list stays all null and the count is 0.
    if (force < 0 || force >= kMissionForceLimit || player == nullptr) return 0;
    int n = 0;
    ForEachMissionUnit([&](CWarUnit* unit) {
        // A unit belongs to the force of its leader's corps, wherever it was raised.
        if (n < 20 && unit->side == player->side && GetWarUnitCorpsForce(unit) == force) list[static_cast<std::size_t>(n++)] = unit;
    });
    return n;
}

int ListPlayerForceOfficers(std::array<int, 60>& list) {
    list.fill(-1);
    std::array<CWarUnit*, 20> units{};
    const int count = ListPlayerForceUnits(units);
    int n = 0;
    for (int u = 0; u < count; ++u) {
        const CButai* butai = units[static_cast<std::size_t>(u)]->GetButai();
        if (butai == nullptr) continue;
        for (unsigned k = 0; k < 3; ++k) {
            const int id = butai->GetBushouId(k);
            // At most 20 units with three officers each are read, so the 60 places cannot
            // overflow. Empty officer places are skipped, which keeps the list dense.
            if (id >= 0 && id < kMissionOfficerLimit) list[static_cast<std::size_t>(n++)] = id;
        }
    }
    return n;
}

// Lists the units of the player's side whose leader has a bond with the player. The player's own
// unit and the side's commander are left out. A pair without a bond gives a negative id and is
// dropped before its level is judged.
int ListBondPartnerUnits(std::array<CWarUnit*, 20>& list) {
    list.fill(nullptr);
    const CWarUnit* player = FindPlayerWarUnit();
    const int own = GetPlayerBushouId();
    if (player == nullptr || own < 0) return 0;
    const CWarUnit* commander = FindWarUnitByOfficer(player->side);
    int n = 0;
    ForEachMissionUnit([&](CWarUnit* unit) {
        if (unit == player || unit == commander || unit->side != player->side || n >= 20) return;
        const int leader = GetMissionUnitLeader(unit);
        if (leader < 0) return;
        const int bond = GetBushouKizunaIdById(static_cast<std::uint32_t>(leader), static_cast<std::uint32_t>(own));
        const int level = bond >= 0 ? GetKizunaLevel(bond) : -1;
        if (bond >= 0 && bond < 100 && level >= 0 && level <= 4) list[static_cast<std::size_t>(n++)] = unit;
    });
    return n;
}

// ---- start helpers ----

void ChooseMissionGiver(int slot) {
    SWarMission m = GetWarMission(slot);
    if (slot < 0 || slot >= kWarMissionSlots) return;
    if (MissionGuided()) {
        const int scenario = GetScenarioNumber();
        m.giver = scenario == kMissionGuidedA ? kMissionGuideGiverA : scenario == kMissionGuidedB ? kMissionGuideGiverB : -1;
    }
    const int own = GetPlayerBushouId();
    if (own >= 0 && own < kMissionOfficerLimit) {
        std::array<CWarUnit*, 20> units{};
        const int count = ListPlayerForceUnits(units);
        // Only unit leaders compete for the top place. If the winner is someone other than the
        // player, that officer gives the mission and no random number is used.
        std::vector<CBushou*> leaders;
        for (int u = 0; u < count; ++u) {
            const int leader = GetMissionUnitLeader(units[static_cast<std::size_t>(u)]);
            if (leader >= 0) leaders.push_back(FindBushou(leader));
        }
        const int top = leaders.empty() ? -1 : SelectTopBushou(leaders);
        if (top >= 0 && top != own) {
            m.giver = top;
        } else if (top == own) {
            // The player ranks highest, so the giver is sought among the other officers of the
            // force, including those who do not lead a unit.
            std::array<int, 60> officers{};
            const int n = ListPlayerForceOfficers(officers);
            int kept = -1;
            int keptAbility = -1;
            int drawn = -1;
            for (int k = 0; k < n && drawn < 0; ++k) {
                const int id = officers[static_cast<std::size_t>(k)];
                const CBushou* officer = FindBushou(id);
                // Skipped officers use up no random number. Moving this test below the draw would
                // shift the battle's later draws.
                if (id == own || officer == nullptr) continue;
                int a = officer->ability[2];
                // Limited to 1-100 before halving. An ability of 80 is drawn on a value below 40,
                // while an ability of 1 halves to 0 and can never be drawn, only kept as the
                // fallback.
                a = a == 0 ? 1 : std::min(a, 100);
                // The battle's own generator: the draw follows the battle and a reloaded battle
                // draws the same.
                if (NextBattleRandom(100) < a / 2) {
                    drawn = id;
                } else if (a > keptAbility) {
                    // Remembers the ablest officer who was not drawn, the earlier one on a tie. He
                    // becomes the giver if the whole list passes without a draw.
                    kept = id;
                    keptAbility = a;
                }
            }
            if (drawn >= 0) {
                m.giver = drawn;
            } else if (kept >= 0) {
                m.giver = kept;
            }
        }
    }
    SetWarMission(slot, m);
}

void SetMissionDeadline(int slot) {
    if (slot < 0 || slot >= kWarMissionSlots) return;
    SWarMission m = GetWarMission(slot);
    // An index at or above kWarUnitCount names no unit and is treated like a missing target.
    const int target = m.targetUnit < kWarUnitCount ? m.targetUnit : -1;
    int d = -1;
    switch (m.kind) {
    // A target that cannot be reached from the main camp gets 30 days instead of 15, and a mission
    // without a target gets the short time. The rout mission follows the same rule with 25 and 10.
    case MISSION_DEFEAT_UNIT: d = target < 0 || MissionPathToTarget(target) ? 15 : 30; break;
    case MISSION_PINCER_UNIT: d = 10; break;
    case MISSION_ROUT_UNIT: d = target < 0 || MissionPathToTarget(target) ? 10 : 25; break;
    case MISSION_BREAK_GATE: {
        d = 20;
        const int most = m.camp >= 8 && m.camp <= 11 ? MissionGateMaxDurability(m.camp - 8) : 0;
        // The time shrinks with the durability the gate has left. At 1500 of 3000 it is 1500 * 20
        // / 3000 = 10 days, and fractions are dropped, so 1400 gives 9.
        if (most > 0) d = GetCampDurability(m.camp) * 20 / most;
        break;
    }
    case MISSION_TAKE_HEADQUARTERS: d = 15; break;
    case MISSION_TAKE_CAMP:
    case MISSION_HOLD_CAMP:
    case MISSION_STRIKE_CAMP:
    case MISSION_HOLD_GATE:
    case MISSION_HOLD_ALL_CAMPS: d = 20; break;
    default: break;
    }
    // A kind with no case above keeps the deadline it already has.
    if (d < 0) return;
    m.deadlineDay = MissionDay() + d;
    SetWarMission(slot, m);
}

void SetMissionReward(int slot) {
    if (slot < 0 || slot >= kWarMissionSlots) return;
    SWarMission m = GetWarMission(slot);
    // Indexed by mission kind. The value is stored in the record and turned into morale only when
    // the mission succeeds, so 20 here becomes 2000 for each unit. A kind outside the table leaves
    // the stored reward unchanged.
    static constexpr std::array<int, 10> kRewards = {20, 50, 10, 50, 20, 20, 30, 30, 50, 50};
    if (m.kind < 0 || m.kind >= 10) return;
    m.reward = kRewards[static_cast<std::size_t>(m.kind)];
    SetWarMission(slot, m);
}
