/*
 * Appoints the governor of a city and the viceroy of a corps, and plays the scenes that go with
 * it. Both parameter blocks work alike: Init gathers the choices for the player, Refresh picks the
 * mode from the player's part in the matter, and Run opens the dialog or tells the player the news
 * before making the appointment. The scenes come first because they look at posts, cities and
 * leaders as they stand before the change. CanExecute builds the same candidate lists as Init, so
 * that the command is refused when there is nothing to choose.
 */
#include "command/head_appointments.h"

#include <algorithm>

#include "command/command_frame.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "dialogs/taishu_ninmei_dlg.h"
#include "dialogs/totoku_ninmei_dlg.h"
#include "events/story/event_runner.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/city_owner.h"
#include "rules/council_lists.h"
#include "rules/gundan_rules.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kReservedSpeaker = 987;
constexpr int kApartStill = 21;
constexpr int kGovernorStill = 35;
constexpr int kCorpsStill = 19;
constexpr int kHeadServing = 3;

constexpr int kVoiceAppoints = 90;
constexpr int kVoiceNames = 97;
constexpr int kVoiceEnvoy = 113;
constexpr int kVoiceBringsOrder = 115;
constexpr int kVoiceReports = 116;
constexpr int kVoiceAccepts = 117;
constexpr int kVoiceApproves = 128;

constexpr int kMsgNoViceroyCorps = 11290;
constexpr int kMsgNoViceroy = 11291;
constexpr int kMsgViceroyAnswers = 11296;
constexpr int kMsgViceroyBrought = 11297;
constexpr int kMsgViceroyHistory = 11298;
constexpr int kMsgLeaderReplaced = 11301;
constexpr int kMsgViceroySays = 11303;
constexpr int kMsgViceroyNames = 11304;
constexpr int kMsgViceroyAccepts = 11305;
constexpr int kMsgViceroyOrderBrought = 11306;
constexpr int kMsgViceroyOrderNames = 11307;
constexpr int kMsgViceroyOrderAccepted = 11308;
constexpr int kMsgNewLeaderTold = 11309;
constexpr int kMsgReplacedHistory = 11310;
constexpr int kMsgAppointedHistory = 11311;
constexpr int kMsgMemberHistory = 11312;
constexpr int kMsgCorpsFanfare = 11313;
constexpr int kMsgOneCandidate = 11314;
constexpr int kMsgSelfGovernor = 11315;
constexpr int kMsgGovernorSays = 11316;
constexpr int kMsgGovernorNames = 11317;
constexpr int kMsgGovernorAccepts = 11318;
constexpr int kMsgGovernorBrought = 11319;
constexpr int kMsgGovernorBroughtNames = 11320;
constexpr int kMsgGovernorBroughtAccepts = 11321;
constexpr int kMsgGovernorHistory = 11322;
constexpr int kMsgMovedSays = 11323;
constexpr int kMsgMovedAccepts = 11324;
constexpr int kMsgMovedBrought = 11325;
constexpr int kMsgMovedBroughtAccepts = 11326;
constexpr int kMsgMovedHistory = 11327;
constexpr int kMsgReplacedBrought = 11329;
constexpr int kMsgGovernorReplacedHistory = 11330;
constexpr int kMsgChosenBrought = 11336;
constexpr int kMsgChosenHistory = 11337;
constexpr int kMsgReportBrought = 11338;
constexpr int kMsgReportHistory = 11339;
constexpr int kMsgGovernorFanfare = 11340;

bool Valid(int id) { return FindBushou(id) != nullptr; }
int Player() { return GetPlayerBushouId(); }

// The history entry of the head at the officer's map position.
void HistoryAt(int head, int officer, int messageId) {
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(FindBushou(officer), &x, &z);
    WritePersonnelHistory(head, messageId, x, z);
}

// Gives -1 for an officer without a record, so callers can pass an id without testing it.
int HomeOf(int officer) {
    const CBushou* b = FindBushou(officer);
    return b != nullptr ? PersonnelCityOrNone(b->GetCityId()) : -1;
}

