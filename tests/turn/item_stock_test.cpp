// The month's shop stock: the designated item first, the three pools drawn in turn, and the same
// offer for the same day and player.
#include "turn/item_stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/random.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::TestWorld;
using zorel::test::World;

using Offer = std::array<int, 5>;

class ItemStockTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BuildStandardScenario();
        world.SetPlayer(World::kLi);
    }

    // A free item in play: pool flag clear (the first pool), else of the kind.
    CItem& Item(int id, bool firstPool, int kind = 3) {
        CItem& item = world.Game().items[static_cast<std::size_t>(id)];
        item.id = static_cast<std::uint16_t>(id);
        item.codeD = firstPool ? 0 : 1;
        item.codeE = 1;
        item.itemKind = static_cast<std::uint8_t>(kind);
        item.holdState = 0;
        item.codeI = 0xFF;
        item.ownerId = 0xFFFF;
        return item;
    }
    // Ten items in each pool: first 10-19, kind 22 20-29, the rest 30-39.
    void FillPools() {
        for (int id = 10; id < 20; ++id) Item(id, true);
        for (int id = 20; id < 30; ++id) Item(id, false, 22);
        for (int id = 30; id < 40; ++id) Item(id, false);
    }
    Offer Refresh() {
        RefreshItemStock();
        Offer offer{};
        for (std::size_t n = 0; n < offer.size(); ++n) {
            const std::uint16_t id = world.Game().state.offeredItemId[n];
            offer[n] = id == 0xFFFF ? -1 : id;
        }
        return offer;
    }
    static int Filled(const Offer& offer) { return static_cast<int>(std::count_if(offer.begin(), offer.end(), [](int id) { return id >= 0; })); }
    static bool Has(const Offer& offer, int id) { return std::find(offer.begin(), offer.end(), id) != offer.end(); }

    TestWorld world;
};

TEST_F(ItemStockTest, ANewGameHasNoDesignatedItem) {
    EXPECT_EQ(GetDesignatedItemId(), -1);
    Item(0, true);
    EXPECT_EQ(Refresh(), (Offer{0, -1, -1, -1, -1}));
}

TEST_F(ItemStockTest, TheDesignatedItemLeadsWithFourMore) {
    FillPools();
    Item(5, false);
    SetDesignatedItem(5, World::kCao, 0);
    for (int day = 30; day < 330; day += 30) {
        world.SetDay(day);
        const Offer offer = Refresh();
        EXPECT_EQ(offer[0], 5);
        EXPECT_EQ(Filled(offer), 5);
        EXPECT_EQ(std::count(offer.begin(), offer.end(), 5), 1);
        // Two or one of the first pool, then two to four of kind 22, then the rest.
        EXPECT_TRUE(offer[1] >= 10 && offer[1] < 20) << day;
    }
    // Owned by an officer or held in a city's store, it is neither offered nor a candidate; with a
    // counter of 100 or more it is only one more candidate.
    for (int variant = 0; variant < 3; ++variant) {
        CItem& item = Item(5, false);
        if (variant == 0) item.ownerId = World::kCao;
        if (variant == 1) item.codeI = World::kXuchang;
        SetDesignatedItem(5, World::kCao, variant == 2 ? 100 : 0);
        const Offer offer = Refresh();
        EXPECT_TRUE(variant == 2 || !Has(offer, 5)) << variant;
        EXPECT_NE(offer[0], 5) << variant;
        EXPECT_EQ(Filled(offer), 5);
    }
}

TEST_F(ItemStockTest, AOneItemFirstPoolIsTakenWholeAndTheRestFillTheSlots) {
    Item(10, true);
    Item(20, false, 22);
    for (int id = 30; id < 40; ++id) Item(id, false);
    int day = 30;
    while (SeededRandom(100, 1, World::kLi, 1, 0, 0, 0) < 75) world.SetDay(++day);
    const Offer offer = Refresh();
    EXPECT_EQ(offer[0], 10);
    EXPECT_EQ(offer[1], 20);
    EXPECT_EQ(Filled(offer), 5);
    // Fewer candidates than slots: every one of them, in pool order.
    for (int id = 31; id < 40; ++id) world.Game().items[static_cast<std::size_t>(id)].codeE = 0;
    EXPECT_EQ(Refresh(), (Offer{10, 20, 30, -1, -1}));
}

TEST_F(ItemStockTest, TheSameDayGivesTheSameOfferAndNoPlayerStillDraws) {
    FillPools();
    world.SetDay(90);
    const Offer offer = Refresh();
    world.Game().state.offeredItemId.fill(7);
    EXPECT_EQ(Refresh(), offer);
    bool changed = false;
    for (int day = 91; day < 100; ++day) {
        world.SetDay(day);
        changed = changed || Refresh() != offer;
    }
    EXPECT_TRUE(changed) << "another day, another draw";
    world.SetPlayer(-1);
    world.SetDay(90);
    const Offer keyless = Refresh();
    EXPECT_EQ(Filled(keyless), 5);
    EXPECT_EQ(Refresh(), keyless);
}

}  // namespace
