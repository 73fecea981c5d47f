/*
 * Judges whether an officer can order a sortie and leads the order from the decision to its
 * execution, with the spoken scenes in between. Run chooses the path by the player's part in it:
 * he acts himself, receives the proposal as superior, is invited, is ordered along, or has no part
 * and the plan is made without a dialog. Apply is reached only through an accepted dialog or a
 * plan in which all armies can leave. The scenes share the message manager's argument slots, so
 * these are cleared and filled anew before a line is spoken. Some scenes also change intimacy or
 * the player's waiting days.
 */
#include "command/sortie_exec.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "command/command_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/sortie_dlg.h"
#include "data/gunzei.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_values.h"
#include "rules/city_front.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"

namespace {

constexpr int kOfficers = 1300;
constexpr int kMinSoldiers = 1000;
constexpr int kFacilityStores = 8;
constexpr int kMsgNoBaseCity = 10623;
constexpr int kMsgFewSoldiers = 10621;
constexpr int kMsgLittleFood = 10622;
constexpr int kHomeMessenger = 970;
constexpr int kLocationInCity = 1;
constexpr int kDayMax = 65535;
constexpr int kRefusalPause = 180;
constexpr int kDeclinePause = 90;
constexpr int kLettersEnd = 3160;

bool IsExecOfficer(int id) { return id >= 0 && id < kOfficers; }
// Kept within 0 to 65535, so the waiting days below can be added without overflow.
int Today() { return std::clamp(static_cast<int>(GetGameData().state.dayCount), 0, kDayMax); }
void Voice(int kind, int speaker, int second) { PlayOfficerVoice(kind, speaker, second, nullptr); }
bool Apart(int a, int b) { return AreBushouApart(a, b); }
void Intimacy(int a, int b, int kind, bool both) {
    ChangeBushouIntimacy(FindBushou(a), FindBushou(b), kind, both, true, 0, 0, false);
}

}  // namespace

// Creating this object makes it the current sortie, so it is not suited to a mere test of
// availability.
CCmdShutsujinExec::CCmdShutsujinExec() {
    MakeCurrent();
    Reset();
}

// Asks three things in turn: a city to start from, a city with 1000 soldiers, a city with enough
// food. The last two are asked of the whole list, so different cities may satisfy them. Each
// failure leaves its own reason. An officer number of 1300 or more stands for the player's
// officer.
bool CCmdShutsujinExec::CanExecute(int officer, char* reason, bool privilege) {
    if (!CheckCommandFrame(reason, command_lock::kSortie, -1, kTestNone)) return false;
    if (officer >= kOfficers) officer = GetPlayerBushouId();
    // The availability is judged on a candidate of its own, which leaves the current sortie alone.
    CCmdShutsujinParam scratch;
    scratch.privilege = privilege;
    scratch.actingOfficer = officer;
    scratch.superior = GetBushouSuperiorId(officer, privilege);
    scratch.Refresh();

    std::vector<CCity*> cities;
    ListSortieCities(officer, &cities, privilege);
    CMessageManager& messages = GetMessageManager();
    if (cities.empty()) {
        SetCommandReason(reason, kMsgNoBaseCity);
        return false;
    }
    const bool soldiers = std::any_of(cities.begin(), cities.end(),
                                      [](const CCity* c) { return std::clamp(c->heiJinkou, 0, 100000) >= kMinSoldiers; });
    if (!soldiers) {
        messages.ClearArgs();
        messages.SetNumberArgs(kMinSoldiers, 0, 0, 0, 0);
        SetCommandReason(reason, kMsgFewSoldiers);
        return false;
    }
    int largest = -1;
    for (const CCity* city : cities) {
        const int f = HasCityFacility(city, kFacilityStores) ? 80 : 100;
        // The division comes before the multiplication by 30 and drops the fraction. Without the
        // facility the need is 12 * 30 = 360; with it 12 * 80 / 100 gives 9, so the need is 270
        // and a stock of 271 is enough.
        const int need = 12 * f / 100 * 30;
        // The food must be above the need, not merely equal to it.
        if (std::clamp(city->hyourou, 0, CCity::kStockMax) > need) return true;
        // If every city falls short, the message names the highest need: 360 for one city at 270
        // and one at 360.
        largest = std::max(largest, need);
    }
    messages.ClearArgs();
    messages.SetNumberArgs(largest < 0 ? 360 : largest, 0, 0, 0, 0);
    SetCommandReason(reason, kMsgLittleFood);
    return false;
}

