/*
 * Turns a registered officer's record into the texts of the base-data, kin and biography pages,
 * and builds those pages. The formatting functions write bounded strings from the record, and the
 * relation names also look into the edit and game data. Each page's Open() places its controls at
 * fixed positions and ends with the page's refresh, which fills in the values. The refresh leaves
 * the layout alone, so it can be repeated by itself whenever the record has changed. Close() takes
 * the child views out of the layer set again.
 */
#include "editor/entry_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/frame_stack.h"
#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "data/skill.h"
#include "text/big5_text.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kEntryPageLabelColour = 13;
constexpr int kEntryPageValueColour = 9;
constexpr float kEntryPageGlyph = 20.0f;
constexpr int kEntryPageOfficerLimit = 1300;

// Turns a null lookup result into the empty text, so the callers can pass it on as a string
// without a test of their own.
const char* EntryPageText(const char* text) { return text != nullptr ? text : ""; }
const char* EntryPageSystem(int n) { return EntryPageText(GetSystemText(n)); }
// Game text base + v for v below the limit, else the empty text.
const char* EntryPageGameIndexed(int base, int value, int limit) {
    // The range test comes before the addition, so a stray value never reaches a neighbouring
    // group of texts: base 18762 with limit 48 gives text 18809 for 47 and the empty text for 48.
    return value >= 0 && value < limit ? EntryPageText(GetGameText(base + value)) : "";
}

void EntryPageButton(CCmnWindow& page, CStringButton& button, int id, const char* text, int py) {
    button.SetId(id);
    button.x = 23;
    button.y = py;
    button.width = 120;
    button.height = 28;
    button.SetText(text);
    button.SetVisible(true);
    button.SetEnabled(true);
    page.AddChild(&button, kWindowLayerCount);
}

void EntryPageHeading(CCmnWindow& page, CKoumokuString& heading, const char* text, int px, int py) {
    heading.SetIdAndRect(-1, px, py, 92, 28);
    heading.SetText(text);
    heading.SetVisible(true);
    page.AddChild(&heading, kWindowLayerCount);
}

// A caption-and-value row: the caption as wide as its text, the value's anchor given.
void EntryPageRowLook(CKoumokuParamString& row, int captionAnchor, int captionChars, int valueAnchor) {
    row.caption.colourSlot = kEntryPageLabelColour;
    row.caption.anchor = captionAnchor;
    row.caption.glyphSize = kEntryPageGlyph;
    row.value.colourSlot = kEntryPageValueColour;
    row.value.anchor = valueAnchor;
    row.value.glyphSize = kEntryPageGlyph;
    row.captionChars = captionChars;
}

// Caps the year at the top only; a low or negative year passes through unchanged.
int EntryPageYear(int year) { return std::min(year, CEntryBushou::kYearLimit); }

struct SEntryBaseRowPlace {
    int label;
    int x;
    int y;
    int width;
};
// The order is tied to the row numbers in FormatEntryBaseRow: entry n gives the caption and place
// for the value that case n formats. Moving an entry without its case would put a value under the
// wrong caption.
constexpr SEntryBaseRowPlace kEntryBaseRows[kEntryBaseRowCount] = {
    {850, 475, 108, 110},  {1033, 605, 108, 110}, {1434, 735, 108, 110}, {803, 865, 108, 110},
    {893, 475, 132, 110},  {895, 605, 132, 110},  {897, 735, 132, 110},  {918, 865, 132, 110},
    {888, 475, 168, 130},  {889, 629, 168, 130},  {890, 783, 168, 130},  {891, 475, 192, 130},
    {892, 629, 192, 130},  {551, 475, 231, 80},   {552, 585, 231, 80},   {537, 695, 231, 80},
    {553, 805, 231, 80},   {714, 475, 267, 80},   {715, 585, 267, 80},   {716, 695, 267, 80},
};
// The position in this list also fixes the button: entry i gets id kEntryBaseFirstButton + i and y
// 153 + 38 * i.
constexpr int kEntryBaseButtonTexts[kEntryBaseButtonCount] = {60, 1021, 61, 804, 1062, 572, 800, 873, 610, 773};
struct SEntryHeadingPlace {
    int text;
    int y;
};
constexpr SEntryHeadingPlace kEntryBaseHeadings[8] = {{61, 104},  {804, 164}, {1062, 227}, {572, 263},
                                                     {800, 299}, {873, 419}, {610, 457},  {773, 495}};
