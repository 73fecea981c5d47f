/*
 * Gathers the records that belong to a force and opens the lists that show them, both from the
 * force list's pane buttons and from the force browse. Four collectors refill a caller's vector
 * from the game data, and the pane code uses them twice: to decide which buttons are enabled and
 * to fill the list a button opens. Cities, officers and army leaders carry no force of their own
 * here: their corps is looked up and its force compared. The browse ties together three steps,
 * picking a force, showing it, and running the list of a pressed button.
 */
#include "lists/info_force_list.h"

#include <memory>

#include "battle/war_mode.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "data/item.h"
#include "lists/info_bushou_list.h"
#include "lists/info_city_list.h"
#include "lists/info_gunzei_list.h"
#include "lists/info_item_list.h"
#include "lists/map_city_choice.h"
#include "rules/record_ids.h"
#include "text/text_tables.h"

namespace {

constexpr int kInfoForceNameColumn = 8;
constexpr int kInfoForceKeyGuide = 40;
constexpr int kInfoForcePaneX[4] = {16, 88, 160, 232};

bool InfoForceValid(const CForce* force) { return force != nullptr && SForceListTraits::RecordId(force) >= 0; }

// Whether a corps (an id below 120) belongs to the force.
bool InfoForceOwnsCorps(int corpsId, int forceId) {
    // The range is tested before the lookup, so a record without a corps (a negative id) or with
    // an id such as 120 ends as null and belongs to no force.
    const CGundan* corps = corpsId >= 0 && corpsId < 120 ? FindGundan(corpsId) : nullptr;
    return corps != nullptr && corps->forceId == forceId;
}

// The map may be used for the choice when there is no war mode, or when its state is anything but
// kWarStateRun.
bool InfoForceMapAllowed() {
    const CWarMode* war = GetWarMode();
    return war == nullptr || war->state != kWarStateRun;
}

// The plain force list of a browse pass (or the map's choice); true when the player picked one.
bool InfoForcePick(SInfoBrowsePass<CForce>& pass, bool* mapFirst) {
    return PickOnMapOrInPlainList<CIchiranForceList>(pass, GetInfoBrowseKind(EInfoListKind::Force), InfoForceMapAllowed(),
                                                     mapFirst, [&pass](CIchiranForceList& list) {
                                                         list.SetRows(pass.working);
                                                         list.SetMode(kIchiranModeSingle);
                                                         list.SetTabs();
                                                         // The context is set on the line objects themselves,
                                                         // hence the reference, and before RefreshLines, so
                                                         // that the refreshed lines already use it.
                                                         for (CIchiranForceListLine& line : list.lineObjects)
                                                             line.columnContext = -1;
                                                         list.RefreshLines();
                                                     });
}

}  // namespace

const SInfoBrowseKind& CInfoIchiranForceList::Kind() const { return GetInfoBrowseKind(EInfoListKind::Force); }

SViewRect CInfoIchiranForceList::PaneButtonRect(int index) const {
    // The buttons stand 72 apart and are 68 wide, which leaves a gap of 4: the second spans 88 to
    // 156 and the third starts at 160. An index outside 0..3 gets the first button's place.
    return SViewRect{kInfoForcePaneX[index >= 0 && index < 4 ? index : 0], 544, 68, 28};
}

// Each button is enabled only when its collector finds at least one record. The collectors are run
// again on every call, so nothing is cached between selections. Without a checked force the
// buttons keep the state they had.
void CInfoIchiranForceList::UpdatePaneButtons() {
    const int force = GetCheckedForceId();
    if (force < 0) return;
    std::vector<CCity*> cities;
    CollectForceCities(force, &cities);
    paneButtons[0].SetEnabled(!cities.empty());
    std::vector<CBushou*> officers;
    CollectForceBushou(force, &officers);
    paneButtons[1].SetEnabled(!officers.empty());
    std::vector<CGunzei*> armies;
    CollectForceGunzei(force, &armies);
    paneButtons[2].SetEnabled(!armies.empty());
    std::vector<CItem*> items;
    CollectForceItems(force, &items);
    paneButtons[3].SetEnabled(!items.empty());
}

// In place the lists keep their sources' order.
void CInfoIchiranForceList::RunPaneButtonInPlace(int button) {
    const int force = GetCheckedForceId();
    // Items are handled here because RunForcePaneButtonList sorts them before showing them; the
    // other three buttons have no such step and can share that function.
    if (button == kInfoForceItemsButton) {
        std::vector<CItem*> items;
        CollectForceItems(force, &items);
        RunInfoIchiranItemList(items, chainFlag);
        return;
    }
    RunForcePaneButtonList(force, button, chainFlag);
}

void CInfoIchiranForceList::OnTabChanged() {
    ShowDefaultColumns();
    RefreshLines();
}

void CInfoIchiranForceList::Setup(const std::vector<CForce*>& forces) {
    SetupNameList(forces, kInfoForceKeyGuide, kInfoForceLineWidth, kInfoForceNameColumn);
}

void CInfoIchiranForceList::ShowDefaultColumns() { ShowNameColumn(kInfoForceNameColumn); }

