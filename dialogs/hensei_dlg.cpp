/*
 * Runs the modal screen that shows and edits a sortie plan one army at a time, from its officers
 * and troop types to its soldiers and days of provisions. RunHenseiDialog binds the caller's plan,
 * opens the controls and polls them in RunLoop until OK, back or a right click. Button handlers
 * write straight into the plan and then call Refresh, which recomputes the plan and brings the
 * texts, buttons and unit panels back in line with it. Days and scrolling come the other way:
 * Update reads the slider and the scroll bar every frame. The slider must therefore be loaded from
 * an army before Refresh runs for it, because Refresh writes the slider's days into that army.
 */
#include "dialogs/hensei_dlg.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/city.h"
#include "data/game.h"
#include "data/heika.h"
#include "lists/hensei_choosers.h"
#include "rules/army_command.h"
#include "rules/bushou_values.h"
#include "rules/city_front.h"
#include "rules/city_troop_types.h"
#include "rules/player.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/number_input.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kHenseiWidth = 938;
constexpr int kHenseiHeight = 530;
// Open asks for the anchor of a 584 high dialog although the window itself is 530 high, so
// changing one of the two heights does not change the other.
constexpr int kHenseiAnchorHeight = 584;
constexpr int kHenseiGuideText = 46;
// The most soldiers one unit is given here. It also keeps the amount within the unit's 16-bit
// troops field, whose largest value is 65535.
constexpr int kHenseiSoldierCap = 30000;
constexpr int kHenseiCitySoldierCap = 100000;
constexpr int kHenseiStockCap = 1000000;
constexpr int kHenseiDaysCap = 180;
constexpr int kHenseiNoneText = 648;
constexpr int kHenseiDaysText = 526;
// The smallest amount the number inputs accept. A limit below it disables the soldier buttons in
// Refresh and makes the handlers return early.
constexpr int kHenseiMinimumSoldiers = 1000;
constexpr int kHenseiVisiblePanels = 5;
// The "none" row of the siege weapon list carries this id. A unit without a siege weapon stores
// kHenseiNoSiege instead, so a choice is translated before it is stored.
constexpr int kHenseiNoneWeapon = 39;
constexpr int kHenseiNoSiege = 0xFF;
constexpr int kHenseiLeaderVoice = 117;
constexpr int kHenseiButtonFirstText = 759;
constexpr int kHenseiOkKind = 15;
constexpr int kHenseiBackKind = 11;
constexpr int kHenseiCentredBackKind = 17;
constexpr int kHenseiPrevKind = 185;
constexpr int kHenseiNextKind = 186;
constexpr std::array<int, 5> kHenseiValueTexts = {757, 758, 766, 1151, 1488};
constexpr std::array<int, 7> kHenseiHeaderTexts = {783, 919, 920, 572, 728, 573, 1063};
// Over the unit panels' columns: the officers button, the two values, the four choice buttons.
constexpr std::array<int, 7> kHenseiHeaderX = {0, 380, 444, 508, 604, 688, 788};

// Holds the test double in a local static, created on first use and shared by RunHenseiDialog and
// InstallHenseiDialogDouble.
HenseiDialogDouble& HenseiDouble() {
    static HenseiDialogDouble stand;
    return stand;
}

// Empty seats hold -1, so this range check also tells a filled seat from an empty one. A unit
// counts as present when its first seat passes.
bool HenseiOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
// Points into the game's own officer table, so callers do not own the result. Null for an id out
// of range.
CBushou* HenseiBushou(int id) { return HenseiOfficer(id) ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr; }

// Zero for an empty seat, which makes the soldier limit of a unit without a leader zero too.
int HenseiCapacity(int id) { return HenseiOfficer(id) ? GetBushouTroopCapacity(HenseiBushou(id)) : 0; }

// A missing city counts as having no soldiers, and a larger population than 100000 is cut to that,
// so the shown remainder and the limits work from the same figure.
int HenseiCitySoldiers(const CCity* city) {
    return city != nullptr ? std::clamp(city->heiJinkou, 0, kHenseiCitySoldierCap) : 0;
}

// A unit slot back to its defaults; its place in the plan stays.
void ClearHenseiUnit(CButai& unit) {
    const std::uint16_t id = unit.id;
    const std::uint8_t writing = unit.writing;
    unit.Clear();
    unit.id = id;
    unit.writing = writing;
}

std::vector<int> HenseiTypeIds(const std::vector<const CHeika*>& list) {
    std::vector<int> out;
    for (const CHeika* h : list)
        if (h != nullptr) out.push_back(h->id);
    return out;
}

// Adds the first three effective abilities into one figure, used only to order the rows of the
// unit officers' list.
int HenseiAbilitySum(const CBushou* officer) {
    int sum = 0;
    for (int a = 0; a < 3; ++a) sum += GetBushouEffectiveAbility(officer, a, false);
    return sum;
}

// A chooser list run modally: the frame's focus cleared and the caption's system buttons held
// off for its time. True when the player confirmed.
bool RunHenseiList(const SHenseiChooserRequest& request, std::vector<int>* chosen) {
    GetWindowLayers().ClearFocus();
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    const bool ok = RunHenseiChooser(request, chosen);
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    return ok;
}

// Runs a one-choice list (previewing the unit, when one is given): the chosen id, or -1.
int RunHenseiChoice(EHenseiChooser kind, bool view, std::vector<int> rows, const CButai* unit = nullptr) {
    SHenseiChooserRequest request;
    request.kind = kind;
    request.view = view;
    request.rows = std::move(rows);
    request.unit = unit;
    std::vector<int> chosen;
    // A cancelled list and a list confirmed without a choice both come back as -1, so callers need
    // a single test.
    return RunHenseiList(request, &chosen) && !chosen.empty() ? chosen.front() : -1;
}

}  // namespace

