// The army quad tree and the map army index: who is near whom, the halt slots of armies standing
// together at a node, and the cities near an army.
#include "march/map_army_index.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "march/army_tree.h"
#include "march/march_save.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "tests/support/march_armies.h"
#include "tests/support/road_graph_fixture.h"

namespace {

class ArmyIndexTest : public ::testing::Test {
protected:
    // The records outlive a case (the forces' treaties among them): each case starts from empty
    // ones and leaves them so.
    void SetUp() override {
        GetGameData().Clear();
        zorel::test::ClearMarchRecords();
        ASSERT_TRUE(allocator_.InitHeap(block_.data(), block_.size(), 4, 4, 16));
        ASSERT_TRUE(GetGunzeiMapIndex().Init(&allocator_));
        ASSERT_TRUE(GetGunzeiTreeManager().Init(&allocator_));
        CGame& game = GetGameData();
        for (std::uint8_t f = 0; f < 4; ++f) {
            game.forces[f].id = f;
            game.forces[f].rulerId = f;
        }
    }
    void TearDown() override {
        RebuildMarchState();
        GetGunzeiTreeManager().Release();
        GetGunzeiMapIndex().Release();
        EXPECT_EQ(allocator_.GetUsedBlockCount(), 0);
        allocator_.DetachHeap();
        GetGameData().Clear();
        zorel::test::ClearMarchRecords();
        ResetMapTargets();
        zorel::test::ClearRoadGraph();
    }
    static CGunzeiFunc* Army(std::uint16_t i, std::uint8_t force, std::int32_t x, std::int32_t z) {
        GetGameData().gunzeis[i].id = i;
        CGunzeiFunc* army = GetGunzeiFunc(i);
        army->flags |= gunzei_flag::kActive;
        army->rememberedForce = force;
        army->SetPosition(x, z);
        return army;
    }
    static void Ally(int a, int b) {
        GetGameData().forces[static_cast<std::size_t>(a)].diploValue1[static_cast<std::size_t>(b)] = 5;
        GetGameData().forces[static_cast<std::size_t>(b)].diploValue1[static_cast<std::size_t>(a)] = 5;
    }

