/*
 * Lets the player browse corps: one is picked from a plain list or on the map, shown in the
 * information list, and from there its cities, officers or armies can be opened.
 * RunInfoIchiranGundanList supplies the pick, show and related steps, and RunInfoBrowse runs them.
 * A pane button pressed in the list and one that ended a show both arrive at
 * RunGundanPaneButtonList. The collectors that fill those lists also decide in UpdatePaneButtons
 * whether a button is enabled, so a change to one collector alters both.
 */
#include "lists/info_gundan_list.h"

#include <memory>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "lists/info_bushou_list.h"
#include "lists/info_city_list.h"
#include "lists/info_gunzei_list.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"

namespace {

constexpr int kInfoGundanNameColumn = 7;
constexpr int kInfoGundanKeyGuide = 40;
constexpr int kInfoGundanPaneX[3] = {16, 88, 160};
constexpr int kInfoGundanNoMapScreenMode = 2;

bool InfoGundanValid(const CGundan* corps) { return corps != nullptr && SGundanListTraits::RecordId(corps) >= 0; }
// The bound guards only the upper end: -1 on both sides would still match. The collectors
// therefore turn away ids outside 0-119 before they compare.
bool InfoGundanIs(int stored, int corpsId) { return stored < 120 && stored == corpsId; }

// The plain corps list of a browse pass (or the map's choice); true when the player picked one.
bool InfoGundanPick(SInfoBrowsePass<CGundan>& pass, bool* mapFirst) {
    // The map is offered when there is no strategy screen, or when its mode is not 2. The null
    // test has to come first, since the mode is read through the pointer.
    const bool mapAllowed = g_StrategyScreen == nullptr || g_StrategyScreen->m_ScreenMode != kInfoGundanNoMapScreenMode;
    return PickOnMapOrInPlainList<CIchiranGundanList>(pass, GetInfoBrowseKind(EInfoListKind::Gundan), mapAllowed, mapFirst,
                                                      [&pass](CIchiranGundanList& list) {
                                                          list.SetRows(pass.working);
                                                          list.SetMode(kIchiranModeSingle);
                                                          list.SetTabs();
                                                          // Refreshed last, once the rows, the mode and the
                                                          // tabs of this pass are in place.
                                                          list.RefreshLines();
                                                      });
}

}  // namespace

const SInfoBrowseKind& CInfoIchiranGundanList::Kind() const { return GetInfoBrowseKind(EInfoListKind::Gundan); }

SViewRect CInfoIchiranGundanList::PaneButtonRect(int index) const {
    // An index outside 0-2 gets the first button's place instead of reading past the table. The
    // buttons are 68 wide and 72 apart, which leaves a gap of 4.
    return SViewRect{kInfoGundanPaneX[index >= 0 && index < 3 ? index : 0], 544, 68, 28};
}

void CInfoIchiranGundanList::UpdatePaneButtons() {
    const int corps = GetCheckedGundanId();
    // Without a checked corps the three buttons keep the state they had.
    if (corps < 0) return;
    std::vector<CCity*> cities;
    CollectGundanCities(corps, &cities);
    paneButtons[0].SetEnabled(!cities.empty());
    std::vector<CBushou*> officers;
    CollectGundanBushou(corps, &officers);
    paneButtons[1].SetEnabled(!officers.empty());
    std::vector<CGunzei*> armies;
    CollectGundanGunzei(corps, &armies);
    paneButtons[2].SetEnabled(!armies.empty());
}

void CInfoIchiranGundanList::RunPaneButtonInPlace(int button) {
    RunGundanPaneButtonList(GetCheckedGundanId(), button, chainFlag);
}

void CInfoIchiranGundanList::OnTabChanged() {
    ShowDefaultColumns();
    RefreshLines();
}

void CInfoIchiranGundanList::Setup(const std::vector<CGundan*>& corps) {
    SetupNameList(corps, kInfoGundanKeyGuide, kInfoGundanLineWidth, kInfoGundanNameColumn);
}

