// A battle unit's condition from frame to frame (see war_unit.h, CWarUnit::UpdateCondition):
// whether it fought, an encirclement by attackers from opposite sides and the morale it costs,
// the morale drain of a battle of ships, morale won back by rest, the rout's end and the wounded
// healing in a main camp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "battle/ai/unit_ai.h"
#include "battle/ai/joint_formations.h"
#include "battle/ai/war_missions.h"
#include "battle/war_advice.h"
#include "battle/war_effect_chains.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/tactic_use.h"
#include "battle/war_objects.h"
#include "battle/ai/unit_morale.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/side_score.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"
#include "sound/sound_entry.h"

namespace {

namespace condition_field = battle_butai_field;

constexpr int kConditionEncircleKind = 3;
constexpr int kConditionFreeKind = 255;
constexpr int kConditionEncircleShare = 500;
constexpr int kConditionCueFrames = 480;
constexpr int kConditionOurSound = 278;
constexpr int kConditionTheirSound = 277;
// The encirclement's flash over the unit, for the player's side and for the other.
constexpr int kConditionOurEffect = 73;
constexpr int kConditionTheirEffect = 19;
constexpr float kConditionCueRise = 300.0f;
// What the first encircler cries and what the encircled unit answers.
constexpr int kConditionEncirclerLine = 12590;
constexpr int kConditionEncircledLine = 12591;
constexpr int kConditionShipSkill = 16;
constexpr int kConditionIdleCap = 65535;
constexpr int kConditionRestAfter = 300;
constexpr int kConditionTroopCap = 30000;

// The part of a rate of a per p frames that falls due in the last e frames of the clock.
int ConditionRateAmount(int clock, int e, int a, int p) {
    const long long now = static_cast<long long>(clock) * a / p;
    const long long before = static_cast<long long>(clock - e) * a / p;
    return static_cast<int>(now - before);
}

bool ConditionBeats(int attackerKind, int kind) {
    return (IsHeikaType2(attackerKind) && IsHeikaType0(kind)) || (IsHeikaType0(attackerKind) && IsHeikaType1(kind)) ||
           (IsHeikaType1(attackerKind) && IsHeikaType2(kind));
}

bool ConditionHoldsCamp(const CWarUnit* unit) {
    return unit->record != nullptr && condition_field::GetFieldState(*unit->record) == kGarrisonedState;
}

// An attacker counts toward an encirclement unless it is of troop type 2, is itself encircled or
// holds a camp.
bool ConditionIsEncircler(const CWarUnit* attacker) {
    return !IsHeikaType2(GetWarUnitTroopKind(attacker)) && attacker->encircled == 0 && !ConditionHoldsCamp(attacker);
}

int ConditionIndex(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return -1;
    return condition_field::GetIndex(*unit->record);
}

// A side-0 unit garrisoned in main camp 0 or 1 of a city or gate battle whose headquarters and
// gate still stand, with wounded.
bool ConditionHealsInMainCamp(const CWarUnit* unit) {
    if (unit->record == nullptr || unit->record->GetTroops() <= 0 || unit->side != 0 || unit->record->GetWounded() <= 0) return false;
    if (!IsBattleStageKindBelow16() && !IsBattleStageKind28()) return false;
    const CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr || battle_base_field::IsPlaceTaken(*base) || battle_base_field::GetGateBroken(*base) != 0) return false;
    if (!ConditionHoldsCamp(unit)) return false;
    return IsWarUnitInCampArea(unit, 0) || IsWarUnitInCampArea(unit, 1);
}

int ConditionCountHealers() {
    int n = 0;
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return 0;
    for (const CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (ConditionHealsInMainCamp(u)) ++n;
    }
    return n;
}

// The loss, and its plate over the unit.
void ConditionLoseMorale(CWarUnit* unit, int amount) {
    (void)SubWarUnitMorale(unit, amount);
    if (CWarField* root = GetWarField()) (void)root->effectAnimeUi.StartNumber(-amount, unit);
}

}  // namespace

