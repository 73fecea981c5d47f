// Officer figure kinds and place markers (see bushou_figures.h).
#include "rules/bushou_figures.h"

#include <vector>

#include "data/game.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/record_ids.h"
#include "rules/town.h"

namespace {

constexpr int kStoryFlagYoung = 39;
constexpr int kOldAge = 50;
constexpr int kTownFirst = 60;
constexpr int kGateFirst = 360;
constexpr int kOtherFirst = 380;
constexpr int kArmyFirst = 2500;
constexpr int kArmyEnd = 3500;

bool StoryFlag(int n) {
    // The flags are packed eight to a byte, lowest bit first: flag 39 is bit 7 of byte 4.
    return (GetGameData().state.scenarioFlagBits[static_cast<std::size_t>(n / 8)] >> (n % 8) & 1) != 0;
}

// The gear bytes of the items he owns that the test accepts, in item list order.
template <typename Accept>
std::vector<int> OwnedGear(const CBushou& officer, bool second, Accept accept) {
    std::vector<int> gear;
    const CGame& game = GetGameData();
    for (const CItem& item : game.items) {
        if (!item.IsValid() || item.GetOwnerId() != officer.id) continue;
        const int g = second ? item.gearB : item.gearA;
        if (accept(g)) gear.push_back(g);
    }
    return gear;
}

bool Hostile(int a, int b) { return AreForcesHostile(a, b, false, true); }

}  // namespace

// The tests run from the most particular to the general, and the first that fits decides, so their
// order sets the priority. Null gets the same kind as a man of the lowest standing who is not old:
// 32 with the flag, 25 without.
int GetBushouFigureKind(const CBushou* officer, int flag) {
    if (officer == nullptr) return flag != 0 ? 32 : 25;
    if (officer->id == 83) return StoryFlag(kStoryFlagYoung) ? 18 : 19;
    // A profile number below 100 is itself the figure kind and overrides rank, age and flag.
    if (officer->profileNumber < 100) return officer->profileNumber;
    const bool ruler = IsBushouRuler(officer);
    const int k = GetBushouKaikyuu(officer);
    // Values 0 and 1 are high, 2 to 4 are mid; everything else, negative values included, falls to
    // the lowest kind.
    const bool high = k == 0 || k == 1;
    const bool mid = k >= 0 && k <= 4;
    const bool old = GetGameData().scenario.ageSwitch == 0 && GetBushouAge(officer) >= kOldAge;
    const bool plain = (officer->locationKind == 4 || flag == 0) || (officer->profileCodeF == 1 && !ruler);
    if (officer->sex == 1) return plain ? 26 : ruler ? 22 : 33;
    // A man of 55 with k at 3 who is no ruler gets 28 when plain and 35 otherwise, given ageSwitch
    // 0 and a rank other than 0.
    if (plain) {
        if (old) return ruler || high ? 27 : mid ? 28 : 29;
        return ruler || high ? 23 : mid ? 24 : 25;
    }
    // Stands before the ruler test, so a ruler of rank 0 gets 20 and not 21.
    if (officer->rankId == 0) return 20;
    if (ruler) return 21;
    if (old) return high ? 34 : mid ? 35 : 36;
    return high ? 30 : mid ? 31 : 32;
}

int GetBushouFigureKindById(int id, int flag) { return GetBushouFigureKind(FindBushou(id), flag); }

int GetBushouFigureGearA(const CBushou* officer, int flag) {
    if (officer == nullptr) return 0;
    if (officer->id == 380) return 4;
    // Gear 9 is left out for any non-zero flag, gear 10 only for flag 1.
    const std::vector<int> gear = OwnedGear(*officer, false, [flag](int g) {
        if (g < 0 || g > 10) return false;
        if (g == 9 && flag != 0) return false;
        return !(g == 10 && flag == 1);
    });
    if (gear.size() == 1) return gear.front();
    if (!gear.empty()) {
        int best = -1;
        for (const int g : gear) {
            // Gear that matches his profile code wins at once. Otherwise 4 and 5 go before the
            // rest and the lower number wins within each group: from 2, 5 and 4 the choice moves
            // from 2 to 5 to 4.
            if (g == officer->profileCodeB) return g;
            const bool gKey = g == 4 || g == 5;
            const bool bestKey = best == 4 || best == 5;
            if (best < 0 || (gKey && !bestKey) || (gKey == bestKey && g < best)) best = g;
        }
        return best;
    }
    // Without accepted items his profile code decides. A 9 or 10 barred by the flag becomes 4, and
    // a code above 10 becomes 1.
    int own = officer->profileCodeB;
    if ((own == 9 && flag != 0) || (own == 10 && flag == 1)) own = 4;
    return own > 10 ? 1 : own;
}

