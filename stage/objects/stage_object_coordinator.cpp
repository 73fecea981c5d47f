/*
 * Keeps one block of 32-bit words as a command area and feeds models into the base template's
 * sort. BeginFrame reserves a header at the write position, AddModel passes each model on with its
 * bucket, and Trim moves the write position back to the header. frameBlock_ ties these together:
 * AddModel refuses models while it is null, and Trim then does nothing. Throughout, used equals
 * the distance from begin to write.
 */
#include "stage/objects/stage_object_coordinator.h"

#include <algorithm>
#include <cmath>

#include "engine/system/allocator.h"
#include "stage/core/stage_allocator.h"
#include "stage/core/stage_base.h"

namespace {

// Up to this size x counts as zero and is not divided by.
constexpr float kSmallestKey = 1.1920929e-05f;

}  // namespace

// The base holds a pointer to this object's own member, so later resets assign to area_ in place.
CStageObjectCoordinator::CStageObjectCoordinator() { commands_ = &area_; }

CStageObjectCoordinator::~CStageObjectCoordinator() { Release(); }

bool CStageObjectCoordinator::Init(vhgl::IMemoryAllocator* allocator, float x) {
    if (!Setup(allocator, kBuckets, kPrimitives, kDrawRecords)) return false;
    NoteStageStep("CStageObjectCoordinator::Init");
    initialised_ = true;
    // On a repeated Init the old block goes back to the allocator it came from, so this must
    // precede the change of allocator_.
    if (area_.begin != nullptr && allocator_ != nullptr) allocator_->Free(area_.begin);
    allocator_ = allocator;
    area_ = {};
    frameBlock_ = nullptr;
    auto* words = static_cast<std::uint32_t*>(allocator->Alloc(static_cast<std::int32_t>(kCommandBytes), kStageTag));
    if (words != nullptr) {
        words[0] = 0;
        words[1] = 0;
        area_.begin = words;
        area_.write = words + 1;
        // Word 0 is already counted as used, so the first frame's header starts at word 1.
        area_.used = 1;
        area_.capacity = kCommandWords;
    }
    keyRange_ = kKeyRange;
    keyFactor_ = std::fabs(x) <= kSmallestKey ? 1.0f : 1.0f / x;
    return true;
}

void CStageObjectCoordinator::Release() {
    if (area_.begin != nullptr && allocator_ != nullptr) allocator_->Free(area_.begin);
    area_ = {};
    frameBlock_ = nullptr;
    ReleaseBuffers();
    if (initialised_) NoteStageStep("CStageObjectCoordinator::Release");
    initialised_ = false;
}

void CStageObjectCoordinator::BeginFrame() {
    if (area_.write != nullptr && area_.used + kFrameHeaderWords <= area_.capacity) {
        frameBlock_ = area_.write;
        frameBlock_[1] = kFrameHeaderWords;
        area_.write += kFrameHeaderWords;
        area_.used += kFrameHeaderWords;
        // The terminator at the new write position, inside the area's block.
        if (area_.used < area_.capacity) *area_.write = 0;
    } else {
        frameBlock_ = nullptr;
    }
    vhgl::CoordinatorSort::Reset(*this);
}

void CStageObjectCoordinator::Trim() {
    if (frameBlock_ == nullptr) return;
    const auto written = static_cast<std::uint32_t>(area_.write - frameBlock_);
    // A header begun at used = 1 with 20 words written in all takes used from 21 back to 1; the
    // min keeps the unsigned count from wrapping below 0.
    area_.used -= std::min(written, area_.used);
    area_.write = frameBlock_;
    frameBlock_ = nullptr;
}

std::uint32_t CStageObjectCoordinator::KeyBucket() const {
    // A factor of 0.5 gives 127.5, cut to bucket 127; a negative one gives bucket 0.
    const float factor = std::clamp(keyFactor_, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(keyRange_ * factor);
}

bool CStageObjectCoordinator::AddModel(CStageModelObject* model, std::uint32_t mode, const float* colour,
                                       const SStageInstance* instance) {
    // Without a frame block the area has no room this frame.
    if (frameBlock_ == nullptr) return false;
    return AddPrimitive(model, KeyBucket(), mode, colour, instance);
}
