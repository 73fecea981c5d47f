/*
 * Picks the first attached device that has the wanted type and is not in use, then creates it and
 * reads its capabilities; also hands out the lowest free slot of a mask.
 */
#include "engine/input/device_open.h"

#include <optional>

namespace vhgl {
namespace {

struct S_SEARCH {
    std::uint8_t deviceType;
    InstanceInUse inUse;
    std::optional<platform::DeviceInstance> found;
};

// Returning true continues the enumeration and false ends it, so the first match is the one kept.
bool TakeFirstFree(const platform::DeviceInstance& device, void* context) {
    auto* search = static_cast<S_SEARCH*>(context);
    if (platform::DeviceTypeOf(device.deviceType) != search->deviceType) return true;
    if (search->inUse(device.instance)) return true;
    search->found = device;
    return false;
}

}  // namespace

bool OpenFirstFreeDevice(const platform::InputSystem& input, platform::DeviceClass deviceClass,
                         std::uint8_t deviceType, InstanceInUse inUse, S_OPENED_INPUT_DEVICE* out) {
    S_SEARCH search{deviceType, inUse, std::nullopt};
    input.EnumerateDevices(deviceClass, &TakeFirstFree, &search);
    if (!search.found) return false;
    std::unique_ptr<platform::InputDevice> device = input.CreateDevice(search.found->instance);
    if (device == nullptr) return false;
    platform::DeviceCaps caps;
    // The structure's size must be filled in before the call.
    caps.size = sizeof(caps);
    if (!platform::Succeeded(device->GetCapabilities(&caps))) return false;
    // out is written only after both calls have succeeded, so a failure leaves it as it was.
    out->device = std::move(device);
    out->instance = *search.found;
    out->deviceType = caps.deviceType;
    return true;
}

// For mask 0x0005 bit 0 is taken and bit 1 is clear, so the answer is 1.
std::int32_t LowestFreeIndex(std::uint16_t mask) {
    for (std::int32_t index = 0; index < 16; ++index) {
        if ((mask & (1u << index)) == 0) return index;
    }
    return -1;
}

}  // namespace vhgl
