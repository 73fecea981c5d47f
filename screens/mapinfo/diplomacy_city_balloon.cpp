/*
 * Gathers a force's agreements and paints them, with its head, target and standing rows, as a
 * balloon. GetGaikouCityGrid collects the agreements as plain data, GetGaikouCityBalloonHeight
 * turns their number into a frame height, and Draw joins both with texts, flags and markers. Init
 * places the child controls and leaves them hidden; each visible Draw reads the game data afresh
 * and decides which of them show. Building the grid also sets the force sort state, which lives
 * outside this balloon.
 */
#include "screens/mapinfo/diplomacy_city_balloon.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "screens/mapinfo/city_plate_queries.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kGaikouCityLabel = 13;
constexpr int kGaikouCityValue = 9;
constexpr float kGaikouCityLabelGlyph = 20.0f;
constexpr int kGaikouCityCities = 60;
// One more than the grid's eleven places: the overflow mark takes the twelfth cell and is counted
// as such for the height.
constexpr int kGaikouCityOverflowCount = 12;
constexpr std::uint8_t kGaikouCityServing = 3;
// The linked officer's slot that follows the sworn group.
constexpr int kGaikouCityLinkSlot = 4;

// Turns an unresolved id into null, so callers may pass the -1 they hold when there is no city or
// no player.
const CForce* GaikouCityForce(int id) {
    return id >= 0 && id < static_cast<int>(CForce::kCount) ? &GetGameData().forces[static_cast<std::size_t>(id)]
                                                             : nullptr;
}

// The key is an output the column getter asks for and is dropped here. The reference is the second
// force of a column that relates two forces; the other columns are called with -1. Without a force
// the text is null.
const char* GaikouCityForceCell(int column, const CForce* force, int reference) {
    int key = 0;
    return force != nullptr ? GetForceColumnValue(column, force, &key, reference) : nullptr;
}

// The game's forces in the list order of the column (descending), the player's force second.
std::vector<const CForce*> GaikouCitySortedForces(int column) {
    const CGame& game = GetGameData();
    std::vector<const CForce*> forces;
    for (const std::uint16_t id : game.forceList) {
        // Entries that are no valid force id are dropped, which also keeps the index inside the
        // force table.
        if (id < CForce::kCount) forces.push_back(&game.forces[id]);
    }
    // The comparison receives just the two records, so the column and the player's force reach it
    // through this state. It must be set before the sort, and again for each column.
    SetForceSortState(column, 0, GetPlayerForceId());
    SortRecordList(forces, [](const CForce* a, const CForce* b) { return CompareForceByColumn(a, b); });
    return forces;
}

void GaikouCityLabel(CCmnString& label, const char* text) {
    label.SetText(text);
    label.SetVisible(true);
}

// Callers pair a system text with a marker kind: 977 with 1 for an alliance, 1192 with 4 for a
// truce.
void GaikouCityShowMarker(CCmnMarkerString& marker, int text, int kind) {
    marker.SetText(GetSystemText(text));
    marker.marker = kind;
    marker.value.colourSlot = kGaikouCityValue;
    marker.SetVisible(true);
}

// A target id that fails this test counts as no target, and the row then shows a dash.
bool GaikouCityIsCity(int id) { return id >= 0 && id < kGaikouCityCities; }

}  // namespace

SGaikouCityGrid GetGaikouCityGrid(int forceId) {
    SGaikouCityGrid grid;
    if (GaikouCityForce(forceId) == nullptr) return grid;
    const auto to = static_cast<unsigned>(forceId);
    for (int pass = 0; pass < 2 && !grid.overflow; ++pass) {
        if (pass == 1 && grid.count >= static_cast<int>(grid.places.size())) break;
        for (const CForce* other : GaikouCitySortedForces(pass == 0 ? 15 : 16)) {
            // Both values are read from the other force's record toward this one, not from this
            // force's own record.
            const int first = other->GetDiploValue1(to);
            const int second = other->GetDiploValue2(to);
            // Example: values 6 and 4 give an alliance of 6 in pass 0 and 0 in pass 1, so the
            // force isn't listed twice; values 0 and 4 are skipped in pass 0 and give a truce of 4
            // in pass 1.
            const int value = pass == 0 ? first : (first == 0 ? second : 0);
            if (value == 0) continue;
            // Tested only once a value is known to be non-zero, so a force without an agreement
            // can't raise the overflow mark. The break leaves the inner loop; the outer loop's own
            // test on overflow then ends the passes.
            if (grid.count >= static_cast<int>(grid.places.size())) {
                grid.overflow = true;
                break;
            }
            grid.places[static_cast<std::size_t>(grid.count++)] = {static_cast<int>(other->id), pass, value};
        }
    }
    return grid;
}

// Without relations the whole grid area of 72 goes. Otherwise integer division picks the height:
// with shift 0, 3 relations give 118, 5 give 142, and 11 or 12 give 166. The inner min holds the
// overflow count, 12 / 4 = 3, at the full height.
int GetGaikouCityBalloonHeight(int relationCount, int shift) {
    int h = CBalloonGaikouCityInfoWinBase::kHeight - shift;
    if (relationCount == 0) return h - 72;
    return h - 24 * (2 - std::min(2, relationCount / 4));
}

