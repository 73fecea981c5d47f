/*
 * Runs the city panel: its three tabbed pages, the technology icons, and up to four officer rows
 * whose buttons start visits and journeys. SetCity and SetPreviewCity store a city reference and
 * call Refresh, which Update repeats on each visible frame, so the controls follow the city's
 * record without being told of changes. On the officer page Refresh gathers and sorts the officers
 * into scratch_, compares that with officers, and refills the rows when the list, the page or the
 * scroll position has changed. A row whose button handler is running keeps its officer until the
 * handler ends, because the handler opens windows and question boxes while it works. Init must run
 * before the panel is used, and it starts with Detach so that it can be repeated.
 */
#include "screens/mapinfo/main_city_panel.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "app/call_log.h"
#include "command/move_command.h"
#include "command/visit_command.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/city_tech.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "library/social/social_run.h"
#include "lists/info_bushou_list.h"
#include "lists/info_city_list.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_lookups.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/gunzei_rules.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/town_meetings.h"
#include "screens/mapinfo/city_pane_values.h"
#include "screens/commands/gov_office_win.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "stage/routes/map_routes.h"
#include "text/columns/bushou_columns.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kPanelOfficerLimit = 1300;
constexpr int kPanelTechLimit = 100;
constexpr int kPanelFirstRelationId = 353;
constexpr int kPanelFirstVisitId = 357;
constexpr int kPanelFirstFaceId = 361;
constexpr int kPanelRowY[kCityPanelRows] = {120, 200, 280, 360};
constexpr int kPanelFirstRowSlot = 15;
constexpr int kPanelNoOfficersMessage = 13640;
constexpr int kPanelMarchingLocation = 3;
constexpr int kPanelOfficeLocation = 1;
constexpr int kPanelCaptiveState = 4;
constexpr int kPanelVisitLockByte = 6;
constexpr int kPanelVisitLockBit = 2;
constexpr int kPanelDropVisitMessage = 12088;
constexpr int kPanelEnterHereMessage = 13475;
constexpr int kPanelJourneyMessage = 13476;

// The officer page's sorts, applied in this order (the last decides first).
struct SPanelSortKey {
    int column;
    int ascending;
};
constexpr SPanelSortKey kPanelOfficerSort[] = {{0, 1}, {112, 1}, {106, 0}, {185, 0}, {150, 0}};
constexpr SPanelSortKey kPanelListSort[] = {{6, 1}, {112, 1}};

// The technology icons' places on the military page.
constexpr int kPanelIconX[kCityPanelIcons] = {7, 34, 7, 34, 65, 92, 65, 92, 123, 150, 123, 150};
// Each four icons form a 2 x 2 block: 0-3 at x 7 and 34, 4-7 at 65 and 92, 8-11 at 123 and 150,
// with y 379 above and 406 below. The blocks begin at the same x as the three tabs.
constexpr int kPanelIconY[kCityPanelIcons] = {379, 379, 406, 406, 379, 379, 406, 406, 379, 379, 406, 406};

void SortPanelOfficers(std::vector<CBushou*>& list, const SPanelSortKey* keys, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // The comparison function receives no column, so the shared sort state has to be set
        // before each pass. The result relies on SortRecordList keeping equal records in their
        // order: column 150 then decides first, 185 among equals, and so on back to column 0.
        SetBushouSortState(keys[i].column, keys[i].ascending, -1);
        SortRecordList(list, CompareBushouByColumn);
    }
}

// The city's officers of states 3, 4 and 2 in that order; the player's officer left out when
// asked.
void CollectPanelOfficers(const CCity* c, bool withPlayer, std::vector<CBushou*>& out) {
    // Cleared before the null test, so a missing city gives an empty list and not the previous
    // city's officers.
    out.clear();
    if (c == nullptr) return;
    const int player = GetPlayerBushouId();
    for (const int list : {CCity::kServingOfficers, CCity::kCaptiveOfficers, CCity::kFreeOfficers}) {
        const CCity::BushouIdList& ids = c->officerLists[static_cast<std::size_t>(list)];
        for (std::size_t n = 0; n < ids.Size(); ++n) {
            const int id = ReadBushouId(ids.At(n));
            // Negative ids are skipped first, so a player id of -1 cannot match an entry.
            if (id < 0 || (!withPlayer && id == player)) continue;
            if (CBushou* officer = FindBushou(id); officer != nullptr) out.push_back(officer);
        }
    }
}

// Looks at the stored lists themselves, with the player's officer included, whereas the officer
// page leaves him out. A city that holds him alone therefore counts as having officers although
// the page has no row to show.
bool PanelCityHasOfficers(const CCity* c) {
    if (c == nullptr) return false;
    for (const int list : {CCity::kServingOfficers, CCity::kCaptiveOfficers, CCity::kFreeOfficers})
        if (c->officerLists[static_cast<std::size_t>(list)].Size() != 0) return true;
    return false;
}

const char* PanelOfficerCell(int column, const CBushou* officer) {
    int key = 0;
    return GetBushouColumnValue(column, officer, &key, nullptr, kPanelOfficerLimit);
}

