/*
 * Moves gold or food between forces and sets up new forces. The four public transfer functions all
 * end in Transfer, which measures the receiver's room and the payer's stock, lets PayOut collect
 * the amount, fills the receiver's cities in the order of CompareCitiesForIncome and then offers
 * the payment to the history. FoundForce works apart from this: it finds a force slot and a free
 * corps, links the records, and only then moves the officer and the city into them.
 */
#include "rules/force_payments.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/city_owner.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kNone = -1;
constexpr int kFirstFoundedForce = 50;
constexpr int kServing = 3;
constexpr std::int64_t kPaymentStockMax = CCity::kStockMax;
constexpr int kMsgGoldPaid = 13150;
constexpr int kMsgFoodPaid = 13151;
constexpr int kMsgFounded = 12523;
constexpr int kMsgPlayerFounded = 13336;

enum Stock { kGold = 0, kFood = 1 };

// Room, totals and shares are all measured through this clamped value, so they agree with each
// other; a negative stock counts as 0. The 64-bit result matters to PayOut, where 3000000 * 1000
// would not fit in 32 bits.
std::int64_t Held(const CCity* city, int stock) {
    return std::clamp<std::int64_t>(stock == kGold ? city->kin : city->hyourou, 0, kPaymentStockMax);
}

// The results of the stock calls are dropped here and in Give, so the caller must already have
// limited the amount to what the city holds or has room for.
void Take(CCity* city, int stock, std::int64_t d) {
    if (stock == kGold) {
        (void)city->SubGold(static_cast<int>(d));
    } else {
        (void)city->SubFood(static_cast<int>(d));
    }
}

void Give(CCity* city, int stock, std::int64_t d) {
    if (stock == kGold) {
        (void)city->AddGold(static_cast<int>(d));
    } else {
        (void)city->AddFood(static_cast<int>(d));
    }
}

bool RulerOf(int officerId) { return IsBushouRuler(FindBushou(officerId)); }

bool IsRulersHome(const CCity* city) {
    const int force = GetCityForceId(city);
    if (force < 0) return false;
    const CBushou* ruler = FindBushou(GetGameData().forces[static_cast<std::size_t>(force)].GetRulerId());
    return ruler != nullptr && ruler->GetCityId() == city->GetId();
}

// Takes the amount out of the cities, which together hold at least that much.
void PayOut(std::vector<CCity*> list, int stock, std::int64_t amount, std::int64_t total) {
    // The total must be above 0, as it is the divisor, and at least the amount, so that the rate
    // stays at 1000 or below. The rate is in thousandths: 100 out of cities holding 1000 and 500
    // gives 100000 / 1500 = 66, so they pay 66 and 33 and 1 remains for the loop below.
    std::int64_t remaining = amount;
    std::int64_t low = kPaymentStockMax;
    const std::int64_t rate = amount * 1000 / total;
    // The rate is 0 when the amount is under a thousandth of the total. Then the whole payment
    // falls to the loop below, with low still at its maximum.
    if (rate != 0) {
        std::vector<CCity*> kept;
        for (CCity* c : list) {
            const std::int64_t take = Held(c, stock) * rate / 1000;
            Take(c, stock, take);
            remaining = std::max<std::int64_t>(remaining - take, 0);
            // Emptied cities leave the list so that they don't count in the next division. For the
            // others, low keeps the smallest holding, which bounds the next equal share.
            if (Held(c, stock) == 0) continue;
            kept.push_back(c);
            low = std::min(low, Held(c, stock));
        }
        list = kept;
    }
    // The rest in equal shares; a share that rounds to 0 takes what is left, but never more than
    // the city holds, so every unit taken is paid.
    while (remaining != 0 && !list.empty()) {
        // For 5 out of cities holding 6000 and 4000 the rate is 0 and the share 5 / 2 = 2. Both
        // pay 2, then 1 / 2 rounds to 0 and the first city pays the last 1.
        const std::int64_t per = std::min(low, remaining / static_cast<std::int64_t>(list.size()));
        low = kPaymentStockMax;
        std::vector<CCity*> kept;
        for (CCity* c : list) {
            if (remaining == 0) {
                kept.push_back(c);
                continue;
            }
            // The limit by holding is needed even with low in the share, because low has not been
            // measured when the proportional step was skipped, and a share of 0 asks for the whole
            // remainder.
            const std::int64_t take = std::min(per != 0 ? per : remaining, Held(c, stock));
            Take(c, stock, take);
            remaining -= take;
            if (Held(c, stock) == 0) continue;
            kept.push_back(c);
            low = std::min(low, Held(c, stock));
        }
        list = kept;
    }
}

