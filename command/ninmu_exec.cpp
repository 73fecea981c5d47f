/*
 * Settles a mission letter: it works out who held it, whether it was on time and successful and
 * what merit each officer earns, then pays this out and ends the letter. The order inside
 * CCmdNinmuParam::Refresh is fixed, since RefreshResult needs the officers, the assignee and
 * onTime, and RefreshRewards needs the result as well. CCmdNinmuExec::Run then books the values,
 * with HandOverRewards ending the officers' letters only after merit and play records are done.
 * RunNinmujouCompletion joins both halves for a given letter id.
 */
#include "command/ninmu_exec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "command/command_frame.h"
#include "command/force_ai.h"
#include "data/game.h"
#include "data/item.h"
#include "data/ninmujou.h"
#include "events/story/event_runner.h"
#include "rules/achievement.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_merit.h"
#include "rules/city_values.h"
#include "rules/item.h"
#include "rules/ninmu_reward_rates.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/map_result.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "ui/system/help_once.h"

namespace {

constexpr int kLetters = CNinmujou::kCount;
constexpr int kExecWordMax = 32767;
constexpr int kMeritBaseMax = 60000;
constexpr int kGiftLevelMax = 9999;
constexpr int kGiftLevelStep = 400;
constexpr int kRewardGold = 100;
constexpr int kItemUse = 2;
constexpr int kPost12 = 12;
constexpr int kEvaluationTiming = 20;
constexpr int kHelpMerit = 3;
constexpr int kMsgNoLetter = 11565;
constexpr int kMsgNoOutcome = 11566;

bool IsOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
// The lower bound keeps -1 apart from 0, so that an officer without a count can be told from one
// who achieved nothing.
int Counter(const CBushou& o, int n) { return std::clamp(o.GetMissionValue(n), -1, kExecWordMax); }

// These kinds share three rules: a result of 2 at one and a half times the goal, a reward grade
// that depends on the slot, and a merit bonus for difficulty.
bool IsWorkKind(int kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 11 || kind == 12; }
bool IsDiplomacyKind(int kind) { return kind >= 30 && kind <= 35; }

const CNinmujou* Letter(int id) {
    return id >= 0 && id < kLetters ? &GetGameData().ninmujous[static_cast<std::size_t>(id)] : nullptr;
}

// A sum of counters that fell below 0 (officers holding no letter count -1) counts as none.
int AtLeastNone(long long sum) { return sum < 0 ? 0 : static_cast<int>(std::min<long long>(sum, kExecWordMax * 60LL)); }

// P reached the goal; a goal below 0 is never reached.
bool Reached(long long p, long long goal) { return goal >= 0 && p >= goal; }

// Rewards are worked out in 64 bits; a value beyond the range of int is held at the nearest limit
// instead of being changed by the cast.
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void CCmdNinmuParam::Reset() {
    letter = giftItem = rewardItem = rewardGold = assignee = superior = -1;
    officers.fill(-1);
    rewards.fill(0);
    onTime = false;
    result = 0;
    firstMerit = 0;
    playerReward = 0;
}

void CCmdNinmuParam::Refresh() {
    // An unknown letter resets everything, the letter id included, which is how
    // RunNinmujouCompletion learns that there is nothing to settle. The three steps below use the
    // letter without testing it again.
    if (Letter(letter) == nullptr) {
        Reset();
        return;
    }
    RefreshOfficers();
    RefreshResult();
    RefreshRewards();
}

void CCmdNinmuParam::RefreshOfficers() {
    const CNinmujou& n = *Letter(letter);
    const int player = GetPlayerBushouId();
    assignee = -1;
    bool playerHolds = false;
    for (int i = 0; i < kNinmuSlots; ++i) {
        const int id = n.GetBushouId(i);
        // An empty slot stays in place as -1, so an index remains the letter's slot number;
        // RefreshRewards and GrantMerit treat slot 0 differently.
        officers[static_cast<std::size_t>(i)] = IsOfficer(id) ? id : -1;
        if (!IsOfficer(id)) continue;
        if (assignee < 0) assignee = id;
        if (id == player) playerHolds = true;
    }
    // The first officer found is the assignee unless the player holds any slot: with officer 12 in
    // slot 0 and the player in slot 1, the player replaces 12.
    if (playerHolds) assignee = player;
    // The superior is derived from the officer in letterWordB, whom GiveNinmuIssuerShare treats as
    // the issuer, and not from the assignee.
    superior = GetBushouSuperiorId(ReadBushouId(n.letterWordB), false);
    const CBushou* a = FindBushou(assignee);
    if (a == nullptr) {
        onTime = false;
    } else if (assignee == player) {
        // A letter without a deadline is never late.
        const int deadline = n.letterValue;
        // The last day still counts: with a deadline of 120, day 120 is on time and day 121 is
        // late.
        onTime = deadline < 0 || static_cast<int>(GetGameData().state.dayCount) <= std::min(deadline, 65535);
    } else {
        // For any other assignee the flag stored with him decides, not today's date.
        onTime = a->missionByte[0] != 0;
    }
}

void CCmdNinmuParam::RefreshResult() {
    const CNinmujou& n = *Letter(letter);
    const int kind = n.letterKind;
    long long o = 0;
    long long p = 0;
    for (const int id : officers) {
        const CBushou* officer = FindBushou(id);
        if (officer == nullptr) continue;
        o += Counter(*officer, 0);
        p += Counter(*officer, 1);
    }
    // The counters of all holders are added up before the test, so the letter is judged by their
    // joint work. Two counters of -1 give -2, which counts as 0.
    const long long outcome = AtLeastNone(o);
    const long long progress = AtLeastNone(p);
    const long long goal = std::clamp<int>(n.goalWord[0], -1, kExecWordMax);
    const int city = n.GetTargetWord(1);
    const int target = n.GetTargetWord(0);
    const CBushou* a = FindBushou(assignee);
    result = 0;
    if (onTime) {
        // The division drops the fraction: a goal of 101 needs 151. A goal below 0 means none and
        // cannot give a 2.
        if (IsWorkKind(kind) && goal >= 0 && progress >= goal * 150 / 100) result = 2;
        if (kind == 20 && a != nullptr && Counter(*a, 2) >= 150) result = 2;
        // Leaving here keeps the plain success test from lowering the 2 to a 1. A late letter
        // skips this block and gets 1 at best.
        if (result == 2) return;
    }
    bool success = false;
    switch (kind) {
        // A city with too little room left also counts as success. With a goal of 50, progress of
        // 30 is enough when the city's value is 480 and its limit 500, since 510 reaches the
        // limit. Kinds 1 and 2 follow the same pattern.
        case 0: success = Reached(progress, goal) || Reached(progress + GetCityShougyouById(city), GetCityShougyouLimitById(city)); break;
        case 1: success = Reached(progress, goal) || Reached(progress + GetCityNougyouById(city), GetCityNougyouLimitById(city)); break;
        case 2: success = Reached(progress, goal) || Reached(progress + GetCityBunkaById(city), GetCityBunkaLimitById(city)); break;
        // Here the city's present value alone must equal the limit; progress is not added to it.
        case 12: success = Reached(progress, goal) || GetCityMinshinById(city) == GetCityMinshinLimitById(city); break;
        case 11: {
            // For this kind word 0 goes in as the first argument and word 1 as the second, whereas
            // kinds 0, 1, 2 and 12 take the city from word 1.
            const int training = GetCityJukurenById(target, n.GetTargetWord(1));
            // The step limit is asked for one point below the present training, and 0 counts as
            // success. The max keeps a training of 0 from becoming -1.
            success = Reached(progress, goal) || GetJukurenStepLimit(n.GetTargetWord(1), std::max(training - 1, 0)) == 0;
            break;
        }
        case 20: case 21: case 22: case 23: success = outcome != 0; break;
        case 25: success = Reached(progress, goal); break;
        // A diplomatic letter succeeds with a summed outcome other than 0 and 1; a kind not listed
        // here fails.
        default: success = IsDiplomacyKind(kind) && outcome != 0 && outcome != 1; break;
    }
    result = success ? 1 : 0;
}

void CCmdNinmuParam::RefreshRewards() {
    const CNinmujou& n = *Letter(letter);
    const int kind = n.letterKind;
    const int player = GetPlayerBushouId();
    playerReward = 0;
    for (int i = 0; i < kNinmuSlots; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        rewards[s] = 0;
        const CBushou* o = FindBushou(officers[s]);
        if (o == nullptr) continue;
        const int outcome = Counter(*o, 0);
        const int base = std::min<int>(o->missionProgress, kMeritBaseMax);
        // Kinds 21 and 22 keep this counter as their value; the other kinds handled below replace
        // it, mostly with the capped merit base.
        int value = Counter(*o, 1);
        if (IsWorkKind(kind) || kind == 25 || IsDiplomacyKind(kind)) value = base;
        else if (kind == 23) value = outcome >= 1 && outcome <= 3 ? base : 0;
        else if (kind == 20) value = Counter(*o, 2);
        // Slot 0 has grade 0. Later slots of a work letter get 2 or 1 by the officer's second
        // mission byte.
        const int grade = IsWorkKind(kind) && i > 0 ? (o->missionByte[1] != 0 ? 2 : 1) : 0;
        int row = 0;
        if (kind == 20) {
            constexpr int kRows[4] = {3, 2, 0, 1};
            // Outcomes 0, 1, 2 and 3 use rows 3, 2, 0 and 1; any other outcome falls back to row
            // 3.
            row = outcome >= 0 && outcome <= 3 ? kRows[outcome] : 3;
        } else if (kind == 21 || kind == 22 || IsDiplomacyKind(kind)) {
            row = outcome != 0 ? 1 : 0;
        } else if (kind == 23) {
            // The outcome is the row itself. Outside 1 to 3 the value is already 0, so the reward
            // is 0 whatever the row gives.
            row = outcome;
        } else if (kind == 25) {
            // An officer gets the better row for his own outcome of 1 or when the letter as a
            // whole succeeded.
            row = outcome == 1 || result != 0 ? 1 : 0;
        }
        int rate = 0;
        if (!GetNinmuRewardRate(kind, grade, row, &rate)) rate = 0;
        // The product leaves 32 bits for a large merit base at the high rates.
        long long reward = static_cast<long long>(value) * rate * 2000 / 100 / 100 * 11 / 100;
        // Lateness shrinks a gain and deepens a loss. A value of 1000 at rate 50 gives 1100 above;
        // late, that becomes 660, while -1100 becomes -1540.
        if (!onTime) reward = reward > 0 ? reward * 60 / 100 : reward * 140 / 100;
        rewards[s] = ClampToInt(reward);
        if (officers[s] == player) playerReward = rewards[s];
    }
}

bool CCmdNinmuExec::CanExecute(char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kEvaluation, -1, kTestNone)) return false;
    const CBushou* p = GetPlayerBushou();
    if (p == nullptr || p->ninmujouId < 0 || p->ninmujouId >= kLetters) {
        SetCommandReason(reason, kMsgNoLetter);
        return false;
    }
    // Holding a letter is not enough: while the outcome counter is below 0 there is nothing to
    // evaluate.
    if (p->GetMissionValue(0) < 0) {
        SetCommandReason(reason, kMsgNoOutcome);
        return false;
    }
    return true;
}

