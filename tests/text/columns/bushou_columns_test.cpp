/*
 * Checks the officer list's columns at three levels: the catalogue of headers, widths, alignments
 * and default sorts, the text and key of single cells, and the order the comparator gives. Each
 * case changes a few records or texts of the fixture's world and then reads cells through Cell or
 * sorts ids through Sorted. The results also hang on shared state: the player, the loaded texts,
 * the place tables, the sort state and the top dialog. That state has to be set before the cell is
 * read or the list sorted, and the place tables rebuilt once merits change.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/list_sort.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/text/columns/column_fixture.h"
#include "text/message_manager.h"

namespace zorel::test {
namespace {

using W = World;

// Number of the system text shown where a cell has nothing to give. The key beside it differs by
// column (255 in column 16, 0 in 115, -1 in 121), so the key alone does not tell such a cell.
constexpr int kNone = 648;

// ---- The catalogue -------------------------------------------------------------------------

struct CatalogueRow {
    int column;
    std::string header;
    int width;
    int anchor;
    int sort;
};

TEST_F(ColumnTest, TheOfficerCatalogueHoldsItsSampleRows) {
    const CatalogueRow rows[] = {
        {0, S(1054), 4, 6, 1},     {6, S(809), 12, 0, 1},     {9, S(1012), 20, 0, 1},   {10, S(849), 12, 3, 1},
        {22, S(855), 8, 6, 0},     {30, S(551), 4, 6, 0},     {32, S(537), 4, 6, 0},    {41, S(801), 10, 3, 1},
        {43, G(15657), 4, 3, 0},   {62, G(15676), 4, 3, 0},   {63, S(873), 8, 3, 0},    {66, "", 4, 0, 0},
        {70, S(807), 40, 0, 0},    {78, S(877), 28, 3, 0},    {84, S(880), 16, 3, 1},   {98, S(893), 6, 6, 0},
        {101, S(894), 8, 6, 0},    {114, S(522), 4, 6, 0},    {117, S(1533), 16, 6, 1}, {127, S(781), 8, 3, 0},
        {129, S(1007), 8, 3, -1},  {142, "", 4, 0, 0},        {152, S(503), 5, 6, 0},   {162, S(1021), 8, 0, 1},
        {170, "", 8, 0, 1},        {174, S(807), 56, 0, 0},   {178, S(1488), 5, 6, 1},  {183, "", 4, 0, 0},
        {186, "", 4, 0, 0},        {188, S(1137), 8, 3, 1},
    };
    for (const CatalogueRow& row : rows) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(GetBushouColumnHeader(row.column), row.header);
        EXPECT_EQ(GetBushouColumnWidth(row.column), row.width);
        EXPECT_EQ(GetBushouColumnAlign(row.column), row.anchor);
        EXPECT_EQ(GetBushouColumnDefaultSort(row.column), row.sort);
    }
}

TEST_F(ColumnTest, EveryOfficerColumnHasARowAndOnlyTheHiddenOnesLackAHeader) {
    // The comparison below works both ways: a listed column that gains a header fails, and so does
    // an unlisted one that loses its own.
    const std::set<int> headerless = {66, 67, 68, 69, 142, 170, 171, 172, 183, 184, 185, 186, 187};
    for (int column = 0; column < kBushouColumnCount; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GT(GetBushouColumnWidth(column), 0);
        const int anchor = GetBushouColumnAlign(column);
        EXPECT_TRUE(anchor == 0 || anchor == 3 || anchor == 6);
        EXPECT_EQ(std::string(GetBushouColumnHeader(column)).empty(), headerless.count(column) == 1);
    }
    // Numbers outside the table get fallbacks instead of a row: an empty header, alignment 0 and
    // width 4.
    EXPECT_STREQ(GetBushouColumnHeader(189), "");
    EXPECT_EQ(GetBushouColumnAlign(189), 0);
    EXPECT_EQ(GetBushouColumnWidth(-1), 4);
}

// ---- Cell values ---------------------------------------------------------------------------

struct ValueCase {
    int column;
    int officer;
    // The officer whom relational columns measure against; -1 stands for the player's officer.
    int reference;
    std::string text;
    // The number handed out beside the text. It need not belong to what is shown: column 82 names
    // an officer but gives the oath's id.
    int key;
};

TEST_F(ColumnTest, OfficerCellsShowTheirTextsAndKeys) {
    // These values reach the kXun rows below, some of them past a limit: merit 61000 shows as
    // 60000 in column 115, repute -6000 as -5000 in column 102, and ability 0 as 1 in column 26.
    // Level 3 gives "LV3" in column 45, and rank 5 picks text 15777 + 5 in column 109.
    world.Officer(W::kXun).skillLevel[2] = 3;
    world.Officer(W::kXun).rankId = 5;
    world.Officer(W::kXun).merit = 61000;
    world.Officer(W::kXun).repute[1] = -6000;
    world.Officer(W::kXun).ability[0] = 0;
    // A full name is two game texts joined, 6535 + id and 7835 + id. No player is set here, which
    // is why column 84 with reference -1 gives key 101 instead of a bond.
    const ValueCase cases[] = {
        {0, W::kCao, -1, "10", 10},
        {1, W::kCao, -1, G(6535 + W::kCao), W::kCao},
        {4, W::kCao, -1, G(11735 + W::kCao), W::kCao},
        {5, W::kCao, -1, G(6535 + W::kCao) + G(7835 + W::kCao), 0},
        {10, W::kCao, -1, G(19293), 0},
        {11, W::kCao, -1, G(15635), 0},
        {15, W::kCao, -1, "-1", -1},
        {16, W::kCao, -1, S(kNone), 255},
        {26, W::kXun, -1, "1", 1},  // a stored 0 is read as 1
        {27, W::kXun, -1, "50", 50},
        {27, W::kCaoSong, -1, S(kNone), 0},  // the dead with post 17 are not listed
        {38, W::kCao, -1, G(17349 + 1), 1},
        {42, W::kCao, -1, "", 0},
        {45, W::kXun, -1, "LV3", 3},
        {46, W::kXun, -1, "", 0},
        {76, W::kPi, -1, G(6535 + W::kCao) + G(7835 + W::kCao), W::kCao},
        {79, W::kCao, -1, G(6535 + W::kBian) + G(7835 + W::kBian), W::kBian},
        {80, W::kCao, -1, "", -1},
        {82, W::kCaoRen, -1, G(6535 + W::kXiahou) + G(7835 + W::kXiahou), W::kWeiOath},
        {84, W::kCao, W::kCao, S(kNone), 101},  // the reference is the officer himself
        {84, W::kCao, W::kXun, "", 100},         // no bond
        {84, W::kCao, -1, S(kNone), 101},        // no player to stand for
        {102, W::kXun, -1, "-5000", -5000},
        {109, W::kCao, -1, "", 82},
        {109, W::kXun, -1, G(15777 + 5), 5},
        {111, W::kCao, -1, G(19316 + 3), 3},
        {111, W::kLu, -1, G(19316 + 4), 4},
        {115, W::kXun, -1, "60000", 60000},
        {115, W::kCao, -1, S(kNone), 0},  // a ruler
        {117, W::kCao, -1, S(kNone), 0},
        {121, W::kLu, -1, S(kNone), -1},
        {123, W::kXun, -1, G(6535 + W::kCao) + G(7835 + W::kCao), W::kWeiMain},
        {124, W::kWander, -1, G(5250 + W::kLuoyang), W::kLuoyang},
        {124, W::kCaoSong, -1, S(kNone), 0},
        {136, W::kCao, -1, S(kNone), -1},
        {137, W::kCao, -1, "", -1},
        {162, W::kCao, -1, "\033CJ\033EK" + G(6535 + W::kCao) + G(7835 + W::kCao) + "\033R", W::kCao},
        {176, W::kCao, -1, "", 0},
        {183, W::kCao, -1, "", 60},
        {184, W::kCao, -1, "", 1300},
        {185, W::kCao, -1, "", -1},
        {186, W::kCaoSong, -1, "", 4},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " officer " << c.officer);
        const Shown shown = Cell(c.column, c.officer, c.reference);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.key, c.key);
    }
}

TEST_F(ColumnTest, NullRecordsOutOfRangeColumnsAndBadIdsGiveTheEmptyTextOrMinusOne) {
    // Starts at 7 so that a key written as 0 can be told from one left alone.
    int key = 7;
    EXPECT_STREQ(GetBushouColumnValue(0, nullptr, &key, nullptr, -1), "");
    EXPECT_EQ(key, 0);
    key = 7;
    EXPECT_STREQ(GetBushouColumnValue(189, &world.Officer(W::kCao), &key, nullptr, -1), "");
    EXPECT_EQ(key, 0);
    EXPECT_STREQ(GetBushouColumnValueById(0, 1300, &key, nullptr), "");
    CBushou stray;  // no id
    EXPECT_STREQ(GetBushouColumnValue(0, &stray, &key, nullptr, -1), "-1");
    EXPECT_EQ(key, -1);
    // The key pointer may be null; the text comes back all the same.
    EXPECT_STREQ(GetBushouColumnValue(5, &world.Officer(W::kCao), nullptr, nullptr, -1),
                 (G(6535 + W::kCao) + G(7835 + W::kCao)).c_str());
}

TEST_F(ColumnTest, DataFormatsFillOnlyTheirExpectedConversions) {
    // The two %s take the full name and the second name. The later %n, %x and %d have no arguments
    // behind them and must come out as plain characters.
    LoadTexts({{9135 + W::kCao, "Second"}, {9135 + W::kXun, ""}}, {{1657, "%s<%s>%n%x%d"}});
    EXPECT_EQ(Cell(160, W::kCao).text, G(6535 + W::kCao) + G(7835 + W::kCao) + "<Second>%n%x%d");
    // Without a second name the full name stands alone.
    EXPECT_EQ(Cell(160, W::kXun).text, G(6535 + W::kXun) + G(7835 + W::kXun));
}

const char* LongCallbackText(int column, const CBushou* /*officer*/, int* key) {
    *key = column;
    // 63 two-byte characters and a lead byte at offset 126: the cut must not split it.
    static std::string text = [] {
        std::string t;
        for (int n = 0; n < 63; ++n) t += "\xA4\x40";
        // Brings the text to 130 bytes. A cut after 127 would keep half of the 64th character, so
        // the cell must come back with 126 bytes, the 63 whole ones.
        t += "\xA4\x41\xA4\x42";
        return t;
    }();
    return text.c_str();
}

