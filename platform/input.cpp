/*
 * Routes fed input events to opened devices through one mutex-guarded registry, which holds the
 * attached devices, the states of the open ones, the current mouse buttons, and the loss and
 * failure switches. CreateDevice adds a DeviceState to it and the InputDevice destructor removes
 * it; in between, the Deliver functions write to each acquired device of the right class, and that
 * device's reads drain what was written. A device needs its data format before it can be acquired,
 * and a keyboard also needs a buffer size before it collects keys. The helpers that take a
 * registry or a state expect the caller to hold the lock, which is not recursive.
 */
#include "platform/input.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

namespace platform {

// The state of one opened device; the registry keeps every one so the feed can reach it.
struct DeviceState {
    DeviceInstance info;
    // Cleared by DetachAllDevices and not set again: attaching the same instance later does not
    // revive an open device, so its owner has to create a new one.
    bool attached = true;
    DataFormat format = DataFormat::None;
    std::uint32_t cooperativeFlags = 0;
    std::uint32_t bufferSize = 0;
    AxisMode axisMode = AxisMode::Relative;
    bool acquired = false;
    bool lostPending = false;  // the next failing call reports InputLost
    // Keyboard.
    std::deque<KeyEvent> events;
    // Set when a key finds the queue full; cleared by the next buffered read that gets through, or
    // by Acquire.
    bool overflow = false;
    // Mouse: motion since the last read (relative) and since acquiring (absolute).
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t dz = 0;
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    std::int64_t sumZ = 0;
    // What Poll reports for a mouse. It stays true when motions cancel out, as +5 followed by -5
    // does.
    bool changed = false;
    // Mouse: the buttons its reads report, and the changes of them that no read has shown yet.
    // A read shows the changes in order, at most one per button, so that a press and a release
    // that come between two reads are both seen, one read after the other.
    std::array<std::uint8_t, kMouseButtonCount> buttons{};
    struct ButtonChange {
        std::uint8_t button = 0;
        bool down = false;
    };
    std::deque<ButtonChange> buttonChanges;
};

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<DeviceInstance> attached;
    // Not owned here: each state belongs to its InputDevice, whose destructor takes it off this
    // list and deletes it.
    std::vector<DeviceState*> open;
    // Kept up to date even while no mouse is acquired, so that Acquire can start from the buttons
    // as last delivered.
    std::array<std::uint8_t, kMouseButtonCount> buttons{};
    bool lost = false;
    std::uint32_t failing = 0;  // a bit per InputCall
};

// Never destroyed: a device may outlive static destruction order.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// An InputCall's value is its bit position: Read is 8, so its bit is 0x100.
bool Fails(const Registry& registry, InputCall call) {
    return (registry.failing & (1u << static_cast<unsigned>(call))) != 0;
}

bool IsKeyboard(const DeviceState& state) { return state.info.deviceClass == DeviceClass::Keyboard; }

// Clamps to the ends of the range instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Button changes a mouse keeps for its reads; beyond them the oldest is shown at once.
constexpr std::size_t kMaxButtonChanges = 64;

void ApplyButtonChange(DeviceState& state, const DeviceState::ButtonChange& change) {
    state.buttons[change.button] = change.down ? kMouseButtonDown : 0;
}

// Motion sums are kept inside this range so they never overflow.
constexpr std::int64_t kMotionLimit = std::int64_t{1} << 40;

void AddMotion(std::int64_t& value, std::int32_t delta) {
    // A value within the limit plus any 32-bit delta fits easily in 64 bits, so the addition
    // cannot overflow before the clamp.
    value = std::clamp<std::int64_t>(value + delta, -kMotionLimit, kMotionLimit);
}

// Why a read or poll of an unacquired device fails; the loss is reported once.
InputResult NotAcquiredResult(DeviceState& state) {
    if (state.lostPending) {
        state.lostPending = false;
        return InputResult::InputLost;
    }
    return InputResult::NotAcquired;
}

void LoseAcquisition(DeviceState& state) {
    // A device that was not acquired has nothing to lose, so one its owner had already released
    // does not report InputLost later.
    if (!state.acquired) return;
    state.acquired = false;
    state.lostPending = true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// InputDevice

InputDevice::~InputDevice() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Taken off the list under the lock before it is freed, because the feed functions walk this
    // list and use every pointer in it.
    std::erase(registry.open, state_);
    delete state_;
}

