/*
 * Ends the council orders of cities, corps and forces and measures how much of an order is still
 * open. Each Finish function works out the head and two helpers, tells the player if he is
 * concerned, pays out merit and renown, sets a play record unlock where one is due, and clears the
 * order's fields last. A withdrawn order passes through the same path without reward or penalty.
 * The shortfall functions compare an order's targets with current city values, and
 * GetBushouOrderContext finds the order an officer works under. Owner levels are 0 city, 1 corps
 * and 2 force in both.
 */
#include "rules/council_orders.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "dialogs/council_names.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_renown.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/council_policy.h"
#include "rules/force_members.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kServing = 3;
constexpr int kMaxKind = 4;
// City orders stop at kind 3; kind 4, which names forces, is accepted for corps and force orders.
constexpr int kMaxCityKind = 3;
// Levels run from 0 to 4. The level indexes kCouncilOrderRewards and is added to the first reward
// message, so it has to be checked against this limit before either use.
constexpr int kMaxLevel = 4;
constexpr int kDevelopKind = 2;
constexpr int kSeWithdrawn = 6;
constexpr int kSeAchieved = 8;
constexpr int kSeFailed = 10;
constexpr int kSeOwnOrder = 713;
constexpr int kStillOwnOrder = 37;
constexpr int kTextDevelopOrder = 898;
constexpr int kTextOtherOrder = 896;
constexpr int kUnlockForceOrder = 14;
constexpr int kUnlockCityOrder = 16;

// The messages of one owner kind: the window message and the history text of each result, and
// the first of the five reward messages (one per level).
struct OrderTexts {
    int failedMessage;
    int failedEntry;
    int achievedMessage;
    int achievedEntry;
    int withdrawnMessage;
    int withdrawnEntry;
};
// The values follow the struct's order, failed, achieved, withdrawn, which is why the numbers do
// not rise: 10322 is the city's failure message and 10320 its success.
constexpr OrderTexts kCityTexts{10322, 10323, 10320, 10321, 10324, 10325};
constexpr OrderTexts kForceTexts{10334, 10335, 10332, 10333, 10336, 10337};
constexpr OrderTexts kGundanTexts{10328, 10329, 10326, 10327, 10330, 10331};
// First of five messages, one per level: a corps order of level 2 shows 10345 + 2 = 10347.
constexpr int kGundanRewardMessage = 10345;
constexpr int kUnlockGundanOrder = 15;
constexpr int kCityRewardMessage = 10339;
constexpr int kRulerRewardMessage = 10351;
constexpr int kRetainerRewardMessage = 10356;

void Show(int message) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(message)));
    win.CloseMessage(true);
}

// The result's sound, message and history entry. The achieved order the player's officer works
// under himself plays its fanfare and shows over the still picture, its entry in the force's
// history. The message arguments are set by the caller.
void Tell(const OrderTexts& texts, int result, bool ownOrder, int headId, int forceId, bool forceEntry) {
    // Defined values for the history entry even if the position lookup writes nothing.
    int x = 0;
    int z = 0;
    const CBushou* head = FindBushou(headId);
    GetCityPositionById(head == nullptr ? -1 : head->GetCityId(), &x, &z);
    const int day = GetGameData().GetDayCount();
    // Writes to the history of the force or of the head, in both cases with the position of the
    // head's city.
    const auto entry = [&](int text, bool toForce) {
        const char* t = GetMessage(static_cast<std::uint32_t>(text));
        if (toForce) {
            (void)AddForceJishouEntry(day, forceId, t, x, z);
        } else {
            (void)AddBushouJishouEntry(day, headId, t, x, z);
        }
    };
    if (result == kOrderWithdrawn) {
        PlaySe(kSeWithdrawn);
        entry(texts.withdrawnEntry, forceEntry);
        Show(texts.withdrawnMessage);
    } else if (result == kOrderAchieved && ownOrder) {
        // The fanfare is stopped again as soon as the message closes.
        PlaySe(kSeOwnOrder);
        // The player's own achieved order goes into the force's history whatever forceEntry says.
        entry(texts.achievedEntry, true);
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kStillOwnOrder, 0);
        Show(texts.achievedMessage);
        // The manager is fetched and tested again after the message instead of keeping the earlier
        // pointer.
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    } else if (result == kOrderAchieved) {
        PlaySe(kSeAchieved);
        entry(texts.achievedEntry, forceEntry);
        Show(texts.achievedMessage);
    } else {
        // Takes every result other than withdrawn and achieved, not just kOrderFailed.
        PlaySe(kSeFailed);
        entry(texts.failedEntry, forceEntry);
        Show(texts.failedMessage);
    }
}