namespace {

// The officer slots in order (the rest none), then the words of the speaker. The arguments that
// the message needs beyond the officers are set by the caller after ClearArgs.
void Say(int speaker, std::initializer_list<int> officers, int messageId) {
    CMessageManager& m = GetMessageManager();
    int slot = 0;
    for (const int id : officers) m.SetBushouArg(IsExecOfficer(id) ? id : -1, slot++);
    // Officer slots that this line does not use are set to none, so no officer of an earlier
    // message remains in them.
    for (; slot < 5; ++slot) m.SetBushouArg(-1, slot);
    SayCommandMessage(speaker, messageId);
    CloseCommandMessages();
}

// The messenger who brings the answer to the player's officer: 970 while he is at home.
int AnswerMessenger() {
    const CBushou* p = GetPlayerBushou();
    return p != nullptr && p->GetLocationKind() == kLocationInCity && p->GetPresentCityId() == p->GetCityId()
               ? kHomeMessenger
               : kMessengerBushou;
}

}  // namespace

// The result is added to the first number of a block of seven messages, one for each sortie kind
// and a last one for the rest. Kind 50 gives 3, so the proposal made in person is 10633 + 3 =
// 10636. The order here must match the order of the messages.
int CCmdShutsujinExec::KindPosition() const {
    switch (sortieKind) {
        case 52: return 0;
        case 53: return 1;
        case 54: return 2;
        case 50: return 3;
        case 56: return 4;
        case 55: return 5;
        default: return 6;
    }
}

namespace {

// Clears all the arguments before setting its own, so anything else a message needs has to be set
// after this call. Kinds 53, 54 and 56 name an army, or none if the target is not one; the other
// kinds give the target's name as text.
void SetTargetArgs(const CCmdShutsujinExec& exec) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    if (exec.sortieKind == 53 || exec.sortieKind == 54 || exec.sortieKind == 56)
        m.SetGunzeiArg(exec.target.Kind() == TargetKind::Army ? exec.target.Index() : -1, 0);
    else
        m.SetStringArg(exec.GetTargetMessageName(), 0);
}

}  // namespace

bool CCmdShutsujinExec::Run() {
    const int player = GetPlayerBushouId();
    const bool playerActs = IsExecOfficer(player) && actingOfficer == player;
    CCommandRun run;
    if ((IsExecOfficer(player) && (playerActs || superior == player)) || ShouldInvitePlayer() || HasPlayerBushou())
        run.HideLayers();
    bool applied = false;
    if (playerActs) {
        Refresh();
        if (RunShutsujinDialog(*this)) applied = Apply();
        run.Finish();
        return applied;
    }
    // When someone else acts, each chosen base city must still have an officer to send; one city
    // without any ends the run before a word is spoken. This has to come before the next branch,
    // which wipes the base cities.
    for (const CCmdShutsujinArmy& army : armies) {
        const CCity* city = FindCity(army.baseCity);
        if (city == nullptr) continue;
        std::vector<CBushou*> officers;
        if (ListCitySortieBushou(city, &officers, actingOfficer, -1) == 0) {
            run.Finish();
            return false;
        }
    }
    if (IsExecOfficer(player) && superior == player) {
        // The player as superior makes the plan himself: the proposed base cities are dropped, and
        // Refresh then works on empty armies before the dialog opens.
        for (CCmdShutsujinArmy& army : armies) {
            army.baseCity = -1;
            army.Recalc();
        }
        Refresh();
        ShowProposal();
        if (RunShutsujinDialog(*this)) applied = Apply();
    } else if (ShouldInvitePlayer()) {
        ShowInvitation();
        if (RunShutsujinDialog(*this)) applied = Apply();
    } else {
        PlanSortie(false);
        // One army that cannot leave stops the whole sortie here, before the player's officer
        // hears of any order.
        if (!CanAllArmiesSortie()) {
            run.Finish();
            return false;
        }
        if (HasPlayerBushou()) {
            ShowOrderToPlayer();
            // Set before Refresh and the dialog, so that both already work with a fixed plan.
            fixedPlan = true;
            Refresh();
            if (RunShutsujinDialog(*this)) {
                ShowPlayerJoins();
                applied = Apply();
            }
        } else {
            applied = Apply();
        }
    }
    run.Finish();
    return applied;
}

