// The computer's choice and attempt of tactics (see war_tactic_choice.h).
#include "battle/ai/war_tactic_choice.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/ai/unit_ai.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_plan_records.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/provisional_group_hazards.h"
#include "battle/provisional_tactic_show.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/unit_strength.h"
#include "battle/war_field_grid.h"
#include "battle/war_helpers.h"
#include "battle/war_reach.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"

namespace {

namespace cbf = battle_butai_field;
namespace ctf = tactic_field;

constexpr int kChoiceAiKinds = 100;
constexpr int kChoiceTroopCap = 30000;
constexpr int kChoiceLowMorale = 2000;
constexpr int kChoiceWounded = 2000;
constexpr int kChoiceFarTravel = 5000;
constexpr float kChoiceNear = 840.0f;
constexpr float kChoiceFireNear = 750.0f;
constexpr float kChoiceFireFar = 1500.0f;
constexpr float kChoiceFireLane = 560.0f;
constexpr int kChoiceHoldingCamp = 3;
constexpr int kChoiceAffinitySkill = 18;
constexpr int kChoiceRankThreshold = 75;
constexpr int kChoiceRecentStep = 2000;
constexpr int kChoicePlayerUnits = 1000;

using ChoiceTable = std::array<CWarUnit*, kWarUnitCount>;

struct SChoiceContext {
    STacticChoice& choice;
    const CWarUnit* user;
    int tactic;
    const CTactics& t;
};

int ChoiceIndex(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? cbf::GetIndex(*u->record) : -1; }
int ChoiceTroops(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? u->record->GetTroops() : 0; }
int ChoiceMorale(const CWarUnit* u) { return u->record->GetThirdCount(); }
bool ChoiceHoldsCamp(const CWarUnit* u) { return u->record != nullptr && cbf::GetFieldState(*u->record) == kChoiceHoldingCamp; }
bool ChoiceAttacked(const CWarUnit* u) {
    return std::any_of(u->attackers.begin(), u->attackers.end(), [](const SWarAttacker& a) { return a.unit != nullptr; });
}
SWarVec4 ChoicePosition(const CWarUnit* u) {
    float p[3];
    GetWarUnitRecordPosition(u, p);
    return SWarVec4{p[0], p[1], p[2], 1.0f};
}
float ChoiceDistance(const CWarUnit* a, const CWarUnit* b) {
    const SWarVec4 p = ChoicePosition(a);
    const SWarVec4 q = ChoicePosition(b);
    return std::hypot(p.x - q.x, p.z - q.z);
}
int ChoiceHeikaType(int kind) {
    if (IsHeikaType0(kind)) return 0;
    if (IsHeikaType1(kind)) return 1;
    if (IsHeikaType2(kind)) return 2;
    if (IsHeikaType3(kind)) return 3;
    return IsHeikaType4(kind) ? 4 : -1;
}
int ChoiceArea(const CWarUnit* u) {
    const CWarAreaGrid* areas = GetWarAreaGrid();
    const SWarVec4 p = ChoicePosition(u);
    return areas != nullptr ? areas->GetPositionArea(p.x, p.z) : -1;
}

// A status in the user's own slots of a tactic that passes the test.
template <typename Test>
bool ChoiceUserStatus(const CWarUnit* user, Test test) {
    for (unsigned n = 0; n < cbf::kTactics; ++n) {
        const CTactics* t = GetUsableTacticRecord(cbf::GetTacticId(*user->record, n));
        if (t != nullptr && test(*t)) return true;
    }
    return false;
}

template <typename Each>
void ChoiceEachUnit(Each each) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        each(u);
    }
}

// Another unit not holding a camp stands in the candidate's area.
bool ChoiceCompanyInArea(const CWarUnit* candidate) {
    const int area = ChoiceArea(candidate);
    bool found = false;
    ChoiceEachUnit([&](const CWarUnit* u) {
        if (u != candidate && ChoiceTroops(u) > 0 && !ChoiceHoldsCamp(u) && area >= 0 && ChoiceArea(u) == area) found = true;
    });
    return found;
}

int ChoiceEnemiesWithin(const CWarUnit* candidate, float radius) {
    int n = 0;
    ChoiceEachUnit([&](const CWarUnit* u) {
        if (u->side != candidate->side && ChoiceTroops(u) > 0 && ChoiceDistance(u, candidate) < radius) ++n;
    });
    return n;
}

