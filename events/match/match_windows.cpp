// The windows of the one-on-one scenes (see match_windows.h).
#include "events/match/match_windows.h"

#include <cstdio>

#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "events/match/match_manager.h"
#include "events/match/match_rules.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "events/match/match_entry.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

// Draws the header, the two command columns and the result buttons of a one-on-one scene and runs
// their screen effects. A group's SetupButtons comes before its Open, because each button window
// takes its size from the button it holds. A click in the player's column goes to the current
// match manager as side 0's choice, while hovering a command there makes the header preview its
// cost or gain. Effects live in attachments kept by the windows, so closing has to stop them as
// well as hide the sprites.
float MatchUiEffectScale(bool unscaled) {
    const int height = GetScreenHeight();
    return unscaled || height <= 0 ? 1.0f : 720.0f / static_cast<float>(height);
}

// The holder keeps one effect at a time: whatever it still runs is cut before the new one starts,
// so a repeated call replaces the effect instead of stacking another. At a screen height of 1080
// the scale passed on is 720 / 1080, about 0.67, unless unscaled asks for 1.
void StartMatchUiEffect(SEffectAttachment& holder, int kind, int layer, bool unscaled, float x, float y) {
    StopAttachmentAtOnce(holder);
    StartScreenEffect(holder, kind, layer, MatchUiEffectScale(unscaled), x, y);
}

void StopMatchUiEffect(SEffectAttachment& holder) { ReleaseAttachments(&holder, 1); }

void StopMatchUiEffectAtOnce(SEffectAttachment& holder) { StopAttachmentAtOnce(holder); }

namespace event_match::ui {

namespace {

constexpr int kHeaderPipSe = 397;
constexpr int kHeaderPipGainEffect = 282;
constexpr int kHeaderSpendEffect = 271;
constexpr int kHeaderGainEffect = 272;
constexpr int kHeaderAdvantageEffect = 270;
constexpr int kHeaderFaceSlot = 15;
constexpr int kHeaderOutline = 18;

// The effect x of pip k of a side.
float HeaderPipX(int side, int k) {
    // Pips run outwards from the middle, side 0 to the left and side 1 to the right: k = 2 gives
    // -3.362 and 3.332. The sprites in DrawSide follow the same direction, so a change to their
    // spacing has to be made in both places.
    return side == 0 ? -(0.806f * static_cast<float>(k) + 1.75f) : 0.806f * static_cast<float>(k) + 1.72f;
}

// Effect y of a design row on this screen.
float HeaderEffectY(float y) {
    // Half the height beyond 720, converted to effect units, is added to the design row. A
    // 720-high screen adds nothing, a 1080-high one adds 180 * kMatchEffectUnit.
    return y + static_cast<float>(GetScreenHeight() - 720) * kMatchEffectUnit * 0.5f;
}

// A window's screen effect: on the windows' effect layer, at the screen's scale.
void StartWindowEffect(SEffectAttachment& holder, int kind, float x, float y) {
    StartMatchUiEffect(holder, kind, kMatchUiEffectLayer, false, x, y);
}

}  // namespace

float CSidesHeaderBase::GetPointsRatio(int side) const {
    const CUnit& u = Participant(side);
    // A maximum of 0 gives an empty gauge instead of a division by zero. Both values become floats
    // first, so 30 of 100 gives 0.3 and not 0.
    return u.pointsMaximum == 0 ? 0.0f : static_cast<float>(u.points) / static_cast<float>(u.pointsMaximum);
}

float CSidesHeaderBase::GetShownPointsRatio(int side) const { return Participant(side).pointsGauge; }

int CSidesHeaderBase::GetSpirit(int side) const { return Participant(side).spiritTarget; }

// This is the spirit on display, as opposed to the target that GetSpirit returns. The pips and
// their gain effects go by this one, so they light up when the display moves and not when the
// target is set.
int CSidesHeaderBase::GetShownSpirit(int side) const { return Participant(side).spiritShown; }

int CSidesHeaderBase::AbilityOf(int officer, int kind) {
    // The range is checked before the cast, since -1 for no officer would turn into a huge
    // unsigned id.
    if (officer < 0 || officer >= kMatchOfficerLimit) return 0;
    return GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(officer), kind);
}

