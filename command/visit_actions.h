// The visit actions: the visit window's nine buttons, their argument blocks and shared outcome
// codes, how the window runs them, and the leave-taking. The same actions serve a computer-run
// officer calling on the player's officer, chosen by visit type. Main thread only.
#pragma once

#include <cstdint>

struct SHoumonTarget;

// One action's argument block, filled when the visit window opens (or by the visit handler).
struct SHoumonActionArgs {
    int visitor = -1;
    int target = -1;
    // The target refused this action during this visit.
    std::uint8_t done = 0;
    int visitorRuler = -1;
    int targetRuler = -1;
    // Both rulers for a target 0..1299; otherwise every field reset.
    void Fill(int visitorId, int targetId);
};

// Outcome codes of the mission actions (the caller presets the success code).
namespace houmon_outcome {
inline constexpr int kPlayerAnswers = 0;
inline constexpr int kBusyOrRefused = 1;
inline constexpr int kAgreed = 2;
}  // namespace houmon_outcome

// The visit window's buttons.
namespace houmon_button {
inline constexpr int kGaikou = 290;
inline constexpr int kTurnAction = 291;
inline constexpr int kGift = 292;
inline constexpr int kTouyou = 293;
inline constexpr int kChousa = 294;
inline constexpr int kKanyuu = 295;
inline constexpr int kIntroduction = 296;
inline constexpr int kLesson = 297;
inline constexpr int kLeave = 298;
}  // namespace houmon_button

// Whether the window shows the button for this visit, and whether its test enables it (reason:
// a message id, or -1). After an action (refresh) the investigation is offered only while the
// visited officer is not of the player's force.
[[nodiscard]] bool IsHoumonButtonShown(int button, const SHoumonTarget& record, bool refresh);
[[nodiscard]] bool IsHoumonButtonEnabled(int button, const SHoumonTarget& record, int* reason);

// A visit's start: every action's argument block filled, the turn's action and the introduction
// offered again (the introduction not to an officer of post 13), nothing done yet.
void BeginHoumonVisit(SHoumonTarget* record);
// The pressed button's action, run when the button is shown and enabled; true when the visit
// ends with it.
[[nodiscard]] bool RunHoumonButton(int button, SHoumonTarget* record);
// The visit's exchange of gifts is over: a gift was taken (or an event took it over) since the
// visit began, so no further item is offered in it.
[[nodiscard]] bool IsHoumonGiftEnded();

// The leave-taking (button 298).
class HoumonLeaveAction {
public:
    void Init(int visitedId);
    // With nothing done this visit the player is asked whether to leave (12561).
    [[nodiscard]] bool Confirm() const;
    void Farewell() const;
    void Apply() const;

    int leaving = -1;
    int visited = -1;
    bool leavingIsPlayer = false;
    bool visitedIsPlayer = false;
    bool somethingDone = false;
};

// A computer-run officer calls on the player's officer with the action of the visit type (0
// recruitment, 1 the turn's action, 2 an introduction, 3 a gift of the item, 4 investigation, 5
// invitation, 6 diplomatic persuasion).
void RunHoumonVisitType(int visitType, int visitorId, int playerId, int item);
