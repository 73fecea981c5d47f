// The morale a battle unit's record withholds for a time and gives back (see war_unit.h), and
// what low morale costs a unit in a fight.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/ai/unit_morale.h"

#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/war_missions.h"
#include "battle/ai/war_plan_order.h"
#include "data/bushou.h"
#include "battle/war_advice.h"
#include "battle/war_effect_chains.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/unit_strength.h"
#include "battle/war_objects.h"
#include "battle/ai/unit_combat.h"
#include "battle/battle_camps.h"
#include "battle/battle_result.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/side_score.h"
#include "battle/tactic_bonds.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/war_effect_slots.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "march/battle_record_fields.h"
#include "rules/field_battle_capture.h"
#include "rules/player.h"
#include "rules/random.h"
#include "battle/war_rout_banners.h"
#include "sound/sound_entry.h"

namespace {

struct SMoraleRate {
    int numerator;
    int denominator;
};
// By slot kind 0-6; only kinds 0-4 give morale back before their timer ends.
constexpr std::array<SMoraleRate, 7> kMoraleRates{{{1000, 2400}, {3000, 2400}, {5000, 480}, {-1, -1}, {1500, 1440}, {50, 480}, {37, 480}}};
constexpr int kMoraleGradualKinds = 5;
constexpr int kMoraleFreeKind = 255;
// The tactic whose end recomputes the formation kind.
constexpr int kMoraleFormationTactic = 11;
// Longer steps than this give back no more than it would.
constexpr unsigned kMoraleStepCap = 1u << 16;
constexpr int kMoraleRoutSound = 279;
constexpr int kMoraleBeatenState = 2;
constexpr int kMoraleLeaderLimit = 1300;
// Fatigue eases over the clock's cycle: this share of each frame of the cycle.
constexpr int kMoraleFatigueCycle = 10000;
constexpr float kMoraleFatigueRate = 0.54f;
// Burning ground: once a second, (85 + a draw below 31) per cent of 300 troops for troop kind 14
// and of 20 for every other kind.
constexpr int kMoraleBurnPeriod = 60;
constexpr int kMoraleBurnSpread = 31;
constexpr int kMoraleBurnLeast = 85;
constexpr int kMoraleBurnKind = 14;
constexpr int kMoraleBurnKindBase = 300;
constexpr int kMoraleBurnBase = 20;

constexpr int kMoraleWithStatusesCap = 20000;

// The morale effect of a rise or a recovery, at the unit.
constexpr int kMoraleRiseEffect = 31;
constexpr float kMoraleRiseEffectSize = 500.0f;
// A broken unit's cry, said for as long as the rout lasts.
constexpr int kMoraleRoutMessage = 12593;
constexpr int kMoraleBrokeMark = 1;

void MoraleRiseEffect(CWarUnit* unit) {
    if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->StartUnitEffect(kMoraleRiseEffectSize, kMoraleRiseEffect, unit, 1.0f, true);
}

int MoraleOf(const CWarUnit* unit) { return std::min(unit->record->GetThirdCount(), ScoreWarUnit(unit)); }

}  // namespace

void CWarUnit::UpdateMoraleRecovery(unsigned elapsed) {
    // A routing unit gets nothing back until it rallies.
    if (record == nullptr || IsWarUnitWithoutTroops(this) || battle_butai_field::GetRoutTimer(*record) != 0) return;
    namespace bbf = battle_butai_field;
    const int a = static_cast<int>(std::min(elapsed, kMoraleStepCap));
    const int ceiling = ScoreWarUnit(this);
    for (unsigned i = 0; i < bbf::kStatuses; ++i) {
        int timer = bbf::GetStatusTimer(*record, i);
        if (timer <= 0) continue;
        const int kind = bbf::GetStatusKind(*record, i);
        int amount = bbf::GetStatusValue(*record, i);
        timer = std::max(timer - a, 0);
        if (timer == 0) {
            (void)record->RaiseThirdCount(amount, ceiling);
            bbf::SetStatus(*record, i, kMoraleFreeKind, 0, -1);
            continue;
        }
        if (kind >= 0 && kind < kMoraleGradualKinds) {
            const SMoraleRate rate = kMoraleRates[static_cast<std::size_t>(kind)];
            if (rate.numerator > 0 && rate.denominator > 0) {
                const int m = a * rate.numerator / rate.denominator;
                (void)record->RaiseThirdCount(m, ceiling);
                amount -= m;
            }
        }
        bbf::SetStatus(*record, i, kind, amount, timer);
    }
}

