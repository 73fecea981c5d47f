/*
 * Plays out the personal side of a visit: giving an item as a gift, and introducing a third
 * officer to the player's officer. A gift runs as one pass or several of judging the item,
 * checking for story events and speaking the lines, and then its effects are applied once.
 * Introductions come in two forms, one requested from the visited officer and one offered by the
 * visitor, and both store their result in the player's introduction slots. The message manager's
 * arguments are shared state: they must be filled before each text is fetched, and the helper that
 * names the officers clears the rest.
 */
#include "command/visit_personal.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "app/frame_services.h"
#include "command/command_frame.h"
#include "command/command_trace.h"
#include "command/visit_actions.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "lists/bushou_list.h"
#include "lists/item_list.h"
#include "rules/achievement.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_proposals.h"
#include "rules/bushou_values.h"
#include "rules/city_arrival.h"
#include "rules/command_state.h"
#include "rules/council_lists.h"
#include "rules/history.h"
#include "rules/item.h"
#include "rules/kizuna_rules.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town_meetings.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"

namespace {

// Locks are numbered by bit across the bytes, so 7 * 8 + 5 = 61 is bit 5 of byte 7, whose mask is
// 1 << 5 = 0x20.
constexpr int kGiftLock = 7 * 8 + 5;          // lock byte 7, bit 0x20
constexpr int kIntroductionLock = 8 * 8 + 0;  // lock byte 8, bit 0x01
constexpr int kMsgLocked = 12528;
constexpr int kPersonalVisitingKind = 2;
constexpr int kFixedItem = 2;
constexpr int kWineKind = 22;
constexpr int kWineAge = 20;
constexpr int kGiftTiming = 10;
// Post numbers run from high to low rank: Apply compares them with <, so 0 stands above 4 and 4
// above 8.
constexpr int kRulerPost = 0;
constexpr int kCorpsLeaderPost = 4;
constexpr int kGovernorPost = 8;
constexpr int kGaugeCap = 100;
constexpr int kNeededCloseness = 50;
constexpr int kSePersonalGood = 8;
constexpr int kUnlockGift = 27;
constexpr int kUnlockIntroduction = 22;
constexpr int kVoicePersonalRefuses = 129;
constexpr int kVoicePersonalFamiliarThanks = 44;
constexpr int kVoicePersonalThanks = 45;
constexpr int kVoiceIntroduces = 128;
constexpr int kVoiceOffersIntroduction = 125;
// Messages of the gift and the introductions.
constexpr int kMsgOffer = 12124;
constexpr int kMsgTied = 12125;
constexpr int kMsgTooYoung = 12126;
constexpr int kMsgNoRoom = 12127;
constexpr int kMsgThanks = 12128;
constexpr int kMsgGaugeHistory = 12134;
constexpr int kMsgGaugeThanks = 12135;
constexpr int kMsgTooDistant = 12097;
constexpr int kMsgSlotsFull = 12098;
constexpr int kMsgPersonalNobody = 12099;
constexpr int kMsgAskWhom = 12100;
constexpr int kMsgWillIntroduce = 12101;
constexpr int kMsgIntroductionGiven = 12102;
constexpr int kMsgOfferIntroduction = 12119;
constexpr int kMsgNameAcquaintance = 12120;
constexpr int kMsgAcceptIntroduction = 12121;

// Asks first whether there is a player's officer at all, so no id can match when there is none.
bool IsPlayer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }
int PersonalDay() { return GetGameData().GetDayCount(); }

// Gives null for an id out of range as well as for an unused record, so callers need only one
// test. The pointer refers into the game data itself, and changes made through it are lasting.
CItem* FindItem(int id) {
    return id >= 0 && id < CItem::kCount && GetGameData().items[static_cast<std::size_t>(id)].IsValid()
               ? &GetGameData().items[static_cast<std::size_t>(id)]
               : nullptr;
}

// The items the officer may give: his own, not fixed to him.
std::vector<int> GiftableItems(int officerId) {
    std::vector<int> items;
    for (const CItem& item : GetGameData().items)
        if (item.IsValid() && item.GetOwnerId() == officerId && item.holdState != kFixedItem) items.push_back(item.id);
    return items;
}

// Clears every argument before setting the officers, so item and number arguments must be set
// after this call and set again after the next one.
void PersonalArgs(int a, int b, int c = -1) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(a, 0);
    m.SetBushouArg(b, 1);
    if (c >= 0) m.SetBushouArg(c, 2);
}

