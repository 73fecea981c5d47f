/*
 * Turns the raw keyboard and mouse devices into per-update state that the rest of the interface
 * queries through free functions. RefreshInputStates updates the two global states, and each
 * update first asks Host for the window, the input system and the mouse-inside flag. A device is
 * created by one update and polled from the next one on. Keyboard tests read the device's hold
 * counters directly, while the mouse update compares the buttons with those held last time to get
 * presses, releases and repeats. Queries made before a state or its keyboard device exists answer
 * false or (-1, -1).
 */
#include "ui/toolkit/input_state.h"

#include <cmath>
#include <cstdlib>

#include "app/application.h"
#include "app/screen_settings.h"
#include "engine/input/input_desc.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

CPadState* g_padState = nullptr;
CMouseState* g_mouseState = nullptr;

// Without an application the host keeps its defaults: no window, no input system and the mouse not
// inside. The callers check for these nulls.
InputHost ApplicationHost() {
    InputHost host;
    if (CApplication* application = GetApplication(); application != nullptr) {
        host.window = application->GetWindow();
        host.input = application->GetInputSystem();
        host.mouseInside = application->IsMouseInside();
    }
    return host;
}

InputHostSource g_hostSource = nullptr;

// The source is asked again on every call, so a change made by SetInputHostSource takes effect
// with the next read.
InputHost Host() { return g_hostSource != nullptr ? g_hostSource() : ApplicationHost(); }

bool IsGameWindowActive(const InputHost& host) { return host.window != nullptr && host.window->IsActive(); }

vhgl::S_INPUT_DEVICE_DESC DeviceDesc(const InputHost& host) {
    vhgl::S_INPUT_DEVICE_DESC desc;
    desc.window = host.window;
    desc.input = host.input;
    desc.cooperativeFlags = platform::kCooperativeNonExclusive | platform::kCooperativeForeground;
    return desc;
}

// A client size below 3 counts as 2.
int AtLeastTwo(int size) { return size < 3 ? 2 : size; }

// A missing window counts as width 0 and so becomes 2, which keeps the division in ToScreenUnits
// away from zero.
int ClientWidthOf(const InputHost& host) {
    return AtLeastTwo(host.window != nullptr ? host.window->ClientRect().Width() : 0);
}
int ClientHeightOf(const InputHost& host) {
    return AtLeastTwo(host.window != nullptr ? host.window->ClientRect().Height() : 0);
}

// One axis of the cursor in screen units.
float ToScreenUnits(int client, int clientSize, int screenSize) {
    // With a client width of 1280 and a screen width of 1920, client x 640 becomes 960. A cursor
    // left of the area gives -1, and one past the last pixel gives the full 1920, so both sides
    // can be told from a position inside.
    if (client < 0) return -1.0f;
    if (client > clientSize - 1) return static_cast<float>(screenSize);
    return static_cast<float>(screenSize) / static_cast<float>(clientSize) * static_cast<float>(client);
}

// The repeat counters rise by 2 in each update, so 16 ticks are eight updates and 4 ticks are two.
constexpr int kFirstRepeatTicks = 16;
constexpr int kRepeatPeriodTicks = 4;
constexpr int kClickSlack = 4;

// Only a single button has an index; a combined mask such as 3 gives -1.
int ButtonIndex(int mask) {
    switch (mask) {
        case kMouseLeft: return 0;
        case kMouseRight: return 1;
        case kMouseMiddle: return 2;
        default: return -1;
    }
}

// Key tests on the device's hold counter of a usage.
enum class KeyTest { Down, Pressed, Repeated };

bool TestKey(const vhgl::CDX9StandardKeyboard& keyboard, int key, KeyTest test) {
    // Only the low eight bits of the key are used, so 297 would test the same usage as 41.
    const std::uint8_t count = keyboard.GetHoldCount(static_cast<std::uint16_t>(key & 0xFF));
    switch (test) {
        case KeyTest::Down: return count != 0;
        case KeyTest::Pressed: return count == 1;
        // The count of 1 reports the press itself; after that the key is silent until the count
        // exceeds the repeat delay, and from then on every test is true while the key stays down.
        case KeyTest::Repeated: return count == 1 || count > keyboard.GetRepeatDelay();
    }
    return false;
}

