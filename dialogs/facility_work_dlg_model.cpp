/*
 * Works out what the city work dialog shows and returns. PrepareCityWorkModel turns the command's
 * record into a model of plans, houses, workers, helper rows and gains, and has to run first,
 * because the other functions that take the model read what it fills. The Select and Choose
 * functions then change one choice and recompute the gains through ComputeWorkGains, while the
 * hint, row and column functions only read. WriteCityWorkResult copies the choices back into the
 * record. Each work takes one of three branches: facility, barracks or patrol.
 */
#include "dialogs/facility_work_dlg_model.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_skills.h"
#include "rules/city_work_services.h"
#include "rules/command_state.h"
#include "rules/naisei_gain.h"
#include "rules/naisei_help.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "turn/officer_action.h"

namespace {

// Passed as the actor of the facility gains in place of m.actor. It is also the exclusive upper
// bound for the officer ids that PrepareCityWorkModel, SetWorkHelper and PreviewWorkHelper accept.
constexpr int kWdPlayerStandIn = 1300;
// Added to a plan's value both in the cost written back and in the money tests, so a plan of value
// 300 costs 400 and needs 400 in hand. Row state, row hint and summary must use the same margin,
// or they would disagree.
constexpr int kWdCostMargin = 100;
constexpr int kWdMoneyCap = 500000;
constexpr int kWdSkillCount = 30;
constexpr int kWdRankClasses = 9;
constexpr int kWdComboCount = 30;
constexpr int kWdBondCount = 100;
constexpr int kWdClosenessIds = 1000;
constexpr int kWdAbilityIndex = 3;
constexpr int kWdModeAll = 0;
constexpr int kWdModeBare = 2;
constexpr int kWdPatrolPlainPlan = 15;
constexpr int kWdPatrolHouse = 30;
constexpr int kWdKind9 = 9;
constexpr int kWdLastDay = 65535;
constexpr int kWdMsgRank = 11883;
constexpr int kWdMsgMoney = 11884;
constexpr int kWdMsgUnfit = 11885;
constexpr int kWdMsgSkill = 11886;
constexpr int kWdMsgNoSecondHouse = 11888;
constexpr int kWdMsgNoSecondPlan = 11889;

// Relies on the numeric order of the work kinds: a kind at or below kWorkScholar takes the
// facility branch before the barracks is even tested. The patrol is mostly the final else, so a
// new work would fall into its branch.
bool IsFacilityWork(const SCityWorkDlgModel& m) { return ToInt(m.traits->workKind) <= kWorkScholar; }
bool IsBarracks(const SCityWorkDlgModel& m) { return m.traits->work == ECityWork::kBarracks; }
bool IsPatrol(const SCityWorkDlgModel& m) { return m.traits->work == ECityWork::kPatrol; }

// An empty place (-1) or an id past the table gives null, so callers can pass a place's content
// without checking it first.
const CBehaviorPlan* PlanRecord(int plan) {
    if (plan < 0 || plan >= CBehaviorPlan::kCount) return nullptr;
    return &GetGameData().behaviorPlans[static_cast<std::size_t>(plan)];
}

const CHouse* HouseRecord(int house) {
    if (house < 0 || house >= CHouse::kCount) return nullptr;
    return &GetGameData().houses[static_cast<std::size_t>(house)];
}

// Returns -1 both for an index out of range and for an empty place; callers treat the two alike.
int PlaceAt(const std::array<int, kWorkDlgPlaces>& places, int index) {
    return index >= 0 && index < kWorkDlgPlaces ? places[static_cast<std::size_t>(index)] : -1;
}

// Reads m.workers through a pointer, along with the city and the work kind, so those must be in
// the model before the first call. The flag room limits the result to what the city can still
// take; mode picks the full or the bare scope.
int NaiseiGain(const SCityWorkDlgModel& m, int helper, int plan, int house, int mode, bool room) {
    SNaiseiCandidate c;
    c.actor = kWdPlayerStandIn;
    c.officers = &m.workers;
    c.assistant = helper;
    c.combination = -1;
    c.workKind = ToInt(m.traits->workKind);
    c.ability = kWdAbilityIndex;
    c.plan = plan;
    c.planChosen = true;
    c.city = m.city;
    c.capped = room;
    c.house = house;
    c.scope = mode;
    return ComputeNaiseiCandidateGain(c);
}

// planBonus goes into planChosen. Preparation and the helper rows pass false, ComputeWorkGains and
// the helper column pass true, so barracks figures from the two groups need not match.
SHeishaCandidate HeishaCandidate(const SCityWorkDlgModel& m, int helper, int plan, bool planBonus, int house, bool room) {
    SHeishaCandidate c;
    c.actor = m.actor;
    c.assistant = helper;
    c.troopKind = m.troopKind;
    c.plan = plan;
    c.planChosen = planBonus;
    c.house = house;
    c.combination = -1;
    c.city = m.city;
    c.capped = room;
    return c;
}

// Any plan but the plain one gets the patrol house, and that includes -1. Callers that want a base
// without a plan therefore pass -1 as the house themselves instead of asking here.
int PatrolHouse(int plan) { return plan == kWdPatrolPlainPlan ? -1 : kWdPatrolHouse; }

bool ActorIsRuler(const SCityWorkDlgModel& m) { return IsBushouRuler(FindBushou(m.actor)); }

// What a helper candidate adds, for the ordering key (room-limited, clipped at 0).
int CandidateGainForKey(const SCityWorkDlgModel& m, int candidate) {
    if (IsFacilityWork(m)) {
        // gains.base was taken in the bare scope, so this difference also holds whatever the full
        // scope adds, not the helper's share alone. CandidateRowDifference subtracts the full gain
        // without a helper instead.
        return std::max(0, NaiseiGain(m, candidate, m.plans[0], m.houses[0], kWdModeAll, true) - m.gains.base);
    }
    if (IsBarracks(m)) {
        return std::max(0, ComputeHeishaGain(HeishaCandidate(m, candidate, -1, false, -1, true)) - m.gains.base);
    }
    return std::max(0, ComputeJunsatsuGain(m.actor, m.plans[0], candidate, m.city, -1, false) - m.gains.baseUncapped);
}

// The help row's difference (clipped at 0 only where the work's rows clip it).
int CandidateRowDifference(const SCityWorkDlgModel& m, int candidate) {
    int d = 0;
    if (IsFacilityWork(m)) {
        d = NaiseiGain(m, candidate, m.plans[0], m.houses[0], kWdModeAll, true) -
            NaiseiGain(m, -1, m.plans[0], m.houses[0], kWdModeAll, true);
    } else if (IsBarracks(m)) {
        d = ComputeHeishaGain(HeishaCandidate(m, candidate, -1, false, -1, true)) - m.gains.base;
    } else {
        d = ComputeJunsatsuGain(m.actor, m.plans[0], candidate, m.city, -1, false) -
            ComputeJunsatsuGain(m.actor, m.plans[0], -1, m.city, -1, false);
    }
    return m.traits->helperRowClipped ? std::max(0, d) : d;
}

// The clamp bounds the closeness part of the ordering key: with the 100 added by the caller it
// runs from 0 to 200. A missing actor or an id out of range counts as neutral.
int Closeness(const CBushou* actor, int candidate) {
    if (actor == nullptr || candidate < 0 || candidate >= kWdClosenessIds) return 0;
    return std::clamp(actor->GetIntimacy(candidate), -100, 100);
}

// Fills candidates and rows in step, so index i means the same officer in both. It reads
// gains.base, plans, houses and workers, so it must run after PrepareCityWorkModel has set them.
void FillHelperRows(SCityWorkDlgModel& m) {
    m.rows.clear();
    m.candidates.clear();
    const CBushou* actor = FindBushou(m.actor);
    if (!m.actorIsPlayer) {
        // The computer's officer asks the player's officer: he is the one candidate.
        CBushou* player = GetPlayerBushou();
        if (player == nullptr) return;
        m.candidates.push_back(player);
        const int id = ReadOwnBushouId(player);
        const int g = NaiseiGain(m, id, m.plans[0], m.houses[0], kWdModeAll, true);
        m.rows.push_back({id, -1, 1, g - m.gains.base, m.actor});
        return;
    }
    ListNaiseiHelperCandidates(m.candidates, m.workers, m.city);
    if (m.candidates.size() > 1) {
        std::vector<int> keys;
        keys.reserve(m.candidates.size());
        for (const CBushou* c : m.candidates) {
            const int id = ReadOwnBushouId(c);
            const int accept = GetNaiseiHelpChance(m.actor, id, m.city, nullptr);
            // The key puts gain first, then the chance, then closeness. A gain of 12 with chance
            // 70 and closeness 20 gives p = 1270 and a key of 1270 * 200 + 120 = 254120. A chance
            // of 0 discards the gain, leaving only the closeness part.
            const int p = accept != 0 ? CandidateGainForKey(m, id) * 100 + accept : 0;
            keys.push_back(p * 200 + Closeness(actor, id) + 100);
        }
        // Sorting comes before the rows are built, so the rows take the sorted order. keys[i]
        // belongs to candidates[i] as they stood before this call.
        SortBushouListByValue(m.candidates, keys, true);
    }
    for (const CBushou* c : m.candidates) {
        const int id = ReadOwnBushouId(c);
        // Starts at -1 so that mark 0 appears only when the call really reports 0.
        int available = -1;
        (void)GetNaiseiHelpChance(m.actor, id, m.city, &available);
        // The first match wins: unavailable (0), then a bond with the actor (3), then the active
        // timer (2). A bonded officer who is unavailable therefore shows 0, and one with none of
        // these keeps -1.
        int mark = -1;
        if (available == 0) mark = 0;
        else if (const int bond = GetBushouKizunaId(actor, c); bond >= 0 && bond < kWdBondCount) mark = 3;
        else if (IsPlayerTimerActiveA(c)) mark = 2;
        m.rows.push_back({id, mark, 1, CandidateRowDifference(m, id), m.actor});
    }
}

// What the officer has gathered toward his letter, -1 none.
int LetterProgress(const CBushou* actor) { return actor != nullptr ? GetBushouMissionGathered(*actor) : -1; }

// Sets goalLeft, room and daysLeft from the actor's letter. Without a letter the goal and the
// deadline are -1, and goalLeft and daysLeft both end at 0.
void FillLetterValues(SCityWorkDlgModel& m) {
    const CBushou* actor = FindBushou(m.actor);
    const CNinmujou* letter = m.letter >= 0 ? &GetGameData().ninmujous[static_cast<std::size_t>(m.letter)] : nullptr;
    const int goal = letter != nullptr ? std::clamp<int>(letter->goalWord[0], -1, 32767) : -1;
    const int done = LetterProgress(actor);
    // With nothing recorded as gathered the whole goal remains. A goal of 500 with 120 gathered
    // leaves 380; with 600 gathered the -100 becomes 0 on the next line.
    int left = done < 0 ? goal : goal - done;
    if (left < 0 || left > goal) left = 0;
    m.goalLeft = left;
    // The patrol raises public support: its room is that of kind 3, as its due handler reads it.
    int room = GetNaiseiWorkGain(goal, ToInt(m.traits->workKind), m.city, m.actor, IsBarracks(m) ? m.troopKind : -1);
    // What was already gathered uses up room too: 300 with 120 gathered leaves 180, and with 350
    // gathered 0. A negative room is passed on unchanged.
    if (room >= 0 && done >= 0) {
        const int reduced = room - done;
        room = reduced < 0 || reduced > room ? 0 : reduced;
    }
    m.room = room;
    const int deadline = letter != nullptr ? std::clamp(letter->GetLetterValue(), -1, kWdLastDay) : -1;
    const int today = std::clamp<int>(GetGameData().GetDayCount(), 0, kWdLastDay);
    m.daysLeft = std::max(deadline - today, 0);
}

// The first place whose affordability the summary's hints read: the second plan of a facility
// work, the first of the others. An empty place is not affordable.
int AffordPlace(const SCityWorkDlgModel& m) { return IsFacilityWork(m) ? m.plans[1] : m.plans[0]; }

}  // namespace