SPipPreview HoveredCommandPreview() {
    const CCmnControl* hovered = GetWindowLayers().hovered;
    // A disabled command previews nothing, the same as no hovered control at all: cost 0 and gain
    // 0.
    if (hovered == nullptr || !hovered->IsEnabled()) return {};
    const int id = hovered->GetId();
    if (id < kFirstPlayerCommandId || id >= kFirstPlayerCommandId + kMatchCommands) return {};
    const int command = id - kFirstPlayerCommandId;
    // Only command 0, the charge, previews a gain, because its 2 spirit do not depend on the
    // opponent; the guard's does and is left out. Command 4 gives cost 2 and gain 0.
    return {g_MatchCommandCost[static_cast<std::size_t>(command)], command == 0 ? 2 : 0};
}

int HeaderPipOverlay(int k, int shown, const SPipPreview& preview) {
    // The tests run from the lowest pip upwards and each relies on the one before. With 4 shown
    // and a cost of 1, pips 0 to 2 get 1871 and pip 3 gets 1872; with a gain of 2 instead, pips 0
    // to 3 get 1871 and pips 4 and 5 get 1870. A cost above the spirit shown marks all the lit
    // pips as spent.
    if (k < shown - preview.cost) return 1871;
    if (k < shown) return 1872;
    if (k < shown + preview.gain) return 1870;
    return 0;
}

void CutHeaderName(char* out, std::size_t size, const char* name) {
    if (size == 0) return;
    // Ends the string before the copy, so the buffer does not keep an older name if nothing gets
    // copied.
    out[0] = '\0';
    (void)CopyBig5Text(out, size, name, kHeaderNameBytes);
}

void CHeaderBase::Open() {
    texts = {};
    // The pips lit as the header opens are not gained: the last match's spirit is not this one's.
    lastShown = {GetShownSpirit(0), GetShownSpirit(1)};
    SetIdAndRect(id, SViewRect{(GetScreenWidth() - kHeaderWidth) / 2, 0, kHeaderWidth, kHeaderHeight});
    CCmnWindow::Open();
    SetActive(false);
    // Comes after the rect is set, as the back is placed at the window's own x and y.
    SetMatchHeaderBack(&prims.back, {static_cast<float>(x), static_cast<float>(y)});
}

void CHeaderBase::Close() {
    StopMatchUiEffectAtOnce(advantage);
    for (SEffectAttachment& a : previews) StopMatchUiEffectAtOnce(a);
    for (SEffectAttachment& a : pipGains) StopMatchUiEffectAtOnce(a);
    // Forgotten together with the stopped effects; otherwise Update would find the state unchanged
    // after reopening and not start the preview effect again.
    previewStates = {};
    CCmnWindow::Close();
}

void CHeaderBase::ShowAdvantage() {
    const int a = GetAbility(0);
    const int b = GetAbility(1);
    // Equal abilities give neither side the mark.
    if (a == b) return;
    StartWindowEffect(advantage, kHeaderAdvantageEffect, a > b ? -10.75f : 10.75f, HeaderEffectY(9.9f));
}

void CHeaderBase::HideAdvantage() { StopMatchUiEffect(advantage); }

