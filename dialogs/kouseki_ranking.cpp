/*
 * Ranks a force's officers by their quarter merit and hands out the rewards.
 * AwardForceKousekiRanking drives it: it sorts the force's list, shows it through
 * RunKousekiRankingDialog when the player should see it, and rewards the places, then does the
 * same for each city of a force that holds two or more. Other officers gain merit only, while the
 * player also gets gold. His award is paid either in AwardPlaces, with chronicle entries, or by
 * GiveKousekiRankingPlayerAward from the dialog's runner. The shown flag picks between these two
 * routes, so it must match whether the dialog really ran.
 */
#include "dialogs/kouseki_ranking.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/war_mode.h"
#include "data/game.h"
#include "dialogs/kouseki_ranking_dlg.h"
#include "rules/achievement.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/month_history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/bushou_list_sort.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

struct SAward {
    int merit;
    int gold;
};

// Both tables are indexed by zero-based place: the first of a force earns 500 merit and 1000 gold,
// the third of a city 50 of each.
constexpr std::array<SAward, 3> kForceAwards = {{{500, 1000}, {400, 500}, {300, 400}}};
constexpr std::array<SAward, 3> kCityAwards = {{{200, 200}, {100, 100}, {50, 50}}};
constexpr std::size_t kPlaces = 3;

constexpr int kIdColumn = 0;
constexpr int kMeritColumn = 115;
constexpr int kQuarterMeritColumn = 116;

constexpr int kMsgForcePlace = 10421;
constexpr int kMsgCityPlace = 10422;
constexpr int kMsgGold = 10423;
constexpr int kMsgAward = 10424;
constexpr int kGoodNewsSe = 8;
constexpr int kRankingAdviser = 971;
constexpr int kMeritCap = 60000;
// The step byte of the game record that the story events set to stop the rankings.
constexpr std::size_t kRankingOffByte = 2;
constexpr int kLastCityPost = 12;
constexpr int kFirstCityPost = 9;
constexpr int kArmyLocation = 4;
constexpr int kLastCityLocation = 2;

// Values above the cap read as the cap, so 61000 counts as 60000. The award minimum is tested
// against this value.
int QuarterMerit(const CBushou* o) { return std::min<int>(o->merit2, kMeritCap); }

void GiveMerit(CBushou* o, int merit) { AddBushouKouseki(o, merit, false, true, false, true, true); }

// The player's place award written to the chronicle instead of shown: his place, then the gold.
void RecordPlayerAward(CBushou* player, int message, int place, int cityId, const SAward& award) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(player->id, 0);
    m.SetNumberArg(place + 1, 0);
    // A force ranking passes -1, which leaves the city argument unset.
    if (cityId >= 0) m.SetCityArg(cityId, 0);
    AddBushouMonthEntry(player->id, GetMessage(static_cast<std::uint32_t>(message)));
    // The gold message reads its number from the same slot 0 as the place, so the arguments are
    // cleared before the amount goes in.
    m.ClearArgs();
    m.SetNumberArg(award.gold, 0);
    AddBushouMonthEntry(player->id, GetMessage(kMsgGold));
}

void PayPlayer(CBushou* player, const SAward& award) {
    GetGameData().player.AddMoney(award.gold);
    GiveMerit(player, award.merit);
}

// The winner's place 1 in the chronicle.
void AnnounceWinner(const CBushou* winner, int message) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(winner->id, 0);
    m.SetNumberArg(1, 0);
    AddBushouMonthEntry(winner->id, GetMessage(static_cast<std::uint32_t>(message)));
}

// Rewards places 0-2 of the list down to the first below the minimum. The player's award is left
// to the dialog's runner when his ranking was shown; otherwise it goes to the chronicle. Returns
// the winner and whether the player was among the awarded.
struct SAwarded {
    CBushou* winner = nullptr;
    bool player = false;
};
SAwarded AwardPlaces(const std::vector<CBushou*>& list, const std::array<SAward, 3>& table, bool shown, int message,
                     int cityId) {
    SAwarded result;
    CBushou* player = GetPlayerBushou();
    for (std::size_t i = 0; i < std::min(kPlaces, list.size()); ++i) {
        CBushou* o = list[i];
        // The list is sorted highest first, so nobody after the first officer below the minimum
        // can qualify: with 500, 310 and 290 only two places are rewarded.
        if (QuarterMerit(o) < kKousekiAwardMinimum) break;
        if (i == 0) result.winner = o;
        if (o != player) {
            GiveMerit(o, table[i].merit);
            continue;
        }
        // Set even when the payment is left to the dialog's runner, so that the caller does not
        // also announce the winner to a player who has an award of his own.
        result.player = true;
        if (shown) continue;
        RecordPlayerAward(player, message, static_cast<int>(i), cityId, table[i]);
        PayPlayer(player, table[i]);
    }
    return result;
}

