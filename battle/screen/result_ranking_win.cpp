/*
 * Shows a merit ranking in four rows: the first three entries of the list and one more for the
 * player's officer. Fill has to come before Open, because Open shows and adds only the rows that
 * hold a valid officer. Open sets the buttons up hidden and ShowButtons reveals them; Update then
 * turns a click into a request byte that stays until the next Update. Each row rebuilds its texts
 * and sprites whenever it is drawn.
 */
#include "battle/screen/result_ranking_win.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "battle/battle_result.h"
#include "battle/screen/result_message_win.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/window_layers.h"
#include "rules/bushou_getters.h"

namespace {

constexpr int kRankingOfficers = 1300;
constexpr int kRankingPlaces = 2500;
constexpr int kRankingButtonBase = 1510;
constexpr int kRankingListButton = 1511;
constexpr int kRankingCloseButton = 1512;

// Offsets count from the row's top left corner. The merit is anchored at its top right, so its x
// is the right edge of the number: 498 in the large row, 446 in a small one.
struct SRankingRowLayout {
    float height;
    SPrimPoint ornament;
    SPrimPoint ornamentSize;
    SPrimPoint face;
    float faceSize;
    SPrimPoint name;
    float glyph;
    SPrimPoint merit;
    float marksY;
};
constexpr SRankingRowLayout kRankingLarge{124.0f, {186, 10}, {104, 104}, {190, 14}, 96.0f, {310, 48}, 28.0f, {498, 48}, 30.0f};
constexpr SRankingRowLayout kRankingSmall{92.0f, {201, 10}, {74, 72}, {206, 14}, 64.0f, {318, 34}, 24.0f, {446, 34}, 14.0f};

// The rows' rectangles inside the window (entries 2-5).
constexpr std::array<int, 4> kRankingRowY = {70, 202, 302, 422};

void RankingText(CPrimFont* prim, const char* text, float x, float y, float glyph, int colour, int anchor) {
    CTextLayout* layout = GetTextLayout();
    // Cleared before the early return, so that an empty text leaves none of the previous frame's
    // characters in the prim.
    prim->count = 0;
    if (layout == nullptr || text == nullptr || text[0] == '\0') return;
    layout->Init(x, y, glyph, glyph, colour, 18);
    layout->anchor = anchor;
    (void)layout->Draw(prim, text, 0.0f);
}

}  // namespace

void JoinRankingName(char (&out)[32], const char* family, const char* given) {
    // Both parts are joined in a larger buffer first, and only the copy into out shortens them, to
    // at most 31 bytes. Cutting at a plain byte count could split a two-byte Big5 character. A
    // null part counts as empty.
    char joined[128] = {};
    std::snprintf(joined, sizeof joined, "%s%s", family != nullptr ? family : "", given != nullptr ? given : "");
    out[0] = '\0';
    (void)CopyBig5Text(out, sizeof out, joined, sizeof out - 1);
}

// ---------------------------------------------------------------------------------------------
// A row

CBattleResultSenkouRankingBushou::CBattleResultSenkouRankingBushou() { layer = kRankingWinLayer; }

// Leaves keep and style alone: a cleared row remains large or small as it was.
void CBattleResultSenkouRankingBushou::Clear() {
    officer = -1;
    place = 0;
    merit = 0;
    firstCount = 0;
    secondCount = 0;
    tie = 0;
}

void CBattleResultSenkouRankingBushou::SetRow(int id, int placeNumber, std::uint32_t value, int first, int second) {
    // A kept row ignores new values altogether, even an invalid officer that would otherwise empty
    // it.
    if (keep != 0) return;
    if (id < 0 || id >= kRankingOfficers) {
        Clear();
        return;
    }
    officer = id;
    place = placeNumber;
    merit = value;
    // Draw only asks whether the two counts are zero, to show or hide the marks. The tie flag is
    // not set here; Fill does that after the call.
    firstCount = static_cast<std::uint8_t>(first);
    secondCount = static_cast<std::uint8_t>(second);
}