void CHeaderBase::Update() {
    // Kept in a member because DrawSide uses the same preview for the sprites, so effects and
    // overlays agree within a frame when Update runs before Draw.
    preview = HoveredCommandPreview();
    bool gained = false;
    for (int side = 0; side < 2; ++side) {
        const int shown = GetShownSpirit(side);
        int& last = lastShown[static_cast<std::size_t>(side)];
        // Only pips lit since the last frame get the effect: from 2 to 4 it plays on pips 2 and 3.
        // When spirit falls the loop does not run, but last still drops, so regaining a pip plays
        // it again. Side 1 uses the attachments from kHeaderPips on.
        for (int k = last; k < shown && k < kHeaderPips; ++k) {
            StartWindowEffect(pipGains[static_cast<std::size_t>(side * kHeaderPips + k)], kHeaderPipGainEffect,
                               HeaderPipX(side, k), HeaderEffectY(10.1f));
            gained = true;
        }
        last = shown;
    }
    const int shown = GetShownSpirit(0);
    for (int k = 0; k < kHeaderPips; ++k) {
        const auto n = static_cast<std::size_t>(k);
        int want = 0;
        // The same ranges as in HeaderPipOverlay, with 1 for pips about to be spent and 2 for pips
        // about to be gained. They have to stay in step with it, or effect and sprite would mark
        // different pips.
        if (k >= shown - preview.cost && k < shown) want = 1;
        else if (k >= shown && k < shown + preview.gain) want = 2;
        // Effects start and stop only when a pip's state changes; without this they would start
        // anew every frame while a command is hovered.
        if (want == previewStates[n]) continue;
        if (want == 0) {
            StopMatchUiEffectAtOnce(previews[n]);
        } else {
            StartWindowEffect(previews[n], want == 1 ? kHeaderSpendEffect : kHeaderGainEffect, HeaderPipX(0, k),
                               HeaderEffectY(10.1f));
        }
        previewStates[n] = want;
    }
    // One sound covers all the pips gained in this frame, on both sides, and none plays once
    // quitting is requested.
    if (gained && !frame_services::IsQuitRequested()) (void)PlaySe(kHeaderPipSe);
}

void CHeaderBase::Text(int n, const char* text, float lx, float ly, int anchor, int colour) {
    CPrimFont* prim = &prims.texts[static_cast<std::size_t>(n)];
    CTextLayout* layout = GetTextLayout();
    // With nothing to write the sprite is hidden, so that text from an earlier frame does not stay
    // on screen.
    if (layout == nullptr || text == nullptr || text[0] == '\0') return prim->SetHidden(true);
    layout->Init(static_cast<float>(x) + lx, static_cast<float>(y) + ly, 20.0f, 20.0f, colour, kHeaderOutline);
    layout->anchor = anchor;
    prim->SetHidden(false);
    (void)layout->Draw(prim, text, 0.0f);
}

void CHeaderBase::DrawSide(int side) {
    const auto s = static_cast<std::size_t>(side);
    const bool left = side == 0;
    const int officer = GetOfficer(side);
    const bool known = officer >= 0 && officer < kMatchOfficerLimit;
    const float ox = static_cast<float>(x);
    const float oy = static_cast<float>(y);
    CPrimSprt& portrait = prims.portraits[s];
    // The test of known comes first and keeps an invalid id from the face lookup. Each side draws
    // through its own face slot, 15 or 16, so the two portraits do not replace each other.
    const bool drawn =
        known && DrawBushouFaceSmall(&portrait, GetBushouKaoIdById(static_cast<std::uint32_t>(officer), g_MatchFaceVariant),
                                     {ox + (left ? 36.0f : 632.0f), oy}, {72.0f, 72.0f}, kHeaderFaceSlot + side, false);
    portrait.SetHidden(!drawn);

    // The six texts are ordered by kind and then side: labels 0 and 1, values 2 and 3, names 4 and
    // 5. The calls to Text below use the same numbers for the sprites.
    std::array<char, 16>& label = texts[s];
    std::array<char, 16>& value = texts[2 + s];
    std::array<char, 16>& name = texts[4 + s];
    CutHeaderName(label.data(), label.size(), GetSystemText(GetLabelTextId()));
    const int ability = GetAbility(side);
    (void)std::snprintf(value.data(), value.size(), "%d", ability);
    CutHeaderName(name.data(), name.size(), known ? GetBushouName(officer) : "");
    Text(side, label.data(), left ? 303.0f : 447.0f, 31.0f, kAnchorTopRight, 7);
    // The higher ability is drawn in colour 1; when both are equal, both stay in colour 7.
    Text(2 + side, value.data(), left ? 333.0f : 477.0f, 31.0f, kAnchorTopRight, GetAbility(1 - side) < ability ? 1 : 7);
    Text(4 + side, name.data(), left ? 113.0f : 627.0f, 31.0f, left ? kAnchorTopLeft : kAnchorTopRight, 7);

    if (known) {
        CCmnSkillMarkerString& marker = skills[s];
        const int level = GetBushouSkillValueById(static_cast<std::uint32_t>(officer), GetSkillNo());
        if (level == 0) {
            marker.SetVisible(false);
        } else {
            marker.SetRectAndLevel(x + (left ? 203 : 481), y + 29, 56, 24, level);
            marker.UpdateLevelColour();
            marker.SetVisible(true);
        }
    }

    DrawMatchGauge(&prims.gauges[s], {ox + (left ? 113.0f : 407.0f), oy + 55.0f}, 220.0f, GetShownPointsRatio(side),
                   GetPointsRatio(side), left);
    const int shown = GetShownSpirit(side);
    // Only the left side previews, as the hovered command belongs to the player's column.
    const SPipPreview p = left ? preview : SPipPreview{};
    for (int k = 0; k < kHeaderPips; ++k) {
        const auto n = static_cast<std::size_t>(side * kHeaderPips + k);
        const SPrimPoint at{ox + (left ? 312.0f - 22.0f * static_cast<float>(k) : 408.0f + 22.0f * static_cast<float>(k)),
                            oy + 74.0f};
        (void)PaintSprite(&prims.pipBases[n], 1869, at);
        const int overlay = HeaderPipOverlay(k, shown, p);
        if (overlay == 0) prims.pipOverlays[n].SetHidden(true);
        else (void)PaintSprite(&prims.pipOverlays[n], overlay, at);
    }
}