SPrimPoint PanelPoint(float x, float y) { return SPrimPoint{x, y}; }

void PanelCloseInfoForList() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.ClosePopupAndInfo();
}

// Asked both for a visit on the spot and for a journey, so one lock closes both ways.
bool PanelVisitBlocked() { return IsCommandLocked(kPanelVisitLockByte, kPanelVisitLockBit); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Figures

SCityPanelDevelopRow GetCityPanelDevelopRow(const CCity* city, int kind) {
    SCityPanelDevelopRow row;
    // A missing city or a kind outside 0-2 returns the row with its default values, before kind is
    // used as an index.
    if (city == nullptr || kind < 0 || kind > 2) return row;
    const int own[3] = {city->shougyou, city->nougyou, city->bunka};
    // The stored value is capped before the towns' share is added, so shown may exceed
    // kDevelopMax. An own value of 640 with a town bonus of 35 shows 675.
    row.own = std::min(own[kind], static_cast<int>(CCity::kDevelopMax));
    row.base = GetCityNaiseiLimit(city, kind, true);
    // Towns add to kinds 0 and 1; the zero keeps the index valid for kind 2.
    const int towns[3] = {GetCityTownShougyouBonus(city), GetCityTownNougyouBonus(city), 0};
    row.shown = row.own + towns[kind];
    row.ceiling = GetCityNaiseiCeiling(city, kind, kPanelNaiseiCeiling);
    return row;
}

void FormatCityPanelDevelopRow(const SCityPanelDevelopRow& row, char* value, std::size_t valueSize, char* ceiling,
                               std::size_t ceilingSize) {
    // Each buffer is optional: a null pointer or a size of 0 skips that half and still writes the
    // other.
    if (value != nullptr && valueSize > 0) (void)std::snprintf(value, valueSize, "%d", row.shown);
    if (ceiling != nullptr && ceilingSize > 0) (void)std::snprintf(ceiling, ceilingSize, "/%d", row.ceiling);
}

// The comparison uses the value with the towns' share: 675 against a base of 660 gives colour 10,
// 659 gives 9. Reaching the base exactly is enough for 10.
int GetCityPanelDevelopColour(const SCityPanelDevelopRow& row) { return row.shown >= row.base ? 10 : 9; }

int GetOfficerRowPostText(int post) {
    switch (post) {
    case 0: return 1672;
    case 4: return 1673;
    case 8: return 1674;
    case 12: return 1676;
    case 13: return 1677;
    case 14: return 1678;
    // The posts from 0 to 14 without a text of their own share 1675. Anything else gives -1, which
    // the row's Draw uses to hide the marker.
    default: return post >= 0 && post < 15 ? 1675 : -1;
    }
}

int GetCityTechIconSprite(int kind, bool done) {
    // The sprite that stays for the kinds not listed below, 0 included.
    int sprite = 1710;
    switch (kind) {
    case 1:
    case 7: sprite = 1712; break;
    case 2:
    case 12:
    case 13: sprite = 1716; break;
    case 8: sprite = 1714; break;
    case 9:
    case 19: sprite = 1718; break;
    case 14: sprite = 1720; break;
    case 18:
    case 24:
    case 25:
    case 26:
    case 28: sprite = 1722; break;
    case 27: sprite = 1724; break;
    default: break;
    }
    // The finished picture directly follows the unfinished one: kind 12 gives 1716, or 1717 when
    // done.
    return sprite + (done ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Technology icon

void CIconGijutsuWin::Update() {
    if (!IsVisible() || techId < 0 || techId >= kPanelTechLimit) return;
    // The hint is set again on each update while the pointer is over the icon, and an icon without
    // a valid technology sets none.
    if (GetWindowLayers().GetHoveredControlId() == GetId()) SetFrameHintText(GetCityTechName(techId));
}

void CIconGijutsuWin::Draw() {
    if (!IsVisible() || techId < 0 || techId >= kPanelTechLimit) return;
    if (g_RscStationTable == nullptr) {
        // Without the sprite table nothing is queued, and the hidden flag keeps an old picture
        // from counting as current.
        sprite.SetHidden(true);
        return;
    }
    const int raw = GetGameData().cityTechs[static_cast<std::size_t>(techId)].effectKind;
    // An effect kind of 50 or more is treated as 0 and so gets the default picture, 1710 or 1711.
    const int kind = raw < 50 ? raw : 0;
    const SViewPoint at = GetAbsolutePosition(*this);
    sprite.SetHidden(false);
    SetPrimSprite(g_RscStationTable, &sprite, static_cast<RSC_SPRITE_ID>(GetCityTechIconSprite(kind, done != 0)),
                  PanelPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
    QueueControlPrims(&sprite);
}

// ---------------------------------------------------------------------------------------------
// Officer row

void CInfoBushouList::Setup(int relationId, int visitId, int faceId, int px, int py) {
    x = px;
    y = py;
    width = 158;
    height = 70;
    relationButton.Setup(relationId, 8, 126, 0, 1.0f);
    visitButton.Setup(visitId, 187, 110, 46, 1.0f);
    // Both buttons share one handler, which tells them apart by the activated control. Their
    // positions are relative to the row, hence the parent.
    for (CImageButton* button : {&relationButton, &visitButton}) {
        button->SetEnabled(true);
        button->SetClickHandler(this, &CInfoBushouList::OnButton);
        button->parent = this;
    }
    faceButton.SetId(faceId);
    faceButton.x = 0;
    faceButton.y = 14;
    faceButton.width = 56;
    faceButton.height = 56;
    faceButton.SetEnabled(true);
    faceButton.parent = this;
    faceButton.SetClickHandler(this, &CInfoBushouList::OnFaceButton);
    struct SMarkerRect {
        CCmnMarkerString* marker;
        int x, y, w, h;
    };
    // The markers start hidden, and the row's Draw shows them once it knows the officer. Their id
    // of -1 keeps them apart from the numbered buttons.
    for (const SMarkerRect& r : {SMarkerRect{&postMarker, 57, 22, 28, 24}, SMarkerRect{&statusMarker, 57, 46, 48, 24}}) {
        r.marker->SetId(-1);
        r.marker->x = r.x;
        r.marker->y = r.y;
        r.marker->width = r.w;
        r.marker->height = r.h;
        r.marker->parent = this;
        r.marker->SetVisible(false);
    }
}

void CInfoBushouList::AddToFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CCmnControl* control : std::initializer_list<CCmnControl*>{this, &relationButton, &visitButton, &faceButton,
                                                                     &postMarker, &statusMarker}) {
        // The row hands its own layer to its parts here, so row.layer must be set before this
        // call, as the panel's Init does.
        control->layer = layer;
        layers.AddView(control);
    }
}

void CInfoBushouList::RemoveFromFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    // The parts leave before the row that is their parent, the reverse of AddToFrame.
    for (CCmnControl* control : std::initializer_list<CCmnControl*>{&relationButton, &visitButton, &faceButton,
                                                                     &postMarker, &statusMarker, this}) {
        layers.RemoveView(control);
    }
}

void CInfoBushouList::SetShown(bool shown) {
    SetVisible(shown);
    // The markers are views of their own on the layer and would stay on screen after the row is
    // gone. Showing needs no counterpart, because Draw turns them on for the officer at hand.
    if (!shown) {
        postMarker.SetVisible(false);
        statusMarker.SetVisible(false);
    }
}

void CInfoBushouList::SetOfficer(int id, int portraitSlot) {
    // While OnButton runs, the officer it works on must not change under it, so a new one is
    // parked and taken over by a later Update. A second call in the meantime replaces the first.
    if (busy != 0) {
        pendingOfficerId = id;
        pendingSlot = portraitSlot;
        pending = 1;
        return;
    }
    officerId = id;
    slot = portraitSlot;
}

void CInfoBushouList::Update() {
    if (!IsVisible() || officerId < 0 || officerId >= kPanelOfficerLimit) return;
    const int player = GetPlayerBushouId();
    // A visit on the spot needs a valid player officer who is idle, no lock on visiting, and an
    // officer he can approach in the city.
    const bool visit = player >= 0 && player < kPanelOfficerLimit && !PanelVisitBlocked() && IsBushouIdle(player) &&
                       CanApproachBushouInCity(player, officerId, CCity::kCount, nullptr);
    // Worked out anew on each update, and set just when a direct visit fails but a journey is
    // possible. OnButton reads it to choose between the two.
    travel = 0;
    bool enabled = visit;
    if (!visit && CanTravelToVisit()) {
        travel = 1;
        enabled = true;
    }
    visitButton.SetEnabled(enabled);
    // The player's own row offers no visit to himself.
    visitButton.SetVisible(officerId != player);
    // Done last, so the button state above still belongs to the previous officer; the next update
    // works it out for the new one.
    if (pending != 0 && busy == 0) {
        officerId = pendingOfficerId;
        slot = pendingSlot;
        pending = 0;
    }
}

// Answers whether the player could set out for the officer's home city. It changes nothing, so
// Update can ask it on each frame.
bool CInfoBushouList::CanTravelToVisit() const {
    const CBushou* player = GetPlayerBushou();
    const CBushou* officer = FindBushou(officerId);
    if (player == nullptr || officer == nullptr || PanelVisitBlocked() || !IsBushouIdle(player->id)) return false;
    const int where = player->GetLocationKind();
    if (where != 0 && where != 1 && where != 3) return false;
    const int home = officer->GetCityId();
    const int present = officer->GetPresentCityId();
    // The journey leads to the officer's home. If the player is already in that city and the
    // officer is elsewhere, going there would not reach him.
    if (home == player->GetPresentCityId() && present != home) return false;
    // A captive can be travelled to if the city where he is held belongs to the player's force.
    if (officer->state == kPanelCaptiveState) {
        const CCity* held = FindCity(present);
        if (held == nullptr || GetCityForceId(held) != GetBushouForceId(player)) return false;
    }
    // CanVisitBushou fills in the reason, and the || order guarantees that it is called before the
    // reason is read. A refusal still permits the journey unless the reason is one of the three
    // named here, and an active A timer overrides even those. A reason left at -1 counts as
    // permitted.
    int reason = -1;
    const bool allowed = CanVisitBushou(&reason, player->id, officer->id) ||
                         IsPlayerTimerActiveAById(static_cast<std::uint32_t>(officer->id)) ||
                         (reason != kVisitReasonLinked && reason != kVisitReasonHostile && reason != kVisitReasonVisitedForce);
    if (!allowed || home < 0 || home >= CCity::kCount) return false;
    return officer->id != player->id;
}

bool CInfoBushouList::TravelToVisit() {
    // Returns true once the visit target has been stored and the move started. A missing record,
    // an invalid home or a "no" to a question returns false with the old target untouched.
    const CBushou* player = GetPlayerBushou();
    const CBushou* officer = FindBushou(officerId);
    if (player == nullptr || officer == nullptr) return false;
    const int home = officer->GetCityId();
    if (home < 0 || home >= CCity::kCount) return false;
    // The loop stops at the first army that contains the player; -1 means that he travels in none.
    int army = -1;
    for (int n = 0; n < CGunzei::kCount && army < 0; ++n)
        if (IsPlayerInGunzeiById(n)) army = n;
    CMessageManager& m = GetMessageManager();
    // The old target goes only when the new one is committed: a "no" to a later question keeps it.
    if (player->GetLocationKind() == kPanelMarchingLocation) {
        const int old = GetPlayerVisitTargetId();
        // The question about dropping the old target is left out when the same officer is chosen
        // again.
        if (old >= 0 && old != officerId) {
            m.ClearArgs();
            m.SetBushouArg(old, 0);
            if (!RunYesNoBox(GetMessage(kPanelDropVisitMessage), true)) return false;
        }
        CGunzeiFunc* func = army >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(army)) : nullptr;
        // The player's army already stands on the node of the officer's home, so it enters that
        // place and no new journey is formed.
        if (func != nullptr && func->IsActive() && func->GetCurrentNode() != nullptr &&
            func->GetCurrentNode() == GetNode(static_cast<std::uint32_t>(home))) {
            m.ClearArgs();
            m.SetBushouArg(officerId, 0);
            if (!RunYesNoBox(GetMessage(kPanelEnterHereMessage), true)) return false;
            // Stored after the last question and before the entry, so the target is already in
            // place when the army enters.
            SetPlayerVisitTargetId(officerId);
            GetStrategyWinMgr().CloseInfoWindows();
            (void)func->EnterPlaceAtCurrentNode();
            return true;
        }
    }
    // The distance in the question is measured from the army's position on the map if the player
    // is in one, and otherwise from the city he is in.
    const int length = army >= 0 ? GetRouteLengthFromArmy(army, home)
                                 : GetRouteLengthBetweenCities(player->GetPresentCityId(), home);
    // The arguments must be in place before GetMessage is called for the text. Clearing them first
    // removes what the earlier questions left.
    m.ClearArgs();
    m.SetStringArg(GetPlaceName(home), 0);
    m.SetNumberArg(length, 0);
    m.SetBushouArg(officerId, 0);
    if (!RunYesNoBox(GetMessage(kPanelJourneyMessage), true)) return false;
    SetPlayerVisitTargetId(officerId);
    // From the office, leaving is requested through a flag; from elsewhere the map focus is moved
    // at once. Either way the army is formed afterwards.
    if (player->GetLocationKind() == kPanelOfficeLocation) {
        g_OfficeLeaveRequest = 1;
    } else {
        (void)GetMapFocus().FocusPlace(nullptr, 0);
    }
    (void)FormGunzeiAtBushou(player->id, home, false, -1);
    return true;
}

