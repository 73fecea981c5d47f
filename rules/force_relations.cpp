/*
 * Decides whether two forces are hostile or share a border, and charges a force whose armies stand
 * at the other's places once an agreement has run out. Agreements are month counters kept in both
 * force records, so a breach writes both sides together. CheckLapsedForceAgreement drives the
 * breach rule: with the counters at zero it collects the threatening armies of both directions
 * through ListGunzeiThreateningForce, hands each offender to BreakForceAgreement and then informs
 * the player by messages and a history entry. A breach sets the counter back to one month, which
 * holds off a second charge until it has run down again.
 */
#include "rules/force_relations.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_merit.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/force_names.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/map_distance.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kNearEndMonths = 6;
constexpr int kBreachDays = 180;
constexpr int kBreachRepute = -500;
constexpr int kBlameMerit = -5000;
constexpr int kSeBreach = 10;
constexpr int kTextAlliance = 977;
constexpr int kTextTruce = 1192;
constexpr int kMsgPlayerBlamed = 13315;
constexpr int kMsgHistory = 13316;
constexpr int kMsgOwnArmiesFirst = 13317;
constexpr int kMsgOwnArmiesSecond = 13318;
constexpr int kMsgTheirArmies = 13319;
// Cities, towns and gates share one run of place numbers: a city keeps its id, town 5 becomes 65
// and gate 5 becomes 365. The same number is passed to GetNode as the node number.
constexpr int kGatePlaceBase = 360;
constexpr int kTownPlaceBase = 60;

int ForceIdOfRecord(const CForce* f) { return f != nullptr ? ReadForceId(f->id) : -1; }

// Both records must carry the same value, because AreForcesHostile reads the first force's
// counters alone. An id outside the arrays leaves both records untouched, so the two sides cannot
// drift apart here.
void SetBothCounters(CForce& a, CForce& b, bool isAlliance, int months) {
    const auto value = static_cast<std::uint8_t>(months);
    const auto ia = static_cast<std::size_t>(a.id);
    const auto ib = static_cast<std::size_t>(b.id);
    if (ia >= CForce::kCount || ib >= CForce::kCount) return;
    (isAlliance ? a.diploValue1 : a.diploValue2)[ib] = value;
    (isAlliance ? b.diploValue1 : b.diploValue2)[ia] = value;
}

// Looks in one direction: f has agreed to support other and months remain. A caller that means the
// pair has to ask in both orders.
bool SupportRuns(const CForce& f, int other) { return GetForceSupportForce(f) == other && GetForceSupportMonths(f) != 0; }

// The message with the two forces and the agreement's name, spoken in the message window.
void ShowAgreementMessage(int messageId, int forceA, int forceB, const char* agreement) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArgs(forceA, forceB);
    m.SetStringArg(agreement, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

}  // namespace

int GetForceSupportForce(const CForce& f) { return ReadForceId(f.cityRefB); }
int GetForceSupportMonths(const CForce& f) { return f.miscCodeB; }
int GetForceSupportState(const CForce& f) { return f.miscCodeF; }
void SetForceSupportState(CForce& f, int state) { f.miscCodeF = static_cast<std::uint8_t>(state); }
int GetForceBrokeFaithUntilDay(const CForce& f) { return f.coalitionValue; }
void SetForceBrokeFaithUntilDay(CForce& f, int day) { f.coalitionValue = static_cast<std::uint16_t>(day); }

// The id range is checked first, so resultForBadId also answers for -1, which the unsigned cast
// turns into a huge number, while a missing record or ruler gives false. Example: an alliance
// counter of 4 with a truce counter of 0 is hostile when nearEndCounts is set (4 <= 6) and not
// hostile otherwise (4 > 0).
bool AreForcesHostile(int forceA, int forceB, bool nearEndCounts, bool resultForBadId) {
    if (static_cast<unsigned>(forceA) >= CForce::kCount || static_cast<unsigned>(forceB) >= CForce::kCount)
        return resultForBadId;
    const CForce* a = FindForce(forceA);
    const CForce* b = FindForce(forceB);
    if (a == nullptr || b == nullptr || !a->HasRuler() || !b->HasRuler() || forceA == forceB) return false;
    const int t = nearEndCounts ? kNearEndMonths : 0;
    const auto other = static_cast<unsigned>(forceB);
    return a->GetDiploValue1(other) <= t && a->GetDiploValue2(other) <= t;
}

