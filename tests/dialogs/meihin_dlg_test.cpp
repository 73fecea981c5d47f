// The treasure dialogs over the standard world: the grant's preview window (loyalty held to
// 0-100, an ability to 1-120, a skill level to 0-9, "---" for the ruler's kin), its two-step
// choice and the grant applied as previewed; the confiscation's listing (never a treasure that
// may not change hands), its order, hovering, back clearing the choice and the confiscation
// applied as previewed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/game.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "rules/council_lists.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "text/columns/bushou_columns.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

// The shared world for both dialogs: Cao is the player, the treasure table is empty until a test
// fills it through Item(), and each valid officer has a gauge of 80. Expected loyalties below are
// worked out from that 80.
class MeihinDlgTest : public ForceDlgRunTest {
protected:
    // The captions checked below, 11476, 11478, 11490 and 11491, all lie between these two
    // numbers.
    MeihinDlgTest() : ForceDlgRunTest({{11473, 11499}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.AddReservedSpeakers();
        world.SetPlayer(W::kCao);
        // One common start makes the results easy to derive: 80 + 15 gives 95 after a grant, 80 -
        // 12 gives 68 after a confiscation.
        for (int id = 0; id < CBushou::kCount; ++id)
            if (world.Officer(id).IsValid()) world.Officer(id).gauge = 80;
        // The tests compare whole lists, such as two grantable treasures or the order 3, 1, 4, 0,
        // so no treasure of the standard world may remain.
        for (CItem& item : world.Game().items) item.Clear();
        // Only the address is handed over, so the double is a fixture member that lives until
        // TearDown uninstalls it.
        InstallMessageWinDouble(&readsOn_);
    }
    // The dialog doubles are lambdas that capture the fixture and, in the grant test, a local
    // string by reference. They are removed here so that none can be called after those objects
    // are gone.
    void TearDown() override {
        InstallMeihinJuyoDialogDouble(nullptr);
        InstallMeihinBosshuuDialogDouble(nullptr);
        InstallMessageWinDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // A treasure of the category, held by the officer (-1 none) or kept by the force (-1 none).
    CItem& Item(int id, int category, int loyalty, int owner, int force, int state = 1) {
        CItem& item = world.Game().items[static_cast<std::size_t>(id)];
        item.id = static_cast<std::uint16_t>(id);
        item.itemKind = static_cast<std::uint8_t>(category);
        // Type and value are only defaults. The returned reference points into the world's own
        // table, so a test can change them, or add a skill, after the call.
        item.itemType = 0;
        item.itemValue = 5;
        item.holdState = static_cast<std::uint8_t>(state);
        // A loss is kept as a wrapped byte: -1 is stored as 255, and the preview still reads it as
        // a loss of one, 80 to 79.
        item.codeE = static_cast<std::uint8_t>(static_cast<std::int8_t>(loyalty));
        // "None" is written differently in the two holder fields, kNoId16 for an officer and 255
        // for a force. GetOwnerId() reports the missing officer as -1.
        item.ownerId = static_cast<std::uint16_t>(owner < 0 ? kNoId16 : owner);
        item.holderPlace = static_cast<std::uint8_t>(force < 0 ? 255 : force);
        return item;
    }
    // The candidates as the menu hands them to the drivers: the ruler Cao's, copied, Init.
    static CCmdMeihinJuyoExec GrantMenu() {
        // The actor is set before Refresh, and Init comes last, on the copy. The dialogs keep a
        // pointer to the returned command, so a test must hold it in a variable that outlives the
        // dialog.
        CCmdMeihinJuyoParam a;
        a.actorId = W::kCao;
        a.Refresh();
        CCmdMeihinJuyoExec c;
        c.CopyFrom(a);
        c.Init();
        return c;
    }
    static CCmdMeihinBosshuuExec TakeMenu() {
        CCmdMeihinBosshuuParam a;
        a.actorId = W::kCao;
        a.Refresh();
        CCmdMeihinBosshuuExec c;
        c.CopyFrom(a);
        c.Init();
        return c;
    }
    // Null and empty text give -999, which no loyalty can equal, so a blank preview fails the
    // comparison. Text that is not a number, such as "---", makes std::stoi throw.
    static int Number(const char* text) { return text != nullptr && text[0] != '\0' ? std::stoi(text) : -999; }
    // The call's result is dropped, so the column reads as 0 if nothing is written to key.
    static int Column(int column, int officer) {
        int key = 0;
        (void)GetBushouColumnValueById(column, officer, &key, nullptr);
        return key;
    }

    SMessageWinDouble readsOn_{};
};

// ---------------------------------------------------------------------------------------------
// The grant

TEST_F(MeihinDlgTest, JuyoDlgEffectWindowHoldsItsValuesInTheirRanges) {
    CItem& raise = Item(0, 3, 30, -1, W::kWei);  // loyalty +30 on 80: 100 at most
    // With type 0 the treasure raises an ability, and 9999 is far enough over the range that label
    // 6 can only show the upper bound, 120.
    raise.itemType = 0;
    raise.itemValue = 9999;
    CItem& lower = Item(1, 3, -1, -1, W::kWei);  // loyalty -1
    lower.itemType = 4;
    CItem& skill = Item(2, 3, 0, -1, W::kWei);
    skill.itemType = 5;
    skill.skillId = 3;
    skill.skillLevel = 7;
    // This treasure is what gives Xun his present level. Granting treasure 2 would make 5 + 7 =
    // 12, which label 14 must hold to 9; Li has no such skill, so he shows "-" and then 7.
    CItem& owned = Item(3, 3, 0, W::kXun, -1);  // Xun knows skill 3 at level 5 already
    owned.skillId = 3;
    owned.skillLevel = 5;
    owned.itemType = 7;
    // The cases rely on this difference: a rewardable officer fills labels 1 and 2, while the
    // ruler leaves them empty and shows "---" in label 3.
    ASSERT_TRUE(IsBushouRewardable(W::kXun));
    ASSERT_FALSE(IsBushouRewardable(W::kCao));

    CItemJuyoEffectWin win;
    win.Setup(nullptr, 0, 0);
    const struct {
        const char* what;
        int item;
        int officer;
        bool holds5, holds4;
        // Pairs of label number and expected text. Labels left out of a case are not checked.
        std::vector<std::pair<int, std::string>> labels;
        bool skill;
    } cases[] = {
        {"loyalty to 100, ability to 120", 0, W::kXun, false, false,
         {{1, "80"}, {2, "100"}, {3, ""}, {4, "g551"}, {6, "120"}, {8, "g995"}, {9, "g995"}, {11, "g995"}, {12, "g995"}}, false},
        {"a loss of loyalty; a kind-4 possession he lacks", 1, W::kXun, false, false,
         {{1, "80"}, {2, "79"}, {4, ""}, {5, ""}, {6, ""}, {11, "g995"}, {12, "g996"}}, false},
        {"a kind-4 possession he holds already", 1, W::kXun, false, true, {{11, "g996"}, {12, "g996"}}, false},
        {"a skill level of 7 on his 5", 2, W::kXun, true, false, {{8, "g996"}, {9, "g996"}, {13, "5"}, {14, "9"}}, true},
        {"a skill he lacks", 2, W::kLi, false, false, {{8, "g995"}, {9, "g996"}, {13, "-"}, {14, "7"}}, true},
        {"the ruler has no loyalty", 0, W::kCao, false, false, {{1, ""}, {2, ""}, {3, "---"}}, false},
        {"no treasure", -1, W::kXun, false, false, {{1, "80"}, {2, "80"}, {4, ""}, {13, ""}, {15, ""}}, false},
    };
    // One window serves all cases in turn, so SetValues must also clear what the case before left.
    // The last case, for example, expects label 13 empty after a skill case had filled it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        win.SetValues(c.item, c.officer, c.holds5, c.holds4);
        for (const auto& [label, text] : c.labels) EXPECT_STREQ(win.Label(label), text.c_str()) << "label " << label;
        EXPECT_EQ(win.SkillShown(), c.skill);
    }
    // The marker carries the treasure's own level, 7, and not the 9 that Xun would end with.
    win.SetValues(2, W::kXun, false, false);
    const std::string marker = win.SkillMarker();
    EXPECT_EQ(marker.substr(marker.size() - 2), "+7") << marker << ": the skill's name and its level";
}

// The step is 0 with no recipient, 1 with a recipient and 2 with both choices made. It is worked
// out again in Update, so each change of selection is followed by an Update before anything is
// checked.
TEST_F(MeihinDlgTest, JuyoDlgStepsFollowTheTwoChoices) {
    Item(0, 3, 10, -1, W::kWei);
    Item(1, 5, 20, -1, W::kWei);
    CCmdMeihinJuyoExec c = GrantMenu();
    ASSERT_EQ(c.mode, 0);
    ASSERT_EQ(c.itemList.size(), 2u);
    CCmnAnimeWindowWithFilter<CCmdMeihinJuyoDlgBase> dialog;
    dialog.SetCandidate(&c);
    dialog.Open();
    EXPECT_EQ(dialog.CaptionMessage(), 11476);
    EXPECT_FALSE(dialog.items.IsVisible()) << "the treasure side waits for a recipient";
    dialog.recipients.SelectByKey(static_cast<BUSHOU_ID>(W::kXun));
    dialog.Update();
    EXPECT_EQ(c.step, 1);
    EXPECT_EQ(c.targetBushouId, W::kXun);
    EXPECT_TRUE(dialog.items.IsVisible());
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsEnabled());
    dialog.items.SelectByKey(static_cast<ITEM_ID>(1));
    dialog.Update();
    EXPECT_EQ(c.step, 2);
    EXPECT_EQ(dialog.CaptionMessage(), 11478);
    EXPECT_TRUE(dialog.buttonSet.buttons[0].IsEnabled());
    EXPECT_STREQ(dialog.preview.Label(2), "100") << "the chosen pair: 80 + 20";
    // Clearing the treasure steps back by one and resets the target to -1, unlike clearing the
    // recipient further down.
    dialog.items.ClearSelection();
    dialog.Update();
    EXPECT_EQ(c.step, 1);
    EXPECT_EQ(c.targetItemId, -1);
    dialog.items.SelectByKey(static_cast<ITEM_ID>(0));
    dialog.Update();
    dialog.recipients.ClearSelection();
    dialog.Update();
    EXPECT_EQ(c.step, 0) << "clearing the recipient goes back to the start";
    EXPECT_FALSE(dialog.items.IsVisible());
    // A target of 0 or more therefore does not prove that the pair is complete; the step has to be
    // read as well.
    EXPECT_EQ(c.targetItemId, 0) << "the treasure stays named, hidden";
    dialog.DetachControls();
    dialog.Close();
}

