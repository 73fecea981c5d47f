/*
 * Chooses and formats what the city plate shows about corps, viceroy, governor and council
 * objectives. Each Refresh starts from cityId, follows ids through the plan, city, corps and
 * officer records, and leaves the label empty when a link is missing or the city does not qualify.
 * The viceroy and governor panes share one Refresh and one DrawBehind and differ in two virtual
 * methods; Refresh stores the chosen officer, and DrawBehind later draws the face from that stored
 * id. The texts therefore change on a refresh, while the face position is recomputed at each draw.
 */
#include "screens/mapinfo/city_pane_personnel.h"

#include <algorithm>

#include "data/bushou_kao.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "screens/system_button_win.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kPersonnelGovernorColumn = 5;
constexpr int kPersonnelCityObjectiveColumn = 9;
constexpr int kPersonnelCorpsObjectiveColumn = 2;
constexpr int kPersonnelCityMode = 27;
constexpr int kPersonnelCorpsMode = 28;
constexpr int kPersonnelFaceVariant = 1;
constexpr int kPersonnelDayRange = 0xFFFF;

// The screen's council objective: kind, corps and city.
constexpr std::size_t kCouncilKind = 0;
constexpr std::size_t kCouncilCorps = 1;
constexpr std::size_t kCouncilCity = 2;

// Gives -1 for an officer without a record, so callers have to make sure that the city they
// compare with is not negative.
int HomeCityOf(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    return officer != nullptr ? ReadCityId(officer->cityId) : -1;
}

// The days-left text of a deadline; empty when it is today or past.
void SetDaysText(CCmnString* label, int deadline) {
    const int left = GetPaneDaysLeft(deadline, GetGameData().state.dayCount);
    if (left <= 0) {
        label->SetText("");
        return;
    }
    char text[48];
    (void)FormatDataText(text, sizeof(text), GetSystemText(CInfoShimeiWin::kDaysFormat), {left});
    label->SetText(text);
}

}  // namespace

int GetPaneDaysLeft(int deadline, int today) {
    // Both days are clamped first, so the difference cannot overflow. A deadline of 70000 on day
    // 65530 counts as 65535 and leaves 5 days; a deadline of -3 counts as 0 and leaves none.
    const int due = std::clamp(deadline, 0, kPersonnelDayRange);
    const int now = std::clamp(today, 0, kPersonnelDayRange);
    return due > now ? due - now : 0;
}

// ---------------------------------------------------------------------------------------------
// Corps

void CInfoCityGundanWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&label, kLabelRect, kPaneNoCaption, kPaneValueColour, 0);
    AddPart(&label);
}

void CInfoCityGundanWin::Refresh() {
    const CGundanHenseiPlan& plan = GetStrategyWinMgr().m_HenseiPlan;
    GundanCityEntry entry;
    // A missing plan entry, an empty slot and a slot without a leader all end as -1, which gives
    // an empty label.
    const int slot = plan.FindCity(&entry, cityId) ? entry.plannedSlot : -1;
    const int leader = slot >= 0 ? plan.GetLeaderId(slot) : -1;
    label.SetText(leader >= 0 && leader < CBushou::kCount ? MakeGundanNameById(leader) : "");
}

// ---------------------------------------------------------------------------------------------
// Viceroy and governor

void CInfoCityTotokuWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&label, kLabelRect, kPaneNoCaption, kPaneValueColour, 0);
    AddPart(&label);
    face.frame.SetHidden(true);
    face.face.mask.SetHidden(true);
    face.face.portrait.SetHidden(true);
    face.face.tint.SetHidden(true);
    face.face.gauge.SetHidden(true);
}

// The corps leader shows on the plate of his home city alone, so the corps' other cities show no
// viceroy. A ruler is not shown as viceroy at all.
int CInfoCityTotokuWin::ChooseOfficer() const {
    const int leader = GetCityGundanLeaderIdById(cityId);
    const CBushou* officer = FindBushou(leader);
    // Refresh has checked the range of cityId before calling, so a home city of -1 cannot match
    // here.
    if (officer == nullptr || IsBushouRuler(officer) || HomeCityOf(leader) != cityId) return -1;
    return leader;
}

const char* CInfoCityTotokuWin::OfficerText(int id) const { return MakeGundanNameById(id); }

int CInfoCityTaishuWin::ChooseOfficer() const {
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return -1;
    const int governor = ReadBushouId(city->taishuId);
    const CBushou* officer = FindBushou(governor);
    if (officer == nullptr) return -1;
    // Unlike the viceroy pane, a ruler may appear here, but only in his home city. Any other
    // governor shows wherever his own home is.
    if (IsBushouRuler(officer) && HomeCityOf(governor) != cityId) return -1;
    return governor;
}

const char* CInfoCityTaishuWin::OfficerText(int id) const {
    int key = 0;
    return GetBushouColumnValueById(kPersonnelGovernorColumn, id, &key, nullptr);
}