int WorkDlgPlayerMoney() { return std::clamp(GetGameData().player.GetMoney(), 0, kWdMoneyCap); }

// An empty plan costs 0, so a cost built from it is the margin alone.
int WorkDlgPlanCost(int plan) {
    const CBehaviorPlan* p = PlanRecord(plan);
    return p != nullptr ? p->planValue : 0;
}

int ChosenWorkPlan(const SCityWorkDlgModel& m) { return PlaceAt(m.plans, m.planChoice); }
int ChosenWorkHouse(const SCityWorkDlgModel& m) { return PlaceAt(m.houses, m.houseChoice); }

// The order matters: the letter gives the city, the lists and workers feed the base gains, and the
// helper rows subtract that base. The model keeps pointers to traits and params, so both must
// outlive it. Besides the model, this may replace params.actor and clears a pending combination
// that it takes over.
void PrepareCityWorkModel(SCityWorkDlgModel& m, const SCityWorkDlgTraits& traits, SCityWorkParams& params) {
    m = SCityWorkDlgModel{};
    m.traits = &traits;
    m.params = &params;
    if (params.actor < 0 || params.actor >= kWdPlayerStandIn || FindBushou(params.actor) == nullptr)
        params.actor = GetPlayerBushouId();
    m.actor = params.actor;
    // The sign is tested before the cast, since a negative id would turn into a huge unsigned one.
    m.actorIsPlayer = m.actor >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(m.actor));
    const CBushou* actor = FindBushou(m.actor);
    const int letter = actor != nullptr ? actor->GetNinmujouId() : -1;
    m.letter = letter >= 0 && letter < CNinmujou::kCount ? letter : -1;
    const CNinmujou* record = m.letter >= 0 ? &GetGameData().ninmujous[static_cast<std::size_t>(m.letter)] : nullptr;
    m.city = record != nullptr ? std::clamp(record->GetTargetWord(traits.cityWord), -1, 32767) : -1;
    m.troopKind = IsBarracks(m) ? params.troopKind : 0;

    std::vector<int> list;
    ListNaiseiBehaviorPlans(list, m.actor, ToInt(traits.workKind), true);
    // An id past the table leaves its own place empty instead of moving the next one up, so a row
    // index keeps matching the list. Entries beyond the last place are dropped.
    for (std::size_t i = 0; i < list.size() && i < m.plans.size(); ++i)
        m.plans[i] = list[i] < CBehaviorPlan::kCount ? list[i] : -1;
    m.cost = WorkDlgPlanCost(m.plans[0]) + kWdCostMargin;
    if (!IsPatrol(m)) {
        // The barracks looks up its houses under kind 3 and narrows them by troop kind; the other
        // works use their own kind and pass -1 there.
        const int facilityKind = IsBarracks(m) ? 3 : ToInt(traits.workKind);
        ListNaiseiHouses(list, m.actor, m.city, facilityKind, true, IsBarracks(m) ? m.troopKind : -1);
        for (std::size_t i = 0; i < list.size() && i < m.houses.size(); ++i)
            m.houses[i] = list[i] < CHouse::kCount ? list[i] : -1;
    }

    for (int slot = 0; record != nullptr && slot < traits.workerSlots; ++slot) {
        const int id = record->GetBushouId(slot);
        CBushou* officer = FindBushou(id);
        // A facility work stops at the first empty slot, the others skip it. With slots 12, empty,
        // 40 a facility work gets officer 12 alone, while the barracks or the patrol gets 12 and
        // 40.
        if (officer == nullptr) {
            if (IsFacilityWork(m)) break;
            continue;
        }
        m.workers.push_back(officer);
    }

    if (IsFacilityWork(m)) {
        m.gains.base = NaiseiGain(m, -1, m.plans[0], m.houses[0], kWdModeBare, true);
        m.gains.baseUncapped = NaiseiGain(m, -1, m.plans[0], m.houses[0], kWdModeBare, false);
    } else if (IsBarracks(m)) {
        m.gains.base = ComputeHeishaGain(HeishaCandidate(m, -1, -1, false, -1, true));
        m.gains.baseUncapped = ComputeHeishaGain(HeishaCandidate(m, -1, -1, false, -1, false));
    } else {
        m.gains.base = ComputeJunsatsuGain(m.actor, -1, -1, m.city, -1, true);
        m.gains.baseUncapped = ComputeJunsatsuGain(m.actor, -1, -1, m.city, -1, false);
    }
    m.preparedBase = IsPatrol(m) ? m.gains.baseUncapped : m.gains.base;

    FillHelperRows(m);
    // The gains below read m.helper, so it is cleared before they are computed.
    SetWorkHelper(m, -1);

    m.steps.mayCancel = true;
    SOfficerActionRequest& request = GetOfficerActionRequest();
    // A pending combination is taken over once: it is cleared in the request so that a later
    // dialog does not pick it up again, and this work can then no longer be cancelled.
    if (m.actorIsPlayer && request.pendingCombination >= 0 && request.pendingCombination < kWdComboCount) {
        m.combination = request.pendingCombination;
        m.steps.mayCancel = false;
        request.pendingCombination = -1;
    }

    // Only gain and gainUncapped are set here. The reward keeps its default until a selection or a
    // helper choice replaces the whole struct through ComputeWorkGains.
    if (IsFacilityWork(m)) {
        m.gains.gain = NaiseiGain(m, m.helper, ChosenWorkPlan(m), m.houses[0], kWdModeAll, true);
        m.gains.gainUncapped = NaiseiGain(m, m.helper, ChosenWorkPlan(m), m.houses[0], kWdModeAll, false);
    } else if (IsBarracks(m)) {
        m.gains.gain = ComputeHeishaGain(HeishaCandidate(m, -1, m.plans[0], false, m.houses[0], true));
        m.gains.gainUncapped = ComputeHeishaGain(HeishaCandidate(m, -1, m.plans[0], false, m.houses[0], false));
    } else {
        m.gains.gain = ComputeJunsatsuGain(m.actor, m.plans[0], m.helper, m.city, PatrolHouse(m.plans[0]), true);
        m.gains.gainUncapped = ComputeJunsatsuGain(m.actor, m.plans[0], m.helper, m.city, PatrolHouse(m.plans[0]), false);
    }
    FillLetterValues(m);
    // The barracks starts its days without a house; SelectWorkHouse works them out again with the
    // chosen one.
    m.days = CityWorkDays(traits, HasCityFacilityKindById(m.city, kWdKind9), IsBarracks(m) ? -1 : ChosenWorkHouse(m));

    const int place = AffordPlace(m);
    m.affordable = m.actorIsPlayer && place >= 0 && WorkDlgPlayerMoney() >= WorkDlgPlanCost(place) + kWdCostMargin;
    // Stays false for a computer's officer, even though FillHelperRows may have listed the
    // player's officer as the one candidate.
    m.helpersExist = m.actorIsPlayer ? !m.candidates.empty() : false;
    StartWorkSteps(traits, m.steps, m.actorIsPlayer);
    m.hoveredHelper = -1;
}

