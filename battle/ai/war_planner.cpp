// The planner object, its step and set-up, the member upkeep of the groups, and the building of
// the first groups of a battle.
#include "battle/ai/war_planner.h"

#include <algorithm>
#include <cstddef>

#include "battle/ai/war_group_plans.h"
#include "battle/ai/war_plan_reader.h"
#include "battle/ai/war_tactic_choice.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "rules/bushou_identity.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace bf = battle_field;

namespace {

constexpr int kPlannerUnitPass = 16;
// The periods below are counted in frames: StepWarPlanner takes the passed frames off a timer and
// reloads it with its period once it reaches 0 or less.
constexpr int kPlannerStrengthPeriod = 120;
constexpr int kPlannerGroupStepPeriod = 60;
constexpr int kPlannerTacticPeriod = 60;
// The wait after a tactic was used, twenty times the usual 60 between two tries.
constexpr int kPlannerTacticUsedPeriod = 1200;
constexpr int kPlannerPlanPeriod = 60;
constexpr int kPlannerPlayerUnitIds = 1000;
// The chance (percent) that a commander of temperament 3 leads the escort group himself.
constexpr int g_CommanderLeadChance3 = 0;

bool PlannerIndex(int v) { return v >= 0 && v < kWarUnitCount; }
bool PlannerSideGroup(int side, int group) { return side >= 0 && side < kPlanSides && group >= 0 && group < kPlanGroups; }
int PlannerClock() { return bf::GetBattleTime(GetBattleRecord()); }
// -1 stands for a missing unit or record; PlannerAppend drops it, so callers pass the result on
// unchecked.
int PlannerUnitIndex(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? battle_butai_field::GetIndex(*unit->record) : -1;
}

// The saved image of a group, changed through a copy.
bf::SSavedPlanGroup PlannerSaved(int side, int group) { return bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group)); }
// Writes the whole group image back. A copy read before another store to the same group would undo
// that store, so each change reads, edits and stores before the next one reads.
void PlannerStore(int side, int group, const bf::SSavedPlanGroup& g) {
    bf::SetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group), g);
}
void PlannerSetUnitGroup(int index, int group) {
    CWarUnit* unit = FindWarUnitByIndex(index);
    if (unit != nullptr && unit->record != nullptr) battle_butai_field::SetPlannerGroup(*unit->record, group);
}

// A full group or an index out of range leaves the group as it is. Neither duplicates nor the
// troop sum are looked after here; PlannerBuild sums the troops once all members are in.
void PlannerAppend(SPlanGroup& g, int unit) {
    if (g.count >= kPlanMembers || !PlannerIndex(unit)) return;
    g.units[static_cast<std::size_t>(g.count++)] = unit;
}

// The commander's temperament gives the chance that he leads group 1 himself.
int PlannerLeadChance(int officer) {
    const CBushou* b = FindBushou(officer);
    if (b == nullptr) return 0;
    static constexpr std::array<int, 4> kChance = {100, 80, 40, g_CommanderLeadChance3};
    // A code past the table gives 0, and a ruler's 50 is added to whatever the table gave: code 2
    // makes 40, or 90 for a ruler, and code 0 makes 150 for a ruler, which goes past the 100 the
    // roll is drawn from.
    int chance = b->profileCodeE < kChance.size() ? kChance[b->profileCodeE] : 0;
    if (IsBushouRuler(b)) chance += 50;
    return chance;
}

// A build list of one side: up to twenty units.
struct SPlannerList {
    std::array<CWarUnit*, kWarUnitCount> units{};
    int count = 0;
    void Add(CWarUnit* u) {
        if (count < kWarUnitCount) units[static_cast<std::size_t>(count++)] = u;
    }
    // Keeps the order of the rest. The index must lie within count; the last pointer stays behind
    // in the array, so readers go by count and not by a null entry.
    void RemoveAt(int i) {
        for (int k = i; k + 1 < count; ++k) units[static_cast<std::size_t>(k)] = units[static_cast<std::size_t>(k + 1)];
        --count;
    }
    void PushFront(CWarUnit* u) {
        if (count >= kWarUnitCount) return;
        // Shifts from the back, since going forward would copy the first unit over all the others.
        for (int k = count; k > 0; --k) units[static_cast<std::size_t>(k)] = units[static_cast<std::size_t>(k - 1)];
        units[0] = u;
        ++count;
    }
};