void CHeaderBase::Draw() {
    if (!IsVisible()) return;
    DrawSide(0);
    DrawSide(1);
    const int round = GetRound();
    // Rounds count from 0 here, so 0 to 4 select sprites 1873 to 1877. Any other value would pick
    // a sprite outside that run and hides the picture instead.
    if (round > 4 || round < 0 || IsRoundHidden()) {
        prims.round.SetHidden(true);
    } else {
        (void)PaintSprite(&prims.round, 1873 + round, {static_cast<float>(x) + 340.0f, static_cast<float>(y) + 17.0f});
    }
    QueueControlPrims(&prims);
    for (CCmnSkillMarkerString& marker : skills) {
        if (marker.IsVisible()) marker.Draw();
    }
}

void CCommandLineBase::Open() {
    CCmnWindow::Open();
    SetActive(false);
    const SViewPoint at = GetAbsolutePosition(*this);
    // The plate is placed here and not in Draw, so position, width and parent have to be final
    // before the line opens.
    SetMatchCommandLine(&plate, {static_cast<float>(at.x), static_cast<float>(at.y)}, static_cast<float>(width));
}

void CCommandLineBase::Close() {
    CCmnWindow::Close();
    plate.SetHidden(true);
}

void CCommandLineBase::Draw() {
    if (IsVisible()) QueueControlPrims(&plate);
}

void CPlayerButton::Draw() {
    if (!IsVisible()) return;
    CImageButton::Draw();
    const SViewPoint at = GetAbsolutePosition(*this);
    for (int k = 0; k < 5; ++k) {
        const auto n = static_cast<std::size_t>(k);
        const SPrimPoint p{static_cast<float>(at.x + 126 + 20 * k), static_cast<float>(at.y + 8)};
        // A pip is drawn if it is filled or within the slots. With 1 filled and 3 slots, pip 0
        // gets 1871, pips 1 and 2 get 1870, and pips 3 and 4 are hidden.
        if (k >= pipSlots && k >= filledPips) {
            HidePrims(&extra.bases[n], &extra.overlays[n]);
            continue;
        }
        (void)PaintSprite(&extra.bases[n], 1869, p);
        (void)PaintSprite(&extra.overlays[n], k < filledPips ? 1871 : 1870, p);
    }
    const int visual = GetVisualState();
    CTextLayout* layout = GetTextLayout();
    if (labelText < 0 || layout == nullptr) {
        extra.label.SetHidden(true);
    } else {
        static constexpr std::array<int, 6> kColours{14, 15, 15, 34, 15, 36};
        const bool large = visual == 1 || visual == 2 || visual == 4 || visual == 5;
        const float glyph = large ? 24.0f : 20.0f;
        // Larger glyphs come with a shifted position, 3 right and 2 up, to keep the label in place
        // on the button. A visual state outside 0 to 5 uses the first colour instead of reading
        // past the table.
        layout->Init(static_cast<float>(at.x + (large ? 83 : 80)), static_cast<float>(at.y + (large ? 6 : 8)), glyph, glyph,
                     kColours[static_cast<std::size_t>(visual < 0 || visual > 5 ? 0 : visual)], 18);
        layout->anchor = kAnchorTopCentre;
        extra.label.SetHidden(false);
        (void)layout->Draw(&extra.label, GetSystemText(labelText), 0.0f);
    }
    QueueControlPrims(&extra);
}

