// The unit and terrain records: the unit's save body and clamps, its name, and the terrain
// kinds' scenario rows as the demo-data builder writes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/butai.h"
#include "data/chikei.h"
#include "data/game.h"
#include "tests/data/record_body_table.h"
#include "tests/data/record_fixtures.h"
#include "tools/databuild/city_rows.h"

namespace zorel::test {
namespace {

// Most values differ from what Clear gives, so a field lost on the way through a save shows up as
// a default. The third count is 0 here because its default is 10000.
std::unique_ptr<CDataObject> FilledButai() {
    auto b = std::make_unique<CButai>();
    b->id = 321;
    b->gunzeiId = 77;
    b->cityId = 12;
    b->bushouId = {5, 6, 7};
    b->counter = 90;
    b->troops = 12000;
    b->wounded = 300;
    b->thirdCount = 0;
    b->heikaId = 3;
    b->heikaId2 = 18;
    b->kindId3 = 25;
    for (std::size_t i = 0; i < b->memberId.size(); ++i) b->memberId[i] = static_cast<std::int16_t>(900 + i);
    b->extraWord = 0xBEEF;
    return b;
}

// The id is set before Clear because Clear keeps an id that is in range; an object left without
// one would get 0xFFFF instead.
std::unique_ptr<CDataObject> EmptyButai() {
    auto b = std::make_unique<CButai>();
    b->id = 321;
    b->Clear();
    return b;
}

const std::vector<RecordBodyCase> kButaiRecordRows = {
    {"Butai", FilledButai, EmptyButai, {{14, CButai::kSaveBytes}}},
};

INSTANTIATE_TEST_SUITE_P(Butai, RecordBodyTest, ::testing::ValuesIn(kButaiRecordRows), RecordBodyCaseName);

// The body is 41 bytes with multi-byte fields low byte first: army in bytes 0-1, city in 2, three
// leader ids in 3-8, counter in 9. Ten two-byte member ids exactly fill bytes 19-38, between the
// kind at 18 and the extra word at 39.
TEST(ButaiRecordTest, BodyStartsWithTheArmyAndCarriesNoId) {
    auto filled = FilledButai();
    // The buffer is larger than the body, so the position of 41 comes from what Serialize wrote
    // and not from reaching the end of the buffer.
    std::vector<std::uint8_t> bytes(64);
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    ASSERT_TRUE(filled->Serialize(archive));
    ASSERT_EQ(archive.Position(), 41u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 77);
    EXPECT_EQ(bytes[2], 12);
    EXPECT_EQ(bytes[9], 90);
    EXPECT_EQ(bytes[14] | bytes[15] << 8, 0) << "a third count of 0 travels as it is";
    EXPECT_EQ(bytes[18], 25);
    EXPECT_EQ(bytes[39] | bytes[40] << 8, 0xBEEF);

    CButai read;
    read.id = 4;
    // Clear puts the third count at 10000, so the 0 expected below can come only from the bytes
    // read.
    read.Clear();
    CArchive in;
    ASSERT_TRUE(in.OpenReadOnly(ArchiveMode::Read, 41, bytes.data()));
    ASSERT_TRUE(read.Serialize(in));
    // The writer's id was 321. The reader keeps 4 because the body has no id, so the caller must
    // set it.
    EXPECT_EQ(read.id, 4);
    EXPECT_EQ(read.thirdCount, 0);
    EXPECT_EQ(read.memberId[9], 909);
    EXPECT_EQ(read.writing, 0);
}

TEST(ButaiRecordTest, ClearSetsTheDefaults) {
    auto filled = FilledButai();
    CButai& unit = static_cast<CButai&>(*filled);
    unit.Clear();
    EXPECT_EQ(unit.id, 321);
    EXPECT_EQ(unit.gunzeiId, -1);
    EXPECT_EQ(unit.cityId, 0xFF);
    EXPECT_EQ(unit.bushouId[2], -1);
    EXPECT_EQ(unit.memberId[9], -1);
    EXPECT_EQ(unit.troops, 0);
    EXPECT_EQ(unit.thirdCount, 10000);
    EXPECT_EQ(unit.heikaId, 0);
    EXPECT_EQ(unit.heikaId2, 0xFF);
    EXPECT_EQ(unit.kindId3, 22);
    // Valid ids end at 999. Clear kept 321 above but replaces 1000 with 0xFFFF, the mark of a unit
    // without an id.
    unit.id = 1000;
    EXPECT_FALSE(unit.IsValid());
    unit.Clear();
    EXPECT_EQ(unit.id, 0xFFFF);
    EXPECT_EQ(CButai().thirdCount, 10000);
}

// The changing methods first bring the stored value into range, then apply the change, then clamp
// again. A stored counter of 200 counts as 180 and steps to 179; 40000 troops count as 30000 and
// lose one to give 29999.
TEST(ButaiRecordTest, CountersAndTroopsClamp) {
    struct Case {
        const char* name;
        int stored;
        int (*change)(CButai&);
        int expected;
    };
    const Case cases[] = {
        {"a raw 200 steps to 179", 200, [](CButai& b) { return b.StepCounter(); }, 179},
        {"1 steps to 0", 1, [](CButai& b) { return b.StepCounter(); }, 0},
        {"0 stays 0", 0, [](CButai& b) { return b.StepCounter(); }, 0},
        {"added food stops at 180", 170, [](CButai& b) { return b.AddCounter(20); }, 180},
        {"a raw 200 is taken as 180 first", 200, [](CButai& b) { return b.AddCounter(-10); }, 170},
        {"taken food stops at 0", 5, [](CButai& b) { return b.AddCounter(-10); }, 0},
        {"soldiers taken stop at 0", 20, [](CButai& b) { return b.SubTroops(50); }, 0},
        {"a raw 40000 soldiers count as 30000", 40000, [](CButai& b) { return b.SubTroops(1); }, 29999},
        {"wounded stop at 30000", 100, [](CButai& b) { return b.AddWounded(40000); }, 30000},
        {"the third count stops at 20000", 19000, [](CButai& b) { return b.AddThirdCount(5000); }, 20000},
        {"and at 0", 300, [](CButai& b) { return b.SubThirdCount(500); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CButai unit;
        // The counter is one byte, so a stored 40000 is capped at 255 first; a plain cast would
        // wrap it to 64. The 16-bit fields below hold 40000 as it is.
        unit.counter = static_cast<std::uint8_t>(std::min(c.stored, 255));
        unit.troops = unit.wounded = unit.thirdCount = static_cast<std::uint16_t>(c.stored);
        EXPECT_EQ(c.change(unit), c.expected);
    }

    // SetCounter does not clamp: a value outside 0 to 180 is ignored and the old 50 stays, unlike
    // AddCounter, which stops at the limit.
    CButai unit;
    unit.counter = 50;
    unit.SetCounter(181);
    EXPECT_EQ(unit.counter, 50);
    unit.SetCounter(-1);
    EXPECT_EQ(unit.counter, 50);
    unit.SetCounter(180);
    EXPECT_EQ(unit.counter, 180);
}

// The getters return -1 both for a stored id past its range (armies end at 999, officers at 1299)
// and for a slot index past the array, so callers need a single check.
TEST(ButaiRecordTest, IdsReadAsNoneOutOfRange) {
    CButai unit;
    EXPECT_EQ(unit.GetGunzeiId(), -1);
    unit.gunzeiId = 999;
    EXPECT_EQ(unit.GetGunzeiId(), 999);
    unit.gunzeiId = 1000;
    EXPECT_EQ(unit.GetGunzeiId(), -1);
    unit.bushouId = {1299, 1300, -1};
    EXPECT_EQ(unit.GetBushouId(0), 1299);
    EXPECT_EQ(unit.GetBushouId(1), -1);
    EXPECT_EQ(unit.GetBushouId(3), -1);
    unit.memberId[9] = 4;
    EXPECT_EQ(unit.GetMemberId(9), 4);
    EXPECT_EQ(unit.GetMemberId(10), -1);
    EXPECT_EQ(unit.GetMemberId(0), -1);
}

TEST(ButaiRecordTest, NameIsTheLeadersWithTheUnitSuffix) {
    // Officer 8 takes his family name from text 6535 + 8 and his given name from 7835 + 8. The two
    // blocks lie 1300 apart, one entry per officer id. Text 590 of the second list is the suffix.
    GameTextScope texts({{6535 + 8, "Zhao"}, {7835 + 8, "Yun"}}, {{590, " corps"}});
    CButai unit;
    EXPECT_STREQ(unit.GetName(), "") << "no leader";
    EXPECT_STREQ(unit.GetMarkedName(), "");
    unit.bushouId[0] = 8;
    EXPECT_STREQ(unit.GetName(), "ZhaoYun corps");
    // The closing markup comes before the suffix, so just the leader's name is marked.
    EXPECT_STREQ(unit.GetMarkedName(), "\033CJ\033EKZhaoYun\033R corps");
}

TEST(ChikeiRecordTest, BuiltWithoutAnIdAndNotSaved) {
    CChikei terrain;
    EXPECT_EQ(terrain.id, 0xFF);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(terrain.terrainValue, (std::array<std::uint8_t, 5>{0, 0, 0xFF, 0xFF, 0xFF}));
    std::uint8_t buffer[4] = {};
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, sizeof buffer, buffer));
    EXPECT_FALSE(terrain.Serialize(archive)) << "a terrain kind without its id fails the section";
    // With the highest valid id, 39, Serialize succeeds yet writes nothing, so the position stays
    // 0. Success here means a usable id, not stored data.
    terrain.id = 39;
    EXPECT_TRUE(terrain.Serialize(archive));
    EXPECT_EQ(archive.Position(), 0u);
    terrain.terrainValue[0] = 9;
    terrain.Clear();
    EXPECT_EQ(terrain.id, 39);
    EXPECT_EQ(terrain.terrainValue[0], 0);
    terrain.id = 40;
    terrain.Clear();
    EXPECT_EQ(terrain.id, 0xFF);
}

TEST(ChikeiRecordTest, ReadsTheBuildersRows) {
    std::string bytes;
    databuild::AppendChikeiRow({{1, 2, 3, 4, 5}}, &bytes);
    databuild::AppendChikeiRow({}, &bytes);
    ASSERT_EQ(bytes.size(), 2 * CChikei::kScenarioRowBytes);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    CChikei first;
    CChikei second;
    // The id comes from the caller, not from the row, and does not move the archive: the second
    // call reads the next row although it asks for id 39.
    ASSERT_TRUE(ReadChikeiScenarioRecord(archive, 0, first));
    ASSERT_TRUE(ReadChikeiScenarioRecord(archive, 39, second));
    EXPECT_EQ(archive.Position(), bytes.size());
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.terrainValue, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(second.id, 39);
    EXPECT_EQ(second.terrainValue[4], 0xFF);

    std::uint32_t used = 0;
    CChikei bad;
    EXPECT_FALSE(ReadScenarioRow(bytes, 40, bad, ReadChikeiScenarioRecord, &used)) << "an id past the kinds";
}

}  // namespace
}  // namespace zorel::test