// The units that take part in a build, in table order (or list A then list B).
template <class F>
void PlannerForBuildUnits(CWarUnit* const* listA, CWarUnit* const* listB, bool fromTable, F&& f) {
    if (fromTable) {
        if (const WarUnitList* table = GetWarUnitTable()) {
            for (CWarUnit* u : *table) {
                if (u == nullptr) break;
                f(u);
            }
        }
        return;
    }
    for (CWarUnit* const* list : {listA, listB}) {
        for (int i = 0; list != nullptr && i < kWarUnitCount && list[i] != nullptr; ++i) f(list[i]);
    }
}

// Fills three groups of the side: group 1 gets a single unit, the commander or a picked one, and
// the rest are shared between groups 0 and 4, by force when forces are mixed and by lot otherwise.
// A small side keeps the rest together in group 0. The groups must be empty beforehand, as members
// are only appended.
void PlannerBuildSide(CWarPlanner& p, int s, CWarUnit* const* listA, CWarUnit* const* listB, bool fromTable) {
    const int clock = PlannerClock();
    auto& groups = p.groups[static_cast<std::size_t>(s)];
    // A commander who leads no unit on the field is passed over, as if the side had none.
    CWarUnit* commander = FindWarUnitByOfficer(s);
    if (commander != nullptr && (commander->record == nullptr || commander->side != s)) commander = nullptr;
    // The commander counts in the total although he stays out of the list until it is settled
    // whether he leads group 1; without a commander this starts at 0.
    int total = GetWarUnitTroopsCapped(commander);
    SPlannerList list;
    PlannerForBuildUnits(listA, listB, fromTable, [&](CWarUnit* u) {
        if (u == commander || u->record == nullptr || u->side != s) return;
        list.Add(u);
        total += GetWarUnitTroopsCapped(u);
    });
    bool leads = false;
    // With fewer than two other units the commander does not lead group 1, whatever his
    // temperament.
    if (commander != nullptr && list.count >= 2) {
        const int officer = GetBattleSideCommander(s);
        leads = SeededRandom(100, 1, clock, 1, officer, clock, 0) < PlannerLeadChance(officer);
        if (leads) PlannerAppend(groups[1], PlannerUnitIndex(commander));
    }
    if (!leads) {
        const CWarUnit* player = FindPlayerWarUnit();
        // The pick is the weakest unit that still has 9 percent of the side's troops, the player's
        // unit excepted. With a total of 20000 the floor is 1800, so among 1500, 2400 and 5000 the
        // unit of 2400 is taken. On equal troops the earlier one stays.
        const int floor = total * 9 / 100;
        int pick = -1;
        for (int i = 0; i < list.count; ++i) {
            const CWarUnit* u = list.units[static_cast<std::size_t>(i)];
            const int t = GetWarUnitTroopsCapped(u);
            if (u == player || t < floor) continue;
            if (pick < 0 || t < GetWarUnitTroopsCapped(list.units[static_cast<std::size_t>(pick)])) pick = i;
        }
        // No unit reached the floor, as when the commander holds 17000 of 20000 and the others
        // 1600 and 1400: the strongest is taken instead, here 1600. If the player's unit is the
        // only one listed, there is no pick and group 1 stays empty.
        if (pick < 0) {
            for (int i = 0; i < list.count; ++i) {
                const CWarUnit* u = list.units[static_cast<std::size_t>(i)];
                if (u == player) continue;
                if (pick < 0 || GetWarUnitTroopsCapped(u) > GetWarUnitTroopsCapped(list.units[static_cast<std::size_t>(pick)])) pick = i;
            }
        }
        if (pick >= 0) {
            PlannerAppend(groups[1], PlannerUnitIndex(list.units[static_cast<std::size_t>(pick)]));
            // The picked unit has to leave the list, or the sharing below would put it into a
            // second group too.
            list.RemoveAt(pick);
        }
        // Put in front only after the pick, so the commander himself cannot be picked for group 1;
        // from here on he is shared out like the others.
        if (commander != nullptr) list.PushFront(commander);
    }
    const int k = SeededRandom(4, 1, clock, 1, 5207, clock, 0);
    auto appendAll = [&](int group, auto&& keep) {
        for (int i = 0; i < list.count; ++i) {
            if (keep(i)) PlannerAppend(groups[static_cast<std::size_t>(group)], PlannerUnitIndex(list.units[static_cast<std::size_t>(i)]));
        }
    };
    // The size at which a side splits varies with the roll: with k = 2 a list of 4 stays whole in
    // group 0 and a list of 5 is split. Past this point the list is not empty, which the use of
    // units[0] below needs.
    if (list.count < k + 3) {
        appendAll(0, [](int) { return true; });
        return;
    }
    // Without a commander the force of the first listed unit stands for his.
    const CWarUnit* head = commander != nullptr ? commander : list.units[0];
    const int force = GetWarUnitCorpsForce(head);
    bool others = false;
    for (int i = 0; i < list.count; ++i) others = others || GetWarUnitCorpsForce(list.units[static_cast<std::size_t>(i)]) != force;
    // One unit of another force is enough for this split: all units of the head's force go to
    // group 0, the others to group 4, and no lot is drawn.
    if (others) {
        appendAll(4, [&](int i) { return GetWarUnitCorpsForce(list.units[static_cast<std::size_t>(i)]) != force; });
        appendAll(0, [&](int i) { return GetWarUnitCorpsForce(list.units[static_cast<std::size_t>(i)]) == force; });
        return;
    }
    std::array<bool, kWarUnitCount> marked{};
    const int r = SeededRandom(33, 1, clock, 1, 22369, clock, 0);
    // The share for group 4 starts at 50 percent and grows with r, rounded down: 10 listed units
    // with r = 20 give 10 * 70 / 100 = 7, which leaves 3 for group 0.
    const int m = list.count * (r + 50) / 100;
    int key = 0;
    for (int n = 0; n < m; ++n) {
        const int left = list.count - n;
        // A draw without putting back: j counts only units not yet marked, so each pass marks a
        // new one. With five units, the second already marked and j = 1, the first is counted off,
        // the second skipped and the third marked.
        int j = SeededRandom(left, 1, clock, 1, key, clock, 0);
        for (int i = 0; i < list.count; ++i) {
            if (marked[static_cast<std::size_t>(i)]) continue;
            if (j-- == 0) {
                marked[static_cast<std::size_t>(i)] = true;
                break;
            }
        }
        // The clock is the same for all draws of a build, so the key is what tells one draw from
        // the next.
        key += 22369;
    }
    for (int i = 0; i < list.count; ++i)
        PlannerAppend(groups[marked[static_cast<std::size_t>(i)] ? 4 : 0], PlannerUnitIndex(list.units[static_cast<std::size_t>(i)]));
}

