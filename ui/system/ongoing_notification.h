// The loading notice: a small plate in the bottom-right corner that says data is being loaded,
// followed by a row of copies of a short system text that grows and starts again, shown while the
// setup flow waits for a background load. It has no loop of its own (the caller pumps RunFrame)
// and takes no input; while it is open the layers below it get none. Main thread only.
#pragma once

#include <cstdint>

#include "ui/sprites/painter_common.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kNotificationTextBytes = 25;
inline constexpr int kNotificationLineBytes = 63;

class COngoingNotification : public CCmnWindow {
public:
    // The notice's text, at most 25 bytes with its end.
    void SetNotice(const char* source);
    void Update() override;
    void Draw() override;
    void Open() override;
    // The line drawn now: the text and (tick / 20) mod 5 copies of system text 1003, at most 63
    // bytes.
    void BuildLine(char (&line)[kNotificationLineBytes + 1]) const;
    // The copies of the mark after the text: one more every 10 frames, none again every 50.
    [[nodiscard]] int MarkCount() const { return (tick / 20) % 5; }

    SWinBack9 back;
    CCmnString textControl;
    char text[kNotificationTextBytes] = {};
    std::int32_t tick = 0;
};

// Builds the notice on first use, sets its text and opens it; the caller closes it through
// GetLoadingNotification()->Close() once its load has ended.
void ShowLoadingNotification();
// The notice, or none before its first use.
[[nodiscard]] COngoingNotification* GetLoadingNotification();