void CPlayerButtonWinBase::Open() {
    // The window has no size of its own, so the button must have been through Setup before this.
    width = button.width;
    height = button.height;
    CCmnWindow::Open();
    SetActive(false);
    // Undoes what DisableCommands may have left from an earlier scene; otherwise the reopened
    // button would not react to the mouse.
    button.SetIgnoresMouse(false);
    AddChild(&button, kWindowLayerCount);
    opened = true;
}

void CPlayerButtonWinBase::Close() {
    opened = false;
    RemoveChild(&button);
    CCmnWindow::Close();
}

void CPlayerButtonWinGroup::SetupButtons(const std::array<SPlayerButtonSetup, kMatchCommands>& setup) {
    for (std::size_t i = 0; i < setup.size(); ++i) {
        const SPlayerButtonSetup& s = setup[i];
        CPlayerButton& b = buttons[i].button;
        // A row outside 1 to 5 falls back to row 1. The table is indexed by the row itself, not by
        // row - 1.
        const int row = s.row >= 1 && s.row <= 5 ? s.row : 1;
        // The button sits at 0, 0 inside its own window, and that window carries the position in
        // the column, so the opening animation can move both together.
        b.Setup(s.id, s.imageKind, 0, 0, 1.0f);
        buttons[i].x = 19;
        buttons[i].y = kPlayerButtonRowY[static_cast<std::size_t>(row)];
        b.filledPips = s.filledPips;
        b.pipSlots = s.pipSlots;
        b.labelText = s.labelText;
    }
}

void CPlayerButtonWinGroup::Open() {
    SetIdAndRect(id, SViewRect{0, kHeaderHeight, 245, 216});
    CCmnWindow::Open();
    SetActive(false);
    for (auto& w : buttons) {
        w.button.SetClickHandler(this, &CPlayerButtonWinGroup::OnCommandClicked);
        // The parent is set before Open, because the window's position is relative to the group.
        w.parent = this;
        w.Open();
        if (w.IsVisible()) w.StartAnimation(CCmnSetVSTrans2D::kOpen, w.openDuration);
    }
    static constexpr std::array<int, 2> kLineY{81, 133};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].SetIdAndRect(-1, SViewRect{31, kLineY[i], 100, 4});
        lines[i].parent = this;
        lines[i].Open();
        lines[i].StartAnimation(CCmnSetVSTrans2D::kOpen, lines[i].openDuration);
    }
}

void CPlayerButtonWinGroup::Close() {
    for (auto& w : buttons) w.Close();
    for (auto& l : lines) l.Close();
    SetVisible(false);
    GetWindowLayers().RemoveView(this);
    // The focus is dropped too, so that it does not stay on a command of the closed column.
    GetWindowLayers().ClearFocus();
}

void CPlayerButtonWinGroup::EnableCommands() {
    for (auto& w : buttons) {
        w.button.SetIgnoresMouse(false);
        w.OwnOpen(w);
    }
    for (auto& l : lines) l.OwnOpen(l);
}

void CPlayerButtonWinGroup::DisableCommands() {
    for (auto& w : buttons) {
        // The mouse is shut out before the closing starts, so a button on its way out takes no
        // further click.
        w.button.SetIgnoresMouse(true);
        w.OwnClose(w);
    }
    for (auto& l : lines) l.OwnClose(l);
}

// Passes the clicked command on as side 0's choice.
void CPlayerButtonWinGroup::OnCommandClicked() {
    // One handler serves all five buttons and tells them apart by the activated control's id. The
    // offset from the first id is the command itself: an offset of 3 is MATCH_HEAVY. Without a
    // running match the click is dropped.
    const int id = GetWindowLayers().GetActivatedControlId();
    if (id < kFirstPlayerCommandId || id >= kFirstPlayerCommandId + kMatchCommands) return;
    if (CManager* manager = GetCurrentMatchManager()) (void)manager->SetExchangeValue(0, id - kFirstPlayerCommandId);
}

}  // namespace event_match::ui