int GetBushouFigureGearAById(int id, int flag) { return GetBushouFigureGearA(FindBushou(id), flag); }

int GetBushouFigureGearB(const CBushou* officer) {
    if (officer == nullptr) return 0;
    const std::vector<int> gear = OwnedGear(*officer, true, [](int g) { return g >= 0 && g <= 7; });
    if (gear.empty()) return 0;
    if (gear.size() == 1) return gear.front();
    const int id = officer->id;
    // These officers have a preferred piece that beats the general order, but only if an item they
    // own provides it.
    for (const int g : gear) {
        if ((id == 333 && g == 5) || (id == 610 && g == 6) || ((id == 94 || id == 635) && g == 7)) return g;
    }
    int best = -1;
    for (const int g : gear) {
        // Negating the low values makes the smallest of them rank highest: 1, 3 and 6 give 6,
        // while 3 and 1 give 1.
        const int rank = g >= 5 ? g : -g;  // 7, then 6, then 5, then the lowest
        const int bestRank = best < 0 ? -1000 : best >= 5 ? best : -best;
        if (rank > bestRank) best = g;
    }
    return best;
}

int GetBushouFigureGearBById(int id) { return GetBushouFigureGearB(FindBushou(id)); }

// A place is one number over several ranges: cities 0-59, towns 60-359, gates 360-379, others up
// to 2499 and armies 2500-3499. Anything outside leaves both results at -1, and either output
// pointer may be null.
void GetPlaceMarker(const CBushou* officer, int place, int* outMarker, int* outClass) {
    int marker = -1;
    int cls = -1;
    const int f = officer != nullptr ? GetBushouForceId(officer) : -1;
    const CGame& game = GetGameData();
    if (place >= kOtherFirst && place < kArmyFirst) {
        marker = 50;
        cls = 1;
    } else if ((place >= 0 && place < kTownFirst) || (place >= kGateFirst && place < kOtherFirst)) {
        const int g = place < kTownFirst ? GetCityForceIdById(place)
                                         : ReadForceId(game.gates[static_cast<std::size_t>(place - kGateFirst)].forceId);
        // A city or gate without an owner is marked like a hostile one, whereas a town without a
        // city gets the neutral marker 50.
        const bool foe = g < 0 || Hostile(g, f);
        marker = foe ? 51 : 52;
        cls = foe ? 2 : 1;
    } else if (place >= kTownFirst && place < kGateFirst) {
        const int town = place - kTownFirst;
        if (ReadCityId(game.towns[static_cast<std::size_t>(town)].cityId) < 0) {
            marker = 50;
            cls = 1;
        } else if (!Hostile(GetTownForceIdById(town), f)) {
            marker = 52;
            cls = 1;
        } else {
            marker = 55;
            cls = 3;
        }
    } else if (place >= kArmyFirst && place < kArmyEnd) {
        const int g = GetGunzeiForceIdById(place - kArmyFirst);
        // Forces 44 to 49 are tested first, so their armies get marker 54 whatever their relation
        // to the officer's force.
        if (g >= 44 && g <= 49) {
            marker = 54;
            cls = 2;
        } else if (Hostile(g, f)) {
            marker = 53;
            // An army that is neither hostile nor of his own force matches no branch and keeps -1.
            cls = 2;
        } else if (g == f && f >= 0) {
            marker = 56;
            cls = 4;
        }
    }
    if (outMarker != nullptr) *outMarker = marker;
    if (outClass != nullptr) *outClass = cls;
}

void GetPlaceMarkerById(int id, int place, int* outMarker, int* outClass) {
    GetPlaceMarker(FindBushou(id), place, outMarker, outClass);
}

// Turns the target into the place number GetPlaceMarker expects: army 7 becomes 2507, and a graph
// node stands for the place it leads to. A target that gives no place is passed on as -1 and gets
// no marker.
void GetTargetMarker(const STargetRef& target, const CBushou* officer, int* outMarker, int* outClass) {
    int place = -1;
    const std::uint16_t index = target.Index();
    switch (target.Kind()) {
        case TargetKind::Place:
            if (index < kArmyFirst) place = index;
            break;
        case TargetKind::Army:
            if (index < kArmyEnd - kArmyFirst) place = index + kArmyFirst;
            break;
        case TargetKind::GraphNode:
            if (const CNode* node = target.GetNodePtr(); node != nullptr) {
                const std::uint16_t p = STargetRef::Place(node->GetTarget()).Index();
                if (p < kArmyFirst) place = p;
            }
            break;
        default:
            break;
    }
    GetPlaceMarker(officer, place, outMarker, outClass);
}