void CInfoBushouList::OnButton() {
    // Keeps the row's officer fixed for the whole handler: the windows and question boxes opened
    // below may let the panel refresh, and SetOfficer then parks its change. Each path must reach
    // the reset at the end, so an early return here would freeze the row on its officer.
    busy = 1;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const CCmnControl* pressed = GetWindowLayers().activated;
    if (pressed == &relationButton) {
        // The window is opened for the officer first, then the popup and the information windows
        // close, and only then does it run. The pending information flag is cleared after it has
        // ended.
        OpenSocialWnd(officerId);
        screen.ClosePopupAndInfo();
        RunSocialWnd();
        OnSocialWndClosed();
        screen.m_InfoPending = false;
    } else if (pressed == &visitButton) {
        const CBushou* player = GetPlayerBushou();
        const CBushou* officer = FindBushou(officerId);
        // travel alone does not decide: if the player is already in the officer's home city, the
        // press is handled as a visit on the spot.
        if (travel != 0 && player != nullptr && officer != nullptr && player->GetPresentCityId() != officer->GetCityId()) {
            // After a "no" the information windows stay open and the focus is kept, so the player
            // can choose again.
            if (TravelToVisit()) {
                screen.CloseInfoWindows();
                screen.m_InfoPending = false;
                GetWindowLayers().ClearFocus();
            }
        } else if (player != nullptr) {
            SetPlayerVisitTargetId(officerId);
            if (player->GetLocationKind() == kPanelOfficeLocation) {
                g_OfficeLeaveRequest = 1;
                // In the office the visit cannot start yet: the target is stored, leaving is
                // requested, and the visit is marked as pending. Elsewhere the visit command runs
                // right away.
                screen.m_PendingVisit = true;
            } else {
                screen.CloseInfoWindows();
                RunHoumonCommand(false);
            }
            screen.m_InfoPending = false;
        }
    }
    busy = 0;
}

