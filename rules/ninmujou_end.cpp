// The end of an officer's mission letter: the fund back to his city, his reward, his scheduled
// action, the rest of a council group, his slot, the issuer's entry and, for an army order, his
// place in his unit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/army_command.h"
#include "rules/bushou_action_steps.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/butai_destroy.h"
#include "rules/city_threat.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/ninmujou_rules.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/main_line_navi.h"
#include "screens/mission_letter_bar.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"

namespace {

// Letter ids lie in blocks of nine per issuer: 0-539 for 60 cities, 540-1079 for 60 forces,
// 1080-2159 for 120 corps. From 2160 on there is no issuer's entry to clear here.
constexpr int kForceBase = 540;
constexpr int kGundanBase = 1080;
constexpr int kArmyBase = 2160;
constexpr int kIssuerSlots = 9;
constexpr int kMaxMoney = 500000;
constexpr int kPointsCap = 60000;
constexpr int kLateShare = 60;
constexpr int kStandsInUnit = 4;
constexpr int kInArmy = 3;
constexpr int kMsgGroupEnded = 13002;
constexpr int kMsgLetterEnded = 13001;

// Re-entrance guard of the group step: set while a council group's other members are taken out.
bool g_endingGroup = false;

bool IsFundKind(int kind) { return kind <= 2 || kind == 11 || kind == 12 || kind == 25; }
bool IsGoalKind(int kind) { return kind <= 2 || kind == 11 || kind == 12; }
bool IsCouncilKind(int kind) { return kind >= 40 && kind <= 42; }
bool IsArmyOrderKind(int kind) { return kind >= 50 && kind <= 59; }

void Show(int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

// The fund goes back to his home city out of the player's purse; what the purse cannot cover
// costs him renown. Only what the city took in leaves the purse.
void ReturnFund(CBushou& officer, const CNinmujou& letter) {
    const int fund = std::clamp(letter.GetTargetWord(2), -1, 32767);
    if (fund <= 0) return;
    CGame& game = GetGameData();
    const int amount = std::min(fund, std::clamp<int>(game.player.money, 0, kMaxMoney));
    if (CCity* home = FindCity(ReadCityId(officer.cityId))) {
        // Adding 0 reads the city's gold without changing it, so credited is what the city really
        // took. With fund 1000, purse 800 and room for 300, the city gains 300, the purse loses
        // 300, and renown changes by 800 - 1000 = -200. Without a home city the purse is
        // untouched.
        const int before = home->AddGold(0);
        const int credited = home->AddGold(amount) - before;
        game.player.SubMoney(credited);
    }
    if (amount < fund) AddBushouRenown(&officer, amount - fund);
}

// The merit the end of the letter earns him; 0 when it earns none.
std::int64_t Reward(const CBushou& officer, const CNinmujou& letter, int kind) {
    const int grade = GetNinmujouRewardGrade(kind, std::clamp<int>(officer.missionValue[0], -1, 32767));
    if (grade < 0) return 0;
    const std::int64_t factor = GetNinmujouMeritFactor(kind, 0, grade).factor;
    const std::int64_t points = std::min<int>(officer.missionProgress, kPointsCap);
    // With 1000 points and factor 50 this gives 10000, then 1100 after the 11% step, and 660 if
    // late. The 64-bit type matters: 60000 points times 2000 passes the signed 32-bit range from a
    // factor of 18 on.
    std::int64_t m = ((points * factor * 2000) / 100) / 100;
    m = (m * 11) / 100;
    // A letter without a deadline is never late.
    const int deadline = std::clamp(letter.letterValue, -1, 65535);
    // The due day itself is still in time, and a set achieved flag lifts the late cut altogether.
    if (deadline >= 0 && deadline < bushou_action::Today() && GetBushouAchievedFlag(officer) == 0) m = (m * kLateShare) / 100;
    if (m <= 0) return 0;
    // The goal bonus is a percentage of the merit left after any late cut: 1100 with a bonus of 20
    // gives 1320.
    if (IsGoalKind(kind) && officer.missionValue[1] >= letter.goalWord[0])
        m += (GetNinmujouGoalGradeBonus(letter.goalWord[1]) * m) / 100;
    return m;
}

// Ends the letter of the council group he leads for every other member.
void EndGroup(const CNinmujou& letter, int id, bool isPlayer, int kind, bool showMessages) {
    std::vector<CBushou*> others;
    bool playerAmong = isPlayer;
    for (std::int16_t slot : letter.bushouId) {
        const int other = ReadBushouId(slot);
        if (other < 0 || other == id) continue;
        // The members are gathered before any of them is taken out, because each nested
        // EndBushouNinmujou repacks the slots this loop walks through.
        others.push_back(FindBushou(other));
        if (IsPlayerBushou(static_cast<std::uint32_t>(other))) playerAmong = true;
    }
    if (showMessages && playerAmong) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(GetPlayerBushouId(), 0);
        const int city = letter.GetTargetWord(0);
        m.SetCityArg(city >= 0 && city < CCity::kCount ? city : -1, 0);
        m.SetStringArg(GetNinmuName(kind), 0);
        Show(kMsgGroupEnded);
    }
    if (others.empty()) return;
    g_endingGroup = true;
    // The others go without reward. While the leader still holds a slot, the letter is not cleared
    // under them; that falls to his own LeaveSlots call afterwards.
    for (CBushou* other : others) EndBushouNinmujou(other, showMessages, false, false);
    g_endingGroup = false;
}

// Takes him out of the letter's slots, keeping them packed; the number of officers left.
int LeaveSlots(CNinmujou& letter, int id) {
    auto& slots = letter.bushouId;
    // Order matters: CanPlayerJoinNinmujouAction reads slot 0 as the assignee, so when he goes the
    // next officer moves up to it. Slots 5, 9, 12 without 9 become 5, 12, -1, and the result is 2.
    const auto end = std::stable_partition(slots.begin(), slots.end(), [id](std::int16_t slot) {
        const int other = ReadBushouId(slot);
        return other >= 0 && other != id;
    });
    std::fill(end, slots.end(), std::int16_t{-1});
    return static_cast<int>(end - slots.begin());
}

void FreeIssuerEntry(int letterId) {
    CGame& game = GetGameData();
    // Letter 1100 is 20 past the corps base, so it is slot 2 of corps 2.
    const auto slot = [](int base, int l) { return static_cast<std::size_t>((l - base) % kIssuerSlots); };
    const auto issuer = [](int base, int l) { return static_cast<std::size_t>((l - base) / kIssuerSlots); };
    if (letterId < kForceBase) {
        game.cities[issuer(0, letterId)].ninmujouId[slot(0, letterId)] = -1;
    } else if (letterId < kGundanBase) {
        game.forces[issuer(kForceBase, letterId)].ninmujouId[slot(kForceBase, letterId)] = kNoId16;
    } else if (letterId < kArmyBase) {
        game.gundans[issuer(kGundanBase, letterId)].ninmujouId[slot(kGundanBase, letterId)] = kNoId16;
    }
}

// An army order ends: he leaves his unit (the unit disbanded when he was its only officer, else
// the best of the rest leads it), his army chooses a new leader when he led it, and a journey army
// of his heads home.
void LeaveUnit(CBushou& officer, int id) {
    CGame& game = GetGameData();
    CButai* unit = nullptr;
    for (CButai& candidate : game.butais) {
        if (ReadGunzeiId(candidate.gunzeiId) < 0) continue;
        for (std::int16_t slot : candidate.bushouId)
            if (ReadBushouId(slot) == id) unit = &candidate;
    }
    if (unit == nullptr) return;
    CGunzei* army = FindGunzei(ReadGunzeiId(unit->gunzeiId));
    std::vector<CBushou*> rest;
    for (std::int16_t slot : unit->bushouId) {
        const int other = ReadBushouId(slot);
        if (other >= 0 && other != id) rest.push_back(FindBushou(other));
    }
    const bool ledUnit = ReadBushouId(unit->bushouId[0]) == id;
    if (rest.size() + 1 <= 1) {
        DestroyButai(ReadGunzeiId(unit->id), true);
    } else {
        if (ledUnit) {
            const int top = SelectTopBushou(rest);
            const auto it = std::find_if(rest.begin(), rest.end(), [top](const CBushou* b) { return ReadOwnBushouId(b) == top; });
            // The rotation brings the chosen officer to the front and keeps the others in order:
            // b, c, d with c chosen becomes c, b, d. When someone else leads the unit, its leader
            // is already first in rest and nothing moves.
            if (it != rest.end()) std::rotate(rest.begin(), it, it + 1);
        }
        for (std::size_t n = 0; n < unit->bushouId.size(); ++n)
            unit->bushouId[n] = n < rest.size() ? static_cast<std::int16_t>(ReadOwnBushouId(rest[n])) : std::int16_t{-1};
    }
    // Runs after the unit's slots are rewritten, so a unit that lives on already puts forward its
    // new leader, and the leaving officer is not picked from it again.
    if (army != nullptr && ReadBushouId(army->leaderId) == id) {
        std::vector<CBushou*> leaders;
        for (std::uint16_t slot : army->butaiId)
            if (const CButai* u = FindButai(ReadGunzeiId(slot)))
                if (CBushou* leader = FindBushou(ReadBushouId(u->bushouId[0]))) leaders.push_back(leader);
        const int chosen = leaders.empty() ? -1 : SelectTopBushou(leaders);
        army->leaderId = chosen >= 0 ? static_cast<std::uint16_t>(chosen) : kNoId16;
        // An army that falls to the player gets no march plan made for it.
        if (chosen >= 0 && !IsPlayerBushou(static_cast<std::uint32_t>(chosen))) SetGunzeiMarchPlan(army, -1, nullptr);
    }
    if (officer.locationKind == kInArmy) {
        // The field is shared between army and unit ids; locationKind 3 is what allows reading it
        // as an army id.
        const int own = ReadGunzeiId(officer.gunzeiOrButaiId);
        CGunzei* journey = FindGunzei(own);
        const CCity* home = FindCity(ReadCityId(officer.cityId));
        if (journey != nullptr && !IsGunzeiUnused(journey) && GetGunzeiJourneyFlag(journey) != 0 && home != nullptr)
            journey->SetTarget(home);
    }
}

}  // namespace