// Each recipient's card carries his highest post's badge: the ruler over the corps leader he
// also is, a corps leader over the governor he also is, every kind of key retainer alike.
TEST_F(MeihinDlgTest, JuyoDlgRecipientCardsCarryTheirPostBadges) {
    Item(0, 3, 10, -1, W::kWei);
    CCmdMeihinJuyoExec c = GrantMenu();
    CCmnAnimeWindowWithFilter<CCmdMeihinJuyoDlgBase> dialog;
    dialog.SetCandidate(&c);
    dialog.Open();
    struct Case {
        int officer;
        int badge;
    };
    // A lower number stands for a higher post, from the ruler's 4 to the 7 shared by the key
    // retainers; -1 means no badge.
    const Case cases[] = {{W::kCao, 4},  {W::kXiahou, 5}, {W::kCaoRen, 6}, {W::kXun, 7},
                          {W::kDian, 7}, {W::kLi, 7},     {W::kLu, -1}};
    for (const Case& k : cases) {
        EXPECT_EQ(GetJuyoRecipientBadge(&world.Officer(k.officer)), k.badge) << k.officer;
    }
    int listed = 0;
    for (int i = 0; i < dialog.recipients.EntryCount(); ++i) {
        const auto e = dialog.recipients.GetEntry(i);
        EXPECT_EQ(e.mark, GetJuyoRecipientBadge(&world.Officer(e.key))) << e.key;
        // Counts the entries that match a badge holder of the table. Lu is left out by his -1, so
        // six is the full number; a missing holder lowers it and a doubled entry raises it.
        for (const Case& k : cases) listed += k.officer == e.key && k.badge >= 0 ? 1 : 0;
    }
    EXPECT_EQ(listed, 6) << "every post holder of the force is offered with his badge";
    EXPECT_FALSE(dialog.keyGuide.IsVisible()) << "the key guide waits for the pad";
    EXPECT_STREQ(dialog.keyGuide.GetText(), "g32");
    dialog.DetachControls();
    dialog.Close();
}

