// The guided battles' advice queue, its triggers and its step.
#include "battle/war_advice.h"

#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"

namespace {

// Turns battle events of two guided scenarios into numbered advice and presents it. The event
// methods choose a kind from the scenario, the side and what has already been shown, and hand it
// to Queue, which keeps each kind waiting at most once. Step then feeds in the delayed advice and
// the routed units and presents the waiting entries from the front. A file-wide running flag
// covers the presentation, so a nested Step returns at once.
constexpr int kAdviceScenarioA = 51;
constexpr int kAdviceScenarioB = 53;
constexpr int kAdviceEnemyA = 57;
constexpr int kAdviceEnemyB = 153;
constexpr int kAdviceOfficerLimit = 1300;
constexpr int kAdviceBuildRam = 19;
constexpr int kAdviceSiegeKindA = 26;
constexpr int kAdviceSiegeKindB = 27;

bool g_adviceRunning = false;
// Holds the kind only while it is being presented, and is -1 otherwise.
int g_advicePresented = -1;

// The -1 for a missing unit matches none of the officer numbers compared here, so callers need no
// null test.
int AdviceLeader(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai != nullptr ? butai->GetBushouId(0) : -1;
}

// A true answer also means that the record and its unit exist, so callers test this before they
// read the record.
bool AdviceHasTroops(const CWarUnit* unit) { return unit != nullptr && unit->record != nullptr && unit->record->GetTroops() > 0 && unit->GetButai() != nullptr; }

// Not on the player's side: any unit when the player has no unit.
bool AdviceNotPlayers(const CWarUnit* unit) {
    // The unit must not be null here, while AdviceOnPlayers accepts null. Without a player unit
    // this answers true and the other false.
    const CWarUnit* player = FindPlayerWarUnit();
    return player == nullptr || unit->side != player->side;
}

bool AdviceOnPlayers(const CWarUnit* unit) {
    const CWarUnit* player = FindPlayerWarUnit();
    return unit != nullptr && player != nullptr && unit->side == player->side;
}

// The table ends at its first null entry. The callback cannot stop the walk, so searches keep a
// flag of their own.
template <class F>
void AdviceForEachUnit(F&& f) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        f(unit);
    }
}

bool AdviceIn(int scenario) { return IsGuidedScenario() && GetScenarioNumber() == scenario; }

// The camp is held by the player's side (a neutral camp is not).
bool AdviceCampOurs(int camp) {
    const int state = GetCampState(camp);
    const CWarUnit* player = FindPlayerWarUnit();
    // The side test as a whole picks the comparison: a player on side 0 needs state 1, while side
    // 1 or no player needs state 2.
    return player != nullptr && player->side == 0 ? state == 1 : state == 2;
}

// A fighting order of the queue (kinds 3, 6, 7, 8, 10).
bool AdviceFightingOrder(int kind) { return kind == 3 || kind == 6 || kind == 7 || kind == 8 || kind == 10; }

}  // namespace

bool IsAdviceMessageRunning() { return g_adviceRunning; }
int GetPresentedAdviceKind() { return g_advicePresented; }

void CWarAdvice::Reset() {
    queue.fill(-1);
    shown.fill(0);
    pendingKind = -1;
    pendingSteps = 0;
}

// Event methods may call this every frame, because a kind that is waiting or already shown is
// turned away.
void CWarAdvice::Queue(int kind) {
    if (!IsGuidedScenario() || kind < 0 || kind >= kWarAdviceKinds || IsShown(kind)) return;
    for (const std::int32_t q : queue) {
        if (q == kind) return;
    }
    Insert(kind);
}

// Puts the kind in ascending order and shifts larger ones back: 7 put into 5, 9, empty gives 5, 7,
// 9. The first empty entry ends the shift, and in a full queue the largest kind drops out.
void CWarAdvice::Insert(int kind) {
    if (kind < 0 || kind >= kWarAdviceKinds) return;
    int carried = kind;
    for (std::int32_t& q : queue) {
        if (q < 0 || q >= kWarAdviceKinds) {
            q = carried;
            return;
        }
        if (q > carried) std::swap(q, carried);
    }
}

bool CWarAdvice::IsGuidanceFinished(int scenario) const {
    if (scenario == kAdviceScenarioA) return IsShown(14) || IsShown(15);
    if (scenario == kAdviceScenarioB) return IsShown(25) || IsShown(26);
    // Scenarios without guidance count as finished, so nothing waits for advice that will not
    // come.
    return true;
}

