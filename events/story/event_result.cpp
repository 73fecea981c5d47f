// The event result dialog and its modal run.
#include "events/story/event_result.h"

#include <algorithm>
#include <cstring>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kResultCloseKind = 22;
constexpr int kResultFrameHeight = 374;
constexpr int kResultBodyTop = 68;
constexpr int kResultBodyBottom = 368;
// Pixels the text moves for one scroll position: ten positions make up the 300 pixels of the body
// band (368 - 68).
constexpr int kResultScrollStep = 30;
constexpr float kResultBodyGlyph = 18.0f;
constexpr float kResultCaptionGlyph = 18.0f;
constexpr float kResultLineSpacing = 10.0f;
// The caption in the heading gold and the body in the text white, each with the dark edge, as
// colour slots of the interface's colour table (not rows of the text style map).
constexpr int kResultCaptionColour = 13;
constexpr int kResultBodyColour = 9;
constexpr int kResultEdgeColour = 18;
constexpr int kResultOwnColour = 0;

// While this is set, ShowEventResult builds no window and answers true at once.
EventResultDouble g_resultDouble = nullptr;

}  // namespace

void InstallEventResultDouble(EventResultDouble stand) { g_resultDouble = stand; }

CEventResultBase::CEventResultBase() { layer = 13; }

void CEventResultBase::SetCaption(const char* text) {
    std::memset(caption, 0, sizeof caption);
    (void)CopyBig5Text(caption, sizeof caption, text, sizeof caption - 1);
}

void CEventResultBase::SetBody(const char* text) {
    // Clearing the whole buffer first keeps the text terminated and leaves nothing of a longer
    // earlier body behind.
    std::memset(body, 0, sizeof body);
    (void)CopyBig5Text(body, sizeof body, text, sizeof body - 1);
    Measure();
}

void CEventResultBase::AppendResultLine(const char* text) {
    const std::size_t have = std::strlen(body);
    // The length to add counts the joining newline, which a first line does not need. With 2040
    // bytes in the body a line of 6 still fits (2040 + 7 = 2047), while one of 7 is dropped.
    const std::size_t add = (text != nullptr ? std::strlen(text) : 0) + (have > 0 ? 1 : 0);
    if (have + add <= sizeof body - 1) {
        // The newline overwrites the old terminator, so a new one has to be written behind the
        // added text. A null text on a filled body adds just the newline.
        if (have > 0) body[have] = '\n';
        if (text != nullptr) std::memcpy(body + have + (have > 0 ? 1 : 0), text, std::strlen(text));
        body[have + add] = '\0';
    }
    Measure();
}

void CEventResultBase::Measure() {
    STextSize size{};
    if (CTextLayout* layout = GetTextLayout(); layout != nullptr && body[0] != '\0') {
        // Glyph size, line spacing and wrap width must match those Draw gives bodyLabel; otherwise
        // the scroll range would belong to a different layout from the one on screen.
        layout->Init(0.0f, 0.0f, kResultBodyGlyph, kResultBodyGlyph, 0, 0);
        layout->boxWidth = kEventResultBodyWidth;
        layout->lineSpacing = kResultLineSpacing;
        layout->wrap = 1;
        (void)layout->Measure(body, &size);
    } else if (body[0] != '\0') {
        // Without a font every line of the body counts one row.
        size.height = static_cast<float>(kEventResultLineHeight * (1 + std::count(body, body + std::strlen(body), '\n')));
    }
    // The division drops the rest: a height of 195 counts as 9 lines. An empty body keeps height 0
    // and so has no lines.
    bodyLines = static_cast<std::uint32_t>(std::max(0.0f, size.height) / static_cast<float>(kEventResultLineHeight));
    scrollBar.SetRange(bodyLines, kEventResultVisibleLines, 0);
    // Draw works from this copy of the position, so it goes back to the top along with the bar.
    appliedPosition = 0;
}

void CEventResultBase::Open() {
    // On a 1024 x 768 screen the window lands at (284, 170).
    const int x = (GetScreenWidth() - kEventResultWidth) / 2;
    const int y = (GetScreenHeight() - kEventResultHeight) / 2;
    SetIdAndRect(-1, SViewRect{x, y, kEventResultWidth, kEventResultHeight});
    SetActive(true);
    // A request left from an earlier run would make RunLoop return before its first frame.
    closeRequested = false;
    CCmdDlgBase::Open();
    scrollBar.parent = this;
    scrollBar.layer = layer;
    scrollBar.Setup(kEventResultScrollId, this, 424, 68, 16, 290, 0, kEventResultVisibleLines, 0);
    // Setup has just given the bar an empty range, so a body set before opening must be measured
    // again here.
    Measure();
    scrollBar.AddToFrame();
    buttons.parent = this;
    buttons.layer = layer;
    buttons.Setup(kEventResultButtonsId, kResultCloseKind, -1, 22 + (376 - 140) / 2, 148 + 208);
    RegisterDialogButtons(buttons);
}