// Groups below ROLE_FREE have their own number as role, all later ones share ROLE_FREE. Clear sets
// the role to -1, so each build has to assign the roles again.
void PlannerSetRoles(CWarPlanner& p) {
    for (auto& side : p.groups)
        for (int g = 0; g < kPlanGroups; ++g) side[static_cast<std::size_t>(g)].role = g < ROLE_FREE ? g : ROLE_FREE;
}

// Fills emptied groups either from the saved images (restore) or anew from the units. Only a new
// build writes the saved images and, with setNumbers, the group numbers in the unit records; a
// restore just reads. Both end with the troop sums and the ready mark.
void PlannerBuild(CWarPlanner& p, CWarUnit* const* listA, CWarUnit* const* listB, bool fromTable, bool restore, bool setNumbers) {
    PlannerSetRoles(p);
    if (restore) {
        for (int s = 0; s < kPlanSides; ++s) {
            for (int g = 0; g < kPlanGroups; ++g) {
                SPlanGroup& group = p.groups[static_cast<std::size_t>(s)][static_cast<std::size_t>(g)];
                const bf::SSavedPlanGroup saved = PlannerSaved(s, g);
                // A place that does not name a unit 0-19 reads as empty, and the members close up.
                for (std::size_t k = 0; k < kPlanMembers; ++k)
                    if (PlannerIndex(saved.units[k])) group.units[static_cast<std::size_t>(group.count++)] = saved.units[k];
                if (group.role == ROLE_FREE) group.link = saved.linkSaved;
            }
        }
    } else {
        // On this stage kind the sides are not divided: all their units go to group 0, as far as
        // it has places.
        if (IsBattleStageKind27()) {
            PlannerForBuildUnits(listA, listB, fromTable, [&](CWarUnit* u) {
                if (u->record != nullptr && (u->side == 0 || u->side == 1))
                    PlannerAppend(p.groups[static_cast<std::size_t>(u->side)][0], PlannerUnitIndex(u));
            });
        } else {
            for (int s = 0; s < kPlanSides; ++s) PlannerBuildSide(p, s, listA, listB, fromTable);
        }
        for (int s = 0; s < kPlanSides; ++s) {
            for (int g = 0; g < kPlanGroups; ++g) {
                const SPlanGroup& group = p.groups[static_cast<std::size_t>(s)][static_cast<std::size_t>(g)];
                bf::SSavedPlanGroup saved = PlannerSaved(s, g);
                // Only the first count places are written, the later ones keep what the image
                // held. A new build therefore relies on the saved groups having been cleared
                // before, as Reset does.
                for (int k = 0; k < group.count; ++k) {
                    const int unit = group.units[static_cast<std::size_t>(k)];
                    saved.units[static_cast<std::size_t>(k)] = PlannerIndex(unit) ? unit : -1;
                    if (setNumbers) PlannerSetUnitGroup(unit, g);
                }
                PlannerStore(s, g, saved);
            }
        }
    }
    for (int s = 0; s < kPlanSides; ++s)
        for (int g = 0; g < kPlanGroups; ++g) p.SumGroupTroops(s, g);
    p.groupsReady = 1;
}

