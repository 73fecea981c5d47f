// The organisation list: the ticked officers ordered by position (either way, both ways,
// neither), the locks round the player's officer as leader, check all passing over who may not
// serve with the leader, OK against the starting set, the working copy the strip writes, the unit
// skills (the highest level, closed up), the panel only while the mouse is on the face area, and
// the strength estimate that never writes the unit table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <memory>
#include <vector>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "lists/hensei_list.h"
#include "rules/army_command.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/columns/bushou_columns.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

// Force 0 ruled by officer 10, with officers 11, 12 and 13 serving in city 0 without a post:
// the ruler may command each of them, they may not command him, and each of them the others.
class HenseiListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        GetBushouColumnState().Reset();
        world.AddForce(0);
        world.AddCorps(0, 0);
        world.AddCity(0, 0);
        for (const int id : {10, 11, 12, 13}) world.AddServing(id, 0, 0);
        world.MakeRuler(0, 10);
        unit.id = 5;
        unit.heikaId = 0;
        unit.bushouId = {-1, -1, -1};
    }
    void TearDown() override {
        GetBushouColumnState().Reset();
        ListHarness::TearDown();
    }
    CBushou* O(int id) { return &world.Officer(id); }
    std::vector<CBushou*> Candidates() { return {O(10), O(11), O(12), O(13)}; }
    void Open(CIchiranHenseiList& list, int mode = kIchiranModeCheck) {
        list.Open();
        list.maxChecked = 3;
        list.Setup(Candidates(), mode, &unit);
    }
    // Toggles the line of the row's officer, as a click does.
    static void Press(CIchiranHenseiList& list, const CBushou* officer) {
        for (CIchiranBushouListLine& line : list.lineObjects) {
            if (line.row.record != officer) continue;
            if (!line.IsEnabled()) return;
            line.SetPressed(!line.IsPressed());
            list.SyncCheckedRows();
            return;
        }
        FAIL() << "no line shows officer " << officer->id;
    }
    static std::vector<int> Checked(const CIchiranHenseiList& list) {
        std::vector<int> ids;
        for (const CBushou* officer : list.checkedRecords) ids.push_back(officer->id);
        return ids;
    }
    static std::vector<int> Locked(const CIchiranHenseiList& list) {
        std::vector<int> ids;
        for (const auto& row : list.rows)
            if (row.locked != 0) ids.push_back(row.record->id);
        return ids;
    }
    TestWorld world;
    CButai unit;
};

