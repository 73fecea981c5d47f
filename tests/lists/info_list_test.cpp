// The information lists: the kinds' browse differences, the browse loop over scripted runs (the
// selection and scroll kept between passes, the chain close ending every level, the screen put
// back), and the officer information list's tabs, single selection and pane buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/item.h"
#include "library/social/social_wnd.h"
#include "lists/info_bushou_list.h"
#include "lists/info_butai_list.h"
#include "lists/info_gunzei_list.h"
#include "lists/info_item_list.h"
#include "lists/info_list.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/support/info_browse_log.h"

namespace zorel::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The pattern

TEST(InfoListPatternTest, EachKindCarriesItsOwnBrowseDifferences) {
    // The expected values for one kind. The four flags stand in the order switchesLayers,
    // savesCaption, pickReorders and hidesGuideAtEnd, and since the rows below are positional, a
    // new field must go into every row at the same place.
    struct Case {
        EInfoListKind kind;
        int guide;
        int noSort;
        int buttons;
        bool layers;
        bool caption;
        bool reorders;
        bool hidesGuide;
    };
    // Bushou and City are the two kinds that switch layers, Item is the one that leaves the
    // caption alone, and Butai and Gunzei are the two whose pick doesn't reorder. The browse tests
    // further down choose their kinds by these differences, so a change here can alter their
    // expected logs as well.
    const Case cases[] = {
        {EInfoListKind::Bushou, 68, 189, 2, true, true, true, false},
        {EInfoListKind::Butai, 70, 41, 1, false, true, false, false},
        {EInfoListKind::City, 67, 66, 1, true, true, true, false},
        {EInfoListKind::Force, 65, 40, 4, false, true, true, true},
        {EInfoListKind::Gundan, 66, 23, 3, false, true, true, true},
        {EInfoListKind::Gunzei, 69, 31, 2, false, true, false, true},
        {EInfoListKind::Item, 71, 29, 0, false, false, true, true},
    };
    for (const Case& c : cases) {
        const SInfoBrowseKind& kind = GetInfoBrowseKind(c.kind);
        // Names the failing row by its guide number, which is different for each kind.
        SCOPED_TRACE(c.guide);
        EXPECT_EQ(kind.kind, c.kind);
        EXPECT_EQ(kind.guideTextId, c.guide);
        EXPECT_EQ(kind.noSortId, c.noSort);
        EXPECT_EQ(kind.paneButtonCount, c.buttons);
        // The label array has four places whatever the count. Used places must hold a label of 0
        // or more and the rest a negative one: Gunzei with 2 buttons needs places 0 and 1 filled
        // and places 2 and 3 negative.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(kind.paneButtonLabels[static_cast<std::size_t>(i)] >= 0, i < c.buttons);
        EXPECT_EQ(kind.switchesLayers, c.layers);
        EXPECT_EQ(kind.savesCaption, c.caption);
        EXPECT_EQ(kind.pickReorders, c.reorders);
        EXPECT_EQ(kind.hidesGuideAtEnd, c.hidesGuide);
    }
    // The browse of related officers has its own entry, fetched by its own getter. It is the
    // reverse of the Bushou entry on these three flags: no layer switch, no saved caption, and the
    // guide hidden at the end.
    const SInfoBrowseKind& related = GetRelatedBushouBrowseKind();
    EXPECT_FALSE(related.switchesLayers);
    EXPECT_FALSE(related.savesCaption);
    EXPECT_TRUE(related.hidesGuideAtEnd);
}

// The smallest record the browse templates can run over. The id equals the record's index in the
// fixture's vector, so an id read in the log also tells which element was passed.
struct SBrowseRecord {
    int id = 0;
};

// A screen that notes what the browse does to it.
struct SNotingScreen final : SInfoBrowseScreen {
    // The log is borrowed from the fixture, so screen steps and scripted list steps land in one
    // sequence and their relative order can be compared.
    explicit SNotingScreen(std::vector<std::string>* log) : log_(log) {}
    void SaveCaption() override {
        log_->push_back("save caption");
        // Goes up on a save and down on a restore. Zero after a run means the two were paired,
        // however deep the levels were nested.
        ++saved;
    }
    void RestoreCaption() override {
        log_->push_back("restore caption");
        --saved;
    }
    void HideGuide() override { log_->push_back("hide guide"); }
    void SwitchLayers(bool on) override {
        log_->push_back(on ? "layers on" : "layers off");
        // The same balance for the layers: switching off adds 1 and switching on takes 1 away, so
        // zero at the end means they are back on.
        layersOff += on ? -1 : 1;
    }
    int saved = 0;
    int layersOff = 0;

private:
    std::vector<std::string>* log_;
};

