/*
 * Takes an officer off his mission letter. Refresh works out the superior, the list of releasable
 * officers and the mode, and Run then announces the matter, refreshes again, opens the dialog for
 * modes 0 to 2 and hands over to Apply. Apply picks the path by mode, and each path that releases
 * ends in ReleaseTarget. The messages, the history entry and the pause on proposals read the
 * target's letter through his ninmujouId, so they have to come before that last step.
 */
#include "command/ninmu_kaijo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/command_frame.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "dialogs/ninmu_kaijo_dlg.h"
#include "march/target_func.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/council_lists.h"
#include "rules/history.h"
#include "rules/naisei_mokuhyou.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"

namespace {

constexpr int kOfficers = 1300;
constexpr int kLocationInCity = 1;
constexpr int kMsgNobody = 11734;
constexpr int kSeApproved = 9;
constexpr int kMeritLoss = -100;

bool IsKaijoOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
void KaijoVoice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }
// ApplyRequest lets these ids speak as envoy but makes no acquaintance between them and the
// player's officer.
bool IsReservedSpeaker(int id) { return id >= 970 && id <= 972; }

// The go-between who carries the superior's answer to the player's officer: the messenger, or
// the superior's envoy in the player's home city while he is at home.
int Envoy(int superior, int actor, int target) {
    const CBushou* p = GetPlayerBushou();
    // Home means present in a city that is also his own city; anywhere else the messenger comes.
    if (p == nullptr || p->GetLocationKind() != kLocationInCity || p->GetPresentCityId() != p->GetCityId()) return kMessengerBushou;
    const int e = GetEnvoyBushouById(static_cast<std::uint32_t>(superior), p->GetCityId(), actor, target);
    // The lookup may give an id outside the officer table, and then the messenger takes the
    // errand.
    return IsKaijoOfficer(e) ? e : kMessengerBushou;
}

}  // namespace

int GetBushouNinmujouKind(int officerId) {
    const CBushou* o = FindBushou(officerId);
    if (o == nullptr || o->ninmujouId < 0 || o->ninmujouId >= CNinmujou::kCount) return -1;
    const int kind = GetGameData().ninmujous[static_cast<std::size_t>(o->ninmujouId)].letterKind;
    return kind < 60 ? kind : -1;
}

// The decision is left as it is; building the exec from a candidate sets it to 0.
void CCmdNinmuKaijoParam::Reset() {
    actorId = superiorId = targetBushouId = -1;
    bushouList.clear();
    targetFixed = false;
    mode = -1;
}

void CCmdNinmuKaijoParam::Refresh() {
    targetFixed = false;
    if (!IsKaijoOfficer(actorId)) {
        Reset();
        return;
    }
    // Worked out afresh each time, so a superior set by the caller is overwritten.
    superiorId = GetBushouSuperiorId(actorId, false);
    if (IsCommandPlayer(actorId)) {
        std::vector<CBushou*> list;
        ListNinmuKaijoCandidates(list, actorId);
        // A given officer replaces the whole list without being looked up among the candidates.
        // targetFixed stays false on this branch and turns true for a computer actor alone.
        if (CBushou* given = FindBushou(targetBushouId)) {
            list.assign(1, given);
            bushouList.AssignFrom(list);
        } else {
            // By mission kind, then by days left (the most first), then by reading. The days
            // come from the command dialog open on top and are all equal while none is open.
            bushouList.AssignFrom(list);
            // The least important key is sorted first and the most important last, so the result
            // depends on each later sort keeping the order of rows that tie.
            SortBushouRecordsByColumn(bushouList, 6, true);
            SortBushouRecordsByColumn(bushouList, 153, false);
            SortBushouRecordsByColumn(bushouList, 128, true);
        }
    } else {
        if (!IsKaijoOfficer(targetBushouId)) {
            Reset();
            return;
        }
        targetFixed = true;
    }
    SetMode();
}