// Takes no lock: info is filled in before the device is handed out and is not written afterwards.
// The reference is good only as long as the device lives.
const DeviceInstance& InputDevice::Instance() const { return state_->info; }

InputResult InputDevice::GetCapabilities(DeviceCaps* caps) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (caps == nullptr || caps->size != sizeof(DeviceCaps)) return InputResult::InvalidParam;
    if (Fails(registry, InputCall::GetCapabilities) || !state_->attached) return InputResult::Failed;
    caps->deviceType = state_->info.deviceType;
    if (IsKeyboard(*state_)) {
        caps->axes = 0;
        caps->buttons = 128;
    } else {
        caps->axes = 3;
        caps->buttons = kMouseButtonCount;
    }
    return InputResult::Ok;
}

InputResult InputDevice::SetDataFormat(DataFormat format) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (Fails(registry, InputCall::SetDataFormat)) return InputResult::Failed;
    if (state_->acquired) return InputResult::InvalidState;
    const DataFormat fits = IsKeyboard(*state_) ? DataFormat::Keyboard : DataFormat::Mouse;
    if (format != fits) return InputResult::InvalidParam;
    state_->format = format;
    return InputResult::Ok;
}

InputResult InputDevice::SetCooperativeLevel(Window* window, std::uint32_t flags) {
    (void)window;  // the headless feed has no window; a windowed feed follows its activation
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (Fails(registry, InputCall::SetCooperativeLevel)) return InputResult::Failed;
    constexpr std::uint32_t kKnown = kCooperativeExclusive | kCooperativeNonExclusive | kCooperativeForeground |
                                     kCooperativeBackground | kCooperativeNoWindowsKey;
    const bool exclusive = (flags & kCooperativeExclusive) != 0;
    const bool shared = (flags & kCooperativeNonExclusive) != 0;
    const bool foreground = (flags & kCooperativeForeground) != 0;
    const bool background = (flags & kCooperativeBackground) != 0;
    // Each equality rejects both halves of a pair set and neither set: 6 passes, while 0 and 3 are
    // refused.
    if ((flags & ~kKnown) != 0 || exclusive == shared || foreground == background) return InputResult::InvalidParam;
    state_->cooperativeFlags = flags;
    return InputResult::Ok;
}

InputResult InputDevice::SetBufferSize(std::uint32_t events) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (Fails(registry, InputCall::SetBufferSize)) return InputResult::Failed;
    // The size changes only while unacquired, and Acquire empties the queue, so the queue never
    // holds more events than the current size allows.
    if (state_->acquired) return InputResult::InvalidState;
    state_->bufferSize = events;
    return InputResult::Ok;
}

InputResult InputDevice::SetAxisMode(AxisMode mode) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (Fails(registry, InputCall::SetAxisMode)) return InputResult::Failed;
    if (IsKeyboard(*state_)) return InputResult::InvalidParam;
    if (state_->acquired) return InputResult::InvalidState;
    state_->axisMode = mode;
    return InputResult::Ok;
}

InputResult InputDevice::Acquire() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (Fails(registry, InputCall::Acquire) || !state_->attached) return InputResult::Failed;
    if (state_->format == DataFormat::None) return InputResult::InvalidParam;
    // Returns before the clearing below, so a repeated Acquire does not throw away input that is
    // still unread.
    if (state_->acquired) return InputResult::NoEffect;
    if (registry.lost) return InputResult::Unavailable;
    DeviceState& state = *state_;
    state.acquired = true;
    state.lostPending = false;
    state.events.clear();
    state.overflow = false;
    state.dx = state.dy = state.dz = 0;
    state.sumX = state.sumY = state.sumZ = 0;
    state.changed = false;
    // A button held since before the acquisition reads as down from the first read, though Poll
    // does not count it as new data.
    state.buttons = registry.buttons;
    state.buttonChanges.clear();
    return InputResult::Ok;
}

InputResult InputDevice::Unacquire() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (!state_->acquired) return InputResult::NoEffect;
    // lostPending stays false here, so reads after a deliberate release give NotAcquired and not
    // InputLost.
    state_->acquired = false;
    return InputResult::Ok;
}

bool InputDevice::IsAcquired() const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return state_->acquired;
}

