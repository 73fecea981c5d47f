/*
 * Paints the detail pane of one corps from its record, with the captions and values of its rows
 * looked up by column number. Paint first hides everything, then sets up the parts this corps has,
 * queues plates, flag and faces together, and draws the labels and rows after them. Whether the
 * ruler leads the corps decides if the retainers' faces and names appear; their skill marks do not
 * depend on it. The separators and the statistics follow on page 0 only.
 */
#include "lists/info_gundan_pane.h"

#include <string>

#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/force.h"
#include "data/gundan.h"
#include "rules/bushou_getters.h"
#include "rules/record_ids.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

// The getter also wants a place for a key, which the pane has no use for.
const char* GundanPaneValue(int column, const CGundan* corps) {
    int key = 0;
    return GetGundanColumnValue(column, corps, &key);
}

}  // namespace

// A leader id that finds no officer gives false, so Paint shows the retainers of a corps without a
// leader as it does under an ordinary one.
bool IsGundanRulerLed(const CGundan* corps) {
    const CBushou* leader = corps != nullptr ? FindBushou(ReadBushouId(corps->leaderId)) : nullptr;
    return leader != nullptr && leader->GetPost() == 0;
}

// Paint starts from here and then touches only what the current corps and page need. A part left
// out of this function would stay on screen from the corps shown before.
void SInfoGundanPane::HideAll() {
    for (CPrimStretch9& p : prims.plates) HidePrims(&p);
    for (CPrimSprt& f : prims.faces) HidePrims(&f);
    HidePrims(&prims.flag.flag, &prims.flag.label);
    for (CPrimStretch3& s : separators) HidePrims(&s);
    labels.HideAll();
    rows.HideAll();
    for (CCmnMarkerString& m : retainerMarks) m.SetVisible(false);
    shownRetainerPlates = {};
}

void SInfoGundanPane::Paint(CCmnView& list, const CGundan* corps, int page) {
    HideAll();
    if (corps == nullptr || corps->id >= 120) return;
    // 1. The ruler test.
    const bool rulerLed = IsGundanRulerLed(corps);
    // 2. The leader's face and plate.
    const int leader = ReadBushouId(corps->leaderId);
    // Plate and face 0 are the leader's. The retainers' call below starts at element 1 and so uses
    // 1 to 3.
    PaintInfoLeaderFace(list, leader, 180, &prims.plates[0], &prims.faces[0]);
    // 3. The key retainers' faces and plates, not for a ruler-led corps.
    const std::array<int, 3> retainers{ReadBushouId(corps->juushinId[0]), ReadBushouId(corps->juushinId[1]),
                                       ReadBushouId(corps->juushinId[2])};
    if (!rulerLed) {
        PaintInfoRetainerFaces(list, retainers, &prims.plates[1], &prims.faces[1]);
        shownRetainerPlates = {true, true, true};
    }
    // 4. The flag: no colour and no label without a force.
    const int force = FindForce(corps->forceId) != nullptr ? corps->forceId : -1;
    char flagLabel[4] = {};
    GetInfoForceFlagLabel(flagLabel, force);
    const CForce* f = FindForce(force);
    // Colours 0-69 pass; 70 and above become -1, the same as having no force.
    const int colour = f != nullptr && f->colorId < 70 ? f->colorId : -1;
    DrawForceFlag(&prims.flag, InfoPanePoint(list, 180, 61), colour, flagLabel, 255);
    // 5. The range.
    if (InfoPaneQueueRoom()) QueueControlPrims(&prims);
    // 6. The labels.
    const auto label = [this, &list](const SViewRect& rect, const char* text, int anchor, int style) {
        // Each call takes another label from the pool. Two in the top line and two for each of
        // three retainers make eight, the pool's full size, so a further label needs a larger
        // pool.
        DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, rect, text, style, anchor));
    };
    label({204, 63, 120, 20}, GundanPaneValue(7, corps), 1, 9);
    label({334, 63, 120, 20}, GundanPaneValue(8, corps), 1, 9);
    if (!rulerLed) {
        for (int n = 0; n < 3; ++n) {
            const int x = kInfoRetainerX[static_cast<std::size_t>(n)] + 8;
            // Retainer n uses column 9 + n for both texts: for n = 1, the header of column 10
            // stands above the face and its value below.
            label({x, 97, 80, 20}, GetGundanColumnHeader(9 + n), 1, 13);
            label({x, 161, 80, 20}, GundanPaneValue(9 + n, corps), 4, 9);
        }
    }
    // 7. The summary rows.
    const auto row = [this, &list](const SViewRect& rect, int cells, const char* caption, const char* value, int anchor) {
        // Four summary rows, ten statistics rows and the one with a unit use up the pool of 15.
        DrawInfoPaneControl(SetUpInfoPaneRow(rows.Next(), list, rect, cells, caption, value, anchor, kInfoPaneValueStyle));
    };
    struct SGundanRow {
        SViewRect rect;
        int column;
        int anchor;
    };
    constexpr SGundanRow kSummary[4] = {
        {{384, 102, 130, 20}, 6, 1}, {{384, 128, 130, 20}, 1, 1}, {{384, 154, 90, 20}, 19, 7}, {{384, 180, 90, 20}, 20, 7}};
    for (const SGundanRow& r : kSummary) row(r.rect, 4, GetGundanColumnHeader(r.column), GundanPaneValue(r.column, corps), r.anchor);
    // 8. The retainers' skill marks, whoever leads.
    PaintInfoRetainerMarks(list, retainers, retainerMarks);
    // The list passes -1 when its tab is not the first; the pane then ends here with the upper
    // part complete.
    if (page != 0) return;
    // The statistics.
    for (std::size_t n = 0; n < separators.size(); ++n) {
        constexpr int kSeparatorY[3] = {87, 214, 329};
        SetPanelFrame(&separators[n], InfoPanePoint(list, 176, kSeparatorY[n]), 746.0f);
    }
    if (InfoPaneQueueRoom()) QueueControlPrims(&separators);
    constexpr SGundanRow kStatistics[10] = {
        {{176, 223, 170, 20}, 12, 7}, {{176, 249, 170, 20}, 13, 7}, {{176, 275, 170, 20}, 14, 7},
        {{176, 301, 170, 20}, 15, 7}, {{386, 223, 170, 20}, 16, 7}, {{386, 249, 170, 20}, 17, 7},
        {{386, 301, 170, 20}, 18, 7}, {{176, 338, 190, 20}, 2, 1},  {{176, 364, 540, 20}, 3, 1},
        {{536, 338, 180, 20}, 5, 1},
    };
    for (const SGundanRow& r : kStatistics) row(r.rect, 8, GetGundanColumnHeader(r.column), GundanPaneValue(r.column, corps), r.anchor);
    // Column 4 is kept out of the table because its value must first be joined with the unit text,
    // and a row takes a single value string.
    char withUnit[64] = {};
    (void)FormatDataText(withUnit, sizeof withUnit, "%s%s", {GundanPaneValue(4, corps), GetSystemText(526)});
    row({386, 338, 130, 20}, 8, GetGundanColumnHeader(4), withUnit, 1);
}
