// Stand-in until the game-side rendering's camera modules are built.
// The free-camera module as the map focus tells it about a city close-up: its enter operation
// when a close-up begins, its leave operation when it ends, and its per-frame operation in each
// pass of the camera wait. Until the module is built each only counts its calls.
#pragma once

class CViewModuleFreeCamera {
public:
    void EnterCloseUp() { ++enters; }
    void LeaveCloseUp() { ++leaves; }
    void Step() { ++steps; }

    int enters = 0;
    int leaves = 0;
    int steps = 0;
};

[[nodiscard]] CViewModuleFreeCamera& GetFreeCameraModule();
