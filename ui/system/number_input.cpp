/*
 * Runs a modal calculator window that builds a whole number from button clicks and key presses and
 * hands it back within the caller's range. Run opens the pad and loops over frames; buttons come
 * in through OnKey and the keyboard through Input, and both work on the same value field or set
 * the cancelled flag. Run ends on the decide button's id, on that flag or when RunFrame returns
 * non-zero. While the player types, the value may lie outside the range; Draw marks this, and Run
 * clamps it on decide.
 */
#include "ui/system/number_input.h"

#include <algorithm>
#include <cstdio>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "sound/sound_entry.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Key usages.
constexpr int kUsage1 = 30;  // 1-9 follow, then 0 at 39
constexpr int kUsage0 = 39;
constexpr int kUsageEnter = 40;
constexpr int kUsageEscape = 41;
constexpr int kUsageBackspace = 42;
constexpr int kUsageDelete = 76;
constexpr int kUsageRight = 79;
constexpr int kUsageLeft = 80;
constexpr int kUsagePadDivide = 84;
constexpr int kUsagePadMinus = 86;
constexpr int kUsagePadPlus = 87;
constexpr int kUsagePadEnter = 88;
constexpr int kUsagePad1 = 89;  // 1-9 follow, then 0 at 98
constexpr int kUsagePad0 = 98;
constexpr int kUsagePadPoint = 99;

// One key's place within the pad, since Attach makes the pad its parent. There is no height here:
// Open gives each table key 36.
struct SPadKey {
    int x;
    int y;
    int width;
    const char* label;  // null: the system text
    int systemText;
};

// Keys 144-159 in id order.
constexpr SPadKey kPadKeys[kPadKeyCount] = {
    {10, 190, 36, "0", 0},   {10, 154, 36, "1", 0},    {46, 154, 36, "2", 0},    {82, 154, 36, "3", 0},
    {10, 118, 36, "4", 0},   {46, 118, 36, "5", 0},    {82, 118, 36, "6", 0},    {10, 82, 36, "7", 0},
    {46, 82, 36, "8", 0},    {82, 82, 36, "9", 0},     {46, 190, 36, nullptr, 1272}, {82, 190, 36, nullptr, 1273},
    {118, 82, 60, nullptr, 1274}, {118, 118, 60, nullptr, 1275}, {10, 46, 84, nullptr, 1276},
    {94, 46, 84, nullptr, 1277},
};

// Indexed by visual state; states 4 and 5 show the same sprite as state 0.
constexpr RSC_SPRITE_ID kCalcPlates[6] = {399, 400, 401, 402, 399, 399};
constexpr RSC_SPRITE_ID kDecidePlates[6] = {403, 404, 405, 406, 403, 403};

// Shared by both key classes. labelDy centres the 24-high label: 6 + 24 + 6 fills a 36-high key,
// 24 + 24 + 24 the 72-high decide key.
void DrawCalcKey(CStringButtonBase& key, CPrimStretch3& plate, const RSC_SPRITE_ID (&sprites)[6], int labelDy) {
    if (!key.IsVisible()) return;
    // A state outside 0 to 5 falls back to the first sprite, which keeps the array index in
    // bounds; the label still receives the state as it came.
    const int visual = key.GetVisualState();
    const SViewPoint at = GetAbsolutePosition(key);
    (void)PaintStretch3(&plate, sprites[visual >= 0 && visual < 6 ? visual : 0],
                        {static_cast<float>(at.x), static_cast<float>(at.y)},
                        {static_cast<float>(key.width), static_cast<float>(key.height)}, 8.0f, 4.0f, 8.0f, true);
    QueueControlPrims(&plate);
    key.label.Draw(visual, -1, at.x + 6, at.y + labelDy, key.width - 12, 24);
}

void SetupCalcLabel(CTextLabel& label) {
    label.glyphSize = 24.0f;
    label.anchor = kAnchorCentre;
}

// Copies the pad's layer as it is now, so the layer must be set before this runs. Each button
// added here has to be detached again in Close.
void Attach(CTmpDentakuInput& pad, CCmnControl& button) {
    button.SetClickHandler(&pad, &CTmpDentakuInput::OnKey);
    button.SetEnabled(true);
    button.parent = &pad;
    button.layer = pad.layer;
    GetWindowLayers().AddView(&button);
}

}  // namespace

CCalcButton::CCalcButton() { SetupCalcLabel(label); }
void CCalcButton::Draw() { DrawCalcKey(*this, plate, kCalcPlates, 6); }

CCalcKetteiButton::CCalcKetteiButton() { SetupCalcLabel(label); }
void CCalcKetteiButton::Draw() { DrawCalcKey(*this, plate, kDecidePlates, 24); }

