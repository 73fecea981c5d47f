// The force information list: the forces' names on the left, the detail pane of the selected force
// beside them, and four pane buttons that open the force's cities, officers, armies and items. Its
// browse goes from the plain force list (or the map's choice) to this list and back; it is opened
// from the map's list menu only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/force_list.h"
#include "lists/info_force_pane.h"
#include "lists/info_record_list.h"

class CBushou;
class CCity;
class CForce;
class CGunzei;
class CItem;

inline constexpr int kInfoForceCitiesButton = 83;
inline constexpr int kInfoForceOfficersButton = 84;
inline constexpr int kInfoForceArmiesButton = 85;
inline constexpr int kInfoForceItemsButton = 86;
inline constexpr int kInfoForceLineWidth = 112;

class CInfoIchiranForceList : public CInfoIchiranRecordList<SForceListTraits, 4, CIchiranForceListLine> {
public:
    using CCmnWindow::Setup;

    [[nodiscard]] const SInfoBrowseKind& Kind() const override;
    [[nodiscard]] SViewRect PaneButtonRect(int index) const override;
    void UpdatePaneButtons() override;
    void RunPaneButtonInPlace(int button) override;
    void OnTabChanged() override;
    void HidePane() override { pane.HideAll(); }
    // The statistics with the one tab (id 0) selected.
    void PaintPane(CForce* record) override { pane.Paint(*this, record, tab.selectedIndex == 0 ? 0 : -1); }

    // Rows, the marking mode, the key guide, the line width and the one tab of force names.
    void Setup(const std::vector<CForce*>& forces);
    void ShowDefaultColumns();
    [[nodiscard]] int GetCheckedForceId() const { return GetCheckedId(); }

    SInfoForcePane pane;
};

// The records of a force (0-59; none for another id), each in the order of its source: the cities
// and officers whose corps belongs to it, the armies in use whose leader's corps belongs to it, and
// the items in play that its officers own or that are its own.
void CollectForceCities(int forceId, std::vector<CCity*>* cities);
void CollectForceBushou(int forceId, std::vector<CBushou*>* officers);
void CollectForceGunzei(int forceId, std::vector<CGunzei*>* armies);
void CollectForceItems(int forceId, std::vector<CItem*>* items);

// The force browse over the caller's forces (always its own chain).
void RunInfoIchiranForceList(const std::vector<CForce*>& forces);
// The browse of a pane button that ended a Show: 83 the cities, 84 the officers, 85 the armies,
// 86 the items (in the browse's item order).
void RunForcePaneButtonList(int forceId, int button, std::uint8_t* chainFlag);