TEST_F(ColumnTest, DialogColumnsCopyTheCallbackTextAtACharacterBoundary) {
    const Shown shown = Cell(148, W::kCao, -1, LongCallbackText);
    EXPECT_EQ(shown.key, 148);
    EXPECT_EQ(shown.text.size(), 126u);
    // Without a callback the column is empty and its key 0.
    EXPECT_EQ(Cell(148, W::kCao).text, "");
    EXPECT_EQ(Cell(148, W::kCao).key, 0);
}

TEST_F(ColumnTest, MissionColumnsFollowTheLetterKind) {
    struct Case {
        int kind;
        int value0;
        int value1;
        std::string progress;  // column 129
        std::string target;    // column 188
    };
    // Which mission value counts depends on the kind: kind 0 prints value 1 (the 7), while kind 21
    // picks a text by value 0, where 1 gives text 666 and 2 finds none.
    const Case cases[] = {
        {0, 0, 7, "7", G(5250 + W::kPuyang)},         // target word 1
        {5, 0, -1, S(1051), ""},                      // no target text for kind 5
        {20, 2, 0, S(1055), G(5250 + W::kXinye)},     // target word 0
        {21, 1, 0, S(666), G(6535 + 3) + G(7835 + 3)},
        {21, 2, 0, S(kNone), G(6535 + 3) + G(7835 + 3)},  // past the table's end
        {24, 0, 0, S(kNone), G(6535 + 3) + G(7835 + 3)},
        {25, 1, 0, S(1301), G(5716 + 3)},
        {30, 0, 0, S(1302), world.Force(3).GetName()},
        {40, 0, 0, S(kNone), G(5250 + W::kXinye)},
        {42, 0, 0, S(kNone), G(5250 + W::kPuyang)},
        {44, 0, 0, S(kNone), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CNinmujou& letter = world.GiveLetter(5, c.kind, {W::kXun});
        letter.targetWord = {W::kXinye, W::kPuyang, -1, -1};
        // For these kinds word 0 is not a city. The same 3 is read as an officer for kinds 21 and
        // 24, as an entry of the texts from 5716 for 25, and as a force for 30.
        if (c.kind == 21 || c.kind == 24 || c.kind == 25 || c.kind == 30) letter.targetWord[0] = 3;
        world.Officer(W::kXun).SetMissionValue(0, c.value0);
        world.Officer(W::kXun).SetMissionValue(1, c.value1);
        EXPECT_EQ(Cell(129, W::kXun).text, c.progress);
        const Shown target = Cell(188, W::kXun);
        EXPECT_EQ(target.text, c.target);
        // The key is the letter's kind even where the target text is empty, as for kind 5.
        EXPECT_EQ(target.key, c.kind);
    }
    EXPECT_EQ(Cell(188, W::kCao).text, S(kNone));
}

TEST_F(ColumnTest, PlayerColumnsNeedAPlayerAndMeasureAgainstHim) {
    world.SetPlayer(W::kXun);
    // -1 stands for the player's officer: a relational column of another officer has a value.
    EXPECT_EQ(Cell(84, W::kCao).key, 100);
    // Measured against himself the player's officer gets 101, against 100 for an officer without a
    // bond.
    EXPECT_EQ(Cell(84, W::kXun).key, 101);
    EXPECT_EQ(Cell(104, W::kCao).text, "");
    // The mark is set on the player's own record, yet it changes the cell of the officer he knows.
    world.Officer(W::kXun).SetKnowsBushou(W::kCao, true);
    EXPECT_EQ(Cell(104, W::kCao).text, S(996));
    EXPECT_EQ(Cell(104, W::kCao).key, 1);
    // Column 183: his home city, held by the player's force, while he serves it.
    EXPECT_EQ(Cell(183, W::kCaoRen).key, W::kChenliu);
    // 60 is the key when no city counts, as for this officer of another force.
    EXPECT_EQ(Cell(183, W::kGuan).key, 60);
    EXPECT_EQ(Cell(183, W::kLu).key, W::kXuchang);  // held captive in his home city
    // Column 127 hides officers of other forces.
    EXPECT_EQ(Cell(127, W::kGuan).text, S(kNone));
    EXPECT_EQ(Cell(127, W::kCaoRen).text, G(5250 + W::kChenliu));
    // The key stays 0 although the cell names a city, so it cannot tell two shown cities apart.
    EXPECT_EQ(Cell(127, W::kCaoRen).key, 0);
}

TEST_F(ColumnTest, MessageOperandsReadTheProvidersTexts) {
    constexpr int kMibunBase = 15637;
    LoadTestMessages({{0, "{o0.H}|{o0.E}|{o1.E}"}});
    world.Officer(W::kXun).merit = 1234;
    // The first two arguments become o0 and o1, so {o0.H} and {o0.E} read kCao, and {o1.E} reads
    // kXun's merit of 1234.
    GetMessageManager().SetBushouArgs(W::kCao, W::kXun, -1, -1, -1);
    // A ruler's merit shows the none text; his post its name.
    EXPECT_EQ(GetMessage(0), G(kMibunBase + world.Officer(W::kCao).post) + "|" + S(kNone) + "|1234");
    ReleaseMessageSet();
}

// ---- The comparator ------------------------------------------------------------------------

struct SortFixture : ColumnTest {
    // Sorts the officers by the column and gives their ids in the new order.
    std::vector<int> Sorted(std::vector<int> ids, int column, int ascending, int reference = -1) {
        std::vector<CBushou*> list;
        for (int id : ids) list.push_back(&world.Officer(id));
        // The comparator receives just two records; column, direction and reference reach it
        // through this shared state, which must therefore be set before the sort.
        SetBushouSortState(column, ascending, reference);
        SortRecordList(list, CompareBushouByColumn);
        std::vector<int> out;
        for (const CBushou* o : list) out.push_back(o->GetId());
        return out;
    }
};

TEST_F(SortFixture, NameColumnsCompareReadingsByteByByteAndKeepTies) {
    // Bytes must compare as unsigned: 0xA4 comes after 'b' (0x62), where a signed char would put
    // it first. kCao and kLi tie on "b" and keep their input order in both directions, so
    // descending is not the ascending list reversed.
    LoadTexts({{10435 + W::kCao, "b"}, {10435 + W::kXun, "a"}, {10435 + W::kLi, "b"}, {10435 + W::kPi, "\xA4\x40"}});
    const std::vector<int> ids = {W::kCao, W::kXun, W::kLi, W::kPi};
    EXPECT_EQ(Sorted(ids, 1, 1), (std::vector<int>{W::kXun, W::kCao, W::kLi, W::kPi}));
    EXPECT_EQ(Sorted(ids, 2, 0), (std::vector<int>{W::kPi, W::kCao, W::kLi, W::kXun}));
}

TEST_F(SortFixture, MissingRelativesGoLastAscendingAndFirstDescending) {
    LoadTexts({{10435 + W::kCao, "z"}, {10435 + W::kCaoSong, "a"}});
    // Fathers: kPi's is kCao, kCaoRen's kCaoSong, kXun has none.
    const std::vector<int> ids = {W::kXun, W::kPi, W::kCaoRen};
    // The order goes by the father's reading, not the officer's own: "a" for kCaoRen, "z" for kPi.
    // kXun leads the input, so his last place comes from the comparator and not from a tie.
    EXPECT_EQ(Sorted(ids, 76, 1), (std::vector<int>{W::kCaoRen, W::kPi, W::kXun}));
    EXPECT_EQ(Sorted(ids, 76, 0), (std::vector<int>{W::kXun, W::kPi, W::kCaoRen}));
}

TEST_F(SortFixture, SpouseCountsTieOnTheOwnReadingAscendingEitherWay) {
    LoadTexts({{10435 + W::kXun, "b"}, {10435 + W::kLi, "a"}});
    const std::vector<int> ids = {W::kXun, W::kCao, W::kLi};
    // kXun and kLi have equal counts, and "a" before "b" puts kLi first in both directions; just
    // kCao, with another count, changes ends.
    EXPECT_EQ(Sorted(ids, 78, 0), (std::vector<int>{W::kCao, W::kLi, W::kXun}));
    EXPECT_EQ(Sorted(ids, 78, 1), (std::vector<int>{W::kLi, W::kXun, W::kCao}));
}

TEST_F(SortFixture, PlacesShareOnEqualCountersAndUnplacedGoLastBothWays) {
    world.Officer(W::kXun).merit2 = 500;
    world.Officer(W::kXiahou).merit2 = 300;
    world.Officer(W::kDian).merit2 = 300;
    world.Officer(W::kCaoRen).merit2 = 100;
    world.Officer(W::kLi).merit2 = 0;
    // The places are a snapshot of merit2, so the tables are built after the merits are set.
    BuildBushouPlaceTables();
    const auto& place = GetBushouColumnState().forcePlace;
    EXPECT_EQ(place[W::kCao], 0);  // the ruler
    std::vector<int> got;
    for (int id : {W::kXun, W::kXiahou, W::kDian, W::kCaoRen}) got.push_back(place[static_cast<std::size_t>(id)]);
    // Merits 500, 300, 300 and 100 give 1, 2, 2 and 4: the shared place uses up the third.
    EXPECT_EQ(got, (std::vector<int>{1, 2, 2, 4}));
    EXPECT_EQ(place[W::kLu], 0);  // a captive
    const std::vector<int> ids = {W::kCao, W::kCaoRen, W::kXun, W::kLu, W::kDian};
    // Place 0 means unplaced and is not compared as a number, or kCao and kLu would lead the
    // ascending list. The two keep their input order.
    EXPECT_EQ(Sorted(ids, 117, 1), (std::vector<int>{W::kXun, W::kDian, W::kCaoRen, W::kCao, W::kLu}));
    EXPECT_EQ(Sorted(ids, 117, 0), (std::vector<int>{W::kCaoRen, W::kDian, W::kXun, W::kCao, W::kLu}));
    EXPECT_EQ(Cell(117, W::kDian).text, "2");
}

TEST_F(SortFixture, ColumnsThatDoNotSortLeaveTheListAsItIs) {
    const std::vector<int> ids = {W::kLi, W::kCao, W::kXun, W::kPi};
    // Column 9 is here despite its default sort of 1 in the catalogue. Column 148 has no open
    // dialog to take keys from, and 189 is no column.
    for (int column : {9, 111, 174, 148, 179, 189}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Sorted(ids, column, 1), ids);
        EXPECT_EQ(Sorted(ids, column, 0), ids);
    }
}