// The group without place k (of the planner and the saved image alike): later places close up.
void PlannerCloseUp(SPlanGroup& g, bf::SSavedPlanGroup& saved) {
    for (int k = 0; k + 1 < kPlanMembers; ++k) {
        if (PlannerIndex(g.units[static_cast<std::size_t>(k)])) continue;
        for (int j = k + 1; j < kPlanMembers; ++j) {
            if (!PlannerIndex(g.units[static_cast<std::size_t>(j)])) continue;
            g.units[static_cast<std::size_t>(k)] = g.units[static_cast<std::size_t>(j)];
            saved.units[static_cast<std::size_t>(k)] = saved.units[static_cast<std::size_t>(j)];
            g.units[static_cast<std::size_t>(j)] = -1;
            saved.units[static_cast<std::size_t>(j)] = -1;
            break;
        }
    }
}

// Takes the first place holding -1, in the planner and the saved image alike; only a unit that
// finds a place gets the new group number. Side and group must be valid, as the group pointer is
// not tested.
void PlannerAddTo(CWarPlanner& p, int side, int group, int unit) {
    SPlanGroup& g = *p.Group(side, group);
    bf::SSavedPlanGroup saved = PlannerSaved(side, group);
    for (int k = 0; k < kPlanMembers; ++k) {
        if (g.units[static_cast<std::size_t>(k)] != -1) continue;
        g.units[static_cast<std::size_t>(k)] = unit;
        saved.units[static_cast<std::size_t>(k)] = unit;
        ++g.count;
        PlannerSetUnitGroup(unit, group);
        break;
    }
    PlannerStore(side, group, saved);
}

}  // namespace

void SPlanGroup::Clear() {
    units.fill(-1);
    role = -1;
    count = 0;
    troops = 0;
    link = -1;
}

bool SPlanGroup::Lists(int unit) const {
    for (int k = 0; k < count && k < kPlanMembers; ++k)
        if (units[static_cast<std::size_t>(k)] == unit) return true;
    return false;
}

// Null for a side or group out of range. MoveDefectedUnit leans on this, since a unit record can
// hold -1 as its group number.
SPlanGroup* CWarPlanner::Group(int side, int group) {
    return PlannerSideGroup(side, group) ? &groups[static_cast<std::size_t>(side)][static_cast<std::size_t>(group)] : nullptr;
}
const SPlanGroup* CWarPlanner::Group(int side, int group) const {
    return PlannerSideGroup(side, group) ? &groups[static_cast<std::size_t>(side)][static_cast<std::size_t>(group)] : nullptr;
}
int CWarPlanner::Member(int side, int group, int k) const {
    const SPlanGroup* g = Group(side, group);
    return g != nullptr && k >= 0 && k < g->count && k < kPlanMembers ? g->units[static_cast<std::size_t>(k)] : -1;
}