// A null corps counts as no seat, so the result of a corps lookup can be handed in directly.
bool HoldsSeat(const CGundan* corps, int officer) {
    return corps != nullptr && std::find(corps->juushinId.begin(), corps->juushinId.end(), officer) != corps->juushinId.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The governor.

void CCmdTaishuNinmeiParam::Reset() {
    actorId = -1;
    targetBushouId = -1;
    targetCityId = -1;
    bushouList.clear();
    cityList.clear();
    silent = 0;
    step = 0;
    fixedBushou = 0;
    cityCount = 0;
    mode = 2;
    noDialog = 0;
}

// Sets the mode that steers the rest. 0: the player appoints through the dialog. 1: the player is
// made governor. 2: he already holds that post and is moved. 3: he governs the target city and is
// replaced. 4: no dialog and no scene of his own. Target officer and city must be set beforehand
// unless the player appoints by dialog, as the block is reset when either is missing.
void CCmdTaishuNinmeiParam::Refresh() {
    if (!Valid(actorId)) {
        Reset();
        return;
    }
    if (IsCommandPlayer(actorId)) {
        mode = 0;
        // An appointment by the player without a dialog is handled like one made by others: the
        // choice is already complete.
        if (noDialog != 0) {
            mode = 4;
            step = 2;
        }
    } else {
        const CBushou* target = FindBushou(targetBushouId);
        const CCity* city = FindCity(targetCityId);
        if (target == nullptr || city == nullptr) {
            Reset();
            return;
        }
        // The player as appointee is tested before the player as present governor, so if he is
        // both he gets the scene of the moved governor, mode 2.
        if (IsCommandPlayer(targetBushouId)) mode = target->GetPost() == kPostTaishu ? 2 : 1;
        else mode = IsCommandPlayer(city->taishuId) ? 3 : 4;
        step = 2;
    }
    // Outside the dialog there is nothing to choose from, so the lists are cut down to the one
    // officer and the one city already decided.
    if (mode != 0) {
        bushouList.clear();
        cityList.clear();
        if (CBushou* target = FindBushou(targetBushouId)) (void)bushouList.push_back(target);
        if (CCity* city = FindCity(targetCityId)) (void)cityList.push_back(city);
    }
    // Run reads this count in mode 0, where a single city means that the city step can be skipped.
    cityCount = static_cast<int>(mode == 0 ? cityList.size() : 1);
    SortCandidates();
}

void CCmdTaishuNinmeiParam::SortCandidates() { SortBushouByColumns(bushouList, {{6, true}, {141, false}, {66, false}}); }

void CCmdTaishuNinmeiParam::Init() {
    if (IsCommandPlayer(actorId) && noDialog == 0) {
        // The officers are listed from the very cities the player may fill, so both lists of the
        // dialog belong together.
        std::vector<CCity*> cities;
        ListGundanCitiesOfBushou(cities, actorId);
        cityList.AssignFrom(cities);
        std::vector<CBushou*> officers;
        ListTaishuCandidates(officers, cities, -1);
        bushouList.AssignFrom(officers);
        return;
    }
    // Without a dialog the block goes straight to the last step with its officer fixed; the lists
    // are left for Refresh to fill.
    step = 2;
    fixedBushou = 1;
}

// Copies the same fields that Reset clears. A new field needs a line in both, or a copied block
// would carry an old value.
void CCmdTaishuNinmeiParam::CopyFrom(const CCmdTaishuNinmeiParam& other) {
    if (this == &other) return;
    actorId = other.actorId;
    targetBushouId = other.targetBushouId;
    targetCityId = other.targetCityId;
    bushouList.CopyFrom(other.bushouList);
    cityList.CopyFrom(other.cityList);
    silent = other.silent;
    step = other.step;
    fixedBushou = other.fixedBushou;
    mode = other.mode;
    cityCount = other.cityCount;
    noDialog = other.noDialog;
}

bool CCmdTaishuNinmeiParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kGovernor, officerId, kTestNone)) return false;
    std::vector<CCity*> cities;
    ListGundanCitiesOfBushou(cities, officerId);
    std::vector<CBushou*> officers;
    ListTaishuCandidates(officers, cities, -1);
    // At least two candidates are needed; one or none gives the same reason, 11314.
    if (officers.size() > 1) return true;
    SetCommandReason(reason, kMsgOneCandidate);
    return false;
}

