// The model operations the model-object channel and the cloth channel run, counted: each opcode
// that reaches a model object is logged here before its pose work runs, and a test or a profile
// may watch them through an observer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/model_object.h"

namespace vhgl {

// The model operations the model-object channel runs, in opcode order (see the channel). Each
// call is counted; a test may also watch them.
enum class EModelOperation : std::uint8_t {
    SampleMotionToNodes,
    SampleBlendedMotionToNodes,
    ApplyMotionMatricesToNodes,
    SampleMotionChannelToNodes,
    ApplyMotionRecordToNodes,
    GetModelNodeMatrices,
    UpdateSkeleton,
    UpdateSkeletonWithRoot,
    MultiplyNodeMatrices,
    PrepareDrawPalette,
    ApplyPoseToNodes,
    ApplyPoseBToNodes,
    TransformListedNodes,
    UpdateModelAttachments,
    SampleMotionToPose,
    SampleMotionToPose2,
    BlendMotionToPose,
    BlendMotionToPose2,
    SampleMotionChannelToPose,
    ApplyMotionToPose,
    CopyRestPoseToPose,
    SetListedPoseTransforms,
    BlendMotionToPoseB,
    ApplyMotionToPoseB,
    CopyRestPoseToPoseB,
    CalcDrawMatrixPalette,
    Count
};
inline constexpr std::size_t kModelOperationCount = static_cast<std::size_t>(EModelOperation::Count);

// Called (when set) with every operation run: the operation, the model object and the first
// operand word handed to it (0 for none).
using ModelOperationObserver = void (*)(EModelOperation operation, const CModelObject& model, std::uint64_t first);
void SetModelOperationObserver(ModelOperationObserver observer);
// How often each operation has run since the last reset.
[[nodiscard]] std::uint64_t GetModelOperationCount(EModelOperation operation);
void ResetModelOperationCounts();
// Counts the call (and tells the observer). Every operation of the model-object channel and the
// cloth channel's palette step comes through here.
void RunModelOperation(EModelOperation operation, CModelObject& model, std::uint64_t first);

}  // namespace vhgl