// In the same order as the cases of FormatEntryKinRow.
constexpr int kEntryKinLabels[kEntryKinRowCount] = {851, 1223, 875, 876, 877, 879, 874};

// The caption's width in half-width columns.
int EntryPageColumns(const char* text) { return std::max(1, MeasureTextColumns(text)); }

}  // namespace

// Most cases only pick a text, which the copy at the end writes out; the ability rows print a
// number and return early. An unknown row ends as the empty text.
void FormatEntryBaseRow(const CEntryBushou& e, int row, char* out, std::size_t size) {
    // Zero room must be refused first: out[0] would lie outside the buffer and size - 1 would wrap
    // round to a huge length.
    if (size == 0) return;
    out[0] = '\0';
    const char* text = "";
    switch (row) {
        case 0: text = EntryPageSystem(e.sex == 0 ? 1513 : 1514); break;
        case 1: text = EntryPageGameIndexed(18762, e.birthplace, 48); break;
        case 2: text = EntryPageGameIndexed(19769, e.profileCodeB, 11); break;
        case 3: text = EntryPageGameIndexed(19310, e.profileCodeE, 4); break;
        case 4:
        case 5:
        case 6: {
            // Rows 4 to 6 read grades 0 to 2 of the record. A grade of 3 shows text 1714, and 5 or
            // more falls back to 1710.
            const int grade = e.reputeCode[static_cast<std::size_t>(row - 4)];
            text = EntryPageSystem(grade < 5 ? 1711 + grade : 1710);
            break;
        }
        // 0 and 1 show texts 1293 and 1294; from 2 on the row shows 1292.
        case 7: text = EntryPageSystem(e.profileCodeF < 2 ? 1293 + e.profileCodeF : 1292); break;
        case 8:
        case 9:
        case 10: text = EntryPageSystem(e.profileSwitch[static_cast<std::size_t>(row - 8)] == 0 ? 1234 : 1235); break;
        case 11: text = EntryPageGameIndexed(19127, e.profileCodeG, 3); break;
        case 12: text = EntryPageGameIndexed(19130, e.profileCodeH, 3); break;
        case 13:
        case 14:
        case 15:
        case 16: {
            // Only the display is clamped, the record keeps its value: a stored 0 is shown as 1.
            const int ability = std::clamp<int>(e.ability[static_cast<std::size_t>(row - 13)], 1, 100);
            (void)std::snprintf(out, size, "%d", ability);
            return;
        }
        case 17:
        case 18:
        case 19: text = EntryPageGameIndexed(17349, e.aptitude[static_cast<std::size_t>(row - 17)], 4); break;
        default: break;
    }
    (void)CopyBig5Text(out, size, text, size - 1);
}

// Levels 0, 1-4, 5-8 and 9 upwards give markers 6, 7, 8 and 9.
int EntrySkillMarker(int level) {
    if (level <= 0) return 6;
    if (level < 5) return 7;
    if (level < 9) return 8;
    return 9;
}

void FormatEntrySkillItem(const CEntryBushou& e, int skill, char* out, std::size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    // The buffer has already been emptied, so a skill number out of range yields an empty item,
    // not old text.
    if (skill < 0 || skill >= kEntryBaseSkillCount) return;
    // Capped at 9, so the level printed after the name never takes a second digit.
    const int level = std::min<int>(e.skillLevel[static_cast<std::size_t>(skill)], 9);
    (void)std::snprintf(out, size, "%s%d", EntryPageText(GetGameText(15657 + skill)), level);
}

const char* EntrySpecialSkillName(const CEntryBushou& e) {
    // The record's skillId is checked before it indexes the table. The name then follows the id
    // stored in that table entry, which gets a check of its own.
    if (e.skillId >= CSkill::kCount) return "";
    const CSkill& skill = GetGameData().skills[e.skillId];
    return skill.id < CSkill::kCount ? EntryPageText(GetGameText(15657 + skill.id)) : "";
}