// Empties only the planner's own groups and pools; the saved images stay, so a restore can still
// read them. Reset clears both.
void CWarPlanner::ResetGroups() {
    for (auto& side : groups)
        for (SPlanGroup& g : side) g.Clear();
    for (auto& side : pools)
        for (SPlanGroup& g : side) g.Clear();
    for (auto& side : poolTarget) side.fill(-1);
}

void CWarPlanner::Reset() {
    ResetGroups();
    CBattle& battle = GetBattleRecord();
    for (int s = 0; s < kPlanSides; ++s)
        for (unsigned g = 0; g < static_cast<unsigned>(kPlanGroups); ++g) battle.ClearGroup(s, g);
}

void CWarPlanner::ResetTimers() {
    // At 0 every timer is due, so the next step with frames to pass runs all the timed passes at
    // once.
    unitPassTimer = strengthTimer = groupStepTimer = tacticTimer = planTimer = 0;
    lastGroupStepClock = 0;
    groupsReady = 0;
}

// Summed afresh from the capped troops. Units that are gone or without troops add nothing but stay
// listed; taking them out is the work of PruneGroup.
void CWarPlanner::SumGroupTroops(int side, int group) {
    SPlanGroup* g = Group(side, group);
    if (g == nullptr) return;
    g->troops = 0;
    for (int k = 0; k < g->count && k < kPlanMembers; ++k) {
        const CWarUnit* u = FindWarUnitByIndex(g->units[static_cast<std::size_t>(k)]);
        if (u != nullptr && !IsWarUnitWithoutTroops(u)) g->troops += GetWarUnitTroopsCapped(u);
    }
}

// Works in two passes: lost units are first marked -1, then the rest close up in their order. The
// writing place never runs ahead of the reading one, so no member is overwritten unread. The saved
// image and the unit records are not changed here.
void CWarPlanner::PruneGroup(int side, int group) {
    SPlanGroup* g = Group(side, group);
    if (g == nullptr) return;
    for (int k = 0; k < g->count && k < kPlanMembers; ++k) {
        int& unit = g->units[static_cast<std::size_t>(k)];
        const CWarUnit* u = FindWarUnitByIndex(unit);
        if (u == nullptr || IsWarUnitWithoutTroops(u)) unit = -1;
    }
    int kept = 0;
    for (int k = 0; k < g->count && k < kPlanMembers; ++k) {
        const int unit = g->units[static_cast<std::size_t>(k)];
        if (unit != -1) g->units[static_cast<std::size_t>(kept++)] = unit;
    }
    // The places behind the members must read -1, because PlannerAddTo finds a free place by that
    // value and not by the count.
    for (int k = kept; k < kPlanMembers; ++k) g->units[static_cast<std::size_t>(k)] = -1;
    g->count = kept;
    SumGroupTroops(side, group);
}

// Keeps the player's units in the ROLE_PLAYER group and all others out of it. Misplaced units are
// first taken out of every group of the side and gathered, and join their new group only after the
// loop, so none is met twice in one pass.
void CWarPlanner::SyncPlayerGroup() {
    for (int s = 0; s < kPlanSides; ++s) {
        std::array<int, kWarUnitCount> back{};
        std::array<int, kWarUnitCount> toPlayer{};
        int nBack = 0;
        int nPlayer = 0;
        for (int gi = 0; gi < kPlanGroups; ++gi) {
            SPlanGroup& g = groups[static_cast<std::size_t>(s)][static_cast<std::size_t>(gi)];
            bf::SSavedPlanGroup saved = PlannerSaved(s, gi);
            bool lost = false;
            for (int k = 0; k < kPlanMembers; ++k) {
                const int unit = g.units[static_cast<std::size_t>(k)];
                const CWarUnit* u = PlannerIndex(unit) ? FindWarUnitByIndex(unit) : nullptr;
                if (u == nullptr) continue;
                const bool player = IsPlannerPlayerUnit(u);
                // A unit is in its right place when it is the player's in the player group, or not
                // the player's in another group.
                if (gi == ROLE_PLAYER ? player : !player) continue;
                g.units[static_cast<std::size_t>(k)] = -1;
                --g.count;
                saved.units[static_cast<std::size_t>(k)] = -1;
                lost = true;
                if (gi == ROLE_PLAYER) back[static_cast<std::size_t>(nBack++)] = unit;
                else toPlayer[static_cast<std::size_t>(nPlayer++)] = unit;
            }
            if (!lost) continue;
            // A linked group that lost its last unit gives up its link and its saved plan, so the
            // plan does not outlive its members. An emptied group without a link keeps its saved
            // plan.
            if (g.count < 1 && g.link >= 0) {
                g.link = -1;
                saved.planKind = saved.planUnit = saved.planCamp = saved.linkSaved = -1;
                saved.planCell = 0;
                saved.route.fill(-1);
            }
            PlannerCloseUp(g, saved);
            // Stored before the units are added below, because PlannerAddTo reads the image again
            // and would otherwise bring the removed members back.
            PlannerStore(s, gi, saved);
        }
        for (int i = 0; i < nPlayer; ++i) PlannerAddTo(*this, s, ROLE_PLAYER, toPlayer[static_cast<std::size_t>(i)]);
        if (nPlayer > 0) {
            bf::SSavedPlanGroup saved = PlannerSaved(s, ROLE_PLAYER);
            saved.linkSaved = -1;
            PlannerStore(s, ROLE_PLAYER, saved);
        }
        for (int i = 0; i < nBack; ++i) PlannerAddTo(*this, s, ROLE_MAIN_BODY, back[static_cast<std::size_t>(i)]);
    }
}

