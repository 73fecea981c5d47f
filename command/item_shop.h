// The shop in the streets of the city the player's officer stands in: he buys items that the
// shop offers this month (command 248) and sells his own (command 249), greeted by the merchant.
// Money moves at once and the items change owner through the item rules. For the player only.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CCity;
class CItem;

// The merchant who speaks in the shop.
inline constexpr int kMerchantBushou = 986;

// Whether the city trades in rare goods: the built flag of the first of its four commerce
// facilities that is of kind 4; false without one (or for a null city).
[[nodiscard]] bool HasCityRareGoods(const CCity* city);
// The items of the shop's five slots, in slot order, that the shop offers the player's officer
// (rareGoods: his city's flag above). Empty without a player's officer.
void ListShopItems(std::vector<CItem*>& list, bool rareGoods);
// The items the player's officer owns, by kind, then value and price (highest first), then id.
void ListPlayerItems(std::vector<CItem*>& list);

class CCmdItemKounyuuExec {
public:
    void Reset();
    // The offer of the player's present city (no rare goods when he stands in no city).
    void BuildList();
    // False while the command cannot be taken; the 64-byte reason buffer then holds why (empty
    // when the command does not apply to his situation).
    [[nodiscard]] static bool CanExecute(char* reason);
    // The merchant's greeting, the purchase dialog and, on OK, the purchase with the merchant's
    // thanks; true when an item was bought.
    [[nodiscard]] bool Run();
    // Buys the chosen items in order, each only while the money covers its price; the shop's
    // slots close up behind the items sold. True when an item changed hands.
    bool Apply();

    std::vector<CItem*> offered;
    std::vector<CItem*> chosen;
};

class CCmdItemBaikyakuExec {
public:
    void Reset();
    // The items he may sell: those he owns that have a price.
    void BuildList();
    [[nodiscard]] static bool CanExecute(char* reason);
    // The merchant's greeting, then the item list until the player confirms a choice or leaves
    // it; true when items were sold.
    [[nodiscard]] bool Run();
    // Sells the chosen items: each goes back to the market for its price. True when one did.
    bool Apply();

    std::vector<CItem*> owned;
    std::vector<CItem*> chosen;
    std::uint8_t cancelled = 0;
};