void CInfoIchiranGundanList::ShowDefaultColumns() { ShowNameColumn(kInfoGundanNameColumn); }

void CollectGundanCities(int corpsId, std::vector<CCity*>* cities) {
    // Emptied before the id is tested, so a bad id gives an empty list and not the rows of an
    // earlier call. The other two collectors do the same.
    cities->clear();
    if (corpsId < 0 || corpsId >= 120) return;
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.cityList.Size(); ++n) {
        CCity* city = FindCity(ReadRecordId(game.cityList.At(n), CCity::kCount));
        if (city != nullptr && InfoGundanIs(city->gundanId, corpsId)) cities->push_back(city);
    }
}

void CollectGundanBushou(int corpsId, std::vector<CBushou*>* officers) {
    officers->clear();
    if (corpsId < 0 || corpsId >= 120) return;
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.officerList.Size(); ++n) {
        // List entries that lead to no officer record are skipped, so the result can be shorter
        // than the game's list.
        CBushou* officer = FindBushou(ReadBushouId(game.officerList.At(n)));
        if (officer != nullptr && InfoGundanIs(officer->gundanId, corpsId)) officers->push_back(officer);
    }
}

void CollectGundanGunzei(int corpsId, std::vector<CGunzei*>* armies) {
    armies->clear();
    if (corpsId < 0 || corpsId >= 120) return;
    // The corps is read from the army's leader, not from the army: an army whose leader has
    // gundanId 5 is listed for corps 5. One whose leader cannot be found belongs to no corps here,
    // and a state code other than 0 leaves the army out.
    for (CGunzei& army : GetGameData().gunzeis) {
        if (army.stateCode != 0) continue;
        const CBushou* leader = FindBushou(ReadBushouId(army.leaderId));
        if (leader != nullptr && InfoGundanIs(leader->gundanId, corpsId)) armies->push_back(&army);
    }
}

void RunInfoIchiranGundanList(const std::vector<CGundan*>& corps) {
    SInfoBrowseArgs args;
    args.ownsFilter = false;
    if (AnswerInfoBrowse(EInfoListKind::Gundan, corps, args)) return;
    // Shared, so that copies of the pick step all work on one flag and a change made in one pass
    // still holds in the next.
    auto mapFirst = std::make_shared<bool>(true);
    SInfoBrowseSteps<CGundan> steps;
    steps.pick = [mapFirst](SInfoBrowsePass<CGundan>& pass, const SInfoBrowseArgs&) {
        return InfoGundanPick(pass, mapFirst.get());
    };
    steps.show = [](SInfoBrowsePass<CGundan>& pass, const SInfoBrowseArgs&) {
        return ShowInInfoList<CInfoIchiranGundanList>(pass);
    };
    steps.related = [](int button, CGundan* picked, std::uint8_t* flag) {
        // A pick that is not a valid corps is passed on as -1, which the collectors answer with an
        // empty list.
        RunGundanPaneButtonList(InfoGundanValid(picked) ? SGundanListTraits::RecordId(picked) : -1, button, flag);
    };
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::Gundan), corps, args, steps);
}

void RunGundanPaneButtonList(int corpsId, int button, std::uint8_t* chainFlag) {
    switch (button) {
        case kInfoGundanCitiesButton: {
            std::vector<CCity*> cities;
            CollectGundanCities(corpsId, &cities);
            RunInfoIchiranCityList(cities, chainFlag);
            break;
        }
        case kInfoGundanOfficersButton: {
            std::vector<CBushou*> officers;
            CollectGundanBushou(corpsId, &officers);
            SInfoBrowseArgs args;
            args.chainFlag = chainFlag;
            // The officer list takes its chain flag inside the arguments, where the city and army
            // lists take it directly.
            args.ownsFilter = false;
            RunInfoIchiranBushouList(officers, args);
            break;
        }
        case kInfoGundanArmiesButton: {
            std::vector<CGunzei*> armies;
            CollectGundanGunzei(corpsId, &armies);
            RunInfoIchiranGunzeiList(armies, chainFlag);
            break;
        }
        default: break;
    }
}
