// What each advice kind of the guided battles says and does: its lines in order with their
// speakers and faces, the missions some advice starts and the delayed advice.
#include <array>
#include <cstddef>
#include <initializer_list>

#include "battle/ai/war_missions.h"
#include "battle/tactic_use.h"
#include "battle/war_advice.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// The officers of the scripts.
constexpr int kLinesAdvisor = 432;
// AdvisorLine makes this officer message argument 1 in each of its lines, although he speaks
// himself only in kind 14.
constexpr int kLinesListener = 333;
constexpr int kLinesEnemyA = 57;
constexpr int kLinesEnemyB = 153;
constexpr int kLinesGuideA = 983;
constexpr int kLinesGuideB = 355;
constexpr int kLinesThird = 453;
// Ids from 1300 up count as no officer, just like negative ones.
constexpr int kLinesOfficerLimit = 1300;
// Face slots of the message window.
constexpr int kLinesLeft = 0;
constexpr int kLinesCentre = 1;
constexpr int kLinesRight = 2;
// Kind 0 stores this in pendingSteps as the delay before kind 1.
constexpr int kLinesDelaySteps = 30;
// Tactic ids the advice looks at.
constexpr int kLinesTacticLimit = 300;

// Null means nobody listens, so both show functions test it before calling.
AdviceLineObserver g_linesObserver = nullptr;

// Turns an id outside 0-1299 into -1, so the callers have a single value for "no officer": 1299
// stays 1299, 1300 becomes -1.
int LinesOfficer(int id) { return id >= 0 && id < kLinesOfficerLimit ? id : -1; }

// Scenario 51's advisor speaks (argument 2 the given officer, -1 none).
void AdvisorLine(int id, int third = -1) {
    // The message manager is shared by all lines, so the arguments are cleared first; otherwise a
    // line without a third officer could still carry argument 2 of an earlier one.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(kLinesAdvisor, 0);
    m.SetBushouArg(kLinesListener, 1);
    if (third >= 0) m.SetBushouArg(third, 2);
    ShowAdviceSpeech(kLinesAdvisor, kLinesCentre, id);
}

// A single speaker in the centre. The speaker is passed apart from the arguments a, b and c, so
// the officers named in the text need not include him.
void ShowAdviceLine(int a, int b, int c, int speaker, int id) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    // Argument 1 depends on argument 0: without a valid a, b is not set either. Argument 2 below
    // is decided on its own.
    if (LinesOfficer(a) >= 0) {
        m.SetBushouArg(a, 0);
        m.SetBushouArg(LinesOfficer(b), 1);
    }
    if (LinesOfficer(c) >= 0) m.SetBushouArg(c, 2);
    ShowAdviceSpeech(speaker, kLinesCentre, id);
}

// Here the caller fixes the arguments a and b independently of who speaks, while TwoOfficerLine
// always makes the speaker argument 0. The flag rightSpeaks chooses which of the two faces talks.
void ShowAdviceDialogueLine(int a, int b, int left, int right, bool rightSpeaks, int id) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(LinesOfficer(a), 0);
    m.SetBushouArg(LinesOfficer(b), 1);
    CMessageWin& win = GetMessageWin();
    // The silent officer's face goes in before the speech, because ShowAdviceSpeech shows the line
    // and closes the message before it returns.
    if (rightSpeaks) {
        win.SetSpeakerFace(left, kLinesLeft, 0);
        ShowAdviceSpeech(right, kLinesRight, id);
    } else {
        win.SetSpeakerFace(right, kLinesRight, 0);
        ShowAdviceSpeech(left, kLinesLeft, id);
    }
}

// The speaker in his slot, the listener's face in the other.
void TwoOfficerLine(int speaker, int speakerSlot, int listener, int listenerSlot, int id) {
    // Arguments follow the roles, not the slots: argument 0 is whoever speaks. GuideA therefore
    // sets 983 and 355, GuideB sets 355 and 983, and a message text has to be written for its
    // speaker.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(LinesOfficer(speaker), 0);
    m.SetBushouArg(LinesOfficer(listener), 1);
    CMessageWin& win = GetMessageWin();
    // The listener's face has to stand before ShowAdviceSpeech, which finishes the whole line in
    // one call.
    win.SetSpeakerFace(listener, listenerSlot, 0);
    win.UpdateFaceGroupVisible();
    ShowAdviceSpeech(speaker, speakerSlot, id);
}