// Leaves the model untouched, so a preview can call it with a helper who has not been chosen.
SWorkGains ComputeWorkGains(const SCityWorkDlgModel& m, int helper, int plan, int house) {
    SWorkGains g;
    if (IsFacilityWork(m)) {
        g.gain = NaiseiGain(m, helper, plan, house, kWdModeAll, true);
        g.gainUncapped = NaiseiGain(m, helper, plan, house, kWdModeAll, false);
        // The base keeps the first plan whichever plan is chosen, but follows the given house, so
        // choosing another house can move the base as well as the gain.
        g.base = NaiseiGain(m, -1, m.plans[0], house, kWdModeBare, true);
        g.baseUncapped = NaiseiGain(m, -1, m.plans[0], house, kWdModeBare, false);
        if (ActorIsRuler(m)) {
            // A ruler gets -1 in place of a letter reward, here and in the barracks branch.
            g.reward = -1;
        } else {
            SNaiseiCandidate c;
            c.actor = kWdPlayerStandIn;
            c.officers = &m.workers;
            c.assistant = helper;
            c.workKind = ToInt(m.traits->workKind);
            c.ability = kWdAbilityIndex;
            c.plan = plan;
            c.planChosen = true;
            c.city = m.city;
            c.capped = true;
            c.house = house;
            g.reward = GetNaiseiNinmujouReward(c);
        }
    } else if (IsBarracks(m)) {
        g.gain = ComputeHeishaGain(HeishaCandidate(m, helper, plan, true, house, true));
        g.gainUncapped = ComputeHeishaGain(HeishaCandidate(m, helper, plan, true, house, false));
        g.base = ComputeHeishaGain(HeishaCandidate(m, -1, -1, true, -1, true));
        g.baseUncapped = ComputeHeishaGain(HeishaCandidate(m, -1, -1, true, -1, false));
        g.reward = ActorIsRuler(m) ? -1 : GetHeishaNinmujouReward(HeishaCandidate(m, helper, plan, true, house, true));
    } else {
        // Sums over all workers, whereas preparation counted the actor alone, so the patrol's
        // figures can change at the first selection.
        g.gain = SumJunsatsuGain(m.workers, plan, helper, m.city, PatrolHouse(plan), true);
        g.gainUncapped = SumJunsatsuGain(m.workers, plan, helper, m.city, PatrolHouse(plan), false);
        // The helper stays in the base: only the plan is left out.
        g.base = SumJunsatsuGain(m.workers, -1, helper, m.city, -1, true);
        g.baseUncapped = SumJunsatsuGain(m.workers, -1, helper, m.city, -1, false);
        g.reward = 0;
    }
    return g;
}