// The soldiers this unit could hold if its present ones went back to the city first. With 20000 in
// the city and an army of 12000 that includes this unit's 5000, the result is 20000 + 5000 - 12000
// = 13000. It goes negative when the army is over-committed, and UnitSoldierLimit clamps that.
int GetHenseiUnitSpare(CCmdShutsujinParam& plan, int army, const CButai& unit) {
    const CCity* city = plan.GetArmyBaseCity(army);
    const CCmdShutsujinArmy* a = plan.GetArmy(army);
    if (city == nullptr || a == nullptr) return 0;
    return HenseiCitySoldiers(city) + std::min<int>(unit.troops, kHenseiSoldierCap) - a->soldiers;
}

void ShowHenseiReason(int message) { SetFrameHintText(GetMessage(static_cast<std::uint32_t>(message))); }

CCmdHenseiDlgBase::CCmdHenseiDlgBase() {
    hideMainLayers = 1;
    layer = kCmdDlgLayer;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kHenseiGuideText;
        manager->SetCaptionText("");
    }
}

CCmdHenseiDlgBase::~CCmdHenseiDlgBase() {
    // RunHenseiDialog closes the dialog itself, so this only acts when an open dialog is destroyed
    // some other way.
    if (open_) Close();
}

// Editing needs a plan that is not fixed and whose decider is the player. The range check on the
// decider keeps an empty id from counting as the player should both ids be -1.
bool CCmdHenseiDlgBase::IsEditable() const {
    return candidate_ != nullptr && !candidate_->fixedPlan && HenseiOfficer(candidate_->decider) &&
           candidate_->decider == GetPlayerBushouId();
}

// Counts the army slots that have a base city. Navigation uses the count minus one as the last
// index, so the planned armies have to fill the slots from 0 without gaps.
int CCmdHenseiDlgBase::PlannedArmies() const {
    if (candidate_ == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < kSortiePlanArmies; ++i)
        if (candidate_->GetArmyBaseCity(i) != nullptr) ++n;
    return n;
}

CCmdShutsujinArmy* CCmdHenseiDlgBase::Army() { return candidate_ != nullptr ? candidate_->GetArmy(army_) : nullptr; }
CCity* CCmdHenseiDlgBase::BaseCity() { return candidate_ != nullptr ? candidate_->GetArmyBaseCity(army_) : nullptr; }

// Null for a panel out of range, including the -1 that HenseiPressedPanel gives, and for a panel
// that shows no unit. The per-unit methods rely on this to do nothing in those cases.
CButai* CCmdHenseiDlgBase::PanelUnit(int panel) const {
    return panel >= 0 && panel < kHenseiPanelCount ? panels[static_cast<std::size_t>(panel)].unit : nullptr;
}

// The gate for the commands that change all units at once. Requiring at least one unit also
// protects the division by the unit count in OnSetSoldiersAll.
bool CCmdHenseiDlgBase::ArmyWideAllowed() {
    return IsEditable() && army_ >= 0 && army_ < kSortiePlanArmies && BaseCity() != nullptr &&
           candidate_->CountArmyUnits(army_) > 0;
}

void CCmdHenseiDlgBase::SetSliderFromArmy() {
    const CCmdShutsujinArmy* army = Army();
    // Positions 0 to 3 stand for 30, 60, 90 and 120 days. Other values round up to the next
    // position: 45 days give 44 / 30 = 1, which is 60 days. Anything above 120 lands on position
    // 3.
    daysSlider.value = army != nullptr ? std::clamp((army->provisionsDays - 1) / 30, 0, 3) : 0;
}

void CCmdHenseiDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kHenseiWidth, kHenseiAnchorHeight);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kHenseiWidth, kHenseiHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    // Without a plan the window takes the view-only layout as well.
    const bool fixed = candidate_ == nullptr || candidate_->fixedPlan;

    prevButton.Setup(503, kHenseiPrevKind, 16, 16, 1.0f);
    nextButton.Setup(504, kHenseiNextKind, 300, 16, 1.0f);
    prevButton.SetClickHandler(this, &CCmdHenseiDlgBase::OnPrevArmy);
    nextButton.SetClickHandler(this, &CCmdHenseiDlgBase::OnNextArmy);
    // A fixed plan has nothing to confirm: OK is set up but hidden, and the back button moves to
    // the centre.
    if (fixed) {
        okButton.Setup(kHenseiOkId, kHenseiOkKind, 0, 0, 1.0f);
        okButton.SetVisible(false);
        backButton.Setup(kHenseiBackId, kHenseiCentredBackKind, kHenseiWidth / 2 - 64, kHenseiHeight - 60, 1.0f);
    } else {
        okButton.Setup(kHenseiOkId, kHenseiOkKind, kHenseiWidth / 2 - 140, kHenseiHeight - 60, 1.0f);
        okButton.SetVisible(true);
        backButton.Setup(kHenseiBackId, kHenseiBackKind, kHenseiWidth / 2 + 12, kHenseiHeight - 60, 1.0f);
    }
    for (CImageButton* b : {&prevButton, &nextButton, &okButton, &backButton}) AddChild(b, layer);

    using Handler = void (CCmdHenseiDlgBase::*)();
    // The order must match the army button indexes (kAutoCompose, kLeaders and so on), since
    // button i gets handler i, text 759 + i and id 510 + i.
    const Handler handlers[kHenseiArmyButtons] = {
        &CCmdHenseiDlgBase::OnAutoCompose,     &CCmdHenseiDlgBase::OnChooseLeaders,
        &CCmdHenseiDlgBase::OnSetTroopTypeAll, &CCmdHenseiDlgBase::OnSetSoldiersAll,
        &CCmdHenseiDlgBase::OnDistributeSoldiers, &CCmdHenseiDlgBase::OnSetSiegeAll,
        &CCmdHenseiDlgBase::OnSetShipAll};
    for (std::size_t i = 0; i < armyButtons.size(); ++i) {
        CStringButton& b = armyButtons[i];
        b.SetId(510 + static_cast<int>(i));
        b.x = 16 + 130 * static_cast<int>(i);
        b.y = 56;
        b.width = 124;
        b.height = 28;
        b.label.glyphSize = 18.0f;
        b.SetText(GetSystemText(kHenseiButtonFirstText + static_cast<int>(i)));
        b.SetClickHandler(this, handlers[i]);
        AddChild(&b, layer);
    }
    armyName.SetIdAndRect(505, 70, 20, 220, 24);
    armyDays.SetIdAndRect(506, 560, 20, 80, 24);
    AddChild(&armyName, layer);
    AddChild(&armyDays, layer);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i].SetIdAndRect(520 + static_cast<int>(i), 16 + 184 * static_cast<int>(i), kHenseiHeight - 96, 176, 20);
        values[i].SetItemTexts(GetSystemText(kHenseiValueTexts[i]), "");
        AddChild(&values[i], layer);
    }
    for (std::size_t i = 0; i < headers.size(); ++i) {
        headers[i].SetIdAndRect(-1, 16 + kHenseiHeaderX[i], 92, 60, 18);
        headers[i].SetText(GetSystemText(kHenseiHeaderTexts[i]));
        AddChild(&headers[i], layer);
    }
    // A panel's ids start at a fixed step from the previous panel's, which lets HenseiPressedPanel
    // find the panel again from the id of the pressed control.
    for (int k = 0; k < kHenseiPanelCount; ++k)
        panels[static_cast<std::size_t>(k)].Setup(*this, kHenseiPanelIdBase + kHenseiPanelIdStep * k, k, 16,
                                                  112 + 62 * k);
    daysSlider.SetId(507);
    daysSlider.x = 650;
    daysSlider.y = 20;
    daysSlider.width = 200;
    daysSlider.height = 24;
    daysSlider.maximum = 3;
    // Has to come before the Refresh at the end of Open. Otherwise Refresh would overwrite the
    // army's days with the slider's initial position.
    SetSliderFromArmy();
    AddChild(&daysSlider, layer);
    scroll.Setup(508, this, kHenseiWidth - 32, 112, 16, 62 * kHenseiVisiblePanels, 20, kHenseiVisiblePanels, 0);
    AddChild(&scroll, layer);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->SystemButtons().SetEnabled(true);
    Refresh(5);
}

