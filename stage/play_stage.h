// What play on the strategic map asks of the map stage: its parts loaded and released, the map
// focus and the map balloons.
//
// Provisional: until the stage is built there is no land to draw, so each part records only what
// its callers read back. The parts load and the focus moves the camera at once. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>

struct PlayStage {
    bool mapOverlay = false;
    // Set while the map presents something to the player (a city's visit, say).
    bool presenting = false;
};

[[nodiscard]] PlayStage& GetPlayStage();
// Back to a fresh stage, camera (as the stage builds it), focus and balloons.
void ResetPlayStage();

// The city view's ambient sound stopped (stage/objects/city_object.h).
void StopStageAmbientSe();
// The ambient sound of the city the map focus is on started again at the city's prosperity (the
// play's result), or stopped when no city is in focus (true).
[[nodiscard]] bool RestartStageAmbientSe();
// Asks the stage (built on first use) to reload the scenery of the game's current season on its
// worker; false and nothing done when it shows that season already; true with nothing done on a
// battle map.
[[nodiscard]] bool RequestStageSeasonReload();
// The season fade of the stage disappears at once (true) or fades out (false).
void SetStageCoverSkip(bool skip);
// The stage's season step has finished (or none waits).
[[nodiscard]] bool IsStageSeasonReadDone();

// ---------------------------------------------------------------------------------------------
// The map focus: where the map camera looks and whether it follows its target

class CMapFocus {
public:
    // A city (below 60; -1 none): the camera comes down close to it.
    void FocusCity(int city, int mode);
    void FocusPosition(float x, float y, float z);
    // Looks at an army's world position at once, without a camera move; refused while the whole
    // map is shown.
    void FocusArmy(float x, float y, float z);
    // Waits until the camera has reached the focus (it is there at once here).
    void WaitCameraMove();
    void ClearTarget() { hasTarget = false; }
    // The close-up of a city (0-59; others refused) at once, at the nearest zoom level; nothing
    // for the city shown already.
    void JumpToCity(int city);
    // The step that takes the focus back after a visit (counted here).
    void ApplyReturn() { ++returns; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int city = -1;
    bool hasTarget = false;
    bool active = false;
    int moves = 0;
    // Set: a visit elsewhere jumps back to the city shown before it.
    bool returnSwitch = false;
    int jumps = 0;
    int returns = 0;
    // The army the map follows (below 1000; -1 none): the stepped zoom aims at it.
    int followedArmy = -1;
};

[[nodiscard]] CMapFocus& GetMapFocus();

// What SaveMapCamera keeps for RestoreMapCamera: the camera distance and the focus position.
struct MapCameraState {
    double distance = 0.0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool hasTarget = false;
};

// Copies the map camera into *state, writes the focused city (-1 none) into *city and the
// map's camera flag into *flag, and clears that flag. Null outputs are passed over. Notes
// "SaveMapCamera" in the call log.
void SaveMapCamera(int* city, MapCameraState* state, int* flag);
// Focuses the city again (0-59; else no city), copies the camera back and restores the flag.
// Notes "RestoreMapCamera <city>" in the call log.
void RestoreMapCamera(const MapCameraState& state, int city, int flag);
// The map's camera flag that SaveMapCamera clears.
[[nodiscard]] int& MapCameraFlag();

// ---------------------------------------------------------------------------------------------
// The map balloons

class CBalloonManager {
public:
    [[nodiscard]] bool HasPending() const { return pending > 0; }
    void ClearPending() { pending = 0; }
    // Closes every balloon window (counted for tests).
    void CloseAll() {
        windowsOpen = false;
        ++closeAllCalls;
    }

    int pending = 0;
    bool windowsOpen = false;
    int closeAllCalls = 0;
};

[[nodiscard]] CBalloonManager& GetBalloonManager();
// The map balloon set: the one balloon manager.
[[nodiscard]] inline CBalloonManager& GetMapBalloonSet() { return GetBalloonManager(); }
