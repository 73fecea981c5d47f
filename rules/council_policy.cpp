/*
 * Reads the policy fields of a city, corps or force into a range-checked CouncilPolicy, picks the
 * one an officer works under, and shows a policy in the objective dialog. ReadOwnerPolicy is the
 * common entry: the officer lookup and the owner dialog both go through it, so callers get values
 * already held to their limits. An officer is tested against the force, then the corps, then his
 * home city, and the first match wins. The dialog path gathers the ids of the owner and those
 * above it into a view, writes the caption with the shared message arguments, and then opens the
 * dialog.
 */
#include "rules/council_policy.h"

#include <algorithm>

#include "data/game.h"
#include "dialogs/council_objective_show.h"
#include "rules/bushou_identity.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/filter_win_mgr.h"

namespace {

constexpr int kAmountMax = 1080;
constexpr int kSubKinds = 5;
constexpr int kTargetMax = 600000;
constexpr int kCityTargetMax = 300000;
// Differs from the -1 of an empty policy: 255 means the owner exists but its stored value is out
// of range, -1 that no owner was found.
constexpr int kReadNone = 255;

constexpr int kMsgCaptionOfficer = 13236;
constexpr int kMsgCaptionCity = 13237;
constexpr int kMsgCaptionCorps = 13238;
constexpr int kMsgCaptionForce = 13239;

// Works for the three record types because their policy fields have the same names. The bound
// kinds is exclusive: with the 4 passed for a city, kinds 0 to 3 are kept and a stored 4 reads as
// 255.
template <class Owner>
CouncilPolicy ReadBlock(const Owner& owner, int ownerKind, int ownerId, int kinds, int targetMax) {
    CouncilPolicy policy;
    policy.ownerKind = ownerKind;
    policy.ownerId = ownerId;
    policy.kind = owner.policyKind < kinds ? owner.policyKind : kReadNone;
    // The limits apply target by target: with the city maximum, 450000 reads as 300000, and -1
    // stays -1.
    for (std::size_t n = 0; n < policy.targets.size(); ++n)
        policy.targets[n] = std::clamp<int>(owner.policyTarget[n], -1, targetMax);
    policy.subKind = owner.policySubKind < kSubKinds ? owner.policySubKind : kReadNone;
    policy.amount = owner.policyAmount <= kAmountMax ? owner.policyAmount : kAmountMax;
    return policy;
}

}  // namespace

CouncilPolicy ReadOwnerPolicy(int ownerKind, int ownerId) {
    const CGame& game = GetGameData();
    switch (ownerKind) {
        case kPolicyOwnerCity:
            // The cast turns a negative id into a huge number, so this one comparison refuses -1
            // as well as ids past the end. The break leads to the empty policy at the bottom.
            if (static_cast<unsigned>(ownerId) >= CCity::kCount) break;
            return ReadBlock(game.cities[static_cast<std::size_t>(ownerId)], ownerKind, ownerId, 4, kCityTargetMax);
        case kPolicyOwnerCorps:
            if (static_cast<unsigned>(ownerId) >= CGundan::kCount) break;
            return ReadBlock(game.gundans[static_cast<std::size_t>(ownerId)], ownerKind, ownerId, 5, kTargetMax);
        case kPolicyOwnerForce:
            if (static_cast<unsigned>(ownerId) >= CForce::kCount) break;
            return ReadBlock(game.forces[static_cast<std::size_t>(ownerId)], ownerKind, ownerId, 5, kTargetMax);
        default: break;
    }
    return {};
}

