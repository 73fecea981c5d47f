/*
 * Passes a non-empty hint text on to the active frame's narration.
 */
#include "ui/system/frame_hint.h"

#include "app/frame.h"
#include "app/frame_stack.h"

void SetFrameHintText(const char* text) {
    if (text == nullptr || text[0] == '\0') return;
    GetActiveFrame().narration.Ask(text);
}
