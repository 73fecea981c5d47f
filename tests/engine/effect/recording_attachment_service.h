// An attachment service that notes the handles it is asked to destroy and whether it was let go.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/effect/attachment_service.h"

namespace zorel::test {

struct RecordingAttachmentService final : vhgl::IAttachmentService {
    void OnLastRelease() override { ++destroyed; }
    void DestroyInstance(std::uint32_t handle) override { destroyedHandles.push_back(handle); }
    void BindInstance(std::uint32_t, std::uint64_t, std::uint64_t, std::uint8_t*) override {}
    void SetInstancePosition(std::uint32_t, const float*) override {}
    void SetInstanceTransform(std::uint32_t, const float*, const float*) override {}
    int destroyed = 0;
    std::vector<std::uint32_t> destroyedHandles;
};

}  // namespace zorel::test