InputResult InputDevice::Poll() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (Fails(registry, InputCall::Poll)) return InputResult::Failed;
    if (!state_->acquired) return NotAcquiredResult(*state_);
    // Polling consumes nothing: a keyboard is fresh while its queue holds events, a mouse until a
    // read clears the changed flag.
    const bool fresh = IsKeyboard(*state_) ? !state_->events.empty() : state_->changed;
    return fresh ? InputResult::Ok : InputResult::NoEffect;
}

InputResult InputDevice::GetBufferedKeys(KeyEvent* events, std::uint32_t* count) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A null array is fine with a count of zero; such a call takes no events but still reports and
    // clears an overflow.
    if (count == nullptr || (events == nullptr && *count != 0)) return InputResult::InvalidParam;
    if (Fails(registry, InputCall::Read)) return InputResult::Failed;
    DeviceState& state = *state_;
    if (state.format != DataFormat::Keyboard) return InputResult::InvalidParam;
    if (state.bufferSize == 0) return InputResult::NotBuffered;
    if (!state.acquired) return NotAcquiredResult(state);
    // With room for 4 and 6 events queued, 4 are taken and 2 stay for the next read.
    const std::uint32_t taken = std::min<std::uint32_t>(*count, static_cast<std::uint32_t>(state.events.size()));
    for (std::uint32_t i = 0; i < taken; ++i) {
        events[i] = state.events.front();
        state.events.pop_front();
    }
    *count = taken;
    const bool overflowed = state.overflow;
    state.overflow = false;
    return overflowed ? InputResult::BufferOverflow : InputResult::Ok;
}

InputResult InputDevice::GetMouseState(MouseState* out) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (out == nullptr) return InputResult::InvalidParam;
    if (Fails(registry, InputCall::Read)) return InputResult::Failed;
    DeviceState& state = *state_;
    if (state.format != DataFormat::Mouse) return InputResult::InvalidParam;
    if (!state.acquired) return NotAcquiredResult(state);
    if (state.axisMode == AxisMode::Relative) {
        out->x = Saturate(state.dx);
        out->y = Saturate(state.dy);
        out->wheel = Saturate(state.dz);
    } else {
        out->x = Saturate(state.sumX);
        out->y = Saturate(state.sumY);
        out->wheel = Saturate(state.sumZ);
    }
    std::uint32_t shown = 0;  // the buttons this read has changed
    while (!state.buttonChanges.empty()) {
        const DeviceState::ButtonChange change = state.buttonChanges.front();
        const std::uint32_t bit = 1u << change.button;
        // Stops at a button's second change instead of skipping past it, which keeps the order
        // across buttons. With button 0 down, 0 up and 1 down queued, the first read shows only 0
        // down, and the next shows 0 up and 1 down.
        if ((shown & bit) != 0) break;
        ApplyButtonChange(state, change);
        shown |= bit;
        state.buttonChanges.pop_front();
    }
    out->buttons = state.buttons;
    // Motion beyond the 32-bit range of a relative read is dropped here, not carried over. The
    // absolute sums run on until the next Acquire.
    state.dx = state.dy = state.dz = 0;
    // Changes left for the next read are data that read has.
    state.changed = !state.buttonChanges.empty();
    return InputResult::Ok;
}

// ---------------------------------------------------------------------------------------------
// InputSystem

void InputSystem::EnumerateDevices(DeviceClass deviceClass, DeviceCallback callback, void* context) const {
    if (callback == nullptr) return;
    // The matches are copied, so a callback that attaches or detaches devices does not disturb the
    // walk below.
    std::vector<DeviceInstance> found;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        for (const DeviceInstance& device : registry.attached) {
            if (device.deviceClass == deviceClass) found.push_back(device);
        }
    }
    // Outside the lock: a callback may open the device it is shown.
    for (const DeviceInstance& device : found) {
        if (!callback(device, context)) break;
    }
}

std::unique_ptr<InputDevice> InputSystem::CreateDevice(const DeviceGuid& instance) const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (Fails(registry, InputCall::CreateDevice)) return nullptr;
    const auto it = std::find_if(registry.attached.begin(), registry.attached.end(),
                                 [&](const DeviceInstance& device) { return device.instance == instance; });
    if (it == registry.attached.end()) return nullptr;
    // Every call makes its own state, even for an instance that is already open, so two openings
    // each receive the events and drain them independently.
    auto* state = new DeviceState;
    state->info = *it;
    registry.open.push_back(state);
    // The constructor is private and open to InputSystem as a friend, so std::make_unique could
    // not call it.
    return std::unique_ptr<InputDevice>(new InputDevice(state));
}

