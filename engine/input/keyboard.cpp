/*
 * Creates keyboards, keeps them in a global list, and turns each one's buffered key events into
 * usages, characters and hold counts. Poll drives the work: it reads the device, passes every
 * event through Translate, which ends in AddEvent or ReleaseKey, and then lets AdvanceHeldKeys add
 * the repeats. The per-key arrays are indexed by the low byte of the usage, and a count of 0 means
 * the key is up. The event list holds the results of the latest Poll only.
 */
#include "engine/input/keyboard.h"

#include <cassert>
#include <new>

#include "engine/input/device_open.h"
#include "engine/input/key_tables.h"
#include "engine/system/system.h"
#include "platform/input.h"

namespace vhgl {
namespace {

// The list of all keyboards (newest first), their index mask and their count; changed under the
// global resource lock.
CDX9StandardKeyboard* g_firstKeyboard = nullptr;
std::uint16_t g_keyboardMask = 0;
std::int32_t g_keyboardCount = 0;

// Walks the list without taking the lock itself; CreateStandardKeyboard already holds it when the
// enumeration calls this.
bool KeyboardUsesInstance(const platform::DeviceGuid& instance) {
    for (const CDX9StandardKeyboard* k = g_firstKeyboard; k != nullptr; k = k->GetNext()) {
        if (k->GetInstanceId() == instance.bytes) return true;
    }
    return false;
}

struct S_MODIFIER_KEY {
    std::uint8_t code;
    std::uint32_t bit;
};

constexpr S_MODIFIER_KEY kModifierKeys[] = {
    {platform::kKeyLeftControl, CDX9StandardKeyboard::kModLeftControl},
    {platform::kKeyLeftShift, CDX9StandardKeyboard::kModLeftShift},
    {platform::kKeyLeftAlt, CDX9StandardKeyboard::kModLeftAlt},
    {platform::kKeyLeftWindows, CDX9StandardKeyboard::kModLeftWindows},
    {platform::kKeyRightControl, CDX9StandardKeyboard::kModRightControl},
    {platform::kKeyRightShift, CDX9StandardKeyboard::kModRightShift},
    {platform::kKeyRightAlt, CDX9StandardKeyboard::kModRightAlt},
    {platform::kKeyRightWindows, CDX9StandardKeyboard::kModRightWindows},
};

struct S_LOCK_KEY {
    std::uint8_t code;
    std::uint8_t bit;
    std::uint16_t usage;
};

constexpr S_LOCK_KEY kLockKeys[] = {
    {platform::kKeyCapsLock, CDX9StandardKeyboard::kLockCaps, kUsageCapsLock},
    {platform::kKeyNumLock, CDX9StandardKeyboard::kLockNum, kUsageNumLock},
    {platform::kKeyScrollLock, CDX9StandardKeyboard::kLockScroll, kUsageScrollLock},
    {platform::kKeyInsert, CDX9StandardKeyboard::kLockInsert, kUsageInsert},
};

constexpr std::uint32_t kShiftBits = CDX9StandardKeyboard::kModLeftShift | CDX9StandardKeyboard::kModRightShift;

}  // namespace

CDX9StandardKeyboard::CDX9StandardKeyboard(std::unique_ptr<platform::InputDevice> device, std::uint8_t subtype)
    : device_(std::move(device)), subtype_(subtype) {}

CDX9StandardKeyboard::~CDX9StandardKeyboard() = default;

CDX9StandardKeyboard* CreateStandardKeyboard(std::uint8_t lockState, const S_INPUT_DEVICE_DESC& desc) {
    // The lock is held to the end, so the count, the search for an unused device and the list
    // insertion all see the same state.
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    if (g_keyboardCount >= kMaxInputDevices || desc.input == nullptr) return nullptr;

    S_OPENED_INPUT_DEVICE opened;
    if (!OpenFirstFreeDevice(*desc.input, platform::DeviceClass::Keyboard, platform::kDeviceTypeKeyboard,
                             &KeyboardUsesInstance, &opened)) {
        return nullptr;
    }
    platform::InputDevice& device = *opened.device;
    // The device is set up before it is acquired and before memory is taken, so a failure here
    // only has to let opened release the device. The buffer size equals the number of events Poll
    // reads at once.
    if (!platform::Succeeded(device.SetDataFormat(platform::DataFormat::Keyboard)) ||
        !platform::Succeeded(device.SetCooperativeLevel(desc.window, desc.cooperativeFlags)) ||
        !platform::Succeeded(device.SetBufferSize(CDX9StandardKeyboard::kReadEventCount))) {
        return nullptr;
    }

    IMemoryAllocator* allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(CDX9StandardKeyboard)), kInputTag);
    if (memory == nullptr) return nullptr;
    // The object is built in allocator memory, so it must be ended by an explicit destructor call
    // and Free, as OnLastRelease does, and not by delete.
    auto* keyboard =
        new (memory) CDX9StandardKeyboard(std::move(opened.device), platform::DeviceSubtypeOf(opened.deviceType));
    keyboard->instanceId_ = opened.instance.instance.bytes;
    keyboard->productId_ = opened.instance.product.bytes;

    // With mask 0x0005 the new keyboard gets index 1 and the mask becomes 0x0007.
    keyboard->index_ = LowestFreeIndex(g_keyboardMask);
    if (keyboard->index_ >= 0) g_keyboardMask = static_cast<std::uint16_t>(g_keyboardMask | (1u << keyboard->index_));
    keyboard->next_ = g_firstKeyboard;
    if (g_firstKeyboard != nullptr) g_firstKeyboard->previous_ = keyboard;
    g_firstKeyboard = keyboard;
    ++g_keyboardCount;

    keyboard->lockState_ = lockState;
    // The caller receives this reference. The result of the acquire that follows is ignored
    // because Poll acquires again whenever a read fails.
    keyboard->AddRef();
    (void)keyboard->device_->Acquire();
    return keyboard;
}

