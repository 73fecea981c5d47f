/*
 * Keeps the clock control in step with the game clock and passes the player's wishes to the owner.
 * Update compares day, hour and tick with the pass before to tell whether the clock runs, while
 * the clock button's Draw reads date, season and speed straight from the game data. Clicks end in
 * Notify: a speed button's directly, the clock button's by way of OnClockClick. Nothing here
 * changes the clock itself. AddToFrame joins the layers and sets the click handlers, so it has to
 * come before any click.
 */
#include "ui/toolkit/time_control.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "sound/sound_entry.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/system/help_once.h"
#include "ui/sprites/map_painters.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kFastestSpeed = 2;
constexpr int kLastTick = 39;
// The image kinds form one run that the sums below rely on: 138 the face, 139-141 the speed
// buttons, 142-145 the seasons, 146 stopped, 147-149 running.
constexpr int kSpeedKindFirst = 139;
constexpr int kFaceKind = 138;
constexpr int kSeasonKindFirst = 142;
constexpr int kStoppedKind = 146;
constexpr int kRunningKindFirst = 147;
constexpr int kStoppedWrap = 360;
constexpr int kRunningWrap = 60;
constexpr int kKeySpace = 44;
constexpr int kHelpTopic = 54;
constexpr int kTextRowB = 6;  // the first entry of row B of the text style map
constexpr int kEffectSlot = 18;
constexpr float kGlyph = 20.0f;
constexpr int kDaysPerMonth = 30;

SPrimPoint PointOf(const SViewPoint& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

bool IsSpeedId(int id) { return id >= kTimeSpeedIdFirst && id <= kTimeSpeedIdFirst + kFastestSpeed; }

// Capped so that the sums built on it stay within their three entries: at most kind 149 and id 93.
int ClockSpeed() { return std::min<int>(GetGameData().state.speed, kFastestSpeed); }

// Lays the text out into the font prim; hidden without a layout.
void LayOut(CPrimFont* prim, const char* text, float px, float py, int anchor, float width, int colour) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr) return HidePrims(prim);
    layout->Init(px, py, kGlyph, kGlyph, colour, kEffectSlot);
    layout->anchor = anchor;
    // An earlier pass without a layout may have hidden the prim.
    prim->SetHidden(false);
    (void)layout->Draw(prim, text, width);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The clock button

void CTimeButton::Update() {
    // A full cycle takes 180 updates while stopped and 30 while running. A negative counter stays
    // put until the control's Update sets it to 0.
    if (counter >= 0) counter = (counter + 2) % (stopped != 0 ? kStoppedWrap : kRunningWrap);
}

// Fills every prim on each pass. Parts not wanted are hidden rather than left out, because the
// whole struct is queued in one go and would otherwise show the last pass's picture.
void CTimeButton::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint p = PointOf(GetAbsolutePosition(*this));
    const int v = GetVisualState();
    const int colour = g_TextStyleColorMap[kTextRowB + v];
    const CGame& game = GetGameData();

    DrawImageButtonSprite(&prims.face, p, kFaceKind, v, 1.0f);
    DrawTimeButtonGlass(&prims.glass, p, v);

    const int season = game.GetSeason();
    if (season >= 0 && season <= 3) {
        DrawImageButtonSprite(&prims.season, {p.x + 8.0f, p.y + 8.0f}, kSeasonKindFirst + season, kButtonNormal, 1.0f);
    } else {
        HidePrims(&prims.season.image, &prims.season.highlight);
    }

    // A negative year shows its absolute value behind one system text, other years stand before
    // another; the number is padded to three places, so 5 takes two leading blanks.
    const int year = game.GetYear();
    if (year < 0) {
        std::snprintf(yearText, sizeof yearText, "%s%3d", GetSystemText(529), std::abs(year));
    } else {
        std::snprintf(yearText, sizeof yearText, "%3d%s", year, GetSystemText(528));
    }
    LayOut(&prims.year, yearText, p.x + 15.0f, p.y + 13.0f, kAnchorTopLeft, 50.0f, colour);

    // Month and day count from 0 in the game data: month 2 with day count 65 gives 65 % 30 + 1 =
    // 6, shown as " 3/ 6".
    std::snprintf(dateText, sizeof dateText, "%2d/%2d", game.GetMonth() + 1,
                  static_cast<int>(game.state.dayCount % kDaysPerMonth) + 1);
    LayOut(&prims.date, dateText, p.x + 55.0f, p.y + 31.0f, kAnchorTopRight, 50.0f, colour);

    // Date and season name share the point at x + 55: the date ends there, the name starts there.
    // A season outside 0-3 gives an empty name, as its icon is hidden above.
    std::snprintf(seasonText, sizeof seasonText, "%s", season >= 0 && season <= 3 ? GetGameText(season) : "");
    LayOut(&prims.seasonName, seasonText, p.x + 55.0f, p.y + 31.0f, kAnchorTopLeft, 20.0f, colour);

    const int speedKind = stopped != 0 ? kStoppedKind : kRunningKindFirst + ClockSpeed();
    DrawImageButtonSprite(&prims.speed, {p.x + 24.0f, p.y + 51.0f}, speedKind, v, 1.0f);

    // One animation at most: none for a negative counter, the burst while running, flash and pulse
    // while stopped. Each branch hides what the others draw.
    if (counter < 0) {
        HidePrims(&prims.burst.image, &prims.burst.right, &prims.burst.left, &prims.flash, &prims.pulse);
    } else if (stopped == 0) {
        DrawTimeSpeedBurst(&prims.burst, p, counter, speedKind);
        HidePrims(&prims.flash, &prims.pulse);
    } else {
        DrawTimeAlertFlash(&prims.flash, p, counter);
        DrawTimeAlertPulse(&prims.pulse, p, counter);
        HidePrims(&prims.burst.image, &prims.burst.right, &prims.burst.left);
    }
    // The range starts at the glass mask and spans the whole struct, so SPrims must keep the glass
    // first and hold nothing but prims.
    QueueRange(&prims.glass.mask, sizeof(prims));
}

