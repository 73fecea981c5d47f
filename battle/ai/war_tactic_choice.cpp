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
#include "battle/siege_queries.h"
#include "battle/war_effect_chains.h"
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

// A tactic's valueE counts as an AI kind only below this bound; from 100 up the tactic is judged
// by its flag scorers alone.
constexpr int kTacticChoiceAiKinds = 100;
constexpr int kTacticChoiceTroopCap = 30000;
// Morale is compared on a scale where one percent is 100, so 2000 stands for 20 percent.
constexpr int kTacticChoiceLowMorale = 2000;
constexpr int kTacticChoiceWounded = 2000;
constexpr int kTacticChoiceFarTravel = 5000;
constexpr float kTacticChoiceNear = 840.0f;
constexpr float kTacticChoiceFireNear = 750.0f;
constexpr float kTacticChoiceFireFar = 1500.0f;
constexpr float kTacticChoiceFireLane = 560.0f;
constexpr int kTacticChoiceHoldingCamp = 3;
constexpr int kTacticChoiceAffinitySkill = 18;
constexpr int kTacticChoiceRankThreshold = 75;
// Each full 2000 of a unit's recent-tactics value takes one off the priority of its next tactic.
constexpr int kTacticChoiceRecentStep = 2000;
constexpr int kTacticChoicePlayerUnits = 1000;

using TacticChoiceTable = std::array<CWarUnit*, kWarUnitCount>;

// Lives only for one EvaluateTacticChoice call. The scorers all write to the same choice through
// the reference, and t must be the record of the tactic number beside it.
struct STacticChoiceContext {
    STacticChoice& choice;
    const CWarUnit* user;
    int tactic;
    const CTactics& t;
};

int TacticChoiceIndex(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? cbf::GetIndex(*u->record) : -1; }
int TacticChoiceTroops(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? u->record->GetTroops() : 0; }
// Unlike the two helpers above, this needs a unit with a record. The fire scorer meets that by
// first dropping units with no troops, since a missing record counts as 0 troops.
int TacticChoiceMorale(const CWarUnit* u) { return u->record->GetThirdCount(); }
bool TacticChoiceHoldsCamp(const CWarUnit* u) { return u->record != nullptr && cbf::GetFieldState(*u->record) == kTacticChoiceHoldingCamp; }
bool TacticChoiceAttacked(const CWarUnit* u) {
    return std::any_of(u->attackers.begin(), u->attackers.end(), [](const SWarAttacker& a) { return a.unit != nullptr; });
}
SWarVec4 TacticChoicePosition(const CWarUnit* u) {
    float p[3];
    GetWarUnitRecordPosition(u, p);
    return SWarVec4{p[0], p[1], p[2], 1.0f};
}
// Distance on the ground plane; height (y) is left out.
float TacticChoiceDistance(const CWarUnit* a, const CWarUnit* b) {
    const SWarVec4 p = TacticChoicePosition(a);
    const SWarVec4 q = TacticChoicePosition(b);
    return std::hypot(p.x - q.x, p.z - q.z);
}
int TacticChoiceHeikaType(int kind) {
    if (IsHeikaType0(kind)) return 0;
    if (IsHeikaType1(kind)) return 1;
    if (IsHeikaType2(kind)) return 2;
    if (IsHeikaType3(kind)) return 3;
    return IsHeikaType4(kind) ? 4 : -1;
}
// Gives -1 without an area grid, so callers must check for a negative area before they compare two
// results, or two unplaced units would seem to share an area.
int TacticChoiceArea(const CWarUnit* u) {
    const CWarAreaGrid* areas = GetWarAreaGrid();
    const SWarVec4 p = TacticChoicePosition(u);
    return areas != nullptr ? areas->GetPositionArea(p.x, p.z) : -1;
}

// A status in the user's own slots of a tactic that passes the test.
template <typename Test>
bool TacticChoiceUserStatus(const CWarUnit* user, Test test) {
    // Slots whose tactic has no usable record are skipped. The scorers use this to hold back a
    // tactic whose like the user already has in a slot.
    for (unsigned n = 0; n < cbf::kTactics; ++n) {
        const CTactics* t = GetUsableTacticRecord(cbf::GetTacticId(*user->record, n));
        if (t != nullptr && test(*t)) return true;
    }
    return false;
}

