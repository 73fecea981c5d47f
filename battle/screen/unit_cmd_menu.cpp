/*
 * Builds, places, draws and reads the battle's command menu, whose rows are members of the list
 * and are attached to the shared layer set while the menu is up. Opening takes the mouse position
 * as an anchor, computes the full height, places the list inside the screen and then adds the rows
 * from top to bottom. A row's control id carries its meaning, so hovering and clicking both
 * recover the command or tactic by subtracting a base id. A click only records the choice in the
 * list, where the caller polls it. Each build detaches the old rows and resets the choice before
 * adding new ones.
 */
#include "battle/screen/unit_cmd_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/screen_settings.h"
#include "battle/ai/unit_contacts.h"
#include "battle/screen/command_balloons.h"
#include "battle/tactic_use.h"
#include "battle/unit_commands.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/butai.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/map_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kCmdMenuLayer = 7;
constexpr int kCmdMenuWidth = 130;
constexpr int kCmdMenuRow = 32;
constexpr int kCmdMenuBackgroundId = 1094;
constexpr int kCmdMenuLastHandledId = 3221;
constexpr int kCmdMenuKinds = 25;
// Only kinds 0-20 (ids 1095-1115) bring up the command balloon; higher kinds have names but no
// balloon.
constexpr int kCmdMenuBalloonKinds = 21;
// Bounds both the tactics counted into a menu and the tactic id range, 1119-1418.
constexpr int kCmdMenuTactics = 300;
constexpr int kCmdMenuAssistFormat = 729;
constexpr int kCmdMenuAssistKindText = 730;
constexpr int kCmdMenuNameBytes = 32;
constexpr int kCmdMenuRowSprite = 240;
constexpr int kCmdMenuOfficers = 1300;

// The position is the command kind and the value its system text row: kind 2 reads text 600, kind
// 17 text 1131. A new kind has to be added at its own index, with kCmdMenuKinds raised to match.
constexpr std::array<int, kCmdMenuKinds> kCmdMenuNameTexts{637, 602,  600,  603,  604,  605,  606,  601,  608,
                                                           609, 1381, 1382, 1383, 592,  1384, 1385, 1386, 1131,
                                                           1133, 1134, 1135, 610, 611,  33,   1387};
// Indexed by the button's visual state, 0-5, the same number that is added to the row sprite id.
constexpr std::array<int, 6> kCmdMenuRowColours{26, 27, 28, 29, 27, 30};

// The balloons belong to the war field and are shared, so callers have to handle null when no
// field exists.
CBattleTacticsBalloonInfo* CmdMenuTacticsBalloon() {
    CWarField* root = GetWarField();
    return root != nullptr ? &root->tacticsBalloon : nullptr;
}

CBattleCommandBalloonInfo* CmdMenuCommandBalloon() {
    CWarField* root = GetWarField();
    return root != nullptr ? &root->commandBalloon : nullptr;
}

// Appends at most n bytes of src to the text of dst, on a whole character.
std::size_t CmdMenuAppend(char* dst, std::size_t dstSize, std::size_t used, const char* src, std::size_t n) {
    // With no room for one more byte and the terminator the length comes back unchanged. This also
    // keeps the unsigned subtraction below from wrapping.
    if (used + 1 >= dstSize) return used;
    return used + CopyBig5Text(dst + used, dstSize - used, src, std::min(n, dstSize - used - 1));
}

}  // namespace

// Never returns null: a kind outside the table or a missing text gives an empty string, so the
// result can go straight to a row label.
const char* GetWarCommandName(int kind) {
    if (kind < 0 || kind >= kCmdMenuKinds) return "";
    const char* text = GetSystemText(kCmdMenuNameTexts[static_cast<std::size_t>(kind)]);
    return text != nullptr ? text : "";
}

