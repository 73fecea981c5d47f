// Treasures of the personnel menu: a ruler takes a treasure from an officer of his force into the
// force's keeping, or gives one from the force's keeping to an officer. A treasure moves the
// holder's loyalty by its value and his feeling toward the ruler by how much he cares for it.
#pragma once

#include <array>
#include <cstdint>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/item.h"

// The confiscation.
class CCmdMeihinBosshuuParam {
public:
    using ItemList = CRecordList<CItem, CItem::kCount>;

    CCmdMeihinBosshuuParam() { Reset(); }

    void Reset();
    // The player's ruler gets the treasures of his force's officers to choose from; another
    // ruler's chosen treasure tells whether its holder is the player's officer.
    void Refresh();
    void Init();
    void CopyFrom(const CCmdMeihinBosshuuParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // False only when the player cancels the dialog.
    bool Run();
    void Announce();
    void Apply();

    std::int32_t actorId = -1;
    ItemList itemList;
    std::int32_t targetItemId = -1;
    std::int32_t itemChosen = 0;
    std::uint8_t itemFixed = 0;
    // 0 the player's officer decides; 1 the treasure is taken from the player's officer; 3 the
    // player's officer is not concerned.
    std::int32_t mode = 3;
};
using CCmdMeihinBosshuuExec = CCmdMeihinBosshuuParam;

// The grant.
class CCmdMeihinJuyoParam {
public:
    using BushouList = CRecordList<CBushou, CBushou::kCount>;
    using ItemList = CRecordList<CItem, CItem::kCount>;

    CCmdMeihinJuyoParam() { Reset(); }

    void Reset();
    void Refresh();
    // The player's ruler gets the treasures of his force's keeping, the officers of its cities and
    // which of them hold the two kinds of possession.
    void Init();
    void CopyFrom(const CCmdMeihinJuyoParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    void AnnounceGrant();
    void NotifyPlayerGrant();
    void Apply();

    std::int32_t actorId = -1;
    std::int32_t targetBushouId = -1;
    std::int32_t targetItemId = -1;
    BushouList recipientList;
    ItemList itemList;
    std::array<std::uint8_t, CBushou::kCount> holdsKind5{};
    std::array<std::uint8_t, CBushou::kCount> holdsKind4{};
    std::int32_t step = 0;
    // 0 the player's officer decides; 1 the treasure goes to the player's officer; 2 neither.
    std::int32_t mode = 2;
};
using CCmdMeihinJuyoExec = CCmdMeihinJuyoParam;

// Loyalty value first (highest first), then category: the category decides.
void SortBosshuuItemList(CCmdMeihinBosshuuParam::ItemList& list);
// Column 6, then ability sum (highest first), then loyalty: loyalty decides (lowest first).
void SortJuyoRecipientList(CCmdMeihinJuyoParam::BushouList& list);

// The treasures of the officers of the officer's force that may change hands, in id order.
void ListConfiscatableItems(CCmdMeihinBosshuuParam::ItemList& list, int officerId);
// How much the officer cares for the item: 3 + his care for its kind (0-2) + his attachment
// (0-2), and, when he cares for the kind, a part of the item's loyalty value besides.
[[nodiscard]] int GetItemCareAmount(const CBushou* officer, const CItem* item);
// The item's loyalty value, -1..100.
[[nodiscard]] int GetItemLoyaltyValue(const CItem* item);
