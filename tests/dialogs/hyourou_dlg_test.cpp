// The provisions trade dialogs run by scripted input over the standard world, with Cao (the ruler)
// trading at Xuchang, its one city with a market and a granary: an amount chosen and OK, a custom
// amount typed on the pad (rounded up to even), the pad cancelled (the choice kept), a right
// click with one city (back), another city (the choice and custom amount cleared) against the same
// city again (kept), and the buying dialog's mirrored figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/hyourou_dlg.h"
#include "platform/input.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

class HyourouDlg : public ForceDlgRunTest {
protected:
    HyourouDlg() : ForceDlgRunTest({{11518, 11547}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        for (const int c : {W::kXuchang, W::kChenliu}) {
            CCity& city = world.City(c);
            city.shougyouHouseId[0] = 2;  // the market
            city.shougyouHouseLevel[0] = 1;
            city.nougyouHouseId[0] = 9;  // the granary
            city.nougyouHouseLevel[0] = 1;
            city.kin = 1000;
            city.hyourou = 1000;
        }
        InstallOrderCityChoiceDouble([this](const std::vector<CCity*>&, int, int, int, int) {
            if (picks.empty()) return -1;
            const int city = picks.front();
            picks.erase(picks.begin());
            return city;
        });
    }
    void TearDown() override {
        InstallOrderCityChoiceDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // Cao's trade over the cities, refreshed and stepped as the driver leaves it.
    static void Prepare(CCmdHyourouParam& p, bool selling, const std::vector<int>& cities) {
        p.actorId = W::kCao;
        p.cityId = cities.front();
        for (const int c : cities) (void)p.cityList.push_back(FindCity(c));
        if (selling) p.RefreshBaikyaku();
        else p.RefreshKounyuu();
        p.step = p.cityCount == 1 ? 1 : 0;
    }

    // Runs the dialog under the script, each pass first noting whether OK was enabled.
    template <class Dialog>
    bool Run(CCmdHyourouParam& p, const std::vector<PopupPass>& script, std::vector<bool>* okEnabled = nullptr) {
        return RunScripted<Dialog>(p, script, [okEnabled](Dialog& dialog) {
            if (okEnabled != nullptr) okEnabled->push_back(dialog.buttonSet.buttons[0].IsEnabled());
        });
    }

    // Where the amount buttons and OK stand, from a dialog opened over a copy.
    struct SPoints {
        std::vector<std::vector<PopupPass>> amounts;
        std::vector<PopupPass> ok;
    };
    template <class Dialog>
    SPoints Probe(const CCmdHyourouParam& p) {
        CCmdHyourouParam copy;
        copy.CopyFrom(p);
        copy.step = 1;
        CCmnAnimeWindowWithFilter<Dialog> probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        for (const CHyourouButton& b : probe.amountButtons) s.amounts.push_back(ClickOn(b));
        s.ok = ClickOn(probe.buttonSet.buttons[0]);
        probe.DetachControls();
        probe.Close();
        return s;
    }
    static std::vector<PopupPass> Type(std::vector<std::uint8_t> keys) {
        std::vector<PopupPass> passes;
        for (const std::uint8_t k : keys) passes = Then(passes, Keys({k}));
        return passes;
    }

    std::vector<int> picks;
};

TEST_F(HyourouDlg, AnAmountThenOkSellsIt) {
    CCmdHyourouBaikyakuExec p;
    Prepare(p, true, {W::kXuchang});
    ASSERT_EQ(p.mode, 0);
    const SPoints at = Probe<CCmdHyourouBaikyakuDlgBase>(p);
    (void)Recorded("");  // what the probe recorded
    std::vector<bool> okEnabled;
    EXPECT_TRUE(Run<CCmdHyourouBaikyakuDlgBase>(p, Then(at.amounts[1], at.ok), &okEnabled));
    EXPECT_EQ(p.choice, 1);
    EXPECT_EQ(p.step, 2);
    EXPECT_EQ(p.ChosenAmount(), p.amounts[1]);
    ASSERT_FALSE(okEnabled.empty());
    EXPECT_FALSE(okEnabled.front()) << "OK waits for an amount";
    const std::vector<std::string> captions = Recorded("HyourouDlg caption");
    EXPECT_EQ(captions, (std::vector<std::string>{"HyourouDlg caption 11538", "HyourouDlg caption 11540"}));
}

TEST_F(HyourouDlg, TheCaptionsThirdSystemButtonIsOfferedWhileTheTradeIsOpen) {
    ASSERT_TRUE(CreateFilterWinMgr());
    CFilterWinMgr* manager = GetFilterWinMgr();
    ASSERT_NE(manager, nullptr);
    CImageButton& third = manager->SystemButtons().buttons[2];
    third.SetVisible(false);
    third.SetEnabled(false);
    CCmdHyourouBaikyakuExec p;
    Prepare(p, true, {W::kXuchang});
    {
        CCmnAnimeWindowWithFilter<CCmdHyourouBaikyakuDlgBase> dialog;
        dialog.SetCandidate(&p);
        dialog.Open();
        EXPECT_TRUE(third.IsVisible());
        EXPECT_TRUE(third.IsEnabled());
        dialog.DetachControls();
        dialog.Close();
    }
    ReleaseFilterWinMgr();
}

TEST_F(HyourouDlg, ACustomAmountIsRoundedUpToEven) {
    CCmdHyourouBaikyakuExec p;
    Prepare(p, true, {W::kXuchang});
    const SPoints at = Probe<CCmdHyourouBaikyakuDlgBase>(p);
    EXPECT_TRUE(Run<CCmdHyourouBaikyakuDlgBase>(
        p, Then(Then(at.amounts[3], Type({platform::kKey7, platform::kKeyEnter})), at.ok)));
    EXPECT_EQ(p.choice, 3);
    EXPECT_EQ(p.amounts[3], 8);
    EXPECT_EQ(p.ChosenAmount(), 8);
}

TEST_F(HyourouDlg, CancellingThePadKeepsThePreviousChoice) {
    CCmdHyourouBaikyakuExec p;
    Prepare(p, true, {W::kXuchang});
    const SPoints at = Probe<CCmdHyourouBaikyakuDlgBase>(p);
    EXPECT_TRUE(Run<CCmdHyourouBaikyakuDlgBase>(
        p, Then(Then(at.amounts[0], Then(at.amounts[3], Type({platform::kKey5, platform::kKeyEscape}))), at.ok)));
    EXPECT_EQ(p.choice, 0);
    EXPECT_EQ(p.amounts[3], 0);
}

TEST_F(HyourouDlg, ARightClickWithOneCityEndsAsBack) {
    CCmdHyourouKounyuuExec p;
    Prepare(p, false, {W::kXuchang});
    EXPECT_FALSE(Run<CCmdHyourouKounyuuDlgBase>(p, RightClick()));
    EXPECT_EQ(p.choice, 4);
}

TEST_F(HyourouDlg, AnotherCityClearsTheChoiceAndTheSameCityKeepsIt) {
    CCmdHyourouKounyuuExec p;
    Prepare(p, false, {W::kXuchang, W::kChenliu});
    ASSERT_EQ(p.step, 0);
    const SPoints at = Probe<CCmdHyourouKounyuuDlgBase>(p);
    // Xuchang, an amount, back to the city choice for Xuchang again: the amount is kept.
    picks = {W::kXuchang, W::kXuchang};
    EXPECT_TRUE(Run<CCmdHyourouKounyuuDlgBase>(p, Then(Then(at.amounts[2], RightClick()), at.ok)));
    EXPECT_EQ(p.cityId, W::kXuchang);
    EXPECT_EQ(p.choice, 2);
    // Then Chenliu: the amount is gone and OK waits again; a right click and no city ends it.
    picks = {W::kXuchang, W::kChenliu};
    p.step = 0;
    EXPECT_FALSE(Run<CCmdHyourouKounyuuDlgBase>(p, Then(Then(at.amounts[2], RightClick()), RightClick())));
    EXPECT_EQ(p.cityId, W::kChenliu);
    EXPECT_EQ(p.choice, 4);
    EXPECT_EQ(p.amounts[3], 0);
}

// Resting on OK before an amount is chosen asks for the hint that one is needed; once one is
// chosen, nothing asks for it.
TEST_F(HyourouDlg, OkAsksForAnAmountUntilOneIsChosen) {
    CCmdHyourouBaikyakuExec p;
    Prepare(p, true, {W::kXuchang});
    ASSERT_EQ(p.mode, 0);
    const SPoints at = Probe<CCmdHyourouBaikyakuDlgBase>(p);
    const PopupPass overOk = at.ok.front();  // the pointer at OK's centre, no button down
    const PopupPass away{{5, 5, 0}};
    struct Case {
        const char* what;
        bool chooseFirst;
        bool hinted;
    };
    for (const Case& c : {Case{"no amount", false, true}, Case{"an amount chosen", true, false}}) {
        SCOPED_TRACE(c.what);
        std::vector<PopupPass> script = c.chooseFirst ? at.amounts[0] : std::vector<PopupPass>{};
        // One city: the right click ends the trade as back.
        script = Then(Then(script, std::vector<PopupPass>{overOk, overOk, overOk, away}), RightClick());
        bool seen = false;
        GetActiveFrame().narration.Clear();
        (void)RunScripted<CCmdHyourouBaikyakuDlgBase>(p, script, [&seen](CCmdHyourouBaikyakuDlgBase&) {
            const COneNarrationWin& hint = GetActiveFrame().narration;
            if (hint.IsRequested() && hint.Text() != nullptr && std::string(hint.Text()) == "M11537") seen = true;
        });
        EXPECT_EQ(seen, c.hinted);
        p.choice = 4;
    }
    GetActiveFrame().narration.Clear();
}

}  // namespace
}  // namespace zorel::test
