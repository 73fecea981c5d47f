// The council order dialogs run by scripted input: the seat of a corps council chosen on the map
// (or given when only one corps may sit), the seat changed through its button, cancel, and the
// participants picked from the officer list, eight at most.
#include <gtest/gtest.h>

#include <vector>

#include "command/council_candidates.h"
#include "data/gundan.h"
#include "dialogs/council_order_dlg.h"
#include "tests/support/officer_list_player.h"
#include "rules/force_members.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

class CouncilOrderDlgTest : public CityWorkDlgRunTest {
protected:
    ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        CityWorkDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        RebuildForceGundanList(&world.Force(W::kWei));
        InstallHyoujouSeatChoiceDouble([this](const std::vector<CCity*>& cities, int kind) {
            seatKinds.push_back(kind);
            offered = cities.size();
            if (seatAnswers.empty()) return -1;
            const int city = seatAnswers.front();
            seatAnswers.erase(seatAnswers.begin());
            return city;
        });
    }
    void TearDown() override {
        InstallHyoujouSeatChoiceDouble(nullptr);
        CityWorkDlgRunTest::TearDown();
    }
    // A second corps besides the east one that may sit (the ruler's own never does): Dian's, in
    // Luoyang.
    void AddSouthCorps() {
        world.AddCorps(kSouth, W::kWei);
        world.AddCity(W::kLuoyang, kSouth);
        world.MakeGundanLeader(kSouth, W::kDian);
        world.Officer(W::kDian).presentCityId = W::kLuoyang;
        RebuildForceGundanList(&world.Force(W::kWei));
    }

    static constexpr int kSouth = 5;

    std::vector<int> seatAnswers;
    std::vector<int> seatKinds;
    std::size_t offered = 0;
};

TEST_F(CouncilOrderDlgTest, OneCorpsOpensWithItsSeatAndCancelEndsTheDialog) {
    CCmdHyoujouGundanParam p;
    p.actorId = W::kCao;
    p.Refresh();
    CCmnAnimeWindowWithFilter<CCmdHyoujouGundanDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_EQ(p.seatValid, 1);
    EXPECT_EQ(p.gundanId, W::kWeiEast);
    EXPECT_FALSE(dialog.seatButton.IsEnabled()) << "one corps: nothing to change";
    Script(ClickOn(dialog.buttonSet.buttons[1]));
    EXPECT_FALSE(dialog.RunModal());
    dialog.Close();
    EXPECT_TRUE(seatKinds.empty()) << "no map choice";
}

TEST_F(CouncilOrderDlgTest, TwoCorpsChooseTheSeatOnTheMapAndAChangeCancelledKeepsIt) {
    AddSouthCorps();
    CCmdHyoujouGundanParam p;
    p.actorId = W::kCao;
    p.Refresh();
    ASSERT_EQ(p.gundanList.size(), 2u);
    CCmnAnimeWindowWithFilter<CCmdHyoujouGundanDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_EQ(p.seatValid, 0);
    // The first choice takes the east corps (its leader sits in Puyang); button 837 opens the
    // choice again, which is cancelled.
    seatAnswers = {W::kPuyang, -1};
    // The map choice takes a pass of its own (its own frames in the game).
    std::vector<PopupPass> seat = ClickOn(dialog.seatButton);
    seat.push_back(seat.back());
    Script(Then(seat, ClickOn(dialog.buttonSet.buttons[0])));
    EXPECT_TRUE(dialog.RunModal());
    dialog.Close();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(seatKinds, (std::vector<int>{28, 28}));
    EXPECT_EQ(offered, 2u);
    EXPECT_EQ(p.gundanId, W::kWeiEast);
    EXPECT_EQ(p.cityId, W::kPuyang);
    EXPECT_EQ(p.seatValid, 1);
}

TEST_F(CouncilOrderDlgTest, ACancelledFirstChoiceEndsTheDialog) {
    AddSouthCorps();
    CCmdHyoujouGundanParam p;
    p.actorId = W::kCao;
    p.Refresh();
    CCmnAnimeWindowWithFilter<CCmdHyoujouGundanDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_FALSE(dialog.RunModal());
    dialog.Close();
    EXPECT_EQ(seatKinds.size(), 1u);
}

TEST_F(CouncilOrderDlgTest, TheForceCouncilHasNoSeatChoiceAndShowsItsButtonsAtOnce) {
    world.AddServing(50, W::kWeiMain, W::kXuchang);
    CCmdHyoujouSeiryokuParam p;
    p.actorId = W::kCao;
    p.cityId = W::kXuchang;
    p.eligible.push_back(&world.Officer(50));
    p.Refresh();
    EXPECT_EQ(p.seatValid, 0) << "the force's candidate never marks a seat";
    CCmnAnimeWindowWithFilter<CCmdHyoujouSeiryokuDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_TRUE(dialog.pickButton.IsVisible());
    EXPECT_TRUE(dialog.buttonSet.buttons[0].IsVisible());
    EXPECT_TRUE(dialog.buttonSet.buttons[1].IsVisible());
    EXPECT_TRUE(dialog.participantList.IsVisible());
    Script(ClickOn(dialog.buttonSet.buttons[1]));
    EXPECT_FALSE(dialog.RunModal());
    dialog.Close();
    EXPECT_TRUE(seatKinds.empty()) << "no map choice";
}

TEST_F(CouncilOrderDlgTest, TheOfficerListPicksEightParticipantsAtMost) {
    for (int id = 50; id < 60; ++id) world.AddServing(id, W::kWeiMain, W::kXuchang);
    CCmdHyoujouSeiryokuParam p;
    p.actorId = W::kCao;
    p.cityId = W::kXuchang;
    // The menu lists whom the ruler may summon.
    for (int id = 50; id < 60; ++id) p.eligible.push_back(&world.Officer(id));
    p.Refresh();
    ASSERT_GE(p.eligible.size(), 9u);
    CCmnAnimeWindowWithFilter<CCmdHyoujouSeiryokuDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    officerList_.Check({{true, {0, 1, 2, 3, 4, 5, 6, 7, 8}}});
    dialog.PickParticipants();
    dialog.Update();
    EXPECT_EQ(p.participants.size(), 8u);
    for (std::size_t i = 0; i < p.participants.size(); ++i) EXPECT_EQ(p.participants[i], p.eligible[i]) << i;
    // Days are the longest route of the participants and the caller, plus the gathering.
    int longest = p.routeDays[W::kCao];
    for (const CBushou* b : p.participants) longest = std::max(longest, p.routeDays[b->id]);
    EXPECT_EQ(p.days, longest > 0 ? longest + 10 : 0);
    dialog.Close();
}

}  // namespace
}  // namespace zorel::test
