/*
 * Checks the range before asking the rule hook, so the hook sees only ids 0-1299.
 */
#include "data/face_usable.h"

#include "data/rule_hooks.h"

namespace {
constexpr int kContentFaceFirst = 1300;
constexpr int kFaceCount = 1400;
}  // namespace

bool IsEditorFaceUsable(int faceId) {
    if (faceId < 0 || faceId >= kFaceCount) return false;
    return faceId >= kContentFaceFirst || DataIsKaoIdAvailable(faceId, -1);
}