bool AreForceRecordsHostile(const CForce* a, const CForce* b, bool resultForBadId) {
    return AreForcesHostile(a != nullptr ? a->id : -1, b != nullptr ? b->id : -1, false, resultForBadId);
}

// Passes false as the answer for bad ids, so a null on either side never counts as hostile here,
// whereas AreForceRecordsHostile leaves that answer to its caller.
bool AreForcesHostileForCity(const CForce* force, const CForce* citySide, bool nearEndCounts) {
    return AreForcesHostile(force != nullptr ? force->id : -1, citySide != nullptr ? citySide->id : -1, nearEndCounts, false);
}

bool IsForceBorderingForce(const CForce* force, int otherForceId) {
    // A force does not border itself; without the last test two adjacent cities of one force would
    // count as a border.
    if (force == nullptr || static_cast<unsigned>(otherForceId) >= CForce::kCount || otherForceId == force->id) return false;
    std::vector<CCity*> cities;
    (void)ListForceCities(force, &cities);
    for (const CCity* city : cities) {
        // Ids from CCity::kCount up name no city and are skipped. A link counts when it is entered
        // in the neighbour list of the force's own city; the other city's list is not read.
        for (std::uint8_t n : city->neighbourCityId)
            if (n < CCity::kCount && GetCityForceIdById(n) == otherForceId) return true;
    }
    return false;
}

bool IsForceBorderingForceById(int forceId, int otherForceId) {
    if (static_cast<unsigned>(forceId) >= CForce::kCount) return false;
    return IsForceBorderingForce(FindForce(forceId), otherForceId);
}

// Gathers the places of forceB as place numbers first and then tests the armies of forceA against
// them, so ownership is looked up once per call and not once per army.
void ListGunzeiThreateningForce(int forceA, int forceB, std::vector<CGunzei*>* out) {
    if (out == nullptr) return;
    out->clear();
    CGame& game = GetGameData();
    std::vector<int> places;
    // The forceB >= 0 test matters because an unowned place reads as a negative force id and would
    // otherwise match a forceB of -1.
    for (const CCity& city : game.cities)
        if (city.IsValid() && GetCityForceId(&city) == forceB && forceB >= 0) places.push_back(city.id);
    for (std::size_t t = 0; t < game.towns.size(); ++t)
        if (forceB >= 0 && GetTownForceIdById(static_cast<int>(t)) == forceB) places.push_back(kTownPlaceBase + static_cast<int>(t));
    for (std::size_t g = 0; g < game.gates.size(); ++g)
        if (forceB >= 0 && ReadForceId(game.gates[g].forceId) == forceB) places.push_back(kGatePlaceBase + static_cast<int>(g));
    if (places.empty()) return;
    for (CGunzei& record : game.gunzeis) {
        const int id = ReadGunzeiId(record.id);
        if (id < 0 || IsGunzeiUnused(&record) || GetGunzeiJourneyFlag(&record) != 0 || GetGunzeiForceId(&record) != forceA) continue;
        const STargetRef army = STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(id)));
        for (int place : places) {
            // The distance test drops far armies first; the road test then drops those close on
            // the map but more than one link away. The break keeps an army near two places from
            // being listed twice.
            if (IsTargetBeyondReach(army, place, 1)) continue;
            if (!IsTargetWithinSteps(army, GetNode(static_cast<std::uint32_t>(place)), 1)) continue;
            out->push_back(&record);
            break;
        }
    }
}