void CWarAdvice::Step() {
    if (g_adviceRunning) return;
    const int scenario = GetScenarioNumber();
    if (pendingKind >= 0 && pendingKind < kWarAdviceKinds) {
        --pendingSteps;
        // A delay of 3 is queued on the third Step, and a delay of 0 or 1 on the next one.
        if (pendingSteps <= 0) {
            const int kind = pendingKind;
            pendingKind = -1;
            pendingSteps = 0;
            Queue(kind);
        }
    }
    // Done before the queue is walked, so that a rout noticed now can be presented in the same
    // step.
    CheckRoutedUnits();
    for (std::int32_t& entry : queue) {
        if (entry < 0 || entry >= kWarAdviceKinds) continue;
        // A kind can be shown between its queueing and its turn, so it is tested again here.
        if (IsShown(entry)) {
            entry = -1;
            continue;
        }
        const int kind = entry;
        g_adviceRunning = true;
        g_advicePresented = kind;
        CWarField* root = GetWarField();
        if (root != nullptr) ResetWarFieldWindows(root);
        if (scenario == kAdviceScenarioA) PresentScenario51(kind);
        if (scenario == kAdviceScenarioB) PresentScenario53(kind);
        entry = -1;
        g_advicePresented = -1;
        g_adviceRunning = false;
    }
}

void CWarAdvice::OnFrame() {
    if (AdviceIn(kAdviceScenarioA)) {
        // Queued on each frame until shown; the repeats have no effect.
        Queue(0);
        Queue(2);
        return;
    }
    if (!AdviceIn(kAdviceScenarioB)) return;
    Queue(17);
    // Kinds 18 to 21 form one group: once any of them is shown, the search for a unit heading for
    // camps 8 to 11 ends for good.
    if (IsShown(18) || IsShown(19) || IsShown(20) || IsShown(21)) return;
    bool aiming = false;
    AdviceForEachUnit([&](const CWarUnit* unit) {
        // Once a unit is found the rest are passed over. The troop test must stay ahead of the
        // order lookup, which reads the record.
        if (aiming || !AdviceOnPlayers(unit) || !AdviceHasTroops(unit) || !IsWarUnitOnSide1(unit)) return;
        const BattleButaiTrack* order = battle_butai_field::GetOrder(*unit->record, 0);
        if (order == nullptr || AdviceFightingOrder(battle_order_field::GetKind(*order))) return;
        const int camp = battle_order_field::GetTargetCamp(*order);
        aiming = camp >= 8 && camp <= 11;
    });
    if (aiming) Queue(19);
}

void CWarAdvice::OnUnitStruck(const CWarUnit* unit) {
    if (unit == nullptr || !AdviceIn(kAdviceScenarioA)) return;
    const int leader = AdviceLeader(unit);
    // The test looks at what was shown, not at what is waiting, so 3 and 4 can both be queued if
    // both officers' units are struck before either advice appears.
    if (!IsShown(3) && !IsShown(4) && !IsShown(5)) {
        if (leader == kAdviceEnemyA) {
            Queue(3);
        } else if (leader == kAdviceEnemyB) {
            Queue(4);
        } else if (AdviceOnPlayers(unit)) {
            Queue(5);
        }
    }
    // Once 3 or 5 has been shown without 4, a hit on the unit of officer 153 brings 8 instead.
    if ((IsShown(3) || IsShown(5)) && !IsShown(4) && leader == kAdviceEnemyB) Queue(8);
}

void CWarAdvice::OnSiegeWeaponHit(const CWarUnit* unit, int weaponKind) {
    if (!AdviceIn(kAdviceScenarioB) || IsShown(22) || IsShown(23) || IsShown(24) || !AdviceOnPlayers(unit)) return;
    if (weaponKind == kAdviceSiegeKindA) Queue(23);
    if (weaponKind == kAdviceSiegeKindB) Queue(24);
}

void CWarAdvice::OnUnitBeaten(const CWarUnit* unit) {
    if (unit == nullptr) return;
    if (AdviceIn(kAdviceScenarioA)) {
        // Advice 9 needs the unit led by officer 57 beaten while the one led by 153 still has
        // troops.
        if (AdviceLeader(unit) == kAdviceEnemyA && IsOfficerUnitOnField() && !IsShown(10) && !IsShown(11) && !IsShown(12) &&
            !IsShown(13))
            Queue(9);
        return;
    }
    if (AdviceIn(kAdviceScenarioB) && !IsShown(18) && !IsShown(19) && !IsShown(20) && !IsShown(21) && AdviceNotPlayers(unit))
        Queue(21);
}

