// The sounds of a story event. An effect whose voices are never stolen is held: its handle goes
// into the first empty one of the event's six sound slots, searched from slot 5 down to slot 0,
// and nothing plays when all six are taken. Any other effect plays once. Nothing plays without an
// active sound-effect manager, and while the game quits only effect 0 plays. Main thread only.
#pragma once

struct EventContext;

void PlayEventSound(EventContext& context, int id);
// Stops the held sound of slot 0-5 at once; the slot is emptied even when the sound is off or
// its handle has gone stale.
void StopEventSound(EventContext& context, int slot);
void StopEventSounds(EventContext& context);
// An event track 0-99 becomes its music-list replacement when that is below 200 and the music
// manager holds an entry for it; every other track stays as it is.
[[nodiscard]] int RemapEventTrack(int track);