bool CCmdTaishuNinmeiParam::Run() {
    CCommandRun run;
    // Mode 4 plays no scene and at most a messenger's report, so the layers stay as they are.
    if (mode != 4) run.HideLayers();
    bool result = true;
    if (mode == 0) {
        if (FindCity(targetCityId) == nullptr) {
            // With no city chosen yet, the dialog opens on step 0. If there is just one city, it
            // is filled in here and the dialog opens on step 1.
            step = cityCount == 1 ? 1 : 0;
            if (cityCount == 1 && !cityList.empty()) targetCityId = cityList.front()->id;
        }
        result = RunTaishuNinmeiDialog(*this);
    }
    // These scenes run before ShowResult makes the appointment, so the question whether head and
    // officer are apart is answered from where they stood beforehand.
    if (mode >= 1 && mode <= 3) ShowAppointmentToPlayer();
    const bool applied = ShowResult(result);
    run.Finish();
    return applied;
}

void CCmdTaishuNinmeiParam::ShowAppointmentToPlayer() {
    // A reset candidate reads mode 2 but names nobody: nothing to tell.
    if (IsStoryEventRunning() || !Valid(targetBushouId) || FindCity(targetCityId) == nullptr) return;
    const int head = actorId;
    const int a = targetBushouId;
    const int city = targetCityId;
    // Decides the staging: face to face the head speaks himself, otherwise speaker 987 brings the
    // order.
    const bool together = !AreBushouApart(head, a);
    bool pushed = false;
    if (mode == 1 || mode == 2) {
        SetPersonnelArgs({head, a}, city);
        HistoryAt(head, a, mode == 1 ? kMsgGovernorHistory : kMsgMovedHistory);
        if (together) {
            pushed = PushPlayerStatusScene();
            // A new governor hears two lines from the head, while a moved one hears just the
            // second.
            if (mode == 1) {
                PlayPersonnelVoice(kVoiceAppoints, head, a);
                SayPersonnel(head, {head, a}, city, kMsgGovernorSays);
            }
            PlayPersonnelVoice(kVoiceNames, head, a);
            SayPersonnel(head, {head, a}, city, mode == 1 ? kMsgGovernorNames : kMsgMovedSays);
            PlayPersonnelVoice(kVoiceAccepts, a, head);
            SayPersonnel(a, {a, head}, city, mode == 1 ? kMsgGovernorAccepts : kMsgMovedAccepts);
            CloseCommandMessages();
            // The two are made acquainted only in the scene where they meet; an order brought by
            // another does not do it.
            AcquaintPersonnel(head, a);
        } else {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kApartStill, 0);
            // Noted even without a still manager. This does no harm, because the pop at the end
            // asks for the manager again.
            pushed = true;
            PlayPersonnelVoice(kVoiceBringsOrder, kReservedSpeaker, a);
            SayPersonnel(kReservedSpeaker, {kReservedSpeaker, a, head}, city, mode == 1 ? kMsgGovernorBrought : kMsgMovedBrought);
            if (mode == 1) SayCommandMessage(kReservedSpeaker, kMsgGovernorBroughtNames);
            PlayPersonnelVoice(kVoiceApproves, a, kReservedSpeaker);
            SayPersonnel(a, {a, kReservedSpeaker, head}, city, mode == 1 ? kMsgGovernorBroughtAccepts : kMsgMovedBroughtAccepts);
            CloseCommandMessages();
        }
        // The officers are cleared from the arguments here, so that the fanfare text is given the
        // city alone.
        SetPersonnelArgs({}, city);
        PlayPersonnelFanfare(kMsgGovernorFanfare, kGovernorStill,
                             mode == 1 ? EFanfareEnd::kCloseAndStop : EFanfareEnd::kCloseAndEnd);
    } else if (mode == 3) {
        SetPersonnelArgs({head, a}, city);
        HistoryAt(head, a, kMsgGovernorReplacedHistory);
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kApartStill, 0);
        pushed = true;
        PlayPersonnelVoice(kVoiceEnvoy, kReservedSpeaker, a);
        SayPersonnel(kReservedSpeaker, {kReservedSpeaker, a, head}, city, kMsgReplacedBrought);
        CloseCommandMessages();
    }
    // One pop for the one background pushed above, whichever branch pushed it. With nothing
    // pushed, the pop would take away a background that belongs to someone else.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
}

