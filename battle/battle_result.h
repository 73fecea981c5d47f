// The result presentation at the end of a battle won by a side: the merit ranking and the
// officers' words. It lives in the battle mode's controller; the controller arms it when the
// battle is decided, the battle input control starts it, the controller steps it once per
// update until its state reaches 4 (done) and then closes it.
#pragma once

#include <cstdint>

class CWarMode;

inline constexpr int kBattleResultIdle = -1;
inline constexpr int kBattleResultArmed = 0;
inline constexpr int kBattleResultDone = 4;

class CBattleResult {
public:
    // -1 idle, 0 armed, 1 start, 2 messages, 3 officer list shown, 4 done.
    std::int32_t endState = kBattleResultIdle;
    // Taken by endState at the start of every step.
    std::int32_t endNextState = kBattleResultIdle;
    std::int32_t resultStep = -1;
    std::int32_t playerOfficer = -1;
};

// Part of the controller's construction and destruction.
void InitBattleResult(CWarMode& mode);
void DestroyBattleResult(CWarMode& mode);
// The battle is decided and its result is to be shown.
void ArmBattleResult(CWarMode& mode);
// Every frame of the battle input control while the controller is in its end state; acts only
// once armed.
void StartBattleResult(CWarMode& mode);
// One step, every update of the controller's end state.
void StepBattleResult(CWarMode& mode);
void CloseBattleResult(CWarMode& mode);
// A result is armed and not closed yet (the strategy loop does not finish the battle then).
[[nodiscard]] bool IsBattleResultInProgress();
