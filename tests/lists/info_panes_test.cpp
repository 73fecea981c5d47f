// The detail panes of the officer, unit and army information lists: what each pane shows of the
// records (the halved abilities of an officer in a bad condition, the mission page's rows by letter
// kind, the quest goal, the bond marks towards the player's officer, the unit skills' order, the
// army's commanders closed up, its totals and the order marker).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/game.h"
#include "data/force.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "data/heika.h"
#include "data/item.h"
#include "data/ninmujou.h"
#include "data/player.h"
#include "data/rank.h"
#include "lists/hensei_list.h"
#include "lists/info_bushou_pane.h"
#include "lists/info_butai_pane.h"
#include "lists/info_city_pane.h"
#include "lists/info_force_pane.h"
#include "lists/info_gundan_pane.h"
#include "lists/info_gunzei_pane.h"
#include "lists/info_item_pane.h"
#include "lists/info_pane.h"
#include "rules/butai_values.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/columns/gunzei_columns.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "tests/rules/test_world.h"
#include "tests/text/text_fixture.h"
#include "turn/quest_fields.h"
#include "ui/toolkit/window.h"

namespace zorel::test {
namespace {

class InfoPaneTest : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        LoadTexts();
        world.AddForce(0);
        world.AddCorps(0, 0);
        world.AddCity(0, 0);
        for (const int id : {10, 11, 12, 13, 14}) (void)world.AddServing(id, 0, 0);
        world.MakeRuler(0, 10);
        world.SetPlayer(10);
        list.SetVisible(true);
    }

    TestWorld world;
    CCmnWindow list;
};

// ---------------------------------------------------------------------------------------------
// The corps and force panes' statistics

using InfoStatisticsPaneTest = InfoPaneTest;

struct SStatisticsRow {
    int column;
    int x;
    int y;
    int width;
    int anchor;
    int cells = 8;
};

// Each row of a statistics block at its place, labelled with its column's
// header (eight characters wide unless the row says otherwise), showing its column's text, and
// the one column with a unit followed by system text 526.
template <class Pane, class Header, class Value>
void ExpectStatisticsRows(const Pane& pane, std::size_t first, const std::vector<SStatisticsRow>& rows, int unitColumn,
                          Header header, Value value) {
    ASSERT_EQ(pane.rows.used, first + rows.size());
    for (const SStatisticsRow& r : rows) {
        SCOPED_TRACE(r.column);
        const CKoumokuParamString* found = nullptr;
        for (std::size_t n = first; n < pane.rows.used; ++n)
            if (pane.rows.items[n].x == r.x && pane.rows.items[n].y == r.y) found = &pane.rows.items[n];
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->width, r.width);
        EXPECT_EQ(found->captionChars, r.cells);
        EXPECT_EQ(found->value.anchor, r.anchor);
        EXPECT_STREQ(found->GetItemText(0), header(r.column));
        std::string text = value(r.column);
        if (r.column == unitColumn) text += GetSystemText(526);
        EXPECT_EQ(std::string(found->GetItemText(1)), text);
    }
}

TEST_F(InfoStatisticsPaneTest, TheCorpsRowsStandByColumnAndColumnFourTakesItsUnit) {
    CGundan& corps = world.Game().gundans[0];
    corps.leaderId = 11;
    SInfoGundanPane pane;
    pane.Paint(list, &corps, 0);
    const std::vector<SStatisticsRow> rows = {
        {12, 176, 223, 170, 7}, {13, 176, 249, 170, 7}, {14, 176, 275, 170, 7}, {15, 176, 301, 170, 7},
        {16, 386, 223, 170, 7}, {17, 386, 249, 170, 7}, {18, 386, 301, 170, 7}, {2, 176, 338, 190, 1},
        {3, 176, 364, 540, 1},  {4, 386, 338, 130, 1},  {5, 536, 338, 180, 1},
    };
    ExpectStatisticsRows(
        pane, 4, rows, 4, [](int column) { return GetGundanColumnHeader(column); },
        [&corps](int column) {
            int key = 0;
            return std::string(GetGundanColumnValue(column, &corps, &key));
        });
    // Off page 0 the block is not painted.
    pane.Paint(list, &corps, 1);
    EXPECT_EQ(pane.rows.used, 4u);
}