float GetWarUnitMoralePenalty(const CWarUnit* unit) {
    // The unit's own morale, within its side's ceiling.
    const int m = GetWarUnitCappedMorale(unit);
    if (m < 3333) return 80.0f;
    if (m < 6666) return static_cast<float>(6666 - m) / 3333.0f * 80.0f;
    return 0.0f;
}

int SubWarUnitMorale(CWarUnit* unit, int amount) {
    if (unit == nullptr || unit->record == nullptr) return 0;
    const bool had = MoraleOf(unit) > 0;
    if (amount > 0) (void)unit->record->SubThirdCount(std::min(amount, unit->record->GetThirdCount()));
    if (MoraleOf(unit) == 0) (void)BreakWarUnit(unit, had);
    return unit->record->GetThirdCount();
}

int GetWarUnitMoraleWithStatuses(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return 0;
    int m = unit->record->GetThirdCount();
    for (unsigned i = 0; i < battle_butai_field::kStatuses; ++i)
        if (battle_butai_field::GetStatusKind(*unit->record, i) != kMoraleFreeKind && battle_butai_field::GetStatusTimer(*unit->record, i) > 0)
            m += std::max(battle_butai_field::GetStatusValue(*unit->record, i), 0);
    return std::min(m, kMoraleWithStatusesCap);
}

void AddWarUnitMorale(CWarUnit* unit, int amount) {
    if (unit == nullptr || unit->record == nullptr || battle_butai_field::GetRoutTimer(*unit->record) != 0 || amount <= 0) return;
    MoraleRiseEffect(unit);
    (void)unit->record->RaiseThirdCount(amount, ScoreWarUnit(unit));
}

int BreakWarUnit(CWarUnit* unit, bool cues) {
    if (unit == nullptr || unit->record == nullptr) return 0;
    if (const int running = battle_butai_field::GetRoutTimer(*unit->record); running != 0) return running;
    CBattleButai& r = *unit->record;
    // A charge ends with the break, its heading too, so that the retreat order below stands.
    if (EndMovingTactics(unit)) r.facing = kWarNoForcedHeading;
    namespace bbf = battle_butai_field;
    if (IsBattleStageKind27() && (bbf::GetFormationWait(r) > 0 || bbf::GetFormationRelease(r) > 0)) {
        bbf::SetFormationFlag(r, 0);
        bbf::SetFormationLeader(r, -1);
        bbf::SetFormationNext(r, -1);
    }
    bbf::SetBehaviourMark(r, kMoraleBrokeMark);
    ResetOrdersKeepingKind24(&r);
    if (IsBattleStageKind27()) {
        InsertFrontOrder(&r);
        battle_order_field::SetKind(*battle_butai_field::GetOrder(r, 0), kAiHoldPlace);
    } else if (const int camp = GetSideMainCamp(unit->side); camp >= 0) {
        PushCampOrder(unit, kAiHoldPlace, camp);
    }
    for (unsigned i = 0; i < battle_butai_field::kStatuses; ++i) battle_butai_field::SetStatus(r, i, kMoraleFreeKind, 0, -1);
    battle_butai_field::SetRoutTimer(r, kWarRoutFrames);
    NotifyMissionsUnitRouted(unit);
    battle_butai_field::SetBuildTimer(*unit->record, 0);
    if (cues) {
        unit->SayMessage(kMoraleRoutMessage, kWarRoutFrames);
        unit->routedOnce = 1;
        // The cry of a rout carries over the whole field, not from where the unit stands.
        (void)PlaySe(kMoraleRoutSound, 1.0f);
    }
    return battle_butai_field::GetRoutTimer(r);
}

