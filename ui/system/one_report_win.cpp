/*
 * Keeps a ring of text lines and shows them one at a time on a plate that slides in from the left.
 * AddReport fills the entry at the write position, Update ages the one at the read position and
 * steps to the next, and Draw derives the slide from the same timer. An empty entry at the read
 * position means the window is idle.
 */
#include "ui/system/one_report_win.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/fade_filter.h"

namespace {

bool g_tipsFlag = false;

// Built before the game starts, destroyed at exit.
std::unique_ptr<COneReportWin>& Window() {
    static std::unique_ptr<COneReportWin> window = std::make_unique<COneReportWin>();
    return window;
}

}  // namespace

COneReportWinBase::COneReportWinBase() {
    layer = kOneReportLayer;
    sounds.fill(-1);
}

void COneReportWinBase::AddReport(const char* text, int sound) {
    if (IsShowingLine()) {
        // The write position stays on the newest line, so it advances before writing. With read at
        // 0 and write at 5 the ring is full: write wraps to 0, meets read, and read moves to 1.
        writePosition = (writePosition + 1) % kOneReportEntries;
        if (writePosition == readPosition) readPosition = (readPosition + 1) % kOneReportEntries;
    } else {
        // When idle, both positions name the same empty entry, so the line goes there without
        // advancing.
        SetVisible(true);
    }
    auto& entry = entries[static_cast<std::size_t>(writePosition)];
    (void)CopyBig5Text(entry.data(), entry.size(), text != nullptr ? text : "", kOneReportLineBytes);
    sounds[static_cast<std::size_t>(writePosition)] = sound;
}

void COneReportWinBase::Open() {
    SetIdAndRect(-1, SViewRect{});
    CCmnWindow::Open();
    SetActive(false);
    // With the flag already set, reopening keeps the waiting lines, the timer and the visibility.
    if (!g_tipsFlag) {
        readPosition = writePosition = 0;
        timer = 0;
        SetVisible(false);
        for (auto& entry : entries) entry.fill('\0');
        sounds.fill(-1);
    }
    g_tipsFlag = true;
}

void COneReportWinBase::Close() { CCmnWindow::Close(); }

void COneReportWinBase::Update() {
    if (timer >= kOneReportLineTicks) {
        // Emptying the entry is what makes IsShowingLine false once no line follows.
        entries[static_cast<std::size_t>(readPosition)].fill('\0');
        sounds[static_cast<std::size_t>(readPosition)] = -1;
        if (readPosition == writePosition) {
            SetVisible(false);
        } else {
            readPosition = (readPosition + 1) % kOneReportEntries;
        }
        timer = 0;
    }
    if (!IsVisible()) return;
    // The timer is 0 only on a line's first update, so its sound plays once.
    if (timer == 0 && !frame_services::IsQuitRequested()) {
        const int sound = sounds[static_cast<std::size_t>(readPosition)];
        if (sound == 0) (void)PlaySe(kOneReportSeFirst);
        if (sound == 1) (void)PlaySe(kOneReportSeSecond);
    }
    timer += 2;
}

void COneReportWinBase::Draw() {
    if (!IsVisible()) return;
    // Gives 1 at timer 0, 0 from 15 to 165, and 1 again at 180; the plate's x thus runs from -474
    // to -8 and back.
    const float slide = std::max((std::abs(static_cast<float>(timer - 90)) - 75.0f) / 15.0f, 0.0f);
    const float top = 0.23f * static_cast<float>(GetScreenHeight());
    text.glyphSize = 20.0f;
    text.colourSlot = 7;
    text.anchor = 0;
    text.SetText(entries[static_cast<std::size_t>(readPosition)].data());
    STextSize size{};
    text.Measure(&size);
    SetPlateSprite(&plate, {-466.0f * slide - 8.0f, top}, {66.0f + size.width, 28.0f});
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&plate, sizeof(plate), kDrawKeyDefault);
    text.Draw(0, kDrawKeyDefault, static_cast<int>(49.0f - 466.0f * slide), static_cast<int>(top + 4.0f), 400, 20);
}

bool& OneTimeTipsFlag() { return g_tipsFlag; }

COneReportWin& OneReportWindow() { return *Window(); }

COneReportWin* GetOneReportWin() {
    if (frame_services::IsQuitRequested() || StrategyLoopMode >= kLoopLeave) return nullptr;
    return Window().get();
}

void ResetOneReportWin() {
    // A reference, so the assignment below replaces the static window itself; references taken
    // earlier from OneReportWindow become invalid.
    std::unique_ptr<COneReportWin>& window = Window();
    window->Close();
    window = std::make_unique<COneReportWin>();
    g_tipsFlag = false;
}
