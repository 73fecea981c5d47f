/*
 * Draws an officer's details as a card, as seen by the player's officer, and opens two further
 * screens from its buttons. Opening the card sizes it and attaches the buttons, closing detaches
 * them, and the per-frame update only supplies the hint for a hovered button. Drawing starts the
 * text pool from zero, takes one slot per piece of text in call order, queues the prims together
 * and then draws the markers one by one. The officer record may be null: the closeness block is
 * then left out and the timer markers show as not running.
 */
#include "screens/mapinfo/visit_card.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/bushou.h"
#include "library/social/social_run.h"
#include "lists/bushou_list.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/frame_hint.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr float kCardGlyph = 20.0f;
constexpr int kCardOutline = 18;
constexpr int kCardLabel = 6;
constexpr int kCardValue = 7;
constexpr int kCardNear = 1;
// The near colour starts at this value: a closeness of 80 is drawn in colour 1, 79 in colour 7.
constexpr int kCardNearFrom = 80;
constexpr int kCardOfficerLimit = 1300;
constexpr int kCardAcquaintanceLimit = 1000;
constexpr int kCardNameColumn = 5;
constexpr int kCardRelationHint = 11;
constexpr int kCardListHint = 7;

struct SCardRect {
    int x, y, w, h;
};
// Relative to the card: Draw copies these unshifted and makes the card the marker's parent, while
// texts and frames have the card's absolute position added.
constexpr SCardRect kCardMarkers[4] = {{58, 32, 60, 24}, {118, 32, 60, 24}, {58, 56, 60, 24}, {118, 56, 60, 24}};
constexpr SCardRect kCardStatusMarker = {118, 288, 60, 24};
constexpr int kCardSeparatorY[2] = {212, 314};

// A's closeness towards B, within -100..100; 0 for an officer of 1000 or more.
int CardCloseness(const CBushou* a, int aId, int bId) {
    // Also 0 without a record or with a negative bId. aId serves only the limit test and the value
    // comes from the record, so a and aId must belong to the same officer.
    if (a == nullptr || aId >= kCardAcquaintanceLimit || bId < 0 || bId >= kCardAcquaintanceLimit) return 0;
    return std::clamp(a->GetIntimacyRaw(bId), -100, 100);
}

// The officer's cell in the column, as the player's officer sees him.
const char* CardCell(int column, const CBushou* officer) {
    // The column call wants somewhere to put a key; the card uses only the returned text.
    int key = 0;
    return GetBushouColumnValue(column, officer, &key, nullptr, kCardOfficerLimit);
}

// The order is A, D, C, B, not alphabetical. Draw uses the same k for the header column (86 + k)
// and the running marker (10 + k), so all three must be changed together: k = 1 is timer D, column
// 87, marker 11.
bool CardTimer(int k, const CBushou* officer) {
    switch (k) {
    case 0: return IsPlayerTimerActiveA(officer);
    case 1: return IsPlayerTimerActiveD(officer);
    case 2: return IsPlayerTimerActiveC(officer);
    default: return IsPlayerTimerActiveB(officer);
    }
}

}  // namespace

// Draw hands this layer on to the markers.
CHoumonBushouInfoWin::CHoumonBushouInfoWin() { layer = kVisitCardLayer; }

void CHoumonBushouInfoWin::Open() {
    SetIdAndRect(kVisitCardId, SViewRect{x, y, kVisitCardWidth, kVisitCardHeight});
    CCmnWindow::Open();
    SetActive(false);
    relationButton.Setup(kVisitCardRelationButton, 8, 146, 6, 1.0f);
    listButton.Setup(kVisitCardListButton, 7, 114, 6, 1.0f);
    for (CImageButton* button : {&relationButton, &listButton}) {
        button->SetEnabled(true);
        AddChild(button, kWindowLayerCount);
    }
    relationButton.SetClickHandler(this, &CHoumonBushouInfoWin::OpenRelationScreen);
    listButton.SetClickHandler(this, &CHoumonBushouInfoWin::OpenOfficerList);
}

void CHoumonBushouInfoWin::Close() {
    // Pairs with the AddChild calls in Open, which run again at each opening.
    RemoveChild(&relationButton);
    RemoveChild(&listButton);
    CCmnWindow::Close();
}

void CHoumonBushouInfoWin::Update() {
    if (!IsVisible()) return;
    const int hovered = GetWindowLayers().GetHoveredControlId();
    if (hovered == kVisitCardRelationButton) SetFrameHintText(GetSystemText(kCardRelationHint));
    if (hovered == kVisitCardListButton) SetFrameHintText(GetSystemText(kCardListHint));
}