TEST_F(HenseiListTest, TheTickedOfficersAreOrderedByPosition) {
    ASSERT_TRUE(IsPositionSuperior(O(10), O(11)));
    ASSERT_FALSE(IsPositionSuperior(O(11), O(10)));
    ASSERT_TRUE(IsPositionSuperior(O(11), O(12)) && IsPositionSuperior(O(12), O(11)));
    struct Case {
        const char* name;
        std::vector<int> ticks;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"the ruler ticked second still leads", {11, 10}, {10, 11}},
        {"the ruler ticked first", {10, 11}, {10, 11}},
        {"each may command the other: the order of ticking", {12, 11}, {12, 11}},
        {"three", {13, 11, 10}, {10, 13, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIchiranHenseiList list;
        Open(list);
        for (const int id : c.ticks) Press(list, O(id));
        EXPECT_EQ(Checked(list), c.order);
        EXPECT_EQ(GetBushouColumnState().markedOfficer, c.order.front()) << "column 158 marks the leader";
        EXPECT_EQ(unit.bushouId[0], c.order.front()) << "the strip shows the leader";
        EXPECT_EQ(unit.bushouId[1], c.order[1]);
        list.Close();
    }
}

TEST_F(HenseiListTest, ThePlayersOfficerAsLeaderLocksWhomHeMayNotCommand) {
    world.SetPlayer(11);
    CIchiranHenseiList list;
    Open(list);
    Press(list, O(11));
    EXPECT_EQ(Locked(list), (std::vector<int>{10})) << "he may not command his ruler";
    Press(list, O(10));
    EXPECT_EQ(Checked(list), (std::vector<int>{11})) << "a locked line takes no tick";
    Press(list, O(11));
    EXPECT_TRUE(Locked(list).empty()) << "unticked, the ruler is free again";
    // The ruler leads: the player's own row is locked, since his position may not command the
    // ruler's.
    Press(list, O(10));
    EXPECT_EQ(Locked(list), (std::vector<int>{11}));
    list.Close();
}

TEST_F(HenseiListTest, CheckAllPassesOverWhoMayNotServeWithTheLeader) {
    world.SetPlayer(11);
    CIchiranHenseiList list;
    Open(list);
    Press(list, O(11));
    list.ToggleAllChecks();
    EXPECT_EQ(Checked(list), (std::vector<int>{11, 12, 13})) << "the ruler passed over";
    EXPECT_EQ(list.switchButtons.buttons[0].imageKind, kIchiranClearAllKind);
    list.ToggleAllChecks();
    EXPECT_TRUE(Checked(list).empty());
    // With nobody ticked the first ticked leads the tests of the rest: under the ruler the
    // player's officer may not serve.
    list.ToggleAllChecks();
    EXPECT_EQ(Checked(list), (std::vector<int>{10, 12, 13}));
    list.Close();
}

TEST_F(HenseiListTest, OkOnlyWhileTheTicksDifferFromTheStartingOnes) {
    CIchiranHenseiList list;
    Open(list);
    list.SetCheckedRowsAndShow({O(11), O(12)});
    list.FillLines(list.topRow);
    CCmnControl& ok = list.okButtons.buttons[0];
    EXPECT_FALSE(ok.IsEnabled());
    Press(list, O(11));
    EXPECT_TRUE(ok.IsEnabled());
    Press(list, O(11));
    EXPECT_EQ(Checked(list), (std::vector<int>{12, 11}));
    EXPECT_TRUE(ok.IsEnabled()) << "the same officers in another order";
    Press(list, O(12));
    Press(list, O(12));
    EXPECT_EQ(Checked(list), (std::vector<int>{11, 12}));
    EXPECT_FALSE(ok.IsEnabled()) << "back to the starting set";
    list.Close();
}

TEST_F(HenseiListTest, TheStripWritesTheWorkingCopyAndNeverTheGamesUnit) {
    CButai& live = world.Game().butais[5];
    live.id = 5;
    live.bushouId = {13, -1, -1};
    unit = live;
    CIchiranHenseiList list;
    Open(list);
    Press(list, O(12));
    Press(list, O(10));
    EXPECT_EQ(unit.bushouId, (std::array<std::int16_t, 3>{10, 12, -1}));
    EXPECT_EQ(live.bushouId, (std::array<std::int16_t, 3>{13, -1, -1}));
    // The view mode shows the copy as the caller filled it.
    list.Close();
    CIchiranHenseiList view;
    unit.bushouId = {13, -1, -1};
    Open(view, kIchiranModeView);
    view.SortByChecked();
    EXPECT_EQ(unit.bushouId, (std::array<std::int16_t, 3>{13, -1, -1}));
    view.Close();
}

TEST_F(HenseiListTest, UnitSkillsTakeTheHighestLevelAndCloseUp) {
    world.Officer(10).skillLevel[12] = 2;
    world.Officer(11).skillLevel[12] = 3;
    world.Officer(12).skillLevel[17] = 1;
    world.Officer(13).skillLevel[15] = 4;  // not in the unit
    unit.bushouId = {10, 11, 12};
    EXPECT_EQ(ListHenseiUnitSkills(&unit), (std::vector<std::pair<int, int>>{{12, 3}, {17, 1}}));
    unit.bushouId = {-1, -1, -1};
    EXPECT_TRUE(ListHenseiUnitSkills(&unit).empty());
}

TEST_F(HenseiListTest, ThePanelShowsOnlyWhileTheMouseIsOnTheFaceArea) {
    CIchiranHenseiList list;
    Open(list);
    Press(list, O(10));
    const SViewPoint at = GetAbsolutePosition(list.infoWindow.hoverArea);
    const SViewRect faces{at.x, at.y, list.infoWindow.hoverArea.width, list.infoWindow.hoverArea.height};
    Feed({faces.x + 10, faces.y + 10, 0});
    (void)RunFrame();
    list.infoWindow.Update();
    EXPECT_EQ(list.infoWindow.panel.unit, &unit);
    EXPECT_EQ(list.infoWindow.panel.y, faces.y - kHenseiPanelHeightAbove);
    Feed({faces.x + faces.width + 40, faces.y + 10, 0});
    (void)RunFrame();
    list.infoWindow.Update();
    EXPECT_EQ(list.infoWindow.panel.unit, nullptr) << "off the face area";
    list.Close();
}

TEST_F(HenseiListTest, TheStrengthEstimateLeavesTheUnitTableAsItWas) {
    CGame& game = world.Game();
    // Every unit record in use: the estimate used to need a free one.
    for (std::size_t n = 0; n < CButai::kCount; ++n) {
        game.butais[n].id = static_cast<std::uint16_t>(n);
        game.butais[n].gunzeiId = 0;
    }
    const auto before = std::make_unique<std::array<CButai, CButai::kCount>>(game.butais);
    unit.bushouId = {10, 11, -1};
    const int estimate = EstimateHenseiStrength(&unit);
    EXPECT_GE(estimate, 25);
    EXPECT_LE(estimate, 200);
    const SButaiInfoPanelTexts texts = BuildButaiInfoPanelTexts(&unit);
    EXPECT_EQ(texts.values[4], std::to_string(estimate));
    const auto fields = [](const CButai& u) {
        return std::tie(u.id, u.gunzeiId, u.cityId, u.bushouId, u.counter, u.troops, u.wounded, u.thirdCount, u.heikaId,
                        u.heikaId2);
    };
    for (std::size_t n = 0; n < CButai::kCount; ++n) EXPECT_TRUE(fields((*before)[n]) == fields(game.butais[n])) << n;
    // Without a leader nothing can be scored.
    unit.bushouId = {-1, 11, -1};
    EXPECT_EQ(EstimateHenseiStrength(&unit), -1);
    EXPECT_TRUE(BuildButaiInfoPanelTexts(&unit).name.empty());
}

TEST_F(HenseiListTest, ALeaderAloneReadsTheMissingTextForBothDeputies) {
    unit.bushouId = {10, -1, -1};
    const SButaiInfoPanelTexts texts = BuildButaiInfoPanelTexts(&unit);
    EXPECT_EQ(texts.deputies, std::string(GetSystemText(648)) + GetSystemText(1003) + GetSystemText(648));
}

// The strip marks a bond only on the face of the deputy bound to the leader, and a unit of a
// leader alone shows neither mark.
TEST_F(HenseiListTest, TheBondMarkSitsOnTheBoundDeputysFaceOnly) {
    world.Game().kizunas[5].bondGrade = 1;
    world.SetBond(10, 0, 12, 5);
    CIchiranHenseiInfoWin strip;
    strip.SetVisible(true);
    strip.unit = &unit;
    const struct {
        std::array<std::int16_t, 3> officers;
        bool first, second;
    } cases[] = {{{10, 11, 12}, false, true}, {{10, 12, 11}, true, false}, {{10, -1, -1}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.officers[1] << ", " << c.officers[2]);
        unit.bushouId = c.officers;
        strip.Draw();
        EXPECT_EQ(!strip.bondMarks[0].IsHidden(), c.first);
        EXPECT_EQ(!strip.bondMarks[1].IsHidden(), c.second);
    }
}

}  // namespace
}  // namespace zorel::test
