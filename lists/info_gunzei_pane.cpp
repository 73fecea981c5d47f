/*
 * Paints the detail pane of one army: a head with the leader's large face, flag and figures, and a
 * body with up to ten unit commanders and the weapon rows. GetGunzeiPaneTotals and
 * GetGunzeiPaneCommanders work out from the unit slots what Paint does not take from the army
 * columns. Head and body are each set up, queued as a block and only then given their labels and
 * rows. HideAll opens every paint and also clears the record of what was last shown.
 */
#include "lists/info_gunzei_pane.h"

#include <string>

#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/butai.h"
#include "data/force.h"
#include "data/gunzei.h"
#include "rules/army_command.h"
#include "rules/butai_values.h"
#include "rules/gunzei_rules.h"
#include "rules/record_ids.h"
#include "text/columns/gunzei_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"

namespace {

constexpr int kGunzeiPaneFaceLimit = 1400;
// Two rows of five, matching the corner positions in Paint.
constexpr int kGunzeiPaneCommanderSlots = 10;

// Ids from CButai::kCount up mean a slot without a unit and give null. The slot itself is not
// checked, so callers must stay within butaiId's size.
const CButai* GunzeiPaneUnit(const CGunzei* army, std::size_t slot) {
    const std::uint16_t id = army->butaiId[slot];
    return id < CButai::kCount ? FindButai(id) : nullptr;
}

// Returns a string because the buffer is local. Callers may pass c_str() of the result straight to
// a row, since the temporary lives until that call ends. Text is limited to the 64-byte buffer.
std::string GunzeiPaneText(const char* format, std::initializer_list<DataFormatArg> args) {
    char text[64] = {};
    (void)FormatDataText(text, sizeof text, format, args);
    return text;
}

}  // namespace

SGunzeiPaneTotals GetGunzeiPaneTotals(const CGunzei* army) {
    SGunzeiPaneTotals t;
    if (army == nullptr) return t;
    // Summed in a wide type, so that several large unit values cannot overflow before the
    // division.
    long long attack = 0;
    long long heika = 0;
    for (std::size_t slot = 0; slot < army->butaiId.size(); ++slot) {
        const CButai* unit = GunzeiPaneUnit(army, slot);
        if (unit == nullptr) continue;
        ++t.units;
        attack += GetButaiAttackPower(unit, 0);
        heika += GetButaiHeikaValue(unit, 0);
        // The two arrays are counted apart: bushouId gives the commanders, memberId the further
        // officers. Entries that do not read as an officer id are not counted.
        for (const std::int16_t id : unit->bushouId)
            if (ReadBushouId(id) >= 0) ++t.commanders;
        for (const std::int16_t id : unit->memberId)
            if (ReadBushouId(id) >= 0) ++t.officers;
    }
    // Averages are over the units found, not over all slots, and drop the fraction: 100, 101 and
    // 101 give 302 / 3 = 100. With one unit the sum is already the average, and with none the test
    // prevents a division by zero.
    if (t.units > 1) {
        attack /= t.units;
        heika /= t.units;
    }
    t.averageAttack = static_cast<int>(attack);
    t.averageHeika = static_cast<int>(heika);
    return t;
}

std::vector<int> GetGunzeiPaneCommanders(const CGunzei* army) {
    std::vector<int> leaders;
    if (army == nullptr) return leaders;
    for (std::size_t slot = 0; slot < army->butaiId.size(); ++slot) {
        const CButai* unit = GunzeiPaneUnit(army, slot);
        // The first entry of bushouId is taken as the unit's commander. Units without one leave no
        // gap: if only slots 0 and 2 have commanders, these get positions 0 and 1. The cap of ten
        // matters because Paint uses the position as an index for plates and faces.
        const int leader = unit != nullptr ? ReadBushouId(unit->bushouId[0]) : -1;
        if (leader >= 0 && static_cast<int>(leaders.size()) < kGunzeiPaneCommanderSlots) leaders.push_back(leader);
    }
    return leaders;
}

void SInfoGunzeiPane::HideAll() {
    // The unused prim is never set up by Paint but is queued with the rest of the body, so it has
    // to be hidden here.
    HidePrims(&head.plate, &head.flag.flag, &head.flag.label, &head.face, &body.separators[0], &body.separators[1],
              &body.panels[0], &body.panels[1], &body.panels[2], &body.unused);
    for (CPrimStretch9& p : body.commanderPlates) HidePrims(&p);
    for (CPrimSprt& f : body.faces) HidePrims(&f);
    labels.HideAll();
    rows.HideAll();
    orderMarker.SetVisible(false);
    for (CInfoHeikaGunzeiIconWin& i : icons) i.SetVisible(false);
    shownCommanders.clear();
    shownOrderMarker = false;
}

