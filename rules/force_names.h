// Small rules over forces and the running game: a force's display name, the force that has
// unified the land, leaving the running game for the title, and two tests of the game state.
#pragma once

#include <cstddef>

class CForce;

// Clears size bytes of the buffer, then writes the force's name cut to size - 1 bytes at a
// character boundary: its state title for a title byte up to 42, else its ruler's name, else
// nothing. A null force or a force id of 60 or more leaves the buffer empty.
void GetForceName(char* buffer, std::size_t size, const CForce* force);
void GetForceNameById(char* buffer, std::size_t size, int forceId);

// The one force (below 60) that holds every owned city; -1 when no city is owned or two forces
// hold cities.
[[nodiscard]] int GetUnifyingForce();

// Leaves the strategy loop for the title: the music and every sound-effect category stop, the
// screen fades out under a dimming filter, the current frame's result becomes 2, the loop mode 3
// and the map screen's leave flag is set; outside a hero-story game the pending hero-story
// scenario is cleared.
void LeaveRunningGame();

// The clock runs slow (its mode byte is 2, a field battle).
[[nodiscard]] bool IsSlowClockMode();
// The running scenario's number is 50-99.
[[nodiscard]] bool IsHeroStoryRangeScenario();
