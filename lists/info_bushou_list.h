// The officer information list: the officers' names on the left and the detail pane of the
// selected officer beside them, with three pages (four for the player's own officer outside the
// new game's player selection) and two pane buttons, the bonded officers and the owned items.
// Its browse goes from the plain officer list to this list and back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lists/bushou_list.h"
#include "lists/info_bushou_pane.h"
#include "lists/info_list.h"
#include "lists/info_record_list.h"

class CBushou;
class CItem;

inline constexpr int kInfoBushouGuide = 68;
inline constexpr int kInfoBushouSelectGuide = 89;
inline constexpr int kInfoBushouBondButton = 83;
inline constexpr int kInfoBushouItemsButton = 84;
inline constexpr int kInfoBushouLineWidth = 92;
inline constexpr int kInfoBushouMissionPage = 3;

// The label of a detail page's tab: system texts 793, 805, 1012 and 10; empty for other ids.
[[nodiscard]] const char* GetBushouInfoTabLabel(int tab);

class CInfoIchiranBushouList : public CInfoIchiranRecordList<SBushouListTraits, 2, CIchiranBushouListLine> {
public:
    using CCmnWindow::Setup;
    CInfoIchiranBushouList();

    [[nodiscard]] const SInfoBrowseKind& Kind() const override;
    [[nodiscard]] SViewRect PaneButtonRect(int index) const override;
    void UpdatePaneButtons() override;
    void RunPaneButtonInPlace(int button) override;

    void Draw() override;
    void Open() override;
    void Close() override;
    void OnTabChanged() override;
    void SyncCheckedRows() override;
    [[nodiscard]] int DefaultDirection(int column) const override;
    void SortRows() override;

    // Rows, the mode without clicks of its own, the line width and the detail tabs.
    void Setup(const std::vector<CBushou*>& officers);
    // Three or four tabs for the shown officer, then page 0.
    void RefreshDetailTabs();
    void SelectDetailPage(int page);
    // Follows the checked officer, then selects the tab of the page.
    void ShowPage(int page);
    [[nodiscard]] int GetCheckedBushouId() const { return GetCheckedId(); }
    [[nodiscard]] int GetSelectedTabId() const;

    std::int32_t shownBushouId = -1;
    bool inRelatedBrowse = false;
    SInfoBushouPane pane;
    bool useSelectGuide = false;

private:
    // The player's own officer outside the player selection has the mission page.
    [[nodiscard]] bool ShowsMissionPage() const;
    void FollowCheckedOfficer();
};

// The officers bonded to the officer (states 2-4), in the game's officer order; none for -1.
void CollectBondBushouIds(int officerId, std::vector<int>* ids);
// The items of the game's item list that the officer owns (-1: none).
void CollectOwnedItems(int officerId, std::vector<CItem*>* items);

// The officer browse over the caller's officers.
void RunInfoIchiranBushouList(const std::vector<CBushou*>& officers, const SInfoBrowseArgs& args);
// The information list alone over the officers, those checked selected, on a detail page; the
// select guide shown while it is open when asked.
void RunInfoIchiranBushouView(const std::vector<CBushou*>& officers, const std::vector<CBushou*>& checked, int page,
                              bool selectGuide);
// The browse over related officers (never top level, its pane button 83 off).
void RunRelatedBushouList(const std::vector<int>& ids, std::uint8_t* chainFlag);
// The browse of a pane button that ended a Show: 83 the bonded officers, 84 his items.
void RunPaneButtonList(int button, int officerId, std::uint8_t* chainFlag);
