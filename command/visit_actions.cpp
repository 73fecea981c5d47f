/*
 * Runs the buttons of a visit, and the visits that a computer-run officer pays. BeginHoumonVisit
 * resets the static visit state and the record's flags, so it has to come before buttons are
 * queried or run. RunHoumonButton then tests that the button is shown and enabled, runs its action
 * and returns true when the visit is over. The record's flags close the one-time actions, while
 * the static state holds the argument blocks, whether anything was done and whether gifts are
 * over. RunHoumonVisitType works on a local argument block instead of the shared ones.
 */
#include "command/visit_actions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "command/lesson_command.h"
#include "command/visit_command.h"
#include "command/visit_missions.h"
#include "command/visit_personal.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/city_arrival.h"
#include "rules/command_state.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

using namespace houmon_button;

constexpr int kMsgLeaveEarly = 12561;
constexpr int kPostSecluded = 13;
constexpr int kLetterGaikouFirst = 31;
constexpr int kLetterGaikouLast = 34;
constexpr int kLetterTouyou = 21;
constexpr int kLetterChousa = 22;
constexpr int kAcquaintanceLimit = 1000;
constexpr int kSlots = 8;  // the action kinds with an argument block (all but the leave-taking)

bool IsVisitingPlayer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }
bool IsMission(int button) { return button == kGaikou || button == kTouyou || button == kChousa || button == kKanyuu; }

// The argument blocks of one visit, and what the window keeps of it.
struct SVisitState {
    std::array<SHoumonActionArgs, kSlots> args{};
    bool somethingDone = false;
    bool giftEnded = false;
};

// One state for the whole program, so only one visit can be in progress; a second BeginHoumonVisit
// discards the first.
SVisitState& State() {
    static SVisitState state;
    return state;
}

// The block index is the button's distance from kGaikou, so kGaikou uses block 0. The index is not
// checked: only the kSlots buttons from kGaikou on may be passed, never kLeave.
SHoumonActionArgs& Args(int button) { return State().args[static_cast<std::size_t>(button - kGaikou)]; }

// The officer's current mission record, or null when he is not found, has no mission or the
// record's kind is 60 or higher. Callers need only the null test before reading the kind.
const CNinmujou* LetterOf(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    const int id = officer != nullptr ? officer->GetNinmujouId() : -1;
    if (id < 0) return nullptr;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(id)];
    return letter.letterKind < 60 ? &letter : nullptr;
}

// Gives -1 when the officer belongs to no force that can be found.
int RulerOf(int officerId) {
    const CForce* force = FindForce(GetBushouForceIdById(static_cast<std::uint32_t>(officerId)));
    return force != nullptr ? force->GetRulerId() : -1;
}

bool LetterTargets(int officerId, int kind, int target) {
    const CNinmujou* letter = LetterOf(officerId);
    return letter != nullptr && letter->letterKind == kind && letter->GetTargetWord(0) == target;
}

// Builds the whole reach list of the officer's force on every call and searches it for the
// target's id.
bool InReach(int officerId, int target) {
    std::vector<CBushou*> reach;
    ListBushouInReachOfForce(reach, officerId, false);
    return std::any_of(reach.begin(), reach.end(), [target](const CBushou* o) { return o != nullptr && o->id == target; });
}

// The mission actions; true when the run reached its outcome (the visit then ends).
bool RunMissionAction(int button, SHoumonActionArgs& args) {
    switch (button) {
    case kGaikou: return HoumonGaikouAction{}.Run(args);
    case kTouyou: return HoumonTouyouAction{}.Run(args);
    case kChousa: return HoumonChousaAction{}.Run(args);
    case kKanyuu: return HoumonKanyuuAction{}.Run(args);
    default: return false;
    }
}

bool CanRunMissionAction(int button, const SHoumonActionArgs& args, int* reason) {
    switch (button) {
    case kGaikou: return HoumonGaikouAction::CanExecute(args, reason);
    case kTouyou: return HoumonTouyouAction::CanExecute(args, reason);
    case kChousa: return HoumonChousaAction::CanExecute(args, reason);
    case kKanyuu: return HoumonKanyuuAction::CanExecute(args, reason);
    default: return false;
    }
}

// The action of button 291 belongs to the turn processing; until it exists a run is recorded
// and counts as carried out.
bool RunTurnAction(const SHoumonActionArgs& args) {
    RecordCall("HoumonTurnAction " + std::to_string(args.target));
    return true;
}

// The lesson request for the visit, the ability not chosen yet.
void FillLessonRequest(const SHoumonTarget& record) {
    // This overwrites the one shared lesson request, which is why it is filled again right before
    // each CCmdShijiExec is initialised.
    GetShijiRequest() = SShijiRequest{record.visitor, record.target, 4};
}