// ---------------------------------------------------------------------------------------------
// The feed

namespace input_feed {

void AttachDevice(const DeviceInstance& device) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const DeviceInstance& known : registry.attached) {
        // Only the instance decides; a second entry with another product or type is ignored and
        // the first one stands.
        if (known.instance == device.instance) return;
    }
    registry.attached.push_back(device);
}

void DetachAllDevices() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.attached.clear();
    for (DeviceState* state : registry.open) {
        // Open devices stay on the list until their owners destroy them. One that was acquired
        // answers its next poll or read with InputLost, later ones with NotAcquired.
        LoseAcquisition(*state);
        state->attached = false;
    }
}

void DeliverKey(std::uint8_t code, bool down) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (DeviceState* state : registry.open) {
        // A keyboard without a buffer is passed over entirely, so it does not record an overflow
        // either.
        if (!state->acquired || !IsKeyboard(*state) || state->bufferSize == 0) continue;
        // The newest key is the one dropped. With a buffer of 2, three presses keep the first two,
        // and the next read with room for both returns them with BufferOverflow.
        if (state->events.size() >= state->bufferSize) {
            state->overflow = true;
            continue;
        }
        state->events.push_back(KeyEvent{code, down});
    }
}

void DeliverMouseMotion(std::int32_t dx, std::int32_t dy) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (DeviceState* state : registry.open) {
        if (!state->acquired || IsKeyboard(*state)) continue;
        // Both tallies are kept whatever the axis mode is; GetMouseState picks the one to show.
        AddMotion(state->dx, dx);
        AddMotion(state->dy, dy);
        AddMotion(state->sumX, dx);
        AddMotion(state->sumY, dy);
        // A delivery of (0, 0) is not data, but it must not hide earlier unread motion, hence the
        // old value comes first.
        state->changed = state->changed || dx != 0 || dy != 0;
    }
}

void DeliverMouseWheel(std::int32_t dz) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (DeviceState* state : registry.open) {
        if (!state->acquired || IsKeyboard(*state)) continue;
        AddMotion(state->dz, dz);
        AddMotion(state->sumZ, dz);
        state->changed = state->changed || dz != 0;
    }
}

void DeliverMouseButton(int button, bool down) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (button < 0 || button >= kMouseButtonCount) return;
    const std::uint8_t value = down ? kMouseButtonDown : 0;
    // Repeats of the current state are dropped before they reach the devices, so a held button
    // does not fill their queues.
    if (registry.buttons[static_cast<std::size_t>(button)] == value) return;
    registry.buttons[static_cast<std::size_t>(button)] = value;
    for (DeviceState* state : registry.open) {
        if (!state->acquired || IsKeyboard(*state)) continue;
        // With 64 changes waiting, the next one folds the oldest into the reported buttons. A
        // reader may then miss that intermediate state, but the changes still apply in order, so
        // the buttons end up right.
        if (state->buttonChanges.size() >= kMaxButtonChanges) {
            ApplyButtonChange(*state, state->buttonChanges.front());
            state->buttonChanges.pop_front();
        }
        state->buttonChanges.push_back(DeviceState::ButtonChange{static_cast<std::uint8_t>(button), down});
        state->changed = true;
    }
}

void SetInputLost(bool lost) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Set under the same lock as the releases below, so no device can be acquired in between.
    registry.lost = lost;
    // The end of a loss reacquires nothing; each owner has to call Acquire again.
    if (!lost) return;
    for (DeviceState* state : registry.open) LoseAcquisition(*state);
}

bool IsInputLost() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.lost;
}

void SetCallFails(InputCall call, bool fails) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const std::uint32_t bit = 1u << static_cast<unsigned>(call);
    if (fails) {
        registry.failing |= bit;
    } else {
        registry.failing &= ~bit;
    }
}

void ResetState() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.failing = 0;
    registry.lost = false;
    registry.buttons = {};
    for (DeviceState* state : registry.open) {
        state->buttons = {};
        // A press left in the queue would put its button down again at the next read. Acquisition,
        // queued keys and motion are not touched here.
        state->buttonChanges.clear();
    }
}

}  // namespace input_feed

}  // namespace platform