void CWarUnit::UpdateCondition(unsigned elapsed) {
    if (record == nullptr || elapsed == 0) return;
    const int e = static_cast<int>(std::min(elapsed, 1u << 16));
    const int clock = GetWarClock();
    // 1. The frame's flags.
    inCombat = struckUnits[0] != nullptr || lastStruckPlace != -1 || attackers[0].unit != nullptr ? 1 : 0;
    const bool wasEncircled = encircled != 0;
    encircled = 0;
    // 2. The attackers aiming at the unit, and from where they come.
    std::array<std::array<float, 2>, kContacts> directions{};
    int n = 0;
    CWarUnit* firstEncircler = nullptr;
    // A charging unit is not held by an encirclement.
    const bool charging = IsUnderMovingTactic(this);
    const int myIndex = ConditionIndex(this);
    float me[3];
    GetWarUnitRecordPosition(this, me);
    for (const SWarAttacker& a : attackers) {
        CWarUnit* other = a.unit;
        if (other == nullptr || other->subUnitCount == 0 || myIndex < 0 || GetCurrentOrderTargetIndex(other) != myIndex) continue;
        typeDisadvantage = ConditionBeats(GetWarUnitTroopKind(other), GetWarUnitTroopKind(this)) ? 1 : 0;
        if (charging || condition_field::GetRoutTimer(*record) != 0 || !ConditionIsEncircler(other)) continue;
        float at[3];
        GetWarUnitRecordPosition(other, at);
        const float dx = at[0] - me[0];
        const float dy = at[1] - me[1];
        const float dz = at[2] - me[2];
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (length <= 0.0f) continue;
        directions[static_cast<std::size_t>(n)] = {dx / length, dz / length};
        if (firstEncircler == nullptr) firstEncircler = other;
        ++n;
    }
    // 3. Attackers at least 90 degrees apart, unless a guard status holds the unit together.
    const bool guarded = IsUnderEncircleGuardTactic(this);
    for (int i = 0; i < n && encircled == 0 && !guarded; ++i)
        for (int j = i + 1; j < n; ++j) {
            const auto& u = directions[static_cast<std::size_t>(i)];
            const auto& v = directions[static_cast<std::size_t>(j)];
            if (u[0] * v[0] + u[1] * v[1] <= 0.0f) {
                encircled = 1;
                break;
            }
        }
    if (encircled != 0) NotifyMissionsUnitPincered(this);
    // 4.
    encircleCueTimer = std::max(0, encircleCueTimer - e);
    // 5. The morale an encirclement holds back, in a recovery slot of its own.
    if (encircled != 0) {
        int q = n * kConditionEncircleShare;
        int slot = -1;
        for (unsigned i = 0; i < condition_field::kStatuses; ++i)
            if (condition_field::GetStatusKind(*record, i) == kConditionEncircleKind) {
                slot = static_cast<int>(i);
                break;
            }
        if (slot >= 0) {
            const auto s = static_cast<unsigned>(slot);
            const int r = condition_field::GetStatusValue(*record, s);
            if (q < r) q = std::max(r - e * kConditionEncircleShare / 240, q);
            condition_field::SetStatus(*record, s, kConditionEncircleKind, q, -1);
            const int delta = q - r;
            if (delta < 0 && condition_field::GetRoutTimer(*record) == 0) (void)record->RaiseThirdCount(-delta, std::max(ScoreWarUnit(this), record->GetThirdCount()));
            if (delta > 0) ConditionLoseMorale(this, delta);
        } else {
            for (unsigned i = 0; i < condition_field::kStatuses; ++i)
                if (condition_field::GetStatusKind(*record, i) == kConditionFreeKind) {
                    condition_field::SetStatus(*record, i, kConditionEncircleKind, q, -1);
                    break;
                }
            // With every slot taken the loss still applies.
            ConditionLoseMorale(this, q);
        }
        if (!wasEncircled && encircleCueTimer < 1) {
            const CWarUnit* player = FindPlayerWarUnit();
            const bool ours = player != nullptr && (player->side == 0 || player->side == 1) && player->side == side;
            if (firstEncircler != nullptr) firstEncircler->SayMessage(kConditionEncirclerLine, 0);
            SayMessage(kConditionEncircledLine, 0);
            if (GetWarEffectSlots() != nullptr)
                CWarEffectSlots::PlayEffectOnceOriented(ours ? kConditionOurEffect : kConditionTheirEffect, {me[0], me[1], me[2], 1.0f},
                                                        {0.0f, 0.0f, 1.0f, 0.0f}, kConditionCueRise, 1.0f);
            // Heard over the whole field, whichever unit the camera follows.
            (void)PlaySe(ours ? kConditionOurSound : kConditionTheirSound, 1.0f);
            encircleCueTimer = kConditionCueFrames;
        }
    }
    // 6. A battle of ships wears on units without a seaman among their officers.
    bool rests = true;
    if (IsBattleStageKind27() && !IsActiveJointFormationMember(this)) {
        const CButai* b = GetButai();
        if (b == nullptr || GetButaiSkillValue(b, kConditionShipSkill) == 0) {
            const int amount = ConditionRateAmount(clock, e, 2000, 2400);
            if (amount > 0) (void)SubWarUnitMorale(this, amount);
            rests = false;
        }
    }
    if (rests) {
        // 7, 8. Rest gives morale back.
        const int idle = std::min(condition_field::GetIdleCounter(*record) + e, kConditionIdleCap);
        condition_field::SetIdleCounter(*record, idle);
        const CButai* b = GetButai();
        const int ceiling = ScoreWarUnit(this);
        // Not on burning ground, under no timed status, in some condition and long enough at rest.
        if (b != nullptr && !IsOnBurningCell(this) && !HasUnitCountdown(this) && b->counter != 0 && idle > kConditionRestAfter &&
            record->GetThirdCount() < ceiling && condition_field::GetRoutTimer(*record) == 0) {
            const int rate = ConditionHoldsCamp(this) ? 500 : GetOrderKind(this, 0) == kAiIdle ? 100 : 50;
            (void)record->RaiseThirdCount(ConditionRateAmount(clock, e, rate, 60), std::max(ceiling, record->GetThirdCount()));
        }
    }
    // 9. The rout runs out.
    if (const int rout = condition_field::GetRoutTimer(*record); rout != 0) {
        condition_field::SetRoutTimer(*record, std::max(rout - e, 0));
        if (condition_field::GetRoutTimer(*record) == 0) RecoverWarUnit(this);
    }
    // 10. The wounded heal in a main camp.
    if (ConditionHealsInMainCamp(this)) {
        const int f = std::max(ConditionCountHealers(), 1);
        const int p = 60 * f;
        const int m = clock % p;
        const int amount = std::min(m * 50 / p - (m - e) * 50 / p, record->GetWounded());
        if (amount > 0) {
            (void)record->SubWounded(amount);
            (void)record->AddTroops(std::min(amount, kConditionTroopCap - record->GetTroops()));
        }
    }
}