// Sets the three string arguments before the text is fetched: kind name, difficulty name, order
// name. The corps reward message takes its arguments in another order and therefore does not go
// through here.
void ShowRewardMessage(int message, int kind, int level) {
    CMessageManager& m = GetMessageManager();
    m.SetStringArgs(GetHyoujouMokuhyouKindName(kind), GetHyoujouNanidoName(level),
                    GetSystemText(kind == kDevelopKind ? kTextDevelopOrder : kTextOtherOrder));
    Show(message + level);
}

// Merit (none when 0) and renown of the kind: a gain through the renown rules, a loss taken
// from the value itself.
void Reward(int officerId, int merit, int renown, int renownKind, bool notify) {
    // An empty helper seat resolves to no officer and ends here, so callers need not test the
    // seats first. The notify flag reaches the merit call alone.
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return;
    if (merit != 0) AddBushouKousekiById(static_cast<std::uint32_t>(officerId), merit, notify, true, true);
    if (renown > 0) {
        ChangeBushouRenownById(static_cast<std::uint32_t>(officerId), 0, 0, 0, 0, renownKind, renown);
    } else if (renown < 0) {
        (void)officer->SubRepute(renownKind, -renown);
    }
}

// Integer division drops the remainder toward zero: at a share of 50, 15 gives 7 and -15 gives -7.
// A small value can shrink to 0, and Reward then skips it.
int Share(int value) { return value * kCouncilOrderHelperShare / 100; }

// The stored byte cannot be negative, so callers test just the upper limit.
int Level(std::uint8_t stored) { return stored; }

// A negative id never matches. Without that test a missing player id could equal the -1 of an
// empty seat.
bool IsOneOf(int id, std::initializer_list<int> ids) {
    return id >= 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The second helper: the second key retainer of a development order, else the third.
template <typename Slots>
int Helper2(const Slots& slots, int kind) {
    // The first helper is seat 0 for every kind, so a development order rewards seats 0 and 1 and
    // any other order seats 0 and 2.
    return ReadBushouId(slots[kind == kDevelopKind ? 1 : 2]);
}

// The order fields that city, corps and force records share.
template <typename Record>
void ClearOrderFields(Record* r) {
    if (r == nullptr) return;
    r->policyKind = 0;
    // Unused targets are -1 because 0 passes as a city id wherever targets are read.
    r->policyTarget.fill(-1);
    r->policyAmount = 0;
    r->policySubKind = 0;
    r->policyDueDay = 0;
}

// Also proves that the player's officer exists, which the Finish functions rely on when they use
// GetPlayerBushou without a test of their own.
bool PlayerServes() {
    const CBushou* me = GetPlayerBushou();
    return me != nullptr && me->GetState() == kServing;
}

}  // namespace

void ClearCityOrder(CCity* city) { ClearOrderFields(city); }

void ClearForceOrder(CForce* force) { ClearOrderFields(force); }

void ClearGundanOrder(CGundan* corps) {
    ClearOrderFields(corps);
    // Corps carry this extra field, so their orders have to be cleared through this function and
    // not through ClearOrderFields alone.
    if (corps != nullptr) corps->miscCode = 0;
}

