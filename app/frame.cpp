#include "app/frame.h"

#include "ui/prims/draw_context.h"

namespace {

std::uint32_t g_plainFrameClearColor = kFrameClearBlack;

}  // namespace

std::uint32_t GetPlainFrameClearColor() { return g_plainFrameClearColor; }
void SetPlainFrameClearColor(std::uint32_t argb) { g_plainFrameClearColor = argb; }

std::uint32_t CPlainFrame::GetClearColor() const { return g_plainFrameClearColor; }

void FlushFrameDrawList() {
    frame_services::RecordFrameCall("flush 2-D list");
    FlushPrim2DList();
}

void CPlainFrame::Draw() { FlushFrameDrawList(); }

CPlainFrame& GetDefaultFrame() {
    static CPlainFrame frame;
    return frame;
}

void CFrame::SecondUpdate() {
    if (drawn) {
        // A frame not drawn shows no hint, and its request goes all the same.
        narration.Drop();
        return;
    }
    UpdateLate();
    frame_services::RecordFrameCall("views late update");
    layers.DrawAllViews();
    // The hint asked for in this update shows for this frame only.
    narration.Update();
    narration.Draw();
    drawn = true;
}
