/*
 * Reads and changes the corps records in the game data. A city's gundanId ties it to a corps;
 * cityList is derived from that and feeds the troop and food sums, so those sums are as fresh as
 * the last RebuildGundanCityList. Creating a corps claims a free record, then moves the leader and
 * his city into it. Dissolving one goes the other way: posts and cities leave first, and the
 * record is cleared last, because the steps between still find things by its id.
 */
#include "rules/gundan_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/force_ai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gundan.h"
#include "data/bushou.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/city_economy.h"
#include "rules/city_owner.h"
#include "rules/city_values.h"
#include "rules/force_end.h"
#include "rules/force_members.h"
#include "rules/ninmujou_rules.h"
#include "rules/record_ids.h"

int GetGateForceId(int gateId) {
    if (gateId < 0 || gateId >= CGate::kCount) return -1;
    return ReadForceId(GetGameData().gates[static_cast<std::size_t>(gateId)].forceId);
}

// Works from the cities' own gundanId, so it has to run after a city has changed corps, once for
// the corps it left and once for the corps it joined.
void RebuildGundanCityList(CGundan* corps) {
    if (corps == nullptr) return;
    corps->cityList.Clear();
    for (const CCity& city : GetGameData().cities)
        if (city.gundanId == corps->id && city.id < CCity::kCount) (void)corps->cityList.Add(city.id);
}

bool IsRulerGundan(const CGundan* corps) {
    if (corps == nullptr) return false;
    const int leader = ReadBushouId(corps->leaderId);
    const CForce* force = FindForce(ReadForceId(corps->forceId));
    // An empty seat reads as -1, so the officer lookup is needed as well as the comparison:
    // without it a corps with no leader could match a force with no ruler.
    return FindBushou(leader) != nullptr && force != nullptr && force->GetRulerId() == leader;
}

bool IsRulerGundanById(int corpsId) { return IsRulerGundan(FindGundan(corpsId)); }

int GetGundanForceIdById(int corpsId) {
    const CGundan* corps = FindGundan(corpsId);
    return corps == nullptr ? -1 : ReadForceId(corps->forceId);
}

// Takes the cities from the stored cityList, not from the city table, and skips entries that name
// no city.
int GetGundanTotalTroops(const CGundan* corps) {
    if (corps == nullptr) return 0;
    std::vector<CCity*> cities;
    for (std::size_t n = 0; n < corps->cityList.Size(); ++n)
        if (CCity* city = FindCity(ReadCityId(static_cast<std::uint8_t>(corps->cityList.At(n))))) cities.push_back(city);
    return SumCityListTotalTroops(cities, false);
}

int GetGundanHyourou(const CGundan* corps) {
    if (corps == nullptr) return 0;
    std::int64_t sum = 0;
    // Each stock is clamped before it is added, so a negative one counts as 0 and 1,200,000 counts
    // as 1,000,000. The sum is kept in 64 bits and capped only on return.
    for (std::size_t n = 0; n < corps->cityList.Size(); ++n)
        if (const CCity* city = FindCity(ReadCityId(static_cast<std::uint8_t>(corps->cityList.At(n)))))
            sum += std::clamp<std::int32_t>(city->hyourou, 0, CCity::kStockMax);
    return static_cast<int>(std::min<std::int64_t>(sum, INT32_MAX));
}

int FindNearestForceCity(const CGundan* corps, int excludedCity, int x, int z) {
    if (corps == nullptr) return -1;
    const int force = ReadForceId(corps->forceId);
    if (force < 0) return -1;
    int best = -1;
    int bestDistance = 0;
    for (int city = 0; city < CCity::kCount; ++city) {
        if (city == excludedCity || GetCityForceIdById(city) != force) continue;
        int cx = 0;
        int cz = 0;
        GetCityPositionById(city, &cx, &cz);
        // The differences are taken in 64 bits so that their squares do not overflow an int. The
        // root is cut to a whole number, which makes near distances equal: offsets of (3, 4) and
        // (3, 5) both give 5, and the city with the lower id is kept.
        const std::int64_t dx = std::abs(static_cast<std::int64_t>(cx) - x);
        const std::int64_t dz = std::abs(static_cast<std::int64_t>(cz) - z);
        const int distance = static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dz * dz)));
        // Cities come in id order, so the first of equal distances keeps its place.
        if (best < 0 || distance < bestDistance) {
            best = city;
            bestDistance = distance;
        }
    }
    return best;
}

