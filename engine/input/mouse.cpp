/*
 * Opens mouse devices, turns their relative motion into a bounded cursor and keeps the global list
 * of mice. CreateStandardMouse picks a device that MouseUsesInstance does not find in the list,
 * sets it up, then builds the object and links it; OnLastRelease undoes this, and both run under
 * the global resource lock. In between, Poll moves the current state into the previous one, reads
 * the device and moves the cursor by the cut motion. Poll takes no lock, so calls on one mouse
 * must not overlap.
 */
#include "engine/input/mouse.h"

#include <cassert>
#include <limits>
#include <new>

#include "engine/input/device_open.h"
#include "engine/system/system.h"
#include "platform/input.h"

namespace vhgl {
namespace {

// The list of all mice (newest first), their index mask and their count; changed under the
// global resource lock.
CDX9StandardMouse* g_firstMouse = nullptr;
// Bit i is set while a mouse with index_ i exists: index 1 added to mask 0x0005 gives 0x0007.
std::uint16_t g_mouseMask = 0;
std::int32_t g_mouseCount = 0;

bool MouseUsesInstance(const platform::DeviceGuid& instance) {
    for (const CDX9StandardMouse* m = g_firstMouse; m != nullptr; m = m->GetNext()) {
        if (m->GetInstanceId() == instance.bytes) return true;
    }
    return false;
}

std::int32_t Saturate(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The low bound is tested last and so wins when high is below low: x 100 with width -10 starts
// from 95, drops to 90, then rises to 100.
std::int32_t ClampInto(std::int64_t value, std::int32_t low, std::int32_t high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return static_cast<std::int32_t>(value);
}

// The motion that keeps position + motion within low..high.
std::int32_t CutMotion(std::int32_t position, std::int32_t motion, std::int32_t low, std::int32_t high) {
    // The sum is 64-bit so that it cannot overflow. Position 95, motion 10 and high 100 give a
    // target of 105 and a cut motion of 5.
    const std::int64_t target = std::int64_t{position} + motion;
    if (target > high) return Saturate(std::int64_t{high} - position);
    if (target < low) return Saturate(std::int64_t{low} - position);
    return motion;
}

// Motion on any axis, or one of the first three buttons down.
template <class State>
bool ShowsActivity(const State& state) {
    if (state.x != 0 || state.y != 0 || state.wheel != 0) return true;
    // Buttons 3 to 7 do not count as activity on their own.
    for (std::size_t i = 0; i < 3; ++i) {
        if ((state.buttons[i] & kMouseButtonDownBit) != 0) return true;
    }
    return false;
}

}  // namespace

CDX9StandardMouse::CDX9StandardMouse(std::unique_ptr<platform::InputDevice> device) : device_(std::move(device)) {}

CDX9StandardMouse::~CDX9StandardMouse() = default;

CDX9StandardMouse* CreateStandardMouse(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                       const S_INPUT_DEVICE_DESC& desc) {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    if (g_mouseCount >= kMaxInputDevices || desc.input == nullptr) return nullptr;

    S_OPENED_INPUT_DEVICE opened;
    if (!OpenFirstFreeDevice(*desc.input, platform::DeviceClass::Pointer, platform::kDeviceTypeMouse,
                             &MouseUsesInstance, &opened)) {
        return nullptr;
    }
    platform::InputDevice& device = *opened.device;
    // Setup comes before the object exists, so a failure here has no list entry or mask bit to
    // undo.
    if (!platform::Succeeded(device.SetDataFormat(platform::DataFormat::Mouse)) ||
        !platform::Succeeded(device.SetCooperativeLevel(desc.window, desc.cooperativeFlags)) ||
        !platform::Succeeded(device.SetAxisMode(platform::AxisMode::Relative))) {
        return nullptr;
    }

    IMemoryAllocator* allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(CDX9StandardMouse)), kInputTag);
    if (memory == nullptr) return nullptr;
    auto* mouse = new (memory) CDX9StandardMouse(std::move(opened.device));
    mouse->instanceId_ = opened.instance.instance.bytes;
    mouse->productId_ = opened.instance.product.bytes;

