/*
 * Paints one unit's details beside a list, rebuilding the picture from the records on each call.
 * Paint first hides what the previous paint left, places the sprite prims and queues them
 * together, then draws the labels, rows, tactic names, skill marks and icons one by one. The later
 * steps touch just what the unit has, so the hiding has to come first. The unit's officer slots 0
 * to 2 are the shared index of the faces, plates and bond marks.
 */
#include "lists/info_butai_pane.h"

#include <algorithm>
#include <vector>

#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/butai.h"
#include "data/force.h"
#include "data/tactics.h"
#include "rules/bonds.h"
#include "rules/butai_values.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/butai_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/painter_common.h"

namespace {

// Exclusive bound: face ids 0 to 1399 are drawn, and any other id leaves the officer with his
// plate alone.
constexpr int kButaiPaneFaceLimit = 1400;
constexpr int kButaiPaneBondLimit = 100;
// The three faces take slots 8, 9 and 10, one each, so that no two of them draw through the same
// slot.
constexpr int kButaiPaneFirstFaceSlot = 8;

// The column getter also writes a key that this pane has no use for; the local takes it, so
// callers need to give just the column.
const char* ButaiPaneValue(int column, const CButai* unit) {
    int key = 0;
    return GetButaiColumnValue(column, unit, &key);
}
// Joins family and given name without a space. An id outside the officer range, such as the
// negative one of an empty slot, gives an empty string, so its label stays blank.
std::string ButaiPaneFullName(int id) {
    if (id < 0 || id >= CBushou::kCount) return "";
    char text[64] = {};
    (void)FormatDataText(text, sizeof text, "%s%s", {GetBushouFamilyName(id), GetBushouGivenName(id)});
    return text;
}

}  // namespace

std::array<bool, 3> GetButaiPaneBondMarks(const CButai* unit) {
    std::array<bool, 3> marks{};
    const int player = GetPlayerBushouId();
    if (unit == nullptr || player < 0 || player >= CBushou::kCount) return marks;
    for (unsigned n = 0; n < 3; ++n) {
        const int officer = ReadBushouId(unit->bushouId[n]);
        // An empty slot is skipped rather than ending the loop, so the second deputy is still
        // judged when the first is missing.
        if (officer < 0 || officer == player) continue;
        // No bond (-1) marks nothing.
        const int bond = GetBushouKizunaIdById(static_cast<std::uint32_t>(officer), static_cast<std::uint32_t>(player));
        // Bond ids 0 and 99 both give a mark; 100 does not.
        marks[n] = bond >= 0 && bond < kButaiPaneBondLimit;
    }
    return marks;
}

void SInfoButaiPane::HideAll() {
    HidePrims(&prims.separators[0], &prims.separators[1], &prims.facePlates[0], &prims.facePlates[1],
              &prims.facePlates[2], &prims.headingPlates[0], &prims.headingPlates[1], &prims.bondMarks[0],
              &prims.bondMarks[1], &prims.bondMarks[2], &prims.flag.flag, &prims.flag.label, &prims.faces[0],
              &prims.faces[1], &prims.faces[2]);
    labels.HideAll();
    rows.HideAll();
    for (CCmnMarkerString& m : tacticNames) m.SetVisible(false);
    for (CCmnSkillMarkerString& m : skillMarks) m.SetVisible(false);
    for (CInfoHeikaIconWin& i : icons) i.SetVisible(false);
    // The record of what was shown goes with the controls: Paint counts shownTactics up from here
    // and sets a face's flag just for a slot with an officer.
    shownBonds = {};
    shownFaces = {};
    shownTactics = 0;
}

