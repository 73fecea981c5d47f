// Town support, approach tests, meeting backgrounds and introductions.
#include "rules/town_meetings.h"

#include <algorithm>
#include <cstddef>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/game.h"
#include "data/town.h"
#include "rules/address_forms.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kJourneyKind = 30;
constexpr int kPostPrisoner = 13;
constexpr int kPostHermit = 18;

// Starts at the city count, which means no filter until SetTownFilterCity is called.
int g_townFilterCity = CCity::kCount;

// The same states open an officer to an approach and to an introduction.
bool InStates(const CBushou& b) { return b.state == 2 || b.state == 3 || b.state == 4 || b.state == 6; }

// The slot of the five-entry avoidance list of `of` that names `who`, or -1.
int AvoidSlot(const CBushou& of, int who) {
    for (std::size_t i = 0; i < of.memberId.size(); ++i)
        if (of.memberId[i] == who) return static_cast<int>(i);
    return -1;
}

int BehaviorKind(const CBushou& b) {
    if (b.behaviorId < 0 || b.behaviorId >= CBushouBehavior::kCount) return -1;
    return GetGameData().bushouBehaviors[static_cast<std::size_t>(b.behaviorId)].kind;
}

}  // namespace

int GetKaijuuGain(int officerId, int townId) {
    const CBushou* a = FindBushou(officerId);
    if (a == nullptr || townId < 0 || townId >= CTown::kCount) return 0;
    const int x = GetBushouEffectiveAbility(a, 2, true);
    // Half the ability counts, but at least 5: an ability of 90 gives 45, one of 8 gives 5.
    const int g = std::max(x * 50 / 100, 5);
    const int s = GetTownForceShare(&GetGameData().towns[static_cast<std::size_t>(townId)], GetBushouForceId(a));
    // The gain stops at what is missing to 100. With 45 points and a share of 70 it is 30; at a
    // share of 100 it is 1, not 0, which is kept for bad ids.
    const int gain = std::min(100 - s, g);
    return gain == 0 ? 1 : gain;
}

void SetTownFilterCity(int cityId) { g_townFilterCity = cityId; }

bool IsTownInFilterCity(const CTown* town) {
    if (town == nullptr || town->townCode != 0) return false;
    // Ids outside the city range let every town in its normal state pass.
    return g_townFilterCity < 0 || g_townFilterCity >= CCity::kCount || GetCityOfPlace(GetTownPlace(town)) == g_townFilterCity;
}

bool CanApproachBushouInCity(int a, int b, int cityId, int* avoidSlot) {
    if (avoidSlot != nullptr) *avoidSlot = -1;
    const CBushou* approacher = FindBushou(a);
    const CBushou* candidate = FindBushou(b);
    if (approacher == nullptr || candidate == nullptr || a == b) return false;
    if (cityId < 0 || cityId >= CCity::kCount) cityId = approacher->GetPresentCityId();
    if (cityId < 0 || cityId >= CCity::kCount) return false;
    const int ownForce = GetBushouForceId(approacher);
    // An absent officer can still be approached in the city he belongs to, unless he is the
    // player's officer, of the approacher's force, in a unit (location kind 4) or on a journey.
    if (candidate->GetPresentCityId() != cityId) {
        if (b == GetPlayerBushouId()) return false;
        if (ownForce >= 0 && GetBushouForceId(candidate) == ownForce) return false;
        if (candidate->GetCityId() != cityId || candidate->GetLocationKind() == 4) return false;
        if (BehaviorKind(*candidate) == kJourneyKind) return false;
    }
    if (!InStates(*candidate)) return false;
    // State 4 is open just to the force that holds the city where he is now.
    if (candidate->state == 4 && GetCityForceIdById(candidate->GetPresentCityId()) != ownForce) return false;
    // Either officer's list can refuse. The candidate's own is searched first, and the index does
    // not tell which of the two it came from.
    int slot = AvoidSlot(*candidate, a);
    if (slot < 0) slot = AvoidSlot(*approacher, b);
    if (slot >= 0) {
        if (avoidSlot != nullptr) *avoidSlot = slot;
        return false;
    }
    return true;
}

int GetBushouMeetingBackground(int a, int b) {
    const CBushou* o = FindBushou(b);
    // If b is unknown but a exists, the general background 11 is used.
    if (o == nullptr) return FindBushou(a) == nullptr ? -1 : 11;
    const int post = ReadBushouPost(o);
    const bool home = o->GetCityId() >= 0 && o->GetCityId() == o->GetPresentCityId();
    // The first rule that fits wins, so the order matters: a prisoner gets 31 even if a later rule
    // on his home or id would fit too.
    if (post == kPostPrisoner) return 31;
    if (b == 24 && GetGameData().state.scenarioNo == 54) return 5;
    // Home means that he is now in the city he belongs to; away from it these posts fall through
    // to the rules below.
    if (home && (post == 0 || post == 4 || post == 8)) return 4;
    if (b == 986 || b == 996) return 4;
    const int rank = GetBushouKaikyuu(o);
    if (rank >= 0 && rank <= 6 && GetBushouForceId(o) >= 0 && home) return 5;
    if (post == kPostFree && home && (b == 283 || b == 220 || o->kind == 1)) return 5;
    if (post == kPostHermit) return 5;
    if (o->GetLocationKind() == 0 && post != kPostFree && home) return 6;
    return 11;
}

bool IsIntroducibleBushou(int /*firstId*/, int introducer, int officerId) {
    const CBushou* p = GetPlayerBushou();
    const CBushou* r = FindBushou(introducer);
    const CBushou* x = FindBushou(officerId);
    if (p == nullptr || r == nullptr || x == nullptr || x == p || x == r) return false;
    // The bond with the introducer must be 5 or more in both directions, while the officer's
    // relation to the player needs just 3.
    if (GetBushouRelationLevel(x, p) < 3 || GetBushouRelationLevel(x, r) < 5 || GetBushouRelationLevel(r, x) < 5)
        return false;
    for (const std::uint16_t kept : GetGameData().player.bushouRefA)
        if (kept == officerId) return false;
    // An introduction needs an introducer who knows him and a player who does not yet.
    if (!r->KnowsBushou(officerId) || p->KnowsBushou(officerId)) return false;
    int reason = -1;
    // A refusal because the player is not received is accepted here; any other reason against a
    // visit rules him out.
    if (!CanVisitBushou(&reason, officerId, p->id) && reason != kVisitReasonNotReceived) return false;
    return InStates(*x);
}

void ListIntroducibleBushou(int firstId, int introducer, std::vector<CBushou*>* list) {
    // The list must not be null. Old entries are dropped, and the new ones point into the game
    // data.
    list->clear();
    for (CBushou& o : GetGameData().bushous)
        if (o.id < CBushou::kCount && IsIntroducibleBushou(firstId, introducer, o.id)) list->push_back(&o);
}
