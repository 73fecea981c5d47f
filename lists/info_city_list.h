// The city information list: the cities' names on the left, the detail pane of the selected city
// beside them on four pages chosen by the tabs (values, technologies, towns, buildings), and one
// pane button, the city's officers. Used directly by the map's city windows on one city, and
// through its browse, which goes from the plain city list (or the map's city choice) to this list
// and back.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/city_list.h"
#include "lists/info_city_pane.h"
#include "lists/info_record_list.h"
#include "screens/mapinfo/house_balloon.h"

class CBushou;
class CCity;

inline constexpr int kInfoCityOfficersButton = 83;
inline constexpr int kInfoCityLineWidth = 52;
inline constexpr int kInfoCityTechnologyPage = 1;

// The label of a page's tab: system texts 793, 834, 1079 and 1545; empty for other ids.
[[nodiscard]] const char* GetInfoCityTabLabel(int tab);

class CInfoIchiranCityList : public CInfoIchiranRecordList<SCityListTraits, 1, CIchiranCityListLine> {
public:
    using CCmnWindow::Setup;

    [[nodiscard]] const SInfoBrowseKind& Kind() const override;
    [[nodiscard]] SViewRect PaneButtonRect(int index) const override;
    void UpdatePaneButtons() override;
    void RunPaneButtonInPlace(int button) override;
    void OnTabChanged() override;
    void HidePane() override { pane.HideAll(); }
    void PaintPane(CCity* record) override { pane.Paint(*this, record, GetSelectedTabId(), &markers, &buildingBalloon); }
    // The pane button, then the building balloon on its layer; and off again.
    void OnOpened() override;
    void OnClosing() override;

    // Rows, the marking mode, the key guide, the line width, the four tabs on the first page and
    // the dialog's cell text.
    void Setup(const std::vector<CCity*>& cities);
    // Tabs 0-3 with their labels.
    void SetTabs();
    // Selects the tab of the page; nothing when no tab holds it.
    void SelectTabById(int page);
    // The one column of city names, whatever the page.
    void ShowTabColumns(int page);
    [[nodiscard]] int GetSelectedTabId() const;
    [[nodiscard]] int GetCheckedCityId() const { return GetCheckedId(); }

    std::int32_t shownTabId = 0;
    SInfoCityPane pane;
    CListHouseBalloon buildingBalloon;
};

// The officers of the city in states 2, 3, 4 and 6, in the game's officer order; none for a city
// id outside 0-59.
void CollectCityBushou(int cityId, std::vector<CBushou*>* officers);

// The city browse over the caller's cities (null: the browse's own chain).
void RunInfoIchiranCityList(const std::vector<CCity*>& cities, std::uint8_t* chainFlag);
// The information list alone over one city, which it shows on a page, with the caller's key guide
// (null: the list's own); nothing for a city outside 0-59.
void RunInfoIchiranCityView(int cityId, int page, const char* keyGuide);
