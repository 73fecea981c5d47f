// A battle unit's use of a tactic (see tactic_use.h).
#include "battle/tactic_use.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_morale.h"
#include "battle/ai/unit_paths.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/screen/tactic_cut_in.h"
#include "battle/tactic_bonds.h"
#include "battle/tactic_fields.h"
#include "battle/unit_strength.h"
#include "battle/war_effect_chains.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "rules/bonds.h"
#include "rules/butai_values.h"
#include "sound/sound_entry.h"

namespace {

namespace tbf = battle_butai_field;
namespace tf = tactic_field;

constexpr int kUseTacticCount = 300;
// Upper limit for the 16-bit reach, radius, duration and ability scale: a stored 65535 is read as
// 50000.
constexpr int kUseValueMax = 50000;
constexpr int kUseCampHolding = 3;
constexpr int kUseCampStates = 3;
// Troop losses are a percentage of at most this many troops, so 10 percent of a unit of 40000
// costs 3000, not 4000.
constexpr int kUseTroopRead = 30000;
constexpr int kUseNoUnit = 255;
constexpr int kUseAbilityMid = 80;
constexpr int kUseGaugeNone = 255;
constexpr int kUseGaugeMax = 100;
constexpr int kUseStage27Gauge = 39;
constexpr float kUseUserEffectHeight = 300.0f;
constexpr float kUsePointsEffectHeight = 100.0f;
constexpr float kUseProvokeEffectHeight = 500.0f;

// The battle's reading of four rows of the tactic table (the records keep the scenario's values).
int UseCost(const CTactics& t) { return t.id >= 84 && t.id <= 89 ? 60 : t.GetCost(); }
// Tactics 78 and 79 heal by fixed percentages whatever their record says. The others use the
// signed byte, held to -100 to 100.
int UseTroopPercent(const CTactics& t) {
    if (t.id == 78) return 25;
    if (t.id == 79) return 18;
    return std::clamp(tf::GetSigned(t, tf::kTroopPercent), -100, 100);
}
int UseMoralePercent(const CTactics& t) {
    return t.id == 12 || t.id == 16 ? -10 : std::clamp(tf::GetSigned(t, tf::kMoralePercent), -100, 100);
}

// The unit's index in the battle, or -1 without a unit or record.
int UseIndex(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? tbf::GetIndex(*u->record) : -1; }

void UsePosition(const CWarUnit* u, float p[3]) { GetWarUnitRecordPosition(u, p); }

// An effect of the use played at the unit, raised by the height, at scale 1.
void UseEffect(int kind, CWarUnit* u, float height) {
    if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->StartUnitEffect(height, kind, u, 1.0f, true);
}

// The change over the unit: troops as they are, morale in hundredths.
void UseTroopPlate(const CWarUnit* u, int amount) {
    if (CWarField* root = GetWarField()) (void)root->effectAnimeUi.StartOnUnit(amount, u);
}
void UseMoralePlate(const CWarUnit* u, int amount) {
    if (CWarField* root = GetWarField()) (void)root->effectAnimeUi.StartNumber(amount, u);
}

// Height is left out, so units on a wall and on the ground below are measured alike.
float UsePlanarDistance(const float a[3], float x, float z) { return std::hypot(a[0] - x, a[2] - z); }

// The troop class filter: 0-1 a type, 2 type 2 or 4, 3 any; else `otherwise`.
bool UseClassPasses(int filter, int kind, bool otherwise) {
    switch (filter) {
    case 0: return IsHeikaType0(kind);
    case 1: return IsHeikaType1(kind);
    case 2: return IsHeikaType2(kind) || IsHeikaType4(kind);
    case 3: return true;
    // Reached by a byte of 255, which is read as -1. Target tests pass false here and so reject
    // the unit; the user test passes true and so accepts it.
    default: return otherwise;
    }
}

// The side of the battle unit carrying the record's unit; -1 when none does.
int UseSideOfRecord(const CBattleButai& record) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return -1;
    for (const CWarUnit* u : *table) {
        if (u == nullptr) break;
        // Compared by butai id, not by record address, so a copy of a record finds its side too.
        if (u->record != nullptr && u->record->butaiId == record.butaiId) return u->side;
    }
    return -1;
}

// The three fields of the record beside the rout timer that hold a unit back from tactics: its
// order block, its movement lock and its pending start.
bool UseBlocked(const CWarUnit* unit) {
    const CBattleButai& r = *unit->record;
    return tbf::GetRoutTimer(r) != 0 || tbf::GetOrderBlockCount(r) != 0 || tbf::GetMoveLock(r) != 0 || tbf::GetPendingStart(r) != 0;
}

bool HasFreeStage27Entry(const CWarUnit* unit) {
    // The limit applies to stages of kind 27; on other stages a fire tactic is not held back here.
    if (!IsBattleStageKind27()) return true;
    const CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr) return true;
    const int side = unit->side == 0 ? 0 : 1;
    for (unsigned n = 0; n < 10; ++n)
        if (static_cast<std::uint8_t>(base->butaiId[static_cast<std::size_t>(side)][n]) >= kUseStage27Gauge) return true;
    return false;
}