TEST_F(InfoStatisticsPaneTest, TheForceRowsStandByColumnAndColumnFiveTakesItsUnit) {
    CForce& force = world.Game().forces[0];
    SInfoForcePane pane;
    pane.Paint(list, &force, 0);
    const std::vector<SStatisticsRow> rows = {
        {26, 156, 223, 170, 7}, {27, 156, 249, 170, 7}, {28, 156, 275, 170, 7}, {29, 156, 301, 170, 7},
        {30, 366, 223, 170, 7}, {31, 366, 249, 170, 7}, {32, 366, 301, 170, 7}, {17, 576, 223, 120, 1},
        {18, 576, 249, 120, 1}, {15, 736, 223, 130, 1}, {16, 736, 249, 130, 1}, {22, 736, 275, 130, 1},
        {23, 736, 301, 130, 1}, {19, 736, 327, 170, 1}, {20, 736, 353, 170, 1}, {21, 736, 379, 130, 1},
        {3, 156, 415, 190, 1},  {4, 156, 441, 540, 1},  {5, 366, 415, 130, 1},  {6, 516, 415, 180, 1},
    };
    ExpectStatisticsRows(
        pane, 8, rows, 5, [](int column) { return GetForceColumnHeader(column); },
        [&force](int column) {
            int key = 0;
            return std::string(GetForceColumnValue(column, &force, &key, -1));
        });
    pane.Paint(list, &force, 1);
    EXPECT_EQ(pane.rows.used, 8u);
}

// The city pane's values page: its eighteen rows below the head's nine, column 11 with its unit.
TEST_F(InfoStatisticsPaneTest, TheCityValueRowsStandByColumnAndColumnElevenTakesItsUnit) {
    CCity& city = world.Game().cities[0];
    SInfoCityPane pane;
    pane.Paint(list, &city, 0);
    const std::vector<SStatisticsRow> rows = {
        {18, 361, 223, 160, 7},     {50, 361, 249, 160, 7},     {51, 361, 275, 160, 7},     {52, 361, 301, 160, 7},
        {19, 541, 223, 160, 7},     {53, 541, 249, 160, 7},     {21, 721, 249, 190, 7, 12}, {54, 721, 275, 190, 7, 12},
        {23, 721, 301, 190, 7, 12}, {25, 721, 327, 190, 7, 12}, {26, 721, 353, 190, 7, 12}, {9, 361, 464, 190, 1},
        {10, 361, 490, 540, 1},     {11, 571, 464, 130, 1},     {12, 721, 464, 180, 1},     {63, 361, 412, 110, 1},
        {64, 501, 412, 110, 1},     {65, 641, 412, 150, 1, 12},
    };
    ExpectStatisticsRows(
        pane, 9, rows, 11, [](int column) { return GetCityColumnHeader(column); },
        [&city](int column) {
            int key = 0;
            return std::string(GetCityColumnValue(column, &city, &key, nullptr));
        });
}

// ---------------------------------------------------------------------------------------------
// The officer pane

using BushouPaneTest = InfoPaneTest;

TEST_F(BushouPaneTest, AnyConditionButHealthHalvesTheShownAbilities) {
    struct Case {
        int ability;
        int condition;
        int shown;
        bool marked;
    };
    // Only 0 is healthy: a stored value above 2 counts as a bad condition.
    const Case cases[] = {{0, 0, 1, false},   {255, 0, 100, false}, {255, 1, 50, true}, {81, 2, 40, true},
                          {81, 255, 40, true}, {1, 1, 1, true}};
    CBushou& o = world.Officer(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ability * 1000 + c.condition);
        o.ability.fill(static_cast<std::uint8_t>(c.ability));
        o.condition = static_cast<std::uint8_t>(c.condition);
        o.state = 2;
        EXPECT_EQ(IsInfoConditionWeak(&o), c.marked);
        SInfoBushouPane pane;
        std::array<CCmnSkillMarkerString, 20> skills;
        pane.Paint(list, &o, 2, skills);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(pane.shownAbilities[static_cast<std::size_t>(n)], c.shown);
            EXPECT_EQ(pane.abilityStyles[static_cast<std::size_t>(n)], c.marked ? 11 : 9);
        }
        // The post marker always, the condition marker only for a bad condition.
        EXPECT_EQ(pane.markers.used, c.marked ? 2u : 1u);
    }
    // The condition marker only for an officer still about: states 0-4, or 5 unless post 17.
    struct Gone {
        int state;
        int post;
        bool marked;
    };
    const Gone gone[] = {{5, 3, true}, {5, 17, false}, {6, 3, false}};
    o.condition = 1;
    for (const Gone& g : gone) {
        o.state = static_cast<std::uint8_t>(g.state);
        o.post = static_cast<std::uint8_t>(g.post);
        SInfoBushouPane pane;
        std::array<CCmnSkillMarkerString, 20> skills;
        pane.Paint(list, &o, 2, skills);
        EXPECT_EQ(pane.markers.used, g.marked ? 2u : 1u) << g.state << " " << g.post;
    }
}

