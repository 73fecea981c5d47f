// G2A motions read from memory with the default allocator, then sampled the way a figure samples
// them, into the transforms and node matrices of a small skeleton at several times.
//
// Every input leaves the allocator with the blocks it had.
#include <cstdint>

#include "engine/io/input_stream.h"
#include "engine/scene/motion_data.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    const std::int32_t blocks = allocator->GetUsedBlockCount();
    vhgl::CByteArrayInputStream stream;
    if (size <= UINT32_MAX && stream.Open(data, 0, static_cast<std::uint32_t>(size))) {
        if (vhgl::CMotionData2* motion = vhgl::ReadMotionData2(&stream, nullptr); motion != nullptr) {
            ZOREL_FUZZ_CHECK(motion->GetRefCount() == 1);
            vhgl::S_BIND_POSE_RECORD rest[4] = {};
            const std::int16_t map[6] = {0, 1, 2, 3, -1, 7};
            vhgl::S_MODEL_SKELETON_SET skeleton;
            skeleton.mapLength = 6;
            skeleton.map = map;
            skeleton.nodeCount = 4;
            skeleton.bindPose = rest;
            vhgl::S_BIND_POSE_RECORD transforms[4] = {};
            vhgl::S_MATRIX nodes[4] = {};
            for (float time : {-1.0f, 0.0f, 0.37f, 2.5f, 1e9f}) {
                vhgl::SampleToTransforms(skeleton, transforms, *motion, time);
                vhgl::BlendIntoQuaternionTransforms(skeleton, transforms, *motion, time, 0.5f);
                vhgl::SampleToNodeMatrices(skeleton, nodes, *motion, time);
            }
            ZOREL_FUZZ_CHECK(motion->Release() == 0);
        }
    }
    ZOREL_FUZZ_CHECK(allocator->GetUsedBlockCount() == blocks);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(g2a_motion, SetUp, Run)
