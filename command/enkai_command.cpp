/*
 * Lets the player's officer announce a banquet, decides who may come and plays the result on the
 * due day. RunEnkaiCommand collects the host and his wine, Run takes him through the choice and
 * the confirmation, and Apply writes a behaviour record that carries the banquet to its due day.
 * The guest tests and ShowEnkaiResult use none of the command object's state; they work from the
 * officers or the gathering passed in. The message manager's arguments are shared by all the
 * dialogs here, so they are cleared and set before a text is fetched.
 */
#include "command/enkai_command.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "command/main_screen_layers.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "lists/item_list.h"
#include "rules/address_forms.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_values.h"
#include "rules/daily_processing.h"
#include "rules/item.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/kizuna_rules.h"
#include "rules/record_ids.h"
#include "sound/bgm_manager.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "turn/gathering.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/fade_filter.h"
#include "ui/system/menu_select.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kBanquetLock = 8 * 8 + 2;  // lock byte 8, bit 0x04
constexpr int kMsgEnkaiLocked = 12528;
constexpr int kMsgNoMeans = 12530;
constexpr int kMsgIntro = 12531;
constexpr int kMsgServe = 12532;
constexpr int kMsgPay = 12533;
constexpr int kMsgGiveUp = 12534;
constexpr int kMsgConfirmPay = 12535;
constexpr int kMsgConfirmServe = 12536;
constexpr int kMsgAnnounced = 12537;
constexpr int kMsgInvitation = 12538;
constexpr int kMsgInvitationAsk = 12539;
constexpr int kMsgGuestUnknown = 12544;
constexpr int kMsgGuestKnown = 12545;
constexpr int kMsgGuestCount = 12546;
constexpr int kMsgNobodyCame = 12547;
constexpr int kMsgScene = 12548;
constexpr int kMsgCloser = 12549;
constexpr int kMsgClosing = 12550;
constexpr int kCost = 100;
constexpr int kDays = 5;
constexpr int kBanquetKind = 22;
// Compared with an item's itemKind; that it equals kBanquetKind, which goes into the behaviour
// record, carries no link between the two.
constexpr int kWineKind = 22;
constexpr int kWineA = 186;
constexpr int kWineB = 187;
constexpr int kHeld = 1;
constexpr int kMessenger = 973;
constexpr int kStill = 8;
constexpr int kJingle = 147;
constexpr int kTracks = 200;
constexpr int kVoiceKnown = 125;
constexpr int kVoiceUnknown = 126;
constexpr int kVoiceAlone = 93;
constexpr int kVoiceCloser = 44;
constexpr int kVoiceCloserPlain = 45;
// Counts text bytes without the terminator, so the menu buffers are one byte longer.
constexpr std::size_t kEntryBytes = 50;
constexpr std::uint32_t kFadeOut = 180;
constexpr std::uint32_t kFadeIn = 60;

// HasPlayerBushou is asked before the ids are compared, so without a player's officer nobody
// matches, whatever id is read.
bool IsPlayer(const CBushou* o) { return o != nullptr && HasPlayerBushou() && ReadOwnBushouId(o) == GetPlayerBushouId(); }
int IdOf(const CBushou* o) { return ReadOwnBushouId(o); }

const char* Message(int id) {
    TraceMessageSlots(id);
    return GetMessage(static_cast<std::uint32_t>(id));
}

void Speak(const CBushou* speaker, int id) { GetMessageWin().ShowSpeakerMessage(IdOf(speaker), Message(id), 0); }

int Money() { return GetGameData().player.GetMoney(); }

int StandingOf(const CBushou& o) { return o.GetIntimacyTotal(); }

// The guests as the report shows them: the guest of honour, those who know the host, the lower
// standing, then id.
std::vector<CBushou*> ReportOrder(const CGathering& g) {
    // Sorts a copy, so the gathering keeps its own guest order.
    std::vector<CBushou*> sorted = g.guests;
    // A host id above 999 is handed to the ordering as -1.
    const SGatheringReportOrder order{g.host <= 999 ? g.host : -1, g.chosenGuest};
    std::sort(sorted.begin(), sorted.end(), [&order](const CBushou* a, const CBushou* b) { return OrderGatheringReport(order, a, b); });
    return sorted;
}

void PlayScene(const CGathering& g) {
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    PlayJingle(kJingle);
    m.ClearArgs();
    m.SetCityArg(g.hostRecord->GetPresentCityId(), 0);
    win.ShowMessage(Message(kMsgScene));
    StopJingle();
    const int track = GetJingleSavedTrack();
    // A saved track outside 0 to 199 is not restarted. The number has to be read before
    // ClearJingleSavedTrack below.
    if (track >= 0 && track < kTracks) {
        (void)GetBgmManager().PlayTrack(track, 0.5f);
        SetBgmVolume(1.0f, 200);
    }
    ClearJingleSavedTrack();
    win.CloseMessage(true);
}