// Leaves open_ set, so the later Close runs this a second time. RemoveChild therefore has to
// accept a control that is no longer a child.
void CCmdHenseiDlgBase::DetachControls() {
    if (!open_) return;
    RemoveChild(&scroll);
    RemoveChild(&daysSlider);
    for (CHenseiUnitPanel& p : panels) p.Detach(*this);
    for (CKoumokuString& h : headers) RemoveChild(&h);
    for (CKoumokuParamString& v : values) RemoveChild(&v);
    RemoveChild(&armyName);
    RemoveChild(&armyDays);
    for (CStringButton& b : armyButtons) RemoveChild(&b);
    for (CImageButton* b : {&prevButton, &nextButton, &okButton, &backButton}) RemoveChild(b);
}

void CCmdHenseiDlgBase::Close() {
    // Makes a second call harmless, as when the destructor follows an explicit Close.
    if (!open_) return;
    DetachControls();
    open_ = false;
    CCmdDlgBase::Close();
}

// Turns the reason code from CanSortie into the hint shown over OK. A code without a case leaves
// the hint empty, although OK stays disabled.
void CCmdHenseiDlgBase::SetWarning(int code, const CCmdShutsujinArmy& army, int armyIndex) {
    int message = -1;
    switch (code) {
        case 2: message = kHenseiMsgNoDays; break;
        case 3: message = 10667; break;
        case 4: message = 10666; break;
        case 5: message = 10664; break;
        case 6: message = 10665; break;
        default: break;
    }
    (void)armyIndex;
    warning_[0] = '\0';
    if (message < 0) return;
    // The city argument goes in before GetMessage is called, so that the message can name the
    // army's base city.
    GetMessageManager().SetCityArg(army.baseCity, 0);
    // The text is copied into warning_ because Update shows it on later frames, for as long as the
    // pointer is over OK.
    const char* text = GetMessage(static_cast<std::uint32_t>(message));
    (void)CopyBig5Text(warning_.data(), warning_.size(), text != nullptr ? text : "", 64);
}

