/*
 * Drives the input_feed functions so that tests and tools can stand in for real input hardware.
 * Reset empties the feed, then attaches one keyboard and one mouse and remembers their
 * identifiers. The push calls pass their arguments straight on to input_feed, which holds the
 * device and failure state; this code keeps only the serial counter and the two default
 * identifiers.
 */
#include "platform/headless/input_feed.h"

#include <atomic>

namespace platform {
namespace {

// Instance identifiers: a fixed pattern with a serial number in the last four bytes.
std::atomic<std::uint32_t> g_nextSerial{1};

DeviceGuid MakeGuid(std::uint8_t kind, std::uint32_t serial) {
    DeviceGuid guid;
    // The serial is stored high byte first: 258 ends the identifier in 0, 0, 1, 2.
    guid.bytes = {0x7A, 0x6F, 0x72, 0x65, 0x6C, 0x2D, 0x69, 0x6E, 0x70, 0x75, 0x74, kind,
                  static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
                  static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)};
    return guid;
}

constexpr std::uint8_t kKindKeyboard = 1;
constexpr std::uint8_t kKindMouse = 2;

// Written only by Reset. DetachAll leaves both unchanged, so they can name devices that are no
// longer attached.
DeviceGuid g_defaultKeyboard;
DeviceGuid g_defaultMouse;

}  // namespace

void HeadlessInput::Reset() {
    input_feed::DetachAllDevices();
    input_feed::ResetState();
    // The serial counter is not rewound, so each Reset yields new identifiers and callers must
    // fetch the defaults again.
    g_defaultKeyboard = AttachKeyboard();
    g_defaultMouse = AttachMouse();
}

void HeadlessInput::DetachAll() { input_feed::DetachAllDevices(); }

DeviceGuid HeadlessInput::AttachKeyboard(std::uint8_t subtype) {
    DeviceInstance device;
    device.instance = MakeGuid(kKindKeyboard, g_nextSerial++);
    // Serial 0 marks the product, shared by all keyboards made here whatever their subtype;
    // instance serials start at 1.
    device.product = MakeGuid(kKindKeyboard, 0);
    device.deviceClass = DeviceClass::Keyboard;
    device.deviceType = MakeDeviceType(kDeviceTypeKeyboard, subtype);
    input_feed::AttachDevice(device);
    return device.instance;
}

DeviceGuid HeadlessInput::AttachMouse() {
    DeviceInstance device;
    device.instance = MakeGuid(kKindMouse, g_nextSerial++);
    device.product = MakeGuid(kKindMouse, 0);
    device.deviceClass = DeviceClass::Pointer;
    device.deviceType = MakeDeviceType(kDeviceTypeMouse, kMouseSubtypeStandard);
    input_feed::AttachDevice(device);
    return device.instance;
}

// Takes no serial, so keeping the instance identifier unique is up to the caller.
void HeadlessInput::AttachDevice(const DeviceInstance& device) { input_feed::AttachDevice(device); }

DeviceGuid HeadlessInput::DefaultKeyboard() { return g_defaultKeyboard; }

DeviceGuid HeadlessInput::DefaultMouse() { return g_defaultMouse; }

void HeadlessInput::PushKey(std::uint8_t code, bool down) { input_feed::DeliverKey(code, down); }

// Both events are delivered before this returns; use PushKey to keep a key held.
void HeadlessInput::TapKey(std::uint8_t code) {
    input_feed::DeliverKey(code, true);
    input_feed::DeliverKey(code, false);
}

void HeadlessInput::PushMouseMove(std::int32_t dx, std::int32_t dy) { input_feed::DeliverMouseMotion(dx, dy); }

void HeadlessInput::PushMouseWheel(std::int32_t dz) { input_feed::DeliverMouseWheel(dz); }

void HeadlessInput::PushMouseButton(int button, bool down) { input_feed::DeliverMouseButton(button, down); }

void HeadlessInput::SetLost(bool lost) { input_feed::SetInputLost(lost); }

void HeadlessInput::FailCall(InputCall call, bool fails) { input_feed::SetCallFails(call, fails); }

}  // namespace platform