// Guests who grow closer to the player's officer over the item he served.
void ShowCloserGuests(const CGathering& g, const std::vector<CBushou*>& sorted) {
    if (!IsPlayer(g.hostRecord) || g.itemRecord == nullptr) return;
    const int value = std::clamp(GetItemValue(*g.itemRecord), 0, 100);
    std::vector<CBushou*> closer;
    for (CBushou* guest : sorted) {
        // Codes 0, 1 and 2 weigh 1, 2 and 3; a code above 2 weighs 0, which makes the limit below
        // 0 whatever the item is worth.
        const int trait = guest->profileCodeG <= 2 ? guest->profileCodeG + 1 : 0;
        // The 1 near the end differs from the 0 that WillAcceptEnkaiInvitation passes in the same
        // place, so growing closer is drawn apart from accepting the invitation.
        const int h = SeededRandom(100, 5, g.host, IdOf(guest), g.gatheringItem, 1, 0);
        // The product is formed before the integer division: weight 2 and value 50 give 3300 /
        // 100, a limit of 33. The highest limit is 99 (weight 3, value 100), and weight 1 with a
        // value of 3 or less comes to 0.
        if (h < trait * value * 33 / 100) closer.push_back(guest);
    }
    // The id settles equal standings, so the order of speaking does not depend on how std::sort
    // treats ties.
    std::sort(closer.begin(), closer.end(), [](const CBushou* a, const CBushou* b) {
        if (StandingOf(*a) != StandingOf(*b)) return StandingOf(*a) > StandingOf(*b);
        return IdOf(a) < IdOf(b);
    });
    CMessageManager& m = GetMessageManager();
    for (std::size_t k = 0; k < closer.size(); ++k) {
        const int id = IdOf(closer[k]);
        const bool plain = GetBushouAddressFormById(static_cast<std::uint32_t>(g.host), static_cast<std::uint32_t>(id)) == 0;
        (void)PlayOfficerVoice(plain ? kVoiceCloserPlain : kVoiceCloser, id, g.host, nullptr);
        m.ClearArgs();
        m.SetBushouArgs(id, g.host, -1, -1, -1);
        m.SetNumberArg(static_cast<int>(k), 0);
        Speak(closer[k], kMsgCloser);
        // This makes the function more than a display: a caller that skips it also skips starting
        // these timers.
        StartPlayerTimerB(closer[k], FindBushou(g.host), true);
    }
}

}  // namespace

void CCmdEnkaiExec::Reset() {
    host = -1;
    item = -1;
    wineItems.clear();
}

bool CCmdEnkaiExec::CanExecute(char* reason) const {
    if (GetPlayerBushou() == nullptr) return false;
    SetCommandReason(reason, -1);
    if (IsCommandLockSet(kBanquetLock)) {
        SetCommandReason(reason, kMsgEnkaiLocked);
        return false;
    }
    std::vector<CItem*> wine;
    // Lists the wine afresh instead of reading wineItems, so the test also works on an object that
    // RunEnkaiCommand has not filled.
    ListEnkaiItems(wine);
    // Either means is enough: one wine item will do with no gold at all, and exactly 100 gold will
    // do without wine.
    if (wine.empty() && Money() < kCost) {
        GetMessageManager().ClearArgs();
        GetMessageManager().SetNumberArg(kCost, 0);
        TraceMessageSlots(kMsgNoMeans);
        SetCommandReason(reason, kMsgNoMeans);
        return false;
    }
    return true;
}

bool CCmdEnkaiExec::Run() {
    const CBushou* h = FindBushou(host);
    if (h == nullptr) return false;
    // The && chain stops at the first refusal, so giving up the choice skips the confirmation. A
    // host who is not the player's officer goes straight to Apply with the item already set.
    if (IsPlayer(h) && (!ChooseMeans() || !Confirm())) return false;
    return Apply();
}

