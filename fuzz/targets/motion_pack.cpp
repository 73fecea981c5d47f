// Motion packs handed in whole with their size, sampled as a figure samples them: every motion
// slot into transforms and node matrices, masked and blended, at several times. Nothing may be
// read past the size given (the replay runs under the address checker).
#include <cstdint>
#include <vector>

#include "engine/scene/motion_pack.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> exact(data, data + size);  // a block of exactly the input's size
    const vhgl::S_MOTION_PACK pack{exact.empty() ? nullptr : exact.data(), exact.size()};
    vhgl::S_BIND_POSE_RECORD rest[4] = {};
    const std::int16_t map[6] = {0, 1, 2, 3, -1, 9};
    vhgl::S_MODEL_SKELETON_SET skeleton;
    skeleton.mapLength = 6;
    skeleton.map = map;
    skeleton.nodeCount = 4;
    skeleton.bindPose = rest;
    vhgl::S_BIND_POSE_RECORD transforms[4] = {};
    vhgl::S_MATRIX nodes[4] = {};
    const std::uint8_t mask[6] = {2, 3, 1, 3, 2, 0};
    for (std::uint32_t motion = 0; motion < 4; ++motion) {
        for (float time : {-1.0f, 0.0f, 0.4f, 1e9f}) {
            vhgl::SamplePackToTransforms(skeleton, transforms, pack, motion, time);
            vhgl::SamplePackToNodeMatrices(skeleton, nodes, pack, motion, time);
            vhgl::SamplePackMasked(skeleton, transforms, pack, motion, time, mask, 6, 0.5f);
            vhgl::BlendPacksToNodeMatrices(skeleton, nodes, pack, motion, pack, (motion + 1) % 4, mask, 6, time, 0.3f,
                                           0.5f, true);
        }
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(motion_pack, SetUp, Run)