// ---- the flag scorers ----
void ScoreByOpponentMorale(SChoiceContext& c, const CWarUnit* candidate, const CWarUnit* opponent) {
    if (ChoiceUserStatus(c.user, [](const CTactics& t) { return ctf::GetAiFlag(t, 0); }) || opponent == nullptr) return;
    const int m = GetTacticMoralePercent(c.tactic);
    const float bound = m < 0 ? static_cast<float>(-m) * 100.0f * GetTacticAbilityFactor(c.tactic, c.user, opponent) : kChoiceLowMorale;
    if (static_cast<float>(ChoiceMorale(opponent)) < bound) OfferTacticTarget(c.choice, ChoiceTroops(opponent), ChoiceIndex(candidate));
}

void ScoreWeakAllyInCombat(SChoiceContext& c, const CWarUnit* candidate) {
    if (ChoiceUserStatus(c.user, [](const CTactics& t) { return ctf::GetAiFlag(t, 1); })) return;
    if (c.user->inCombat == 0 || candidate->side != c.user->side || ChoiceMorale(candidate) >= kChoiceLowMorale) return;
    OfferTacticTarget(c.choice, ChoiceTroops(candidate), ChoiceIndex(candidate));
}

void ScoreByComparison(SChoiceContext& c, const CWarUnit* candidate, const CWarUnit* opponent) {
    if (opponent == nullptr) return;
    const CBattleButai* u = c.user->record;
    const CBattleButai* o = opponent->record;
    const int kind = ChoiceHeikaType(GetWarUnitTroopKind(opponent));
    const bool tests[9] = {
        ChoiceTroops(c.user) < ChoiceTroops(opponent),   ChoiceTroops(c.user) > ChoiceTroops(opponent),
        GetWarUnitAbility1(u) < GetWarUnitAbility1(o),   GetWarUnitAbility1(u) > GetWarUnitAbility1(o),
        GetWarUnitAbility2(u) < GetWarUnitAbility2(o),   GetWarUnitAbility2(u) > GetWarUnitAbility2(o),
        kind == 0, kind == 1, kind == 2,
    };
    bool any = false;
    for (int n = 0; n < 9; ++n) any = any || (ctf::GetComparisonFlag(c.t, n) && tests[n]);
    if (any) OfferTacticTarget(c.choice, (std::min(ChoiceTroops(candidate), kChoiceTroopCap) + std::min(ChoiceTroops(opponent), kChoiceTroopCap)) / 2, ChoiceIndex(candidate));
}

void ScoreByTroopAffinity(SChoiceContext& c, const CWarUnit* candidate, const CWarUnit* opponent) {
    if (c.tactic == 0) return;
    const int mode = ctf::GetSigned(c.t, ctf::kAffinityMode);
    if (mode == 3) return;  // only enemies, and then no offer
    if (mode == 1 || mode == 2) {
        if (IsBattleStageKind27() || candidate->side != c.user->side || opponent == nullptr) return;
        if (ChoiceUserStatus(c.user, [](const CTactics& t) { return ctf::GetSigned(t, ctf::kAffinityMode) == 0; })) return;
        if (opponent->record != nullptr) {
            if (ChoiceHoldsCamp(opponent)) return;
            const int k = GetWarUnitTroopKind(candidate);
            const int o = GetWarUnitTroopKind(opponent);
            if (HasHeikaAdvantage(k, o)) return;
            const CButai* b = candidate->GetButai();
            if (b != nullptr && GetButaiSkillValueById(b->id, kChoiceAffinitySkill) != 0 && ChoiceHeikaType(k) == ChoiceHeikaType(o)) return;
            if (c.tactic == 1 && k != o) return;
        }
    }
    OfferTacticTarget(c.choice, ChoiceTroops(candidate), ChoiceIndex(candidate));
}

