// Whether an officer comes forward to the player's officer with an action, and the meeting that
// an accepted action arranges between two officers.
#pragma once

// The qualification of an actor for the officer-action request: false without a player officer,
// for the officer whose presence sours the player's officer's relations, and for an officer
// bound to the player's officer; otherwise the day's draw (0-99, keyed by the actor) must lie
// below the chance and the actor must not dislike the player's officer.
[[nodiscard]] bool QualifyActor(int chance, int actor);

// The meeting of two officers: they talk (the first as host, the second as his visitor; what the
// player sees of it when his officer takes part, its intimacy, his day stamps of the host and
// acquaintance), and in mode 1 with flag 0, the meeting by which a pledged officer goes over,
// the second officer then joins the first one's corps and serves in the first one's home city.
// Nothing for bad ids or one officer twice.
void RunBushouMeeting(int officerA, int officerB, int mode, int flag);

// Sets up a meeting of the officer with the other: the officer leaves his current action and
// the meeting is held (flag as the meeting takes it). Nothing for bad ids or one officer twice.
void ArrangeMeeting(int officer, int other, int flag);
