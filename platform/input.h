// The input stand-in: keyboard devices that hand out buffered key events and mice with relative
// axes and eight buttons, as the graphics library's input devices read them. A back end feeds
// them from the window's events (see the feed functions at the end); the devices know nothing of
// where the events come from.
//
// Key codes are the game's scan-code-like set (KeyCode below): 1 Escape, 2-11 the digit row,
// 16-25 the top letter row, extended keys at 0x80 and above. Every key event carries one code and
// a down or up bit. A device buffers events only while it is acquired; its buffer holds the number
// of events its owner asked for, and events that find it full are dropped (the next read reports
// the overflow).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

class Window;  // the window stand-in; the headless back end has none and takes null

// ---------------------------------------------------------------------------------------------
// Key codes

enum KeyCode : std::uint8_t {
    kKeyEscape = 0x01,
    kKey1 = 0x02,
    kKey2 = 0x03,
    kKey3 = 0x04,
    kKey4 = 0x05,
    kKey5 = 0x06,
    kKey6 = 0x07,
    kKey7 = 0x08,
    kKey8 = 0x09,
    kKey9 = 0x0A,
    kKey0 = 0x0B,
    kKeyMinus = 0x0C,
    kKeyEquals = 0x0D,
    kKeyBackspace = 0x0E,
    kKeyTab = 0x0F,
    kKeyQ = 0x10,
    kKeyW = 0x11,
    kKeyE = 0x12,
    kKeyR = 0x13,
    kKeyT = 0x14,
    kKeyY = 0x15,
    kKeyU = 0x16,
    kKeyI = 0x17,
    kKeyO = 0x18,
    kKeyP = 0x19,
    kKeyLeftBracket = 0x1A,
    kKeyRightBracket = 0x1B,
    kKeyEnter = 0x1C,
    kKeyLeftControl = 0x1D,
    kKeyA = 0x1E,
    kKeyS = 0x1F,
    kKeyD = 0x20,
    kKeyF = 0x21,
    kKeyG = 0x22,
    kKeyH = 0x23,
    kKeyJ = 0x24,
    kKeyK = 0x25,
    kKeyL = 0x26,
    kKeySemicolon = 0x27,
    kKeyApostrophe = 0x28,
    kKeyGrave = 0x29,
    kKeyLeftShift = 0x2A,
    kKeyBackslash = 0x2B,
    kKeyZ = 0x2C,
    kKeyX = 0x2D,
    kKeyC = 0x2E,
    kKeyV = 0x2F,
    kKeyB = 0x30,
    kKeyN = 0x31,
    kKeyM = 0x32,
    kKeyComma = 0x33,
    kKeyPeriod = 0x34,
    kKeySlash = 0x35,
    kKeyRightShift = 0x36,
    kKeyPadMultiply = 0x37,
    kKeyLeftAlt = 0x38,
    kKeySpace = 0x39,
    kKeyCapsLock = 0x3A,
    kKeyF1 = 0x3B,
    kKeyF2 = 0x3C,
    kKeyF3 = 0x3D,
    kKeyF4 = 0x3E,
    kKeyF5 = 0x3F,
    kKeyF6 = 0x40,
    kKeyF7 = 0x41,
    kKeyF8 = 0x42,
    kKeyF9 = 0x43,
    kKeyF10 = 0x44,
    kKeyNumLock = 0x45,
    kKeyScrollLock = 0x46,
    kKeyPad7 = 0x47,
    kKeyPad8 = 0x48,
    kKeyPad9 = 0x49,
    kKeyPadMinus = 0x4A,
    kKeyPad4 = 0x4B,
    kKeyPad5 = 0x4C,
    kKeyPad6 = 0x4D,
    kKeyPadPlus = 0x4E,
    kKeyPad1 = 0x4F,
    kKeyPad2 = 0x50,
    kKeyPad3 = 0x51,
    kKeyPad0 = 0x52,
    kKeyPadPeriod = 0x53,
    kKeyNonUsBackslash = 0x56,  // the extra key beside the left Shift on 102-key boards
    kKeyF11 = 0x57,
    kKeyF12 = 0x58,
    kKeyKana = 0x70,
    kKeyConvert = 0x79,
    kKeyNoConvert = 0x7B,
    kKeyYen = 0x7D,
    kKeyCircumflex = 0x90,  // Japanese layout
    kKeyAt = 0x91,          // Japanese layout
    kKeyColon = 0x92,       // Japanese layout
    kKeyUnderline = 0x93,   // Japanese layout
    kKeyKanji = 0x94,
    kKeyPadEnter = 0x9C,
    kKeyRightControl = 0x9D,
    kKeyPadDivide = 0xB5,
    kKeySysRq = 0xB7,
    kKeyRightAlt = 0xB8,
    kKeyPause = 0xC5,
    kKeyHome = 0xC7,
    kKeyUp = 0xC8,
    kKeyPageUp = 0xC9,
    kKeyLeft = 0xCB,
    kKeyRight = 0xCD,
    kKeyEnd = 0xCF,
    kKeyDown = 0xD0,
    kKeyPageDown = 0xD1,
    kKeyInsert = 0xD2,
    kKeyDelete = 0xD3,
    kKeyLeftWindows = 0xDB,
    kKeyRightWindows = 0xDC,
    kKeyApps = 0xDD,
};