// Past the null test every path clears the order. An unknown kind, a level above 4 or a city
// without a resolvable head clears it with no message or reward.
void FinishCityOrder(CCity* city, int result, bool notify) {
    if (city == nullptr) return;
    const int kind = city->policyKind;
    const int level = Level(city->policySubKind);
    const int v = city->GetTaishuId();
    if (kind == 0 || kind > kMaxCityKind || level > kMaxLevel || FindBushou(v) == nullptr) {
        ClearCityOrder(city);
        return;
    }
    const int c = city->GetId();
    const int k1 = ReadBushouId(city->juushinId[0]);
    const int k2 = Helper2(city->juushinId, kind);
    const int me = GetPlayerBushouId();
    bool told = false;
    if (notify && PlayerServes()) {
        const CGundan* corps = FindGundan(ReadGundanId(city->gundanId));
        // Concerned are a player who is in this city, and the leader and three key retainers of
        // the corps it belongs to.
        told = GetPlayerBushou()->GetCityId() == c ||
               (corps != nullptr && IsOneOf(me, {ReadBushouId(corps->leaderId), ReadBushouId(corps->juushinId[0]),
                                                 ReadBushouId(corps->juushinId[1]), ReadBushouId(corps->juushinId[2])}));
    }
    if (told) {
        const CouncilPolicy context = GetBushouPolicyById(static_cast<std::uint32_t>(me));
        // True when the order the player works under is this very one, which selects the fanfare
        // in Tell. It is read while the order is still in place.
        const bool own = context.ownerKind == kPolicyOwnerCity && context.ownerId == c;
        CMessageManager& m = GetMessageManager();
        // Drops arguments left by an earlier message before the ones for this text are set.
        m.ClearArgs();
        m.SetCityArg(c, 0);
        if (result == kOrderAchieved && own) m.SetBushouArg(v, 0);
        Tell(kCityTexts, result, own, v, GetBushouForceIdById(static_cast<std::uint32_t>(v)), false);
    }
    // A withdrawn order skips this block, so it costs and earns nothing.
    if (result == kOrderAchieved || result == kOrderFailed) {
        if (told && result == kOrderAchieved && IsOneOf(me, {v, k1, k2})) ShowRewardMessage(kCityRewardMessage, kind, level);
        // The level was checked against kMaxLevel above, which keeps this index in range.
        const CouncilOrderReward& r = kCouncilOrderRewards[level];
        const bool achieved = result == kOrderAchieved;
        const int merit = achieved ? r.meritAchieved : r.meritFailed;
        const int renown = achieved ? r.renownAchieved : r.renownFailed;
        const int renownKind = kind == kDevelopKind ? 2 : 1;
        Reward(v, merit, renown, renownKind, notify);
        // In city and corps orders both helpers get a share of merit and of renown, losses
        // included.
        for (int k : {k1, k2}) Reward(k, Share(merit), Share(renown), renownKind, notify);
    }
    const CBushou* player = GetPlayerBushou();
    // Independent of notify and of told: a silent finish can set the unlock too. It takes an
    // achieved order of level 4 in the player's own city while he holds the governor's post.
    if (c == GetPlayerCityId() && result == kOrderAchieved && level == kMaxLevel && player != nullptr &&
        player->GetPost() == kPostTaishu)
        (void)SetPlayRecordUnlock(kUnlockCityOrder);
    ClearCityOrder(city);
}

// An id without a record becomes null, which FinishCityOrder ignores; the force and corps versions
// work the same way.
void FinishCityOrderById(int cityId, int result, bool notify) { FinishCityOrder(FindCity(cityId), result, notify); }