int FindNearestForceCityById(int corpsId, int excludedCity, int x, int z) {
    return FindNearestForceCity(FindGundan(corpsId), excludedCity, x, z);
}

// A valid officer is seated through SetBushouPostById, which is handed no corps id: here corpsId
// only has to name a record. Any id that names no officer takes the second path, which edits the
// seat and the old leader's post directly.
void AppointGundanLeader(int corpsId, int officerId) {
    CGundan* corps = FindGundan(corpsId);
    if (corps == nullptr) return;
    if (FindBushou(officerId) != nullptr) {
        SetBushouPostById(static_cast<std::uint32_t>(officerId), kPostGundanLeader, -1, true);
        return;
    }
    // No one: the seat is vacated. A leader who still holds the post falls back to governing his
    // home city when he governs it, else to plain service.
    CBushou* old = FindBushou(ReadBushouId(corps->leaderId));
    // The old leader was looked up before this, since the seat holds the only id that leads to
    // him. If he has already taken another post, that post is left alone.
    corps->leaderId = kNoId16;
    if (old == nullptr || ReadBushouPost(old) != kPostGundanLeader) return;
    const CCity* home = FindCity(ReadCityId(old->cityId));
    const bool governs = home != nullptr && ReadBushouId(home->taishuId) == ReadOwnBushouId(old);
    old->post = static_cast<std::uint8_t>(governs ? kPostTaishu : kPostServing);
}

namespace {

constexpr int kStateServing = 3;
constexpr int kStateCaptive = 4;
// The letter that sets its holder against a corps.
constexpr int kLetterAgainstCorps = 41;
// The computer forces' staffing: transfers and governors.
constexpr int kStaffingHandler = 13;

// An empty seat is skipped, so callers can pass leader and retainer fields as they stand.
void Assign(std::uint16_t officer, int post) {
    if (ReadBushouId(officer) >= 0) AssignBushouPostById(officer, post, true);
}

// The city moves into the target corps; a change of force is settled by the ownership rules.
void MoveCity(int city, int fromCorps, int toCorps) {
    // The old corps is passed in by the caller because the city is already assigned to the new one
    // when the force change is handled.
    CCity* record = FindCity(city);
    SetCityGundan(record, toCorps);
    HandleCityForceChange(record, fromCorps, toCorps, -1, 0, 0, false);
}

}  // namespace