// Walks the format by hand and passes only fixed patterns to snprintf, so a text row with other
// conversions can't read arguments that aren't there. With number 2, kind text "AB" and value 30,
// "%d %s %d%%" gives "2 AB 30%". A null format leaves out empty, and a null kind text counts as
// empty.
void FormatAssistText(char* out, std::size_t outSize, const char* format, int number, const char* kindText, int value) {
    if (out == nullptr || outSize == 0) return;
    out[0] = '\0';
    if (format == nullptr) return;
    if (kindText == nullptr) kindText = "";
    // The format is read once to check it and once to write it.
    char buffer[kUnitCmdAssistBytes * 4] = {};
    std::size_t used = 0;
    int argument = 0;
    bool valid = true;
    for (const char* p = format; *p != '\0' && valid; ++p) {
        if (*p != '%') {
            if (used + 1 < sizeof(buffer)) buffer[used++] = *p;
            continue;
        }
        const char* q = p + 1;
        if (*q == '%') {
            if (used + 1 < sizeof(buffer)) buffer[used++] = '%';
            p = q;
            continue;
        }
        const bool left = *q == '-';
        if (left) ++q;
        int width = 0;
        // At most two digits are read, so a width is 99 or less and the padded piece stays within
        // its buffer. A third digit then fails the conversion check below.
        for (int digits = 0; digits < 2 && *q >= '0' && *q <= '9'; ++digits, ++q) width = width * 10 + (*q - '0');
        // The argument number fixes the type: the first and third must be 'd', the second 's'. A
        // lone '%' at the end of the format fails here too, since the terminator matches neither.
        const char wanted = argument == 1 ? 's' : 'd';
        if (argument > 2 || *q != wanted) {
            valid = false;
            break;
        }
        char piece[kUnitCmdAssistBytes * 2] = {};
        if (wanted == 'd') {
            std::snprintf(piece, sizeof(piece), left ? "%-*d" : "%*d", width, argument == 0 ? number : value);
        } else {
            (void)CopyBig5Text(piece, sizeof(piece), kindText, sizeof(piece) - 1);
            // The width counts bytes, as snprintf does, so a two-byte Big5 character uses up two
            // columns of it.
            const std::size_t len = std::strlen(piece);
            if (static_cast<std::size_t>(width) > len) {
                char padded[sizeof(piece)] = {};
                std::snprintf(padded, sizeof(padded), left ? "%-*s" : "%*s", width, piece);
                std::memcpy(piece, padded, sizeof(piece));
            }
        }
        used = CmdMenuAppend(buffer, sizeof(buffer), used, piece, sizeof(piece));
        ++argument;
        // Leaves p on the conversion letter; the loop's own increment then steps past it.
        p = q;
    }
    buffer[std::min(used, sizeof(buffer) - 1)] = '\0';
    // Fewer than three conversions is as wrong as a bad one: the partly built buffer is dropped
    // and the raw format is shown.
    if (!valid || argument != 3) {
        (void)CopyBig5Text(out, outSize, format, outSize - 1);
        return;
    }
    (void)CopyBig5Text(out, outSize, buffer, outSize - 1);
}

// The corrections run in order, each on the result of the last. On 1920 x 1080 with anchor (1850,
// 1000) and height 300, a flips to 1672, b rises to 660, and the corner rule then moves a to 1550,
// giving (1550, 660).
SViewPoint PlaceUnitCmdMenu(int a, int b, int height, int screenWidth, int screenHeight) {
    const int w = std::clamp(screenWidth, 1024, 1920);
    const int s = std::clamp(screenHeight, 720, 1200);
    if (a < 32) {
        a = 32;
    } else if (w - 32 < a + kCmdMenuWidth) {
        // The anchor lies 24 right of the mouse, so 178 (the width of 130 plus twice 24) puts the
        // menu's right edge 24 left of the mouse instead.
        a -= 178;
    }
    if (b < 32) {
        b = 32;
    } else if (s - 120 < b + height) {
        b = s - height - 120;
    }
    if (w - 224 < a + kCmdMenuWidth && s - 224 < b + height) a = w - 370;
    // The right-hand panel's left edge.
    const int px = w - 202 < a + 135 ? w - 337 : a;
    // Any b below 101 becomes 101, so the 32 set by the top-edge rule above never survives as the
    // final position.
    const int py = b - 5 < 96 ? 101 : b;
    return {px, py};
}

// Has to agree with the layout in BuildUnitMenu. The tactics kind gets no row of its own, as its
// tactics are counted separately. Five kinds including the tactics and bottom ones, with three
// tactics, make 7 rows: 7 * 32 + 28 = 252. The 28 covers the first pixel, two gaps of 10 and 7
// below; without a bottom row one gap goes, leaving 18.
int GetUnitCmdMenuHeight(const std::vector<SWarCommandEntry>& kinds, int tactics) {
    bool bottom = false;
    bool hasTactics = false;
    for (const SWarCommandEntry& e : kinds) {
        bottom = bottom || e.kind == kUnitCmdBottomKind;
        hasTactics = hasTactics || e.kind == kUnitCmdTacticsKind;
    }
    const int rows = tactics + static_cast<int>(kinds.size()) - (hasTactics ? 1 : 0);
    return rows * kCmdMenuRow + (bottom ? 28 : 18);
}