bool HasRoomForTacticStatus(const CWarUnit* unit, const CTactics& t, int tactic) {
    // An area tactic not aimed at the user itself passes without a slot test. Its targets are
    // tested one by one in ApplyTacticStatus when it is carried out.
    if (tf::GetByte(t, tf::kTargetKind) != kTacticTargetSelf && tf::GetByte(t, tf::kAreaMode) != 0) return true;
    // A duration of 0 leaves no status behind, so no slot is needed.
    if (t.valueA == 0) return true;
    return FindTacticStatusSlot(*unit->record, tactic) >= 0;
}

// Walks the status slots and stops at the first running one that passes the test. Empty, expired
// or invalid slots are dropped before the test, which therefore gets a real record.
template <typename Test>
bool UseAnyStatusThat(const CBattleButai& record, Test&& test) {
    for (unsigned n = 0; n < tbf::kTactics; ++n) {
        if (const CTactics* t = GetRunningStatusTactic(record, n); t != nullptr && test(*t)) return true;
    }
    return false;
}

bool UseAnyStatus(const CBattleButai& record, tf::Byte flag) {
    return UseAnyStatusThat(record, [flag](const CTactics& t) { return tf::GetFlag(t, flag); });
}

// Orders reset (a follow order kept) and the path forgotten.
void UseResetOrders(CWarUnit* unit) {
    ResetOrdersKeepingKind24(unit->record);
    ClearWarUnitPath(unit);
}

// Checks side and then troop class. A side filter outside 1 to 3 accepts nobody.
bool UseEligible(const CTactics& t, const CWarUnit* user, const CWarUnit* candidate) {
    const int filter = tf::GetByte(t, tf::kSideFilter);
    const bool same = candidate->side == user->side;
    if (!(filter == 1 ? same : filter == 2 ? !same : filter == 3)) return false;
    return UseClassPasses(tf::GetSigned(t, tf::kTargetClass), candidate->record->GetHeikaId(), false);
}

// Steps 1, 2 and 5 of every target test; 1 accepts, 0 rejects, -1 goes on to the area test.
int UseTargetPrelude(const CTactics& t, const CWarUnit* user, const CWarUnit* candidate) {
    // The user counts as a target of its own charging, relocating or self-flagged tactic, even
    // where the side filter, troop class or radius would leave it out.
    if (candidate == user && (tf::GetFlag(t, tf::kFacingFlag) || tf::GetFlag(t, tf::kRelocateFlag) || tf::GetFlag(t, tf::kSelfFlag)))
        return 1;
    if (!UseEligible(t, user, candidate)) return 0;
    return -1;
}

bool UseWithinRadius(const CTactics& t, const CWarUnit* candidate, float x, float z) {
    float p[3];
    UsePosition(candidate, p);
    // Strict: with a radius of 500 a unit at exactly 500 is outside, and a radius of 0 reaches
    // nobody.
    return static_cast<float>(std::min(tf::GetWord(t, tf::kRadiusLow), kUseValueMax)) > UsePlanarDistance(p, x, z);
}

bool UseTestReady(const CTactics* t, const CWarUnit* user, const CWarUnit* candidate) {
    return t != nullptr && user != nullptr && user->record != nullptr && candidate != nullptr && candidate->record != nullptr;
}

// Fills out with the accepted units in table order. The whole list is cleared first because its
// readers stop at the first null entry, and leftovers from an earlier use would otherwise be taken
// as targets.
template <typename Test>
int UseCollect(WarUnitList& out, Test test) {
    out.fill(nullptr);
    int n = 0;
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return 0;
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (test(u) && n < kWarUnitCount) out[static_cast<std::size_t>(n++)] = u;
    }
    return n;
}

// The ability factor of healing and raised morale: 0.99-1.01.
float UseGainFactor(const CWarUnit* unit) {
    // The ability is that of the unit receiving the gain, not of the tactic's user.
    const int a = std::clamp(GetWarUnitAbility2(unit->record) - kUseAbilityMid, -40, 40);
    // Ability 100 gives (20 / 40 + 100) * 0.01 = 1.005, so the gain varies by one percent at most.
    return (static_cast<float>(a) / 40.0f + 100.0f) * 0.01f;
}

// Fire strength in percent, 50 to 150, with 100 at ability 80. Ability 100 gives 20 / 40 * 50 +
// 100 = 125. The caller scales it by 0.01.
float UseFireStrengthFactor(const CWarUnit* user) {
    const int d = GetWarUnitAbility2(user->record) - kUseAbilityMid;
    if (d < -40) return 50.0f;
    if (d > 40) return 150.0f;
    return static_cast<float>(d) / 40.0f * 50.0f + 100.0f;
}