// ---- the kind scorers ----
void ScoreFireTarget(SChoiceContext& c, const CWarUnit* candidate) {
    if (candidate->side == c.user->side) return;
    const SWarVec4 u = ChoicePosition(c.user);
    const SWarVec4 p = ChoicePosition(candidate);
    const float dx = p.x - u.x;
    const float dz = p.z - u.z;
    if (IsBattleStageKind27()) {
        bool operating = false;
        ChoiceEachUnit([&](const CWarUnit* w) { operating = operating || (w->side == c.user->side && IsOperatingSiegeWeapon(w)); });
        const float length = std::hypot(dx, dz);
        if (operating || length <= static_cast<float>(ctf::GetWord(c.t, ctf::kRadiusLow)) || length < kWarEpsilon) return;
        bool blocked = false;
        ChoiceEachUnit([&](const CWarUnit* w) {
            if (w == c.user || w == candidate) return;
            const SWarVec4 q = ChoicePosition(w);
            const float along = ((q.x - u.x) * dx + (q.z - u.z) * dz) / length;
            const float across = std::abs((q.x - u.x) * dz - (q.z - u.z) * dx) / length;
            if (along >= 0.0f && across <= kChoiceFireLane) blocked = true;
        });
        if (!blocked) OfferTacticTarget(c.choice, ChoiceTroops(candidate), ChoiceIndex(candidate));
        return;
    }
    if (IsSideFireBurning(c.user->side)) return;
    if (const int ground = GetGroundClassAt(u.x, u.z); ground != 0 && ground != 1) {
        const float wind = static_cast<float>(battle_field::GetWindDirection(GetBattleRecord())) * std::numbers::pi_v<float> / 8.0f;
        if (dx * std::sin(wind) + dz * std::cos(wind) < 0.0f) return;
    }
    const int m = GetTacticMoralePercent(c.tactic);
    int own = 0;
    int other = 0;
    ChoiceEachUnit([&](const CWarUnit* w) {
        if (ChoiceTroops(w) <= 0) return;
        const float d = ChoiceDistance(w, candidate);
        int weight = 0;
        const SWarVec4 q = ChoicePosition(w);
        if (d < kChoiceFireNear) weight = ChoiceMorale(w) < 50 - m * 100 ? 10 : 3;
        else if (d < kChoiceFireFar && GetGroundClassAt(q.x, q.z) == 2) weight = ChoiceMorale(w) < 50 ? 10 : 3;
        (w->side == c.user->side ? own : other) += weight;
    });
    if (own > other) OfferTacticTarget(c.choice, own - other, ChoiceIndex(candidate));
}

void ScoreByKind(SChoiceContext& c, int kind, const CWarUnit* candidate) {
    const bool ally = candidate->side == c.user->side;
    const int troops = ChoiceTroops(candidate);
    const int index = ChoiceIndex(candidate);
    auto offer = [&](int score) { OfferTacticTarget(c.choice, score, index); };
    switch (kind) {
    case 1:
        if (ally && candidate->inCombat != 0) offer(troops);
        break;
    case 2:
        if (!ally && candidate->inCombat != 0) offer(troops);
        break;
    case 3:
        if (ally && ChoiceAttacked(candidate)) offer(troops);
        break;
    case 4: {
        if (!ally) break;
        bool far = ChoiceUserStatus(c.user, [](const CTactics& t) { return ctf::GetModifier(t, ctf::kSpeedModifier) < 0; });
        SWarVec4 target{};
        if (!far && !IsPlayerControlledUnit(candidate) && GetUnitHoldStance(candidate).hold && GetUnitOrderTargetPosition(candidate, &target)) {
            const SWarVec4 p = ChoicePosition(candidate);
            far = static_cast<int>(std::hypot(target.x - p.x, target.z - p.z)) > kChoiceFarTravel;
        }
        if (far) offer(-static_cast<int>(GetWarUnitMoveDistance(candidate)));
        break;
    }
    case 5:
        if (!ally && IsOnBurningCell(candidate)) offer(static_cast<int>(GetWarUnitMoveDistance(candidate)));
        break;
    case 6:
        if (ally && candidate->record->GetWounded() >= kChoiceWounded) offer(GetWarUnitAbility0(candidate->record));
        break;
    case 7:
        if (ally && (HasRoutStatus(candidate) || candidate->record->GetWounded() >= kChoiceWounded || candidate->routTimer != 0 ||
                     HasProvokeStatus(candidate)))
            offer(GetWarUnitAbility0(candidate->record));
        break;
    case 8:
        if (!ally && ChoiceHoldsCamp(candidate) && ChoiceCompanyInArea(candidate)) offer(troops);
        break;
    case 9: {
        if (ally) break;
        if (ChoiceHoldsCamp(candidate) && ChoiceCompanyInArea(candidate)) {
            offer(troops);
            break;
        }
        const int area = ChoiceArea(candidate);
        if (area < 0 || area != ChoiceArea(c.user)) break;
        const CBattle& battle = GetBattleRecord();
        const int own = battle_field::GetAreaStrength(battle, c.user->side, area);
        const int theirs = battle_field::GetAreaStrength(battle, candidate->side, area);
        if (own < theirs && theirs - troops < own) offer(troops);
        break;
    }
    case 10: {
        if (!ally || IsBattleStageKind27()) break;
        const int camp = GetSideMainCamp(c.user->side);
        bool held = false;
        bool assaulted = false;
        ChoiceEachUnit([&](const CWarUnit* w) {
            held = held || (ChoiceHoldsCamp(w) && GetCurrentOrderCamp(w) == camp);
            assaulted = assaulted || (GetOrderKind(w, 0) == kAiAssaultPlace && GetCurrentOrderCamp(w) == camp);
        });
        if (!held && assaulted && camp >= 0 && troops > c.choice.score) {
            c.choice.chosen = true;
            c.choice.score = troops;
            c.choice.targetUnit = -1;
            c.choice.targetCell = 0;
            c.choice.targetCamp = camp;
            c.choice.heading = -1.0f;
        }
        break;
    }
    case 11: ScoreFireTarget(c, candidate); break;
    case 12:
        if (!ally && ChoiceDistance(candidate, c.user) < kChoiceNear) offer(troops);
        break;
    case 13:
        if (const int n = ChoiceEnemiesWithin(candidate, GetWarUnitReach(candidate)); ally && n > 1) offer(n);
        break;
    case 14:
        if (const int n = ChoiceEnemiesWithin(candidate, kChoiceNear); ally && n > 1) offer(n);
        break;
    default: break;
    }
}

