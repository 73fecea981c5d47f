// The training dialog over the standard world with Cao ordering training in Chenliu: the walk
// from the troop kind to OK, the city's gold against the targets and an officer who needs two
// units, the button images by mode, and the list columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "dialogs/kunren_dlg.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// These cases check that the dialog and its CCmdKunrenParam stay in step. The param holds the
// choices, and its step counts them: 1 after the city, 2 after the troop kind, 3 after the target
// and 4 after the officer, when OK can be pressed if the gold suffices. Some cases reach a step
// through scripted clicks, others write the fields directly and then open or update the dialog.
// Cost, days and gain are compared with ComputeKunrenFigures, so the expected values follow the
// rules instead of being fixed here.
class KunrenDlg : public ForceDlgRunTest {
protected:
    KunrenDlg() : ForceDlgRunTest({{10712, 10722}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        CCity& c = world.City(W::kChenliu);
        c.kin = 5000;
        // At 100 there is room for 2900 more below the limit of 3000, so the cap does not touch
        // targets of 20 to 60.
        c.yariJukuren = c.kibaJukuren = c.yumiJukuren = 100;
    }

    // Actor and cities must be in place before Refresh, which picks the city by itself when there
    // is only one.
    void Prepare(CCmdKunrenParam& p) {
        p.actor = W::kCao;
        p.cities.push_back(FindCity(W::kChenliu));
        p.Refresh();
    }
};

TEST_F(KunrenDlg, TheTrainingWalksFromTheTroopKindToOk) {
    CCmdKunrenParam p;
    Prepare(p);
    ASSERT_EQ(p.step, 1) << "one city: chosen at once";
    ASSERT_EQ(p.city, W::kChenliu);
    CCmnAnimeWindowWithFilter<CCmdKunrenDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_FALSE(dialog.cityButton.IsEnabled());
    EXPECT_EQ(dialog.CaptionMessage(), 10716);
    // ClickOn only builds the passes; nothing is pressed until they are handed to Script and
    // RunModal plays them.
    const std::vector<PopupPass> cavalry = ClickOn(*dialog.troopKinds.row.buttons[1]);
    const std::vector<PopupPass> second = ClickOn(*dialog.target.row.buttons[1]);
    const std::vector<PopupPass> officer = ClickOn(dialog.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
    const std::vector<PopupPass> ok = ClickOn(dialog.buttonSet.buttons[0]);
    // The order is fixed, since each click makes the choice that the next one builds on.
    Script(Then(Then(cavalry, second), Then(officer, ok)));
    ASSERT_TRUE(dialog.RunModal());
    dialog.DetachControls();
    dialog.Close();
    EXPECT_EQ(g_CmdDlgTop, nullptr);
    EXPECT_EQ(p.step, 4);
    EXPECT_EQ(p.troopKind, 1);
    EXPECT_EQ(p.targetIndex, 1);
    // The second target is 40 points; the first, at index 0, is 20.
    EXPECT_EQ(p.amount, 40);
    // An officer of -1 means none chosen, and the figures below need a real id.
    ASSERT_GE(p.officer, 0);
    const SKunrenFigures f = ComputeKunrenFigures(p.officer, 1, W::kChenliu, 40);
    EXPECT_EQ(p.GetCost(), f.cost) << "the dialog shows what the driver charges";
    EXPECT_EQ(p.GetDays(), f.days);
}

TEST_F(KunrenDlg, TheCitysGoldDecidesTheTargetsAndOk) {
    CCmdKunrenParam p;
    Prepare(p);
    // The gold is lowered before Open, so the targets are enabled against 150 and not 5000.
    world.City(W::kChenliu).kin = 150;
    // An officer of little skill: his unit gain is below 20, so the 20-point target takes two units.
    int slow = -1;
    // Every eligible officer is weakened, and the last one whose single unit gains less than 20 is
    // kept.
    for (const CBushou* o : p.eligible) {
        const int id = ReadBushouId(o->id);
        CBushou& r = world.Officer(id);
        r.ability = {1, 1, 1, 1};
        r.baseAbility = r.ability;
        if (GetKunrenUnitGain(id, 0, W::kChenliu) < 20) slow = id;
    }
    ASSERT_GE(slow, 0);
    p.troopKind = 0;
    // This is the state just after the troop kind was chosen, with the first target already marked
    // and no officer.
    p.step = 2;
    p.targetIndex = 0;
    p.officer = -1;
    CCmnAnimeWindowWithFilter<CCmdKunrenDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_EQ(dialog.target.EnabledCount(), 1) << "150 gold: the 20-point target only";
    EXPECT_EQ(dialog.target.Value(0), 20);
    // The test never sets the amount itself; it comes from target index 0.
    EXPECT_EQ(p.amount, 20);
    p.step = 3;
    dialog.officerList.SelectByKey(static_cast<BUSHOU_ID>(slow));
    // Selecting in the list alone is not the end of it: Update carries the officer into the param
    // and moves the step to 4.
    dialog.Update();
    EXPECT_EQ(p.step, 4);
    EXPECT_EQ(p.officer, slow);
    EXPECT_GT(p.GetCost(), 150) << "two units or more";
    // All choices are made, yet OK stays disabled because this officer's cost is above the city's
    // 150 gold.
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsEnabled());
    (void)TakeCallLog();
    // The pointer rests on the disabled OK button so that the hint is given, then a last pass ends
    // the loop without an order.
    Script(Then(Hover(dialog.buttonSet.buttons[0]), {{{5, 5, 0}, true}}));
    EXPECT_FALSE(dialog.RunModal());
    dialog.DetachControls();
    dialog.Close();
    const int mode = p.mode;
    const bool hinted = mode == 1 || mode == 3 || mode == 6 || mode == 7;
    EXPECT_TRUE(hinted) << "Cao choosing the officer himself: mode " << mode;
    std::vector<std::string> hints;
    for (const std::string& line : TakeCallLog())
        if (line.rfind("KunrenDlg hint", 0) == 0) hints.push_back(line);
    // The whole list is compared, so a hint logged a second time would fail as well.
    EXPECT_EQ(hints, hinted ? std::vector<std::string>{"KunrenDlg hint 10714"} : std::vector<std::string>{}) << mode;
}

TEST_F(KunrenDlg, TheButtonImagesFollowTheMode) {
    struct Case {
        int mode;
        int ok;
        int back;
    };
    // Each entry is mode, OK image, back image; -1 means no image.
    for (const Case c : {Case{0, 18, 12}, Case{1, 19, 16}, Case{2, -1, -1}, Case{3, 21, 11}, Case{4, 19, 16},
                         Case{5, -1, -1}, Case{6, 15, 11}, Case{7, 15, 11}, Case{8, 15, 11}}) {
        const SKunrenButtonKinds k = KunrenButtonKinds(c.mode, false);
        EXPECT_EQ(k.ok, c.ok) << c.mode;
        EXPECT_EQ(k.back, c.back) << c.mode;
        // A letter overrides the mode: in all nine modes OK has no image and the back button has
        // image 22.
        const SKunrenButtonKinds letter = KunrenButtonKinds(c.mode, true);
        EXPECT_EQ(letter.ok, -1);
        EXPECT_EQ(letter.back, 22);
    }
}

TEST_F(KunrenDlg, ALettersBackButtonIsNeverTakenForOk) {
    CCmdKunrenParam p;
    Prepare(p);
    p.letter = 5;
    CCmnAnimeWindowWithFilter<CCmdKunrenDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_FALSE(dialog.buttonSet.buttons[0].visible);
    EXPECT_TRUE(dialog.buttonSet.buttons[1].visible);
    EXPECT_EQ(dialog.buttonSet.buttons[1].GetId(), kKunrenBackId);
    EXPECT_EQ(dialog.buttonSet.buttons[1].imageKind, 22);
    Script(ClickOn(dialog.buttonSet.buttons[1]));
    // The back button is the only one visible, and a click on it must give false, where OK gave
    // true in the walk above.
    EXPECT_FALSE(dialog.RunModal());
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(KunrenDlg, ListColumnsTheDialogDoesNotComputeAreEmpty) {
    CCmdKunrenParam p;
    Prepare(p);
    p.troopKind = 2;
    p.amount = 60;
    CCmnAnimeWindowWithFilter<CCmdKunrenDlgBase> dialog;
    dialog.SetCandidate(&p);
    const CBushou* xun = FindBushou(W::kXun);
    const SKunrenFigures f = ComputeKunrenFigures(W::kXun, 2, W::kChenliu, 60);
    // -7 is a marker that shows whether GetParamText wrote the key.
    int key = -7;
    EXPECT_EQ(std::string(dialog.GetParamText(152, xun, &key)), std::to_string(f.cost));
    EXPECT_EQ(key, f.cost);
    EXPECT_EQ(std::string(dialog.GetParamText(154, xun, &key)), std::to_string(f.gain));
    // The calls above have overwritten the key, so the marker is set again before the column that
    // must leave it alone.
    key = -7;
    EXPECT_STREQ(dialog.GetParamText(148, xun, &key), "");
    EXPECT_EQ(key, -7);
    // The gain stops at the room below 3000.
    world.City(W::kChenliu).yumiJukuren = 2990;
    // 3000 less 2990 leaves room for 10, although 60 points are asked for.
    EXPECT_LE(ComputeKunrenFigures(W::kXun, 2, W::kChenliu, 60).gain, 10);
}

TEST_F(KunrenDlg, AnotherCityClearsTheChoicesAndTheSameCityKeepsThem) {
    CCmdKunrenParam p;
    p.actor = W::kCao;
    p.cities.push_back(FindCity(W::kChenliu));
    p.cities.push_back(FindCity(W::kXuchang));
    p.Refresh();
    ASSERT_EQ(p.step, 0) << "two cities: none chosen yet";
    CCmnAnimeWindowWithFilter<CCmdKunrenDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.SetCandidateCity(W::kChenliu);
    EXPECT_EQ(p.step, 1);
    EXPECT_EQ(p.city, W::kChenliu);
    struct Case {
        const char* what;
        int city;
        int step;
        int troopKind;
        int targetIndex;
        int officer;
    };
    const int officer = ReadBushouId(p.eligible.front()->id);
    // Choosing the same city keeps step 4 and all choices. Another city falls back to step 1, with
    // troop kind 3 standing for none (the kinds chosen in these tests are 0 to 2) and -1 for
    // target and officer.
    for (const Case& c : {Case{"the same city", W::kChenliu, 4, 1, 0, officer},
                          Case{"another city", W::kXuchang, 1, 3, -1, -1}}) {
        SCOPED_TRACE(c.what);
        // The full state is written anew for each case, so neither depends on what the one before
        // left behind.
        p.city = W::kChenliu;
        p.step = 4;
        p.troopKind = 1;
        p.targetIndex = 0;
        p.amount = 20;
        p.officer = officer;
        dialog.SetCandidateCity(c.city);
        EXPECT_EQ(p.city, c.city);
        EXPECT_EQ(p.step, c.step);
        EXPECT_EQ(p.troopKind, c.troopKind);
        EXPECT_EQ(p.targetIndex, c.targetIndex);
        EXPECT_EQ(p.officer, c.officer);
        if (c.officer < 0) {
            EXPECT_EQ(p.amount, 0);
        }
    }
}

}  // namespace
}  // namespace zorel::test
