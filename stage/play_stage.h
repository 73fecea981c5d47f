// What play on the strategic map asks of the map stage: its parts loaded and released, the battle
// stage request and the map balloons.
//
// Provisional: until the stage is built there is no land to draw, so each part records only what
// its callers read back. The parts load, the focus moves the camera at once, and no battle stage exists,
// so every battle stage request is refused (a test may let them through). Main thread only.
#pragma once

#include <array>
#include <cstdint>

// The battle stage that a battle asks the stage for.
struct StageBattleRequest {
    int fieldMap = -1;  // below 29, else -1
    int season = 0;     // 0-3
    int variant = -1;   // below 7, else -1
    int stage = -1;     // battle stage id below 90, else -1
};

struct PlayStage {
    int viewMode = 0;
    bool mapOverlay = false;
    // Battle stage requests: how many came, the last one, and whether they are accepted.
    int battleRequests = 0;
    StageBattleRequest lastRequest;
    bool acceptsBattles = false;
    // Set while the map presents something to the player (a city's visit, say).
    bool presenting = false;
};

[[nodiscard]] PlayStage& GetPlayStage();
// Back to a fresh stage, camera (as the stage builds it), map focus and balloons.
void ResetPlayStage();

// True when the stage takes the battle stage.
[[nodiscard]] bool RequestStageBattle(const StageBattleRequest& request);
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