void FinishForceOrder(CForce* force, int result, bool notify) {
    if (force == nullptr) return;
    const int kind = force->policyKind;
    const int rId = force->GetRulerId();
    // Unlike a city order, a force order whose ruler cannot be found is left as it stands.
    if (FindBushou(rId) == nullptr || kind == 0) return;
    const int level = Level(force->policySubKind);
    if (kind > kMaxKind || level > kMaxLevel) {
        ClearForceOrder(force);
        return;
    }
    const int f = ReadForceId(force->id);
    const int k1 = ReadBushouId(force->juushinId[0]);
    const int k2 = Helper2(force->juushinId, kind);
    const int me = GetPlayerBushouId();
    // Any serving player of the force is told, whatever his post; the reward message further down
    // is for the ruler and the two helpers.
    const bool told = notify && PlayerServes() && GetPlayerForceId() == f;
    if (told) {
        const CouncilPolicy context = GetBushouPolicyById(static_cast<std::uint32_t>(me));
        const bool own = context.ownerKind == kPolicyOwnerForce && context.ownerId == f;
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetForceArg(f, 0);
        Tell(kForceTexts, result, own, rId, f, true);
    }
    if (result == kOrderAchieved || result == kOrderFailed) {
        if (told && result == kOrderAchieved && IsOneOf(me, {rId, k1, k2}))
            ShowRewardMessage(me == rId ? kRulerRewardMessage : kRetainerRewardMessage, kind, level);
        const CouncilOrderReward& r = kCouncilOrderRewards[level];
        const bool achieved = result == kOrderAchieved;
        const int merit = achieved ? r.meritAchieved : r.meritFailed;
        const int renown = achieved ? r.renownAchieved : r.renownFailed;
        const int renownKind = kind == kDevelopKind ? 2 : 1;
        // The ruler gets renown but no merit, since Reward skips a merit of 0.
        Reward(rId, 0, renown, renownKind, notify);
        // Helpers of a force order take a share of the merit but the full renown, where city and
        // corps orders share out both.
        for (int k : {k1, k2}) Reward(k, Share(merit), renown, renownKind, notify);
        // Success also raises the gauge of each officer of the force, not just those who worked on
        // the order. Failure leaves the gauge alone.
        if (achieved && r.gaugeAchieved != 0)
            for (CBushou& officer : GetGameData().bushous)
                if (GetBushouForceId(&officer) == f) (void)officer.AddGauge(r.gaugeAchieved);
    }
    const CBushou* player = GetPlayerBushou();
    if (GetPlayerForceId() == f && result == kOrderAchieved && level == kMaxLevel && player != nullptr &&
        player->GetPost() == kPostRuler)
        (void)SetPlayRecordUnlock(kUnlockForceOrder);
    ClearForceOrder(force);
}

void FinishForceOrderById(int forceId, int result, bool notify) { FinishForceOrder(FindForce(forceId), result, notify); }

// Follows the path of FinishForceOrder, with the corps leader as head, but the leader earns full
// merit as well and the history entry goes to him unless the order is the player's own.
void FinishGundanOrder(CGundan* corps, int result, bool notify) {
    if (corps == nullptr) return;
    const int kind = corps->policyKind;
    const int leader = ReadBushouId(corps->leaderId);
    if (FindBushou(leader) == nullptr || kind == 0) return;
    const int level = Level(corps->policySubKind);
    if (kind > kMaxKind || level > kMaxLevel) {
        ClearGundanOrder(corps);
        return;
    }
    const int g = ReadGundanId(corps->id);
    const int f = ReadForceId(corps->forceId);
    const int k1 = ReadBushouId(corps->juushinId[0]);
    const int k2 = Helper2(corps->juushinId, kind);
    const int me = GetPlayerBushouId();
    bool told = false;
    if (notify && PlayerServes()) {
        const CForce* force = FindForce(f);
        // Besides members of the corps, the ruler and the force's three key retainers are told.
        told = GetPlayerGundanId() == g ||
               (force != nullptr && IsOneOf(me, {force->GetRulerId(), ReadBushouId(force->juushinId[0]),
                                                 ReadBushouId(force->juushinId[1]), ReadBushouId(force->juushinId[2])}));
    }
    if (told) {
        const CouncilPolicy context = GetBushouPolicyById(static_cast<std::uint32_t>(me));
        const bool own = context.ownerKind == kPolicyOwnerCorps && context.ownerId == g;
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetGundanArg(g, 0);
        // The corps texts get the leader's name for every result, whereas the city texts get the
        // head's name just for the player's own achieved order.
        m.SetBushouArg(leader, 0);
        Tell(kGundanTexts, result, own, leader, f, false);
    }
    if (result == kOrderAchieved || result == kOrderFailed) {
        const CouncilOrderReward& r = kCouncilOrderRewards[level];
        const bool achieved = result == kOrderAchieved;
        const int merit = achieved ? r.meritAchieved : r.meritFailed;
        const int renown = achieved ? r.renownAchieved : r.renownFailed;
        const int renownKind = kind == kDevelopKind ? 2 : 1;
        Reward(leader, merit, renown, renownKind, notify);
        for (int k : {k1, k2}) Reward(k, Share(merit), Share(renown), renownKind, notify);
        if (told && achieved && IsOneOf(me, {leader, k1, k2})) {
            // The order's name and what it aims at.
            GetMessageManager().SetStringArgs(GetSystemText(kind == kDevelopKind ? kTextDevelopOrder : kTextOtherOrder),
                                              GetHyoujouMokuhyouKindName(kind), nullptr);
            // Comes after the rewards here, while city and force orders show theirs before paying
            // out.
            Show(kGundanRewardMessage + level);
        }
    }
    const CBushou* player = GetPlayerBushou();
    if (GetPlayerGundanId() == g && result == kOrderAchieved && level == kMaxLevel && player != nullptr &&
        player->GetPost() == kPostGundanLeader)
        (void)SetPlayRecordUnlock(kUnlockGundanOrder);
    ClearGundanOrder(corps);
}

