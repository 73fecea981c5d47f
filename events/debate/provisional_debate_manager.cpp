// The debate manager's negotiation value (see provisional_debate_manager.h).
#include "events/debate/provisional_debate_manager.h"

namespace {

int g_debateNegotiationValue = 0;

}  // namespace

int GetMissionNegotiationValue() { return g_debateNegotiationValue; }

void SetMissionNegotiationValue(int value) { g_debateNegotiationValue = value; }
