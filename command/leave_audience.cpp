/*
 * Runs two personal commands: an officer leaving his force, and an officer asking the ruler of the
 * city he is in for an audience. In both, asked tells whether the player's officer acts, which
 * decides between questions and spoken lines or a quiet result. Leaving is split into Confirm,
 * which changes nothing, and Run, which carries it out without asking again. For the audience,
 * Init must find the people first; Audience then sets accepted, which Answer and Apply read.
 * Officer names reach the texts through the shared message manager, so they are set before the
 * texts that use them.
 */
#include "command/leave_audience.h"

#include <algorithm>
#include <cstdlib>

#include "command/command_frame.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/officer_meetings.h"
#include "rules/address_forms.h"
#include "rules/record_ids.h"
#include "sound/bgm_manager.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "rules/seichou_scene.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kMsgLeaveAsk = 12353;
constexpr int kMsgLeft = 12354;
constexpr int kMsgLeaveSays = 12355;
constexpr int kMsgLeaveHistory = 12356;
constexpr int kMsgRulerAway = 12498;
constexpr int kMsgAudienceAsk = 12499;
constexpr int kMsgAudienceSays = 12500;
constexpr int kMsgEnvoyReceives = 12501;
constexpr int kMsgReceiveAsk = 12503;
constexpr int kMsgAccepted = 12506;
constexpr int kMsgRefused = 12507;
constexpr int kMsgRefusedAfter = 12508;

constexpr int kVoiceAudience = 127;
constexpr int kIntimacyLeaves = 8;
constexpr int kIntimacyRefused = 7;
constexpr int kIntimacyReceived = 3;
constexpr int kCloseRelation = 7;
constexpr int kAudienceServing = 3;
constexpr int kRenownLimit = 5000;
constexpr int kAudienceTracks = 200;

// Stands for no officer, and also for no force or no city where those ids are passed.
constexpr int kNoAudienceOfficer = -1;

// Officers whose sworn groups an accepted audience breaks up, by applicant: the five group
// officer slots of the first list emptied, the group byte of the second cleared.
struct SGroupReset {
    std::array<int, 5> applicants;
    std::array<int, 5> slotsCleared;
    std::array<int, 9> byteCleared;
};
// Short rows are filled up with -1. An applicant of -1 would match that filling, but Run turns him
// away before ResetGroups is reached.
constexpr std::array<SGroupReset, 2> kGroupResets = {{
    {{94, 418, 610, 653, 674}, {610, 94, 418, 653, 674}, {610, 94, 418, 653, 674, 354, 117, 514, 515}},
    {{283, kNoAudienceOfficer, kNoAudienceOfficer, kNoAudienceOfficer, kNoAudienceOfficer}, {283, 610, 94, 418, kNoAudienceOfficer}, {283, 277, 654, kNoAudienceOfficer, kNoAudienceOfficer, kNoAudienceOfficer, kNoAudienceOfficer, kNoAudienceOfficer, kNoAudienceOfficer}},
}};

bool InRange(int id, int count) { return id >= 0 && id < count; }

// Writes all five officer slots, so no name from an earlier message stays behind.
void SetOfficers(int a, int b, int c) {
    CMessageManager& m = GetMessageManager();
    m.SetBushouArg(a, 0);
    m.SetBushouArg(b, 1);
    m.SetBushouArg(c, 2);
    m.SetBushouArg(kNoAudienceOfficer, 3);
    m.SetBushouArg(kNoAudienceOfficer, 4);
}

bool InPlayersForce(int officerId) {
    const int player = GetPlayerBushouId();
    if (!InRange(player, CBushou::kCount)) return false;
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officerId));
    // The test for 0 or more keeps two officers without a force from counting as members of the
    // same one.
    return force >= 0 && force == GetBushouForceIdById(static_cast<std::uint32_t>(player));
}

int RulerOf(int forceId) {
    const CForce* force = FindForce(forceId);
    return force != nullptr ? force->GetRulerId() : kNoAudienceOfficer;
}

void ChangeIntimacy(int from, int toward, int kind) {
    ChangeBushouIntimacy(FindBushou(from), FindBushou(toward), kind, false, false, 0, 0, false);
}