// One scripted answer of a run: a pick (the row chosen, -1 leaves, 72 clears the flag) or a show
// (the pane button, kInfoListNoButton for close 71, 72 for the chain close).
struct SBrowseAnswer {
    // For a pick, a value of 0 or more is an index into the fixture's records, not a position in
    // the list shown. The scroll is what the list reports back, and for a show a negative scroll
    // leaves the pass's scroll as it was.
    int value = -1;
    int scroll = -1;
};

// Runs the real browse loop with lists replaced by scripted steps. Each step takes one answer from
// the queue and writes down what the loop handed to it, so the log shows what was carried from one
// pass to the next.
class InfoListPatternBrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The vector is filled here and must not grow afterwards, because the browse works with
        // pointers into it.
        for (int i = 0; i < 6; ++i) records_.push_back(SBrowseRecord{i});
    }
    std::vector<SBrowseRecord*> Rows(std::initializer_list<int> ids) {
        std::vector<SBrowseRecord*> out;
        for (const int id : ids) out.push_back(&records_[static_cast<std::size_t>(id)]);
        return out;
    }
    static std::string Ids(const std::vector<SBrowseRecord*>& rows) {
        std::string text;
        for (const SBrowseRecord* r : rows) text += std::to_string(r->id);
        return text;
    }

    // The steps of one level of the browse, named for the log; a pane button starts the next
    // level's browse over the records named by its number.
    SInfoBrowseSteps<SBrowseRecord> Steps(const std::string& name, const SInfoBrowseKind& kind) {
        SInfoBrowseSteps<SBrowseRecord> steps;
        steps.pick = [this, name](SInfoBrowsePass<SBrowseRecord>& pass, const SInfoBrowseArgs&) {
            // Each call uses up exactly one answer, so the script must list picks and shows in the
            // order in which the loop asks for them, nested levels included.
            const SBrowseAnswer answer = Next();
            // Logged before the answer is applied, so the line shows the order, selection and
            // scroll that the loop passed in. A pass without a selection is written as -1.
            log_.push_back(name + " pick over " + Ids(pass.working) + " at " +
                           std::to_string(pass.picked != nullptr ? pass.picked->id : -1) + " scroll " +
                           std::to_string(pass.scrollPosition));
            // The chain close is told apart from plain leaving by the flag alone, as both return
            // false. Clearing it through the pass's pointer is what lets the levels above see it.
            if (answer.value == 72) {
                *pass.flag = 0;
                return false;
            }
            if (answer.value < 0) return false;
            pass.picked = &records_[static_cast<std::size_t>(answer.value)];
            pass.scrollPosition = answer.scroll;
            // The player sorted the plain list backwards.
            std::reverse(pass.working.begin(), pass.working.end());
            return true;
        };
        steps.show = [this, name](SInfoBrowsePass<SBrowseRecord>& pass, const SInfoBrowseArgs&) {
            const SBrowseAnswer answer = Next();
            // A show needs a selection, as picked is read without a test. The loop comes here
            // after a pick that returned true, and that pick has set it.
            log_.push_back(name + " show " + std::to_string(pass.picked->id) + " scroll " +
                           std::to_string(pass.scrollPosition));
            // Applied after the log line, so a scroll given with a close turns up in the next
            // pick's line, not in this one.
            if (answer.scroll >= 0) pass.scrollPosition = answer.scroll;
            if (answer.value == 72) {
                *pass.flag = 0;
                // No button is reported, so the cleared flag is all that sets this apart from an
                // ordinary close.
                return kInfoListNoButton;
            }
            return answer.value;
        };
        // The kind is held by reference and must outlive the steps, while the name is copied. The
        // nested browse runs over records 4 and 5 whichever button was pressed; the button number
        // shows in the log alone.
        steps.related = [this, name, &kind](int button, SBrowseRecord* picked, std::uint8_t* flag) {
            log_.push_back(name + " button " + std::to_string(button) + " for " + std::to_string(picked->id));
            SInfoBrowseArgs args;
            // Hands the same flag down, so a chain close in the nested list is seen by this level
            // when its browse returns. topLevel is left at its default, which is why a nested
            // Bushou browse logs no layer switch.
            args.chainFlag = flag;
            // The nested steps are built when a button is pressed, not when this level is set up,
            // so building one level doesn't build further levels without end.
            RunInfoBrowse(kind, Rows({4, 5}), args, Steps(name + ">", kind), screen_);
        };
        return steps;
    }
    SBrowseAnswer Next() {
        // An exhausted script answers with the chain close. A run that asks for more than was
        // scripted therefore ends, with extra log lines, instead of looping for ever.
        if (answers_.empty()) return SBrowseAnswer{72, -1};
        const SBrowseAnswer answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
    }

    // The screen is given the address of the log, so the log has to be declared before it and
    // thereby outlives it.
    std::vector<SBrowseRecord> records_;
    std::vector<SBrowseAnswer> answers_;
    std::vector<std::string> log_;
    SNotingScreen screen_{&log_};
};

