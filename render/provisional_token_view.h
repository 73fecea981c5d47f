// Stand-in until the camera modules tell their piece view.
// Whether the current camera shows the map's pieces (the battle camera's overview states and
// the free camera far from its target). The stand-in answers false until a test sets it.
#pragma once

[[nodiscard]] bool IsPieceView();
void SetPieceViewForTest(bool shown);