bool CCmdNinmuExec::Run() {
    CCommandRun run;
    if (IsCommandPlayer(assignee)) run.HideLayers();
    ShowEvaluation();
    AddHistoryEntry();
    UnlockPlayRecord();
    GrantMerit();
    // Must follow GrantMerit, which sets firstMerit.
    GiveNinmuIssuerShare(letter, result, firstMerit);
    HandOverRewards();
    CheckEvents(kEvaluationTiming, false);
    run.Finish(CanShowResultOnMap());
    return true;
}

// This only makes the choice and stores it; HandOverRewards moves the items and the gold. The
// return value says whether the evaluation concerns the player here.
bool CCmdNinmuExec::ChooseExtraRewards() {
    giftItem = rewardItem = rewardGold = -1;
    const CNinmujou* n = Letter(letter);
    const CBushou* player = GetPlayerBushou();
    if (n == nullptr || player == nullptr) return false;
    const int kind = n->letterKind;
    const bool superiorIsPlayer = IsCommandPlayer(superior);
    const bool assigneeIsPlayer = IsCommandPlayer(assignee);
    const CPlayer& record = GetGameData().player;
    if (superiorIsPlayer && (kind == 0 || kind == 1 || kind == 12)) {
        const int city = n->GetTargetWord(1);
        const int value = kind == 0 ? GetCityShougyouById(city) : kind == 1 ? GetCityNougyouById(city) : GetCityMinshinById(city);
        // The stored level is the value the city must have reached for a gift. HandOverRewards
        // raises it to 400 above the present value, so after a gift at 500 the next one needs 900.
        const int level = std::min<int>(kind == 0 ? record.workValueA : kind == 1 ? record.workValueB : record.workValueC, kGiftLevelMax);
        if (city >= 0 && city < 60 && value >= level && player->GetCityId() == city &&
            (IsBushouRuler(player) || IsBushouGundanLeader(player) || IsBushouTaishu(player))) {
            std::vector<CItem*> items;
            ListMarketItems(items, player, kItemUse);
            if (!items.empty())
                giftItem = items[static_cast<std::size_t>(SeededRandom(static_cast<int>(items.size()), 1, superior, 2, 0, 0, 0))]->id;
        }
    }
    if (superiorIsPlayer && giftItem < 0 && !assigneeIsPlayer) return false;
    // As superior the player is done here, so the reward below is reached only when someone else
    // is the superior.
    if (superiorIsPlayer) return true;
    if (assigneeIsPlayer && result == 2) {
        std::vector<CItem*> items;
        ListMarketItems(items, player, kItemUse);
        // A draw below 25 out of 100 gives an item, about one time in four. Otherwise, or when the
        // market list is empty, gold is considered.
        if (!items.empty() && SeededRandom(100, 1, assignee, 1, 0, 0, 0) < 25) {
            rewardItem = items[static_cast<std::size_t>(SeededRandom(static_cast<int>(items.size()), 1, assignee, 3, 0, 0, 0))]->id;
        } else {
            const CCity* home = FindCity(player->GetCityId());
            // The gold is all or nothing: a city holding 99 gives 0, not 99.
            rewardGold = home != nullptr && home->kin >= kRewardGold ? kRewardGold : 0;
        }
    }
    return true;
}