// Changes troops first, then morale, and shows a plate for each change. The ally's bonus counts
// here for tactics of assist kind 1; for another kind the factor is 1.
void UseTroopsAndMorale(const CTactics& t, int tactic, CWarUnit* user, CWarUnit* unit, int bonus) {
    const float a = GetTacticAssistFactor(tactic, 1, bonus);
    const int p = UseTroopPercent(t);
    if (p > 0) {
        const int wounded = unit->record->GetWounded();
        // Healing turns wounded back into troops, so it is capped at the wounded there are. With
        // 1000 wounded, 25 percent, a bonus of 15 and ability 80 it is 287, the fraction being
        // cut.
        const int amount = std::min(static_cast<int>(static_cast<float>(wounded) * static_cast<float>(p) * a * UseGainFactor(unit) * 0.01f), wounded);
        (void)unit->record->SubWounded(amount);
        (void)unit->record->AddTroops(amount);
        UseTroopPlate(unit, amount);
    } else if (p < 0) {
        const int troops = unit->record->GetTroops();
        const float c = GetTacticAbilityFactor(tactic, user, unit);
        // The amount is negative and is held at -troops, so a unit loses no more than it has. With
        // 40000 troops, -10 percent and both factors 1 it is -3000, and three quarters of that,
        // 2250, are added to the wounded.
        const int amount = std::max(static_cast<int>(static_cast<float>(std::min(troops, kUseTroopRead)) * static_cast<float>(p) * c * a * 0.01f), -troops);
        (void)unit->record->SubTroops(-amount);
        (void)unit->record->AddWounded(amount * -75 / 100);
        UseTroopPlate(unit, amount);
    }
    const int m = UseMoralePercent(t);
    if (m > 0) {
        // The record holds whole points while the morale calls take hundredths: 10 points at
        // factors of 1 become 1000.
        const int amount = static_cast<int>(static_cast<float>(m) * a * UseGainFactor(unit) * 100.0f);
        AddWarUnitMorale(unit, amount);
        // The plate shows the amount worked out above, not what the morale call made of it.
        UseMoralePlate(unit, amount);
    } else if (m < 0) {
        // Stays negative for the plate, and its sign is turned for the call that subtracts. -10
        // points at factors of 1 give -1000.
        const int amount = static_cast<int>(static_cast<float>(m) * a * 100.0f * GetTacticAbilityFactor(tactic, user, unit));
        (void)SubWarUnitMorale(unit, -amount);
        UseMoralePlate(unit, amount);
    }
}

// Provoke, cure, facing and rout on an affected target, in that order.
void UseTargetOrders(const CTactics& t, CWarUnit* user, CWarUnit* target, float heading) {
    // Units of the user's own side are left alone by the provoke flag, even when the side filter
    // lets them be targets.
    if (tf::GetFlag(t, tf::kProvokeFlag) && target->side != user->side) {
        // The old orders must go before the new ones are inserted; otherwise the reset would wipe
        // the provoke orders as well.
        UseResetOrders(target);
        InsertUnitOrder(target, kAiTacticTarget, UseIndex(user));
        InsertUnitOrder(target, kAiAttack, UseIndex(user));
        (void)ReplanWarUnitPath(target);
        tbf::SetStrikeTarget(*target->record, -1);
        // Comes after the replanning, because the old path was cleared and the next waypoint
        // belongs to the new one.
        target->FaceNextWaypoint();
        target->ClearStrikeLists();
    }
    if (tf::GetFlag(t, tf::kCureFlag)) {
        // Recovery is called just for a unit whose rout timer runs, while provoke and rout
        // statuses are cleared in either case.
        if (tbf::GetRoutTimer(*target->record) != 0) RecoverWarUnit(target);
        ClearHostileTacticStatuses(*target->record);
    }
    if (tf::GetFlag(t, tf::kFacingFlag)) {
        // The heading goes into the record, where GetWarUnitForcedHeading reads it back during the
        // charge.
        target->record->facing = heading;
        tbf::SetCommand(*target->record, 1);
        ResetOrdersKeepingKind24(target->record);
        PushOrder(target->record, kAiTacticWait);
        // With the path cleared, the unit has no waypoints left that could pull it away from the
        // given heading.
        ClearWarUnitPath(target);
    }
    if (tf::GetFlag(t, tf::kRoutFlag)) {
        UseResetOrders(target);
        tbf::SetCommand(*target->record, 1);
        // Camp 0 is the goal for side 0 and camp 1 for the other side. The order has to be pushed
        // before the path is planned, as it names the goal.
        PushCampOrder(target, kAiTacticPlace, target->side == 0 ? 0 : 1);
        (void)ReplanWarUnitPath(target);
        target->FaceNextWaypoint();
        tbf::SetStrikeTarget(*target->record, -1);
        target->ClearStrikeLists();
    }
}

}  // namespace

// Single gate to the tactic table: an id outside 0 to 299 or an invalid row gives null. The
// pointer leads into the table itself, which lets IsTacticOfUnit compare addresses.
const CTactics* GetUsableTacticRecord(int tactic) {
    if (tactic < 0 || tactic >= kUseTacticCount) return nullptr;
    const CTactics& t = GetGameData().tactics[static_cast<std::size_t>(tactic)];
    return t.IsValid() ? &t : nullptr;
}

