// The search window and the display options: the picks behind the list criteria, the filter
// word OK builds, reset and cancel, the knowledge choice read back, the graph rebuilt on OK, and
// the display values changed live, restored by cancel and locked in list and debate mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/game.h"
#include "library/social/social_controls.h"
#include "library/social/social_query.h"
#include "library/social/social_wnd.h"
#include "tests/library/social/social_fixture.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// What the pickers give: nothing, or the first candidate.
bool g_socialQueryPickOne = false;
// Counts picker runs, including those that pick nothing, so a test can tell an unused picker from
// an empty answer.
int g_socialQueryPickerRuns = 0;

// Shared body of the three pickers: the flag chooses between no pick and the first candidate. An
// empty candidate list gives no pick even with the flag set.
template <class Record>
std::vector<const Record*> SocialQueryAnswer(const std::vector<Record*>& candidates) {
    ++g_socialQueryPickerRuns;
    if (!g_socialQueryPickOne || candidates.empty()) return {};
    return {candidates.front()};
}
// The argument is ignored; the candidates come from the list function of the same kind, so an
// answer is an entry the window itself could offer.
std::vector<const CForce*> SocialQueryForces(const std::vector<const CForce*>&) {
    return SocialQueryAnswer(ListSocialQueryForces());
}
std::vector<const CCity*> SocialQueryCities(const std::vector<const CCity*>&) {
    return SocialQueryAnswer(ListSocialQueryCities());
}
std::vector<const CSkill*> SocialQuerySkills(const std::vector<const CSkill*>&) {
    return SocialQueryAnswer(ListSocialQuerySkills());
}

// The window layers' click: a toggle flips as it is pressed, then the control is activated.
void SocialQueryClick(CCmnControl& control) {
    if (control.IsToggle()) control.SetPressed(!control.IsPressed());
    // The control stands as the activated one only while its click runs, and the pointer is
    // cleared afterwards so that the next click does not find an old one.
    GetWindowLayers().activated = &control;
    control.Click();
    GetWindowLayers().activated = nullptr;
}

// Both panels are opened hidden and wired to the screen as their handler, so a simulated click on
// OK or cancel runs through the panel into the screen window. The tests then compare three places:
// the panel's controls, its picks and the shared screen state.
class SocialQueryTest : public SocialTestBase {
protected:
    void SetUp() override {
        SocialTestBase::SetUp();
        g_socialQueryPickOne = false;
        g_socialQueryPickerRuns = 0;
        // The table is installed by its address and is not taken out again by this fixture, so it
        // must be static; a local one would be gone after set-up.
        static const SSocialQueryPickers pickers{&SocialQueryForces, &SocialQueryCities, &SocialQuerySkills};
        InstallSocialQueryPickers(&pickers);
        query.Open();
        query.SetThirdHandler(&wnd, &CSocialWnd::OnPanelApply);
        query.SetExtraHandler(0, &wnd, &CSocialWnd::ClosePanels);
        disp.Open();
        disp.SetThirdHandler(&wnd, &CSocialWnd::OnPanelApply);
        disp.SetExtraHandler(0, &wnd, &CSocialWnd::ClosePanels);
        // As the screen opens them: hidden until a view button shows one.
        query.SetVisible(false);
        disp.SetVisible(false);
        wnd.SetVisible(true);
        // The pickers' candidates: a force with a ruler and a skill in use.
        Ruler(710, kWeiForce);
        // The skill list needs an entry just as the force list needs its ruler: with no candidate
        // the picker would give nothing and the cases that expect a pick would fail.
        GetGameData().skills[0].id = 0;
    }
    void ShowQuery() {
        query.SetVisible(true);
        // Showing the window does not by itself fill it here; this call copies the search in the
        // screen state to its boxes, choice and picks.
        query.LoadSearchToQuery();
    }
    void ShowDisp() {
        disp.SetVisible(true);
        disp.LoadDisplayToOptions();
    }
    // Button ids run on from the reset button's id, so the difference is the index. A smaller id
    // would wrap round to a huge index.
    CStringButton& QueryButton(int id) { return query.buttons[static_cast<std::size_t>(id - kSocialPanelResetId)]; }
    CStringButton& DispButton(int id) { return disp.buttons[static_cast<std::size_t>(id - kSocialPanelResetId)]; }