// The text is fetched here, so all its arguments must already be in place.
void Speak(int speaker, int messageId, int faceSlot = 0) {
    TraceMessageSlots(messageId);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)), faceSlot);
}
void PlayGoodNews() {
    if (!frame_services::IsQuitRequested()) (void)PlaySe(kSePersonalGood, 1.0f);
}

// Holds the intimacy to -100..100 so that thresholds and sorting treat everything beyond either
// end alike.
int Closeness(const CBushou* of, int toward) { return std::clamp(of->GetIntimacy(toward), -100, 100); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The gift

void HoumonGiftAction::Reset() {
    giver = receiver = item = -1;
    giverIsPlayer = receiverIsPlayer = liked = false;
    outcome = gain = 0;
}

// An officer id at or above CBushou::kCount stands for the player's officer. Returns false for an
// unknown officer, a bad item id from a computer-run giver, or a cancelled gift; true means the
// effects were applied.
bool HoumonGiftAction::Run(const SHoumonGiftArgs& args) {
    Reset();
    giver = args.giver >= CBushou::kCount ? GetPlayerBushouId() : args.giver;
    receiver = args.receiver >= CBushou::kCount ? GetPlayerBushouId() : args.receiver;
    item = args.item;
    if (FindBushou(giver) == nullptr || FindBushou(receiver) == nullptr) return false;
    giverIsPlayer = IsPlayer(giver);
    receiverIsPlayer = IsPlayer(receiver);
    if (!giverIsPlayer && (item < 0 || item >= CItem::kCount)) return false;
    // Evaluate returns false when the receiver turns the item down. The refusal is then spoken and
    // the player chooses again, so the loop ends only on acceptance, cancellation or an event.
    for (;;) {
        const bool stop = Evaluate();
        // The check comes before Messages, so an event that takes over replaces the gift's
        // conversation, while Apply still hands the item over. A cancelled choice triggers no
        // check.
        if (outcome != gift_outcome::kCancelled && CheckEvents(kGiftTiming, false)) {
            outcome = gift_outcome::kEventTookOver;
            (void)Apply();
            return true;
        }
        Messages();
        if (stop) break;
    }
    return Apply();
}

// Sets the outcome, gain and liked for one item and returns true when no further choice is needed.
// Both results are cleared first because a refused item from an earlier pass may have left values
// behind.
bool HoumonGiftAction::Evaluate() {
    gain = 0;
    liked = false;
    if (giverIsPlayer) item = RunItemListChoice({.items = GetItemRecords(GiftableItems(giver)), .tabs = 1, .contextOfficer = receiver});
    const CItem* record = FindItem(item);
    if (record == nullptr) {
        outcome = gift_outcome::kCancelled;
        return true;
    }
    // A computer-run giver's item is accepted without any test. Gain stays 0 and liked false, so
    // Apply moves the item but raises no intimacy and starts no timer.
    if (!giverIsPlayer) {
        outcome = gift_outcome::kAccepted;
        return true;
    }
    const CBushou* to = FindBushou(receiver);
    if (GetItemSecondBushouId(*record) == receiver) {
        outcome = gift_outcome::kTied;
        return false;
    }
    const int kind = record->itemKind;
    // The age limit is exclusive: an officer of 19 is refused, one of 20 is not.
    if (kind == kWineKind && GetBushouAge(to) < kWineAge) {
        outcome = gift_outcome::kRefused;
        return false;
    }
    // Liking runs from 0 to 2. Only the wine kind can give the middle value 1; every other kind is
    // an on/off switch giving 0 or 2, chosen by kind up to 10, 11 to 18, or above.
    int liking = 0;
    if (kind == kWineKind)
        liking = std::clamp<int>(to->profileCodeG, 0, 2);
    else if (kind <= 10)
        liking = to->profileSwitch[0] != 0 ? 2 : 0;
    else if (kind <= 18)
        liking = to->profileSwitch[1] != 0 ? 2 : 0;
    else
        liking = to->profileSwitch[2] != 0 ? 2 : 0;
    liked = liking == 2;
    const int taste = std::clamp<int>(to->profileCodeH, 0, 2);
    // The item's value counts only when there is some liking. With liking 2, taste 1 and value 40,
    // the gain is 2 + 1 + 3 = 6 plus 40 * 3 / 8 = 15, so 21. With liking 0 and taste 2 it is 5
    // whatever the value.
    gain = liking + taste + 3;
    if (liking != 0) gain += std::min(GetItemValue(*record), 100) * (liking + taste) / 8;
    // Intimacy may rise only as far as the relation factor. With a factor of 60 and intimacy 50, a
    // gain of 21 is cut to 10; at or past the limit the room is 0, never negative.
    const int room = std::max(0, GetRelationFactor(to, FindBushou(giver)) - to->GetIntimacy(giver));
    gain = std::min(gain, room);
    // A liked item is accepted even when there is no room left, with a gain of 0, so its timer and
    // bond effects still happen.
    if (gain == 0 && !liked) {
        outcome = gift_outcome::kDeclined;
        return false;
    }
    if (giverIsPlayer) (void)SetPlayRecordUnlock(kUnlockGift);
    outcome = gift_outcome::kAccepted;
    return true;
}

// Speaks only when the player's officer gives or receives; gifts between two others pass silently.
void HoumonGiftAction::Messages() const {
    if ((!giverIsPlayer && !receiverIsPlayer) || outcome == gift_outcome::kCancelled) return;
    if (outcome == gift_outcome::kAccepted && receiverIsPlayer) PlayGoodNews();
    PersonalArgs(giver, receiver);
    GetMessageManager().SetItemArg(item, 0);
    Speak(giver, kMsgOffer);
    PersonalArgs(receiver, giver);
    // The item has to be set again because PersonalArgs has just cleared it while swapping the two
    // officers for the reply.
    GetMessageManager().SetItemArg(item, 0);
    switch (outcome) {
    case gift_outcome::kDeclined:
    case gift_outcome::kTied:
    case gift_outcome::kRefused: {
        // Indexed by the outcome code itself, so the codes of these three cases and the order of
        // this table must change together.
        static constexpr int kAnswers[] = {0, kMsgNoRoom, kMsgTied, kMsgTooYoung};
        (void)PlayOfficerVoice(kVoicePersonalRefuses, receiver, giver, nullptr);
        Speak(receiver, kAnswers[outcome]);
        break;
    }
    default: {
        const bool familiar = GetBushouAddressForm(FindBushou(receiver), FindBushou(giver)) == kAddressFromAbove;
        (void)PlayOfficerVoice(familiar ? kVoicePersonalFamiliarThanks : kVoicePersonalThanks, receiver, giver, nullptr);
        GetMessageManager().SetNumberArg(gain, 0);
        GetMessageManager().SetNumberArg(liked ? 1 : 0, 1);
        Speak(receiver, kMsgThanks);
        break;
    }
    }
    GetMessageWin().CloseMessage(true);
}

// Turns the outcome into changes of the game's state: ownership first, then intimacy, then the
// reward gauge, and last the wait or the bonds. Returns false only for a cancelled gift, which
// changes nothing.
bool HoumonGiftAction::Apply() {
    if (outcome == gift_outcome::kCancelled) return false;
    CBushou* from = FindBushou(giver);
    CBushou* to = FindBushou(receiver);
    if (outcome != gift_outcome::kAccepted && outcome != gift_outcome::kEventTookOver) {
        if (!giverIsPlayer) StartBushouWait(giver, receiver, true);
        return true;
    }
    CItem* record = FindItem(item);
    // A missing record or a negative value counts as 0, so the gauge below can't be lowered by the
    // item's value.
    const int value = record != nullptr ? std::max(GetItemValue(*record), 0) : 0;
    ChangeItemOwner(record, receiver, -1, giver, true, receiverIsPlayer);
    if (gain > 0) ChangeBushouIntimacy(to, from, 0, false, true, 0, gain, false);
    const int giverPost = from->GetPost();
    const int receiverPost = to->GetPost();
    // Who counts as a superior depends on the post: a ruler for his whole force, a corps leader
    // within his own corps, a governor within his own city.
    const bool superior = (giverPost == kRulerPost) ||
                          (giverPost == kCorpsLeaderPost && from->gundanId == to->gundanId) ||
                          (giverPost == kGovernorPost && from->GetCityId() == to->GetCityId());
    if (IsBushouRewardable(receiver) && giverPost >= 0 && giverPost < receiverPost &&
        GetBushouForceId(from) == GetBushouForceId(to) && GetBushouForceId(from) >= 0 && superior) {
        const int before = to->GetGauge();
        // The gauge stops at 100: from 85, an item worth 30 gives 100 and adds 15. The difference
        // is what gets added and reported, not the item's value.
        const int after = std::min(kGaugeCap, std::max(before, before + value));
        (void)to->AddGauge(after - before);
        if (giverIsPlayer) {
            CMessageManager& m = GetMessageManager();
            // Kept as a lambda because the numbers are needed for both the history entry and the
            // spoken thanks, and PersonalArgs clears them in between.
            const auto numbers = [&m, before, after]() {
                m.SetNumberArg(before, 0);
                m.SetNumberArg(after, 1);
                m.SetNumberArg(after - before, 2);
            };
            PersonalArgs(receiver, giver);
            numbers();
            int x = 0;
            int z = 0;
            GetCityMapPosition(from->GetPresentCityId(), &x, &z);
            (void)AddForceJishouEntry(PersonalDay(), GetBushouForceId(from), GetMessage(kMsgGaugeHistory), x, z);
            PersonalArgs(receiver, giver);
            numbers();
            Speak(receiver, kMsgGaugeThanks);
            GetMessageWin().CloseMessage(true);
        }
    }
    // The event has taken over from here, so the giver only starts his wait; the timer, day stamp
    // and bond steps are skipped.
    if (outcome == gift_outcome::kEventTookOver) {
        StartBushouWait(giver, receiver, true);
        return true;
    }
    if (liked) StartPlayerTimerB(to, from, true);
    if (!giverIsPlayer) {
        if (receiverIsPlayer) GetGameData().player.SetDayStampA(static_cast<unsigned>(giver), PersonalDay());
        StartBushouWait(giver, receiver, true);
        return true;
    }
    // The player's officer as giver: a request of the receiver would come first; none is made
    // until the officers' requests exist. Then a liked gift strengthens the tie of two who are not
    // yet spouses or sworn, and the gift may bring the two closer.
    const auto bonded = [to, from]() {
        const int bond = GetBushouKizunaId(to, from);
        return bond == kKizunaSpouse || bond == kKizunaSworn;
    };
    if (!bonded() && liked) {
        ProposeBond(from, to);
        if (bonded()) return true;
    }
    // The roll is made only when there is a next kind from 0 to 99, and succeeds on a result below
    // 50 out of 100.
    const int next = GetNextKizunaKind(to, from, -1);
    if (next >= 0 && next <= 99 && SeededRandom(100, 1, receiver, 0, 0, 0, 0) < 50)
        (void)TryFormBushouKizuna(to, from, -1, true, true, false);
    return true;
}

// Only the lock supplies a message; in the other refusals the reason stays -1. An officer with no
// item he may give away can't start the action.
bool CanExecuteHoumonGift(int giverId, bool giftEnded, int* reason) {
    if (reason != nullptr) *reason = -1;
    if (IsCommandLockSet(kGiftLock)) {
        if (reason != nullptr) *reason = kMsgLocked;
        return false;
    }
    const CBushou* giver = FindBushou(giverId);
    if (giver == nullptr || giver->GetLocationKind() != kPersonalVisitingKind || giftEnded) return false;
    return !GiftableItems(giverId).empty();
}

// ---------------------------------------------------------------------------------------------
// Introductions

bool HoumonShoukaiCanExecute(const SHoumonActionArgs& args, int* reason, int* data) {
    if (reason != nullptr) *reason = -1;
    const auto refuse = [reason](int message) {
        if (reason != nullptr) *reason = message;
        return false;
    };
    if (IsCommandLockSet(kIntroductionLock)) return refuse(kMsgLocked);
    const CBushou* visited = FindBushou(args.target);
    if (visited == nullptr || FindBushou(args.visitor) == nullptr) return false;
    // What counts is the visited officer's feeling toward the visitor, not the reverse; 49 is
    // refused and 50 passes.
    if (Closeness(visited, args.visitor) < kNeededCloseness) {
        if (data != nullptr) *data = kNeededCloseness;
        return refuse(kMsgTooDistant);
    }
    if (CountPlayerIntroductionsInUse() >= kIntroductionSlots) return refuse(kMsgSlotsFull);
    std::vector<CBushou*> candidates;
    ListIntroducibleBushou(args.visitor, args.target, &candidates);
    if (candidates.empty()) {
        if (data != nullptr) *data = args.target;
        return refuse(kMsgPersonalNobody);
    }
    return true;
}

bool RunHoumonShoukai(SHoumonActionArgs& args) {
    const int v = args.visitor;
    const int t = args.target;
    (void)PlayOfficerVoice(kVoiceIntroduces, t, v, nullptr);
    PersonalArgs(t, v);
    Speak(t, kMsgAskWhom);
    std::vector<CBushou*> rows;
    ListIntroducibleBushou(v, t, &rows);
    const int player = GetPlayerBushouId();
    const auto sum = [](const CBushou* o) {
        int s = 0;
        for (int a = 0; a < 4; ++a) s += GetBushouEffectiveAbility(o, a, true);
        return s;
    };
    // Officers least close to the player come first, so 10 precedes 40. Equal closeness puts the
    // larger sum of four abilities first, 320 before 250, and the name reading settles the rest. A
    // missing reading sorts as empty text, because strcmp can't take null.
    SortRecordList(rows, [player, &sum](const CBushou* a, const CBushou* b) {
        const int ca = Closeness(a, player);
        const int cb = Closeness(b, player);
        if (ca != cb) return ca < cb;
        const int sa = sum(a);
        const int sb = sum(b);
        if (sa != sb) return sa > sb;
        const char* ra = GetBushouNameReading(a->id);
        const char* rb = GetBushouNameReading(b->id);
        return std::strcmp(ra != nullptr ? ra : "", rb != nullptr ? rb : "") < 0;
    });
    const int chosen = RunBushouListChoice({.officers = rows});
    // Leaving the list without a valid officer ends here, before any slot, day stamp or done flag
    // is touched.
    if (FindBushou(chosen) == nullptr) return false;
    PersonalArgs(t, v, chosen);
    Speak(t, kMsgWillIntroduce);
    PlayGoodNews();
    GetMessageManager().ClearArgs();
    GetMessageManager().SetBushouArg(chosen, 0);
    GetMessageWin().ShowMessage(GetMessage(kMsgIntroductionGiven));
    // A negative id marks a free slot, and the break keeps the officer from being entered in more
    // than one.
    for (int slot = 0; slot < kIntroductionSlots; ++slot)
        if (GetPlayerIntroducedId(slot) < 0) {
            SetPlayerIntroducedId(slot, chosen);
            break;
        }
    for (int slot = 0; slot < kIntroductionSlots; ++slot)
        if (GetPlayerIntroducerId(slot) < 0) {
            SetPlayerIntroducerId(slot, t);
            break;
        }
    GetGameData().player.SetDayStampA(static_cast<unsigned>(t), PersonalDay());
    args.done = 1;
    if (IsPlayer(v)) (void)SetPlayRecordUnlock(kUnlockIntroduction);
    return true;
}

void HoumonIntroduceAction::Init(int visitedId, int visitorId) {
    visited = visitedId;
    visitor = visitorId;
}

// The visitor makes the offer here, so the arguments of ListIntroducibleBushou are the visited
// officer first and the introducer second. Nothing happens when the player's officer is neither of
// the two.
void HoumonIntroduceAction::Run() const {
    const int p = visited;
    const int v = visitor;
    if (!IsPlayer(p) && !IsPlayer(v)) return;
    std::vector<CBushou*> candidates;
    ListIntroducibleBushou(p, v, &candidates);
    // Both conditions guard what follows: the random index needs a list that isn't empty, and the
    // chosen officer needs a slot to be stored in.
    if (!candidates.empty() && CountPlayerIntroductionsInUse() < kIntroductionSlots) {
        const int chosen = candidates[static_cast<std::size_t>(SeededRandom(static_cast<int>(candidates.size()), 1, v, 0, 0, 0, 0))]->id;
        (void)PlayOfficerVoice(kVoiceOffersIntroduction, v, p, nullptr);
        // The visitor's face in slot 2, the player's in slot 0.
        PersonalArgs(v, p);
        Speak(v, kMsgOfferIntroduction, 2);
        PersonalArgs(v, p, chosen);
        Speak(v, kMsgNameAcquaintance, 2);
        PersonalArgs(p, v, chosen);
        Speak(p, kMsgAcceptIntroduction);
        PlayGoodNews();
        // The next text is shown without a speaker, so the name plates of the conversation are
        // removed first.
        GetMessageWin().ClearNamePlates();
        GetMessageManager().ClearArgs();
        GetMessageManager().SetBushouArg(chosen, 0);
        GetMessageWin().ShowMessage(GetMessage(kMsgIntroductionGiven));
        (void)SetPlayRecordUnlock(kUnlockIntroduction);
        for (int slot = 0; slot < kIntroductionSlots; ++slot)
            if (GetPlayerIntroducedId(slot) < 0) {
                SetPlayerIntroducedId(slot, chosen);
                SetPlayerIntroducerId(slot, v);
                break;
            }
        GetGameData().player.SetDayStampA(static_cast<unsigned>(v), PersonalDay());
    }
    // Reached even when there was nobody to introduce or no slot free, so the visitor's wait
    // starts either way.
    StartBushouWait(v, p, true);
}