// True when the lesson was recorded (the visit then ends).
bool RunLesson(const SHoumonTarget& record) {
    FillLessonRequest(record);
    CCmdShijiExec lesson;
    lesson.Init();
    return lesson.Run();
}

}  // namespace

// Only the target's range is tested. A bad target sets all four ids to -1, whereas the visitor's
// id is stored as given.
void SHoumonActionArgs::Fill(int visitorId, int targetId) {
    if (targetId < 0 || targetId >= CBushou::kCount) {
        visitor = target = visitorRuler = targetRuler = -1;
        done = 0;
        return;
    }
    visitor = visitorId;
    target = targetId;
    done = 0;
    visitorRuler = RulerOf(visitorId);
    targetRuler = RulerOf(targetId);
}

bool IsHoumonButtonShown(int button, const SHoumonTarget& record, bool refresh) {
    const CBushou* target = FindBushou(record.target);
    const CBushou* visitor = FindBushou(record.visitor);
    // If either officer cannot be found, leaving is the one button that remains, so the visit can
    // still be ended.
    if (target == nullptr || visitor == nullptr) return button == kLeave;
    const bool open = target->GetPost() != kPostSecluded;
    switch (button) {
    case kGaikou: {
        const CNinmujou* letter = LetterOf(record.visitor);
        // The letter's target is not compared here, unlike for kTouyou and kChousa: a kind from 31
        // to 34 and mission stage 0 are enough.
        return letter != nullptr && letter->letterKind >= kLetterGaikouFirst && letter->letterKind <= kLetterGaikouLast &&
               GetBushouMissionStage(*visitor) == 0;
    }
    // The turn's action and the introduction are gone for the rest of the visit once given.
    case kTurnAction: return open && record.action291Open != 0;
    case kIntroduction: return open && record.introductionOpen != 0;
    case kGift:
    case kLesson: return open;
    case kTouyou: return LetterTargets(record.visitor, kLetterTouyou, record.target) && InReach(record.visitor, record.target);
    case kChousa:
        // With refresh set, the button is also hidden when the target belongs to the player's
        // force. RunHoumonButton passes false, so this extra condition does not stop a run.
        return LetterTargets(record.visitor, kLetterChousa, record.target) &&
               (!refresh || GetBushouForceId(target) != GetPlayerForceId());
    case kKanyuu: return GetBushouForceId(target) >= 0;
    default: return button == kLeave;
    }
}

bool IsHoumonButtonEnabled(int button, const SHoumonTarget& record, int* reason) {
    // Reset first, because several branches return without writing a reason; the caller then reads
    // -1 and not an old value.
    if (reason != nullptr) *reason = -1;
    switch (button) {
    case kTurnAction: return record.action291Open != 0;
    case kGift: return CanExecuteHoumonGift(record.visitor, State().giftEnded, reason);
    case kIntroduction: return record.introductionOpen != 0 && HoumonShoukaiCanExecute(Args(button), reason, nullptr);
    case kLesson: {
        // Asking whether the lesson is enabled also replaces the shared request, with the ability
        // back to not chosen.
        FillLessonRequest(record);
        CCmdShijiExec lesson;
        lesson.Init();
        return lesson.CanExecute(reason);
    }
    case kLeave: return true;
    default: return IsMission(button) && CanRunMissionAction(button, Args(button), reason);
    }
}

void BeginHoumonVisit(SHoumonTarget* record) {
    if (record == nullptr) return;
    SVisitState& state = State();
    state = SVisitState{};
    // Every block gets the same visitor and target, and the rulers are looked up once here, so a
    // change of force during the visit does not reach them.
    for (std::size_t n = 0; n < state.args.size(); ++n) state.args[n].Fill(record->visitor, record->target);
    record->action291Open = 1;
    const CBushou* target = FindBushou(record->target);
    // A target with the secluded post starts with the introduction closed. The turn action's flag
    // is set regardless, since IsHoumonButtonShown tests the post itself.
    record->introductionOpen = target != nullptr && target->GetPost() != kPostSecluded ? 1 : 0;
}

bool IsHoumonGiftEnded() { return State().giftEnded; }