// A kind outside the known target kinds, 255 included, becomes -1.
int GetTacticTargetKind(int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    const int kind = t != nullptr ? tf::GetSigned(*t, tf::kTargetKind) : -1;
    return kind >= 0 && kind <= kTacticTargetCamp ? kind : -1;
}

int GetTacticSideFilter(int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    const int filter = t != nullptr ? tf::GetSigned(*t, tf::kSideFilter) : -1;
    return filter >= 0 && filter <= 3 ? filter : -1;
}

// Goes through UseCost, so tactics 84 to 89 report 60 here just as they are charged when used.
int GetTacticCost(int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    return t != nullptr ? UseCost(*t) : 0;
}
int GetTacticTroopPercent(int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    return t != nullptr ? UseTroopPercent(*t) : 0;
}
int GetTacticMoralePercent(int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    return t != nullptr ? UseMoralePercent(*t) : 0;
}

float GetTacticReach(int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    // The 16-bit reach, capped at 50000; an unknown tactic reaches 0 units.
    return t != nullptr ? static_cast<float>(std::min(tf::GetWord(*t, tf::kReachLow), kUseValueMax)) : 0.0f;
}

int GetTacticPoints(const CWarUnit* unit) {
    const int gauge = GetWarUnitMorale(unit);
    // A gauge of 255 means there is none and gives 0 points. Without this test it would be cut to
    // 100 and look full.
    return gauge == kUseGaugeNone ? 0 : std::min(gauge, kUseGaugeMax);
}

void SpendTacticPoints(const CWarUnit* unit, int cost) { LowerWarUnitMorale(unit, cost); }

int GetSideTacticPoints(int side) {
    const CBattleBase* base = GetCurrentBattleBase();
    // A missing base or a side other than 0 and 1 gives 255, the same mark for no gauge that
    // GetTacticPoints tests.
    if (base == nullptr || (side != 0 && side != 1)) return kUseGaugeNone;
    return battle_base_field::GetSideMorale(*base, side);
}

// Searches twice. The first pass finds a slot already holding this tactic, so using it again
// renews the status. The second takes the first slot without a valid id. A single pass could stop
// at an early free slot and store the same tactic twice.
int FindTacticStatusSlot(const CBattleButai& record, int tactic) {
    for (unsigned n = 0; n < tbf::kTactics; ++n)
        if (tbf::GetTacticId(record, n) == tactic) return static_cast<int>(n);
    for (unsigned n = 0; n < tbf::kTactics; ++n) {
        const int held = tbf::GetTacticId(record, n);
        if (held < 0 || held >= kUseTacticCount) return static_cast<int>(n);
    }
    return -1;
}

// A status counts while its time runs: one whose time is 0 is never run down and never ends.
const CTactics* GetRunningStatusTactic(const CBattleButai& record, unsigned n) {
    if (n >= tbf::kTactics || tbf::GetTacticRemaining(record, n) <= 0) return nullptr;
    return GetUsableTacticRecord(tbf::GetTacticId(record, n));
}

bool HasProvokeStatus(const CWarUnit* unit) { return unit != nullptr && unit->record != nullptr && UseAnyStatus(*unit->record, tf::kProvokeFlag); }
bool HasRoutStatus(const CWarUnit* unit) { return unit != nullptr && unit->record != nullptr && UseAnyStatus(*unit->record, tf::kRoutFlag); }
bool HasFastStrikeStatus(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && UseAnyStatusThat(*unit->record, [](const CTactics& t) { return t.statusFlags.fastStrike; });
}
bool IsUnderEncircleGuardTactic(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && UseAnyStatusThat(*unit->record, [](const CTactics& t) { return t.statusFlags.encircleGuard; });
}
bool HasNoMoraleReliefStatus(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && UseAnyStatusThat(*unit->record, [](const CTactics& t) { return t.statusFlags.noMoraleRelief; });
}
// Like its neighbours, this takes a null unit or record as having no status.
bool HasNoMoraleDamageStatus(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && UseAnyStatusThat(*unit->record, [](const CTactics& t) { return t.statusFlags.noMoraleDamage; });
}
bool IsUnderMovingTactic(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && UseAnyStatus(*unit->record, tf::kFacingFlag);
}
// Returns the stored facing whether or not a moving tactic is running; IsUnderMovingTactic answers
// that question.
float GetWarUnitForcedHeading(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? unit->record->facing : kWarNoForcedHeading;
}
// Clears the slots of charging tactics without looking at their remaining time, so one whose time
// has already reached 0 goes too.
bool EndMovingTactics(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    bool ended = false;
    for (unsigned n = 0; n < tbf::kTactics; ++n) {
        const CTactics* t = GetUsableTacticRecord(tbf::GetTacticId(*unit->record, n));
        if (t == nullptr || !tf::GetFlag(*t, tf::kFacingFlag)) continue;
        tbf::SetTactic(*unit->record, n, -1, 0);
        tbf::SetTacticRemaining(*unit->record, n, 0);
        // 255 marks a slot without an assisting unit, the same value ApplyTacticStatus stores for
        // an index out of range.
        tbf::SetTacticAssistUnit(*unit->record, n, 255);
        ended = true;
    }
    // Updated once after the loop, when the ended statuses no longer show in the record.
    if (ended) unit->UpdateFormationKind();
    return ended;
}

