// Transfers between the cities of a force: the check with its reasons and the proposal lists.
#include "rules/transfer_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Adds a two-way bond helper and a wrapper that returns the reason of a check and hands its
// verdict out through a pointer.
class TransferTest : public RulesWorldTest {
protected:
    // A bond of kind 20 both ways.
    void Bond(int a, int b, int slot = 0) {
        // Each call fills a slot of one officer, so a bond both ways takes two. The slot parameter
        // leaves room for a second bond beside the first.
        world.SetBond(a, slot, b, 20);
        world.SetBond(b, slot, a, 20);
    }
    int Check(int decider, int orderer, int city, int moved, bool* ok) {
        // The 99 shows whether the check wrote a reason: a -1 expected below must come from
        // CheckBushouTransfer itself.
        int reason = 99;
        *ok = CheckBushouTransfer(&reason, decider, orderer, city, moved);
        return reason;
    }
};

TEST_F(TransferTest, Check) {
    bool ok = false;
    EXPECT_EQ(Check(W::kCao, W::kCao, W::kPuyang, W::kXun, &ok), kTransferKeyRetainer);
    EXPECT_FALSE(ok) << "a ruler keeps his key retainers";
    EXPECT_NE(Check(W::kXiahou, W::kXiahou, W::kXuchang, W::kDian, &ok), kTransferKeyRetainer)
        << "a corps leader may send his key retainer out of his corps";
    // Li, of Chenliu (2 serving) toward Xuchang (6): Chenliu is below the corps' average of 4.
    EXPECT_EQ(Check(W::kCao, W::kCao, W::kXuchang, W::kLi, &ok), kTransferCityShares);
    EXPECT_FALSE(ok);
    Bond(W::kLi, W::kCao);
    EXPECT_EQ(Check(W::kCao, W::kCao, W::kXuchang, W::kLi, &ok), kTransferBonded);
    EXPECT_TRUE(ok) << "bonded with the decider, whatever the numbers";
    // Bond kind 20 gets grade 1 and kind 21 grade 3, so Li's bond to Cao Ren, put in slot 1,
    // outranks the one to Cao in slot 0.
    world.Game().kizunas[20].id = 20;
    world.Game().kizunas[20].bondGrade = 1;
    world.Game().kizunas[21].id = 21;
    world.Game().kizunas[21].bondGrade = 3;
    world.SetBond(W::kLi, 1, W::kCaoRen, 21);
    world.SetBond(W::kCaoRen, 1, W::kLi, 21);
    EXPECT_EQ(Check(W::kCao, W::kCao, W::kXuchang, W::kLi, &ok), kTransferBondLeftBehind);
    EXPECT_FALSE(ok) << "his bond to the governor he leaves outweighs the one to the decider";
    EXPECT_EQ(Check(W::kLi, W::kCao, W::kXuchang, W::kLi, &ok), -1);
    EXPECT_TRUE(ok) << "an officer who decides for himself";
    // The reason is -1 here as in the allowed case above, so a caller must read the verdict and
    // not infer it from the reason.
    EXPECT_EQ(Check(W::kCao, W::kCao, W::kLuoyang, W::kLi, &ok), -1);
    EXPECT_FALSE(ok) << "a city without a corps";
    // The reason pointer may be null; the verdict still comes back.
    EXPECT_FALSE(CheckBushouTransfer(nullptr, W::kCao, W::kCao, 60, W::kLi));
}

TEST_F(TransferTest, ProposalsOfAPlainOfficer) {
    std::vector<CBushou*> officers;
    std::vector<CCity*> cities;
    ListIdouTeianCandidates(officers, W::kLi, {&world.City(W::kXuchang)});
    ASSERT_EQ(officers.size(), 1u);
    EXPECT_EQ(officers[0]->id, W::kLi);
    ListIdouTeianCities(cities, W::kLi);
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_EQ(cities[0]->id, W::kChenliu);
    // The same vector is passed again and holds one officer afterwards, so the list is rebuilt and
    // not appended to.
    ListIdouTeianCandidates(officers, W::kCaoRen, {&world.City(W::kChenliu)});
    ASSERT_EQ(officers.size(), 1u) << "a governor proposes the officers below post 8";
    EXPECT_EQ(officers[0]->id, W::kLi);
}

TEST_F(TransferTest, OrderCandidates) {
    std::vector<CBushou*> officers;
    ListIdouCandidates(officers, W::kCao, {&world.City(W::kPuyang)});
    ASSERT_EQ(officers.size(), 1u) << "the ruler may not order the leader of another corps";
    EXPECT_EQ(officers[0]->id, W::kDian);
    // Dian is still in the vector from the call before; an empty result shows that the list is
    // cleared even when nobody qualifies.
    ListIdouCandidates(officers, W::kLi, {&world.City(W::kPuyang)});
    EXPECT_TRUE(officers.empty());
}

}  // namespace
}  // namespace zorel::test