// An empty place is ignored and the earlier choice stands. planChoice must be set before the cost
// and the gains, because both read it through ChosenWorkPlan.
void SelectWorkPlan(SCityWorkDlgModel& m, int index) {
    if (PlaceAt(m.plans, index) < 0) return;
    m.planChoice = index;
    m.cost = WorkDlgPlanCost(ChosenWorkPlan(m)) + kWdCostMargin;
    m.gains = ComputeWorkGains(m, m.helper, ChosenWorkPlan(m), ChosenWorkHouse(m));
}

void SelectWorkHouse(SCityWorkDlgModel& m, int index) {
    if (PlaceAt(m.houses, index) < 0) return;
    m.houseChoice = index;
    // The house affects the duration as well as the gains, so both are refreshed; the cost depends
    // on the plan alone.
    m.days = CityWorkDays(*m.traits, HasCityFacilityKindById(m.city, kWdKind9), ChosenWorkHouse(m));
    m.gains = ComputeWorkGains(m, m.helper, ChosenWorkPlan(m), ChosenWorkHouse(m));
}

// Sets the helper with his chance and contribution but leaves the gains alone; ChooseWorkHelper is
// the call that refreshes them. An id out of range or without an officer clears all three values.
void SetWorkHelper(SCityWorkDlgModel& m, int officer) {
    if (officer >= 0 && officer < kWdPlayerStandIn && FindBushou(officer) != nullptr) {
        m.helper = officer;
        m.acceptRate = GetNaiseiHelpChance(m.actor, officer, m.city, nullptr);
        const int kind = IsBarracks(m) ? kWorkBarracks : ToInt(m.traits->workKind);
        // The ability index follows the work: 3 for a facility, 1 for the patrol, 0 for the
        // barracks.
        const int ability = IsFacilityWork(m) ? kWdAbilityIndex : IsPatrol(m) ? 1 : 0;
        m.contribution = GetHelperContribution(officer, kind, m.actor, ability);
        return;
    }
    m.helper = -1;
    m.acceptRate = 0;
    m.contribution = 0;
}