// The menu's grant through the real dialog: the recipient's loyalty after the grant is the
// preview's.
TEST_F(MeihinDlgTest, JuyoDlgGrantEqualsItsPreview) {
    Item(0, 3, 15, -1, W::kWei);
    CCmdMeihinJuyoExec c = GrantMenu();
    std::string shown;
    InstallMeihinJuyoDialogDouble([this, &shown](CCmdMeihinJuyoParam& p) {
        // This first dialog is opened only to find out where the OK button lies, so that ClickOn
        // can build the input for it. It works on a copy, which keeps the probing away from the
        // driver's own parameters.
        CCmnAnimeWindowWithFilter<CCmdMeihinJuyoDlgBase> probe;
        CCmdMeihinJuyoParam copy;
        copy.CopyFrom(p);
        probe.SetCandidate(&copy);
        probe.Open();
        const std::vector<PopupPass> ok = ClickOn(probe.buttonSet.buttons[0]);
        probe.DetachControls();
        probe.Close();
        return RunScripted<CCmdMeihinJuyoDlgBase>(p, ok, [&shown](CCmdMeihinJuyoDlgBase& d) {
            // The choice is made while the step is still 0, and later passes leave it alone. The
            // label is read on each call, so the text that remains is the one from the last pass.
            if (d.param->step == 0) {
                d.recipients.SelectByKey(static_cast<BUSHOU_ID>(W::kLi));
                d.items.SelectByKey(static_cast<ITEM_ID>(0));
            }
            shown = d.preview.Label(2);
        });
    });
    EXPECT_TRUE(c.Run());
    EXPECT_EQ(world.Game().items[0].GetOwnerId(), W::kLi);
    EXPECT_EQ(Number(shown.c_str()), 95);
    // Column 114 is read from the world after the grant, which ties the applied loyalty to the
    // previewed 95.
    EXPECT_EQ(Column(114, W::kLi), Number(shown.c_str()));
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

// ---------------------------------------------------------------------------------------------
// The confiscation

TEST_F(MeihinDlgTest, BosshuuDlgListsTheTakeableTreasuresInOrder) {
    Item(0, 4, 10, W::kXun, -1);
    Item(1, 2, 20, W::kLi, -1);
    Item(2, 2, 30, W::kXun, -1, 2);  // never changes hands
    Item(3, 2, 50, W::kCaoRen, -1);
    Item(4, 4, 60, W::kCao, -1);     // the ruler's own are listed too
    Item(5, 1, 70, W::kLiu, -1);     // another force's
    CCmdMeihinBosshuuExec c = TakeMenu();
    // Category 2 gives 50 then 20 (ids 3 and 1), category 4 gives 60 then 10 (ids 4 and 0). If
    // they were not excluded, treasure 5 would lead the list with category 1 and treasure 2 would
    // stand between 3 and 1.
    std::vector<int> order;
    for (const CItem* i : c.itemList) order.push_back(i->id);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0})) << "category first, the higher loyalty value first within it";
    CCmnAnimeWindowWithFilter<CCmdMeihinBosshuuDlgBase> dialog;
    dialog.SetCandidate(&c);
    dialog.Open();
    std::vector<int> offered;
    for (const auto& e : dialog.chooser.entries) offered.push_back(e.key);
    EXPECT_EQ(offered, order);
    EXPECT_EQ(dialog.CaptionMessage(), 11490);
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsEnabled());
    // Choosing, then hovering another: the hovered is shown, the chosen stays chosen.
    dialog.chooser.SelectByKey(static_cast<ITEM_ID>(1));
    dialog.Update();
    EXPECT_EQ(c.targetItemId, 1);
    EXPECT_EQ(dialog.CaptionMessage(), 11491);
    // The hovered id is set by hand in place of the pointer. ShowItemInfo prefers it to the chosen
    // treasure, and -1 falls back to the choice, whose value is 20.
    dialog.hoveredItemId = 3;
    dialog.ShowItemInfo();
    EXPECT_STREQ(dialog.itemInfo.value.GetItemText(1), "50");
    EXPECT_EQ(dialog.effect.itemId, 3);
    dialog.hoveredItemId = -1;
    dialog.ShowItemInfo();
    EXPECT_STREQ(dialog.itemInfo.value.GetItemText(1), "20");
    EXPECT_EQ(c.targetItemId, 1);
    dialog.DetachControls();
    dialog.Close();
}

