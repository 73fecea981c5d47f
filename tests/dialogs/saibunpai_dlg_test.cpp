// The redistribution dialog over Cao's three cities: pooling and spreading keep every piece of
// gold and food, a spread over the unlocked with every amount locked moves nothing, decide opens
// only with both pools empty and a city changed (caption by mode), and a cancel after a change
// asks first and puts the amounts back on yes. The selection window's controls are stepped by
// hand, as the map's pick loop calls them; the selection leaves only the listed cities' plates
// unlocked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "dialogs/saibunpai_dlg.h"
#include "dialogs/saibunpai_orderings.h"
#include "screens/command_plans.h"
#include "screens/commands/select_move_order_win.h"
#include "screens/strategy_screen.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

std::string g_saibunpaiAsked;
bool g_saibunpaiAnswer = true;

class SaibunpaiDlg : public ForceDlgRunTest {
protected:
    SaibunpaiDlg() : ForceDlgRunTest({{11548, 11564}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        const int gold[] = {1000, 3000, 2000};
        const int food[] = {500, 500, 2000};
        std::vector<CCity*> cities;
        for (int i = 0; i < 3; ++i) {
            CCity& c = world.City(kCities[i]);
            c.kin = gold[i];
            c.hyourou = food[i];
            cities.push_back(&c);
        }
        candidate.actorId = W::kCao;
        candidate.SetCities(cities);
        candidate.Refresh();
        g_saibunpaiAsked.clear();
        InstallYesNoBoxDouble([](const char* text) {
            g_saibunpaiAsked = text != nullptr ? text : "";
            return g_saibunpaiAnswer;
        });
        dialog.SetCandidate(&candidate);
        dialog.Open();
        dialog.SetStageWindow(&stage);
    }
    void TearDown() override {
        dialog.SetStageWindow(nullptr);
        dialog.Close();
        InstallYesNoBoxDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    static CSaibunpaiCityList& Plan() { return GetStrategyWinMgr().m_SaibunpaiList; }
    static std::int64_t PlannedGold() {
        std::int64_t sum = Plan().poolGold;
        for (const SSaibunpaiCityEntry& e : Plan().cities) sum += e.gold;
        return sum;
    }
    static std::int64_t PlannedFood() {
        std::int64_t sum = Plan().poolFood;
        for (const SSaibunpaiCityEntry& e : Plan().cities) sum += e.food;
        return sum;
    }
    bool DecideEnabled() {
        dialog.Update();
        return stage.buttonSet.buttons[0].IsEnabled();
    }

    static constexpr int kCities[3] = {W::kXuchang, W::kChenliu, W::kPuyang};
    CCmdSaibunpaiParam candidate;
    CCmdSaibunpaiDlgBase dialog;
    CCmnSelectStageSaibunpaiWinBase stage;
};

TEST_F(SaibunpaiDlg, PoolingAndSpreadingKeepEveryPieceAndEmptyThePools) {
    ASSERT_EQ(Plan().cities.size(), 3u);
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiPoolAllId));
    EXPECT_EQ(Plan().poolGold, 6000);
    EXPECT_EQ(Plan().poolFood, 3000);
    for (const SSaibunpaiCityEntry& e : Plan().cities) EXPECT_EQ(e.gold + e.food, 0);
    EXPECT_EQ(Plan().changed, 1);
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiSpreadAllId));
    EXPECT_EQ(Plan().poolGold, 0);
    EXPECT_EQ(Plan().poolFood, 0);
    EXPECT_EQ(PlannedGold(), 6000);
    EXPECT_EQ(PlannedFood(), 3000);
    for (const SSaibunpaiCityEntry& e : Plan().cities) {
        EXPECT_EQ(e.gold, 2000) << e.city;
        EXPECT_EQ(e.food, 1000) << e.city;
    }
}

// Rounds of pool / cities on top of the richest first, never past the ceiling of a city.
TEST_F(SaibunpaiDlg, TheSpreadFillsTheRichestFirstUpToTheCeiling) {
    Plan().cities[0].gold = 999000;
    Plan().cities[1].gold = 0;
    Plan().cities[2].gold = 10;
    std::vector<int> out;
    std::vector<CCity*> cities{&world.City(kCities[0]), &world.City(kCities[1]), &world.City(kCities[2])};
    SpreadSaibunpaiGold(out, cities, 3001);
    // A round of 1000 each: the first is full after it, the rest go round until the pool is out.
    EXPECT_EQ(out, (std::vector<int>{1000000, 1000, 1011}));
    SpreadSaibunpaiGold(out, cities, 0);
    EXPECT_EQ(out, (std::vector<int>{999000, 0, 10}));
}

TEST_F(SaibunpaiDlg, ASpreadOverTheUnlockedWithEveryAmountLockedMovesNothing) {
    (void)CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiPoolAllId);
    for (SSaibunpaiCityEntry& e : Plan().cities) e.goldEdited = e.foodEdited = 1;
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiSpreadUnlockedId));
    EXPECT_EQ(Plan().poolGold, 6000);
    EXPECT_EQ(Plan().poolFood, 3000);
    for (const SSaibunpaiCityEntry& e : Plan().cities) EXPECT_EQ(e.goldEdited + e.foodEdited, 2);
    // Unlocking the food of one city gives it all the food and none of the gold.
    Plan().cities[1].foodEdited = 0;
    (void)CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiSpreadUnlockedId);
    EXPECT_EQ(Plan().poolGold, 6000);
    EXPECT_EQ(Plan().poolFood, 0);
    EXPECT_EQ(Plan().cities[1].food, 3000);
}