TEST_F(InfoListPatternBrowseTest, CloseWalksBackUpKeepingEachLevelsSelectionAndTheChainCloseEndsThemAll) {
    // Bushou is used because it shows the most in the log: it switches layers at the top level,
    // saves the caption at every level and keeps the order the pick left.
    const SInfoBrowseKind& kind = GetInfoBrowseKind(EInfoListKind::Bushou);
    answers_ = {
        {2, 5},                  // pick army 2 at scroll 5
        {83, -1},                // its first pane button
        {5, 1},                  // pick 5 in the nested list
        {kInfoListNoButton, 0},  // close 71 of the nested information list
        {-1, -1},                // and of its plain list: back to the army
        {kInfoListNoButton, 6},  // close 71: back to the army list
        {1, 2},                  // pick army 1
        {84, -1},                // the second button
        {4, 0},                  // pick 4 in the nested list
        {72, -1},                // the chain close ends every level
    };
    SInfoBrowseArgs args;
    // Without this the run would have no "layers off" and "layers on" around it.
    args.topLevel = true;
    RunInfoBrowse(kind, Rows({0, 1, 2, 3}), args, Steps("army", kind), screen_);
    // The scroll of 5 survives the whole nested browse, as "army show 2 scroll 5" stands both
    // before and after it. The close with scroll 6 then gives "at 2 scroll 6" over the reversed
    // rows. Leaving the nested plain list restores the caption without hiding the guide, whereas
    // the chain close hides the guide at both levels, innermost first, though this kind doesn't
    // hide it at an ordinary end.
    const std::vector<std::string> expected = {
        "layers off",
        "save caption",
        "army pick over 0123 at 0 scroll -1",
        "army show 2 scroll 5",
        "army button 83 for 2",
        "save caption",
        "army> pick over 45 at 4 scroll -1",
        "army> show 5 scroll 1",
        "army> pick over 54 at 5 scroll 0",
        "restore caption",
        "army show 2 scroll 5",
        "army pick over 3210 at 2 scroll 6",
        "army show 1 scroll 2",
        "army button 84 for 1",
        "save caption",
        "army> pick over 45 at 4 scroll -1",
        "army> show 4 scroll 0",
        "hide guide",
        "restore caption",
        "hide guide",
        "restore caption",
        "layers on",
    };
    EXPECT_EQ(log_, expected);
    // An answer left over would mean that the loop ended early, even if the log matched up to
    // there.
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(screen_.saved, 0);
    EXPECT_EQ(screen_.layersOff, 0);
}

TEST_F(InfoListPatternBrowseTest, TheArmyAndUnitBrowsesKeepTheCallersOrderWhateverThePlainListShowed) {
    for (const EInfoListKind which : {EInfoListKind::Gunzei, EInfoListKind::Butai}) {
        // Both kinds share one fixture, so the log of the first must go or the index below would
        // read the wrong run.
        log_.clear();
        const SInfoBrowseKind& kind = GetInfoBrowseKind(which);
        // Pick 2, close, pick 1, chain close. The first pick reverses the working rows, and the
        // close brings the loop back to the pick that is being tested.
        answers_ = {{2, 0}, {kInfoListNoButton, -1}, {1, 0}, {72, -1}};
        RunInfoBrowse(kind, Rows({0, 1, 2, 3}), SInfoBrowseArgs{}, Steps("list", kind), screen_);
        // Guards the index below. Both kinds save the caption, so the entries are save, first
        // pick, show and then the second pick at index 3.
        ASSERT_GE(log_.size(), 4u);
        EXPECT_EQ(log_[3], "list pick over 0123 at 2 scroll 0");
    }
}

TEST_F(InfoListPatternBrowseTest, TheVariantsDecideLayersCaptionAndTheGuideAtTheEnd) {
    struct Case {
        EInfoListKind kind;
        bool topLevel;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {EInfoListKind::Bushou, true, {"layers off", "save caption", "restore caption", "layers on"}},
        {EInfoListKind::Bushou, false, {"save caption", "restore caption"}},
        {EInfoListKind::Gundan, true, {"save caption", "hide guide", "restore caption"}},
        {EInfoListKind::Item, true, {"hide guide"}},
    };
    for (const Case& c : cases) {
        log_.clear();
        SInfoBrowseSteps<SBrowseRecord> steps;
        // Leaves at once with the flag untouched, so the log holds nothing but what the browse
        // itself does on entry and on an ordinary exit.
        steps.pick = [](SInfoBrowsePass<SBrowseRecord>&, const SInfoBrowseArgs&) { return false; };
        steps.show = [](SInfoBrowsePass<SBrowseRecord>&, const SInfoBrowseArgs&) { return kInfoListNoButton; };
        SInfoBrowseArgs args;
        args.topLevel = c.topLevel;
        RunInfoBrowse(GetInfoBrowseKind(c.kind), Rows({0}), args, steps, screen_);
        EXPECT_EQ(log_, c.expected);
    }
}