void FinishGundanOrderById(int corpsId, int result, bool notify) { FinishGundanOrder(FindGundan(corpsId), result, notify); }

// Asks about a's order and b's cities, so the arguments cannot be swapped. Kind 1 is the one whose
// targets are city ids; for other kinds the same fields hold something else.
bool IsForceOrderTargetHeldBy(const CForce* a, const CForce* b) {
    if (a == nullptr || b == nullptr || a->policyKind != 1) return false;
    const int bId = ReadForceId(b->id);
    // A negative id could otherwise match a city that belongs to no force.
    if (bId < 0) return false;
    for (unsigned n = 0; n < 5; ++n) {
        const int target = a->GetPolicyTarget(n);
        if (target >= 0 && target < CCity::kCount && GetCityForceIdById(target) == bId) return true;
    }
    return false;
}

bool IsForceOrderTargetHeldByById(int a, int b) { return IsForceOrderTargetHeldBy(FindForce(a), FindForce(b)); }

// Works on a's side alone; b's orders stay untouched. All orders end with notify off and as
// withdrawn, so there is no message, history entry, merit or renown.
void WithdrawOrdersOnAlliance(int a, int b) {
    CForce* force = FindForce(a);
    if (force == nullptr || FindForce(b) == nullptr) return;
    // The force's own order goes just when it aims at a city of b, while the corps and city orders
    // below are withdrawn whatever their targets.
    if (IsForceOrderTargetHeldBy(force, FindForce(b))) FinishForceOrder(force, kOrderWithdrawn, false);
    // The cast keeps the low byte of the list entry, so 0xFFFF reaches ReadGundanId as 0xFF. An id
    // without a corps is ignored further down.
    for (std::size_t n = 0; n < force->gundanList.Size(); ++n)
        FinishGundanOrderById(ReadGundanId(static_cast<std::uint8_t>(force->gundanList.At(n))), kOrderWithdrawn, false);
    std::vector<CCity*> cities;
    (void)ListForceCities(force, &cities);
    for (CCity* city : cities) FinishCityOrder(city, kOrderWithdrawn, false);
}

