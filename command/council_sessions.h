// The councils of the evening: the council letters whose day has come (or whose members have all
// gathered early, when the player's officer is not among them), the player's officer told of the
// councils he is called to and asked whether he attends the one held where he stands.
#pragma once

#include <vector>

// The letters of the councils to hold this evening, highest priority first: force councils,
// then corps, then city councils, each before the one of the same kind without the player's
// officer; equal ones in letter order. Tells and asks the player on the way.
[[nodiscard]] std::vector<int> QueueEveningCouncils();
