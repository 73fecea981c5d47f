// The current frame's mode byte (provisional; see provisional_frame_mode.h).
#include "app/provisional_frame_mode.h"

#include <array>
#include <cstddef>

#include "app/frame.h"
#include "app/frame_stack.h"

namespace {

// A null frame marks a free slot; a frame whose value was set to 0 still occupies its slot.
struct SFrameMode {
    const CFrame* frame = nullptr;
    std::uint8_t value = 0;
};

// A few frames are ever stacked at once.
std::array<SFrameMode, 8> g_frameModes{};

const CFrame* FrameModeKey(const CFrame* frame) { return frame != nullptr ? frame : &GetDefaultFrame(); }

}  // namespace

std::uint8_t GetCurrentFrameModeByte() {
    const CFrame* key = &GetActiveFrame();
    for (const SFrameMode& m : g_frameModes)
        if (m.frame == key) return m.value;
    return 0;
}

// The table holds eight frames; when all slots are taken, a new frame's value is not stored and
// the frame keeps reading 0.
void SetFrameModeByte(const CFrame* frame, std::uint8_t value) {
    const CFrame* key = FrameModeKey(frame);
    SFrameMode* free = nullptr;
    for (SFrameMode& m : g_frameModes) {
        if (m.frame == key) {
            m.value = value;
            return;
        }
        // The free slot is only remembered here, because the frame may have its own slot further
        // on and must not get a second one.
        if (m.frame == nullptr && free == nullptr) free = &m;
    }
    if (free != nullptr) *free = {key, value};
}

void ClearFrameModeBytes() { g_frameModes.fill({}); }