void CInfoCityTotokuWin::Refresh() {
    // The range check comes before the virtual call, so both versions of ChooseOfficer can rely on
    // a valid city id. The result is kept for DrawBehind.
    officer = cityId >= 0 && cityId < CCity::kCount ? ChooseOfficer() : -1;
    label.SetText(officer >= 0 ? OfficerText(officer) : "");
}

// The queue call at the end passes the address of the frame with the size of the whole
// SPaneFacePrims. The frame must stay the first member, and whatever is added to that struct is
// queued as well.
void CInfoCityTotokuWin::DrawBehind() {
    const bool shown = officer >= 0;
    face.frame.SetHidden(!shown);
    // With no officer the method returns before queuing, so neither frame nor face is drawn.
    if (!shown) {
        face.face.mask.SetHidden(true);
        face.face.portrait.SetHidden(true);
        face.face.gauge.SetHidden(true);
        return;
    }
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetInfoFrame(&face.frame, SPrimPoint{origin.x + kFrameRect.x, origin.y + kFrameRect.y},
                 SPrimPoint{kFrameRect.width, kFrameRect.height});
    SFacePlateArgs args;
    args.size = SPrimPoint{kFaceRect.width, kFaceRect.height};
    args.faceId = GetBushouKaoId(FindBushou(officer), kPersonnelFaceVariant);
    args.fill = 0.0f;
    DrawBushouFacePlate(&face.face, args, SPrimPoint{origin.x + kFaceRect.x, origin.y + kFaceRect.y});
    (void)QueuePanePrims(&face.frame, sizeof(face));
}

// ---------------------------------------------------------------------------------------------
// Council

void CInfoShimeiWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&objective, kObjectiveRect, kPaneNoCaption, kPaneValueColour, 0);
    SetupPaneLabel(&days, kDaysRect, kPaneNoCaption, kPaneBadColour, 0);
    AddPart(&objective);
    AddPart(&days);
}

void CInfoShimeiWin::Refresh() {
    // Both texts are cleared first, so every early return below leaves the pane blank instead of
    // showing the previous city.
    objective.SetText("");
    days.SetText("");
    // Set ahead of the returns, so the colour follows the lock even when there is no text.
    objective.label.colourSlot = lock != 0 ? kLockedColour : kPaneValueColour;
    const CCity* city = FindCity(cityId);
    const CBushou* player = GetPlayerBushou();
    if (city == nullptr || player == nullptr) return;
    const int playerForce = GetBushouForceId(player);
    // The player sees objectives as ruler for all cities of his force, or as corps leader for
    // cities of his own corps. The tests for negative ids stop two missing forces or corps from
    // counting as equal.
    const bool byRuler = IsBushouRuler(player) && playerForce >= 0 && GetCityForceId(city) == playerForce;
    const bool byCorps = !byRuler && IsBushouGundanLeader(player) && ReadGundanId(player->gundanId) >= 0 &&
                         ReadGundanId(city->gundanId) == ReadGundanId(player->gundanId);
    if (!byRuler && !byCorps) return;
    const int mode = GetStrategyWinMgr().m_ScreenMode;
    int key = 0;
    // The close view shows the city's objective in any screen mode, but the days are added in the
    // city mode alone.
    if (mode == kPersonnelCityMode || IsMapCloseView()) {
        objective.SetText(GetCityColumnValue(kPersonnelCityObjectiveColumn, city, &key, nullptr));
        if (mode == kPersonnelCityMode) SetDaysText(&days, city->policyDueDay);
    } else if (mode == kPersonnelCorpsMode) {
        const CGundan* corps = FindGundan(ReadGundanId(city->gundanId));
        // The corps objective appears once, on the plate of the corps leader's home city.
        if (corps == nullptr || HomeCityOf(ReadBushouId(corps->leaderId)) != cityId) return;
        objective.SetText(GetGundanColumnValue(kPersonnelCorpsObjectiveColumn, corps, &key));
        SetDaysText(&days, corps->policyDueDay);
    }
}

// ---------------------------------------------------------------------------------------------
// Objective city

void CInfoJikkouCityWin::Setup() {
    BeginSetup();
    SetupPaneLabel(&label, kLabelRect, kPaneNoCaption, kPaneValueColour, 0);
    AddPart(&label);
}

void CInfoJikkouCityWin::Refresh() {
    label.SetText("");
    const auto& council = GetStrategyWinMgr().m_CouncilValues;
    // Kind 1 marks the home city of the leader of the council's corps and kind 2 marks the city
    // named directly; any other kind leaves the label empty.
    switch (council[kCouncilKind]) {
        case 1: {
            const CGundan* corps = FindGundan(council[kCouncilCorps]);
            // The test of cityId matters because HomeCityOf returns -1 for a leader without a
            // record, which would equal the id of a pane without a city.
            if (corps != nullptr && cityId >= 0 && HomeCityOf(ReadBushouId(corps->leaderId)) == cityId)
                label.SetText(GetSystemText(kCorpsText));
            break;
        }
        case 2:
            if (cityId >= 0 && council[kCouncilCity] == cityId) label.SetText(GetSystemText(kCityText));
            break;
        default: break;
    }
}
