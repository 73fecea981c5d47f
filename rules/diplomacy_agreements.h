// Ending and breaking the agreements between two forces: an alliance or a truce that runs out or
// that a story event ends, and the breaking command with what it costs the breaker.
#pragma once

// Ends the alliance (or the truce) between forces a and b (0-59, both existing). With record the
// player hears of it (unless recall) and the history keeps it; with recall the armies of both
// go home. A truce that neither holds is left alone.
void EndGaikouAlliance(int forceA, int forceB, bool record, bool recall);
void EndGaikouTruce(int forceA, int forceB, bool record, bool recall);
// The breaker ends both agreements with the other and pays for it: no proposal for 1080 days,
// his ruler's renown, his friendship, the other ruler's closeness, his officers' loyalty.
void BreakGaikouAgreements(int breaker, int other);