namespace event_match::ui {

namespace {

constexpr int kEnemyMarkEffect = 316;
constexpr int kEnemyHintEffect = 280;
constexpr int kResultFlashEffect = 281;
constexpr float kEnemyEffectX = 20.5f;

// The x of an effect anchored to the right edge of this screen.
float EnemyEffectX() { return kEnemyEffectX + static_cast<float>(GetScreenWidth() - 1280) * kMatchEffectUnit * 0.5f; }

void MatchWindowLabel(CPrimFont& prim, int textId, const SViewPoint& at, int colour, std::uint8_t alpha) {
    CTextLayout* layout = GetTextLayout();
    if (textId < 0 || layout == nullptr) return prim.SetHidden(true);
    layout->Init(static_cast<float>(at.x + 74), static_cast<float>(at.y + 6), 20.0f, 20.0f, colour, 18);
    layout->anchor = kAnchorTopCentre;
    prim.SetHidden(false);
    (void)layout->Draw(&prim, GetSystemText(textId), 0.0f);
    prim.alpha = alpha;
}

}  // namespace

float CEnemyButton::EffectY() const {
    // The heights belong to these five ids, so a button set up with another id gets its mark and
    // hint at 0. The values are design rows and still have to pass through HeaderEffectY.
    switch (id) {
    case 1485: return 0.4f;
    case 1486: return 1.8f;
    case 1487: return 7.0f;
    case 1488: return 3.7f;
    case 1489: return 5.6f;
    default: return 0.0f;
    }
}

void CEnemyButton::StopMark() {
    StopMatchUiEffectAtOnce(mark);
    markRunning = false;
}

void CEnemyButton::FadeMark() {
    // Released rather than cut at once as in StopMark. Both clear markRunning, which lets Update
    // start the mark again.
    StopMatchUiEffect(mark);
    markRunning = false;
}

void CEnemyButton::Update() {
    const int visual = GetVisualState();
    const bool enabled = visual != kButtonDisabled && visual != kButtonDisabledHovered;
    // Losing the comparison altogether, -1, releases the mark, while a change to another value or
    // a disabled button cuts it at once.
    if (compare == -1) {
        FadeMark();
    } else if (markRunning && (!enabled || compare != 2)) {
        StopMark();
    }
    // markRunning keeps the effect from starting again each frame. effectsAllowed is only looked
    // at here: clearing it prevents a new mark but does not end a running one.
    if (!markRunning && effectsAllowed && enabled && compare == 2) {
        StartWindowEffect(mark, kEnemyMarkEffect, EnemyEffectX(), HeaderEffectY(EffectY()));
        markRunning = true;
    }
}

void CEnemyButton::Draw() {
    if (!IsVisible()) return;
    CImageButton::Draw();
    const SViewPoint at = GetAbsolutePosition(*this);
    const int visual = GetVisualState();
    const bool enabled = visual != kButtonDisabled && visual != kButtonDisabledHovered;
    if (compare < 0 || !enabled) {
        extra.icon.SetHidden(true);
    } else {
        SetMatchEnemyButton(&extra.icon, {static_cast<float>(at.x - 30), static_cast<float>(at.y + 2)}, compare);
    }
    // A disabled button keeps its label at about half opacity, 128 of 255, while its icon
    // disappears.
    MatchWindowLabel(extra.label, labelText, at, 7, enabled ? 255 : 128);
    QueueControlPrims(&extra);
}

void CEnemyButtonWinBase::Open() {
    width = button.width;
    height = button.height;
    CCmnWindow::Open();
    SetActive(false);
    // The opponent's commands are for display only and take no mouse input.
    button.SetIgnoresMouse(true);
    AddChild(&button, kWindowLayerCount);
    opened = true;
}

void CEnemyButtonWinBase::Close() {
    opened = false;
    button.StopMark();
    StopMatchUiEffect(button.hint);
    // Back to no comparison, so a reopened button does not start with the icon and mark of the
    // last match.
    button.compare = -1;
    RemoveChild(&button);
    CCmnWindow::Close();
}

void CEnemyButtonWinGroup::SetupButtons(const std::array<SEnemyButtonSetup, kMatchCommands>& setup) {
    for (std::size_t i = 0; i < setup.size(); ++i) {
        const SEnemyButtonSetup& s = setup[i];
        CEnemyButton& b = buttons[i].button;
        const int row = s.row >= 1 && s.row <= 5 ? s.row : 1;
        b.Setup(s.id, s.imageKind, 0, 0, 1.0f);
        buttons[i].x = 30;
        buttons[i].y = kPlayerButtonRowY[static_cast<std::size_t>(row)];
        b.kept = s.kept;
        b.labelText = s.labelText;
    }
}

void CEnemyButtonWinGroup::Open() {
    // Held against the right edge: a 1280-wide screen puts the column at x 1113.
    SetIdAndRect(id, SViewRect{GetScreenWidth() - 167, kHeaderHeight, 167, 212});
    CCmnWindow::Open();
    SetActive(false);
    for (auto& w : buttons) {
        w.parent = this;
        w.Open();
        w.button.effectsAllowed = true;
        if (w.IsVisible()) w.StartAnimation(CCmnSetVSTrans2D::kOpen, w.openDuration);
    }
    static constexpr std::array<int, 2> kLineY{79, 131};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].SetIdAndRect(-1, SViewRect{36, kLineY[i], 100, 4});
        lines[i].parent = this;
        lines[i].Open();
        lines[i].StartAnimation(CCmnSetVSTrans2D::kOpen, lines[i].openDuration);
    }
}

