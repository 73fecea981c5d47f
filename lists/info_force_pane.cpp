/*
 * Draws the detail pane of one force from its record, starting from a fully hidden pane each time.
 * Paint sets up the ruler and retainers, the flag, the marks, the labels and the summary rows, and
 * adds the separators and statistics only for page 0. Most texts come from the force's columns by
 * number, so one column number yields both a row's caption and its value. Labels and rows are
 * taken in turn from pools, and a full page uses 8 labels and 28 rows, which the pools must be
 * able to supply.
 */
#include "lists/info_force_pane.h"

#include <string>

#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/record_ids.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

// This column is read for its key as well as its text: the key tells whether the mark is shown at
// all.
constexpr int kForcePaneMarkColumn = 36;

// One row of a layout table. The column number selects the caption and the value together, so
// moving a row means changing its rectangle only.
struct SForcePaneRow {
    SViewRect rect;
    int column;
    int anchor;
};

}  // namespace

int CountInfoForceGundan(int forceId) {
    if (forceId < 0 || forceId >= 60) return 0;
    int count = 0;
    for (const CGundan& corps : GetGameData().gundans)
        if (ReadBushouId(corps.leaderId) >= 0 && corps.forceId == forceId) ++count;
    return count;
}

// Hides everything either page can show and resets the shown corps count, so the state after it
// does not depend on what was painted before.
void SInfoForcePane::HideAll() {
    for (CPrimStretch9& p : prims.plates) HidePrims(&p);
    for (CPrimSprt& f : prims.faces) HidePrims(&f);
    HidePrims(&prims.flag.flag, &prims.flag.label);
    for (CPrimStretch3& s : separators) HidePrims(&s);
    labels.HideAll();
    rows.HideAll();
    forceMark.SetVisible(false);
    for (CCmnMarkerString& m : retainerMarks) m.SetVisible(false);
    shownCorps = 0;
}