void RecoverWarUnit(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    MoraleRiseEffect(unit);
    const int ceiling = ScoreWarUnit(unit);
    (void)unit->record->RaiseThirdCount(ceiling / 2, ceiling);
    if (GetOrderKind(unit, 0) == kAiHoldPlace) {
        ResetOrdersKeepingKind24(unit->record);
        (void)AdvanceOrders(unit);
    }
}

int CWarUnit::UpdateRecordTimers(int clock, int elapsed) {
    if (record == nullptr || record->GetTroops() <= 0) return 0;
    const int a = std::max(elapsed, 0);
    // The joint formation's forming and leaving times.
    battle_butai_field::SetFormationWait(*record, std::max(battle_butai_field::GetFormationWait(*record) - a, 0));
    battle_butai_field::SetFormationRelease(*record, std::max(battle_butai_field::GetFormationRelease(*record) - a, 0));
    const int formationLeader = battle_butai_field::GetFormationLeader(*record);
    if (formationLeader >= 0 && formationLeader < kWarUnitCount) KeepJointFormation(formationLeader);
    namespace bbf = battle_butai_field;
    bbf::SetFightTimer(*record, std::max(bbf::GetFightTimer(*record) - a, 0));
    if (bbf::GetFightTimer(*record) == 0) {
        const int kind = GetWarUnitTroopKind(this);
        bbf::SetStrikeCooldown(*record, kind >= 0 && kind < static_cast<int>(CHeika::kCount)
                                            ? heika_field::GetStrikeCooldown(GetGameData().heikas[static_cast<std::size_t>(kind)])
                                            : 0);
    }
    bbf::SetStrikeRecovery(*record, std::max(bbf::GetStrikeRecovery(*record) - a, 0));
    // The next strike waits one battle tick under a fast-strike status, else one or two by the tick.
    if (bbf::GetAttackInterval(*record) == 0)
        bbf::SetAttackInterval(*record, HasFastStrikeStatus(this) || (clock / kWarCombatTick) % 2 != 0 ? 1 : 2);
    if (a > 0) RunDownTacticStatuses(a);
    bbf::SetRecentTactics(*record, std::max(bbf::GetRecentTactics(*record) - a, 0));
    // Fatigue falls by the share of the elapsed frames in the clock's cycle of 10000.
    if (a > 0) {
        const int cycle = clock % kMoraleFatigueCycle;
        const int eased = static_cast<int>(static_cast<float>(cycle) * kMoraleFatigueRate) -
                          static_cast<int>(static_cast<float>(cycle - a) * kMoraleFatigueRate);
        bbf::SetFatigue(*record, std::max(bbf::GetFatigue(*record) - eased, 0));
    }
    // The build countdown runs only while the unit builds.
    const int build = battle_butai_field::GetBuildTimer(*record);
    battle_butai_field::SetBuildTimer(*record, GetOrderKind(this, 0) == kAiBuild ? std::max(build - a, 0) : 0);
    if (a == 0) return 0;
    // The charge is over once no moving status is left: the unit stands by.
    if (record->facing != kWarNoForcedHeading && !IsUnderMovingTactic(this)) {
        record->facing = kWarNoForcedHeading;
        ResetOrdersKeepingKind24(record);
        PushOrder(record, kAiIdle);
    }
    if ((clock - a) / kMoraleBurnPeriod < clock / kMoraleBurnPeriod && IsOnBurningCell(this)) BurnOnce(clock);
    // The wait before the planner may pair the unit again runs one down with every call that
    // moved the clock.
    SWarPlanOrder order = GetWarPlanOrder(*record);
    order.cooldown = std::max(order.cooldown - 1, 0);
    SetWarPlanOrder(*record, order);
    return order.cooldown;
}

