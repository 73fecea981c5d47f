/*
 * Lets the player edit one text in a modal dialog and hands it back on OK. RunTextInput drives the
 * order: Setup fills the edit buffer, Open lays out the window for the text's kind and registers
 * the text receiver, RunLoop runs frames until a button is pressed, and Close undoes it. During
 * those frames Input feeds keys and system events to the edit buffer and turns a decision, Escape
 * or a right click into a button press, Update moves the fade and the caret's blink, and Draw
 * rebuilds the picture from the buffer and the composition.
 */
#include "ui/system/text_input_dlg.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kUsageEscape = 41;
constexpr int kUsagePadEnter = 88;
constexpr int kEditKeys[] = {kEditBackspace, kEditDelete, kEditEnter, kEditHome, kEditEnd,
                             kEditLeft,      kEditRight,  kEditUp,    kEditDown};
// StepFade moves by twice this, 1/12 a frame, and takes half of it, 1/48, as the tolerance at both
// ends.
constexpr float kFadeSpeed = 1.0f / 24.0f;

// The palette: box fill, composition, target clause, caret, candidate box, selected candidate,
// selection.
constexpr std::uint8_t kPalette[7][3] = {{160, 122, 78},  {205, 184, 62},  {255, 218, 0}, {240, 240, 240},
                                         {240, 240, 240}, {255, 218, 0},   {205, 184, 62}};

// An index outside 0 to 6 gives white with a zero top byte, the byte in which the shade carries
// its opacity; entries of the table are made with 255.
std::uint32_t PaletteColour(int index) {
    if (index < 0 || index > 6) return 0x00FFFFFFu;
    UiColor colour;
    MakeLinearColor(colour, kPalette[index][0], kPalette[index][1], kPalette[index][2], 255);
    return PrimColourOf(colour);
}

bool IsBig5LeadRange(unsigned char b) { return b >= 0xA1 && b <= 0xFA; }

// The hidden flag is set anew on each call, so an empty or negative size hides the box and the
// next real size shows it again.
void SetBox(CPrimBoxFill& box, float x, float y, float w, float h, std::uint32_t colour) {
    box.x = x;
    box.y = y;
    box.width = w;
    box.height = h;
    box.colour = colour;
    box.SetHidden(w <= 0.0f || h <= 0.0f);
}

// Leaves the prim hidden when there is no layout, no text or nothing was drawn; the callers test
// that flag to decide what to queue. A wrapWidth of 0 leaves wrapping as Init set it.
void DrawLine(CPrimFont& prim, const char* line, float x, float y, float wrapWidth, float spacing) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || line == nullptr || *line == '\0') {
        prim.SetHidden(true);
        return;
    }
    layout->Init(x, y, 20.0f, 20.0f, 15, 18);
    layout->lineSpacing = spacing;
    if (wrapWidth > 0.0f) {
        layout->wrap = 1;
        layout->boxWidth = wrapWidth;
    }
    prim.SetHidden(layout->Draw(&prim, line, 0.0f) <= 0);
}

