// The small controls of the battle screen (see battle_controls.h).
#include "battle/battle_controls.h"

#include <algorithm>

#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/fade_filter.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/icon_controls.h"

namespace {

// The speech: 20-pixel glyphs on a 32-pixel plate, inset by the plate's 24-pixel caps.
constexpr float kBcSpeechGlyph = 20.0f;
constexpr float kBcSpeechCap = 24.0f;
constexpr float kBcSpeechTop = 6.0f;
// The field's name in 32-pixel glyphs, 340 pixels in and 15 down; a plate line's texts in 16-pixel
// ones, 8 pixels in.
constexpr float kBcNameGlyph = 32.0f;
constexpr float kBcFieldNameCentre = 340.0f;
constexpr float kBcFieldNameTop = 15.0f;
constexpr unsigned kBcFieldNameMessage = 12861;
constexpr float kBcLineGlyph = 16.0f;
constexpr float kBcLineInset = 8.0f;
constexpr float kBcLineTop = 4.0f;
// Interface colours of the texts and their edges.
constexpr int kBcTextColour = 7;
constexpr int kBcEdgeColour = 18;
constexpr int kBcCaptionColour = 6;

// A null text is copied as an empty one. The limit of size - 1 leaves room for the terminating
// zero.
void BcCopy(char* to, std::size_t size, const char* text) {
    (void)CopyBig5Text(to, size, text != nullptr ? text : "", size - 1);
}

// Lays the text out at the point with the anchor; the prim is emptied for no layout or no text.
void BcText(CPrimFont* prim, const char* text, float x, float y, float glyph, int colour, int anchor) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text[0] == '\0') {
        // The prims are members that outlive the frame, so without this reset the previous text's
        // records would still be in the prim when it is queued.
        prim->count = 0;
        prim->records = nullptr;
        return;
    }
    // A caller may have just used the layout to measure at 0, 0, as the speech plate does, so
    // place, size and colours are set again here.
    layout->Init(x, y, glyph, glyph, colour, kBcEdgeColour);
    layout->anchor = anchor;
    (void)layout->Draw(prim, text, 0.0f);
}

}  // namespace

void CBattleRectLine::SetCorners(int x0, int y0, int x1, int y1) {
    x = std::min(x0, x1);
    y = std::min(y0, y1);
    // x and y already hold the smaller corner, so the size can't be negative: a drag from (300,
    // 50) to (100, 90) gives x 100, y 50, width 200 and height 40.
    width = std::max(x0, x1) - x;
    height = std::max(y0, y1) - y;
    line.SetBox({static_cast<float>(x), static_cast<float>(y)},
                {static_cast<float>(width), static_cast<float>(height)});
}

void CBattleRectLine::Draw() {
    if (!IsVisible()) return;
    QueueControlPrims(&line);
}

void CBattleSerifuPlate::SetSpeech(const char* text, int plateKind) {
    BcCopy(speech, sizeof speech, text);
    kind = plateKind;
}

void CBattleSerifuPlate::Draw() {
    // An empty speech draws nothing at all, not even the plate.
    if (!IsVisible() || speech[0] == '\0') return;
    const SPrimPoint at = ControlOrigin(*this);
    // Stays 0 without a text layout. The plate then shrinks to its two caps, and BcText empties
    // the text.
    float textWidth = 0.0f;
    if (CTextLayout* layout = GetTextLayout()) {
        // Measured with the same glyph size that BcText draws with below, or the plate would not
        // fit its text.
        layout->Init(0.0f, 0.0f, kBcSpeechGlyph, kBcSpeechGlyph, kBcTextColour, kBcEdgeColour);
        STextSize size;
        (void)layout->Measure(speech, &size);
        textWidth = size.width;
    }
    if (kind >= 0 && kind < kBattleSpeechKinds) {
        // A text 100 pixels wide gets a plate of 148: the text plus a 24-pixel cap at either end.
        SetBattleSerifuPlate(&prims.plate, at, textWidth + 2.0f * kBcSpeechCap, kind);
    } else {
        // The plate may still be showing from an earlier kind, so it is hidden explicitly. The
        // text is drawn all the same.
        prims.plate.SetHidden(true);
    }
    BcText(&prims.text, speech, at.x + kBcSpeechCap, at.y + kBcSpeechTop, kBcSpeechGlyph, kBcTextColour, kAnchorTopLeft);
    QueueControlPrims(&prims);
}

void CBattleResultFieldName::SetName(const char* text) { BcCopy(name, sizeof name, text); }

void CBattleResultFieldName::BuildCaption() {
    // Without a name the caption stays empty, and Draw shows the bare window back.
    caption[0] = '\0';
    if (name[0] == '\0') return;
    CMessageManager& messages = GetMessageManager();
    // The arguments live in the message manager, not here, so they are cleared and set right
    // before GetMessage reads them.
    messages.ClearArgs();
    messages.SetStringArg(name, 0);
    BcCopy(caption, sizeof caption, GetMessage(kBcFieldNameMessage));
}

void CBattleResultFieldName::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetCommonWinBack(&prims.back, at, {static_cast<float>(width), static_cast<float>(height)}, true);
    BuildCaption();
    BcText(&prims.text, caption, at.x + kBcFieldNameCentre, at.y + kBcFieldNameTop, kBcNameGlyph, kBcTextColour,
           kAnchorTopCentre);
    QueueControlPrims(&prims);
}

void CBattleButaiInfoPlateLine::SetLine(const char* captionText, const char* valueText) {
    BcCopy(caption, sizeof caption, captionText);
    BcCopy(value, sizeof value, valueText);
}

void CBattleButaiInfoPlateLine::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetPanelFrame(&prims.back, at, static_cast<float>(width));
    BcText(&prims.caption, caption, at.x + kBcLineInset, at.y + kBcLineTop, kBcLineGlyph, kBcCaptionColour,
           kAnchorTopLeft);
    BcText(&prims.value, value, at.x + static_cast<float>(width) - kBcLineInset, at.y + kBcLineTop, kBcLineGlyph,
           kBcTextColour, kAnchorTopRight);
    QueueControlPrims(&prims);
}

void CBattleUiBgFirter::Draw() {
    if (!IsVisible()) return;
    const CStillBgWinMgr* still = GetStillBgWinMgr();
    if (still != nullptr && still->IsVisible()) return;
    BackdropPrim::Queue(-1);
}