// The bonus beside an ability adds the best item of its type and the rank's level, each up to 10,
// and shows at most 20; a rank of the other kind gives nothing.
TEST_F(BushouPaneTest, TheAbilityBonusAddsTheBestItemAndTheRankUpToTwenty) {
    CGame& game = world.Game();
    CBushou& o = world.Officer(11);
    CRank& rank = game.ranks[4];
    rank.id = 4;
    rank.rankLevel = 10;
    o.rankId = 4;
    CItem& item = game.items[0];
    item.ownerId = 11;
    item.itemType = 0;
    item.itemValue = 10;
    struct Case {
        int rankKind;
        int bonus0;  // ability 0: the item and a civil rank
        int bonus2;  // ability 2: a military rank alone
    };
    for (const Case& c : {Case{3, 20, 10}, Case{1, 20, 0}, Case{2, 10, 10}}) {
        rank.rankKind = static_cast<std::uint8_t>(c.rankKind);
        EXPECT_EQ(GetInfoAbilityBonus(&o, 0), c.bonus0) << "rank kind " << c.rankKind;
        EXPECT_EQ(GetInfoAbilityBonus(&o, 2), c.bonus2) << "rank kind " << c.rankKind;
    }
}

TEST_F(BushouPaneTest, TheMissionPageIsPaintedForThePlayersOwnOfficerOnly) {
    world.GiveLetter(2200, 0, {10});
    std::array<CCmnSkillMarkerString, 20> skills;
    SInfoBushouPane pane;
    pane.Paint(list, &world.Officer(11), 3, skills);
    EXPECT_EQ(pane.rows.used, 11u) << "the common part alone";
    pane.Paint(list, &world.Officer(10), 3, skills);
    EXPECT_GT(pane.rows.used, 11u);
    EXPECT_EQ(pane.missionRows.letterKind, 0);
    // Every pane control is hidden before the next frame paints.
    pane.HideAll(skills);
    EXPECT_EQ(pane.rows.used, 0u);
    for (const CKoumokuParamString& row : pane.rows.items) EXPECT_FALSE(row.visible != 0);
}

// The common part's name line: the list's pane starts it right of the portrait, the captive's
// window, with no list on its left, 120 pixels further left, and gives the post's marker the dimmed
// plate 6 with text style 12 where the list's pane gives plate 0.
TEST_F(BushouPaneTest, TheNameLineByLayout) {
    struct Case {
        EInfoBushouPaneLayout layout;
        int nameX;
        int rowX;
        int markerX;
        int plate;
        int markerStyle;
    };
    const Case cases[] = {
        {EInfoBushouPaneLayout::List, 164, 534, 824, 0, 9},
        {EInfoBushouPaneLayout::Profile, 44, 414, 704, 6, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameX);
        SInfoBushouPane pane;
        pane.layout = c.layout;
        std::array<CCmnSkillMarkerString, 20> skills;
        pane.Paint(list, &world.Officer(11), 2, skills);
        ASSERT_GE(pane.labels.used, 3u);
        EXPECT_EQ(pane.labels.items[0].x, c.nameX);
        EXPECT_EQ(pane.labels.items[1].x, c.nameX + 90);
        EXPECT_EQ(pane.labels.items[2].x, c.nameX + 140);
        ASSERT_GE(pane.rows.used, 3u);
        for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(pane.rows.items[n].x, c.rowX + 100 * static_cast<int>(n)) << n;
        ASSERT_GE(pane.markers.used, 1u);
        EXPECT_EQ(pane.markers.items[0].x, c.markerX);
        EXPECT_EQ(pane.markers.items[0].marker, c.plate);
        EXPECT_EQ(pane.markers.items[0].value.colourSlot, c.markerStyle);
    }
}

