/*
 * Gathers the figures of one army and paints them as a fixed panel at the main information
 * window's anchor. The panel holds two references: ref, the army set to stay, and previewRef,
 * which replaces it for a single draw. Draw chooses between them, fills the primitives in prims,
 * queues them and then drops the preview. SetArmy must follow a Close before the panel can stay up
 * again, because a draw without a preview hides a panel that is still marked closed.
 */
#include "screens/mapinfo/main_army_panel.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/bushou_action_steps.h"
#include "rules/bushou_getters.h"
#include "rules/butai_values.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/info_text.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/gunzei_columns.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kArmyPanelLabel = 13;
constexpr int kArmyPanelValue = 9;
constexpr int kArmyPanelWord = 11;
constexpr int kArmyPanelUnitLimit = 1000;
constexpr int kArmyPanelNoValue = 648;
constexpr int kArmyPanelDaysFormat = 668;
constexpr int kArmyPanelFaceSlot = 9;

// The returned text lives in a buffer shared by all cells of the same column, so it must be used
// before that column is asked for again.
const char* ArmyPanelCell(int column, const CGunzei* army) {
    int key = 0;
    return army != nullptr ? GetGunzeiColumnValue(column, army, &key) : nullptr;
}

// The target of the leader's mission letter: a place for letter kinds 50-52 and 55, an army for
// 53, 54 and 56, while the leader serves the player's force; else none.
const char* ArmyPanelLetterTarget(const CBushou* leader) {
    const int force = GetPlayerForceId();
    if (leader == nullptr || force < 0 || GetBushouForceId(leader) != force) return nullptr;
    const CNinmujou* letter = bushou_action::LetterOf(*leader);
    if (letter == nullptr) return nullptr;
    // The first target word is an index whose meaning depends on the letter kind. It is checked
    // against the place count or the army count before use.
    const int target = letter->GetTargetWord(0);
    switch (letter->letterKind) {
    case 50:
    case 51:
    case 52:
    case 55: return target >= 0 && target < CPlaceFunc::kCount ? GetPlaceName(target) : nullptr;
    case 53:
    case 54:
    case 56:
        return target >= 0 && target < CGunzei::kCount ? ArmyPanelCell(3, &GetGameData().gunzeis[static_cast<std::size_t>(target)])
                                                       : nullptr;
    default: return nullptr;
    }
}

}  // namespace

SGunzeiPanelFigures GetGunzeiPanelFigures(const CGunzei* army) {
    SGunzeiPanelFigures figures;
    if (army == nullptr) return figures;
    long long attack = 0;
    long long heika = 0;
    bool first = true;
    for (const std::uint16_t id : army->butaiId) {
        // Ids of 1000 and above stand for empty slots and are passed over before the lookup.
        if (id >= kArmyPanelUnitLimit) continue;
        const CButai* unit = FindButai(id);
        if (unit == nullptr) continue;
        // The provisions come from the first slot that really holds a unit, which need not be slot
        // 0; later units do not change them.
        if (first) {
            figures.provisions = std::min<int>(unit->counter, CButai::kCounterMax);
            first = false;
        }
        ++figures.units;
        attack += GetButaiAttackPower(unit, 0);
        heika += GetButaiHeikaValue(unit, 0);
    }
    if (figures.units > 0) {
        // The division drops the fraction: powers of 70, 75 and 78 sum to 223 and give 74. The
        // test for units above also prevents a division by zero.
        figures.attack = static_cast<int>(attack / figures.units);
        figures.heika = static_cast<int>(heika / figures.units);
    }
    return figures;
}

int GetGunzeiStateTextId(int armyId) {
    if (armyId < 0 || armyId >= CGunzei::kCount) return -1;
    const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    // An inactive army's state is not read, so an army off the map gets no state word.
    if (func == nullptr || !func->IsActive()) return -1;
    switch (func->CurrentState()) {
    case 9:
    case 13: return 1406;
    case 10: return 1320;
    default: return -1;
    }
}

bool CMainGunzeiInfoWin::Init() {
    Relayout();
    SetId(kArmyPanelId);
    layer = kArmyPanelLayer;
    // Removed before being added, so a repeated Init does not list the panel twice.
    GetWindowLayers().RemoveView(this);
    GetWindowLayers().AddView(this);
    SetActive(false);
    SetVisible(false);
    return true;
}

void CMainGunzeiInfoWin::Relayout() {
    const SAnchor anchor = GetMainInfoWinAnchor();
    x = anchor.x;
    y = anchor.y;
    width = kArmyPanelWidth;
    height = kArmyPanelHeight;
}

void CMainGunzeiInfoWin::SetArmy(const GunzeiInfoRef& value) {
    ref = value;
    // Update runs on the stored copy, because Draw works from that copy's record and armyId.
    ref.Update();
    closed = 0;
}

void CMainGunzeiInfoWin::SetPreviewArmy(const GunzeiInfoRef& value) {
    // ref is left alone, so the panel goes back to the set army by itself once the preview has
    // been drawn.
    previewRef = value;
    previewRef.Update();
    preview = 1;
}

void CMainGunzeiInfoWin::Open() {
    SetVisible(true);
    SetActive(false);
}

void CMainGunzeiInfoWin::Close() {
    SetVisible(false);
    closed = 1;
}

