#include "turn/item_stock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr std::size_t kSlots = 5;
constexpr int kCounterLimit = 100;
constexpr std::uint8_t kFixedItem = 2;
constexpr std::uint8_t kOfferedKind = 22;

bool Unowned(const CItem& item) { return ReadCityId(item.codeI) < 0 && ReadBushouId(item.ownerId) < 0; }

}  // namespace

int GetDesignatedItemId() { return ReadRecordId(static_cast<std::int16_t>(GetGameData().state.miscWords[kDesignatedItemWord]), CItem::kCount); }
int GetDesignatedItemOfficerId() { return ReadBushouId(GetGameData().state.miscWords[kDesignatedItemOfficerWord]); }
int GetDesignatedItemCounter() { return GetGameData().state.miscBytes[kDesignatedItemCounterByte]; }

void SetDesignatedItem(int itemId, int officerId, int counter) {
    GameStateBlock& s = GetGameData().state;
    s.miscWords[kDesignatedItemWord] = itemId >= 0 && itemId < CItem::kCount ? static_cast<std::uint16_t>(itemId) : kNoId16;
    s.miscWords[kDesignatedItemOfficerWord] =
        officerId >= 0 && officerId < CBushou::kCount ? static_cast<std::uint16_t>(officerId) : kNoId16;
    s.miscBytes[kDesignatedItemCounterByte] = static_cast<std::uint8_t>(std::clamp(counter, 0, 255));
}

void RefreshItemStock() {
    CGame& game = GetGameData();
    auto& slots = game.state.offeredItemId;
    slots.fill(kNoId16);
    std::size_t filled = 0;
    const int key = GetPlayerBushouId();
    int designated = -1;
    const int d = GetDesignatedItemId();
    if (GetDesignatedItemCounter() < kCounterLimit && d >= 0) {
        const CItem& item = game.items[static_cast<std::size_t>(d)];
        if (Unowned(item) && item.holdState != kFixedItem) {
            designated = d;
            slots[filled++] = static_cast<std::uint16_t>(d);
        }
    }
    // Three pools of the free items in play, each in id order.
    std::vector<int> first;
    std::vector<int> kind22;
    std::vector<int> rest;
    for (const CItem& item : game.items) {
        if (!item.IsValid() || item.codeE == 0 || item.holdState != 0 || !Unowned(item) || item.id == designated) continue;
        if (item.codeD == 0) first.push_back(item.id);
        else if (item.itemKind == kOfferedKind) kind22.push_back(item.id);
        else rest.push_back(item.id);
    }
    auto draw = [&slots, &filled, key](std::vector<int>& pool, std::size_t k) {
        if (pool.empty() || filled >= kSlots) return;
        std::size_t free = kSlots - filled;
        std::vector<int> taken;
        if (k < pool.size()) {
            for (std::size_t n = 0; n < k && free > 0; ++n, --free) {
                const auto i = static_cast<std::size_t>(
                    SeededRandom(static_cast<int>(pool.size()), 1, key, static_cast<int>(free), 0, 0, 0));
                taken.push_back(pool[i]);
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            }
        } else {
            taken = pool;
        }
        for (int id : taken)
            if (filled < kSlots) slots[filled++] = static_cast<std::uint16_t>(id);
    };
    if (!first.empty()) draw(first, std::min<std::size_t>(SeededRandom(100, 1, key, 1, 0, 0, 0) < 75 ? 2 : 1, first.size()));
    if (!kind22.empty()) {
        const int r = SeededRandom(100, 1, key, 2, 0, 0, 0);
        draw(kind22, std::min<std::size_t>(r < 10 ? 4 : r < 30 ? 3 : 2, kind22.size()));
    }
    draw(rest, std::min(rest.size(), kSlots - filled));
}
