// Camera-motion packs as the match camera loads them: the pack adopted as it lies in memory, each
// item read as a camera motion into the next free slot, every loaded motion sampled before, at
// and past its ends; and the input read as one camera motion on its own. Beyond the sanitizers: a
// motion that reads samples to finite values, within its keys' bounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/archive_pack.h"
#include "engine/scene/camera_motion.h"
#include "events/match/match_camera.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

void CheckMotion(const vhgl::CCameraMotion& motion) {
    if (!motion.IsLoaded()) return;
    float low = motion.Keys().front().eye.x;
    float high = low;
    for (const vhgl::S_CAMERA_MOTION_KEY& k : motion.Keys()) {
        low = std::min(low, k.eye.x);
        high = std::max(high, k.eye.x);
    }
    for (const float t : {-1.0f, 0.0f, 0.25f, motion.GetLength() * 0.5f, motion.GetLength(), 1e30f}) {
        const vhgl::S_CAMERA_MOTION_KEY s = motion.Sample(t);
        if (!std::isfinite(s.eye.x) || !std::isfinite(s.target.z) || !std::isfinite(s.fieldOfView)) std::abort();
        if (s.eye.x < low - std::abs(low) * 1e-5f - 1e-5f || s.eye.x > high + std::abs(high) * 1e-5f + 1e-5f) std::abort();
    }
}

int Run(const std::uint8_t* data, std::size_t size) {
    vhgl::CCameraMotion alone;
    if (alone.Read(data, size)) CheckMotion(alone);
    std::vector<std::uint8_t> exact(data, data + size);
    CArchivePack pack;
    if (!exact.empty() && pack.Adopt(exact.data(), exact.size(), nullptr, false)) {
        CMatchCamera camera;
        const int loaded = camera.LoadMotions(pack);
        if (loaded < 0 || loaded > CMatchCamera::kMotionSlots) std::abort();
        for (int m = 0; m < CMatchCamera::kMotionSlots; ++m)
            if (camera.IsMotionLoaded(m)) CheckMotion(camera.Motion(m));
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(camera_motions, SetUp, Run)