    CSocialQueryBase& query = GetSocialQuery();
    CSocialDisp& disp = GetSocialDisp();
};

TEST_F(SocialQueryTest, AListCriterionIsCheckedOnlyWhenSomethingIsPicked) {
    for (const bool pick : {false, true}) {
        for (const int bit : {5, 6, 7}) {
            SCOPED_TRACE(testing::Message() << "bit " << bit << (pick ? " picked" : " nothing picked"));
            // The state is cleared for each of the six cases, so a filter bit or list set by one
            // OK cannot pass for the result of the next.
            ResetSocialScreenStateWhole();
            ShowQuery();
            g_socialQueryPickOne = pick;
            const int runs = g_socialQueryPickerRuns;
            // The click first ticks the box, then the picker runs. If it gives nothing the box
            // must be clear again, so its final state follows the picks and not the click.
            SocialQueryClick(*query.CheckOfBit(bit));
            EXPECT_EQ(g_socialQueryPickerRuns, runs + 1) << "the picker runs on every click";
            EXPECT_EQ(query.CheckOfBit(bit)->IsPressed(), pick);
            SocialQueryClick(QueryButton(kSocialPanelOkId));
            const SocialScreenState& s = SocialState();
            EXPECT_EQ((s.searchFilter & (1u << bit)) != 0, pick);
            // Bits 5, 6 and 7 belong to the force, city and skill lists in that order.
            const std::size_t listed = bit == 5 ? s.searchForces.size() : bit == 6 ? s.searchCities.size()
                                                                                   : s.searchSkills.size();
            EXPECT_EQ(listed, pick ? 1u : 0u);
            EXPECT_FALSE(query.IsVisible()) << "OK hides the window";
        }
    }
}

TEST_F(SocialQueryTest, OkBuildsTheFilterWithExactlyOneKnowledgeBit) {
    struct Case {
        int choice;
        std::vector<int> checked;  // criterion bits 3-10 ticked by hand
        std::uint16_t filter;
    };
    // Choice n gives bit n, and a ticked criterion adds the bit of its own number. Choice 2 with
    // criteria 4, 8, 9 and 10 makes 0x4 + 0x10 + 0x100 + 0x200 + 0x400 = 0x714.
    const Case cases[] = {{0, {}, 0x1},
                          {1, {3}, 0x2 | 0x8},
                          {2, {4, 8, 9, 10}, 0x4 | 0x10 | 0x100 | 0x200 | 0x400},
                          {0, {3, 4}, 0x1 | 0x8 | 0x10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice);
        ResetSocialScreenStateWhole();
        ShowQuery();
        SocialQueryClick(*query.selector.buttons[static_cast<std::size_t>(c.choice)]);
        EXPECT_EQ(query.selector.selected, c.choice);
        for (const int bit : c.checked) SocialQueryClick(*query.CheckOfBit(bit));
        SocialQueryClick(QueryButton(kSocialPanelOkId));
        EXPECT_EQ(SocialState().searchFilter, c.filter);
    }
}

TEST_F(SocialQueryTest, ACriterionUncheckedByHandKeepsItsPicksButOkEmptiesTheScreensList) {
    g_socialQueryPickOne = true;
    ShowQuery();
    SocialQueryClick(*query.CheckOfBit(5));
    // The box is cleared directly and not by a click, so no picker runs and the picked force stays
    // in the window.
    query.CheckOfBit(5)->SetPressed(false);
    EXPECT_EQ(query.pickedForces.size(), 1u) << "the window keeps its picks";
    // The screen's list is filled by hand first; otherwise it would be empty from the start and
    // the last check would prove nothing.
    SocialState().searchForces = query.pickedForces;
    SocialQueryClick(QueryButton(kSocialPanelOkId));
    EXPECT_EQ(SocialState().searchFilter & kSocSearchForceList, 0);
    EXPECT_TRUE(SocialState().searchForces.empty());
}