std::unique_ptr<CInputStringDlg>& Dialog() {
    static std::unique_ptr<CInputStringDlg> dialog;
    return dialog;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The candidate list

SCandidatePage GetCandidatePage(const platform::TextCandidateList& list) {
    const auto count = static_cast<std::uint32_t>(list.items.size());
    // Past the first page the selection moves to the top row, but not so far that rows at the
    // bottom would stay empty. With 25 items and a page size of 9, selection 5 keeps first at 0,
    // selection 12 gives min(12, 16) = 12, and selection 20 gives 16, which puts it in row 4
    // counted from 0. An empty list or a page size of 0 gives a count of 0.
    const std::uint32_t page = std::min(count, std::min(list.pageSize, static_cast<std::uint32_t>(kCandidateRows)));
    SCandidatePage out;
    out.count = page;
    if (page > 0 && list.selection >= page) out.first = std::min(list.selection, count - page);
    return out;
}

bool IsCandidateShowable(const std::string& candidate) {
    for (char c : candidate) {
        // A plain char may be signed, and bytes from 0x80 up would then compare as negative.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0xA0) || b >= 0xFB) return false;
    }
    return true;
}

void CIMECandidateControl::Draw() {
    // The list is fetched again each frame. The order of the tests matters: active may be null,
    // and the system is asked only while the text receiver is registered.
    hasList = IsVisible() && active != nullptr && *active && platform::GetTextCandidates(&list);
    const SCandidatePage page = hasList ? GetCandidatePage(list) : SCandidatePage{};
    if (page.count == 0) {
        HidePrims(&box, &highlight);
        for (CPrimFont& row : rowsText) row.SetHidden(true);
        return;
    }
    std::size_t widest = 0;
    for (std::uint32_t i = 0; i < page.count; ++i) widest = std::max(widest, list.items[page.first + i].size());
    // Bytes times 10 pixels: if the longest candidate is three two-byte characters, its 6 bytes
    // give a width of 60.
    const float w = static_cast<float>(widest * 10);
    SetBox(box, anchor.x, anchor.y, w, 22.0f * static_cast<float>(page.count), PaletteColour(4));
    // Unsigned, so a selection before the first row would wrap to a huge number. The test below
    // compares the selection itself first and hides the highlight then, as it does for a selection
    // past the page.
    const std::uint32_t selected = list.selection - page.first;
    SetBox(highlight, anchor.x, anchor.y + 22.0f * static_cast<float>(selected), w, 22.0f, PaletteColour(5));
    highlight.SetHidden(list.selection < page.first || selected >= page.count);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kCandidateRows); ++i) {
        if (i >= page.count) {
            rowsText[i].SetHidden(true);
            continue;
        }
        const std::string& item = list.items[page.first + i];
        // An unshowable candidate keeps an empty row, so the rows and the highlight stay in step
        // with the list.
        DrawLine(rowsText[i], IsCandidateShowable(item) ? item.c_str() : "", anchor.x,
                 anchor.y + 2.0f + 22.0f * static_cast<float>(i), 0.0f, 0.0f);
    }
    // Box and highlight are queued as one run of memory, so the two fields have to stay next to
    // each other in the class, with the box first.
    QueueControlPrims(reinterpret_cast<CPrim*>(&box), sizeof box + sizeof highlight);
    for (CPrimFont& row : rowsText)
        if (!row.IsHidden()) QueueControlPrims(&row);
}

// ---------------------------------------------------------------------------------------------
// The dialog

SViewRect InitCenteredDialogRect() {
    // At 1280 x 720 this gives x = 140 and y = 89 - 11 = 78.
    return SViewRect{(GetScreenWidth() - 1000) / 2, (GetScreenHeight() - 542) / 2 - 11, 1000, 542};
}

CInputStringDlg::CInputStringDlg() {
    titleControl.label.glyphSize = 24.0f;
    titleControl.label.colourSlot = 6;
    titleControl.label.anchor = kAnchorTopCentre;
    // The candidate list reads the dialog's own flag through this pointer, so the dialog has to
    // stay at one address, as it does in its unique_ptr.
    candidates.active = &registered;
}

// Has to run before Open, which lays the dialog out from the kind, the byte limit and the title
// stored here. The title is cut at 31 bytes, and a kind outside 0 to 2 goes to the nearer end.
void CInputStringDlg::Setup(const char* title, int byteLimit, int editKind, const char* initial) {
    std::memset(titleText, 0, sizeof titleText);
    (void)CopyBig5Text(titleText, sizeof titleText, title, sizeof titleText - 1);
    edit.Reset(initial, byteLimit, std::clamp(editKind, 0, 2));
}

