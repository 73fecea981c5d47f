// The defection's speech by voice type, its table pinned in order and read safely past its end,
// and the troops a unit loses when officers of the calling force leave it without its leader.
#include "battle/war_defection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "battle/ai/unit_ai.h"
#include "battle/order_queue.h"
#include "battle/screen/damage_numbers.h"
#include "battle/screen/effect_popups.h"
#include "battle/unit_commands.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/battle_record_fields.h"
#include "rules/gunzei_rules.h"
#include "sound/sound_entry.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

// Looks speeches up in two ways: by voice type, where a type without a row gives voice -1 and
// message 50000, and by row index, where the voice alone tells whether a row exists.
TEST(DefectionSpeech, TheTablesRowsInOrderAndTheTypesPastItsEnd) {
    // A found message is 49284 plus the row's own text number, so type 0 with text 1784 gives
    // 51068. Type 42 still has a row and 43 has none. The pair 255 and -1 checks that values far
    // outside the table, on either side, get the same fallback.
    const struct {
        int type;
        int voice;
        int message;
    } cases[] = {
        {0, 723, 49284 + 1784},  {2, 837, 49284 + 858},   {18, 784, 49284 + 1977}, {37, 3935, 49284 + 3969},
        {42, 908, 49284 + 2138}, {43, -1, 50000},         {47, -1, 50000},         {255, -1, 50000},
        {-1, -1, 50000},
    };
    for (const auto& c : cases) {
        const SDefectionSpeech s = GetDefectionSpeech(c.type);
        EXPECT_EQ(s.voice, c.voice) << c.type;
        EXPECT_EQ(s.message, c.message) << c.type;
    }
    // The scan has no bound of its own: it stops at the first negative voice, so the row accessor
    // must answer an index past the last row with one. A negative voice inside the table would
    // also stop it early and fail the count.
    int rows = 0;
    while (GetDefectionSpeechRow(rows).voice >= 0) ++rows;
    EXPECT_EQ(rows, kDefectionSpeechRows);
    // Rows are addressed by position here, not by voice type, so a row added, dropped or moved
    // before index 24 shows up as a different voice and text.
    EXPECT_EQ(GetDefectionSpeechRow(24).voice, 788) << "the row after the first pair of 1707";
    EXPECT_EQ(GetDefectionSpeechRow(24).text, 816);
}

class DefectionLossTest : public WarGridTest {};

// The loss depends on who leads the unit. A leader of the calling force or the commander of a side
// keeps all troops; any other unit keeps 70 in 100. The function changes the unit's troops itself
// and returns how many were taken.
TEST_F(DefectionLossTest, SeventyInAHundredKeptUnlessTheLeaderIsOursOrACommander) {
    // Force 0 calls: Cao is of force 0, Liu and Guan of force 1.
    CWarUnit& small = Unit(0, W::kLiu, 1, 10000.0f, 10000.0f, 33);
    CWarUnit& ours = Unit(1, W::kCao, 1, 12000.0f, 10000.0f, 3000);
    CWarUnit& commander = Unit(2, W::kGuan, 1, 14000.0f, 10000.0f, 3000);
    // Guan is of force 1, like Liu, so without this command his unit would lose troops as Liu's
    // does.
    SetCommander(1, W::kGuan);
    // The part kept is worked out first and rounded down: 33 x 70 = 2310, / 100 = 23, so 10 leave.
    // Taking 30 in 100 directly would round to 9, which is why so small a unit is used.
    EXPECT_EQ(ApplyDefectionLoss(&small, 0), 10);
    EXPECT_EQ(small.GetButai()->troops, 23) << "33 x 70 / 100";
    EXPECT_EQ(ApplyDefectionLoss(&ours, 0), 0) << "the whole unit comes over";
    EXPECT_EQ(ours.GetButai()->troops, 3000);
    EXPECT_EQ(ApplyDefectionLoss(&commander, 0), 0) << "a side's commander's unit loses nothing";
    EXPECT_EQ(commander.GetButai()->troops, 3000);
    // A missing unit counts as no loss, so the result can be used without testing the pointer
    // first.
    EXPECT_EQ(ApplyDefectionLoss(nullptr, 0), 0);
}