// Order matters throughout: letters, posts and cities are settled while the corps still has its id
// and force, and the record is emptied at the end. A force without a valid ruler stops the work
// after the cities have moved, so its captives, its corps list and this record stay as they are.
void DissolveGundan(CGundan* corps, int targetCorpsId) {
    if (corps == nullptr) return;
    const int self = corps->GetId();
    // Read before any post changes, because the leader's reassignment below can alter the answer,
    // and the choice of retainers depends on it.
    const bool rulers = IsRulerGundan(corps);
    const int forceId = ReadForceId(corps->forceId);
    CForce* force = FindForce(forceId);
    int target = targetCorpsId;
    // An id of 120 or more stands for the corps of the force's ruler. If that is the corps being
    // dissolved, target equals self and the next check ends the call with nothing changed; a
    // negative target ends there too, as it has no force.
    if (target >= CGundan::kCount) target = GetForceRulerGundanId(force);
    // A free record (one without a force) is no corps to merge into.
    if (self < 0 || target == self || GetGundanForceIdById(target) < 0) return;

    CGame& game = GetGameData();
    for (CNinmujou& letter : game.ninmujous) {
        if (letter.letterKind != kLetterAgainstCorps || letter.targetWord[1] != self) continue;
        // A corps council letter names the corps in its second word. Its holder leaves it without reward.
        if (CBushou* holder = FindBushou(ReadBushouId(letter.bushouId[0])))
            EndBushouNinmujou(holder, true, false, false);
    }

    if (CBushou* leader = FindBushou(corps->GetLeaderId()))
        Assign(corps->leaderId, IsBushouTaishu(leader) ? kPostTaishu : kPostServing);
    // The ids are copied out, so whatever the reassignments do to the seats cannot disturb the
    // loop. The ruler's corps uses the force's three retainers in place of its own.
    const std::array<std::uint16_t, 3> retainers =
        rulers && force != nullptr ? force->juushinId : corps->juushinId;
    for (std::uint16_t officer : retainers) Assign(officer, kPostServing);

    // The list is refreshed first so that no city is missed, then copied, since the moves may
    // change it while they run. Both corps are rebuilt afterwards from the cities' new gundanId.
    RebuildGundanCityList(corps);
    std::vector<int> cities;
    for (std::size_t n = 0; n < corps->cityList.Size(); ++n) cities.push_back(corps->cityList.At(n));
    for (int city : cities) MoveCity(city, self, target);
    RebuildGundanCityList(corps);
    RebuildGundanCityList(FindGundan(target));
    // Only a merge across forces needs new staffing. The losing force gets it only while it still
    // has a ruler; the receiving force gets it in either case.
    if (GetGundanForceIdById(target) != forceId) {
        if (force != nullptr && FindBushou(force->GetRulerId()) != nullptr)
            GetForceAi().RunHandler(forceId, kStaffingHandler, 0, 1, 0, 0);
        GetForceAi().RunHandler(GetGundanForceIdById(target), kStaffingHandler, 0, 1, 0, 0);
    }

    if (force == nullptr || FindBushou(force->GetRulerId()) == nullptr) return;
    // Captives are found by the corps they still report, so they must be moved before the record
    // is cleared.
    for (CBushou& officer : game.bushous)
        if (officer.GetState() == kStateCaptive && officer.GetGundanId() == self)
            UpdateBushouGundan(ReadOwnBushouId(&officer), target, false);
    (void)force->gundanList.Remove(static_cast<std::uint16_t>(self));
    corps->Clear();
    // Clear empties the whole record, so its id is written back from the copy taken at the start.
    // The force's list was shortened just before, and if that left it empty the force ends, with
    // the target corps handed on.
    corps->id = static_cast<std::uint8_t>(self);
    if (force->gundanList.Empty()) DestroyForceById(forceId, target);
}

void DissolveGundanById(int corpsId, int targetCorpsId) { DissolveGundan(FindGundan(corpsId), targetCorpsId); }

