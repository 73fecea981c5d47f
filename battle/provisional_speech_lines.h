// Stand-in until the battle screen's speech balloons are built.
// The speech-line counter of a unit: the frames its line has shown, 0 while none shows. Until the
// balloons are drawn no unit shows a line and the counter reads 0.
#pragma once

class CWarUnit;

[[nodiscard]] int GetWarUnitSpeechFrames(const CWarUnit* unit);