// A unit that comes over, by a defection or handed to the player, leaves a joint formation that
// stands or is splitting, orders and links; one still forming keeps its place and its orders.
TEST_F(DefectionLossTest, AUnitComingOverLeavesAStandingOrSplittingJointFormation) {
    namespace bbf = battle_butai_field;
    // The three numbers go into the formation flag, its wait and its release. A running wait
    // decides first: the last row has the flag set and still keeps its place, because its wait is
    // 300. With the wait at 0, either the flag or a running release makes the unit leave.
    const struct {
        const char* name;
        int joined;
        int forming;
        int splitting;
        bool leaves;
    } cases[] = {
        {"standing", 1, 0, 0, true},
        {"splitting", 0, 0, 200, true},
        {"still forming", 0, 300, 0, false},
        {"joined but still forming", 1, 300, 0, false},
    };
    CWarUnit& leader = Unit(0, W::kLiu, 1, 10000.0f, 10000.0f, 3000);
    CWarUnit& member = Unit(1, W::kGuan, 1, 11600.0f, 10000.0f, 3000);
    (void)leader;
    // The same member unit serves each row, so the links, the three formation values and the order
    // queue are all written again at the start of a pass. Otherwise a row would start from what
    // the row before left behind.
    for (const auto& c : cases) {
        CBattleButai& r = *member.record;
        // Unit 0 is a real link here, the leader's unit, so 0 cannot mean "none"; a cleared next
        // link reads -1.
        bbf::SetFormationLeader(r, 0);
        bbf::SetFormationNext(r, 0);
        bbf::SetFormationFlag(r, c.joined);
        bbf::SetFormationWait(r, c.forming);
        bbf::SetFormationRelease(r, c.splitting);
        // With the queue emptied first, the cell order lands in slot 0, the slot read back below.
        ClearWarUnitOrders(member.record);
        PushCellOrder(&member, kOrderKindCell, 105, 115);
        LeaveJointFormationComingOver(r);
        // Written as an equality of two truths: the leader link must still be 0 exactly when the
        // unit does not leave. Which value a cleared leader link takes is not pinned here.
        EXPECT_EQ(bbf::GetFormationLeader(r) == 0, !c.leaves) << c.name;
        EXPECT_EQ(bbf::GetFormationNext(r), c.leaves ? -1 : 0) << c.name;
        EXPECT_EQ(bbf::GetFormationFlag(r), c.leaves ? 0 : c.joined) << c.name;
        EXPECT_EQ(GetOrderKind(&member, 0) == kOrderKindCell, !c.leaves) << c.name << ": its orders";
    }
}

// Cao (force 0) commands side 0. On side 1 stand Xun's unit (a whole unit of force 0), Liu's
// unit with Xiahou (force 0) as its deputy, and Guan's unit, which holds no officer of force 0.
class DefectionCommandTest : public WarGridTest {
protected:
    // A fatal failure in the base SetUp returns only from that function, so it is tested for here
    // before the sound log starts.
    void SetUp() override {
        WarGridTest::SetUp();
        if (HasFatalFailure()) return;
        StartSoundLog();
    }
    // GoogleTest calls TearDown even after a failed SetUp, so the log may be stopped here without
    // having been started. It is stopped before the base fixture takes the battle down.
    void TearDown() override {
        StopSoundLog();
        WarGridTest::TearDown();
    }
    // Each test calls this itself, then changes commanders or records as it needs. Unit n has its
    // troop and army records at index 100 + n, so Xun's are 101 and Guan's 103.
    void Field() {
        cao_ = &Unit(0, W::kCao, 0, 10000.0f, 10000.0f, 3000);
        xun_ = &Unit(1, W::kXun, 1, 20000.0f, 10000.0f, 3000);
        liu_ = &Unit(2, W::kLiu, 1, 20000.0f, 14000.0f, 3000);
        guan_ = &Unit(3, W::kGuan, 1, 20000.0f, 18000.0f, 3000);
        // Slot 0 of a unit holds its leader, so Xiahou in slot 1 makes him a deputy. That gives
        // the field both kinds of defection: a unit led by one of Cao's officers and a unit that
        // only contains one.
        liu_->GetButai()->bushouId[1] = W::kXiahou;
        SetCommander(0, W::kCao);
        SetCommander(1, W::kLiu);
        // These two values select the speeches the tests look for in the sound log: 0 leads to
        // voice 723 and 2 to text 858.
        world_.Officer(W::kXun).birthplace = 0;
        world_.Officer(W::kXiahou).birthplace = 2;
    }
    static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
    CGame& G() { return world_.Game(); }
    CWarUnit* cao_ = nullptr;
    CWarUnit* xun_ = nullptr;
    CWarUnit* liu_ = nullptr;
    CWarUnit* guan_ = nullptr;
};