void WriteHistory(const CForce* payer, const CForce* receiver, int amount, int officerId, int stock) {
    const int player = GetPlayerForceId();
    const int a = ReadForceId(payer->id);
    const int b = ReadForceId(receiver->id);
    // Only payments that involve the player's force are recorded.
    if (player < 0 || (player != a && player != b)) return;
    const CBushou* me = GetPlayerBushou();
    const bool byOther = officerId != GetPlayerBushouId();
    // When the deciding officer is the player's own, he must be a ruler, a corps leader or a
    // taishu for the entry to be written. Another officer's decision passes without this test.
    if (!byOther && !IsBushouRuler(me) && !IsBushouGundanLeader(me) && !IsBushouTaishu(me)) return;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(a, 0);
    m.SetForceArg(b, 1);
    m.SetNumberArg(amount, 0);
    const char* text = GetMessage(stock == kGold ? kMsgGoldPaid : kMsgFoodPaid);
    int x = 0;
    int z = 0;
    // The entry is filed under the payer and placed at its ruler's position, even when the
    // player's force is the receiver.
    GetBushouCityMapPosition(FindBushou(payer->GetRulerId()), &x, &z);
    (void)AddForceJishouEntry(GetGameData().GetDayCount(), a, text, x, z);
}

void Transfer(CForce* payer, CForce* receiver, int amountAsked, int officerId, int stock) {
    if (payer == nullptr || receiver == nullptr || amountAsked <= 0) return;
    std::vector<CCity*> to;
    (void)ListForceCities(receiver, &to);
    std::int64_t room = 0;
    for (const CCity* c : to) room += kPaymentStockMax - Held(c, stock);
    // What the receiver cannot hold is never taken from the payer.
    const std::int64_t amount = std::min<std::int64_t>(amountAsked, room);
    std::vector<CCity*> from;
    (void)ListForceCities(payer, &from);
    std::int64_t total = 0;
    for (const CCity* c : from) total += Held(c, stock);
    // The payer's stock is compared with the amount after the cut, not with what was asked: 5000
    // asked, room for 3000 and 4000 held pays 3000. A payer who holds too little pays nothing at
    // all, not a part.
    if (amount <= 0 || total == 0 || total < amount) return;
    PayOut(from, stock, amount, total);
    // Sorted once before anything is given, because the order depends on holdings that the loop
    // below changes.
    std::sort(to.begin(), to.end(), [stock](const CCity* x, const CCity* y) { return CompareCitiesForIncome(x, y, stock); });
    std::int64_t left = amount;
    for (CCity* c : to) {
        if (left == 0) break;
        // The amount never exceeds the summed room, so it is used up within this loop: with 500 to
        // place and room for 300 in the first city, the second gets 200.
        const std::int64_t put = std::min(left, kPaymentStockMax - Held(c, stock));
        Give(c, stock, put);
        left -= put;
    }
    WriteHistory(payer, receiver, static_cast<int>(amount), officerId, stock);
}