// Brings the whole window in line with the plan. The argument says which unit panel restarts: 0 to
// 4 for that panel alone, 5 for all of them, -1 for none.
void CCmdHenseiDlgBase::Refresh(int panel) {
    if (candidate_ == nullptr) return;
    // Comes first because the soldiers, costs and gather length read below belong to the plan's
    // computed state.
    candidate_->Refresh();
    const int n = PlannedArmies();
    // Previous and next stay off with fewer than two armies, and at the first and last army
    // respectively.
    prevButton.SetEnabled(n >= 2 && army_ != 0);
    nextButton.SetEnabled(n >= 2 && army_ != n - 1);

    warning_[0] = '\0';
    bool ok = true;
    const bool editable = IsEditable();
    if (editable) {
        // One army that cannot leave blocks OK for the whole plan, even when another army is on
        // display. The search stops at the first such army, so the hint is about that one.
        for (int i = 0; i < kSortiePlanArmies && ok; ++i) {
            if (candidate_->GetArmyBaseCity(i) == nullptr) continue;
            const CCmdShutsujinArmy& a = *candidate_->GetArmy(i);
            int code = 0;
            if (a.CanSortie(&code)) continue;
            SetWarning(code, a, i);
            ok = false;
        }
    }
    okButton.SetEnabled(ok);
    backButton.SetEnabled(true);

    armyButtons[kAutoCompose].SetVisible(editable);
    armyButtons[kAutoCompose].SetEnabled(editable);

    const char* name = candidate_->GetArmyBaseCityText(army_);
    armyName.SetText(BaseCity() != nullptr && name != nullptr ? name : GetSystemText(kHenseiNoneText));

    CCmdShutsujinArmy* army = Army();
    const CCity* city = BaseCity();
    const char* daysText = GetSystemText(kHenseiDaysText);
    if (daysText == nullptr) daysText = "";
    if (army != nullptr) {
        // The first three values are what stays in the city after this army leaves, so they go
        // negative when the army takes too much. With 20000 soldiers in the city and 23000 in the
        // army the first shows -3000, in colour slot 2 instead of 7.
        const int shown[5] = {
            HenseiCitySoldiers(city) - army->soldiers,
            (city != nullptr ? std::clamp(city->kin, 0, kHenseiStockCap) : 0) - army->goldCost,
            (city != nullptr ? std::clamp(city->hyourou, 0, kHenseiStockCap) : 0) - army->provisionsNeed,
            army->soldiers, army->gatherLength};
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::snprintf(valueTexts_[i].data(), valueTexts_[i].size(), i == 4 ? "%d%s" : "%d", shown[i], daysText);
            values[i].SetItemText(1, valueTexts_[i].data());
            values[i].value.colourSlot = shown[i] < 0 ? 2 : 7;
        }
        // The slider decides the days: position 2 gives (2 + 1) * 30 = 90. The plan is only
        // written when the figure differs.
        const int days = (daysSlider.value + 1) * 30;
        if (army->provisionsDays != days) candidate_->SetArmyDays(army_, days);
        std::snprintf(valueTexts_[5].data(), valueTexts_[5].size(), "%d%s", days, daysText);
        armyDays.SetText(valueTexts_[5].data());
    }
    daysSlider.SetEnabled(editable);

    const int units = candidate_->CountArmyUnits(army_);
    // While the plan can change and slots remain, one row more than the units is offered, so that
    // the player has an empty row in which to form a new unit.
    const int total = !candidate_->fixedPlan && units < kSortiePlanSlots ? units + 1 : units;
    int& position = scrollPositions_[static_cast<std::size_t>(std::clamp(army_, 0, kSortiePlanArmies - 1))];
    // Pulls the list back when it has become too short for its position. With 6 rows left and
    // position 3, 6 is below 3 + 5, so the position becomes 1. With 3 rows it becomes 0.
    if (total < position + kHenseiVisiblePanels) position = std::max(total - kHenseiVisiblePanels, 0);
    scroll.SetRange(static_cast<std::uint32_t>(total), kHenseiVisiblePanels, static_cast<std::uint32_t>(position));

    std::vector<CButai*> slots;
    if (army != nullptr) (void)army->ListUnits(&slots, !candidate_->fixedPlan);
    for (int k = 0; k < kHenseiPanelCount; ++k) {
        CHenseiUnitPanel& p = panels[static_cast<std::size_t>(k)];
        const std::size_t at = static_cast<std::size_t>(position + k);
        const bool restart = panel == k || panel == 5;
        // Panels beyond the end of the list are emptied, so they do not keep pointing at a unit
        // shown earlier.
        if (army == nullptr || at >= slots.size()) {
            p.SetUnit(nullptr, editable, false, candidate_, army_, true);
            continue;
        }
        CButai* unit = slots[at];
        // The unit takes its city and days from the army before the panel gets it, so a slot that
        // has just been filled does not show old values.
        unit->cityId = static_cast<std::uint8_t>(army->baseCity);
        unit->SetCounter(std::min(army->provisionsDays, kHenseiDaysCap));
        // The leader's id is range checked before it is compared, so an empty unit is not marked
        // as the commander's when the army has no commander and both ids are -1.
        p.SetUnit(unit, editable, HenseiOfficer(unit->bushouId[0]) && unit->bushouId[0] == army->commander, candidate_,
                  army_, restart);
        // The soldiers' pad runs from 1000: below that it does not open.
        if (HenseiOfficer(unit->bushouId[0]) && UnitSoldierLimit(k) < kHenseiMinimumSoldiers) {
            // Has to follow SetUnit, because UnitSoldierLimit works from the unit the panel now
            // holds.
            p.buttons[CHenseiUnitPanel::kSoldiers].SetEnabled(false);
            p.reasons[CHenseiUnitPanel::kSoldiers] = kHenseiReasonNoSoldiers;
        }
    }

    const bool commands = editable;
    // Starts after the auto compose button, which stays usable for an army without units. The
    // other commands need at least one unit, and otherwise carry a reason for the hover hint.
    for (int i = kLeaders; i < kHenseiArmyButtons; ++i) {
        CStringButton& b = armyButtons[static_cast<std::size_t>(i)];
        b.SetVisible(editable);
        b.SetEnabled(commands && units >= 1);
        reasons[static_cast<std::size_t>(i)] = units >= 1 ? 0 : kHenseiReasonNoUnit;
    }
    // Runs after the loop above in order to override it. With 4500 soldiers and 5 units the share
    // is 900, so both soldier commands go off. With 4 units it is 1125 and they stay on.
    if (units >= 1 && HenseiCitySoldiers(city) / units < kHenseiMinimumSoldiers) {
        for (const int i : {kSoldiersAll, kDistribute}) {
            armyButtons[static_cast<std::size_t>(i)].SetEnabled(false);
            reasons[static_cast<std::size_t>(i)] = kHenseiReasonNoSoldiers;
        }
    }
}

