/*
 * Checks six small lists that share one set of width, alignment, sort and state functions,
 * selected by a list kind, while each has its own header function. The rank list gets the closest
 * look, because its cells depend on rank flags, on the officers who hold the rank and on the
 * player's force. Tests set up world records, then compare the returned text and the key written
 * beside it. Sorting reads its column and direction from the state of the matching kind, and those
 * states are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"
#include "text/columns/small_columns.h"
#include "text/text_getters.h"

namespace zorel::test {
namespace {

using W = World;

class SmallColumnTest : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        ResetSmallColumnStates();
    }
    void TearDown() override {
        ResetSmallColumnStates();
        ColumnTest::TearDown();
    }
    // Sets only the id and does not clear the record. Fields written in one loop round are still
    // there in the next, so a test must set every field it depends on each time.
    CRank& Rank(int id) {
        CRank& r = world.Game().ranks[static_cast<std::size_t>(id)];
        r.id = static_cast<std::uint8_t>(id);
        return r;
    }
};

TEST_F(SmallColumnTest, TheCataloguesHoldTheirSampleRows) {
    struct Row {
        SmallListKind kind;
        int column;
        std::string header;
        int width;
        int anchor;
        int sort;
    };
    const Row rows[] = {
        {SmallListKind::JuushinSkill, 0, "", 4, 0, 1},   {SmallListKind::JuushinSkill, 3, S(807), 40, 0, -1},
        {SmallListKind::Kokugou, 0, S(1027), 4, 6, 1},   {SmallListKind::Kokugou, 3, S(807), 60, 0, -1},
        {SmallListKind::Rank, 3, S(915), 8, 6, 0},       {SmallListKind::Rank, 13, S(517), 18, 0, 0},
        {SmallListKind::Skill, 4, S(1365), 20, 0, -1},   {SmallListKind::Tactics, 3, S(807), 54, 0, -1},
        {SmallListKind::Town, 0, S(1080), 8, 6, 1},      {SmallListKind::Town, 2, S(809), 5, 0, 1},
    };
    // Indexed by the numeric value of the list kind, so the order here must match the enum. A
    // swapped entry would test one list's headers against another's rows.
    const char* (*headers[])(int) = {GetJuushinSkillColumnHeader, GetKokugouColumnHeader, GetRankColumnHeader,
                                     GetSkillColumnHeader,        GetTacticsColumnHeader, GetTownColumnHeader};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.kind) << " column " << row.column);
        EXPECT_EQ(headers[static_cast<int>(row.kind)](row.column), row.header);
        EXPECT_EQ(GetSmallColumnWidth(row.kind, row.column), row.width);
        EXPECT_EQ(GetSmallColumnAlign(row.kind, row.column), row.anchor);
        EXPECT_EQ(GetSmallColumnDefaultSort(row.kind, row.column), row.sort);
    }
    // Same order as the header functions above, one column count for each kind.
    const int counts[] = {5, 4, 15, 5, 5, 3};
    for (int k = 0; k < 6; ++k) {
        const auto kind = static_cast<SmallListKind>(k);
        EXPECT_EQ(GetSmallColumnCount(kind), counts[k]);
        // A fresh state points one past the last column, which means unsorted: 5 columns are 0 to
        // 4, so it starts at 5. Kind 4 is the exception, with 5 columns but a start value of 30.
        EXPECT_EQ(GetSmallColumnState(kind).sortColumn, counts[k] == 5 && k == 4 ? 30 : counts[k]) << "no column";
    }
    EXPECT_EQ(GetRankColumnWidth(12), 44);
}

TEST_F(SmallColumnTest, ValuesOfEachKind) {
    int key = 0;
    CJuushinSkill& js = world.Game().juushinSkills[19];
    js.id = 19;
    js.value = 2;
    EXPECT_EQ(std::string(GetJuushinSkillColumnValue(1, &js, &key)), S(710));
    EXPECT_EQ(std::string(GetJuushinSkillColumnValue(4, &js, &key)), G(19306));
    EXPECT_EQ(key, 2);
    // This list is looked up by number, not by record. 42 gives text 6491, while 43 gives a blank
    // cell with key 0.
    EXPECT_EQ(std::string(GetKokugouColumnValue(2, 42, &key)), G(6449 + 42));
    EXPECT_STREQ(GetKokugouColumnValue(2, 43, &key), "");
    EXPECT_EQ(key, 0);
    CTown& town = world.Game().towns[7];
    town.id = 7;
    EXPECT_EQ(std::string(GetTownColumnValue(2, &town, &key)), G(6016 + 7));
    EXPECT_EQ(key, 7);
    // The town list has columns 0 to 2, so 3 is the first one past its end and must give blank
    // text.
    EXPECT_STREQ(GetTownColumnValue(3, &town, &key), "");
    EXPECT_STREQ(GetSkillColumnValue(0, nullptr, &key), "");
}

TEST_F(SmallColumnTest, RankBonusesShowOnlyForTheirKinds) {
    struct Case {
        int kind;
        bool first;   // columns 4 and 5
        bool second;  // columns 6 and 7
    };
    // Kind 1 opens the first pair of columns, 2 the second, and 3 and 7 open both. One column of
    // each pair is checked, 4 and 7.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CRank& r = Rank(3);
        r.rankKind = static_cast<std::uint8_t>(c.kind);
        // The stored 14 is expected as "+10" with key 10. A hidden bonus has key -1, which keeps
        // it apart from a bonus of 0.
        r.rankLevel2 = 14;
        int key = 0;
        EXPECT_EQ(std::string(GetRankColumnValue(4, &r, &key)), c.first ? "+10" : "");
        EXPECT_EQ(key, c.first ? 10 : -1);
        EXPECT_EQ(std::string(GetRankColumnValue(7, &r, &key)), c.second ? "+10" : "");
        EXPECT_EQ(key, c.second ? 10 : -1);
    }
}

// The grade column's key is 9 less the grade (counted up to 10), -1 for a special rank, which
// shows the missing-value text; only keys 0-8 name a grade class. The special column marks it.
TEST_F(SmallColumnTest, RankGradeClassesAndTheSpecialMark) {
    struct Case {
        int grade;
        bool special;
        int key;
        bool named;
    };
    // Grade 1 gives 9 - 1 = 8 and grade 9 gives 0, the two ends of the named keys. Grade 0 gives 9
    // and has no name. Grade 40 counts as 10, so it gives -1 just like 10. The special rank has
    // grade 5, which would otherwise give 4.
    const Case cases[] = {{0, false, 9, false}, {1, false, 8, true},   {9, false, 0, true},
                          {10, false, -1, false}, {40, false, -1, false}, {5, true, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << (c.special ? ", special" : ""));
        CRank& r = Rank(4);
        r.rankLevel = static_cast<std::uint8_t>(c.grade);
        r.codeA = c.special ? 1 : 0;
        int key = 0;
        const std::string shown = GetRankColumnValue(11, &r, &key);
        EXPECT_EQ(key, c.key);
        if (c.special) {
            EXPECT_EQ(shown, S(648));
        } else {
            EXPECT_EQ(shown, c.named ? std::string(GetKaikyuuName(c.key)) : std::string());
        }
        // The comparison above would also hold if both sides were blank, so a named grade must
        // show some text as well.
        if (c.named) {
            EXPECT_FALSE(shown.empty());
        }
        key = 0;
        EXPECT_EQ(std::string(GetRankColumnValue(9, &r, &key)), c.special ? S(996) : std::string());
    }
}

TEST_F(SmallColumnTest, RankForcesAreNamedOneTwoOrCounted) {
    // Gives the joining texts known wording, so that the expected cells below can be written out.
    LoadTexts({}, {{514, " and "}, {517, " forces"}, {1003, "/"}});
    CRank& r = Rank(4);
    int key = 0;
    // Nobody holds rank 4 yet, so the cell is blank and the count in the key is 0.
    EXPECT_STREQ(GetRankColumnValue(13, &r, &key), "");
    EXPECT_EQ(key, 0);
    // The game's runtime officer list: every officer of the world.
    auto listOfficers = [this] {
        world.Game().officerList.Clear();
        for (const CBushou& o : world.Game().bushous)
            if (o.id < CBushou::kCount) (void)world.Game().officerList.Add(o.id);
    };
    listOfficers();
    world.Force(W::kWei).titleCode = 5;
    world.Force(W::kShu).titleCode = 255;  // named by its ruler
    world.Officer(W::kXun).rankId = 4;
    EXPECT_EQ(std::string(GetRankColumnValue(13, &r, &key)), G(6406 + 5));
    EXPECT_EQ(key, 1);
    world.Officer(W::kZhang).rankId = 4;
    world.Officer(W::kCaoRen).rankId = 4;  // the same force counts once
    const std::string liu = G(6535 + W::kLiu) + G(7835 + W::kLiu);
    // Three holders but two forces, so the key is 2. The first force shows its title and the
    // second, with code 255, its ruler's name.
    EXPECT_EQ(std::string(GetRankColumnValue(13, &r, &key)), G(6406 + 5) + "/" + liu);
    EXPECT_EQ(key, 2);
    // Builds a third force from the top down: force 5, its corps 9, city 9 under that corps, then
    // officer 50 serving there.
    world.AddForce(5);
    world.AddCorps(9, 5);
    world.AddCity(9, 9);
    world.AddServing(50, 9, 9);
    world.Officer(50).rankId = 4;
    world.Force(5).titleCode = 7;
    listOfficers();
    // From three forces on, only the first is named. The number is the total, 3, not the 2 that
    // remain.
    EXPECT_EQ(std::string(GetRankColumnValue(13, &r, &key)), G(6406 + 5) + " and 3 forces");
    EXPECT_EQ(key, 3);
    // Column 14: the first holder by id in the player's force.
    EXPECT_EQ(GetRankColumnValue(14, &r, &key), std::string(""));
    // No player is set yet, so there is no force to search and the key is -1.
    EXPECT_EQ(key, -1);
    world.SetPlayer(W::kDian);
    // Cao Ren holds the rank in this force too, so the test also settles which of two holders is
    // shown.
    EXPECT_EQ(std::string(GetRankColumnValue(14, &r, &key)), G(6535 + W::kXun) + G(7835 + W::kXun));
    EXPECT_EQ(key, W::kXun);
}

TEST_F(SmallColumnTest, TownsSortAlikeByNameAndReadingAndTextColumnsDoNotSort) {
    // The names run against the ids: town 1 is "c", 2 is "a" and 3 is "b". A sort by id could not
    // pass for a sort by name.
    LoadTexts({{6016 + 1, "c"}, {6016 + 2, "a"}, {6016 + 3, "b"}});
    std::vector<CTown*> towns;
    for (int id : {1, 2, 3}) {
        CTown& t = world.Game().towns[static_cast<std::size_t>(id)];
        t.id = static_cast<std::uint16_t>(id);
        towns.push_back(&t);
    }
    // Sorts a fresh copy each time, so every call starts from 1, 2, 3 and no result depends on the
    // call before.
    auto order = [&towns](int column, int ascending) {
        std::vector<CTown*> list = towns;
        GetSmallColumnState(SmallListKind::Town).sortColumn = column;
        GetSmallColumnState(SmallListKind::Town).sortAscending = ascending;
        SortRecordList(list, CompareTownByColumn);
        std::vector<int> ids;
        for (const CTown* t : list) ids.push_back(t->id);
        return ids;
    };
    EXPECT_EQ(order(1, 1), (std::vector<int>{2, 3, 1}));
    // Compares two sorted results, so both columns must agree on the order 2, 3, 1.
    EXPECT_EQ(order(2, 1), order(1, 1));
    EXPECT_EQ(order(0, 0), (std::vector<int>{3, 2, 1}));
    // Tactic column 3 and the columns past the table never reorder.
    std::vector<CTactics*> tactics;
    // The order 9, 4, 6 is neither rising nor falling, in ids or in costs (90, 40, 60). A column
    // that sorted by either would change it in both directions.
    for (int id : {9, 4, 6}) {
        CTactics& t = world.Game().tactics[static_cast<std::size_t>(id)];
        t.id = static_cast<std::uint16_t>(id);
        t.tacticCost = static_cast<std::uint8_t>(id * 10);
        tactics.push_back(&t);
    }
    // 30 is also the value a fresh tactics state starts with, so an unsorted list must keep its
    // order.
    for (int column : {3, 20, 29, 30}) {
        std::vector<CTactics*> list = tactics;
        GetSmallColumnState(SmallListKind::Tactics).sortColumn = column;
        SortRecordList(list, CompareTacticsByColumn);
        EXPECT_EQ(list, tactics) << column;
    }
    GetSmallColumnState(SmallListKind::Tactics).sortColumn = 4;
    GetSmallColumnState(SmallListKind::Tactics).sortAscending = 1;
    std::vector<CTactics*> list = tactics;
    SortRecordList(list, CompareTacticsByColumn);
    // The same input does move under column 4, which shows that the unchanged lists above are not
    // due to a sort that never works.
    EXPECT_EQ(list[0]->id, 4);
}

}  // namespace
}  // namespace zorel::test
