// The release-from-a-mission dialog run by scripted input over the standard world: the days-left
// column (system text 1521 once overdue, the value in the key), Cao as ruler picking Dian's card
// and confirming (the caption follows the choice, confirm waits for it), the strip starting on
// the officer a mission-letter window gave, a right click that
// cancels a release but not an approval, which is refused with its own button.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/ninmu_kaijo_dlg.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kKaijoDlgLetter = 5;  // a letter of the force's own block

class NinmuKaijoDlg : public ForceDlgRunTest {
protected:
    NinmuKaijoDlg() : ForceDlgRunTest({{11734, 11753}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.GiveLetter(kKaijoDlgLetter, 0, {W::kDian});
        world.Game().ninmujous[kKaijoDlgLetter].letterValue = 130;  // due on day 130
    }

    static CCmdNinmuKaijoParam Candidate(int actor, int target) {
        CCmdNinmuKaijoParam c;
        c.Reset();
        c.actorId = actor;
        c.targetBushouId = target;
        c.Refresh();
        return c;
    }

    // Runs the dialog under the script, each pass first noting whether confirm was enabled.
    bool Run(CCmdNinmuKaijoParam& p, const std::vector<PopupPass>& script, std::vector<bool>* confirmEnabled = nullptr) {
        return RunScripted<CCmdNinmuKaijoDlgBase>(p, script, [confirmEnabled](CCmdNinmuKaijoDlgBase& dialog) {
            if (confirmEnabled != nullptr) confirmEnabled->push_back(dialog.buttonSet.buttons[0].IsEnabled());
        });
    }
    // Where the first card and the two buttons stand, from a dialog opened over a copy.
    struct SPoints {
        std::vector<PopupPass> firstCard, confirm, cancel;
    };
    SPoints Probe(const CCmdNinmuKaijoParam& p) {
        CCmdNinmuKaijoParam copy = p;
        CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        s.firstCard = ClickOn(probe.strip.buttons[CNinmuKaijoStrip::kFirstShown]);
        s.confirm = ClickOn(probe.buttonSet.buttons[0]);
        s.cancel = ClickOn(probe.buttonSet.buttons[1]);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return s;
    }
};

TEST_F(NinmuKaijoDlg, TheDaysLeftColumnTurnsOverdue) {
    CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> dialog;
    struct Case {
        int day;
        int key;
        const char* text;
    } cases[] = {{100, 30, "30"}, {130, 0, "0"}, {131, -1, "g1521"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        world.SetDay(c.day);
        int key = 99;
        const char* text = dialog.GetParamText(153, &world.Officer(W::kDian), &key);
        EXPECT_EQ(key, c.key);
        EXPECT_STREQ(text, c.text);
        EXPECT_LT(std::strlen(text), 8u);
    }
    int key = 99;
    EXPECT_STREQ(dialog.GetParamText(127, &world.Officer(W::kDian), &key), "");
    EXPECT_EQ(key, 99);
    EXPECT_EQ(GetNinmuKaijoDaysLeft(W::kCao), 0) << "no letter";
}

TEST_F(NinmuKaijoDlg, TheRulersListRunsByKindThenDaysLeftWhileADialogIsOpen) {
    world.SetPlayer(W::kCao);
    world.SetDay(100);
    world.GiveLetter(kKaijoDlgLetter + 1, 0, {W::kXun});
    world.GiveLetter(kKaijoDlgLetter + 2, 1, {W::kCaoRen});
    world.Game().ninmujous[kKaijoDlgLetter + 2].letterValue = 300;  // the most days, a later kind
    const auto order = [](const CCmdNinmuKaijoParam& p) {
        std::vector<int> ids;
        for (const CBushou* o : p.bushouList) ids.push_back(ReadBushouId(o->id));
        return ids;
    };
    // No dialog open: the two of kind 0 by reading, the one of kind 1 after them.
    const std::vector<int> byReading = order(Candidate(W::kCao, -1));
    ASSERT_EQ(byReading.size(), 3u);
    ASSERT_EQ(byReading[2], W::kCaoRen);
    const int first = byReading[0];
    const int second = byReading[1];
    // The later in reading keeps his letter longer: with a dialog open he comes first.
    world.Game().ninmujous[static_cast<std::size_t>(world.Officer(first).ninmujouId)].letterValue = 110;
    world.Game().ninmujous[static_cast<std::size_t>(world.Officer(second).ninmujouId)].letterValue = 150;
    EXPECT_EQ(order(Candidate(W::kCao, -1)), byReading) << "no dialog gives the days";
    CCmdNinmuKaijoParam shown = Candidate(W::kCao, -1);
    CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> dialog;
    dialog.SetCandidate(&shown);
    dialog.Open();
    EXPECT_EQ(order(Candidate(W::kCao, -1)), (std::vector<int>{second, first, W::kCaoRen}));
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(NinmuKaijoDlg, TheRulerPicksACardAndConfirms) {
    // Dian's card alone, none chosen yet.
    world.SetPlayer(W::kCao);
    CCmdNinmuKaijoParam p = Candidate(W::kCao, W::kDian);
    ASSERT_EQ(p.mode, 0);
    ASSERT_EQ(p.bushouList.size(), 1u);
    p.targetBushouId = -1;
    const SPoints at = Probe(p);
    std::vector<bool> enabled;
    EXPECT_TRUE(Run(p, Then(at.firstCard, at.confirm), &enabled));
    EXPECT_EQ(p.targetBushouId, W::kDian);
    ASSERT_FALSE(enabled.empty());
    EXPECT_FALSE(enabled.front()) << "confirm waits for an officer";
    EXPECT_EQ(Recorded("KaijoDlg caption"),
              (std::vector<std::string>{"KaijoDlg caption 11742", "KaijoDlg caption 11743"}));
}

TEST_F(NinmuKaijoDlg, AGivenOfficerIsChosenFromTheStart) {
    world.SetPlayer(W::kCao);
    CCmdNinmuKaijoParam p = Candidate(W::kCao, W::kDian);
    const SPoints at = Probe(p);
    std::vector<bool> enabled;
    EXPECT_TRUE(Run(p, at.confirm, &enabled));
    EXPECT_EQ(p.targetBushouId, W::kDian);
    ASSERT_FALSE(enabled.empty());
    EXPECT_TRUE(enabled.front());
}

TEST_F(NinmuKaijoDlg, ARightClickCancelsAReleaseButNotAnApproval) {
    world.SetPlayer(W::kCao);
    CCmdNinmuKaijoParam release = Candidate(W::kCao, W::kDian);
    EXPECT_FALSE(Run(release, RightClick()));

    // Dian asks Cao, his superior: the right click does nothing, the refusal button answers.
    world.SetPlayer(W::kXiahou);
    CCmdNinmuKaijoParam approval = Candidate(W::kDian, W::kDian);
    ASSERT_EQ(approval.mode, 2);
    const SPoints at = Probe(approval);
    std::vector<bool> enabled;
    EXPECT_FALSE(Run(approval, Then(RightClick(), at.cancel), &enabled));
    EXPECT_GE(enabled.size(), 4u) << "the right click did not end it";
    EXPECT_TRUE(enabled.front()) << "the officer is given: confirm is open";
}

}  // namespace
}  // namespace zorel::test