// Places inside the dialog are relative to its corner. Kind 2 is the large wrapped text without a
// title. Kinds 0 and 1 have one line, and their buttons start 2 pixels under the panel, so the
// anchor is asked for 54 more than the panel's height: 154 for 100 and 174 for 120.
void CInputStringDlg::Layout() {
    const int kind = edit.kind;
    int buttonX = 0;
    int buttonY = 0;
    if (kind == 2) {
        const SViewRect rect = InitCenteredDialogRect();
        SetIdAndRect(kTextDialogId, rect);
        backRect = {220, 94, 560, 350};
        textBox = {250, 124, 510, 290};
        buttonX = 364;
        buttonY = 560;
        titleControl.SetVisible(false);
    } else {
        const int w = kind == 0 ? 360 : 460;
        const int h = kind == 0 ? 100 : 120;
        const SAnchor at = GetDialogAnchor(w, kind == 0 ? 154 : 174);
        SetIdAndRect(kTextDialogId, SViewRect{at.x, at.y, w, h});
        backRect = {0, 0, w, h};
        if (kind == 0) {
            // The box is as wide as the limit at 10 pixels a byte and is centred in the 240 pixels
            // from 60 on: a limit of 12 gives a width of 120 and x = 60 + 60 = 120.
            const int boxWidth = edit.limit * 10;
            textBox = {60 + (240 - boxWidth) / 2, 60, boxWidth, 20};
            titleControl.SetIdAndRect(-1, 36, 17, 288, 24);
            buttonX = 44;
            buttonY = 102;
        } else {
            textBox = {30, 70, 400, 20};
            titleControl.SetIdAndRect(-1, 26, 17, 408, 24);
            buttonX = 94;
            buttonY = 122;
        }
        titleControl.label.glyphSize = 24.0f;
        titleControl.SetText(titleText);
        titleControl.SetVisible(true);
    }
    titleControl.parent = this;
    buttons.parent = this;
    buttons.layer = layer;
    buttons.Setup(kTextDialogSetId, 15, 11, buttonX, buttonY);
    buttons.AddToFrame();
}

void CInputStringDlg::Open() {
    SetActive(true);
    Layout();
    CCmnWindow::Open();
    // Layout put the buttons on the layer first: they go after the dialog again.
    buttons.RemoveFromFrame();
    buttons.AddToFrame();
    // The same dialog object serves each run, so what the last one left is dropped: the
    // composition, a pending decision and the caret's place in its blink.
    composition.clear();
    targetStart = -1;
    targetLength = 0;
    edit.decide = 0;
    blinkTick = 0;
    // The text receiver: the input method opened for the game window, in the native full-shape
    // mode.
    platform::CloseTextInput();
    // Without a receiver the window still opens, but RunLoop then returns false at once and Close
    // skips the receiver.
    registered = platform::OpenTextInput(GetInputHostWindow());
    if (registered) {
        std::uint32_t conversion = 0;
        std::uint32_t sentence = 0;
        (void)platform::GetTextInputMode(&conversion, &sentence);
        // Bit 16 is carried over from the current mode and the rest is set to 9, so the two
        // results are 9 and 9 + 16 = 25.
        const std::uint32_t mode = (conversion & 16u) != 0 ? 25u : 9u;
        // A sentence mode already in use is kept if it is accepted. Otherwise 4, 8, 1 and 2 are
        // tried in turn and the first accepted one stays; if none is, the dialog goes on without
        // reporting it.
        if (sentence == 0 || !platform::SetTextInputMode(mode, sentence)) {
            for (std::uint32_t s : {4u, 8u, 1u, 2u})
                if (platform::SetTextInputMode(mode, s)) break;
        }
    }
    candidates.layer = layer;
    candidates.parent = this;
    GetWindowLayers().AddView(&candidates);
    // Comes after Layout and the registration, because it works out a place on screen from the
    // text box and passes it to the input method. The candidate list so has its anchor before the
    // first frame.
    RefreshComposition();
    if (edit.kind != 2) {
        fadeAlpha = 0.0f;
        fadeState = 1;
    }
}

void CInputStringDlg::Close() {
    if (edit.kind != 2) {
        fadeState = 2;
        // Each frame run here lets Update take one step, so a full shade is gone after 12 frames.
        // The window must still be open for that, and a non-zero RunFrame ends the wait early.
        while (fadeAlpha > 0.0f || fadeState != 0) {
            if (RunFrame() != 0) break;
        }
    }
    if (registered) platform::CloseTextInput();
    // The candidate list sees this through its pointer and stops asking for candidates.
    registered = false;
    DetachFromLayer(&candidates);
    buttons.RemoveFromFrame();
    CCmnWindow::Close();
}

void CInputStringDlg::Update() {
    if (!IsVisible()) return;
    // The fade moves once a frame, drawn or not.
    StepFade();
    // Draw divides this by 30 and hides the caret on odd results, so it is lit for 15 frames and
    // dark for 15. Setting it to 0 lights the caret at once.
    blinkTick += 2;
    titleControl.Update();
}