TEST_F(InfoListPatternBrowseTest, AnEmptyListEndsWithItsPlainListAndAGivenFlagIsUsed) {
    // The starting values of seen and hadPicked are the opposite of what is expected, so the test
    // also fails if the pick step isn't called for an empty list.
    std::uint8_t flag = 1;
    std::uint8_t* seen = nullptr;
    bool hadPicked = true;
    SInfoBrowseSteps<SBrowseRecord> steps;
    steps.pick = [&](SInfoBrowsePass<SBrowseRecord>& pass, const SInfoBrowseArgs&) {
        seen = pass.flag;
        hadPicked = pass.picked != nullptr;
        return false;
    };
    steps.show = [](SInfoBrowsePass<SBrowseRecord>&, const SInfoBrowseArgs&) { return kInfoListNoButton; };
    SInfoBrowseArgs args;
    args.chainFlag = &flag;
    RunInfoBrowse(GetInfoBrowseKind(EInfoListKind::Bushou), std::vector<SBrowseRecord*>{}, args, steps, screen_);
    // The pass must carry the caller's own pointer, not a copy of its value, or a chain close
    // could not reach the caller. The flag stays 1 because leaving the plain list isn't a chain
    // close.
    EXPECT_EQ(seen, &flag);
    EXPECT_FALSE(hadPicked);
    EXPECT_EQ(flag, 1);
}

// ---------------------------------------------------------------------------------------------
// The officer information list

class InfoBushouListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        // The social state is shared outside the fixture, so it is set here and again in TearDown
        // to keep a case that opens the player selection from leaking into the next test.
        SocialState().fromSetup = 0;
        // Gives each item its own index as id, since the lists and the ownership checks below name
        // items by id.
        for (std::size_t n = 0; n < CItem::kCount; ++n) world.Game().items[n].id = static_cast<std::uint16_t>(n);
        world.AddForce(0);
        world.AddCorps(0, 0);
        world.AddCity(0, 0);
        for (const int id : {10, 11, 12, 13}) (void)world.AddServing(id, 0, 0);
        world.MakeRuler(0, 10);
        world.SetPlayer(10);
        // Comes last because it reads the officers just added.
        FillLists();
    }
    void TearDown() override {
        SocialState().fromSetup = 0;
        ListHarness::TearDown();
    }
    // The lists are a snapshot. A test that changes an officer's state or an item's owner calls
    // this again, or builds its own item list, before it relies on them.
    void FillLists() {
        CGame& game = world.Game();
        game.officerList.Clear();
        // States up to 7 stay in, so an officer in state 5 is still listed, and a test that
        // expects him to be left out is testing the collecting function, not this filter.
        for (const CBushou& b : game.bushous)
            if (b.id < CBushou::kCount && b.state <= 7 && b.state != 255) (void)game.officerList.Add(b.id);
        game.itemList.Clear();
        // Owner 0xFFFF marks an item without an owner. Items 0 to 2 are listed even so, which
        // leaves ownerless items present for the cases where nobody is selected.
        for (const CItem& item : game.items)
            if (item.ownerId != 0xFFFF || item.id < 3) (void)game.itemList.Add(item.id);
    }
    std::vector<CBushou*> Officers(std::initializer_list<int> ids) {
        std::vector<CBushou*> out;
        for (const int id : ids) out.push_back(&world.Officer(id));
        return out;
    }
    // Keeps the order open, rows, selection: the officers have to be in the list before one of
    // them is checked.
    void OpenOver(CInfoIchiranBushouList& list, const std::vector<CBushou*>& officers, int selected) {
        list.Open();
        list.Setup(officers);
        list.SetCheckedRows(Officers({selected}));
    }
    // A click on the line that shows the row: the line's state flips, then the list syncs.
    static void ClickLine(CInfoIchiranBushouList& list, int line) {
        // The index counts lines on screen, which matches the row number while the list stands at
        // its top, as it does with the three officers used here.
        CIchiranBushouListLine& l = list.lineObjects[static_cast<std::size_t>(line)];
        l.SetPressed(!l.IsPressed());
        list.SyncCheckedRows();
    }
    static int TabCount(const CInfoIchiranBushouList& list) { return list.tab.GetTabCount(); }

    TestWorld world;
};

