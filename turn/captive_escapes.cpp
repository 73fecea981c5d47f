/*
 * Walks the cities once a month, gathers the captives who get away from each, tells the player
 * what his post entitles him to hear, and then strips the escapees of their force. The player's
 * seat is read once before the walk, and both notices are decided from it. A single city can give
 * two notices, one as the place that lost captives and one for the player's own people among them.
 * The cities are sorted first, so the news comes in a fixed order.
 */
#include "turn/captive_escapes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/month_history.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kAbilityStep = 30;
constexpr int kMsgEscapeHistory = 10210;
constexpr int kMsgEscapeShown = 10211;
constexpr int kBadNewsSe = 10;
constexpr int kEscapeGoodNewsSe = 8;

// What the player's officer hears of, read once at the start of the step.
struct SPlayerSeat {
    int force = -1;
    int corps = -1;
    int home = -1;
    int post = -1;
};

// Posts 0-3 hear for the whole force, 4-7 for the corps, 8-11 for the home city. With another
// post, or no player, all three tests fail and no notice is given.
bool ForceSeat(const SPlayerSeat& p) { return p.post >= 0 && p.post <= 3; }
bool CorpsSeat(const SPlayerSeat& p) { return p.post >= 4 && p.post <= 7; }
bool CitySeat(const SPlayerSeat& p) { return p.post >= 8 && p.post <= 11; }

// The better of abilities 1 and 2 sets the odds: 95 / 30 gives 3, so the roll must come below 3
// out of 100. Raising the ability to at least 30 keeps the threshold from falling to 0.
bool Escapes(const CBushou& captive, int cityId, bool ownerless) {
    if (ownerless) return true;
    const int best = std::max(GetBushouEffectiveAbility(&captive, 1, true), GetBushouEffectiveAbility(&captive, 2, true));
    const int h = std::max(best, kAbilityStep);
    return SeededRandom(100, 1, captive.id, cityId, 0, 0, 0) < h / kAbilityStep;
}

// The higher grade first, then the lower id.
bool EscapeeFirst(const CBushou* a, const CBushou* b) {
    // A grade byte above 3 counts as -1 and so sorts behind grade 0.
    const int ga = a->profileCodeI <= 3 ? a->profileCodeI : -1;
    const int gb = b->profileCodeI <= 3 ? b->profileCodeI : -1;
    if (ga != gb) return ga > gb;
    return a->id < b->id;
}

// The list must not be empty, because its first officer is named in the text. It is sorted in
// place, so the caller's list is reordered too.
void Announce(std::vector<CBushou*> escapees, int forceId, int cityId, int se) {
    SortRecordList(escapees, EscapeeFirst);
    CMessageManager& m = GetMessageManager();
    auto args = [&m, &escapees, cityId] {
        m.ClearArgs();
        m.SetBushouArg(escapees.front()->id, 0);
        m.SetPlaceArgAt(cityId, 0);
        m.SetCityArg(cityId, 0);
        m.SetNumberArg(static_cast<int>(escapees.size()), 0);
    };
    args();
    int x = 0;
    int z = 0;
    GetCityMapPosition(cityId, &x, &z);
    AddForceMonthEntry(forceId, GetMessage(kMsgEscapeHistory), x, z);
    PlaySe(se);
    // Set again so that the shown text does not depend on the arguments outlasting the history
    // entry.
    args();
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(kMsgEscapeShown));
    win.CloseMessage(true);
}

}  // namespace

void ProcessCaptiveEscapes() {
    CGame& game = GetGameData();
    const CBushou* player = GetPlayerBushou();
    SPlayerSeat seat;
    if (player != nullptr) {
        seat = {GetBushouForceId(player), ReadGundanId(player->gundanId), ReadCityId(player->cityId), ReadBushouPost(player)};
    }
    // Cities with an owner first, other forces' before the player's, then by id.
    std::vector<CCity*> cities;
    for (CCity& city : game.cities) cities.push_back(&city);
    // Rank 0 is another force's city, 1 the player's, 2 one without an owner. A player without a
    // force gives no city rank 1.
    auto rank = [&seat](const CCity* c) {
        const int owner = GetCityForceId(c);
        return owner < 0 ? 2 : (seat.force >= 0 && owner == seat.force ? 1 : 0);
    };
    SortRecordList(cities, [&rank](const CCity* a, const CCity* b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a->id < b->id;
    });
    const int today = game.state.dayCount;
    std::vector<CBushou*> escapees;
    std::vector<CBushou*> ours;
    for (CCity* city : cities) {
        if (city->id >= CCity::kCount) continue;
        const int owner = GetCityForceId(city);
        escapees.clear();
        for (std::uint16_t id : city->officerLists[CCity::kCaptiveOfficers]) {
            CBushou* k = FindBushou(ReadBushouId(id));
            // A captive marked on day 100 gets his first chance on day 191. The wait comes before
            // the owner test, so it holds in ownerless cities too.
            if (k == nullptr || today <= k->dayMark + kCaptiveEscapeDays) continue;
            if (Escapes(*k, city->id, owner < 0)) escapees.push_back(k);
        }
        if (escapees.empty()) continue;
        const bool holder = (ForceSeat(seat) && owner >= 0 && owner == seat.force) ||
                            (CorpsSeat(seat) && ReadGundanId(city->gundanId) == seat.corps && seat.corps >= 0) ||
                            (CitySeat(seat) && city->id == seat.home);
        if (holder) Announce(escapees, owner, city->id, kBadNewsSe);
        ours.clear();
        for (CBushou* k : escapees) {
            if ((ForceSeat(seat) && seat.force >= 0 && GetBushouForceId(k) == seat.force) ||
                (CorpsSeat(seat) && seat.corps >= 0 && ReadGundanId(k->gundanId) == seat.corps) ||
                (CitySeat(seat) && seat.home >= 0 && ReadCityId(k->cityId) == seat.home))
                ours.push_back(k);
        }
        if (!ours.empty()) Announce(ours, seat.force, city->id, kEscapeGoodNewsSe);
        // Left to the end because the tests above compare each escapee's force, corps and home
        // with the player's.
        for (CBushou* k : escapees) ChangeBushouForce(k, -1, true);
    }
}