// Stops at the first empty slot, so units must be packed at the front of the table. A return
// inside the callback only skips that unit; it can't end the walk.
template <typename Each>
void TacticChoiceEachUnit(Each each) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        each(u);
    }
}

// Another unit not holding a camp stands in the candidate's area.
bool TacticChoiceCompanyInArea(const CWarUnit* candidate) {
    const int area = TacticChoiceArea(candidate);
    bool found = false;
    TacticChoiceEachUnit([&](const CWarUnit* u) {
        // Units of either side count as company, and those without troops don't.
        if (u != candidate && TacticChoiceTroops(u) > 0 && !TacticChoiceHoldsCamp(u) && area >= 0 && TacticChoiceArea(u) == area) found = true;
    });
    return found;
}

// Enemies are counted from the candidate's side, not the user's: for an allied candidate they are
// the user's enemies too. A unit exactly at the radius is left out.
int TacticChoiceEnemiesWithin(const CWarUnit* candidate, float radius) {
    int n = 0;
    TacticChoiceEachUnit([&](const CWarUnit* u) {
        if (u->side != candidate->side && TacticChoiceTroops(u) > 0 && TacticChoiceDistance(u, candidate) < radius) ++n;
    });
    return n;
}

// ---- the flag scorers ----
void ScoreByOpponentMorale(STacticChoiceContext& c, const CWarUnit* candidate, const CWarUnit* opponent) {
    // The opponent's morale and troops decide the offer, but the target offered is the candidate,
    // which may be an ally fighting that opponent.
    if (TacticChoiceUserStatus(c.user, [](const CTactics& t) { return ctf::GetAiFlag(t, 0); }) || opponent == nullptr) return;
    const int m = GetTacticMoralePercent(c.tactic);
    // A tactic that lowers morale sets its own bound: at -20 percent and a factor of 1.5 it is
    // 3000, so an opponent with 2900 qualifies and one with 3000 doesn't. Other tactics use the
    // fixed 2000.
    const float bound = m < 0 ? static_cast<float>(-m) * 100.0f * GetTacticAbilityFactor(c.tactic, c.user, opponent) : kTacticChoiceLowMorale;
    if (static_cast<float>(TacticChoiceMorale(opponent)) < bound) OfferTacticTarget(c.choice, TacticChoiceTroops(opponent), TacticChoiceIndex(candidate));
}

void ScoreWeakAllyInCombat(STacticChoiceContext& c, const CWarUnit* candidate) {
    if (TacticChoiceUserStatus(c.user, [](const CTactics& t) { return ctf::GetAiFlag(t, 1); })) return;
    // The user itself must be in combat; the candidate need only be on its side with morale under
    // 2000.
    if (c.user->inCombat == 0 || candidate->side != c.user->side || TacticChoiceMorale(candidate) >= kTacticChoiceLowMorale) return;
    OfferTacticTarget(c.choice, TacticChoiceTroops(candidate), TacticChoiceIndex(candidate));
}

void ScoreByComparison(STacticChoiceContext& c, const CWarUnit* candidate, const CWarUnit* opponent) {
    if (opponent == nullptr) return;
    const CBattleButai* u = c.user->record;
    const CBattleButai* o = opponent->record;
    const int kind = TacticChoiceHeikaType(GetWarUnitTroopKind(opponent));
    // The order must match the comparison flag numbers 0 to 8: troops, ability 1 and ability 2,
    // each as user below then user above, followed by the opponent's troop type. Equal values
    // satisfy neither test of a pair.
    const bool tests[9] = {
        TacticChoiceTroops(c.user) < TacticChoiceTroops(opponent),   TacticChoiceTroops(c.user) > TacticChoiceTroops(opponent),
        GetWarUnitAbility1(u) < GetWarUnitAbility1(o),   GetWarUnitAbility1(u) > GetWarUnitAbility1(o),
        GetWarUnitAbility2(u) < GetWarUnitAbility2(o),   GetWarUnitAbility2(u) > GetWarUnitAbility2(o),
        kind == 0, kind == 1, kind == 2,
    };
    bool any = false;
    // One flagged test that holds is enough; the flags are alternatives, not joint conditions.
    for (int n = 0; n < 9; ++n) any = any || (ctf::GetComparisonFlag(c.t, n) && tests[n]);
    // Each troop count is capped before averaging, so 40000 and 10000 score (30000 + 10000) / 2 =
    // 20000. For an enemy candidate the opponent is the candidate itself, and the score is its own
    // capped troops.
    if (any) OfferTacticTarget(c.choice, (std::min(TacticChoiceTroops(candidate), kTacticChoiceTroopCap) + std::min(TacticChoiceTroops(opponent), kTacticChoiceTroopCap)) / 2, TacticChoiceIndex(candidate));
}

