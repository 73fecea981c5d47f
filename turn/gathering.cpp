/*
 * Carries out a gathering on the day it is due, with a single CGathering passed from step to step.
 * FinishEnkai binds the host and the item, sets the guest limit, chooses the guests, shows the
 * result and then applies the effects. The limit has to be set before the guests are chosen, and
 * the effects read the finished guest list. A host who cannot be found leaves hostRecord null, and
 * that skips the whole gathering while the behaviour still ends. The order of the guests comes
 * from SGuestOrder, whose scores are drawn from seeds.
 */
#include "turn/gathering.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "command/command_trace.h"
#include "command/enkai_command.h"
#include "command/main_screen_layers.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "lists/bushou_list.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/item.h"
#include "rules/kizuna_rules.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town_meetings.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kNoItemLimit = 2;
constexpr int kWineKind = 22;
constexpr int kAdultAge = 20;
constexpr int kFirstBarredClass = 6;
constexpr int kLastBarredClass = 9;
constexpr int kStateFree = 2;
constexpr int kStateServing = 3;
constexpr int kNoItemCost = 100;
constexpr int kBondSlots = 6;
// Larger than the range of the roll it is taken from, so an officer who gets it always sorts ahead
// of those without it.
constexpr int kLetterBonus = 150;
constexpr int kMsgChoose = 12540;
constexpr int kMsgNoGuestOfHonour = 12541;
constexpr int kMsgConfirmGuest = 12542;
constexpr int kMsgGuestRefused = 12543;

// The order does not matter, but the size must match the number of ids. Missing entries would be
// filled with 0 and bar officer 0 as well.
constexpr std::array<int, 23> kBondExcluded = {610, 94,  418, 283, 380, 286, 129, 426, 359, 241, 374, 333,
                                               83,  250, 76,  118, 527, 404, 396, 236, 496, 158, 137};

bool IsPlayer(const CBushou* o) { return o != nullptr && HasPlayerBushou() && ReadOwnBushouId(o) == GetPlayerBushouId(); }
// Every loop mode from kLoopLeave up counts as leaving, so this depends on the order of those
// values.
bool Leaving() { return frame_services::IsQuitRequested() || StrategyLoopMode >= kLoopLeave; }

// Null stands for no item, which SetGuestLimit, ChooseGuests and HoldGathering each treat as a
// case of its own. Otherwise the pointer goes into the shared item table.
CItem* FindGatheringItem(int id) {
    if (id < 0 || id >= CItem::kCount) return nullptr;
    return &GetGameData().items[static_cast<std::size_t>(id)];
}

const char* Message(int id) {
    TraceMessageSlots(id);
    return GetMessage(static_cast<std::uint32_t>(id));
}

// The closeness the rules read between two officers, 0 beyond the relation tables.
int Closeness(const CBushou& from, const CBushou& to) { return from.GetIntimacy(ReadOwnBushouId(&to)); }

// A slot is empty when its id is CKizuna::kCount or higher, not when it is 0; 0 is a bond like the
// others.
int FreeBondSlots(const CBushou& o) {
    int free = 0;
    for (int slot = 0; slot < kBondSlots; ++slot)
        if (o.kizunaId[static_cast<std::size_t>(slot)] >= CKizuna::kCount) ++free;
    return free;
}

bool HoldsPlayerInBondSlot(const CBushou& o) {
    const int player = GetPlayerBushouId();
    if (player < 0) return false;
    for (int slot = 0; slot < kBondSlots; ++slot)
        if (o.kizunaId[static_cast<std::size_t>(slot)] < CKizuna::kCount && o.kizunaPartnerId[static_cast<std::size_t>(slot)] == player)
            return true;
    return false;
}

// Room left for a new bond: more than two empty slots, or more than one beside the player's.
bool HasBondRoom(const CBushou& o) { return FreeBondSlots(o) > (HoldsPlayerInBondSlot(o) ? 1 : 2); }

