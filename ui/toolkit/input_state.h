// The per-frame input states: the keyboard read as a pad of sixteen virtual buttons (and direct
// key tests by key usage), and the mouse as a position in screen units with held, pressed,
// released and auto-repeat bits per button. Both are updated once per frame by the frame step
// (keyboard first) and once more when a window opens. Main thread only.
#pragma once

#include <array>
#include <cstdint>

namespace platform {
class InputSystem;
class Window;
}  // namespace platform

namespace vhgl {
class CDX9StandardKeyboard;
class CDX9StandardMouse;
}  // namespace vhgl

// Mouse button bits.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseMiddle = 4;

// Virtual pad buttons.
inline constexpr std::uint32_t kPadTab = 0x0001;
inline constexpr std::uint32_t kPadPageUp = 0x0002;
inline constexpr std::uint32_t kPadPageDown = 0x0004;
inline constexpr std::uint32_t kPadSpace = 0x0008;
inline constexpr std::uint32_t kPadUp = 0x0010;
inline constexpr std::uint32_t kPadRight = 0x0020;
inline constexpr std::uint32_t kPadDown = 0x0040;
inline constexpr std::uint32_t kPadLeft = 0x0080;
inline constexpr std::uint32_t kPadHome = 0x0100;
inline constexpr std::uint32_t kPadEnd = 0x0200;
inline constexpr std::uint32_t kPadInsert = 0x0400;
inline constexpr std::uint32_t kPadDelete = 0x0800;
inline constexpr std::uint32_t kPadBracket = 0x1000;
inline constexpr std::uint32_t kPadEnter = 0x2000;
inline constexpr std::uint32_t kPadBack = 0x4000;  // Backspace, or Escape
inline constexpr std::uint32_t kPadHash = 0x8000;

// Key usages the pad reads.
inline constexpr int kKeyUsageEscape = 41;
// Key usages of the answers to a yes-no question, which its windows read themselves.
inline constexpr int kKeyUsageY = 28;
inline constexpr int kKeyUsageN = 17;

// The keyboard as a pad. The device exists only while the game window is active.
class CPadState {
public:
    CPadState() = default;
    ~CPadState();
    CPadState(const CPadState&) = delete;
    CPadState& operator=(const CPadState&) = delete;

    void Update();
    [[nodiscard]] vhgl::CDX9StandardKeyboard* Device() const { return device_; }
    void DropDevice();

private:
    vhgl::CDX9StandardKeyboard* device_ = nullptr;  // one counted reference
};

class CMouseState {
public:
    CMouseState() = default;
    ~CMouseState();
    CMouseState(const CMouseState&) = delete;
    CMouseState& operator=(const CMouseState&) = delete;

    void Update();
    // A release of a button of the mask with press and release inside the client area and at most
    // 4 units apart on each axis.
    [[nodiscard]] bool IsClick(int mask) const;
    // The position of the button whose single bit is given; (-1, -1) for any other mask.
    void GetPressPos(int mask, float* x, float* y) const;
    void GetReleasePos(int mask, float* x, float* y) const;
    [[nodiscard]] vhgl::CDX9StandardMouse* Device() const { return device_; }

    float x = 0.0f;
    float y = 0.0f;
    std::int32_t held = 0;
    std::int32_t pressed = 0;
    std::int32_t released = 0;
    std::int32_t repeat = 0;
    std::array<std::int32_t, 3> firstRepeat{};
    std::array<std::int32_t, 3> repeatPeriod{};
    std::array<std::array<float, 2>, 3> pressPos{};
    std::array<std::array<float, 2>, 3> releasePos{};
    std::int32_t wheel = 0;
    bool reset = false;

private:
    void ClearFields();
    vhgl::CDX9StandardMouse* device_ = nullptr;  // one counted reference
};

// The global states: built on first use (the keyboard with its device at once, the mouse with
// none), null from the Find calls until then.
CPadState* GetPadState();
CMouseState* GetMouseState();
[[nodiscard]] CPadState* FindPadState();
[[nodiscard]] CMouseState* FindMouseState();
void DestroyPadState();
void DestroyMouseState();
// Both updates, each when its state exists.
void RefreshInputStates();

// Keyboard tests (false without a pad state or a device).
[[nodiscard]] bool IsPadKeyDown(int key);
[[nodiscard]] bool IsPadKeyPressed(int key);
[[nodiscard]] bool IsPadKeyRepeated(int key);
[[nodiscard]] bool ArePadButtonsDown(std::uint32_t mask);
[[nodiscard]] bool ArePadButtonsPressed(std::uint32_t mask);
[[nodiscard]] bool ArePadButtonsRepeated(std::uint32_t mask);
[[nodiscard]] int PadButtonToKey(std::uint32_t bit);
[[nodiscard]] bool IsShiftKeyDown();
[[nodiscard]] bool IsControlKeyDown();

// Mouse reads ((-1, -1) without a mouse state).
void GetMousePos(int* x, int* y);
void GetMousePosF(float* x, float* y);
void GetMousePressPos(int mask, int* x, int* y);
void GetMousePressPosF(int mask, float* x, float* y);
[[nodiscard]] bool IsMouseButtonPressed(int mask);
[[nodiscard]] bool IsMouseButtonReleased(int mask);
[[nodiscard]] bool IsMouseInClient();
// The game window's client size, each at least 2.
[[nodiscard]] int GetClientWidth();
[[nodiscard]] int GetClientHeight();

// What the states read of the game: its window (activation, client size, cursor), the input
// system the devices are made on, and the mouse-inside flag. The default is the application's.
struct InputHost {
    platform::Window* window = nullptr;
    platform::InputSystem* input = nullptr;
    bool mouseInside = false;
};
using InputHostSource = InputHost (*)();
// For tests: another source (null: the application's again).
void SetInputHostSource(InputHostSource source);
// The game window the states read (none before it exists).
[[nodiscard]] platform::Window* GetInputHostWindow();