void ScoreByTroopAffinity(STacticChoiceContext& c, const CWarUnit* candidate, const CWarUnit* opponent) {
    if (c.tactic == 0) return;
    const int mode = ctf::GetSigned(c.t, ctf::kAffinityMode);
    if (mode == 3) return;  // only enemies, and then no offer
    // Modes 1 and 2 take only allies that have an opponent, and never on stage kind 27. Modes
    // other than 1, 2 and 3 skip these tests and offer the candidate by its troops.
    if (mode == 1 || mode == 2) {
        if (IsBattleStageKind27() || candidate->side != c.user->side || opponent == nullptr) return;
        if (TacticChoiceUserStatus(c.user, [](const CTactics& t) { return ctf::GetSigned(t, ctf::kAffinityMode) == 0; })) return;
        if (opponent->record != nullptr) {
            if (TacticChoiceHoldsCamp(opponent)) return;
            const int k = GetWarUnitTroopKind(candidate);
            const int o = GetWarUnitTroopKind(opponent);
            // An ally whose troop kind already has the advantage over its opponent's is passed
            // over.
            if (HasHeikaAdvantage(k, o)) return;
            const CButai* b = candidate->GetButai();
            // With skill 18, an ally facing the same troop type is passed over as well, even if
            // the exact kinds differ.
            if (b != nullptr && GetButaiSkillValueById(b->id, kTacticChoiceAffinitySkill) != 0 && TacticChoiceHeikaType(k) == TacticChoiceHeikaType(o)) return;
            // Tactic 1 goes further than the type and asks for exactly the same troop kind on both
            // sides.
            if (c.tactic == 1 && k != o) return;
        }
    }
    OfferTacticTarget(c.choice, TacticChoiceTroops(candidate), TacticChoiceIndex(candidate));
}

// ---- the kind scorers ----
void ScoreFireTarget(STacticChoiceContext& c, const CWarUnit* candidate) {
    if (candidate->side == c.user->side) return;
    const SWarVec4 u = TacticChoicePosition(c.user);
    const SWarVec4 p = TacticChoicePosition(candidate);
    const float dx = p.x - u.x;
    const float dz = p.z - u.z;
    // Stage kind 27 has rules of its own: a clear straight lane to the target decides, and the
    // wind and the weights further down are not used.
    if (IsBattleStageKind27()) {
        bool operating = false;
        TacticChoiceEachUnit([&](const CWarUnit* w) { operating = operating || (w->side == c.user->side && IsOperatingSiegeWeapon(w)); });
        const float length = std::hypot(dx, dz);
        // The target must lie beyond the tactic's radius, and no siege weapon of the user's side
        // may be operating. The epsilon test keeps the divisions by length below from dividing by
        // zero.
        if (operating || length <= static_cast<float>(ctf::GetWord(c.t, ctf::kRadiusLow)) || length < kWarEpsilon) return;
        bool blocked = false;
        TacticChoiceEachUnit([&](const CWarUnit* w) {
            if (w == c.user || w == candidate) return;
            const SWarVec4 q = TacticChoicePosition(w);
            // Projects the unit onto the line from user to target: along is the distance down the
            // line, across the distance off it. With the target at (1000, 0) from the user, a unit
            // at (500, 600) gives along 500 and across 600, outside the 560 lane.
            const float along = ((q.x - u.x) * dx + (q.z - u.z) * dz) / length;
            const float across = std::abs((q.x - u.x) * dz - (q.z - u.z) * dx) / length;
            // There is no upper limit on along, so a unit behind the target blocks too, whatever
            // its side.
            if (along >= 0.0f && across <= kTacticChoiceFireLane) blocked = true;
        });
        if (!blocked) OfferTacticTarget(c.choice, TacticChoiceTroops(candidate), TacticChoiceIndex(candidate));
        return;
    }
    // A side with a fire already burning gets no new offer.
    if (IsSideFireBurning(c.user->side)) return;
    if (const int ground = GetGroundClassAt(u.x, u.z); ground != 0 && ground != 1) {
        // The wind direction counts in steps of pi/8, sixteen to the circle. Direction 4 gives
        // pi/2, which points along +x, so a target on the -x side has a negative dot product and
        // is refused. Ground classes 0 and 1 skip this check.
        const float wind = static_cast<float>(battle_field::GetWindDirection(GetBattleRecord())) * std::numbers::pi_v<float> / 8.0f;
        if (dx * std::sin(wind) + dz * std::cos(wind) < 0.0f) return;
    }
    const int m = GetTacticMoralePercent(c.tactic);
    int own = 0;
    int other = 0;
    TacticChoiceEachUnit([&](const CWarUnit* w) {
        if (TacticChoiceTroops(w) <= 0) return;
        const float d = TacticChoiceDistance(w, candidate);
        int weight = 0;
        const SWarVec4 q = TacticChoicePosition(w);
        // Near units weigh 10 instead of 3 when their morale is under a bound that grows with the
        // tactic's morale loss: at -15 percent it is 50 + 1500 = 1550. Units from 750 up to 1500
        // away count only on ground class 2, with a plain bound of 50.
        if (d < kTacticChoiceFireNear) weight = TacticChoiceMorale(w) < 50 - m * 100 ? 10 : 3;
        else if (d < kTacticChoiceFireFar && GetGroundClassAt(q.x, q.z) == 2) weight = TacticChoiceMorale(w) < 50 ? 10 : 3;
        (w->side == c.user->side ? own : other) += weight;
    });
    if (own > other) OfferTacticTarget(c.choice, own - other, TacticChoiceIndex(candidate));
}

