/*
 * Founds a new force for one officer and brings his followers into its corps. Run carries the
 * whole flow: the player ticks companions out of ListCandidates, ListSecessionPartners turns them
 * into joiners, the player confirms, the joiners speak, and FoundForce and the corps moves follow.
 * Companions and joiners live in the command object, which RunHataageCommand makes fresh and
 * resets before each run. Message arguments are shared through the message manager, so they are
 * cleared and filled again before each text that uses them.
 */
#include "command/hataage_command.h"

#include <algorithm>
#include <cstdint>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "data/game.h"
#include "lists/bushou_list.h"
#include "rules/address_forms.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/force_payments.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/secession.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_list_sort.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kLock = 7 * 8 + 1;  // lock byte 7, bit 0x02
constexpr int kMsgLocked = 12528;
constexpr int kMsgGather = 12511;
constexpr int kMsgConfirm = 12514;
constexpr int kMsgRising = 12515;
constexpr int kMsgNobodyCame = 12516;
constexpr int kMsgChosenHere = 12517;
constexpr int kMsgChosenAway = 12518;
constexpr int kMsgCameHere = 12519;
constexpr int kMsgCameAway = 12520;
constexpr int kMsgFounded = 12523;
constexpr int kMsgFoundedShown = 12524;
constexpr int kFoundedTextMode = 37;
constexpr int kSeNobodyCame = 9;
constexpr int kRelationCandidate = 4;  // above it
constexpr int kFree = 2;
constexpr int kServing = 3;
constexpr int kSpeakersPerList = 6;
constexpr int kColumnPost = 112;

bool Has(const std::vector<CBushou*>& list, const CBushou* o) { return std::find(list.begin(), list.end(), o) != list.end(); }

void HataageSay(int speaker, int messageId) {
    TraceMessageSlots(messageId);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)), 0);
}

// The joiners by post, the higher post code first, and then by id.
std::vector<CBushou*> ByPost(std::vector<CBushou*> list, int actorId) {
    // Laying down the id order first gives the sort by post a fixed starting order, whatever order
    // the joiners arrived in.
    std::stable_sort(list.begin(), list.end(), [](const CBushou* a, const CBushou* b) { return a->id < b->id; });
    SortBushouListByColumn(list, kColumnPost, false, actorId);
    return list;
}

// One joiner's word: in person when he stands in the actor's city, else through the messenger.
void AnnounceJoiner(const CBushou& j, const CBushou& a, int here, int away, int messengerVoice) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    // City argument 0 is the joiner's city and 1 the actor's, for both forms of the message.
    m.SetCityArg(j.GetPresentCityId(), 0);
    m.SetCityArg(a.GetPresentCityId(), 1);
    if (j.GetPresentCityId() == a.GetPresentCityId()) {
        PlayOfficerVoice(127, j.id, a.id, nullptr);
        m.SetBushouArgs(j.id, a.id, -1, -1, -1);
        HataageSay(j.id, here);
    } else {
        PlayOfficerVoice(messengerVoice, kMessengerBushou, a.id, nullptr);
        // The speaker comes first and the listener second, as in the branch above; the joiner, who
        // is not present, moves to third place as the one spoken about.
        m.SetBushouArgs(kMessengerBushou, a.id, j.id, -1, -1);
        HataageSay(kMessengerBushou, away);
    }
}

}  // namespace

void CCmdHataageExec::Reset() {
    actor = HasPlayerBushou() ? GetPlayerBushouId() : -1;
    companions.clear();
    joiners.clear();
}

bool CCmdHataageExec::CanExecute(char* reason, std::size_t size) {
    if (!HasPlayerBushou()) return false;
    if (IsCommandLockSet(kLock)) {
        // The reason is written only into a buffer of at least kCommandReasonSize; a smaller or
        // null one still gets the refusal as false.
        if (reason != nullptr && size >= kCommandReasonSize) SetCommandReason(reason, kMsgLocked);
        return false;
    }
    return true;
}

std::vector<CBushou*> CCmdHataageExec::ListCandidates() const {
    std::vector<CBushou*> out;
    // The actor serves as an index into the officers' relations, so he must lie below
    // kRelationCount as well as have a record.
    if (actor < 0 || actor >= CBushou::kRelationCount || FindBushou(actor) == nullptr) return out;
    for (CBushou& o : GetGameData().bushous) {
        // Passes over the actor himself, any record the lookup does not give back as itself, and
        // officers who do not know him.
        if (o.id == actor || FindBushou(o.id) != &o || !o.KnowsBushou(actor)) continue;
        // Level 4 is still too low; 5 is the first that passes.
        if (GetBushouRelationLevelById(o.id, static_cast<std::uint32_t>(actor)) <= kRelationCandidate) continue;
        if (o.GetState() != kFree && o.GetState() != kServing) continue;
        // CanVisitBushou wants somewhere to put its reason; here only its yes or no counts.
        int reason = -1;
        if (IsBushouRuler(&o) || !CanVisitBushou(&reason, actor, o.id) || IsBushouNotRecruitable(o)) continue;
        out.push_back(&o);
    }
    return out;
}