bool CBalloonGaikouCityInfoWinBase::Init() {
    (void)CMapBalloonWinBase::Init();
    // Child positions are relative to the balloon, which is set as parent, so they follow when it
    // moves.
    auto place = [this](CCmnControl& child, int px, int py, int w, int h) {
        child.x = px;
        child.y = py;
        child.width = w;
        child.height = h;
        child.parent = this;
        if (layer <= 18) child.layer = layer;
        child.SetVisible(false);
    };
    // Four cells to a row, 111 apart, with rows 24 apart. Cell 6 is column 2, row 1, so its marker
    // stands at x 31 + 222 = 253, y 88 + 24 = 112.
    for (std::size_t k = 0; k < kCells; ++k) {
        const int c = static_cast<int>(k % 4);
        const int r = static_cast<int>(k / 4);
        place(markers[k], 31 + 111 * c, 88 + 24 * r, 48, 24);
    }
    place(markers[11], 364, 6, 48, 24);
    constexpr SViewRect kLabels[6] = {{212, 8, 40, 20}, {8, 32, 80, 20},  {212, 32, 60, 20},
                                      {8, 56, 60, 20},  {108, 56, 60, 20}, {212, 56, 60, 20}};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        place(labels[i], kLabels[i].x, kLabels[i].y, kLabels[i].width, kLabels[i].height);
        labels[i].label.glyphSize = kGaikouCityLabelGlyph;
        labels[i].label.colourSlot = kGaikouCityLabel;
    }
    place(linkMarker, 306, 53, 48, 24);
    relationCount = 0;
    SetVisible(false);
    return true;
}

// Moves the balloon only; its contents are worked out in Draw.
void CBalloonGaikouCityInfoWinBase::Update() { MoveCityBalloonClearOfMenu(*this); }