// Both directions must reach the relation factor: with a factor of 60, values of 70 and 55 are not
// enough. The player is left out here, so his own bonds never come from this step.
bool MayBond(CBushou* a, CBushou* b) {
    if (IsPlayer(a) || IsPlayer(b)) return false;
    const int factor = GetRelationFactor(a, b);
    if (Closeness(*a, *b) < factor || Closeness(*b, *a) < factor) return false;
    if (!HasBondRoom(*a) || !HasBondRoom(*b)) return false;
    return !IsGatheringBondExcluded(ReadOwnBushouId(a)) && !IsGatheringBondExcluded(ReadOwnBushouId(b));
}

// Acquaintance is kept separately for each officer, so it has to be set on both sides.
void Acquaint(CBushou* a, CBushou* b) {
    a->SetKnowsBushou(ReadOwnBushouId(b), true);
    b->SetKnowsBushou(ReadOwnBushouId(a), true);
}

}  // namespace

void CGathering::InitGathering(int hostId, int itemId) {
    *this = CGathering{};
    hostRecord = FindBushou(hostId);
    // The reset has already run, so an unknown host leaves an empty gathering whose later steps
    // find no hostRecord and do nothing.
    if (hostRecord == nullptr) return;
    host = hostId;
    itemRecord = FindGatheringItem(itemId);
    // An id that matches no item is stored as -1, which keeps it in step with the null itemRecord.
    gatheringItem = itemRecord != nullptr ? itemId : -1;
}

void CGathering::SetGuestLimit() {
    if (itemRecord == nullptr) {
        guestLimit = kNoItemLimit;
        return;
    }
    const int v = GetItemValue(*itemRecord);
    // Each bound belongs to the next step up: a value of 9 allows 7 guests, 10 allows 10, 24
    // allows 15 and 25 allows 20.
    guestLimit = v < 10 ? 7 : v < 15 ? 10 : v < 20 ? 12 : v < 25 ? 15 : 20;
}

bool CGathering::PlayerTakesPart() const {
    if (IsPlayer(hostRecord)) return true;
    return std::any_of(guests.begin(), guests.end(), [](const CBushou* g) { return IsPlayer(g); });
}

// Returns the chosen officer, or -1 when the player confirms that he wants none or the game is
// being left. It uses hostRecord without a test, so the caller must have checked it.
int CGathering::ChooseGuestOfHonour(const std::vector<CBushou*>& rows) const {
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    m.ClearArgs();
    m.SetBushouArgs(host, -1, -1, -1, -1);
    win.ShowMessage(Message(kMsgChoose));
    win.CloseMessage(true);
    // The list opens again until the player keeps a choice, or none; a game that is being left
    // takes no guest of honour.
    while (!Leaving()) {
        const int choice = RunBushouListChoice({.officers = rows});
        const CBushou* c = FindBushou(choice);
        if (c == nullptr) {
            m.ClearArgs();
            if (RunYesNoBox(Message(kMsgNoGuestOfHonour), true)) return -1;
            continue;
        }
        // An officer the host holds in link 4, or whose relation level towards the host is 2 or
        // less, refuses. The list then opens again, so a refusal does not use up the choice.
        if (hostRecord->GetLinkedBushouId(4) == choice || GetBushouRelationLevel(c, hostRecord) <= 2) {
            m.ClearArgs();
            m.SetBushouArgs(host, -1, choice, -1, -1);
            win.ShowSpeakerMessage(host, Message(kMsgGuestRefused));
            win.CloseMessage(true);
            continue;
        }
        m.ClearArgs();
        m.SetBushouArgs(choice, -1, -1, -1, -1);
        // Only a yes ends the loop; a no goes back to the list.
        if (RunYesNoBox(Message(kMsgConfirmGuest), true)) return choice;
    }
    return -1;
}

