// The new corps' dialog over the small strategic map: the step machine (a leader opens the city
// choice, one city to choose skips it, another leader keeps the cities, clearing the leader
// empties them), the soldiers shown at most 100000 a city, and the city choice on the map (a
// city into the new corps and OK, cancel and a right click keeping the cities chosen before).
#include "dialogs/gundan_shinsetsu_dlg.h"

#include <gtest/gtest.h>

#include <vector>

#include "march/target_func.h"
#include "rules/record_ids.h"
#include "screens/command_plans.h"
#include "tests/screens/commands/map_dialog_clicks.h"
#include "tests/screens/commands/select_harness.h"

namespace zorel::test {
namespace {

using W = World;

class GundanShinsetsuDlgTest : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)map_.world.Force(W::kWei).gundanList.Add(corps);
        map_.world.SetPlayer(W::kCao);
        for (const int id : {W::kCaoRen, W::kXun}) map_.world.Officer(id).merit = 20000;
        candidate_.actorId = W::kCao;
        candidate_.Refresh();
        candidate_.Init();
        ASSERT_GE(candidate_.leaderList.size(), 2u);
        ASSERT_GE(candidate_.forceCityList.size(), 2u);
        dialog_.SetCandidate(&candidate_);
        dialog_.Open();
    }
    void TearDown() override {
        frames_.Stop();
        dialog_.Close();
        Screen().m_HenseiPlan.Clear();
        SelectionHarness::TearDown();
    }
    int Leader(std::size_t n) const { return candidate_.leaderList.ToVector()[n]->id; }
    static STargetRef Place(int city) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))); }
    std::vector<int> Cities() const {
        std::vector<int> out;
        for (const CCity* c : candidate_.cityList) out.push_back(c->GetId());
        return out;
    }
    int ChoosableCity() const { return candidate_.forceCityList.ToVector().back()->GetId(); }

    CCmdGundanShinsetsuParam candidate_;
    CCmnAnimeWindowWithFilter<CCmdGundanShinsetsuDlgBase> dialog_;
    MapDialogClicks frames_{[] { return GetOpenGundanShinsetsuStage() != nullptr; }};
};

TEST_F(GundanShinsetsuDlgTest, TheStepsFollowTheLeaderChoice) {
    EXPECT_EQ(dialog_.CaptionMessage(), 11270);
    EXPECT_FALSE(dialog_.buttonSet.buttons[0].IsEnabled());
    EXPECT_FALSE(dialog_.citiesButton.IsEnabled());

    dialog_.FollowChoice(Leader(0));
    EXPECT_EQ(candidate_.step, 1);
    EXPECT_EQ(candidate_.leaderId, Leader(0));
    EXPECT_TRUE(dialog_.CitySelectionPending()) << "the map opens on the next pass";
    EXPECT_EQ(dialog_.CaptionMessage(), 11271);
    EXPECT_TRUE(dialog_.citiesButton.IsEnabled());

    // Cities chosen: another leader keeps them, clearing the leader empties them.
    const int city = ChoosableCity();
    candidate_.cityList.AssignFrom({FindCity(city)});
    candidate_.step = 2;
    candidate_.Refresh();
    dialog_.RefreshInfo();
    EXPECT_TRUE(dialog_.buttonSet.buttons[0].IsEnabled());
    dialog_.FollowChoice(Leader(1));
    EXPECT_EQ(candidate_.leaderId, Leader(1));
    EXPECT_EQ(Cities(), std::vector<int>{city});
    EXPECT_EQ(candidate_.seatCityId, city);
    dialog_.FollowChoice(-1);
    EXPECT_EQ(candidate_.step, 0);
    EXPECT_EQ(candidate_.leaderId, -1);
    EXPECT_TRUE(candidate_.cityList.empty());
    EXPECT_FALSE(dialog_.buttonSet.buttons[0].IsEnabled());

    // One city to choose: it comes with the leader, and there is nothing to choose on the map.
    const CCity* only = candidate_.forceCityList.ToVector().front();
    candidate_.forceCityList.AssignFrom({FindCity(only->GetId())});
    dialog_.FollowChoice(Leader(0));
    EXPECT_EQ(candidate_.step, 2);
    EXPECT_EQ(Cities(), std::vector<int>{only->GetId()});
    EXPECT_FALSE(dialog_.citiesButton.IsEnabled());
    EXPECT_TRUE(dialog_.buttonSet.buttons[0].IsEnabled());
    EXPECT_EQ(dialog_.CaptionMessage(), 11272);
}

TEST_F(GundanShinsetsuDlgTest, EachCityShowsAtMostAHundredThousandSoldiers) {
    map_.world.City(W::kXuchang).heiJinkou = 150000;
    map_.world.City(W::kChenliu).heiJinkou = 3000;
    CRecordList<CCity, CCity::kCount> cities;
    cities.AssignFrom({FindCity(W::kXuchang), FindCity(W::kChenliu)});
    EXPECT_EQ(ShinsetsuShownSoldiers(cities), 103000);
}

TEST_F(GundanShinsetsuDlgTest, TheCitiesAreChosenOnTheMapAndACancelKeepsThem) {
    dialog_.FollowChoice(Leader(0));
    const int city = ChoosableCity();
    frames_.Start({{Place(city)}, {STargetRef{}, kShinsetsuStageOkId}});
    dialog_.ChooseCities();
    frames_.Stop();
    EXPECT_EQ(Cities(), std::vector<int>{city});
    EXPECT_EQ(candidate_.step, 2);
    EXPECT_EQ(candidate_.seatCityId, city);
    EXPECT_TRUE(Screen().m_HenseiPlan.cities.empty()) << "the plan goes with the choice";

    // The map again: the city chosen stands in the new corps; a click takes it out, cancel keeps
    // the cities as they were; so does a right click.
    bool plannedAtStart = false;
    frames_.onFrame = [&plannedAtStart, city] {
        const CGundanHenseiPlan& plan = Screen().m_HenseiPlan;
        GundanCityEntry e;
        if (GetOpenGundanShinsetsuStage() != nullptr && plan.FindCity(&e, city))
            plannedAtStart = plannedAtStart || e.plannedSlot == plan.newLeaderIndex;
    };
    frames_.Start({{Place(city)}, {STargetRef{}, kShinsetsuStageCancelId}});
    dialog_.ChooseCities();
    frames_.Stop();
    EXPECT_TRUE(plannedAtStart);
    EXPECT_EQ(Cities(), std::vector<int>{city});
    frames_.Start({{Place(city)}, {STargetRef{}}});
    dialog_.ChooseCities();
    frames_.Stop();
    EXPECT_EQ(Cities(), std::vector<int>{city}) << "a right click";
    EXPECT_EQ(candidate_.step, 2);
}

TEST_F(GundanShinsetsuDlgTest, TheMapCallbacksIdleWithoutAFounding) {
    dialog_.Close();
    const std::vector<STargetRef> picks{Place(W::kChenliu)};
    EXPECT_FALSE(ShinsetsuStageAcceptsTargets(picks));
    EXPECT_FALSE(ShinsetsuStageOnPick(picks));
    EXPECT_FALSE(ShinsetsuStageOnButton(kShinsetsuStageOkId));
    ShinsetsuStageOnHover(kShinsetsuStageOkId);
}

}  // namespace
}  // namespace zorel::test