// The family page's rows stand by column: the two short columns of parents' kin (86, 87) at x 363
// above each other and their neighbours (88, 89) at x 453; the captive's window gives column 96 a
// label of four characters where the list's pane gives it six.
TEST_F(BushouPaneTest, TheFamilyRowsStandByColumnAndTheCaptiveWindowNarrowsColumn96) {
    struct Row {
        int column;
        int x;
        int y;
        int width;
        int listChars;
        int profileChars;
        int anchor;
    };
    constexpr Row kRows[20] = {
        {106, 363, 207, 130, 6, 6, 1}, {86, 363, 233, 70, 4, 4, 1},   {87, 363, 259, 70, 4, 4, 1},
        {88, 453, 233, 70, 4, 4, 1},   {89, 453, 259, 70, 4, 4, 1},   {90, 363, 285, 160, 4, 4, 1},
        {104, 553, 233, 90, 8, 8, 1},  {156, 553, 259, 90, 8, 8, 1},  {93, 673, 233, 110, 8, 8, 1},
        {94, 673, 259, 110, 8, 8, 1},  {95, 673, 285, 110, 8, 8, 1},  {96, 803, 233, 110, 6, 4, 1},
        {97, 803, 259, 110, 4, 4, 1},  {91, 363, 321, 160, 8, 8, 4},  {98, 363, 361, 160, 8, 8, 7},
        {101, 363, 387, 160, 8, 8, 7}, {99, 363, 413, 160, 8, 8, 7},  {102, 363, 439, 160, 8, 8, 7},
        {100, 363, 465, 160, 8, 8, 7}, {103, 363, 491, 160, 8, 8, 7},
    };
    for (const EInfoBushouPaneLayout layout : {EInfoBushouPaneLayout::List, EInfoBushouPaneLayout::Profile}) {
        const bool profile = layout == EInfoBushouPaneLayout::Profile;
        SCOPED_TRACE(profile ? "captive's window" : "list pane");
        SInfoBushouPane pane;
        pane.layout = layout;
        std::array<CCmnSkillMarkerString, 20> skills;
        pane.Paint(list, &world.Officer(11), 1, skills);
        ASSERT_EQ(pane.rows.used, 31u) << "the common part's eleven and the page's twenty";
        for (std::size_t n = 0; n < 20; ++n) {
            const Row& r = kRows[n];
            const CKoumokuParamString& row = pane.rows.items[11 + n];
            SCOPED_TRACE(r.column);
            EXPECT_STREQ(row.GetItemText(0), GetBushouColumnHeader(r.column));
            EXPECT_EQ(row.x, r.x);
            EXPECT_EQ(row.y, r.y);
            EXPECT_EQ(row.width, r.width);
            EXPECT_EQ(row.captionChars, profile ? r.profileChars : r.listChars);
            EXPECT_EQ(row.value.anchor, r.anchor);
        }
    }
}

// The tactic's cost row: the list's pane empties its label with no tactic and reads the value
// from the left; the captive's window keeps label 1506 and reads it from the right. The value is
// the cost, at most 200, in tenths.
TEST_F(BushouPaneTest, TheTacticCostRowByLayoutAndTactic) {
    CBushou& o = world.Officer(11);
    world.Game().tactics[7].tacticCost = 255;
    struct Case {
        EInfoBushouPaneLayout layout;
        int tactic;
        bool label;
        const char* value;
        int anchor;
    };
    const Case cases[] = {
        {EInfoBushouPaneLayout::List, 7, true, "20", 1},
        {EInfoBushouPaneLayout::List, -1, false, "", 1},
        {EInfoBushouPaneLayout::Profile, 7, true, "20", 7},
        {EInfoBushouPaneLayout::Profile, 300, true, "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tactic);
        SCOPED_TRACE(c.layout == EInfoBushouPaneLayout::Profile ? "captive's window" : "list pane");
        o.auxId = static_cast<std::int16_t>(c.tactic);
        SInfoBushouPane pane;
        pane.layout = c.layout;
        std::array<CCmnSkillMarkerString, 20> skills;
        pane.Paint(list, &o, 0, skills);
        ASSERT_EQ(pane.rows.used, 23u);
        const CKoumokuParamString& row = pane.rows.items[22];
        EXPECT_EQ(row.x, 483);
        EXPECT_EQ(row.y, 439);
        EXPECT_STREQ(row.GetItemText(0), c.label ? GetSystemText(1506) : "");
        EXPECT_STREQ(row.GetItemText(1), c.value);
        EXPECT_EQ(row.value.anchor, c.anchor);
    }
}

TEST_F(BushouPaneTest, FillMissionRowsLaysOutEachLetterKind) {
    struct Case {
        int kind;
        int layout;
        std::set<int> hidden;
    };
    const Case cases[] = {
        {0, 0, {}},        {12, 0, {}},      {11, 0, {}},    {20, 0, {6, 7}},          {22, 0, {6, 7}},
        {24, 0, {5, 6, 7}}, {25, 0, {6, 7}}, {30, 1, {6, 7}}, {31, 1, {7}},             {33, 1, {7}},
        {35, 1, {7}},      {40, 2, {6, 7}},  {42, 2, {6, 7}}, {53, 0, {4, 5, 6, 7}},    {51, 0, {4, 5, 6, 7}},
    };
    CGame& game = world.Game();
    game.state.dayCount = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CNinmujou& letter = world.GiveLetter(2200, c.kind, {10});
        letter.letterValue = 110;
        const SInfoMissionRows rows = FillMissionRows(&world.Officer(10));
        EXPECT_EQ(rows.layout, c.layout);
        EXPECT_EQ(rows.values[1], GetNinmuName(c.kind));
        for (int row = 1; row <= 7; ++row) EXPECT_EQ(rows.hidden[static_cast<std::size_t>(row)], c.hidden.count(row) == 1) << row;
        // The deadline row (row 4 in layout 0, row 5 in the others) is not overdue.
        const std::size_t deadline = c.layout == 0 ? 4 : 5;
        if (c.hidden.count(static_cast<int>(deadline)) == 0) {
            EXPECT_EQ(rows.valueStyle[deadline], 9);
        }
    }
    // A kind no layout names leaves every row empty.
    world.GiveLetter(2200, 59, {10});
    const SInfoMissionRows other = FillMissionRows(&world.Officer(10));
    EXPECT_EQ(other.layout, 0);
    for (const std::string& value : other.values) EXPECT_TRUE(value.empty());
}