// The candidates of the tactic for the user, in table order; their count.
int ChoiceCandidates(ChoiceTable& out, const CWarUnit* user, int tactic, const CTactics& t) {
    out.fill(nullptr);
    int n = 0;
    const int kind = GetTacticTargetKind(tactic);
    const int area = ctf::GetByte(t, ctf::kAreaMode);
    const float radius = static_cast<float>(std::min(ctf::GetWord(t, ctf::kRadiusLow), 50000));
    const float reach = GetTacticReach(tactic);
    ChoiceEachUnit([&](CWarUnit* c) {
        bool ok = false;
        switch (kind) {
        case kTacticTargetSelf:
            ok = IsTacticTargetByUnit(tactic, user, user, ChoiceIndex(user)) &&
                 (area == 1 ? ChoiceDistance(c, user) <= radius : area == 0 ? c == user : true);
            break;
        case kTacticTargetUnit: ok = IsTacticTargetByUnit(tactic, user, c, ChoiceIndex(c)) && ChoiceDistance(c, user) <= reach; break;
        case kTacticTargetCell: {
            const SWarVec4 p = ChoicePosition(c);
            const SWarCellXZ cell = WorldToCell(p.x, p.z);
            ok = IsTacticTargetByCell(tactic, user, c, cell.x, cell.z) && ChoiceDistance(c, user) <= reach;
            break;
        }
        case kTacticTargetAround: ok = IsTacticTargetAroundUser(tactic, user, c) && AreUnitsTouching(user, c); break;
        case kTacticTargetCamp: ok = IsTacticTargetByCamp(tactic, user, user, GetSideMainCamp(user->side)) && c == user; break;
        default: break;
        }
        if (ok && n < kWarUnitCount) out[static_cast<std::size_t>(n++)] = c;
    });
    return n;
}

// ---- the attempt ----
bool ChoicePlayerControlled(const CWarUnit* u) {
    const CButai* b = u != nullptr ? u->GetButai() : nullptr;
    return b != nullptr && b->id < kChoicePlayerUnits && (IsPlayerBushouInButai(b) || GetButaiControlMode(b) == 2);
}

bool CanAiTryTactic(const CWarUnit* u) {
    if (u == nullptr || u->record == nullptr || HasProvokeStatus(u) || HasRoutStatus(u)) return false;
    if (cbf::GetFormationFlag(*u->record) != 0 || u->routTimer != 0) return false;
    const CButai* b = u->GetButai();
    return b != nullptr && b->id < kChoicePlayerUnits && GetButaiControlMode(b) == 0 && !ChoicePlayerControlled(u);
}

struct SChoicePick {
    int rank = -1;
    int score = INT_MIN;
    int tactic = -1;
    CWarUnit* unit = nullptr;
    STacticChoice choice{};
};