CouncilPolicy GetBushouPolicy(const CBushou* officer) {
    if (officer == nullptr) return {};
    const CGundan* corps = FindBushouGundan(officer);
    const CForce* force = FindBushouForce(officer);
    const CCity* city = FindBushouHomeCity(officer);
    // The ids of missing records become -1, which is why the tests below also ask for an id of at
    // least 0: otherwise three missing records would compare as equal.
    const int ruler = force == nullptr ? -1 : ReadBushouId(force->rulerId);
    const int leader = corps == nullptr ? -1 : ReadBushouId(corps->leaderId);
    const int governor = city == nullptr ? -1 : ReadBushouId(city->taishuId);
    const int forceId = force == nullptr ? -1 : ReadRecordId(force->id, CForce::kCount);
    const int corpsId = ReadGundanId(officer->gundanId);
    const int post = ReadBushouPost(officer);

    // The post test is a range, so it depends on the order of the post enumerators from the ruler
    // to the last force retainer.
    const bool forcePolicy = (post >= kPostRuler && post <= kPostForceJuushin2) ||
                             (post == kPostServing && ruler >= 0 && ruler == leader && leader == governor);
    // A match without a valid force id does not end the search; the corps and city tests still
    // follow.
    if (forcePolicy && forceId >= 0) return ReadOwnerPolicy(kPolicyOwnerForce, forceId);
    const bool corpsPolicy = (post >= kPostGundanLeader && post <= kPostGundanJuushin2) ||
                             (post == kPostServing && leader >= 0 && leader != ruler && leader == governor);
    if (corpsPolicy && corpsId >= 0) return ReadOwnerPolicy(kPolicyOwnerCorps, corpsId);
    if (officer->state == kBushouServing && city != nullptr) return ReadOwnerPolicy(kPolicyOwnerCity, ReadCityId(officer->cityId));
    return {};
}

// The id is unsigned, so a -1 handed in arrives as a large number and gets the empty policy.
CouncilPolicy GetBushouPolicyById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouPolicy(FindBushou(static_cast<int>(id))) : CouncilPolicy{};
}

void ShowPolicyDialog(int ownerKind, int ownerId) {
    const CouncilPolicy policy = ReadOwnerPolicy(ownerKind, ownerId);
    // A valid owner can still have kind 0 or 255; those pass here and are stopped by the kind
    // check in RunPolicyDialog.
    if (policy.ownerKind < 0) return;
    RunPolicyDialog(ownerId, ownerKind, policy.kind, policy.targets, policy.subKind, policy.amount, -1);
}

// Takes the owner's id before its kind, the reverse of ReadOwnerPolicy and ShowPolicyDialog; both
// are int, so a swap compiles silently.
void RunPolicyDialog(int ownerId, int ownerKind, int kind, const std::array<int, 5>& targets, int subKind,
                     int amount, int officerId) {
    if (kind < 1 || kind > 4) return;
    const CGame& game = GetGameData();
    CouncilObjectiveView view;
    view.kind = kind;
    if (ownerKind == kPolicyOwnerCity && static_cast<unsigned>(ownerId) < CCity::kCount) {
        view.cityId = ownerId;
        view.corpsId = ReadGundanId(game.cities[static_cast<std::size_t>(ownerId)].gundanId);
    } else if (ownerKind == kPolicyOwnerCorps && static_cast<unsigned>(ownerId) < CGundan::kCount) {
        view.corpsId = ownerId;
    } else if (ownerKind == kPolicyOwnerForce && static_cast<unsigned>(ownerId) < CForce::kCount) {
        view.forceId = ownerId;
    } else {
        return;
    }
    // City and corps owners share this step: the force is found through the corps, while a force
    // owner has set its id above.
    if (view.corpsId >= 0) view.forceId = ReadForceId(game.gundans[static_cast<std::size_t>(view.corpsId)].forceId);
    for (std::size_t n = 0; n < targets.size(); ++n) view.targets[n] = targets[n];
    view.subKind = subKind;
    view.amount = amount;

    CMessageManager& m = GetMessageManager();
    // The arguments are shared, so old ones are cleared and slot 0 is filled before GetMessage
    // builds the caption below.
    m.ClearArgs();
    int caption = kMsgCaptionForce;
    // A valid officer id takes precedence over the owner for the caption; the view still carries
    // the owner's ids.
    if (static_cast<unsigned>(officerId) < CBushou::kCount) {
        caption = kMsgCaptionOfficer;
        m.SetBushouArg(officerId, 0);
    } else if (ownerKind == kPolicyOwnerCity) {
        caption = kMsgCaptionCity;
        m.SetCityArg(ownerId, 0);
    } else if (ownerKind == kPolicyOwnerCorps) {
        caption = kMsgCaptionCorps;
        m.SetGundanArg(ownerId, 0);
    } else {
        m.SetForceArg(ownerId, 0);
    }
    CFilterWinMgr* filter = GetFilterWinMgr();
    CopyBig5Text(filter->Caption().caption, sizeof filter->Caption().caption, GetMessage(static_cast<std::uint32_t>(caption)),
                 kFilterCaptionLength);
    ShowHyoujouMokuhyouDialog(view);
}