CTmpDentakuInput::CTmpDentakuInput() = default;

// A new value is stored only while the pad still holds at most eight digits (computed wide, so
// nothing overflows).
void CTmpDentakuInput::AppendDigit(std::uint32_t digit) {
    // With 12345678 on the display, a 9 would give 123456789, which is over the limit, so the
    // digit is dropped and the value stays.
    const std::uint64_t next = static_cast<std::uint64_t>(value) * 10 + digit;
    if (next < kPadValueLimit) value = static_cast<std::uint32_t>(next);
}

// All or nothing, like AppendDigit: 150 times 1000 gives 150000, but 150000 times 1000 is over the
// limit and leaves 150000 unchanged.
void CTmpDentakuInput::Multiply(std::uint32_t factor) {
    const std::uint64_t next = static_cast<std::uint64_t>(value) * factor;
    if (next < kPadValueLimit) value = static_cast<std::uint32_t>(next);
}

// One handler serves all the buttons and tells them apart by the activated control's id. Ids from
// 154 on are entries 10 to 15 of kPadKeys, so reordering that table changes what the keys do. The
// decide key matches no branch here because Run looks for its id itself.
void CTmpDentakuInput::OnKey() {
    const int id = GetWindowLayers().GetActivatedControlId();
    if (id == kPadCloseId) {
        cancelled = 1;
    } else if (id == kPadFirstKeyId) {
        // Appending a zero is the same as multiplying by ten.
        Multiply(10);
    } else if (id > kPadFirstKeyId && id <= kPadFirstKeyId + 9) {
        // The id's distance from the zero key is the digit: 147 - 144 = 3.
        AppendDigit(static_cast<std::uint32_t>(id - kPadFirstKeyId));
    } else if (id == 154) {
        Multiply(100);
    } else if (id == 155) {
        Multiply(1000);
    } else if (id == 156) {
        // Integer division drops the last digit: 1234 becomes 123, and 7 becomes 0.
        value /= 10;
    } else if (id == 157) {
        value = 0;
    } else if (id == 158) {
        value = minimum;
    } else if (id == 159) {
        value = maximum;
    }
}

// Performs at most one action per call. When several keys are pressed together the first one
// tested wins, so cancel goes before digits and digits before the editing keys.
void CTmpDentakuInput::Input() {
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kUsageEscape)) {
        PlaySystemSe2();
        cancelled = 1;
        return;
    }
    if (IsPadKeyPressed(kUsage0) || IsPadKeyPressed(kUsagePad0)) {
        Multiply(10);
        return;
    }
    // The usages for 1 to 9 are consecutive, so digit 5 is 30 + 5 - 1 = 34 on the main row and 89
    // + 5 - 1 = 93 on the keypad. Zero follows 9 in both rows and is therefore tested apart.
    for (int digit = 1; digit <= 9; ++digit) {
        if (IsPadKeyPressed(kUsage1 + digit - 1) || IsPadKeyPressed(kUsagePad1 + digit - 1)) {
            AppendDigit(static_cast<std::uint32_t>(digit));
            return;
        }
    }
    if (IsPadKeyPressed(kUsageLeft) || IsPadKeyPressed(kUsagePadMinus)) {
        value = minimum;
    } else if (IsPadKeyPressed(kUsageRight) || IsPadKeyPressed(kUsagePadPlus)) {
        value = maximum;
    } else if (IsPadKeyPressed(kUsageBackspace) || IsPadKeyPressed(kUsagePadDivide)) {
        value /= 10;
    } else if (IsPadKeyPressed(kUsageDelete) || IsPadKeyPressed(kUsagePadPoint)) {
        value = 0;
    } else if (IsPadKeyPressed(kUsageEnter) || IsPadKeyPressed(kUsagePadEnter)) {
        // Enter does not end the loop itself; it presses the decide button, whose id Run waits
        // for.
        GetWindowLayers().PressControl(&decideKey);
    }
}