// ---------------------------------------------------------------------------------------------
// Devices

// A device's identity: 16 bytes, compared as a whole.
struct DeviceGuid {
    std::array<std::uint8_t, 16> bytes{};
    friend bool operator==(const DeviceGuid&, const DeviceGuid&) = default;
};

// The classes an enumeration asks for.
enum class DeviceClass : std::uint8_t { Keyboard, Pointer };

// The device type word: the type in its low byte, the subtype in the next one.
inline constexpr std::uint8_t kDeviceTypeMouse = 0x12;
inline constexpr std::uint8_t kDeviceTypeKeyboard = 0x13;
// Keyboard subtypes.
inline constexpr std::uint8_t kKeyboardSubtypeStandard = 4;     // 101/102-key board
inline constexpr std::uint8_t kKeyboardSubtypeJapanese106 = 10;  // Japanese 106-key board
// Mouse subtypes.
inline constexpr std::uint8_t kMouseSubtypeStandard = 2;

[[nodiscard]] constexpr std::uint32_t MakeDeviceType(std::uint8_t type, std::uint8_t subtype) {
    return static_cast<std::uint32_t>(type) | (static_cast<std::uint32_t>(subtype) << 8);
}
[[nodiscard]] constexpr std::uint8_t DeviceTypeOf(std::uint32_t deviceType) {
    return static_cast<std::uint8_t>(deviceType & 0xFF);
}
[[nodiscard]] constexpr std::uint8_t DeviceSubtypeOf(std::uint32_t deviceType) {
    return static_cast<std::uint8_t>((deviceType >> 8) & 0xFF);
}

// One attached device as an enumeration reports it.
struct DeviceInstance {
    DeviceGuid instance;
    DeviceGuid product;
    DeviceClass deviceClass = DeviceClass::Keyboard;
    std::uint32_t deviceType = 0;  // MakeDeviceType
};

// What a device reports of itself. The caller sets size to sizeof(DeviceCaps) first.
struct DeviceCaps {
    std::uint32_t size = 0;
    std::uint32_t deviceType = 0;
    std::uint32_t axes = 0;
    std::uint32_t buttons = 0;  // keys of a keyboard, buttons of a mouse
};

// The results of the device calls. Ok, NoEffect and BufferOverflow are successes.
enum class InputResult : std::uint8_t {
    Ok,              // done; a poll: data arrived since the last read
    NoEffect,        // done, nothing changed (already acquired, nothing new, not acquired)
    BufferOverflow,  // the read worked, but events were dropped since the last one
    NotAcquired,     // the device is not acquired
    InputLost,       // the device lost its acquisition (the first failing call after the loss)
    Unavailable,     // the device cannot be acquired now (input is lost to the process)
    InvalidParam,    // a wrong argument, or no data format set
    InvalidState,    // not while acquired
    NotBuffered,     // a buffered read without a buffer
    Failed,          // the device refused (detached, or a failure a test asked for)
};

[[nodiscard]] constexpr bool Succeeded(InputResult result) {
    return result == InputResult::Ok || result == InputResult::NoEffect || result == InputResult::BufferOverflow;
}

// Cooperative-level flags: exactly one of exclusive / non-exclusive and one of foreground /
// background; the Windows key may be switched off on top. The game passes non-exclusive and
// foreground (6).
inline constexpr std::uint32_t kCooperativeExclusive = 0x01;
inline constexpr std::uint32_t kCooperativeNonExclusive = 0x02;
inline constexpr std::uint32_t kCooperativeForeground = 0x04;
inline constexpr std::uint32_t kCooperativeBackground = 0x08;
inline constexpr std::uint32_t kCooperativeNoWindowsKey = 0x10;

// What a device's reads deliver.
enum class DataFormat : std::uint8_t {
    None,
    Keyboard,  // 256 key states of one byte; buffered reads give key events
    Mouse,     // MouseState: three 32-bit axes and eight button bytes
};

enum class AxisMode : std::uint8_t {
    Relative,  // a read gives the motion since the previous read
    Absolute,  // a read gives the position summed since the device was acquired
};