const char* EntryTacticName(const CEntryBushou& e) {
    // The unsigned cast lets one comparison refuse both ends: -1 becomes 65535 and fails the test,
    // while tactic 6 gives text 17359.
    return static_cast<std::uint16_t>(e.tacticId) < 300 ? EntryPageText(GetGameText(17353 + e.tacticId)) : "";
}

const char* EntryJuushinSkillName(const CEntryBushou& e) { return EntryPageGameIndexed(19133, e.juushinSkillId, 20); }

// Gives the empty text for a negative id, which the links use for no officer, and for ids from
// 1300 up.
const char* EntryRelationName(int officerId) {
    if (officerId < 0 || officerId >= kEntryPageOfficerLimit) return "";
    // Registered officers (700-849) are named from their edit records, so a name shows even before
    // it has been copied to the game; the others come from the game data.
    if (officerId >= CEntryBushou::kFirstRegisteredId &&
        officerId < CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount) {
        const CEntryBushou* entry = GetEditData().GetEntryBushou(officerId);
        return entry != nullptr ? entry->GetFullName() : "";
    }
    return EntryPageText(GetGameData().bushous[static_cast<std::size_t>(officerId)].GetFullName());
}

void FormatEntryKinRow(const CEntryBushou& e, int row, char* out, std::size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    // Both years are capped before they are used, so the range in row 0 and the count in row 1
    // agree.
    const int birth = EntryPageYear(e.birthYear);
    const int death = EntryPageYear(e.thirdYear);
    const char* name = "";
    switch (row) {
        case 0: (void)std::snprintf(out, size, "%d%s%d", birth, EntryPageSystem(936), death); return;
        // Both end years count: birth 170 and death 229, if below the cap, give 60.
        case 1: (void)std::snprintf(out, size, "%d", death - birth + 1); return;
        case 2: name = EntryRelationName(e.fatherId); break;
        case 3: name = EntryRelationName(e.motherId); break;
        case 4: name = EntryRelationName(e.spouseId); break;
        case 5:
            // Being one's own group id marks the head. The id >= 0 test keeps a record whose id
            // and group are both negative out of the search; it takes the other branch and shows
            // the empty text.
            if (e.swornGroupId == e.id && e.id >= 0) {
                // A head shows the first other member of his group, or himself when he has none.
                name = EntryRelationName(e.id);
                const CGame& game = GetGameData();
                // Searches the game's officers, not the edit records, so a registered member is
                // found by the group in his game copy. The first match in array order wins.
                for (const CBushou& officer : game.bushous) {
                    if (!officer.IsValid() || officer.id == e.id) continue;
                    if (officer.swornGroupId == e.id) {
                        name = EntryRelationName(officer.id);
                        break;
                    }
                }
            } else {
                name = EntryRelationName(e.swornGroupId);
            }
            break;
        case 6: name = EntryRelationName(e.compatibilityModelId); break;
        default: break;
    }
    (void)CopyBig5Text(out, size, name, size - 1);
}

void CutEntryBiography(const char* text, char (&out)[kEntryLivesBytes]) {
    // Clears the whole buffer, so nothing of a longer earlier biography remains behind a shorter
    // one.
    std::memset(out, 0, sizeof out);
    (void)CopyBig5Text(out, sizeof out, text, sizeof out - 1);
}

// ---------------------------------------------------------------------------------------------
// The base-data page