// Scenario 53: 983 speaks on the right with 355's face on the left; 355 on the left with 983's
// face on the right.
void GuideA(int id) { TwoOfficerLine(kLinesGuideA, kLinesRight, kLinesGuideB, kLinesLeft, id); }
void GuideB(int id) { TwoOfficerLine(kLinesGuideB, kLinesLeft, kLinesGuideA, kLinesRight, id); }
// Same arguments, slots and speaker as GuideA, but by way of ShowAdviceDialogueLine, which does
// not call UpdateFaceGroupVisible.
void GuideDialogue(int id) { ShowAdviceDialogueLine(kLinesGuideA, kLinesGuideB, kLinesGuideB, kLinesGuideA, true, id); }
// 355 on the left and 453 on the right.
void VictorB(int id) { TwoOfficerLine(kLinesGuideB, kLinesLeft, kLinesThird, kLinesRight, id); }
void VictorThird(int id) { TwoOfficerLine(kLinesThird, kLinesRight, kLinesGuideB, kLinesLeft, id); }

// Nine lines that follow the opening line of kinds 18, 19 and 21. The ids are spoken in the order
// written here.
void SequenceA() {
    GuideA(32076);
    GuideB(32077);
    GuideA(32079);
    for (const int id : {32080, 32082, 32084, 32085}) GuideA(id);
    GuideA(32086);
    GuideB(32087);
}

// The variant for kind 20. It differs from SequenceA in 355's first answer (32078 for 32077) and
// in the middle four lines, whose ids are deliberately not ascending.
void SequenceB() {
    GuideA(32076);
    GuideB(32078);
    GuideA(32079);
    for (const int id : {32083, 32085, 32081, 32082}) GuideA(id);
    GuideA(32086);
    GuideB(32087);
}

// The CButai id of the unit that lists the officer on the field, -1 none.
int LinesUnitOfOfficer(int officer) {
    // Without a unit table the answer is -1, the same as for an officer who is not found.
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return -1;
    for (const CWarUnit* unit : *table) {
        // A null entry ends the list here, whereas HasUsableTactic skips it and goes on.
        if (unit == nullptr) break;
        const CButai* butai = unit->GetButai();
        if (butai == nullptr || unit->record == nullptr) continue;
        // A unit lists up to three officers, and a match in any of the three places counts. The
        // first matching unit in table order wins.
        for (unsigned n = 0; n < 3; ++n) {
            if (butai->GetBushouId(n) == officer) return unit->record->butaiId;
        }
    }
    return -1;
}


}  // namespace

void SetAdviceLineObserver(AdviceLineObserver observer) { g_linesObserver = observer; }

// Shows one complete line. The observer is told before the window opens, so a transcript has the
// line even while the window is still showing it; the kind it gets is -1 outside a presentation.
void ShowAdviceSpeech(int speaker, int slot, int messageId) {
    if (g_linesObserver != nullptr) g_linesObserver(GetPresentedAdviceKind(), messageId, speaker);
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)), slot);
    win.CloseMessage(true);
}