void ResetGroups(int applicant) {
    for (const SGroupReset& reset : kGroupResets) {
        // Each row is tested on its own, so an applicant listed in several rows would trigger all
        // of them.
        if (std::find(reset.applicants.begin(), reset.applicants.end(), applicant) == reset.applicants.end()) continue;
        for (const int id : reset.slotsCleared)
            if (CBushou* o = FindBushou(id)) o->memberId.fill(-1);
        for (const int id : reset.byteCleared)
            if (CBushou* o = FindBushou(id)) o->scenarioFlag = 0;
    }
}

}  // namespace

// The loss takes renown down to -500 at the lowest: renown 0 or more loses 500, -200 loses 300,
// and -500 or less loses nothing. The inner clamp keeps the addition from overflowing.
int GetShupponRenownLoss(int renown) { return std::clamp(std::clamp(renown, -kRenownLimit, kRenownLimit) + 500, 0, 500); }

// ---------------------------------------------------------------------------------------------
// Leaving the force.

CCmdShupponExec::CCmdShupponExec(int officer) {
    // An id out of range falls back to the player's officer, and asked is worked out from the id
    // finally used.
    officerId = InRange(officer, CBushou::kCount) ? officer : GetPlayerBushouId();
    asked = IsCommandPlayer(officerId) ? 1 : 0;
}

bool CCmdShupponExec::CanExecute(char* reason) { return CheckCommandFrame(reason, command_lock::kLeaveForce, kNoAudienceOfficer, kTestNone); }

// An officer without a valid force cannot leave one, so this gives false before any question. A
// computer officer is confirmed without a box.
bool CCmdShupponExec::Confirm() const {
    const int force = InRange(officerId, CBushou::kCount) ? GetBushouForceIdById(static_cast<std::uint32_t>(officerId)) : kNoAudienceOfficer;
    if (!InRange(force, CForce::kCount)) return false;
    if (asked == 0) return true;
    SetOfficers(officerId, RulerOf(force), kNoAudienceOfficer);
    const bool yes = RunYesNoBox(GetMessage(kMsgLeaveAsk), true);
    CloseCommandMessages();
    return yes;
}

bool CCmdShupponExec::Run() {
    CBushou* o = FindBushou(officerId);
    if (o == nullptr) return true;
    // Force, ruler and membership of the player's force are read before ReleaseBushou, so the
    // texts, the history entry and the change of intimacy use the force he is leaving.
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officerId));
    const int ruler = RulerOf(force);
    const bool own = InPlayersForce(officerId);
    if (asked != 0) {
        SetOfficers(officerId, kNoAudienceOfficer, ruler);
        SayCommandMessage(officerId, kMsgLeaveSays);
        CloseCommandMessages();
    }
    // Closeness to the player counts only for a computer officer; it puts his leaving into the
    // history even if he is neither prominent nor of the player's force.
    const bool close = asked == 0 && GetBushouRelationLevel(o, FindBushou(GetPlayerBushouId())) >= kCloseRelation;
    if (own || IsBushouProminentById(static_cast<std::uint32_t>(officerId)) || close) {
        SetOfficers(officerId, kNoAudienceOfficer, kNoAudienceOfficer);
        int x = 0;
        int z = 0;
        GetBushouCityMapPosition(o, &x, &z);
        (void)AddForceJishouEntry(GetGameData().GetDayCount(), force, GetMessage(kMsgLeaveHistory), x, z);
    }
    // The sound and the notice are for leavings that concern the player: his own has the notice
    // alone, one from his force has both, and others pass without either.
    if (asked == 0 && own) PlayCommandSe(kSeRefusal);
    if (asked != 0 || own) {
        SetOfficers(officerId, kNoAudienceOfficer, ruler);
        GetMessageWin().ClearNamePlates();
        GetMessageWin().ShowMessage(GetMessage(kMsgLeft));
        CloseCommandMessages();
    }
    ReleaseBushou(o, ruler, false, false);
    const int loss = GetShupponRenownLoss(o->repute[0]);
    // Skipped at a loss of 0, which is the case for renown of -500 or less.
    if (loss > 0) ChangeBushouRenownEachById(static_cast<std::uint32_t>(officerId), -loss);
    ChangeIntimacy(ruler, officerId, kIntimacyLeaves);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The audience.