void SInfoGunzeiPane::Paint(CCmnView& list, const CGunzei* army) {
    HideAll();
    if (army == nullptr || army->id >= CGunzei::kCount) return;
    const auto label = [this, &list](const SViewRect& rect, const char* text, int style, int anchor) {
        DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, rect, text, style, anchor));
    };
    const auto row = [this, &list](const SViewRect& rect, const char* caption, const char* text, int cells, int anchor) {
        DrawInfoPaneControl(SetUpInfoPaneRow(rows.Next(), list, rect, cells, caption, text, anchor, kInfoPaneValueStyle));
    };
    // The army's text for a column; the key the getter asks for is dropped.
    const auto value = [army](int column) {
        int key = 0;
        return GetGunzeiColumnValue(column, army, &key);
    };
    // The head. 1, 2: the force, the leader and the totals.
    const int force = GetGunzeiForceIdById(army->id);
    const int leader = ReadBushouId(army->leaderId);
    const SGunzeiPaneTotals totals = GetGunzeiPaneTotals(army);
    // 3, 4: the leader's face and its plate.
    if (const CBushou* officer = FindBushou(leader)) {
        const int face = GetBushouKaoId(officer, 1);
        // Stays false when the face number lies outside 0-1399 or the picture could not be drawn;
        // the face is then hidden while its plate still appears. With no leader found, the face
        // simply stays hidden from HideAll.
        bool ready = false;
        if (face >= 0 && face < kGunzeiPaneFaceLimit) {
            const SPrimPoint at = InfoPanePoint(list, 160, 94);
            const SPrimPoint size{211.0f, 299.0f};
            ready = DrawBushouFaceLarge(&head.face, face, &at, &size);
        }
        head.face.SetHidden(!ready);
    }
    // The plate frames the face by 4 at the left, right and top and by 5 at the bottom: 4 + 211 +
    // 4 = 219 and 4 + 299 + 5 = 308. Move or resize the two together.
    SetPlateSprite(&head.plate, InfoPanePoint(list, 156, 90), {219.0f, 308.0f});
    // 5, 6: the flag, then the head's prims.
    if (const CForce* f = FindForce(force)) {
        char flagLabel[4] = {};
        GetInfoForceFlagLabel(flagLabel, force);
        // A colour number of 70 or more is drawn as -1, no colour. Without a force this block is
        // skipped and the flag stays hidden.
        const int colour = f->colorId < 70 ? f->colorId : -1;
        DrawForceFlag(&head.flag, InfoPanePoint(list, 160, 61), colour, flagLabel, 255);
    }
    // The head's face, plate and flag must be complete by here. A full queue leaves them out, yet
    // the texts below are still drawn.
    if (InfoPaneQueueRoom()) QueueControlPrims(&head);
    // 7, 8: the head's labels and rows.
    label({184, 63, 80, 20}, value(3), 9, 0);
    label({274, 63, 120, 20}, value(4), 9, 0);
    row({522, 63, 130, 20}, GetGunzeiColumnHeader(8), value(8), 4, 1);
    row({672, 63, 150, 20}, GetGunzeiColumnHeader(9), value(9), 4, 1);
    row({383, 93, 130, 20}, GetGunzeiColumnHeader(14), value(14), 4, 1);
    row({383, 119, 130, 20}, GetGunzeiColumnHeader(15), value(15), 4, 1);
    // This count and the averages and officer count further down come from the totals, so they
    // take a system text as caption in place of a column header.
    row({383, 145, 70, 20}, GetSystemText(783), GunzeiPaneText("%d", {totals.commanders}).c_str(), 4, 7);
    row({553, 93, 110, 20}, GetGunzeiColumnHeader(17), value(17), 4, 7);
    row({553, 119, 110, 20}, GetGunzeiColumnHeader(18), value(18), 4, 7);
    // Copied into a string of its own, so the value holds whatever the getter does with its buffer
    // before the unit text is joined on.
    const std::string soldiers = value(16);
    row({553, 145, 110, 20}, GetGunzeiColumnHeader(16),
        GunzeiPaneText("%s%s", {soldiers.c_str(), GetSystemText(526)}).c_str(), 4, 7);
    row({703, 93, 130, 20}, GetSystemText(1162), GunzeiPaneText("%d", {totals.averageAttack}).c_str(), 8, 7);
    row({703, 119, 130, 20}, GetSystemText(1163), GunzeiPaneText("%d", {totals.averageHeika}).c_str(), 8, 7);
    row({703, 145, 130, 20}, GetSystemText(1047), GunzeiPaneText("%d", {totals.officers}).c_str(), 8, 7);
    // 9: the marker of an army that does not take the player's orders.
    // The rules' player-side answer: true when the army takes the player's orders.
    shownOrderMarker = !IsGunzeiPlayerControlled(army->id, false, false);
    if (shownOrderMarker) {
        DrawInfoPaneControl(SetUpInfoPaneMarker(&orderMarker, list, {404, 61, 108, 24}, GetSystemText(1161), 0));
    }
    // The page. 1: the commanders, closed up.
    shownCommanders = GetGunzeiPaneCommanders(army);
    // 2, 3: separators and panel plates.
    SetPanelFrame(&body.separators[0], InfoPanePoint(list, 156, 87), 766.0f);
    SetPanelFrame(&body.separators[1], InfoPanePoint(list, 379, 172), 543.0f);
    SetPlateSprite(&body.panels[0], InfoPanePoint(list, 383, 181), {256.0f, 28.0f});
    SetPlateSprite(&body.panels[1], InfoPanePoint(list, 641, 181), {256.0f, 28.0f});
    SetPlateSprite(&body.panels[2], InfoPanePoint(list, 383, 267), {514.0f, 28.0f});
    // 4: each commander's plate and face.
    constexpr int kCornerX[5] = {383, 497, 601, 705, 809};
    for (std::size_t k = 0; k < shownCommanders.size(); ++k) {
        // Commanders fill the upper row first: k = 7 gives column 7 % 5 = 2 and the lower row, so
        // its corner is 601, 411.
        const int cx = kCornerX[k % 5];
        const int cy = k < 5 ? 299 : 411;
        SetPlateSprite(&body.commanderPlates[k], InfoPanePoint(list, cx, cy), {88.0f, 108.0f});
        const int face = GetBushouKaoId(FindBushou(shownCommanders[k]), 1);
        // The 80 by 80 face sits 4 inside the 88 by 108 plate, which leaves 24 free below it for
        // the name. A face that cannot be drawn is hidden, but plate and name remain.
        body.faces[k].SetHidden(!DrawBushouFace(&body.faces[k], face, InfoPanePoint(list, cx + 4, cy + 4), {80.0f, 80.0f}));
    }
    // 5: the body's prims.
    if (InfoPaneQueueRoom()) QueueControlPrims(&body);
    // 6: the weapon icons.
    constexpr int kIconX[8] = {401, 527, 401, 527, 659, 785, 659, 785};
    constexpr int kIconY[8] = {211, 211, 237, 237, 211, 211, 237, 237};
    // The place tables have eight entries, so the number of icons must not grow past eight without
    // them.
    for (std::size_t n = 0; n < icons.size(); ++n) {
        PlaceInfoPaneView(icons[n], list, {kIconX[n], kIconY[n], 20, 20});
        icons[n].SetKind(18 + static_cast<int>(n));
        icons[n].Draw();
    }
    // 7: the panel headings.
    label({491, 185, 40, 20}, GetSystemText(573), 13, 0);
    label({749, 185, 40, 20}, GetSystemText(1063), 13, 0);
    label({600, 271, 80, 20}, GetGunzeiColumnHeader(5), 13, 0);
    // 8: the commanders' names.
    for (std::size_t k = 0; k < shownCommanders.size(); ++k) {
        const int id = shownCommanders[k];
        const std::string name = GunzeiPaneText("%s%s", {GetBushouFamilyName(id), GetBushouGivenName(id)});
        // Uses the same corner as the commander's plate. The name starts 86 down and is 20 high,
        // so it ends at 106, just inside the plate's 108.
        label({kCornerX[k % 5] + 4, (k < 5 ? 299 : 411) + 86, 80, 20}, name.c_str(), 9, 4);
    }
    // 9: the weapon rows, each beside the icon of its kind.
    constexpr int kRowX[8] = {425, 551, 425, 551, 683, 809, 683, 809};
    for (std::size_t n = 0; n < 8; ++n) {
        // Row n belongs to icon n, shares its y and starts 24 to its right. For n = 5, the icon of
        // kind 18 + 5 = 23 stands at 785, 211, and the row at 809, 211 shows column 21 + 5 = 26. A
        // change to one table has to be matched in the other.
        const int column = 21 + static_cast<int>(n);
        row({kRowX[n], kIconY[n], n == 2 ? 69 : 70, 20}, GetGunzeiColumnHeader(column), value(column), 4, 7);
    }
}