void CBalloonGaikouCityInfoWinBase::Draw() {
    if (!IsVisible()) return;
    // Flags, texts and frames are placed in absolute coordinates from this point, while markers
    // and labels keep positions relative to the balloon. A layout change has to be made in both
    // systems.
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    const CCity* c = ref.city;
    const int forceId = c != nullptr ? GetCityForceId(c) : -1;
    const CForce* force = GaikouCityForce(forceId);
    const CBushou* player = GetPlayerBushou();
    const int playerForceId = player != nullptr ? GetBushouForceId(player) : -1;
    // The player's own capital has no standing row, so everything below it moves up by one row of
    // 24. The test for a force keeps two ids of -1 from counting as the same force.
    const int shift = force != nullptr && forceId == playerForceId ? 24 : 0;
    const float s = static_cast<float>(shift);
    // The text array has 21 entries, just enough for the fullest case: 11 cell values, the
    // overflow mark, 4 head texts, 2 target texts and 3 standing texts. One more text needs a
    // larger array.
    texts_.Begin(prims.texts);
    char buffer[32] = {};

    // The relation grid.
    const SGaikouCityGrid grid = GetGaikouCityGrid(forceId);
    relationCount = static_cast<std::uint32_t>(grid.overflow ? kGaikouCityOverflowCount : grid.count);
    for (std::size_t k = 0; k < kCells; ++k) {
        SForceFlagPrims& flag = prims.cellFlags[k];
        // Cells beyond the count still hold what an earlier Draw put there, so they are hidden
        // explicitly.
        if (static_cast<int>(k) >= grid.count) {
            HidePrims(&flag.flag, &flag.label);
            markers[k].SetVisible(false);
            continue;
        }
        const SGaikouCityRelation& place = grid.places[k];
        const float cx = 111.0f * static_cast<float>(k % 4);
        const float cy = 24.0f * static_cast<float>(k / 4) - s;
        DrawForceFlagById(place.force, &flag, {x0 + 8 + cx, y0 + 88 + cy});
        // Init's y has no shift, so it is worked out again here to keep the marker level with its
        // flag and value.
        markers[k].y = 88 + 24 * static_cast<int>(k / 4) - shift;
        GaikouCityShowMarker(markers[k], place.agreement == 0 ? 977 : 1192, place.agreement == 0 ? 1 : 4);
        (void)std::snprintf(buffer, sizeof buffer, "%d", place.value);
        texts_.Draw(buffer, x0 + 79 + cx, y0 + 90 + cy, kGaikouCityValue, 20, kAnchorTopLeft);
    }
    // This is the twelfth cell, column 3 of row 2: x 8 + 333 = 341 and y 90 + 48 = 138.
    if (grid.overflow) texts_.Draw(GetSystemText(535), x0 + 341, y0 + 138 - s, kGaikouCityValue, 40, kAnchorTopLeft);

    // The coalition marker.
    const bool member = force != nullptr && IsCoalitionMember(*force);
    markers[11].SetVisible(false);
    if (member) GaikouCityShowMarker(markers[11], 1072, 1);

    // The frame and the head.
    SetBalloonFrame(&prims.frame, {x0, y0},
                    {static_cast<float>(kWidth),
                     static_cast<float>(GetGaikouCityBalloonHeight(static_cast<int>(relationCount), shift))});
    // The head's flag comes from the force of the city's corps, while the name beside it comes
    // from the city's own force id; -1 is passed when either link is out of range.
    const CGundan* corps = c != nullptr && c->gundanId < CGundan::kCount ? &GetGameData().gundans[c->gundanId] : nullptr;
    DrawForceFlagById(corps != nullptr && corps->forceId < CForce::kCount ? corps->forceId : -1, &prims.flag,
                      {x0 + 8, y0 + 6});
    int key = 0;
    texts_.Draw(GaikouCityForceCell(8, force, -1), x0 + 32, y0 + 8, kGaikouCityValue, 100, kAnchorTopLeft);
    texts_.Draw(c != nullptr ? GetCityColumnValue(1, c, &key, nullptr) : nullptr, x0 + 152, y0 + 8, kGaikouCityValue, 40,
                kAnchorTopLeft);
    GaikouCityLabel(labels[0], GetForceColumnHeader(7));
    texts_.Draw(GaikouCityForceCell(7, force, -1), x0 + 254, y0 + 8, kGaikouCityValue, 100, kAnchorTopLeft);
    // The coalition text needs a running counter as well as membership; the marker above needs
    // membership alone.
    if (member && GetGameData().state.coalitionCounter != 0)
        texts_.Draw(GaikouCityForceCell(23, force, -1), x0 + 412, y0 + 8, kGaikouCityValue, 100, kAnchorTopLeft);

    // The target row.
    GaikouCityLabel(labels[1], GetForceColumnHeader(20));
    GaikouCityLabel(labels[2], GetForceColumnHeader(19));
    const int first = force != nullptr ? GetYouseiFirstTarget(*force) : -1;
    const int second = force != nullptr ? GetYouseiSecondTarget(*force) : -1;
    const char* target = "-";
    if (GaikouCityIsCity(first) || GaikouCityIsCity(second)) {
        // The message takes the city as argument 0, so the argument is set before the text is
        // fetched. The first target wins when both are cities, and the message number tells which
        // kind it is.
        GetMessageManager().SetCityArg(GaikouCityIsCity(first) ? first : second, 0);
        target = GetMessage(GaikouCityIsCity(first) ? 13587 : 13588);
    }
    texts_.Draw(target, x0 + 114, y0 + 32, kGaikouCityValue, 100, kAnchorTopLeft);
    texts_.Draw(GaikouCityIsCity(first) || GaikouCityIsCity(second) ? GaikouCityForceCell(19, force, -1) : "-", x0 + 298,
                y0 + 32, kGaikouCityValue, 100, kAnchorTopLeft);

    // The standing row.
    const bool standing = force != nullptr && forceId != playerForceId && player != nullptr &&
                          player->state == kGaikouCityServing;
    linkMarker.SetVisible(false);
    if (standing) {
        // The two columns look in opposite directions: 17 is asked of the player's force about
        // this one, 18 of this force about the player's.
        const CForce* playerForce = GaikouCityForce(playerForceId);
        GaikouCityLabel(labels[3], GetSystemText(979));
        texts_.Draw(GaikouCityForceCell(17, playerForce, forceId), x0 + 70, y0 + 56, kGaikouCityValue, 20, kAnchorTopLeft);
        GaikouCityLabel(labels[4], GetForceColumnHeader(18));
        texts_.Draw(GaikouCityForceCell(18, force, playerForceId), x0 + 170, y0 + 56, kGaikouCityValue, 20,
                    kAnchorTopLeft);
        GaikouCityLabel(labels[5], GetSystemText(701));
        (void)std::snprintf(buffer, sizeof buffer, "%d", GetForceRulerIntimacy(playerForceId, forceId));
        texts_.Draw(buffer, x0 + 274, y0 + 56, kGaikouCityValue, 30, kAnchorTopLeft);
        const int linked = player->GetLinkedBushouId(kGaikouCityLinkSlot);
        // The marker shows only if the officer linked to the player in that slot is this force's
        // ruler; the test for 0 or more keeps an empty link from matching.
        if (linked >= 0 && linked == static_cast<int>(force->rulerId)) GaikouCityShowMarker(linkMarker, 576, 5);
    } else {
        for (std::size_t i = 3; i < labels.size(); ++i) labels[i].SetVisible(false);
    }

    // The separator.
    prims.separator.SetHidden(relationCount == 0);
    // Seven above the first grid row (81 against 88), and shifted along with it.
    if (relationCount != 0) SetPanelFrame(&prims.separator, {x0 + 8, y0 + 81 - s}, 424);

    QueueControlPrims(&prims);
    if (linkMarker.IsVisible()) linkMarker.Draw();
    for (CCmnString& label : labels) {
        if (label.IsVisible()) label.Draw();
    }
    for (CCmnMarkerString& marker : markers) {
        if (marker.IsVisible()) marker.Draw();
    }
}
