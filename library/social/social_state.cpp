/*
 * Decides which officers the relationship graph offers and how its rings and nodes are sorted. The
 * rules read the live game data and the state inside the one screen object, reached through
 * SocialState(), chiefly the filter word, its lists and the centre. Both comparators depend on the
 * centre, so anything sorted before the centre changes must be sorted again.
 */
#include "library/social/social_state.h"

#include <algorithm>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/skill.h"
#include "library/social/social_wnd.h"
#include "rules/approach_tests.h"
#include "rules/bushou_getters.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"

namespace {

constexpr int kSocialStatePostNone = 20;
constexpr int kSocialStatePostCaptiveFirst = 15;
constexpr int kSocialStatePostFree = 14;
constexpr int kSocialStateAlwaysShown = 996;

const CBushou* SocialStateOfficer(int id) {
    if (id < 0 || id >= kSocialOfficerCount) return nullptr;
    return &GetGameData().bushous[static_cast<std::size_t>(id)];
}

bool SocialStateInReach(int player, int officer) {
    std::vector<CBushou*> reach;
    ListBushouInReachOfForce(reach, player, false);
    return std::any_of(reach.begin(), reach.end(),
                       [officer](const CBushou* b) { return b != nullptr && b->GetId() == officer; });
}

}  // namespace

SocialScreenState& SocialState() { return GetSocialWnd().state; }

// Sets fields one by one, so whatever is not named here outlives the opening, among it the
// shortcuts, the display options and markType.
void ResetSocialScreenState() {
    SocialScreenState& s = SocialState();
    s.searchFilter = kSocSearchAll;
    s.searchForces.clear();
    s.searchCities.clear();
    s.searchSkills.clear();
    s.centre = -1;
    s.pickedBushou = -1;
    s.dragBushou = -1;
    s.dragPressX = -1;
    s.dragPressY = -1;
    s.dragActive = 0;
    s.dragShortcut = 0;
    s.dragPressControl = nullptr;
    s.markCycle = 0;
    s.phase180 = 0;
    s.phase60A = 0;
    s.phase60B = 0;
    s.bondChangeCounter = 0;
    s.newlyActionable = 0;
}

void ResetSocialScreenStateWhole() { SocialState() = SocialScreenState{}; }

// The post test comes first, so officer 996 is excused from the kind limit only; with post 15 he
// is refused too.
bool IsSocialNodeEligible(const CBushou* officer) {
    if (officer == nullptr) return false;
    const int post = officer->post;
    if (post >= kSocialStatePostNone || post >= kSocialStatePostCaptiveFirst) return false;
    if (officer->GetId() == kSocialStateAlwaysShown) return true;
    return officer->kind <= 5;
}

// Each filter block can only reject, so all the set bits must pass. The player's own officer is
// accepted before the filter is read and stays under any search.
bool IsSocialNodeShown(int a) {
    if (a < 0 || a >= kSocialOfficerCount) return false;
    const int p = GetPlayerBushouId();
    if (a == p) return true;
    const SocialScreenState& s = SocialState();
    const std::uint16_t filter = s.searchFilter;
    CGame& game = GetGameData();
    const CBushou& officer = game.bushous[static_cast<std::size_t>(a)];
    const CBushou* player = SocialStateOfficer(p);
    const int pf = player != nullptr ? GetBushouForceId(player) : -1;
    const int af = GetBushouForceId(&officer);
    const int ac = officer.cityId < CCity::kCount ? officer.cityId : -1;
    // The all bit overrides the other two knowledge bits, and known wins when both of those are
    // set.
    if ((filter & kSocSearchAll) == 0) {
        const bool knows = player != nullptr && player->KnowsBushou(a);
        if ((filter & kSocSearchKnown) != 0) {
            if (!knows) return false;
        } else if ((filter & kSocSearchUnknown) != 0) {
            if (knows) return false;
        }
    }
    // A side without a force passes: player force 3 rejects force 5 but keeps an officer with -1.
    // The city test is equally lenient, whereas the picked lists reject an officer without force
    // or city.
    if ((filter & kSocSearchSameForce) != 0 && pf >= 0 && af >= 0 && pf != af) return false;
    if ((filter & kSocSearchSameCity) != 0 && player != nullptr && player->cityId < CCity::kCount && ac >= 0 &&
        player->cityId != ac)
        return false;
    if ((filter & kSocSearchForceList) != 0) {
        if (af < 0) return false;
        const CForce* force = &game.forces[static_cast<std::size_t>(af)];
        // Matching is by address, so the lists must hold pointers into the game's own arrays; a
        // set bit with an empty list rejects everyone but the player.
        if (std::find(s.searchForces.begin(), s.searchForces.end(), force) == s.searchForces.end()) return false;
    }
    if ((filter & kSocSearchCityList) != 0) {
        if (ac < 0) return false;
        const CCity* city = &game.cities[static_cast<std::size_t>(ac)];
        if (std::find(s.searchCities.begin(), s.searchCities.end(), city) == s.searchCities.end()) return false;
    }
    if ((filter & kSocSearchSkillList) != 0) {
        if (officer.profileCodeD >= CSkill::kCount) return false;
        const CSkill* skill = &game.skills[officer.profileCodeD];
        if (std::find(s.searchSkills.begin(), s.searchSkills.end(), skill) == s.searchSkills.end()) return false;
    }
    if ((filter & kSocSearchVisitable) != 0 && player != nullptr) {
        int code = 0;
        if (a >= CBushou::kRelationCount || !IsBushouVisitable(&code, p, a)) return false;
    }
    // Post 14 is refused here and required by the recruit test, so both bits together leave only
    // the player's officer.
    if ((filter & kSocSearchWinOver) != 0) {
        int code = 0;
        if (pf < 0 || af < 0 || pf == af || officer.post == kSocialStatePostFree || !CanWinOverBushou(&code, p, a))
            return false;
    }
    if ((filter & kSocSearchRecruit) != 0) {
        if (player == nullptr || !SocialStateInReach(p, a) || officer.post != kSocialStatePostFree || pf < 0 ||
            pf == af || officer.GetGauge() >= 90)
            return false;
    }
    return true;
}

