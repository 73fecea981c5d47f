// The ten-day action, mission help and two command tests (see ten_day_action.h).
#include "turn/ten_day_action.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "command/command_frame.h"
#include "command/main_screen_layers.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/address_forms.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_values.h"
#include "rules/daily_processing.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "turn/officer_action.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kTenDayKind = 10;
constexpr int kDuration = 10;
// The last day on which ten more still fit into the 16-bit due day: 65525 + 10 = 65535.
constexpr int kLastStartDay = 65525;
constexpr int kLastDay = 65535;
constexpr int kMsgTenDayQuestion = 11904;
constexpr int kMsgLocked = 12528;
constexpr int kTenDayLock = 51;
constexpr int kVisitWindowLock = 60;
constexpr int kVoiceTenDay = 117;
constexpr int kMsgOfferHelp = 12114;
constexpr int kMsgHelpOffered = 12115;
constexpr int kMsgHelpRefused = 12117;
constexpr int kMsgHelpAccepted = 12118;
constexpr int kStillHelp = 13;
constexpr int kVoiceOffer = 125;
constexpr int kVoiceThanksPlain = 45;
constexpr int kVoiceThanks = 44;
constexpr int kVoiceRefuse = 129;
constexpr int kDaysNoticeText = 1727;
constexpr int kHolderSlot = 2;

int Today() { return GetGameData().GetDayCount(); }

// Null for no officer or a letter index outside the table, so callers test the pointer alone.
CNinmujou* LetterOf(const CBushou* o) {
    if (o == nullptr || o->ninmujouId < 0 || o->ninmujouId >= CNinmujou::kCount) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(o->ninmujouId)];
}

CBushouBehavior* ActionOf(const CBushou* o) {
    if (o == nullptr || o->behaviorId < 0 || o->behaviorId >= CBushouBehavior::kCount) return nullptr;
    CBushouBehavior& b = GetGameData().bushouBehaviors[static_cast<std::size_t>(o->behaviorId)];
    // An index in range is not enough: a record whose kind is kKindCount or more counts as no
    // action.
    return b.kind < CBushouBehavior::kKindCount ? &b : nullptr;
}

// The days help may take off: five for the city works' letters, one for any other.
int HelpDays(const CBushou* holder) {
    const CNinmujou* letter = LetterOf(holder);
    const int kind = letter == nullptr ? -1 : letter->letterKind;
    // Without a letter the kind is -1, which falls to the single day.
    return kind == 0 || kind == 1 || kind == 2 || kind == 11 || kind == 12 ? 5 : 1;
}

// Acquaintance is set both ways or not at all: if either id is kRelationCount or more, neither
// officer changes.
void Acquaint(int a, int b) {
    CBushou* x = FindBushou(a);
    CBushou* y = FindBushou(b);
    if (x == nullptr || y == nullptr || a == b || a >= CBushou::kRelationCount || b >= CBushou::kRelationCount) return;
    x->SetKnowsBushou(b, true);
    y->SetKnowsBushou(a, true);
}

void SetHelpMark(CBushou* o) {
    if (o != nullptr) o->missionByte[1] = 1;
}

}  // namespace

// An unknown officer is replaced by the player's. Confirm and Start rely on the two fields set
// here, so this has to come first.
void TenDayAction::Init(int officer) {
    actor = FindBushou(officer) != nullptr ? officer : GetPlayerBushouId();
    actorIsPlayer = actor >= 0 && actor == GetPlayerBushouId();
}

bool TenDayAction::Confirm() {
    // Officers other than the player's are never asked; for them the answer is yes.
    if (!actorIsPlayer) return true;
    const CBushou* o = FindBushou(actor);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetPlaceArg(o == nullptr ? -1 : o->GetPresentCityId());
    m.SetNumberArg(kDuration, 0);
    CMessageWin& win = GetMessageWin();
    const bool yes = win.AskYesNo(GetMessage(kMsgTenDayQuestion));
    win.CloseMessage(true);
    return yes;
}

bool TenDayAction::ConfirmAndAnnounce() {
    const bool yes = Confirm();
    // Only a yes for the player's own officer submits the action; the return value is the answer,
    // whatever the submission gives.
    if (yes && actorIsPlayer) (void)SubmitOfficerAction(kActionTenDayBegun, -1, -1, 0, 1, 0, 100);
    return yes;
}

