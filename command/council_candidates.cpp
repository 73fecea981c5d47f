/*
 * Prepares the candidates of the three councils so that a driver can read mode, seat, members and
 * days from them. Each Refresh checks the actor, trims the participants, and then splits: the
 * player's officer gets lists to choose from, a computer caller has to bring his participants and
 * a valid seat or corps. Both paths end in FinishRefresh, which measures routes, derives the days
 * and sorts. A failed check resets the candidate, leaving mode kReset.
 */
#include "command/council_candidates.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/candidate_lists.h"
#include "rules/council_lists.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_list_sort.h"

namespace {

// The officer-list columns the candidates are ordered by.
constexpr int kColumnReading = 6;
constexpr int kColumnAbilitySum = 141;
constexpr int kColumnRankClass = 119;
constexpr int kColumnPosition = 112;
constexpr int kColumnRoute = 157;

// Guards the index into routeDays, which has one entry per officer id.
bool IsActorId(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsCityId(int id) { return id >= 0 && id < CCity::kCount; }

// Uses the present city, not the GetCityId that the corps commands go by. An unknown officer and a
// city id out of range both give -1.
int PresentCityOf(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return -1;
    const int city = officer->GetPresentCityId();
    return IsCityId(city) ? city : -1;
}

// The last call is the strongest key, and each sort relies on ties keeping the order of the one
// before.
void SortOfficers(std::vector<CBushou*>& list) {
    SortBushouListByColumn(list, kColumnReading, true);
    SortBushouListByColumn(list, kColumnAbilitySum, false);
    SortBushouListByColumn(list, kColumnRankClass, false);
    SortBushouListByColumn(list, kColumnPosition, false);
    SortBushouListByColumn(list, kColumnRoute, true);
}

}  // namespace

// routeDays and dialogStep are not touched; FillRouteDays clears the former whenever a Refresh
// reaches it.
void CCmdHyoujouParamBase::ResetBase() {
    actorId = -1;
    cityId = -1;
    participants.clear();
    eligible.clear();
    days = 0;
    seatValid = 0;
    playerJoins = false;
    mode = hyoujou_mode::kReset;
}

void CCmdHyoujouParamBase::KeepLetterRoom() {
    // Drops from the end in the list's present order, before any sorting by this Refresh: of 61
    // participants the last two go, whatever their rank.
    if (participants.size() > kHyoujouMaxMembers) participants.resize(kHyoujouMaxMembers);
}

// Reads routeDays as filled last, so FillRouteDays comes first; a participant outside eligible
// counts as 0 there. Routes of 12 and -1 give 360 and then 370 days.
void CCmdHyoujouParamBase::ComputeDays() {
    const auto routeOf = [this](int id) {
        const int d = routeDays[static_cast<std::size_t>(id)];
        return d < 0 ? kHyoujouNoRouteDays : d;
    };
    int d = 0;
    if (IsActorId(actorId) && IsPlayerBushou(static_cast<std::uint32_t>(actorId))) d = routeOf(actorId);
    bool player = false;
    for (const CBushou* p : participants) {
        const int id = ReadOwnBushouId(p);
        if (id < 0) continue;
        d = std::max(d, routeOf(id));
        player = player || IsPlayerBushou(static_cast<std::uint32_t>(id));
    }
    if (d > 0) d += kHyoujouGatherDays;
    // Matters only when every route is 0, since any longer one has already passed 10 by the line
    // above.
    if (player) d = std::max(d, kHyoujouGatherDays);
    days = d;
}

void CCmdHyoujouParamBase::SortEligible() { SortOfficers(eligible); }

void CCmdHyoujouParamBase::SortParticipants() { SortOfficers(participants); }

void CCmdHyoujouParamBase::TakeComputerParticipants() {
    if (participants.empty()) {
        mode = hyoujou_mode::kNobody;
        return;
    }
    mode = hyoujou_mode::kComputer;
    // FillRouteDays walks eligible, so this copy is what gives every participant a route.
    eligible = participants;
    for (const CBushou* p : participants) {
        if (IsPlayerBushouRecord(p)) mode = hyoujou_mode::kPlayerSummoned;
    }
}

void CCmdHyoujouParamBase::FillRouteDays(int routeCity) {
    routeDays.fill(0);
    if (IsPlayerBushou(static_cast<std::uint32_t>(actorId))) {
        routeDays[static_cast<std::size_t>(actorId)] = GetBushouRouteLengthToCity(actorId, routeCity);
    }
    for (const CBushou* p : eligible) {
        const int id = ReadOwnBushouId(p);
        if (id >= 0) routeDays[static_cast<std::size_t>(id)] = GetBushouRouteLengthToCity(id, routeCity);
    }
}

// The days are computed from the routes, so these two steps cannot be swapped.
void CCmdHyoujouParamBase::FinishRefresh(int routeCity) {
    FillRouteDays(routeCity);
    ComputeDays();
    SortEligible();
    SortParticipants();
}

void CCmdHyoujouSeiryokuParam::Reset() { ResetBase(); }

void CCmdHyoujouSeiryokuParam::Refresh() {
    if (!IsActorId(actorId)) {
        Reset();
        return;
    }
    KeepLetterRoom();
    if (IsPlayerBushou(static_cast<std::uint32_t>(actorId))) {
        mode = hyoujou_mode::kPlayerOrders;
    } else {
        // Only a computer caller needs a valid seat here; the player's order may go on without
        // one, with eligible and seatValid as the caller left them.
        if (!IsCityId(cityId)) {
            Reset();
            return;
        }
        TakeComputerParticipants();
        seatValid = 0;
    }
    FinishRefresh(cityId);
}

void CCmdHyoujouGundanParam::Reset() {
    ResetBase();
    gundanId = -1;
    gundanList.clear();
    cityList.clear();
}

void CCmdHyoujouGundanParam::Refresh() {
    if (!IsActorId(actorId)) {
        Reset();
        return;
    }
    KeepLetterRoom();
    seatValid = 0;
    if (IsPlayerBushou(static_cast<std::uint32_t>(actorId))) {
        mode = hyoujou_mode::kPlayerOrders;
        ListGundanHyoujouMembers(eligible, actorId, -1);
        std::vector<CGundan*> all;
        ListForceGundans(all, actorId, true);
        FilterGundansForHyoujou(gundanList, all);
        cityList.clear();
        for (const CGundan* corps : gundanList) {
            // A corps whose leader has no present city is left out, so positions in cityList need
            // not match those in gundanList.
            if (CCity* city = FindCity(PresentCityOf(corps->GetLeaderId()))) cityList.push_back(city);
        }
        // A sole corps is chosen outright; with none or several, gundanId and cityId keep their
        // earlier values.
        if (gundanList.size() == 1) {
            gundanId = gundanList.front()->id;
            cityId = PresentCityOf(gundanList.front()->GetLeaderId());
        }
    } else {
        const CGundan* corps = FindGundan(gundanId);
        if (corps == nullptr) {
            Reset();
            return;
        }
        cityId = PresentCityOf(corps->GetLeaderId());
        TakeComputerParticipants();
    }
    // Routes run to the caller's own present city here, whereas the force council measures them to
    // cityId.
    FinishRefresh(PresentCityOf(actorId));
    seatValid = IsCityId(cityId) ? 1 : 0;
}

void CCmdHyoujouToshiParam::Reset() {
    ResetBase();
    cityList.clear();
}

void CCmdHyoujouToshiParam::Refresh() {
    if (!IsActorId(actorId)) {
        Reset();
        return;
    }
    KeepLetterRoom();
    seatValid = 0;
    if (IsPlayerBushou(static_cast<std::uint32_t>(actorId))) {
        mode = hyoujou_mode::kPlayerOrders;
        ListToshiHyoujouMembers(eligible, actorId, -1);
        std::vector<CCity*> all;
        ListGundanCitiesOfBushou(all, actorId);
        FilterCitiesForHyoujou(cityList, all);
        // As with the corps, a single city is taken at once and otherwise the earlier choice
        // stays.
        if (cityList.size() == 1) cityId = cityList.front()->id;
    } else {
        if (!IsCityId(cityId)) {
            Reset();
            return;
        }
        TakeComputerParticipants();
    }
    FinishRefresh(PresentCityOf(actorId));
    // Set after both branches, so it reflects the final cityId, whether chosen here or brought by
    // the caller.
    seatValid = IsCityId(cityId) ? 1 : 0;
}
