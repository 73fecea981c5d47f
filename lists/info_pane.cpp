/*
 * Places, fills and draws the controls and sprites of a detail pane laid over an information list.
 * The set-up functions tie a control to the list, style it, give it its text and hand it back, so
 * a result can go straight into DrawInfoPaneControl; a null control passes through that chain
 * untouched. The paint functions look officers up by id on each call and keep nothing between
 * frames. The remaining functions turn force and officer records into flag labels and shown
 * ability values.
 */
#include "lists/info_pane.h"

#include <algorithm>

#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "text/columns/bushou_columns.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "data/force.h"
#include "rules/record_ids.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "text/big5_text.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"

// Without a draw context there is no count to compare, so the answer is yes. With one, a count of
// 2046 still leaves room and 2047 does not.
bool InfoPaneQueueRoom() { return g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() < kInfoPaneDrawListLimit; }

void PlaceInfoPaneView(CCmnView& view, CCmnView& list, const SViewRect& rect) {
    view.parent = &list;
    // A list layer outside the range leaves the view on whatever layer it already had.
    if (list.layer >= 0 && list.layer < kWindowLayerCount) view.layer = list.layer;
    view.x = rect.x;
    view.y = rect.y;
    view.width = rect.width;
    view.height = rect.height;
    view.SetVisible(true);
}

SPrimPoint InfoPanePoint(const CCmnView& list, int x, int y) {
    const SViewPoint at = GetAbsolutePosition(list);
    return {static_cast<float>(at.x + x), static_cast<float>(at.y + y)};
}

void SetInfoPaneLabel(CTextLabel& label, int style, int anchor) {
    label.glyphSize = 20.0f;
    label.colourSlot = style;
    label.anchor = anchor;
}

CCmnString* SetUpInfoPaneLabel(CCmnString* label, CCmnView& list, const SViewRect& rect, const char* text, int style,
                               int anchor) {
    if (label == nullptr) return nullptr;
    PlaceInfoPaneView(*label, list, rect);
    SetInfoPaneLabel(label->label, style, anchor);
    label->label.lineSpacing = 0.0f;
    label->label.wrap = 0;
    label->SetText(text != nullptr ? text : "");
    return label;
}

CKoumokuParamString* SetUpInfoPaneRow(CKoumokuParamString* row, CCmnView& list, const SViewRect& rect, int cells,
                                      const char* caption, const char* value, int anchor, int valueStyle) {
    if (row == nullptr) return nullptr;
    PlaceInfoPaneView(*row, list, rect);
    row->captionChars = cells;
    SetInfoPaneLabel(row->caption, kInfoPaneHeadingStyle, 0);
    SetInfoPaneLabel(row->value, valueStyle, anchor);
    row->SetItemTexts(caption != nullptr ? caption : "", value != nullptr ? value : "");
    return row;
}

CCmnMarkerString* SetUpInfoPaneMarker(CCmnMarkerString* marker, CCmnView& list, const SViewRect& rect, const char* text,
                                      int plate) {
    if (marker == nullptr) return nullptr;
    PlaceInfoPaneView(*marker, list, rect);
    marker->marker = plate;
    SetInfoPaneLabel(marker->value, plate == 6 ? 12 : kInfoPaneValueStyle, 0);
    marker->SetText(text != nullptr ? text : "");
    return marker;
}

void DrawInfoPaneControl(CCmnControl* control) {
    if (control != nullptr) control->Draw();
}

bool ShowInfoPaneSprite(CPrimSprt* prim, int spriteId, const SPrimPoint& at) {
    RSC_SPRITE_ID local = spriteId;
    // The station is looked up before the prim is given anything, so a missing one only hides the
    // prim. The order of the two tests matters: the lookup is not tried when there is no table.
    if (NoStationTable() || FindRscStation(g_RscStationTable, local) == nullptr) {
        prim->SetHidden(true);
        return false;
    }
    SetPrimSprite(g_RscStationTable, prim, spriteId, at);
    prim->SetHidden(false);
    return true;
}