bool TestKey(int key, KeyTest test) {
    const vhgl::CDX9StandardKeyboard* keyboard = g_padState != nullptr ? g_padState->Device() : nullptr;
    return keyboard != nullptr && TestKey(*keyboard, key, test);
}

// Every button in the mask has to pass the test, so kPadUp | kPadEnter needs both keys. With a
// keyboard present an empty mask passes, because no bit is left to fail.
bool TestButtons(std::uint32_t mask, KeyTest test) {
    const vhgl::CDX9StandardKeyboard* keyboard = g_padState != nullptr ? g_padState->Device() : nullptr;
    if (keyboard == nullptr) return false;
    // The unsigned bit becomes 0 once it is shifted out at the top, which ends the loop after all
    // 32 bits.
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) == 0) continue;
        bool satisfied = TestKey(*keyboard, PadButtonToKey(bit), test);
        // The back button has two keys, and Escape is tried only when Backspace fails the same
        // test.
        if (!satisfied && bit == kPadBack) satisfied = TestKey(*keyboard, kKeyUsageEscape, test);
        if (!satisfied) return false;
    }
    return true;
}

}  // namespace

void SetInputHostSource(InputHostSource source) { g_hostSource = source; }

platform::Window* GetInputHostWindow() { return Host().window; }

// ---------------------------------------------------------------------------------------------
// The keyboard

CPadState::~CPadState() { DropDevice(); }

// Gives back the one reference and clears the pointer, so a second call does nothing and the next
// active update creates a new device.
void CPadState::DropDevice() {
    if (device_ == nullptr) return;
    (void)device_->Release();
    device_ = nullptr;
}

void CPadState::Update() {
    const InputHost host = Host();
    // Dropping the device when the window loses activation makes all key tests false at once, so
    // no key stays down while the player is elsewhere.
    if (!IsGameWindowActive(host)) {
        DropDevice();
        return;
    }
    // The update that creates the device does not poll it. If creation gives null, the next update
    // tries again.
    if (device_ == nullptr) {
        device_ = vhgl::CreateStandardKeyboard(0, DeviceDesc(host));
        return;
    }
    (void)device_->Poll();
}

int PadButtonToKey(std::uint32_t bit) {
    switch (bit) {
        case kPadTab: return 43;
        case kPadPageUp: return 75;
        case kPadPageDown: return 78;
        case kPadSpace: return 44;
        case kPadUp: return 82;
        case kPadRight: return 79;
        case kPadDown: return 81;
        case kPadLeft: return 80;
        case kPadHome: return 74;
        case kPadEnd: return 77;
        case kPadInsert: return 73;
        case kPadDelete: return 76;
        case kPadBracket: return 48;
        case kPadEnter: return 40;
        case kPadBack: return 42;
        case kPadHash: return 50;
        // Any value that is not exactly one of the sixteen pad bits, including a combination of
        // them, ends up as Escape.
        default: return kKeyUsageEscape;
    }
}

bool IsPadKeyDown(int key) { return TestKey(key, KeyTest::Down); }
bool IsPadKeyPressed(int key) { return TestKey(key, KeyTest::Pressed); }
bool IsPadKeyRepeated(int key) { return TestKey(key, KeyTest::Repeated); }
bool ArePadButtonsDown(std::uint32_t mask) { return TestButtons(mask, KeyTest::Down); }
bool ArePadButtonsPressed(std::uint32_t mask) { return TestButtons(mask, KeyTest::Pressed); }
bool ArePadButtonsRepeated(std::uint32_t mask) { return TestButtons(mask, KeyTest::Repeated); }

bool IsShiftKeyDown() {
    const vhgl::CDX9StandardKeyboard* keyboard = g_padState != nullptr ? g_padState->Device() : nullptr;
    // Either one of the two modifier bits is enough.
    return keyboard != nullptr && (keyboard->GetModifierState() & 0x22u) != 0;
}

bool IsControlKeyDown() {
    const vhgl::CDX9StandardKeyboard* keyboard = g_padState != nullptr ? g_padState->Device() : nullptr;
    return keyboard != nullptr && (keyboard->GetModifierState() & 0x11u) != 0;
}

// ---------------------------------------------------------------------------------------------
// The mouse

CMouseState::~CMouseState() {
    if (device_ != nullptr) (void)device_->Release();
}

