// The headless input feed: what tests and tools use in place of the window's events. Every push
// goes at once to the acquired devices of its class (platform/input.h), as the window's event
// handler does in the windowed back end.
#pragma once

#include <cstdint>

#include "platform/input.h"

namespace platform {

class HeadlessInput {
public:
    // Back to the start state: no failing calls, input not lost, all mouse buttons up, and exactly
    // one standard keyboard and one mouse attached (devices opened before fail from then on).
    static void Reset();
    // Removes every attached device.
    static void DetachAll();
    // Attaches one more device and returns its instance identifier (new for every call).
    static DeviceGuid AttachKeyboard(std::uint8_t subtype = kKeyboardSubtypeStandard);
    static DeviceGuid AttachMouse();
    // Attaches a device as given (any class and type word).
    static void AttachDevice(const DeviceInstance& device);
    // The instance identifier of the keyboard or mouse Reset attached.
    [[nodiscard]] static DeviceGuid DefaultKeyboard();
    [[nodiscard]] static DeviceGuid DefaultMouse();

    static void PushKey(std::uint8_t code, bool down);
    // A press and a release of the same key.
    static void TapKey(std::uint8_t code);
    static void PushMouseMove(std::int32_t dx, std::int32_t dy);
    static void PushMouseWheel(std::int32_t dz);
    static void PushMouseButton(int button, bool down);

    // Input lost to the process: acquired devices lose their acquisition and none can be
    // acquired until SetLost(false).
    static void SetLost(bool lost);
    // While set, every call of that kind fails.
    static void FailCall(InputCall call, bool fails);
};

}  // namespace platform