void CCmdNinmuExec::UnlockPlayRecord() {
    const CNinmujou* n = Letter(letter);
    // Slot 0 is tested, not the assignee, so a player who holds a later slot unlocks nothing.
    if (n == nullptr || result == 0 || !IsCommandPlayer(officers[0])) return;
    (void)SetPlayRecordUnlock(23);
    if (n->letterKind == 22) (void)SetPlayRecordUnlock(35);
    if (n->letterKind == 25) (void)SetPlayRecordUnlock(37);
    if (n->letterKind == 32) (void)SetPlayRecordUnlock(36);
}

void CCmdNinmuExec::GrantMerit() {
    const CNinmujou* n = Letter(letter);
    if (n == nullptr) return;
    const int difficulty = n->goalWord[1];
    // Each step of difficulty adds ten percent: at 3, a reward of 1100 becomes 1430 and one of
    // -1100 becomes -1430. A difficulty outside 0 to 4 adds nothing.
    const int bonus = IsWorkKind(n->letterKind) && difficulty >= 0 && difficulty <= 4 ? difficulty * 10 : 0;
    for (int i = 0; i < kNinmuSlots; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        CBushou* o = FindBushou(officers[s]);
        if (o == nullptr) continue;
        const long long reward = rewards[s];
        const int merit = ClampToInt(reward + reward * bonus / 100);
        // Kept for the issuer's share, with the bonus included. When slot 0 is empty it stays as
        // it was.
        if (i == 0) firstMerit = merit;
        const bool player = IsCommandPlayer(officers[s]);
        AddBushouKouseki(o, merit, player, true, true, true, true);
        if (player) ShowHelpOnce(kHelpMerit);
    }
}

