// What play on the strategic map asks of the map stage beside its frame: the season's reload with
// its cover, the ambient sound of the city the map focus shows, and a fresh stage for tests.
// Main thread only.
#pragma once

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
// Back to a fresh stage camera (as the stage builds it), map focus, map flags and balloons.
void ResetPlayStage();