TEST_F(BushouPaneTest, APassedDeadlineAndTheWorkLeftShowInTheirRows) {
    CGame& game = world.Game();
    game.state.dayCount = 100;
    CNinmujou& letter = world.GiveLetter(2200, 0, {10});
    letter.letterValue = 99;
    letter.goalWord[0] = 100;
    world.Officer(10).missionValue[1] = 30;
    SInfoMissionRows rows = FillMissionRows(&world.Officer(10));
    EXPECT_EQ(rows.values[4], GetSystemText(1521));
    EXPECT_EQ(rows.valueStyle[4], 2);
    EXPECT_EQ(rows.values[5], "30");
    EXPECT_EQ(rows.values[6], "70");
    world.Officer(10).missionValue[1] = 120;
    letter.letterValue = 100;
    rows = FillMissionRows(&world.Officer(10));
    EXPECT_EQ(rows.valueStyle[4], 9) << "due today is not overdue";
    EXPECT_EQ(rows.values[6], GetSystemText(1580)) << "nothing left to do";
    // Without a letter nothing is written.
    world.Officer(10).ninmujouId = -1;
    rows = FillMissionRows(&world.Officer(10));
    EXPECT_EQ(rows.layout, 0);
    EXPECT_TRUE(rows.values[1].empty());
    EXPECT_EQ(FillMissionRows(nullptr).layout, 0);
}