// The line without a speaker: the observer gets -1 as the speaker and no face slot is involved.
void ShowAdviceWait(int messageId) {
    if (g_linesObserver != nullptr) g_linesObserver(GetPresentedAdviceKind(), messageId, -1);
    CMessageWin& win = GetMessageWin();
    win.ShowMessageWait(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

// Stops at the first commandable unit whose points pay for one of its tactics. Kind 2 of scenario
// 51 asks this before it says anything.
bool HasUsableTactic() {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return false;
    // One list serves all units in turn; it is read only after ListUnitTactics has succeeded for
    // the current unit.
    TacticList tactics{};
    for (const CWarUnit* unit : *table) {
        // A routing unit, or one held to the officer it follows, is not the player's to use.
        if (unit == nullptr || unit->record == nullptr || !IsPlayerCommandable(unit->record)) continue;
        if (!ListUnitTactics(tactics, unit)) continue;
        // The advice only asks whether the unit's points pay for one of its tactics; what else
        // would keep the tactic back now is for the tactic window to say.
        const int points = GetTacticPoints(unit);
        for (const STacticListEntry& entry : tactics) {
            // Entries outside 0-299 are passed over before the record lookup.
            if (entry.tactic < 0 || entry.tactic >= kLinesTacticLimit) continue;
            const CTactics* t = GetUsableTacticRecord(entry.tactic);
            // A cost equal to the points is enough: with 30 points a tactic of 30 counts, one of
            // 31 does not.
            if (t != nullptr && t->GetCost() <= points) return true;
        }
    }
    return false;
}

// Handles kinds 0-16. A case that breaks is marked as shown at the end; a case that returns early
// stays unmarked unless it marked itself, and Queue can then accept it again.
void CWarAdvice::PresentScenario51(int kind) {
    auto mark = [this](int k) { shown[static_cast<std::size_t>(k)] = 1; };
    switch (kind) {
    case 0:
        AdvisorLine(32041, kLinesEnemyA);
        // Marked here because this case returns before the common mark below.
        mark(0);
        // Without a mission state the line is still spoken and marked, but there is no mission,
        // and kind 1 is not scheduled.
        if (GetWarMissionState() != nullptr) {
            SetTargetByOfficer(kLinesEnemyA);
            (void)OfferWarMissionForced(9, -1);
            // Kind 1 is not spoken now but left for Step to bring up after 30 steps.
            pendingKind = 1;
            pendingSteps = kLinesDelaySteps;
        }
        return;
    case 1: AdvisorLine(32042); break;
    case 2:
        // Returning unmarked keeps this advice available for a later trigger, when some unit can
        // pay for a tactic.
        if (!HasUsableTactic()) return;
        AdvisorLine(32043);
        break;
    case 3:
    case 4:
    case 5: {
        // The three kinds are alternatives of one lesson: once one was shown, the others are
        // dropped without being marked themselves.
        if (IsShown(3) || IsShown(4) || IsShown(5)) return;
        if (kind == 3) {
            // The arguments are set by hand because argument 2 is a unit here, while AdvisorLine
            // can only pass an officer.
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetBushouArg(kLinesAdvisor, 0);
            m.SetBushouArg(kLinesListener, 1);
            // The unit is named only while one on the field lists the enemy commander.
            if (const int unit = LinesUnitOfOfficer(kLinesEnemyA); unit >= 0) m.SetButaiArg(unit, 2);
            ShowAdviceSpeech(kLinesAdvisor, kLinesCentre, 32044);
        } else {
            AdvisorLine(kind == 4 ? 32046 : 32045);
        }
        AdvisorLine(32047);
        AdvisorLine(32048);
        if (kind == 4) AdvisorLine(32055);
        break;
    }
    case 6: {
        for (const int id : {32049, 32051, 32052}) AdvisorLine(id);
        // Officer 57 has precedence; 153 is looked at only when 57's unit is not routed. With
        // neither routed the lines are spoken but no mission is offered.
        const int target = IsOfficerEnemyUnitRouted(kLinesEnemyA) ? kLinesEnemyA : IsOfficerEnemyUnitRouted(kLinesEnemyB) ? kLinesEnemyB : -1;
        if (target >= 0) {
            SetTargetByOfficer(target);
            (void)OfferWarMissionForced(7, -1);
        }
        break;
    }
    case 7:
        for (const int id : {32050, 32051, 32053}) AdvisorLine(id);
        break;
    case 8:
        AdvisorLine(32054);
        AdvisorLine(32055);
        break;
    case 9:
        AdvisorLine(32056, kLinesEnemyA);
        (void)OfferWarMissionForced(1, -1);
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        // Each kind has its own first line, 10 giving 32057 and 13 giving 32060, and all four
        // share 32061.
        AdvisorLine(32057 + kind - 10);
        AdvisorLine(32061);
        break;
    case 14:
        TwoOfficerLine(kLinesAdvisor, kLinesRight, kLinesListener, kLinesLeft, 32062);
        TwoOfficerLine(kLinesListener, kLinesLeft, kLinesAdvisor, kLinesRight, 32063);
        ShowAdviceDialogueLine(kLinesAdvisor, kLinesListener, kLinesListener, kLinesAdvisor, true, 32064);
        break;
    case 15: ShowAdviceDialogueLine(kLinesAdvisor, kLinesListener, kLinesListener, kLinesAdvisor, true, 32065); break;
    case 16: ShowAdviceLine(kLinesAdvisor, kLinesListener, -1, kLinesAdvisor, 32066); break;
    // An unknown kind leaves without touching shown, so the index below is always one of the cases
    // above.
    default: return;
    }
    mark(kind);
}

// Handles kinds 17-26, each marked as shown once its lines are through; any other kind returns
// unmarked.
void CWarAdvice::PresentScenario53(int kind) {
    switch (kind) {
    case 17:
        GuideA(32067);
        GuideB(32068);
        GuideB(32069);
        GuideA(32070);
        ShowAdviceLine(kLinesGuideB, kLinesThird, -1, kLinesGuideB, 32071);
        (void)OfferWarMissionForced(1, 0);
        break;
    case 18:
    case 19:
    case 21:
        // Only the opening line differs: 32072 for kind 18, 32073 for 19 and 32075 for 21.
        GuideDialogue(kind == 18 ? 32072 : kind == 19 ? 32073 : 32075);
        SequenceA();
        break;
    case 20:
        GuideDialogue(32074);
        SequenceB();
        break;
    case 22:
        GuideDialogue(32088);
        GuideA(32091);
        GuideDialogue(32092);
        break;
    case 23:
    case 24:
        GuideDialogue(kind == 23 ? 32089 : 32090);
        GuideA(32091);
        GuideA(32093);
        break;
    case 25:
        VictorB(32094);
        VictorThird(32095);
        VictorB(32096);
        VictorThird(32097);
        // The one line of this dialogue without a speaker, so the observer hears -1 for it.
        ShowAdviceWait(32098);
        VictorThird(32099);
        VictorB(32100);
        break;
    case 26:
        VictorB(32101);
        VictorThird(32102);
        VictorB(32103);
        break;
    default: return;
    }
    shown[static_cast<std::size_t>(kind)] = 1;
}
