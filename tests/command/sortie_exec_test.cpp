// The sortie driver's availability over the standard world: the lock, the base cities, their
// soldiers and their food (which must be above a 1000-soldier army's 30 days).

#include <gtest/gtest.h>

#include <string>

#include "command/command_frame.h"
#include "command/sortie_exec.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

// Fixture that empties the three cities of soldiers and food, so that the answer depends on what a
// test puts into Xuchang.
class SortieExecTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        LoadMessages({{12528, "LOCKED"}, {10621, "FEW {i0}"}, {10622, "FOOD {i0}"}, {10623, "NOCITY"}});
        for (const int c : {World::kXuchang, World::kChenliu, World::kPuyang}) {
            world.City(c).heiJinkou = 0;
            world.City(c).hyourou = 0;
        }
    }
    std::string Reason(int officer) {
        // The buffer starts as "x", so a refusal that wrote no reason would show as "x" and match
        // no expected text.
        char reason[kCommandReasonSize] = "x";
        return CCmdShutsujinExec::CanExecute(officer, reason, false) ? "ok" : reason;
    }
};

TEST_F(SortieExecTest, CanExecuteAsksForSoldiersAndMoreFoodThanTheNeed) {
    struct Case {
        const char* name;
        int soldiers;
        int food;
        bool stores;
        const char* answer;
    };
    // A 1000-soldier army eats 12 a day, 360 in 30 days, and the food must exceed that. With 999
    // soldiers the city is no base at all, however much food it has. The stores bring the need
    // down to 270, so 360 suffices.
    const Case cases[] = {
        {"no base city", 999, 1000, false, "NOCITY"},
        {"exactly 360 food is not enough", 1000, 360, false, "FOOD 360"},
        {"361 food", 1000, 361, false, "ok"},
        {"the stores lower the need", 1000, 360, true, "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCity& city = world.City(World::kXuchang);
        city.heiJinkou = c.soldiers;
        city.hyourou = c.food;
        // Written in each case, so the stores of one case cannot help another; 0xFF is an empty
        // place.
        city.extraHouseId[0] = c.stores ? 8 : 0xFF;
        city.extraHouseLevel[0] = c.stores ? 1 : 0;
        EXPECT_EQ(Reason(World::kCao), c.answer);
    }
    // The last case above was allowed, so this refusal can come from the lock alone.
    world.SetLock(command_lock::kSortie, true);
    EXPECT_EQ(Reason(World::kCao), "LOCKED");
}

TEST_F(SortieExecTest, TheDriverIsTheCurrentSortieThroughAScratchCheck) {
    world.City(World::kXuchang).heiJinkou = 1000;
    world.City(World::kXuchang).hyourou = 1000;
    {
        CCmdShutsujinExec exec;
        EXPECT_EQ(GetCurrentSortie(), &exec);
        EXPECT_EQ(exec.proposalResult, -1);
        EXPECT_EQ(Reason(World::kCao), "ok");
        // The availability check must not displace the live driver, because the commands find the
        // running sortie through this pointer.
        EXPECT_EQ(GetCurrentSortie(), &exec);
    }
    EXPECT_EQ(GetCurrentSortie(), nullptr);
}

}  // namespace
}  // namespace zorel::test