// Polls the slider and the scroll bar, and refreshes only when one of them has moved. The hover
// hints are set again on every frame.
void CCmdHenseiDlgBase::Update() {
    CCmdDlgBase::Update();
    CCmdShutsujinArmy* army = Army();
    if (army == nullptr) return;
    const int days = (daysSlider.value + 1) * 30;
    const bool daysChanged = army->provisionsDays != days;
    if (daysChanged) candidate_->SetArmyDays(army_, days);
    int& position = scrollPositions_[static_cast<std::size_t>(std::clamp(army_, 0, kSortiePlanArmies - 1))];
    if (static_cast<int>(scroll.position) != position) {
        // Stored before Refresh, which sets the bar from scrollPositions_ and would otherwise move
        // it back to the old place.
        position = static_cast<int>(scroll.position);
        Refresh(daysChanged ? -1 : 5);
    } else if (daysChanged) {
        // New days change the costs but not which units are shown, so the panels are updated
        // without a restart.
        Refresh(-1);
    }
    const CWindowLayerSet& layers = GetWindowLayers();
    if (warning_[0] != '\0' && layers.hovered == &okButton) SetFrameHintText(warning_.data());
    for (std::size_t i = 0; i < armyButtons.size(); ++i)
        if (layers.hovered == &armyButtons[i] && reasons[i] != 0) ShowHenseiReason(reasons[i]);
    for (CHenseiUnitPanel& p : panels) p.UpdateHover();
}

void CCmdHenseiDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kHenseiWidth), static_cast<float>(kHenseiHeight)}, true);
    QueueControlPrims(&back);
    for (CHenseiUnitPanel& p : panels) p.Draw();
}

void CCmdHenseiDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    // A right click works like the back button. It only sets a flag here, which RunLoop picks up
    // on its next pass.
    if (mouse != nullptr && mouse->IsClick(kMouseRight) && backButton.IsVisible()) {
        PlaySystemSe2();
        cancelRequested = 1;
    }
    for (CHenseiUnitPanel& p : panels) p.HandleInput();
}

// True only when OK was pressed. The back button, a right click, a missing plan and a non-zero
// result from RunFrame all end in false.
bool CCmdHenseiDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        CFilterWinMgr* manager = GetFilterWinMgr();
        const bool saved = manager != nullptr;
        SCaptionManagerState state{};
        // The caption manager's state is saved around UpdateMouse and put back straight after, so
        // whatever the mouse handling changes there does not last.
        if (saved) state = SaveCaptionManagerState(*manager);
        layers.UpdateMouse();
        if (saved) RestoreCaptionManagerState(manager, state);
        const int captured = layers.activated != nullptr ? layers.activated->GetId() : -1;
        if (captured == kHenseiOkId) return true;
        if (captured == kHenseiBackId) return false;
        if (cancelRequested != 0) {
            // Cleared before leaving, so that running the dialog again does not cancel it at once.
            cancelRequested = 0;
            return false;
        }
        if (RunFrame() != 0) return false;
    }
}

void CCmdHenseiDlgBase::RunNavigation(int index) {
    army_ = index;
    // Must come between the change of army_ and Refresh. Otherwise the days of the army just left
    // would be written into the new one.
    SetSliderFromArmy();
    // The bar is first opened to all slots at the position remembered for this army. Refresh then
    // narrows the range to the rows that exist.
    scroll.SetRange(kSortiePlanSlots, kHenseiVisiblePanels,
                    static_cast<std::uint32_t>(scrollPositions_[static_cast<std::size_t>(army_)]));
    Refresh(5);
}

void CCmdHenseiDlgBase::OnPrevArmy() { RunNavigation(std::max(army_ - 1, 0)); }
// Stops at the last planned army: with two armies, index 1 stays 1. With none planned the inner
// maximum keeps the index at 0.
void CCmdHenseiDlgBase::OnNextArmy() { RunNavigation(std::clamp(army_ + 1, 0, std::max(PlannedArmies() - 1, 0))); }

void CCmdHenseiDlgBase::OnAutoCompose() {
    if (!IsEditable() || candidate_ == nullptr) return;
    candidate_->ComposeArmy(army_);
    // Composing may change the army's days, so the slider is read again before Refresh can write
    // its old position back.
    SetSliderFromArmy();
    Refresh(5);
}

// Offers the present leaders, ticked, followed by the officers who serve in no unit of this army.
// Unticking a leader disbands the unit, and ticking a new officer gives him an empty slot.
void CCmdHenseiDlgBase::OnChooseLeaders() {
    if (!ArmyWideAllowed()) return;
    CCmdShutsujinArmy& army = *Army();
    std::vector<CButai*> units;
    (void)army.ListUnits(&units, false);
    // Checks all three seats, not only the leader's, so an officer already serving under another
    // leader is not offered as a leader too.
    const auto serves = [&units](int id) {
        return std::any_of(units.begin(), units.end(), [id](const CButai* u) {
            return std::find(u->bushouId.begin(), u->bushouId.end(), id) != u->bushouId.end();
        });
    };
    std::vector<CBushou*> list;
    (void)ListCitySortieBushou(BaseCity(), &list, candidate_->actingOfficer, 0);
    std::vector<CBushou*> others;
    for (CBushou* b : list)
        if (b != nullptr && !serves(b->id)) others.push_back(b);
    // Largest troop capacity first. Equal capacities are decided by the three abilities in turn,
    // not by their sum, and full ties by the name's byte order.
    std::stable_sort(others.begin(), others.end(), [](const CBushou* a, const CBushou* b) {
        const int ca = GetBushouTroopCapacity(a);
        const int cb = GetBushouTroopCapacity(b);
        if (ca != cb) return ca > cb;
        for (int k = 0; k < 3; ++k) {
            const int va = GetBushouEffectiveAbility(a, k, false);
            const int vb = GetBushouEffectiveAbility(b, k, false);
            if (va != vb) return va > vb;
        }
        const std::string na = std::string(a->GetFamilyName()) + a->GetGivenName();
        const std::string nb = std::string(b->GetFamilyName()) + b->GetGivenName();
        return na < nb;
    });
    SHenseiChooserRequest request;
    request.kind = EHenseiChooser::kLeaders;
    request.maxTicks = kSortiePlanSlots;
    for (const CButai* u : units) {
        request.rows.push_back(u->bushouId[0]);
        request.ticked.push_back(u->bushouId[0]);
    }
    for (const CBushou* b : others) request.rows.push_back(b->id);
    std::vector<int> chosen;
    // The plan has not been touched up to here, so cancelling leaves it exactly as it was.
    if (!RunHenseiList(request, &chosen)) return;
    if (chosen.size() > static_cast<std::size_t>(kSortiePlanSlots)) chosen.resize(kSortiePlanSlots);
    for (CButai* u : units)
        if (std::find(chosen.begin(), chosen.end(), u->bushouId[0]) == chosen.end()) ClearHenseiUnit(*u);
    candidate_->Refresh();
    for (const int id : chosen) {
        if (!HenseiOfficer(id)) continue;
        const bool leads = std::any_of(army.units.begin(), army.units.end(),
                                       [id](const CButai& u) { return u.bushouId[0] == id; });
        // An officer who already leads keeps his unit unchanged, with its other officers, troop
        // type and soldiers.
        if (leads) continue;
        // The new leader takes the first slot without one and starts alone, the other two seats at
        // -1. If no slot is free he is left out.
        for (CButai& u : army.units) {
            if (HenseiOfficer(u.bushouId[0])) continue;
            u.bushouId = {static_cast<std::int16_t>(id), -1, -1};
            u.cityId = static_cast<std::uint8_t>(army.baseCity);
            break;
        }
    }
    Refresh(5);
}