void CEnemyButtonWinGroup::Close() {
    // Closing the buttons releases their hints, so the remembered mode is cleared as well;
    // otherwise FollowHint would take the same mode for already shown.
    shownHint = -1;
    for (auto& w : buttons) {
        w.button.effectsAllowed = false;
        w.Close();
    }
    for (auto& l : lines) l.Close();
    CCmnWindow::Close();
}

void CEnemyButtonWinGroup::EnableCommands() {
    for (auto& w : buttons) {
        w.button.effectsAllowed = true;
        w.OwnOpen(w);
    }
    for (auto& l : lines) l.OwnOpen(l);
}

void CEnemyButtonWinGroup::DisableCommands() {
    for (auto& w : buttons) {
        // The flag goes down before the mark is stopped, and both are needed: the flag alone
        // leaves a running mark, and stopping alone lets the next Update start it again.
        w.button.effectsAllowed = false;
        w.button.StopMark();
        w.OwnClose(w);
    }
    for (auto& l : lines) l.OwnClose(l);
}

void CEnemyButtonWinGroup::ShowHint(int mode) {
    if (mode != 0 && mode != 1) return;
    // Mode 0 marks buttons 2 to 4 and mode 1 marks buttons 0 and 1. With the records in command
    // order these are the blows and the commands without a blow, as in the stance of MatchChoice.
    const std::size_t from = mode == 0 ? 2 : 0;
    const std::size_t to = mode == 0 ? 5 : 2;
    for (std::size_t i = from; i < to; ++i) {
        CEnemyButton& b = buttons[i].button;
        StartWindowEffect(b.hint, kEnemyHintEffect, EnemyEffectX(), HeaderEffectY(b.EffectY()));
    }
}

void CEnemyButtonWinGroup::FollowHint(int mode) {
    if (mode == shownHint) return;
    // The hints of all five are released first, as the two modes mark different buttons. A mode
    // other than 0 or 1 therefore just clears them, since ShowHint ignores it.
    for (auto& w : buttons) StopMatchUiEffect(w.button.hint);
    shownHint = mode;
    ShowHint(mode);
}

void CResultButton::Draw() {
    if (!IsVisible()) return;
    CImageButton::Draw();
    // The placeholder stands for a command not yet revealed and carries no label.
    if (imageKind == CCommandResultWindow::kPlaceholderKind) return;
    MatchWindowLabel(label, labelText, GetAbsolutePosition(*this), 7, 255);
    QueueControlPrims(&label);
}