// The achieved flag is the first of the record's two mission bytes (the letter handlers write 1;
// the player's gate mark shares the byte); the assisted flag is the byte the end of a scheduled
// action clears for every officer who took part.
int GetBushouAchievedFlag(const CBushou& officer) { return officer.missionByte[0]; }
void SetBushouAchievedFlag(CBushou& officer, int flag) { officer.missionByte[0] = static_cast<std::uint8_t>(flag); }
int GetBushouAssistedFlag(const CBushou& officer) { return officer.workKind; }

// The fund, the reward and the council group all read the letter or the mission fields, so they
// are settled before those are wiped further down. An officer without a valid letter returns at
// once, so a repeated call does nothing.
void EndBushouNinmujou(CBushou* officer, bool showMessages, bool reward, bool keepUnit) {
    if (officer == nullptr) return;
    const int id = ReadOwnBushouId(officer);
    const bool isPlayer = id >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(id));
    const int letterId = officer->ninmujouId;
    if (letterId < 0 || letterId >= CNinmujou::kCount) return;
    CGame& game = GetGameData();
    CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
    const int kind = letter.letterKind;
    // Taken at the start, from the place he holds before the steps below have run. An officer with
    // locationKind 4 is not taken out of his unit when his army order ends.
    const bool leaveUnit = !keepUnit && IsArmyOrderKind(kind) && officer->locationKind != kStandsInUnit;

    if (isPlayer && IsFundKind(kind)) ReturnFund(*officer, letter);
    if (reward) {
        const std::int64_t merit = Reward(*officer, letter, kind);
        if (merit > 0 && id >= 0)
            AddBushouKousekiById(static_cast<std::uint32_t>(id), static_cast<int>(std::min<std::int64_t>(merit, 60000)),
                                 showMessages, showMessages, true);
    }

    const CBushouBehavior* action = officer->behaviorId >= 0 && officer->behaviorId < CBushouBehavior::kCount
                                        ? &game.bushouBehaviors[static_cast<std::size_t>(officer->behaviorId)]
                                        : nullptr;
    // Only the officer in the action's first place calls it off with his letter; one in a later
    // place leaves the action as it stands.
    if (action != nullptr && action->GetBushouId(0) == id && IsBushouOnMission(id))
        LeaveBushouBehavior(officer, showMessages, 0);

    // Tested before LeaveSlots because the group is read from the letter's slots, and the guard
    // keeps the members' own calls from starting the step again.
    if (!g_endingGroup && IsCouncilKind(kind) && ReadBushouId(letter.letterWordB) == id)
        EndGroup(letter, id, isPlayer, kind, showMessages);

    if (LeaveSlots(letter, id) == 0) {
        letter.Clear();
        FreeIssuerEntry(letterId);
    }

    if (isPlayer && showMessages) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(id, 0);
        Show(kMsgLetterEnded);
    }

    RefreshMissionLetterBar();

    officer->ninmujouId = -1;
    if (id >= 0 && id == ReadBushouId(game.player.bushouId)) UpdateMainLineNavi();
    officer->missionValue.fill(-1);
    officer->missionProgress = 0;

    if (leaveUnit) LeaveUnit(*officer, id);
}