// One troop type, siege weapon or ship for every unit of the army, from the base city's list.
void CCmdHenseiDlgBase::SetTypeForAll(EHenseiChooser kind) {
    if (!ArmyWideAllowed()) return;
    std::vector<const CHeika*> list;
    if (kind == EHenseiChooser::kTroopType) (void)ListCityHeika(BaseCity(), &list);
    else if (kind == EHenseiChooser::kSiegeWeapon) (void)ListCityHeiki(BaseCity(), &list);
    else (void)ListCityKansen(BaseCity(), &list);
    std::vector<int> rows = HenseiTypeIds(list);
    if (kind == EHenseiChooser::kSiegeWeapon) rows.push_back(kHenseiNoneWeapon);
    const int chosen = RunHenseiChoice(kind, false, rows);
    // Rejects the -1 of a cancelled list. The siege list's none id goes through the same check, so
    // it has to stay below CHeika::kCount.
    if (chosen < 0 || chosen >= CHeika::kCount) return;
    // Id 39 means none only in the siege list. In the other two lists it is stored like any other
    // id.
    const bool none = kind == EHenseiChooser::kSiegeWeapon && chosen == kHenseiNoneWeapon;
    const auto value = static_cast<std::uint8_t>(none ? kHenseiNoSiege : chosen);
    for (CButai& u : Army()->units) {
        // Slots without a leader are skipped, so an empty slot does not pick up a type.
        if (!HenseiOfficer(u.bushouId[0])) continue;
        if (kind == EHenseiChooser::kTroopType) u.heikaId = value;
        else if (kind == EHenseiChooser::kSiegeWeapon) u.heikaId2 = value;
        else u.kindId3 = value;
    }
    Refresh(5);
}

void CCmdHenseiDlgBase::OnSetTroopTypeAll() { SetTypeForAll(EHenseiChooser::kTroopType); }

// Asks for one amount and gives it to every unit, each cut to its leader's capacity. If 5670 is
// entered, 5600 is handed out, and a leader with a capacity of 4000 gets 4000.
void CCmdHenseiDlgBase::OnSetSoldiersAll() {
    if (!ArmyWideAllowed()) return;
    CCmdShutsujinArmy& army = *Army();
    const int units = candidate_->CountArmyUnits(army_);
    // An equal share of the city's soldiers, rounded down to hundreds: 25000 over 4 units is 6250,
    // so 6200. An amount within it cannot exceed what the city has.
    const int share = HenseiCitySoldiers(BaseCity()) / units / 100 * 100;
    int largest = 0;
    for (const CButai& u : army.units)
        if (HenseiOfficer(u.bushouId[0])) largest = std::max(largest, HenseiCapacity(u.bushouId[0]));
    // Nothing above the largest capacity is offered, since no unit could take it.
    const int limit = std::min(share, largest);
    if (limit < kHenseiMinimumSoldiers) return;
    std::uint32_t value = static_cast<std::uint32_t>(kHenseiMinimumSoldiers);
    if (!RunNumberInputFrom1000(static_cast<std::uint32_t>(limit), &value)) return;
    const int each = static_cast<int>(value) / 100 * 100;
    for (CButai& u : army.units) {
        if (!HenseiOfficer(u.bushouId[0])) continue;
        u.troops = static_cast<std::uint16_t>(std::clamp(std::min(each, HenseiCapacity(u.bushouId[0])), 0, kHenseiSoldierCap));
    }
    Refresh(5);
}

void CCmdHenseiDlgBase::OnDistributeSoldiers() {
    if (!ArmyWideAllowed()) return;
    std::vector<CButai*> units;
    (void)Army()->ListUnits(&units, false);
    // Smallest capacity first, so that what a small unit cannot take is passed on to the larger
    // ones.
    std::stable_sort(units.begin(), units.end(), [](const CButai* a, const CButai* b) {
        return HenseiCapacity(a->bushouId[0]) < HenseiCapacity(b->bushouId[0]);
    });
    int rest = HenseiCitySoldiers(BaseCity());
    int k = static_cast<int>(units.size());
    for (CButai* u : units) {
        // The share is worked out again from what is left. With 20000 soldiers and capacities of
        // 3000, 8000 and 12000, the first share is 6600 and 3000 are taken. Then 17000 / 2 gives
        // 8500 and 8000 are taken, and the last unit gets the remaining 9000.
        const int s = std::clamp(std::min(HenseiCapacity(u->bushouId[0]), rest / k / 100 * 100), 0, kHenseiSoldierCap);
        u->troops = static_cast<std::uint16_t>(s);
        rest -= s;
        k = std::max(k - 1, 1);
    }
    Refresh(5);
}

