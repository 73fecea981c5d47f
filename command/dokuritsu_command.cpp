/*
 * Runs the independence command in steps: RunDokuritsuCommand fills a candidate with the player's
 * officer and his cities, Run forecasts and asks on a copy of it, and only a yes lets Apply carry
 * the secession out. The city and follower lists serve the forecast in Run; Apply hands on the
 * actor alone.
 */
#include "command/dokuritsu_command.h"

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/secession.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {
constexpr int kLock = 7 * 8 + 0;  // lock byte 7, bit 0x01
constexpr int kMsgLocked = 12528;
constexpr int kMsgInCapital = 12529;
}  // namespace

void CCmdDokuritsuExec::Init(int actorId) {
    Reset();
    // An id without a record becomes -1, on which ListCities leaves the list empty and Run returns
    // false.
    actor = FindBushou(actorId) != nullptr ? actorId : -1;
}

void CCmdDokuritsuExec::Reset() {
    actor = -1;
    cities.clear();
    followers.clear();
    others.clear();
    mode = 1;
}

void CCmdDokuritsuExec::ListCities() {
    cities.clear();
    if (const CBushou* a = FindBushou(actor)) ListSecessionTerritory(&cities, a);
}

void CCmdDokuritsuExec::CopyFrom(const CCmdDokuritsuExec& other) {
    actor = other.actor;
    cities = other.cities;
    followers = other.followers;
    others = other.others;
    mode = other.mode;
}

bool CCmdDokuritsuExec::Run() {
    CBushou* a = FindBushou(actor);
    const int force = a != nullptr ? GetBushouForceId(a) : -1;
    if (a == nullptr || force < 0 || force > 59) return false;
    // An actor other than the player's officer is not asked: true sends the caller straight on to
    // Apply.
    if (!HasPlayerBushou() || actor != GetPlayerBushouId()) return true;
    SplitSecessionFollowers(&followers, &others, a, cities, {});
    // The verdict only picks the text of the first message; either way the question follows.
    const bool holds = IsSecessionSuccessful(a, followers, others, 0, -1);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(actor, 0);
    // This count is one below the list's size, while the question further down gives the full
    // size: a list of 5 shows 4, then 5.
    m.SetNumberArg(static_cast<int>(followers.size()) - 1, 0);
    const int verdict = holds ? 12525 : 12526;
    TraceMessageSlots(verdict);
    GetMessageWin().ShowSpeakerMessage(actor, GetMessage(static_cast<std::uint32_t>(verdict)), 0);
    GetMessageWin().CloseMessage(true);
    m.ClearArgs();
    m.SetBushouArg(actor, 0);
    m.SetNumberArg(static_cast<int>(followers.size()), 0);
    TraceMessageSlots(12527);
    return RunYesNoBox(GetMessage(12527), true);
}

bool CCmdDokuritsuExec::Apply() {
    if (CBushou* a = FindBushou(actor)) (void)RunBushouSecession(a, {}, 0);
    return true;
}

bool CCmdDokuritsuExec::CanExecute(char* reason, std::size_t size) {
    if (reason != nullptr && size > 0) reason[0] = '\0';
    // A refusal's text needs a buffer of at least kCommandReasonSize; a smaller one keeps the
    // empty string.
    const bool sized = reason != nullptr && size >= kCommandReasonSize;
    if (IsCommandLockSet(kLock)) {
        if (sized) SetCommandReason(reason, kMsgLocked);
        return false;
    }
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    if (player->cityId != GetForceCapitalIdById(GetBushouForceId(player))) return true;
    if (sized) SetCommandReason(reason, kMsgInCapital);
    return false;
}

bool RunDokuritsuCommand() {
    CCmdDokuritsuExec first;
    first.Init(GetPlayerBushouId());
    first.ListCities();
    CCmdDokuritsuExec copy;
    copy.CopyFrom(first);
    return copy.Run() && copy.Apply();
}