TEST_F(BushouPaneTest, TheRowLabelsFollowTheLayoutAndTheLetterKind) {
    struct Case {
        int layout;
        int code;
        int kind;
        int label;
    };
    const Case cases[] = {{0, 2, 1, 515}, {0, 2, 20, 515}, {0, 2, 25, 1079}, {0, 2, 21, 566}, {1, 2, 30, 566},
                          {2, 2, 40, 1116}, {0, 5, 0, 501},  {1, 5, 30, 1113}, {2, 5, 40, 1115}, {1, 6, 30, 501},
                          {0, 8, 0, 653},   {1, 8, 30, -1},  {2, 7, 40, -1},   {0, 3, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(GetMissionRowLabel(c.layout, c.code, c.kind), c.label) << c.layout << " " << c.code << " " << c.kind;
}

TEST_F(BushouPaneTest, TheQuestGoalIsADashOutsideAQuestInStateZeroOrOne) {
    CPlayer& p = world.Game().player;
    struct Case {
        int quest;
        int state;
    };
    const Case cases[] = {{255, 0}, {5, 2}, {5, 3}, {5, 4}, {100, 0}};
    for (const Case& c : cases) {
        quest_fields::QuestId(p) = static_cast<std::uint8_t>(c.quest);
        quest_fields::QuestState(p) = static_cast<std::uint8_t>(c.state);
        EXPECT_STREQ(GetQuestGoalText(), "-") << c.quest << " " << c.state;
    }
}

// ---------------------------------------------------------------------------------------------
// The unit pane

using ButaiPaneTest = InfoPaneTest;

TEST_F(ButaiPaneTest, BondMarksShowOnlyTowardsThePlayersOfficer) {
    (void)world.AddArmy(3, 11);
    CButai& unit = world.Game().butais[3];
    unit.bushouId = {11, 10, 12};
    world.SetBond(11, 0, 10, 4);
    world.SetBond(10, 0, 11, 4);
    world.SetBond(12, 0, 13, 5);
    world.SetBond(13, 0, 12, 5);
    // The leader is bonded to the player, the first deputy is the player, the second is bonded
    // to someone else.
    EXPECT_EQ(GetButaiPaneBondMarks(&unit), (std::array<bool, 3>{true, false, false}));
    world.Game().player.bushouId = 0xFFFF;
    EXPECT_EQ(GetButaiPaneBondMarks(&unit), (std::array<bool, 3>{false, false, false})) << "no player's officer";
}

TEST_F(ButaiPaneTest, TheSkillMarksAndTheEmptyDeputySlots) {
    (void)world.AddArmy(3, 11);
    CButai& unit = world.Game().butais[3];
    unit.bushouId = {11, -1, -1};
    // Each unit skill at its own level, so a mark tells which skill it shows.
    CBushou& leader = world.Officer(11);
    for (int skill = 10; skill < 20; ++skill) leader.skillLevel[static_cast<std::size_t>(skill)] = static_cast<std::uint8_t>(skill - 9);
    leader.auxId = -1;
    SInfoButaiPane pane;
    pane.Paint(list, &unit);
    struct Mark {
        int x;
        int y;
        int skill;
    };
    const Mark marks[10] = {{358, 214, 10}, {468, 214, 11}, {578, 214, 12}, {688, 214, 15}, {798, 214, 13},
                            {358, 240, 14}, {468, 240, 16}, {578, 240, 17}, {688, 240, 18}, {798, 240, 19}};
    for (std::size_t n = 0; n < 10; ++n) {
        const CCmnSkillMarkerString& m = pane.skillMarks[n];
        EXPECT_EQ(m.x, marks[n].x) << n;
        EXPECT_EQ(m.y, marks[n].y) << n;
        EXPECT_EQ(m.level, std::min(marks[n].skill - 9, 9)) << n;
    }
    EXPECT_EQ(pane.shownTactics, 0) << "a leader without a tactic";
    // The deputies' labels are empty: the label after the leader's name pair is the deputy heading.
    EXPECT_STREQ(pane.labels.items[10].GetText(), "");
    EXPECT_STREQ(pane.labels.items[12].GetText(), "");
}

// ---------------------------------------------------------------------------------------------
// The army pane

using GunzeiPaneTest = InfoPaneTest;

TEST_F(GunzeiPaneTest, CommandersCloseUpAndTheTotalsAverageByWholeUnits) {
    CGunzei& army = world.AddArmy(3, 11);
    CGame& game = world.Game();
    for (const int id : {4, 5}) {
        CButai& unit = game.butais[static_cast<std::size_t>(id)];
        unit.Clear();
        unit.id = static_cast<std::uint16_t>(id);
        unit.cityId = 0;
        unit.bushouId.fill(-1);
        unit.memberId.fill(-1);
    }
    army.butaiId.fill(0xFFFF);
    army.butaiId[0] = 3;
    army.butaiId[1] = 4;  // a unit without a leader
    army.butaiId[2] = 5;
    game.butais[3].bushouId = {11, 12, -1};
    game.butais[3].memberId[4] = 14;
    game.butais[5].bushouId = {13, -1, -1};
    // Troop types whose values sum to 32 over the three units: an average of 10, 2 dropped.
    game.heikas[1].attr[3] = 10;
    game.heikas[2].attr[3] = 11;
    game.butais[3].heikaId = 1;
    game.butais[4].heikaId = 2;
    game.butais[5].heikaId = 2;
    EXPECT_EQ(GetGunzeiPaneCommanders(&army), (std::vector<int>{11, 13}));
    const SGunzeiPaneTotals totals = GetGunzeiPaneTotals(&army);
    EXPECT_EQ(totals.units, 3);
    EXPECT_EQ(totals.commanders, 3);
    EXPECT_EQ(totals.officers, 1);
    // Three units: the sums divided by three, the remainder dropped.
    long long attack = 0;
    long long heika = 0;
    for (const int id : {3, 4, 5}) {
        attack += GetButaiAttackPower(&game.butais[static_cast<std::size_t>(id)], 0);
        heika += GetButaiHeikaValue(&game.butais[static_cast<std::size_t>(id)], 0);
    }
    EXPECT_EQ(heika, 32);
    EXPECT_EQ(totals.averageAttack, attack / 3);
    EXPECT_EQ(totals.averageHeika, heika / 3);
    CGunzei one = army;
    one.butaiId.fill(0xFFFF);
    one.butaiId[0] = 3;
    const SGunzeiPaneTotals single = GetGunzeiPaneTotals(&one);
    EXPECT_EQ(single.units, 1);
    EXPECT_EQ(single.averageAttack, GetButaiAttackPower(&game.butais[3], 0)) << "one unit: its own ratings";
    EXPECT_EQ(single.averageHeika, GetButaiHeikaValue(&game.butais[3], 0));
    one.butaiId.fill(0xFFFF);
    const SGunzeiPaneTotals none = GetGunzeiPaneTotals(&one);
    EXPECT_EQ(none.averageAttack, 0);
    EXPECT_EQ(none.averageHeika, 0);
    EXPECT_TRUE(GetGunzeiPaneCommanders(&one).empty());
    SInfoGunzeiPane pane;
    pane.Paint(list, &army);
    EXPECT_EQ(pane.shownCommanders, (std::vector<int>{11, 13}));
}

TEST_F(GunzeiPaneTest, TheHeadRowsShowTheirColumnsAndCountsWhereTheyStand) {
    CGunzei& army = world.AddArmy(3, 11);
    world.Game().butais[3].bushouId = {11, 12, -1};
    world.Game().butais[3].memberId[2] = 14;
    const SGunzeiPaneTotals totals = GetGunzeiPaneTotals(&army);
    ASSERT_EQ(totals.commanders, 2);
    ASSERT_EQ(totals.officers, 1);
    const auto column = [&army](int id) {
        int key = 0;
        return std::string(GetGunzeiColumnValue(id, &army, &key));
    };
    const auto header = [](int id) { return std::string(GetGunzeiColumnHeader(id)); };
    struct Row {
        int x, y, width;
        std::string caption, value;
        int cells, anchor;
    };
    // The leader's unit's 0-180 value is followed by the day text in the head, unlike the list's
    // plain column.
    const Row rows[] = {
        {522, 63, 130, header(8), column(8), 4, 1},
        {672, 63, 150, header(9), column(9), 4, 1},
        {383, 93, 130, header(14), column(14), 4, 1},
        {383, 119, 130, header(15), column(15), 4, 1},
        {383, 145, 70, GetSystemText(783), "2", 4, 7},
        {553, 93, 110, header(17), column(17), 4, 7},
        {553, 119, 110, header(18), column(18), 4, 7},
        {553, 145, 110, header(16), column(16) + GetSystemText(526), 4, 7},
        {703, 93, 130, GetSystemText(1162), std::to_string(totals.averageAttack), 8, 7},
        {703, 119, 130, GetSystemText(1163), std::to_string(totals.averageHeika), 8, 7},
        {703, 145, 130, GetSystemText(1047), "1", 8, 7},
    };
    SInfoGunzeiPane pane;
    pane.Paint(list, &army);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const CKoumokuParamString& row = pane.rows.items[i];
        EXPECT_EQ(row.x, r.x) << i;
        EXPECT_EQ(row.y, r.y) << i;
        EXPECT_EQ(row.width, r.width) << i;
        EXPECT_EQ(std::string(row.GetItemText(0)), r.caption) << i;
        EXPECT_EQ(std::string(row.GetItemText(1)), r.value) << i;
        EXPECT_EQ(row.captionChars, r.cells) << i;
        EXPECT_EQ(row.value.anchor, r.anchor) << i;
    }
}

TEST_F(GunzeiPaneTest, TheOrderMarkerShowsForAnArmyThePlayerDoesNotCommand) {
    CGunzei& army = world.AddArmy(3, 11);
    SInfoGunzeiPane pane;
    struct Case {
        int leader;
        std::uint8_t playerFlag;
        bool marker;
    };
    // Led by the player's officer, or flagged as his, the army takes his orders.
    const Case cases[] = {{10, 0, false}, {11, 1, false}, {11, 0, true}};
    for (const Case& c : cases) {
        army.leaderId = static_cast<std::uint16_t>(c.leader);
        army.playerFlag = c.playerFlag;
        pane.Paint(list, &army);
        EXPECT_EQ(pane.shownOrderMarker, c.marker) << c.leader;
        EXPECT_EQ(pane.orderMarker.visible != 0, c.marker);
    }
}

// ---------------------------------------------------------------------------------------------
// The organisation strip and its unit panel

using HenseiPanelTest = InfoPaneTest;

// The panel's fourth value is the leader's aptitude for the unit's troop class, headed by the
// class's name; a class of 3 or more keeps its name and shows the missing text, a troop type past
// the table neither.
TEST_F(HenseiPanelTest, TheFourthValueFollowsTheTroopClass) {
    CButai unit;
    unit.id = 5;
    unit.bushouId = {10, -1, -1};
    struct Case {
        int heika;
        int troopClass;
        std::string label, value;
    };
    int key = 0;
    const auto aptitude = [&key](int column) { return std::string(GetBushouColumnValueById(column, 10, &key, nullptr)); };
    const Case cases[] = {
        {1, 0, GetHeikaClassName(0), aptitude(38)},
        {2, 1, GetHeikaClassName(1), aptitude(39)},
        {3, 2, GetHeikaClassName(2), aptitude(40)},
        {4, 3, GetHeikaClassName(3), GetSystemText(648)},
        {5, 5, GetHeikaClassName(5), GetSystemText(648)},
        {6, 6, "", GetSystemText(648)},
        {40, 0, "", GetSystemText(648)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "troop type " << c.heika << ", class " << c.troopClass);
        if (c.heika < static_cast<int>(CHeika::kCount))
            world.Game().heikas[static_cast<std::size_t>(c.heika)].attr[0] = static_cast<std::uint8_t>(c.troopClass);
        unit.heikaId = static_cast<std::uint8_t>(c.heika);
        const SButaiInfoPanelTexts texts = BuildButaiInfoPanelTexts(&unit);
        EXPECT_EQ(texts.labels[3], c.label);
        EXPECT_EQ(texts.values[3], c.value);
        EXPECT_EQ(texts.labels[0], GetSystemText(551));
        EXPECT_EQ(texts.labels[4], GetSystemText(1549));
    }
}

// The panel writes its texts at 20 pixels in the rows of its layout, 162 pixels of balloon above
// the place its owner gives it.
TEST_F(HenseiPanelTest, ThePanelsTextsStandInTheirRowsAtTwentyPixels) {
    CButai unit;
    unit.id = 5;
    unit.heikaId = 1;
    unit.bushouId = {10, 11, 12};
    SButaiInfoPanel panel;
    panel.x = 100;
    panel.y = 50;
    panel.unit = &unit;
    panel.Draw();
    struct Place {
        const char* what;
        const CCmnString* s;
        int x, y, width;
    };
    const Place places[] = {
        {"name", &panel.name, 8, 8, 100},          {"deputies label", &panel.deputiesLabel, 116, 8, 40},
        {"deputies", &panel.deputies, 158, 8, 180}, {"label 1", &panel.valueLabels[0], 8, 32, 40},
        {"value 1", &panel.values[0], 50, 32, 30},  {"label 4", &panel.valueLabels[3], 264, 32, 40},
        {"value 4", &panel.values[3], 306, 32, 20}, {"label 5", &panel.valueLabels[4], 350, 32, 80},
        {"value 5", &panel.values[4], 432, 32, 30},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.s->x, 100 + p.x);
        EXPECT_EQ(p.s->y, 50 + p.y);
        EXPECT_EQ(p.s->width, p.width);
        EXPECT_EQ(p.s->label.glyphSize, 20.0f);
    }
    EXPECT_STREQ(panel.deputiesLabel.GetText(), GetSystemText(569));
}