bool CCmdHataageExec::Run() {
    CBushou* a = FindBushou(actor);
    if (a == nullptr) return false;
    // An actor other than the player's officer gets neither the list nor the yes/no box: his
    // companions stay empty and his joiners come of their own accord.
    const bool player = HasPlayerBushou() && actor == GetPlayerBushouId();
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();

    companions.clear();
    if (player) {
        const std::vector<CBushou*> candidates = ListCandidates();
        if (!candidates.empty()) {
            m.ClearArgs();
            TraceMessageSlots(kMsgGather);
            win.ShowMessage(GetMessage(kMsgGather));
            win.CloseMessage(true);
            // Leaving the list does not call off the rising. It goes on with nobody asked.
            if (!RunBushouList({.officers = candidates, .mode = kIchiranModeCheck}, &companions)) companions.clear();
        }
    }
    // The chosen are asked; officers bound to him may come of their own accord.
    std::vector<CBushou*> refusing;
    ListSecessionPartners(&joiners, &refusing, a, companions, {});

    const int city = a->GetPresentCityId();
    if (player) {
        m.ClearArgs();
        m.SetBushouArg(actor, 0);
        m.SetCityArg(city, 0);
        TraceMessageSlots(kMsgConfirm);
        // A no ends the command before the announcements and before FoundForce.
        if (!RunYesNoBox(GetMessage(kMsgConfirm), true)) return false;
    }

    PlayOfficerVoice(96, actor, actor, nullptr);
    m.ClearArgs();
    m.SetBushouArg(actor, 0);
    m.SetCityArg(city, 0);
    HataageSay(actor, kMsgRising);
    // Spoken when companions were asked and nobody at all joined. If nobody was asked, an empty
    // list of joiners passes without a word.
    if (joiners.empty() && !companions.empty()) {
        PlayCommandSe(kSeNobodyCame);
        m.ClearArgs();
        TraceMessageSlots(kMsgNobodyCame);
        win.ShowMessage(GetMessage(kMsgNobodyCame));
    }
    const CBushou* playerOfficer = GetPlayerBushou();
    const std::vector<CBushou*> ordered = ByPost(joiners, actor);
    // The chosen speak first, then those who came unasked, at most six from each group. With eight
    // chosen and three unasked joiners, nine speak, yet all eleven are moved further down.
    for (const bool chosen : {true, false}) {
        int spoken = 0;
        for (const CBushou* j : ordered) {
            if (spoken == kSpeakersPerList) break;
            if (j == a || j == playerOfficer || Has(companions, j) != chosen) continue;
            if (chosen) {
                AnnounceJoiner(*j, *a, kMsgChosenHere, kMsgChosenAway, 113);
            } else {
                AnnounceJoiner(*j, *a, kMsgCameHere, kMsgCameAway, 114);
            }
            ++spoken;
        }
    }

    // A negative id means no force was founded; the command then ends before any joiner has been
    // moved.
    const int force = FoundForce(city, actor, -1, false, false, false);
    if (force < 0) {
        win.CloseMessage(true);
        return false;
    }
    // Read after FoundForce, so that the joiners go to the corps the actor belongs to once his
    // force exists.
    const int corps = a->GetGundanId();
    for (const CBushou* j : ordered)
        if (j != a) MoveBushouToGundan(j->id, corps, city, kServing, false, true, true, false);

    m.ClearArgs();
    m.SetBushouArg(actor, 0);
    int x = 0;
    int z = 0;
    GetCityMapPosition(city, &x, &z);
    (void)AddForceJishouEntry(GetGameData().GetDayCount(), force, GetMessage(kMsgFounded), x, z);
    m.ClearArgs();
    m.SetBushouArgs(actor, actor, -1, -1, -1);
    TraceMessageSlots(kMsgFoundedShown);
    win.ClearSpeakers();
    win.ShowMessage(GetMessage(kMsgFoundedShown), kFoundedTextMode);
    win.CloseMessage(true);
    return true;
}

bool RunHataageCommand() {
    CCmdHataageExec command;
    command.Reset();
    return command.Run();
}