// Returns true with item set to the served id, or to -1 for paying. Leaving the item list without
// a choice starts again at the introduction; only giving up in the menu returns false.
bool CCmdEnkaiExec::ChooseMeans() {
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    while (true) {
        m.ClearArgs();
        m.SetBushouArgs(host, -1, -1, -1, -1);
        win.ShowMessage(Message(kMsgIntro));
        win.CloseMessage(true);
        // Each entry cut to whole characters within its bytes.
        std::array<std::array<char, kEntryBytes + 1>, 3> texts{};
        std::array<int, 3> means{};
        std::array<const char*, 3> entries{};
        int count = 0;
        // Writes text and meaning at the same index, because the entries shift with what the host
        // can afford: without wine but with 250 gold, index 0 is paying and index 1 giving up. The
        // entries point into texts, which must outlive the menu call.
        const auto add = [&](int messageId, int what) {
            const std::size_t n = static_cast<std::size_t>(count);
            CopyBig5Text(texts[n].data(), texts[n].size(), Message(messageId), kEntryBytes);
            entries[n] = texts[n].data();
            means[n] = what;
            ++count;
        };
        m.ClearArgs();
        if (!wineItems.empty()) add(kMsgServe, kMsgServe);
        m.SetNumberArg(kCost, 0);
        if (Money() >= kCost) add(kMsgPay, kMsgPay);
        m.ClearArgs();
        add(kMsgGiveUp, kMsgGiveUp);
        const int pick = RunMenuSelect(count, entries.data(), true);
        // A pick outside the entries, such as a negative one, counts as giving up.
        const int chosen = pick >= 0 && pick < count ? means[static_cast<std::size_t>(pick)] : kMsgGiveUp;
        // Cleared before any return, so a leftover id cannot turn paying into serving; Confirm and
        // Apply tell the two apart by this value.
        item = -1;
        if (chosen == kMsgGiveUp) return false;
        if (chosen == kMsgPay) return true;
        SItemListRequest request;
        for (const CItem* w : wineItems) request.items.push_back(&GetGameData().items[w->id]);
        const int served = RunItemListChoice(request);
        if (served >= 0) {
            item = served;
            return true;
        }
    }
}

// Relies on Run having found the host, whose record is used here without another test.
bool CCmdEnkaiExec::Confirm() const {
    const CBushou* h = FindBushou(host);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetNumberArg(kDays, 0);
    m.SetCityArg(h->GetPresentCityId(), 0);
    // Number 0 holds the days in both cases; the price goes into number 1, and an item into its
    // own slot.
    if (item < 0) {
        m.SetNumberArg(kCost, 1);
    } else {
        m.SetItemArg(item, 0);
    }
    if (!RunYesNoBox(Message(item < 0 ? kMsgConfirmPay : kMsgConfirmServe), true)) return false;
    m.ClearArgs();
    m.SetBushouArgs(host, -1, -1, -1, -1);
    m.SetCityArg(h->GetPresentCityId(), 0);
    m.SetItemArg(item, 0);
    Speak(h, kMsgAnnounced);
    GetMessageWin().CloseMessage(true);
    return true;
}

bool CCmdEnkaiExec::Apply() {
    CBushou* h = FindBushou(host);
    if (h == nullptr) return false;
    // Without a free record nothing changes; an earlier action of the host is left first.
    if (FindFreeBehavior() < 0) return false;
    if (h->behaviorId >= 0) LeaveBushouBehavior(h, false, 1);
    // Searched again because leaving the old action may have changed which records are free.
    const int recordId = FindFreeBehavior();
    if (recordId < 0) return false;
    CGame& game = GetGameData();
    CBushouBehavior& record = game.bushouBehaviors[static_cast<std::size_t>(recordId)];
    record.id = static_cast<std::uint16_t>(recordId);
    // Clear has to come before the banquet's fields are written, or it could wipe them.
    record.Clear();
    const int today = game.GetDayCount();
    record.kind = kBanquetKind;
    record.startDay = static_cast<std::uint16_t>(std::clamp(today, 0, 65535));
    // Clamped before narrowing to 16 bits: from day 65533 the due day stays at 65535, where 65538
    // would wrap round to 2.
    record.dueDay = static_cast<std::uint16_t>(std::clamp(today + kDays, 0, 65535));
    record.bushouId[0] = static_cast<std::int16_t>(host);
    // An id outside the item table is stored as -1, the same value as for paying.
    record.paramWord[0] = static_cast<std::int16_t>(item >= 0 && item < CItem::kCount ? item : -1);
    h->behaviorId = static_cast<std::int16_t>(recordId);
    if (IsPlayer(h)) RefreshMapAfterCommand();
    return true;
}

void ListEnkaiItems(std::vector<CItem*>& list) {
    // Emptied before the player test, so without a player's officer the caller gets an empty list,
    // not an old one.
    list.clear();
    const int player = GetPlayerBushouId();
    if (player < 0) return;
    for (CItem& i : GetGameData().items) {
        const bool wine = i.itemKind == kWineKind || i.id == kWineA || i.id == kWineB;
        if (ReadBushouId(i.ownerId) == player && wine && i.holdState == kHeld) list.push_back(&i);
    }
}

bool RunEnkaiCommand() {
    CCmdEnkaiExec banquet;
    banquet.Reset();
    banquet.host = GetPlayerBushouId();
    ListEnkaiItems(banquet.wineItems);
    return banquet.Run();
}

