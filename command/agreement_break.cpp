/*
 * Ends the agreements between the acting officer's force and a target force. The candidate's mode
 * steers the flow: Run loops over the map choice and a yes/no question for modes 0 and 1, then
 * passes through SeekConsent to BreakAgreement, while any other mode starts at the consent step
 * with the target already set. Init fills the lists the choice works on, and Refresh derives the
 * mode again whenever the dialog has closed. Messages take their arguments from one shared message
 * manager, so each text has its arguments cleared and set just before it is fetched.
 */
#include "command/agreement_break.h"

#include <vector>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "dialogs/envoy_dlg.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/command_state.h"
#include "rules/diplomacy_agreements.h"
#include "rules/diplomacy_targets.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kLock = command_lock::kBreakAgreement;
constexpr int kMsgNoTarget = 11130;
constexpr int kMsgConfirmAsRetainer = 11132;
constexpr int kMsgConfirmAsRuler = 11133;
constexpr int kMsgPrivilege = 10650;
constexpr int kMsgAskRuler = 11135;
constexpr int kMsgConsentInPerson = 11136;
constexpr int kMsgConsentApart = 11137;
constexpr int kMsgRefusalInPerson = 11138;
constexpr int kMsgRefusalApart = 11139;
constexpr int kMsgBroken = 11140;
constexpr int kMsgBrokenHistory = 11141;
constexpr int kSeBroken = 131;

bool IsOfficerId(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsForceId(int id) { return id >= 0 && id < CForce::kCount; }
void BreakVoice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }

int ForceOf(int officerId) {
    return IsOfficerId(officerId) ? GetBushouForceIdById(static_cast<std::uint32_t>(officerId)) : -1;
}

}  // namespace

void CCmdHakiParam::Reset() {
    actorId = targetForceId = -1;
    forceList.clear();
    cityList.clear();
    superiorId = -1;
    missionCommand = 0;
    mode = -1;
}

// Mode follows from two tests. If the actor is not the player's officer it is 2; otherwise it is 0
// when the ruler's id is also the player's, which means he is his own superior, and 1 when someone
// else rules. The target and the lists are kept unless the actor id is out of range.
void CCmdHakiParam::Refresh() {
    if (!IsOfficerId(actorId)) {
        Reset();
        return;
    }
    superiorId = GetBushouRulerIdById(static_cast<std::uint32_t>(actorId));
    mode = 2;
    if (IsCommandPlayer(actorId)) mode = IsCommandPlayer(superiorId) ? 0 : 1;
}

void CCmdHakiParam::CopyFrom(const CCmdHakiParam& other) {
    // The assignment below overwrites the whole object, so this object's own result is saved first
    // and put back afterwards.
    const std::uint8_t result = dialogResult;
    *this = other;
    dialogResult = result;
}

// The answer is read from the target's record toward the acting force, not the other way round.
// With the first value 1 and the second 0 the result is 0; with both set it is 2; with only the
// second set it is 1.
int GetAgreementKind(int actingForce, int targetForce) {
    const CForce* target = IsForceId(targetForce) ? FindForce(targetForce) : nullptr;
    // Both ids must pass before the cast below, because a negative id made unsigned would become a
    // huge index.
    if (target == nullptr || !IsForceId(actingForce)) return 0;
    const unsigned toward = static_cast<unsigned>(actingForce);
    const bool alliance = target->GetDiploValue1(toward) != 0;
    const bool truce = target->GetDiploValue2(toward) != 0;
    return alliance && truce ? 2 : truce ? 1 : 0;
}

// The general frame check comes first, so the missing-target reason is set only when that check
// has passed. The target list is the one Init offers, which keeps this test and the later choice
// in step.
bool CCmdHakiExec::CanExecute(int officerId, char* reason) {
    if (!CheckCommandFrame(reason, kLock, officerId, kTestNone)) return false;
    std::vector<CForce*> targets;
    ListHakiTargetsOfBushou(targets, officerId);
    if (!targets.empty()) return true;
    SetCommandReason(reason, kMsgNoTarget);
    return false;
}

// The city list is built from the ids of the listed forces, so the forces must be gathered first.
// For an actor who is not the player's officer the lists are left alone and mode keeps the value
// it had.
void CCmdHakiExec::Init() {
    if (IsCommandPlayer(actorId)) {
        std::vector<CForce*> targets;
        ListHakiTargetsOfBushou(targets, actorId);
        forceList.AssignFrom(targets);
        std::vector<int> ids;
        for (const CForce* f : targets) ids.push_back(ReadForceId(f->id));
        std::vector<CCity*> cities;
        ListCitiesOfForces(cities, ids);
        cityList.AssignFrom(cities);
        Refresh();
    }
    // Reset leaves this field alone, so it is cleared here for every actor.
    dialogResult = 0;
}

int CCmdHakiExec::ActingForce() const { return ForceOf(actorId); }
int CCmdHakiExec::Kind() const { return GetAgreementKind(ActingForce(), targetForceId); }

// A choice counts only if the dialog reports one and the id is a valid force. Refresh runs on a
// cancelled dialog too, so mode and superior are current whichever way it ends.
bool CCmdHakiExec::RunDialog() {
    // The dialog is the map's city choice; it ends with whether a force was chosen.
    bool chosen = RunHakiDialog(*this);
    chosen = chosen && IsForceId(targetForceId);
    Refresh();
    dialogResult = chosen ? 1 : 0;
    return chosen;
}