// A result of 1 from the post check needs only two valid officers, and anything other than 0 or 1
// is refused. With 0 the order is a proposal, and only the player's officer can be made to wait.
bool CCmdShutsujinExec::CanOrderDirectly() {
    const int head = IsBushouHeadPost(actingOfficer, privilege);
    if (head == 1) return IsExecOfficer(actingOfficer) && IsExecOfficer(superior);
    if (head != 0) return false;
    // A sortie proposal: the player's officer waits out his pause unless the story approves it.
    proposalResult = -1;
    if (!IsExecOfficer(actingOfficer)) return false;
    if (!IsCommandPlayer(actingOfficer) || IsPlayerProposalApprovalOn()) return true;
    // The day itself is free again: with day 500 stored, day 499 is refused and day 500 passes.
    // The 1 kept in proposalResult becomes the number in ShowRefusal's message.
    if (Today() < GetPlayerNextMissionDay()) {
        proposalResult = 1;
        return false;
    }
    return true;
}

// Officers who are together speak face to face; otherwise a messenger reports to the superior. If
// the player's officer is the one proposing from afar, nothing is shown.
void CCmdShutsujinExec::ShowProposal() {
    const int a = actingOfficer;
    const int s = superior;
    const int k = KindPosition();
    if (!Apart(a, s)) {
        Voice(command_voice::kInPerson, a, s);
        if (privilege) {
            GetMessageManager().ClearArgs();
            Say(a, {a, s}, 10650);
        }
        SetTargetArgs(*this);
        Say(a, {a, s}, 10633 + k);
        return;
    }
    if (IsCommandPlayer(a)) return;
    Voice(command_voice::kEnvoy971, kMessengerBushou, s);
    SetTargetArgs(*this);
    Say(kMessengerBushou, {kMessengerBushou, s}, 10640 + k);
}

void CCmdShutsujinExec::ShowOrderToPlayer() {
    const int p = GetPlayerBushouId();
    if (!IsExecOfficer(p)) return;
    const int s = superior;
    const int k = KindPosition();
    // The supreme commander and a mere participant have separate blocks of messages, seven numbers
    // apart, both in person and through the messenger.
    const bool chief = supremeCommander == p;
    SetTargetArgs(*this);
    if (!Apart(s, p)) {
        Say(s, {s, p}, (chief ? 10669 : 10676) + k);
    } else {
        Voice(command_voice::kOrderBrought, kMessengerBushou, -1);
        SetTargetArgs(*this);
        Say(kMessengerBushou, {kMessengerBushou, p, s}, (chief ? 10683 : 10690) + k);
    }
}

void CCmdShutsujinExec::ShowPlayerJoins() {
    const int p = GetPlayerBushouId();
    if (!IsExecOfficer(p)) return;
    const int s = superior;
    CMessageManager& m = GetMessageManager();
    // The player's officer voices his acceptance only as a participant; as supreme commander he
    // goes straight to the check of his letter.
    if (supremeCommander != p) {
        const bool together = !Apart(p, s);
        Voice(together ? command_voice::kAccepts : 36, p, together ? s : kMessengerBushou);
        m.ClearArgs();
        m.SetStringArg(GetTargetMessageName(), 0);
        if (together) Say(p, {p, s}, 10697);
        else Say(p, {p, kMessengerBushou}, 10698);
    }
    const CBushou* player = FindBushou(p);
    // Run calls this before Apply, so ninmujouId still shows the assignment he held before the
    // sortie. ApplyPlan ends that one and enters the new letter.
    if (player != nullptr && player->ninmujouId >= 0 && player->ninmujouId < kLettersEnd) {
        m.ClearArgs();
        Say(-1, {p}, 10699);
    }
}