void CInfoBushouList::OnFaceButton() {
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return;
    // The information windows close before the list runs, and the pending flag is cleared once the
    // list has returned.
    PanelCloseInfoForList();
    const std::vector<CBushou*> list = {officer};
    RunInfoIchiranBushouList(list, SInfoBrowseArgs{0, true, nullptr, true});
    GetStrategyWinMgr().m_InfoPending = false;
}

void CInfoBushouList::OnSocialWndClosed() {}

void CInfoBushouList::Draw() {
    if (!IsVisible() || officerId < 0 || officerId >= kPanelOfficerLimit) {
        // Returning alone would not be enough: the markers are drawn by their layer and would keep
        // showing the last officer's words.
        postMarker.SetVisible(false);
        statusMarker.SetVisible(false);
        return;
    }
    const CBushou* officer = FindBushou(officerId);
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(officerId), 1);
    // A portrait that could not be drawn is hidden, so the slot does not show an earlier officer's
    // face.
    prims.face.SetHidden(!DrawBushouFaceSmall(&prims.face, face, {x0, y0 + 14}, {56, 56}, slot, false));
    DrawBushouForceFlag(&prims.flag, {x0 + 6, y0 + 1}, officerId);
    if (g_RscStationTable != nullptr) {
        prims.icon.SetHidden(false);
        SetPrimSprite(g_RscStationTable, &prims.icon, 896, {x0 + 91, y0 + 22});
    } else {
        prims.icon.SetHidden(true);
    }
    CTextLayout* layout = GetTextLayout();
    const char* name = PanelOfficerCell(5, officer);
    const char* closeness = PanelOfficerCell(106, officer);
    // Both texts start hidden and are shown when there is something to lay out, so an empty cell
    // or a missing layout does not repeat the previous text.
    prims.name.SetHidden(true);
    prims.closeness.SetHidden(true);
    if (layout != nullptr) {
        if (name != nullptr && name[0] != '\0') {
            layout->Init(x0 + 28, y0 + 2, 20, 20, 9, 18);
            prims.name.SetHidden(false);
            (void)layout->Draw(&prims.name, name, 0);
        }
        if (closeness != nullptr && closeness[0] != '\0') {
            layout->Init(x0 + 158, y0 + 24, 20, 20, 9, 18);
            // With this anchor the x given above is where the text ends: 158, the right edge of
            // the row. The name keeps the anchor it gets from Init.
            layout->anchor = kAnchorTopRight;
            prims.closeness.SetHidden(false);
            (void)layout->Draw(&prims.closeness, closeness, 0);
        }
    }
    QueueControlPrims(&prims);
    // The first matching case wins, in the order D, C, not acquainted with the player, A, B. An
    // officer with both the D and the A timer active shows 883, not 882.
    int status = -1;
    if (officer != nullptr) {
        const int player = GetPlayerBushouId();
        if (IsPlayerTimerActiveD(officer))
            status = 883;
        else if (IsPlayerTimerActiveC(officer))
            status = 884;
        else if (player >= 0 && !officer->KnowsBushou(player))
            status = 1538;
        else if (IsPlayerTimerActiveA(officer))
            status = 882;
        else if (IsPlayerTimerActiveB(officer))
            status = 885;
    }
    // The markers are the row's layer's to draw (after the row): drawn here as well, each plate
    // went a second time over its own words.
    statusMarker.SetVisible(status >= 0);
    if (status >= 0) statusMarker.SetText(GetSystemText(status));
    // A missing officer is given post 15, which has no text, so the marker is hidden without a
    // case of its own.
    const int postText = GetOfficerRowPostText(officer != nullptr ? officer->GetPost() : 15);
    postMarker.SetVisible(postText >= 0);
    if (postText >= 0) postMarker.SetText(GetSystemText(postText));
}