bool CCmdTaishuNinmeiParam::ShowResult(bool result) {
    // False comes from a cancelled dialog and leaves the city as it was. In the other modes Run
    // passes true, so the appointment goes through.
    if (!result) return false;
    const int head = actorId;
    const int a = targetBushouId;
    const int city = targetCityId;
    if (!IsStoryEventRunning() && mode == 0) {
        SetPersonnelArgs({head, a}, city);
        HistoryAt(head, a, kMsgChosenHistory);
        if (!AreBushouApart(head, a)) {
            const bool pushed = PushPlayerStatusScene();
            // When the head appoints himself there is one line, with no voices, no answer and no
            // acquaintance to make.
            if (a == head) {
                SayPersonnel(head, {head, a}, city, kMsgSelfGovernor);
            } else {
                PlayPersonnelVoice(kVoiceAppoints, head, a);
                SayPersonnel(head, {head, a}, city, kMsgGovernorSays);
                PlayPersonnelVoice(kVoiceAccepts, a, head);
                SayPersonnel(a, {a, head}, city, kMsgGovernorAccepts);
                AcquaintPersonnel(a, head);
            }
            if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
        } else {
            // When head and officer are apart, the player hears of his own choice through the
            // messenger.
            PlayPersonnelVoice(kVoiceReports, kMessengerBushou, head);
            SayPersonnel(kMessengerBushou, {kMessengerBushou, head, a}, city, kMsgChosenBrought);
        }
        CloseCommandMessages();
    } else if (!IsStoryEventRunning() && mode == 4) {
        const CBushou* p = FindBushou(Player());
        const CBushou* appointee = FindBushou(a);
        // Stays -1 unless one of the three cases applies, and then the player hears nothing. It is
        // set only where the player's record was found, so the report below can use that record
        // without another test.
        int told = -1;  // who the history names first
        if (p != nullptr && appointee != nullptr) {
            const bool governs = GetBushouPositionIndex(p) == kPostTaishu;
            const bool leads = IsBushouGundanLeader(p);
            // Post and city are those from before the appointment, since Apply has not run yet.
            // Posts compare as codes: the officer's code must lie above the governor's for the
            // player to be told that he loses him.
            if (governs && noDialog == 0 && appointee->GetCityId() == p->GetCityId() && appointee->GetPost() > kPostTaishu) {
                told = p->id;  // (a) an officer of his city
            } else if (!governs && !leads && p->GetCityId() == city && p->GetState() == kHeadServing) {
                // The one case that is also told when noDialog is set, and the one whose history
                // names the head instead of the player.
                told = head;  // (b) the new governor of his own city
            } else if (leads && noDialog == 0 && HoldsSeat(FindBushouGundan(p), a) && appointee->GetPost() > kPostGundanLeader) {
                // Reached also by a leader who governs a city himself, when the appointee is not
                // one of his city's officers as tested in (a).
                told = p->id;  // (c) a key retainer of his corps
            }
        }
        if (told >= 0) {
            SetPersonnelArgs({told, a}, city);
            HistoryAt(head, a, kMsgReportHistory);
            SayPersonnel(kMessengerBushou, {kMessengerBushou, p->id, head, a}, city, kMsgReportBrought);
            CloseCommandMessages();
        }
    }
    // Stands outside the branches on purpose of every mode: a running story event silences the
    // scenes but does not stop the appointment.
    Apply();
    return true;
}

void CCmdTaishuNinmeiParam::Apply() {
    // A block that was reset has ids of -1 and ends here, with no city touched.
    if (!Valid(targetBushouId) || FindCity(targetCityId) == nullptr) return;
    AppointCityTaishu(FindCity(targetCityId), targetBushouId, false, silent != 0);
}

// ---------------------------------------------------------------------------------------------
// The viceroy.

void CCmdTotokuNinmeiParam::Reset() {
    actorId = -1;
    targetGundanId = -1;
    targetBushouId = -1;
    gundanList.clear();
    candidateLists.clear();
    seatCityList.clear();
    step = 0;
    mode = 1;
}

void CCmdTotokuNinmeiParam::Refresh() {
    if (!Valid(actorId)) {
        Reset();
        return;
    }
    // Mode 0 lets the player choose in the dialog; in mode 1 the corps and officer are already
    // given and he is at most told.
    mode = IsCommandPlayer(actorId) ? 0 : 1;
}