TEST_F(InfoBushouListTest, OnlyThePlayersOwnOfficerOutsideThePlayerSelectionHasTheMissionPage) {
    struct Case {
        int officer;
        bool selectionOpen;
        int tabs;
    };
    // Officer 10 is the player's. The last case repeats him with the player selection open, where
    // the fourth tab is gone again, so being the player's officer isn't enough by itself.
    const Case cases[] = {{10, false, 4}, {11, false, 3}, {10, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.officer);
        // Set before the list is built, so that its tabs are worked out under the case's
        // condition.
        SocialState().fromSetup = c.selectionOpen ? 1 : 0;
        CInfoIchiranBushouList list;
        OpenOver(list, Officers({10, 11, 12}), c.officer);
        list.ShowPage(0);
        EXPECT_EQ(list.shownBushouId, c.officer);
        EXPECT_EQ(TabCount(list), c.tabs);
        EXPECT_EQ(list.GetSelectedTabId(), 0);
        EXPECT_EQ(list.visibleColumnIds[0], 5) << "the name column alone";
        // -1 marks an unused column place, so column 5 stands alone.
        EXPECT_EQ(list.visibleColumnIds[1], -1);
        list.Close();
    }
}

TEST_F(InfoBushouListTest, MovingTheSelectionOffThePlayersOfficerFallsBackFromTheMissionPage) {
    CInfoIchiranBushouList list;
    OpenOver(list, Officers({10, 11, 12}), 10);
    list.ShowPage(kInfoBushouMissionPage);
    ASSERT_EQ(list.GetSelectedTabId(), kInfoBushouMissionPage);
    // Clicking the selected row keeps it selected.
    ClickLine(list, 0);
    ASSERT_EQ(list.checkedRecords.size(), 1u);
    EXPECT_EQ(list.checkedRecords[0]->id, 10);
    EXPECT_EQ(list.rows[0].checked, 1);
    EXPECT_EQ(list.GetSelectedTabId(), kInfoBushouMissionPage);
    // Another row moves it; page 3 is not his, so page 0 is shown.
    ClickLine(list, 2);
    ASSERT_EQ(list.checkedRecords.size(), 1u);
    EXPECT_EQ(list.checkedRecords[0]->id, 12);
    EXPECT_EQ(list.rows[0].checked, 0);
    EXPECT_EQ(list.rows[2].checked, 1);
    EXPECT_EQ(list.shownBushouId, 12);
    EXPECT_EQ(TabCount(list), 3);
    // Three tabs are numbered 0 to 2, so the mission page can't stay selected once officer 12 is
    // shown.
    EXPECT_EQ(list.GetSelectedTabId(), 0);
    list.Close();
}

