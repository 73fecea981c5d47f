/*
 * Gives the visits three small rules that work on the shared game data. The candidate list scans
 * officer ids and filters them by who knows whom; the timer writes a day stamp on the player
 * record and then sets an unlock; the tie hands both officers to the intimacy rule.
 */
#include "rules/provisional_visit_rules.h"

#include <cstddef>

#include "data/game.h"
#include "rules/achievement.h"
#include "rules/bushou_intimacy.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kAcquaintanceLimit = 1000;
constexpr int kTimerDays = 30;
constexpr int kUnlockTimer = 32;

bool IsIntroduced(int id) {
    for (int slot = 0; slot < kIntroductionSlots; ++slot)
        if (GetPlayerIntroducedId(slot) == id) return true;
    return false;
}

}  // namespace

void ListIntroductionCandidates(int recipientId, int introducerId, std::vector<int>* list) {
    if (list == nullptr) return;
    list->clear();
    const CBushou* recipient = FindBushou(recipientId);
    const CBushou* introducer = FindBushou(introducerId);
    // The list is already empty here, so an unknown id leaves no stale candidates behind.
    if (recipient == nullptr || introducer == nullptr) return;
    for (int id = 0; id < kAcquaintanceLimit; ++id) {
        if (id == recipientId || id == introducerId || !introducer->KnowsBushou(id) || recipient->KnowsBushou(id)) continue;
        const CBushou& officer = GetGameData().bushous[static_cast<std::size_t>(id)];
        const int state = officer.GetState();
        if (!officer.IsValid() || state < 1 || state > 3 || IsIntroduced(id)) continue;
        list->push_back(id);
    }
}

void OpenPlayerTimerA(int a, int b, bool /*withCutIn*/) {
    if (!HasPlayerBushou() || b != GetPlayerBushouId() || a == b || a < 0 || a >= kAcquaintanceLimit) return;
    CPlayer& player = GetGameData().player;
    const int today = GetGameData().GetDayCount();
    // A stamp equal to today has run out: one set on day 100 becomes 130 and blocks calls through
    // day 129.
    if (player.GetDayStampA(static_cast<unsigned>(a)) > today) return;
    player.SetDayStampA(static_cast<unsigned>(a), today + kTimerDays);
    (void)SetPlayRecordUnlock(kUnlockTimer);
}

void StrengthenBushouTie(CBushou* a, CBushou* b) {
    if (a == nullptr || b == nullptr || a == b) return;
    ChangeBushouIntimacy(a, b, 0, true, true, 0, 0, false);
}
