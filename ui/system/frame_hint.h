// The frame's hint line: the one-line text shown at the cursor for this frame (a caller that
// wants it sets it in every pass). Main thread only.
#pragma once

// An empty or null text asks for nothing.
void SetFrameHintText(const char* text);