void CRegistrationBushouBaseWindow::Open() {
    CCmnWindow::Open();
    for (int i = 0; i < kEntryBaseButtonCount; ++i)
        EntryPageButton(*this, buttons[static_cast<std::size_t>(i)], kEntryBaseFirstButton + i,
                        EntryPageSystem(kEntryBaseButtonTexts[i]), 153 + 38 * i);
    for (std::size_t i = 0; i < headings.size(); ++i)
        EntryPageHeading(*this, headings[i], EntryPageSystem(kEntryBaseHeadings[i].text), 378, kEntryBaseHeadings[i].y);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SEntryBaseRowPlace& place = kEntryBaseRows[i];
        CKoumokuParamString& row = rows[i];
        row.SetIdAndRect(-1, place.x, place.y, place.width, 20);
        const char* label = EntryPageSystem(place.label);
        // Rows 8 to 12, the ones 130 wide, take value anchor 7; the others take 1.
        EntryPageRowLook(row, 1, EntryPageColumns(label), i >= 8 && i <= 12 ? 7 : 1);
        row.SetVisible(true);
        AddChild(&row, kWindowLayerCount);
    }
    for (std::size_t n = 0; n < skills.size(); ++n) {
        CCmnMarkerString& item = skills[n];
        const int col = static_cast<int>(n % 5);
        const int line = static_cast<int>(n / 5);
        item.SetIdAndRect(-1, 475 + 80 * col, 301 + 26 * line, 78, 24);
        item.value.glyphSize = kEntryPageGlyph;
        item.SetVisible(true);
        AddChild(&item, kWindowLayerCount);
    }
    RefreshValues();
}

void CRegistrationBushouBaseWindow::RefreshValues() {
    // Stands in while no record is set, so the page can be opened and refreshed without one and
    // shows a default record's values.
    static const CEntryBushou empty;
    const CEntryBushou& e = record != nullptr ? *record : empty;
    char text[kTextLabelBytes + 1] = {};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FormatEntryBaseRow(e, static_cast<int>(i), text, sizeof text);
        rows[i].SetItemTexts(EntryPageSystem(kEntryBaseRows[i].label), text);
    }
    for (std::size_t n = 0; n < skills.size(); ++n) {
        FormatEntrySkillItem(e, static_cast<int>(n), text, sizeof text);
        // The same cap as in FormatEntrySkillItem, so the printed level, the marker and the colour
        // agree. Level 0 gets marker 6 and colour 12.
        const int level = std::min<int>(e.skillLevel[n], 9);
        skills[n].SetText(text);
        skills[n].marker = EntrySkillMarker(level);
        skills[n].value.colourSlot = level == 0 ? 12 : kEntryPageValueColour;
    }
    // These three labels are not child views: Draw() paints them itself, so Open() adds nothing
    // for them and Close() has nothing to remove.
    singles[0].SetText(EntrySpecialSkillName(e));
    singles[1].SetText(EntryTacticName(e));
    singles[2].SetText(EntryJuushinSkillName(e));
}

void CRegistrationBushouBaseWindow::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (CStringButton& button : buttons) layers.RemoveView(&button);
    for (CKoumokuString& heading : headings) layers.RemoveView(&heading);
    for (CKoumokuParamString& row : rows) layers.RemoveView(&row);
    for (CCmnMarkerString& item : skills) layers.RemoveView(&item);
    CCmnWindow::Close();
}

void CRegistrationBushouBaseWindow::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetPanelFrame(&rules[0], {at.x + 379.0f, at.y + 221.0f}, 598.0f);
    SetPanelFrame(&rules[1], {at.x + 379.0f, at.y + 410.0f}, 598.0f);
    QueueControlPrims(&rules);
    const int px = static_cast<int>(at.x);
    const int py = static_cast<int>(at.y);
    // Each entry holds the y offset, width and height for one of the singles. The offsets lie 4
    // below the headings at 419, 457 and 495, so moving a heading means changing its entry here
    // too.
    const int boxes[3][3] = {{423, 40, 20}, {461, 100, 20}, {499, 80, 20}};
    for (std::size_t i = 0; i < singles.size(); ++i) {
        singles[i].glyphSize = kEntryPageGlyph;
        singles[i].colourSlot = kEntryPageValueColour;
        singles[i].Draw(0, kDrawKeyDefault, px + 475, py + boxes[i][0], boxes[i][1], boxes[i][2]);
    }
}

// ---------------------------------------------------------------------------------------------
// The kin page

