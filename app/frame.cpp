#include "app/frame.h"

namespace {

std::uint32_t g_plainFrameClearColor = kFrameClearBlack;

}  // namespace

std::uint32_t GetPlainFrameClearColor() { return g_plainFrameClearColor; }
void SetPlainFrameClearColor(std::uint32_t argb) { g_plainFrameClearColor = argb; }

std::uint32_t CPlainFrame::GetClearColor() const { return g_plainFrameClearColor; }

void CPlainFrame::Draw() {
    if (auto flush = frame_services::GetFrameServices().flushDrawList; flush != nullptr) flush();
}

CPlainFrame& GetDefaultFrame() {
    static CPlainFrame frame;
    return frame;
}

void CFrame::SecondUpdate() {
    if (drawn) return;
    UpdateLate();
    if (auto late = frame_services::GetFrameServices().updateViewsLate; late != nullptr) late(*this);
    drawn = true;
}