// Resets all the public state but leaves the device alone, so Update can call it right after
// creating one.
void CMouseState::ClearFields() {
    x = y = 0.0f;
    held = pressed = released = repeat = wheel = 0;
    firstRepeat = {};
    repeatPeriod = {};
    pressPos = {};
    releasePos = {};
    reset = false;
}

void CMouseState::Update() {
    // One host is used for the whole update, so the client size, cursor and activation checks
    // refer to the same window.
    const InputHost host = Host();
    const int clientWidth = ClientWidthOf(host);
    const int clientHeight = ClientHeightOf(host);
    if (device_ == nullptr) {
        // Without an input system no device is made and the state stays cleared; creation is tried
        // again in the next update.
        if (host.input != nullptr) device_ = vhgl::CreateStandardMouse(0, 0, clientWidth, clientHeight, DeviceDesc(host));
        ClearFields();
        return;
    }

    // A poll that finds nothing new is still a good one: only a failing device drops the bits.
    const bool fresh = device_->Poll();
    bool ok = !device_->PollFailed();
    bool valid = true;
    const int cx = host.window != nullptr ? host.window->CursorX() : 0;
    const int cy = host.window != nullptr ? host.window->CursorY() : 0;
    x = ToScreenUnits(cx, clientWidth, GetScreenWidth());
    y = ToScreenUnits(cy, clientHeight, GetScreenHeight());
    // An inactive window alone does not stop the mouse: the cursor must also be outside. Then the
    // position becomes (-1, -1) and valid keeps the button code from reporting a release.
    if (!IsGameWindowActive(host) && !host.mouseInside) {
        x = y = -1.0f;
        valid = false;
        ok = false;
    }
    // Carries out the clearing that the previous update asked for. Since held is emptied too, a
    // button that is still down counts as newly pressed once the device reads well.
    if (reset) {
        pressed = released = repeat = held = wheel = 0;
        reset = false;
    }
    if (!ok) {
        if ((held & 0xF) == 0) {
            wheel = 0;
            return;
        }
        // A button was held when the input failed, so this update still runs the button code
        // below, and the next one starts from clear bits.
        reset = true;
    }

    // Button indices 0, 1 and 2 become the bits 1, 2 and 4, the same as the kMouse masks.
    int down = 0;
    for (int button = 0; button < 3; ++button) {
        if ((device_->GetButton(button) & vhgl::kMouseButtonDownBit) != 0) down |= 1 << button;
    }
    pressed = released = repeat = 0;
    for (int button = 0; button < 3; ++button) {
        const int m = 1 << button;
        const auto b = static_cast<std::size_t>(button);
        if ((down & m) != 0) {
            // held still describes the previous update here, so a bit that is down but not held is
            // a fresh press. That is why held is replaced only after the loop.
            if ((held & m) == 0) {
                pressed |= m;
                repeat |= m;
                firstRepeat[b] = 0;
                pressPos[b] = {x, y};
            }
            // The press update already adds its 2 ticks. Counting it as update 1, repeat is set in
            // update 1, again in update 8 when the counter reaches 16, and then in updates 10, 12
            // and so on.
            if (firstRepeat[b] < kFirstRepeatTicks) {
                firstRepeat[b] += 2;
                if (firstRepeat[b] >= kFirstRepeatTicks) {
                    repeat |= m;
                    repeatPeriod[b] = 0;
                }
            } else if (repeatPeriod[b] < kRepeatPeriodTicks) {
                repeatPeriod[b] += 2;
                if (repeatPeriod[b] >= kRepeatPeriodTicks) {
                    repeat |= m;
                    repeatPeriod[b] = 0;
                }
            }
        } else {
            // A release seen while the input is not valid is dropped, and releasePos keeps its
            // earlier value, so leaving the window cannot produce a click.
            if ((held & m) != 0 && valid) {
                released |= m;
                releasePos[b] = {x, y};
            }
            firstRepeat[b] = 0;
            repeatPeriod[b] = 0;
        }
    }
    held = down;
    // Without fresh data the wheel counts as 0, so movement from an earlier poll is not reported
    // twice.
    wheel = fresh ? device_->GetState().wheel : 0;
}

