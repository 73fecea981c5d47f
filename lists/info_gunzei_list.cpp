/*
 * Runs the army browse, from the plain list to the information list and on to an army's units or
 * officers, and also a view of one army alone. The browse is handed to RunInfoBrowse as three
 * steps, while the view opens and closes the list itself. An army's officers are reached only
 * through its units, so CollectGunzeiBushou builds on CollectGunzeiButai. The same two collectors
 * enable the pane buttons and fill the lists those buttons open.
 */
#include "lists/info_gunzei_list.h"

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "lists/info_bushou_list.h"
#include "lists/info_butai_list.h"
#include "rules/record_ids.h"

namespace {

constexpr int kInfoGunzeiNameColumn = 3;
constexpr int kInfoGunzeiKeyGuide = 40;
constexpr int kInfoGunzeiPaneX[2] = {16, 88};

bool InfoGunzeiValid(const CGunzei* army) { return army != nullptr && army->id < CGunzei::kCount; }

// The plain army list of a browse pass; true when the player picked an army.
bool InfoGunzeiPick(SInfoBrowsePass<CGunzei>& pass) {
    // The army already picked in this pass, if there is one, is selected again when the plain list
    // opens; -1 stands for none.
    const int picked = InfoGunzeiValid(pass.picked) ? pass.picked->id : -1;
    return PickInPlainList<CIchiranGunzeiList>(pass, GetInfoBrowseKind(EInfoListKind::Gunzei), !pass.callerGaveFlag,
                                               [&pass, picked](CIchiranGunzeiList& list) {
                                                   list.SetRows(pass.working);
                                                   list.SetMode(kIchiranModeSingle);
                                                   list.SetTabs();
                                                   list.RefreshLines();
                                                   // Comes after RefreshLines, when the list already
                                                   // holds this pass's rows.
                                                   list.SelectGunzei(picked);
                                               });
}

void InfoGunzeiRunOfficers(int armyId, std::uint8_t* chainFlag) {
    std::vector<CBushou*> officers;
    CollectGunzeiBushou(armyId, &officers);
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    RunInfoIchiranBushouList(officers, args);
}

}  // namespace

const SInfoBrowseKind& CInfoIchiranGunzeiList::Kind() const { return GetInfoBrowseKind(EInfoListKind::Gunzei); }

SViewRect CInfoIchiranGunzeiList::PaneButtonRect(int index) const {
    // Index 0 is the units button; any other index gets the officers button's place, so the
    // two-entry table is never overrun.
    return SViewRect{kInfoGunzeiPaneX[index == 0 ? 0 : 1], 544, 68, 28};
}

void CInfoIchiranGunzeiList::UpdatePaneButtons() {
    const int army = GetCheckedGunzeiId();
    // Without a checked army both buttons keep their last state.
    if (army < 0) return;
    std::vector<CButai*> units;
    CollectGunzeiButai(army, &units);
    paneButtons[0].SetEnabled(!units.empty());
    std::vector<CBushou*> officers;
    CollectGunzeiBushou(army, &officers);
    paneButtons[1].SetEnabled(!officers.empty());
}

void CInfoIchiranGunzeiList::RunPaneButtonInPlace(int button) {
    RunGunzeiPaneButtonList(GetCheckedGunzeiId(), button, chainFlag);
}

void CInfoIchiranGunzeiList::OnTabChanged() {
    ShowDefaultColumns();
    RefreshLines();
}

void CInfoIchiranGunzeiList::Setup(const std::vector<CGunzei*>& armies) {
    SetupNameList(armies, kInfoGunzeiKeyGuide, kInfoGunzeiLineWidth, kInfoGunzeiNameColumn);
}

void CInfoIchiranGunzeiList::ShowDefaultColumns() { ShowNameColumn(kInfoGunzeiNameColumn); }

void CollectGunzeiButai(int armyId, std::vector<CButai*>* units) {
    units->clear();
    CGunzei* army = FindGunzei(armyId);
    if (army == nullptr) return;
    // Slot ids from CButai::kCount up become -1 and are dropped, so the result is closed up: slots
    // holding 12, an empty one and 7 give units 12 and 7. Positions in the result are therefore
    // not slot numbers.
    for (const std::uint16_t id : army->butaiId)
        if (CButai* unit = FindButai(id < CButai::kCount ? id : -1)) units->push_back(unit);
}

void CollectGunzeiBushou(int armyId, std::vector<CBushou*>* officers) {
    officers->clear();
    std::vector<CButai*> units;
    CollectGunzeiButai(armyId, &units);
    // One buffer serves all units, which relies on ListButaiBushou replacing its contents. If it
    // appended, the officers of earlier units would be added again with each later one.
    std::vector<CBushou*> ofUnit;
    for (const CButai* unit : units) {
        ListButaiBushou(unit->id, &ofUnit);
        officers->insert(officers->end(), ofUnit.begin(), ofUnit.end());
    }
}

void RunInfoIchiranGunzeiList(const std::vector<CGunzei*>& armies, std::uint8_t* chainFlag) {
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    // True ends the run here, before a list is opened.
    if (AnswerInfoBrowse(EInfoListKind::Gunzei, armies, args)) return;
    SInfoBrowseSteps<CGunzei> steps;
    steps.pick = [](SInfoBrowsePass<CGunzei>& pass, const SInfoBrowseArgs&) { return InfoGunzeiPick(pass); };
    steps.show = [](SInfoBrowsePass<CGunzei>& pass, const SInfoBrowseArgs&) {
        return ShowInInfoList<CInfoIchiranGunzeiList>(pass);
    };
    steps.related = [](int button, CGunzei* picked, std::uint8_t* flag) {
        // An invalid pick goes on as -1, for which the collectors return nothing.
        RunGunzeiPaneButtonList(InfoGunzeiValid(picked) ? picked->id : -1, button, flag);
    };
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::Gunzei), armies, args, steps);
}

void RunInfoIchiranGunzeiView(int armyId) {
    CGunzei* army = FindGunzei(armyId);
    if (army == nullptr) return;
    const std::vector<CGunzei*> rows{army};
    SInfoBrowseArgs args;
    args.topLevel = true;
    // Asked before the list exists, so an answered request never opens a window that would need
    // closing.
    if (AnswerInfoBrowse(EInfoListKind::Gunzei, rows, args, true)) return;
    CInfoIchiranGunzeiList list;
    list.Open();
    list.Setup(rows);
    // The only row is checked before the modal loop starts, so that the list has its army from the
    // outset. The loop's result is dropped, as there is no browse to return to.
    list.SetCheckedRows(rows);
    (void)list.RunModal(true, true);
    list.Close();
}

// Buttons other than 83 and 84 do nothing.
void RunGunzeiPaneButtonList(int armyId, int button, std::uint8_t* chainFlag) {
    if (button == kInfoGunzeiUnitsButton) {
        std::vector<CButai*> units;
        CollectGunzeiButai(armyId, &units);
        RunInfoIchiranButaiList(units, chainFlag);
    } else if (button == kInfoGunzeiOfficersButton) {
        InfoGunzeiRunOfficers(armyId, chainFlag);
    }
}