// The breaker alone pays: the mark, a point of goodwill toward other, its ruler's repute and its
// serving officers' gauge. In the other force's record just the agreement counter changes.
void BreakForceAgreement(CForce* breaker, const CForce* other, bool isAlliance) {
    if (breaker == nullptr || other == nullptr) return;
    CGame& game = GetGameData();
    // The mark runs 180 days from today or from the end of an earlier mark, when that day fits.
    const int until = std::max<int>(GetForceBrokeFaithUntilDay(*breaker), game.GetDayCount()) + kBreachDays;
    // The day is kept in 16 bits, so a sum above 65535 leaves the old mark in place instead of
    // wrapping to an early day. Example: a breach on day 1000 without a mark gives 1180, and a
    // second on day 1100 gives 1180 + 180 = 1360.
    if (until <= 0xFFFF) SetForceBrokeFaithUntilDay(*breaker, until);
    const auto otherId = static_cast<unsigned>(other->id);
    const int goodwill = breaker->GetDiploValue3(otherId);
    if (goodwill > 0) (void)breaker->SetDiploValue3(otherId, goodwill - 1);
    if (CBushou* ruler = FindBushou(breaker->GetRulerId())) (void)ruler->AddRepute(0, kBreachRepute);
    for (std::uint16_t corpsId : breaker->gundanList) {
        const CGundan* corps = FindGundan(ReadGundanId(static_cast<std::uint8_t>(corpsId)));
        if (corps == nullptr) continue;
        for (std::uint16_t cityId : corps->cityList) {
            const CCity* city = FindCity(static_cast<int>(cityId));
            if (city == nullptr) continue;
            for (std::uint16_t officerId : city->officerLists[CCity::kServingOfficers]) {
                CBushou* officer = FindBushou(static_cast<int>(officerId));
                if (officer == nullptr) continue;
                // A code up to 4 is taken off the gauge; a higher one counts as -1 and so adds a
                // point. With code 4 a gauge of 2 would reach -2 and is clamped to 0; without the
                // clamp the byte would wrap to 254.
                const int grade = officer->reputeCode[0] <= 4 ? officer->reputeCode[0] : -1;
                officer->gauge = static_cast<std::uint8_t>(std::clamp(officer->gauge - grade, 0, 255));
            }
        }
    }
    // other is const, so the writable record is looked up by id. With one month back on the
    // counter, AreForcesHostile answers false for the pair unless nearEndCounts is set.
    CForce* mutableOther = FindForce(other->id);
    if (mutableOther != nullptr) SetBothCounters(*breaker, *mutableOther, isAlliance, 1);
}