void ChooseWorkHelper(SCityWorkDlgModel& m, int officer) {
    if (officer == m.helper) return;
    SetWorkHelper(m, officer);
    m.gains = ComputeWorkGains(m, m.helper, ChosenWorkPlan(m), ChosenWorkHouse(m));
}

SWorkGains PreviewWorkHelper(const SCityWorkDlgModel& m, int officer) {
    // An id out of range, such as -1 when no row is hovered, falls back to the chosen helper, so
    // the preview then shows the current figures.
    const int who = officer >= 0 && officer < kWdPlayerStandIn ? officer : m.helper;
    return ComputeWorkGains(m, who, ChosenWorkPlan(m), ChosenWorkHouse(m));
}

// Applies the same three tests as WorkPlanRowHint; a condition changed in one must change in the
// other, or a row could be disabled without a reason.
bool IsWorkPlanRowEnabled(const SCityWorkDlgModel& m, int index) {
    const CBehaviorPlan* plan = PlanRecord(PlaceAt(m.plans, index));
    if (plan == nullptr) return false;
    if (WorkDlgPlayerMoney() < plan->planValue + kWdCostMargin) return false;
    // A planCode of 30 or more names no skill, so such a plan is open to every officer.
    if (plan->planCode < kWdSkillCount && !HasBushouSkillById(static_cast<std::uint32_t>(m.actor), plan->planCode))
        return false;
    if (IsPatrol(m) && IsBushouDuelExempt(m.actor) && plan->planByte[0] != 0) return false;
    return true;
}