    std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(1 << 20);
    vhgl::CMemoryAllocator allocator_;
};

std::vector<const CTargetFunc*> Found(const CQuadTreeResultList<CTargetFunc>& list) {
    std::vector<const CTargetFunc*> out;
    for (const auto* r = list.First(); r != nullptr; r = r->next) out.push_back(r->object);
    return out;
}

TEST_F(ArmyIndexTest, TheArmyTreeLeavesOutTheAsker) {
    CGunzeiFunc* a = Army(1, 0, 100000, 100000);
    CGunzeiFunc* b = Army(2, 1, 101000, 100000);
    CGunzeiFunc* far = Army(3, 1, 700000, 300000);
    CGunzeiFunc* centre = Army(4, 1, 382451, 195860);  // its box straddles the centre lines
    CGunzeiTreeManager& tree = GetGunzeiTreeManager();
    for (CGunzeiFunc* army : {a, b, far, centre}) ASSERT_TRUE(tree.Insert(army));
    EXPECT_EQ(centre->treeCell, 0u);
    EXPECT_EQ(Found(QueryGunzeiNear(tree, a, 2000)), (std::vector<const CTargetFunc*>{b, centre}));
    EXPECT_EQ(Found(QueryGunzeiNear(tree, far, 2000)), (std::vector<const CTargetFunc*>{centre}));
    EXPECT_TRUE(Found(QueryGunzeiNear(tree, nullptr, 2000)).empty());
    // The army moves next to the far one; its cell follows at the hour's update.
    a->SetPosition(699000, 300000);
    tree.UpdateArmyCells();
    EXPECT_EQ(Found(QueryGunzeiNear(tree, far, 2000)), (std::vector<const CTargetFunc*>{a, centre}));
    tree.Remove(a);
    tree.Remove(a);  // not filed: nothing
    EXPECT_EQ(Found(QueryGunzeiNear(tree, far, 2000)), (std::vector<const CTargetFunc*>{centre}));

    // The result list holds 3200 at most; the rest is not returned.
    CQuadTreeResultList<CTargetFunc> results;
    ASSERT_TRUE(results.SetUp(CGunzeiTreeManager::kResults, &allocator_));
    for (std::uint32_t i = 0; i < CGunzeiTreeManager::kResults; ++i) ASSERT_TRUE(results.Append(a));
    EXPECT_FALSE(results.Append(a));
    EXPECT_EQ(results.Count(), 3200u);
    results.Release();
}

// The position grid must give the armies the tree walk gives, in the walk's order, less only
// those too far away: armies in cells on every level (boxes across the centre lines, the cell
// borders and the map's edges), several at one point, and armies moved since they were filed.
TEST_F(ArmyIndexTest, ThePositionGridKeepsTheTreeWalksOrder) {
    CGunzeiTreeManager& tree = GetGunzeiTreeManager();
    std::uint32_t seed = 12345;
    const auto draw = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 8) % n);
    };
    const std::int32_t lines[] = {382451, 195860, 193290, 97930, 4135, 760768, 0, 391721};
    std::vector<CGunzeiFunc*> armies;
    for (std::uint16_t i = 0; i < 400; ++i) {
        std::int32_t x = 0;
        std::int32_t z = 0;
        switch (i % 4) {
            case 0:  // anywhere, and off the map
                x = draw(780000) - 10000;
                z = draw(410000) - 10000;
                break;
            case 1:  // on a line that a cell's box may straddle
                x = lines[draw(8)] + draw(4000) - 2000;
                z = draw(391721);
                break;
            case 2:
                x = draw(760768);
                z = lines[draw(8)] + draw(4000) - 2000;
                break;
            default:  // crowds around the crossings of the upper levels' lines
                x = std::array<std::int32_t, 3>{193293, 382451, 571609}[static_cast<std::size_t>(draw(3))] + 1500 * (draw(3) - 1);
                z = std::array<std::int32_t, 3>{97930, 195860, 293790}[static_cast<std::size_t>(draw(3))] + 1500 * (draw(3) - 1);
                break;
        }
        armies.push_back(Army(i, 0, x, z));
        if (draw(3) == 0) GetGameData().gunzeis[i].mode = 1;  // a party on a journey
        ASSERT_TRUE(tree.Insert(armies.back()));
    }
    // Some move after they were filed: their cells stay where they were until the update.
    for (std::size_t i = 0; i < armies.size(); i += 7) armies[i]->SetPosition(armies[i]->Position().x + draw(6000) - 3000, armies[i]->Position().z + 2500);

    const auto visit = [&](std::int32_t x, std::int32_t z, std::int32_t box, std::int32_t reach, bool unitsOnly, const CTargetFunc* excluded) {
        std::vector<const CTargetFunc*> out;
        tree.VisitNear(
            x, z, box, reach, unitsOnly, excluded,
            [&](const CTargetFunc* t) {
                if (unitsOnly && static_cast<const CGunzeiFunc*>(t)->IsTravellingParty()) return false;
                const SIntVector p = static_cast<const CGunzeiFunc*>(t)->Position();
                const std::int64_t dx = static_cast<std::int64_t>(p.x) - x;
                const std::int64_t dz = static_cast<std::int64_t>(p.z) - z;
                return dx * dx + dz * dz < static_cast<std::int64_t>(reach) * reach;
            },
            [&](CTargetFunc* t) { out.push_back(t); });
        return out;
    };
    const auto compare = [&](const char* when) {
        std::size_t found = 0;
        for (std::size_t q = 0; q < armies.size(); ++q) {
            const SIntVector p = armies[q]->Position();
            for (const std::int32_t reach : {2176, 3900}) {
                for (const bool unitsOnly : {false, true}) {
                    tree.ClosePositionGrid();
                    const std::vector<const CTargetFunc*> walked = visit(p.x, p.z, reach - 896, reach, unitsOnly, armies[q]);
                    ASSERT_TRUE(tree.OpenPositionGrid());
                    EXPECT_EQ(visit(p.x, p.z, reach - 896, reach, unitsOnly, armies[q]), walked)
                        << when << ": army " << q << ", reach " << reach << (unitsOnly ? ", units only" : "");
                    found += walked.size();
                }
            }
        }
        EXPECT_GT(found, armies.size()) << when << ": the crowds meet";
    };
    compare("filed");
    // Moves while the grid is open are followed; filing anew closes it.
    ASSERT_TRUE(tree.OpenPositionGrid());
    for (std::size_t i = 3; i < armies.size(); i += 5) armies[i]->SetPosition(armies[(i * 7) % armies.size()]->Position().x + 100, armies[i]->Position().z);
    compare("moved");
    tree.UpdateArmyCells();
    EXPECT_FALSE(tree.IsPositionGridOpen());
    compare("re-filed");
    tree.Remove(armies[1]);
    EXPECT_FALSE(tree.IsPositionGridOpen());
    compare("one unfiled");
    for (std::uint16_t i = 0; i < 400; ++i) GetGameData().gunzeis[i].mode = 0;  // the game data's Clear keeps the records
}

