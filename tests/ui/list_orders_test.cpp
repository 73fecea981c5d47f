// The two list orders: the forces holding shares of a town (by force, by share, the town city's
// owner and then the player's force in front) and the formation list's rows by post.
#include <gtest/gtest.h>

#include <vector>

#include "rules/army_command.h"
#include "rules/bushou_identity.h"
#include "tests/rules/test_world.h"
#include "ui/instances/list_orders.h"

namespace zorel::test {
namespace {

// Reduces the list to its force ids, in order, so that an expected order can be written as plain
// numbers.
std::vector<std::int32_t> Forces(const std::vector<STownShare>& list) {
    std::vector<std::int32_t> forces;
    for (const STownShare& e : list) forces.push_back(e.force);
    return forces;
}

// The town information's four steps.
std::vector<std::int32_t> Ordered(std::vector<STownShare> list, int cityForce, int playerForce) {
    // The order of the steps matters. Sorting by force first lets the stable sort by share leave
    // ties in force order. The player's move comes last because each move goes to the very front,
    // which pushes the city's owner to second place.
    SortTownSharesByForce(list);
    SortTownSharesByShare(list);
    MoveTownShareForceFirst(list, cityForce);
    MoveTownShareForceFirst(list, playerForce);
    return Forces(list);
}

// For the first case, sorting by force gives 2, 7, 9 and by share 9, 2, 7. Moving the owner 7
// forward gives 7, 9, 2, and moving the player 9 gives 9, 7, 2.
TEST(TownShareOrder, ThePlayerThenTheCitysOwnerThenByShareAndForce) {
    const std::vector<STownShare> shares = {{7, 0.3f}, {2, 0.3f}, {9, 0.4f}};
    struct Case {
        const char* what;
        int cityForce;
        int playerForce;
        std::vector<std::int32_t> order;
    };
    // A force that holds no share, or whose id is out of range, leaves the list alone. When owner
    // and player are the same force, the second move finds it already in front.
    const Case cases[] = {
        {"the player's share first, then the owner's", 7, 9, {9, 7, 2}},
        {"neither holds a share: by share, ties by force", 3, -1, {9, 2, 7}},
        {"the owner first when the player holds none", 2, 11, {2, 9, 7}},
        {"forces outside 0-59 move nothing", 60, -1, {9, 2, 7}},
        {"the owner is the player", 7, 7, {7, 9, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Ordered(shares, c.cityForce, c.playerForce), c.order);
    }
}

// The share sort runs from largest to smallest, and 5 stays ahead of 8 because both hold 0.2.
TEST(TownShareOrder, EachSortKeepsTheOrderOfWhatItDoesNotSeparate) {
    std::vector<STownShare> list = {{5, 0.2f}, {3, 0.5f}, {8, 0.2f}, {1, 0.1f}};
    SortTownSharesByShare(list);
    EXPECT_EQ(Forces(list), (std::vector<std::int32_t>{3, 5, 8, 1}));
    // Force -1 has to come first; compared as unsigned it would be the largest and end up last.
    list = {{5, 0.2f}, {-1, 0.5f}, {3, 0.2f}};
    SortTownSharesByForce(list);
    EXPECT_EQ(Forces(list), (std::vector<std::int32_t>{-1, 3, 5})) << "a signed comparison";
    // The forces that were ahead of 5 shift back by one and keep their order. Swapping 5 with the
    // first entry would give 5, 3, -1 instead.
    MoveTownShareForceFirst(list, 5);
    EXPECT_EQ(Forces(list), (std::vector<std::int32_t>{5, -1, 3}));
}

using W = World;

class FormationOrderTest : public RulesWorldTest {
protected:
    // A negative id stands for a null row, and Ids turns null back into -1, so rows can be written
    // and compared as plain numbers.
    std::vector<const CBushou*> Rows(std::initializer_list<int> ids) {
        std::vector<const CBushou*> rows;
        for (int id : ids) rows.push_back(id < 0 ? nullptr : Rec(id));
        return rows;
    }
    static std::vector<int> Ids(const std::vector<const CBushou*>& rows) {
        std::vector<int> ids;
        for (const CBushou* r : rows) ids.push_back(r == nullptr ? -1 : r->id);
        return ids;
    }
};

TEST_F(FormationOrderTest, SuperiorsGoAheadEqualPostsKeepTheirOrderAndANullRowNeverMovesAhead) {
    // Two more plain officers of the Wei main corps beside kZhang's kind.
    const int plainA = world.AddServing(50, W::kWeiMain, W::kXuchang).id;
    const int plainB = world.AddServing(51, W::kWeiMain, W::kXuchang).id;
    // The cases rely on these officers holding the ordinary post; with any other they would not
    // count as equals.
    ASSERT_EQ(GetBushouPositionIndex(Rec(plainA)), kPostServing);
    struct Case {
        const char* what;
        std::vector<int> rows;
        std::vector<int> sorted;
    };
    // A null row works as a barrier: it does not move ahead of anyone, and an officer behind it
    // does not move past it, not even the ruler.
    const Case cases[] = {
        {"equal posts keep their order", {plainB, plainA}, {plainB, plainA}},
        {"the ruler and the force key retainer ahead of plain officers",
         {plainA, W::kXun, plainB, W::kCao}, {W::kCao, W::kXun, plainA, plainB}},
        {"a governor ahead, the plain ones in order", {plainB, W::kCaoRen, plainA}, {W::kCaoRen, plainB, plainA}},
        {"a null row stays behind", {W::kCao, -1, plainA}, {W::kCao, -1, plainA}},
        {"nothing passes a null row from behind it", {-1, W::kCao}, {-1, W::kCao}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const CBushou*> rows;
        for (int id : c.rows) rows.push_back(id < 0 ? nullptr : Rec(id));
        // The map is built from the unsorted rows before the sort starts to move them, so it
        // records their original places.
        SortFormationRows(rows, MakeFormationIndexMap(rows));
        EXPECT_EQ(Ids(rows), c.sorted);
    }
}

// When each of two officers is the other's superior, post alone can't settle the order, so the
// earlier place in the map decides.
TEST_F(FormationOrderTest, MutualSuperiorsGoByTheirPlacesBeforeTheSort) {
    // The ruler and an officer outside service may each give the other orders.
    ASSERT_TRUE(IsPositionSuperior(Rec(W::kCao), Rec(W::kWander)));
    ASSERT_TRUE(IsPositionSuperior(Rec(W::kWander), Rec(W::kCao)));
    std::vector<const CBushou*> before = Rows({W::kWander, W::kZhang, W::kCao});
    const SFormationIndexMap places = MakeFormationIndexMap(before);
    // Places count from 1, which leaves 0 free for a row that has none, such as null.
    EXPECT_EQ(places.PlaceOf(Rec(W::kCao)), 3);
    EXPECT_EQ(places.PlaceOf(nullptr), 0);

    // Handed over in another order, they still go by the places the map gives.
    std::vector<const CBushou*> rows = Rows({W::kCao, W::kZhang, W::kWander});
    // The wanderer has place 1 and the ruler place 3, so the wanderer goes ahead although the rows
    // arrive the other way round. The third officer comes last despite place 2, because superiors
    // go first.
    SortFormationRows(rows, places);
    EXPECT_EQ(Ids(rows), (std::vector<int>{W::kWander, W::kCao, W::kZhang}));
}

}  // namespace
}  // namespace zorel::test