void CCmdShutsujinExec::ShowInvitation() {
    GetMessageManager().ClearArgs();
    SetTargetArgs(*this);
    Say(actingOfficer, {actingOfficer, GetPlayerBushouId()}, 10654);
}

void CCmdShutsujinExec::ShowDeparture() {
    if (quiet) return;
    int line = -1;
    PlayOfficerVoice(118, supremeCommander, superior, &line);
    // Without a line from the voice call the supreme commander leaves in silence.
    if (line < 0) return;
    GetMessageManager().ClearArgs();
    Say(supremeCommander, {supremeCommander, superior}, line);
}

void CCmdShutsujinExec::ShowApproval() {
    const int a = actingOfficer;
    const int s = superior;
    CMessageManager& m = GetMessageManager();
    if (!Apart(a, s)) {
        if (IsCommandPlayer(a)) PlayCommandSe(kSeApproval);
        Voice(command_voice::kApproves, s, a);
        m.ClearArgs();
        m.SetNumberArg(privilege ? 1 : 0, 0);
        Say(s, {s, a}, 10647);
    } else if (IsCommandPlayer(s)) {
        Voice(command_voice::kApproves, s, kMessengerBushou);
        m.ClearArgs();
        Say(s, {s, kMessengerBushou}, 10648);
    } else if (IsCommandPlayer(a)) {
        PlayCommandSe(kSeApproval);
        const int e = AnswerMessenger();
        m.ClearArgs();
        m.SetNumberArg(privilege ? 1 : 0, 0);
        Say(e, {e, a}, 10649);
    }
    // Outside the branches on purpose of effect: the rise in intimacy and followUp also apply when
    // two other officers are apart and no words were shown.
    Intimacy(a, s, kIntimacyRise1, true);
    followUp = true;
}

void CCmdShutsujinExec::ShowRefusal() {
    const int a = actingOfficer;
    const int s = superior;
    CMessageManager& m = GetMessageManager();
    if (!Apart(a, s)) {
        Voice(command_voice::kRefuses, s, a);
        m.ClearArgs();
        m.SetNumberArg(proposalResult, 0);
        Say(s, {s, a, GetPlayerBushouId()}, 10651);
    } else if (IsCommandPlayer(s)) {
        Voice(command_voice::kRefuses, s, kMessengerBushou);
        m.ClearArgs();
        Say(s, {s, kMessengerBushou}, 10652);
    } else if (IsCommandPlayer(a)) {
        PlayCommandSe(kSeRefusal);
        const int e = AnswerMessenger();
        m.ClearArgs();
        m.SetNumberArg(proposalResult, 0);
        Say(e, {e, a}, 10653);
    }
    Intimacy(a, s, kIntimacyFall1, false);
    // Only a refusal by the player starts the pause: on day 1000 it is set to day 1180. After day
    // 65355 the sum would pass 65535, so the stored day is left as it is.
    if (IsCommandPlayer(s) && Today() <= kDayMax - kRefusalPause) SetPlayerSortiePauseDay(Today() + kRefusalPause);
}

// The request and the answer are two messages with the officers' slots exchanged, so the arguments
// are cleared between them. Nothing is said or changed unless both officers exist.
void CCmdShutsujinExec::ShowJoinRequest() {
    const int p = GetPlayerBushouId();
    const int a = actingOfficer;
    if (!IsExecOfficer(p) || !IsExecOfficer(a)) return;
    GetMessageManager().ClearArgs();
    Say(p, {p, a}, 10655);
    GetMessageManager().ClearArgs();
    Say(a, {a, p}, 10656);
    Intimacy(a, p, kIntimacyRise1, true);
}

void CCmdShutsujinExec::ShowJoinDeclined() {
    const int p = GetPlayerBushouId();
    const int a = actingOfficer;
    GetMessageManager().ClearArgs();
    Say(p, {p, a}, 10657);
    GetMessageManager().ClearArgs();
    Say(a, {a, p}, 10658);
    // Declining costs no intimacy but sets a wait of 90 days. Day 65445 is the last on which it is
    // stored, as 65535.
    if (Today() <= kDayMax - kDeclinePause) SetPlayerConsultationWaitDay(Today() + kDeclinePause);
}