void CEventResultBase::Close() {
    // Takes back what Open registered, the buttons first and the base dialog last.
    UnregisterDialogButtons(buttons);
    scrollBar.RemoveFromFrame();
    CCmdDlgBase::Close();
}

void CEventResultBase::Update() {
    CCmdDlgBase::Update();
    // Scrolling reaches the drawn text through this copy, so a moved bar shows from the next
    // Update on.
    if (scrollBar.position != appliedPosition) appliedPosition = scrollBar.position;
}

void CEventResultBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto x = static_cast<float>(at.x);
    const auto y = static_cast<float>(at.y);
    SetDlgWinBack(&back, {x, y}, {static_cast<float>(kEventResultWidth), static_cast<float>(kResultFrameHeight)}, true);
    SetPanelFrame(&separator, {x + 8.0f, y + 51.0f}, 440.0f);
    QueueControlPrims(&back.glass, sizeof(back));
    QueueControlPrims(&separator, sizeof(separator));
    captionLabel.glyphSize = kResultCaptionGlyph;
    captionLabel.anchor = 4;
    captionLabel.text = caption;
    captionLabel.colourSlot = kResultCaptionColour;
    captionLabel.effectColourSlot = kResultEdgeColour;
    // Centred on (x + 218, y + 16), as wide as the window: the caption is never squeezed.
    captionLabel.Draw(kResultOwnColour, kDrawKeyDefault, at.x + 218 - kEventResultWidth / 2, at.y + 16 - 14, kEventResultWidth, 28);
    bodyLabel.glyphSize = kResultBodyGlyph;
    bodyLabel.lineSpacing = kResultLineSpacing;
    bodyLabel.wrap = 1;
    bodyLabel.wrapWidth = kEventResultBodyWidth;
    bodyLabel.anchor = 0;
    bodyLabel.text = body;
    bodyLabel.colourSlot = kResultBodyColour;
    bodyLabel.effectColourSlot = kResultEdgeColour;
    // At position 2 the text starts 60 pixels above its band, and the clip hides that part.
    const int top = at.y + kResultBodyTop - static_cast<int>(appliedPosition) * kResultScrollStep;
    bodyClip.enabled = 1;
    bodyClip.x = std::max(0, at.x);
    bodyClip.y = std::max(0, at.y + kResultBodyTop);
    bodyClip.width = kEventResultWidth;
    bodyClip.height = kResultBodyBottom - kResultBodyTop;
    bodyClipEnd.enabled = 0;
    // The order matters: clip on, text, clip off. Without the closing prim the clip would stay on
    // for whatever is drawn next.
    QueueControlPrims(&bodyClip);
    bodyLabel.Draw(kResultOwnColour, kDrawKeyDefault, at.x + 16, top, static_cast<int>(kEventResultBodyWidth), 290);
    QueueControlPrims(&bodyClipEnd);
}

void CEventResultBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        // Only a request: RunLoop sees it on its next turn and ends the run.
        closeRequested = true;
    }
}

bool CEventResultBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        // Tested before the next frame is run, so a close ends the loop without drawing once more.
        if (layers.GetActivatedControlId() == kEventResultCloseId || closeRequested) return true;
        if (RunFrame() != 0) return false;
    }
}

bool ShowEventResult(const char* caption, const char* body) {
    if (g_resultDouble != nullptr) {
        // A null caption or body is noted as empty text, so two nulls give "Result |".
        g_resultDouble(std::string("Result ") + (caption != nullptr ? caption : "") + "|" + (body != nullptr ? body : ""));
        return true;
    }
    CCmnAnimeWindowWithFilter<CEventResultBase> window;
    window.SetCaption(caption);
    window.Open();
    // SetBody measures by itself, so it may follow Open; the bar then gets the range of the real
    // text.
    window.SetBody(body);
    const bool closed = window.RunModal();
    // The window is closed also when the run ended without the player closing it, so its controls
    // do not stay registered.
    window.Close();
    return closed;
}
