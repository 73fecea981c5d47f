/*
 * Draws the map balloon that sums up one army: flag, name, units, troops, provisions and further
 * figures, with a marker for the army's state. SetArmyRef stores the reference and renews the
 * caption; Update sets the state marker's text and visibility, which Draw then relies on. Draw
 * reads the figures anew on each call, so they aren't cached between frames.
 */
#include "screens/mapinfo/army_balloon.h"

#include <cstddef>
#include <cstdio>

#include "data/bushou.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "rules/gunzei_rules.h"
#include "screens/mapinfo/info_text.h"
#include "screens/mapinfo/main_army_panel.h"
#include "text/columns/gunzei_columns.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kArmyBalloonLabel = 13;
constexpr int kArmyBalloonValue = 9;

// Gives null for a null army, so the column lookup never sees one; the key it fills in is dropped.
const char* ArmyBalloonCell(int column, const CGunzei* army) {
    int key = 0;
    return army != nullptr ? GetGunzeiColumnValue(column, army, &key) : nullptr;
}

}  // namespace

// The reference is stored and updated before Refresh, because Refresh takes the leader from it.
void CMapArmyBalloonBase::SetArmyRef(const GunzeiInfoRef& reference) {
    ref = reference;
    ref.Update();
    Refresh();
}

void CMapArmyBalloonBase::Refresh() {
    const CGame& game = GetGameData();
    // The id is range-checked before it indexes the officer table; an id outside 0 to kCount - 1,
    // such as -1, gives a null caption.
    SetCaption(ref.leaderId >= 0 && ref.leaderId < static_cast<std::int32_t>(CBushou::kCount)
                   ? game.bushous[static_cast<std::size_t>(ref.leaderId)].GetFullName()
                   : nullptr);
}

void CBalloonGunzeiInfoWinBase::Update() {
    const int word = GetGunzeiStateTextId(ref.armyId);
    // A negative text id means no state to show: the marker is hidden and keeps its old text.
    stateMarker.SetVisible(word >= 0);
    if (word >= 0) stateMarker.SetText(GetSystemText(word));
}

void CBalloonGunzeiInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const CGunzei* army = ref.record;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    SetBalloonFrame(&prims.frame, {x0, y0}, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    DrawGunzeiForceFlag(&prims.flag, {x0 + 8, y0 + 6}, ref.armyId);
    texts_.Begin(prims.texts);
    texts_.Draw(army != nullptr ? army->GetName() : nullptr, x0 + 32, y0 + 8, kArmyBalloonValue, 0, kAnchorTopLeft);
    const SGunzeiPanelFigures figures = GetGunzeiPanelFigures(army);
    // The rows below keep pointers into these buffers, so they must live until the loop has drawn
    // them.
    char units[16] = {};
    char troops[16] = {};
    char days[64] = {};
    char attack[16] = {};
    char heika[16] = {};
    (void)std::snprintf(units, sizeof units, "%d", figures.units);
    (void)std::snprintf(troops, sizeof troops, "%d", army != nullptr ? GetGunzeiTroops(army) : 0);
    (void)FormatDataText(days, sizeof days, GetSystemText(668), {figures.provisions});
    (void)std::snprintf(attack, sizeof attack, "%d", figures.attack);
    (void)std::snprintf(heika, sizeof heika, "%d", figures.heika);
    texts_.Draw(GetSystemText(567), x0 + 8, y0 + 32, kArmyBalloonLabel, 0, kAnchorTopLeft);
    texts_.Draw(units, x0 + 70, y0 + 32, kArmyBalloonValue, 0, kAnchorTopRight);
    texts_.Draw(GetSystemText(728), x0 + 79, y0 + 32, kArmyBalloonLabel, 0, kAnchorTopLeft);
    texts_.Draw(troops, x0 + 181, y0 + 32, kArmyBalloonValue, 0, kAnchorTopRight);
    struct SBalloonRow {
        float y;
        int label;
        const char* value;
    };
    // Each row is a y offset, a label text id and a value; a null value makes the loop fetch
    // column 8 instead.
    const SBalloonRow rows[] = {{56, 564, days}, {80, 1162, attack}, {104, 1163, heika}, {128, 1064, nullptr}};
    for (const SBalloonRow& row : rows) {
        texts_.Draw(GetSystemText(row.label), x0 + 8, y0 + row.y, kArmyBalloonLabel, 0, kAnchorTopLeft);
        texts_.Draw(row.value != nullptr ? row.value : ArmyBalloonCell(8, army), x0 + 180, y0 + row.y, kArmyBalloonValue, 0,
             kAnchorTopRight);
    }
    texts_.Draw(GetSystemText(566), x0 + 8, y0 + 152, kArmyBalloonLabel, 0, kAnchorTopLeft);
    texts_.Draw(ArmyBalloonCell(9, army), x0 + 180, y0 + 152, kArmyBalloonValue, 0, kAnchorTopRight);
    QueueControlPrims(&prims);
    // Placed relative to the balloon: 133 + 48 puts its right edge at 181, in line with the troops
    // figure.
    stateMarker.x = 133;
    stateMarker.y = 6;
    stateMarker.width = 48;
    stateMarker.height = 24;
    stateMarker.marker = 5;
    stateMarker.value.colourSlot = 9;
    stateMarker.parent = this;
    stateMarker.layer = layer;
    if (stateMarker.IsVisible()) stateMarker.Draw();
}