// ---------------------------------------------------------------------------------------------
// The panel

CMainCityInfoWinBase::CMainCityInfoWinBase() {
    layer = kCityPanelLayer;
    // Room for one full officer list is set aside up front for both vectors. The page joins three
    // lists, so they may still grow.
    officers.reserve(CCity::BushouIdList::kCapacity);
    scratch_.reserve(CCity::BushouIdList::kCapacity);
}

bool CMainCityInfoWinBase::Init() {
    // A second set-up (a new session on the same screen) does not stand the panel twice.
    Detach();
    const SAnchor anchor = GetMainInfoWinAnchor();
    SetIdAndRect(kCityPanelId, SViewRect{anchor.x, anchor.y, kCityPanelWidth, kCityPanelHeight});
    layer = kCityPanelLayer;
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(this);
    SetActive(false);
    tabGroup.SetId(kCityPanelTabGroup);
    tabGroup.owner = this;
    tabGroup.parent = this;
    tabGroup.layer = layer;
    // Emptied because the tabs are added again below; a repeated Init would otherwise list each
    // tab twice.
    tabGroup.members.clear();
    constexpr int kTabKinds[3] = {136, 135, 134};
    constexpr int kTabX[3] = {7, 65, 123};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // A tab's id is its page number, counted up from kCityPanelPageGeneral. SelectedPage
        // relies on this when it returns the id of the selected tab.
        tabs[i].Setup(kCityPanelPageGeneral + static_cast<int>(i), kTabKinds[i], kTabX[i], 4, 1.0f);
        tabs[i].SetEnabled(true);
        tabs[i].SetPressSound(1);
        tabGroup.AddButton(&tabs[i], i == 0);
    }
    tabGroup.AddToFrame();
    // Starts equal to the selected page, so the first Refresh does not take the starting page for
    // a page change.
    previousPage = SelectedPage();
    listButton.Setup(kCityPanelListButton, 7, 153, 94, 1.0f);
    listButton.SetEnabled(true);
    listButton.SetClickHandler(this, &CMainCityInfoWinBase::OnCityListButton);
    listButton.parent = this;
    listButton.layer = layer;
    layers.AddView(&listButton);
    officerListButton.Setup(kCityPanelOfficerListButton, 7, 50, 120, 1.0f);
    officerListButton.SetClickHandler(this, &CMainCityInfoWinBase::ShowBushouInfoList);
    officerListButton.SetVisible(false);
    officerListButton.parent = this;
    officerListButton.layer = layer;
    layers.AddView(&officerListButton);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        CIconGijutsuWin& icon = icons[i];
        icon.SetId(kCityPanelFirstIcon + static_cast<int>(i));
        icon.x = kPanelIconX[i];
        icon.y = kPanelIconY[i];
        icon.width = 28;
        icon.height = 28;
        icon.SetVisible(false);
        icon.parent = this;
        icon.layer = layer;
        layers.AddView(&icon);
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        CInfoBushouList& row = rows[k];
        const int n = static_cast<int>(k);
        // The ids run on from row to row: row 2 gets 355 for its relation button, 359 for its
        // visit button and 363 for its face. A fifth row would make these ranges overlap.
        row.Setup(kPanelFirstRelationId + n, kPanelFirstVisitId + n, kPanelFirstFaceId + n, 2, kPanelRowY[k]);
        row.SetShown(false);
        row.parent = this;
        // Set before AddToFrame, which copies the row's layer to its parts.
        row.layer = layer;
        row.AddToFrame();
    }
    scrollBar.Setup(kCityPanelScrollBar, this, 166, 120, 16, 310, 20, 10, 0);
    scrollBar.layer = layer;
    scrollBar.AddToFrame();
    scrollBar.SetVisible(false);
    // The wheel area is relative to the bar: 166 - 164 = 2 is the left edge of the rows, and its
    // width of 180 reaches 182, the far side of the bar. Its height of 310 runs from y 120 to 430,
    // the bottom of the last row at 360 + 70.
    scrollBar.wheelX = -164;
    scrollBar.wheelY = 0;
    scrollBar.wheelWidth = 180;
    scrollBar.wheelHeight = 310;
    SetVisible(false);
    return true;
}

