// Stand-in until the debate manager is built.
// The negotiation value the debate manager keeps while a mission is negotiated: the value the
// talks have reached against the letter's amount (0 between negotiations).
#pragma once

[[nodiscard]] int GetMissionNegotiationValue();
void SetMissionNegotiationValue(int value);
