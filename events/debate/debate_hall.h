// The debate hall and the people in it: where the seats, the two debaters' places and the four
// lamps stand by the hall's kind, which motion each action of a participant plays and what
// follows it, and the lamps' states that show which side is ahead. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "events/match/match_manager.h"

namespace zessen {

inline constexpr int kSeatCount = 9;
inline constexpr int kLampCount = 4;
inline constexpr int kSeatEnvoy = 0;
inline constexpr int kSeatCompanion = 1;
inline constexpr int kSeatHost = 2;

// Actions of a participant with a meaning of their own.
inline constexpr int kActionIdleA = 0;
inline constexpr int kActionIdleB = 1;
inline constexpr int kActionSeated = 2;
inline constexpr int kActionWalkIn = 3;
inline constexpr int kActionArrive = 4;
inline constexpr int kActionStand = 12;
inline constexpr int kActionDebaterEnters = 18;
inline constexpr int kActionCount = 37;

// A point of the hall relative to its origin (the match scene's origin).
struct SHallPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

[[nodiscard]] SHallPoint GetSeatPoint(int seat, int kind);
[[nodiscard]] float GetSeatAngle(int seat);
// The near place (angle 0) or the far one (angle pi) of a debater in the hall of the kind.
[[nodiscard]] SHallPoint GetDebaterPlacePoint(bool nearPlace, int kind);
[[nodiscard]] float GetDebaterPlaceAngle(bool nearPlace);
// Lamps 0 and 1 stand on the near side, 2 and 3 on the far side, the +x lamp first.
[[nodiscard]] SHallPoint GetLampPoint(int lamp, int kind);

// What an action plays: the motion code, the length in match time units (0: until another action;
// -1: the length is left as it was) and the action that follows it (-1 none; kActionIdleA stands
// for the request's idle action).
struct SDebateAction {
    int motion = 0;
    int length = 0;
    int next = -1;
};
[[nodiscard]] SDebateAction GetDebateAction(int action);
// The motion code of an idle action (0 or 1) of a participant of the side (-1 for seated parties)
// whose figure class is given, in a hall of the kind.
[[nodiscard]] int GetIdleMotion(int idleAction, int side, int figureClass, int kind);

// The footsteps of a walk-in: the action times they fall on and their sounds by hall kind.
inline constexpr std::array<int, 4> kWalkInStepTimes{25, 70, 108, 127};
[[nodiscard]] int GetFootstepSound(int step, int kind);

// Whether the participants make figures among the unit figures: only while the hall is drawn (a
// debate settled without a screen makes none).
void SetDebateFiguresShown(bool shown);
[[nodiscard]] bool AreDebateFiguresShown();

class CUnit : public event_match::CUnit {
public:
    // Selects the first entry of the motion list with the action's motion code, restarts the
    // action time and sets the length; the selected entry, -1 when the list has none.
    int SetAction(int action);
    // A party takes its seat: the place and facing of the seat in the hall of the kind, and its
    // figure (the variant animation by the host when the host is not the player's officer, by
    // every other seat when he is).
    void PlaceAtSeat(int seatIndex, int hallKind, int partyOfficer, bool hostIsPlayer);
    // The participant stands at its debater place: side 0 near, side 1 far, swapped by flag B.
    void PlaceAsDebater(int hallKind, bool flagB);
    // The figure and the extra figure shown or hidden.
    void SetFigureVisible(bool visible) override;

    int extraFigure = -1;
    int seat = -1;
    int action = -1;
    int actionLength = 0;
    int motionEntry = -1;
    bool variant = false;
    int figureClass = 0;
    int kind = 0;
    bool flagB = false;
    // The motion codes of the figure, in list order.
    std::vector<int> motions;
    // The footstep sounds of the last update (for the hall's sound player and the tests).
    std::vector<int> sounds;

protected:
    void SetupScene() override;
    void ReleaseScene() override;
    void UpdateScene() override;
    void UpdateAfterEffects() override;

private:
    // The officer's figure at the participant's place (and, when asked, officer 283's extra
    // figure); nothing while the hall is not shown or when the figure exists.
    void MakeFigure(bool withExtra);
    void MoveFigures();
};

// The lamps' states: 1 neutral, 2 the lamp's side leads, 0 the other side leads while the debate
// runs, -1 (no effect) the other side leads after its end. Lamps 0 and 1 are side A's (side B's
// with flag B). While the debate runs (round below 5 and both sides with points) a side leads by
// more than 19 points; after it by any amount.
struct SLampInput {
    int pointsA = 100;
    int pointsB = 100;
    int round = 0;
    bool negotiation = false;
    bool flagB = false;
};
[[nodiscard]] std::array<int, kLampCount> ComputeLampStates(const SLampInput& in);
// The lamp's effect for a state (-1 none): 206-208, in a hall of kind 3 203-205.
[[nodiscard]] int GetLampEffect(int state, int kind);
// In a hall of kind 3 a lamp with a state keeps its looping sound, except the neutral lamps of
// the negotiation.
inline constexpr int kLampLoopSound = 1166;
[[nodiscard]] bool LampKeepsSound(int state, int kind, bool negotiation);

}  // namespace zessen
