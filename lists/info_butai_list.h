// The unit information list: the units' names on the left, the detail pane of the selected unit
// beside them, and one pane button, the unit's officers. Its browse goes from the plain unit list
// to this list and back.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/butai_list.h"
#include "lists/info_butai_pane.h"
#include "lists/info_record_list.h"

class CBushou;
class CButai;

inline constexpr int kInfoButaiOfficersButton = 83;
inline constexpr int kInfoButaiLineWidth = 112;

class CInfoIchiranButaiList : public CInfoIchiranRecordList<SButaiListTraits, 1> {
public:
    using CCmnWindow::Setup;

    [[nodiscard]] const SInfoBrowseKind& Kind() const override;
    [[nodiscard]] SViewRect PaneButtonRect(int index) const override;
    void UpdatePaneButtons() override;
    void RunPaneButtonInPlace(int button) override;
    void OnTabChanged() override;
    void HidePane() override { pane.HideAll(); }
    void PaintPane(CButai* record) override { pane.Paint(*this, record); }

    // Rows, the mode without clicks of its own, the line width and the one tab of unit names.
    void Setup(const std::vector<CButai*>& units);
    void ShowDefaultColumns();

    SInfoButaiPane pane;
};

// The unit's leader, deputies and further officers in slot order; none for an id outside 0-999.
void ListButaiBushou(int unitId, std::vector<CBushou*>* officers);

// The unit browse over the caller's units (null: the browse's own chain).
void RunInfoIchiranButaiList(const std::vector<CButai*>& units, std::uint8_t* chainFlag);