// isAlliance says which agreement lapsed; it picks the counter that a breach refills and the
// agreement's name in the texts. Either force or both can be charged, and what the player is told
// depends on his post and on whose armies offended.
bool CheckLapsedForceAgreement(CForce* a, CForce* b, bool isAlliance) {
    if (a == nullptr || b == nullptr) return false;
    const int player = GetPlayerBushouId();
    const int playerForce = GetPlayerForceId();
    // Puts the player's force, when it takes part, into b. From here on l1 holds the other force's
    // armies at the player's places and l2 the player's armies at theirs, and the texts below rely
    // on that order.
    if (playerForce >= 0 && ForceIdOfRecord(a) == playerForce) std::swap(a, b);
    const int idA = ForceIdOfRecord(a);
    const int idB = ForceIdOfRecord(b);
    if (idA < 0 || idB < 0) return false;
    const auto ua = static_cast<unsigned>(idA);
    const auto ub = static_cast<unsigned>(idB);
    // A counter of either kind on either side ends the check, so a lapsed truce costs nothing
    // while an alliance still runs.
    if (a->GetDiploValue1(ub) != 0 || a->GetDiploValue2(ub) != 0 || b->GetDiploValue1(ua) != 0 || b->GetDiploValue2(ua) != 0)
        return false;
    if (SupportRuns(*a, idB) || SupportRuns(*b, idA)) return false;
    std::vector<CGunzei*> l1;
    std::vector<CGunzei*> l2;
    ListGunzeiThreateningForce(idA, idB, &l1);
    if (!l1.empty()) BreakForceAgreement(a, b, isAlliance);
    ListGunzeiThreateningForce(idB, idA, &l2);
    // When both lists are filled, both forces are charged, and the second breach writes the same
    // one month again.
    if (!l2.empty()) BreakForceAgreement(b, a, isAlliance);
    bool told = !l1.empty() || !l2.empty();
    const char* agreement = GetSystemText(isAlliance ? kTextAlliance : kTextTruce);
    CBushou* me = FindBushou(player);
    // idB is not negative here, so a playerForce of -1 cannot match it.
    const bool playerSide = me != nullptr && idB == playerForce;
    auto underPlayer = [](const std::vector<CGunzei*>& list) {
        return std::any_of(list.begin(), list.end(), [](const CGunzei* g) {
            return IsGunzeiPlayerControlled(ReadGunzeiId(g->id), false, false);
        });
    };
    // The player's officer, not a ruler, ordered an army to the doorstep: he carries the blame.
    if (me != nullptr && !IsBushouRuler(me) && underPlayer(l2)) {
        // The officer loses 500 repute and 5000 merit himself, on top of what BreakForceAgreement
        // charged to the force and its ruler.
        PlaySe(kSeBreach);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetForceArg(idA, 0);
        m.SetStringArg(agreement, 0);
        CMessageWin& win = GetMessageWin();
        win.ShowMessage(GetMessage(kMsgPlayerBlamed));
        win.CloseMessage(true);
        (void)me->AddRepute(0, kBreachRepute);
        for (CBushou& other : GetGameData().bushous) {
            if (&other == me || ReadOwnBushouId(&other) < 0) continue;
            const int post = GetBushouPositionIndex(&other);
            if ((post >= 0 && post <= 14) || post == 18) UpdateBushouRelationEvents(me, &other, false, 0, 0, true);
        }
        AddBushouKouseki(me, kBlameMerit, false, false, false, false, false);
        told = true;
    }
    // The entry is filed under force a, which the swap made the other party, with its colour, its
    // name and the position of its ruler's city. When no ruler is found the coordinates stay 0, 0.
    if (me != nullptr && me->state == 3 && (!l1.empty() || !l2.empty()) && playerSide) {
        char name[4] = {};
        GetForceNameById(name, sizeof name, idA);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetForceArgs(idA, idB);
        m.SetStringArg(agreement, 0);
        m.SetNumberArgs(1, 0, 0, 0, 0);
        int x = 0;
        int z = 0;
        const CBushou* ruler = FindBushou(a->GetRulerId());
        if (ruler != nullptr) GetCityPositionById(ReadCityId(ruler->cityId), &x, &z);
        (void)AddJishouEntry(GetGameData().GetDayCount(), a->colorId, name, GetMessage(kMsgHistory), x, z);
        told = true;
    }
    const int post = me != nullptr ? GetBushouPositionIndex(me) : -1;
    // Posts 0 and 1 hear of their own side's breach in any case, posts 4 and 8 when the player
    // controls one of the armies that caused it.
    if (!l2.empty() && playerSide &&
        (post == 0 || post == 1 || ((post == 4 || post == 8) && underPlayer(l2)))) {
        PlaySe(kSeBreach);
        ShowAgreementMessage(kMsgOwnArmiesFirst, idA, idB, agreement);
        ShowAgreementMessage(kMsgOwnArmiesSecond, idA, idB, agreement);
        told = true;
    }
    // The other force's breach is told to posts 0 and 1 alone, without the sound. When both sides
    // are charged, this text follows the two above.
    if (!l1.empty() && playerSide && (post == 0 || post == 1)) {
        ShowAgreementMessage(kMsgTheirArmies, idA, idB, agreement);
        told = true;
    }
    return told;
}

bool CheckLapsedForceAgreementById(int forceA, int forceB, bool isAlliance) {
    if (static_cast<unsigned>(forceA) >= CForce::kCount || static_cast<unsigned>(forceB) >= CForce::kCount) return false;
    return CheckLapsedForceAgreement(FindForce(forceA), FindForce(forceB), isAlliance);
}
