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
#include "data/game.h"
#include "data/gunzei.h"
#include "data/heika.h"
#include "data/item.h"
#include "data/ninmujou.h"
#include "data/player.h"
#include "data/rank.h"
#include "lists/hensei_list.h"
#include "lists/info_bushou_pane.h"
#include "lists/info_butai_pane.h"
#include "lists/info_gunzei_pane.h"
#include "lists/info_item_pane.h"
#include "lists/info_pane.h"
#include "rules/butai_values.h"
#include "text/columns/bushou_columns.h"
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