bool TrySideTactic(int side) {
    SChoicePick best;
    bool picked = false;
    ChoiceEachUnit([&](CWarUnit* u) {
        if (u->side != side || !CanAiTryTactic(u)) return;
        TacticList list{};
        if (!ListUnitTactics(list, u)) return;
        for (const STacticListEntry& e : list) {
            if (e.tactic < 0) break;
            STacticChoice choice;
            if (!EvaluateTacticChoice(choice, u, e.tactic)) continue;
            const int p = ctf::GetSigned(*GetUsableTacticRecord(e.tactic), ctf::kAiPriority);
            const int rank = p < 0 ? -1 : std::max(0, p - u->recentTactics / kChoiceRecentStep);
            if (!picked || rank > best.rank || (rank == best.rank && choice.score > best.score)) {
                best = SChoicePick{rank, choice.score, e.tactic, u, choice};
                picked = true;
            }
        }
    });
    if (!picked || best.rank < 0) return false;
    const int m = GetTacticMoralePercent(best.tactic);
    const int threshold = best.rank == 0 ? std::max(kChoiceRankThreshold, m) : m;
    if (GetTacticPoints(best.unit) < threshold) return false;
    const STacticChoice& c = best.choice;
    if (c.targetUnit >= 0 && c.targetUnit < kWarUnitCount) (void)UseTactic(best.unit, best.tactic, c.targetUnit, 0.0f);
    else if (c.targetCamp >= 0 && c.targetCamp < kBattleCampSlots) (void)UseTactic(best.unit, best.tactic, c.targetCamp, 0.0f);
    else if (c.targetCell != 0) (void)UseTactic(best.unit, best.tactic, c.targetCell, 0.0f);
    else if (c.heading >= 0.0f) (void)UseTactic(best.unit, best.tactic, -1, c.heading);
    return true;
}

}  // namespace

void ResetTacticChoice(STacticChoice& choice) {
    choice = STacticChoice{};
    choice.score = INT_MIN;
}

void OfferTacticTarget(STacticChoice& choice, int score, int unitIndex) {
    if (score <= choice.score) return;
    choice.chosen = true;
    choice.score = score;
    choice.targetUnit = unitIndex;
    choice.targetCell = 0;
    choice.targetCamp = -1;
    choice.heading = -1.0f;
}

CWarUnit* FindTacticOpponent(const CWarUnit* user, const CWarUnit* candidate) {
    if (ChoiceTroops(user) <= 0 || ChoiceTroops(candidate) <= 0) return nullptr;
    if (candidate->side != user->side) return const_cast<CWarUnit*>(candidate);
    const int state = GetOrderKind(candidate, 0);
    if (state != 7 && state != 8 && state != 10) return nullptr;
    return GetCurrentOrderTargetUnit(candidate);
}

bool EvaluateTacticChoice(STacticChoice& choice, const CWarUnit* unit, int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (unit == nullptr || unit->record == nullptr || t == nullptr) return false;
    ResetTacticChoice(choice);
    if (!CanUseTactic(unit, tactic, false)) return false;
    ChoiceTable candidates{};
    if (ChoiceCandidates(candidates, unit, tactic, *t) == 0) return false;
    const int aiKind = t->valueE < kChoiceAiKinds ? t->valueE : -1;
    const bool sameKind = aiKind >= 0 && ChoiceUserStatus(unit, [&](const CTactics& s) { return s.valueE == aiKind; });
    SChoiceContext c{choice, unit, tactic, *t};
    for (const CWarUnit* candidate : candidates) {
        if (candidate == nullptr) break;
        const CWarUnit* opponent = FindTacticOpponent(unit, candidate);
        if (ctf::GetAiFlag(*t, 0)) ScoreByOpponentMorale(c, candidate, opponent);
        if (ctf::GetAiFlag(*t, 1)) ScoreWeakAllyInCombat(c, candidate);
        if (ctf::GetAiFlag(*t, 2)) ScoreByComparison(c, candidate, opponent);
        if (ctf::GetAiFlag(*t, 3)) ScoreByTroopAffinity(c, candidate, opponent);
        if (!sameKind && aiKind >= 1 && aiKind <= 14) ScoreByKind(c, aiKind, candidate);
    }
    if (!choice.chosen) return false;
    const int kind = GetTacticTargetKind(tactic);
    if (kind == kTacticTargetSelf) {
        choice.targetUnit = ChoiceIndex(unit);
    } else if (kind == kTacticTargetCell) {
        const CWarUnit* target = FindWarUnitByIndex(choice.targetUnit);
        if (choice.targetUnit < 0 || choice.targetUnit >= kWarUnitCount || target == nullptr) {
            ResetTacticChoice(choice);
            return false;
        }
        const SWarVec4 p = ChoicePosition(target);
        choice.targetCell = WorldToCellIndex(p.x, p.z);
        choice.targetUnit = -1;
    }
    return choice.chosen;
}

bool TryPlannerTactic() {
    const bool first = TrySideTactic(0);
    const bool second = TrySideTactic(1);
    return first || second;
}