void CGathering::ChooseGuests() {
    chosenGuest = -1;
    guests.clear();
    if (hostRecord == nullptr) return;
    const int city = hostRecord->GetPresentCityId();
    std::vector<CBushou*> candidates;
    std::vector<CBushou*> adults;
    for (CBushou& o : GetGameData().bushous) {
        const int id = ReadOwnBushouId(&o);
        if (id < 0 || id == host) continue;
        const int state = o.GetState();
        if (state != kStateFree && state != kStateServing) continue;
        if (!CanApproachBushouInCity(host, id, city, nullptr)) continue;
        if (o.kind >= kFirstBarredClass && o.kind <= kLastBarredClass) continue;
        candidates.push_back(&o);
        // The adults are a subset of the candidates, kept only for the choice of the guest of
        // honour.
        if (GetBushouAge(&o) >= kAdultAge) adults.push_back(&o);
    }
    const bool wine = itemRecord != nullptr && itemRecord->itemKind == kWineKind;
    // Only a host who is the player chooses a guest of honour, and only with an item. For wine the
    // list holds just those aged 20 or more, so without any the question is not asked.
    if (IsPlayer(hostRecord) && !candidates.empty() && itemRecord != nullptr && (!adults.empty() || !wine))
        chosenGuest = ChooseGuestOfHonour(wine ? adults : candidates);

    SGuestOrder order{host, gatheringItem, chosenGuest, -1, false};
    // The order is captured by reference because std::sort may copy the comparator; the copies
    // then share the letter target worked out on the first comparison.
    std::sort(candidates.begin(), candidates.end(), [&order](const CBushou* a, const CBushou* b) { return OrderGuests(order, a, b); });
    for (CBushou* c : candidates) {
        // The guest of honour takes up a place too: with a limit of 2, one more guest can come.
        if (static_cast<int>(guests.size()) >= guestLimit) break;
        // He has already agreed, so he skips the tests below. He also sorts first, so the limit
        // cannot shut him out.
        if (ReadOwnBushouId(c) == chosenGuest) {
            guests.push_back(c);
            continue;
        }
        if (IsEnkaiGuestExcluded(hostRecord, c)) continue;
        // WillAcceptEnkaiInvitation is called only when AskPlayerEnkaiInvitation returned false.
        if (AskPlayerEnkaiInvitation(hostRecord, c) || WillAcceptEnkaiInvitation(hostRecord, c, itemRecord)) guests.push_back(c);
    }
}

void CGathering::HoldGathering() {
    if (hostRecord == nullptr) return;
    // The inner loop starts after i, so each pair of guests is visited once; Acquaint covers both
    // directions.
    for (std::size_t i = 0; i < guests.size(); ++i) {
        Acquaint(hostRecord, guests[i]);
        for (std::size_t j = i + 1; j < guests.size(); ++j) Acquaint(guests[i], guests[j]);
    }
    for (CBushou* g : guests) ChangeBushouIntimacy(hostRecord, g, kIntimacyRise3, true, false, 0, 0, false);
    // Unlike the acquaintance above, this runs over ordered pairs, so each guest's view of each
    // other guest rises: three guests make six calls.
    for (CBushou* a : guests)
        for (CBushou* b : guests)
            if (a != b) ChangeBushouIntimacy(a, b, kIntimacyRise3, false, false, 0, 0, false);

    const bool player = PlayerTakesPart();
    if (player) {
        // A copy, so that adding the host for the pairs does not put him on the guest list.
        std::vector<CBushou*> present = guests;
        present.push_back(hostRecord);
        for (std::size_t i = 0; i < present.size(); ++i)
            for (std::size_t j = i + 1; j < present.size(); ++j) {
                CBushou* a = present[i];
                CBushou* b = present[j];
                // Checked anew for each pair, so slots filled by an earlier pair count against the
                // room of a later one.
                if (!MayBond(a, b)) continue;
                // A pair that already has a bond goes through TryFormBushouKizuna; a pair without
                // one gets its first bond directly.
                if (HasBushouKizuna(a, b)) (void)TryFormBushouKizuna(a, b, -1, false, false, false);
                else FormBushouKizuna(a, b, 0, false, false);
            }
    }

    // The host pays for a gathering without an item only when the player plays him; an item is
    // used up whoever hosts.
    if (itemRecord == nullptr) {
        if (IsPlayer(hostRecord)) (void)GetGameData().player.SubMoney(kNoItemCost);
    } else {
        ChangeItemOwner(itemRecord, -1, -1, -1, false, false);
    }

    if (player) {
        // The background is popped only if its manager exists, but the main screen layers come
        // back either way.
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
        ShowMainScreenLayers(true, false);
    }
}

