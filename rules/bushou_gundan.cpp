// Moving officers between corps, cities and forces.
#include "rules/bushou_gundan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/force.h"
#include "data/item.h"
#include "data/kao_set_change.h"
#include "data/ninmujou.h"
#include "rules/address_forms.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/item.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "turn/ninmujou_handlers.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kJoinMeritMax = 60000;
// The letter id tells what the letter hangs on: 0-539 end with a change of city, 540-1079 with a
// change of force, and 1080-2159 with every move.
constexpr int kLetterCityEnd = 540;
constexpr int kLetterForceEnd = 1080;
constexpr int kLetterCorpsEnd = 2160;
constexpr int kServiceYearLow = -400;
constexpr int kServiceYearHigh = 300;

// No corps and a corps without a force both give -1, so going from one to the other does not count
// as a change of force.
int CorpsForceId(int corpsId) {
    const CGundan* corps = FindGundan(corpsId);
    return corps != nullptr ? ReadForceId(corps->forceId) : -1;
}

int RulerOf(int forceId) {
    const CForce* force = FindForce(forceId);
    return force != nullptr ? ReadBushouId(force->rulerId) : -1;
}

// The post a move of the kind gives him.
int NewPost(const CBushou& o, int kind, bool sameCity) {
    // Read from the record as it stands, so this has to run before the post is changed.
    const int post = ReadBushouPost(&o);
    switch (kind) {
        case kBushouNotAppeared: return kPostNotAppeared;
        case kBushouWaiting: return kPostWaiting;
        case kBushouFree: return kPostFree;
        case kBushouServing:
            // A post is tied to its city. A governor sent elsewhere arrives as a plain serving
            // officer.
            if (!sameCity) return kPostServing;
            // A ruler or corps leader who stays in the city keeps its government but loses the
            // higher post.
            if (post == kPostRuler || post == kPostGundanLeader) return kPostTaishu;
            // The governor and the three city posts survive a move within the city. The remaining
            // posts of force and corps drop to plain service.
            if (post >= kPostTaishu && post <= kPostCityJuushin2) return post;
            return kPostServing;
        case kBushouCaptive: return kPostCaptive;
        case kBushouDead: return kPostDead;
        case kBushouState6: return kPostState6;
        case kBushouState7: return kPostState7;
        default: return post;
    }
}

// A letter of his that the move breaks goes back.
void GiveBackLetter(CBushou& o, bool cityChanges, bool forceChanges) {
    const int letter = o.GetNinmujouId();
    if (letter < 0) return;
    // Letter 300 stays with him if only the force changes, and letter 700 if only the city does.
    // Letter 1500 goes back in both cases, and ids from 2160 up are left alone.
    const bool back = (letter < kLetterCityEnd && cityChanges) ||
                      (letter >= kLetterCityEnd && letter < kLetterForceEnd && forceChanges) ||
                      (letter >= kLetterForceEnd && letter < kLetterCorpsEnd);
    if (back) EndBushouNinmujou(&o, true, false, false);
}

// The officer, his governor, the corps leader and the ruler come to know each other.
void MeetNewMasters(CBushou& o, int corpsId, int forceId) {
    std::vector<CBushou*> list{&o};
    const auto add = [&list](int id) {
        CBushou* b = FindBushou(id);
        // Only the last entry is compared, which is enough to enter a man once when he holds
        // neighbouring posts, such as governor and corps leader. It also skips the officer himself
        // if he governs the city.
        if (b != nullptr && list.back() != b) list.push_back(b);
    };
    // Takes the home city from the record, so his change of city must be done before this call.
    if (const CCity* home = FindBushouHomeCity(&o)) add(ReadBushouId(home->taishuId));
    // The corps is used without a null test, so callers must pass a valid corps id.
    add(ReadBushouId(FindGundan(corpsId)->leaderId));
    add(RulerOf(forceId));
    if (list.size() >= 2) MarkBushouListAcquainted(list);
}

