/*
 * Checks how content tables are loaded by number into their slots, read through getters and
 * released, with a private game heap for each test. The builder makes a table image, the fixture
 * wraps it as a content item and hands it to the loader, and the getters then look it up by an
 * index counted from the start of its set. Later tests use the process-wide current tables, which
 * must be released before the fixture measures the heap.
 */
#include "data/content_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/game.h"
#include "text/text_getters.h"
#include "tools/databuild/content_table_writer.h"

namespace zorel::test {
namespace {

// The heap lives in a region owned by the fixture. Free bytes are noted right after Init and
// compared after ReleaseAll, so each test is also a leak check for the tables it loaded.
class ContentTablesTest : public ::testing::Test {
protected:
    // 4u << 20 is 4194304 bytes, a whole multiple of the 4096 alignment, as aligned_alloc expects.
    static constexpr std::size_t kHeapRegion = 4u << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        startFree_ = GetGameHeap().FreeBytes();
    }
    // The order is fixed: the tables give their memory back while the heap still works, the free
    // bytes are compared, the heap lets go of the region, and then the region is freed.
    void TearDown() override {
        tables.ReleaseAll();
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "a table kept game-heap memory";
        GetGameHeap().Detach();
        std::free(region_);
    }

    // The item is a local string that is gone on return, so the getters can work later only
    // because the loaded table does not depend on the caller's buffer.
    bool Load(std::uint32_t number, const std::string& table) {
        const std::string item = databuild::ContentItemImage(number, table);
        return tables.LoadContentTable(number, item.data(), static_cast<std::uint32_t>(item.size()));
    }
    // ASSERT_TRUE returns from the enclosing function without a value, so this helper has to be
    // void. Face 0 is content number 242.
    void LoadKao(int face, const databuild::KaoTableRow& row) {
        std::string table;
        ASSERT_TRUE(databuild::KaoTableImage(row, &table));
        ASSERT_TRUE(Load(242 + static_cast<std::uint32_t>(face), table));
    }

