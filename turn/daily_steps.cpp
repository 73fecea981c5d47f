/*
 * Works on the game data in three separate steps: a bond roll between the player's officer and one
 * co-worker, the removal of help marks from letters he can no longer join, and the marking of at
 * most one letter in a city. The last two share the letterFlag field and both rely on
 * CanPlayerJoinLetterWork. Marking gives up on a city when it meets a letter already marked, so
 * stale marks have to be cleared beforehand or they block a new one there.
 */
#include "turn/daily_steps.h"

#include <cstddef>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/kizuna_rules.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr int kDailySlots = 3;
constexpr int kCityWorkKinds = 5;
constexpr int kBondRollAfterDays = 5;
constexpr int kOpenBondKinds = 100;
constexpr int kFavouredChance = 100;  // in tenths of a percent
constexpr int kPlainChance = 50;
constexpr int kMarkChance = 40;  // in percent
// The letters of the city, force and corps blocks; kinds 50-59 are never marked.
constexpr int kMarkedLetterEnd = 2160;
constexpr int kUnmarkedKindFirst = 50;

// Such an officer is shut out in three ways: as the player he gets no bond roll, as a co-worker he
// is passed over, and as a participant in a letter's work he ends the marking for the whole city.
bool Joined(const CBushou& officer) { return officer.workKind != 0; }

// Null when the officer has no readable behaviour id, so callers test the result. Otherwise it
// points into the shared game table, not to a copy.
CBushouBehavior* ActionOf(const CBushou& officer) {
    const int id = ReadRecordId(officer.behaviorId, CBushouBehavior::kCount);
    return id < 0 ? nullptr : &GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
}

bool Favoured(const CBushou* officer) {
    return IsPlayerTimerActiveC(officer) || IsPlayerTimerActiveD(officer) || IsPlayerTimerActiveB(officer) ||
           IsPlayerTimerActiveA(officer);
}

}  // namespace

void RollPlayerCoworkerKizuna() {
    RecordCall("RollPlayerCoworkerKizuna");
    CBushou* player = GetPlayerBushou();
    if (player == nullptr || Joined(*player)) return;
    const CBushouBehavior* action = ActionOf(*player);
    if (action == nullptr) return;
    const auto today = static_cast<std::uint16_t>(GetGameData().GetDayCount());
    // Work begun on day 100 gives no roll on days 100 to 104; day 105 is the first that can. The
    // sum is worked out as int, so it does not wrap at 16 bits. Action kinds from 5 up never roll.
    if (today < action->startDay + kBondRollAfterDays || action->kind >= kCityWorkKinds) return;
    std::vector<CBushou*> candidates;
    for (int n = 0; n < kDailySlots; ++n) {
        CBushou* other = FindBushou(action->GetBushouId(n));
        // The first slot without an officer ends the search, so slots after a gap are not looked
        // at.
        if (other == nullptr) break;
        if (other == player || Joined(*other)) continue;
        // Only a next bond kind from 0 to 99 makes a candidate; a negative one or one from 100 up
        // leaves the co-worker out.
        const int next = GetNextKizunaKind(player, other, -1);
        if (next >= 0 && next < kOpenBondKinds) candidates.push_back(other);
    }
    if (candidates.empty()) return;
    CBushou* chosen = candidates.front();
    if (candidates.size() > 1)
        chosen = candidates[static_cast<std::size_t>(SeededRandom(static_cast<int>(candidates.size()), 1, 0, 0, 0, 0, 0))];
    // The roll is out of 1000, so a favoured co-worker has 10 percent and another 5. A roll of 70
    // leads to an attempt with the first but not with the second.
    const int chance = Favoured(chosen) ? kFavouredChance : kPlainChance;
    if (SeededRandom(1000, 1, ReadOwnBushouId(chosen), 0, 0, 0, 0) < chance)
        (void)TryFormBushouKizuna(player, chosen, -1, true, true, false);
}

void ClearLetterHelpMarks() {
    RecordCall("ClearLetterHelpMarks");
    CGame& game = GetGameData();
    for (int id = 0; id < CNinmujou::kCount; ++id) {
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(id)];
        if (letter.letterFlag != 0 && !CanPlayerJoinLetterWork(id)) letter.letterFlag = 0;
    }
}

void MarkCityLetterHelpRequest(int cityId) {
    RecordCall("MarkCityLetterHelpRequest " + std::to_string(cityId));
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    const int force = GetCityForceId(city);
    // A force outside 0 to 59 ends the step before the roll is made; after that, 40 cities in 100
    // go on.
    if (force < 0 || force >= 60 || SeededRandom(100, 1, cityId, 0, 0, 0, 0) >= kMarkChance) return;
    CGame& game = GetGameData();
    std::vector<CNinmujou*> letters;
    for (std::uint16_t listed : city->officerLists[CCity::kServingOfficers]) {
        const CBushou* officer = FindBushou(ReadBushouId(listed));
        if (officer == nullptr) continue;
        const int letterId = officer->ninmujouId;
        if (letterId < 0 || letterId >= kMarkedLetterEnd) continue;
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
        if (letter.letterFlag != 0) return;  // one mark a city
        if (letter.letterKind >= kUnmarkedKindFirst && letter.letterKind < 60) continue;
        const int holderId = letter.GetBushouId(0);
        const CBushou* holder = FindBushou(holderId);
        const CBushouBehavior* work = holder == nullptr ? nullptr : ActionOf(*holder);
        // The letter counts only while its holder is on a mission and stands first in his own
        // action, so work led by someone else does not qualify.
        if (work == nullptr || !IsBushouOnMission(holderId) || work->GetBushouId(0) != holderId) continue;
        for (int n = 0; n < kDailySlots; ++n) {
            const CBushou* participant = FindBushou(work->GetBushouId(n));
            if (participant == nullptr) break;
            if (Joined(*participant)) return;
        }
        // Repeats are kept: a letter reached through two officers stands in the list twice and
        // weighs double in the draw.
        if (CanPlayerJoinLetterWork(letterId)) letters.push_back(&letter);
    }
    if (letters.empty()) return;
    const int player = GetPlayerBushouId();
    CNinmujou* chosen = nullptr;
    // A letter held by the player's own officer is taken before any draw; otherwise one is drawn
    // from the list.
    for (CNinmujou* letter : letters)
        if (chosen == nullptr && player >= 0 && letter->GetBushouId(0) == player) chosen = letter;
    if (chosen == nullptr)
        chosen = letters[static_cast<std::size_t>(SeededRandom(static_cast<int>(letters.size()), 1, 0, 0, 0, 0, 0))];
    chosen->letterFlag = 1;
}