TEST_F(SaibunpaiDlg, DecideOpensOnlyWithBothPoolsEmptyAndACityChanged) {
    const auto caption = [this] { return std::string(dialog.CaptionText()); };
    EXPECT_FALSE(DecideEnabled());
    EXPECT_EQ(candidate.step, 0);
    EXPECT_EQ(caption(), "M11551");
    (void)CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiPoolAllId);
    EXPECT_FALSE(DecideEnabled());  // the pools hold everything
    EXPECT_EQ(candidate.step, 1);
    EXPECT_EQ(caption(), "M11551");
    (void)CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiSpreadAllId);
    EXPECT_TRUE(DecideEnabled());
    ASSERT_EQ(candidate.mode, 0);  // Cao heads his force
    EXPECT_EQ(caption(), "M11553");
    candidate.mode = 1;
    dialog.Update();
    EXPECT_EQ(caption(), "M11552");
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        EXPECT_EQ(std::string(manager->Caption().caption), "M11552");
    }
    EXPECT_TRUE(CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiDecideId));
    // Back to the cities' own amounts: nothing changed, so decide closes again; the step stays.
    Plan().Refresh();
    EXPECT_FALSE(DecideEnabled());
    EXPECT_EQ(candidate.step, 1);
}

TEST_F(SaibunpaiDlg, ACancelAfterAChangeAsksAndAYesPutsTheAmountsBack) {
    // Before any change the cancel asks nothing.
    EXPECT_TRUE(CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiCancelId));
    EXPECT_TRUE(g_saibunpaiAsked.empty());
    (void)CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiPoolAllId);
    dialog.Update();
    g_saibunpaiAnswer = false;
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiCancelId));
    EXPECT_EQ(g_saibunpaiAsked, "M11556");
    EXPECT_EQ(Plan().poolGold, 6000);
    // An empty pick is a leave, asked the same.
    g_saibunpaiAsked.clear();
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::OnPickEnd({}));
    EXPECT_EQ(g_saibunpaiAsked, "M11556");
    g_saibunpaiAnswer = true;
    EXPECT_TRUE(CCmdSaibunpaiDlgBase::OnPickEnd({}));
    EXPECT_EQ(Plan().poolGold, 0);
    EXPECT_EQ(Plan().changed, 0);
    EXPECT_EQ(Plan().cities[1].gold, 3000);
    EXPECT_EQ(candidate.step, 1);
}

TEST_F(SaibunpaiDlg, OnlyTheCandidatesCitiesArePickedAndNothingAnswersWithoutTheDialog) {
    STargetRef listed;
    listed.SetCity(&world.City(W::kChenliu));
    STargetRef other;
    other.SetCity(&world.City(W::kXinye));
    EXPECT_TRUE(CCmdSaibunpaiDlgBase::IsPick({}));
    EXPECT_TRUE(CCmdSaibunpaiDlgBase::IsPick({listed}));
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::IsPick({other}));
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::IsPick({STargetRef{}}));
    // A picked city changes nothing and goes on.
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::OnPickEnd({listed}));
    EXPECT_EQ(Plan().changed, 0);
    EXPECT_EQ(GetOpenSaibunpaiDlg(), &dialog);
    dialog.Close();
    EXPECT_EQ(GetOpenSaibunpaiDlg(), nullptr);
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiDecideId));
    EXPECT_FALSE(CCmdSaibunpaiDlgBase::IsPick({listed}));
}

TEST_F(SaibunpaiDlg, TheSelectionLocksEveryPlateButTheListedCitiesOnes) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    dialog.LockPlatesButTheListed();
    for (const int city : kCities) EXPECT_EQ(screen.m_CityInfoWins[static_cast<std::size_t>(city)].selectionLock, 0) << city;
    EXPECT_EQ(screen.m_CityInfoWins[static_cast<std::size_t>(W::kXinye)].selectionLock, 1);
    EXPECT_EQ(screen.m_TownInfoWins[0].selectionLock, 1);
    screen.SetSelectionLock(0);
}

// The guide over decide says why it is closed: nothing changed (11554), or a pool still holds some
// (11555); open, it says nothing. Only the decide button has a guide.
TEST_F(SaibunpaiDlg, TheGuideOverDecideSaysWhyItIsClosed) {
    COneNarrationWin& hint = GetActiveFrame().narration;
    const auto guideOver = [&hint](int id) {
        hint.Clear();
        CCmdSaibunpaiDlgBase::OnGuide(id);
        return hint.IsRequested() ? std::string(hint.Text()) : std::string("<none>");
    };
    EXPECT_EQ(guideOver(kSaibunpaiDecideId), "M11554") << "nothing changed yet";
    EXPECT_EQ(guideOver(kSaibunpaiPoolAllId), "<none>");
    (void)CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiPoolAllId);
    ASSERT_EQ(candidate.step, 1);
    EXPECT_EQ(guideOver(kSaibunpaiDecideId), "M11555") << "the pools hold everything";
    (void)CCmdSaibunpaiDlgBase::OnCommand(kSaibunpaiSpreadAllId);
    EXPECT_EQ(guideOver(kSaibunpaiDecideId), "<none>") << "ready to decide";
    Plan().Refresh();
    EXPECT_EQ(guideOver(kSaibunpaiDecideId), "M11554") << "back to the cities' own amounts";
    hint.Clear();
}

}  // namespace
}  // namespace zorel::test