void CWarAdvice::OnCampStruck(int camp) {
    if (!AdviceIn(kAdviceScenarioA) || camp < 0 || camp >= 8 || GetCampState(camp) == 3) return;
    if (IsShown(10) || IsShown(11) || IsShown(12) || IsShown(13)) return;
    const bool main = camp == 0 || camp == 1;
    const bool ours = AdviceCampOurs(camp);
    // Camps 0 and 1 are the main ones: camp 0 held by the player's side gives 13, and camp 5 held
    // by the other side gives 10.
    Queue(main ? (ours ? 13 : 12) : (ours ? 11 : 10));
}

void CWarAdvice::OnGateStruck() {
    if (AdviceIn(kAdviceScenarioB) && !IsShown(18) && !IsShown(19) && !IsShown(20) && !IsShown(21)) Queue(19);
}

// Ownership is read at the time of the call, so the choice of 18 depends on whether the camp's
// state has already changed.
void CWarAdvice::OnCampFallen(int camp) {
    const bool main = camp == 0 || camp == 1;
    if (AdviceIn(kAdviceScenarioA)) {
        if (!main) Queue(16);
        return;
    }
    if (AdviceIn(kAdviceScenarioB) && !IsShown(18) && !IsShown(19) && !IsShown(20) && !IsShown(21) && !main &&
        !AdviceCampOurs(camp))
        Queue(18);
}

void CWarAdvice::OnBuildOrder(const CWarUnit* unit) {
    if (!AdviceIn(kAdviceScenarioB) || IsShown(18) || IsShown(19) || IsShown(20) || IsShown(21)) return;
    // Advice 20 has no build of its own: its lines stay unqueued.
    if (AdviceOnPlayers(unit) && AdviceHasTroops(unit) && unit->record->GetKindId2() == kAdviceBuildRam) Queue(19);
}

void CWarAdvice::OnConstructionPlaced() {
    if (AdviceIn(kAdviceScenarioB) && !IsShown(22) && !IsShown(23) && !IsShown(24)) Queue(22);
}

void CWarAdvice::OnBattleWon() {
    if (AdviceIn(kAdviceScenarioA)) Queue(14);
    if (AdviceIn(kAdviceScenarioB)) Queue(25);
}

void CWarAdvice::OnBattleLost() {
    if (AdviceIn(kAdviceScenarioA)) Queue(15);
    if (AdviceIn(kAdviceScenarioB)) Queue(26);
}

// Runs on each Step, so a unit that stays routed is reported again and again; Queue absorbs the
// repeats.
void CWarAdvice::CheckRoutedUnits() {
    AdviceForEachUnit([this](const CWarUnit* unit) {
        if (unit->record != nullptr && AdviceHasTroops(unit) && battle_butai_field::GetRoutTimer(*unit->record) > 0) OnUnitRouted(unit);
    });
}

void CWarAdvice::OnUnitRouted(const CWarUnit* unit) {
    if (unit == nullptr || !AdviceIn(kAdviceScenarioA)) return;
    if (!IsShown(6) && AdviceNotPlayers(unit)) Queue(6);
    // Advice 7 is for the player's own side and is dropped once 6 has been shown: an enemy rout
    // seen first makes it needless.
    if (!IsShown(6) && !IsShown(7) && AdviceOnPlayers(unit)) Queue(7);
}

void CWarAdvice::SetTargetByOfficer(int officer) {
    // Cleared first, so an unknown officer or a failed search leaves -1 and not the previous
    // target.
    targetUnit = -1;
    if (officer < 0 || officer >= kAdviceOfficerLimit) return;
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (const CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        if (!AdviceNotPlayers(unit) || !AdviceHasTroops(unit) || AdviceLeader(unit) != officer) continue;
        // The target is the record's own index, not the position in the table.
        const int index = battle_butai_field::GetIndex(*unit->record);
        if (index >= 0 && index < kWarUnitCount) {
            targetUnit = index;
            return;
        }
    }
}

bool IsOfficerEnemyUnitRouted(int officer) {
    if (officer < 0 || officer >= kAdviceOfficerLimit) return false;
    bool routed = false;
    AdviceForEachUnit([&](const CWarUnit* unit) {
        routed = routed || (AdviceNotPlayers(unit) && AdviceHasTroops(unit) && battle_butai_field::GetRoutTimer(*unit->record) > 0 && AdviceLeader(unit) == officer);
    });
    return routed;
}

// Looks for the unit led by officer 153 on either side; one without troops does not count.
bool IsOfficerUnitOnField() {
    bool there = false;
    AdviceForEachUnit([&](const CWarUnit* unit) { there = there || (AdviceHasTroops(unit) && AdviceLeader(unit) == kAdviceEnemyB); });
    return there;
}