TEST_F(SocialQueryTest, ResetChangesOnlyTheWindowAndCancelKeepsTheSearch) {
    g_socialQueryPickOne = true;
    SocialScreenState& s = SocialState();
    // One knowledge bit, one plain criterion and one list criterion are set together, so the
    // loading, the reset and the cancel are tested on each sort.
    s.searchFilter = kSocSearchKnown | kSocSearchSameForce | kSocSearchForceList;
    s.searchForces = {&GetGameData().forces[0]};
    ShowQuery();
    EXPECT_EQ(query.selector.selected, 1);
    EXPECT_TRUE(query.CheckOfBit(3)->IsPressed());
    EXPECT_EQ(query.pickedForces, s.searchForces);
    SocialQueryClick(QueryButton(kSocialPanelResetId));
    EXPECT_TRUE(query.IsVisible()) << "reset does not close the window";
    EXPECT_EQ(query.selector.selected, 0);
    for (const CCheckButton& check : query.checks) EXPECT_FALSE(check.IsPressed());
    EXPECT_TRUE(query.pickedForces.empty());
    // Reset has emptied the window, but the state still holds the old search. Only OK would carry
    // the empty one over.
    EXPECT_EQ(s.searchFilter, kSocSearchKnown | kSocSearchSameForce | kSocSearchForceList);
    EXPECT_EQ(s.searchForces.size(), 1u);
    SocialQueryClick(QueryButton(kSocialPanelCancelId));
    EXPECT_FALSE(query.IsVisible());
    EXPECT_EQ(s.searchFilter, kSocSearchKnown | kSocSearchSameForce | kSocSearchForceList);
    EXPECT_EQ(s.searchForces.size(), 1u);
}