void PaintInfoLeaderFace(CCmnView& list, int officerId, int x, CPrimStretch9* plate, CPrimSprt* face) {
    constexpr int kLeaderFaceLimit = 1400;
    constexpr int kLeaderFaceSlot = 8;
    // Stays false, and so hides the face, in three cases: no such officer, a picture id outside 0
    // to 1399, or a draw call that reports the picture is not there yet.
    bool ready = false;
    if (const CBushou* leader = FindBushou(officerId)) {
        const int id = GetBushouKaoId(leader, 1);
        if (id >= 0 && id < kLeaderFaceLimit) {
            const SPrimPoint at = InfoPanePoint(list, x, 106);
            const SPrimPoint size{186.0f, 90.0f};
            ready = DrawBushouFaceMedium(face, id, &at, &size, kLeaderFaceSlot);
        }
    }
    // Shown again once drawn: the face is hidden while it loads.
    face->SetHidden(!ready);
    // The plate is 4 pixels larger than the face on every side: 186 + 8 = 194 wide and 90 + 8 = 98
    // high.
    SetPlateSprite(plate, InfoPanePoint(list, x - 4, 102), {194.0f, 98.0f});
}

void PaintInfoRetainerFaces(CCmnView& list, const std::array<int, 3>& retainers, CPrimStretch9* plates,
                            CPrimSprt* faces) {
    for (std::size_t n = 0; n < 3; ++n) {
        const int x = kInfoRetainerX[n];
        // A slot without an officer leaves its face prim as it is, so this relies on the pane
        // having hidden its prims earlier in the frame; a face from a former selection would
        // otherwise stay on an empty plate.
        if (const CBushou* retainer = FindBushou(retainers[n])) {
            // The offset of 28 centres the face across the plate: 28 + 40 + 28 = 96.
            faces[n].SetHidden(
                !DrawBushouFace(&faces[n], GetBushouKaoId(retainer, 1), InfoPanePoint(list, x + 28, 119), {40.0f, 40.0f}));
        }
        SetPlateSprite(&plates[n], InfoPanePoint(list, x, 94), {96.0f, 114.0f});
    }
}

void PaintInfoRetainerMarks(CCmnView& list, const std::array<int, 3>& retainers,
                            std::array<CCmnMarkerString, 3>& marks) {
    for (std::size_t n = 0; n < 3; ++n) {
        const CBushou* retainer = FindBushou(retainers[n]);
        if (retainer == nullptr || retainer->juushinSkillId >= 20) continue;
        int key = 0;
        // Sits at the foot of the plate, 3 pixels in from each side (3 + 90 + 3 = 96), ending at y
        // 207 where the plate ends at 208.
        DrawInfoPaneControl(SetUpInfoPaneMarker(&marks[n], list, {kInfoRetainerX[n] + 3, 183, 90, 24},
                                                GetBushouColumnValue(64, retainer, &key, nullptr, -1), 1));
    }
}

void CutInfoFlagLabel(char (&out)[4], const char* name) { (void)CopyBig5Text(out, sizeof out, name, 2); }

void GetInfoForceFlagLabel(char (&out)[4], int forceId) {
    // Emptied first, so that the early returns for an unknown force or a missing ruler leave a
    // valid empty string.
    out[0] = '\0';
    const CForce* force = FindForce(forceId);
    if (force == nullptr) return;
    // Title names lie in one run of game texts indexed by the code, so code 42 reads text 6448.
    // Higher codes must not reach that lookup and take the ruler's name instead.
    if (force->titleCode <= 42) {
        CutInfoFlagLabel(out, GetGameText(6406 + force->titleCode));
        return;
    }
    const int ruler = ReadBushouId(force->rulerId);
    if (ruler < 0) return;
    char name[64] = {};
    (void)FormatDataText(name, sizeof name, "%s%s", {GetBushouFamilyName(ruler), GetBushouGivenName(ruler)});
    CutInfoFlagLabel(out, name);
}

bool IsInfoConditionWeak(const CBushou* officer) {
    return officer != nullptr && officer->condition != 0;
}

int GetInfoShownAbility(const CBushou* officer, int n) {
    if (officer == nullptr || n < 0 || n > 3) return 1;
    // The cap comes before the halving: a stored 180 becomes 100 and then 50, where halving first
    // would show 90.
    int value = std::clamp(static_cast<int>(officer->ability[static_cast<std::size_t>(n)]), 1, 100);
    if (IsInfoConditionWeak(officer)) value /= 2;
    // Halving 1 gives 0 in integer division, so the floor has to be applied again.
    return std::max(value, 1);
}