class KeyedDialog : public CCmdDlgBase {
public:
    // The key falls as the id rises, so an ascending sort lists the highest id first and cannot
    // pass for an order by id.
    const char* GetParamText(int /*column*/, const CBushou* officer, int* key) override {
        *key = 100 - officer->GetId();
        return "p";
    }
};

TEST_F(SortFixture, DialogColumnsSortByTheTopDialogsKeys) {
    const std::vector<int> ids = {W::kCao, W::kLi, W::kXun};
    KeyedDialog dialog;
    dialog.Open();
    EXPECT_EQ(Sorted(ids, 148, 1), (std::vector<int>{W::kLi, W::kXun, W::kCao}));
    // Closing takes the local dialog off the top before it goes out of scope. With no dialog left
    // the keys no longer differ, and the list keeps its order.
    dialog.Close();
    EXPECT_EQ(g_CmdDlgTop, nullptr);
    EXPECT_EQ(Sorted(ids, 148, 1), ids);
}

TEST_F(SortFixture, Column183SortsReversedWithAPlayerForceAndLike127Without) {
    const std::vector<int> ids = {W::kXun, W::kCaoRen, W::kXiahou};
    world.SetPlayer(W::kXun);
    // Keys: kXun Xuchang 0, kCaoRen Chenliu 1, kXiahou Puyang 2; ascending puts larger keys first.
    EXPECT_EQ(Sorted(ids, 183, 1), (std::vector<int>{W::kXiahou, W::kCaoRen, W::kXun}));
    // Without a player force only officers without a force have a place to sort by (key 0).
    world.SetPlayer(W::kWander);
    const std::vector<int> mixed = {W::kXun, W::kWander, W::kCaoRen};
    // kXun and kCaoRen have no place here and keep their input order. Unlike in column 117 the
    // unplaced change ends with the direction: last ascending, first descending.
    EXPECT_EQ(Sorted(mixed, 183, 1), (std::vector<int>{W::kWander, W::kXun, W::kCaoRen}));
    EXPECT_EQ(Sorted(mixed, 183, 0), (std::vector<int>{W::kXun, W::kCaoRen, W::kWander}));
    EXPECT_EQ(Sorted(mixed, 127, 1), Sorted(mixed, 183, 1));
}

TEST_F(SortFixture, Column127SortsOfficersOfOtherForcesAmongTheUnplaced) {
    world.SetPlayer(W::kXun);
    // City readings sit at 5310 + city id. kGuan has the smaller reading and also leads the input,
    // so neither the readings nor a tie could put kXun first.
    LoadTexts({{5310 + W::kXuchang, "b"}, {5310 + W::kXinye, "a"}});
    // kGuan (Shu, shown none) sorts after kXun although his city's reading is smaller.
    const std::vector<int> ids = {W::kGuan, W::kXun};
    EXPECT_EQ(Sorted(ids, 127, 1), (std::vector<int>{W::kXun, W::kGuan}));
    int key = 0;
    (void)GetBushouColumnValue(186, &world.Officer(W::kGuan), &key, nullptr, -1);
    EXPECT_EQ(key, 4);
}

}  // namespace
}  // namespace zorel::test