// Frees the slots of provoke and rout statuses and drops the orders they left. Orders of kind 24
// survive the reset.
void ClearHostileTacticStatuses(CBattleButai& record) {
    for (unsigned n = 0; n < tbf::kTactics; ++n) {
        const CTactics* t = GetUsableTacticRecord(tbf::GetTacticId(record, n));
        if (t == nullptr) continue;
        // Both flags are read before the slot is cleared.
        const bool provoke = tf::GetFlag(*t, tf::kProvokeFlag);
        const bool rout = tf::GetFlag(*t, tf::kRoutFlag);
        if (!provoke && !rout) continue;
        // An id of -1 is enough to end the status: GetRunningStatusTactic finds no record for it,
        // and FindTacticStatusSlot takes the slot as free. The level stays as it was.
        tbf::SetTactic(record, n, -1, tbf::GetTacticLevel(record, n));
        ResetOrdersKeepingKind24(&record);
    }
}

// Duration in percent, 100 being the base. For a target on the user's side the user's ability is
// measured against 80, for an enemy against the enemy's own ability.
float GetTacticDurationFactor(const CBattleButai& target, const CBattleButai& user, int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    // Without a valid tactic or record the base duration is left unchanged.
    if (t == nullptr || !target.IsValid() || !user.IsValid()) return 100.0f;
    const float s = static_cast<float>(std::min<int>(t->valueB, kUseValueMax));
    const int ability = GetWarUnitAbility2(&user);
    // With ability 100 and a scale of 30 this is 100 + 20 / 40 * 30 = 115.
    if (UseSideOfRecord(target) == UseSideOfRecord(user)) return 100.0f + static_cast<float>(std::clamp(ability - kUseAbilityMid, -40, 40)) / 40.0f * s;
    // The span is half as wide here, so a lead of 10 points with a scale of 30 already gives 115,
    // and a lead beyond 20 adds nothing more.
    return 100.0f + static_cast<float>(std::clamp(ability - GetWarUnitAbility2(&target), -20, 20)) / 20.0f * s;
}

// Stores the tactic's status on the target, renewing it if already held. True means the target
// counts as affected, even when no status was needed; false means it had no room, and
// ExecuteTactic then leaves it out of the direct effects.
bool ApplyTacticStatus(CBattleButai& target, const CBattleButai& user, int tactic, const CBattleButai* ally, int bonus) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (t == nullptr) return false;
    const int d = std::min<int>(t->valueA, kUseValueMax);
    if (d == 0) return true;
    // A self-flagged tactic gives its status to the user alone, yet other targets still count as
    // affected. The records are compared by address, so target and user must be the same object
    // for the user.
    if (tf::GetFlag(*t, tf::kSelfFlag) && &target != &user) return true;
    // A new provoke or rout replaces the old ones. This has to happen before the slot search,
    // since it may free the slot that is needed.
    if (tf::GetFlag(*t, tf::kProvokeFlag) || tf::GetFlag(*t, tf::kRoutFlag)) ClearHostileTacticStatuses(target);
    const int slot = FindTacticStatusSlot(target, tactic);
    if (slot < 0) return false;
    const auto n = static_cast<unsigned>(slot);
    // A base of 600 steps at 115 percent with a bonus of 20 lasts 115 * 600 * 1.2 / 100 = 828
    // steps. The bonus applies to tactics of assist kind 2.
    const float remaining = GetTacticDurationFactor(target, user, tactic) * static_cast<float>(d) * GetTacticAssistFactor(tactic, 2, bonus) / 100.0f;
    int level = tbf::GetTacticLevel(target, n);
    // With an ally the slot remembers its index and the bonus as the level. Without one the level
    // already in the slot is kept.
    if (ally != nullptr) {
        const int index = tbf::GetIndex(*ally);
        tbf::SetTacticAssistUnit(target, n, index >= 0 && index < kWarUnitCount ? index : kUseNoUnit);
        level = bonus;
    }
    tbf::SetTactic(target, n, tactic, level);
    tbf::SetTacticRemaining(target, n, static_cast<int>(remaining));
    return true;
}

bool IsTacticOfUnit(const CWarUnit* unit, int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (t == nullptr || unit == nullptr || unit->record == nullptr) return false;
    if (IsBattleStageKind27() && !tf::GetFlag(*t, tf::kStage27Flag)) return false;
    std::vector<const CTactics*> list;
    (void)ListButaiTactics(unit->GetButai(), &list, false);
    // Compares addresses, not ids, so the list has to point into the same tactic table that
    // GetUsableTacticRecord reads.
    return std::find(list.begin(), list.end(), t) != list.end();
}