// ---------------------------------------------------------------------------------------------
// The parts

void CBattleCommandBackGroundCtrl::Draw() {
    if (!IsVisible()) return;
    SetCommandMenuBack(&back, ControlOrigin(*this), {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
}

CBattleCommandButton::CBattleCommandButton() {
    label.colourSlot = 31;
    label.anchor = kAnchorTopCentre;
}

void CBattleCommandButton::Draw() {
    if (!IsVisible()) return;
    // The state indexes six sprites and six colours, so it is clamped before either use.
    const int s = std::clamp(GetVisualState(), 0, 5);
    const bool raised = s != kButtonNormal && s != kButtonDisabled;
    const SPrimPoint p = ControlOrigin(*this);
    if (!PaintStretch3(&bar, static_cast<RSC_SPRITE_ID>(kCmdMenuRowSprite + s), {p.x + 3.0f, p.y + 24.0f}, {124.0f, 0.0f}, 4.0f, 4.0f,
                       4.0f, true)) {
        // When the sprite can't be painted the bar is hidden, so the prim queued next doesn't show
        // an earlier state.
        bar.SetHidden(true);
    }
    QueueControlPrims(&bar);
    label.glyphSize = raised ? 24.0f : 20.0f;
    label.effect = s == kButtonHovered || s == kButtonPressedHovered ? 2 : 0;
    const SViewPoint at = GetAbsolutePosition(*this);
    // Both label boxes share one centre, so the text grows in place when raised: for a row 130
    // wide, 5 + 123 / 2 and 15 + 103 / 2 are both 66.5, and vertically both give 15.
    if (raised) {
        label.Draw(kCmdMenuRowColours[static_cast<std::size_t>(s)], kDrawKeyDefault, at.x + 5, at.y + 3, width - 7, 24);
    } else {
        label.Draw(kCmdMenuRowColours[static_cast<std::size_t>(s)], kDrawKeyDefault, at.x + 15, at.y + 5, width - 27, 20);
    }
}

void CBattleKizunaAssistInfo::SetAssist(int officer, int number, int kind, int value) {
    // Kinds 1-3 map to texts 730-732; any other kind leaves the text part empty.
    const char* kindText = kind >= 1 && kind <= 3 ? GetSystemText(kCmdMenuAssistKindText + kind - 1) : "";
    char part[kUnitCmdAssistBytes + 1] = {};
    // The bond number arrives counted from 0 and is shown counted from 1.
    FormatAssistText(part, sizeof(part), GetSystemText(kCmdMenuAssistFormat), number + 1, kindText, value);
    // The officer's two names joined, on a whole character within the name's 32 bytes.
    char name[kCmdMenuNameBytes] = {};
    std::size_t n = CmdMenuAppend(name, sizeof(name), 0, GetBushouFamilyName(officer), sizeof(name));
    (void)CmdMenuAppend(name, sizeof(name), n, GetBushouGivenName(officer), sizeof(name));
    n = CmdMenuAppend(text.data(), text.size(), 0, name, text.size());
    n = CmdMenuAppend(text.data(), text.size(), n, " ", 1);
    (void)CmdMenuAppend(text.data(), text.size(), n, part, text.size());
}

void CBattleKizunaAssistInfo::Draw() {
    if (!IsVisible() || text[0] == '\0') return;
    const SPrimPoint p = ControlOrigin(*this);
    // Sizes the backing from the byte length, taking two bytes per 20-pixel character: 24 bytes
    // give c = 11 and a width of 226, which includes 3 pixels of margin on each side.
    const int c = static_cast<int>(std::strlen(text.data())) / 2 - 1;
    SetCommonWinBack(&back, p, {static_cast<float>(c * 20 + 6), 26.0f}, true);
    QueueControlPrims(&back);
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr) return;
    layout->Init(p.x + 3.0f, p.y + 3.0f, 20.0f, 20.0f, 7, 18);
    prim.SetHidden(false);
    if (layout->Draw(&prim, text.data(), 0.0f) > 0) QueueControlPrims(&prim);
}

// ---------------------------------------------------------------------------------------------
// The list

CBattleUnitCmdListWindow::CBattleUnitCmdListWindow() {
    layer = kCmdMenuLayer;
    visible = 0;
    background.SetId(kCmdMenuBackgroundId);
    assist.visible = 0;
    for (CBattleCommandButton& row : rows) row.visible = 0;
}

void CBattleUnitCmdListWindow::HideBalloons() {
    if (CBattleTacticsBalloonInfo* t = CmdMenuTacticsBalloon()) t->SetVisible(false);
    if (CBattleCommandBalloonInfo* c = CmdMenuCommandBalloon()) c->SetVisible(false);
}

// Needs the final height up front, because the position depends on it; the rows are added only
// afterwards.
void CBattleUnitCmdListWindow::Place(int a, int b, int menuHeight) {
    const SViewPoint at = PlaceUnitCmdMenu(a, b, menuHeight, GetScreenWidth(), GetScreenHeight());
    layer = kCmdMenuLayer;
    x = at.x;
    y = at.y;
    width = kCmdMenuWidth;
    height = menuHeight;
    CCmnWindow::Open();
    // The field below keeps the mouse where no row is.
    SetActive(false);
    background.x = 0;
    background.y = 0;
    background.width = kCmdMenuWidth;
    background.height = menuHeight;
    background.SetVisible(true);
    AddChild(&background, layer);
}

// Returns the top for the next row. When all row slots are used it adds nothing and returns top
// unchanged.
int CBattleUnitCmdListWindow::AddRow(int id, const char* label, bool enabled, int top, bool tactic) {
    if (rowCount >= kUnitCmdRows) return top;
    CBattleCommandButton& row = rows[static_cast<std::size_t>(rowCount++)];
    row.SetId(id);
    row.x = 0;
    row.y = top;
    row.width = kCmdMenuWidth;
    row.height = kCmdMenuRow;
    row.label.glyphSize = 20.0f;
    row.label.anchor = kAnchorCentre;
    row.SetText(label);
    row.SetEnabled(enabled);
    row.SetVisible(true);
    if (tactic) {
        row.SetClickHandler(this, &CBattleUnitCmdListWindow::OnTacticClicked);
    } else {
        row.SetClickHandler(this, &CBattleUnitCmdListWindow::OnCommandClicked);
    }
    AddChild(&row, layer);
    return top + kCmdMenuRow;
}

// Goes through the whole array instead of stopping at rowCount, so it still finds attached rows
// after Reset has zeroed the count. A null parent marks a row as already detached, which makes
// repeated calls harmless.
void CBattleUnitCmdListWindow::DetachRowsFrom(int first) {
    CWindowLayerSet& layers = GetWindowLayers();
    for (int i = std::max(first, 0); i < kUnitCmdRows; ++i) {
        CBattleCommandButton& row = rows[static_cast<std::size_t>(i)];
        if (row.parent == nullptr) continue;
        layers.RemoveView(&row);
        row.parent = nullptr;
        row.SetVisible(false);
    }
}

void CBattleUnitCmdListWindow::BuildUnitMenu(CWarUnit* menuUnit, int a, int b) {
    chosenKind = chosenTactic = hoveredTactic = hoveredKind = -1;
    unit = menuUnit;
    commands.clear();
    (void)BuildWarCommandList(commands, menuUnit);
    TacticList tactics{};
    (void)ListUnitTactics(tactics, menuUnit);
    // The tactic list ends at its first negative entry, or at 300 entries if there is none.
    int q = 0;
    while (q < kCmdMenuTactics && tactics[static_cast<std::size_t>(q)].tactic >= 0) ++q;
    const int h = GetUnitCmdMenuHeight(commands, q);
    DetachRowsFrom(0);
    rowCount = 0;
    Place(a, b, h);

    int top = 1;
    bool bottom = false;
    for (const SWarCommandEntry& e : commands) {
        if (e.kind == kUnitCmdBottomKind) bottom = true;
        // The bottom command is held back until after the tactics, and the tactics kind is
        // represented by the tactic rows themselves.
        if (e.kind == kUnitCmdBottomKind || e.kind == kUnitCmdTacticsKind) continue;
        top = AddRow(kUnitCmdRowIdFirst + e.kind, GetWarCommandName(e.kind), e.enabled, top, false);
    }
    top += 10;
    for (int t = 0; t < q; ++t) {
        const STacticListEntry& e = tactics[static_cast<std::size_t>(t)];
        top = AddRow(kUnitCmdTacticIdFirst + e.tactic, GetTacticsName(e.tactic), e.usable, top, true);
    }
    if (bottom) {
        bool enabled = false;
        // The bottom row is added once, enabled if at least one of its entries in the list is.
        for (const SWarCommandEntry& e : commands) enabled = enabled || (e.kind == kUnitCmdBottomKind && e.enabled);
        (void)AddRow(kUnitCmdRowIdFirst + kUnitCmdBottomKind, GetWarCommandName(kUnitCmdBottomKind), enabled, top + 10, false);
    }

    assist.ClearText();
    assist.x = 90;
    assist.y = 210;
    assist.width = 240;
    assist.height = 20;
    assist.SetVisible(false);
    AddChild(&assist, layer);
}

void CBattleUnitCmdListWindow::BuildGroupMenu(int a, int b) {
    chosenKind = chosenTactic = hoveredTactic = hoveredKind = -1;
    // Without a unit, Update skips the search for an assist and gives the command balloon no
    // record.
    unit = nullptr;
    commands = {{2, true}, {7, true}};
    DetachRowsFrom(0);
    rowCount = 0;
    // Two rows from top 1 end at 65, which leaves the same 7 pixels below as in a unit's menu.
    Place(a, b, 72);
    int top = 1;
    for (const SWarCommandEntry& e : commands) top = AddRow(kUnitCmdRowIdFirst + e.kind, GetWarCommandName(e.kind), true, top, false);
    GetWindowLayers().RemoveView(&assist);
    assist.parent = nullptr;
    assist.SetVisible(false);
}

// Works from whichever control the layer set reports as hovered, so the id ranges decide whether
// it is a row. Id 1125 is tactic 6 and id 1097 is command 2. Showing one balloon hides the other,
// and an id outside both ranges hides both.
void CBattleUnitCmdListWindow::Update() {
    if (!IsVisible()) return;
    const CWindowLayerSet& layers = GetWindowLayers();
    const CCmnControl* hovered = layers.hovered;
    const int id = hovered != nullptr ? hovered->GetId() : -1;
    const SViewPoint at = hovered != nullptr ? GetAbsolutePosition(*hovered) : SViewPoint{};
    CBattleTacticsBalloonInfo* tacticBalloon = CmdMenuTacticsBalloon();
    CBattleCommandBalloonInfo* commandBalloon = CmdMenuCommandBalloon();
    if (id >= kUnitCmdTacticIdFirst && id < kUnitCmdTacticIdFirst + kCmdMenuTactics) {
        if (tacticBalloon != nullptr) {
            tacticBalloon->PlaceAt(at.x, at.y);
            tacticBalloon->tactic = id - kUnitCmdTacticIdFirst;
            tacticBalloon->Refresh();
            tacticBalloon->SetVisible(true);
        }
        hoveredTactic = id - kUnitCmdTacticIdFirst;
        if (commandBalloon != nullptr) commandBalloon->SetVisible(false);
        hoveredKind = -1;
    } else if (id >= kUnitCmdRowIdFirst && id < kUnitCmdRowIdFirst + kCmdMenuBalloonKinds) {
        if (commandBalloon != nullptr) {
            commandBalloon->PlaceAt(at.x, at.y);
            commandBalloon->unit = unit != nullptr ? unit->record : nullptr;
            commandBalloon->command = id - kUnitCmdRowIdFirst;
            commandBalloon->Refresh();
            commandBalloon->SetVisible(true);
        }
        hoveredKind = id - kUnitCmdRowIdFirst;
        if (tacticBalloon != nullptr) tacticBalloon->SetVisible(false);
        hoveredTactic = -1;
    } else {
        HideBalloons();
        hoveredTactic = hoveredKind = -1;
    }

    // Hidden first on every update, so each early return below leaves no stale notice on screen.
    assist.SetVisible(false);
    if (hovered == nullptr || id > kCmdMenuLastHandledId || unit == nullptr) return;
    const CWarUnit* player = FindPlayerWarUnit();
    const WarUnitList* table = GetWarUnitTable();
    if (player == nullptr || table == nullptr) return;
    for (const CWarUnit* other : *table) {
        if (other == nullptr) break;
        // Compares with the side of the player's unit, not that of the menu's unit, and passes
        // over the menu's own unit and units without troops.
        if (other == unit || IsWarUnitWithoutTroops(other) || other->side != player->side) continue;
        int n = -1;
        int k = -1;
        int v = 0;
        if (!other->GetAssistMark(&n, &k, &v)) continue;
        const CButai* butai = other->GetButai();
        const int leader = butai != nullptr ? butai->GetBushouId(0) : -1;
        assist.x = 92;
        // The notice is a child of the list, so the row's screen position is made relative: with
        // the list at y 300 and the row at 365, the notice goes to 155.
        assist.y = at.y - GetAbsolutePosition(*this).y + 90;
        assist.SetVisible(true);
        if (leader >= 0 && leader < kCmdMenuOfficers) {
            assist.SetAssist(leader, n, k, v);
        } else {
            // With empty text the notice draws nothing, even though it has been made visible.
            assist.ClearText();
        }
        // The first unit in table order that offers an assist wins; there is only one notice to
        // fill.
        break;
    }
}

// Leaves chosenKind and chosenTactic alone, so a choice can still be read after the menu closes;
// the next build clears them.
void CBattleUnitCmdListWindow::Close() {
    HideBalloons();
    hoveredTactic = hoveredKind = -1;
    assist.SetVisible(false);
    CWindowLayerSet& layers = GetWindowLayers();
    DetachRowsFrom(0);
    layers.RemoveView(&background);
    background.parent = nullptr;
    layers.RemoveView(&assist);
    assist.parent = nullptr;
    rowCount = 0;
    cursor = -1;
    CCmnWindow::Close();
}

void CBattleUnitCmdListWindow::Choose(int kind, int tactic) {
    chosenKind = kind;
    chosenTactic = tactic;
}

// All command rows share this handler, so the kind comes from the activated control's id, and
// tactic -1 tells the choice from a tactic's.
void CBattleUnitCmdListWindow::OnCommandClicked() {
    const int id = GetWindowLayers().GetActivatedControlId();
    if (id < kUnitCmdRowIdFirst || id > kCmdMenuLastHandledId) return;
    Choose(id - kUnitCmdRowIdFirst, -1);
}

void CBattleUnitCmdListWindow::OnTacticClicked() {
    const int id = GetWindowLayers().GetActivatedControlId();
    if (id < kUnitCmdTacticIdFirst || id > kCmdMenuLastHandledId) return;
    // Id 1131, for example, records kind 21 with tactic 12.
    Choose(kUnitCmdTacticsKind, id - kUnitCmdTacticIdFirst);
}

// ---------------------------------------------------------------------------------------------
// The window

CBattleUnitCmdWindow::CBattleUnitCmdWindow() {
    layer = kCmdMenuLayer;
    visible = 0;
    Reset();
}

// Resets state only and detaches no rows; the next build or Close does that. It also enables the
// menu again.
void CBattleUnitCmdWindow::Reset() {
    list.rowCount = 0;
    list.cursor = list.chosenKind = list.chosenTactic = list.hoveredTactic = list.hoveredKind = -1;
    list.unit = nullptr;
    unit = nullptr;
    enabled = 1;
    open = 0;
    groupMenu = 0;
}

void CBattleUnitCmdWindow::OpenForUnit(CWarUnit* menuUnit) {
    // A refused call returns before anything changes, so a menu that is already open stays as it
    // was.
    if (enabled == 0 || menuUnit == nullptr) return;
    GetMousePos(&anchorX, &anchorY);
    anchorX += 24;
    anchorY -= 24;
    unit = menuUnit;
    list.BuildUnitMenu(menuUnit, anchorX, anchorY);
    open = 1;
    groupMenu = 0;
}

// Takes the same anchor as the unit form, but clears the unit and sets groupMenu, by which callers
// tell the two menus apart.
void CBattleUnitCmdWindow::Open() {
    if (enabled == 0) return;
    GetMousePos(&anchorX, &anchorY);
    anchorX += 24;
    anchorY -= 24;
    unit = nullptr;
    list.BuildGroupMenu(anchorX, anchorY);
    open = 1;
    groupMenu = 1;
}

void CBattleUnitCmdWindow::Close() {
    open = 0;
    list.Close();
    CCmnWindow::Close();
}

bool CBattleUnitCmdWindow::ContainsPoint(int px, int py) const {
    // The open flag is tested first, so a closed menu never claims a click over the place where it
    // last stood.
    return IsOpen() && list.HitTest(px, py);
}
