// Accepting diplomacy proposals.
#include "rules/diplomacy_acceptance.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/council_orders.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/force_end.h"
#include "rules/force_members.h"
#include "rules/force_payments.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/diplomacy_lookups.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kDefaultAllianceTerm = 36;
constexpr int kYouseiTerm = 6;
constexpr int kTruceTerm = 24;
constexpr int kFriendshipMax = 10;

// Indexes without a check, so the public functions test both ids with Valid before they get here.
CForce& Force(int id) { return GetGameData().forces[static_cast<std::size_t>(id)]; }
bool Valid(int id) { return id >= 0 && id < CForce::kCount; }

// The player's officer serves the force as its ruler or first key retainer (post 0 or 1).
bool IsPlayerOf(int forceId) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || GetPlayerForceId() != forceId) return false;
    const int post = ReadBushouPost(player);
    return post == 0 || post == 1;
}

// Changes one direction only, the value that from holds toward the other, and returns what it was
// before. The cap can swallow part of the rise: 9 raised by 3 gives 10. Callers therefore read the
// new value again instead of adding.
int RaiseFriendship(int from, int toward, int by) {
    CForce& f = Force(from);
    const int before = f.GetDiploValue3(static_cast<unsigned>(toward));
    f.SetDiploValue3(static_cast<unsigned>(toward), std::min(before + by, kFriendshipMax));
    return before;
}

// Forces in slots 0 and 1, numbers from slot 2 on.
void Args(int forceA, int forceB, std::initializer_list<int> numbers) {
    // Starts from cleared arguments, so nothing of an earlier message remains. With the numbers 36
    // and 7, slot 2 holds 36 and slot 3 holds 7; a city argument is added by the caller
    // afterwards.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(forceA, 0);
    m.SetForceArg(forceB, 1);
    int slot = 2;
    for (const int n : numbers) m.SetNumberArg(n, slot++);
}

// The text is built here from the current arguments, so Args has to run first.
void ShowAcceptance(int messageId) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

// A history entry in the force's colour at its capital, dated today.
void Entry(int forceId, int messageId) {
    const std::string text = GetMessage(static_cast<std::uint32_t>(messageId));
    int x = 0;
    int z = 0;
    GetCityMapPosition(GetForceCapitalIdById(forceId), &x, &z);
    AddForceJishouEntry(GetGameData().GetDayCount(), forceId, text.c_str(), x, z);
}

// Officers present in a's cities who belong to b go back to b's service.
void SendHomeOfficersOf(int citiesOf, int officersOf) {
    // The list is complete before the first officer changes force, so the changes cannot disturb
    // the search. CCity::kCount is one past the last city id and names no particular city.
    std::vector<CBushou*> list;
    ListGundanBushou(&list, citiesOf, officersOf);
    for (CBushou* o : list) ChangeBushouForce(o, CCity::kCount, false);
}

}  // namespace

// The target pays and the proposer receives. The type check also protects the message ids, which
// are formed by adding the type to a base.
void AcceptYoukyuu(int p, int t, int type, int amountOrOfficer) {
    if (!Valid(p) || !Valid(t) || type < 0 || type > 2) return;
    // The last parameter has two meanings: for gold and food 25 stands for 2500, while for type 2
    // it is an officer id and this product goes unused.
    const int amount = amountOrOfficer * 100;
    if (type == 0) TransferForceGoldById(t, p, amount, -1);
    if (type == 1) TransferForceFoodById(t, p, amount, -1);
    if (type == 2) ChangeBushouForce(FindBushou(amountOrOfficer), CCity::kCount, false);
    const int before = RaiseFriendship(t, p, 1);
    // Read back after the raise because the cap at 10 may have left the value unchanged.
    const int after = Force(t).GetDiploValue3(static_cast<unsigned>(p));
    if (IsPlayerOf(p)) {
        const int total = type == 0 ? GetForceKinById(p) : GetForceHyourouById(p);
        if (type == 2) {
            Args(p, t, {});
        } else {
            Args(p, t, {total, total - amount, before, after});
        }
        ShowAcceptance(13152 + type);
    } else if (IsPlayerOf(t)) {
        // The stock is read after the payment, so adding the amount gives the stock before it: 500
        // left after paying 2500 is shown as 3000 and 500.
        const int total = type == 0 ? GetForceKinById(t) : GetForceHyourouById(t);
        if (type == 2) {
            Args(p, t, {});
        } else {
            Args(p, t, {total + amount, total});
        }
        // Types 0 to 2 give messages 13155 to 13157 for the paying side, next to 13152 to 13154
        // for the receiving side.
        ShowAcceptance(13155 + type);
    }
}

