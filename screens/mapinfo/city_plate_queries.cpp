/*
 * Answers the plate's questions by looking up the current game data, stage and screen manager on
 * each call, keeping no state of its own. Most answers chain through ids: a city or officer leads
 * to a force, the force to its capital or ruler, and the ruler to a city. A broken link ends the
 * chain with -1, false, 0 or an absent value, so callers can pass a result on to the next question
 * without checking it first.
 */
#include "screens/mapinfo/city_plate_queries.h"

#include <algorithm>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/council_policy.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"

namespace {

constexpr int kQueryWholeMapZoom = 5;
constexpr int kQueryRulerGone = 4;  // the state of a ruler who no longer leads

// A signed word of a letter read with every value below -1 as -1.
int LetterWord(const CNinmujou& letter, int i) { return std::max(-1, letter.GetTargetWord(i)); }

// The capital of the force in the word, -1 for a word outside 0-59.
int CapitalOfForceWord(int word) { return word >= 0 && word < CForce::kCount ? GetForceCapitalIdById(word) : -1; }

// The force's ruler as an officer id, -1 for none or a force word outside 0-59.
int RulerOfForceWord(int word) {
    // A missing force and a force without a ruler both come out as -1, which the callers hand
    // straight to FindBushou and then test for null.
    const CForce* force = FindForce(word);
    return force != nullptr ? ReadBushouId(force->rulerId) : -1;
}

// One of the five targets is the city.
bool AnyTargetIsCity(const CouncilPolicy& policy, int cityId) {
    // The range test keeps unused target slots from matching, even if the caller's city id were
    // itself -1.
    return std::any_of(policy.targets.begin(), policy.targets.end(),
                       [cityId](int t) { return t >= 0 && t < CCity::kCount && t == cityId; });
}

// One of the five targets is a force whose capital is the city.
bool AnyTargetForceHasCapital(const CouncilPolicy& policy, int cityId) {
    // The target is checked against the force range before it is used to look up a capital.
    return std::any_of(policy.targets.begin(), policy.targets.end(), [cityId](int t) {
        return t >= 0 && t < CForce::kCount && GetForceCapitalIdById(t) == cityId;
    });
}

}  // namespace

// Clamping makes any camera level above 5 count as the whole map, so the equality test in
// IsFarZoom still holds for it.
int GetCityPlateZoomLevel() { return std::clamp(GetStage().cameraCtrl.ZoomLevel(), 0, kQueryWholeMapZoom); }

bool IsFarZoom() { return GetCityPlateZoomLevel() == kQueryWholeMapZoom; }

int GetCityPlateScreenMode() { return GetStrategyWinMgr().m_ScreenMode; }

int GetPlateViewerForceId() {
    const int officer = GetPlayerBushouId();
    if (officer < 0) return -1;
    return ReadRecordId(GetBushouForceIdById(static_cast<std::uint32_t>(officer)), CForce::kCount);
}

int GetPlateCityForceId(int cityId) {
    if (cityId < 0 || cityId >= CCity::kCount) return -1;
    return ReadRecordId(GetCityForceIdById(cityId), CForce::kCount);
}

bool IsPlateCityForceCapital(int cityId) {
    const int force = GetPlateCityForceId(cityId);
    // The force test comes first, so a city without a force is never a capital and no capital is
    // looked up for -1.
    return force >= 0 && GetForceCapitalIdById(force) == cityId;
}

SPlateDiploValues GetPlayerDiploValues(int forceId) {
    SPlateDiploValues v;
    const CForce* player = FindForce(GetPlateViewerForceId());
    // The early return hands back the default value, whose present flag is false; its AtLeast10
    // tests then all fail.
    if (player == nullptr || forceId < 0 || forceId >= CForce::kCount) return v;
    // The player's force stores these values in arrays indexed by the other force's id, hence the
    // range check above.
    const auto n = static_cast<std::size_t>(forceId);
    v.present = true;
    v.d1 = player->diploValue1[n];
    v.d2 = player->diploValue2[n];
    v.d3 = player->diploValue3[n];
    return v;
}

