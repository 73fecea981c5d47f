// What the player sees behind the message window: a fresh still-background manager for the case,
// and, while the watch runs, the background on top of its stack at each line the message window
// shows (tests/support/game_doubles.cpp notes them). Lines in a row over the same background come
// as one run, "still 21 x2"; lines over none as "none x1".
#pragma once

#include <string>
#include <vector>

#include "tests/support/frame_clock_scope.h"

void StartStillWatch();
[[nodiscard]] std::vector<std::string> TakeStillWatch();
void StopStillWatch();

namespace zorel::test {

// A case's scope: a fresh manager and the watch started; at its end the watch stopped and the
// manager released. The frames its pushes and pops wait out run on the frame clock.
class ScopedStillWatch {
public:
    ScopedStillWatch();
    ~ScopedStillWatch();
    ScopedStillWatch(const ScopedStillWatch&) = delete;
    ScopedStillWatch& operator=(const ScopedStillWatch&) = delete;

private:
    ScopedFrameClock clock_;
};

// The same scope from a fixture's set-up to its tear-down (a second begin ends the first).
void BeginStillWatchCase();
void EndStillWatchCase();

}  // namespace zorel::test