// Needs superiorId already set. For the player's officer a head post value of 1 gives mode 0, a
// value of 0 gives mode 1 and anything else mode 4. For a computer actor the superior is tested
// before the target, so a player who is the superior gets mode 2 and one who is merely the target
// gets mode 3. An invalid actor or superior leaves -1, for which Apply does nothing.
void CCmdNinmuKaijoParam::SetMode() {
    mode = -1;
    if (!IsKaijoOfficer(actorId) || !IsKaijoOfficer(superiorId)) return;
    const int h = IsBushouHeadPost(actorId, false);
    if (IsCommandPlayer(actorId)) mode = h == 1 ? 0 : h == 0 ? 1 : 4;
    else if (IsCommandPlayer(superiorId)) mode = 2;
    else if (IsCommandPlayer(targetBushouId)) mode = 3;
    else mode = 4;
}

bool CCmdNinmuKaijoExec::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kRelease, -1, kTestNone)) return false;
    if (officerId >= kOfficers) officerId = GetPlayerBushouId();
    std::vector<CBushou*> list;
    ListNinmuKaijoCandidates(list, officerId);
    if (list.empty()) {
        // Clears what an earlier message left in the argument slots before the reason text is
        // made.
        GetMessageManager().ClearArgs();
        SetCommandReason(reason, kMsgNobody);
        return false;
    }
    return true;
}

// Expects a candidate that has been refreshed once already: both m and AnnounceRequest read the
// mode before Refresh runs here. The entry mode settles whether there is a dialog and what is
// returned, while Apply goes by the mode that Refresh leaves.
bool CCmdNinmuKaijoExec::Run() {
    const int m = mode;
    const bool dialog = m == 0 || m == 1 || m == 2;
    CCommandRun run;
    if (dialog) run.HideLayers();
    AnnounceRequest();
    Refresh();
    if (dialog) decision = RunNinmuKaijoDialog(*this) ? 1 : 0;
    Apply();
    run.Finish();
    return dialog ? decision != 0 : true;
}

// The order of the list matters, since the texts address officers by slot: {a, s, t} makes a the
// speaker in slot 0, with s in slot 1 and t in slot 2. The mission name comes from the target's
// current letter, so a call made after ReleaseTarget would no longer find it.
void CCmdNinmuKaijoExec::ShowMessage(std::initializer_list<int> officers, int messageId, int number) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    int slot = 0;
    int speaker = -1;
    for (const int id : officers) {
        const int shown = id >= 0 && id < kOfficers ? id : -1;
        if (slot == 0) speaker = shown;
        m.SetBushouArg(shown, slot++);
    }
    const int kind = GetBushouNinmujouKind(targetBushouId);
    m.SetStringArg(kind >= 0 ? GetNinmuName(kind) : "", 0);
    m.SetNumberArg(number, 0);
    SayCommandMessage(speaker, messageId);
    CloseCommandMessages();
}

void CCmdNinmuKaijoExec::AnnounceRequest() {
    const int a = actorId;
    const int s = superiorId;
    const int t = targetBushouId;
    // In mode 3 the messenger informs the player's officer, who then answers him. In mode 2 the
    // actor puts his request himself when he is with the superior and sends the messenger
    // otherwise. The other modes announce nothing.
    if (mode == 3) {
        ShowMessage({kMessengerBushou, t, s, a}, 11739);
        ShowMessage({t, kMessengerBushou, s, a}, 11740);
    } else if (mode == 2) {
        if (!AreBushouApart(a, s)) ShowMessage({a, s, t}, 11735);
        else ShowMessage({kMessengerBushou, s, a, t}, 11736);
    }
    CloseCommandMessages();
}

void CCmdNinmuKaijoExec::Apply() {
    switch (mode) {
        case 0:
            if (decision != 0) ApplyRelease();
            break;
        case 1:
            if (decision != 0) ApplyRequest();
            break;
        case 3:
        case 4:
            ReleaseTarget();
            break;
        default:
            // Mode 2 (the player's officer rules on a computer officer's request) has no caller and
            // changes nothing.
            break;
    }
}