// Back after a choice leaves no treasure chosen, so the driver takes nothing; OK takes it with the
// loss of loyalty the preview showed.
TEST_F(MeihinDlgTest, BosshuuDlgBackClearsAndOkTakesAsPreviewed) {
    Item(0, 4, 12, W::kXun, -1);
    // Plays one whole confiscation with a fresh command, ending on OK or on back, and returns the
    // driver's result with the treasure left as target.
    const auto run = [this](bool ok, int* previewed) {
        CCmdMeihinBosshuuExec c = TakeMenu();
        InstallMeihinBosshuuDialogDouble([this, ok, previewed](CCmdMeihinBosshuuParam& p) {
            CCmnAnimeWindowWithFilter<CCmdMeihinBosshuuDlgBase> probe;
            CCmdMeihinBosshuuParam copy;
            copy.CopyFrom(p);
            probe.SetCandidate(&copy);
            probe.Open();
            const std::vector<PopupPass> click = ClickOn(probe.buttonSet.buttons[ok ? 0 : 1]);
            probe.DetachControls();
            probe.Close();
            // Selects on the first pass only. A choice repeated on later passes could restore what
            // the back button has just cleared.
            bool picked = false;
            return RunScripted<CCmdMeihinBosshuuDlgBase>(p, click, [previewed, &picked](CCmdMeihinBosshuuDlgBase& d) {
                if (!picked) d.chooser.SelectByKey(static_cast<ITEM_ID>(0));
                picked = true;
                // Read only while the effect pane shows treasure 0. If it never does, the caller's
                // -1 stays and the comparison with 68 fails.
                if (d.effect.itemId == 0 && previewed != nullptr) *previewed = d.effect.loyaltyAfter;
            });
        });
        const bool done = c.Run();
        return std::pair{done, c.targetItemId};
    };
    // The cancelled run comes first because it must leave the treasure with Xun for the second run
    // to take.
    const auto [cancelled, target] = run(false, nullptr);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(target, -1);
    EXPECT_EQ(world.Game().items[0].GetOwnerId(), W::kXun);
    int previewed = -1;
    EXPECT_TRUE(run(true, &previewed).first);
    EXPECT_EQ(world.Game().items[0].GetOwnerId(), -1);
    EXPECT_EQ(previewed, 80 - 12);
    EXPECT_EQ(world.Officer(W::kXun).gauge, previewed);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

}  // namespace
}  // namespace zorel::test