// Two conditions are separated: the calling unit must be its side's commander's, and an enemy unit
// must hold an officer of his force. Guan fails the first, as Liu commands side 1.
TEST_F(DefectionCommandTest, OfferedToTheCommanderWhileAnEnemyUnitHoldsOneOfHisOfficers) {
    Field();
    EXPECT_TRUE(IsWarCommandShown(cao_, kWarCommandDefection));
    EXPECT_TRUE(IsWarCommandEnabled(cao_, kWarCommandDefection));
    EXPECT_FALSE(IsWarCommandShown(guan_, kWarCommandDefection)) << "Guan commands no side";
    // The officers in the enemy units stay as they were, so only the change of commander can take
    // the command away from Cao's unit.
    SetCommander(0, W::kXiahou);
    EXPECT_FALSE(IsWarCommandShown(cao_, kWarCommandDefection)) << "only the commander's unit calls units over";
}

// Follows one defection through each record that names the unit: the army records, the unit's own
// army number, the lists of both sides, the officer, the battle record, and the orders of other
// units aimed at it.
TEST_F(DefectionCommandTest, AWholeUnitChangesArmyBattleSlotAndSide) {
    Field();
    // Xun's army also holds Guan's unit, so it stays on the map under a new leader. Xun stands
    // garrisoned in a camp; the player is Cao.
    G().gunzeis[101].butaiId[1] = 103;
    battle_butai_field::SetFieldState(*xun_->record, 3);
    world_.SetPlayer(W::kCao);
    // Guan's queue is emptied so that his attack on Xun stands in slot 0, where the test later
    // expects kind 0.
    ClearWarUnitOrders(guan_->record);
    PushUnitOrder(guan_, kAiAttack, 1, xun_);
    // Asked before the command runs, because the defection takes this very army record and it is
    // no longer free afterwards. The assertion is fatal since the number is used as an index
    // below.
    const int freeArmy = FindFreeGunzei();
    ASSERT_GE(freeArmy, 0);
    EXPECT_TRUE(ExecuteWarCommand(cao_, kWarCommandDefection, kWarTargetUnit, 1, -1, xun_, false, false));

    const CGunzei& mine = G().gunzeis[static_cast<std::size_t>(freeArmy)];
    EXPECT_EQ(mine.GetLeaderId(), W::kXun);
    EXPECT_EQ(mine.GetButaiId(0), 101);
    // The link runs both ways, the army listing the unit and the unit naming its army, and both
    // ends must change together.
    EXPECT_EQ(G().butais[101].gunzeiId, freeArmy);
    const CGunzei& old = G().gunzeis[101];
    for (unsigned n = 0; n < 10; ++n) EXPECT_NE(old.GetButaiId(n), 101) << n;
    EXPECT_EQ(old.GetLeaderId(), W::kGuan) << "the remaining unit's officer leads the old army";

    EXPECT_EQ(xun_->side, 0);
    bool onOurs = false;
    bool onTheirs = false;
    // The position in a side's list is not pinned, so all ten slots of both lists are searched. A
    // unit left in the old list as well would stand on two sides at once.
    for (unsigned n = 0; n < 10; ++n) {
        onOurs = onOurs || Base().GetSideButaiId(0, n) == 101;
        onTheirs = onTheirs || Base().GetSideButaiId(1, n) == 101;
    }
    EXPECT_TRUE(onOurs);
    EXPECT_FALSE(onTheirs);
    // The defection is counted for the side that lost the unit, not for the one that gained it.
    EXPECT_EQ(battle_base_field::GetDefectionCount(Base(), 1), 1);
    EXPECT_EQ(battle_base_field::GetDefectionCount(Base(), 0), 0);
    EXPECT_EQ(xun_->GetButai()->troops, 3000) << "a whole unit keeps its troops";
    EXPECT_EQ(world_.Officer(W::kXun).gundanId, world_.Officer(W::kCao).gundanId);
    EXPECT_EQ(battle_butai_field::GetPlanTargetKind(*xun_->record), 255);
    EXPECT_EQ(battle_butai_field::GetControl(*xun_->record), 2) << "handed to the player who called it";
    EXPECT_EQ(battle_butai_field::GetFieldState(*xun_->record), 0) << "out of the camp onto the field";
    // The letter's number follows the army's: army 105, for example, would give 2265.
    EXPECT_EQ(world_.Officer(W::kXun).GetNinmujouId(), 2160 + freeArmy) << "the new army's letter";
    EXPECT_EQ(G().butais[101].GetBushouId(0), W::kXun) << "and still in his unit";
    EXPECT_EQ(battle_order_field::GetKind(*battle_butai_field::GetOrder(*guan_->record, 0)), 0) << "the attack on it is called off";

    const std::vector<std::string> log = TakeSoundLog();
    EXPECT_TRUE(Logged(log, "Se 131"));
    EXPECT_TRUE(Logged(log, "PlayVoice 723")) << "its leader speaks row 0's voice";
}