void CResultButton::PlayResultFlash(bool show) {
    // Side -1 is the placeholder, which has no half of the screen to flash on.
    if (side == -1 || !show) return;
    StartWindowEffect(flash, kResultFlashEffect, side == 0 ? -3.5f : 3.5f, HeaderEffectY(9.1f));
}

void CCommandResultWindow::Open() {
    CCmnWindow::Open();
    SetActive(false);
    const int onto = layer > 18 ? 18 : layer;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Each button is added between its set and its reset, and this order has to stay so that
        // the animation of one button does not carry over to the next.
        AddChild(&sets[i], onto);
        AddChild(&buttons[i], onto);
        AddChild(&resets[i], onto);
        buttons[i].SetIgnoresMouse(true);
        buttons[i].SetVisible(false);
    }
    state = kHidden;
}

void CCommandResultWindow::Close() {
    CCmnWindow::Close();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        RemoveChild(&sets[i]);
        RemoveChild(&buttons[i]);
        RemoveChild(&resets[i]);
    }
    state = kHidden;
}

void CCommandResultWindow::SetResults(int kindA, int labelA, int kindB, int labelB, bool aWins) {
    const int x0 = (GetScreenWidth() - 740) / 2;
    buttons[0].side = 0;
    buttons[0].Setup(-1, kindA, x0 + 220, 97, 1.0f);
    buttons[0].labelText = labelA;
    buttons[1].side = 1;
    buttons[1].Setup(-1, kindB, x0 + 408, 97, 1.0f);
    buttons[1].labelText = labelB;
    // The placeholder lies exactly where the second button does, so Reveal can exchange one for
    // the other. On a 1280-wide screen x0 is 270, which puts the first button at 490 and these two
    // at 678.
    buttons[2].side = -1;
    buttons[2].Setup(-1, kPlaceholderKind, x0 + 408, 97, 1.0f);
    buttons[2].labelText = -1;
    leftWins = aWins;
}

void CCommandResultWindow::ShowFirst() {
    state = kFirstShown;
    buttons[0].SetVisible(true);
    sets[0].Start(CCmnSetVSTrans2D::kOpen, 20, 0.0f, 1.0f, SPrimPoint{-100.0f, 0.0f}, 0);
    buttons[2].SetVisible(true);
    sets[2].Start(CCmnSetVSTrans2D::kOpen, 20, 0.0f, 1.0f, SPrimPoint{100.0f, 0.0f}, 0);
    // Counted from here so that Reveal can tell whether the 20-tick slide has finished.
    tick = 0;
}

void CCommandResultWindow::Reveal() {
    // Only the first stage can be revealed; a second call, or one before ShowFirst, changes
    // nothing.
    if (state != kFirstShown) return;
    const int passed = tick;
    tick = 0;
    buttons[1].SetVisible(true);
    // If the placeholder is still sliding in, it is dropped and the real command makes the slide
    // from the start. Once it has arrived, it closes over 10 ticks while the command opens on the
    // spot over 16.
    if (passed < 20) {
        buttons[2].SetVisible(false);
        sets[1].Start(CCmnSetVSTrans2D::kOpen, 20, 0.0f, 1.0f, SPrimPoint{100.0f, 0.0f}, 0);
    } else {
        sets[2].Start(CCmnSetVSTrans2D::kClose, 10, 0.0f, 1.0f, SPrimPoint{0.0f, 0.0f}, 0);
        sets[1].Start(CCmnSetVSTrans2D::kOpen, 16, 0.0f, 1.0f, SPrimPoint{0.0f, 0.0f}, 0);
    }
    state = kRevealed;
}

void CCommandResultWindow::ShowWinner() {
    tick = 0;
    // The losing button is the one that closes: index 1 when the left side wins, index 0
    // otherwise. The winner stays until HideResults.
    sets[leftWins ? 1 : 0].Start(CCmnSetVSTrans2D::kClose, 10, 0.0f, 1.0f, SPrimPoint{0.0f, 0.0f}, 0);
    state = kWinnerShown;
}

void CCommandResultWindow::HideResults() {
    buttons[0].SetVisible(false);
    buttons[1].SetVisible(false);
    state = kHidden;
}

}  // namespace event_match::ui