void CTimeSpeedButton::Draw() {
    if (!IsVisible()) return;
    DrawTimeSpeedButtonGlass(&glass, PointOf(GetAbsolutePosition(*this)), GetVisualState());
    QueueRange(&glass.mask, sizeof(glass));
    CImageButton::Draw();
}

// ---------------------------------------------------------------------------------------------
// The control

CTimeControl::CTimeControl() {
    button.SetId(kTimeButtonId);
    button.width = 80;
    button.height = 80;
    button.parent = this;
    for (CTimeSpeedButton& b : speedButtons) b.parent = this;
}

// The layers were given pointers to this control and its buttons, so these come off before the
// members are destroyed.
CTimeControl::~CTimeControl() { RemoveFromFrame(); }

void CTimeControl::AddToFrame() {
    if (parent != nullptr && parent->layer < kWindowLayerCount) layer = parent->layer;
    // Leaves any layers joined before, so a second call does not add the views twice.
    RemoveFromFrame();
    CWindowLayerSet& layers = GetWindowLayers();
    joined_ = &layers;
    layers.AddView(this);
    SetSpeedMode(kTimeSpeedIdFirst + ClockSpeed());
    const int xs[2] = {3, 41};
    for (int i = 0; i < 2; ++i) {
        CTimeSpeedButton& b = speedButtons[i];
        b.SetPosition(xs[i], 77);
        b.parent = this;
        b.layer = layer;
        layers.AddView(&b);
        b.SetClickHandler(this, &CTimeControl::Notify);
    }
    button.SetId(kTimeButtonId);
    button.x = 0;
    button.y = 0;
    button.width = 80;
    button.height = 80;
    button.SetEnabled(true);
    button.parent = this;
    button.layer = layer;
    layers.AddView(&button);
    button.SetClickHandler(this, &CTimeControl::OnClockClick);
    lastTick = std::min<int>(GetGameData().state.tick, kLastTick);
    lastMode = StrategyLoopMode;
    SetEnabled(true);
}

void CTimeControl::RemoveFromFrame() {
    if (joined_ == nullptr) return;
    CWindowLayerSet& layers = *joined_;
    // The set joined earlier is used, not the current one, which may belong to another frame by
    // now. Clearing it makes a repeated call do nothing.
    joined_ = nullptr;
    for (CTimeSpeedButton& b : speedButtons) layers.RemoveView(&b);
    layers.RemoveView(&button);
    layers.RemoveView(this);
}