void CInputStringDlg::StepFade() {
    if (fadeState == 1) {
        // The eleventh step, about 0.917, is still below the bound of about 0.979, so the
        // tolerance does not end the fade a step early.
        fadeAlpha += 2.0f * kFadeSpeed;
        // Twelve steps of 1/12 make 1, whatever the rounding says.
        if (fadeAlpha >= 1.0f - kFadeSpeed / 2.0f) {
            fadeAlpha = 1.0f;
            fadeState = 0;
        }
    } else if (fadeState == 2) {
        fadeAlpha -= 2.0f * kFadeSpeed;
        if (fadeAlpha <= kFadeSpeed / 2.0f) {
            fadeAlpha = 0.0f;
            // Close waits for both values, the alpha at exactly 0 and this state at 0.
            fadeState = 0;
        }
    }
}

void CInputStringDlg::TakeTypedInput() {
    // Keys first, against the composition as the frame found it: a key that ends a composition
    // is the input method's.
    const bool composing = Composing();
    const bool shift = IsShiftKeyDown();
    for (int key : kEditKeys) {
        // The second Enter key is taken on its press only, not through the repeat test.
        const bool hit = IsPadKeyRepeated(key) || (key == kEditEnter && IsPadKeyPressed(kUsagePadEnter));
        if (hit && edit.Key(key, shift, composing)) blinkTick = 0;
    }
    platform::TextInputEvent event;
    while (platform::TakeTextInputEvent(&event)) {
        // Nothing is inserted for these: RefreshComposition reads the composition itself once the
        // queue is empty.
        if (event.kind == platform::TextInputEvent::Kind::Composition) continue;
        // One plain byte with nothing composing is a typed character; anything else is the input
        // method's result.
        if (event.text.size() == 1 && !IsBig5LeadRange(static_cast<unsigned char>(event.text[0])) && !Composing()) {
            // The byte 0x41 comes this way. A two-byte character, a longer result or a byte that
            // arrives during a composition goes through InsertResult.
            edit.OfferChar(static_cast<unsigned char>(event.text[0]), false);
        } else {
            edit.InsertResult(event.text.c_str());
        }
        blinkTick = 0;
    }
    // Last, because the keys and results above may have moved the selection from which the
    // composition and the candidates are placed.
    RefreshComposition();
}

void CInputStringDlg::RefreshComposition() {
    const platform::TextComposition& now = platform::GetTextComposition();
    // The floor of 32 wins over the 24 of kind 0, so the limits are 32, 40 and 500 bytes for kinds
    // 0, 1 and 2, and the local buffer's size caps them as well.
    const std::size_t cap = static_cast<std::size_t>(std::max(32, edit.kind == 2 ? 500 : (edit.kind == 1 ? 40 : 24)));
    char cut[kTextEditBytes] = {};
    (void)CopyBig5Text(cut, sizeof cut, now.text.c_str(), std::min(cap, sizeof cut - 1));
    composition = cut;
    targetStart = -1;
    targetLength = 0;
    // The target clause is kept only when it starts inside the cut text, and its length is clipped
    // to that text: with 32 bytes kept, a clause of 8 at byte 28 gets a length of 4. Otherwise
    // targetStart stays -1, which Draw takes as no clause.
    if (!composition.empty() && now.targetStart >= 0 &&
        static_cast<std::size_t>(now.targetStart) < composition.size()) {
        targetStart = now.targetStart;
        targetLength = std::min(now.targetLength, static_cast<std::int32_t>(composition.size()) - targetStart);
    }
    const int start = edit.SelectionStart();
    // The list goes under the target clause, or under the start of the composition when there is
    // no clause. A selection at byte 4 and a clause at 6 give byte 10, which is 100 pixels into a
    // one-line box.
    const int anchorAt = composition.empty() ? start : start + std::max(0, targetStart);
    const SPrimPoint point = BoxPoint(anchorAt);
    candidateAnchor = {point.x, point.y + 20.0f};
    candidates.anchor = candidateAnchor;
    if (registered) platform::SetTextInputAnchor(static_cast<std::int32_t>(candidateAnchor.x),
                                                 static_cast<std::int32_t>(candidateAnchor.y));
}

// Turns a byte position in the text into a point on screen. The one-line kinds count 10 pixels a
// byte, so byte 6 is 60 to the right; kind 2 wraps, so the edit buffer has to supply the point.
SPrimPoint CInputStringDlg::BoxPoint(int position) const {
    const SViewPoint at = GetAbsolutePosition(*this);
    if (edit.kind != 2) {
        return {static_cast<float>(at.x + textBox.x + 10 * position), static_cast<float>(at.y + textBox.y)};
    }
    const STextPoint p = edit.PointOf(position);
    return {static_cast<float>(at.x + textBox.x + p.x), static_cast<float>(at.y + textBox.y + p.y)};
}