// Here army 101 holds no unit but Xun's, unlike in the test before. Once he leaves, its leader
// becomes -1, which is also what marks an army record as free.
TEST_F(DefectionCommandTest, AnArmyLeftWithoutUnitsLeavesTheMap) {
    Field();
    EXPECT_TRUE(DefectWarUnit(cao_, xun_));
    EXPECT_EQ(G().gunzeis[101].GetLeaderId(), -1);
    for (unsigned n = 0; n < 10; ++n) EXPECT_EQ(G().gunzeis[101].GetButaiId(n), -1) << n;
}

TEST_F(DefectionCommandTest, OfficersLeaveAUnitWhoseLeaderStaysAtTheCostOfItsTroops) {
    Field();
    // Field() makes Liu the commander of side 1, and a commander's unit loses nothing, so the
    // command is moved to Guan to let the loss happen.
    SetCommander(1, W::kGuan);
    EXPECT_TRUE(DefectWarUnit(cao_, liu_));
    EXPECT_EQ(liu_->side, 1) << "the unit stays where it was";
    // 3000 x 70 / 100 = 2100, so 900 troops go with the deputy.
    EXPECT_EQ(liu_->GetButai()->troops, 2100);
    EXPECT_EQ(liu_->GetButai()->thirdCount, 10000 - 3000);
    // Each loss rises over the unit as the number it takes, not as the hundredths the morale
    // readings show.
    int shown = 0;
    // The manager keeps entries and popups side by side: popup i belongs to entry i. Entries that
    // are free or belong to another unit are passed over.
    const CBattleEffectAnimeUIManager& numbers = GetWarField()->effectAnimeUi;
    for (std::size_t i = 0; i < numbers.entries.size(); ++i) {
        if (numbers.entries[i].inUse == 0 || numbers.entries[i].unit != liu_) continue;
        EXPECT_EQ(numbers.popups[i].mode, C2DEffectAnimeUI::kDigits);
        ++shown;
    }
    EXPECT_EQ(shown, 2) << "-900 of its troops and -3000 of its third count";
    // The unit itself did not change sides, so an officer leaving it does not count as a defection
    // of side 1.
    EXPECT_EQ(battle_base_field::GetDefectionCount(Base(), 1), 0);
    EXPECT_EQ(world_.Officer(W::kXiahou).gundanId, world_.Officer(W::kCao).gundanId);
    EXPECT_TRUE(Logged(TakeSoundLog(), "RequestVoice 858")) << "a deputy asks row 2's text as his voice";
}

// Liu commands side 1 as Field() leaves it, so the call succeeds while troops and third count stay
// whole. With no loss there is no number to show over the unit.
TEST_F(DefectionCommandTest, AnOfficerOutOfTheEnemyCommandersUnitCostsItNothing) {
    Field();
    EXPECT_TRUE(DefectWarUnit(cao_, liu_));
    EXPECT_EQ(liu_->GetButai()->troops, 3000);
    EXPECT_EQ(liu_->GetButai()->thirdCount, 10000);
    for (const auto& e : GetWarField()->effectAnimeUi.entries) EXPECT_FALSE(e.inUse != 0 && e.unit == liu_) << "nothing shown";
}

TEST_F(DefectionCommandTest, TheEnemyCommanderComingOverMakesHisSideChooseAnother) {
    Field();
    // Xun is both the commander of side 1 and the officer who comes over. Who follows him is left
    // open: the test asks only for a raised lost mark and a valid officer other than Xun.
    SetCommander(1, W::kXun);
    EXPECT_TRUE(DefectWarUnit(cao_, xun_));
    EXPECT_NE(battle_base_field::GetCommanderLost(Base(), 1), 0);
    EXPECT_NE(Base().GetCommanderId(1), W::kXun);
    EXPECT_GE(Base().GetCommanderId(1), 0);
}

