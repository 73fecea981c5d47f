// The corps information list: the corps' names on the left, the detail pane of the selected corps
// beside them, and three pane buttons that open the corps' cities, officers and armies. Its browse
// goes from the plain corps list (or the map's choice) to this list and back; it is opened from
// the map's list menu only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/gundan_list.h"
#include "lists/info_gundan_pane.h"
#include "lists/info_record_list.h"

class CBushou;
class CCity;
class CGundan;
class CGunzei;

inline constexpr int kInfoGundanCitiesButton = 83;
inline constexpr int kInfoGundanOfficersButton = 84;
inline constexpr int kInfoGundanArmiesButton = 85;
inline constexpr int kInfoGundanLineWidth = 132;

class CInfoIchiranGundanList : public CInfoIchiranRecordList<SGundanListTraits, 3> {
public:
    using CCmnWindow::Setup;

    [[nodiscard]] const SInfoBrowseKind& Kind() const override;
    [[nodiscard]] SViewRect PaneButtonRect(int index) const override;
    void UpdatePaneButtons() override;
    void RunPaneButtonInPlace(int button) override;
    void OnTabChanged() override;
    void HidePane() override { pane.HideAll(); }
    // The statistics with the one tab (id 0) selected.
    void PaintPane(CGundan* record) override { pane.Paint(*this, record, tab.selectedIndex == 0 ? 0 : -1); }

    // Rows, the marking mode, the key guide, the line width and the one tab of corps names.
    void Setup(const std::vector<CGundan*>& corps);
    void ShowDefaultColumns();
    [[nodiscard]] int GetCheckedGundanId() const { return GetCheckedId(); }

    SInfoGundanPane pane;
};

// The records of a corps (0-119; none for another id), in the order of their sources: its cities,
// its officers, and the armies in use whose leader serves it.
void CollectGundanCities(int corpsId, std::vector<CCity*>* cities);
void CollectGundanBushou(int corpsId, std::vector<CBushou*>* officers);
void CollectGundanGunzei(int corpsId, std::vector<CGunzei*>* armies);

// The corps browse over the caller's corps (always its own chain).
void RunInfoIchiranGundanList(const std::vector<CGundan*>& corps);
// The browse of a pane button that ended a Show: 83 the cities, 84 the officers, 85 the armies.
void RunGundanPaneButtonList(int corpsId, int button, std::uint8_t* chainFlag);