void TellPlayerOfNewForce(int officerId, int forceId) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(officerId, 0);
    m.SetForceArg(forceId, 0);
    GetMessageWin().ShowMessageWait(GetMessage(kMsgJoinedForce));
}

}  // namespace

// Runs the steps that compare old and new membership first and leaves the corps field to
// UpdateBushouGundan at the end. Until then the record still shows the old corps, which the steps
// between can rely on.
void MoveBushouToGundan(int officerId, int corpsId, int cityId, int kind, bool notice, bool dropUnit, bool moveFirst,
                        bool tellPlayer) {
    CBushou* o = FindBushou(officerId);
    if (o == nullptr) return;
    const bool hasCorps = FindGundan(corpsId) != nullptr;
    const int newForce = CorpsForceId(corpsId);
    // The old city, force and ruler are taken before any step that may move him, since the later
    // comparisons need the state before the move.
    const int oldCity = ReadCityId(o->cityId);
    const int oldForce = CorpsForceId(ReadGundanId(o->gundanId));
    const int oldRuler = RulerOf(oldForce);

    if (moveFirst) (void)SetBushouLocationCity(o, cityId, false, false, true);
    const bool forceChanges = newForce != oldForce;
    // Remembers the former lord, or -1 when he served none.
    if (forceChanges) o->partnerId = static_cast<std::int16_t>(oldRuler);
    GiveBackLetter(*o, cityId != oldCity, forceChanges);

    const int post = NewPost(*o, kind, cityId == oldCity);
    // A new city needs the post change even when the post code stays the same.
    if (cityId != oldCity || post != ReadBushouPost(o)) SetBushouPost(o, post, cityId, notice, false);

    if (hasCorps && forceChanges) MeetNewMasters(*o, corpsId, newForce);
    if (forceChanges) {
        // True only for a man who leaves a force that he did not rule himself.
        const bool keep = oldForce >= 0 && oldRuler != officerId;
        const int merit = ComputeJoiningMerit(officerId, newForce, keep);
        // The unsigned comparison also rejects negative results: -1 becomes 4294967295, and the
        // old merit stays.
        if (static_cast<unsigned>(merit) <= kJoinMeritMax) o->merit = static_cast<std::uint16_t>(merit);
    }
    if (hasCorps && forceChanges && IsPlayerBushouRecord(o) && tellPlayer) TellPlayerOfNewForce(officerId, newForce);
    UpdateBushouGundan(officerId, corpsId, dropUnit);
}