void CHoumonBushouInfoWin::OpenRelationScreen() {
    CMessageWin& message = GetMessageWin();
    // Remembered so that a message window that was already inactive is not activated on return.
    const bool wasActive = message.IsActive();
    if (wasActive) message.SetActive(false);
    SetVisible(false);
    OpenSocialWnd(officer.id);
    RunSocialWnd();
    SetVisible(true);
    if (wasActive) message.SetActive(true);
}

void CHoumonBushouInfoWin::OpenOfficerList() {
    CBushou* record = FindBushou(officer.id);
    // An id without a record opens no list; otherwise the list holds just this officer, and the
    // choice made in it is ignored.
    if (record == nullptr) return;
    const std::vector<CBushou*> rows = {record};
    (void)RunBushouListChoice({.officers = rows});
}

void CHoumonBushouInfoWin::Text(const char* text, float px, float py, int colour, float fit, int anchor) {
    // Texts beyond the pool are dropped silently. A full card makes 32 calls, so with a smaller
    // pool the last value rows would go missing; a new text needs a slot as well.
    if (nextText >= kVisitCardTexts) return;
    CPrimFont& prim = prims.texts[static_cast<std::size_t>(nextText++)];
    CTextLayout* layout = GetTextLayout();
    // An empty text still uses up its slot, which stays hidden.
    if (layout == nullptr || text == nullptr || text[0] == '\0') {
        prim.SetHidden(true);
        return;
    }
    layout->Init(px, py, kCardGlyph, kCardGlyph, colour, kCardOutline);
    layout->anchor = anchor;
    prim.SetHidden(false);
    (void)layout->Draw(&prim, text, fit);
}

void CHoumonBushouInfoWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    const CBushou* a = officer.record;
    const int playerId = GetPlayerBushouId();
    const CBushou* p = GetPlayerBushou();
    nextText = 0;
    // Hides what the last frame left behind: without the closeness block the card makes 27 calls
    // instead of 32, and the five slots at the end would keep their old text.
    for (CPrimFont& text : prims.texts) text.SetHidden(true);

    SetCommonWinBack(&prims.back, {x0, y0}, {static_cast<float>(kVisitCardWidth), static_cast<float>(kVisitCardHeight)},
                     true);
    DrawBushouForceFlag(&prims.flag, {x0 + 8, y0 + 6}, officer.id);
    Text(CardCell(kCardNameColumn, a), x0 + 28, y0 + 8, kCardValue, 80, kAnchorTopLeft);
    Text(GetSystemText(706), x0 + 8, y0 + 34, kCardLabel, 40, kAnchorTopLeft);

    // The player's own card has no closeness block, as both directions would be about the same
    // officer.
    closenessShown = a != nullptr && officer.id != playerId;
    if (closenessShown) {
        const int towards = CardCloseness(a, officer.id, playerId);
        const int back = CardCloseness(p, playerId, officer.id);
        // Each direction is coloured by itself: 85 towards the player and 40 back give colours 1
        // and 7.
        closenessColour = {towards >= kCardNearFrom ? kCardNear : kCardValue, back >= kCardNearFrom ? kCardNear : kCardValue};
        Text(GetSystemText(701), x0 + 8, y0 + 88, kCardLabel, 60, kAnchorTopLeft);
        const char* playerName = CardCell(kCardNameColumn, p);
        char name[128] = {};
        (void)FormatDataText(name, sizeof name, "%s", {playerName});
        // values, texts and closenessColour share the line index: 0 is the officer towards the
        // player, 1 the reverse.
        const int values[2] = {towards, back};
        const int texts[2] = {702, 703};
        for (int line = 0; line < 2; ++line) {
            const float ly = y0 + 112 + 24.0f * static_cast<float>(line);
            const int colour = closenessColour[static_cast<std::size_t>(line)];
            char label[128] = {};
            (void)FormatDataText(label, sizeof label, GetSystemText(texts[line]), {name});
            // The label ends at 128 and the number starts at 148, so the gap stays 20 whatever
            // their lengths.
            Text(label, x0 + 128, ly, colour, 100, kAnchorTopRight);
            char number[16] = {};
            (void)FormatDataText(number, sizeof number, "%d", {values[line]});
            Text(number, x0 + 148, ly, colour, 30, kAnchorTopLeft);
        }
    }

    Text(GetSystemText(880), x0 + 8, y0 + 164, kCardLabel, 40, kAnchorTopLeft);
    Text(CardCell(84, a), x0 + 58, y0 + 164, kCardValue, 120, kAnchorTopLeft);
    Text(GetSystemText(698), x0 + 158, y0 + 188, kCardLabel, 40, kAnchorTopRight);
    Text(CardCell(85, a), x0 + 168, y0 + 188, kCardValue, 10, kAnchorTopLeft);
    Text(GetSystemText(522), x0 + 8, y0 + 218, kCardLabel, 40, kAnchorTopLeft);
    Text(CardCell(114, a), x0 + 88, y0 + 218, kCardValue, 30, kAnchorTopRight);
    struct SAbilityRow {
        int y, leftText, leftColumn, rightText, rightColumn;
    };
    // Each row is its y, then label text and value column for the left and right halves. The right
    // half repeats the left 90 further on: labels at 8 and 98, values ending at 88 and 178.
    constexpr SAbilityRow kRows[2] = {{242, 551, 30, 552, 31}, {266, 537, 32, 553, 33}};
    for (const SAbilityRow& row : kRows) {
        const float ry = y0 + static_cast<float>(row.y);
        Text(GetSystemText(row.leftText), x0 + 8, ry, kCardLabel, 40, kAnchorTopLeft);
        Text(CardCell(row.leftColumn, a), x0 + 88, ry, kCardValue, 30, kAnchorTopRight);
        Text(GetSystemText(row.rightText), x0 + 98, ry, kCardLabel, 40, kAnchorTopLeft);
        Text(CardCell(row.rightColumn, a), x0 + 178, ry, kCardValue, 30, kAnchorTopRight);
    }
    Text(GetSystemText(873), x0 + 8, y0 + 290, kCardLabel, 80, kAnchorTopLeft);
    struct SValueRow {
        int column;
        float x, fit;
        int anchor;
    };
    constexpr SValueRow kValues[5] = {{93, 168, 20, kAnchorTopRight},
                                      {94, 168, 20, kAnchorTopRight},
                                      {95, 168, 20, kAnchorTopRight},
                                      {96, 158, 40, kAnchorTopCentre},
                                      {97, 178, 40, kAnchorTopRight}};
    for (int i = 0; i < 5; ++i) {
        const SValueRow& row = kValues[i];
        const float ry = y0 + 320 + 24.0f * static_cast<float>(i);
        // Label and value come from the same column number, so changing a table entry changes
        // both. The rows run from y 320 to 416 in steps of 24.
        Text(GetBushouColumnHeader(row.column), x0 + 8, ry, kCardLabel, 80, kAnchorTopLeft);
        Text(CardCell(row.column, a), x0 + row.x, ry, kCardValue, row.fit, row.anchor);
    }
    // Indexes kCardSeparatorY by prim, so that table needs a y for each separator.
    for (std::size_t i = 0; i < prims.separators.size(); ++i)
        SetPanelFrame(&prims.separators[i], {x0 + 2, y0 + static_cast<float>(kCardSeparatorY[i])}, 182);
    // Queued before the markers, which draw themselves afterwards.
    QueueControlPrims(&prims);

    for (int k = 0; k < kVisitCardMarkers; ++k) {
        CCmnMarkerString& marker = markers[static_cast<std::size_t>(k)];
        // The first four markers are the timers; the one after them shows column 63 in its own
        // place.
        const SCardRect& r = k < 4 ? kCardMarkers[k] : kCardStatusMarker;
        marker.x = r.x;
        marker.y = r.y;
        marker.width = r.w;
        marker.height = r.h;
        char text[128] = {};
        if (k < 4) {
            (void)FormatDataText(text, sizeof text, "%s", {GetBushouColumnHeader(86 + k)});
            // The null test comes first, so CardTimer is never asked about a missing officer. With
            // k = 2 a running timer gives marker 12 and colour 9, a stopped one marker 6 and
            // colour 12.
            const bool running = a != nullptr && CardTimer(k, a);
            marker.marker = running ? 10 + k : 6;
            marker.value.colourSlot = running ? 9 : 12;
        } else {
            (void)FormatDataText(text, sizeof text, "%s", {CardCell(63, a)});
            marker.marker = 1;
            marker.value.colourSlot = 9;
        }
        marker.SetText(text);
        marker.parent = this;
        marker.layer = layer;
        marker.SetVisible(true);
        marker.Draw();
    }
}
