// Opening an input device for the keyboard and the mouse objects (used by engine/input only).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/input.h"

namespace vhgl {

struct S_OPENED_INPUT_DEVICE {
    std::unique_ptr<platform::InputDevice> device;
    platform::DeviceInstance instance;
    std::uint32_t deviceType = 0;  // from the capabilities
};

// Tells whether an existing object already uses a device instance.
using InstanceInUse = bool (*)(const platform::DeviceGuid& instance);

// Enumerates the attached devices of the class; the first whose type byte is deviceType and
// whose instance inUse does not claim is opened and its capabilities read. False (out holds no
// device) when there is none, or when opening or reading the capabilities fails.
[[nodiscard]] bool OpenFirstFreeDevice(const platform::InputSystem& input, platform::DeviceClass deviceClass,
                                       std::uint8_t deviceType, InstanceInUse inUse, S_OPENED_INPUT_DEVICE* out);

// The lowest clear bit of a 16-slot mask, -1 when all are set.
[[nodiscard]] std::int32_t LowestFreeIndex(std::uint16_t mask);

}  // namespace vhgl