void CRegistrationBushouKinWindow::Open() {
    CCmnWindow::Open();
    // Gives the chart its years before PlaceOn puts it on the page; RefreshValues() sets them
    // again at the end, from the default record when there is none.
    if (record != nullptr) {
        nenpyou.birthYear = EntryPageYear(record->birthYear);
        nenpyou.deathYear = EntryPageYear(record->thirdYear);
    }
    EntryPageButton(*this, buttons[0], kEntryKinYearsButton, EntryPageSystem(63), 153);
    EntryPageButton(*this, buttons[1], kEntryKinBloodButton, EntryPageSystem(806), 191);
    EntryPageHeading(*this, headings[0], EntryPageSystem(63), 378, 126);
    EntryPageHeading(*this, headings[1], EntryPageSystem(806), 378, 348);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CKoumokuParamString& row = rows[i];
        // The first two rows form the upper block from y 130, with captions as wide as their text.
        // The relation rows start again at y 352 (i = 2) and end at 472 (i = 6), with a fixed
        // caption width of 6 so the names line up.
        if (i < 2) {
            row.SetIdAndRect(-1, 475, 130 + 30 * static_cast<int>(i), 130, 20);
            EntryPageRowLook(row, 1, EntryPageColumns(EntryPageSystem(kEntryKinLabels[i])), 1);
        } else {
            row.SetIdAndRect(-1, 475, 352 + 30 * static_cast<int>(i - 2), 150, 20);
            EntryPageRowLook(row, 4, 6, 1);
        }
        row.SetVisible(true);
        AddChild(&row, kWindowLayerCount);
    }
    nenpyou.PlaceOn(*this, {638, 118, 278, 198});
    RefreshValues();
}

void CRegistrationBushouKinWindow::RefreshValues() {
    static const CEntryBushou empty;
    const CEntryBushou& e = record != nullptr ? *record : empty;
    char text[32] = {};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FormatEntryKinRow(e, static_cast<int>(i), text, sizeof text);
        rows[i].SetItemTexts(EntryPageSystem(kEntryKinLabels[i]), text);
    }
    // The chart takes its years through the same cap as the text rows, so the two cannot disagree.
    nenpyou.birthYear = EntryPageYear(e.birthYear);
    nenpyou.deathYear = EntryPageYear(e.thirdYear);
}

void CRegistrationBushouKinWindow::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (CStringButton& button : buttons) layers.RemoveView(&button);
    for (CKoumokuString& heading : headings) layers.RemoveView(&heading);
    for (CKoumokuParamString& row : rows) layers.RemoveView(&row);
    // The chart is closed through its own Close() rather than by RemoveView, and its parent is
    // then cleared so that it keeps no pointer to this page.
    nenpyou.Close();
    nenpyou.parent = nullptr;
    CCmnWindow::Close();
}

void CRegistrationBushouKinWindow::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetPanelFrame(&rule, {at.x + 379.0f, at.y + 332.0f}, 598.0f);
    QueueControlPrims(&rule);
}

// ---------------------------------------------------------------------------------------------
// The biography page

void CRegistrationBushouLivesWindow::Open() {
    CCmnWindow::Open();
    EntryPageButton(*this, button, kEntryLivesButton, EntryPageSystem(1012), 153);
    EntryPageHeading(*this, heading, EntryPageSystem(1012), 378, 128);
    RefreshText();
}

// Fills the page's own copy, so a change to the record's biography shows only after this has run
// again. Without a record the text is empty.
void CRegistrationBushouLivesWindow::RefreshText() { CutEntryBiography(record != nullptr ? record->profileText : "", text); }

void CRegistrationBushouLivesWindow::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    layers.RemoveView(&button);
    layers.RemoveView(&heading);
    CCmnWindow::Close();
}

void CRegistrationBushouLivesWindow::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    textLabel.text = text;
    textLabel.glyphSize = kEntryPageGlyph;
    textLabel.lineSpacing = 10.0f;
    textLabel.colourSlot = kEntryPageValueColour;
    textLabel.wrap = 1;
    // Matches the 500 passed to Draw() as the box width; change the two together, or the lines no
    // longer fit the box.
    textLabel.wrapWidth = 500.0f;
    textLabel.Draw(0, kDrawKeyDefault, static_cast<int>(at.x) + 477, static_cast<int>(at.y) + 133, 500, 400);
}
