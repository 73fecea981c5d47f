// The unit figures' objects from the strategy frame's set-up to its leave: the figure manager
// with its pool (from the game heap), the figure resource set with its heaps and the common
// figures read from the data archive, and the flag texture manager with its slots. Made on the
// set-up's loader job, before the frame draws; released on the main thread at the leave.
#pragma once

// Makes what is not made yet. The manager and its pool need room in the game heap, the common
// figures a graphics device and the archive's entries; what cannot be had is left out (false),
// and the figures made later are then not drawn.
bool CreateFigureSystem();
void DestroyFigureSystem();
// Whether the common figures were read.
[[nodiscard]] bool AreCommonFiguresLoaded();
