// The computer forces' personnel: held officers, corps, ranks, transfers, key retainers,
// missions, recruiting and investigation.
#include "command/force_ai.h"

void CForceAi::PlanShobatsu() {}
void CForceAi::PlanGundanShinsetsu() {}
void CForceAi::PlanKanshaku() {}
void CForceAi::PlanTransfers() {}
void CForceAi::PlanJuushinNinmei() {}
void CForceAi::PlanNinmuKaijo() {}
void CForceAi::PlanForceTouyou() {}
void CForceAi::PlanForceChousa() {}
