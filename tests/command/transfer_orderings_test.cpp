// The orderings of the transfer plan, key by key: the cities by the reference city, the front,
// their officers and troops; the governor candidates; the retainers by one ability; the staff.

#include "command/transfer_orderings.h"

#include <gtest/gtest.h>

#include <vector>

#include "command/force_sort_context.h"
#include "tests/rules/city_links.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// The comparators are called directly on pairs of world records, or through a sort of a whole
// list. What they share is the reference city in the global sort context, which outlives a test.
class TransferOrderingsTest : public CommandRulesTest {
protected:
    void TearDown() override {
        // Put back to -1, or the next test's city or governor comparisons would still be made
        // against this test's city.
        GetSortContext().transferReferenceId = -1;
        CommandRulesTest::TearDown();
    }
};

TEST_F(TransferOrderingsTest, CitiesByReferenceFrontOfficersAndTroops) {
    // Chenliu faces Shu; Luoyang is held by nobody and has no serving officer.
    LinkCities(world.City(W::kChenliu), world.City(W::kXinye));
    world.City(W::kXuchang).heiJinkou = 5000;
    world.City(W::kPuyang).heiJinkou = 9000;
    struct Case {
        const char* name;
        int reference;
        int a;
        int b;
        bool before;
    };
    // Chenliu stands on the front, which alone would put it first, so the first row also shows the
    // reference key outranking the front key. The last row compares a city with itself: a sort
    // needs false there.
    const Case cases[] = {
        {"the reference city last", W::kChenliu, W::kXuchang, W::kChenliu, true},
        {"the front first", -1, W::kChenliu, W::kXuchang, true},
        {"without officers first", -1, W::kLuoyang, W::kXuchang, true},
        {"more troops first", -1, W::kPuyang, W::kXuchang, true},
        {"equal: the lower id", -1, W::kXuchang, W::kXuchang, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetSortContext().transferReferenceId = c.reference;
        EXPECT_EQ(CompareTransferCities(&world.City(c.a), &world.City(c.b)), c.before);
    }
}

TEST_F(TransferOrderingsTest, OfficersByTheirKeys) {
    for (int k = 0; k < 3; ++k) {
        world.Game().juushinSkills[static_cast<std::size_t>(k)].id = static_cast<std::uint8_t>(k);
        world.Game().juushinSkills[static_cast<std::size_t>(k)].value = static_cast<std::uint8_t>(k);
    }
    // The keys count from 0: ability 1 is 80 against 60, ability 2 is 50 against 50, ability 3 is
    // 50 against 90. The sums are 230 for Pi and 250 for Qing.
    SetAbilities(W::kPi, 50, 80, 50, 50);
    SetAbilities(W::kQing, 50, 60, 50, 90);
    world.Officer(W::kQing).juushinSkillId = 2;
    // Pi of the seventh rank class and below.
    world.Officer(W::kPi).merit = 500;
    world.Officer(W::kQing).merit = 1500;
    EXPECT_TRUE(CompareRetainersByAbility1(&world.Officer(W::kQing), &world.Officer(W::kPi))) << "rank class below 7";
    // With equal merit the rank class no longer separates them, and Qing's skill has to beat Pi's
    // higher ability 1.
    world.Officer(W::kPi).merit = 1500;
    EXPECT_TRUE(CompareRetainersByAbility1(&world.Officer(W::kQing), &world.Officer(W::kPi))) << "the skill of kind 2";
    EXPECT_TRUE(CompareRetainersByAbility3(&world.Officer(W::kQing), &world.Officer(W::kPi))) << "ability 3";
    // 255 stands for no skill, so the bare ability decides and Pi's 80 goes before Qing's 60.
    world.Officer(W::kQing).juushinSkillId = 255;
    EXPECT_TRUE(CompareRetainersByAbility1(&world.Officer(W::kPi), &world.Officer(W::kQing))) << "ability 1";
    EXPECT_TRUE(CompareRetainersByAbility2(&world.Officer(W::kPi), &world.Officer(W::kQing))) << "equal: the lower id";
    EXPECT_TRUE(CompareByAbilitySum(&world.Officer(W::kQing), &world.Officer(W::kPi)));

    GetSortContext().transferReferenceId = W::kXuchang;
    world.SetPlayer(W::kQing);
    EXPECT_TRUE(CompareTaishuCandidates(&world.Officer(W::kQing), &world.Officer(W::kPi))) << "the player's officer first";
    world.SetPlayer(-1);
    SetAbilities(W::kQing, 90, 90, 90, 90);
    EXPECT_TRUE(CompareTaishuCandidates(&world.Officer(W::kQing), &world.Officer(W::kPi))) << "the better commander";
    // The pair is asked both ways round, since an ordering that said true twice would break a
    // sort.
    EXPECT_FALSE(CompareTaishuCandidates(&world.Officer(W::kPi), &world.Officer(W::kQing)));
}

TEST_F(TransferOrderingsTest, SortingOverKeysGivesTheOrderingsOrder) {
    std::vector<CBushou*> list;
    for (const int id : {W::kBian, W::kPi, W::kQing, W::kRui, W::kXun, W::kLi}) list.push_back(&world.Officer(id));
    SetAbilities(W::kRui, 70, 70, 70, 70);
    SetAbilities(W::kXun, 60, 60, 60, 60);
    // Copied before either sort, so that both start from the same order. Whole lists are compared,
    // so a tie broken differently by the key would show as well.
    std::vector<CBushou*> byOrdering = list;
    SortRecordList(byOrdering, CompareByAbilitySum);
    SortRecordListByKey(list, AbilitySumKey);
    EXPECT_EQ(list, byOrdering);
    // Rui's four times 70 make 280, ahead of Xun's 240.
    EXPECT_EQ(list.front()->id, W::kRui);
}

}  // namespace
}  // namespace zorel::test