bool IsWorkHouseRowEnabled(const SCityWorkDlgModel& m, int index) {
    const CHouse* house = HouseRecord(PlaceAt(m.houses, index));
    if (house == nullptr) return false;
    return WorkHouseRowHint(m, index) < 0;
}

// The order of the tests decides which message wins when several apply: unfit, then skill, then
// money. An empty place also gives -1, so -1 alone does not mean the row can be chosen.
int WorkPlanRowHint(const SCityWorkDlgModel& m, int index) {
    const CBehaviorPlan* plan = PlanRecord(PlaceAt(m.plans, index));
    if (plan == nullptr) return -1;
    if (IsPatrol(m) && IsBushouDuelExempt(m.actor) && plan->planByte[0] != 0) return kWdMsgUnfit;
    if (plan->planCode < kWdSkillCount && !HasBushouSkillById(static_cast<std::uint32_t>(m.actor), plan->planCode))
        return kWdMsgSkill;
    if (WorkDlgPlayerMoney() < plan->planValue + kWdCostMargin) return kWdMsgMoney;
    return -1;
}

int WorkHouseRowHint(const SCityWorkDlgModel& m, int index) {
    const CHouse* house = HouseRecord(PlaceAt(m.houses, index));
    if (house == nullptr) return -1;
    const int rank = GetBushouKaikyuu(FindBushou(m.actor));
    const int needed = house->attr[1];
    // A lower rank number is the higher standing here. A house asking for 3 refuses an officer of
    // rank 5 and admits one of rank 2. A rank or requirement outside 0 to 8 sets no limit.
    if (rank >= 0 && rank < kWdRankClasses && needed < kWdRankClasses && needed < rank) return kWdMsgRank;
    return -1;
}