void CWarUnit::KeepJointFormation(int leaderIndex) {
    namespace bbf = battle_butai_field;
    WarUnitList members{};
    const int count = CollectFormationMembers(leaderIndex, members);
    if (count < 2) {
        bbf::SetFormationFlag(*record, 0);
        bbf::SetFormationLeader(*record, -1);
        bbf::SetFormationNext(*record, -1);
        ResetOrdersKeepingKind24(record);
        return;
    }
    const int own = bbf::GetIndex(*record);
    int lead = leaderIndex;
    const CWarUnit* leader = FindWarUnitByIndex(leaderIndex);
    if (leader == nullptr || IsWarUnitWithoutTroops(leader) || leader->side != side) {
        // This unit leads the rest, and a leader follows no one.
        lead = own;
        for (int n = 0; n < count; ++n) {
            CWarUnit* m = members[static_cast<std::size_t>(n)];
            if (m != nullptr && m->record != nullptr) bbf::SetFormationLeader(*m->record, lead);
        }
        bbf::SetFormationNext(*record, -1);
    }
    const int next = bbf::GetFormationNext(*record);
    const CWarUnit* followed = next >= 0 && next < kWarUnitCount ? FindWarUnitByIndex(next) : nullptr;
    if (next >= 0 ? followed != nullptr && !IsWarUnitWithoutTroops(followed) : own == lead) return;
    bbf::SetFormationNext(*record, -1);
    int end = -1;
    int slot = 0;
    SWarVec4 point{};
    if (!FindFormationEndSlot(&end, &point, &slot, this, lead)) return;
    bbf::SetPosition(*record, point.x, point.y, point.z);
    bbf::SetFormationSlot(*record, slot);
    bbf::SetFormationNext(*record, end);
}

void CWarUnit::BurnOnce(int clock) {
    const int index = battle_butai_field::GetIndex(*record);
    const int r = SeededRandom(kMoraleBurnSpread, 1, 1, index, clock, 0, 0);
    const int base = GetWarUnitTroopKind(this) == kMoraleBurnKind ? kMoraleBurnKindBase : kMoraleBurnBase;
    const int loss = (r + kMoraleBurnLeast) * base / 100;
    (void)record->SubTroops(loss);
    (void)record->AddWounded(75 * loss / 100);
    if (CWarField* root = GetWarField()) (void)root->effectAnimeUi.StartOnUnit(-loss, this);
    const float s = static_cast<float>(GetWarUnitAbility2(record));
    const float x = std::clamp((80.0f - s) / 80.0f * 50.0f + 100.0f, 50.0f, 150.0f);
    (void)SubWarUnitMorale(this, static_cast<int>(x * 50.0f * 0.01f));
}

void CWarUnit::RunDownTacticStatuses(int elapsed) {
    for (unsigned n = 0; n < battle_butai_field::kTactics; ++n) {
        const int remaining = battle_butai_field::GetTacticRemaining(*record, n);
        const int tactic = battle_butai_field::GetTacticId(*record, n);
        if (remaining <= 0 || tactic < 0) continue;
        if (remaining > elapsed) {
            battle_butai_field::SetTacticRemaining(*record, n, remaining - elapsed);
            continue;
        }
        const CTactics* t = GetUsableTacticRecord(tactic);
        if (t != nullptr && (tactic_field::GetFlag(*t, tactic_field::kProvokeFlag) || tactic_field::GetFlag(*t, tactic_field::kRoutFlag))) {
            ResetOrdersKeepingKind24(record);
            PushOrder(record, kAiIdle);
        }
        // Read before the slot is cleared: a charge that ends reshapes the unit too.
        const bool reshape = IsUnderMovingTactic(this) || tactic == kMoraleFormationTactic;
        battle_butai_field::SetTactic(*record, n, -1, 0);
        battle_butai_field::SetTacticRemaining(*record, n, 0);
        battle_butai_field::SetTacticAssistUnit(*record, n, 255);
        if (reshape) UpdateFormationKind();
    }
}