void CCmdTotokuNinmeiParam::Init() {
    // For anyone but the player nothing is listed, and the corps and officer must be set by the
    // caller.
    if (!IsCommandPlayer(actorId)) return;
    std::vector<CGundan*> corps;
    ListForceGundans(corps, actorId, true);
    gundanList.AssignFrom(corps);
    // List i holds the candidates of corps i. The loop below and GetCandidatesOf both rely on this
    // pairing, so neither list may be sorted or thinned out alone.
    ListTotokuCandidates(candidateLists, corps);
    std::vector<CCity*> seats;
    ListGundanLeaderCities(seats, corps);
    seatCityList.clear();
    for (CCity* seat : seats) {
        for (std::size_t i = 0; i < corps.size(); ++i) {
            // A seat is offered only if its corps has at least one candidate, which spares the
            // player a choice that leads to an empty list.
            if (corps[i]->id == seat->gundanId && !candidateLists[i].empty()) (void)seatCityList.push_back(seat);
        }
    }
    // With one seat left there is no corps to choose: it is filled in and the dialog starts on
    // step 1. Refresh gives mode 0 here, since only the player's officer gets this far.
    if (seatCityList.size() == 1) {
        targetGundanId = seatCityList.front()->gundanId;
        step = 1;
        Refresh();
    }
}

void CCmdTotokuNinmeiParam::CopyFrom(const CCmdTotokuNinmeiParam& other) {
    if (this == &other) return;
    actorId = other.actorId;
    targetGundanId = other.targetGundanId;
    targetBushouId = other.targetBushouId;
    gundanList.CopyFrom(other.gundanList);
    candidateLists = other.candidateLists;
    seatCityList.CopyFrom(other.seatCityList);
    step = other.step;
    mode = other.mode;
}

void CCmdTotokuNinmeiParam::GetCandidatesOf(std::vector<CBushou*>& out, int gundanId) const {
    // Cleared first, so a corps that is not in the list gives an empty result and not the caller's
    // old officers.
    out.clear();
    for (std::size_t i = 0; i < gundanList.size() && i < candidateLists.size(); ++i)
        if (gundanList[i] != nullptr && ReadGundanId(gundanList[i]->id) == gundanId) out = candidateLists[i];
}

bool CCmdTotokuNinmeiParam::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, command_lock::kViceroy, officerId, kTestNone)) return false;
    std::vector<CGundan*> corps;
    ListForceGundans(corps, officerId, true);
    std::vector<std::vector<CBushou*>> candidates;
    ListTotokuCandidates(candidates, corps);
    int message = -1;
    // Must be tested before the lists: all_of is true for an empty range, so a force without such
    // corps would otherwise be given the reason meant for corps without candidates.
    if (corps.empty()) message = kMsgNoViceroyCorps;
    else if (std::all_of(candidates.begin(), candidates.end(), [](const auto& list) { return list.empty(); }))
        message = kMsgNoViceroy;
    if (message < 0) return true;
    SetCommandReason(reason, message);
    return false;
}

bool CCmdTotokuNinmeiParam::Run() {
    CCommandRun run;
    if (mode == 0) {
        run.HideLayers();
        if (!RunTotokuNinmeiDialog(*this)) {
            // Finish is called on the cancelled way too, so that the hidden layers are dealt with
            // before the early return.
            run.Finish();
            return false;
        }
        ShowAppointment();
    } else if (mode == 1) {
        ShowAppointmentToPlayer();
    }
    // Comes after the scenes, because ShowAppointmentToPlayer recognises the outgoing viceroy by
    // his still being the leader of the corps.
    AppointGundanLeader(targetGundanId, targetBushouId);
    run.Finish();
    return true;
}

void CCmdTotokuNinmeiParam::ShowAppointment() {
    const int r = actorId;
    const int l = targetBushouId;
    bool pushed = false;
    if (!AreBushouApart(r, l)) {
        pushed = PushPlayerStatusScene();
        PlayPersonnelVoice(kVoiceAppoints, r, l);
        SayPersonnel(r, {r, l}, -1, kMsgViceroySays);
        // Done in the scene where ruler and officer meet; the messenger's branch leaves their
        // acquaintance as it is.
        AcquaintPersonnel(r, l);
        PlayPersonnelVoice(kVoiceAccepts, l, r);
        SayPersonnel(l, {l, r}, -1, kMsgViceroyAnswers);
    } else {
        PlayPersonnelVoice(kVoiceReports, kMessengerBushou, r);
        SayPersonnel(kMessengerBushou, {kMessengerBushou, r, l}, -1, kMsgViceroyBrought);
    }
    CloseCommandMessages();
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
    SetPersonnelArgs({r, l}, -1);
    // The entry is placed at the new viceroy's home city, or at none when HomeOf gives -1.
    WritePersonnelHistoryAtCity(r, kMsgViceroyHistory, HomeOf(l));
}

