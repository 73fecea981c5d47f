#include "stage/scenery/pattern_map.h"

CPatternMap::CPatternMap() = default;
CPatternMap::~CPatternMap() = default;

bool CPatternMap::Setup(CStageResource&) {
    NoteStageStep("CPatternMap::Setup");
    setUp_ = true;
    return true;
}
void CPatternMap::Update() {}
void CPatternMap::Apply() {}
void CPatternMap::Release() {
    if (setUp_) NoteStageStep("CPatternMap::Release");
    setUp_ = false;
}

void SetPatternMapValues(CPatternMap& pattern, bool battleMap) {
    pattern.strengthMin = 0.2f;
    pattern.strengthMax = 0.8f;
    pattern.scrollSpeed = battleMap ? 1.1f : 0.8f;
    pattern.footprintScale = battleMap ? 1.5f : 1.575f;
}
