/*
 * Judges a city work against the council policy that stands over an officer, and on that judgement
 * decides whether his letter may be taken from him. The release check feeds the letter's kind into
 * the work check as a work type, so the two agree on types 0 to 2. Both set the reason to -1
 * before testing anything, so a code from an earlier call cannot linger.
 */
#include "rules/naisei_mokuhyou.h"

#include <cstddef>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/council_orders.h"
#include "rules/council_policy.h"
#include "rules/record_ids.h"

namespace {

constexpr int kDomestic = 2;
constexpr int kArmament = 3;
constexpr int kMokuhyouTraining = 11;
constexpr int kMokuhyouSupport = 12;
constexpr int kKindLimit = 60;

void Refuse(int* reason) {
    if (reason != nullptr) *reason = 2;
}

bool IsFree(int position) {
    return position == 0 || position == 1 || position == 4 || position == 5 || position == 8 || position == 9;
}
bool IsThird(int position) { return position == 3 || position == 7 || position == 11; }
bool IsSecond(int position) { return position == 2 || position == 6 || position == 10; }

}  // namespace

bool CanDoNaiseiUnderMokuhyou(int* reason, int officerId, int t, int k) {
    if (reason != nullptr) *reason = -1;
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || t < 0 || t >= kKindLimit) return false;
    const CouncilPolicy m = GetBushouPolicy(officer);
    if (m.kind != kDomestic && m.kind != kArmament) return true;
    const int position = GetBushouPositionIndex(officer);
    if (IsFree(position)) return true;
    bool allowed = true;
    if (m.kind == kDomestic) {
        int q[3];
        for (int i = 0; i < 3; ++i) q[i] = GetDevelopOrderShortfall(i, m.ownerKind, m.ownerId);
        const bool allMet = q[0] == 0 && q[1] == 0 && q[2] == 0;
        // With shortfalls 0, 40, 0 only work 1 passes; at 0, 0, 0 all three are open.
        if (t <= 2) allowed = q[t] > 0 || allMet;
        else if (t == kMokuhyouTraining || t == kMokuhyouSupport) allowed = IsThird(position) || allMet;
    } else {
        int w[4];
        for (int i = 0; i < 4; ++i) w[i] = GetMilitaryOrderShortfall(i, m.ownerKind, m.ownerId);
        if (t <= 2) {
            allowed = IsSecond(position) || (w[0] == 0 && w[1] == 0 && w[2] == 0 && w[3] == 0);
        } else if (t == kMokuhyouSupport) {
            allowed = w[3] > 0 || (w[0] == 0 && w[1] == 0 && w[2] == 0);
        } else if (t == kMokuhyouTraining && k >= 0 && k <= 2) {
            // Training is open for a kind still short, or once nothing else is: with 0, 5, 0, 0
            // kind 1 passes and kind 0 is refused.
            bool othersMet = true;
            for (int i = 0; i < 4; ++i)
                if (i != k && w[i] != 0) othersMet = false;
            allowed = w[k] > 0 || othersMet;
        }
    }
    if (!allowed) Refuse(reason);
    return allowed;
}

bool CanReleaseBushouFromNinmu(int* reason, int a, int b) {
    if (reason != nullptr) *reason = -1;
    const CBushou* officer = FindBushou(b);
    if (FindBushou(a) == nullptr || officer == nullptr) return false;
    // Read unsigned, an id of -1 becomes 65535, which lands past the last letter and counts as
    // holding none.
    const int letter = static_cast<std::uint16_t>(officer->ninmujouId);
    if (letter >= CNinmujou::kCount) return true;
    const int kind = GetGameData().ninmujous[static_cast<std::size_t>(letter)].letterKind;
    // Only a standing objective holds an officer at his work: without one he may always go.
    const int objective = GetBushouPolicy(officer).kind;
    if (objective != kDomestic && objective != kArmament) return true;
    // A work that serves no target sets the reason to 2 here but still ends in true, so the reason
    // means something only beside the return value.
    if (kind <= 2 && CanDoNaiseiUnderMokuhyou(reason, b, kind, -1)) {
        if (reason != nullptr) *reason = 0;
        return false;
    }
    return true;
}
