// Scroll lists over fake buttons: an item list (4 shown) and an officer list (6 shown), with
// entries keyed 100, 101, ... and a counter of decisions.
#pragma once

#include <cstdint>
#include <list>

#include "dialogs/hscroll_list.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/toolkit/scroll_bar.h"

namespace zorel::test {

struct SFakeItemEntry {
    std::int32_t key = -1;
    std::int32_t second = 0;
    std::uint8_t enabled = 1;
};

struct SFakeOfficerEntry {
    std::int32_t key = -1;
    std::int32_t second = -1;
    std::uint8_t enabled = 1;
    std::int32_t value = 4;
};

template <class E>
class CFakeListButton : public CHScrollButtonBase {
public:
    using Entry = E;
    void OnJoinFrame() override { ++joins; }
    void OnLeaveFrame() override { ++leaves; }
    Entry entry;
    int joins = 0;
    int leaves = 0;
};

using CFakeItemList =
    CHScrollList<CFakeListButton<SFakeItemEntry>, CListBalloon, ITEM_ID, CItemSimpleListLayout, CHScrollBar>;
using CFakeOfficerList =
    CHScrollList<CFakeListButton<SFakeOfficerEntry>, CListBushouBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

// count entries keyed 100 + i.
template <class List>
typename List::EntryList MakeEntries(int count) {
    typename List::EntryList entries;
    for (int i = 0; i < count; ++i) {
        typename List::Entry e;
        e.key = 100 + i;
        entries.push_back(e);
    }
    return entries;
}

// Who the decision handler was called on.
struct SDecideCounter {
    void OnDecide() { ++calls; }
    int calls = 0;
};

// The keys of a selection, in its order.
template <class Entries>
std::vector<int> KeysOf(const Entries& entries) {
    std::vector<int> keys;
    for (const auto& e : entries) keys.push_back(e.key);
    return keys;
}

// Per position: visible, and the key it shows.
template <class List>
std::vector<int> Picture(const List& list) {
    std::vector<int> out;
    for (const auto& b : list.buttons) out.push_back(b.visible ? b.entry.key : -2);
    return out;
}

}  // namespace zorel::test