void CBattleResultSenkouRankingBushou::BuildTexts() {
    placeText[0] = '\0';
    // A small row that ties with the one above leaves its place blank. The large row names its
    // place whatever the tie flag says.
    if (tie == 0 || style == kRankingRowLarge) {
        CMessageManager& messages = GetMessageManager();
        messages.ClearArgs();
        messages.SetNumberArgs(place, -1, -1, -1, -1);
        const char* text = GetMessage(12655);
        (void)CopyBig5Text(placeText, sizeof placeText, text != nullptr ? text : "", sizeof placeText - 1);
    }
    JoinRankingName(nameText, GetBushouFamilyName(officer), GetBushouGivenName(officer));
    std::snprintf(meritText, sizeof meritText, "%u", merit);
}

// The officer is checked here because BuildTexts looks up names by his id without a check of its
// own.
void CBattleResultSenkouRankingBushou::Draw() {
    if (!IsVisible() || officer < 0 || officer >= kRankingOfficers) return;
    const SRankingRowLayout& l = style == kRankingRowLarge ? kRankingLarge : kRankingSmall;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    BuildTexts();
    SetCommonWinBack(&prims.back, {x, y}, {680.0f, l.height}, true);
    SetBattleSceneFrame(&prims.ornament, {x + l.ornament.x, y + l.ornament.y}, l.ornamentSize);
    const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 0);
    // Without a portrait to draw, the sprite is hidden and the rest of the row still appears.
    prims.face.SetHidden(!DrawBushouFace(&prims.face, face, {x + l.face.x, y + l.face.y}, {l.faceSize, l.faceSize}));
    RankingText(&prims.place, placeText, x + 30.0f, y + 10.0f, 28.0f, 6, kAnchorTopLeft);
    RankingText(&prims.name, nameText, x + l.name.x, y + l.name.y, l.glyph, 7, kAnchorTopLeft);
    RankingText(&prims.merit, meritText, x + l.merit.x, y + l.merit.y, l.glyph, 7, kAnchorTopRight);
    // The left mark belongs to the second count, which Fill takes from oneOnOneFlag; the right one
    // belongs to the first count, from unitFlag.
    SetPrimSpriteRect(g_RscStationTable, &prims.marks[0], 726, {x + 518.0f, y + l.marksY}, {64.0f, 64.0f});
    prims.marks[0].SetHidden(secondCount == 0);
    SetPrimSpriteRect(g_RscStationTable, &prims.marks[1], 725, {x + 586.0f, y + l.marksY}, {64.0f, 64.0f});
    prims.marks[1].SetHidden(firstCount == 0);
    // The whole struct goes out as one run of prims, so SRankingRowPrims must contain nothing but
    // prims.
    QueueRange(reinterpret_cast<CPrim*>(&prims), sizeof prims);
}

// ---------------------------------------------------------------------------------------------
// The window

CBattleResultSenkouRankingWin::CBattleResultSenkouRankingWin() {
    layer = kRankingWinLayer;
    header.layer = kRankingWinLayer;
    openTransform.layer = kRankingWinLayer;
    closeTransform.layer = kRankingWinLayer;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].style = i == 0 ? kRankingRowLarge : kRankingRowSmall;
}

void CBattleResultSenkouRankingWin::ClearRows() {
    for (CBattleResultSenkouRankingBushou& row : rows) {
        if (row.keep != 0) continue;
        row.Clear();
    }
}

// With five entries and the player's officer fifth, rows 0 to 2 take places 1 to 3 and the last
// row takes him with place 5. If he is among the first three, is not in the ranking or is
// negative, the last row stays empty and Open leaves it out.
void CBattleResultSenkouRankingWin::Fill(const std::vector<SMeritEntry>& ranking, int placeIndex, int playerOfficer,
                                         int placeKind) {
    ClearRows();
    const char* place = placeIndex >= 0 && placeIndex < kRankingPlaces ? GetPlaceLabel(placeIndex, placeKind) : nullptr;
    header.SetName(place != nullptr ? place : "");
    std::size_t filled = 0;
    bool playerShown = false;
    for (std::size_t n = 0; n < ranking.size() && n < 3; ++n) {
        const SMeritEntry& e = ranking[n];
        CBattleResultSenkouRankingBushou& row = rows[n];
        row.SetRow(e.officer, static_cast<int>(n) + 1, e.merit, e.unitFlag, e.oneOnOneFlag);
        // Only the entry just before is compared, so equal merits must stand side by side. Merits
        // of 50, 50 and 40 mark the second row alone.
        row.tie = n > 0 && e.merit == ranking[n - 1].merit ? 1 : 0;
        filled = n + 1;
        if (e.officer == playerOfficer) playerShown = true;
    }
    if (playerShown || playerOfficer < 0) return;
    for (std::size_t n = 0; n < ranking.size(); ++n) {
        if (ranking[n].officer != playerOfficer) continue;
        // He can only be found past the first three entries here, so filled is 3 and the row is
        // the fourth.
        CBattleResultSenkouRankingBushou& row = rows[filled < 3 ? filled : 3];
        row.SetRow(playerOfficer, static_cast<int>(n) + 1, ranking[n].merit, ranking[n].unitFlag, ranking[n].oneOnOneFlag);
        row.tie = 0;
        return;
    }
}

