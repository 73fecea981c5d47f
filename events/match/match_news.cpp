// The news of a won match (see match_news.h).
#include "events/match/match_news.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/map_side.h"
#include "rules/bushou_values.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_renown.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// Tells the player about a match his officer won and passes the news on to officers who were near.
// SpreadMatchNews drives it: it checks the two officers, has MatchNewsLevel grade the loser, and
// stops there when the grade is negative. Otherwise it collects the witnesses, shows the message
// and waits for it, and last hands the witnesses with the level to PickNoticeBushou.
constexpr int kMatchNewsOfficerLimit = 1300;
constexpr int kMatchNewsCityLimit = 60;
constexpr int kMatchNewsLocationArmy = 4;
constexpr int kMatchNewsLocationLastPlace = 2;
constexpr int kMatchNewsDuelMessage = 13242;
constexpr int kMatchNewsDebateMessage = 13243;
constexpr int kMatchNewsUnitSlots = 10;

// A negative or unknown unit adds nothing. The same officer may be added twice, as
// MatchNewsWitnesses removes duplicates at the end.
void MatchNewsAddUnit(std::vector<int>& out, int unit) {
    const CButai* b = unit >= 0 ? FindButai(unit) : nullptr;
    if (b == nullptr) return;
    for (const std::int16_t officer : b->bushouId)
        if (officer >= 0 && officer < kMatchNewsOfficerLimit) out.push_back(officer);
}

}  // namespace

int MatchNewsLevel(bool prominent, int renown, int ability) {
    // The highest level is tried first, and renown and ability must both pass in the same line:
    // renown 2500 with ability 96 misses the first line and gives 1. Prominence replaces the
    // renown but not the ability.
    if ((prominent || renown >= 3000) && ability >= 95) return 2;
    if ((prominent || renown >= 2000) && ability >= 90) return 1;
    if ((prominent || renown >= 1000) && ability >= 85) return 0;
    return -1;
}

std::vector<int> MatchNewsWitnesses(int winner, int loser, int battleRecord) {
    std::vector<int> out;
    const CBushou* w = FindBushou(winner);
    // The sources are tried in order and only one is used. A battle record that is negative or not
    // found leads on to the winner's own place.
    if (const CBattleBase* battle = battleRecord >= 0 ? GetBattleBaseOf(static_cast<std::int16_t>(battleRecord)) : nullptr;
        battle != nullptr) {
        for (int side = 0; side < 2; ++side)
            for (unsigned n = 0; n < static_cast<unsigned>(kMatchNewsUnitSlots); ++n) MatchNewsAddUnit(out, battle->GetSideButaiId(side, n));
    } else if (w != nullptr && w->locationKind == kMatchNewsLocationArmy) {
        // He stands in a unit: the witnesses are the officers of the army it marches in.
        const CButai* unit = FindButai(w->gunzeiOrButaiId);
        const CGunzei* army = unit != nullptr ? FindGunzei(unit->gunzeiId) : nullptr;
        if (army != nullptr) {
            for (const std::uint16_t u : army->butaiId) MatchNewsAddUnit(out, u);
        } else if (unit != nullptr) {
            // A unit that belongs to no army still has its own officers as witnesses.
            MatchNewsAddUnit(out, unit->id);
        }
    } else if (w != nullptr && w->locationKind <= kMatchNewsLocationLastPlace && w->presentCityId < kMatchNewsCityLimit) {
        for (const CBushou& o : GetGameData().bushous)
            if (o.id < kMatchNewsOfficerLimit && o.presentCityId == w->presentCityId) out.push_back(o.id);
    }
    // std::unique removes only neighbouring duplicates, so the list must be sorted first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    std::erase_if(out, [winner, loser](int o) { return o == winner || o == loser; });
    return out;
}

void SpreadMatchNews(int winner, int loser, bool duel, int renownIndex, int battleRecord) {
    const CBushou* l = FindBushou(loser);
    // The sign of winner is tested before the cast, which would turn -1 into a huge id.
    if (l == nullptr || winner < 0 || !IsPlayerBushou(static_cast<std::uint32_t>(winner)) || (l->kind >= 6 && l->kind <= 9)) return;
    // An index outside 0-2 counts as renown 0, so only a prominent loser can then make news.
    const int renown = renownIndex >= 0 && renownIndex <= 2 ? std::clamp<int>(l->repute[static_cast<std::size_t>(renownIndex)], -5000, 5000) : 0;
    const int ability = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(loser), duel ? 1 : 2);
    const int level = MatchNewsLevel(IsBushouProminentById(static_cast<std::uint32_t>(loser)), renown, ability);
    if (level < 0) return;
    const std::vector<int> witnesses = MatchNewsWitnesses(winner, loser, battleRecord);
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetBushouArg(loser, 0);
    messages.SetBushouArg(winner, 1);
    messages.SetNumberArg(level, 0);
    const char* text = GetMessage(static_cast<std::uint32_t>(duel ? kMatchNewsDuelMessage : kMatchNewsDebateMessage));
    // A message the tables lack opens no empty window.
    if (text != nullptr && text[0] != '\0') {
        CMessageWin& window = GetMessageWin();
        window.OpenMessage(true, false, false);
        window.ShowMessageWait(text);
        window.CloseMessage(true);
    }
    // Some of the witnesses, drawn by the news's level, send the player's officer word.
    NoticeGroup told;
    // Runs even when there was no text to show. Ids without a record are left out, so the group
    // holds no null.
    for (const int id : witnesses)
        if (CBushou* witness = FindBushou(id)) told.members.push_back(witness);
    PickNoticeBushou(told, level, renownIndex);
}