bool IsWithArmyOf(const CBushou* a, const CBushou* b) {
    return a->locationKind == kArmyLocation && b->locationKind == kArmyLocation && a->gunzeiOrButaiId == b->gunzeiOrButaiId;
}

}  // namespace

int GetKousekiQuarterMerit(const CBushou* officer) { return officer != nullptr ? QuarterMerit(officer) : 0; }

// Two officers without a present city would carry equal ids, so the id must also be a valid one.
// When one is in a city and the other in an army, the army test fails and they are not together.
bool IsKousekiTogether(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->locationKind <= kLastCityLocation && b->locationKind <= kLastCityLocation)
        return ReadCityId(a->presentCityId) >= 0 && a->presentCityId == b->presentCityId;
    return IsWithArmyOf(a, b);
}

bool IsKousekiRankingOff() { return GetGameData().state.stepByte[kRankingOffByte] != 0; }
void SetKousekiRankingOff(bool off) { GetGameData().state.stepByte[kRankingOffByte] = off ? 1 : 0; }

// Sorts by the least important key first, so each pass must keep the order of equal officers from
// the pass before. The player is taken out and put back at the end just before the last pass,
// which leaves him behind everyone with the same quarter merit. With ids 3, 5 and the player all
// at 400 and equal merit, the order is 3, 5, player, even if the player's id is 1.
void SortKousekiRankingList(std::vector<CBushou*>& list) {
    CBushou* player = GetPlayerBushou();
    const auto at = std::find(list.begin(), list.end(), player);
    const bool held = player != nullptr && at != list.end();
    if (held) list.erase(at);
    SortBushouListByColumn(list, kIdColumn, true);
    SortBushouListByColumn(list, kMeritColumn, false);
    if (held) list.push_back(player);
    SortBushouListByColumn(list, kQuarterMeritColumn, false);
}

int GetKousekiRankingSpeaker(int headId) {
    const CBushou* player = GetPlayerBushou();
    const CBushou* head = FindBushou(headId);
    if (player == nullptr || head == nullptr) return kRankingAdviser;
    const int k = player->locationKind;
    const bool inCity = k <= kLastCityLocation;
    const int present = ReadCityId(player->presentCityId);
    // The head speaks for himself only when the player is the head or can meet him, in the same
    // valid city or in the same army.
    if (player == head || (inCity && present >= 0 && ReadCityId(head->presentCityId) == present) ||
        (k == kArmyLocation && IsWithArmyOf(player, head)))
        return headId;
    // An envoy is sought only in a city of the player's own force; anywhere else, or when none is
    // found, the adviser speaks.
    if (inCity && present >= 0 && GetCityForceIdById(present) == GetPlayerForceId()) {
        const int envoy = GetEnvoyBushou(head, present, -1, -1);
        if (envoy >= 0) return envoy;
    }
    return kRankingAdviser;
}

// Pays the player after his ranking was shown, or after the dialog stopped early. AwardPlaces
// skips him in that case, so calling this for a ranking that was not shown would pay him twice. It
// writes the chronicle, plays the sound and shows the message first, and pays once the message
// window is closed.
void GiveKousekiRankingPlayerAward(const CForce* force, const CCity* city, const std::vector<CBushou*>& list) {
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    const auto& table = force != nullptr ? kForceAwards : kCityAwards;
    for (std::size_t i = 0; i < std::min(kPlaces, list.size()); ++i) {
        if (QuarterMerit(list[i]) < kKousekiAwardMinimum) return;
        if (list[i] != player) continue;
        const SAward& award = table[i];
        // The city is named only in a city ranking; with a force the id stays -1.
        const int cityId = force == nullptr && city != nullptr ? city->id : -1;
        RecordPlayerAward(player, force != nullptr ? kMsgForcePlace : kMsgCityPlace, static_cast<int>(i), cityId, award);
        PlaySe(kGoodNewsSe);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetNumberArgs(award.merit, award.gold, 0, 0, 0);
        CMessageWin& win = GetMessageWin();
        win.ShowMessage(GetMessage(kMsgAward));
        win.CloseMessage(true);
        PayPlayer(player, award);
        return;
    }
}

