/*
 * Turns a per-frame request into a text box at the pointer. Ask stores the text and raises the
 * request; Update turns the request into visibility, takes the pointer position and lowers it
 * again; Draw then paints the line, which sits at 0,0 and follows the window through its parent
 * link. Within a frame the order is Ask, Update, Draw: an Ask after Update waits for the next
 * Update.
 */
#include "library/narration_win.h"

#include "app/screen_settings.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr float kNarrationGlyph = 20.0f;
constexpr int kNarrationStyle = 7;
constexpr int kNarrationBelowPointer = 24;
constexpr int kNarrationEdge = 4;
constexpr int kNarrationAbovePointer = 44;

}  // namespace

COneNarrationString::COneNarrationString() {
    label.glyphSize = kNarrationGlyph;
    label.colourSlot = kNarrationStyle;
    label.anchor = 0;
    id = 15;
}

void COneNarrationString::Draw() {
    const SViewPoint at = GetAbsolutePosition(*this);
    int bx = at.x;
    int by = at.y + kNarrationBelowPointer;
    BackdropPrim::Queue(-1);
    STextSize size;
    MeasureText(&size);
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    const int boxW = w + 16;
    const int boxH = h + 8;
    const int screenW = GetScreenWidth();
    const int screenH = GetScreenHeight();
    if (bx + boxW + kNarrationEdge > screenW) bx = screenW - boxW - kNarrationEdge;
    // Flips the box above the pointer instead of sliding it, so it does not cover what is pointed
    // at. With screen height 720, pointer y 700 and boxH 28, by starts at 724 and becomes 652, so
    // the box ends 20 pixels above the pointer.
    if (by + boxH + kNarrationEdge > screenH) by = by - boxH - kNarrationAbovePointer;
    SetCommonWinBack(&back, {static_cast<float>(bx), static_cast<float>(by)},
                     {static_cast<float>(boxW), static_cast<float>(boxH)}, true);
    QueueControlPrims(&back);
    label.Draw(0, -1, bx + 8, by + 4, w, 20);
    boxX = bx;
    boxY = by;
    boxWidth = boxW;
    boxHeight = boxH;
    ++drawCount;
}

COneNarrationWin::COneNarrationWin() {
    line.parent = this;
    SetVisible(false);
}

void COneNarrationWin::Ask(const char* text) {
    if (text == nullptr) return;
    line.SetText(text);
    requested = 1;
}

void COneNarrationWin::Clear() {
    requested = 0;
    line.SetText(nullptr);
}

void COneNarrationWin::Attach() {
    SetIdAndRect(-1, SViewRect{0, 0, 0, 0});
    layer = 16;
    line.SetIdAndRect(15, 0, 0, 0, 0);
    line.layer = layer;
    SetVisible(false);
    requested = 0;
}

void COneNarrationWin::Update() {
    const bool on = requested != 0;
    SetVisible(on);
    if (!on) {
        line.label.colourSlot = kNarrationStyle;
        line.SetText(nullptr);
        return;
    }
    int mx = 0;
    int my = 0;
    if (FindMouseState() != nullptr) GetMousePos(&mx, &my);
    x = mx;
    y = my;
    // Spent here, so the hint lapses at the next Update unless asked for again; visibility stays
    // set for this frame's Draw.
    requested = 0;
}

void COneNarrationWin::Draw() {
    if (IsVisible()) line.Draw();
}

void COneNarrationWin::Drop() {
    requested = 0;
    SetVisible(false);
}