void CDX9StandardKeyboard::OnLastRelease() {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    device_->Unacquire();
    device_.reset();
    // Unlinking has to come before the destructor, since the links are members of the object.
    // Without a previous keyboard this one is the head of the list.
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else {
        g_firstKeyboard = next_;
    }
    if (next_ != nullptr) next_->previous_ = previous_;
    if (index_ >= 0) g_keyboardMask = static_cast<std::uint16_t>(g_keyboardMask & ~(1u << index_));
    --g_keyboardCount;

    IMemoryAllocator* allocator = GetDefaultAllocator();
    assert(allocator != nullptr && "the system object outlives its input devices");
    this->~CDX9StandardKeyboard();
    if (allocator != nullptr) allocator->Free(this);
}

bool CDX9StandardKeyboard::Poll() {
    eventCount_ = 0;
    // Finishes the releases that ReleaseKey put off, so a key tapped within one poll reads as held
    // until the next. This must precede the reset of the flags.
    for (std::size_t key = 0; key < holdCounts_.size(); ++key) {
        if (releasedAtNextPoll_[key]) holdCounts_[key] = 0;
    }
    releasedAtNextPoll_.reset();
    pressedThisPoll_.reset();
    const platform::InputResult polled = device_->Poll();
    // NoEffect is accepted because it only says that the device needs no polling.
    if (polled != platform::InputResult::Ok && polled != platform::InputResult::NoEffect) {
        // Releases may be missed while the device is lost, so held keys are dropped rather than
        // left stuck. Acquiring again gives the next Poll a chance to read.
        Forget();
        (void)device_->Acquire();
        return false;
    }

    std::array<platform::KeyEvent, kReadEventCount> events;
    std::uint32_t count = kReadEventCount;
    if (!platform::Succeeded(device_->GetBufferedKeys(events.data(), &count))) {
        Forget();
        (void)device_->Acquire();
        return false;
    }

    // The counts before translation let AdvanceHeldKeys tell keys held through the poll from those
    // pressed in it.
    const std::array<std::uint8_t, 256> before = holdCounts_;
    for (std::uint32_t i = 0; i < count; ++i) Translate(events[i]);
    // Events that typed nothing, such as releases or modifiers, clear the last key; a poll without
    // events keeps it. Repeats are added later and do not change it.
    if (count > 0) lastKey_ = eventCount_ > 0 ? eventUsages_[static_cast<std::size_t>(eventCount_ - 1)] : 0;
    // AdvanceHeldKeys stands first so that it runs even when events arrived; in the other order
    // the || would skip it.
    return AdvanceHeldKeys(before) || count > 0;
}

bool CDX9StandardKeyboard::AdvanceHeldKeys(const std::array<std::uint8_t, 256>& before) {
    // Every key held through the poll (no event of its own in it) advances: up to the delay by
    // one, typed again at the delay, and from then on typed again every step polls. Keys pressed
    // together therefore all read as held after their first poll and all repeat.
    if (repeatDelay_ == 0) return false;
    bool repeated = false;
    for (std::size_t key = 0; key < holdCounts_.size(); ++key) {
        std::uint8_t& counter = holdCounts_[key];
        std::uint8_t c = counter;
        if (c == 0 || c != before[key]) continue;
        // With a delay of 20 and a step of 3, a key pressed in poll 1 reaches 20 in poll 20 and
        // repeats in poll 21, where AddEvent makes it 21. Poll 22 turns that into 21 - 3 + 1 = 19,
        // poll 23 into 20, and poll 24 repeats again.
        if (c == repeatDelay_) {
            AddEvent(keyUsages_[key]);
            repeated = true;
            continue;
        }
        if (c > repeatDelay_) c = static_cast<std::uint8_t>(c - repeatStep_);
        counter = (c == 255) ? c : static_cast<std::uint8_t>(c + 1);
    }
    return repeated;
}

