/*
 * Shows a loading notice whose trailing marks grow with a tick count that Update advances and Open
 * sets back to 0. ShowLoadingNotification creates the single instance on first use and reopens the
 * same one later, while Draw builds the line afresh from the stored text.
 */
#include "ui/system/ongoing_notification.h"

#include <cstring>
#include <memory>

#include "app/screen_settings.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

// "正在載入資料。" in the game's code page.
constexpr char kLoadingText[] = "\xA5\xBF\xA6\x62\xB8\xFC\xA4\x4A\xB8\xEA\xAE\xC6\xA1\x43";

std::unique_ptr<COngoingNotification>& Notification() {
    static std::unique_ptr<COngoingNotification> notification;
    return notification;
}

}  // namespace

void COngoingNotification::SetNotice(const char* source) {
    std::memset(text, 0, sizeof text);
    (void)CopyBig5Text(text, sizeof text, source, sizeof text - 1);
}

void COngoingNotification::Update() { tick += 2; }

void COngoingNotification::Open() {
    tick = 0;
    CCmnWindow::Open();
    // The plate is 360 by 28, so these offsets leave a margin of 48 at the right and at the
    // bottom.
    const int px = GetScreenWidth() - 408;
    const int py = GetScreenHeight() - 76;
    x = px;
    y = py;
    width = 360;
    height = 28;
    SetDlgWinBack(&back, {static_cast<float>(px), static_cast<float>(py)}, {360.0f, 28.0f}, true);
    textControl.SetIdAndRect(-1, px + 20, py + 4, 320, 20);
    textControl.label.glyphSize = 20.0f;
    textControl.label.anchor = kAnchorMiddleLeft;
}

void COngoingNotification::BuildLine(char (&line)[kNotificationLineBytes + 1]) const {
    std::memset(line, 0, sizeof line);
    // The byte count carries over from copy to copy, so each mark lands after the last one and the
    // remaining room shrinks. At tick 60 there are 60 / 20 = 3 marks; a null mark leaves the text
    // alone.
    std::size_t used = CopyBig5Text(line, sizeof line, text, kNotificationLineBytes);
    const char* mark = GetSystemText(1003);
    const int copies = MarkCount();
    for (int i = 0; i < copies && mark != nullptr; ++i)
        used += CopyBig5Text(line + used, sizeof line - used, mark, kNotificationLineBytes - used);
}

void COngoingNotification::Draw() {
    if (!IsVisible()) return;
    QueueControlPrims(&back);
    char line[kNotificationLineBytes + 1];
    BuildLine(line);
    textControl.SetText(line);
    textControl.Draw();
}

void ShowLoadingNotification() {
    auto& notification = Notification();
    if (notification == nullptr) notification = std::make_unique<COngoingNotification>();
    notification->SetNotice(kLoadingText);
    notification->Open();
}

COngoingNotification* GetLoadingNotification() { return Notification().get(); }
