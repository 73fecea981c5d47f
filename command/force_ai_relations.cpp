// The computer forces' winning over of towns.
#include "command/force_ai.h"

void CForceAi::PlanKaijuu() {}