void CCmdHenseiDlgBase::OnSetSiegeAll() { SetTypeForAll(EHenseiChooser::kSiegeWeapon); }
void CCmdHenseiDlgBase::OnSetShipAll() { SetTypeForAll(EHenseiChooser::kShip); }

namespace {

// Reads the control the window layers hold as activated, and gives -1 when there is none. The
// handlers below call it before any list opens, because RunHenseiList clears the focus.
int HenseiPressedPanel() {
    const CCmnControl* c = GetWindowLayers().activated;
    return c != nullptr ? HenseiPanelOfControl(c->GetId()) : -1;
}

}  // namespace

// Click handlers take no argument, so these six find the panel from the pressed control and pass
// it on. The work is in the methods ending in At, which can also be called with a panel directly.
void CCmdHenseiDlgBase::OnChooseUnitOfficers() { ChooseUnitOfficersAt(HenseiPressedPanel()); }
void CCmdHenseiDlgBase::OnChooseUnitTroopType() { ChooseUnitTroopTypeAt(HenseiPressedPanel()); }
void CCmdHenseiDlgBase::OnSetUnitSoldiers() { SetUnitSoldiersAt(HenseiPressedPanel()); }
void CCmdHenseiDlgBase::OnChooseUnitSiege() { ChooseUnitSiegeAt(HenseiPressedPanel()); }
void CCmdHenseiDlgBase::OnChooseUnitShip() { ChooseUnitShipAt(HenseiPressedPanel()); }
void CCmdHenseiDlgBase::OnDismissUnit() { DismissUnitAt(HenseiPressedPanel()); }

// Picks up to three officers for one unit. The first chosen becomes the leader, and confirming
// with nobody chosen disbands the unit. When the plan cannot be changed, the same list only shows
// the unit's officers.
void CCmdHenseiDlgBase::ChooseUnitOfficersAt(int panel) {
    CButai* unit = PanelUnit(panel);
    CCmdShutsujinArmy* army = Army();
    if (unit == nullptr || army == nullptr) return;
    const bool editable = IsEditable();
    SHenseiChooserRequest request;
    request.kind = EHenseiChooser::kUnitOfficers;
    request.view = !editable;
    request.maxTicks = 3;
    request.unit = unit;
    std::vector<int> own;
    for (const std::int16_t id : unit->bushouId)
        if (HenseiOfficer(id)) own.push_back(id);
    request.ticked = own;
    if (!editable) {
        (void)RunHenseiChoice(EHenseiChooser::kUnitOfficers, true, own, unit);
        return;
    }
    std::vector<CBushou*> rows;
    for (const int id : own) rows.push_back(HenseiBushou(id));
    std::vector<CBushou*> city;
    (void)ListCitySortieBushou(BaseCity(), &city, candidate_->actingOfficer, 0);
    // Officers in the army's other units are kept out of the list, so nobody is listed for two
    // units. Slots without a leader do not count as units here.
    const auto inOtherUnit = [army, unit](int id) {
        return std::any_of(army->units.begin(), army->units.end(), [id, unit](const CButai& u) {
            return &u != unit && HenseiOfficer(u.bushouId[0]) &&
                   std::find(u.bushouId.begin(), u.bushouId.end(), id) != u.bushouId.end();
        });
    };
    for (CBushou* b : city)
        if (b != nullptr && std::find(rows.begin(), rows.end(), b) == rows.end() && !inOtherUnit(b->id)) rows.push_back(b);
    // Best ability sum first, and on a tie the higher id first. The next two steps then lift the
    // unit's own officers to the top.
    std::stable_sort(rows.begin(), rows.end(), [](const CBushou* a, const CBushou* b) {
        const int sa = HenseiAbilitySum(a);
        const int sb = HenseiAbilitySum(b);
        return sa != sb ? sa > sb : a->id > b->id;
    });
    std::stable_partition(rows.begin(), rows.end(), [&own](const CBushou* b) {
        return std::find(own.begin(), own.end(), b->id) != own.end();
    });
    // After the partition the first own.size() rows are exactly the unit's officers. This puts
    // them back in seat order, so that the present leader heads the list again.
    std::sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(own.size()), [&own](const CBushou* a, const CBushou* b) {
        return std::find(own.begin(), own.end(), a->id) < std::find(own.begin(), own.end(), b->id);
    });
    const int player = GetPlayerBushouId();
    const int leader = HenseiOfficer(unit->bushouId[0]) ? unit->bushouId[0] : -1;
    const bool playerListed = std::any_of(rows.begin(), rows.end(), [player](const CBushou* b) { return b->id == player; });
    for (const CBushou* b : rows) request.rows.push_back(b->id);
    if (leader >= 0 && (leader == player || playerListed)) {
        for (const CBushou* b : rows) {
            if (b->id == leader) continue;
            const CBushou* other = leader == player ? b : HenseiBushou(leader);
            if (!IsPositionSuperior(other, HenseiBushou(player))) request.unselectable.push_back(b->id);
        }
    }
    std::vector<int> chosen;
    if (!RunHenseiList(request, &chosen)) return;
    chosen.erase(std::remove_if(chosen.begin(), chosen.end(), [](int id) { return !HenseiOfficer(id); }), chosen.end());
    if (chosen.size() > 3) chosen.resize(3);
    // The row disappears from the units, so all panels restart, not only this one.
    if (chosen.empty()) {
        ClearHenseiUnit(*unit);
        Refresh(5);
        return;
    }
    // Seats without a choice are emptied: a single chosen officer 12 gives 12, -1, -1.
    for (std::size_t k = 0; k < 3; ++k)
        unit->bushouId[k] = static_cast<std::int16_t>(k < chosen.size() ? chosen[k] : -1);
    unit->cityId = static_cast<std::uint8_t>(army->baseCity);
    const int newLeader = unit->bushouId[0];
    if (HenseiOfficer(candidate_->decider)) {
        int message = -1;
        (void)PlayOfficerVoiceIds(kHenseiLeaderVoice, newLeader, candidate_->decider, &message);
    }
    // A new leader may command fewer soldiers, so the troops are cut to his capacity: 8000 become
    // 5000 under a leader of 5000. They are not raised for a larger capacity.
    if (newLeader != leader)
        unit->troops = static_cast<std::uint16_t>(std::min<int>(unit->troops, HenseiCapacity(newLeader)));
    Refresh(panel);
}