// Checks ownership, points, the fields that hold the unit back, room, troop class and camp state
// in turn. With withCost false the points are ignored, which tells whether the tactic would be
// possible with a full gauge.
bool CanUseTactic(const CWarUnit* unit, int tactic, bool withCost) {
    if (unit == nullptr || unit->record == nullptr || !IsTacticOfUnit(unit, tactic)) return false;
    // IsTacticOfUnit has already failed for a tactic without a record, so the pointer is not null
    // here.
    const CTactics& t = *GetUsableTacticRecord(tactic);
    if (withCost && GetTacticPoints(unit) < UseCost(t)) return false;
    if (UseBlocked(unit)) return false;
    // A fire tactic is tested for a stage 27 entry in place of a status slot.
    if (tf::GetFlag(t, tf::kFireFlag) ? !HasFreeStage27Entry(unit) : !HasRoomForTacticStatus(unit, t, tactic)) return false;
    if (!UseClassPasses(tf::GetSigned(t, tf::kUserClass), GetWarUnitTroopKind(unit), true)) return false;
    if (!tf::GetFlag(t, tf::kStage27Flag) && IsBattleStageKind27()) return false;
    // A unit holding a camp may use just the tactics flagged for it; in other field states the
    // flag does not matter.
    return tf::GetFlag(t, tf::kCampHolderFlag) || tbf::GetFieldState(*unit->record) != kUseCampHolding;
}

// Lists the unit's tactics in id order from the front of the table. Tactics that cannot be used
// right now are kept with a false mark; the entries after the last stay at their defaults.
bool ListUnitTactics(TacticList& table, const CWarUnit* unit) {
    table.fill(STacticListEntry{});
    std::size_t n = 0;
    for (int tactic = 0; tactic < kUseTacticCount; ++tactic) {
        if (!IsTacticOfUnit(unit, tactic)) continue;
        table[n++] = {tactic, CanUseTactic(unit, tactic, true)};
    }
    return n > 0;
}

bool IsTacticTargetByUnit(int tactic, const CWarUnit* user, const CWarUnit* candidate, int aimedUnit) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (!UseTestReady(t, user, candidate)) return false;
    // The prelude settles the matter with 1 or 0; at -1 the candidate has passed side and class,
    // and its place still has to be tested.
    if (const int pre = UseTargetPrelude(*t, user, candidate); pre >= 0) return pre == 1;
    const int kind = tf::GetByte(*t, tf::kTargetKind);
    const CWarUnit* aimed = FindWarUnitByIndex(aimedUnit);
    switch (tf::GetByte(*t, tf::kAreaMode)) {
    // A single-target tactic accepts the user for the self kind and the aimed unit for the unit
    // kind. The null test covers an index that names no unit.
    case 0: return (kind == kTacticTargetSelf && candidate == user) || (kind == kTacticTargetUnit && candidate == aimed && aimed != nullptr);
    case 1: {
        // Target kinds without a centre unit get null and are rejected; the cell, camp and
        // around-user kinds have tests of their own below.
        const CWarUnit* centre = kind == kTacticTargetSelf ? user : kind == kTacticTargetUnit ? aimed : nullptr;
        if (centre == nullptr || centre->record == nullptr) return false;
        float c[3];
        UsePosition(centre, c);
        return UseWithinRadius(*t, candidate, c[0], c[2]);
    }
    default: return false;
    }
}

bool IsTacticTargetByCell(int tactic, const CWarUnit* user, const CWarUnit* candidate, int cellX, int cellZ) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (!UseTestReady(t, user, candidate)) return false;
    if (const int pre = UseTargetPrelude(*t, user, candidate); pre >= 0) return pre == 1;
    // Cell tactics work as area tactics alone: area mode 0 accepts nobody but a user let in by the
    // prelude.
    if (tf::GetByte(*t, tf::kAreaMode) != 1 || tf::GetByte(*t, tf::kTargetKind) != kTacticTargetCell) return false;
    const SWarVec4 c = CellToWorld(cellX, cellZ);
    return UseWithinRadius(*t, candidate, c.x, c.z);
}

bool IsTacticTargetByCamp(int tactic, const CWarUnit* user, const CWarUnit* candidate, int camp) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (!UseTestReady(t, user, candidate)) return false;
    if (const int pre = UseTargetPrelude(*t, user, candidate); pre >= 0) return pre == 1;
    if (tf::GetByte(*t, tf::kAreaMode) != 1 || tf::GetByte(*t, tf::kTargetKind) != kTacticTargetCamp) return false;
    SWarVec4 c{};
    // The range test comes first because the state and position lookups take the camp as an index.
    // A camp in state 3 or higher, or one without a position, is no target.
    if (camp < 0 || camp >= kBattleCamps || GetCampState(camp) >= kUseCampStates || !GetBattleCampPosition(camp, &c)) return false;
    return UseWithinRadius(*t, candidate, c.x, c.z);
}

// The centre is where the user stands at the moment of the test, not an aimed point.
bool IsTacticTargetAroundUser(int tactic, const CWarUnit* user, const CWarUnit* candidate) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (!UseTestReady(t, user, candidate)) return false;
    if (const int pre = UseTargetPrelude(*t, user, candidate); pre >= 0) return pre == 1;
    if (tf::GetByte(*t, tf::kAreaMode) != 1 || tf::GetByte(*t, tf::kTargetKind) != kTacticTargetAround) return false;
    float c[3];
    UsePosition(user, c);
    return UseWithinRadius(*t, candidate, c[0], c[2]);
}

