#include "data/face_usable.h"

#include "data/rule_stand_ins.h"

namespace {
constexpr int kContentFaceFirst = 1300;
constexpr int kFaceCount = 1400;
}  // namespace

bool IsEditorFaceUsable(int faceId) {
    if (faceId < 0 || faceId >= kFaceCount) return false;
    return faceId >= kContentFaceFirst || IsKaoIdAvailable(faceId, -1);
}
