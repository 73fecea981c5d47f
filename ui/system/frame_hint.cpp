#include "ui/system/frame_hint.h"

#include "app/frame.h"
#include "app/frame_stack.h"

void SetFrameHintText(const char* text) {
    if (text == nullptr || text[0] == '\0') return;
    CFrame& frame = GetActiveFrame();
    frame.narration = text;
    frame.narrationRequested = true;
}
