// The army information list: the armies' names on the left, the detail pane of the selected army
// beside them, and two pane buttons, its units and the officers of its units. Its browse goes
// from the plain army list to this list and back.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/gunzei_list.h"
#include "lists/info_gunzei_pane.h"
#include "lists/info_record_list.h"

class CBushou;
class CButai;
class CGunzei;

inline constexpr int kInfoGunzeiUnitsButton = 83;
inline constexpr int kInfoGunzeiOfficersButton = 84;
inline constexpr int kInfoGunzeiLineWidth = 112;

class CInfoIchiranGunzeiList : public CInfoIchiranRecordList<SGunzeiListTraits, 2> {
public:
    using CCmnWindow::Setup;

    [[nodiscard]] const SInfoBrowseKind& Kind() const override;
    [[nodiscard]] SViewRect PaneButtonRect(int index) const override;
    void UpdatePaneButtons() override;
    void RunPaneButtonInPlace(int button) override;
    void OnTabChanged() override;
    void HidePane() override { pane.HideAll(); }
    void PaintPane(CGunzei* record) override { pane.Paint(*this, record); }

    // Rows, the mode without clicks of its own, the line width and the one tab of army names.
    void Setup(const std::vector<CGunzei*>& armies);
    void ShowDefaultColumns();
    [[nodiscard]] int GetCheckedGunzeiId() const { return GetCheckedId(); }

    SInfoGunzeiPane pane;
};

// The units of the army's ten slots in slot order; none for an id outside 0-999.
void CollectGunzeiButai(int armyId, std::vector<CButai*>* units);
// The leader, the deputies and the further officers of each of those units, in order.
void CollectGunzeiBushou(int armyId, std::vector<CBushou*>* officers);

// The army browse over the caller's armies (null: the browse's own chain).
void RunInfoIchiranGunzeiList(const std::vector<CGunzei*>& armies, std::uint8_t* chainFlag);
// The information list alone over one army, which it shows (nothing for an army outside 0-999).
void RunInfoIchiranGunzeiView(int armyId);
// The browse of a pane button that ended a Show: 83 the units, 84 their officers.
void RunGunzeiPaneButtonList(int armyId, int button, std::uint8_t* chainFlag);
