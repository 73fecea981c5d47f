// The day's invitation (see daily_invitation.h).
#include "turn/daily_invitation.h"

#include <algorithm>
#include <vector>

#include "app/call_log.h"
#include "command/visit_command.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_renown.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town_meetings.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/quest_fields.h"
#include "ui/system/message_win.h"

namespace {

// A percentage: the roll in PrepareInvitation is out of 100 and passes when below this, so 39 goes
// on and 40 ends the day's invitation.
constexpr int kInviteChance = 40;
// An officer can ask only on days whose remainder by 3 equals that of his id: officer 7 can ask on
// day 10 (both leave 1) but not on day 11 or 12.
constexpr int kCandidateCycle = 3;
constexpr int kBondedChance = 10;
constexpr int kCooldownDays = 30;
constexpr int kMeetingRequest = 14;
constexpr int kSpeaker = 974;
constexpr int kSeInvitation = 7;
constexpr int kMsgInvitation = 12564;
constexpr int kMsgDeclined = 12565;
constexpr int kInCity = 0;
// The cooldown day is stored in 16 bits. Without this cap a no on day 65520 would store 65550,
// which wraps to 14 and would end the cooldown at once.
constexpr int kLastDay = 65535;

int InvitationToday() { return GetGameData().GetDayCount(); }

void SetInvitationArgs(const SDailyInvitation& d) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(kSpeaker, d.inviter, d.invitee, -1, -1);
}

}  // namespace

// One record, created on the first call and shared by the steps. They pass the inviter, the
// invitee and the excluded officer to each other only through it.
SDailyInvitation& GetDailyInvitation() {
    static SDailyInvitation invitation;
    return invitation;
}

void RunDailyInvitation() {
    RecordCall("RunDailyInvitation");
    // Every field goes back to -1 first, so an invitee chosen on an earlier day cannot survive
    // into this one.
    GetDailyInvitation() = SDailyInvitation{};
    if (!PrepareInvitation() || !ChooseInvitingOfficer() || !AskInvitation()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.pendingRequestKind = kMeetingRequest;
    screen.pendingRequestOfficer = GetDailyInvitation().invitee;
}

bool PrepareInvitation() {
    SDailyInvitation& d = GetDailyInvitation();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    d.excludedOfficer = screen.lastInvitationOfficer;
    // Cleared even when a later test fails, so the exclusion holds for this run only unless the
    // screen stores an officer again.
    screen.lastInvitationOfficer = -1;
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    d.inviter = player->id;
    if (SeededRandom(100, 1, player->id, 0, 0, 0, 0) >= kInviteChance) return false;
    if (!IsBushouIdle(player->id) || player->GetLocationKind() != kInCity) return false;
    return CanExecuteHoumon(player->id, player->GetPresentCityId(), nullptr, 0);
}

// Reads the inviter and the excluded officer from the shared record, so PrepareInvitation must
// have filled it first.
bool IsInvitationCandidate(int officerId) {
    const SDailyInvitation& d = GetDailyInvitation();
    const CBushou* o = FindBushou(officerId);
    const CBushou* player = GetPlayerBushou();
    if (o == nullptr || player == nullptr || officerId == d.inviter || officerId == d.excludedOfficer) return false;
    if (officerId % kCandidateCycle != InvitationToday() % kCandidateCycle) return false;
    if (!CanApproachBushouInCity(player->id, officerId, CCity::kCount, nullptr)) return false;
    int reason = -1;
    if (!CanVisitBushou(&reason, player->id, officerId)) return false;
    if (!o->KnowsBushou(player->id)) return false;
    // One running timer of the three is enough; an officer with none of them is left out.
    if (!IsPlayerTimerActiveD(o) && !IsPlayerTimerActiveB(o) && !IsPlayerTimerActiveA(o)) return false;
    CPlayer& record = GetGameData().player;
    // The giver of the player's current quest does not ask. A quest id at or past CQuest::kCount
    // means no quest, and the giver is then not compared.
    if (quest_fields::QuestId(record) < CQuest::kCount && ReadBushouId(quest_fields::QuestGiver(record)) == officerId)
        return false;
    // Below the relation factor the bond test is skipped. At or above it, an officer with a bond
    // to the player passes only on a roll under 10, while one without a bond (negative id) passes
    // whatever the roll.
    const bool cool = o->GetIntimacy(player->id) < GetRelationFactor(o, player);
    if (!cool && SeededRandom(100, 1, officerId, 0, 0, 0, 0) >= kBondedChance && GetBushouKizunaId(o, player) >= 0)
        return false;
    // The stored day itself is open again: a no on day 100 stores 130, and day 130 passes.
    return InvitationToday() >= quest_fields::InvitationCooldownDay(record);
}

bool ChooseInvitingOfficer() {
    SDailyInvitation& d = GetDailyInvitation();
    const CBushou* player = GetPlayerBushou();
    const CCity* present = player == nullptr ? nullptr : FindCity(player->GetPresentCityId());
    if (present == nullptr) return false;
    std::vector<int> candidates;
    for (const auto list : {CCity::kServingOfficers, CCity::kFreeOfficers})
        for (const std::uint16_t id : present->officerLists[list])
            if (IsInvitationCandidate(ReadBushouId(id))) candidates.push_back(ReadBushouId(id));
    if (candidates.empty()) return false;
    // The roll is used directly as an index, so the list must not be empty here.
    const int n = SeededRandom(static_cast<int>(candidates.size()), 1, player->id, 0, 0, 0, 0);
    d.invitee = candidates[static_cast<std::size_t>(n)];
    return true;
}

bool AskInvitation() {
    const SDailyInvitation& d = GetDailyInvitation();
    (void)PlaySe(kSeInvitation, 1.0F);
    SetInvitationArgs(d);
    CMessageWin& win = GetMessageWin();
    const bool yes = win.AskYesNoSpeaker(kSpeaker, GetMessage(kMsgInvitation));
    if (!yes) {
        quest_fields::InvitationCooldownDay(GetGameData().player) =
            static_cast<std::uint16_t>(std::min(InvitationToday() + kCooldownDays, kLastDay));
        // The arguments are filled anew for the second message, so it does not depend on what the
        // question left in them.
        SetInvitationArgs(d);
        win.ShowSpeakerMessage(kSpeaker, GetMessage(kMsgDeclined));
    }
    win.CloseMessage(true);
    return yes;
}