void SInfoForcePane::Paint(CCmnView& list, const CForce* force, int page) {
    // Hiding comes before the check of the force, so a null force or an id outside 0..59 leaves an
    // empty pane and not the previous force's.
    HideAll();
    const int id = force != nullptr && force->id < 60 ? force->id : -1;
    if (id < 0) return;
    const auto value = [force](int column, int* key) { return GetForceColumnValue(column, force, key, -1); };
    const auto text = [&value](int column) {
        int key = 0;
        return value(column, &key);
    };
    // 1. The corps.
    shownCorps = CountInfoForceGundan(id);
    // 2. The ruler's face and plate.
    PaintInfoLeaderFace(list, ReadBushouId(force->rulerId), 160, &prims.plates[0], &prims.faces[0]);
    // 3. The key retainers.
    const std::array<int, 3> retainers{ReadBushouId(force->juushinId[0]), ReadBushouId(force->juushinId[1]),
                                       ReadBushouId(force->juushinId[2])};
    // Element 0 of the plates and faces is the ruler's, so the three retainers start at element 1.
    PaintInfoRetainerFaces(list, retainers, &prims.plates[1], &prims.faces[1]);
    // 4, 5. The flag, then the range.
    char flagLabel[4] = {};
    // The buffer has room for three characters and the terminator.
    GetInfoForceFlagLabel(flagLabel, id);
    // A colour id of 70 or more is passed on as -1.
    DrawForceFlag(&prims.flag, InfoPanePoint(list, 160, 61), force->colorId < 70 ? force->colorId : -1, flagLabel, 255);
    // The plates, faces and flag are queued together, so they must all be set up before this line;
    // nothing is queued when the queue has no room.
    if (InfoPaneQueueRoom()) QueueControlPrims(&prims);
    // 6. The mark of a force where the player's officer stays.
    int markKey = 0;
    const char* mark = value(kForcePaneMarkColumn, &markKey);
    // A key of 0 means no mark, and the control then stays hidden as HideAll left it.
    if (markKey != 0) DrawInfoPaneControl(SetUpInfoPaneMarker(&forceMark, list, {854, 61, 48, 24}, mark, 0));
    // 7. The retainers' marks.
    PaintInfoRetainerMarks(list, retainers, retainerMarks);
    // 8. The labels.
    const auto label = [this, &list](const SViewRect& rect, const char* t, int anchor, int style) {
        DrawInfoPaneControl(SetUpInfoPaneLabel(labels.Next(), list, rect, t, style, anchor));
    };
    label({184, 63, 100, 20}, text(8), 1, 9);
    label({294, 63, 120, 20}, text(9), 1, 9);
    for (std::size_t n = 0; n < 3; ++n) {
        const int x = kInfoRetainerX[n] + 8;
        // The retainers use columns 12, 13 and 14: for n = 2 the label reads column 14. The
        // caption stands at y 97 and the value 64 lower, at 161.
        const int column = 12 + static_cast<int>(n);
        label({x, 97, 80, 20}, GetForceColumnHeader(column), 1, 13);
        label({x, 161, 80, 20}, text(column), 4, 9);
    }
    // 9. The rows.
    const auto row = [this, &list](const SViewRect& rect, int cells, const char* caption, const char* t, int anchor) {
        DrawInfoPaneControl(SetUpInfoPaneRow(rows.Next(), list, rect, cells, caption, t, anchor, kInfoPaneValueStyle));
    };
    row({434, 63, 130, 20}, 4, GetForceColumnHeader(7), text(7), 1);
    row({584, 63, 110, 20}, 6, GetForceColumnHeader(10), text(10), 7);
    row({714, 63, 130, 20}, 4, GetForceColumnHeader(11), text(11), 1);
    char corpsText[16] = {};
    (void)FormatDataText(corpsText, sizeof corpsText, "%d", {shownCorps});
    // The corps count is no column of the force, so it is formatted here and its caption comes
    // from the system texts.
    row({364, 115, 70, 20}, 4, GetSystemText(588), corpsText, 7);
    constexpr SForcePaneRow kSummary[4] = {
        {{364, 141, 70, 20}, 33, 7}, {{464, 115, 90, 20}, 34, 7}, {{464, 141, 90, 20}, 37, 7}, {{464, 167, 90, 20}, 35, 7}};
    for (const SForcePaneRow& r : kSummary) row(r.rect, 4, GetForceColumnHeader(r.column), text(r.column), r.anchor);
    // Any other page ends with the head; the separators and statistics stay hidden from HideAll.
    if (page != 0) return;
    // The statistics.
    constexpr int kSeparatorY[3] = {87, 214, 406};
    // The loop runs over the separators but indexes kSeparatorY, so a further separator needs its
    // own entry there.
    for (std::size_t n = 0; n < separators.size(); ++n)
        SetPanelFrame(&separators[n], InfoPanePoint(list, 156, kSeparatorY[n]), 766.0f);
    if (InfoPaneQueueRoom()) QueueControlPrims(&separators);
    constexpr SForcePaneRow kStatistics[19] = {
        {{156, 223, 170, 20}, 26, 7}, {{156, 249, 170, 20}, 27, 7}, {{156, 275, 170, 20}, 28, 7},
        {{156, 301, 170, 20}, 29, 7}, {{366, 223, 170, 20}, 30, 7}, {{366, 249, 170, 20}, 31, 7},
        {{366, 301, 170, 20}, 32, 7}, {{576, 223, 120, 20}, 17, 1}, {{576, 249, 120, 20}, 18, 1},
        {{736, 223, 130, 20}, 15, 1}, {{736, 249, 130, 20}, 16, 1}, {{736, 275, 130, 20}, 22, 1},
        {{736, 301, 130, 20}, 23, 1}, {{736, 327, 170, 20}, 19, 1}, {{736, 353, 170, 20}, 20, 1},
        {{736, 379, 130, 20}, 21, 1}, {{156, 415, 190, 20}, 3, 1},  {{156, 441, 540, 20}, 4, 1},
        {{516, 415, 180, 20}, 6, 1},
    };
    for (const SForcePaneRow& r : kStatistics) row(r.rect, 8, GetForceColumnHeader(r.column), text(r.column), r.anchor);
    char days[64] = {};
    (void)FormatDataText(days, sizeof days, "%s%s", {text(5), GetSystemText(526)});
    // Column 5 is kept out of the table because its value is joined with a system text before it
    // is shown.
    row({366, 415, 130, 20}, 8, GetForceColumnHeader(5), days, 1);
}