bool CMouseState::IsClick(int mask) const {
    if ((released & mask) == 0) return false;
    const int width = GetClientWidth();
    const int height = GetClientHeight();
    auto inside = [&](const std::array<float, 2>& p) {
        return p[0] >= 0.0f && p[0] <= static_cast<float>(width - 1) && p[1] >= 0.0f &&
               p[1] <= static_cast<float>(height - 1);
    };
    // The buttons of the mask are judged one by one, each with its own press and release, and a
    // single one that qualifies is enough.
    for (int button = 0; button < 3; ++button) {
        const int m = 1 << button;
        if ((released & mask & m) == 0) continue;
        const auto& press = pressPos[static_cast<std::size_t>(button)];
        const auto& release = releasePos[static_cast<std::size_t>(button)];
        if (!inside(press) || !inside(release)) continue;
        // The slack is inclusive: pressed at x 100 and released at 104 is a click, at 105 it is
        // not.
        if (std::fabs(release[0] - press[0]) <= kClickSlack && std::fabs(release[1] - press[1]) <= kClickSlack) {
            return true;
        }
    }
    return false;
}

void CMouseState::GetPressPos(int mask, float* px, float* py) const {
    const int b = ButtonIndex(mask);
    *px = b < 0 ? -1.0f : pressPos[static_cast<std::size_t>(b)][0];
    *py = b < 0 ? -1.0f : pressPos[static_cast<std::size_t>(b)][1];
}

void CMouseState::GetReleasePos(int mask, float* px, float* py) const {
    const int b = ButtonIndex(mask);
    *px = b < 0 ? -1.0f : releasePos[static_cast<std::size_t>(b)][0];
    *py = b < 0 ? -1.0f : releasePos[static_cast<std::size_t>(b)][1];
}

// ---------------------------------------------------------------------------------------------
// The globals

CPadState* GetPadState() {
    // The pointer is set before the update runs. With an active window that update creates the
    // device; otherwise creation is left to a later refresh.
    if (g_padState == nullptr) {
        g_padState = new CPadState;
        const InputHost host = Host();
        if (IsGameWindowActive(host)) g_padState->Update();
    }
    return g_padState;
}

CMouseState* GetMouseState() {
    if (g_mouseState == nullptr) g_mouseState = new CMouseState;
    return g_mouseState;
}

CPadState* FindPadState() { return g_padState; }
CMouseState* FindMouseState() { return g_mouseState; }

void DestroyPadState() {
    delete g_padState;
    // Clearing the pointer lets the queries fall back to their defaults and the next GetPadState
    // build a new state.
    g_padState = nullptr;
}

void DestroyMouseState() {
    delete g_mouseState;
    g_mouseState = nullptr;
}

void RefreshInputStates() {
    if (g_padState != nullptr) g_padState->Update();
    if (g_mouseState != nullptr) g_mouseState->Update();
}

void GetMousePosF(float* px, float* py) {
    *px = g_mouseState != nullptr ? g_mouseState->x : -1.0f;
    *py = g_mouseState != nullptr ? g_mouseState->y : -1.0f;
}

// The conversion drops the fraction, so 99.9 becomes 99, while the outside value -1 stays exactly
// -1.
void GetMousePos(int* px, int* py) {
    float fx = 0.0f;
    float fy = 0.0f;
    GetMousePosF(&fx, &fy);
    *px = static_cast<int>(fx);
    *py = static_cast<int>(fy);
}

void GetMousePressPosF(int mask, float* px, float* py) {
    if (g_mouseState == nullptr) {
        *px = *py = -1.0f;
        return;
    }
    g_mouseState->GetPressPos(mask, px, py);
}

void GetMousePressPos(int mask, int* px, int* py) {
    float fx = 0.0f;
    float fy = 0.0f;
    GetMousePressPosF(mask, &fx, &fy);
    *px = static_cast<int>(fx);
    *py = static_cast<int>(fy);
}

bool IsMouseButtonPressed(int mask) { return g_mouseState != nullptr && (g_mouseState->pressed & mask) != 0; }
bool IsMouseButtonReleased(int mask) { return g_mouseState != nullptr && (g_mouseState->released & mask) != 0; }

int GetClientWidth() { return ClientWidthOf(Host()); }
int GetClientHeight() { return ClientHeightOf(Host()); }

bool IsMouseInClient() {
    int px = 0;
    int py = 0;
    GetMousePos(&px, &py);
    return px >= 0 && px <= GetClientWidth() - 1 && py >= 0 && py <= GetClientHeight() - 1;
}