TEST_F(SocialQueryTest, TheKnowledgeChoiceIsReadKnownFirstThenUnknownThenAll) {
    struct Case {
        std::uint16_t found;
        int choice;
        std::uint16_t kept;
    };
    // In 0x7 all three knowledge bits are set and known wins, leaving 0x2; 0x5 has no known bit,
    // so unknown wins and leaves 0x4. 0x8 names no choice: the selector stays at 2 and the word is
    // unchanged.
    const Case cases[] = {{0x7, 1, 0x2}, {0x5, 2, 0x4}, {0x1 | 0x8, 0, 0x1 | 0x8}, {0x8, 2, 0x8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        query.selector.SelectIndex(2);  // kept when the word names no choice
        SocialState().searchFilter = c.found;
        query.LoadSearchToQuery();
        EXPECT_EQ(query.selector.selected, c.choice);
        // Loading also writes to the state: surplus knowledge bits are removed from the search
        // word, while a criterion bit such as 0x8 stays.
        EXPECT_EQ(SocialState().searchFilter, c.kept);
    }
}

TEST_F(SocialQueryTest, OkRebuildsTheGraphWithoutTheOfficersThatFailTheSearch) {
    Serving(700, kWeiCorps);
    world.SetPlayer(700);
    Serving(701, kWeiCorps);
    Ruler(702, kWuForce);
    // Both officers are equally close to the centre, so closeness cannot explain why one of them
    // leaves the graph. What differs is the force: 701 serves under Wei like the player, and 702
    // rules Wu.
    Close(701, 700, 90);
    Close(702, 700, 90);
    wnd.state.centre = 700;
    wnd.BuildGraph(700);
    // An officer counts as in the graph when he has a parent or stands among the other roots or
    // the leftovers.
    const auto inGraph = [this](int id) { return ParentOf(id) >= 0 || Has(wnd.otherRoots, id) || Has(wnd.leftovers, id); };
    // Officer 702 must be in the graph before the search, or his absence afterwards would say
    // nothing about the filter.
    ASSERT_TRUE(inGraph(702));
    ShowQuery();
    SocialQueryClick(*query.CheckOfBit(3));  // of the player's force
    SocialQueryClick(QueryButton(kSocialPanelOkId));
    EXPECT_TRUE(inGraph(701));
    EXPECT_FALSE(inGraph(702));
}

TEST_F(SocialQueryTest, DisplayChangesAreLiveAndCancelRestoresTheValuesFoundAtShowing) {
    SocialScreenState& s = SocialState();
    // The selector shows two state fields as one choice: 1 is kind 1, 2 is kind 2, and 0 is
    // neither.
    s.displayKind2 = 1;
    s.displaySwitch = {0, 1, 0, 0};
    ShowDisp();
    EXPECT_EQ(disp.selector.selected, 2);
    EXPECT_TRUE(disp.checks[1].IsPressed());
    SocialQueryClick(disp.checks[0]);
    EXPECT_EQ(s.displaySwitch[0], 1) << "a box takes effect at once";
    SocialQueryClick(*disp.selector.buttons[1]);
    EXPECT_EQ(s.displayKind1, 1);
    EXPECT_EQ(s.displayKind2, 0);
    SocialQueryClick(DispButton(kSocialPanelResetId));
    // A sum of 0 means that neither kind is on. Unlike the search window's reset, this one changes
    // the screen state at once.
    EXPECT_EQ(s.displayKind1 + s.displayKind2, 0);
    EXPECT_EQ(s.displaySwitch, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(disp.selector.selected, 0);
    EXPECT_TRUE(disp.IsVisible());
    SocialQueryClick(DispButton(kSocialPanelCancelId));
    EXPECT_FALSE(disp.IsVisible());
    EXPECT_EQ(s.displayKind1, 0);
    // The panel keeps the values it loaded when shown, and cancel puts those back over the later
    // clicks and the reset.
    EXPECT_EQ(s.displayKind2, 1) << "the values found when it was shown, not those before the reset";
    EXPECT_EQ(s.displaySwitch, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));

    // Showing the panel again loads the current values afresh, so this change and its OK do not
    // depend on the cancel before.
    ShowDisp();
    SocialQueryClick(disp.checks[3]);
    SocialQueryClick(DispButton(kSocialPanelOkId));
    EXPECT_FALSE(disp.IsVisible());
    EXPECT_EQ(s.displaySwitch[3], 1) << "OK keeps the change";
}

TEST_F(SocialQueryTest, BothKindsFoundGiveKindOne) {
    SocialState().displayKind1 = 1;
    SocialState().displayKind2 = 1;
    ShowDisp();
    EXPECT_EQ(disp.selector.selected, 1);
    // Loading the panel also repairs the state: kind 1 wins and kind 2 is cleared, so the two are
    // not left on together.
    EXPECT_EQ(SocialState().displayKind2, 0);
}

TEST_F(SocialQueryTest, TheSpeechSwitchCannotBeChangedInListOrDebateMode) {
    struct Case {
        int listMode, debateMode;
        bool enabled;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        SocialState().listMode = static_cast<std::uint8_t>(c.listMode);
        SocialState().debateMode = static_cast<std::uint8_t>(c.debateMode);
        // The switch is on before the panel loads it, so a locked box can be seen to keep its tick
        // and not just to be empty.
        SocialState().displaySwitch[0] = 1;
        ShowDisp();
        // The lock is checked after an update of the panel, once the modes set above have been
        // loaded with it.
        disp.Update();
        EXPECT_EQ(disp.checks[0].IsEnabled(), c.enabled) << c.listMode << c.debateMode;
        EXPECT_TRUE(disp.checks[0].IsPressed()) << "it keeps its value";
        wnd.ClosePanels();
    }
}

TEST_F(SocialQueryTest, TheViewButtonsTogglePanelsAndClosingReleasesThem) {
    SocialControls& controls = GetSocialControls();
    // The view buttons have to be opened before they can be clicked; of these, 1 belongs to the
    // search window and 2 to the display options.
    wnd.OpenControls();
    CCmnControl& search = controls.view[1].control;
    CCmnControl& display = controls.view[2].control;
    SocialQueryClick(search);
    EXPECT_TRUE(query.IsVisible());
    EXPECT_TRUE(search.IsPressed());
    // Clicking the other view button swaps the panels, so no separate close is needed. A second
    // click on the same button hides its panel and releases the button as well.
    SocialQueryClick(display);
    EXPECT_FALSE(query.IsVisible()) << "one panel at a time";
    EXPECT_TRUE(disp.IsVisible());
    EXPECT_TRUE(wnd.IsPanelShown());
    SocialQueryClick(display);
    EXPECT_FALSE(disp.IsVisible()) << "a second click hides it";
    EXPECT_FALSE(display.IsPressed());
    EXPECT_FALSE(wnd.IsPanelShown());
    wnd.CloseControls();
}

}  // namespace
}  // namespace zorel::test
