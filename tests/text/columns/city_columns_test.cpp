/*
 * Checks what the city and unit columns return over the standard test world: catalogue entries,
 * cell texts with their sort keys, and the orders the comparators produce. Cell helpers return
 * text and key as one pair, so a case can hold both to account. The column comparators take only
 * two records and read column and direction from a shared state object, so a test writes that
 * state before it sorts. The fixture resets both states before and after each test, which keeps
 * one test's sort settings out of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/city_values.h"
#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"
#include "text/columns/butai_columns.h"
#include "text/columns/city_columns.h"
#include "text/message_sources.h"
#include "text/text_getters.h"

namespace zorel::test {
namespace {

using W = World;

class CityColumnTest : public ColumnTest {
protected:
    void SetUp() override {
        // The base goes first because it attaches the heap, builds the world and loads the texts;
        // teardown runs in the opposite order.
        ColumnTest::SetUp();
        GetCityColumnState().Reset();
        GetButaiColumnState().Reset();
    }
    void TearDown() override {
        GetCityColumnState().Reset();
        GetButaiColumnState().Reset();
        ColumnTest::TearDown();
    }
    CCity& City(int id) { return world.Game().cities[static_cast<std::size_t>(id)]; }
    Shown Town(int column, int city, CityCellCallback callback = nullptr) {
        // No case expects this start value, so a getter that forgot to write the key would fail
        // the comparison instead of passing by luck.
        int key = -12345;
        const char* text = GetCityColumnValue(column, &City(city), &key, callback);
        return {text, key};
    }
    Shown Unit(int column, const CButai& unit) {
        int key = -12345;
        const char* text = GetButaiColumnValue(column, &unit, &key);
        return {text, key};
    }
    // Joins two rows of the game table without a space. With the default texts, officer 3 reads
    // "g6538g7838".
    std::string Name(int officer) { return G(6535 + officer) + G(7835 + officer); }
    template <class T, class Less>
    std::vector<int> Sorted(std::vector<const T*> list, Less less) {
        // Sorts the helper's own copy of the list, so a test can sort the same input again under
        // another column or direction.
        SortRecordList(list, less);
        std::vector<int> ids;
        for (const T* record : list) ids.push_back(record->id);
        return ids;
    }
};

struct CityCatalogueRow {
    int column;
    std::string header;
    int width;
    int anchor;
    int sort;
};

TEST_F(CityColumnTest, TheCataloguesHoldTheirSampleRows) {
    const CityCatalogueRow city[] = {{0, S(1075), 8, 6, 1},  {10, S(816), 46, 0, -1}, {31, S(1305), 30, 0, 0},
                                 {48, S(783), 7, 6, 0},  {59, S(518), 8, 6, 1},   {62, S(1035), 4, 0, 0},
                                 {65, S(1793), 10, 6, 0}, {66, "", 4, 0, 1}};
    for (const CityCatalogueRow& row : city) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(GetCityColumnHeader(row.column), row.header);
        EXPECT_EQ(GetCityColumnWidth(row.column), row.width);
        EXPECT_EQ(GetCityColumnAlign(row.column), row.anchor);
        EXPECT_EQ(GetCityColumnDefaultSort(row.column), row.sort);
    }
    // The headers of columns 24 and 33 keep step with the column number: each row is 15657 plus
    // the column less 14, so column 24 reads "g15667".
    const CityCatalogueRow unit[] = {{0, S(1059), 4, 6, 1},  {5, S(569), 18, 0, 0},     {24, G(15657 + 10), 4, 3, 0},
                                 {33, G(15657 + 19), 4, 3, 0}, {34, S(807), 56, 0, 0}, {36, S(1388), 8, 6, 0},
                                 {37, "", 4, 0, 1}};
    for (const CityCatalogueRow& row : unit) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(GetButaiColumnHeader(row.column), row.header);
        EXPECT_EQ(GetButaiColumnWidth(row.column), row.width);
        EXPECT_EQ(GetButaiColumnAlign(row.column), row.anchor);
        EXPECT_EQ(GetButaiColumnDefaultSort(row.column), row.sort);
    }
    // The key starts at 3 so that the 0 expected below proves a null record still writes it.
    int key = 3;
    EXPECT_STREQ(GetCityColumnValue(1, nullptr, &key, nullptr), "");
    EXPECT_EQ(key, 0);
    EXPECT_STREQ(GetCityColumnValueById(1, 60, &key, nullptr), "");
    EXPECT_STREQ(GetButaiColumnValue(0, nullptr, &key), "");
}

TEST_F(CityColumnTest, CellsOfACity) {
    CCity& chenliu = City(W::kChenliu);
    chenliu.kin = 2000000;
    chenliu.hanei = 2;
    chenliu.troopPool[0] = 500;
    chenliu.troopPool[3] = 200000;  // read as 100000
    // Four house slots with their levels below. The third holds 0xFF, an empty slot, and must be
    // skipped even though its level is 1.
    chenliu.shougyouHouseId = {3, 7, 0xFF, 9};
    chenliu.shougyouHouseLevel = {1, 0, 1, 0};
    struct Case {
        int column;
        std::string text;
        int key;
    };
    // Amounts are limited before they are shown. Column 18 turns 2000000 into 1000000, and column
    // 23 limits each pool before adding: 500 + 100000 = 100500. Column 31 lists house 3, which has
    // a level, in plain text, then houses 7 and 9 at level 0 between the escapes C8 and R, with
    // the separator from row 1003 between names.
    const Case cases[] = {
        {0, "1", 1},
        {1, chenliu.GetName(), 1},
        {8, Name(W::kCao), W::kWeiMain},
        {14, Name(W::kCaoRen), W::kCaoRen},
        {15, Name(W::kLi), W::kLi},
        {16, "", -1},
        {18, "1000000", 1000000},
        {23, "100500", 100500},
        {29, G(19333), 2},
        {31, G(18253 + 3) + S(1003) + "\033C8" + G(18253 + 7) + S(1003) + G(18253 + 9) + "\033R", 0},
        {49, G(6406), W::kWei},
        {59, S(648), 0},
        {9, S(648), 0},  // not the player's city
        {62, "", 0},     // no callback
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const Shown shown = Town(c.column, W::kChenliu);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.key, c.key);
    }
    // The ruler governs Xuchang: no key retainers shown. Nobody holds Luoyang.
    EXPECT_EQ(Town(15, W::kXuchang).text, S(648));
    // A city nobody holds has no single "none" key: column 8 gives 120, column 49 gives 60 and
    // column 29 gives -1.
    EXPECT_EQ(Town(8, W::kLuoyang).key, 120);
    EXPECT_EQ(Town(49, W::kLuoyang).key, 60);
    EXPECT_EQ(Town(29, W::kLuoyang).key, -1);
    // Officers of the city without a letter, of all its serving officers.
    const int serving = static_cast<int>(chenliu.officerLists[CCity::kServingOfficers].Size());
    // Giving one serving officer a letter takes him out of the first number only. With 4 serving
    // officers the cell would read "3/4" with key 3.
    world.Officer(W::kLi).ninmujouId = 12;
    const Shown free = Town(48, W::kChenliu);
    EXPECT_EQ(free.text, std::to_string(serving - 1) + "/" + std::to_string(serving));
    EXPECT_EQ(free.key, serving - 1);
}

TEST_F(CityColumnTest, OrderColumnsOnlyForThePlayersCity) {
    CCity& xuchang = City(W::kXuchang);
    // Row 1658 has three pairs of placeholders followed by a stray %n%x. The cell must fill the
    // pairs and copy the rest as it stands, so a table text never acts as a format beyond its
    // known arguments.
    LoadTexts({}, {{1658, "%s%d %s%d %s%d %n%x"}, {1003, "+"}});
    xuchang.SetPolicy(2, {5000, 0, 100, -1, -1}, 90, 3, 0);
    // No player is set yet, so the order just given stays hidden behind the text of row 648.
    for (int column : {9, 10, 11, 12}) EXPECT_EQ(Town(column, W::kXuchang).text, S(648));
    world.SetPlayer(W::kXun);
    // The cell shows what is still to be gained, target less present value and never below 0. A
    // target of 5000 with 1200 reached would show 3800.
    const std::string gap0 = std::to_string(std::max(0, 5000 - GetCityShougyou(&xuchang)));
    const std::string gap2 = std::to_string(std::max(0, 100 - GetCityBunka(&xuchang)));
    EXPECT_EQ(Town(9, W::kXuchang).text, G(19337));
    EXPECT_EQ(Town(10, W::kXuchang).text, S(1308) + gap0 + " " + S(1309) + "0 " + S(1310) + gap2 + " %n%x");
    EXPECT_EQ(Town(10, W::kXuchang).key, 0);
    EXPECT_EQ(Town(11, W::kXuchang).key, 90);
    EXPECT_EQ(Town(12, W::kXuchang).text, G(19343));
    // Targets of policy 1 are city ids. Here 80 and the two -1 entries are no cities and drop out,
    // which leaves two names and the key 2.
    xuchang.SetPolicy(1, {W::kXinye, 80, W::kLuoyang, -1, -1}, 90, 3, 0);
    EXPECT_EQ(Town(10, W::kXuchang).text, City(W::kXinye).GetName() + std::string("+") + City(W::kLuoyang).GetName());
    EXPECT_EQ(Town(10, W::kXuchang).key, 2);
    xuchang.SetPolicy(0, {-1, -1, -1, -1, -1}, 0, 0, 0);
    for (int column : {10, 11, 12}) EXPECT_EQ(Town(column, W::kXuchang).text, S(648));
}

const char* LongText(int, const CCity*, int* key) {
    *key = 44;
    // Static, because the returned pointer must outlive the call. The two-byte character fills
    // bytes 126 and 127, so with the terminator it would not fit 128 bytes; the cell has to stop
    // at 126 rather than keep half of it.
    static std::string text = std::string(126, 'a') + "\xA4\x40" + "tail";
    return text.c_str();
}

class CityDialog : public CCmdDlgBase {
public:
    // The negated id as key makes the order by this dialog the exact reverse of the order by id,
    // so the sort reveals whether the dialog was asked.
    const char* GetCityParamText(int, const CCity* city, int* key) override {
        *key = -city->id;
        return "";
    }
};

TEST_F(CityColumnTest, TheDialogColumnAndOfficerColumnsSort) {
    // The callback text is cut before a character that no longer fits.
    const Shown cut = Town(62, W::kXuchang, LongText);
    EXPECT_EQ(cut.text, std::string(126, 'a'));
    EXPECT_EQ(cut.key, 44);
    const std::vector<const CCity*> cities = {&City(W::kXuchang), &City(W::kChenliu), &City(W::kPuyang),
                                              &City(W::kLuoyang)};
    GetCityColumnState().sortColumn = 62;
    GetCityColumnState().sortAscending = 1;
    // With no dialog open the column has no keys of its own, and the cities come out by id.
    EXPECT_EQ(Sorted(cities, CompareCityByColumn), (std::vector<int>{0, 1, 2, 4}));
    CityDialog dialog;
    dialog.Open();
    // The open dialog now supplies the keys -4, -2, -1 and 0, which ascend in just this order.
    EXPECT_EQ(Sorted(cities, CompareCityByColumn), (std::vector<int>{4, 2, 1, 0}));
    dialog.Close();
    // A city without a governor goes last ascending and first descending.
    GetCityColumnState().sortColumn = 14;
    const std::vector<int> ascending = Sorted(cities, CompareCityByColumn);
    EXPECT_EQ(ascending.back(), W::kLuoyang);
    GetCityColumnState().sortAscending = 0;
    EXPECT_EQ(Sorted(cities, CompareCityByColumn).front(), W::kLuoyang);
}

TEST_F(CityColumnTest, TheRankingPutsNeutralCitiesLastAndThePlayersAfterOthers) {
    world.SetPlayer(W::kXun);
    const std::vector<const CCity*> cities = {&City(W::kLuoyang), &City(W::kChenliu), &City(W::kXinye),
                                              &City(W::kXuchang)};
    // Xinye (3) belongs to another force and leads, the player's cities 0 and 1 follow, and
    // Luoyang (4), held by nobody, ends the list.
    EXPECT_EQ(Sorted(cities, CompareCityForRanking), (std::vector<int>{3, 0, 1, 4}));
}

TEST_F(CityColumnTest, AMessageOperandReadsTheCityProvider) {
    CMessageRecordSource source;
    char text[64] = {};
    // The key is the return value and the text goes into the caller's buffer. Wei and Shu cities
    // both read "g6406" here, so the key is what tells the forces apart.
    EXPECT_EQ(source.GetCityColumnValue(49, W::kXinye, text, sizeof text), W::kShu);
    EXPECT_STREQ(text, G(6406).c_str());
}

TEST_F(CityColumnTest, CellsAndSortsOfUnits) {
    world.AddArmy(4, W::kXiahou, 2500);
    world.AddArmy(5, W::kGuan, 900);
    world.AddArmy(6, W::kZhang, 900);
    CButai& first = world.Game().butais[4];
    CButai& second = world.Game().butais[5];
    CButai& third = world.Game().butais[6];
    first.bushouId[1] = W::kDian;
    first.heikaId2 = 3;
    third.heikaId2 = 1;
    EXPECT_EQ(Unit(5, first).text, Name(W::kDian));
    EXPECT_EQ(Unit(5, first).key, 1);
    EXPECT_EQ(Unit(7, first).key, 2500);
    EXPECT_EQ(Unit(11, second).key, -1);
    EXPECT_EQ(Unit(11, second).text, "");
    EXPECT_EQ(Unit(14, second).key, W::kShu);
    EXPECT_EQ(Unit(3, first).key, 4);
    const std::vector<const CButai*> units = {&first, &second, &third};
    SButaiColumnState& state = GetButaiColumnState();
    // No second type: last ascending, first descending.
    state.sortColumn = 11;
    state.sortAscending = 1;
    // The keys are 3, -1 and 1 for units 4, 5 and 6. The missing type ranks above every real one,
    // so unit 5 ends the ascending list and starts the descending one.
    EXPECT_EQ(Sorted(units, CompareButaiByColumn), (std::vector<int>{6, 4, 5}));
    state.sortAscending = 0;
    EXPECT_EQ(Sorted(units, CompareButaiByColumn), (std::vector<int>{5, 4, 6}));
    // Deputies, then the smaller unit id whatever the direction.
    state.sortColumn = 5;
    // Starting from the highest id makes the tie between units 5 and 6, both without a deputy,
    // depend on the id rule and not on the input order.
    const std::vector<const CButai*> reversed = {&third, &second, &first};
    EXPECT_EQ(Sorted(reversed, CompareButaiByColumn), (std::vector<int>{4, 5, 6}));
    state.sortAscending = 1;
    EXPECT_EQ(Sorted(reversed, CompareButaiByColumn), (std::vector<int>{5, 6, 4}));
    // A unit without a leader stays where it is.
    second.bushouId[0] = -1;
    state.sortColumn = 2;
    // False both ways means the comparator counts the pair as equal, so neither direction may
    // place the leaderless unit.
    EXPECT_FALSE(CompareButaiByColumn(&second, &first));
    EXPECT_FALSE(CompareButaiByColumn(&first, &second));
}

}  // namespace
}  // namespace zorel::test
