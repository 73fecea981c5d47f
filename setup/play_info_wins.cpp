/*
 * Draws an officer's large portrait in one window and a text summary of him and the play options
 * in another. Two constant tables pair each summary line with its text ids or list column; the
 * constructor places the lines once, and Draw then refills their texts. A missing or invalid
 * officer hides the portrait and empties the name and reading, while the option lines still show
 * the game's settings.
 */
#include "setup/play_info_wins.h"

#include <array>

#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/game.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kFullPortraitSlot = 3;
constexpr int kNameColour = 9;
constexpr float kNameGlyph = 18.0f;
// The name starts at 17, the reading at 133 and the divider at 484, which leaves 112 for the name
// and 343 for the reading. Moving any of the three in Draw means changing these widths too.
constexpr int kNameBoxWidth = 133 - 17 - 4;
constexpr int kReadingBoxWidth = 484 - 133 - 8;

// Per option: its label and the texts of the values it lists (-1 past the last).
struct SOptionTexts {
    int label;
    std::array<int, 3> values;
};
// Rows follow the order of the game's option bytes, since Draw uses one index for both. Option 0
// with value 2 gives text 1231; option 2 with value 2 gives -1 and so an empty text.
constexpr std::array<SOptionTexts, kConfigInfoOptionLines> kOptionTexts = {{
    {1222, {1229, 1230, 1231}},
    {1223, {1232, 1233, 1234}},
    {1224, {1235, 1234, -1}},
    {1225, {1236, 1238, -1}},
    {1226, {1232, 1239, -1}},
    {1227, {1235, 1234, -1}},
    {1228, {1240, 1239, -1}},
}};

struct SOfficerLine {
    int column;
    SViewRect rect;
};
constexpr std::array<SOfficerLine, kConfigInfoOfficerLines> kOfficerLines = {{
    {144, {17, 39, 80, 20}},
    {11, {127, 39, 70, 20}},
    {30, {17, 67, 80, 20}},
    {31, {127, 67, 80, 20}},
    {32, {237, 67, 80, 20}},
    {33, {347, 67, 80, 20}},
    {140, {17, 95, 130, 20}},
    {124, {177, 95, 90, 20}},
    {112, {17, 123, 170, 20}},
}};

bool IsOfficer(const CBushou* officer) { return officer != nullptr && officer->IsValid(); }

// Covers both a negative id and a lookup that finds nothing, so callers get a real string in
// either case.
const char* TextOrEmpty(int id) {
    const char* text = id >= 0 ? GetSystemText(id) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

int ConfigOptionLabelText(int option) {
    if (option < 0 || option >= kConfigInfoOptionLines) return -1;
    return kOptionTexts[static_cast<std::size_t>(option)].label;
}

int ConfigOptionValueText(int option, int value) {
    // The limit of 3 is the length of a row's value array, so an option byte beyond it yields -1
    // instead of reading past the row.
    if (option < 0 || option >= kConfigInfoOptionLines || value < 0 || value >= 3) return -1;
    return kOptionTexts[static_cast<std::size_t>(option)].values[static_cast<std::size_t>(value)];
}

void CPlayBushouInfoWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    // No officer becomes face -1, so the single range test below handles both him and a face
    // without a large picture.
    const int face = IsOfficer(officer) ? GetBushouKaoId(officer, 1) : -1;
    if (face < 0 || face >= kPlayBushouFaceLimit) {
        sprite.SetHidden(true);
        return;
    }
    const SPrimPoint position{static_cast<float>(at.x + 17), static_cast<float>(at.y)};
    const SPrimPoint size{460.0f, 460.0f};
    (void)DrawBushouFaceFull(&sprite, face, &position, &size, kFullPortraitSlot);
    // An earlier frame may have hidden the sprite for another officer, so it has to be shown again
    // here.
    sprite.SetHidden(false);
    QueueControlPrims(&sprite);
}

CConfigInfoWin::CConfigInfoWin() {
    for (CTextLabel* label : {&name, &reading}) {
        label->glyphSize = kNameGlyph;
        label->anchor = 0;
    }
    for (std::size_t n = 0; n < kOfficerLines.size(); ++n) {
        const SViewRect& r = kOfficerLines[n].rect;
        CKoumokuParamString& line = officerLines[n];
        line.SetIdAndRect(-1, r.x, r.y, r.width, r.height);
        line.caption.anchor = kAnchorMiddleLeft;
        line.value.anchor = kAnchorMiddleLeft;
        line.parent = this;
    }
    for (int n = 0; n < kConfigInfoOptionLines; ++n) {
        CKoumokuParamString& line = optionLines[n];
        // The first four options fill the left column and the other three the right one, which
        // starts again at the top: option 5 stands at x 746, y 12 + 37 * 1 = 49.
        if (n < 4) {
            line.SetIdAndRect(-1, 510, 12 + 37 * n, 180, 20);
            line.captionChars = 6;
        } else {
            line.SetIdAndRect(-1, 746, 12 + 37 * (n - 4), 200, 20);
            line.captionChars = 12;
        }
        line.caption.anchor = kAnchorCentre;
        line.value.anchor = kAnchorCentre;
        line.parent = this;
    }
}

void CConfigInfoWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    SetDlgWinBack(&back, {x, y}, {970.0f, 154.0f}, true);
    QueueControlPrims(&back);
    SetDividerFrame(&divider, {x + 484.0f, y + 7.0f}, 140.0f);
    if (!divider.IsHidden()) QueueControlPrims(&divider);

    const bool valid = IsOfficer(officer);
    name.SetText(valid ? officer->GetFullName() : "");
    reading.SetText(valid ? GetBushouFullReading(officer->GetId()) : "");
    // The name's and the reading's boxes stand at their corners; a text wider than a box that
    // small would be drawn squeezed to it, so each runs to what follows it on the line: the name
    // to the reading, the reading to the divider.
    name.Draw(kNameColour, kDrawKeyDefault, at.x + 17, at.y + 8, kNameBoxWidth, 24);
    reading.Draw(kNameColour, kDrawKeyDefault, at.x + 133, at.y + 12, kReadingBoxWidth, 20);

    // An invalid officer is passed on as null, so the column getter never works on his record
    // while the headers stay in place.
    const CBushou* shown = valid ? officer : nullptr;
    for (std::size_t n = 0; n < kOfficerLines.size(); ++n) {
        CKoumokuParamString& line = officerLines[n];
        const int column = kOfficerLines[n].column;
        const char* header = GetBushouColumnHeader(column);
        line.SetItemText(0, header);
        // The caption's width is measured from its header on each draw, unlike the option lines,
        // whose widths of 6 and 12 are fixed in the constructor.
        line.captionChars = header != nullptr ? MeasureTextColumns(header) : 0;
        line.SetItemText(1, GetBushouColumnValue(column, shown, nullptr, nullptr, -1));
        line.Draw();
    }
    const auto& options = GetGameData().state.option;
    for (int n = 0; n < kConfigInfoOptionLines; ++n) {
        CKoumokuParamString& line = optionLines[n];
        line.SetItemText(0, TextOrEmpty(ConfigOptionLabelText(n)));
        line.SetItemText(1, TextOrEmpty(ConfigOptionValueText(n, options[static_cast<std::size_t>(n)])));
        line.Draw();
    }
}