bool IsEnkaiGuestExcluded(const CBushou* host, const CBushou* candidate) {
    if (candidate == nullptr) return true;
    const int h = IdOf(host);
    const int c = IdOf(candidate);
    // Slot 4 is compared in both directions. The tests for ids of 0 or more keep a missing id from
    // matching a link that holds a negative value.
    if ((h >= 0 && candidate->GetLinkedBushouId(4) == h) || (c >= 0 && host != nullptr && host->GetLinkedBushouId(4) == c)) return true;
    if (!IsPlayer(candidate) && GetBushouRelationLevel(candidate, host) < 3) return true;
    // The same limit as above, level 3 or better, now seen from the host. With a computer host,
    // levels of 3 from the candidate and 2 from the host still exclude; when the player's officer
    // is host, only the candidate's view counts.
    return !(IsPlayer(host) || GetBushouRelationLevel(host, candidate) > 2);
}

bool AskPlayerEnkaiInvitation(const CBushou* host, const CBushou* candidate) {
    if (!IsPlayer(candidate) || host == nullptr) return false;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(kMessenger, IdOf(candidate), IdOf(host), -1, -1);
    m.SetCityArg(host->GetPresentCityId(), 0);
    GetMessageWin().ShowSpeakerMessage(kMessenger, Message(kMsgInvitation), 0);
    // The question expects the host in the first slot, which held the messenger in the
    // announcement.
    m.ClearArgs();
    m.SetBushouArgs(IdOf(host), -1, -1, -1, -1);
    return RunYesNoBox(Message(kMsgInvitationAsk), true);
}

bool WillAcceptEnkaiInvitation(const CBushou* host, const CBushou* candidate, const CItem* item) {
    if (host == nullptr || candidate == nullptr || IsPlayer(candidate)) return false;
    const int h = IdOf(host);
    // The draw depends only on host, candidate and item, so asking again about the same three
    // gives the same answer.
    const int d = SeededRandom(100, 5, h, IdOf(candidate), item != nullptr ? item->id : -1, 0, 0);
    // Five points for each point of value: an item worth 6 equals the 30 of a paid banquet.
    const int base = item == nullptr ? 30 : 5 * GetItemValue(*item);
    const int gap = std::max(0, StandingOf(*candidate) - StandingOf(*host));
    // Only a candidate of higher standing loses points, one per 30 of gap, down to 0 at 900. For a
    // paid banquet, a gap of 300 and an intimacy of 45 the limit is 30 + 20 + 30 = 80.
    const int standing = std::max(0, 30 - gap / 30);
    // Intimacy counts for at most 30 points, and for none when the host's id is above 999.
    const int closeness = std::min(30, h <= 999 ? candidate->GetIntimacy(h) : 0);
    return d < base + standing + closeness;
}

void ShowEnkaiResult(const CGathering& g) {
    if (g.hostRecord == nullptr || !g.PlayerTakesPart()) return;
    ShowMainScreenLayers(false, false);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kStill, 0);
    // One sorted list serves the arrivals and the later scene of closer guests, which then sorts
    // its own selection by standing.
    const std::vector<CBushou*> sorted = ReportOrder(g);
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        const CBushou* guest = sorted[k];
        const bool knows = g.host <= 999 && guest->KnowsBushou(g.host);
        (void)PlayOfficerVoice(knows ? kVoiceKnown : kVoiceUnknown, IdOf(guest), g.host, nullptr);
        m.ClearArgs();
        m.SetBushouArgs(IdOf(guest), g.host, -1, -1, -1);
        m.SetNumberArg(static_cast<int>(k), 0);
        Speak(guest, knows ? kMsgGuestKnown : kMsgGuestUnknown);
    }
    m.ClearArgs();
    // With no guests the host speaks a different line and the scene and closing words are left
    // out; the fades run in both cases.
    if (sorted.empty()) {
        (void)PlayOfficerVoice(kVoiceAlone, g.host, g.host, nullptr);
    } else {
        m.SetNumberArg(static_cast<int>(sorted.size()), 0);
    }
    m.SetBushouArg(g.host, 0);
    Speak(g.hostRecord, sorted.empty() ? kMsgNobodyCame : kMsgGuestCount);
    win.CloseMessage(true);
    if (!sorted.empty()) PlayScene(g);
    FadeOutScreenAndWait(kFadeOut);
    FadeInScreenAndWait(kFadeIn);
    ShowCloserGuests(g, sorted);
    if (!sorted.empty()) {
        m.ClearArgs();
        m.SetBushouArg(g.host, 0);
        win.ShowMessage(Message(kMsgClosing));
    }
    win.CloseMessage(true);
}