bool CCmdHakiExec::Run() {
    CCommandRun run;
    if (mode == 0 || mode == 1) {
        run.HideLayers();
        for (;;) {
            if (!RunDialog()) {
                run.Finish();
                return false;
            }
            CMessageManager& args = GetMessageManager();
            args.ClearArgs();
            args.SetNumberArg(Kind(), 0);
            args.SetForceArg(targetForceId, 0);
            const int question = mode == 1 ? kMsgConfirmAsRetainer : kMsgConfirmAsRuler;
            if (RunYesNoBox(GetMessage(static_cast<std::uint32_t>(question)), true)) break;
            // After a "no" the target is dropped, so the next round starts without a choice. With
            // a single force in the list there is nothing else to pick and the command ends as
            // cancelled; with two or more the map choice opens again.
            targetForceId = -1;
            if (forceList.size() < 2) {
                run.Finish();
                return false;
            }
        }
    }
    // Past this point the command counts as carried out: a refusal skips the break but still
    // returns true.
    if (SeekConsent()) BreakAgreement();
    run.Finish();
    return true;
}

// The consent depends on the actor, ruler and target ids being valid. The distance between the two
// officers changes only the presentation: together they speak with voices, apart a go-between
// carries the answer. Either answer also moves the intimacy between the player's officer and the
// ruler, up for consent and down for refusal.
bool CCmdHakiExec::SeekConsent() {
    if (mode != 1) return true;
    const int p = GetPlayerBushouId();
    const int s = superiorId;
    const bool apart = AreBushouApart(p, s);
    const bool privilege = missionCommand != 0;
    if (privilege) ShowHakiMessage({actorId, s}, kMsgPrivilege, 0);
    if (!apart) {
        BreakVoice(command_voice::kInPerson, p, s);
        ShowHakiMessage({p, s}, kMsgAskRuler, 0);
    }
    // A go-between is picked only when the two are apart; -1 is not used as a speaker, since the
    // branches below test the same flag.
    const int goBetween = apart ? ChooseCommandEnvoy(s, -1, -1) : -1;
    const bool consent = IsOfficerId(actorId) && IsOfficerId(s) && IsForceId(targetForceId);
    if (consent) {
        PlayCommandSe(kSeApproval);
        const int value = privilege ? 1 : 0;
        if (apart) {
            ShowHakiMessage({goBetween, p, s}, kMsgConsentApart, value);
        } else {
            BreakVoice(command_voice::kApproves, s, p);
            ShowHakiMessage({s, p}, kMsgConsentInPerson, value);
        }
        ChangeBushouIntimacy(FindBushou(p), FindBushou(s), kIntimacyRise1, true, true, 0, 0, false);
    } else {
        PlayCommandSe(kSeRefusal);
        if (apart) {
            ShowHakiMessage({goBetween, p, s}, kMsgRefusalApart, -1);
        } else {
            BreakVoice(command_voice::kRefuses, s, p);
            ShowHakiMessage({s, p}, kMsgRefusalInPerson, 0);
        }
        ChangeBushouIntimacy(FindBushou(p), FindBushou(s), kIntimacyFall1, false, true, 0, 0, false);
    }
    CloseCommandMessages();
    return consent;
}

void CCmdHakiExec::BreakAgreement() {
    const int acting = ActingForce();
    // The kind is taken before the agreements end, because it is computed from the live diplomacy
    // values and the notice has to name what was broken.
    const int kind = Kind();
    // Another officer's break is announced only when it hits the player's force. The range check
    // on the target keeps two ids of -1 from counting as a match.
    const bool told = mode == 0 || mode == 1 || (IsForceId(targetForceId) && targetForceId == GetPlayerForceId());
    if (told) {
        PlayCommandSe(kSeBroken);
        const auto fillArgs = [&] {
            CMessageManager& args = GetMessageManager();
            args.ClearArgs();
            args.SetBushouArg(IsOfficerId(actorId) ? actorId : -1, 0);
            args.SetForceArgs(acting, targetForceId);
            args.SetNumberArg(kind, 0);
        };
        fillArgs();
        TraceMessageSlots(kMsgBroken);
        GetMessageWin().ShowMessage(GetMessage(kMsgBroken));
        CloseCommandMessages();
        const CBushou* actor = IsOfficerId(actorId) ? FindBushou(actorId) : nullptr;
        const int home = actor == nullptr ? -1 : ReadCityId(actor->cityId);
        // The history entry needs a place on the map, so it is skipped when the actor has no valid
        // home city; the notice above has been shown regardless.
        if (home >= 0 && home < CCity::kCount) {
            fillArgs();
            int x = 0;
            int z = 0;
            GetCityMapPosition(home, &x, &z);
            AddForceJishouEntry(GetGameData().state.dayCount, acting, GetMessage(kMsgBrokenHistory), x, z);
        }
    }
    if (IsForceId(acting) && IsForceId(targetForceId)) BreakGaikouAgreements(acting, targetForceId);
    // The privilege is used up here, on the path where the break goes through. A refused consent
    // never gets this far and leaves it in place.
    if (missionCommand != 0 && IsCommandPlayer(actorId)) ClearPlayerPrivilege();
}

// The order of the officers matters: the first one speaks, and each fills the argument slot of his
// position. {goBetween, p, s} makes the go-between the speaker in slot 0, with p in slot 1 and s
// in slot 2. An invalid id keeps its slot as -1, so the later ones do not shift.
void CCmdHakiExec::ShowHakiMessage(std::initializer_list<int> officers, int messageId, int value) {
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    int slot = 0;
    for (const int id : officers) args.SetBushouArg(IsOfficerId(id) ? id : -1, slot++);
    args.SetForceArgs(targetForceId, -1);
    args.SetNumberArgs(Kind(), value, 0, 0, 0);
    const int speaker = officers.size() > 0 ? *officers.begin() : -1;
    SayCommandMessage(speaker, messageId);
    CloseCommandMessages();
}