void CCmdEkkenExec::Init() {
    // Each early return leaves the remaining ids unset by this call; Run checks all four, so an
    // audience cannot start from a half-filled command.
    applicantId = GetPlayerBushouId();
    if (!InRange(applicantId, CBushou::kCount)) applicantId = kNoAudienceOfficer;
    const CBushou* applicant = FindBushou(applicantId);
    const int city = applicant != nullptr ? applicant->GetPresentCityId() : kNoAudienceOfficer;
    if (!InRange(city, CCity::kCount)) return;
    forceId = GetCityForceIdById(city);
    if (!InRange(forceId, CForce::kCount)) return;
    rulerId = RulerOf(forceId);
    envoyId = GetEnvoyBushouById(static_cast<std::uint32_t>(rulerId), city, kNoAudienceOfficer, kNoAudienceOfficer);
    asked = IsPlayerBushou(static_cast<std::uint32_t>(applicantId)) ? 1 : 0;
}

// Works from the player's officer and his present city and uses none of the stored ids, so it can
// be asked before Init.
bool CCmdEkkenExec::CanExecute(char* reason) const {
    if (!CheckCommandFrame(reason, command_lock::kAudience, kNoAudienceOfficer, kTestNone)) return false;
    const CBushou* applicant = FindBushou(GetPlayerBushouId());
    const int city = applicant != nullptr ? applicant->GetPresentCityId() : kNoAudienceOfficer;
    const int force = InRange(city, CCity::kCount) ? GetCityForceIdById(city) : kNoAudienceOfficer;
    const CBushou* ruler = FindBushou(InRange(force, CForce::kCount) ? RulerOf(force) : kNoAudienceOfficer);
    if (ruler == nullptr) return false;
    // The ruler's own city is compared with the city the player's officer is in; if they differ,
    // the refusal names the ruler and his city.
    if (ruler->GetCityId() == city) return true;
    CMessageManager& m = GetMessageManager();
    m.SetBushouArg(static_cast<int>(ruler->id), 0);
    m.SetCityArg(PersonnelCityOrNone(ruler->GetCityId()), 0);
    SetCommandReason(reason, kMsgRulerAway);
    return false;
}

bool CCmdEkkenExec::Run() {
    // False means that no audience took place, through a missing person or force or the player's
    // no. An audience that ends in a refusal still gives true.
    if (!InRange(applicantId, CBushou::kCount) || !InRange(rulerId, CBushou::kCount) ||
        !InRange(envoyId, CBushou::kCount) || !InRange(forceId, CForce::kCount))
        return false;
    if (asked == 0) {
        Audience();
        return true;
    }
    SetOfficers(applicantId, rulerId, kNoAudienceOfficer);
    if (!RunYesNoBox(GetMessage(kMsgAudienceAsk), true)) return false;
    Audience();
    return true;
}

// There are three courses: the player applies and Ruling decides, the player receives and decides
// himself, or two computer officers settle it through Ruling without a word. Each ends in Apply.
void CCmdEkkenExec::Audience() {
    const CBushou* applicant = FindBushou(applicantId);
    const int city = applicant != nullptr ? applicant->GetPresentCityId() : kNoAudienceOfficer;
    if (asked != 0) {
        // The track is noted before the background is shown and played again after Apply, if it
        // lies in 0-199 and music is active.
        const int track = GetBgmManager().Current().track;
        const bool office = ShowSeichouBackground(PersonnelCityOrNone(city));
        SetOfficers(applicantId, envoyId, rulerId);
        SayCommandMessage(applicantId, kMsgAudienceSays);
        // When the ruler receives the applicant himself, there is no go-between to speak this
        // line.
        if (envoyId != rulerId) {
            SetOfficers(envoyId, applicantId, rulerId);
            SayCommandMessage(envoyId, kMsgEnvoyReceives);
        }
        accepted = Ruling() ? 1 : 0;
        Answer();
        CloseCommandMessages();
        Apply();
        if (track >= 0 && track < kAudienceTracks && GetBgmManager().IsActive()) GetBgmManager().PlayTrack(track, 0.5f);
        // Only a background that was really shown is taken off again, so the stack of backgrounds
        // stays balanced.
        if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && office) (void)stills->PopBackground();
        return;
    }
    if (IsCommandPlayer(envoyId)) {
        SetOfficers(envoyId, applicantId, rulerId);
        GetMessageManager().SetCityArg(PersonnelCityOrNone(city), 0);
        SayCommandMessage(envoyId, kMsgEnvoyReceives);
        CloseCommandMessages();
        SetOfficers(applicantId, kNoAudienceOfficer, kNoAudienceOfficer);
        // The player's answer replaces Ruling entirely: none of its tests on ability,
        // compatibility or intimacy is made.
        accepted = RunYesNoBox(GetMessage(kMsgReceiveAsk), true) ? 1 : 0;
        Answer();
        Apply();
        return;
    }
    accepted = Ruling() ? 1 : 0;
    Apply();
}