// A button's id is the speed a click on it asks for. At speed 1 the slower button gets 91 and the
// faster 93; at speed 0 the slower one shows speed 0 itself and is disabled, as is the faster one
// at speed 2.
void CTimeControl::UpdateSpeedButton(int index, int speed) {
    // A code outside 91-93 shows the nearest speed.
    const int s = std::clamp(speed, 0, kFastestSpeed);
    const bool slower = index == 0;
    const bool atEnd = slower ? s == 0 : s == kFastestSpeed;
    const int shown = atEnd ? s : s + (slower ? -1 : 1);
    CTimeSpeedButton& b = speedButtons[slower ? 0 : 1];
    b.SetId(kTimeSpeedIdFirst + shown);
    b.imageKind = kSpeedKindFirst + shown;
    b.SetEnabled(!atEnd);
}

// Does not call the notify handler, so the owner can call it from there without a loop.
void CTimeControl::SetSpeedMode(int code) {
    UpdateSpeedButton(0, code - kTimeSpeedIdFirst);
    UpdateSpeedButton(1, code - kTimeSpeedIdFirst);
    speedCode = code;
}

void CTimeControl::SetEnabledAll(bool on) {
    SetEnabled(on);
    button.SetEnabled(on);
    if (on) {
        // Goes through the speed code instead of enabling both buttons, so the one at the end of
        // the range stays disabled.
        SetSpeedMode(speedCode);
    } else {
        for (CTimeSpeedButton& b : speedButtons) b.SetEnabled(false);
    }
}

void CTimeControl::Notify() {
    const int id = GetWindowLayers().GetActivatedControlId();
    // The clock button's id, 94, falls outside the range: its click keeps the speed code and only
    // tells the owner.
    if (IsSpeedId(id)) {
        speedCode = id;
        UpdateSpeedButton(0, id - kTimeSpeedIdFirst);
        UpdateSpeedButton(1, id - kTimeSpeedIdFirst);
    }
    notify();
}

void CTimeControl::OnClockClick() {
    ShowHelpOnce(kHelpTopic);
    // Flips the look ahead of the clock. If the clock does not follow, Update flips it back while
    // the loop is in run mode.
    button.stopped = button.stopped != 0 ? 0 : 1;
    button.counter = 0;
    button.SetPressed(false);
    Notify();
}

void CTimeControl::Update() {
    // Restarts the animation after a pass that ended disabled or hidden, which left the counter at
    // -1.
    if (button.counter < 0) button.counter = 0;
    if (IsEnabled()) {
        const int hovered = GetWindowLayers().GetHoveredControlId();
        int text = -1;
        // System texts 14-16 belong to speeds 0-2, 17 to the running clock and 32 to the stopped
        // one; -1 asks for nothing.
        if (IsSpeedId(hovered)) text = 14 + hovered - kTimeSpeedIdFirst;
        if (hovered == kTimeButtonId) text = button.stopped != 0 ? 32 : 17;
        if (text >= 0) {
            CFrame& frame = GetActiveFrame();
            frame.narration.Ask(GetSystemText(text));
        }
    }
    const GameStateBlock& clock = GetGameData().state;
    const int day = clock.dayCount;
    const int hour = clock.hour;
    const int tick = std::min<int>(clock.tick, kLastTick);
    const int mode = StrategyLoopMode;
    // Two passes in a row must be in run mode: right after a switch, the stored time comes from
    // another mode and says nothing about whether the clock runs.
    if (mode == kLoopRun && lastMode == kLoopRun) {
        // Any change means the clock runs; a single pass without one means it stands. The counter
        // restarts only when the look changes, so a steady state keeps its animation going.
        if (day != lastDay || hour != lastHour || tick != lastTick) {
            if (button.stopped != 0) {
                button.stopped = 0;
                button.counter = 0;
            } else if (button.counter < 0) {
                button.counter = 0;
            }
        } else if (button.stopped == 0) {
            button.stopped = 1;
            button.counter = 0;
        }
    }
    // Stored on every pass, in any mode and even while disabled, so the next comparison spans
    // exactly one pass.
    lastDay = day;
    lastHour = hour;
    lastTick = tick;
    lastMode = mode;
    notified = 0;
    if (!IsEnabled() || !IsVisible()) button.counter = -1;
}

void CTimeControl::Input() {
    // A pending notification waits until the control is both enabled and visible. The notified
    // flag then lasts until the next Update clears it.
    if (notifyPending != 0 && IsEnabled() && IsVisible()) {
        Notify();
        notifyPending = 0;
        notified = 1;
    }
    if (IsVisible() && IsEnabled() && IsPadKeyPressed(kKeySpace)) {
        PlaySystemSe0();
        // Space presses the button itself, so the key and the mouse share one click path.
        GetWindowLayers().PressControl(&button);
    }
}
