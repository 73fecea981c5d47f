// The attachment service: the one process-wide counted object that the element kinds hand their
// particles' attachments to (sounds or lights that follow a particle). The game installs it; the
// effect systems hold it and the last of them releases it. While none is installed attachments
// are inert: nothing is created, placed or destroyed.
#pragma once

#include <cstdint>

#include "engine/system/resource.h"

namespace vhgl {

class IAttachmentService : public CSafeResource {
public:
    virtual void DestroyInstance(std::uint32_t handle) = 0;
    virtual void BindInstance(std::uint32_t handle, std::uint64_t volume, std::uint64_t pitch,
                              std::uint8_t* particle) = 0;
    virtual void SetInstancePosition(std::uint32_t handle, const float* position) = 0;
    virtual void SetInstanceTransform(std::uint32_t handle, const float position[4], const float rotation[4]) = 0;
};

// The installed service, or null.
[[nodiscard]] IAttachmentService* AttachmentService();
// Installs a service (taking a reference) in place of the one before (released); null clears.
void InstallAttachmentService(IAttachmentService* service);
// Clears the pointer and releases the service (the last effect system does this).
void ReleaseAttachmentService();

}  // namespace vhgl