// Covers a byte range with up to three rectangles: the rest of its first line, the full lines
// between, and the start of its last line. All three are hidden first, so none is left over from
// an earlier, longer range.
void CInputStringDlg::FillRange(CPrimBoxFill (&rects)[3], int from, int to, std::uint32_t colour) {
    for (CPrimBoxFill& r : rects) r.SetHidden(true);
    if (to <= from) return;
    const SPrimPoint a = BoxPoint(from);
    const SPrimPoint b = BoxPoint(to);
    const SViewPoint at = GetAbsolutePosition(*this);
    const float left = static_cast<float>(at.x + textBox.x);
    if (a.y == b.y) {
        SetBox(rects[0], a.x, a.y, b.x - a.x, 20.0f, colour);
        return;
    }
    const float lineH = static_cast<float>(edit.lineHeight);
    // 500 is the wrap width Draw uses, the box's 510 less 10. With a lineHeight of 30, a range
    // from 120 pixels in to a point 90 lower gives a first piece 380 wide and a middle piece 60
    // high that starts 30 down.
    SetBox(rects[0], a.x, a.y, left + 500.0f - a.x, 20.0f, colour);
    if (b.y - a.y > lineH) SetBox(rects[1], left, a.y + lineH, 500.0f, b.y - a.y - lineH, colour);
    // A range that ends at the left edge has width 0 here, and SetBox hides the piece.
    SetBox(rects[2], left, b.y, b.x - left, 20.0f, colour);
}

void CInputStringDlg::Draw() {
    if (!IsVisible()) return;
    // Black with its opacity in the top byte: 192 at a full fade, 96 half way and 0 at none.
    SetBox(shade, 0.0f, 0.0f, static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()),
           static_cast<std::uint32_t>(192.0f * fadeAlpha) << 24);
    QueueControlPrims(&shade);
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    BackdropPrim::Queue(-1);
    SetCommonWinBack(&back, {x + static_cast<float>(backRect.x), y + static_cast<float>(backRect.y)},
                     {static_cast<float>(backRect.width), static_cast<float>(backRect.height)}, true);
    if (edit.kind != 2) {
        SetPanelFrame(&bar, {x + 16.0f, y + 45.0f}, edit.kind == 0 ? 328.0f : 428.0f);
    } else {
        bar.SetHidden(true);
    }
    SetBox(fill, x + static_cast<float>(textBox.x), y + static_cast<float>(textBox.y),
           static_cast<float>(textBox.width), static_cast<float>(textBox.height), PaletteColour(0));
    const int start = edit.SelectionStart();
    const int compositionBytes = static_cast<int>(composition.size());
    // The composition lies over the text from the selection's start and does not push it aside.
    FillRange(compositionBack, start, start + compositionBytes, PaletteColour(1));
    FillRange(selection, edit.SelectionStart(), edit.SelectionEnd(), PaletteColour(6));
    if (targetStart >= 0) {
        // The clause counts from the start of the composition: start 4, targetStart 2 and length 4
        // cover bytes 6 to 10.
        FillRange(target, start + targetStart, start + targetStart + targetLength, PaletteColour(2));
    } else {
        for (CPrimBoxFill& r : target) r.SetHidden(true);
    }
    const float tx = x + static_cast<float>(textBox.x);
    const float ty = y + static_cast<float>(textBox.y);
    const float wrap = edit.kind == 2 ? static_cast<float>(textBox.width - 10) : 0.0f;
    const float spacing = edit.kind == 2 ? 10.0f : 0.0f;
    DrawLine(textPrim, edit.Text(), tx, ty, wrap, spacing);
    // Leading blanks take the place of the text before the composition, so both prims can be drawn
    // from the same corner. Start 4 and a composition of 6 bytes make a string of 10 bytes.
    std::string shown(static_cast<std::size_t>(start), ' ');
    shown += composition;
    DrawLine(compositionPrim, composition.empty() ? "" : shown.c_str(), tx, ty, wrap, spacing);
    const SPrimPoint caret = BoxPoint(edit.caret);
    const bool hidden = ((blinkTick / 30) & 1) != 0;
    SetBox(caretLines[0], caret.x, caret.y, 1.0f, 20.0f, PaletteColour(3));
    SetBox(caretLines[1], caret.x + 1.0f, caret.y, 1.0f, 20.0f, PaletteColour(3));
    caretLines[0].SetHidden(hidden);
    caretLines[1].SetHidden(hidden);
    QueueControlPrims(&back);
    if (!bar.IsHidden()) QueueControlPrims(&bar);
    // The ten boxes from the fill to the last target box are queued as one run of memory, so these
    // four fields have to stay adjacent and in this order in the class. They go out before the
    // text, which has to lie over them.
    QueueControlPrims(reinterpret_cast<CPrim*>(&fill), sizeof fill + sizeof compositionBack + sizeof selection + sizeof target);
    if (!textPrim.IsHidden()) QueueControlPrims(&textPrim);
    if (!compositionPrim.IsHidden()) QueueControlPrims(&compositionPrim);
    QueueControlPrims(reinterpret_cast<CPrim*>(caretLines), sizeof caretLines);
    if (titleControl.IsVisible()) titleControl.Draw();
}