bool CCmdEkkenExec::Ruling() const {
    const CBushou* o = FindBushou(applicantId);
    const CBushou* r = FindBushou(rulerId);
    if (o == nullptr || r == nullptr) return false;
    int best = 0;
    int sum = 0;
    for (int a = 0; a < 4; ++a) {
        const int v = GetBushouEffectiveAbility(o, a, false);
        best = std::max(best, v);
        sum += v;
    }
    // Whole-number division: abilities of 84, 70, 66 and 58 add up to 278 and give 69, which is
    // below the 70 asked for further down.
    const int mean = sum / 4;
    int officers = 0;
    for (int id = 0; id < CBushou::kCount; ++id)
        if (GetBushouForceIdById(static_cast<std::uint32_t>(id)) == forceId) ++officers;
    int cities = 0;
    for (int id = 0; id < CCity::kCount; ++id)
        if (GetCityForceIdById(id) == forceId) ++cities;
    // Also a whole-number average: 17 officers in 3 cities give 5 and count as short, 18 give 6
    // and do not. A force without cities is not short.
    const bool shortOfOfficers = cities != 0 && officers / cities < 6;
    // A kizuna id of 0 or more spares the applicant this test, but not the ones after it.
    if (GetBushouKizunaId(o, r) < 0) {
        int d = std::abs(std::clamp<int>(o->compatibility, 0, 149) - std::clamp<int>(r->compatibility, 0, 149));
        // Compatibility runs in a circle of 150, so the shorter way round counts: 5 and 140 are 15
        // apart, not 135. Beyond 20 he is refused only if the force has enough officers, his best
        // ability is below 85 and his mean below 70.
        d = std::min(d, 150 - d);
        if (d > 20 && !shortOfOfficers && best < 85 && mean < 70) return false;
    }
    if (r->linkedId4 == applicantId) return false;
    // The bound keeps the id inside the intimacy table; officers beyond it skip the test. An
    // intimacy of exactly -30 still passes.
    if (applicantId < CBushou::kRelationCount &&
        std::clamp<int>(r->intimacy[static_cast<std::size_t>(applicantId)], -100, 100) < -30)
        return false;
    // The state between the player and this force is considered only when the player applies; 2, 3
    // and 4 mean refusal.
    if (asked != 0) {
        const int state = GetPlayerForceState(forceId);
        if (state >= 2 && state <= 4) return false;
    }
    return true;
}

// Speaks the decision and changes no data, so accepted must be set before it is called.
void CCmdEkkenExec::Answer() const {
    if (accepted != 0) {
        PlayCommandSe(kSeApproval);
        SayCommandMessage(envoyId, kMsgAccepted);
        PlayPersonnelVoice(kVoiceAudience, applicantId, envoyId);
        return;
    }
    PlayCommandSe(kSeRefusal);
    SayCommandMessage(envoyId, kMsgRefused);
    SayCommandMessage(envoyId, kMsgRefusedAfter);
}

void CCmdEkkenExec::Apply() const {
    const CBushou* envoy = FindBushou(envoyId);
    // The two become acquainted whatever the answer was, provided the receiving officer's state is
    // 3.
    if (envoy != nullptr && envoy->GetState() == kAudienceServing) AcquaintPersonnel(applicantId, envoyId);
    if (accepted == 0) {
        ChangeIntimacy(applicantId, rulerId, kIntimacyRefused);
        return;
    }
    // Only an accepted applicant goes on to the meeting with the ruler and the group reset; a
    // refused one has had a different change of intimacy and is done.
    ChangeIntimacy(applicantId, rulerId, kIntimacyReceived);
    RunBushouMeeting(applicantId, rulerId, 0, 1);
    ResetGroups(applicantId);
}