void CBattleResultSenkouRankingWin::Update() {
    // A request lasts for one Update, so whoever runs the window has to read it before the next
    // one.
    listRequested = 0;
    closeRequested = 0;
    CWindowLayerSet& layers = GetWindowLayers();
    const int clicked = layers.GetActivatedControlId();
    if (clicked == kRankingListButton) listRequested = 1;
    if (clicked == kRankingCloseButton) closeRequested = 1;
    if (listRequested != 0 || closeRequested != 0) layers.ClearFocus();
}

void CBattleResultSenkouRankingWin::Open() {
    const SAnchor anchor = GetDialogAnchor(kRankingWinWidth, kRankingWinHeight);
    x = anchor.x;
    y = anchor.y;
    width = kRankingWinWidth;
    height = kRankingWinHeight;
    CCmnWindow::Open();
    SetActive(false);
    CWindowLayerSet& layers = GetWindowLayers();
    // The opening transform is added before the header and rows, and the one that resets it after
    // them, all on the same layer, so that the pair encloses them.
    layers.AddView(&openTransform);
    header.x = 0;
    header.y = 0;
    header.width = kRankingWinWidth;
    header.height = 62;
    AddChild(&header, layer);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CBattleResultSenkouRankingBushou& row = rows[i];
        row.style = i == 0 ? kRankingRowLarge : kRankingRowSmall;
        row.x = 0;
        row.y = kRankingRowY[i];
        row.width = kRankingWinWidth;
        row.height = i == 0 ? 124 : 92;
        // Visibility follows from what Fill left in the row; an empty row is not added as a child
        // at all.
        row.SetVisible(row.officer >= 0 && row.officer < kRankingOfficers);
        if (row.IsVisible()) AddChild(&row, layer);
    }
    layers.AddView(&closeTransform);
    // Update looks for ids 1511 and 1512, which are this base of 1510 plus 1 and 2.
    buttons.Setup(kRankingButtonBase, 28, 22, 204, 516);
    buttons.parent = this;
    buttons.buttons[1].SetPressSound(2);
    RegisterDialogButtons(buttons);
    buttons.SetVisible(false);
    ResetControlTransform(openTransform);
}

// Takes back what Open registered before the base class closes. The rows keep their contents until
// the next Fill or ClearRows.
void CBattleResultSenkouRankingWin::Close() {
    UnregisterDialogButtons(buttons);
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&openTransform);
    layers.RemoveView(&closeTransform);
    for (CBattleResultSenkouRankingBushou& row : rows) RemoveChild(&row);
    RemoveChild(&header);
    CCmnWindow::Close();
}

void CBattleResultSenkouRankingWin::ShowButtons() { buttons.SetVisible(true); }

namespace {
// The window does not act on this flag itself; whoever runs it has to ask and close it.
bool gRankingClosedAtOnce = false;
}  // namespace

void SetBattleRankingClosedAtOnce(bool on) { gRankingClosedAtOnce = on; }
bool IsBattleRankingClosedAtOnce() { return gRankingClosedAtOnce; }

CBattleResultSenkouRankingWin& GetBattleResultRankingWin() {
    // The same object serves battle after battle, so a row whose keep flag is set carries its old
    // officer through the next Fill.
    static CBattleResultSenkouRankingWin window;
    return window;
}

CBattleResultMessageWin& GetBattleResultMessageWin() {
    static CBattleResultMessageWin window;
    return window;
}