TEST_F(InfoBushouListTest, TheBondedOfficersAreThoseInStatesTwoToFour) {
    // 11 and 12 are his sons; 13 is married to him; 12 has died (state 5), 13 is a prisoner (4).
    world.SetParents(11, 10, -1);
    world.SetParents(12, 10, -1);
    world.Marry(10, 13);
    world.Officer(12).state = 5;
    world.Officer(13).state = 4;
    // Rebuilt after the state changes. Officer 12 in state 5 is still in the game's list, so his
    // absence from the result comes from the bond rule itself.
    FillLists();
    std::vector<int> ids;
    CollectBondBushouIds(10, &ids);
    EXPECT_EQ(ids, (std::vector<int>{11, 13}));
    // The vector still holds 11 and 13 here, so an empty result shows that the call clears its
    // output for an id that names no officer.
    CollectBondBushouIds(-1, &ids);
    EXPECT_TRUE(ids.empty());
    CollectBondBushouIds(1300, &ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(InfoBushouListTest, ThePaneButtonsFollowTheSelectedOfficer) {
    world.SetParents(11, 10, -1);
    world.Game().items[5].ownerId = 11;
    FillLists();
    struct Case {
        int selected;  // -1: none checked
        bool related;
        bool bonds;
        bool items;
    };
    // Bonds run both ways: 10 has his son 11, and 11 has his father 10. Officer 12 has neither a
    // relative nor an item, and item 5 belongs to 11.
    const Case cases[] = {
        {10, false, true, false},
        {11, false, true, true},
        {12, false, false, false},
        {11, true, false, true},  // inside the related browse the bond button stays off
        // With nobody selected the items button is off although items without owner exist.
        {-1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        CInfoIchiranBushouList list;
        // Set before the list is opened and filled, since the state of the bond button depends on
        // it.
        list.inRelatedBrowse = c.related;
        list.Open();
        list.Setup(Officers({10, 11, 12}));
        if (c.selected >= 0) list.SetCheckedRows(Officers({c.selected}));
        // Fills the lines again from the current top row before the buttons are read, which also
        // covers the case where no row was checked.
        list.FillLines(list.topRow);
        EXPECT_EQ(list.paneButtons[0].IsEnabled(), c.bonds);
        EXPECT_EQ(list.paneButtons[1].IsEnabled(), c.items);
        list.Close();
    }
}

TEST_F(InfoBushouListTest, TheOwnedItemsKeepTheGamesItemOrder) {
    CGame& game = world.Game();
    game.items[7].ownerId = 11;
    game.items[4].ownerId = 11;
    game.items[6].ownerId = 12;
    game.itemList.Clear();
    // The list order 7, 6, 4 differs from the order of the ids on purpose. Officer 11's items must
    // come out as 7, 4; a walk over the item array would give 4, 7.
    for (const int id : {7, 6, 4}) (void)game.itemList.Add(static_cast<std::uint16_t>(id));
    std::vector<CItem*> items;
    CollectOwnedItems(11, &items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->id, 7);
    EXPECT_EQ(items[1]->id, 4);
    // -1 must not be taken for the 0xFFFF of ownerless items, and the two items found before must
    // be cleared.
    CollectOwnedItems(-1, &items);
    EXPECT_TRUE(items.empty());
}

TEST_F(InfoBushouListTest, ClosingPutsBackTheGuideItFound) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    // Covers a guide that was already showing and a hidden one (-1); both must come back exactly.
    for (const int before : {30, -1}) {
        manager->Caption().captionImage = before;
        CInfoIchiranBushouList list;
        list.Open();
        EXPECT_EQ(manager->Caption().captionImage, kInfoBushouGuide);
        list.Close();
        EXPECT_EQ(manager->Caption().captionImage, before);
    }
    // The player's own officer with the selection guide leaves the guide hidden.
    manager->Caption().captionImage = -1;
    CInfoIchiranBushouList list;
    // Chosen before Open. The select guide is then checked after Setup, once the player's own
    // officer is in the list.
    list.useSelectGuide = true;
    list.Open();
    list.Setup(Officers({10}));
    EXPECT_EQ(manager->Caption().captionImage, kInfoBushouSelectGuide);
    list.Close();
    EXPECT_EQ(manager->Caption().captionImage, -1);
}

// ---------------------------------------------------------------------------------------------
// The army information list

class InfoGunzeiListTest : public InfoBushouListTest {
protected:
    // Army 3 of units 5 (leader 10, deputy 11, a further officer 12) and 7 (leader 13); army 4
    // without units.
    void BuildArmies() {
        CGame& game = world.Game();
        for (const int id : {3, 4}) {
            CGunzei& army = game.gunzeis[static_cast<std::size_t>(id)];
            army.id = static_cast<std::uint16_t>(id);
            // 0xFFFF marks an empty unit slot. Army 4 keeps all its slots empty.
            army.butaiId.fill(0xFFFF);
        }
        game.gunzeis[3].butaiId[0] = 5;
        // Slot 1 stays empty between the two units, so the collecting functions have to skip gaps
        // instead of stopping at the first one.
        game.gunzeis[3].butaiId[2] = 7;
        for (const int id : {5, 7}) {
            CButai& unit = game.butais[static_cast<std::size_t>(id)];
            unit.id = static_cast<std::uint16_t>(id);
            unit.bushouId.fill(-1);
            unit.memberId.fill(-1);
        }
        game.butais[5].bushouId = {10, 11, -1};
        // Another gap, this time among the further officers: places 0 to 2 are empty.
        game.butais[5].memberId[3] = 12;
        game.butais[7].bushouId[0] = 13;
    }
    static std::vector<int> OfficerIds(const std::vector<CBushou*>& officers) {
        std::vector<int> ids;
        for (const CBushou* o : officers) ids.push_back(o->id);
        return ids;
    }
};

TEST_F(InfoGunzeiListTest, TheUnitsAndTheirOfficersComeInSlotOrder) {
    BuildArmies();
    std::vector<CButai*> units;
    CollectGunzeiButai(3, &units);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->id, 5);
    EXPECT_EQ(units[1]->id, 7);
    std::vector<CBushou*> officers;
    CollectGunzeiBushou(3, &officers);
    // Unit by unit: leader 10, deputy 11 and further officer 12 of unit 5 come before leader 13 of
    // unit 7.
    EXPECT_EQ(OfficerIds(officers), (std::vector<int>{10, 11, 12, 13}));
    // Army 4 exists but has no units, while -1 and 1000 name no army. All three give empty
    // results, and the first also shows that the earlier contents are cleared.
    for (const int army : {4, -1, 1000}) {
        CollectGunzeiButai(army, &units);
        EXPECT_TRUE(units.empty()) << army;
        CollectGunzeiBushou(army, &officers);
        EXPECT_TRUE(officers.empty()) << army;
    }
}

TEST_F(InfoGunzeiListTest, ThePaneButtonsFollowTheSelectedArmysUnits) {
    BuildArmies();
    CGame& game = world.Game();
    for (const int selected : {3, 4}) {
        CInfoIchiranGunzeiList list;
        list.Open();
        // The same number as the Gunzei row of the kinds table above.
        EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, 69);
        list.Setup({&game.gunzeis[3], &game.gunzeis[4]});
        list.SetCheckedRows({&game.gunzeis[static_cast<std::size_t>(selected)]});
        EXPECT_EQ(list.GetCheckedGunzeiId(), selected);
        EXPECT_EQ(list.paneButtons[0].IsEnabled(), selected == 3);
        EXPECT_EQ(list.paneButtons[1].IsEnabled(), selected == 3);
        EXPECT_EQ(list.visibleColumnIds[0], 3) << "the army name alone";
        EXPECT_EQ(list.visibleColumnIds[1], -1);
        EXPECT_EQ(list.tab.GetTabCount(), 1);
        list.Close();
    }
}