// The limits differ because b indexes the relation table inside a's record. The value runs one
// way, so swapping the arguments may change it.
int GetBushouCloseness(int a, int b) {
    if (a < 0 || b < 0 || a >= kSocialOfficerCount || b >= CBushou::kRelationCount) return 0;
    return GetGameData().bushous[static_cast<std::size_t>(a)].GetIntimacy(b);
}

// Packs the criteria into one number, strongest in the highest bits: closeness toward the centre,
// raw intimacy, same city, gundan and force, then 1300 - x, so the lower id wins a tie. Officer 10
// with closeness 40, raw intimacy 50 and only the city shared gives 0x2832450A. That last part is
// at least 1 for a valid officer, which leaves 0 for an invalid id.
std::uint32_t GetSocialRingKey(int x) {
    const int f = SocialState().centre;
    const CBushou* officer = SocialStateOfficer(x);
    const CBushou* focus = SocialStateOfficer(f);
    if (officer == nullptr) return 0;
    std::uint32_t key = static_cast<std::uint32_t>(kSocialOfficerCount - x) & 0x7FFu;
    if (focus == nullptr) return key;
    const int closeness = GetBushouCloseness(x, f);
    // A negative value must not be shifted in: it would set the top bits and rank a disliked
    // officer first.
    if (closeness > 0) key |= static_cast<std::uint32_t>(closeness) << 24;
    const int intimacy = f < CBushou::kRelationCount ? officer->GetIntimacyRaw(f) : 0;
    if (intimacy > 0) key |= static_cast<std::uint32_t>(intimacy) << 16;
    // Values at or over the limit count as none, and none equals none, so two officers without a
    // city still get the city bit.
    const auto same = [](int u, int v, int limit) {
        const int uu = u < limit ? u : -1;
        const int vv = v < limit ? v : -1;
        return uu == vv;
    };
    if (same(officer->cityId, focus->cityId, CCity::kCount)) key |= 1u << 14;
    if (same(officer->gundanId, focus->gundanId, 120)) key |= 1u << 13;
    if (same(GetBushouForceId(officer), GetBushouForceId(focus), CForce::kCount)) key |= 1u << 12;
    return key;
}

bool CompareSocialRingOrder(int a, int b) { return GetSocialRingKey(a) > GetSocialRingKey(b); }

bool CompareSocialDrawOrder(const CSocialButton* x, const CSocialButton* y) {
    const SocialScreenState& s = SocialState();
    const int xo = x->OfficerId();
    const int yo = y->OfficerId();
    // The centre sorts last and is painted on top; testing x first also gives false when the
    // centre is compared with itself.
    if (xo == s.centre) return false;
    if (yo == s.centre) return true;
    const int announced = s.announcedBushou;
    if (announced >= 0 && announced < kSocialOfficerCount && xo != announced && yo != announced) return false;
    const bool xh = (x->flags & kSocNodeHoverTarget) != 0;
    const bool yh = (y->flags & kSocNodeHoverTarget) != 0;
    // True exactly when y alone is the hover target, which puts it above x; the pulse test works
    // alike.
    if (xh != yh) return yh;
    const bool xp = (x->flags & kSocNodePulse) != 0;
    const bool yp = (y->flags & kSocNodePulse) != 0;
    if (xp != yp) return yp;
    // Of widths 80 and 60 the 80 goes underneath; equal widths put the higher id on top.
    if (x->width == y->width) return xo < yo;
    return x->width > y->width;
}