// A refused defection changes nothing: a unit holding none of our officers, a target that is no
// unit, a beaten unit taken off the field, and one with no army record free for it.
TEST_F(DefectionCommandTest, ARefusedDefectionLeavesEveryRecordAsItWas) {
    Field();
    // Reads the live records again on each call, so comparing with the first result covers sides,
    // armies, troops, side lists, count and leader at once.
    const auto snapshot = [&] {
        return std::vector<int>{xun_->side, guan_->side, G().butais[101].gunzeiId, G().butais[103].troops, Base().GetSideButaiId(1, 0),
                                Base().GetSideButaiId(1, 1), battle_base_field::GetDefectionCount(Base(), 1), G().gunzeis[101].GetLeaderId()};
    };
    const std::vector<int> before = snapshot();
    EXPECT_FALSE(DefectWarUnit(cao_, guan_));
    EXPECT_FALSE(DefectWarUnit(cao_, nullptr));
    // The command reports success even though a cell is no target for a defection, so its result
    // does not tell whether a unit came over. DefectWarUnit's does.
    EXPECT_TRUE(ExecuteWarCommand(cao_, kWarCommandDefection, kWarTargetCell, 5, -1, nullptr, false, false));
    EXPECT_EQ(snapshot(), before);
    battle_butai_field::SetFieldState(*xun_->record, 2);
    EXPECT_FALSE(DefectWarUnit(cao_, xun_));
    EXPECT_EQ(snapshot(), before);
    // Put back on the field, so that the next refusal can come only from the lack of an army
    // record.
    battle_butai_field::SetFieldState(*xun_->record, 0);
    // An army record is free while its leader is negative. Giving each free one a leader leaves
    // nowhere to put the unit, and the command is then disabled as well.
    for (CGunzei& army : G().gunzeis)
        if (army.GetLeaderId() < 0) army.leaderId = W::kCaoSong;
    EXPECT_FALSE(IsWarCommandEnabled(cao_, kWarCommandDefection));
    EXPECT_FALSE(DefectWarUnit(cao_, xun_));
    EXPECT_EQ(snapshot(), before);
}

// The defection's list offers exactly the units its command accepts: Xun's unit, the only one
// holding an officer of Cao's force, in each field state.
struct SDefectionFieldCase {
    const char* name;
    int fieldState;
    bool offered;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const SDefectionFieldCase& c, std::ostream* out) { *out << c.name; }

class DefectionOfferTest : public DefectionCommandTest, public ::testing::WithParamInterface<SDefectionFieldCase> {};

TEST_P(DefectionOfferTest, TheListOffersWhatTheCommandAccepts) {
    const SDefectionFieldCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Field();
    // Xiahou is taken out of Liu's unit to leave Xun's as the only candidate. Otherwise the
    // command would still be shown in the state where Xun's unit is refused.
    liu_->GetButai()->bushouId[1] = -1;
    battle_butai_field::SetFieldState(*xun_->record, c.fieldState);
    WarUnitList list{};
    EXPECT_EQ(CollectUnitsHoldingOurOfficers(cao_, list), c.offered);
    EXPECT_EQ(HoldsOurOfficer(cao_, xun_), c.offered);
    EXPECT_EQ(IsWarCommandShown(cao_, kWarCommandDefection), c.offered) << "the command is listed only with a candidate";
    // This call comes after the queries because it changes the unit's side, after which the unit
    // would no longer be an enemy one.
    EXPECT_EQ(DefectWarUnit(cao_, xun_), c.offered);
    EXPECT_EQ(xun_->side, c.offered ? 0 : 1);
}

// GoogleTest allows only letters, digits and underscores in a test's name, and the case names hold
// spaces, so the field state number is used. It must differ from case to case.
INSTANTIATE_TEST_SUITE_P(FieldStates, DefectionOfferTest,
                         ::testing::Values(SDefectionFieldCase{"on the field", 0, true}, SDefectionFieldCase{"state 1", 1, true},
                                           SDefectionFieldCase{"garrisoned in a camp", 3, true},
                                           SDefectionFieldCase{"taken off the field", 2, false}),
                         [](const ::testing::TestParamInfo<SDefectionFieldCase>& info) { return "State" + std::to_string(info.param.fieldState); });

}  // namespace
}  // namespace zorel::test