// The army menu's information list walked by clicks, as the map scene walks it on screen: the
// units button, the first unit, then right clicks back up and out, each list seen in turn.
TEST_F(InfoGunzeiListTest, ClicksThroughTheArmysUnitsShowTheListsTheSceneSees) {
    BuildArmies();
    std::vector<std::string> log;
    // Puts a note of the topmost list on every pass of the script, replacing the action the pass
    // had, so the log follows the screen pass by pass.
    const auto noted = [&log](std::vector<PopupPass> passes) {
        for (PopupPass& pass : passes) pass.action = [&log] { NoteInfoBrowseTop(&log); };
        return passes;
    };
    // This list isn't opened; it is asked for the button's rectangle alone. The rectangle is
    // relative to the list, so the origin is added, and half the size moves the point to the
    // button's centre.
    CInfoIchiranGunzeiList shape;
    const SViewRect units = shape.PaneButtonRect(0);
    const SViewPoint at{Origin().x + units.x + units.width / 2, Origin().y + units.y + units.height / 2};
    // The idle passes before each click give the list opened or uncovered by the previous step
    // time to come up. The line click names ListHarness because the fixture's own ClickLine, which
    // takes a list, hides it.
    Script(noted(Then(Then(Then(Idle(2), ClickAt(at.x, at.y)), Then(Idle(2), ListHarness::ClickLine(0))),
                      Then(Then(Idle(2), RightClick()), Then(Then(Idle(2), RightClick()), Then(Idle(2), RightClick()))))));
    const InfoBrowseDouble saved = GetInfoBrowseDouble();
    InstallInfoBrowseDouble(nullptr);  // the real lists, not a standing answer
    // Doesn't return until the lists have been closed, so the script has to be in place
    // beforehand. The three right clicks leave the unit's information, the unit list and the army
    // list.
    RunInfoIchiranGunzeiView(3);
    InstallInfoBrowseDouble(saved);
    // One more note after the return, to record what is on top once the browse is over.
    NoteInfoBrowseTop(&log);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(log, ArmyUnitsBrowseLog());
}

TEST_F(InfoGunzeiListTest, AUnitsOfficersAreItsLeaderDeputiesThenFurtherOfficers) {
    BuildArmies();
    CGame& game = world.Game();
    // The empty deputy place is skipped and the leader stays first, so the result is 11, 10 and
    // then 12 from the further officers, not sorted by id. The 1300 in front of 12 is dropped.
    game.butais[5].bushouId = {11, -1, 10};
    game.butais[5].memberId[0] = 1300;  // not an officer
    std::vector<CBushou*> officers;
    ListButaiBushou(5, &officers);
    EXPECT_EQ(OfficerIds(officers), (std::vector<int>{11, 10, 12}));
    ListButaiBushou(1000, &officers);
    EXPECT_TRUE(officers.empty());
    // The unit list's officers button follows them; the list shows the unit name alone.
    game.butais[7].bushouId[0] = -1;
    for (const int unit : {5, 7}) {
        CInfoIchiranButaiList list;
        list.Open();
        EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, 70);
        list.Setup({&game.butais[5], &game.butais[7]});
        list.SetCheckedRows({&game.butais[static_cast<std::size_t>(unit)]});
        EXPECT_EQ(list.paneButtons[0].IsEnabled(), unit == 5);
        EXPECT_EQ(list.visibleColumnIds[0], 1);
        EXPECT_EQ(list.visibleColumnIds[1], -1);
        list.Close();
    }
}

// ---------------------------------------------------------------------------------------------
// The item information list and the officer browse's items button

std::vector<SInfoBrowseRequest>& InfoListTestBrowses() {
    static std::vector<SInfoBrowseRequest> browses;
    return browses;
}

// Returns at once without opening a list, so the caller carries on as if the browse had already
// been left.
void InfoListTestNote(const SInfoBrowseRequest& request) { InfoListTestBrowses().push_back(request); }