void GiveNinmuIssuerShare(int letterId, int result, int merit) {
    const CNinmujou* n = Letter(letterId);
    if (n == nullptr || (result != 1 && result != 2)) return;
    const int issuer = ReadBushouId(n->letterWordB);
    const CBushou* o = FindBushou(issuer);
    // An issuer whose post is 0 gets no share.
    if (o == nullptr || o->post == 0) return;
    // Half of the first officer's merit, with the fraction dropped: 715 gives 357.
    AddBushouKousekiById(static_cast<std::uint32_t>(issuer), merit * 50 / 100, false, true, true);
}

void CCmdNinmuExec::HandOverRewards() {
    CGame& game = GetGameData();
    const CNinmujou* n = Letter(letter);
    CBushou* player = GetPlayerBushou();
    if (rewardGold > 0 && player != nullptr) {
        game.player.AddMoney(rewardGold);
        // The player's city pays the same sum that was added to his own money.
        if (CCity* home = FindCity(player->GetCityId())) home->SubGold(rewardGold);
    }
    if (giftItem >= 0 && giftItem < CItem::kCount) {
        ChangeItemOwner(&game.items[static_cast<std::size_t>(giftItem)], superior, -1, -1, true, true);
        const int kind = n != nullptr ? n->letterKind : -1;
        const CCity* city = n != nullptr ? FindCity(n->GetTargetWord(1)) : nullptr;
        if (city != nullptr) {
            // The next threshold is built from the city's present value, not from the old
            // threshold, and stops at 9999.
            const auto level = [&](int value) { return std::min(value + kGiftLevelStep, kGiftLevelMax); };
            if (kind == 0) game.player.SetWorkValueA(level(GetCityShougyou(city)));
            if (kind == 1) game.player.SetWorkValueB(level(GetCityNougyou(city)));
            if (kind == 12) game.player.SetWorkValueC(level(GetCityMinshin(city)));
        }
    }
    if (rewardItem >= 0 && rewardItem < CItem::kCount)
        ChangeItemOwner(&game.items[static_cast<std::size_t>(rewardItem)], assignee, -1, superior, true, true);
    const bool assigneeIsPlayer = IsCommandPlayer(assignee);
    // The player's own letter is ended without comparing its id; the loop below ends those of the
    // officers who still carry this letter and leaves alone anyone who holds another.
    if (assigneeIsPlayer) EndBushouNinmujou(FindBushou(assignee), false, false, false);
    for (const int id : officers)
        if (CBushou* o = FindBushou(id); o != nullptr && o->ninmujouId == letter) EndBushouNinmujou(o, false, false, false);
    // A player in post 12 has about an even chance that his force's AI runs at once, after the
    // letters have been ended.
    if (assigneeIsPlayer && player != nullptr && player->post == kPost12 &&
        SeededRandom(100, 1, assignee, 0, 0, 0, 0) < 50)
        GetForceAi().RunForce(GetBushouForceId(player), -1);
}

bool RunNinmujouCompletion(int officerId, int letterId) {
    (void)officerId;
    CCmdNinmuParam candidate;
    candidate.Reset();
    candidate.letter = letterId;
    candidate.Refresh();
    // Refresh has set the id to -1 if it named no letter, so nothing is run for it.
    if (candidate.letter < 0) return false;
    CCmdNinmuExec exec(candidate);
    return exec.Run();
}
