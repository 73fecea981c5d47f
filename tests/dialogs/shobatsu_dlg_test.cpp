// The punishment dialog over the standard world: a group without members is never offered; one
// captive chosen shuts out the captives of other forces; the fame previews move only for their
// group and leave the actor's record as it was; a bonded captive's favours; switching groups
// clears the marks; the execution through the dialog moves the treasures of the dead as the
// computer's execution does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "command/command_trace.h"
#include "data/game.h"
#include "dialogs/shobatsu_dlg.h"
#include "rules/bushou_intimacy.h"
#include "rules/gundan_rules.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

class ShobatsuDlg : public ForceDlgRunTest {
protected:
    static constexpr int kPlain = 60;    // 60-62 serve Wei in Xuchang without a post
    static constexpr int kCaptive = 63;  // 63-66 are held in Xuchang, of no force

    ShobatsuDlg() : ForceDlgRunTest({{11500, 11517}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        for (const int corps : {W::kWeiMain, W::kWeiEast, W::kShuMain}) RebuildGundanCityList(&world.Corps(corps));
        for (int id = kPlain; id < kPlain + 3; ++id) (void)world.AddServing(id, W::kWeiMain, W::kXuchang);
        for (int id = kCaptive; id < kCaptive + 4; ++id) (void)world.AddInState(id, 4, W::kXuchang);
        world.Officer(W::kCao).repute[0] = 1000;
        world.Officer(W::kLu).gundanId = W::kShuMain;  // Lu, held in Xuchang, is Shu's
        world.SetPlayer(W::kCao);
        InstallMessageWinDouble(&readsOn_);
    }
    void TearDown() override {
        for (const int id : {static_cast<int>(W::kLu), static_cast<int>(kCaptive)})
            if (world.Officer(id).GetState() == 4) world.Officer(id).gundanId = 255;
        InstallShobatsuDialogDouble(nullptr);
        InstallMessageWinDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    static CCmdShobatsuExec Menu() {
        CCmdShobatsuParam a;
        a.actorId = W::kCao;
        a.Refresh();
        CCmdShobatsuExec b;
        b.CopyFrom(a);
        return b;
    }
    static std::vector<int> Enabled(const CShobatsuList& list) {
        std::vector<int> out;
        for (const auto& e : list.entries)
            if (e.enabled != 0) out.push_back(e.key);
        return out;
    }
    // Picks the group as a click on its switch member would.
    static void PickGroup(CCmdShobatsuDlgBase& d, int kind) {
        d.groupSwitch.Select(&d.groupButtons[static_cast<std::size_t>(kind)]);
        d.OnGroupChosen();
    }

    SMessageWinDouble readsOn_{};
};

TEST_F(ShobatsuDlg, AGroupWithoutMembersIsNeverOffered) {
    const struct {
        const char* what;
        bool noCaptives;
        int listKind;
        int disabledMember;
    } cases[] = {{"no captives", true, 1, 0}, {"no own officers", false, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCmdShobatsuExec candidate = Menu();
        if (c.noCaptives)
            candidate.captiveList.clear();
        else
            candidate.retainerList.clear();
        CCmnAnimeWindowWithFilter<CCmdShobatsuDlgBase> dialog;
        dialog.SetCandidate(&candidate);
        dialog.Open();
        EXPECT_EQ(candidate.step, 1);
        EXPECT_EQ(candidate.listKind, c.listKind);
        EXPECT_FALSE(dialog.groupButtons[static_cast<std::size_t>(c.disabledMember)].IsEnabled());
        EXPECT_EQ(dialog.CaptionMessage(), 11508);
        EXPECT_EQ(dialog.stepIndicator.requestedStep, 1);
        EXPECT_FALSE(dialog.actions.buttons[0].IsEnabled());
        dialog.DetachControls();
        dialog.Close();
    }
    // With both groups the dialog waits for the player's pick.
    CCmdShobatsuExec both = Menu();
    CCmnAnimeWindowWithFilter<CCmdShobatsuDlgBase> dialog;
    dialog.SetCandidate(&both);
    dialog.Open();
    EXPECT_EQ(both.step, 0);
    EXPECT_EQ(dialog.CaptionMessage(), 11507);
    dialog.DetachControls();
    dialog.Close();
}

// The key guide, hidden while the mouse drives, holds the step's message cut to 43 bytes on a
// whole character.
TEST_F(ShobatsuDlg, TheKeyGuideHoldsTheStepMessageOnWholeCharacters) {
    std::string source;
    std::string long5;  // the same forty characters as the game holds them
    for (int i = 0; i < 40; ++i) {
        source += "一";
        long5 += "\xA4\x40";
    }
    ReleaseMessageSet();
    LoadTestMessages({{11507, "M11507"}, {11508, source}, {11509, "M11509"}});
    CCmdShobatsuExec candidate = Menu();
    candidate.captiveList.clear();
    CCmnAnimeWindowWithFilter<CCmdShobatsuDlgBase> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    ASSERT_EQ(dialog.CaptionMessage(), 11508);
    EXPECT_FALSE(dialog.keyGuide.IsVisible());
    EXPECT_EQ(std::string(dialog.keyGuide.GetText()), long5.substr(0, 42));
    dialog.DetachControls();
    dialog.Close();
}

// The key guide joins the dialog's own layer while it is open and leaves it with the controls;
// hidden it paints nothing, shown (as a pad would have it) its plate covers its place under the
// action buttons.
TEST_F(ShobatsuDlg, TheKeyGuideJoinsTheDialogsLayerAndIsDrawnOnlyWhenShown) {
    CCmdShobatsuExec candidate = Menu();
    CCmnAnimeWindowWithFilter<CCmdShobatsuDlgBase> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    const auto onLayer = [&dialog] {
        const std::vector<CCmnControl*>& views = GetWindowLayers().Layer(dialog.layer);
        return std::count(views.begin(), views.end(), &dialog.keyGuide);
    };
    EXPECT_EQ(onLayer(), 1);
    EXPECT_EQ(dialog.keyGuide.parent, &dialog);
    float w = -1.0f;
    float h = -1.0f;
    dialog.Draw();
    dialog.keyGuide.plate.GetSize(&w, &h);
    EXPECT_EQ(w, 0.0f) << "a hidden guide is painted";
    dialog.keyGuide.SetVisible(true);
    dialog.Draw();
    const SViewPoint at = GetAbsolutePosition(dialog.keyGuide);
    const SViewPoint origin = GetAbsolutePosition(dialog);
    float x = 0.0f;
    float y = 0.0f;
    dialog.keyGuide.plate.GetPosition(&x, &y);
    dialog.keyGuide.plate.GetSize(&w, &h);
    EXPECT_EQ(x, static_cast<float>(at.x));
    EXPECT_EQ(y, static_cast<float>(at.y));
    EXPECT_GT(at.y, origin.y + 530) << "the guide lies over the dialog";
    EXPECT_EQ(w, static_cast<float>(dialog.keyGuide.width));
    EXPECT_GT(h, 0.0f);
    dialog.DetachControls();
    EXPECT_EQ(onLayer(), 0) << "the guide stays on the layer after the dialog";
    dialog.Close();
}

// One captive of Shu chosen: only Shu's captives can join him, until he is unmarked. Switching to
// the own officers clears the captives' marks.
TEST_F(ShobatsuDlg, OneForcePerCaptiveSelectionAndSwitchingClearsTheMarks) {
    CCmdShobatsuExec candidate = Menu();
    CCmnAnimeWindowWithFilter<CCmdShobatsuDlgBase> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    PickGroup(dialog, 0);
    ASSERT_EQ(candidate.listKind, 0);
    EXPECT_EQ(Enabled(dialog.captives).size(), candidate.captiveList.size()) << "nobody chosen: every row";
    dialog.captives.SelectByKey(static_cast<BUSHOU_ID>(W::kLu));
    dialog.Update();
    EXPECT_EQ(candidate.step, 2);
    EXPECT_EQ(Enabled(dialog.captives), (std::vector<int>{W::kLu}));
    EXPECT_EQ(dialog.CaptionMessage(), 11509);
    EXPECT_TRUE(dialog.actions.buttons[0].IsEnabled());
    dialog.captives.ClearSelection();
    dialog.Update();
    EXPECT_EQ(candidate.step, 1);
    EXPECT_EQ(Enabled(dialog.captives).size(), candidate.captiveList.size());
    dialog.captives.SelectByKey(static_cast<BUSHOU_ID>(kCaptive));
    dialog.Update();
    PickGroup(dialog, 1);
    dialog.Update();
    EXPECT_TRUE(dialog.captives.markedIndexes.empty());
    EXPECT_TRUE(candidate.chosenList.empty());
    EXPECT_EQ(candidate.step, 1);
    dialog.DetachControls();
    dialog.Close();
}

// Executing own officers lowers the fame, releasing captives raises it, and neither preview stays
// in the actor's record.
TEST_F(ShobatsuDlg, FamePreviewsMoveForTheirGroupAndAreRestored) {
    RecalcBushouIntimacySums(&world.Officer(W::kCao));
    const std::int16_t repute = world.Officer(W::kCao).repute[0];
    const std::uint16_t fame = world.Officer(W::kCao).intimacyTotal;
    const struct {
        const char* what;
        int group;
        int officer;
        int executeArrow, releaseArrow;
    } cases[] = {{"own officer", 1, kPlain, 1, 2}, {"captive", 0, W::kLu, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCmdShobatsuExec candidate = Menu();
        CCmnAnimeWindowWithFilter<CCmdShobatsuDlgBase> dialog;
        dialog.SetCandidate(&candidate);
        dialog.Open();
        PickGroup(dialog, c.group);
        dialog.GroupList(c.group).SelectByKey(static_cast<BUSHOU_ID>(c.officer));
        dialog.Update();
        EXPECT_EQ(dialog.ArrowState(0), c.executeArrow);
        EXPECT_EQ(dialog.ArrowState(1), c.releaseArrow);
        EXPECT_EQ(world.Officer(W::kCao).repute[0], repute);
        EXPECT_EQ(world.Officer(W::kCao).intimacyTotal, fame);
        dialog.DetachControls();
        dialog.Close();
    }
}

// An execution takes 100 from the actor's first reputation and a release adds 20, so the arrow
// turns on the reputation's absolute value: from 50 an execution leaves the fame as it is, as a
// release does from -10; a point either side of those turns the arrow.
TEST_F(ShobatsuDlg, TheFameArrowsWeighAHundredAnExecutionAndTwentyARelease) {
    const struct {
        const char* what;
        int group;
        int officer;
        int repute;
        int arrow;  // the arrow that moves: 0 for the execution's, 1 for the release's
        int state;  // 0 rise, 1 fall, 2 no change
    } cases[] = {
        {"execution from 50: -50", 1, kPlain, 50, 0, 2},
        {"execution from 49: -51", 1, kPlain, 49, 0, 0},
        {"execution from 51: -49", 1, kPlain, 51, 0, 1},
        {"release from -10: 10", 0, W::kLu, -10, 1, 2},
        {"release from -11: 9", 0, W::kLu, -11, 1, 1},
        {"release from -9: 11", 0, W::kLu, -9, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.Officer(W::kCao).repute[0] = static_cast<std::int16_t>(c.repute);
        RecalcBushouIntimacySums(&world.Officer(W::kCao));
        CCmdShobatsuExec candidate = Menu();
        CCmnAnimeWindowWithFilter<CCmdShobatsuDlgBase> dialog;
        dialog.SetCandidate(&candidate);
        dialog.Open();
        PickGroup(dialog, c.group);
        dialog.GroupList(c.group).SelectByKey(static_cast<BUSHOU_ID>(c.officer));
        dialog.Update();
        EXPECT_EQ(dialog.ArrowState(c.arrow), c.state);
        dialog.DetachControls();
        dialog.Close();
    }
}

// A captive bonded to his ruler: execution costs every favour, release adds one, at most 10.
TEST_F(ShobatsuDlg, ABondedCaptivesFavours) {
    world.SetSwornGroup(W::kLu, W::kPeachOath);
    for (const auto& [stock, afterExecution, afterRelease] : {std::tuple{5, 0, 6}, std::tuple{10, 0, 10}}) {
        SCOPED_TRACE(stock);
        (void)world.Force(W::kWei).SetDiploValue3(W::kShu, stock);
        CCmdShobatsuExec candidate = Menu();
        (void)candidate.chosenList.push_back(&world.Officer(W::kLu));
        const SShobatsuRelation relation = GetShobatsuRelation(candidate);
        EXPECT_TRUE(relation.shown);
        EXPECT_EQ(relation.force, W::kShu);
        EXPECT_TRUE(relation.affected);
        EXPECT_EQ(relation.FavourAfterExecution(), afterExecution);
        EXPECT_EQ(relation.FavourAfterRelease(), afterRelease);
    }
    // Captives of two forces: no ruler to show.
    CCmdShobatsuExec mixed = Menu();
    (void)mixed.chosenList.push_back(&world.Officer(W::kLu));
    (void)mixed.chosenList.push_back(&world.Officer(kCaptive));
    EXPECT_FALSE(GetShobatsuRelation(mixed).shown);
}

// Without a bond a captive still touches his ruler's closeness when the ruler's own closeness to
// him is 50 or more; the favours then stay as they are.
TEST_F(ShobatsuDlg, ACaptiveDearToHisRulerFromFiftyOnTouchesTheCloseness) {
    (void)world.Force(W::kWei).SetDiploValue3(W::kShu, 5);
    for (const auto& [closeness, affected] : {std::pair{49, false}, std::pair{50, true}}) {
        SCOPED_TRACE(closeness);
        world.Officer(W::kLiu).SetIntimacyMark(W::kLu, closeness);
        CCmdShobatsuExec candidate = Menu();
        (void)candidate.chosenList.push_back(&world.Officer(W::kLu));
        const SShobatsuRelation relation = GetShobatsuRelation(candidate);
        ASSERT_TRUE(relation.shown);
        EXPECT_EQ(relation.affected, affected);
        EXPECT_EQ(relation.FavourAfterExecution(), 5);
        EXPECT_EQ(relation.FavourAfterRelease(), 5);
    }
}

// The execution of an own officer through the real dialog writes what the computer's execution of
// him writes, his treasures reaching the force.
TEST_F(ShobatsuDlg, TheExecutionThroughTheDialogEqualsTheComputersPath) {
    for (const int id : {0, 1}) {
        CItem& item = world.Game().items[static_cast<std::size_t>(id)];
        item.id = static_cast<std::uint16_t>(id);
        item.holdState = static_cast<std::uint8_t>(id == 0 ? 1 : 2);
        item.ownerId = kPlain;
        item.holderPlace = 255;
    }
    CRecordSnapshot start;
    start.Take();
    {
        CCmdShobatsuParam a;
        a.actorId = W::kCao;
        (void)a.chosenList.push_back(&world.Officer(kPlain));
        a.punishKind = 0;
        a.listKind = 1;
        a.Refresh();
        a.mode = 2;
        CCmdShobatsuExec b;
        b.CopyFrom(a);
        ASSERT_TRUE(b.Run());
    }
    const std::vector<std::string> computer = start.Delta();
    const int computerItem = world.Game().items[0].holderPlace;
    start.RestoreWithCorps();
    world.Game().items[0].ownerId = kPlain;
    world.Game().items[0].holderPlace = 255;

    CCmdShobatsuExec probeCandidate = Menu();
    CCmnAnimeWindowWithFilter<CCmdShobatsuDlgBase> probe;
    probe.SetCandidate(&probeCandidate);
    probe.Open();
    const std::vector<PopupPass> execute = ClickOn(probe.actions.buttons[0]);
    probe.DetachControls();
    probe.Close();
    InstallShobatsuDialogDouble([this, execute](CCmdShobatsuParam& c) {
        return RunScripted<CCmdShobatsuDlgBase>(c, execute, [](CCmdShobatsuDlgBase& d) {
            if (d.param->step == 0) {
                PickGroup(d, 1);
                d.retainers.SelectByKey(static_cast<BUSHOU_ID>(kPlain));
            }
        });
    });
    CCmdShobatsuExec run = Menu();
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.punishKind, 0);
    EXPECT_EQ(start.Delta(), computer);
    EXPECT_EQ(world.Game().items[0].holderPlace, computerItem);
    EXPECT_EQ(computerItem, W::kWei);
    EXPECT_EQ(world.Game().items[1].holderPlace, 255) << "a treasure that never changes hands stays";
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

}  // namespace
}  // namespace zorel::test