    ContentPackTables tables;

private:
    void* region_ = nullptr;
    std::size_t startFree_ = 0;
};

TEST_F(ContentTablesTest, NumbersGoToTheirSetsAndOthersLoadNothing) {
    std::string table;
    ASSERT_TRUE(databuild::MovieTableImage("film", &table));
    // The numbers lie at the edges of the sets, where an off-by-one would show: 242 is the first
    // face and 342 the first officer table, for example. The same film table is accepted for each,
    // so loading does not check that the columns suit the set.
    for (const std::uint32_t number : {1u, 30u, 31u, 131u, 231u, 241u, 242u, 342u, 391u, 392u, 491u}) {
        EXPECT_TRUE(Load(number, table)) << number;
        EXPECT_NE(tables.Table(number), nullptr) << number;
    }
    for (const std::uint32_t number : {0u, 492u, 1000u}) EXPECT_FALSE(Load(number, table)) << number;
    EXPECT_EQ(tables.Table(0), nullptr);
    EXPECT_EQ(tables.Table(492), nullptr);
    // Number 2 is valid but nothing was loaded there, so an empty slot and an invalid number both
    // give null.
    EXPECT_EQ(tables.Table(2), nullptr);
    // The set loaders keep to their own numbers.
    const std::string item = databuild::ContentItemImage(31, table);
    // 31 belongs to the scenarios, so the face loader must refuse it even though the item itself
    // is good.
    EXPECT_FALSE(tables.LoadKaoTable(31, item.data(), static_cast<std::uint32_t>(item.size())));
}

TEST_F(ContentTablesTest, DamagedItemsLeaveTheSlotEmpty) {
    std::string table;
    ASSERT_TRUE(databuild::MovieTableImage("film", &table));
    const std::string good = databuild::ContentItemImage(231, table);
    struct Case {
        const char* name;
        std::string item;
    };
    // The rows break the item at different depths: no pack at all, too few items in the outer or
    // the inner pack, a table too short for its header, and a good item that lost its last 5
    // bytes.
    const Case cases[] = {
        {"empty table", databuild::ContentItemImage(231, std::string())},
        {"not a pack", std::string(16, '\x7F')},
        {"one item only", databuild::PackImage({std::string(8, '\0')})},
        {"inner pack of one item", databuild::PackImage({std::string(8, '\0'), databuild::PackImage({table})})},
        {"table header does not fit", databuild::ContentItemImage(231, table.substr(0, 10))},
        {"cut short", good.substr(0, good.size() - 5)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(tables.LoadContentTable(231, c.item.data(), static_cast<std::uint32_t>(c.item.size()))) << c.name;
        EXPECT_EQ(tables.Table(231), nullptr) << c.name;
    }
    // A null pointer is refused even when the size claims 100 bytes.
    EXPECT_FALSE(tables.LoadContentTable(231, nullptr, 100));
}

TEST_F(ContentTablesTest, Getters) {
    std::string scenario;
    std::string bgm;
    std::string movie;
    std::string officer;
    ASSERT_TRUE(databuild::ScenarioTableImage("title", "explanation", &scenario));
    ASSERT_TRUE(databuild::BgmTableImage("track", 13, 150, 7, &bgm));
    ASSERT_TRUE(databuild::MovieTableImage("film", &movie));
    ASSERT_TRUE(databuild::BushouTableImage({"fam", "given", "n2", "reading", "n4", "n5"}, &officer));
    // Getters take the index within the set, not the content number: 31 + 99 is read as scenario
    // 99, the last one.
    ASSERT_TRUE(Load(31 + 99, scenario));
    ASSERT_TRUE(Load(131 + 5, bgm));
    ASSERT_TRUE(Load(231 + 10, movie));
    ASSERT_TRUE(Load(342 + 49, officer));
    ASSERT_TRUE(Load(131 + 6, movie));  // a track table whose column 1 is not a signed byte
    databuild::KaoTableRow kao;
    kao.name = "face";
    kao.caption = "caption";
    kao.owner = 12;
    kao.flagA = 1;
    kao.flagC = 3;
    LoadKao(0, kao);

    struct StringCase {
        const char* name;
        const char* got;
        const char* want;
    };
    // The getters run while this array is built, so the tables must stay loaded until the
    // comparisons below are done. For a bad index or an empty slot they return an empty string,
    // not null, so callers may use the result directly.
    const StringCase strings[] = {
        {"scenario title", tables.GetScenarioTitle(99), "title"},
        {"scenario explanation", tables.GetScenarioExplanation(99), "explanation"},
        {"scenario out of range", tables.GetScenarioTitle(100), ""},
        {"scenario empty slot", tables.GetScenarioTitle(0), ""},
        {"negative scenario", tables.GetScenarioTitle(-1), ""},
        {"bgm title", tables.GetBgmTitle(5), "track"},
        {"movie title", tables.GetMovieTitle(10), "film"},
        {"movie out of range", tables.GetMovieTitle(11), ""},
        {"kao name", tables.GetKaoName(0), "face"},
        {"kao caption", tables.GetKaoCaption(0), "caption"},
        {"kao out of range", tables.GetKaoName(100), ""},
        {"family name", tables.GetBushouFamilyName(49), "fam"},
        {"given name", tables.GetBushouGivenName(49), "given"},
        {"name 2", tables.GetBushouNameText2(49), "n2"},
        {"reading", tables.GetBushouNameReading(49), "reading"},
        {"name 4", tables.GetBushouNameText4(49), "n4"},
        {"name 5", tables.GetBushouNameText5(49), "n5"},
        {"officer out of range", tables.GetBushouFamilyName(50), ""},
    };
    for (const StringCase& c : strings) EXPECT_STREQ(c.got, c.want) << c.name;

    struct IntCase {
        const char* name;
        int got;
        int want;
    };
    // For the track group, -1 means there is no table, while 0 means a table is there but its
    // column has another type. The face flags give 0 for an empty slot, so a flag of 0 does not
    // prove that the face exists.
    const IntCase ints[] = {
        {"bgm group", tables.GetBgmGroup(5), 13},
        {"bgm group empty slot", tables.GetBgmGroup(0), -1},
        {"bgm group other column type", tables.GetBgmGroup(6), 0},
        {"bgm group out of range", tables.GetBgmGroup(100), -1},
        {"kao owner", tables.GetKaoBushouId(0), 12},
        {"kao owner empty slot", tables.GetKaoBushouId(1), -1},
        {"kao flag A", tables.GetKaoFlagA(0), 1},
        {"kao flag B", tables.GetKaoFlagB(0), 0},
        {"kao flag C", tables.GetKaoFlagC(0), 3},
        {"kao flag empty slot", tables.GetKaoFlagA(1), 0},
    };
    for (const IntCase& c : ints) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST_F(ContentTablesTest, FaceAvailability) {
    databuild::KaoTableRow open;
    // An owner of 0xFFFF leaves the face open to any valid officer, 0 to 1299.
    open.owner = 0xFFFF;
    LoadKao(0, open);
    databuild::KaoTableRow owned;
    owned.owner = 15;
    // The owner is decided before the flags: officer 15 may use this face with sex 1 although flag
    // A alone would limit it to sex 0.
    owned.flagA = 1;
    LoadKao(1, owned);
    databuild::KaoTableRow sexZeroOnly;
    sexZeroOnly.flagA = 1;
    LoadKao(2, sexZeroOnly);
    databuild::KaoTableRow otherSexOnly;
    otherSexOnly.flagB = 1;
    LoadKao(3, otherSexOnly);
    databuild::KaoTableRow ownOfficersOnly;
    // Flag C limits the face by officer id: 720, 850 and 898 pass, while 15, 699 and 899 do not.
    ownOfficersOnly.flagC = 1;
    LoadKao(4, ownOfficersOnly);
    // A face table without the owner column reads owner 0.
    std::string noOwner;
    ASSERT_TRUE(databuild::MovieTableImage("face", &noOwner));
    // The missing column reads as 0, which is a real officer id, so face 5 belongs to officer 0
    // and is refused to officer 1.
    ASSERT_TRUE(Load(242 + 5, noOwner));

    struct Case {
        int table;
        int officer;
        int sex;
        bool usable;
    };
    // Each row is face, officer, sex and the expected answer. Face 6 was never loaded, and 100 and
    // -1 lie outside the set, so all three are refused.
    const Case cases[] = {
        {0, 0, 0, true},      {0, 1299, 1, true},  {0, 1300, 0, false}, {0, -1, 0, false},
        {1, 15, 1, true},     {1, 16, 0, false},   {2, 15, 0, true},    {2, 15, 1, false},
        {2, 720, 2, false},   {3, 15, 0, false},   {3, 15, 1, true},    {4, 720, 0, true},
        {4, 850, 0, true},    {4, 898, 0, true},   {4, 899, 0, false},  {4, 15, 0, false},
        {4, 699, 0, false},   {5, 0, 0, true},     {5, 1, 0, false},    {6, 0, 0, false},
        {100, 0, 0, false},   {-1, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tables.IsKaoUsableBy(c.table, c.officer, c.sex), c.usable)
            << "table " << c.table << ", officer " << c.officer << ", sex " << c.sex;
    }
}

// Without a sex given, the test reads the officer's own: his record, or for the registered and
// additional officers the edit data's entry (whose record may say otherwise).
TEST_F(ContentTablesTest, FaceAvailabilityReadsTheOfficersOwnSex) {
    databuild::KaoTableRow sexZeroOnly;
    sexZeroOnly.flagA = 1;
    LoadKao(0, sexZeroOnly);
    databuild::KaoTableRow otherSexOnly;
    otherSexOnly.flagB = 1;
    LoadKao(1, otherSexOnly);

    // The sex comes from process-wide data, so both stores are reset first and again at the end;
    // otherwise these values would reach other tests.
    ResetGameData();
    ResetEditData();
    CGame& game = GetGameData();
    EditData& edit = GetEditData();
    struct Case {
        int officer;
        int recordSex;
        int entrySex;  // -1: the entry is left as it is
    };
    // For 720, 721, 850 and 898 the record and the entry disagree on purpose, so the answer shows
    // which was read.
    const Case cases[] = {
        {15, 0, -1}, {16, 1, -1}, {1299, 1, -1}, {720, 1, 0}, {721, 0, 1}, {850, 1, 0}, {898, 0, 1},
    };
    for (const Case& c : cases) {
        game.bushous[static_cast<std::size_t>(c.officer)].sex = static_cast<std::uint8_t>(c.recordSex);
        if (c.entrySex < 0) continue;
        // The two kinds of officer have separate arrays, each indexed from its own first id, so
        // the right base must be subtracted.
        CEntryBushou& entry = c.officer < CEntryBushou::kFirstContentId
                                  ? edit.entries[static_cast<std::size_t>(c.officer - CEntryBushou::kFirstRegisteredId)]
                                  : edit.contentEntries[static_cast<std::size_t>(c.officer - CEntryBushou::kFirstContentId)];
        entry.sex = static_cast<std::uint8_t>(c.entrySex);
    }
    // The checks run after every officer has been set, so a write that landed on another officer's
    // entry would be noticed.
    for (const Case& c : cases) {
        const int sex = c.entrySex < 0 ? c.recordSex : c.entrySex;
        EXPECT_EQ(GetOfficerSexForFaces(c.officer), sex) << c.officer;
        EXPECT_EQ(tables.IsKaoUsableBy(0, c.officer), sex == 0) << "sex-0 face, officer " << c.officer;
        EXPECT_EQ(tables.IsKaoUsableBy(1, c.officer), sex != 0) << "other-sex face, officer " << c.officer;
    }
    // An invalid officer gets sex 0 here, but that does not open a face to him: the face check
    // refuses his id by itself.
    EXPECT_EQ(GetOfficerSexForFaces(1300), 0);
    EXPECT_EQ(GetOfficerSexForFaces(-1), 0);
    ResetGameData();
    ResetEditData();
}

TEST_F(ContentTablesTest, ReleaseEmptiesEverySlotAndReloadReplaces) {
    std::string first;
    std::string second;
    ASSERT_TRUE(databuild::MovieTableImage("one", &first));
    ASSERT_TRUE(databuild::MovieTableImage("two", &second));
    ASSERT_TRUE(Load(231, first));
    // Loading into a used slot must also free the table that was there; if it did not, the
    // free-byte comparison in TearDown would fail.
    ASSERT_TRUE(Load(231, second));
    EXPECT_STREQ(tables.GetMovieTitle(0), "two");
    tables.ReleaseAll();
    EXPECT_STREQ(tables.GetMovieTitle(0), "");
    EXPECT_EQ(tables.Table(231), nullptr);
}

TEST_F(ContentTablesTest, TheCurrentObjectTakesWhatTheFileLayerHandsOver) {
    std::string table;
    ASSERT_TRUE(databuild::ScenarioTableImage("hooked", "", &table));
    const std::string item = databuild::ContentItemImage(40, table);
    // Starts without a current object, whatever ran before.
    ReleaseContentPackTables();
    EXPECT_EQ(CurrentContentPackTables(), nullptr);
    // With no current object the item is dropped and the call still returns true, so the result
    // does not mean that a table was stored.
    EXPECT_TRUE(LoadCurrentContentTable(40, item.data(), static_cast<std::uint32_t>(item.size())));

    // Asking for the tables makes the object current, and from here on the same call stores them.
    // Number 40 becomes scenario 40 - 31 = 9.
    ContentPackTables& global = GetContentPackTables();
    EXPECT_EQ(CurrentContentPackTables(), &global);
    EXPECT_TRUE(LoadCurrentContentTable(40, item.data(), static_cast<std::uint32_t>(item.size())));
    EXPECT_STREQ(global.GetScenarioTitle(9), "hooked");
    EXPECT_TRUE(LoadCurrentContentTable(40, "bad", 3)) << "a bad item does not stop the file";
    ReleaseContentPackTables();
    // The reference can still be used after the release; its slots are merely empty.
    EXPECT_STREQ(global.GetScenarioTitle(9), "");
}

TEST_F(ContentTablesTest, TheTextGettersReadTheCurrentTables) {
    std::string officer;
    ASSERT_TRUE(databuild::BushouTableImage({"fam", "given", "n2", "reading", "n4", "n5"}, &officer));
    std::string scenario;
    ASSERT_TRUE(databuild::ScenarioTableImage("title", "explanation", &scenario));
    ReleaseContentPackTables();
    EXPECT_STREQ(GetBushouFamilyName(852), "") << "no tables: nothing for an additional officer";

    ContentPackTables& global = GetContentPackTables();
    // Officer 852 is the third additional officer, so his names are in slot 2 of the officer set,
    // number 344.
    const std::string officerItem = databuild::ContentItemImage(342 + 2, officer);
    ASSERT_TRUE(global.LoadContentTable(342 + 2, officerItem.data(), static_cast<std::uint32_t>(officerItem.size())));
    const std::string scenarioItem = databuild::ContentItemImage(31 + 30, scenario);
    ASSERT_TRUE(global.LoadContentTable(31 + 30, scenarioItem.data(), static_cast<std::uint32_t>(scenarioItem.size())));
    EXPECT_STREQ(GetBushouFamilyName(852), "fam");
    EXPECT_STREQ(GetBushouNameReading(852), "reading");
    // The numbering differs between the layers: text 4 of this getter is the column that the
    // tables call name text 5.
    EXPECT_STREQ(GetBushouText4(852), "n5");
    EXPECT_STREQ(GetScenarioTitle(30), "title");
    EXPECT_STREQ(GetScenarioExplanation(30), "explanation");
    // These tables took their memory from the fixture's heap, and TearDown releases just its own
    // object, so they must be released here before the free bytes are compared.
    ReleaseContentPackTables();
}

}  // namespace
}  // namespace zorel::test
