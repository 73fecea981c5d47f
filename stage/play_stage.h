// What play on the strategic map asks of the map stage: its parts loaded and released and the
// map balloons.
//
// Provisional: until the stage is built there is no land to draw, so each part records only what
// its callers read back. Main thread only.
#pragma once

#include <array>
#include <cstdint>

struct PlayStage {
    bool mapOverlay = false;
    // Set while the map presents something to the player (a city's visit, say).
    bool presenting = false;
};

[[nodiscard]] PlayStage& GetPlayStage();
// Back to a fresh stage, camera (as the stage builds it), map focus and balloons.
void ResetPlayStage();

// The city view's ambient sound stopped (stage/objects/city_object.h).
void StopStageAmbientSe();
// The ambient sound of the city whose close-up the map focus shows started again at the city's
// prosperity (the play's result), or stopped when no close-up is shown (true).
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
