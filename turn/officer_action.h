// The officer-action request and the progress of the player's quest. Every action of interest (a
// visit, a command of the player's officer, a meeting, the day's turn) is announced through one
// request; its evaluation reports a due quest, moves a quest on by one of its step events, or
// offers a new quest when none runs. Once a day the running quest is tested for the conditions
// it may lose. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The one request record; each submission overwrites it (only eventValue is kept across them).
struct SOfficerActionRequest {
    std::int32_t actor = -1;           // the officer the action concerns
    std::uint8_t questId = 255;        // the quest being offered, while its offer runs
    std::int16_t originPlace = -1;     // offer: where the player's officer stands
    std::int16_t targetPlace = -1;     // offer: the chosen target place
    std::int16_t giver = -1;           // offer: the giver
    std::int16_t targetOfficer = -1;   // offer: the target officer
    std::int16_t item = -1;            // offer: the chosen item
    std::uint16_t amount = 0;          // offer: the sum of money
    std::int16_t extra = -1;           // offer: the extra value
    std::int16_t spare = -1;           // kept for the event commands
    std::uint8_t unqualified = 1;      // cleared when the actor qualifies
    std::uint8_t arrangeMeeting = 0;   // after acceptance, a meeting of the player's officer and the actor
    std::uint8_t playerVisits = 0;     // nonzero: the player's officer goes to the actor
    std::uint8_t qualified = 0;
    std::int32_t qualifyingIndex = -1;   // 0-9, kept only when the actor qualifies
    std::int32_t qualifyingChance = 0;   // kept only when the actor qualifies
    std::uint8_t eventFlag = 0;          // the story-event commands' own
    std::int32_t eventValue = -1;        // the officers' own actions' and the event commands' own
    std::int32_t acceptMark = 0;         // reset by the quest-accept event command
    std::int32_t kindOverride = -1;      // quest kind used in place of the running quest's
    std::int32_t officerOverride = -1;   // target officer used in place of the quest's
    std::int32_t placeOverride = -1;     // target place used in place of the quest's
    // A domestic combination (0-29) waiting for the player officer's next city work, -1 none; the
    // work's dialog takes it over.
    std::int32_t pendingCombination = -1;
};

// Action kinds that the turn processing itself announces.
inline constexpr int kActionDayTurn = 0;
inline constexpr int kActionTenDayBegun = 7;
inline constexpr int kActionMeeting = 9;

// The request, at its reset values the first time.
[[nodiscard]] SOfficerActionRequest& GetOfficerActionRequest();
// Every field to its reset value; returns the request.
SOfficerActionRequest& ResetOfficerActionRequest();

// Fills and evaluates the request: true when the quest logic took the action up (and, with
// arrangeMeeting, the meeting was arranged). An index outside 0-9 counts as none.
bool SubmitOfficerAction(int kind, int actor, int qualifyingIndex, int arrangeMeeting, int playerVisits,
                         int mustQualify, int chance);
// Every submission, as "OfficerAction <kind> <actor> <index> <meeting> <visits> <mustQualify>
// <chance>", for the tests of the callers; cleared by the tests.
[[nodiscard]] std::vector<std::string>& GetOfficerActionLog();
// The shorthand of the march and the commands: the player's officer goes, the chance is 100.
bool RequestOfficerAction(int kind, int actor, int qualifyingIndex, int arrangeMeeting, int mustQualify);
// The check before a command of the player's officer (a city work, a visit): the action with
// nobody qualifying; true when the quest logic took it up and the command should not run.
[[nodiscard]] bool RequestOfficerActionCheck(int kind, int actor);

// The report, the second step, the first step and the offer, in this order; true when one did
// something.
bool EvaluateOfficerAction(int kind);
// Hour 0: the failure test of the running quest, then the day's action.
void RunDailyQuestCheck();
// True when it ended the running quest.
bool CheckQuestFailure();

// The request's overrides when valid (below 10, 1300 and 2500), else the running quest's kind,
// target officer and target place; -1 when no quest runs.
[[nodiscard]] int GetRequestQuestKind();
[[nodiscard]] int GetRequestTargetOfficer();
[[nodiscard]] int GetRequestTargetPlace();

// The story-event runner is busy.
[[nodiscard]] bool IsEventRunning();

// The parts of the evaluation, for the tests.
[[nodiscard]] bool IsQuestReportDue(int kind);
[[nodiscard]] bool CanReportQuest();
void FinishQuest();
[[nodiscard]] bool ArrivedAtTarget(int kind);
[[nodiscard]] bool InTargetCity(int kind);
[[nodiscard]] bool ArmyAtTarget(int kind);
[[nodiscard]] bool ScheduledActionDue(int kind);