// Expects the unit's side to be the new one already and its group number still the old one: the
// old side is worked out as 1 - side. Nothing happens without a player unit on the field.
void CWarPlanner::MoveDefectedUnit(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr || IsWarUnitWithoutTroops(unit)) return;
    const CWarUnit* player = FindPlayerWarUnit();
    if (player == nullptr || (unit->side != 0 && unit->side != 1)) return;
    const int index = PlannerUnitIndex(unit);
    const int oldSide = 1 - unit->side;
    const int group = battle_butai_field::GetPlannerGroup(*unit->record);
    if (SPlanGroup* g = Group(oldSide, group)) {
        for (int k = 0; k < kPlanMembers; ++k)
            if (g->units[static_cast<std::size_t>(k)] == index) g->units[static_cast<std::size_t>(k)] = -1;
        int kept = 0;
        for (int k = 0; k < g->count && k < kPlanMembers; ++k) {
            const int v = g->units[static_cast<std::size_t>(k)];
            if (v != -1) g->units[static_cast<std::size_t>(kept++)] = v;
        }
        for (int k = kept; k < kPlanMembers; ++k) g->units[static_cast<std::size_t>(k)] = -1;
        g->count = kept;
        bf::SSavedPlanGroup saved = PlannerSaved(oldSide, group);
        // The saved image is searched by the unit's index and not by its place in the planner's
        // list. With 8 leaving, 3, 8, 5 becomes 3, 5 and the freed last place is set to -1.
        auto at = std::find(saved.units.begin(), saved.units.end(), index);
        if (at != saved.units.end()) {
            std::move(at + 1, saved.units.end(), at);
            saved.units.back() = -1;
        }
        PlannerStore(oldSide, group, saved);
        SumGroupTroops(oldSide, group);
    }
    const int target = unit->side == player->side ? ROLE_PLAYER : ROLE_MAIN_BODY;
    SPlanGroup& g = *Group(unit->side, target);
    if (g.count < kPlanMembers) {
        // The list is closed up, so count is also the first free place; it is noted before the
        // count rises so that the saved image uses the same one.
        const int place = g.count;
        g.units[static_cast<std::size_t>(g.count++)] = index;
        bf::SSavedPlanGroup saved = PlannerSaved(unit->side, target);
        saved.units[static_cast<std::size_t>(place)] = index;
        PlannerStore(unit->side, target, saved);
        battle_butai_field::SetPlannerGroup(*unit->record, target);
        SumGroupTroops(unit->side, target);
    }
}

void CWarPlanner::BuildGroups(bool restore) { PlannerBuild(*this, nullptr, nullptr, true, restore, true); }

// Unlike BuildGroups this leaves the group numbers in the unit records alone, though the saved
// images are written.
void CWarPlanner::BuildGroupsFromLists(CWarUnit* const* listA, CWarUnit* const* listB) {
    PlannerBuild(*this, listA, listB, false, false, false);
}