void CInputStringDlg::Input() {
    // First, so that a decision made by a key in this frame is seen below.
    TakeTypedInput();
    CWindowLayerSet& layers = GetWindowLayers();
    const CMouseState* mouse = FindMouseState();
    if (IsMouseButtonPressed(kMouseLeft)) {
        int mx = -1;
        int my = -1;
        GetMousePos(&mx, &my);
        const SViewPoint at = GetAbsolutePosition(*this);
        const SViewRect box{at.x + textBox.x, at.y + textBox.y, textBox.width, textBox.height};
        if (PointInRect(SViewPoint{mx, my}, box)) {
            // Caret and anchor go to the same position, which drops a selection. The point is
            // passed relative to the text box.
            edit.caret = edit.anchor = edit.PositionAt(mx - box.x, my - box.y);
            blinkTick = 0;
        }
    }
    CCmnControl& ok = buttons.buttons[0];
    // While OK is disabled the decision is left pending rather than cleared.
    if (edit.decide != 0 && ok.IsEnabled()) {
        edit.decide = 0;
        PlaySystemSe0();
        layers.PressControl(&ok);
        return;
    }
    // Escape during a composition belongs to the input method, so it cancels the dialog only when
    // nothing is being composed; a right click cancels either way.
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || (IsPadKeyPressed(kUsageEscape) && !Composing())) {
        PlaySystemSe2();
        layers.PressControl(&buttons.buttons[1]);
    }
}

bool CInputStringDlg::RunLoop() {
    if (!registered) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    bool chosen = false;
    for (;;) {
        layers.UpdateMouse();
        // A button that Input pressed during RunFrame is found here on a later pass, by its id
        // like a clicked one.
        const int id = layers.GetActivatedControlId();
        if (id == kTextDialogOkId || id == kTextDialogCancelId) {
            chosen = id == kTextDialogOkId;
            break;
        }
        if (RunFrame() != 0) break;
    }
    layers.ClearFocus();
    return chosen;
}

CInputStringDlg& GetInputStringDlg() {
    auto& dialog = Dialog();
    if (dialog == nullptr) dialog = std::make_unique<CInputStringDlg>();
    return *dialog;
}

bool RunTextInput(char* buffer, std::size_t size, const char* title, int byteLimit, int editKind,
                  const char* initial) {
    // A size of 0 leaves no room even for the end byte. With a null initial text the dialog starts
    // from what the buffer already holds, so that must be a terminated text. After a cancel the
    // buffer still has the starting text.
    if (buffer == nullptr || size == 0) return false;
    // Every copy ends the buffer: at most size - 1 bytes, never half a character.
    if (initial != nullptr) (void)CopyBig5Text(buffer, size, initial, size - 1);
    CInputStringDlg& dialog = GetInputStringDlg();
    dialog.Setup(title, byteLimit, editKind, buffer);
    dialog.Open();
    const bool ok = dialog.RunLoop();
    // Taken before Close, which can run more frames for the fade.
    if (ok) (void)CopyBig5Text(buffer, size, dialog.edit.Text(), size - 1);
    dialog.Close();
    return ok;
}