void CTmpDentakuInput::Open() {
    filter.Show(1, 15);
    const int screenW = GetScreenWidth();
    const int screenH = GetScreenHeight();
    int px = (screenW - kPadWidth) / 2;
    int py = (screenH - kPadHeight) / 2;
    if (position != nullptr) {
        // Keeps the whole pad on screen: on a 1024-wide screen an x of 900 becomes 836. The inner
        // max stops the upper bound from going below 0 on a screen smaller than the pad, as
        // std::clamp needs ordered bounds.
        px = std::clamp(position[0], 0, std::max(0, screenW - kPadWidth));
        py = std::clamp(position[1], 0, std::max(0, screenH - kPadHeight));
    }
    SetIdAndRect(kPadWindowId, SViewRect{px, py, kPadWidth, kPadHeight});
    CMoveWindow::Open();
    closeButton.Setup(kPadCloseId, 171, 148, 12, 1.0f);
    Attach(*this, closeButton);
    for (int i = 0; i < kPadKeyCount; ++i) {
        const SPadKey& k = kPadKeys[i];
        CCalcButton& key = keys[i];
        // Ids follow the table order, which OnKey relies on.
        key.SetId(kPadFirstKeyId + i);
        key.x = k.x;
        key.y = k.y;
        key.width = k.width;
        key.height = 36;
        const char* text = k.label != nullptr ? k.label : GetSystemText(k.systemText);
        key.SetText(text != nullptr ? text : "");
        Attach(*this, key);
    }
    // Spans the two lowest key rows: 154 + 72 = 226, the same bottom edge as the row at 190 with
    // height 36.
    decideKey.SetId(kPadDecideId);
    decideKey.x = 118;
    decideKey.y = 154;
    decideKey.width = 60;
    decideKey.height = 72;
    const char* decide = GetSystemText(3);
    decideKey.SetText(decide != nullptr ? decide : "");
    Attach(*this, decideKey);
}

// The buttons are members of the pad, which RunNumberInput keeps on its stack, so they must leave
// the window layers before the pad goes.
void CTmpDentakuInput::Close() {
    DetachFromLayer(&decideKey);
    for (CCalcButton& key : keys) DetachFromLayer(&key);
    DetachFromLayer(&closeButton);
    CCmnWindow::Close();
    filter.Hide();
}

void CTmpDentakuInput::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    (void)PaintStretch9(&back, 397, {x, y}, {static_cast<float>(kPadWidth), static_cast<float>(kPadHeight)}, 8.0f,
                        4.0f, 8.0f, 8.0f, 4.0f, 8.0f);
    SetPlateSprite(&displayPlate, {x + 12.0f, y + 12.0f}, {118.0f, 28.0f});
    QueueControlPrims(&back);
    QueueControlPrims(&displayPlate);
    if (CTextLayout* layout = GetTextLayout(); layout != nullptr) {
        // Sixteen bytes hold the longest 32-bit number, eleven characters with its sign, and the
        // terminator.
        char line[16];
        std::snprintf(line, sizeof line, "%d", static_cast<int>(value));
        // The number is shown as typed, not clamped: in a range of 1000 to 5000, a typed 50 counts
        // as outside.
        const bool outside = value < minimum || value > maximum;
        // The anchor is the right end of the text, so digits grow leftwards from 119, within the
        // plate that ends at 130; 26 is the plate's middle, 12 + 14.
        layout->Init(x + 119.0f, y + 26.0f, 20.0f, 20.0f, outside ? 11 : 9, 18);
        layout->anchor = kAnchorMiddleRight;
        if (layout->Draw(&displayText, line, 0.0f) > 0) QueueControlPrims(&displayText);
    }
}

void CTmpDentakuInput::DrawPass() {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
}

std::uint32_t CTmpDentakuInput::Run() {
    Open();
    // Only the flag is reset; value keeps what the pad already held, 0 for a new one.
    cancelled = 0;
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        // Tested before the cancel flag, so decide wins if both occur in one pass.
        if (layers.GetActivatedControlId() == kPadDecideId) break;
        // A flag already set skips another frame, and a non-zero RunFrame counts as a cancel.
        if (cancelled != 0 || RunFrame() != 0) {
            cancelled = 1;
            Close();
            return cancelResult;
        }
    }
    layers.ClearFocus();
    // For a range of 1000 to 5000, 50 returns 1000 and 7000 returns 5000.
    const std::uint32_t result = value < minimum ? minimum : (value > maximum ? maximum : value);
    Close();
    return result;
}

std::uint32_t RunNumberInput(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t cancelValue,
                             const std::int32_t* position, bool* cancelledOut) {
    CTmpDentakuInput pad;
    pad.minimum = minimum;
    pad.maximum = maximum;
    pad.cancelResult = cancelValue;
    pad.position = position;
    const std::uint32_t result = pad.Run();
    // The flag is needed because cancelValue may equal a number the player could have typed.
    if (cancelledOut != nullptr) *cancelledOut = pad.cancelled != 0;
    return result;
}

bool RunNumberInputFrom1000(std::uint32_t maximum, std::uint32_t* value) {
    bool cancelled = false;
    // A null value is allowed: the number is then discarded and only the decide or cancel answer
    // remains.
    const std::uint32_t typed = RunNumberInput(1000, maximum, value != nullptr ? *value : 0, nullptr, &cancelled);
    if (cancelled) return false;
    if (value != nullptr) *value = typed;
    return true;
}
