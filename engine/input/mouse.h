// The standard mouse: reads relative motion, the wheel and eight buttons, keeps the state of the
// previous poll beside the current one, and moves a cursor that stays inside a rectangle. Every
// mouse is on one list (newest first) and owns one slot of a 16-slot index mask; at most 16 exist
// at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/input/input_desc.h"
#include "engine/system/resource.h"

namespace platform {
class InputDevice;
}

namespace vhgl {

// One read of the mouse: motion since the previous read, and the buttons (bit 7 set: down).
struct S_MOUSE_STATE {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheel = 0;
    std::array<std::uint8_t, 8> buttons{};
};
static_assert(sizeof(S_MOUSE_STATE) == 20);

inline constexpr std::uint8_t kMouseButtonDownBit = 0x80;

class CDX9StandardMouse final : public CSafeResource {
public:
    // Reads the mouse. True when the state is fresh: it became the current state (the previous one
    // kept beside it), its motion cut so that the cursor stays inside the bounds, and the cursor
    // moved by it. False when the device failed or nothing happened; the device is re-acquired.
    [[nodiscard]] bool Poll();

    [[nodiscard]] const S_MOUSE_STATE& GetState() const { return currentState_; }
    [[nodiscard]] const S_MOUSE_STATE& GetPreviousState() const { return previousState_; }
    [[nodiscard]] bool IsFresh() const { return fresh_ != 0; }
    // The last poll failed (the device lost, or its read refused), rather than finding nothing new.
    [[nodiscard]] bool PollFailed() const { return failed_ != 0; }
    // The button bytes of the current and the previous state (0 for a button outside 0-7).
    [[nodiscard]] std::uint8_t GetButton(int button) const;
    [[nodiscard]] std::uint8_t GetPreviousButton(int button) const;

    [[nodiscard]] std::int32_t GetCursorX() const { return cursorX_; }
    [[nodiscard]] std::int32_t GetCursorY() const { return cursorY_; }
    [[nodiscard]] std::int32_t GetLeft() const { return left_; }
    [[nodiscard]] std::int32_t GetTop() const { return top_; }
    [[nodiscard]] std::int32_t GetRight() const { return right_; }
    [[nodiscard]] std::int32_t GetBottom() const { return bottom_; }

    // The slot in the index mask, -1 when none was free.
    [[nodiscard]] std::int32_t GetIndex() const { return index_; }
    [[nodiscard]] const std::array<std::uint8_t, 16>& GetInstanceId() const { return instanceId_; }
    [[nodiscard]] const std::array<std::uint8_t, 16>& GetProductId() const { return productId_; }
    // The next older mouse on the list (read under the global resource lock).
    [[nodiscard]] CDX9StandardMouse* GetNext() const { return next_; }

    // Under the global resource lock: unacquires and closes the device, leaves the list, frees the
    // index, destroys the object and gives its memory back to the system's current allocator.
    void OnLastRelease() override;

private:
    friend CDX9StandardMouse* CreateStandardMouse(std::int32_t x, std::int32_t y, std::int32_t width,
                                                  std::int32_t height, const S_INPUT_DEVICE_DESC& desc);
    explicit CDX9StandardMouse(std::unique_ptr<platform::InputDevice> device);
    ~CDX9StandardMouse() override;

    std::unique_ptr<platform::InputDevice> device_;
    std::array<std::uint8_t, 16> instanceId_{};
    std::array<std::uint8_t, 16> productId_{};
    CDX9StandardMouse* next_ = nullptr;
    CDX9StandardMouse* previous_ = nullptr;
    S_MOUSE_STATE previousState_{};
    std::uint8_t fresh_ = 0;
    std::uint8_t failed_ = 0;
    S_MOUSE_STATE currentState_{};
    std::int32_t index_ = -1;
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t right_ = 0;
    std::int32_t bottom_ = 0;
    std::int32_t cursorX_ = 0;
    std::int32_t cursorY_ = 0;
};

// Creates a mouse over the first attached mouse that no mouse uses yet, with the bounds left = x,
// top = y, right = x + width, bottom = y + height and the cursor at the centre. Null when 16 mice
// exist, no free mouse is attached, setting the device up fails or there is no memory.
[[nodiscard]] CDX9StandardMouse* CreateStandardMouse(std::int32_t x, std::int32_t y, std::int32_t width,
                                                     std::int32_t height, const S_INPUT_DEVICE_DESC& desc);

// The newest mouse (read under the global resource lock), the number of mice and the mask of
// their used indexes.
[[nodiscard]] CDX9StandardMouse* GetFirstMouse();
[[nodiscard]] std::int32_t GetMouseCount();
[[nodiscard]] std::uint16_t GetMouseIndexMask();

}  // namespace vhgl