    mouse->index_ = LowestFreeIndex(g_mouseMask);
    if (mouse->index_ >= 0) g_mouseMask = static_cast<std::uint16_t>(g_mouseMask | (1u << mouse->index_));
    // The new head keeps a null previous_, which is how OnLastRelease recognises the first entry.
    mouse->next_ = g_firstMouse;
    if (g_firstMouse != nullptr) g_firstMouse->previous_ = mouse;
    g_firstMouse = mouse;
    ++g_mouseCount;

    mouse->left_ = x;
    mouse->top_ = y;
    mouse->right_ = Saturate(std::int64_t{x} + width);
    mouse->bottom_ = Saturate(std::int64_t{y} + height);
    // Integer division drops the half: x 0 and width 641 put the cursor at 320.
    mouse->cursorX_ = ClampInto(std::int64_t{x} + width / 2, mouse->left_, mouse->right_);
    mouse->cursorY_ = ClampInto(std::int64_t{y} + height / 2, mouse->top_, mouse->bottom_);

    mouse->AddRef();
    (void)mouse->device_->Acquire();
    return mouse;
}

void CDX9StandardMouse::OnLastRelease() {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    device_->Unacquire();
    device_.reset();
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else {
        g_firstMouse = next_;
    }
    if (next_ != nullptr) next_->previous_ = previous_;
    if (index_ >= 0) g_mouseMask = static_cast<std::uint16_t>(g_mouseMask & ~(1u << index_));
    --g_mouseCount;

    IMemoryAllocator* allocator = GetDefaultAllocator();
    assert(allocator != nullptr && "the system object outlives its input devices");
    // The object was built by placement new in allocator memory, so it is destroyed by hand and
    // then freed. No member may be touched after this line.
    this->~CDX9StandardMouse();
    if (allocator != nullptr) allocator->Free(this);
}

bool CDX9StandardMouse::Poll() {
    const platform::InputResult polled = device_->Poll();
    if (polled != platform::InputResult::Ok && polled != platform::InputResult::NoEffect) {
        // The states stay as they were, so GetState still shows the buttons of the last good poll.
        fresh_ = 0;
        failed_ = 1;
        (void)device_->Acquire();
        return false;
    }

    // Copied before the read, so after a poll that finds nothing new both states are equal.
    previousState_ = currentState_;
    const bool wasActive = ShowsActivity(previousState_);
    platform::MouseState read;
    const bool readOk = platform::Succeeded(device_->GetMouseState(&read));
    failed_ = readOk ? 0 : 1;
    // With NoEffect the read must prove itself. wasActive lets the return to rest through: a
    // button held in the last state and now up reads as all zero, yet has to be delivered once.
    const bool fresh = readOk && (polled == platform::InputResult::Ok || wasActive ||
                                  ShowsActivity(read));
    fresh_ = fresh ? 1 : 0;
    if (!fresh) {
        (void)device_->Acquire();
        return false;
    }

    // The stored motion is what the cursor really moves, not what the device sent: cursor 630,
    // right edge 640 and a read of 25 store 10. The additions below therefore cannot leave the
    // bounds or overflow.
    currentState_.x = CutMotion(cursorX_, read.x, left_, right_);
    currentState_.y = CutMotion(cursorY_, read.y, top_, bottom_);
    currentState_.wheel = read.wheel;
    currentState_.buttons = read.buttons;
    cursorX_ += currentState_.x;
    cursorY_ += currentState_.y;
    return true;
}

std::uint8_t CDX9StandardMouse::GetButton(int button) const {
    if (button < 0 || button >= 8) return 0;
    return currentState_.buttons[static_cast<std::size_t>(button)];
}

std::uint8_t CDX9StandardMouse::GetPreviousButton(int button) const {
    if (button < 0 || button >= 8) return 0;
    return previousState_.buttons[static_cast<std::size_t>(button)];
}

CDX9StandardMouse* GetFirstMouse() {
    // The lock covers only this read and no reference is added, so a caller that walks the list
    // must hold the lock itself.
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    return g_firstMouse;
}

std::int32_t GetMouseCount() {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    return g_mouseCount;
}

std::uint16_t GetMouseIndexMask() {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    return g_mouseMask;
}

}  // namespace vhgl