int GetForceRulerIntimacy(int forceA, int forceB) {
    const CBushou* rulerA = FindBushou(RulerOfForceWord(forceA));
    const CBushou* rulerB = FindBushou(RulerOfForceWord(forceB));
    if (rulerA == nullptr || rulerB == nullptr) return 0;
    // The direction matters: ruler B's record is asked about ruler A, so swapping the arguments
    // asks a different question.
    return std::clamp(rulerB->GetIntimacy(ReadOwnBushouId(rulerA)), -100, 100);
}

bool IsForceCoalitionMarked(int forceId) {
    const CForce* force = FindForce(forceId);
    // An id that finds no force stops here, before it can be compared with the coalition fields.
    if (force == nullptr) return false;
    const CGame& game = GetGameData();
    return forceId == ReadForceId(game.state.coalitionTargetForce) || IsCoalitionMember(*force) ||
           forceId == ReadForceId(game.state.coalitionLeaderForce);
}

int GetNinmujouTargetCity(int letterId) {
    if (letterId < 0 || letterId >= CNinmujou::kCount) return -1;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    const int kind = letter.letterKind;
    // The letter's kind decides which word holds the target and what it means: a city, a force, or
    // a corps whose leader is followed. For example, kind 30 with word 0 equal to 7 gives the
    // capital of force 7, while kind 50 with the same word gives city 7.
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 12: return LetterWord(letter, 1);
        case 11:
        case 20: return LetterWord(letter, 0);
        case 30: return CapitalOfForceWord(LetterWord(letter, 0));
        case 31:
        case 32:
        case 33:
        case 34:
        case 35: {
            const int force = LetterWord(letter, 0);
            const CBushou* ruler = FindBushou(RulerOfForceWord(force));
            // These kinds need a ruler still in place; with no ruler, or one in state 4, the
            // letter has no target even if the force has a capital.
            if (ruler == nullptr || ruler->GetState() == kQueryRulerGone) return -1;
            return CapitalOfForceWord(force);
        }
        // Here the target is the city recorded for the ruler of the force in word 1, which need
        // not be that force's capital.
        case 40: {
            const CBushou* ruler = FindBushou(RulerOfForceWord(LetterWord(letter, 1)));
            return ruler != nullptr ? ReadCityId(ruler->cityId) : -1;
        }
        // None of the letter's words is read for this kind; the target is the capital of the
        // player's own force.
        case 41: {
            const int force = GetPlateViewerForceId();
            return force >= 0 ? GetForceCapitalIdById(force) : -1;
        }
        case 42: {
            const CBushou* leader = FindBushou(GetCityGundanLeaderIdById(LetterWord(letter, 1)));
            return leader != nullptr ? ReadCityId(leader->cityId) : -1;
        }
        case 50:
        case 51:
        case 52:
        case 55: {
            const int word = LetterWord(letter, 0);
            return word >= 0 && word < CCity::kCount ? word : -1;
        }
        default: return -1;
    }
}

bool IsPlayerWorkTargetCity(int cityId) {
    const CBushou* officer = GetPlayerBushou();
    if (officer == nullptr || cityId < 0 || cityId >= CCity::kCount) return false;
    const CouncilPolicy policy = GetBushouPolicy(officer);
    // The owner kind decides how the policy's kind is read. Kind 1 lists cities for all three
    // owners. For a city, kinds 2 and 3 point at the owning city itself; for a corps or force,
    // kind 4 lists forces, and their capitals are the targets. A target of 12 thus means city 12
    // under kind 1 but the capital of force 12 under kind 4.
    switch (policy.ownerKind) {
        case kPolicyOwnerCity:
            if (policy.kind == 1) return AnyTargetIsCity(policy, cityId);
            return (policy.kind == 2 || policy.kind == 3) && policy.ownerId == cityId;
        case kPolicyOwnerCorps:
        case kPolicyOwnerForce:
            if (policy.kind == 1) return AnyTargetIsCity(policy, cityId);
            return policy.kind == 4 && AnyTargetForceHasCapital(policy, cityId);
        default: return false;
    }
}
