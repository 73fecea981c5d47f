// The unit commands: the table's rows and targets, the command list, the gate that refuses a unit
// off the field, each command changing a player's unit and a computer's unit alike, a group's
// release on a battle of ships, and the retreat from the own main camp.
#include "battle/unit_commands.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "battle/ai/unit_ai.h"
#include "battle/order_queue.h"
#include "battle/tactic_fields.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/message_manager.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

namespace bbf = battle_butai_field;

class UnitCommandsTest : public WarGridTest {
protected:
    // The command code and every order's kind, cell and targets.
    static std::vector<int> Orders(const CWarUnit& u) {
        std::vector<int> v{bbf::GetCommand(*u.record)};
        for (unsigned n = 0; n < bbf::kOrders; ++n) {
            const BattleButaiTrack& e = *bbf::GetOrder(*u.record, n);
            v.insert(v.end(), {battle_order_field::GetKind(e), battle_order_field::GetCellX(e), battle_order_field::GetCellZ(e),
                               battle_order_field::GetTargetUnit(e), battle_order_field::GetTargetCamp(e)});
        }
        return v;
    }
};

TEST_F(UnitCommandsTest, TheTargetsTablePinsEachCommandsMask) {
    const auto& t = GetWarCommandTargets();
    const int masks[kWarCommandCount] = {2, 31, 2, 2, 2, 2, 2, 29, 29, 29, 2, 21, 0, 21, 21, 21, 21, 0, 1, 1, 0, 0, 3, 0, 4};
    for (int k = 0; k < kWarCommandCount; ++k) EXPECT_EQ(t[static_cast<std::size_t>(k)].mask, masks[k]) << k;
    EXPECT_EQ(t[1].groundCursor, 1);
    EXPECT_EQ(t[7].enemyTarget, 1);
    EXPECT_EQ(t[8].groundCursor, 0);
    EXPECT_EQ(t[2].enemyTarget, 0);
}

// A plain unit of the computer on a field stage: the rows in the table's order, each shown and
// enabled as its tests say (the empty rows and the retreat neither; the defection enabled, not shown).
TEST_F(UnitCommandsTest, TheRowsOfAPlainUnitAreShownAndEnabledInTheTablesOrder) {
    CWarUnit& u = Unit(0, W::kGuan, 0, 10000.0f, 10000.0f, 3000);
    const bool shown[kWarCommandCount] = {false, true, true, false, false, false, false, true, false, false, false, false, false,
                                          false, false, false, false, false, false, false, false, false, false, false, false};
    // Construct: no siege weapon on the unit's cell; defection: a free army and a side of fewer
    // than ten units; release group: always.
    const bool enabled[kWarCommandCount] = {true,  true,  true,  false, false, false, false, true,  false, false, true,  false, false,
                                            false, false, false, false, false, true,  false, true,  false, false, true,  true};
    for (int k = 0; k < kWarCommandCount; ++k) {
        EXPECT_EQ(IsWarCommandShown(&u, k), shown[k]) << k;
        EXPECT_EQ(IsWarCommandEnabled(&u, k), enabled[k]) << k;
    }
    EXPECT_EQ(GetWarCommandHandlers().size(), 25u);
    EXPECT_EQ(GetWarCommandHandlers()[12].execute, nullptr) << "an empty row does nothing";
    EXPECT_NE(GetWarCommandHandlers()[kWarCommandTake].execute, nullptr);
}

TEST_F(UnitCommandsTest, TheListNeverHoldsStopTheGeneralOrderOrTheReservedRows) {
    CWarUnit& u = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    std::vector<SWarCommandEntry> list;
    ASSERT_TRUE(BuildWarCommandList(list, &u));
    for (const SWarCommandEntry& e : list)
        for (const int never : {0, 1, 22, 23, 24}) EXPECT_NE(e.kind, never);
    EXPECT_EQ(list.front().kind, kWarCommandMove);
    EXPECT_FALSE(BuildWarCommandList(list, nullptr));
    EXPECT_TRUE(list.empty());
}

