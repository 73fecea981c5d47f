#include "stage/scenery/stage_sound.h"

bool CStageSound::Init(CStageDesc* ground) {
    (void)ground;
    return Setup();
}
bool CStageSound::Load() { return false; }
void CStageSound::SetActive(bool on) { active = on; }
void CStageSound::Update() {}