// The four collectors differ just in the test they hand to UseCollect. Each returns the number of
// units written to out.
int CollectTacticTargetsByUnit(WarUnitList& out, int tactic, const CWarUnit* user, int aimedUnit) {
    return UseCollect(out, [&](const CWarUnit* u) { return IsTacticTargetByUnit(tactic, user, u, aimedUnit); });
}
int CollectTacticTargetsByCell(WarUnitList& out, int tactic, const CWarUnit* user, int cellX, int cellZ) {
    return UseCollect(out, [&](const CWarUnit* u) { return IsTacticTargetByCell(tactic, user, u, cellX, cellZ); });
}
int CollectTacticTargetsByCamp(WarUnitList& out, int tactic, const CWarUnit* user, int camp) {
    return UseCollect(out, [&](const CWarUnit* u) { return IsTacticTargetByCamp(tactic, user, u, camp); });
}
int CollectTacticTargetsAroundUser(WarUnitList& out, int tactic, const CWarUnit* user) {
    return UseCollect(out, [&](const CWarUnit* u) { return IsTacticTargetAroundUser(tactic, user, u); });
}

// The order of the tests decides, since one tactic can fit several. Fire and provoke win over the
// rest. A healing tactic on the user itself sounds as 791 from a cost of 50 and as 797 below it,
// because the healing test stands between the two self tests.
int GetTacticSound(int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (t == nullptr) return 790;
    const int kind = tf::GetByte(*t, tf::kTargetKind);
    const int cost = UseCost(*t);
    const int area = tf::GetByte(*t, tf::kAreaMode);
    const int filter = tf::GetByte(*t, tf::kSideFilter);
    // A self-flagged tactic counts as single here even when it has an area.
    const bool single = area == 0 || tf::GetFlag(*t, tf::kSelfFlag);
    if (tf::GetFlag(*t, tf::kFireFlag)) return 798;
    if (tf::GetFlag(*t, tf::kProvokeFlag)) return 796;
    if (kind == kTacticTargetSelf && cost >= 50 && single) return 791;
    if (filter == 1 && UseTroopPercent(*t) > 0) return 797;
    if (kind == kTacticTargetSelf && cost < 50 && single) return 790;
    if (filter == 2) return cost < 50 ? 793 : 794;
    if (filter == 1 && area == 1) return 792;
    return 790;
}

// Chooses the assisting ally, then hands over to ExecuteTactic. Without an assist kind or a bonded
// ally the index stays -1 and the bonus 0, which leaves the amounts unchanged.
bool UseTactic(CWarUnit* unit, int tactic, int target, float heading) {
    int ally = -1;
    int bonus = 0;
    if (const int kind = GetTacticAssistKind(tactic); kind >= 1 && kind <= 3 && unit != nullptr) {
        ally = FindBondedAssistUnit(UseIndex(unit));
        if (ally >= 0) bonus = GetAssistBonusPercent(tactic, GetKizunaLevel(GetBondBetweenUnits(unit, FindWarUnitByIndex(ally))));
    }
    return ExecuteTactic(unit, tactic, ally, bonus, target, heading);
}

