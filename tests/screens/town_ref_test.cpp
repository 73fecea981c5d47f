// The town helpers: a town reference by id, the classes of a town's kind, its display name, and
// the order of its share holders.
#include "screens/town_record_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "text/text_getters.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kTownRefTown = 7;
// Marks an empty slot in the town's byte arrays.
constexpr std::uint8_t kTownRefNone = 0xFF;

// Each test edits the record of one town in the rules' world and then calls a helper on it, so
// what the helper reads is exactly what the test wrote.
class TownRefTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        // The order of the share holders depends on who plays, so the player's force is fixed for
        // all tests.
        world.SetPlayer(W::kCao);  // force kWei
    }
    CTown& Town() { return world.Game().towns[kTownRefTown]; }
    // The four share slots (force, share) of the town, which belongs to the city.
    void Shares(int city, std::vector<std::pair<int, int>> slots) {
        CTown& town = Town();
        town.cityId = static_cast<std::uint8_t>(city);
        town.scenarioCityId = {static_cast<std::uint8_t>(city), kTownRefNone, kTownRefNone, kTownRefNone};
        // All four slots are written every time, so nothing is left from the case before. {{9,
        // 150}} gives the ids 9, 255, 255, 255 and the shares 150, 0, 0, 0.
        for (std::size_t i = 0; i < 4; ++i) {
            const bool used = i < slots.size();
            town.shareCityId[i] = used ? static_cast<std::uint8_t>(slots[i].first) : kTownRefNone;
            town.share[i] = used ? static_cast<std::uint8_t>(slots[i].second) : 0;
        }
    }
};

TEST_F(TownRefTest, TheShareHoldersComeSummedWithThePlayersForceFirst) {
    // Slots hold whole percentages, results hold fractions: 30 and 10 for the same force become
    // 0.4. The out lists are in the expected order, which is checked entry by entry.
    const struct {
        const char* name;
        int city;
        std::vector<std::pair<int, int>> slots;
        std::vector<STownShare> out;
    } cases[] = {
        // kShu twice in a row: one entry of 40 %, and the slot after them still counts. kShu owns
        // Xinye and follows the player's force, so it is written last.
        {"a duplicate summed, the owner last", W::kXinye, {{W::kShu, 30}, {W::kShu, 10}, {5, 20}, {W::kWei, 40}},
         {{W::kWei, 0.4f}, {5, 0.2f}, {W::kShu, 0.4f}}},
        // Without the player's force the owner leads, the rest by share from the back.
        {"the owner first without the player", W::kXinye, {{7, 50}, {W::kShu, 20}, {5, 30}},
         {{W::kShu, 0.2f}, {5, 0.3f}, {7, 0.5f}}},
        {"a share above 100 reads as 100", W::kLuoyang, {{9, 150}}, {{9, 1.0f}}},
        {"two holders", W::kLuoyang, {{9, 10}, {W::kWei, 20}}, {{W::kWei, 0.2f}, {9, 0.1f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shares(c.city, c.slots);
        TownShareList out{};
        std::int32_t count = 0;
        ASSERT_TRUE(GetTownShareList(&Town(), &out, &count));
        // Stops here on a wrong count, since the loop below would otherwise compare entries that
        // were never filled.
        ASSERT_EQ(count, static_cast<std::int32_t>(c.out.size()));
        for (std::size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_EQ(out[i].force, c.out[i].force) << i;
            EXPECT_NEAR(out[i].share, c.out[i].share, 1e-6f) << i;
        }
    }
}

TEST_F(TownRefTest, ATownWithoutHoldersGivesFalseAndWritesNothing) {
    // Both slots have a share, but 60 and 200 do not count as forces, so the town has no holder.
    Shares(W::kXinye, {{60, 50}, {200, 10}});
    TownShareList out{};
    // A mark that must survive the failed call. The calls below also leave out the count, which is
    // optional.
    out[0] = {42, 0.5f};
    EXPECT_FALSE(GetTownShareList(&Town(), &out));
    EXPECT_EQ(out[0].force, 42);
    EXPECT_FALSE(GetTownShareList(nullptr, &out));
}

TEST_F(TownRefTest, AReferenceResolvesOnlyATownIdAndForgetsTheLastOne) {
    TownInfoRef ref{kTownRefTown, nullptr};
    ref.Update();
    EXPECT_EQ(ref.record, &Town());
    for (const int bad : {300, -1, -7}) {
        // Every round starts from a resolved town, so the null record below shows that the bad id
        // cleared it.
        ref = {kTownRefTown, nullptr};
        ref.Update();
        ref.townId = bad;
        ref.Update();
        // Any bad id is turned into -1, 300 as well as -7.
        EXPECT_EQ(ref.townId, -1) << bad;
        EXPECT_EQ(ref.record, nullptr) << bad << ": the last town's record is not shown on";
    }
}

TEST_F(TownRefTest, TheKindGivesItsTwoClassesInRange) {
    // Changed in place: rows with town kind 3 read their codes from this record.
    CTownKind& kind = world.Game().townKinds[3];
    // The codes 5 and 2 are still accepted, while 6 and 3, one higher each, give -1. Town kind 30
    // gives -1 twice although the codes written are good. The call returns true in all four rows,
    // so a caller has to look at the values.
    const struct {
        int townKind;
        int codeA, codeB;
        int first, second;
    } cases[] = {{3, 2, 1, 2, 1}, {3, 6, 3, -1, -1}, {3, 5, 2, 5, 2}, {30, 2, 1, -1, -1}};
    for (const auto& c : cases) {
        Town().scenarioCode = static_cast<std::uint8_t>(c.townKind);
        kind.codeA = static_cast<std::uint8_t>(c.codeA);
        kind.codeB = static_cast<std::uint8_t>(c.codeB);
        // 99 is no expected result, so a class the helper fails to write is noticed.
        std::int32_t first = 99;
        std::int32_t second = 99;
        ASSERT_TRUE(GetTownKindClasses(Town(), &first, &second));
        EXPECT_EQ(first, c.first) << c.townKind << " " << c.codeA;
        EXPECT_EQ(second, c.second) << c.townKind << " " << c.codeB;
        EXPECT_TRUE(GetTownKindClasses(Town(), &first, nullptr)) << "the second class is optional";
    }
    EXPECT_FALSE(GetTownKindClasses(Town(), nullptr, nullptr));
}

TEST_F(TownRefTest, ANamelessTownShowsItsPlaceOrNothing) {
    CTown& town = Town();
    // A precondition: the place is only used for a town whose own name is empty.
    ASSERT_STREQ(town.GetName(), "") << "the rules' world gives its towns no names";
    town.scenarioWord = 100;
    EXPECT_EQ(GetTownDisplayName(town), GetPlaceName(100));
    town.scenarioWord = 2500;
    // A place number without a name gives null and not an empty string, so callers must be ready
    // for it.
    EXPECT_EQ(GetTownDisplayName(town), nullptr);
}

}  // namespace
}  // namespace zorel::test