int WorkSummaryLineHint(const SCityWorkDlgModel& m, bool house) {
    // Past this line the actor is the player's officer and was short of money for the plan in
    // AffordPlace when the model was prepared.
    if (!m.actorIsPlayer || m.affordable || AffordPlace(m) < 0 || IsPatrol(m)) return -1;
    if (house) return m.houses[1] < 0 ? kWdMsgNoSecondHouse : -1;
    return m.plans[1] < 0 ? kWdMsgNoSecondPlan : -1;
}

// Answers column 148 with the chance of acceptance and 149 with the helper's gain. For any other
// column, or without an officer, it returns false and leaves value untouched.
bool WorkHelperColumn(const SCityWorkDlgModel& m, int column, const CBushou* officer, int* value) {
    if (officer == nullptr) return false;
    const int id = ReadOwnBushouId(officer);
    if (column == 148) {
        *value = GetNaiseiHelpChance(m.actor, id, m.city, nullptr);
        return true;
    }
    if (column != 149) return false;
    // Both sides use the chosen plan and house, so the difference is the helper's share: 140 with
    // him and 110 without shows 30, and a loss shows 0.
    if (IsFacilityWork(m)) {
        *value = std::max(0, NaiseiGain(m, id, ChosenWorkPlan(m), ChosenWorkHouse(m), kWdModeAll, true) -
                                 NaiseiGain(m, -1, ChosenWorkPlan(m), ChosenWorkHouse(m), kWdModeAll, true));
    } else if (IsBarracks(m)) {
        *value = std::max(0, ComputeHeishaGain(HeishaCandidate(m, id, ChosenWorkPlan(m), true, ChosenWorkHouse(m), true)) -
                                 m.gains.base);
    } else {
        *value = std::max(0, SumJunsatsuGain(m.workers, ChosenWorkPlan(m), id, m.city, -1, false) - m.gains.baseUncapped);
    }
    return true;
}

// Only here do the choices reach the command's record, so a dialog that is cancelled must not call
// it. The patrol writes -1 as its house.
void WriteCityWorkResult(const SCityWorkDlgModel& m) {
    if (m.params == nullptr) return;
    SCityWorkParams& p = *m.params;
    p.helper = m.helper;
    p.plan = ChosenWorkPlan(m);
    p.house = IsPatrol(m) ? -1 : ChosenWorkHouse(m);
    p.duration = m.days;
    p.cost = m.cost;
    p.combo = m.combination;
}

// Takes the dialog's steps without a window. An empty house place keeps the prepared house, but an
// empty plan place returns false with no choices written; preparation may by then have replaced
// params.actor and taken the pending combination.
bool AnswerCityWorkDialog(ECityWork work, SCityWorkParams& params, int planPlace, int housePlace) {
    SCityWorkDlgModel m;
    PrepareCityWorkModel(m, CityWorkDlgTraits(work), params);
    SelectWorkHouse(m, housePlace);
    SelectWorkPlan(m, planPlace);
    if (PlaceAt(m.plans, planPlace) < 0) return false;
    WriteCityWorkResult(m);
    return true;
}