// The strip's three values stand at 265, 405 and 545 under the labels 1403-1405: the unit's
// combined abilities once it has a leader, the missing text before.
TEST_F(HenseiPanelTest, TheStripsValuesReadTheUnitOnceItHasALeader) {
    CButai unit;
    unit.id = 5;
    unit.heikaId = 1;
    CIchiranHenseiInfoWin strip;
    strip.SetVisible(true);
    strip.unit = &unit;
    int (*const abilities[3])(const CButai*) = {&GetButaiAbility0, &GetButaiAbility1, &GetButaiAbility2};
    for (const bool led : {false, true}) {
        SCOPED_TRACE(led ? "with a leader" : "without one");
        unit.bushouId = {static_cast<std::int16_t>(led ? 10 : -1), 11, -1};
        strip.Draw();
        for (std::size_t j = 0; j < 3; ++j) {
            const CKoumokuParamString& v = strip.values[j];
            EXPECT_EQ(v.x, 265 + 140 * static_cast<int>(j));
            EXPECT_EQ(v.y, 7);
            EXPECT_STREQ(v.GetItemText(0), GetSystemText(1403 + static_cast<int>(j)));
            EXPECT_EQ(std::string(v.GetItemText(1)), led ? std::to_string(abilities[j](&unit)) : GetSystemText(648));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The item pane

using InfoItemPaneTest = InfoPaneTest;

TEST_F(InfoItemPaneTest, TheItemsOwnForceByteWinsAndFromSixtyOnTheOwnersForceIsFlagged) {
    world.AddForce(1);
    world.AddCorps(1, 1);
    world.AddCity(1, 1);
    (void)world.AddServing(20, 1, 1);
    CItem& item = world.Game().items[7];
    item.id = 7;
    struct Case {
        int forceByte;
        int owner;
        int force;
    };
    const Case cases[] = {{0, 20, 0}, {60, 20, 1}, {255, 20, 1}, {255, 0xFFFF, -1}, {1, 0xFFFF, 1}};
    for (const Case& c : cases) {
        item.holderPlace = static_cast<std::uint8_t>(c.forceByte);
        item.ownerId = static_cast<std::uint16_t>(c.owner);
        EXPECT_EQ(GetInfoItemForce(&item), c.force) << c.forceByte << " " << c.owner;
        SInfoItemPane pane;
        pane.Paint(list, &item);
        EXPECT_EQ(pane.shownForce, c.force);
    }
    // The skill's marker only for a skill below 30.
    for (const int skill : {3, 30}) {
        item.skillId = static_cast<std::uint8_t>(skill);
        SInfoItemPane pane;
        pane.Paint(list, &item);
        EXPECT_EQ(pane.skillMarker.visible != 0, skill < 30) << skill;
    }
}

}  // namespace
}  // namespace zorel::test