// Scores one candidate by the tactic's AI kind. Scales differ between kinds (troops, distances,
// ability, head counts), and the result competes directly with the flag scorers' offers for the
// same tactic.
void ScoreByKind(STacticChoiceContext& c, int kind, const CWarUnit* candidate) {
    const bool ally = candidate->side == c.user->side;
    const int troops = TacticChoiceTroops(candidate);
    const int index = TacticChoiceIndex(candidate);
    auto offer = [&](int score) { OfferTacticTarget(c.choice, score, index); };
    switch (kind) {
    case 1:
        if (ally && candidate->inCombat != 0) offer(troops);
        break;
    case 2:
        if (!ally && candidate->inCombat != 0) offer(troops);
        break;
    case 3:
        if (ally && TacticChoiceAttacked(candidate)) offer(troops);
        break;
    case 4: {
        if (!ally) break;
        // A user slot with a negative speed modifier makes every allied candidate qualify, without
        // a look at its orders.
        bool far = TacticChoiceUserStatus(c.user, [](const CTactics& t) { return ctf::GetModifier(t, ctf::kSpeedModifier) < 0; });
        SWarVec4 target{};
        // The position is filled only when the last call succeeds, so it must stay at the end of
        // the condition, before the distance is taken.
        if (!far && !IsPlayerControlledUnit(candidate) && GetUnitHoldStance(candidate).hold && GetUnitOrderTargetPosition(candidate, &target)) {
            const SWarVec4 p = TacticChoicePosition(candidate);
            far = static_cast<int>(std::hypot(target.x - p.x, target.z - p.z)) > kTacticChoiceFarTravel;
        }
        // The negated distance makes the slowest ally win: 300 and 500 become -300 and -500, and
        // -300 is higher. This works only because a reset choice starts at INT_MIN rather than 0.
        if (far) offer(-static_cast<int>(GetWarUnitMoveDistance(candidate)));
        break;
    }
    case 5:
        // Here the sign is positive, so the enemy with the greatest move distance on a burning
        // cell wins.
        if (!ally && IsOnBurningCell(candidate)) offer(static_cast<int>(GetWarUnitMoveDistance(candidate)));
        break;
    case 6:
        if (ally && candidate->record->GetWounded() >= kTacticChoiceWounded) offer(GetWarUnitAbility0(candidate->record));
        break;
    case 7:
        if (ally && (HasRoutStatus(candidate) || candidate->record->GetWounded() >= kTacticChoiceWounded || cbf::GetRoutTimer(*candidate->record) != 0 ||
                     HasProvokeStatus(candidate)))
            offer(GetWarUnitAbility0(candidate->record));
        break;
    case 8:
        // An enemy that holds a camp is offered only when another unit, of either side, that holds
        // no camp stands in the same area.
        if (!ally && TacticChoiceHoldsCamp(candidate) && TacticChoiceCompanyInArea(candidate)) offer(troops);
        break;
    case 9: {
        if (ally) break;
        if (TacticChoiceHoldsCamp(candidate) && TacticChoiceCompanyInArea(candidate)) {
            offer(troops);
            break;
        }
        const int area = TacticChoiceArea(candidate);
        if (area < 0 || area != TacticChoiceArea(c.user)) break;
        const CBattle& battle = GetBattleRecord();
        const int own = battle_field::GetAreaStrength(battle, c.user->side, area);
        const int theirs = battle_field::GetAreaStrength(battle, candidate->side, area);
        // Offers an enemy whose removal would tip the area: with 5000 against 7000, taking out
        // 3000 leaves 4000 and qualifies, while taking out 1500 leaves 5500 and doesn't.
        if (own < theirs && theirs - troops < own) offer(troops);
        break;
    }
    case 10: {
        if (!ally || IsBattleStageKind27()) break;
        const int camp = GetSideMainCamp(c.user->side);
        bool held = false;
        bool assaulted = false;
        // Looks for the user's main camp with nobody holding it while some unit's current order is
        // to assault it. Neither test looks at the unit's side.
        TacticChoiceEachUnit([&](const CWarUnit* w) {
            held = held || (TacticChoiceHoldsCamp(w) && GetCurrentOrderCamp(w) == camp);
            assaulted = assaulted || (GetOrderKind(w, 0) == kAiAssaultPlace && GetCurrentOrderCamp(w) == camp);
        });
        // Writes the choice by hand because OfferTacticTarget would name a unit and clear the
        // camp. It keeps the same rule that only a strictly higher score replaces the choice, and
        // it must clear the other target fields itself.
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
        if (!ally && TacticChoiceDistance(candidate, c.user) < kTacticChoiceNear) offer(troops);
        break;
    case 13:
        // The radius is the candidate's own reach, and at least two enemies must be within it. The
        // score is the number of enemies, not troops.
        if (const int n = TacticChoiceEnemiesWithin(candidate, GetWarUnitReach(candidate)); ally && n > 1) offer(n);
        break;
    case 14:
        if (const int n = TacticChoiceEnemiesWithin(candidate, kTacticChoiceNear); ally && n > 1) offer(n);
        break;
    default: break;
    }
}

// The candidates of the tactic for the user, in table order; their count.
int TacticChoiceCandidates(TacticChoiceTable& out, const CWarUnit* user, int tactic, const CTactics& t) {
    // Candidates are packed from the front and the rest stays null, since the reader stops at the
    // first null.
    out.fill(nullptr);
    int n = 0;
    const int kind = GetTacticTargetKind(tactic);
    const int area = ctf::GetByte(t, ctf::kAreaMode);
    const float radius = static_cast<float>(std::min(ctf::GetWord(t, ctf::kRadiusLow), 50000));
    const float reach = GetTacticReach(tactic);
    TacticChoiceEachUnit([&](CWarUnit* c) {
        bool ok = false;
        switch (kind) {
        case kTacticTargetSelf:
            // For a self-targeted tactic the target test is made on the user alone. Area mode 1
            // then takes every unit within the radius, the user included, mode 0 takes just the
            // user, and other modes take the whole table.
            ok = IsTacticTargetByUnit(tactic, user, user, TacticChoiceIndex(user)) &&
                 (area == 1 ? TacticChoiceDistance(c, user) <= radius : area == 0 ? c == user : true);
            break;
        case kTacticTargetUnit: ok = IsTacticTargetByUnit(tactic, user, c, TacticChoiceIndex(c)) && TacticChoiceDistance(c, user) <= reach; break;
        case kTacticTargetCell: {
            // The cell tried is the one under the unit, so only cells where a unit stands are
            // considered.
            const SWarVec4 p = TacticChoicePosition(c);
            const SWarCellXZ cell = WorldToCell(p.x, p.z);
            ok = IsTacticTargetByCell(tactic, user, c, cell.x, cell.z) && TacticChoiceDistance(c, user) <= reach;
            break;
        }
        case kTacticTargetAround: ok = IsTacticTargetAroundUser(tactic, user, c) && AreUnitsTouching(user, c); break;
        // A camp tactic has one candidate, the user itself, once its side's main camp passes the
        // test.
        case kTacticTargetCamp: ok = IsTacticTargetByCamp(tactic, user, user, GetSideMainCamp(user->side)) && c == user; break;
        default: break;
        }
        if (ok && n < kWarUnitCount) out[static_cast<std::size_t>(n++)] = c;
    });
    return n;
}

// ---- the attempt ----
bool TacticChoicePlayerControlled(const CWarUnit* u) {
    const CButai* b = u != nullptr ? u->GetButai() : nullptr;
    return b != nullptr && b->id < kTacticChoicePlayerUnits && (IsPlayerBushouInButai(b) || GetButaiControlMode(b) == 2);
}

// The AI acts only for officers in control mode 0 with an id below 1000, and not while the unit is
// provoked, routed, on a rout timer or has its formation flag set.
bool CanAiTryTactic(const CWarUnit* u) {
    if (u == nullptr || u->record == nullptr || HasProvokeStatus(u) || HasRoutStatus(u)) return false;
    if (cbf::GetFormationFlag(*u->record) != 0 || cbf::GetRoutTimer(*u->record) != 0) return false;
    const CButai* b = u->GetButai();
    return b != nullptr && b->id < kTacticChoicePlayerUnits && GetButaiControlMode(b) == 0 && !TacticChoicePlayerControlled(u);
}

// Holds the choice by value, because the one it is copied from is a local of the search loop. The
// unit pointer is borrowed from the unit table.
struct STacticChoicePick {
    int rank = -1;
    int score = INT_MIN;
    int tactic = -1;
    CWarUnit* unit = nullptr;
    STacticChoice choice{};
};

bool TrySideTactic(int side) {
    STacticChoicePick best;
    bool picked = false;
    TacticChoiceEachUnit([&](CWarUnit* u) {
        if (u->side != side || !CanAiTryTactic(u)) return;
        TacticList list{};
        if (!ListUnitTactics(list, u)) return;
        for (const STacticListEntry& e : list) {
            // A negative tactic number ends the list.
            if (e.tactic < 0) break;
            STacticChoice choice;
            if (!EvaluateTacticChoice(choice, u, e.tactic)) continue;
            // The record can be dereferenced unchecked here because EvaluateTacticChoice has just
            // returned true, which it does only for a usable tactic.
            const int p = ctf::GetSigned(*GetUsableTacticRecord(e.tactic), ctf::kAiPriority);
            // Recent use lowers the rank but not below 0: priority 5 with 4500 recent gives 5 - 2
            // = 3, and priority 1 gives 0. A negative priority stays at -1, apart from tactics
            // that are merely worn down.
            const int rank = p < 0 ? -1 : std::max(0, p - cbf::GetRecentTactics(*u->record) / kTacticChoiceRecentStep);
            // Rank comes first and score only breaks ties between equal ranks. On a full tie the
            // earlier unit or list entry stays.
            if (!picked || rank > best.rank || (rank == best.rank && choice.score > best.score)) {
                best = STacticChoicePick{rank, choice.score, e.tactic, u, choice};
                picked = true;
            }
        }
    });
    // A negative rank can win the search only when nothing better was found, and it is then turned
    // down here.
    if (!picked || best.rank < 0) return false;
    const int m = GetTacticMoralePercent(best.tactic);
    // A rank of 0 needs at least 75 points even for a cheaper tactic: with 60 points and a value
    // of 30, rank 1 goes ahead and rank 0 doesn't.
    const int threshold = best.rank == 0 ? std::max(kTacticChoiceRankThreshold, m) : m;
    // Points are checked only for the winner. If it falls short, the side does nothing in this
    // call; the runner-up isn't tried.
    if (GetTacticPoints(best.unit) < threshold) return false;
    const STacticChoice& c = best.choice;
    // The target forms are tried in the order unit, camp, cell, heading, so a choice meant for a
    // later form must have the earlier ones cleared. Cell 0 means no cell.
    if (c.targetUnit >= 0 && c.targetUnit < kWarUnitCount) (void)UseTactic(best.unit, best.tactic, c.targetUnit, 0.0f);
    else if (c.targetCamp >= 0 && c.targetCamp < kBattleCampSlots) (void)UseTactic(best.unit, best.tactic, c.targetCamp, 0.0f);
    else if (c.targetCell != 0) (void)UseTactic(best.unit, best.tactic, c.targetCell, 0.0f);
    else if (c.heading >= 0.0f) (void)UseTactic(best.unit, best.tactic, -1, c.heading);
    // Reports that an attempt was made; the result of UseTactic is dropped.
    return true;
}

}  // namespace