// Runs once for each force and must run while merit2 still holds the quarter's merit. The dialog
// comes before AwardPlaces, so the player sees the list before the other officers receive their
// merit.
void AwardForceKousekiRanking(CForce* force) {
    if (force == nullptr || force->GetRulerId() < 0 || FindBushou(force->GetRulerId()) == nullptr || IsKousekiRankingOff())
        return;
    std::vector<CBushou*> ranked;
    ListForceBushou(force, &ranked, true, true);
    // Officers matched by either test do not compete in the force ranking, so a player among them
    // is not found in the list below.
    std::erase_if(ranked, [](const CBushou* o) { return IsBushouTaishu(o) || IsBushouGundanLeader(o); });
    SortKousekiRankingList(ranked);
    std::vector<CCity*> cities;
    ListForceCities(force, &cities);
    CBushou* player = GetPlayerBushou();
    const bool mine = player != nullptr && GetBushouForceId(player) == force->id;
    bool shown = false;
    if (mine) {
        // When the player is not in the list this equals the list's size, and the test for placed
        // fails.
        const auto place = static_cast<std::size_t>(std::find(ranked.begin(), ranked.end(), player) - ranked.begin());
        // A force with one city gets no separate city ranking, so any listed place lets the player
        // see this one. With more cities he must be in the first three: at index 4 he is not
        // placed and may see his city's ranking instead.
        const bool placed = place < (cities.size() == 1 ? ranked.size() : std::min(kPlaces, ranked.size()));
        shown = placed || IsBushouRuler(player) || IsBushouForceJuushin(player) || IsBushouGundanJuushin(player);
        // No dialog opens while a war runs. Clearing shown also sends the player's award to the
        // chronicle in AwardPlaces, since no runner will pay it.
        if (IsWarRunning()) shown = false;
        else if (shown) RunKousekiRankingDialog(force, nullptr, ranked);
    }
    const SAwarded awarded = AwardPlaces(ranked, kForceAwards, shown, kMsgCityPlace, -1);
    if (mine && !awarded.player && awarded.winner != nullptr) AnnounceWinner(awarded.winner, kMsgForcePlace);
    // With fewer than two cities a city list would only repeat the force's officers, so the work
    // ends here.
    if (cities.size() < 2) return;
    for (CCity* city : cities) {
        std::vector<CBushou*> staff;
        for (std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
            CBushou* o = FindBushou(ReadBushouId(id));
            const int post = ReadBushouPost(o);
            // Only officers with posts 9 to 12 compete in a city's ranking.
            if (o != nullptr && post >= kFirstCityPost && post <= kLastCityPost) staff.push_back(o);
        }
        SortKousekiRankingList(staff);
        bool show = false;
        bool announce = false;
        // City rankings are shown only when the force ranking was not, so the player never sees
        // both in one quarter.
        if (mine && !shown) {
            show = ReadCityId(player->cityId) == city->id;
            // The player governing this city also gets the winner written to the chronicle. The
            // flag survives a war, when the dialog itself is suppressed.
            if (ReadBushouId(city->taishuId) == player->id && ReadBushouPost(player) == kPostTaishu) show = announce = true;
        }
        if (IsWarRunning()) show = false;
        else if (show) RunKousekiRankingDialog(nullptr, city, staff);
        const SAwarded cityAwarded = AwardPlaces(staff, kCityAwards, show, kMsgCityPlace, city->id);
        if (cityAwarded.player) announce = false;
        if (announce && cityAwarded.winner != nullptr) AnnounceWinner(cityAwarded.winner, kMsgCityPlace);
    }
    if (!ranked.empty() && ranked.front() == player) SetPlayRecordUnlock(kKousekiTopRecord);
}

// Drops only the pointers; the officer records belong to the game data.
void CKousekiRankingState::Reset() {
    for (int& index : indexes) index = -1;
    records.clear();
}
