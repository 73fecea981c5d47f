// Town battles: the daily gain of the holding force's share and the release of a held town.
#include <gtest/gtest.h>

#include "data/bushou.h"
#include "data/town.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "rules/town.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

// Sets up one battlefield at place 60, which is town record 0, with a single army of force 0 in
// the hold-town state. The tests step the field by hand at the hours they choose.
class TownBattleTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        CGame& game = GetGameData();
        CTown& town = game.towns[0];
        town.id = 0;
        town.cityId = 1;
        // Slot 0 is force 0's, with no share yet.
        town.shareCityId.fill(0xFF);
        town.share.fill(0);
        town.shareCityId[0] = 0;
        army_ = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
        // 10000 troops under a leader of first ability 50.
        game.butais[101].troops = 10000;
        game.bushous[101].ability[0] = 50;
        ASSERT_TRUE(army_->StateStack().Push(kStateHoldTown, army_, &town_, 0));
        ASSERT_TRUE(GetBattlefieldManager().CreateTownBattlefield(army_, GetPlaceFunc(60)));
        // The Reset at the start left no other battlefield, so the first active one is the one
        // just created.
        field_ = GetBattlefieldManager().GetFirstActive();
        ASSERT_TRUE(field_->IsTown());
        ASSERT_EQ(GetPlaceTown(GetPlaceFunc(60)), &town);
    }
    // The battlefield has the army as a member, so it is cleared before the march fixture is taken
    // down.
    void TearDown() override {
        GetBattlefieldManager().Reset();
        MarchTest::TearDown();
    }
    // The hour is set first because the step acts on the current game hour; it runs one step and
    // does not play the hours between.
    void StepAt(int hour) {
        GetGameData().state.hour = static_cast<std::uint8_t>(hour);
        field_->StepHour();
    }

    const STargetRef town_ = STargetRef::Place(GetPlaceFunc(60));
    CGunzeiFunc* army_ = nullptr;
    CBattlefield* field_ = nullptr;
};

TEST_F(TownBattleTest, TheHoldersGainOneToThreeADayAtSevenOnly) {
    const CTown& town = GetGameData().towns[0];
    // Hours 6 and 8 sit on either side of 7, so a gain that came an hour early or late would show.
    for (int hour : {0, 6, 8, 23}) StepAt(hour);
    EXPECT_EQ(GetTownForceShare(&town, 0), 0) << "nothing at other hours";
    EXPECT_EQ(field_->flags & CBattlefield::kFlagTownStarted, 0u);
    // gain = max(20000, 50 x 100 x 10) / 20000 = 2; the share grows by a draw of 0-2 + 2 - 1.
    StepAt(7);
    const int share = GetTownForceShare(&town, 0);
    // The larger value is 50 x 100 x 10 = 50000, and 50000 / 20000 is 2 in whole numbers. From a
    // share of 0, draws of 0, 1 and 2 give 1, 2 and 3.
    EXPECT_GE(share, 1);
    EXPECT_LE(share, 3);
    EXPECT_NE(field_->flags & CBattlefield::kFlagTownStarted, 0u);
    EXPECT_TRUE(field_->FindMember(army_));
}

TEST_F(TownBattleTest, AForceThatHoldsTheWholeTownAtSevenLetsItsArmiesGo) {
    // The share is full before the step, so the release does not depend on the random daily gain.
    ChangeTownForceShare(&GetGameData().towns[0], 0, 100, false, -1);
    ASSERT_EQ(GetTownForceShare(&GetGameData().towns[0], 0), 100);
    StepAt(7);
    EXPECT_FALSE(field_->FindMember(army_));
    EXPECT_TRUE(field_->IsEnded());
    EXPECT_EQ(army_->pendingTarget.GetNode(), army_->GetCurrentNode()) << "it stays where it stands";
}

}  // namespace
}  // namespace zorel::test