// Takes the panel's parts off their layers before the panel itself. Init calls it first, so on the
// first set-up these removals run for controls that have not been added yet.
void CMainCityInfoWinBase::Detach() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CInfoBushouList& row : rows) row.RemoveFromFrame();
    for (CIconGijutsuWin& icon : icons) layers.RemoveView(&icon);
    layers.RemoveView(&officerListButton);
    scrollBar.RemoveFromFrame();
    tabGroup.RemoveFromFrame();
    layers.RemoveView(&listButton);
    layers.RemoveView(this);
}

void CMainCityInfoWinBase::Open() {
    // Refreshed before it becomes visible, so the first frame does not show the contents of an
    // earlier city.
    Refresh();
    SetVisible(true);
    SetActive(false);
}

void CMainCityInfoWinBase::Close() {
    SetVisible(false);
    closed = 1;
}

void CMainCityInfoWinBase::Relayout() {
    const SAnchor anchor = GetMainInfoWinAnchor();
    SetIdAndRect(kCityPanelId, SViewRect{anchor.x, anchor.y, kCityPanelWidth, kCityPanelHeight});
}

void CMainCityInfoWinBase::SetCity(int cityId, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    closed = 0;
    flags = {a, b, c};
    focusRef.cityId = cityId;
    focusRef.Update();
    // Read back after Update, so city holds the id as the reference left it, not the argument.
    city = focusRef.cityId;
    Refresh();
}