// The entry goes under the actor but is placed on the map at the target's home city. Without a
// valid home city nothing is written.
void CCmdNinmuKaijoExec::AddHistory(int messageId) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(IsKaijoOfficer(actorId) ? actorId : -1, IsKaijoOfficer(superiorId) ? superiorId : -1,
                    IsKaijoOfficer(targetBushouId) ? targetBushouId : -1, -1, -1);
    const int kind = GetBushouNinmujouKind(targetBushouId);
    m.SetStringArg(kind >= 0 ? GetNinmuName(kind) : "", 0);
    const CBushou* t = FindBushou(targetBushouId);
    const int home = t != nullptr ? t->GetCityId() : -1;
    if (home < 0 || home >= CCity::kCount || GetPlaceFunc(static_cast<std::uint32_t>(home)) == nullptr) return;
    int x = 0;
    int z = 0;
    GetPlaceMapPosition(home, &x, &z);
    (void)AddBushouJishouEntry(GetGameData().state.dayCount, actorId, GetMessage(static_cast<std::uint32_t>(messageId)), x, z);
}

// The superior tells the target in person when the two are together, and otherwise gives the order
// to the messenger. The spoken reply and the acquaintance are left out when the target is the
// player's officer.
void CCmdNinmuKaijoExec::ApplyRelease() {
    const int a = actorId;
    const int s = superiorId;
    const int t = targetBushouId;
    if (!AreBushouApart(s, t)) {
        ShowMessage({s, t, a}, 11744);
        if (!IsCommandPlayer(t)) {
            ShowMessage({t, s, a}, 11745);
            MarkBushouPairAcquainted(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(t));
        }
    } else {
        ShowMessage({s, kMessengerBushou, a, t}, 11746);
    }
    AddHistory(11747);
    // Has to precede ReleaseTarget, because the officer whose proposals are paused is read from
    // the letter.
    PauseProposals();
    ReleaseTarget();
}

void CCmdNinmuKaijoExec::ApplyRequest() {
    const int a = actorId;
    const int s = superiorId;
    const int t = targetBushouId;
    const bool together = !AreBushouApart(a, s);
    if (together) {
        KaijoVoice(command_voice::kInPerson, a, s);
        ShowMessage({a, s, t}, 11748);
    }
    int reason = 0;
    // The player's officer asking about his own letter is approved without the rule check. For
    // anybody else the check also fills in the reason number that the refusal messages show.
    const bool approved = IsCommandPlayer(t) || CanReleaseBushouFromNinmu(&reason, a, t);
    PlayCommandSe(approved ? kSeApproved : kSeRefusal);
    const int e = together ? -1 : Envoy(s, a, t);
    if (together) {
        KaijoVoice(approved ? command_voice::kApproves : command_voice::kRefuses, s, a);
        if (approved) ShowMessage({s, a, t}, 11749);
        else ShowMessage({s, a, t}, 11752, reason);
        // Meeting in person makes the two acquainted whether the request is approved or refused.
        MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(s));
    } else {
        if (approved) ShowMessage({e, a, s, t}, 11750);
        else ShowMessage({e, a, s, t}, 11753, reason);
        if (!IsReservedSpeaker(e)) MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(e));
    }
    if (!approved) {
        // A refusal costs intimacy between the two and ends here, with the letter kept and no
        // history written.
        ChangeBushouIntimacy(FindBushou(a), FindBushou(s), kIntimacyFall1, false, true, 0, 0, false);
        return;
    }
    AddHistory(11751);
    // An approval also costs intimacy, with the officers passed the other way round. The test
    // keeps an officer who is his own superior from being paired with himself.
    if (a != s) ChangeBushouIntimacy(FindBushou(s), FindBushou(a), kIntimacyFall5, false, true, 0, 0, false);
    ReleaseTarget();
}

void CCmdNinmuKaijoExec::PauseProposals() {
    const CBushou* t = FindBushou(targetBushouId);
    if (t == nullptr || t->ninmujouId < 0 || t->ninmujouId >= CNinmujou::kCount) return;
    const CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(t->ninmujouId)];
    PausePlayerProposalsFrom(ReadBushouId(n.letterWordB));
}

void CCmdNinmuKaijoExec::ReleaseTarget() {
    CBushou* t = FindBushou(targetBushouId);
    if (t == nullptr) return;
    EndBushouNinmujou(t, false, actorId != targetBushouId, false);
    // The merit loss falls on an officer who gives up his own letter and answers to somebody else.
    // If officer 12 under superior 40 releases himself he loses 100; if 40 releases him he loses
    // nothing.
    if (actorId == targetBushouId && GetBushouSuperiorId(targetBushouId, false) != targetBushouId)
        AddBushouKouseki(t, kMeritLoss, true, true, true, true, true);
}
