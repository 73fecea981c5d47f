/*
 * Lets the player browse a set of units and go from one of them to its officers.
 * RunInfoIchiranButaiList first offers the request to AnswerInfoBrowse, and if that does not
 * settle it, gives RunInfoBrowse three steps: a plain list to pick from, the info list, and the
 * related officer list. The pane button and the related step both end in InfoButaiRunOfficers,
 * which passes the chain flag on to the officer list.
 */
#include "lists/info_butai_list.h"

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "lists/info_bushou_list.h"
#include "rules/record_ids.h"

namespace {

constexpr int kInfoButaiNameColumn = 1;
constexpr int kInfoButaiKeyGuide = 40;

// An id equal to CButai::kCount is already out of range, and null is tested first so that the id
// can be read.
bool InfoButaiValid(const CButai* unit) { return unit != nullptr && unit->id < CButai::kCount; }

// The plain unit list of a browse pass; true when the player picked a unit.
bool InfoButaiPick(SInfoBrowsePass<CButai>& pass) {
    return PickInPlainList<CIchiranButaiList>(pass, GetInfoBrowseKind(EInfoListKind::Butai), !pass.callerGaveFlag,
                                              [&pass](CIchiranButaiList& list) {
                                                  list.SetRows(pass.working);
                                                  list.SetMode(kIchiranModeSingle);
                                                  list.SetTabs(-1);
                                                  list.RefreshLines();
                                                  // The pass may hold no valid unit yet, so the scroll
                                                  // to the earlier pick is conditional.
                                                  if (InfoButaiValid(pass.picked)) list.ScrollToRecord(pass.picked);
                                              });
}

void InfoButaiRunOfficers(int unitId, std::uint8_t* chainFlag) {
    std::vector<CBushou*> officers;
    ListButaiBushou(unitId, &officers);
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    RunInfoIchiranBushouList(officers, args);
}

}  // namespace

const SInfoBrowseKind& CInfoIchiranButaiList::Kind() const { return GetInfoBrowseKind(EInfoListKind::Butai); }

SViewRect CInfoIchiranButaiList::PaneButtonRect(int /*index*/) const { return SViewRect{16, 544, 68, 28}; }

void CInfoIchiranButaiList::UpdatePaneButtons() {
    const int unit = GetCheckedId();
    if (unit < 0) return;
    std::vector<CBushou*> officers;
    ListButaiBushou(unit, &officers);
    // Enabled only if at least one of the unit's ids resolves to an officer, the same lookup the
    // button's list uses.
    paneButtons[0].SetEnabled(!officers.empty());
}

void CInfoIchiranButaiList::RunPaneButtonInPlace(int button) {
    if (button == kInfoButaiOfficersButton) InfoButaiRunOfficers(GetCheckedId(), chainFlag);
}

void CInfoIchiranButaiList::OnTabChanged() {
    ShowDefaultColumns();
    RefreshLines();
}

void CInfoIchiranButaiList::Setup(const std::vector<CButai*>& units) {
    SetupNameList(units, kInfoButaiKeyGuide, kInfoButaiLineWidth, kInfoButaiNameColumn);
}

void CInfoIchiranButaiList::ShowDefaultColumns() { ShowNameColumn(kInfoButaiNameColumn); }

// Clears the vector first, so an unknown unit leaves it empty. Officers from bushouId come before
// those from memberId, and ids that FindBushou does not resolve are skipped: with 5 and 7 in
// bushouId, 9 in memberId and 7 unresolved, the result is 5, 9. An officer named twice is listed
// twice.
void ListButaiBushou(int unitId, std::vector<CBushou*>* officers) {
    officers->clear();
    const CButai* unit = FindButai(unitId);
    if (unit == nullptr) return;
    for (const std::int16_t id : unit->bushouId)
        if (CBushou* officer = FindBushou(id)) officers->push_back(officer);
    for (const std::int16_t id : unit->memberId)
        if (CBushou* officer = FindBushou(id)) officers->push_back(officer);
}

void RunInfoIchiranButaiList(const std::vector<CButai*>& units, std::uint8_t* chainFlag) {
    SInfoBrowseArgs args;
    args.chainFlag = chainFlag;
    args.ownsFilter = false;
    if (AnswerInfoBrowse(EInfoListKind::Butai, units, args)) return;
    SInfoBrowseSteps<CButai> steps;
    steps.pick = [](SInfoBrowsePass<CButai>& pass, const SInfoBrowseArgs&) { return InfoButaiPick(pass); };
    steps.show = [](SInfoBrowsePass<CButai>& pass, const SInfoBrowseArgs&) {
        return ShowInInfoList<CInfoIchiranButaiList>(pass);
    };
    steps.related = [](int button, CButai* picked, std::uint8_t* flag) {
        // Without a valid pick, -1 stands in for the id, so a null pointer is not read.
        if (button == kInfoButaiOfficersButton) InfoButaiRunOfficers(InfoButaiValid(picked) ? picked->id : -1, flag);
    };
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::Butai), units, args, steps);
}