void CMainCityInfoWinBase::SetPreviewCity(int cityId) {
    // From here the preview takes precedence over focusRef, whose city is kept for when the
    // preview ends.
    preview = 1;
    previewRef.cityId = cityId;
    previewRef.Update();
    Refresh();
}

const CityInfoRef& CMainCityInfoWinBase::GetCurrentCityRef() const { return preview != 0 ? previewRef : focusRef; }

int CMainCityInfoWinBase::SelectedPage() const {
    // Without a selected tab the general page counts as selected.
    return tabGroup.selected != nullptr ? tabGroup.selected->GetId() : kCityPanelPageGeneral;
}

void CMainCityInfoWinBase::SelectPage(int page) {
    // An id that belongs to no tab leaves the selection as it is.
    for (CImageButton& tab : tabs)
        if (tab.GetId() == page) tabGroup.Select(&tab);
}

bool CMainCityInfoWinBase::IsPanelControl(const CCmnControl* control) const {
    if (control == nullptr) return false;
    if (control == this || control == &tabGroup || control == &listButton || control == &officerListButton ||
        control == &scrollBar)
        return true;
    for (const CImageButton& tab : tabs)
        if (control == &tab) return true;
    for (const CIconGijutsuWin& icon : icons)
        if (control == &icon) return true;
    for (const CInfoBushouList& row : rows)
        if (control == &row || control == &row.relationButton || control == &row.visitButton ||
            control == &row.faceButton)
            return true;
    // Catches the scroll bar's own inner controls by following the parents upwards until the bar
    // or the top is reached.
    for (const CCmnView* v = control->parent; v != nullptr; v = v->parent)
        if (v == &scrollBar) return true;
    return false;
}

void CMainCityInfoWinBase::ClearContent() {
    focusRef = CityInfoRef{};
    previewRef = CityInfoRef{};
    city = -1;
    flags = {};
    officers.clear();
    preview = 0;
    for (CInfoBushouList& row : rows) {
        row.officerId = -1;
        // One below kPanelFirstRowSlot, so an emptied row does not share a portrait slot with the
        // rows that FillRows fills.
        row.slot = 14;
        // A parked officer is dropped too; otherwise a later Update could bring him back into the
        // emptied row.
        row.pending = 0;
    }
}

void CMainCityInfoWinBase::HideParts() {
    listButton.SetVisible(false);
    for (CImageButton& tab : tabs) tab.SetVisible(false);
    tabGroup.SetVisible(false);
    officerListButton.SetVisible(false);
    for (CIconGijutsuWin& icon : icons) icon.SetVisible(false);
    // On the other pages Refresh has already hidden the rows and the scroll bar, so they are left
    // alone here.
    if (SelectedPage() == kCityPanelPageOfficers) {
        const std::size_t shown = std::min(officers.size(), rows.size());
        for (std::size_t k = 0; k < shown; ++k) rows[k].SetShown(false);
        scrollBar.SetVisible(false);
    }
}

void CMainCityInfoWinBase::ShowBushouRows(bool shown) {
    if (SelectedPage() != kCityPanelPageOfficers) return;
    // With fewer officers than rows the spare rows are not touched, so showing the page again does
    // not bring up empty rows.
    const std::size_t count = std::min(officers.size(), rows.size());
    for (std::size_t k = 0; k < count; ++k) rows[k].SetShown(shown);
    scrollBar.SetVisible(shown);
}

void CMainCityInfoWinBase::Update() {
    if (!IsVisible()) return;
    // While the map's introduction is pending the panel hides itself, and being hidden it no
    // longer updates until something shows it again.
    if (MapIntroPending) {
        SetVisible(false);
        return;
    }
    if (focusRef.city == nullptr) HideParts();
    const int hovered = GetWindowLayers().GetHoveredControlId();
    switch (hovered) {
    case kCityPanelListButton: SetFrameHintText(GetSystemText(70)); break;
    case kCityPanelPageGeneral: SetFrameHintText(GetSystemText(46)); break;
    case kCityPanelPageMilitary: SetFrameHintText(GetSystemText(47)); break;
    case kCityPanelPageOfficers: SetFrameHintText(GetSystemText(48)); break;
    case kCityPanelOfficerListButton:
        if (officerListButton.IsEnabled()) {
            SetFrameHintText(GetSystemText(1493));
        } else {
            (void)std::snprintf(hint, sizeof hint, "%s", GetMessage(kPanelNoOfficersMessage));
            // The hint is given the panel's own copy of the message, a buffer that outlives this
            // call.
            SetFrameHintText(hint);
        }
        break;
    default: break;
    }
    Refresh();
    // Stored after Refresh, which needs the page of the previous update to notice a change.
    previousPage = SelectedPage();
}

void CMainCityInfoWinBase::BuildOfficerList(const CCity* c) {
    // Built in scratch_ and not in officers, so that Refresh can compare the fresh list with the
    // one on display.
    CollectPanelOfficers(c, false, scratch_);
    SortPanelOfficers(scratch_, kPanelOfficerSort, std::size(kPanelOfficerSort));
}