bool TenDayAction::Start() {
    CBushou* o = FindBushou(actor);
    // The free record is looked for before the present action is left, so a failure leaves that
    // action running.
    const int id = FindFreeBehavior();
    // With every record taken nothing starts and nothing changes.
    if (o == nullptr || id < 0 || id >= CBushouBehavior::kCount) return false;
    if (actorIsPlayer) (void)PlayOfficerVoice(kVoiceTenDay, actor, -1, nullptr);
    // The old action is left while behaviorId still points to it; the new index is written only
    // once the new record is filled.
    LeaveBushouBehavior(o, false, 0);
    CBushouBehavior& b = GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
    b.Clear();
    b.kind = kTenDayKind;
    const int today = Today();
    b.startDay = static_cast<std::uint16_t>(today);
    // Near the end of the day range the due day stops at 65535 instead of wrapping: a start on day
    // 65530 is due on 65535, after 5 days rather than 10.
    b.dueDay = static_cast<std::uint16_t>(today > kLastStartDay ? kLastDay : today + kDuration);
    b.bushouId[0] = static_cast<std::int16_t>(actor);
    o->behaviorId = static_cast<std::int16_t>(id);
    if (actorIsPlayer) RefreshMapAfterCommand();
    return true;
}

void MissionHelp::InitHelp(int supporterId, int holderId) {
    supporter = supporterId;
    holder = holderId;
    const int player = GetPlayerBushouId();
    playerTakesPart = player >= 0 && (supporter == player || holder == player);
}

// The player's officer is the supporter and the letter's first officer the holder. A letter index
// out of range gives holder -1.
void MissionHelp::InitHelpFromLetter(int letterId) {
    int executing = -1;
    if (letterId >= 0 && letterId < CNinmujou::kCount)
        executing = GetGameData().ninmujous[static_cast<std::size_t>(letterId)].GetBushouId(0);
    InitHelp(GetPlayerBushouId(), executing);
}

// ApplyHelp runs after a refusal too, because part of its work does not depend on the answer. The
// result is that answer, not what ApplyHelp returns.
bool MissionHelp::RunHelp() {
    if (FindBushou(supporter) == nullptr || FindBushou(holder) == nullptr) return false;
    AskHelp();
    (void)ApplyHelp();
    return accepted;
}

// Settles accepted in one of three ways: help between two other officers is accepted without a
// word, a supporting player is asked whether to offer it, and a player holding the mission whether
// to take it.
void MissionHelp::AskHelp() {
    const int player = GetPlayerBushouId();
    if (player < 0 || (supporter != player && holder != player)) {
        accepted = true;
        // Leaves before the screen layers are hidden, so nothing has to be restored.
        return;
    }
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    const int thanks = GetBushouAddressFormById(supporter, holder) == 0 ? kVoiceThanksPlain : kVoiceThanks;
    ShowMainScreenLayers(false, false);
    if (supporter == player) {
        const CBushou* h = FindBushou(holder);
        const CBushouBehavior* action = ActionOf(h);
        const CNinmujou* letter = LetterOf(h);
        m.ClearArgs();
        m.SetBushouArg(holder, 0);
        m.SetStringArg(GetNinmuName(letter == nullptr ? -1 : letter->letterKind), 0);
        // The number is the days that would remain with the help: due on day 120, today 112 and
        // five days of help give 8 - 5 = 3.
        m.SetNumberArg((action == nullptr ? 0 : action->dueDay - Today()) - HelpDays(h), 0);
        if (!win.AskYesNo(GetMessage(kMsgOfferHelp))) {
            // Declining to offer ends here, before the still picture is pushed, so this branch
            // must not pop one.
            win.CloseMessage(true);
            accepted = false;
        } else {
            // This push is matched by the pop after the last message; an exit added between them
            // would leave the picture on the stack.
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kStillHelp, 0);
            (void)PlayOfficerVoice(kVoiceOffer, supporter, holder, nullptr);
            m.SetBushouArgs(supporter, holder, -1, -1, -1);
            win.ShowSpeakerMessage(supporter, GetMessage(kMsgHelpOffered), 0);
            (void)PlayOfficerVoice(thanks, holder, supporter, nullptr);
            m.SetBushouArgs(holder, supporter, -1, -1, -1);
            win.ShowSpeakerMessage(holder, GetMessage(kMsgHelpAccepted), kHolderSlot);
            win.CloseMessage(true);
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
            accepted = true;
        }
    } else {
        win.CloseMessage(true);
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kStillHelp, 0);
        (void)PlayOfficerVoice(kVoiceOffer, supporter, holder, nullptr);
        m.ClearArgs();
        m.SetBushouArgs(supporter, holder, -1, -1, -1);
        // Here the supporter speaks and the player answers as holder, so the yes or no is the
        // holder's own.
        accepted = win.AskYesNoSpeaker(supporter, GetMessage(kMsgHelpOffered), kHolderSlot);
        if (accepted) {
            (void)PlayOfficerVoice(thanks, holder, supporter, nullptr);
            m.SetBushouArgs(holder, supporter, -1, -1, -1);
            win.ShowSpeakerMessage(holder, GetMessage(kMsgHelpAccepted), 0);
        } else {
            (void)PlayOfficerVoice(kVoiceRefuse, holder, supporter, nullptr);
            m.SetBushouArgs(holder, supporter, -1, -1, -1);
            win.ShowSpeakerMessage(holder, GetMessage(kMsgHelpRefused), 0);
        }
        // Both answers meet here, so the window is closed and the picture popped once for either.
        win.CloseMessage(true);
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    }
    ShowMainScreenLayers(true, false);
}