// A unit's troop type, siege weapon or ship: the base city's list when the plan may be changed
// (the siege list with its none entry), else the unit's own one shown.
void CCmdHenseiDlgBase::ChooseUnitTypeAt(int panel, EHenseiChooser kind) {
    CButai* unit = PanelUnit(panel);
    if (unit == nullptr) return;
    // A reference to the one field this kind of list is about, so that showing the present value
    // and storing the new one use the same field.
    std::uint8_t& held = kind == EHenseiChooser::kTroopType     ? unit->heikaId
                         : kind == EHenseiChooser::kSiegeWeapon ? unit->heikaId2
                                                                : unit->kindId3;
    const bool editable = IsEditable();
    std::vector<int> rows;
    if (editable) {
        std::vector<const CHeika*> list;
        if (kind == EHenseiChooser::kTroopType) (void)ListCityHeika(BaseCity(), &list);
        else if (kind == EHenseiChooser::kSiegeWeapon) (void)ListCityHeiki(BaseCity(), &list);
        else (void)ListCityKansen(BaseCity(), &list);
        rows = HenseiTypeIds(list);
        if (kind == EHenseiChooser::kSiegeWeapon) rows.push_back(kHenseiNoneWeapon);
    } else if (held < CHeika::kCount) {
        rows.push_back(held);
    }
    const int chosen = RunHenseiChoice(kind, !editable, rows, unit);
    // A list that was only shown changes nothing, whatever id it returns.
    if (!editable || chosen < 0 || chosen >= CHeika::kCount) return;
    const bool none = kind == EHenseiChooser::kSiegeWeapon && chosen == kHenseiNoneWeapon;
    held = static_cast<std::uint8_t>(none ? kHenseiNoSiege : chosen);
    Refresh(panel);
}

void CCmdHenseiDlgBase::ChooseUnitTroopTypeAt(int panel) { ChooseUnitTypeAt(panel, EHenseiChooser::kTroopType); }
void CCmdHenseiDlgBase::ChooseUnitSiegeAt(int panel) { ChooseUnitTypeAt(panel, EHenseiChooser::kSiegeWeapon); }
void CCmdHenseiDlgBase::ChooseUnitShipAt(int panel) { ChooseUnitTypeAt(panel, EHenseiChooser::kShip); }

// The most soldiers the unit on this panel may be given, or 0 when there is no unit. With a spare
// of 13000 and a leader's capacity of 9000 the answer is 9000. Refresh uses it to disable the
// button, and SetUnitSoldiersAt uses it as the upper end of the input.
int CCmdHenseiDlgBase::UnitSoldierLimit(int panel) {
    const CButai* unit = PanelUnit(panel);
    if (unit == nullptr || candidate_ == nullptr) return 0;
    int limit = std::clamp(GetHenseiUnitSpare(*candidate_, army_, *unit), 0, kHenseiSoldierCap);
    // The spare only exceeds the city's soldiers when the unit holds more than the army's counted
    // total. Nothing is offered on such figures.
    if (limit > HenseiCitySoldiers(BaseCity())) limit = 0;
    limit = limit / 100 * 100;
    return std::min(limit, HenseiCapacity(unit->bushouId[0]));
}

void CCmdHenseiDlgBase::SetUnitSoldiersAt(int panel) {
    CButai* unit = PanelUnit(panel);
    if (unit == nullptr || !IsEditable()) return;
    const int limit = UnitSoldierLimit(panel);
    // The input starts at 1000, so a lower limit would leave it without a valid range.
    if (limit < kHenseiMinimumSoldiers) return;
    bool cancelled = false;
    const std::uint32_t value = RunNumberInput(kHenseiMinimumSoldiers, static_cast<std::uint32_t>(limit), unit->troops,
                                               nullptr, &cancelled);
    if (cancelled) return;
    // Rounded down to hundreds: 5670 becomes 5600.
    const int soldiers = std::min(static_cast<int>(value) / 100 * 100, limit);
    unit->troops = static_cast<std::uint16_t>(std::clamp(soldiers, 0, kHenseiSoldierCap));
    Refresh(panel);
}

void CCmdHenseiDlgBase::DismissUnitAt(int panel) {
    CButai* unit = PanelUnit(panel);
    if (unit == nullptr || !IsEditable()) return;
    ClearHenseiUnit(*unit);
    Refresh(5);
}

// The dialog edits the given plan in place, and a false result does not undo the changes. The
// caller has to pass a copy and drop it unless the result is true.
bool RunHenseiDialog(CCmdShutsujinParam& copy, int army) {
    RecordCall("Dialog CCmdHenseiDlgBase");
    // An installed double replaces the whole dialog, but the call has been recorded by then either
    // way.
    if (HenseiDouble()) return HenseiDouble()(copy, army);
    CCmnAnimeWindowWithFilter<CCmdHenseiDlgBase> dialog;
    // The plan and the army index go in before Open, which chooses its layout from the plan and
    // loads the slider from the army.
    dialog.SetCandidate(&copy);
    dialog.SetArmyIndex(army);
    dialog.Open();
    const bool ok = dialog.RunModal();
    dialog.DetachControls();
    dialog.Close();
    return ok;
}

// Takes over the callable. An empty one brings the real dialog back, because RunHenseiDialog tests
// it before calling.
void InstallHenseiDialogDouble(HenseiDialogDouble stand) { HenseiDouble() = std::move(stand); }