// A missing unit counts as 0, which lets the build pass a null commander.
int GetWarUnitTroopsCapped(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr || unit->GetButai() == nullptr) return 0;
    return std::clamp(unit->record->GetTroops(), 0, kPlanTroopCap);
}

bool IsPlannerPlayerUnit(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai != nullptr && butai->id < kPlannerPlayerUnitIds && IsPlayerControlledUnit(unit);
}

// Runs one full planning round on the units of the two lists, up to the first unit orders, then
// drops its groups and objectives and builds the groups again from the unit table. Each stage of
// the round uses what the ones before it set up, so their order matters.
void SetUpWarPlanner(CWarUnit* const* listA, CWarUnit* const* listB) {
    CWarPlanner* p = GetWarPlanner();
    if (p == nullptr) return;
    p->Reset();
    p->BuildGroupsFromLists(listA, listB);
    p->SyncPlayerGroup();
    UpdateZoneLevels();
    UpdateAreaStrength();
    p->ReviewSideObjectives();
    p->PlaceNewUnits();
    p->BuildPools();
    p->ChooseSidePlans();
    RefreshGroupRecords();
    StepGroupPlans();
    StartPlannerUnitOrders();
    // The groups are emptied before the second build, which appends and would otherwise list units
    // twice. The numbers in the unit records go back to -1 first, so a record that gets no group
    // does not keep an old one.
    p->Reset();
    CBattle& battle = GetBattleRecord();
    for (CBattleButai& record : GetGameData().battleButais) battle_butai_field::SetPlannerGroup(record, -1);
    for (int s = 0; s < kPlanSides; ++s) bf::SetSideObjective(battle, s, bf::SSideObjective{});
    p->BuildGroups(false);
}

// One step of the planner; nothing runs for 0 frames or once the battle is decided. Pruning, the
// player group, zone levels and area strengths are brought up to date on every step, before the
// timed passes that plan with them.
void StepWarPlanner(std::uint32_t frames) {
    CWarPlanner* p = GetWarPlanner();
    const CWarField* root = GetWarField();
    if (p == nullptr || frames == 0 || (root != nullptr && root->IsBattleDecided())) return;
    for (int s = 0; s < kPlanSides; ++s)
        for (int g = 0; g < kPlanGroups; ++g)
            if (p->groups[static_cast<std::size_t>(s)][static_cast<std::size_t>(g)].count > 0) p->PruneGroup(s, g);
    // Held within the signed range, since a larger count would turn negative and lengthen the
    // timers instead of running them down.
    const auto f = static_cast<std::int32_t>(std::min<std::uint32_t>(frames, 0x7FFFFFFF));
    p->unitPassTimer -= f;
    p->strengthTimer -= f;
    p->groupStepTimer -= f;
    p->tacticTimer -= f;
    p->planTimer -= f;
    p->SyncPlayerGroup();
    UpdateZoneLevels();
    UpdateAreaStrength();
    if (p->unitPassTimer <= 0) p->unitPassTimer = kPlannerUnitPass;
    if (p->tacticTimer <= 0) {
        p->tacticTimer = kPlannerTacticPeriod;
        // The timer already holds the short period, so a try that used no tactic is repeated after
        // 60 frames, and one that did after 1200.
        if (TryPlannerTactic()) p->tacticTimer = kPlannerTacticUsedPeriod;
    }
    if (p->planTimer <= 0) {
        p->ReviewSideObjectives();
        p->PlaceNewUnits();
        p->BuildPools();
        p->ChooseSidePlans();
        // Set to the full period, with no carry-over: a step of 100 frames on a timer at 60 runs
        // the pass once, not twice, and waits 60 again.
        p->planTimer = kPlannerPlanPeriod;
    }
    if (p->strengthTimer <= 0) {
        p->strengthTimer = kPlannerStrengthPeriod;
        RefreshGroupRecords();
    }
    // Comes after the planning pass, so when both are due the groups step with the plans just
    // chosen.
    if (p->groupStepTimer <= 0) {
        p->groupStepTimer = kPlannerGroupStepPeriod;
        StepGroupPlans();
    }
    // The unit orders have no timer here: they run on every step and are given the frames passed.
    StepPlannerUnitOrders(static_cast<float>(frames));
}
