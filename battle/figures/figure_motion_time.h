// Moving a figure's motion on in time: a scene that jumps ahead (the duel's skip to the blow)
// takes the figure's own motion along, so the pose matches the moment it jumped to.
#pragma once

namespace figures {

// The play time of the figure's motion moved on by the frames (1/60 s; a negative count moves it
// back, never below 0). Nothing for an empty slot.
void AdvanceFigureMotionTime(int slot, float frames);

}  // namespace figures
