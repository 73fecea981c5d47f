/*
 * Drives the platform input layer through its headless back end and checks the result codes and
 * data that opened keyboards and mice give back. Tests push keys, motion, buttons, losses and
 * scripted failures through static HeadlessInput calls, then read them from devices made by the
 * fixture's InputSystem. That back end is shared by all the tests, so the fixture resets it around
 * each one. Devices follow a fixed order: data format and other settings first, then Acquire, then
 * Poll and reads. Keyboards are read as a queue of events, mice as a state that gathers motion and
 * steps through button changes.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/headless/input_feed.h"

namespace {

using platform::AxisMode;
using platform::DataFormat;
using platform::DeviceClass;
using platform::DeviceGuid;
using platform::HeadlessInput;
using platform::InputCall;
using platform::InputDevice;
using platform::InputResult;
using platform::KeyEvent;
using platform::MouseState;

class InputTest : public ::testing::Test {
protected:
    // Pushed events, attached devices and scripted failures live outside the fixture object, so a
    // new fixture alone would not give a fresh start.
    void SetUp() override { HeadlessInput::Reset(); }
    void TearDown() override { HeadlessInput::Reset(); }

    // A device opened and set up the way the library sets up its own.
    std::unique_ptr<InputDevice> OpenKeyboard(std::uint32_t bufferSize, DeviceGuid guid = HeadlessInput::DefaultKeyboard()) {
        auto device = system_.CreateDevice(guid);
        EXPECT_NE(device, nullptr);
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer. A failure is recorded here and null handed back, so callers assert on the
        // result before using it.
        if (device == nullptr) return nullptr;
        EXPECT_EQ(device->SetDataFormat(DataFormat::Keyboard), InputResult::Ok);
        EXPECT_EQ(device->SetCooperativeLevel(nullptr, platform::kCooperativeNonExclusive | platform::kCooperativeForeground),
                  InputResult::Ok);
        // Buffer size and data format have to be set before Acquire: on an acquired device both
        // calls return InvalidState.
        EXPECT_EQ(device->SetBufferSize(bufferSize), InputResult::Ok);
        EXPECT_EQ(device->Acquire(), InputResult::Ok);
        return device;
    }

    // Sets no buffer size, since mouse tests take a whole state with GetMouseState instead of
    // reading a queue of events.
    std::unique_ptr<InputDevice> OpenMouse(AxisMode mode = AxisMode::Relative) {
        auto device = system_.CreateDevice(HeadlessInput::DefaultMouse());
        EXPECT_NE(device, nullptr);
        if (device == nullptr) return nullptr;
        EXPECT_EQ(device->SetDataFormat(DataFormat::Mouse), InputResult::Ok);
        EXPECT_EQ(device->SetAxisMode(mode), InputResult::Ok);
        EXPECT_EQ(device->Acquire(), InputResult::Ok);
        return device;
    }

    static std::vector<KeyEvent> Read(InputDevice& device, std::uint32_t count, InputResult expected = InputResult::Ok) {
        std::vector<KeyEvent> events(count);
        // Goes in as the room in the array and comes out as the number of events stored. With room
        // for 8 and one event waiting, the returned vector is cut to size 1.
        std::uint32_t got = count;
        EXPECT_EQ(device.GetBufferedKeys(events.data(), &got), expected);
        events.resize(got);
        return events;
    }

    platform::InputSystem system_;
};

// Gathers the instance guids in the order the system reports them, so callers can compare order as
// well as content.
std::vector<DeviceGuid> Enumerate(const platform::InputSystem& system, DeviceClass deviceClass) {
    std::vector<DeviceGuid> found;
    system.EnumerateDevices(
        deviceClass,
        [](const platform::DeviceInstance& device, void* context) {
            // The lambda captures nothing; the vector travels through the untyped context pointer.
            // The cast must match the type of the address passed as the last argument.
            static_cast<std::vector<DeviceGuid>*>(context)->push_back(device.instance);
            return true;
        },
        &found);
    return found;
}

TEST_F(InputTest, EnumerationListsAttachedDevicesByClassInOrder) {
    // Attached after the default keyboard, and expected second in the list.
    const DeviceGuid japanese = HeadlessInput::AttachKeyboard(platform::kKeyboardSubtypeJapanese106);
    EXPECT_EQ(Enumerate(system_, DeviceClass::Keyboard), (std::vector<DeviceGuid>{HeadlessInput::DefaultKeyboard(), japanese}));
    EXPECT_EQ(Enumerate(system_, DeviceClass::Pointer), (std::vector<DeviceGuid>{HeadlessInput::DefaultMouse()}));

    // The capabilities carry the type word with its subtype.
    auto device = system_.CreateDevice(japanese);
    ASSERT_NE(device, nullptr);
    platform::DeviceCaps caps;
    EXPECT_EQ(device->GetCapabilities(&caps), InputResult::InvalidParam) << "size not set";
    caps.size = sizeof(caps);
    ASSERT_EQ(device->GetCapabilities(&caps), InputResult::Ok);
    EXPECT_EQ(platform::DeviceTypeOf(caps.deviceType), platform::kDeviceTypeKeyboard);
    EXPECT_EQ(platform::DeviceSubtypeOf(caps.deviceType), platform::kKeyboardSubtypeJapanese106);

    // The guid kept from before is no longer enough to create a device once everything is
    // detached.
    HeadlessInput::DetachAll();
    EXPECT_TRUE(Enumerate(system_, DeviceClass::Keyboard).empty());
    EXPECT_EQ(system_.CreateDevice(japanese), nullptr);
}

TEST_F(InputTest, SetUpCallsCheckTheirArguments) {
    auto keyboard = system_.CreateDevice(HeadlessInput::DefaultKeyboard());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->Acquire(), InputResult::InvalidParam) << "no data format yet";
    EXPECT_EQ(keyboard->SetDataFormat(DataFormat::Mouse), InputResult::InvalidParam);
    EXPECT_EQ(keyboard->SetAxisMode(AxisMode::Relative), InputResult::InvalidParam);

    struct Case {
        std::uint32_t flags;
        InputResult expected;
    };
    using namespace platform;
    // A valid level has exactly one of exclusive and non-exclusive and exactly one of foreground
    // and background; the Windows key flag may be added. The refused rows in turn lack the first
    // choice, make it twice, make the second choice twice, and carry the extra bit 0x100.
    const Case cases[] = {
        {kCooperativeNonExclusive | kCooperativeForeground, InputResult::Ok},
        {kCooperativeExclusive | kCooperativeBackground | kCooperativeNoWindowsKey, InputResult::Ok},
        {kCooperativeForeground, InputResult::InvalidParam},
        {kCooperativeExclusive | kCooperativeNonExclusive | kCooperativeForeground, InputResult::InvalidParam},
        {kCooperativeNonExclusive | kCooperativeForeground | kCooperativeBackground, InputResult::InvalidParam},
        {kCooperativeNonExclusive | kCooperativeForeground | 0x100, InputResult::InvalidParam},
    };
    for (const Case& c : cases) EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, c.flags), c.expected) << c.flags;

    ASSERT_EQ(keyboard->SetDataFormat(DataFormat::Keyboard), InputResult::Ok);
    ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
    // Repeating Acquire or Unacquire is harmless and answers NoEffect, which callers can tell from
    // both success and an error.
    EXPECT_EQ(keyboard->Acquire(), InputResult::NoEffect);
    EXPECT_EQ(keyboard->SetBufferSize(8), InputResult::InvalidState);
    EXPECT_EQ(keyboard->SetDataFormat(DataFormat::Keyboard), InputResult::InvalidState);
    std::uint32_t count = 1;
    KeyEvent event;
    // The device is acquired but has no event buffer, because the SetBufferSize call above was
    // refused.
    EXPECT_EQ(keyboard->GetBufferedKeys(&event, &count), InputResult::NotBuffered);
    EXPECT_EQ(keyboard->Unacquire(), InputResult::Ok);
    EXPECT_EQ(keyboard->Unacquire(), InputResult::NoEffect);
    EXPECT_EQ(keyboard->Poll(), InputResult::NotAcquired);
}

TEST_F(InputTest, KeyEventsAreBufferedOnlyWhileAcquiredAndReadOldestFirst) {
    HeadlessInput::PushKey(platform::kKeyA, true);  // no device yet
    auto keyboard = OpenKeyboard(8);
    ASSERT_NE(keyboard, nullptr);
    // Poll also tells whether input is waiting: NoEffect here with nothing buffered, Ok below once
    // keys have been pushed.
    EXPECT_EQ(keyboard->Poll(), InputResult::NoEffect);
    EXPECT_TRUE(Read(*keyboard, 8).empty());

    HeadlessInput::PushKey(platform::kKeyA, true);
    HeadlessInput::PushKey(platform::kKeyRightControl, true);
    HeadlessInput::PushKey(platform::kKeyA, false);
    EXPECT_EQ(keyboard->Poll(), InputResult::Ok);
    // Takes two of the three events; the release of A must stay queued for the next read.
    const auto first = Read(*keyboard, 2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].code, platform::kKeyA);
    EXPECT_TRUE(first[0].down);
    EXPECT_EQ(first[1].code, platform::kKeyRightControl);
    const auto rest = Read(*keyboard, 8);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].code, platform::kKeyA);
    EXPECT_FALSE(rest[0].down);

    ASSERT_EQ(keyboard->Unacquire(), InputResult::Ok);
    HeadlessInput::PushKey(platform::kKeyB, true);
    ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
    EXPECT_TRUE(Read(*keyboard, 8).empty()) << "events while unacquired are not kept";
}

TEST_F(InputTest, AFullBufferDropsNewEventsAndTheNextReadTellsOnce) {
    auto keyboard = OpenKeyboard(62);
    ASSERT_NE(keyboard, nullptr);
    // Codes run from 1 to 70 against a buffer of 62, so codes 63 to 70 are dropped and the oldest
    // events survive.
    for (int i = 0; i < 70; ++i) HeadlessInput::PushKey(static_cast<std::uint8_t>(i + 1), true);
    // Asks for more than the buffer holds, so the size of the result shows the buffer's limit and
    // not the reader's. The overflow result still delivers the 62 kept events.
    const auto events = Read(*keyboard, 100, InputResult::BufferOverflow);
    ASSERT_EQ(events.size(), 62u);
    EXPECT_EQ(events.front().code, 1);
    EXPECT_EQ(events.back().code, 62);
    EXPECT_TRUE(Read(*keyboard, 100, InputResult::Ok).empty());
}

TEST_F(InputTest, ALossFailsOnceAsLostThenAsNotAcquiredUntilInputReturns) {
    auto keyboard = OpenKeyboard(8);
    auto mouse = OpenMouse();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(mouse, nullptr);
    HeadlessInput::PushKey(platform::kKeyA, true);

    HeadlessInput::SetLost(true);
    // The device stops counting as acquired at once, before any call has reported the loss.
    EXPECT_FALSE(keyboard->IsAcquired());
    EXPECT_EQ(keyboard->Poll(), InputResult::InputLost);
    EXPECT_EQ(keyboard->Poll(), InputResult::NotAcquired);
    MouseState state;
    // Each device reports the loss for itself: the keyboard has already used up its InputLost, yet
    // the mouse still gives its own.
    EXPECT_EQ(mouse->GetMouseState(&state), InputResult::InputLost);
    // While the loss lasts, Acquire answers Unavailable, so a caller can keep trying until input
    // returns.
    EXPECT_EQ(keyboard->Acquire(), InputResult::Unavailable);
    HeadlessInput::PushKey(platform::kKeyB, true);

    HeadlessInput::SetLost(false);
    EXPECT_EQ(keyboard->Acquire(), InputResult::Ok);
    EXPECT_TRUE(Read(*keyboard, 8).empty()) << "what was buffered before the loss and sent during it is gone";
    HeadlessInput::PushKey(platform::kKeyC, true);
    EXPECT_EQ(Read(*keyboard, 8).size(), 1u);
}

TEST_F(InputTest, ScriptedFailuresHitTheirCallOnly) {
    // Same order as the results array below, because the check pairs the two by index.
    const InputCall calls[] = {InputCall::GetCapabilities, InputCall::SetDataFormat, InputCall::SetCooperativeLevel,
                               InputCall::SetBufferSize, InputCall::Acquire, InputCall::Poll, InputCall::Read};
    for (InputCall call : calls) {
        SCOPED_TRACE(static_cast<int>(call));
        // A new device for each pass, so settings made in one pass cannot change the results of
        // the next.
        auto keyboard = system_.CreateDevice(HeadlessInput::DefaultKeyboard());
        ASSERT_NE(keyboard, nullptr);
        HeadlessInput::FailCall(call, true);
        platform::DeviceCaps caps;
        caps.size = sizeof(caps);
        // A braced list is evaluated from left to right, so these calls run as a normal set-up
        // sequence. A scripted failure can upset later calls, but with another code: if
        // SetDataFormat fails, Acquire finds no format and returns InvalidParam, not Failed.
        const InputResult results[] = {
            keyboard->GetCapabilities(&caps),
            keyboard->SetDataFormat(DataFormat::Keyboard),
            keyboard->SetCooperativeLevel(nullptr, platform::kCooperativeNonExclusive | platform::kCooperativeForeground),
            keyboard->SetBufferSize(4),
            keyboard->Acquire(),
            keyboard->Poll(),
            [&] {
                KeyEvent event;
                std::uint32_t count = 1;
                return keyboard->GetBufferedKeys(&event, &count);
            }(),
        };
        for (std::size_t i = 0; i < std::size(calls); ++i) {
            if (calls[i] == call) {
                EXPECT_EQ(results[i], InputResult::Failed) << i;
            } else {
                EXPECT_NE(results[i], InputResult::Failed) << i;
            }
        }
        HeadlessInput::FailCall(call, false);
    }
    // Tested apart from the others because CreateDevice returns a pointer and shows its failure as
    // null, not as a result code.
    HeadlessInput::FailCall(InputCall::CreateDevice, true);
    EXPECT_EQ(system_.CreateDevice(HeadlessInput::DefaultKeyboard()), nullptr);
}

TEST_F(InputTest, DetachingFailsTheOpenedDevices) {
    auto keyboard = OpenKeyboard(8);
    ASSERT_NE(keyboard, nullptr);
    HeadlessInput::DetachAll();
    // A detached device first reports a loss like any other. The difference shows on Acquire,
    // which gives Failed here and Unavailable during a loss that may end.
    EXPECT_EQ(keyboard->Poll(), InputResult::InputLost);
    EXPECT_EQ(keyboard->Acquire(), InputResult::Failed);
}

TEST_F(InputTest, MouseMotionAddsUpUntilReadAndButtonsShowTheirState) {
    auto mouse = OpenMouse();
    ASSERT_NE(mouse, nullptr);
    MouseState state;
    EXPECT_EQ(mouse->Poll(), InputResult::NoEffect);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.buttons, (std::array<std::uint8_t, 8>{}));

    // The two moves add up to x = 5 + 2 = 7 and y = -3 + 1 = -2.
    HeadlessInput::PushMouseMove(5, -3);
    HeadlessInput::PushMouseMove(2, 1);
    HeadlessInput::PushMouseWheel(120);
    HeadlessInput::PushMouseButton(0, true);
    HeadlessInput::PushMouseButton(7, true);
    // Buttons are numbered 0 to 7, so this push must leave the eight button bytes untouched.
    HeadlessInput::PushMouseButton(8, true);  // no such button
    EXPECT_EQ(mouse->Poll(), InputResult::Ok);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.x, 7);
    EXPECT_EQ(state.y, -2);
    EXPECT_EQ(state.wheel, 120);
    EXPECT_EQ(state.buttons, (std::array<std::uint8_t, 8>{0x80, 0, 0, 0, 0, 0, 0, 0x80}));

    // The read above took the motion, and a button merely held down does not count as new input.
    EXPECT_EQ(mouse->Poll(), InputResult::NoEffect);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.x, 0) << "relative motion is the motion since the last read";
    EXPECT_EQ(state.wheel, 0);
    EXPECT_EQ(state.buttons[0], 0x80) << "a held button stays down";

    HeadlessInput::PushMouseButton(0, false);
    EXPECT_EQ(mouse->Poll(), InputResult::Ok);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.buttons[0], 0);

    // Huge motions saturate instead of wrapping.
    HeadlessInput::PushMouseMove(0x7FFFFFFF, -0x7FFFFFFF);
    // The second push would take x to twice the largest 32-bit value. The sum stops at the limit
    // instead, and y stops at the lowest value, one below -0x7FFFFFFF.
    HeadlessInput::PushMouseMove(0x7FFFFFFF, -0x7FFFFFFF);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.x, 0x7FFFFFFF);
    EXPECT_EQ(state.y, -0x7FFFFFFF - 1);
}

// Reading does not clear the sums in this mode: x goes 4, then 4 - 1 = 3, and y goes 4, then 4 + 2
// = 6.
TEST_F(InputTest, AbsoluteAxesSumSinceAcquiring) {
    auto mouse = OpenMouse(AxisMode::Absolute);
    ASSERT_NE(mouse, nullptr);
    MouseState state;
    HeadlessInput::PushMouseMove(4, 4);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    HeadlessInput::PushMouseMove(-1, 2);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.x, 3);
    EXPECT_EQ(state.y, 6);
}

// Button changes that come between two reads are each shown, in order, one read per change of a
// button: a tap shorter than a frame reads down and then up, as a held click does.
TEST_F(InputTest, ButtonChangesBetweenReadsAreEachShownOneReadAfterAnother) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> pushed;  // button, down; all before the first read
        std::vector<std::array<std::uint8_t, 2>> reads;  // buttons 0 and 1 of each read
    };
    // A read takes changes in order until one button would change twice. With two buttons tapped,
    // both presses fit in the first read, and the release of button 0 starts the second, which
    // also takes the release of button 1.
    const Case cases[] = {
        {"a tap", {{0, true}, {0, false}}, {{0x80, 0}, {0, 0}, {0, 0}}},
        {"two taps", {{0, true}, {0, false}, {0, true}, {0, false}}, {{0x80, 0}, {0, 0}, {0x80, 0}, {0, 0}}},
        {"two buttons tapped", {{0, true}, {1, true}, {0, false}, {1, false}}, {{0x80, 0x80}, {0, 0}}},
        {"a press held", {{0, true}}, {{0x80, 0}, {0x80, 0}}},
        {"the second button", {{1, true}}, {{0, 0x80}, {0, 0x80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mouse = OpenMouse();
        ASSERT_NE(mouse, nullptr);
        for (const auto& [button, down] : c.pushed) HeadlessInput::PushMouseButton(button, down);
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            MouseState state;
            // Input waits before the first read, and before a later one exactly when its expected
            // state differs from the one before. For a tap the polls give Ok, Ok, NoEffect.
            const bool waiting = i == 0 || c.reads[i] != c.reads[i - 1];
            EXPECT_EQ(mouse->Poll(), waiting ? InputResult::Ok : InputResult::NoEffect) << "read " << i;
            ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
            EXPECT_EQ(state.buttons[0], c.reads[i][0]) << "read " << i;
            EXPECT_EQ(state.buttons[1], c.reads[i][1]) << "read " << i;
        }
        // The device goes before the reset, and the reset before the next case. Some cases end
        // with a button held, which the next mouse would otherwise read as down when acquired.
        mouse.reset();
        HeadlessInput::Reset();
    }
}

// A button held when the device is acquired reads down; its release is the next change.
TEST_F(InputTest, AButtonHeldAtAcquiringReadsDownUntilItsRelease) {
    // Pushed before any device exists. A key press sent that early is lost to the event buffer,
    // but a held mouse button is a state that the new device picks up.
    HeadlessInput::PushMouseButton(0, true);
    auto mouse = OpenMouse();
    ASSERT_NE(mouse, nullptr);
    MouseState state;
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.buttons[0], 0x80);
    // Two changes of one button between reads, so they take two reads: up first, then down again.
    HeadlessInput::PushMouseButton(0, false);
    HeadlessInput::PushMouseButton(0, true);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.buttons[0], 0);
    ASSERT_EQ(mouse->GetMouseState(&state), InputResult::Ok);
    EXPECT_EQ(state.buttons[0], 0x80);
}

}  // namespace