TEST_F(ArmyIndexTest, HaltSlotsSplitTheSidesAtANode) {
    Ally(0, 2);
    CGunzeiMapIndex& index = GetGunzeiMapIndex();
    constexpr std::uint32_t kNode = 40;
    CGunzeiFunc* ally1 = Army(30, 0, 0, 0);
    CGunzeiFunc* ally2 = Army(31, 2, 0, 0);
    CGunzeiFunc* enemy = Army(32, 1, 0, 0);
    for (CGunzeiFunc* a : {ally1, ally2, enemy}) ASSERT_TRUE(index.HaltLists().AddTail(kNode, a));
    index.AssignHaltSlots(kNode);
    // Higher army indexes lead the order: the enemy first, then the allies on the other side.
    EXPECT_EQ(enemy->haltSlot, 0);
    EXPECT_EQ(ally2->haltSlot, 0);
    EXPECT_EQ(ally1->haltSlot, 1);
    EXPECT_NE(enemy->flags & CGunzeiFunc::kHaltLeader, 0u);
    EXPECT_NE(ally2->flags & CGunzeiFunc::kHaltLeader, 0u);
    EXPECT_EQ(ally1->flags & CGunzeiFunc::kHaltLeader, 0u);

    // A third party at peace with everyone stands outside the conflict.
    for (int f : {0, 1, 2}) Ally(3, f);
    CGunzeiFunc* third = Army(20, 3, 0, 0);
    ASSERT_TRUE(index.HaltLists().AddTail(kNode, third));
    index.AssignHaltSlots(kNode);
    EXPECT_EQ(third->haltSlot, 0xF0);
    EXPECT_EQ(CountGunzeiAtNode(third, kNode), 1) << "only those with its marking";
    EXPECT_EQ(CountGunzeiAtNode(nullptr, kNode), 4);

    // One leaves: the rest close the gap.
    ASSERT_TRUE(index.HaltLists().RemoveValue(kNode, ally2));
    index.AssignHaltSlots(kNode);
    EXPECT_EQ(ally1->haltSlot, 0);
    EXPECT_NE(ally1->flags & CGunzeiFunc::kHaltLeader, 0u);
}

TEST_F(ArmyIndexTest, CitiesWithinReach) {
    ASSERT_TRUE(zorel::test::LoadRoadGraph("target 4 100000 100000\n"));
    CGunzeiFunc* army = Army(9, 0, 100000 + 2047, 100000);
    army->SetCurrentNode(GetNode(4));
    EXPECT_EQ(FindNearGunzeiCity(army, army->Position().x, army->Position().z), GetNode(4));
    EXPECT_EQ(FindNearCityOrGatePlace(army), GetPlaceFunc(4));
    army->SetPosition(100000 + 2048, army->Position().z);
    EXPECT_EQ(FindNearGunzeiCity(army, army->Position().x, army->Position().z), nullptr);
    EXPECT_EQ(FindNearCityOrGatePlace(army), nullptr);
    // Near the node, it registers there once.
    army->SetPosition(100500, army->Position().z);
    GetGunzeiMapIndex().RegisterNearNodes(army, true);
    GetGunzeiMapIndex().RegisterNearNodes(army, true);
    EXPECT_EQ(GetGunzeiMapIndex().NearLists().Count(4), 1u);
    GetGunzeiMapIndex().UnregisterNearNodes(army);
    EXPECT_EQ(GetGunzeiMapIndex().NearLists().Count(4), 0u);
}

}  // namespace