// Works in two parts. The letter's flag, the acquaintances and the holder's mark are settled
// whatever the answer; the supporter's mark, the shorter due day and the notice follow only when
// accepted is true, so AskHelp must have set it.
bool MissionHelp::ApplyHelp() {
    CBushou* s = FindBushou(supporter);
    CBushou* h = FindBushou(holder);
    if (s == nullptr || h == nullptr) return false;
    if (CNinmujou* letter = LetterOf(h)) letter->letterFlag = 0;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_NinmujouWin.m_Tanshuku.Hide();
    Acquaint(supporter, holder);
    // The supporter also gets to know the officers already taking part in the holder's action,
    // even when his help is refused.
    CBushouBehavior* action = ActionOf(h);
    if (action != nullptr)
        for (const std::int16_t other : action->bushouId)
            if (other >= 0 && other != holder) Acquaint(supporter, other);
    SetHelpMark(h);
    if (!accepted) {
        // Reset so that a count from earlier help does not remain after a refusal.
        daysGained = 0;
        return false;
    }
    SetHelpMark(s);
    if (action != nullptr) {
        // The supporter is linked to the action only when a participant slot was free for him.
        auto slot = std::find(action->bushouId.begin(), action->bushouId.end(), static_cast<std::int16_t>(-1));
        if (slot != action->bushouId.end()) {
            *slot = static_cast<std::int16_t>(supporter);
            s->behaviorId = h->behaviorId;
        }
        const int today = Today();
        // The gain never exceeds the days left. Due on day 103 with today 100, five days of help
        // gain only 3 and the action falls due today; with the due day already past, the gain is
        // 0.
        daysGained = std::min(HelpDays(h), std::max(action->dueDay - today, 0));
        // The due day never ends up before today: one of 90 on day 100 becomes 100.
        action->dueDay = static_cast<std::uint16_t>(std::max(action->dueDay - daysGained, today));
    } else {
        daysGained = 0;
    }
    // The text is data: only its number is filled in.
    char notice[kNinmujouNoticeBytes];
    (void)FormatDataText(notice, sizeof notice, GetSystemText(kDaysNoticeText), {daysGained});
    // Shown after any accepted help, with 0 days when the holder has no action to shorten.
    screen.m_NinmujouWin.m_Tanshuku.Show(notice);
    if (supporter == GetPlayerBushouId()) RefreshMapAfterCommand();
    return true;
}

bool CanStartTenDayAction(char* reason) {
    // Emptied first, so without a player's officer the caller gets false and an empty reason
    // rather than an old text.
    if (reason != nullptr) reason[0] = '\0';
    if (!HasPlayerBushou()) return false;
    if (IsCommandLockSet(kTenDayLock)) {
        SetCommandReason(reason, kMsgLocked);
        return false;
    }
    return true;
}

bool CanUseVisitWindowCommand(SVisitWindowCheck* result) {
    // A messageId of -1 means no message; it is replaced only when the lock is set. The result
    // pointer may be null if only the answer is wanted.
    if (result != nullptr) result->messageId = -1;
    if (IsCommandLockSet(kVisitWindowLock)) {
        if (result != nullptr) result->messageId = kMsgLocked;
        return false;
    }
    return true;
}

bool AnyIsPlayer(std::span<const int> officers) {
    const int player = GetPlayerBushouId();
    // Without a player's officer the id is negative and the answer is false, even if the list
    // holds that same negative value.
    return player >= 0 && std::find(officers.begin(), officers.end(), player) != officers.end();
}