void CWarUnit::Defeat(bool cues) {
    if (record == nullptr || battle_butai_field::GetFieldState(*record) == kMoraleBeatenState) return;
    battle_butai_field::SetFieldState(*record, kMoraleBeatenState);
    defeated = 1;
    if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->StopUnitEffects(this);
    // With its cues the advice hears of the beaten unit, and the battle screen tells of it: its
    // leader's banner where it stood.
    if (cues) {
        if (CWarAdvice* advice = GetWarAdvice()) advice->OnUnitBeaten(this);
        NoteWarUnitDefeated(this);
    }
    const int leader = GetBattleButaiLeader(record);
    if (leader >= 0 && leader < kMoraleLeaderLimit) {
        CButai* killer = lastAttacker != nullptr ? lastAttacker->GetButai() : nullptr;
        const int base = battle_field::GetBattleBaseId(GetBattleRecord());
        // The battle is held while the rule runs: a captured ruler's fate or a death notice may
        // wait for the player, and the frames they run must not step the battle again.
        const bool held = IsBattlePaused();
        SetBattleScreenBusy(true);
        SBeatenOfficerFate fate;
        (void)RunBattleCaptureRule(killer, GetButai(), 0, base, &fate);
        SetBattleScreenBusy(held);
        RecordBeatenOfficer(fate);
    }
    ReleaseFigures();
}

void CWarUnit::FollowUpDefeat() {
    NotifyMissionsUnitDefeated(this);
    const int player = GetPlayerBushouId();
    const CWarUnit* playerUnit = FindPlayerWarUnit();
    if (player < 0 || playerUnit == nullptr || playerUnit->record == nullptr) return;
    for (const SWarAttacker& a : attackers) {
        if (a.unit == nullptr || a.unit->record == nullptr || !HasPlayerOfficer(a.unit)) continue;
        // The units that helped the player's: those assisting his tactics, every other attacker
        // bonded to him and the units assisting that attacker's tactics.
        std::array<const CWarUnit*, 2 * kWarUnitCount> helpers{};
        std::size_t count = 0;
        const auto add = [&](const CWarUnit* u) {
            if (u == nullptr || u == a.unit || count == helpers.size()) return;
            if (std::find(helpers.begin(), helpers.begin() + static_cast<std::ptrdiff_t>(count), u) ==
                helpers.begin() + static_cast<std::ptrdiff_t>(count))
                helpers[count++] = u;
        };
        const auto addAssistants = [&](const CWarUnit* u) {
            for (unsigned n = 0; n < battle_butai_field::kTactics; ++n) {
                const int index = battle_butai_field::GetTacticAssistUnit(*u->record, n);
                if (index >= 0 && index < kWarUnitCount) add(FindWarUnitByIndex(index));
            }
        };
        addAssistants(a.unit);
        for (const SWarAttacker& b : attackers) {
            if (b.unit == nullptr || b.unit == a.unit || b.unit->record == nullptr || GetBondBetweenUnits(a.unit, b.unit) < 0) continue;
            add(b.unit);
            addAssistants(b.unit);
        }
        const CWarUnit* chosen = nullptr;
        int best = 0;
        for (std::size_t n = 0; n < count; ++n) {
            const CWarUnit* other = helpers[n];
            if (other->record == nullptr || other->record->GetTroops() <= 0) continue;
            const int leader = GetBattleButaiLeader(other->record);
            if (leader < 0 || leader >= static_cast<int>(CBushou::kCount)) continue;
            const int relation = GetGameData().bushous[static_cast<std::size_t>(leader)].GetIntimacy(player);
            if (chosen == nullptr || relation > best) {
                best = relation;
                chosen = other;
            }
        }
        if (chosen != nullptr)
            MarkBondCandidate(battle_butai_field::GetIndex(*playerUnit->record), battle_butai_field::GetIndex(*chosen->record));
        return;
    }
}

void RemoveWarUnitFromField(CWarUnit* unit) {
    if (unit == nullptr) return;
    unit->removal = 1;
    if (unit->record != nullptr) battle_butai_field::SetFieldState(*unit->record, kWarOffFieldState);
    if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->StopUnitEffects(unit);
}

void TakeWarUnitOutOfBattleBase(CWarUnit* unit) {
    CBattleBase* base = GetCurrentBattleBase();
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    if (base == nullptr || butai == nullptr) return;
    for (auto& roster : base->butaiId)
        for (std::int16_t& id : roster)
            if (id == static_cast<std::int16_t>(butai->id)) id = -1;
}