void CCmdTotokuNinmeiParam::ShowAppointmentToPlayer() {
    const CBushou* p = FindBushou(Player());
    const CGundan* corps = FindGundan(targetGundanId);
    if (p == nullptr || corps == nullptr) return;
    const int r = actorId;
    const int l = targetBushouId;
    // The news concerns the player if he belongs to the corps or is himself appointed to lead it,
    // even from another corps. Otherwise the change is made in silence.
    if (p->gundanId != corps->id && l != p->id) return;
    bool pushed = false;
    // The entry for a plain member of the corps; the two branches in which the player loses or
    // gains the post replace it. The value also decides the arguments and the place at the end.
    int history = kMsgMemberHistory;
    // The player led the corps until now and another takes over. If he is appointed again to his
    // own corps, the test on the new leader sends him to the next branch.
    if (corps->GetLeaderId() == p->id && l != p->id) {
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kApartStill, 0);
        pushed = true;
        PlayPersonnelVoice(kVoiceEnvoy, kReservedSpeaker, p->id);
        SayPersonnel(kReservedSpeaker, {kReservedSpeaker, p->id, r}, -1, kMsgLeaderReplaced);
        history = kMsgReplacedHistory;
    } else if (l == p->id) {
        if (!AreBushouApart(r, l)) {
            pushed = PushPlayerStatusScene();
            PlayPersonnelVoice(kVoiceAppoints, r, l);
            SayPersonnel(r, {r, l}, -1, kMsgViceroySays);
            PlayPersonnelVoice(kVoiceNames, r, l);
            SayPersonnel(r, {r, l}, -1, kMsgViceroyNames);
            AcquaintPersonnel(r, l);
            PlayPersonnelVoice(kVoiceAccepts, l, r);
            SayPersonnel(l, {l, r}, -1, kMsgViceroyAccepts);
        } else {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kApartStill, 0);
            pushed = true;
            PlayPersonnelVoice(kVoiceBringsOrder, kReservedSpeaker, l);
            SayPersonnel(kReservedSpeaker, {kReservedSpeaker, l, r}, -1, kMsgViceroyOrderBrought);
            SayCommandMessage(kReservedSpeaker, kMsgViceroyOrderNames);
            PlayPersonnelVoice(kVoiceAccepts, l, kReservedSpeaker);
            SayPersonnel(l, {l, kReservedSpeaker, r}, -1, kMsgViceroyOrderAccepted);
        }
        std::vector<CCity*> cities;
        for (const std::uint16_t id : corps->cityList)
            if (CCity* city = FindCity(id)) cities.push_back(city);
        // The city with the highest heiJinkou comes first and is the one the fanfare names: of
        // 300, 900 and 500 it is the city with 900.
        SortRecordList(cities, [](const CCity* a, const CCity* b) { return a->heiJinkou > b->heiJinkou; });
        SetPersonnelArgs({}, cities.empty() ? -1 : cities.front()->id);
        // The number tells the text whether there is a city to name: 1 with a city, 0 for a corps
        // without any, where the city argument is -1.
        GetMessageManager().SetNumberArg(cities.empty() ? 0 : 1, 0);
        PlayPersonnelFanfare(kMsgCorpsFanfare, kCorpsStill, EFanfareEnd::kStop);
        history = kMsgAppointedHistory;
    } else {
        // The player is a member of the corps who neither led it nor will lead it, so a
        // messenger's word is enough and no background is pushed.
        PlayPersonnelVoice(kVoiceEnvoy, kMessengerBushou, p->id);
        SayPersonnel(kMessengerBushou, {kMessengerBushou, p->id, r}, -1, kMsgNewLeaderTold);
    }
    CloseCommandMessages();
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
    // The entry about the replaced leader names ruler, player and successor; the other two are
    // given the ruler alone.
    if (history == kMsgReplacedHistory) SetPersonnelArgs({r, p->id, l}, -1);
    else SetPersonnelArgs({r}, -1);
    // The member's entry is placed at the new leader's home; the entries about the player's own
    // gain or loss are placed at the player's.
    WritePersonnelHistoryAtCity(r, history, HomeOf(history == kMsgMemberHistory ? l : p->id));
}