// The vector is emptied before the force is checked, so an unknown force gives an empty result and
// never the caller's old rows. The pointers are to the game's own records, not copies. The other
// collectors work the same way.
void CollectForceCities(int forceId, std::vector<CCity*>* cities) {
    cities->clear();
    if (FindForce(forceId) == nullptr) return;
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.cityList.Size(); ++n) {
        // The list holds references that are turned into an id and then a record; an entry that
        // leads to no city is passed over.
        CCity* city = FindCity(ReadRecordId(game.cityList.At(n), CCity::kCount));
        if (city != nullptr && InfoForceOwnsCorps(city->gundanId, forceId)) cities->push_back(city);
    }
}

void CollectForceBushou(int forceId, std::vector<CBushou*>* officers) {
    officers->clear();
    if (FindForce(forceId) == nullptr) return;
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.officerList.Size(); ++n) {
        CBushou* officer = FindBushou(ReadBushouId(game.officerList.At(n)));
        if (officer != nullptr && InfoForceOwnsCorps(officer->gundanId, forceId)) officers->push_back(officer);
    }
}

void CollectForceGunzei(int forceId, std::vector<CGunzei*>* armies) {
    armies->clear();
    if (FindForce(forceId) == nullptr) return;
    // Armies are taken from the whole table and not from a list, so entries whose stateCode is not
    // 0 have to be skipped here.
    for (CGunzei& army : GetGameData().gunzeis) {
        if (army.stateCode != 0) continue;
        const CBushou* leader = FindBushou(ReadBushouId(army.leaderId));
        // The leader's corps decides the force, so an army whose leader can't be found is left out
        // for every force.
        if (leader != nullptr && InfoForceOwnsCorps(leader->gundanId, forceId)) armies->push_back(&army);
    }
}

void CollectForceItems(int forceId, std::vector<CItem*>* items) {
    items->clear();
    if (FindForce(forceId) == nullptr) return;
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.itemList.Size(); ++n) {
        const int id = ReadRecordId(game.itemList.At(n), CItem::kCount);
        // The id is used directly as an index below, so a negative one must be dropped first.
        if (id < 0) continue;
        CItem* item = &game.items[static_cast<std::size_t>(id)];
        if (item->holdState != 1) continue;
        const CBushou* owner = FindBushou(ReadBushouId(item->ownerId));
        const bool owned = owner != nullptr && InfoForceOwnsCorps(owner->gundanId, forceId);
        // Either condition is enough, and one test covers both, so an item that meets the two is
        // still added once. An item without an owner can still count through holderPlace.
        if (owned || item->holderPlace == forceId) items->push_back(item);
    }
}

void RunInfoIchiranForceList(const std::vector<CForce*>& forces) {
    SInfoBrowseArgs args;
    args.ownsFilter = false;
    // When the browse is already answered here, no steps are built and no list is opened.
    if (AnswerInfoBrowse(EInfoListKind::Force, forces, args)) return;
    // The flag starts true and is shared by the pick step and its copies, so a change made during
    // one pick is seen by the next and the flag lives as long as the step does.
    auto mapFirst = std::make_shared<bool>(true);
    SInfoBrowseSteps<CForce> steps;
    steps.pick = [mapFirst](SInfoBrowsePass<CForce>& pass, const SInfoBrowseArgs&) {
        return InfoForcePick(pass, mapFirst.get());
    };
    steps.show = [](SInfoBrowsePass<CForce>& pass, const SInfoBrowseArgs&) {
        return ShowInInfoList<CInfoIchiranForceList>(pass);
    };
    steps.related = [](int button, CForce* picked, std::uint8_t* flag) {
        // A missing or invalid pick becomes -1, for which the collectors find nothing, so the
        // button's list gets no rows.
        RunForcePaneButtonList(InfoForceValid(picked) ? SForceListTraits::RecordId(picked) : -1, button, flag);
    };
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::Force), forces, args, steps);
}

// Collects afresh on each call, so the list shows the records as they are now and not as they were
// when the buttons were last updated. A button id outside the four does nothing.
void RunForcePaneButtonList(int forceId, int button, std::uint8_t* chainFlag) {
    switch (button) {
        case kInfoForceCitiesButton: {
            std::vector<CCity*> cities;
            CollectForceCities(forceId, &cities);
            RunInfoIchiranCityList(cities, chainFlag);
            break;
        }
        case kInfoForceOfficersButton: {
            std::vector<CBushou*> officers;
            CollectForceBushou(forceId, &officers);
            // The officer list takes its chain flag inside the browse arguments, unlike the other
            // three, which take it directly.
            SInfoBrowseArgs args;
            args.chainFlag = chainFlag;
            args.ownsFilter = false;
            RunInfoIchiranBushouList(officers, args);
            break;
        }
        case kInfoForceArmiesButton: {
            std::vector<CGunzei*> armies;
            CollectForceGunzei(forceId, &armies);
            RunInfoIchiranGunzeiList(armies, chainFlag);
            break;
        }
        case kInfoForceItemsButton: {
            std::vector<CItem*> items;
            CollectForceItems(forceId, &items);
            SortInfoItemBrowseRows(&items);
            RunInfoIchiranItemList(items, chainFlag);
            break;
        }
        default: break;
    }
}