void CMainGunzeiInfoWin::Draw() {
    const CCmnView* up = parent;
    if (!IsVisible() || (up != nullptr && !up->IsVisible())) {
        // A preview is dropped while the panel or its parent is hidden; otherwise an old one would
        // appear when the panel is next shown.
        preview = 0;
        return;
    }
    if (preview == 0) {
        if (ref.record == nullptr) return;
        if (closed != 0) {
            SetVisible(false);
            return;
        }
        // After a preview-only opening one ordinary draw is skipped and the flag cleared; the
        // following draw paints ref's army if the panel is still visible.
        if (openedForPreview != 0) {
            openedForPreview = 0;
            return;
        }
    }
    const GunzeiInfoRef& shown = preview != 0 ? previewRef : ref;
    const CGunzei* army = shown.record;
    const int leaderId = army != nullptr ? ReadBushouId(army->leaderId) : -1;
    const CBushou* leader = FindBushou(leaderId);
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    SetCommonWinBack(&prims.back, {x0, y0}, {static_cast<float>(kArmyPanelWidth), static_cast<float>(kArmyPanelHeight)},
                     true);
    if (leaderId >= 0) {
        const SPrimPoint position{x0, y0 + 8};
        const SPrimPoint size{186, 90};
        const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(leaderId), 1);
        // The portrait is hidden unless the painter reports success, so a failed one does not
        // leave an earlier face standing.
        prims.face.SetHidden(!DrawBushouFaceMedium(&prims.face, face, &position, &size, kArmyPanelFaceSlot));
    } else {
        prims.face.SetHidden(true);
    }
    DrawGunzeiForceFlag(&prims.flag, {x0 + 8, y0 + 8}, shown.armyId);
    // Up to 2 + 10 x 2 = 22 texts follow, exactly the slots in prims.texts. Another row needs two
    // more slots there.
    texts_.Begin(prims.texts);
    // Must be drawn before ArmyPanelLetterTarget is called: for letter kinds 53, 54 and 56 that
    // asks for column 3 again, for another army, and so reuses this cell's buffer.
    texts_.Draw(ArmyPanelCell(3, army), x0 + 28, y0 + 10, kArmyPanelValue, 100, kAnchorTopLeft);
    const int word = GetGunzeiStateTextId(shown.armyId);
    texts_.Draw(word >= 0 ? GetSystemText(word) : nullptr, x0 + 138, y0 + 10, kArmyPanelWord, 40, kAnchorTopLeft);
    constexpr float kSeparatorY[3] = {198, 252, 306};
    for (std::size_t i = 0; i < prims.separators.size(); ++i)
        SetPanelFrame(&prims.separators[i], {x0 + 2, y0 + kSeparatorY[i]}, 182);
    const SGunzeiPanelFigures figures = GetGunzeiPanelFigures(army);
    char units[16] = {};
    char troops[16] = {};
    char wounded[16] = {};
    char days[64] = {};
    char attack[16] = {};
    char heika[16] = {};
    (void)std::snprintf(units, sizeof units, "%d", figures.units);
    (void)std::snprintf(troops, sizeof troops, "%d", army != nullptr ? GetGunzeiTroops(army) : 0);
    (void)std::snprintf(wounded, sizeof wounded, "%d", army != nullptr ? GetGunzeiWounded(army) : 0);
    (void)FormatDataText(days, sizeof days, GetSystemText(kArmyPanelDaysFormat), {figures.provisions});
    (void)std::snprintf(attack, sizeof attack, "%d", figures.attack);
    (void)std::snprintf(heika, sizeof heika, "%d", figures.heika);
    int key = 0;
    const char* mission = leader != nullptr ? GetBushouColumnValue(128, leader, &key, nullptr, CBushou::kCount) : nullptr;
    if (mission == nullptr || mission[0] == '\0') mission = GetSystemText(kArmyPanelNoValue);
    const char* letterTarget = ArmyPanelLetterTarget(leader);
    if (letterTarget == nullptr || letterTarget[0] == '\0') letterTarget = GetSystemText(kArmyPanelNoValue);
    struct SArmyRow {
        float y;
        int label;
        float labelWidth;
        const char* value;
        float width;
    };
    // The last row carries no value, and the loop knows it by its y of 336. Moving that row means
    // changing the test in the loop too.
    const SArmyRow rows[] = {{102, 567, 80, units, 60},        {126, 728, 80, troops, 60},
                             {150, 574, 80, wounded, 60},      {174, 564, 80, days, 60},
                             {204, 1162, 80, attack, 40},      {228, 1163, 80, heika, 40},
                             {258, 555, 40, mission, 40},      {282, 566, 40, letterTarget, 100},
                             {312, 1064, 40, ArmyPanelCell(8, army), 111}, {336, 566, 40, nullptr, 101}};
    for (const SArmyRow& row : rows) {
        texts_.Draw(GetSystemText(row.label), x0 + 8, y0 + row.y, kArmyPanelLabel, row.labelWidth, kAnchorTopLeft);
        // Column 9 last: the cells of one column share a buffer.
        const char* value = row.value != nullptr || row.y != 336 ? row.value : ArmyPanelCell(9, army);
        texts_.Draw(value, x0 + 178, y0 + row.y, kArmyPanelValue, row.width, kAnchorTopRight);
    }
    QueueControlPrims(&prims);
    // Ends the preview after one drawn frame; whoever wants it longer must set it again for each
    // frame.
    preview = 0;
}
