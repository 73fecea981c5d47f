/*
 * Checks the force and corps columns: catalogue entries, cells, diplomacy and order texts, and the
 * comparators. Force cells depend on a reference force as well as on the record, so the force
 * helper takes one and passes it on. Officer counts come from totals held in the shared column
 * states, which must be counted before a cell can show them. Sorting also runs through those
 * states, so tests set column and direction first, and the fixture resets both states before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/rank.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/force_relations.h"
#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"
#include "text/columns/force_columns.h"
#include "text/columns/small_columns.h"
#include "text/text_getters.h"

namespace zorel::test {
namespace {

using W = World;

class ForceColumnTest : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        GetForceColumnState().Reset();
        GetGundanColumnState().Reset();
    }
    void TearDown() override {
        GetForceColumnState().Reset();
        GetGundanColumnState().Reset();
        ColumnTest::TearDown();
    }
    // The default reference of -1 means no force to compare with, which suits the columns that do
    // not deal with diplomacy.
    Shown Force(int column, int force, int reference = -1) {
        int key = -12345;
        const char* text = GetForceColumnValue(column, &world.Force(force), &key, reference);
        return {text, key};
    }
    Shown Corps(int column, int corps) {
        int key = -12345;
        const char* text = GetGundanColumnValue(column, &world.Game().gundans[static_cast<std::size_t>(corps)], &key);
        return {text, key};
    }
    std::string City(int id) { return world.Game().cities[static_cast<std::size_t>(id)].GetName(); }
    std::string Name(int officer) { return G(6535 + officer) + G(7835 + officer); }
};

struct ForceCatalogueRow {
    int column;
    std::string header;
    int width;
    int anchor;
    int sort;
};

TEST_F(ForceColumnTest, TheCataloguesHoldTheirSampleRows) {
    const ForceCatalogueRow force[] = {{0, S(1059), 4, 6, 1},  {4, S(816), 50, 0, -1}, {11, S(904), 8, 3, 1},
                                  {19, S(1066), 8, 3, 1}, {24, S(1044), 8, 6, 0}, {36, S(846), 4, 3, 0},
                                  {38, S(1071), 6, 6, 0}, {39, "", 4, 0, 0},      {40, "", 4, 0, 1}};
    for (const ForceCatalogueRow& row : force) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(GetForceColumnHeader(row.column), row.header);
        EXPECT_EQ(GetForceColumnWidth(row.column), row.width);
        EXPECT_EQ(GetForceColumnAlign(row.column), row.anchor);
        EXPECT_EQ(GetForceColumnDefaultSort(row.column), row.sort);
    }
    const ForceCatalogueRow corps[] = {{0, S(1059), 4, 6, 1},  {3, S(816), 50, 0, -1}, {7, S(815), 12, 0, 1},
                                  {11, S(672), 8, 3, 1},  {14, S(840), 8, 6, 0},  {20, S(783), 4, 6, 0},
                                  {21, "", 4, 0, 1}};
    for (const ForceCatalogueRow& row : corps) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(GetGundanColumnHeader(row.column), row.header);
        EXPECT_EQ(GetGundanColumnWidth(row.column), row.width);
        EXPECT_EQ(GetGundanColumnAlign(row.column), row.anchor);
        EXPECT_EQ(GetGundanColumnDefaultSort(row.column), row.sort);
    }
    int key = 7;
    EXPECT_STREQ(GetForceColumnValue(3, nullptr, &key, -1), "");
    EXPECT_EQ(key, 0);
    // Ids 60 for a force and 120 for a corps name no record and give the empty text, just as a
    // null record does.
    EXPECT_STREQ(GetForceColumnValueById(0, 60, &key), "");
    EXPECT_STREQ(GetGundanColumnValueById(0, 120, &key), "");
    EXPECT_STREQ(GetGundanColumnValue(21, &world.Game().gundans[0], &key), "");
}

TEST_F(ForceColumnTest, CellsOfAForce) {
    world.Officer(W::kCao).intimacyTotal = 321;
    world.Officer(W::kCao).rankId = 5;
    // Each city's amount is limited to 1000000 before the sum: 1200 + 1000000 = 1001200 in column
    // 26. A limit on the total alone would give a different figure.
    world.Game().cities[W::kXuchang].kin = 1200;
    world.Game().cities[W::kChenliu].kin = 3000000;  // read as 1000000
    // Fills the totals behind the officer count columns; they are compared with the state further
    // down.
    CountForceBushou();
    struct Case {
        int column;
        std::string text;
        int key;
    };
    // Two kinds of absence occur here. Columns 13 and 22 give an empty text with key -1, while
    // order and pact columns of a force that is not the player's show row 648 with key 0.
    const Case cases[] = {
        {0, "0", 0},
        {2, G(6406), 0},
        {7, Name(W::kCao), W::kCao},
        {8, G(6406) + S(587), W::kWei},
        {9, G(6449), W::kWei},
        {10, "321", 321},
        {11, GetRankName(5), 5},
        {12, Name(W::kXun), W::kXun},
        {13, "", -1},
        {26, "1001200", 1001200},
        {33, "3", 3},
        {36, "", 0},
        {3, S(648), 0},  // not the player's force
        {4, S(648), 0},
        {19, S(648), 0},
        {21, S(648), 0},
        {22, "", -1},
        {23, S(648), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const Shown shown = Force(c.column, W::kWei);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.key, c.key);
    }
    // The officer counts: serving and captive officers by their corps' force; 39 repeats 38.
    EXPECT_EQ(Force(34, W::kWei).key, GetForceColumnState().officerCount[W::kWei]);
    // Guards the comparison above, which would also hold if both the cell and the total were 0.
    EXPECT_GT(Force(34, W::kWei).key, 5);
    EXPECT_EQ(Force(38, W::kWei).key, Force(39, W::kWei).key);
    // A title code without a title empties column 2. Columns 8 and 9 then fall back to the force's
    // own name and to the reading of its ruler's name.
    world.Force(W::kWei).titleCode = 200;
    EXPECT_EQ(Force(2, W::kWei).text, "");
    EXPECT_EQ(Force(8, W::kWei).text, world.Force(W::kWei).GetName());
    EXPECT_EQ(Force(9, W::kWei).text, GetBushouFullReading(W::kCao));
}

TEST_F(ForceColumnTest, DiplomacyColumnsNeedAnotherValidReference) {
    world.SetAgreement(W::kWei, W::kShu, 7, 3);
    // The value Shu holds towards Wei goes to column 17 and the one Wei holds towards Shu to
    // column 18. They differ so that a swap of the two sides would be noticed.
    world.Force(W::kShu).diploValue3[W::kWei] = 15;
    world.Force(W::kWei).diploValue3[W::kShu] = 4;
    // Expected keys of columns 15 to 18. The 15 set above is shown as 10, the highest value the
    // column gives for it, while 4 passes unchanged.
    const int shown[] = {7, 3, 10, 4};
    for (int column = 15; column <= 18; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Force(column, W::kWei, W::kShu).key, shown[column - 15]);
        EXPECT_EQ(Force(column, W::kWei, W::kShu).text, std::to_string(shown[column - 15]));
        // Neither the force itself nor -1 is a partner. The cell shows the placeholder and hands
        // the reference back as its key.
        for (int reference : {W::kWei, -1}) {
            const Shown none = Force(column, W::kWei, reference);
            EXPECT_EQ(none.text, S(648));
            EXPECT_EQ(none.key, reference);
        }
    }
    // 60 or more: the player's force.
    world.SetPlayer(W::kGuan);
    // Guan makes Shu the player's force, so reference 60 gives Wei the same 7 as naming Shu did,
    // and for Shu it means itself and shows nothing.
    EXPECT_EQ(Force(15, W::kWei, 60).key, 7);
    EXPECT_EQ(Force(15, W::kShu, 60).text, S(648));
}

TEST_F(ForceColumnTest, PactCoalitionAndDayColumns) {
    CForce& wei = world.Force(W::kWei);
    SetYouseiPartner(wei, W::kShu);
    // 0xFF marks an empty target. With the first one empty the cell shows the second, and its key
    // tells which was used: 0 for the first, 1 for the second, -1 for none.
    SetYouseiFirstTarget(wei, 0xFF);
    SetYouseiSecondTarget(wei, W::kPuyang);
    SetYouseiTerm(wei, 90);
    // The city's name with the word of the link's kind after it (a word, read as no format).
    LoadTexts({}, {{919, " first"}, {920, " second %s%n"}});
    EXPECT_EQ(Force(19, W::kWei).text, G(6406));
    EXPECT_EQ(Force(19, W::kWei).key, W::kShu);
    EXPECT_EQ(Force(20, W::kWei).text, City(W::kPuyang) + " second %s%n");
    EXPECT_EQ(Force(20, W::kWei).key, 1);
    // The second target is still set, so this shows that the first takes precedence when both are
    // present.
    SetYouseiFirstTarget(wei, W::kXinye);
    EXPECT_EQ(Force(20, W::kWei).text, City(W::kXinye) + " first");
    EXPECT_EQ(Force(20, W::kWei).key, 0);
    SetYouseiFirstTarget(wei, 0xFF);
    SetYouseiSecondTarget(wei, 0xFF);
    EXPECT_EQ(Force(20, W::kWei).text, "");
    EXPECT_EQ(Force(20, W::kWei).key, -1);
    // The key is not the stored term: 90 reads as 60 here, and the coalition counter of 75 below
    // reads as 60 too.
    EXPECT_EQ(Force(21, W::kWei).key, 60);

    CGame& game = world.Game();
    game.state.coalitionLeaderForce = W::kShu;
    game.state.coalitionTargetForce = W::kWei;
    game.state.coalitionCounter = 75;
    EXPECT_EQ(Force(22, W::kShu).text, S(997));
    EXPECT_EQ(Force(22, W::kShu).key, 2);
    EXPECT_EQ(Force(22, W::kWei).text, S(1053));
    EXPECT_EQ(Force(22, W::kWei).key, 0);
    // Wei remains the coalition's target, yet its key changes from 0 to 1, so membership is tested
    // ahead of being the target. The leader has key 2.
    SetCoalitionMember(wei, true);
    EXPECT_EQ(Force(22, W::kWei).key, 1);
    EXPECT_EQ(Force(23, W::kWei).key, 60);

    // The day stamps show the days left, never a negative count.
    game.state.dayCount = 1000;
    struct Case {
        int stamp;
        int shown;
    };
    // With the day count at 1000, a stamp of 1180 leaves 180 days, while 1000 and 400 both give 0.
    // The largest 16-bit stamp has no special meaning and leaves 64535.
    for (const Case c : {Case{1180, 180}, Case{1000, 0}, Case{400, 0}, Case{65535, 64535}}) {
        SetForceBrokeFaithUntilDay(wei, c.stamp);
        SetNextGaikouDay(wei, c.stamp);
        for (int column : {24, 25}) {
            EXPECT_EQ(Force(column, W::kWei).key, c.shown);
            EXPECT_EQ(Force(column, W::kWei).text, std::to_string(c.shown));
        }
    }
}

TEST_F(ForceColumnTest, OrderColumnsOnlyForThePlayersForce) {
    world.SetPlayer(W::kXun);
    CForce& wei = world.Force(W::kWei);
    CGundan& east = world.Game().gundans[W::kWeiEast];
    world.Game().cities[W::kPuyang].shougyou = 100;
    // The force and corps orders use different rows, and the letters F and C make a mix-up
    // visible. The surplus %n %x %s in the corps text must come through unchanged.
    LoadTexts({}, {{1660, "F %s%d %s%d %s%d"}, {1662, "C %s%d %s%d %s%d %n %x %s"}, {1003, "+"}});
    const auto gap = [&](int target, int have) { return std::to_string(std::max(0, target - have)); };

    // Targets may have gaps: -1 and 70 are no cities and are passed over, while 59 still counts.
    // Three names remain, in slot order, and the key is their number.
    wei.SetPolicy(1, {W::kXinye, -1, 70, W::kLuoyang, 59}, 300, 2, 0);
    EXPECT_EQ(Force(3, W::kWei).text, G(19336));
    EXPECT_EQ(Force(4, W::kWei).text, City(W::kXinye) + "+" + City(W::kLuoyang) + "+" + City(59));
    EXPECT_EQ(Force(4, W::kWei).key, 3);
    EXPECT_EQ(Force(5, W::kWei).key, 300);
    EXPECT_EQ(Force(6, W::kWei).text, S(1184));

    // Under policy 4 a force reads its target from the second slot. The key equals Wei's id and
    // not that of the target.
    wei.SetPolicy(4, {-1, W::kShu, -1, -1, -1}, 10, 0, 0);
    EXPECT_EQ(Force(4, W::kWei).text, G(6406) + S(587));
    EXPECT_EQ(Force(4, W::kWei).key, W::kWei);
    // 70 is no force, so the cell shows the placeholder instead of a name.
    wei.SetPolicy(4, {-1, 70, -1, -1, -1}, 10, 0, 0);
    EXPECT_EQ(Force(4, W::kWei).text, S(648));

    // Targets 5000, 0 and 3 stand for commerce, farming and culture. Each is shown as the amount
    // still lacking, so the farming target of 0 gives 0 whatever the city has.
    east.SetPolicy(2, {5000, 0, 3, -1, -1}, 10, 1, 0);
    // Present values come from the same rule functions the world uses and not from the raw field
    // set above, so the expected gaps follow whatever those rules add.
    const int commerce = GetCityShougyou(&world.Game().cities[W::kPuyang]);
    const int farming = GetCityNougyou(&world.Game().cities[W::kPuyang]);
    const int culture = GetCityBunka(&world.Game().cities[W::kPuyang]);
    EXPECT_EQ(Corps(3, W::kWeiEast).text, "C " + S(1308) + gap(5000, commerce) + " " + S(1309) + gap(0, farming) + " " +
                                              S(1310) + gap(3, culture) + " %n %x %s");
    EXPECT_EQ(Corps(3, W::kWeiEast).key, 0);
    EXPECT_EQ(Corps(5, W::kWeiEast).text, G(19341));
    // A corps under policy 4 with no usable target gives an empty text, where a force in the same
    // case shows row 648.
    east.SetPolicy(4, {-1, -1, -1, -1, 600}, 10, 1, 0);
    EXPECT_EQ(Corps(3, W::kWeiEast).text, "");
    east.SetPolicy(0, {-1, -1, -1, -1, -1}, 0, 0, 0);
    EXPECT_EQ(Corps(3, W::kWeiEast).text, S(648));
    EXPECT_EQ(Corps(4, W::kWeiEast).text, S(648));

    // Another force's order is not shown.
    world.Force(W::kShu).SetPolicy(1, {W::kXuchang, -1, -1, -1, -1}, 30, 1, 0);
    for (int column : {3, 4, 5, 6}) EXPECT_EQ(Force(column, W::kShu).text, S(648));
    EXPECT_EQ(Corps(2, W::kShuMain).text, S(648));
}

TEST_F(ForceColumnTest, CellsOfACorps) {
    // The officer count in column 20 is read from the corps state, so it has to be counted before
    // the cells are checked.
    CountGundanBushou();
    world.Game().cities[W::kPuyang].hyourou = 4000;
    const Shown leader = Corps(6, W::kWeiEast);
    EXPECT_EQ(leader.text, Name(W::kXiahou));
    EXPECT_EQ(leader.key, W::kXiahou);
    EXPECT_EQ(Corps(1, W::kWeiEast).text, G(6406));
    EXPECT_EQ(Corps(1, W::kWeiEast).key, W::kWei);
    EXPECT_EQ(Corps(7, W::kWeiEast).text, world.Game().gundans[W::kWeiEast].GetName());
    EXPECT_EQ(Corps(9, W::kWeiEast).text, Name(W::kDian));
    EXPECT_EQ(Corps(16, W::kWeiEast).key, 4000);
    EXPECT_EQ(Corps(19, W::kWeiEast).key, 1);
    EXPECT_EQ(Corps(20, W::kWeiEast).key, GetGundanColumnState().officerCount[W::kWeiEast]);
    // Column 9 named Dian until now. Clearing the post of the leader, Xiahou, is enough to turn it
    // into the placeholder, so the cell depends on the leader as well as on the officer it names.
    world.Officer(W::kXiahou).post = 0;
    EXPECT_EQ(Corps(9, W::kWeiEast).text, S(648));
}

// Reduces a sorted list to its ids, so an order can be compared in one line.
std::vector<int> Ids(const std::vector<const CForce*>& list) {
    std::vector<int> ids;
    for (const CForce* f : list) ids.push_back(f->id);
    return ids;
}

TEST_F(ForceColumnTest, ForceOrderings) {
    world.AddForce(2);
    world.AddForce(3);
    std::vector<const CForce*> forces = {&world.Force(3), &world.Force(W::kShu), &world.Force(2), &world.Force(W::kWei)};
    // The order column and its targets never reorder.
    SetForceSortState(4, 1, -1);
    SortRecordList(forces, CompareForceByColumn);
    // The input order 3, 1, 2, 0 comes back untouched, since column 4 treats any two forces as
    // equal.
    EXPECT_EQ(Ids(forces), (std::vector<int>{3, 1, 2, 0}));
    // The arguments are column, direction and reference; the 0 in second place asks for a
    // descending order by id.
    SetForceSortState(0, 0, -1);
    SortRecordList(forces, CompareForceByColumn);
    EXPECT_EQ(Ids(forces), (std::vector<int>{3, 2, 1, 0}));
    // Forces 2 and 3 hold no city: equal totals keep the smaller id first.
    std::vector<const CForce*> byTroops = {&world.Force(3), &world.Force(2), &world.Force(W::kShu), &world.Force(W::kWei)};
    // Force 3 stands before force 2 in the input, so only the id rule for equal totals can put 2
    // ahead of 3.
    SortRecordList(byTroops, CompareForceByTroops);
    EXPECT_EQ(byTroops[2]->id, 2);
    EXPECT_EQ(byTroops[3]->id, 3);
    world.Officer(W::kLiu).intimacyTotal = 9;
    // This comparator uses the ruler's counter, highest first: the 9 just given to Liu brings Shu
    // to the front.
    SortRecordList(byTroops, CompareForceByRulerCounter);
    EXPECT_EQ(Ids(byTroops).front(), W::kShu);
    EXPECT_EQ(Ids(byTroops).back(), 3);
    // Rank column 13 sorts its forces with the force comparator and leaves its state so.
    world.Officer(W::kLiu).rankId = 7;
    // Both rulers now hold rank 7, so the rank cell has two forces to put in order.
    world.Officer(W::kCao).rankId = 7;
    CRank rank;
    rank.id = 7;
    (void)GetRankColumnValue(13, &rank, nullptr);
    // Reading a rank cell overwrites the shared force state. The direction was 0 before the call
    // and is 1 after it, so code that sorts forces has to set the state again once such a cell has
    // been read.
    EXPECT_EQ(GetForceColumnState().sortColumn, 0);
    EXPECT_EQ(GetForceColumnState().sortAscending, 1);
    EXPECT_EQ(GetForceColumnState().sortReference, -1);
}

TEST_F(ForceColumnTest, CorpsSortsPutThePlayersCorpsFirst) {
    std::vector<const CGundan*> corps = {&world.Game().gundans[W::kWeiMain], &world.Game().gundans[W::kShuMain],
                                         &world.Game().gundans[W::kWeiEast]};
    GetGundanColumnState().sortColumn = 21;
    GetGundanColumnState().sortAscending = 0;
    SortRecordList(corps, CompareGundanByColumn);  // no player force: unchanged
    EXPECT_EQ(corps[0]->id, W::kWeiMain);
    world.SetPlayer(W::kGuan);
    SortRecordList(corps, CompareGundanByColumn);
    // The player's corps comes first even though the direction is descending; before a player was
    // set, the same sort changed nothing.
    EXPECT_EQ(corps[0]->id, W::kShuMain);
    GetGundanColumnState().sortColumn = 3;
    // The order column keeps the player's corps in front as well.
    SortRecordList(corps, CompareGundanByColumn);
    EXPECT_EQ(corps[0]->id, W::kShuMain);
    GetGundanColumnState().sortColumn = 22;
    GetGundanColumnState().sortAscending = 1;
    SortRecordList(corps, CompareGundanByColumn);
    // Column 22 ascending moves the player's corps from the first place to the last, so here the
    // direction does count.
    EXPECT_EQ(corps.back()->id, W::kShuMain);
}

}  // namespace
}  // namespace zorel::test