void AcceptDoumei(int p, int t, bool tell, int term, bool recall) {
    if (!Valid(p) || !Valid(t)) return;
    if (term < 1) term = kDefaultAllianceTerm;
    // The term is kept in one byte, so it is held at 255; a plain cast would turn 300 into 44.
    const auto stored = static_cast<std::uint8_t>(std::min(term, 255));
    // Both forces keep their own copy of the term, and the two must be written together.
    Force(p).diploValue1[static_cast<std::size_t>(t)] = stored;
    Force(t).diploValue1[static_cast<std::size_t>(p)] = stored;
    // Run once each way: first the target's officers in the proposer's cities, then the proposer's
    // in the target's. The order withdrawals below are mirrored for the same reason.
    SendHomeOfficersOf(p, t);
    SendHomeOfficersOf(t, p);
    WithdrawOrdersOnAlliance(p, t);
    WithdrawOrdersOnAlliance(t, p);
    if (tell && !recall) {
        const int friendship = Force(t).GetDiploValue3(static_cast<unsigned>(p));
        if (IsPlayerOf(p)) {
            Args(p, t, {term, friendship});
            ShowAcceptance(13158);
        } else if (IsPlayerOf(t)) {
            Args(p, t, {term, friendship});
            ShowAcceptance(13159);
        }
    }
    if (tell) {
        // The arguments are set again because the window above may have been skipped or have left
        // its friendship number in them. This entry is written even with recall.
        Args(p, t, {term});
        Entry(p, 13160);
    }
    if (recall) {
        for (const CGunzei& army : GetGameData().gunzeis) {
            // An officer's journey party is not the force's army: it keeps its way.
            if (!army.IsValid() || GetGunzeiJourneyFlag(&army) != 0) continue;
            const int force = GetBushouForceIdById(army.leaderId);
            // An army counts as belonging to its leader's force, and it is sent to the leader's
            // home city.
            if (force == p || force == t) SendGunzeiToCity(army.id, GetGunzeiLeaderHomeCityId(&army), true, true);
        }
    }
}

void AcceptYousei(int t, int p, int firstCity, int secondTarget) {
    if (!Valid(p) || !Valid(t)) return;
    CForce& helper = Force(t);
    // The targets are judged separately: an id out of range leaves that target of the helper as it
    // was.
    const bool first = firstCity >= 0 && firstCity < CCity::kCount;
    const bool second = secondTarget >= 0 && secondTarget < CCity::kCount;
    if (first) SetYouseiFirstTarget(helper, firstCity);
    if (second) SetYouseiSecondTarget(helper, secondTarget);
    if (first || second) {
        SetYouseiPartner(helper, p);
        SetYouseiTerm(helper, kYouseiTerm);
        // Lifts a short alliance to the length of the help and never shortens a longer one: 3
        // becomes 6 on both sides, 20 stays. Only the helper's copy is tested.
        if (helper.GetDiploValue1(static_cast<unsigned>(p)) <= 5) {
            helper.diploValue1[static_cast<std::size_t>(p)] = kYouseiTerm;
            Force(p).diploValue1[static_cast<std::size_t>(t)] = kYouseiTerm;
        }
    }
    const int before = RaiseFriendship(t, p, 1);
    const int after = helper.GetDiploValue3(static_cast<unsigned>(p));
    // When both targets are given, the first one is named in the message and the entry.
    const int target = first ? firstCity : secondTarget;
    if (IsPlayerOf(p) || IsPlayerOf(t)) {
        // Here the helper is in slot 0 and the proposer in slot 1, the reverse of the other
        // acceptances. The two friendship numbers take slots 2 and 3, so the city goes to 4.
        Args(t, p, {before, after});
        GetMessageManager().SetCityArg(target, 4);
        ShowAcceptance(IsPlayerOf(p) ? (first ? 13161 : 13162) : (first ? 13163 : 13164));
    }
    const int playerForce = GetPlayerForceId();
    // Wider than the window's test: a player of either force gets the entry whatever his post.
    if (playerForce >= 0 && (playerForce == p || playerForce == t)) {
        Args(t, p, {});
        // Without numbers the city moves up to slot 2, so the entry text and the window text
        // expect it in different places.
        GetMessageManager().SetCityArg(target, 2);
        Entry(p, first ? 13165 : 13166);
    }
}

void AcceptTeisen(int t, int p, bool tell) {
    if (!Valid(p) || !Valid(t)) return;
    Force(p).diploValue2[static_cast<std::size_t>(t)] = kTruceTerm;
    Force(t).diploValue2[static_cast<std::size_t>(p)] = kTruceTerm;
    // The truce counts both ways, but the friendship rises only on the accepting side; from 8 it
    // goes to 10, not 11.
    const int before = RaiseFriendship(t, p, 3);
    const int after = Force(t).GetDiploValue3(static_cast<unsigned>(p));
    // A quiet acceptance has changed the terms and the friendship by now; only the window and the
    // entry are left out.
    if (!tell) return;
    if (IsPlayerOf(p) || IsPlayerOf(t)) {
        Args(p, t, {kTruceTerm, before, after});
        ShowAcceptance(IsPlayerOf(p) ? 13167 : 13168);
    }
    Args(p, t, {kTruceTerm});
    Entry(p, 13169);
}

void AcceptKankoku(int p, int t) {
    if (!Valid(p) || !Valid(t)) return;
    Args(p, t, {});
    ShowAcceptance(13170);
    Args(p, t, {});
    Entry(t, 13171);
    // Comes last because the message and the entry still need the surrendering force: its name is
    // an argument and its capital gives the entry its place.
    AbsorbForce(t, p, true, false);
}
