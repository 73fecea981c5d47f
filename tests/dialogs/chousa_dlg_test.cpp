// The investigation dialog run by scripted input over the standard world with Cao, Wei's ruler,
// as the player: one city stands chosen and skips the map, an envoy's card leads to OK and his
// draw is taken; with several cities the map comes first and leaving it ends the dialog, and the
// right click goes back to it; the days row counts the chosen pair's road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/officer_actions.h"
#include "dialogs/chousa_dlg.h"
#include "dialogs/envoy_dlg.h"
#include "tests/dialogs/force_dlg_fixture.h"

namespace zorel::test {
namespace {

using W = World;

class ChousaDlg : public ForceDlgRunTest {
protected:
    ChousaDlg() : ForceDlgRunTest({{10781, 10823}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        InstallEnvoyDialogDouble(nullptr);
        InstallOrderCityChoiceDouble([this](const std::vector<CCity*>& cities, int current, int, int, int) {
            offered.push_back(static_cast<int>(cities.size()));
            offeredIds.clear();
            for (const CCity* c : cities) offeredIds.push_back(static_cast<int>(c->id));
            currents.push_back(current);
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

    static CCmdForceChousaExec Order() {
        CCmdForceChousaExec exec;
        exec.actorId = W::kCao;
        exec.Refresh();
        return exec;
    }

    struct SPoints {
        std::vector<PopupPass> firstCard, ok, hoverOk;
        int firstCardKey = -1;
        int firstCardDays = -1;
    };
    SPoints Probe(const CCmdForceChousaExec& c, int city) {
        CCmdForceChousaExec copy;
        copy.CopyFrom(c);
        copy.targetCityId = city;
        CCmdForceChousaDlgBase probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        s.firstCard = ClickOn(probe.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
        s.firstCardKey = probe.officerList.GetEntry(0).key;
        s.firstCardDays = probe.officerList.GetEntry(0).cost;
        s.ok = ClickOn(probe.buttonSet.buttons[0]);
        s.hoverOk = Hover(probe.buttonSet.buttons[0]);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return s;
    }

    bool Run(CCmdForceChousaExec& c, const std::vector<PopupPass>& script) {
        return RunScripted<CCmdForceChousaDlgBase>(c, script, [this](CCmdForceChousaDlgBase& d) {
            steps.push_back(d.Step());
            days.push_back(d.previewRows[1].value.text != nullptr ? d.previewRows[1].value.text : "");
        });
    }

    std::vector<int> picks, offered, offeredIds, currents, steps;
    std::vector<std::string> days;
};

TEST_F(ChousaDlg, OneCityStandsChosenAndAnEnvoysCardLeadsToOkWithHisDraw) {
    CCmdForceChousaExec exec = Order();
    ASSERT_EQ(exec.mode, 8);
    ASSERT_FALSE(exec.envoyList.empty());
    // A force of one city: it stands chosen.
    exec.targetCityList.clear();
    exec.targetCityList.push_back(&world.City(W::kXuchang));
    exec.targetCityId = W::kXuchang;
    const SPoints at = Probe(exec, W::kXuchang);
    ASSERT_GE(at.firstCardKey, 0);
    EXPECT_TRUE(Run(exec, Then(Then(at.hoverOk, at.firstCard), Then(at.hoverOk, at.ok))));
    EXPECT_TRUE(offered.empty()) << "one city needs no map";
    EXPECT_EQ(exec.envoyId, at.firstCardKey);
    EXPECT_EQ(exec.envoyDraw, exec.DrawOf(at.firstCardKey));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 2);
    const int route = GetChousaRouteLength(W::kXuchang, at.firstCardKey);
    EXPECT_EQ(days.back(), std::to_string(2 * route + 40) + "g502");
    EXPECT_EQ(at.firstCardDays, 2 * route + 40) << "the card counts the same days";
    EXPECT_EQ(Recorded("CCmdForceChousaDlgBase caption"),
              (std::vector<std::string>{"CCmdForceChousaDlgBase caption 10792", "CCmdForceChousaDlgBase caption 10796"}));
}

TEST_F(ChousaDlg, SeveralCitiesAskTheMapFirstAndTheRightClickGoesBackToIt) {
    CCmdForceChousaExec exec = Order();
    ASSERT_GE(exec.targetCityList.size(), 2u);
    const SPoints at = Probe(exec, W::kChenliu);
    picks = {W::kChenliu, W::kPuyang};
    EXPECT_TRUE(Run(exec, Then(Then(at.firstCard, RightClick()), Then(at.firstCard, at.ok))));
    EXPECT_EQ(currents, (std::vector<int>{-1, W::kChenliu})) << "back on the map, the city stands chosen";
    EXPECT_EQ(exec.targetCityId, W::kPuyang);
    EXPECT_GE(exec.envoyId, 0);

    // Leaving the first map with nothing ends the dialog.
    CCmdForceChousaExec again = Order();
    picks.clear();
    EXPECT_FALSE(Run(again, {}));
    EXPECT_EQ(again.targetCityId, -1);
}

// The map offers the actor's own cities before the others: the order key of a city of his force
// is -1, another city's its id, none 60.
TEST_F(ChousaDlg, TheMapOffersTheActorsOwnCitiesFirst) {
    CCmdForceChousaExec exec = Order();
    exec.targetCityList.clear();
    for (const int city : {W::kXinye, W::kPuyang, W::kXuchang}) exec.targetCityList.push_back(&world.City(city));
    picks = {W::kPuyang};
    CCmdForceChousaDlgBase dialog;
    dialog.SetCandidate(&exec);
    dialog.Open();
    int key = 0;
    struct Case {
        const CCity* city;
        int key;
    };
    const Case cases[] = {{&world.City(W::kPuyang), -1}, {&world.City(W::kXinye), W::kXinye}, {nullptr, 60}};
    for (const Case& c : cases) {
        EXPECT_STREQ(dialog.GetCityParamText(62, c.city, &key), "");
        EXPECT_EQ(key, c.key);
    }
    ASSERT_TRUE(dialog.ChooseCity(true));
    ASSERT_EQ(offeredIds.size(), 3u);
    EXPECT_EQ(offeredIds.back(), W::kXinye) << "another force's city comes after his own";
    EXPECT_EQ(exec.targetCityId, W::kPuyang);
    dialog.DetachControls();
    dialog.Close();
}

// With a city and an envoy chosen the caption and the two buttons follow the decision mode; a
// mission letter's view shows only its closing button.
TEST_F(ChousaDlg, TheCaptionAndButtonsFollowTheMode) {
    struct Case {
        int mode;
        int letter;
        int caption;
        int ok;
        int cancel;
        bool okShown;
    };
    const Case cases[] = {
        {0, -1, 10794, 18, 12, true}, {1, -1, 10795, 19, 16, true}, {3, -1, 10793, 21, 11, true},
        {4, -1, 10795, 19, 16, true}, {6, -1, 10796, 15, 11, true}, {7, -1, 10796, 15, 11, true},
        {8, -1, 10796, 15, 11, true}, {8, 7, -1, -1, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " letter " << c.letter);
        CCmdForceChousaExec exec = Order();
        ASSERT_FALSE(exec.envoyList.empty());
        exec.mode = c.mode;
        exec.ninmujouId = c.letter;
        exec.targetCityId = W::kXuchang;
        exec.envoyId = static_cast<int>(exec.envoyList.front()->id);
        (void)Recorded("");
        CCmdForceChousaDlgBase dialog;
        dialog.SetCandidate(&exec);
        dialog.Open();
        if (c.caption >= 0) {
            const std::vector<std::string> captions = Recorded("CCmdForceChousaDlgBase caption");
            ASSERT_FALSE(captions.empty());
            EXPECT_EQ(captions.back(), "CCmdForceChousaDlgBase caption " + std::to_string(c.caption));
            EXPECT_EQ(dialog.buttonSet.buttons[0].imageKind, c.ok);
        }
        EXPECT_EQ(dialog.buttonSet.buttons[0].IsVisible(), c.okShown);
        EXPECT_EQ(dialog.buttonSet.buttons[1].imageKind, c.cancel);
        dialog.DetachControls();
        dialog.Close();
    }
}

// Resting on OK with a city but no envoy names the missing envoy (10788); the envoy list's column
// 155 marks an envoy the adviser expects to find something (text 996) and leaves the others blank.
TEST_F(ChousaDlg, OkNamesTheMissingEnvoyAndTheLikelyEnvoysAreMarked) {
    CCmdForceChousaExec exec = Order();
    exec.targetCityList.clear();
    exec.targetCityList.push_back(&world.City(W::kXuchang));
    exec.targetCityId = W::kXuchang;
    exec.envoyId = -1;
    const SPoints at = Probe(exec, W::kXuchang);
    (void)Recorded("");
    EXPECT_FALSE(Run(exec, Then(at.hoverOk, RightClick()))) << "the right click ends it";
    EXPECT_EQ(Recorded("CCmdForceChousaDlgBase hint"), std::vector<std::string>{"CCmdForceChousaDlgBase hint 10788"});

    CCmdForceChousaExec marked = Order();
    ASSERT_GE(marked.envoyList.size(), 2u);
    CBushou* likely = marked.envoyList[0];
    CBushou* unlikely = marked.envoyList[1];
    marked.likelyEnvoyList.clear();
    marked.likelyEnvoyList.push_back(likely);
    CCmdForceChousaDlgBase dialog;
    dialog.SetCandidate(&marked);
    int key = -5;
    EXPECT_STREQ(dialog.GetParamText(155, likely, &key), "g996");
    EXPECT_EQ(key, 1);
    EXPECT_STREQ(dialog.GetParamText(155, unlikely, &key), "");
    EXPECT_EQ(key, 0);
    key = -5;
    EXPECT_STREQ(dialog.GetParamText(154, likely, &key), "");
    EXPECT_EQ(key, -5) << "another column leaves the key";
}

}  // namespace
}  // namespace zorel::test