void CMainCityInfoWinBase::FillRows() {
    // Remembers which position the rows now show; Refresh refills them when the bar has moved away
    // from it.
    appliedPosition = static_cast<std::int32_t>(scrollBar.position);
    std::size_t k = 0;
    for (std::size_t n = scrollBar.position; n < officers.size() && k < rows.size(); ++n, ++k) {
        CInfoBushouList& row = rows[k];
        // The portrait slot follows the place in the list, not the row. At position 5 the officers
        // 5 to 8 get slots 16, 17, 18 and 15; after scrolling by one, officer 6 still has 17. Four
        // neighbours never share a slot.
        row.SetOfficer(officers[n]->id, kPanelFirstRowSlot + static_cast<int>(n % 4));
        row.SetShown(true);
    }
    for (; k < rows.size(); ++k) rows[k].SetShown(false);
}

void CMainCityInfoWinBase::Refresh() {
    ++refreshes;
    listButton.SetVisible(true);
    tabGroup.SetVisible(true);
    for (CImageButton& tab : tabs) tab.SetVisible(true);
    const int page = SelectedPage();
    officerListButton.SetVisible(page == kCityPanelPageGeneral);
    officerListButton.SetEnabled(false);
    // Chosen once, so the icons, the officers and the tabs below all describe the same city.
    const CCity* c = preview != 0 ? previewRef.city : focusRef.city;
    const bool hasOfficers = PanelCityHasOfficers(c);
    if (c != nullptr) officerListButton.SetEnabled(hasOfficers);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        CIconGijutsuWin& icon = icons[i];
        const int tech = c != nullptr ? c->GetTechId(static_cast<unsigned>(i)) : -1;
        // A slot without a valid technology gets -1. Its icon may then be visible but draws
        // nothing and gives no hint.
        icon.techId = tech >= 0 && tech < kPanelTechLimit ? tech : -1;
        icon.done = c != nullptr && c->GetTechDone(static_cast<unsigned>(i)) != 0 ? 1 : 0;
        icon.SetVisible(page == kCityPanelPageMilitary);
    }
    if (page == kCityPanelPageOfficers) {
        BuildOfficerList(c);
        bool fill = false;
        // The comparison covers the order as well as the officers, so a changed sort result counts
        // as a new list. A new list begins at the top.
        if (scratch_ != officers) {
            officers.assign(scratch_.begin(), scratch_.end());
            scrollBar.SetRange(static_cast<std::uint32_t>(officers.size()), kCityPanelRows, 0);
            fill = true;
        } else if (page != previousPage) {
            // Coming back to the page with the same list restores the last scroll position. The
            // maximum stops a negative position from turning into a huge unsigned one.
            scrollBar.SetRange(static_cast<std::uint32_t>(officers.size()), kCityPanelRows,
                               static_cast<std::uint32_t>(std::max(appliedPosition, 0)));
            fill = true;
        }
        // Rows are refilled on a change and otherwise left alone, which matters because Refresh
        // runs on each visible update.
        if (fill || static_cast<std::int32_t>(scrollBar.position) != appliedPosition) FillRows();
        scrollBar.SetVisible(true);
    } else {
        for (CInfoBushouList& row : rows) row.SetShown(false);
        scrollBar.SetVisible(false);
    }
    // Without officers the third tab disappears, and a panel still on that page has to be moved to
    // another one.
    if (!hasOfficers) {
        tabs[2].SetVisible(false);
        if (page == kCityPanelPageOfficers) {
            CImageButton& military = tabs[1];
            if (military.IsEnabled()) {
                // Set before Click, because handlers such as CInfoBushouList::OnButton read
                // activated to learn which control was pressed.
                GetWindowLayers().activated = &military;
                military.Click();
            } else {
                if (military.refusedSound < 1280) PlayControlSound(military.refusedSound);
            }
        }
    }
}

void CMainCityInfoWinBase::OnCityListButton() { ShowCityInfoList(); }

void CMainCityInfoWinBase::ShowCityInfoList() {
    // The list opens on the set city even during a preview, whereas the officer list below follows
    // the city being shown.
    if (focusRef.cityId < 0) return;
    PanelCloseInfoForList();
    RunInfoIchiranCityView(focusRef.cityId, 0, nullptr);
    GetStrategyWinMgr().m_InfoPending = false;
}

void CMainCityInfoWinBase::ShowBushouInfoList() {
    std::vector<CBushou*> list;
    // The player's officer is included here, unlike on the page. The list is gathered and sorted
    // before the information windows close.
    CollectPanelOfficers(GetCurrentCityRef().city, true, list);
    SortPanelOfficers(list, kPanelListSort, std::size(kPanelListSort));
    PanelCloseInfoForList();
    RunInfoIchiranBushouList(list, SInfoBrowseArgs{0, true, nullptr, true});
    GetStrategyWinMgr().m_InfoPending = false;
}

void RefreshMainCityPanel() {
    RecordCall("RefreshMainCityPanel");
    // Does nothing while there is no strategy screen, so callers need not check for one.
    if (g_StrategyScreen != nullptr) g_StrategyScreen->m_CityInfoWin.Refresh();
}