// Carries out a tactic: tests, targets, cut-in or effect, statuses and orders, cost, troop and
// morale changes, then relocation and fire. Each refusal comes before the first change, so false
// means nothing was spent. What target means depends on the kind: a unit index, a cell index or a
// camp.
bool ExecuteTactic(CWarUnit* unit, int tactic, int allyIndex, int bonus, int target, float heading) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (unit == nullptr || unit->record == nullptr || t == nullptr || !CanUseTactic(unit, tactic, true)) return false;
    const int kind = tf::GetSigned(*t, tf::kTargetKind);
    // A relocation moves its targets to a cell or a camp; of another kind it is refused here,
    // before anything was spent.
    if (tf::GetFlag(*t, tf::kRelocateFlag) && kind != kTacticTargetCell && kind != kTacticTargetCamp) return false;
    WarUnitList targets{};
    // Decoded for every kind, but the result is used for cell targets and for fire.
    const SWarCellXZ cell = CellIndexToCell(target);
    switch (kind) {
    // The user is passed as its own aimed unit. In area mode the same call gathers the units
    // around it.
    case kTacticTargetSelf: (void)CollectTacticTargetsByUnit(targets, tactic, unit, UseIndex(unit)); break;
    case kTacticTargetUnit:
        // A missing aimed unit refuses the use, whereas a valid aim that gathers no targets still
        // goes on and costs points.
        if (target < 0 || target >= kWarUnitCount || FindWarUnitByIndex(target) == nullptr) return false;
        (void)CollectTacticTargetsByUnit(targets, tactic, unit, target);
        break;
    case kTacticTargetCell: (void)CollectTacticTargetsByCell(targets, tactic, unit, cell.x, cell.z); break;
    case kTacticTargetAround: (void)CollectTacticTargetsAroundUser(targets, tactic, unit); break;
    case kTacticTargetCamp: (void)CollectTacticTargetsByCamp(targets, tactic, unit, target); break;
    default: return false;
    }
    CWarUnit* ally = FindWarUnitByIndex(allyIndex);
    const int leader = GetBattleButaiLeader(unit->record);
    float p[3];
    UsePosition(unit, p);
    // The cut-in is for units the player controls while cut-ins are on. Other uses show an effect
    // over the unit and may play the leader's voice.
    if (!AreTacticCutInsOff() && IsPlayerControlledUnit(unit)) {
        RunTacticCutIn(UseIndex(unit), leader, tactic, ally != nullptr ? GetBattleButaiLeader(ally->record) : -1);
    } else {
        const CWarUnit* player = FindPlayerWarUnit();
        // Without a player unit, side 0 is taken as the player's side when choosing the effect.
        const bool playerSide = player != nullptr ? unit->side == player->side : unit->side == 0;
        // Along the user's heading: straight back, (0, 0, -1), turned by it.
        const vhgl::S_VECTOR4 along{-std::sin(unit->facing), 0.0f, -std::cos(unit->facing), 0.0f};
        if (CWarEffectSlots* slots = GetWarEffectSlots())
            slots->StartUnitEffectDir(playerSide ? 215 : 216, unit, 1.0f, along, kUseUserEffectHeight);
        const int voice = tf::GetSigned(*t, tf::kVoiceKind);
        // A voice byte of 255 is read as -1 and plays nothing.
        if (voice >= 0 && voice <= 5) (void)PlayOfficerVoiceBeside(voice, leader, -1);
    }
    WarUnitList affected{};
    int count = 0;
    for (CWarUnit* u : targets) {
        if (u == nullptr) break;
        // A target without room for the status is skipped: it gets no orders here and no troop or
        // morale change later.
        if (!ApplyTacticStatus(*u->record, *unit->record, tactic, ally != nullptr ? ally->record : nullptr, bonus)) continue;
        affected[static_cast<std::size_t>(count++)] = u;
        UseTargetOrders(*t, unit, u, heading);
    }
    // The cost comes off after the statuses but before the morale changes. Points and morale are
    // one gauge, so morale the user gains from its own tactic is added to what is left after
    // paying.
    SpendTacticPoints(unit, UseCost(*t));
    // Each use raises the count of recent tactics, up to its maximum.
    tbf::SetRecentTactics(*unit->record, std::min(tbf::GetRecentTactics(*unit->record) + kTacticRecentRaise, kTacticRecentMax));
    UseEffect(0, unit, kUsePointsEffectHeight);
    (void)PlaySe3D(GetTacticSound(tactic), p[0], p[1], p[2]);
    if (CWarField* root = GetWarField()) (void)root->effectAnimeUi.StartTacticName(tactic, unit);
    for (int n = 0; n < count; ++n) {
        CWarUnit* u = affected[static_cast<std::size_t>(n)];
        // The user of a self-flagged tactic takes the status but is spared the troop and morale
        // change, which goes to the other affected units.
        if (!(u == unit && tf::GetFlag(*t, tf::kSelfFlag))) UseTroopsAndMorale(*t, tactic, unit, u, bonus);
        if (tf::GetFlag(*t, tf::kProvokeFlag)) UseEffect(56, u, kUseProvokeEffectHeight);
    }
    if (tf::GetFlag(*t, tf::kRelocateFlag)) {
        // Goes over the gathered targets, not the affected ones, so a unit without room for the
        // status is moved too.
        for (CWarUnit* u : targets) {
            if (u == nullptr) break;
            // Orders and path are dropped with the move, since both were made for the old place.
            UseResetOrders(u);
            // A move to a cell needs no further test. A move to a camp requires that the user's
            // side holds it; otherwise the targets lose their orders but stay where they are.
            if (kind == kTacticTargetCell) {
                const SWarVec4 c = CellToWorld(cell.x, cell.z);
                tbf::SetPosition(*u->record, c.x, c.y, c.z);
            } else if (SWarVec4 c{}; IsCampHeldByOwnSide(unit, target) && GetBattleCampPosition(target, &c)) {
                tbf::SetPosition(*u->record, c.x, c.y, c.z);
            }
        }
    }
    if (tf::GetFlag(*t, tf::kFireFlag)) {
        // On a stage of kind 27 target is passed on as it came in, not as the decoded cell.
        if (IsBattleStageKind27()) {
            // The user's carried engine rolls at the target unit.
            if (CWarStatusTimers* timers = GetWarStatusTimers()) (void)timers->LaunchRollingWeapon(unit, target);
        } else {
            const SWarVec4 c = CellToWorld(cell.x, cell.z);
            // The fire belongs to the user's side. A bonus of 20 on a tactic of assist kind 2 and
            // a user of ability 100 give a strength of 1.2 * 125 * 0.01 = 1.5.
            StartEffectChain(c.x, c.z, unit->side, GetTacticAssistFactor(tactic, 2, bonus) * UseFireStrengthFactor(unit) * 0.01f);
        }
    }
    return true;
}
