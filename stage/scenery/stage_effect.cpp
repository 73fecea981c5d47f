#include "stage/scenery/stage_effect.h"

void CStageEffect::Reset() { (void)Setup(); }
void CStageEffect::Update(float step) { (void)step; }
void CStageEffect::ReleaseSlots() {}
void CStageEffect::SetQuality(int quality) {
    if (quality < 0 || quality > 2) return;
    effectsEnabled = quality < 2 ? 1 : 0;
    ambientEnabled = effectsEnabled;
}
int CStageEffect::SelectEffectIndex() const { return 3; }