void CDX9StandardKeyboard::Translate(const platform::KeyEvent& event) {
    // Modifiers only change their bits and add no event; later keys in the same poll already see
    // the new state.
    for (const S_MODIFIER_KEY& key : kModifierKeys) {
        if (key.code != event.code) continue;
        if (event.down) {
            modifierState_ |= key.bit;
        } else {
            modifierState_ &= ~key.bit;
        }
        return;
    }
    for (const S_LOCK_KEY& key : kLockKeys) {
        if (key.code != event.code) continue;
        if (event.down) {
            // A lock key toggles when pressed; its release only ends the hold.
            lockState_ = static_cast<std::uint8_t>(lockState_ ^ key.bit);
            AddEvent(key.usage);
        } else {
            ReleaseKey(key.usage);
        }
        return;
    }
    std::uint16_t usage = KeyCodeToUsage(event.code, IsJapaneseLayout());
    if (usage == 0) return;
    if (usage >= kUsageKeypadFirstDigit && usage <= kUsageKeypadPoint && (lockState_ & kLockNum) != 0) {
        // The flag removes the character but leaves the low byte alone: 89 becomes 0x8059, still
        // slot 0x59. A release therefore finds its key even if NumLock was toggled in between.
        usage = static_cast<std::uint16_t>(usage | kUsageNoCharacter);
    }
    if (event.down) {
        AddEvent(usage);
    } else {
        ReleaseKey(usage);
    }
}

void CDX9StandardKeyboard::ReleaseKey(std::uint16_t usage) {
    const std::size_t key = usage & 0xFF;
    // A key pressed in this same poll keeps its count until the next one; otherwise the caller
    // would never see it held.
    if (pressedThisPoll_[key]) {
        releasedAtNextPoll_[key] = true;
    } else {
        holdCounts_[key] = 0;
    }
}

void CDX9StandardKeyboard::AddEvent(std::uint16_t usage) {
    // When the list is full the press is dropped whole, including its hold count.
    if (eventCount_ >= kMaxEvents) return;
    std::uint8_t& counter = holdCounts_[usage & 0xFF];
    // Stops at 255, because wrapping to 0 would read as released.
    if (counter != 255) ++counter;
    pressedThisPoll_[usage & 0xFF] = true;
    // A key released and pressed again within one poll stays held, so the pending release is
    // cancelled.
    releasedAtNextPoll_[usage & 0xFF] = false;
    // The full usage is kept so that a repeat carries the same no-character flag; its character is
    // worked out anew from the current Shift and CapsLock.
    keyUsages_[usage & 0xFF] = usage;
    const auto at = static_cast<std::size_t>(eventCount_++);
    eventUsages_[at] = usage;
    eventCharacters_[at] = UsageToCharacter(usage, (modifierState_ & kShiftBits) != 0, (lockState_ & kLockCaps) != 0,
                                            IsJapaneseLayout());
}

// lockState_ is kept: it holds toggles, not held keys, and losing the device does not undo them.
void CDX9StandardKeyboard::Forget() {
    holdCounts_.fill(0);
    pressedThisPoll_.reset();
    releasedAtNextPoll_.reset();
    modifierState_ = 0;
    lastKey_ = 0;
}

std::uint16_t CDX9StandardKeyboard::GetEventUsage(std::int32_t i) const {
    // Entries past the count may be left over from earlier polls, so they read as 0.
    if (i < 0 || i >= eventCount_) return 0;
    return eventUsages_[static_cast<std::size_t>(i)];
}

std::uint16_t CDX9StandardKeyboard::GetEventCharacter(std::int32_t i) const {
    if (i < 0 || i >= eventCount_) return 0;
    return eventCharacters_[static_cast<std::size_t>(i)];
}

CDX9StandardKeyboard* GetFirstKeyboard() {
    // The lock covers only the reading of the pointer; no reference is added for the caller.
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    return g_firstKeyboard;
}

std::int32_t GetKeyboardCount() {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    return g_keyboardCount;
}

std::uint16_t GetKeyboardIndexMask() {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    return g_keyboardMask;
}

}  // namespace vhgl