bool RunHoumonButton(int button, SHoumonTarget* record) {
    // True means the visit is over, so a missing record ends it.
    if (record == nullptr) return true;
    // Both tests are repeated at the moment of the run, as an earlier action may have closed this
    // one. A refused button returns false and the visit goes on.
    if (!IsHoumonButtonShown(button, *record, false) || !IsHoumonButtonEnabled(button, *record, nullptr)) return false;
    SVisitState& state = State();
    // Missions return directly and do not set somethingDone; when one gives false, leaving can
    // still ask for confirmation.
    if (IsMission(button)) return RunMissionAction(button, Args(button));
    switch (button) {
    case kTurnAction:
        if (!RunTurnAction(Args(button))) return false;
        state.somethingDone = true;
        record->action291Open = 0;
        // The action ends the visit only when the player is the one visited; a visiting player
        // stays and can choose another button.
        return IsVisitingPlayer(record->target);
    case kGift: {
        HoumonGiftAction gift;
        // The item is passed as -1 here, while RunHoumonVisitType passes a definite one. A run
        // that returns false leaves both state flags as they were.
        if (gift.Run({record->visitor, record->target, -1, 0})) {
            state.somethingDone = true;
            state.giftEnded = gift.outcome == gift_outcome::kAccepted || gift.outcome == gift_outcome::kEventTookOver;
        }
        // A gift never ends the visit by itself, whatever its outcome; giftEnded only feeds the
        // later enabled test.
        return false;
    }
    case kIntroduction:
        if (!RunHoumonShoukai(Args(button))) return false;
        state.somethingDone = true;
        record->introductionOpen = 0;
        return IsVisitingPlayer(record->target);
    case kLesson: return RunLesson(*record);
    case kLeave: {
        HoumonLeaveAction leave;
        leave.Init(record->target);
        // This has to follow Init, which clears the flag; otherwise the player would be asked for
        // confirmation even after doing something.
        leave.somethingDone = state.somethingDone;
        // Declining returns before the greeting is released or anything is recorded, so the visit
        // continues unchanged.
        if (!leave.Confirm()) return false;
        leave.Farewell();
        leave.Apply();
        return true;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Leave-taking

void HoumonLeaveAction::Init(int visitedId) {
    // The leaving officer is always the player's, whoever the record names as visitor. Without a
    // player officer leavingIsPlayer is false, and Confirm then passes without asking.
    leaving = GetPlayerBushouId();
    visited = visitedId;
    leavingIsPlayer = IsVisitingPlayer(leaving);
    visitedIsPlayer = IsVisitingPlayer(visited);
    somethingDone = false;
}

bool HoumonLeaveAction::Confirm() const {
    // The question appears only when the player leaves with nothing done.
    if (!leavingIsPlayer || somethingDone) return true;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(visited, 0);
    m.SetBushouArg(visited, 1);
    return GetMessageWin().AskYesNo(GetMessage(kMsgLeaveEarly));
}

void HoumonLeaveAction::Farewell() const {
    ReleaseVisitGreeting();
    GetMessageWin().CloseMessage(true);
}

void HoumonLeaveAction::Apply() const {
    CBushou* a = FindBushou(leaving);
    CBushou* b = FindBushou(visited);
    // Each direction is recorded separately, so one missing officer does not block the other's
    // entry. The bound applies to the id being stored: 999 is recorded, 1000 is skipped, and the
    // wait below starts either way.
    if (a != nullptr && visited >= 0 && visited < kAcquaintanceLimit) a->SetKnowsBushou(visited, true);
    if (b != nullptr && leaving >= 0 && leaving < kAcquaintanceLimit) b->SetKnowsBushou(leaving, true);
    StartBushouWait(leaving, visited, true);
    if (leavingIsPlayer) GetStrategyWinMgr().m_LastVisitedBushou = visited;
}

// ---------------------------------------------------------------------------------------------
// A computer-run visitor

void RunHoumonVisitType(int visitType, int visitorId, int playerId, int item) {
    SHoumonActionArgs args;
    args.Fill(visitorId, playerId);
    switch (visitType) {
    case 2: {
        HoumonIntroduceAction introduce;
        // The argument order is reversed here: the visited officer comes first, the visitor
        // second.
        introduce.Init(playerId, visitorId);
        introduce.Run();
        break;
    }
    case 3: {
        HoumonGiftAction gift;
        (void)gift.Run({visitorId, playerId, item, 0});
        break;
    }
    case 1: (void)RunTurnAction(args); break;
    default: {
        // Indexed by visit type: 0 gives kTouyou, 4 kChousa, 5 kKanyuu and 6 kGaikou. Types 1 to 3
        // are handled by the cases above, so their entries only keep the later ones in position.
        static constexpr int kButtonOfType[] = {kTouyou, kTurnAction, 0, 0, kChousa, kKanyuu, kGaikou};
        // Must precede the table access; types outside 0 to 6 do nothing.
        if (visitType < 0 || visitType > 6) return;
        (void)RunMissionAction(kButtonOfType[visitType], args);
        break;
    }
    }
}