// An id out of range becomes null, on which Transfer returns without moving anything.
CForce* Force(int id) {
    return id >= 0 && id < CForce::kCount ? &GetGameData().forces[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

void TransferForceGold(CForce* payer, CForce* receiver, int amount, int officerId) {
    Transfer(payer, receiver, amount, officerId, kGold);
}

void TransferForceFood(CForce* payer, CForce* receiver, int amount, int officerId) {
    Transfer(payer, receiver, amount, officerId, kFood);
}

void TransferForceGoldById(int payerId, int receiverId, int amount, int officerId) {
    TransferForceGold(Force(payerId), Force(receiverId), amount, officerId);
}

void TransferForceFoodById(int payerId, int receiverId, int amount, int officerId) {
    TransferForceFood(Force(payerId), Force(receiverId), amount, officerId);
}

bool CompareCitiesForIncome(const CCity* a, const CCity* b, int mode) {
    if (a == nullptr || b == nullptr) return false;
    const bool ra = RulerOf(a->GetTaishuId());
    const bool rb = RulerOf(b->GetTaishuId());
    // A city whose taishu is a ruler goes ahead of one where he is not. The later tests count only
    // when this one is a tie.
    if (ra != rb) return ra;
    if (IsRulersHome(a)) return true;
    if (IsRulersHome(b)) return false;
    const bool la = RulerOf(GetCityGundanLeaderId(a));
    const bool lb = RulerOf(GetCityGundanLeaderId(b));
    if (la != lb) return la;
    const int stock = mode == kFood ? kFood : kGold;
    // The city with less is filled first: 200 gold goes before 900. Equal holdings fall to the
    // lower id, so the order doesn't vary between runs.
    if (Held(a, stock) != Held(b, stock)) return Held(a, stock) < Held(b, stock);
    return a->GetId() < b->GetId();
}

// Nothing is reserved by the search. The slot stays free until a valid ruler id is written into
// it, so a second call before that returns the same id.
int FindFreeForceId() {
    const CGame& game = GetGameData();
    for (int f = kFirstFoundedForce; f < CForce::kCount; ++f)
        if (FindBushou(game.forces[static_cast<std::size_t>(f)].GetRulerId()) == nullptr) return f;
    return kNone;
}

int FoundForce(int cityId, int officerId, int forceId, bool keep, bool announce, bool move) {
    if (cityId < 0 || cityId >= CCity::kCount) return kNone;
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return kNone;
    // The release precedes both searches, so they see the records as his leaving has left them. It
    // is not undone if either search then fails.
    if (officer->GetState() == kServing) ReleaseBushou(officer, kNone, false, false);
    // An id in range is used as given, without the ruler test that FindFreeForceId makes, so the
    // caller must know that the slot may be taken.
    const int id = forceId < 0 || forceId >= CForce::kCount ? FindFreeForceId() : forceId;
    if (id < 0) return kNone;
    CGame& game = GetGameData();
    // A corps left without a leader may still belong to its force and hold its cities: only one
    // that belongs to no force is free to take.
    int corps = kNone;
    for (int k = 0; k < CGundan::kCount && corps < 0; ++k) {
        const CGundan& g = game.gundans[static_cast<std::size_t>(k)];
        if (FindBushou(g.GetLeaderId()) == nullptr && ReadForceId(g.forceId) < 0) corps = k;
    }
    if (corps < 0) return kNone;

    // Both searches have succeeded, and nothing below returns -1. Force, corps and leader are
    // linked before the transfers, so those work with a corps that already belongs to the new
    // force.
    CForce& force = game.forces[static_cast<std::size_t>(id)];
    CGundan& k = game.gundans[static_cast<std::size_t>(corps)];
    force.rulerId = static_cast<std::uint16_t>(officerId);
    k.forceId = static_cast<std::uint8_t>(id);
    k.leaderId = static_cast<std::uint16_t>(officerId);
    // A corps entered twice would have its cities counted twice by the sums that walk this list.
    if (!force.gundanList.Contains(static_cast<std::uint16_t>(corps)))
        (void)force.gundanList.Add(static_cast<std::uint16_t>(corps));

    // Keep is passed on inverted here but unchanged to SetBushouPost below, so a change to its
    // meaning touches both calls.
    TransferBushouToCity(officerId, cityId, !keep, move, true);
    TransferCityToGundanById(cityId, corps, 0, 0, move);
    MoveBushouToGundan(officerId, corps, cityId, kServing, false, false, move, false);
    // The post comes last, once the officer and the city both belong to the new corps.
    SetBushouPost(officer, kPostRuler, cityId, false, keep);

    if (announce) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(officerId, 0);
        int x = 0;
        int z = 0;
        GetBushouCityMapPosition(officer, &x, &z);
        (void)AddForceJishouEntry(game.GetDayCount(), id, GetMessage(kMsgFounded), x, z);
        // The message window opens only if the founder is the player's officer, and only when the
        // founding is announced; the history entry is written for any founder.
        if (IsPlayerBushouRecord(officer)) {
            m.ClearArgs();
            m.SetBushouArg(officerId, 0);
            CMessageWin& win = GetMessageWin();
            win.ShowMessage(GetMessage(kMsgPlayerFounded));
            win.CloseMessage(true);
        }
    }
    return id;
}