namespace {

enum ValueSet { kDevelop = 0, kMilitary = 1 };

// The city's value of the item; public support capped at 5000 inside the sums.
int CityValue(const CCity* city, int set, int item, bool inSum) {
    if (set == kDevelop) {
        if (item == 0) return GetCityShougyou(city);
        if (item == 1) return GetCityNougyou(city);
        return GetCityBunka(city);
    }
    if (item == 0) return std::min<int>(city->yariJukuren, CCity::kJukurenMax);
    if (item == 1) return std::min<int>(city->kibaJukuren, CCity::kJukurenMax);
    if (item == 2) return std::min<int>(city->yumiJukuren, CCity::kJukurenMax);
    return inSum ? std::min<int>(city->minshin, 5000) : GetCityMinshin(city);
}

// The lower bound keeps -1 for a target that is not set, and the shortfall then comes out as 0.
int Clamped(std::int32_t target, int high) { return std::clamp<int>(target, -1, high); }

// Entries that resolve to no city add nothing.
int SumOverCorps(const CGundan& corps, int set, int item) {
    int sum = 0;
    for (std::size_t n = 0; n < corps.cityList.Size(); ++n)
        if (const CCity* city = FindCity(ReadCityId(static_cast<std::uint8_t>(corps.cityList.At(n)))))
            sum += CityValue(city, set, item, true);
    return sum;
}

// The item number also picks the slot in policyTarget. The order's kind is not looked at, so the
// caller has to choose the set that fits it. A level other than 0 to 2 leaves the target at -1 and
// gives 0.
int Shortfall(int set, int item, int level, int ownerId) {
    const int items = set == kDevelop ? 3 : 4;
    if (item < 0 || item >= items) return 0;
    int target = -1;
    int achieved = 0;
    if (level == 0) {
        const CCity* city = FindCity(ownerId);
        if (city == nullptr) return 0;
        target = Clamped(city->policyTarget[static_cast<std::size_t>(item)], 300000);
        achieved = CityValue(city, set, item, false);
    } else if (level == 1) {
        const CGundan* corps = FindGundan(ownerId);
        if (corps == nullptr) return 0;
        target = Clamped(corps->policyTarget[static_cast<std::size_t>(item)], 600000);
        achieved = SumOverCorps(*corps, set, item);
    } else if (level == 2) {
        const CForce* force = FindForce(ownerId);
        if (force == nullptr) return 0;
        target = Clamped(force->policyTarget[static_cast<std::size_t>(item)], 600000);
        // A force's value is the sum over its corps, and each corps sums its cities.
        for (std::size_t n = 0; n < force->gundanList.Size(); ++n)
            if (const CGundan* corps = FindGundan(ReadGundanId(static_cast<std::uint8_t>(force->gundanList.At(n)))))
                achieved += SumOverCorps(*corps, set, item);
    }
    // Never negative: a target of 12000 with 9500 reached leaves 2500, and with 13000 reached
    // leaves 0.
    return std::max(0, target - achieved);
}

}  // namespace

// Items are 0 commerce, 1 agriculture and 2 culture; any other item gives 0.
int GetDevelopOrderShortfall(int item, int level, int ownerId) { return Shortfall(kDevelop, item, level, ownerId); }

// Items 0 to 2 are spear, horse and bow proficiency and 3 is public support; any other item gives
// 0.
int GetMilitaryOrderShortfall(int item, int level, int ownerId) { return Shortfall(kMilitary, item, level, ownerId); }

namespace {

constexpr int kDomainServing = 3;
constexpr int kDomainOrderDaysMax = 1080;

BushouOrderContext DomainContext(int level, int owner, int kind, int dueDay) {
    // Casting the day count to int lets an overdue order go below zero instead of wrapping, and
    // the cap works upward alone. On day 1200 a due day of 1500 gives 300, 3000 gives 1080 and
    // 1190 gives -10. A cleared order has due day 0, so look at the kind before using the days.
    const int left = dueDay - static_cast<int>(GetGameData().GetDayCount());
    return {level, owner, kind, std::min(left, kDomainOrderDaysMax)};
}

}  // namespace

// The highest office decides: a ruler gets the force's order even if he also leads a corps, a
// corps leader gets the corps's order, and any other serving officer the order of the city he is
// in.
BushouOrderContext GetBushouOrderContext(const CBushou* officer) {
    if (officer == nullptr || officer->state != kDomainServing) return {};
    const int self = ReadOwnBushouId(officer);
    if (const CForce* force = FindBushouForce(officer); force != nullptr && ReadBushouId(force->rulerId) == self)
        return DomainContext(2, force->id, force->policyKind, force->policyDueDay);
    if (const CGundan* corps = FindBushouGundan(officer); corps != nullptr && ReadBushouId(corps->leaderId) == self)
        return DomainContext(1, corps->id, corps->policyKind, corps->policyDueDay);
    if (const CCity* city = FindCity(ReadCityId(officer->cityId)))
        return DomainContext(0, city->id, city->policyKind, city->policyDueDay);
    return {};
}