// A null unit or an id past the table returns after the hiding, so the pane goes blank instead of
// keeping the former unit.
void SInfoButaiPane::Paint(CCmnView& list, const CButai* unit) {
    HideAll();
    if (unit == nullptr || unit->id >= CButai::kCount) return;
    // 1. The force and the tactic slots.
    const int force = unit->cityId <= 59 ? GetCityForceIdById(unit->cityId) : -1;
    std::vector<const CTactics*> tactics;
    (void)ListButaiTactics(unit, &tactics, false);
    // Filled from the front: with two tactics, slots 2 and 3 stay null and are skipped below, and
    // a fifth tactic is dropped.
    std::array<const CTactics*, 4> slots{};
    for (std::size_t n = 0; n < slots.size() && n < tactics.size(); ++n) slots[n] = tactics[n];
    // 2. The separators.
    SetPanelFrame(&prims.separators[0], InfoPanePoint(list, 156, 87), 766.0f);
    SetPanelFrame(&prims.separators[1], InfoPanePoint(list, 354, 172), 568.0f);
    // 3. The force flag.
    if (const CForce* f = FindForce(force)) {
        char label[4] = {};
        GetInfoForceFlagLabel(label, force);
        // A colour id of 70 or more is passed on as -1; the flag and its label are drawn all the
        // same.
        const int colour = f->colorId < 70 ? f->colorId : -1;
        DrawForceFlag(&prims.flag, InfoPanePoint(list, 160, 61), colour, label, 255);
    }
    // 4. The bond marks.
    shownBonds = GetButaiPaneBondMarks(unit);
    // The rings keep the faces' step of 142, each 94 below its plate's top: 184 against 90, 326
    // against 232, 468 against 374.
    constexpr int kBondY[3] = {184, 326, 468};
    for (std::size_t n = 0; n < 3; ++n)
        if (shownBonds[n]) SetSelectRingSprite(&prims.bondMarks[n], InfoPanePoint(list, 230, kBondY[n]), 1.0f, 1.0f);
    // 5. The faces and plates.
    for (std::size_t n = 0; n < 3; ++n) {
        const CBushou* officer = FindBushou(ReadBushouId(unit->bushouId[n]));
        if (officer == nullptr) continue;
        const int top = 90 + 142 * static_cast<int>(n);
        const int face = GetBushouKaoId(officer, 1);
        if (face >= 0 && face < kButaiPaneFaceLimit) {
            const SPrimPoint at = InfoPanePoint(list, 160, top + 4);
            const SPrimPoint size{186.0f, 90.0f};
            shownFaces[n] =
                DrawBushouFaceMedium(&prims.faces[n], face, &at, &size, kButaiPaneFirstFaceSlot + static_cast<int>(n));
            // The face shows only if its draw succeeded. The plate is set either way, so an
            // officer without a drawn face keeps his frame.
            prims.faces[n].SetHidden(!shownFaces[n]);
        }
        SetPlateSprite(&prims.facePlates[n], InfoPanePoint(list, 156, top), {194.0f, 126.0f});
    }
    // 6, 7. The heading plates, then the range.
    SetPlateSprite(&prims.headingPlates[0], InfoPanePoint(list, 358, 182), {110.0f, 28.0f});
    SetPlateSprite(&prims.headingPlates[1], InfoPanePoint(list, 358, 278), {110.0f, 28.0f});
    // This has to follow the last prim placed above. Without room in the queue the sprites are
    // left out, but the text below is still drawn.
    if (InfoPaneQueueRoom()) QueueControlPrims(&prims);
    // 8. The labels.
    const auto label = [this, &list](const SViewRect& rect, const char* text, int style) {
        // The sixteen calls below and the description use up the pool's seventeen labels, so a
        // further label needs a larger pool.
        CCmnString* s = SetUpInfoPaneLabel(labels.Next(), list, rect, text, style, 0);
        DrawInfoPaneControl(s);
        return s;
    };
    const auto value = [unit](int column) { return ButaiPaneValue(column, unit); };
    const int leader = ReadBushouId(unit->bushouId[0]);
    const int first = ReadBushouId(unit->bushouId[1]);
    const int second = ReadBushouId(unit->bushouId[2]);
    label({184, 63, 100, 20}, value(1), 9);
    label({294, 63, 120, 20}, value(2), 9);
    label({434, 63, 40, 20}, GetButaiColumnHeader(10), 13);
    label({498, 63, 80, 20}, value(10), 9);
    label({598, 63, 40, 20}, GetButaiColumnHeader(11), 13);
    label({662, 63, 40, 20}, value(11), 9);
    label({722, 63, 40, 20}, GetButaiColumnHeader(12), 13);
    label({786, 63, 40, 20}, value(12), 9);
    label({164, 190, 60, 20}, GetSystemText(568), 13);
    label({262, 190, 80, 20}, ButaiPaneFullName(leader).c_str(), 9);
    // Without a deputy the caption is blanked together with the name; both labels are still taken
    // from the pool.
    label({174, 332, 40, 20}, first >= 0 ? GetButaiColumnHeader(5) : "", 13);
    label({262, 332, 80, 20}, ButaiPaneFullName(first).c_str(), 9);
    label({174, 474, 40, 20}, second >= 0 ? GetButaiColumnHeader(5) : "", 13);
    label({262, 474, 80, 20}, ButaiPaneFullName(second).c_str(), 9);
    label({393, 186, 40, 20}, GetSystemText(800), 13);
    label({393, 282, 40, 20}, GetButaiColumnHeader(23), 13);
    // The description is shown whole, by reference.
    description = slots[0] != nullptr ? GetTacticsDescription(slots[0]->id) : "";
    if (CCmnString* s = SetUpInfoPaneLabel(labels.Next(), list, {378, 338, 500, 20}, nullptr, 9, 0)) {
        // The label points into the member string, so description must outlive the drawing and a
        // change to it needs this pointer set again.
        s->label.text = description.c_str();
        s->Draw();
    }
    // 9. The rows.
    const auto row = [this, &list](const SViewRect& rect, const char* caption, const char* text, int anchor) {
        DrawInfoPaneControl(SetUpInfoPaneRow(rows.Next(), list, rect, 4, caption, text, anchor, kInfoPaneValueStyle));
    };
    struct SColumnRow {
        SViewRect rect;
        int column;
        int anchor;
    };
    // Each entry is rect, column and anchor. The one column number picks both caption and value,
    // so the two cannot drift apart. These twelve rows and up to four tactic rows fill the pool of
    // sixteen.
    constexpr SColumnRow kRows[12] = {
        {{358, 94, 130, 20}, 14, 1}, {{358, 120, 130, 20}, 15, 1}, {{358, 146, 90, 20}, 4, 1},
        {{528, 94, 100, 20}, 7, 7},  {{528, 120, 100, 20}, 8, 7},  {{528, 146, 100, 20}, 13, 7},
        {{668, 94, 90, 20}, 16, 7},  {{668, 120, 90, 20}, 17, 7},  {{668, 146, 90, 20}, 18, 7},
        {{798, 94, 80, 20}, 19, 7},  {{798, 120, 80, 20}, 20, 7},  {{798, 146, 80, 20}, 21, 7},
    };
    for (const SColumnRow& r : kRows) row(r.rect, GetButaiColumnHeader(r.column), value(r.column), r.anchor);
    // Both tables go by tactic slot. The first rating stands to the right of its name; the other
    // three stand 25 below theirs, as 387 under 362.
    constexpr SViewRect kTacticRows[4] = {{478, 312, 120, 20}, {373, 387, 80, 20}, {373, 439, 80, 20}, {373, 491, 80, 20}};
    constexpr int kTacticNameY[4] = {310, 362, 414, 466};
    for (std::size_t n = 0; n < 4; ++n) {
        const CTactics* t = slots[n];
        if (t == nullptr) continue;
        ++shownTactics;
        // The cost is held to 0-200 and divided by ten, dropping the remainder: 75 shows 7 and 250
        // shows 20.
        char rating[16] = {};
        (void)FormatDataText(rating, sizeof rating, "%d", {std::clamp(static_cast<int>(t->tacticCost), 0, 200) / 10});
        row(kTacticRows[n], GetSystemText(1506), rating, 7);
        // 10. The tactic's name.
        DrawInfoPaneControl(SetUpInfoPaneMarker(&tacticNames[n], list, {358, kTacticNameY[n], 110, 24},
                                                t->id < 300 ? GetTacticsName(t->id) : "", 1));
    }
    // 11. The skill marks.
    for (std::size_t n = 0; n < skillMarks.size(); ++n) {
        CCmnSkillMarkerString& m = skillMarks[n];
        m.SetButaiSkill(unit, kButaiPaneSkillOrder[n]);
        const int column = static_cast<int>(n % 5);
        // Two rows of five: index 7 is column 2 of the lower row, at x 578 and y 240. The mark's
        // own level is passed back in, which keeps what SetButaiSkill left there.
        m.SetRectAndLevel(358 + 110 * column, n < 5 ? 214 : 240, 110, 24, m.level);
        m.parent = &list;
        // A list layer outside the window layers is not copied; the mark then keeps the layer it
        // had.
        if (list.layer >= 0 && list.layer < kWindowLayerCount) m.layer = list.layer;
        m.SetVisible(true);
        m.Draw();
    }
    // 12. The troop-type icons.
    const int kinds[3] = {unit->heikaId, unit->heikaId2, unit->kindId3};
    constexpr int kIconX[3] = {478, 642, 766};
    for (std::size_t n = 0; n < 3; ++n) {
        CInfoHeikaIconWin& icon = icons[n];
        PlaceInfoPaneView(icon, list, {kIconX[n], 63, 20, 20});
        // Kinds from 40 up are handed over as -1, and the icon is still placed and drawn.
        icon.SetKind(kinds[n] < 40 ? kinds[n] : -1);
        icon.Draw();
    }
}