void ResetTacticChoice(STacticChoice& choice) {
    choice = STacticChoice{};
    // The lowest possible score lets even a negative offer be taken as the first one.
    choice.score = INT_MIN;
}

void OfferTacticTarget(STacticChoice& choice, int score, int unitIndex) {
    // Equal scores don't replace the choice, so the first candidate in table order wins a tie.
    if (score <= choice.score) return;
    choice.chosen = true;
    choice.score = score;
    choice.targetUnit = unitIndex;
    // Clears the other target forms, so that a choice names only one target at a time.
    choice.targetCell = 0;
    choice.targetCamp = -1;
    choice.heading = -1.0f;
}

CWarUnit* FindTacticOpponent(const CWarUnit* user, const CWarUnit* candidate) {
    if (TacticChoiceTroops(user) <= 0 || TacticChoiceTroops(candidate) <= 0) return nullptr;
    // An enemy candidate is its own opponent. For an ally it is the target unit of its current
    // order, and only when that order is of kind 7, 8 or 10.
    if (candidate->side != user->side) return const_cast<CWarUnit*>(candidate);
    const int state = GetOrderKind(candidate, 0);
    if (state != 7 && state != 8 && state != 10) return nullptr;
    return GetCurrentOrderTargetUnit(candidate);
}

bool EvaluateTacticChoice(STacticChoice& choice, const CWarUnit* unit, int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (unit == nullptr || unit->record == nullptr || t == nullptr) return false;
    // The reset comes after the argument checks: a missing unit, record or tactic leaves the
    // caller's choice untouched, while later failures leave it reset or partly filled. Callers
    // should read it only after a true result.
    ResetTacticChoice(choice);
    if (!CanUseTactic(unit, tactic, false)) return false;
    TacticChoiceTable candidates{};
    if (TacticChoiceCandidates(candidates, unit, tactic, *t) == 0) return false;
    const int aiKind = t->valueE < kTacticChoiceAiKinds ? t->valueE : -1;
    // A user slot with the same AI kind switches off only the kind scorer; the flag scorers still
    // run.
    const bool sameKind = aiKind >= 0 && TacticChoiceUserStatus(unit, [&](const CTactics& s) { return s.valueE == aiKind; });
    STacticChoiceContext c{choice, unit, tactic, *t};
    for (const CWarUnit* candidate : candidates) {
        if (candidate == nullptr) break;
        const CWarUnit* opponent = FindTacticOpponent(unit, candidate);
        // Each scorer that applies offers into the same choice, so the result is the highest
        // single offer over all candidates, not a sum.
        if (ctf::GetAiFlag(*t, 0)) ScoreByOpponentMorale(c, candidate, opponent);
        if (ctf::GetAiFlag(*t, 1)) ScoreWeakAllyInCombat(c, candidate);
        if (ctf::GetAiFlag(*t, 2)) ScoreByComparison(c, candidate, opponent);
        if (ctf::GetAiFlag(*t, 3)) ScoreByTroopAffinity(c, candidate, opponent);
        if (!sameKind && aiKind >= 1 && aiKind <= 14) ScoreByKind(c, aiKind, candidate);
    }
    if (!choice.chosen) return false;
    const int kind = GetTacticTargetKind(tactic);
    if (kind == kTacticTargetSelf) {
        // The candidates decided whether the tactic is worth using and its score; the target
        // itself is always the user.
        choice.targetUnit = TacticChoiceIndex(unit);
    } else if (kind == kTacticTargetCell) {
        // The offers name a unit, so its position must be turned into a cell before the unit index
        // is cleared.
        const CWarUnit* target = FindWarUnitByIndex(choice.targetUnit);
        if (choice.targetUnit < 0 || choice.targetUnit >= kWarUnitCount || target == nullptr) {
            ResetTacticChoice(choice);
            return false;
        }
        const SWarVec4 p = TacticChoicePosition(target);
        choice.targetCell = WorldToCellIndex(p.x, p.z);
        // Without this, TrySideTactic would take the unit index first and never reach the cell.
        choice.targetUnit = -1;
    }
    return choice.chosen;
}

bool TryPlannerTactic() {
    // Both calls are made before the results are joined. Writing them as one || expression would
    // skip side 1 whenever side 0 made an attempt.
    const bool first = TrySideTactic(0);
    const bool second = TrySideTactic(1);
    return first || second;
}