// A unit taken off the field, or held by a tactic that blocks its orders, shows and takes no
// command, from the player or the computer alike; a tactic without the block leaves it free.
TEST_F(UnitCommandsTest, AUnitOffTheFieldOrHeldByItsTacticIsRefusedEveryCommand) {
    constexpr int kHolding = 40;
    CTactics& holding = world_.Game().tactics[kHolding];
    holding.id = kHolding;
    const struct {
        const char* name;
        int fieldState;
        int blocks;
        bool refused;
    } cases[] = {
        {"off the field", 2, 0, true},
        {"held by its tactic", 0, 1, true},
        {"under a tactic that does not hold it", 0, 0, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWarUnit& u = Unit(index, W::kCao + index, 0, 10000.0f, 10000.0f + 3000.0f * static_cast<float>(index), 3000);
        ++index;
        bbf::SetFieldState(*u.record, c.fieldState);
        holding.param[tactic_field::kBlocksOrders] = static_cast<std::uint8_t>(c.blocks);
        bbf::SetTactic(*u.record, 0, kHolding, 0);
        bbf::SetTacticRemaining(*u.record, 0, 600);
        const std::vector<int> before = Orders(u);
        EXPECT_EQ(ExecuteWarCommand(&u, kWarCommandMove, kWarTargetCell, 100 + 100 * 256, -1, nullptr, false, false), !c.refused);
        EXPECT_EQ(IsWarCommandShown(&u, kWarCommandMove), !c.refused);
        EXPECT_EQ(IsWarCommandEnabled(&u, kWarCommandAttack), !c.refused);
        if (c.refused) {
            EXPECT_EQ(Orders(u), before) << "nothing of the record changes";
        }
        EXPECT_FALSE(ExecuteWarCommand(&u, 25, kWarTargetNone, 0, -1, nullptr, false, false));
    }
}

// The player's unit and the computer's take the same command to the same records.
TEST_F(UnitCommandsTest, EachCommandChangesAPlayersUnitAndAComputersUnitAlike) {
    world_.SetPlayer(W::kCao);
    CWarUnit& player = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& computer = Unit(1, W::kGuan, 0, 10000.0f, 14000.0f, 3000);
    CWarUnit& foe = Unit(2, W::kLiu, 1, 20000.0f, 12000.0f, 3000);
    const struct {
        int kind;
        int targetKind;
        int value;
        int code;
        int order;
    } cases[] = {
        {kWarCommandMove, kWarTargetCell, 60 + 50 * 256, 1, kAiMove},
        {kWarCommandAttack, kWarTargetUnit, 2, 3, kAiAttack},
        {kWarCommandOrder, kWarTargetCell, 61 + 52 * 256, 1, kAiMove},
        {kWarCommandStop, kWarTargetNone, -1, 0, kAiIdle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        for (CWarUnit* u : {&player, &computer}) {
            ClearWarUnitOrders(u->record);
            CWarUnit* target = c.targetKind == kWarTargetUnit ? &foe : nullptr;
            EXPECT_TRUE(ExecuteWarCommand(u, c.kind, c.targetKind, c.value, -1, target, false, false));
            EXPECT_EQ(bbf::GetCommand(*u->record), c.code);
            bool found = false;
            for (unsigned n = 0; n < bbf::kOrders; ++n) found = found || battle_order_field::GetKind(*bbf::GetOrder(*u->record, n)) == c.order;
            EXPECT_TRUE(found) << "the order is queued";
        }
        EXPECT_EQ(Orders(player), Orders(computer));
    }
}

TEST_F(UnitCommandsTest, OnABattleOfShipsAGroupActsTogetherAndItsReleaseHoldsItsMembers) {
    UseStage(BattleStages::kKind27);
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
    CWarUnit& b = Unit(1, W::kGuan, 0, 10000.0f, 12000.0f, 3000);
    CWarUnit& alone = Unit(2, W::kXun, 0, 10000.0f, 16000.0f, 3000);
    for (CWarUnit* u : {&a, &b}) {
        bbf::SetFormationLeader(*u->record, 0);
        bbf::SetFormationFlag(*u->record, 1);
    }
    ClearWarUnitOrders(alone.record);
    EXPECT_TRUE(ExecuteWarCommand(&a, kWarCommandMove, kWarTargetCell, 70 + 70 * 256, -1, nullptr, false, true));
    EXPECT_EQ(bbf::GetCommand(*b.record), 1) << "the whole group moves";
    EXPECT_EQ(CountOrders(alone.record), 0) << "a unit of no group is left alone";
    EXPECT_TRUE(IsWarCommandShown(&a, kWarCommandReleaseGroup));
    EXPECT_TRUE(ExecuteWarCommand(&a, kWarCommandReleaseGroup, kWarTargetNone, -1, -1, nullptr, false, false));
    for (CWarUnit* u : {&a, &b}) {
        EXPECT_EQ(bbf::GetFormationRelease(*u->record), 480);
        EXPECT_EQ(GetOrderKind(u, 0), kAiSplit);
        EXPECT_FALSE(CanWarUnitTakeCommands(u)) << "until the countdown runs out";
        EXPECT_FALSE(ExecuteWarCommand(u, kWarCommandStop, kWarTargetNone, -1, -1, nullptr, false, false));
    }
}

// The retreat: offered only in the camp numbered like the unit's side, whoever holds it, unless the
// command lock forbids it; the player's answer decides, and a unit that goes leaves the field.
class RetreatCommandTest : public UnitCommandsTest {
protected:
    void SetUp() override {
        UnitCommandsTest::SetUp();
        CGame& game = world_.Game();
        game.battleHouseKinds[0].value = 4000;
        game.battleHouseKinds[0].level = 4;
        PlaceCamp(0, kMainX, kMainZ, 2);  // side 0's main camp, taken by side 1
        PlaceCamp(1, kMainX, kMainZ + 20000.0f, 2);
        LoadTestMessages({{12587, "open"}, {12588, "pressed"}, {12589, "ships"}});
        InstallYesNoBoxDouble(+[](const char* text) {
            Asked() = text;
            return Answer();
        });
    }
    void TearDown() override {
        InstallYesNoBoxDouble(savedYesNo_);
        // The set lies in this case's heap, which goes with the case; a set left bound would be
        // kept by the next case's binding and read after its memory is gone.
        ReleaseMessageSet();
        UnitCommandsTest::TearDown();
    }
    static std::string& Asked() {
        static std::string asked;
        return asked;
    }
    static bool& Answer() {
        static bool answer = true;
        return answer;
    }
    static constexpr float kMainX = 20000.0f;
    static constexpr float kMainZ = 20000.0f;
    // The standing answer, given back when the case ends.
    YesNoBoxDouble savedYesNo_ = GetYesNoBoxDouble();
};

TEST_F(RetreatCommandTest, OfferedInTheCampNumberedLikeTheSideUnlessLocked) {
    CWarUnit& home = Unit(0, W::kCao, 0, kMainX, kMainZ, 3000);
    CWarUnit& other = Unit(1, W::kGuan, 0, kMainX, kMainZ + 20000.0f, 3000);
    CWarUnit& open = Unit(2, W::kXun, 0, 40000.0f, 40000.0f, 3000);
    EXPECT_TRUE(IsWarCommandShown(&home, kWarCommandRetreat)) << "the camp's owner plays no part";
    EXPECT_TRUE(IsWarCommandEnabled(&home, kWarCommandRetreat));
    EXPECT_FALSE(IsWarCommandShown(&other, kWarCommandRetreat)) << "the other side's main camp";
    EXPECT_FALSE(IsWarCommandShown(&open, kWarCommandRetreat));
    EXPECT_FALSE(IsWarCommandEnabled(&open, kWarCommandRetreat));
    world_.Game().state.commandLockBits[0] = 0x20;
    EXPECT_TRUE(IsWarCommandShown(&home, kWarCommandRetreat));
    EXPECT_FALSE(IsWarCommandEnabled(&home, kWarCommandRetreat)) << "the lock";
    world_.Game().state.commandLockBits[0] = 0xDF;
    EXPECT_TRUE(IsWarCommandEnabled(&home, kWarCommandRetreat)) << "only its own bit";
}

TEST_F(RetreatCommandTest, TheAnswerDecidesAndTheQuestionFollowsTheThreat) {
    const struct {
        const char* what;
        bool answer;
        bool warned;
        const char* question;
        bool leaves;
    } cases[] = {
        {"refused", false, false, "open", false},
        {"from the own main camp", true, false, "open", true},
        {"with the camp under threat", true, true, "pressed", true},
    };
    const int homes[] = {W::kCao, W::kXun, W::kXiahou};
    const int foes[] = {W::kLiu, W::kGuan, W::kZhang};
    for (int n = 0; n < 3; ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.what);
        CWarUnit& home = Unit(2 * n, homes[n], 0, kMainX, kMainZ, 3000);
        CWarUnit& foe = Unit(2 * n + 1, foes[n], 1, kMainX + 6000.0f, kMainZ, 3000);
        ClearWarUnitOrders(foe.record);
        if (c.warned) {
            InsertFrontOrder(foe.record);
            battle_order_field::SetKind(*bbf::GetOrder(*foe.record, 0), kAiAssaultPlace);
            battle_order_field::SetTargetCamp(*bbf::GetOrder(*foe.record, 0), 0);
        }
        Answer() = c.answer;
        Asked().clear();
        EXPECT_TRUE(ExecuteWarCommand(&home, kWarCommandRetreat, kWarTargetNone, -1, -1, nullptr, false, false));
        EXPECT_EQ(Asked(), c.question);
        EXPECT_EQ(home.leaving, c.leaves ? 1 : 0);
        EXPECT_EQ(bbf::GetFieldState(*home.record), c.leaves ? 2 : 0);
        // From the own main camp the unit is gone from the battle's rosters at once.
        if (!c.warned) {
            EXPECT_EQ(Base().FindButaiSide(home.GetButai()->id), c.leaves ? 2 : 0);
        }
        if (c.leaves) {
            EXPECT_FLOAT_EQ(home.leavePosition[0], kMainX) << "where it stood";
            EXPECT_FALSE(ExecuteWarCommand(&home, kWarCommandRetreat, kWarTargetNone, -1, -1, nullptr, false, false))
                << "a unit off the field takes no more commands";
        }
    }
}

TEST_F(RetreatCommandTest, OnABattleOfShipsItIsAlwaysOfferedAndAskedAsSuch) {
    UseStage(BattleStages::kKind27);
    CWarUnit& u = Unit(0, W::kCao, 0, 40000.0f, 40000.0f, 3000);
    EXPECT_TRUE(IsWarCommandShown(&u, kWarCommandRetreat));
    Answer() = false;
    EXPECT_TRUE(ExecuteWarCommand(&u, kWarCommandRetreat, kWarTargetNone, -1, -1, nullptr, false, false));
    EXPECT_EQ(Asked(), "ships");
}

}  // namespace
}  // namespace zorel::test