// Every check that can return -1 comes before the first write, so a refusal leaves the officer,
// the city and the corps records untouched.
int CreateGundan(int officerId, int cityId) {
    CBushou* officer = FindBushou(officerId);
    const CCity* city = FindCity(cityId);
    if (officer == nullptr || city == nullptr || IsBushouGundanLeader(officer) ||
        officer->GetState() != kStateServing)
        return -1;
    if (const CBushou* governor = FindBushou(ReadBushouId(city->taishuId));
        governor != nullptr && governor->GetPost() == kPostGundanLeader)
        return -1;
    const int forceId = GetBushouForceId(officer);
    CForce* force = FindForce(forceId);
    if (force == nullptr) return -1;
    CGame& game = GetGameData();
    int id = -1;
    // A record is free when its force byte is 60 or more. The loop stops at the first one, so the
    // lowest free id is used.
    for (int k = 0; k < CGundan::kCount && id < 0; ++k)
        if (game.gundans[static_cast<std::size_t>(k)].forceId >= CForce::kCount) id = k;
    if (id < 0) return -1;

    CGundan& corps = game.gundans[static_cast<std::size_t>(id)];
    corps.id = static_cast<std::uint8_t>(id);
    // Writing the force byte is what takes the record out of the free ones.
    corps.forceId = static_cast<std::uint8_t>(forceId);
    corps.leaderId = static_cast<std::uint16_t>(officerId);
    (void)force->gundanList.Add(static_cast<std::uint16_t>(id));

    // Kept now because the transfer below overwrites the city's gundanId, and the old corps still
    // needs its list rebuilt.
    const int oldCorps = ReadGundanId(city->gundanId);
    // A key retainer of the corps of his city gives up his place there first: once the seat has
    // gone over to the new corps, his post would name a place of that corps instead.
    if (const int post = ReadBushouPost(officer); post >= kPostGundanJuushin0 && post <= kPostGundanJuushin2) {
        const CCity* home = FindBushouHomeCity(officer);
        if (CGundan* from = FindGundan(home != nullptr ? ReadGundanId(home->gundanId) : -1)) {
            // The post's distance from the first retainer post, 0 to 2, is the index of his place.
            // It is emptied only if it still names him, so another officer seated there is not
            // removed.
            std::uint16_t& place = from->juushinId[static_cast<std::size_t>(post - kPostGundanJuushin0)];
            if (ReadBushouId(place) == officerId) place = kNoId16;
        }
    }
    TransferBushouToCity(officerId, cityId, false, false, true);
    TransferCityToGundanById(cityId, id, 0, 0, true);
    if (CGundan* old = FindGundan(oldCorps)) RebuildGundanCityList(old);
    RebuildGundanCityList(&corps);
    // The post comes last, when the officer and the city have both been moved and the lists
    // rebuilt.
    SetBushouPostById(static_cast<std::uint32_t>(officerId), kPostGundanLeader, -1, false);
    return id;
}

// The result is the target less the sum over the corps' cities: with a target of 1500 and cities
// at 600 and 700 it is 200, and with cities at 900 and 800 it is -200. An item out of range for
// its kind is treated like an unknown kind and measures commerce.
int GetGundanOrderShortfall(const CGundan* corps, int orderKind, int item) {
    if (corps == nullptr) return 0;
    const bool develop = orderKind == 2 && item >= 0 && item <= 2;
    const bool military = orderKind == 3 && item >= 0 && item <= 3;
    std::int64_t sum = 0;
    for (const CCity& city : GetGameData().cities) {
        if (city.gundanId != corps->id || city.id >= CCity::kCount) continue;
        if (develop) {
            sum += item == 0 ? GetCityShougyou(&city) : item == 1 ? GetCityNougyou(&city) : GetCityBunka(&city);
        } else if (military) {
            // Holds three values only, so item 3, public support, is tested before the array is
            // indexed.
            const std::uint16_t training[3] = {city.yariJukuren, city.kibaJukuren, city.yumiJukuren};
            sum += item == 3 ? GetCityMinshin(&city)
                             : std::min<int>(training[static_cast<std::size_t>(item)], CCity::kJukurenMax);
        } else {
            // Commerce is capped both before and after the town bonus: 9900 with a bonus of 300
            // counts as 9999.
            sum += std::clamp(std::min<int>(city.shougyou, 9999) + GetCityTownShougyouBonus(&city), 0, 9999);
        }
    }
    // An item that fitted neither kind is replaced by 0 here, so it does not reach GetPolicyTarget
    // as an index.
    const unsigned index = develop || military ? static_cast<unsigned>(item) : 0U;
    return static_cast<int>(std::clamp<std::int64_t>(corps->GetPolicyTarget(index) - sum, INT32_MIN, INT32_MAX));
}