// Whatever letter he held ends first, without reward, and an army order may cost him his place in
// his unit. An id out of range, -1 included since the cast makes it huge, therefore just relieves
// him. A valid letter takes him into slot 0, whoever stood there.
void SetBushouNinmujou(CBushou* officer, int letterId, bool notice, bool /*flagA*/, bool /*flagB*/) {
    if (officer == nullptr) return;
    EndBushouNinmujou(officer, notice, false, false);
    if (static_cast<unsigned>(letterId) >= CNinmujou::kCount) return;
    officer->ninmujouId = static_cast<std::int16_t>(letterId);
    GetGameData().ninmujous[static_cast<std::size_t>(letterId)].bushouId[0] =
        static_cast<std::int16_t>(ReadOwnBushouId(officer));
}

bool CanPlayerJoinNinmujouAction(const CNinmujou* letter) {
    if (letter == nullptr || letter->letterKind > 59) return false;
    const int assignee = ReadBushouId(letter->bushouId[0]);
    const CBushou* a = FindBushou(assignee);
    if (a == nullptr || !IsBushouOnMission(assignee)) return false;
    const int actionId = ReadGunzeiId(a->behaviorId);
    if (actionId < 0) return false;
    const CBushouBehavior& action = GetGameData().bushouBehaviors[static_cast<std::size_t>(actionId)];
    const int player = GetPlayerBushouId();
    if (player < 0) return false;
    std::vector<const CBushou*> members;
    // The first place that names no valid officer ends the list, so later places are not looked
    // at.
    for (int n = 0; n < 3; ++n) {
        const CBushou* x = FindBushou(action.GetBushouId(n));
        if (x == nullptr) break;
        members.push_back(x);
    }
    // The assignee himself needs no visit; when the player is someone else, he must be able to
    // visit each officer gathered here, and one failure settles it.
    if (assignee != player) {
        for (const CBushou* x : members) {
            int reason = -1;
            if (!CanVisitBushou(&reason, player, ReadOwnBushouId(x))) return false;
        }
    }
    for (const CBushou* x : members)
        if (GetBushouAssistedFlag(*x) != 0) return false;
    if (action.kind > 4) return false;
    const int today = bushou_action::Today() & 0xFFFF;
    // Days are compared modulo 65536 and read as signed, which keeps the distance right across the
    // wrap: today 65530 and due day 10 give 16 days left, not a negative number.
    const int left = static_cast<std::int16_t>(static_cast<std::uint16_t>(action.dueDay - today));
    const int since = static_cast<std::int16_t>(static_cast<std::uint16_t>(today - action.startDay));
    // With start day 117 and due day 130, day 120 is the only one that passes: 3 days in, 10 left.
    return left >= 10 && since >= 3;
}