TEST_F(InfoBushouListTest, TheItemsButtonOfABrowseOpensTheItemBrowseOverHisItemsOnly) {
    CGame& game = world.Game();
    game.items[7].ownerId = 11;
    game.items[4].ownerId = 11;
    game.items[6].ownerId = 12;
    game.itemList.Clear();
    for (const int id : {7, 6, 4, 0}) (void)game.itemList.Add(static_cast<std::uint16_t>(id));
    InfoListTestBrowses().clear();
    // The double in place is saved and put back, so later tests find the one they expect.
    const InfoBrowseDouble saved = GetInfoBrowseDouble();
    InstallInfoBrowseDouble(&InfoListTestNote);
    std::uint8_t flag = 1;
    RunPaneButtonList(kInfoBushouItemsButton, 11, &flag);
    // With nobody selected the browse is still requested, but item 0, listed without an owner,
    // must not be in its rows.
    RunPaneButtonList(kInfoBushouItemsButton, -1, &flag);
    InstallInfoBrowseDouble(saved);
    ASSERT_EQ(InfoListTestBrowses().size(), 2u);
    const SInfoBrowseRequest& items = InfoListTestBrowses()[0];
    EXPECT_EQ(items.kind, EInfoListKind::Item);
    std::vector<int> ids = items.rows;
    // Sorted because the item order is checked by another test; what matters here is that 6 and 0
    // are missing.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{4, 7}));
    // The caller's own flag must travel with the request, so that a chain close in the item browse
    // ends the caller's browse too.
    EXPECT_EQ(items.args.chainFlag, &flag);
    EXPECT_TRUE(InfoListTestBrowses()[1].rows.empty()) << "nobody owns the items without an owner";
}

// After the related browse of a pane button run in place the list comes back with the frame's
// focus mark on the line under its cursor line; inside a browse the click only names the button.
TEST_F(InfoBushouListTest, APaneBrowseInPlaceLeavesTheFocusOnTheCursorLine) {
    world.Game().items[5].ownerId = 11;
    FillLists();
    struct Case {
        const char* what;
        bool returnsButton;
        int cursorLine;
        int focusedLine;  // -1: the focus stays on the button
    };
    // A cursor line equal to the line count is one past the last valid index, so there is no line
    // to take the focus and it stays on the button.
    const Case cases[] = {
        {"first line", false, 0, 0},
        {"third line", false, 2, 2},
        {"past the lines", false, kIchiranLineCount, -1},
        {"inside a browse", true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoListTestBrowses().clear();
        const InfoBrowseDouble saved = GetInfoBrowseDouble();
        InstallInfoBrowseDouble(&InfoListTestNote);
        CInfoIchiranBushouList list;
        // Officer 11 owns item 5, so his items button is enabled.
        OpenOver(list, Officers({10, 11, 12}), 11);
        list.returnPaneButton = c.returnsButton;
        list.cursorLine = c.cursorLine;
        CStringButtonListSys& items = list.paneButtons[1];
        // Imitates the state during a click: the button has the focus and is the activated
        // control, which tells the handler which of the two pane buttons was pressed.
        Layers().SetFocus(&items);
        Layers().activated = &items;
        list.OnPaneButtonClicked();
        Layers().activated = nullptr;
        InstallInfoBrowseDouble(saved);
        EXPECT_EQ(InfoListTestBrowses().size(), c.returnsButton ? 0u : 1u);
        // Inside a browse the button is handed back for the loop to act on and nothing is
        // requested. In place, the browse runs at once and no result is left.
        EXPECT_EQ(list.paneButtonResult, c.returnsButton ? kInfoBushouItemsButton : -1);
        EXPECT_TRUE(list.IsVisible());
        if (c.focusedLine < 0) {
            EXPECT_EQ(Layers().hovered, &items);
        } else {
            const CIchiranBushouListLine& line = list.lineObjects[static_cast<std::size_t>(c.focusedLine)];
            EXPECT_EQ(Layers().hovered, &line);
            EXPECT_TRUE(line.IsHovered());
            EXPECT_FALSE(items.IsHovered());
        }
        // The list is destroyed at the end of each round, so the layers must not keep pointers to
        // its button or lines.
        Layers().SetFocus(nullptr);
        Layers().hovered = nullptr;
        list.Close();
    }
}

TEST_F(InfoBushouListTest, TheItemInformationListShowsTheItemNameAlone) {
    CGame& game = world.Game();
    CInfoIchiranItemList list;
    list.Open();
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, 71);
    list.Setup({&game.items[4], &game.items[7]});
    list.SetCheckedRows({&game.items[7]});
    // The second of the two rows is checked, so a list that merely reported its first row would
    // fail.
    EXPECT_EQ(list.GetCheckedId(), 7);
    EXPECT_EQ(list.visibleColumnIds[0], 1);
    EXPECT_EQ(list.visibleColumnIds[1], -1);
    EXPECT_EQ(list.tab.GetTabCount(), 1);
    list.Close();
}

}  // namespace
}  // namespace zorel::test