// Works out all changes from the old corps, which stays in the record until nearly the end. His
// post must already be the new one, because the captive and dead cases below are read from it.
void UpdateBushouGundan(int officerId, int corpsId, bool dropUnit) {
    CBushou* o = FindBushou(officerId);
    if (o == nullptr) return;
    CGame& game = GetGameData();
    const int newCorps = FindGundan(corpsId) != nullptr ? corpsId : -1;
    const int oldCorps = ReadGundanId(o->gundanId);
    const int newForce = CorpsForceId(newCorps);
    const int oldForce = CorpsForceId(oldCorps);
    const bool forceChanges = newForce != oldForce;
    // Also true when he has no corps before and after. A move from one corps to another of the
    // same force is no change of membership, so rank, loyalty and service year stay.
    const bool membershipChanges = newCorps < 0 || oldCorps < 0 || forceChanges;
    const bool isPlayer = IsPlayerBushouRecord(o);

    CheckNinmujouOnPostChange(ReadBushouPost(o), o, ReadCityId(o->cityId), newCorps, true);
    if (isPlayer && membershipChanges) {
        ClearPlayerCommandWaitDays();
        // State 1 marks the force that the player serves. The old force is reset only if it still
        // has that mark.
        if (oldForce >= 0 && GetPlayerForceState(oldForce) == 1) SetPlayerForceState(oldForce, 0);
        if (newForce >= 0) SetPlayerForceState(newForce, 1);
    }
    // He leaves the unit when he loses his corps or joins another real force. Location kind 4 is
    // checked first because the shared field holds a unit id only then.
    if (dropUnit && (newCorps < 0 || (forceChanges && newForce >= 0)) && o->GetLocationKind() == 4 &&
        o->gunzeiOrButaiId >= 0 && o->gunzeiOrButaiId < 1000 && ReadBushouPost(o) != kPostCaptive)
        RemoveBushouFromButai(o, false, true);
    if (ReadBushouPost(o) == kPostDead) {
        for (CItem& item : game.items)
            if (item.GetOwnerId() == officerId) ChangeItemOwner(&item, -1, oldForce, -1, true, true);
    }
    if (membershipChanges) {
        o->rankId = kNoId8;
        // Evaluated after the rank is cleared. A result outside 0-1199 keeps the present face.
        const int face = EvaluateFaceSetChange(GetFaceSetChangeTable(), officerId);
        if (face >= 0 && face < 1200) o->faceSetId = static_cast<std::int16_t>(face);
    }
    if (newCorps < 0) {
        o->gauge = 0;
    } else if (oldCorps < 0 || forceChanges) {
        // Has to be computed before the gauge is written, since the present gauge is part of the
        // result.
        const int loyalty = GetBushouJoiningLoyalty(officerId, newCorps);
        if (static_cast<unsigned>(loyalty) <= 255) o->gauge = static_cast<std::uint8_t>(loyalty);
    }
    if (membershipChanges) {
        const int year = game.GetYear();
        // A year outside the range leaves the old start year in place.
        if (year >= kServiceYearLow && year <= kServiceYearHigh) o->serviceStartYear = static_cast<std::int16_t>(year);
        o->merit2 = 0;
    }
    if (isPlayer && membershipChanges) SetPlayerDiplomacyMark(0);
    if (isPlayer && (newCorps < 0 || forceChanges))
        for (CGunzei& army : game.gunzeis) army.playerFlag = 0;
    // Written after everything that needs the old corps and before the letter handlers below, so
    // that they find him in his new one.
    o->gundanId = newCorps < 0 ? kNoId8 : static_cast<std::uint8_t>(newCorps);

    for (const CNinmujou& letter : game.ninmujous) {
        // Letters of kinds 21-23 that target this officer may no longer hold after his move, so
        // the handler runs for the letter that the holder carries.
        if (letter.letterKind < 21 || letter.letterKind > 23 || letter.GetTargetWord(0) != officerId) continue;
        const CBushou* holder = FindBushou(letter.GetBushouId(0));
        if (holder != nullptr && holder->GetNinmujouId() >= 0) RunNinmujouHandler(holder->GetNinmujouId());
    }
}

int GetBushouJoiningLoyalty(int officerId, int corpsId) {
    const CBushou* o = FindBushou(officerId);
    if (o == nullptr) return 0;
    const int rulerId = RulerOf(CorpsForceId(corpsId));
    if (rulerId == officerId) return 0;
    const CBushou* ruler = FindBushou(rulerId);
    if (ruler != nullptr &&
        GetBushouRelationLevelById(static_cast<std::uint32_t>(officerId), static_cast<std::uint32_t>(rulerId)) >= 7)
        return 100;
    // The cap at 75 keeps the next term from falling below 75: distance 0 gives 100, 30 gives 90,
    // and 75 or more gives 75.
    const int d = std::min(GetBushouCompatibilityDistance(o, ruler), 75);
    const int a = 75 + (75 - d) / 3;
    // Half the present loyalty on top of 50, rounded up: 60 gives 80 and 100 gives 100. With
    // distance 30 and loyalty 60 the larger value, 90, is returned.
    const int b = 50 + (std::min<int>(o->gauge, 100) + 1) / 2;
    return std::max(a, b);
}
