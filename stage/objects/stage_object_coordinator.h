// The stage's object coordinator: the scene coordinator of the stage's model objects. The stage
// keeps four: the first collects the objects of the draw list, the second the nature models,
// the other two are set up with them and receive nothing. Each frame a coordinator begins a frame
// in its command area, the objects add themselves, the nodes are depth-sorted, the area is
// rewound to the frame's header and the sorted runs go to the frame's display list.
//
// Every model goes into one bucket: the key range times the key factor clamped to 0..1, that is
// bucket 255 with the stage's settings (a key range of 255 and a factor of 1).
#pragma once

#include <cstdint>

#include "render/scene_coordinator.h"
#include "stage/objects/stage_model_object.h"

namespace vhgl {
class IMemoryAllocator;
}  // namespace vhgl

class CStageObjectCoordinator
    : public vhgl::CSceneCoordinatorTemplate<vhgl::S_SG_PRIMSET<CStageModelObject, vhgl::S_SG_PRIMSET_DRAW_STATE>> {
public:
    static constexpr std::uint32_t kBuckets = 256;
    static constexpr std::uint32_t kPrimitives = 8192;
    static constexpr std::uint32_t kDrawRecords = 6866;
    static constexpr std::uint32_t kCommandWords = 96130;
    static constexpr std::uint32_t kCommandBytes = kCommandWords * 4;
    static constexpr std::uint32_t kFrameHeaderWords = 3;
    static constexpr float kKeyRange = 255.0f;

    CStageObjectCoordinator();
    ~CStageObjectCoordinator() override;

    // The coordinator's buffers (256 buckets, 8192 primitives, 6866 draw records), then its
    // command area from the same allocator (tag 44): false, with nothing else changed, when the
    // buffers cannot be had; a missing command area leaves it with no room (used and capacity
    // 0). The key factor is 1 / x, or 1 for |x| <= 1.1920929e-05.
    bool Init(vhgl::IMemoryAllocator* allocator, float x);
    // Everything given back to the allocator.
    void Release();

    // A three-word frame header when the area has room for it (its second word 3, a 0 after it),
    // else no frame block; the depth sort is reset either way.
    void BeginFrame();
    // The area rewound to the frame's header: the words written since it given back.
    void Trim();
    // The model into the coordinator's bucket (an instancing model with the copy it draws, see
    // SStageInstance); false when it finds no room.
    bool AddModel(CStageModelObject* model, std::uint32_t mode, const float* colour,
                  const SStageInstance* instance = nullptr);
    // The bucket every model goes into.
    [[nodiscard]] std::uint32_t KeyBucket() const;

    [[nodiscard]] std::uint32_t WordsUsed() const { return area_.used; }
    [[nodiscard]] std::uint32_t Capacity() const { return area_.capacity; }
    [[nodiscard]] const std::uint32_t* FrameBlock() const { return frameBlock_; }
    [[nodiscard]] float KeyRange() const { return keyRange_; }
    [[nodiscard]] float KeyFactor() const { return keyFactor_; }

private:
    vhgl::S_SG_COMMAND_AREA area_;
    vhgl::IMemoryAllocator* allocator_ = nullptr;
    std::uint32_t* frameBlock_ = nullptr;
    float keyRange_ = 0.0f;
    float keyFactor_ = 1.0f;
    bool initialised_ = false;
};