// One buffered key event.
struct KeyEvent {
    std::uint8_t code = 0;  // KeyCode
    bool down = false;
};

inline constexpr int kMouseButtonCount = 8;
// A button byte with this bit set is down.
inline constexpr std::uint8_t kMouseButtonDown = 0x80;

// The mouse state of one read: 20 bytes.
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;
    std::array<std::uint8_t, kMouseButtonCount> buttons{};
};
static_assert(sizeof(MouseState) == 20);

struct DeviceState;  // input.cpp

// One opened device. Made by InputSystem::CreateDevice; destroying it unacquires it.
class InputDevice {
public:
    ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    [[nodiscard]] const DeviceInstance& Instance() const;

    // Fills caps; InvalidParam for null or a wrong caps->size.
    [[nodiscard]] InputResult GetCapabilities(DeviceCaps* caps);
    // The keyboard format for a keyboard-class device, the mouse format for a pointer-class one;
    // InvalidParam otherwise, InvalidState while acquired.
    [[nodiscard]] InputResult SetDataFormat(DataFormat format);
    [[nodiscard]] InputResult SetCooperativeLevel(Window* window, std::uint32_t flags);
    // The number of events the device keeps between buffered reads (0: no buffering).
    [[nodiscard]] InputResult SetBufferSize(std::uint32_t events);
    // Pointer-class devices only.
    [[nodiscard]] InputResult SetAxisMode(AxisMode mode);

    // Acquiring starts with an empty buffer and no motion. NoEffect when already acquired;
    // Unavailable while input is lost to the process; InvalidParam without a data format.
    [[nodiscard]] InputResult Acquire();
    // NoEffect when not acquired.
    InputResult Unacquire();
    [[nodiscard]] bool IsAcquired() const;

    // Ok when data arrived since the last read, NoEffect when none; a failure when the device
    // is not acquired.
    [[nodiscard]] InputResult Poll();
    // Takes up to *count buffered key events, oldest first, into events; *count becomes the
    // number taken. A keyboard-format device only.
    [[nodiscard]] InputResult GetBufferedKeys(KeyEvent* events, std::uint32_t* count);
    // The motion (or position) and the buttons. A mouse-format device only. The buttons go
    // through their presses and releases in the order they came, each read taking at most one
    // change of each button: a press and release between two reads read down, then up. Until a
    // read has shown every change, Poll reports data.
    [[nodiscard]] InputResult GetMouseState(MouseState* state);

private:
    friend class InputSystem;
    explicit InputDevice(DeviceState* state) : state_(state) {}
    DeviceState* state_;
};

// Called once per attached device of the class, in attachment order; returning false stops.
using DeviceCallback = bool (*)(const DeviceInstance& device, void* context);

// The input system object the game holds; it opens the attached devices. Cheap to make; all
// instances see the same devices.
class InputSystem {
public:
    void EnumerateDevices(DeviceClass deviceClass, DeviceCallback callback, void* context) const;
    // The device of that instance, opened with no data format and not acquired; null when no such
    // device is attached or the system refuses.
    [[nodiscard]] std::unique_ptr<InputDevice> CreateDevice(const DeviceGuid& instance) const;
};

// ---------------------------------------------------------------------------------------------
// The feed: what a back end calls when the window's events arrive. Every event goes to every
// acquired device of its class.

// The calls a test can make fail (each with InputResult::Failed, CreateDevice with null).
enum class InputCall : std::uint8_t {
    CreateDevice,
    GetCapabilities,
    SetDataFormat,
    SetCooperativeLevel,
    SetBufferSize,
    SetAxisMode,
    Acquire,
    Poll,
    Read,
};

namespace input_feed {

// Makes a device visible to enumeration; an instance already attached is left as it is.
void AttachDevice(const DeviceInstance& device);
// Removes every device: opened ones fail from then on (InputLost, then NotAcquired; acquiring
// fails).
void DetachAllDevices();

void DeliverKey(std::uint8_t code, bool down);
void DeliverMouseMotion(std::int32_t dx, std::int32_t dy);
void DeliverMouseWheel(std::int32_t dz);
void DeliverMouseButton(int button, bool down);

// Lost: every acquired device loses its acquisition and no device can be acquired until input
// comes back (the window lost its activation, or another owner took the devices).
void SetInputLost(bool lost);
[[nodiscard]] bool IsInputLost();

// Test seam: while set, every call of that kind fails.
void SetCallFails(InputCall call, bool fails);
// Back to no failing calls, input not lost, all buttons up (the attached devices stay).
void ResetState();

}  // namespace input_feed

}  // namespace platform
