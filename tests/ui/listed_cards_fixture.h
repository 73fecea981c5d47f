// Officer cards as the buttons of a horizontal scroll list, the way the command dialogs hold them:
// the row's record is the officer id (the list's key), the enabled flag, the mark index and then
// the kind's own values. The list copies a row into `entry` and sets the enabled bit, the marked
// flag and the rectangle; each draw first moves the record into the card's own fields, which the
// card only reads.
#pragma once

#include <cstdint>

#include "dialogs/hscroll_list.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/scroll_bar.h"

namespace zorel::test {

template <class Card, class Values>
class CListedBushouCard : public Card {
public:
    struct Entry {
        std::int32_t key = -1;  // the officer id
        std::uint8_t enabled = 1;
        std::int32_t mark = -1;
        Values values;
    };
    Entry entry;

    void Draw() override {
        this->bushouId = entry.key;
        this->mark = entry.mark;
        this->itemEnabled = entry.enabled != 0;
        entry.values.CopyInto(this);
        Card::Draw();
    }
};

// The stratagem card's own values.
struct SKeiryakuValues {
    std::int32_t columnKind = 4;
    std::int32_t skill = -1;
    void CopyInto(CBushouKeiryakuButton* b) const {
        b->columnKind = columnKind;
        b->skill = skill;
    }
};

using CListedKeiryakuCard = CListedBushouCard<CBushouKeiryakuButton, SKeiryakuValues>;
using CKeiryakuCardList =
    CHScrollList<CListedKeiryakuCard, CListBushouBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

}  // namespace zorel::test