bool SGuestOrder::Before(const CBushou* a, const CBushou* b) {
    // The host's letter is looked up once, on the first comparison, and only kinds 21 and 22 give
    // a target. Changing the host afterwards would have no effect.
    if (!workedOut) {
        workedOut = true;
        letterTarget = -1;
        const CBushou* h = FindBushou(host);
        const int letterId = h != nullptr ? h->GetNinmujouId() : -1;
        if (letterId >= 0 && letterId < CNinmujou::kCount) {
            const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
            if (letter.letterKind == 21 || letter.letterKind == 22) letterTarget = std::max<int>(letter.targetWord[0], -1);
        }
    }
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    // std::sort needs an order in which no officer comes before himself.
    if (idA == idB) return false;
    if (chosenGuest >= 0 && (idA == chosenGuest || idB == chosenGuest)) return idA == chosenGuest;
    // The seeds depend only on the officer and the gathering, so an officer scores the same in
    // every comparison; a changing score would break the sort. The letter's target has about an
    // even chance of the bonus: a score of 80 then becomes -70 and puts him near the front, as the
    // lowest score goes first.
    const auto score = [this](int id) {
        const int bonus = id == letterTarget && SeededRandom(100, 1, id, 0, 0, 0, 0) < 50 ? kLetterBonus : 0;
        return SeededRandom(100, 5, host, id, gatheringItem + 1, 1, 0) - bonus;
    };
    const int sa = score(idA);
    const int sb = score(idB);
    if (sa != sb) return sa < sb;
    // Equal scores fall back on the id, so the result does not depend on how the sort treats ties.
    return idA < idB;
}

bool OrderGuests(SGuestOrder& order, const CBushou* a, const CBushou* b) { return order.Before(a, b); }

bool OrderGatheringReport(const SGatheringReportOrder& order, const CBushou* a, const CBushou* b) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA == idB) return false;
    // The preferred officer goes first whatever the other tests say; a negative id switches this
    // off.
    if (order.preferred >= 0 && (idA == order.preferred || idB == order.preferred)) return idA == order.preferred;
    // With a reference outside the relation table both flags stay false, and the acquaintance test
    // decides nothing.
    const bool ref = order.reference >= 0 && order.reference < CBushou::kRelationCount;
    const bool knowsA = ref && a->KnowsBushou(order.reference);
    const bool knowsB = ref && b->KnowsBushou(order.reference);
    if (knowsA != knowsB) return knowsA;
    // Among those who do or do not both know the reference, the lower intimacy total comes first:
    // 120 before 300.
    if (a->GetIntimacyTotal() != b->GetIntimacyTotal()) return a->GetIntimacyTotal() < b->GetIntimacyTotal();
    return idA < idB;
}

bool IsGatheringBondExcluded(int officerId) {
    return std::find(kBondExcluded.begin(), kBondExcluded.end(), officerId) != kBondExcluded.end();
}

void FinishEnkai(SBushouBehaviorContext& context) {
    CBushouBehavior* record = context.record;
    if (record == nullptr) {
        EndCurrentBushouBehavior(context);
        return;
    }
    CGathering gathering;
    // The item word is read as unsigned, so a stored -1 arrives as 65535. FindGatheringItem takes
    // any id from CItem::kCount up as no item.
    gathering.InitGathering(record->GetBushouId(0), static_cast<std::uint16_t>(record->paramWord[0]));
    if (gathering.hostRecord != nullptr) {
        gathering.SetGuestLimit();
        gathering.ChooseGuests();
        // Shown before HoldGathering changes acquaintance, intimacy and bonds, so the result
        // screen still sees the values from before the gathering.
        ShowEnkaiResult(gathering);
        gathering.HoldGathering();
    }
    EndCurrentBushouBehavior(context);
    // hostRecord may be null here; IsPlayer answers false for that.
    if (IsPlayer(gathering.hostRecord)) RefreshCityInfoWinIfFlagged();
}
