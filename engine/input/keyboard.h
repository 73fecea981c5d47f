// The standard keyboard: reads buffered key events, turns key codes into key usages (the USB HID
// keyboard page) with their characters, keeps a hold counter per usage with an auto-repeat of
// every held key, and tracks the modifier and lock keys. Every keyboard is on one list (newest first)
// and owns one slot of a 16-slot index mask; at most 16 exist at once.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include "engine/input/input_desc.h"
#include "engine/system/resource.h"

namespace platform {
class InputDevice;
struct KeyEvent;
}  // namespace platform

namespace vhgl {

class CDX9StandardKeyboard final : public CSafeResource {
public:
    // Key events read per poll, and the most of them kept.
    static constexpr std::uint32_t kReadEventCount = 62;
    static constexpr std::int32_t kMaxEvents = 61;
    static constexpr std::uint8_t kDefaultRepeatDelay = 10;
    static constexpr std::uint8_t kDefaultRepeatStep = 2;
    // The keyboard subtype of the Japanese 106-key layout.
    static constexpr std::uint8_t kSubtypeJapanese106 = 10;

    // Lock-state bits.
    static constexpr std::uint8_t kLockNum = 0x01;
    static constexpr std::uint8_t kLockCaps = 0x02;
    static constexpr std::uint8_t kLockScroll = 0x04;
    static constexpr std::uint8_t kLockInsert = 0x20;

    // Modifier bits, in the order of the USB HID modifier byte.
    static constexpr std::uint32_t kModLeftControl = 0x01;
    static constexpr std::uint32_t kModLeftShift = 0x02;
    static constexpr std::uint32_t kModLeftAlt = 0x04;
    static constexpr std::uint32_t kModLeftWindows = 0x08;
    static constexpr std::uint32_t kModRightControl = 0x10;
    static constexpr std::uint32_t kModRightShift = 0x20;
    static constexpr std::uint32_t kModRightAlt = 0x40;
    static constexpr std::uint32_t kModRightWindows = 0x80;

    // Reads this frame's key events. True when key events arrived or a held key repeated. A
    // failing device re-acquires, forgets the keys and modifiers it held (their releases were
    // missed) and gives false.
    [[nodiscard]] bool Poll();

    // The events of the last poll: usages and their characters (0 for none).
    [[nodiscard]] std::int32_t GetEventCount() const { return eventCount_; }
    [[nodiscard]] std::uint16_t GetEventUsage(std::int32_t i) const;
    [[nodiscard]] std::uint16_t GetEventCharacter(std::int32_t i) const;

    // The hold counter of a usage (its low byte): 0 up, 1 pressed in the last poll, higher while
    // held and repeating; at most 255. A key pressed and released within one poll reads 1 in that
    // poll and 0 from the next.
    [[nodiscard]] std::uint8_t GetHoldCount(std::uint16_t usage) const { return holdCounts_[usage & 0xFF]; }
    [[nodiscard]] std::uint8_t GetLockState() const { return lockState_; }
    [[nodiscard]] std::uint32_t GetModifierState() const { return modifierState_; }
    // The usage of the last key event added (0 none).
    [[nodiscard]] std::uint16_t GetLastKey() const { return lastKey_; }

    [[nodiscard]] std::uint8_t GetSubtype() const { return subtype_; }
    [[nodiscard]] bool IsJapaneseLayout() const { return subtype_ == kSubtypeJapanese106; }
    // The slot in the index mask, -1 when none was free.
    [[nodiscard]] std::int32_t GetIndex() const { return index_; }
    [[nodiscard]] const std::array<std::uint8_t, 16>& GetInstanceId() const { return instanceId_; }
    [[nodiscard]] const std::array<std::uint8_t, 16>& GetProductId() const { return productId_; }

    // Polls from the press of a key to its first repeat, and between repeats after that.
    [[nodiscard]] std::uint8_t GetRepeatDelay() const { return repeatDelay_; }
    [[nodiscard]] std::uint8_t GetRepeatStep() const { return repeatStep_; }

    // The next older keyboard on the list (read under the global resource lock).
    [[nodiscard]] CDX9StandardKeyboard* GetNext() const { return next_; }

    // Under the global resource lock: unacquires and closes the device, leaves the list, frees the
    // index, destroys the object and gives its memory back to the system's current allocator.
    void OnLastRelease() override;

private:
    friend CDX9StandardKeyboard* CreateStandardKeyboard(std::uint8_t lockState, const S_INPUT_DEVICE_DESC& desc);
    CDX9StandardKeyboard(std::unique_ptr<platform::InputDevice> device, std::uint8_t subtype);
    ~CDX9StandardKeyboard() override;

    void Translate(const platform::KeyEvent& event);
    void AddEvent(std::uint16_t usage);
    // A key-up: the key's counter goes to 0, or at the next poll when the key went down in this
    // one, so that a key pressed and released between two polls still reads as pressed once.
    void ReleaseKey(std::uint16_t usage);
    void Forget();
    // Advances the keys held through a poll (hold counts unchanged from before); true when one was
    // typed again.
    bool AdvanceHeldKeys(const std::array<std::uint8_t, 256>& before);

    std::unique_ptr<platform::InputDevice> device_;
    std::array<std::uint8_t, 16> instanceId_{};
    std::array<std::uint8_t, 16> productId_{};
    CDX9StandardKeyboard* next_ = nullptr;
    CDX9StandardKeyboard* previous_ = nullptr;
    std::uint8_t subtype_ = 0;
    std::uint8_t lockState_ = 0;
    std::uint32_t modifierState_ = 0;
    std::int32_t eventCount_ = 0;
    std::array<std::uint16_t, kMaxEvents> eventUsages_{};
    std::array<std::uint16_t, kMaxEvents> eventCharacters_{};
    std::int32_t index_ = -1;
    std::uint8_t repeatDelay_ = kDefaultRepeatDelay;
    std::uint8_t repeatStep_ = kDefaultRepeatStep;
    std::uint16_t lastKey_ = 0;
    std::array<std::uint8_t, 256> holdCounts_{};
    // The keys that went down in this poll, and those whose release waits for the next one.
    std::bitset<256> pressedThisPoll_;
    std::bitset<256> releasedAtNextPoll_;
    // The full usage (with its flag bits) last added for each key.
    std::array<std::uint16_t, 256> keyUsages_{};
};

// Creates a keyboard over the first attached keyboard that no keyboard uses yet; lockState is the
// starting lock state. Null when 16 keyboards exist, no free keyboard is attached, setting the
// device up fails or there is no memory. The device is acquired (a failure there only shows in
// the first poll).
[[nodiscard]] CDX9StandardKeyboard* CreateStandardKeyboard(std::uint8_t lockState, const S_INPUT_DEVICE_DESC& desc);

// The newest keyboard (read under the global resource lock), the number of keyboards and the
// mask of their used indexes.
[[nodiscard]] CDX9StandardKeyboard* GetFirstKeyboard();
[[nodiscard]] std::int32_t GetKeyboardCount();
[[nodiscard]] std::uint16_t GetKeyboardIndexMask();

}  // namespace vhgl
