// The council vote run by scripted input: the choice of a proposal in the adopting and supporting
// modes, the view closed by its button or a right click, and the close button of a vote with
// nothing to choose.
#include <gtest/gtest.h>

#include <vector>

#include "command/council_objective.h"
#include "dialogs/council_vote_dlg.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

class CouncilVoteDlgTest : public CityWorkDlgRunTest {
protected:
    void SetUp() override {
        CityWorkDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        for (int i = 0; i < 4; ++i) {
            CHyoujouMokuhyouParam p;
            p.proposer = W::kXun;
            p.kind = i % 4;
            p.difficulty = i;
            p.duration = 360;
            proposals.push_back(p);
        }
    }
    SHyoujouHyouketsuParam Request(int mode) {
        SHyoujouHyouketsuParam r;
        r.forceId = W::kWei;
        r.proposals = &proposals;
        r.mode = mode;
        r.viewOnly = mode == 2;
        return r;
    }

    std::vector<CHyoujouMokuhyouParam> proposals;
};

TEST_F(CouncilVoteDlgTest, TheSecondOfTheShownProposalsIsTheSecondElement) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        SHyoujouHyouketsuParam r = Request(mode);
        CCmnAnimeWindowWithFilter<CHyoujouHyouketsuDlgBase> dialog;
        dialog.SetRequest(&r);
        dialog.Open();
        EXPECT_EQ(dialog.ShownRows(), 3) << "a fourth proposal is never shown";
        EXPECT_FALSE(dialog.ShowsClose());
        // A right click does nothing here: the click on the second button decides.
        Script(Then(RightClick(), ClickOn(dialog.buttons[1])));
        EXPECT_TRUE(dialog.RunModal());
        dialog.Close();
        EXPECT_EQ(r.chosen, &proposals[1]);
    }
}

TEST_F(CouncilVoteDlgTest, TheViewEndsByItsButtonOrARightClickWithNoChoice) {
    for (const bool rightClick : {false, true}) {
        SCOPED_TRACE(rightClick);
        SHyoujouHyouketsuParam r = Request(2);
        CCmnAnimeWindowWithFilter<CHyoujouHyouketsuDlgBase> dialog;
        dialog.SetRequest(&r);
        dialog.Open();
        EXPECT_FALSE(dialog.buttons[0].IsEnabled()) << "nothing is chosen in the view";
        Script(rightClick ? RightClick() : ClickOn(dialog.buttonSet.buttons[0]));
        EXPECT_FALSE(dialog.RunModal());
        dialog.Close();
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(r.chosen, nullptr);
    }
}

TEST_F(CouncilVoteDlgTest, AVoteWithNothingToChooseCanBeClosed) {
    proposals.clear();
    SHyoujouHyouketsuParam r = Request(0);
    CCmnAnimeWindowWithFilter<CHyoujouHyouketsuDlgBase> dialog;
    dialog.SetRequest(&r);
    dialog.Open();
    EXPECT_TRUE(dialog.ShowsClose());
    Script(ClickOn(dialog.buttonSet.buttons[0]));
    EXPECT_FALSE(dialog.RunModal());
    dialog.Close();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(r.chosen, nullptr);
}

}  // namespace
}  // namespace zorel::test
