// The item information list: the items' names on the left and the detail pane of the selected
// item beside them, with no pane buttons. Its browse goes from the plain item list to this list
// and back.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/info_item_pane.h"
#include "lists/info_record_list.h"
#include "lists/item_list.h"

class CItem;

inline constexpr int kInfoItemLineWidth = 132;

class CInfoIchiranItemList : public CInfoIchiranRecordList<SItemListTraits, 0, CIchiranItemListLine> {
public:
    using CCmnWindow::Setup;

    [[nodiscard]] const SInfoBrowseKind& Kind() const override;
    [[nodiscard]] SViewRect PaneButtonRect(int index) const override;
    void OnTabChanged() override;
    void HidePane() override { pane.HideAll(); }
    void PaintPane(CItem* record) override { pane.Paint(*this, record); }

    // Rows, the mode without clicks of its own, the line width and the one tab of item names.
    void Setup(const std::vector<CItem*>& items);

    SInfoItemPane pane;
};

// The order a browse's items take when a pane button opens them: by column 3, then 9 and 10
// descending, then 0 (four stable passes).
void SortInfoItemBrowseRows(std::vector<CItem*>* items);
// The item browse over the caller's items (null: the browse's own chain).
void RunInfoIchiranItemList(const std::vector<CItem*>& items, std::uint8_t* chainFlag);
