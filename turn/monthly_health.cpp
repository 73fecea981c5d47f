/*
 * Once a month this takes the officers through illness, death and recovery, in that order. The
 * first two passes run only when age deaths are allowed and the first year is over, while the
 * recovery pass always runs. A list of those who fell ill this month is shared by the passes, so
 * that nobody dies or recovers in the month he falls ill. Illness and recovery are told through
 * one helper that writes the history entry and, for the player's own officer, opens a message.
 */
#include "turn/monthly_health.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bushou_death.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/month_history.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/column_orderings.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr std::size_t kLifespanOption = 1;
constexpr int kNoAgeDeaths = 2;
constexpr int kFirstYearDays = 360;
constexpr int kIllChancePerYear = 5;
constexpr int kDeathChance = 35;
constexpr int kRecoverPerSetting = 25;
constexpr int kRecoverFacility = 18;
constexpr int kRecoverFacilityBonus = 30;
constexpr int kBirthYearCap = 350;
constexpr int kArmyLocation = 4;
constexpr int kMsgIllHistory = 10415;
constexpr int kMsgIllShown = 10416;
constexpr int kMsgRecoveredHistory = 10417;
constexpr int kMsgRecoveredShown = 10418;
constexpr int kBadNewsSe = 10;
constexpr int kHealthGoodNewsSe = 8;
constexpr int kHealthy = 0;
constexpr int kIll = 1;
constexpr int kIllWorse = 2;
constexpr int kServing = 3;

// States 1 to 4 take part in the health step; 0 and anything from 5 up do not.
bool InGame(const CBushou& o) { return o.state >= 1 && o.state <= 4; }
bool IsIll(const CBushou& o) { return o.condition == kIll || o.condition == kIllWorse; }

// The player hears of his own force's serving officers and of his kin, wherever they are.
void Announce(const CBushou& o, const CBushou* player, int playerForce, int historyMessage, int shownMessage, int se) {
    const bool kin = &o == player || IsBushouKin(player, &o);
    const int force = GetBushouForceId(&o);
    CMessageManager& m = GetMessageManager();
    // The test for a force of 0 or more keeps a player without a force from matching other
    // officers without one. Kin are reported whatever their state or force.
    if ((o.state == kServing && playerForce >= 0 && force == playerForce) || kin) {
        m.ClearArgs();
        m.SetBushouArg(o.id, 0);
        int x = 0;
        int z = 0;
        GetBushouCityMapPosition(&o, &x, &z);
        AddForceMonthEntry(force, GetMessage(static_cast<std::uint32_t>(historyMessage)), x, z);
    }
    if (&o != player) return;
    PlaySe(se);
    m.ClearArgs();
    m.SetBushouArg(o.id, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(o.id, GetMessage(static_cast<std::uint32_t>(shownMessage)));
    win.CloseMessage(true);
}

}  // namespace

int GetLifespanSetting() { return GetGameData().state.option[kLifespanOption]; }

void ProcessMonthlyHealth() {
    CGame& game = GetGameData();
    CBushou* player = GetPlayerBushou();
    const int playerForce = GetBushouForceId(player);
    const int setting = GetLifespanSetting();
    const int year = game.GetYear();
    const bool ageTakesItsToll = game.state.dayCount >= kFirstYearDays && setting != kNoAgeDeaths;
    std::vector<bool> newlyIll(CBushou::kCount, false);
    if (ageTakesItsToll) {
        for (CBushou& o : game.bushous) {
            if (!o.IsValid() || !InGame(o) || o.condition != kHealthy) continue;
            const int lifeEnd = GetBushouDeathYear(&o);
            if (year < lifeEnd) continue;
            // The chance starts at 5 in the life-end year itself and grows by 5 a year: with life
            // end 200 it is 20 in 203, and it reaches 100 in 219.
            const int chance = std::min(100, kIllChancePerYear * (year - lifeEnd + 1));
            // The fourth argument is 1 here, 3 for the death draw and 2 for recovery, which keeps
            // the three draws of one officer apart.
            if (SeededRandom(100, 1, o.id, 1, 0, 0, 0) >= chance) continue;
            o.condition = kIll;
            newlyIll[o.id] = true;
            Announce(o, player, playerForce, kMsgIllHistory, kMsgIllShown, kBadNewsSe);
        }
        // The dying are collected first and handled after the scan, so the deaths follow the order
        // by post and then id, not the record order.
        std::vector<CBushou*> dying;
        for (CBushou& o : game.bushous) {
            if (!o.IsValid() || !InGame(o) || !IsIll(o) || newlyIll[o.id] || year < GetBushouDeathYear(&o)) continue;
            if (SeededRandom(100, 1, o.id, 3, 0, 0, 0) < kDeathChance) dying.push_back(&o);
        }
        SortRecordList(dying, CompareBushouByPostThenId);
        for (CBushou* o : dying) ProcessBushouDeath(o, -1, -1, true, true, -1, kDeathOfAge, false);
    }
    for (std::size_t i = 0; i < game.bushous.size(); ++i) {
        CBushou& o = game.bushous[i];
        const bool candidate = InGame(o) && IsIll(o) && !newlyIll[i] && o.locationKind != kArmyLocation;
        const int r = SeededRandom(100, 1, static_cast<int>(i), 2, 0, 0, 0);
        if (!candidate) continue;
        // The birth year itself counts as age 1: born in 170, an officer is 31 in 200. Birth years
        // above 350 are taken as 350.
        const int age = year - std::min<int>(o.birthYear, kBirthYearCap) + 1;
        const int bonus = HasCityFacility(FindCity(ReadCityId(o.cityId)), kRecoverFacility) ? kRecoverFacilityBonus : 0;
        // With setting 0, age 60 and no facility the chance is 40. With setting 1, age 31 and the
        // facility it is 25 + 30 + 69, capped to 100. Setting 2 ignores age and gives 50, or 80
        // with the facility.
        const int chance = std::min(100, setting * kRecoverPerSetting + bonus + (setting != kNoAgeDeaths ? 100 - age : 0));
        if (r >= chance) continue;
        o.condition = kHealthy;
        Announce(o, player, playerForce, kMsgRecoveredHistory, kMsgRecoveredShown, kHealthGoodNewsSe);
    }
}
