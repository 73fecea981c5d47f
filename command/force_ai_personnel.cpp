// The computer forces' personnel: held officers, corps, ranks, transfers, key retainers,
// missions, recruiting and investigation. Each handler hands what it reads of the walk to its
// decision.
#include "command/force_ai_personnel.h"

#include "command/force_ai.h"
#include "data/force.h"

namespace {

SForceAiTurn TurnOf(const CForceAi& ai) {
    SForceAiTurn t;
    t.forceId = ai.force != nullptr ? ai.force->id : -1;
    t.direct = ai.direct != 0;
    t.variant = ai.variant;
    t.letterArg = ai.letterArg;
    t.cities = ai.cities;
    t.cityThreat = ai.cityThreat;
    t.cityFront = ai.cityFront;
    return t;
}

}  // namespace

void CForceAi::PlanShobatsu() { PlanForceShobatsu(TurnOf(*this)); }
void CForceAi::PlanGundanShinsetsu() { PlanForceGundanShinsetsu(TurnOf(*this)); }

void CForceAi::PlanKanshaku() {
    if (!PlanForceKanshaku(TurnOf(*this))) {
        transferOfficers.clear();
        transferCities.clear();
    }
}

void CForceAi::PlanTransfers() {
    STransferQueue queue{transferOfficers, transferCities};
    PlanForceTransfers(TurnOf(*this), queue);
    queue.Clear();
}

void CForceAi::PlanJuushinNinmei() {
    if (!PlanForceJuushinNinmei(TurnOf(*this))) {
        transferOfficers.clear();
        transferCities.clear();
    }
}

void CForceAi::PlanNinmuKaijo() { PlanForceNinmuKaijo(TurnOf(*this)); }
void CForceAi::PlanForceTouyou() { ::PlanForceTouyou(TurnOf(*this)); }
void CForceAi::PlanForceChousa() { ::PlanForceChousa(TurnOf(*this)); }
