// The officer record: its save body for a registered officer and for any other kind, the faces
// that travel with a registered officer, the accessors' ranges, the scenario row and the texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/archive.h"
#include "app/game_heap.h"
#include "data/bushou.h"
#include "data/game.h"
#include "tests/data/record_body_table.h"
#include "text/text_tables.h"
#include "tools/databuild/officer_rows.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

// Every saved field away from its default, so that a field left out of the transfer shows.
void FillOfficer(CBushou& b, std::uint8_t kind) {
    // The clear has to come first: it resets the record to its defaults and would wipe anything
    // assigned before it.
    b.ClearWithId(712);
    b.kind = kind;
    b.sex = 1;
    b.faceSetId = 1012;
    b.profileNumber = 44;
    b.profileCodeA = 7;
    b.profileCodeB = 3;
    b.birthplace = 12;
    b.birthYear = 161;
    b.secondYear = 176;
    b.thirdYear = 219;
    b.profileFlag = 1;
    b.baseAbility = {70, 80, 90, 60};
    // Each current ability is one above its base ability, so a transfer that mixed up the two
    // arrays would not compare equal.
    b.ability = {71, 81, 91, 61};
    b.abilityExp = {5, 6, 7, 8};
    b.aptitude = {1, 2, 3};
    b.auxId = 123;
    // The levels run 0 to 9 and start over, which stays within the cap of 9 that GetSkillLevel
    // applies.
    for (std::size_t i = 0; i < b.skillLevel.size(); ++i) b.skillLevel[i] = static_cast<std::uint8_t>(i % 10);
    b.profileCodeD = 17;
    b.juushinSkillId = 4;
    b.compatibility = 99;
    b.familyHeadId = 3;
    b.fatherId = 4;
    b.motherId = 5;
    b.spouseId = {6, 7, 8};
    b.swornGroupId = 9;
    b.linkedId4 = 10;
    b.profileCodeE = 2;
    b.profileCodeF = 1;
    b.profileSwitch = {1, 0, 1};
    b.profileCodeG = 2;
    b.profileCodeH = 0;
    b.reputeCode = {1, 2, 3};
    b.repute = {-4000, 1200, 4999};
    for (std::size_t i = 0; i < b.acquaintance.size(); ++i) b.acquaintance[i] = static_cast<std::uint8_t>(i * 7);
    // The index is unsigned, so i % 200 - 100 wraps for small i, but the cast to int8_t brings
    // back the intended number: i = 0 gives -100, i = 100 gives 0 and i = 199 gives 99. All values
    // stay within the -100 to 100 that the accessors allow.
    for (std::size_t i = 0; i < b.intimacy.size(); ++i) b.intimacy[i] = static_cast<std::int8_t>(i % 200 - 100);
    b.rankId = 40;
    b.state = 3;
    b.gauge = 200;
    b.merit = 12345;
    b.merit2 = 23456;
    b.serviceStartYear = 180;
    b.gundanId = 11;
    b.cityId = 22;
    b.locationKind = 2;
    b.presentCityId = 23;
    b.gunzeiOrButaiId = 345;
    b.behaviorId = 456;
    b.ninmujouId = 2500;
    b.missionValue = {1, 2, 3, 4, 5, 6, 7, 8};
    b.missionProgress = 777;
    b.missionByte = {9, 10};
    b.workKind = 3;
    b.scenarioFlag = 1;
    b.memberId = {11, 12, 13, 14, 15};
    b.partnerId = 16;
    b.condition = 1;
    b.profileCodeI = 3;
    b.dayMark = 999;
    b.kizunaPartnerId = {17, 18, 19, 20, 21, 22};
    b.kizunaId = {1, 2, 3, 4, 5, 6};
    b.auxCityId = 33;
    b.auxByte = 44;
}

// The portraits live in the shared face set and not in the officer, so set 1012, the one
// FillOfficer assigns, must be filled before a registered officer is written. Otherwise his body
// would carry whatever that set held.
std::unique_ptr<CDataObject> FilledOfficer(std::uint8_t kind) {
    GetGameData().kaoSets[1012].portraitId = {345, 678};
    auto b = std::make_unique<CBushou>();
    FillOfficer(*b, kind);
    return b;
}

std::unique_ptr<CDataObject> EmptyOfficer() {
    auto b = std::make_unique<CBushou>();
    b->ClearWithId(712);
    return b;
}

// Kind 4 is saved with the registered body size. Kinds 0 and 200 share the other size, which shows
// that a kind far above the usual ones is still written as an ordinary officer.
const std::vector<RecordBodyCase> kBushouRows = {
    {"RegisteredOfficer", [] { return FilledOfficer(4); }, EmptyOfficer, {{14, CBushou::kRegisteredBodySize}}},
    {"Officer", [] { return FilledOfficer(0); }, EmptyOfficer, {{14, CBushou::kBodySize}}},
    {"OfficerOfKindAbove10", [] { return FilledOfficer(200); }, EmptyOfficer, {{14, CBushou::kBodySize}}},
};

INSTANTIATE_TEST_SUITE_P(Officer, RecordBodyTest, ::testing::ValuesIn(kBushouRows), RecordBodyCaseName);

// Serializes into a buffer larger than needed, then trims it to the archive position, so the size
// of the result is the length of the body. The checks are EXPECT and not ASSERT because a function
// that returns a value cannot use the fatal form.
std::vector<std::uint8_t> WriteOfficer(CBushou& b) {
    std::vector<std::uint8_t> bytes(4096);
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    EXPECT_TRUE(b.Serialize(archive));
    bytes.resize(archive.Position());
    return bytes;
}

// Reports failure from three places: the archive not opening, Serialize returning false, or the
// archive having recorded an error. Callers clear the record with an id beforehand, so fields that
// the body does not carry hold known values.
bool ReadOfficer(CBushou& b, const std::vector<std::uint8_t>& bytes) {
    CArchive archive;
    if (!archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data())) return false;
    return b.Serialize(archive) && !archive.Failed();
}

// The reset matters even for tests that use local officers, because reading or writing a
// registered officer goes through the face sets in the shared game data.
class OfficerRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    void TearDown() override { ResetGameData(); }
};

TEST_F(OfficerRecordTest, AnotherKindLeavesTheProfileAsTheScenarioSetIt) {
    CBushou written;
    FillOfficer(written, 0);
    const std::vector<std::uint8_t> bytes = WriteOfficer(written);
    ASSERT_EQ(bytes.size(), CBushou::kBodySize);

    CBushou read;
    read.ClearWithId(712);
    // These values differ from the ones FillOfficer wrote (sex 1, birth year 161, base abilities
    // from 60 to 90). If the body carried any of these fields, the read would replace them and the
    // checks below would fail.
    read.sex = 0;
    read.birthYear = 190;
    read.baseAbility = {33, 33, 33, 33};
    read.profileCodeI = 1;
    read.reputeCode = {4, 4, 4};
    ASSERT_TRUE(ReadOfficer(read, bytes));
    EXPECT_EQ(read.sex, 0);
    EXPECT_EQ(read.birthYear, 190);
    EXPECT_EQ(read.baseAbility[0], 33);
    EXPECT_EQ(read.profileCodeI, 1);
    EXPECT_EQ(read.reputeCode[2], 4);
    // What does travel arrives.
    EXPECT_EQ(read.faceSetId, 1012);
    EXPECT_EQ(read.ability, written.ability);
    EXPECT_EQ(read.intimacy, written.intimacy);
    EXPECT_EQ(read.kizunaId, written.kizunaId);
    EXPECT_EQ(read.auxByte, 44);
}

TEST_F(OfficerRecordTest, RuntimeFieldsNeverTravel) {
    CBushou written;
    FillOfficer(written, 4);
    // The runtime fields get values unlike their defaults before the write, so a leak into the
    // body would show up in the record read back. What the reader must hold instead are the
    // defaults of its own clear: 0, 0 and 255.
    written.intimacyMark.Overwrite().fill(50);
    written.intimacyTotal = 900;
    written.lastRankId = 3;
    CBushou read;
    read.ClearWithId(712);
    ASSERT_TRUE(ReadOfficer(read, WriteOfficer(written)));
    EXPECT_EQ(read.intimacyMark.Read()[0], 0);
    EXPECT_EQ(read.intimacyTotal, 0);
    EXPECT_EQ(read.lastRankId, 255);
    EXPECT_EQ(read.writing, 0);
}

// The two faces of a registered officer are written from his face set and read back into it.
TEST_F(OfficerRecordTest, RegisteredOfficerFacesGoToHisFaceSet) {
    CBushou written;
    FillOfficer(written, 4);
    GetGameData().kaoSets[1012].portraitId = {345, 678};
    std::vector<std::uint8_t> bytes = WriteOfficer(written);
    ASSERT_EQ(bytes.size(), CBushou::kRegisteredBodySize);
    // The two faces sit in bytes 4 to 7, low byte first. 345 is 0x0159, so byte 4 holds 0x59 and
    // byte 5 holds 0x01; the shift binds tighter than the OR, so no parentheses are needed.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 345);
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 678);

    struct Case {
        std::uint16_t stored;
        std::int16_t expected;
    };
    // A stored face is taken as a signed 16-bit number and brought into 0 to 1399. 0xFFFF is -1
    // and 0x8000 is -32768, so both become 0, while 1400 and 2000 come down to 1399.
    const Case cases[] = {{0xFFFF, 0}, {0x8000, 0}, {2000, 1399}, {1400, 1399}, {1399, 1399}, {17, 17}};
    for (const Case& c : cases) {
        bytes[4] = static_cast<std::uint8_t>(c.stored & 0xFF);
        bytes[5] = static_cast<std::uint8_t>(c.stored >> 8);
        // Both portraits go back to -1 before every read, so the values checked afterwards can
        // only come from the body and not from the previous case.
        GetGameData().kaoSets[1012].portraitId = {-1, -1};
        CBushou read;
        read.ClearWithId(712);
        ASSERT_TRUE(ReadOfficer(read, bytes));
        EXPECT_EQ(GetGameData().kaoSets[1012].portraitId[0], c.expected) << "stored " << c.stored;
        EXPECT_EQ(GetGameData().kaoSets[1012].portraitId[1], 678);
    }
}

TEST_F(OfficerRecordTest, FacesOfAnOfficerWithoutAFaceSetAreDropped) {
    CBushou written;
    FillOfficer(written, 4);
    // 1200 names no face set, yet the id itself still travels. The body keeps its full layout,
    // with 0xFFFF in the place of the first face, and on reading no set is touched. The loop at
    // the end relies on the fixture's reset having left every first portrait at -1.
    written.faceSetId = 1200;
    const std::vector<std::uint8_t> bytes = WriteOfficer(written);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 0xFFFF) << "no face set, no face";
    CBushou read;
    read.ClearWithId(712);
    ASSERT_TRUE(ReadOfficer(read, bytes));
    EXPECT_EQ(read.faceSetId, 1200);
    for (const CKaoSet& set : GetGameData().kaoSets) EXPECT_EQ(set.portraitId[0], -1);
}

TEST_F(OfficerRecordTest, ABodyCutShortFails) {
    CBushou written;
    FillOfficer(written, 4);
    std::vector<std::uint8_t> bytes = WriteOfficer(written);
    // One missing byte is enough: a body that ends inside its last field must be reported and not
    // accepted as nearly complete.
    bytes.resize(bytes.size() - 1);
    CBushou read;
    read.ClearWithId(712);
    EXPECT_FALSE(ReadOfficer(read, bytes));
}

TEST_F(OfficerRecordTest, ClearKeepsTheIdAndSetsTheDefaults) {
    CBushou b;
    FillOfficer(b, 4);
    b.Clear();
    EXPECT_EQ(b.id, 712);
    EXPECT_EQ(b.kind, 255);
    EXPECT_EQ(b.faceSetId, -1);
    EXPECT_EQ(b.baseAbility[3], 1);
    EXPECT_EQ(b.ability[0], 1);
    EXPECT_EQ(b.profileCodeG, 1);
    EXPECT_EQ(b.missionValue[7], -1);
    EXPECT_EQ(b.kizunaId[5], 255);
    EXPECT_EQ(b.intimacy[999], 0);
    // Clear keeps an id only while it is a possible one. Officers run from 0 to 1299, so 712
    // survived above, while 1300 is replaced by kNoId16 and the record stops being valid.
    b.id = 1300;
    b.Clear();
    EXPECT_EQ(b.id, kNoId16);
    EXPECT_FALSE(b.IsValid());
}

TEST(OfficerAccessors, ReadsAreClampedAndOutOfRangeIndexesAreNeutral) {
    CBushou b;
    b.ClearWithId(5);
    // The values are put into the fields directly, past the setters, because the getters have to
    // cope with whatever a loaded record holds. Ability has both ends covered: 0 reads as 1 and
    // 150 as 100, while 100 and 1 are the limits themselves.
    b.ability = {0, 150, 100, 1};
    b.skillLevel[2] = 12;
    // Officer 4 gets opposite extremes in the two tables, so the getters can be told apart:
    // GetIntimacyRaw gives -100 from the -128 here, and GetIntimacy gives 100 from the mark of
    // 127, not a sum of the two.
    b.intimacy[4] = -128;
    b.intimacyMark.Write()[4] = 127;
    b.merit = 65000;
    b.serviceStartYear = -1000;
    b.missionValue[1] = -30;
    b.missionProgress = 65535;
    b.spouseId = {1299, 1300, -1};
    b.ninmujouId = 3160;
    b.kizunaId[0] = 100;
    struct Case {
        const char* what;
        int got;
        int expected;
    };
    // Two kinds of answer are mixed here. A stored value outside its limits is clamped or read as
    // none, while an index outside its table gives a neutral result without touching the array: 0
    // for abilities, skills and intimacy, and -1 for ids and mission values. The rank, state and
    // post rows read what the clear left.
    const Case cases[] = {
        {"ability 0 reads as 1", b.GetAbility(0), 1},
        {"ability 150 reads as 100", b.GetAbility(1), 100},
        {"ability index 4", b.GetAbility(4), 0},
        {"base ability index -1", b.GetBaseAbility(-1), 0},
        {"skill level capped", b.GetSkillLevel(2), 9},
        {"skill 20", b.GetSkillLevel(20), 0},
        {"raw intimacy raised to -100", b.GetIntimacyRaw(4), -100},
        {"intimacy mark clamped", b.GetIntimacy(4), 100},
        {"intimacy of officer 1000", b.GetIntimacy(1000), 0},
        {"merit capped", b.GetMerit(), 60000},
        {"service year clamped", b.GetServiceStartYear(), -400},
        {"mission value raised to -1", b.GetMissionValue(1), -1},
        {"mission value index 8", b.GetMissionValue(8), -1},
        {"mission progress capped", b.GetMissionProgress(), 60000},
        {"spouse 1299", b.GetLinkedBushouId(0), 1299},
        {"spouse 1300", b.GetLinkedBushouId(1), -1},
        {"linked slot 5", b.GetLinkedBushouId(5), -1},
        {"letter 3160", b.GetNinmujouId(), -1},
        {"bond record 100", b.GetKizunaId(0), -1},
        {"bond slot 6", b.GetKizunaId(6), -1},
        {"rank none", b.GetRankId(), -1},
        {"state none", b.GetState(), -1},
        {"post none", b.GetPost(), -1},
        {"member slot 5", b.GetMemberId(5), -1},
        {"id", b.GetId(), 5},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(OfficerAccessors, AddersClampAndReturnWhatTheyStore) {
    CBushou b;
    b.ClearWithId(5);
    // There is no skill 20, so nothing is stored and the result is 0. Skill 3 goes from 0 down to
    // -20, which is held at 0, then up to 20, which is held at 9.
    EXPECT_EQ(b.AddSkillLevel(20, 1), 0);
    EXPECT_EQ(b.AddSkillLevel(3, -20), 0);
    EXPECT_EQ(b.AddSkillLevel(3, 20), 9);
    EXPECT_EQ(b.skillLevel[3], 9);
    EXPECT_EQ(b.AddRepute(0, 9000), 5000);
    EXPECT_EQ(b.repute[0], 5000);
    // Continues from the 5000 just stored: 5000 - 20000 is -15000, which stops at the lower limit
    // of -5000. The steps in this test build on one another, so their order matters.
    EXPECT_EQ(b.SubRepute(0, 20000), -5000);
    EXPECT_EQ(b.AddRepute(3, 1), 0);
    EXPECT_EQ(b.AddGauge(300), 255);
    EXPECT_EQ(b.SubGauge(1000), 0);
    EXPECT_EQ(b.AddMerit(70000), 60000);
    // The sum must be formed in a type wider than the 16-bit field: 60000 - 70000 is -10000, which
    // has to end at 0 and not wrap to a large merit.
    EXPECT_EQ(b.AddMerit(-70000), 0);
    EXPECT_EQ(b.AddMerit2(100), 100);
    EXPECT_EQ(b.SubMerit2(250), 0);
    b.merit = 65000;  // a stored value above the cap counts as the cap
    // The cap is applied to the stored value before the addition, giving 60000 - 10 = 59990.
    // Capping just the sum would give 64990 and then 60000, so the loss of 10 would disappear.
    EXPECT_EQ(b.AddMerit(-10), 59990);
}

TEST(OfficerAccessors, SettersStoreOnlyInsideTheirRange) {
    CBushou b;
    b.ClearWithId(5);
    // Most setters here ignore a bad value and keep the old one. The good value goes in first, so
    // the refused 150 can be seen to leave 149 in place.
    b.SetCompatibility(149);
    b.SetCompatibility(150);
    EXPECT_EQ(b.compatibility, 149);
    b.SetMissionValue(2, -1);
    b.SetMissionValue(2, -2);
    // 40000 does not fit a signed 16-bit field and would turn into -25536 if it were simply cast.
    // It is refused, and 32767 is the largest value accepted.
    b.SetMissionValue(2, 40000);
    b.SetMissionValue(8, 5);
    EXPECT_EQ(b.missionValue[2], -1);
    b.SetMissionValue(2, 32767);
    EXPECT_EQ(b.GetMissionValue(2), 32767);
    b.SetMissionProgress(60001);
    b.SetMissionProgress(-1);
    EXPECT_EQ(b.missionProgress, 0);
    b.SetGauge(256);
    b.SetGauge(-1);
    EXPECT_EQ(b.gauge, 0);
    b.SetGauge(255);
    EXPECT_EQ(b.gauge, 255);
    // The refused value comes first and the largest accepted one second, so the check shows that
    // 65535 fits the field and is not itself taken for out of range.
    b.SetDayMark(65536);
    b.SetDayMark(65535);
    EXPECT_EQ(b.dayMark, 65535);
    // The value 101 is beyond the limit for a valid officer, and officer 1000 is beyond the table
    // for a valid value. Either one alone is enough for the call to be dropped.
    b.SetIntimacyMark(3, 101);
    b.SetIntimacyMark(1000, 5);
    EXPECT_EQ(b.intimacyMark.Read()[3], 0);
    b.SetIntimacyMark(3, -100);
    EXPECT_EQ(b.GetIntimacy(3), -100);
    // These store none for a value out of range.
    b.SetLocationKind(6);
    EXPECT_EQ(b.GetLocationKind(), 6);
    b.SetLocationKind(7);
    EXPECT_EQ(b.locationKind, 255);
    b.SetPresentCityId(59);
    EXPECT_EQ(b.GetPresentCityId(), 59);
    b.SetPresentCityId(-1);
    EXPECT_EQ(b.presentCityId, 255);
    b.SetCondition(2);
    EXPECT_EQ(b.condition, 2);
    b.SetCondition(3);
    EXPECT_EQ(b.condition, 255);
}

TEST(OfficerAccessors, AcquaintanceBits) {
    CBushou b;
    b.ClearWithId(5);
    b.SetKnowsBushou(999, true);
    b.SetKnowsBushou(9, true);
    b.SetKnowsBushou(1000, true);
    // An officer's bit is number id % 8 in byte id / 8, counted from the lowest. For 999 that is
    // byte 124 and bit 7, or 0x80; for 9 it is byte 1 and bit 1, or 0x02. Officer 1000 falls
    // outside the table, so setting him does nothing and asking about him gives false.
    EXPECT_TRUE(b.KnowsBushou(999));
    EXPECT_EQ(b.acquaintance[124], 0x80);
    EXPECT_EQ(b.acquaintance[1], 0x02);
    EXPECT_FALSE(b.KnowsBushou(1000));
    EXPECT_FALSE(b.KnowsBushou(-1));
    b.SetKnowsBushou(9, false);
    EXPECT_FALSE(b.KnowsBushou(9));
}

TEST(OfficerAccessors, ActiveStates) {
    struct Case {
        std::uint8_t state;
        std::uint8_t post;
        bool active;
    };
    // States 0 and 4 count as active even with no post. State 5 depends on the post, with 16 as
    // the last one accepted, and states 6 and 255 are inactive even with post 0.
    const Case cases[] = {{0, 255, true}, {4, 255, true}, {5, 16, true}, {5, 17, false}, {6, 0, false}, {255, 0, false}};
    for (const Case& c : cases) {
        CBushou b;
        b.state = c.state;
        b.post = c.post;
        EXPECT_EQ(b.IsActive(), c.active) << int(c.state) << "/" << int(c.post);
    }
}

// A scenario officer table of three rows, written by the demo-data builder.
class OfficerScenarioRowTest : public OfficerRecordTest {};

TEST_F(OfficerScenarioRowTest, RowsFromTheBuilderReadInOrder) {
    databuild::BushouScenarioRow row;
    row.kind = 0;
    row.sex = 1;
    row.profileNumber = 12;
    row.birthYear = 155;
    row.secondYear = 170;
    row.thirdYear = 220;
    // 0 and 150 lie outside what GetAbility would return, but the row reader stores them as they
    // are. The clamp belongs to the getters, which is why 150 is expected in the field further
    // down.
    row.baseAbility = {90, 0, 150, 50};
    row.aptitude = {0, 1, 2};
    row.auxId = 55;
    row.juushinSkillId = 6;
    row.compatibility = 140;
    row.fatherId = 3;
    row.profileCodeI = 2;
    row.faceSetId = 321;
    row.spouseId = {8, -1, -1};
    row.repute = {{{1, -300}, {2, 400}, {3, 5000}}};
    row.rankId = 10;
    row.state = 3;
    row.merit = 5000;
    row.serviceStartYear = 184;
    row.gundanId = 7;
    row.cityId = 8;
    row.partnerId = 9;
    row.condition = 0;
    row.dayMark = 77;
    row.profileCodeD = 25;
    row.skills[0] = {3, 5};
    row.skills[1] = {25, 4};    // no such skill: skipped
    row.skills[2] = {4, 10};    // level too high: skipped
    row.skills[3] = {-1, 2};    // skipped
    // The two lists point in opposite directions. ownIntimacy sets this officer's feeling toward
    // the officer named, in his own record; othersIntimacy sets the named officer's feeling toward
    // this one, and so writes to another record, at the index of the officer being read.
    row.ownIntimacy[0] = {999, 60};
    row.ownIntimacy[1] = {1000, 70};  // beyond the intimacy table: skipped
    row.othersIntimacy[0] = {0, 40};
    row.othersIntimacy[1] = {1299, -100};
    row.othersIntimacy[2] = {1300, 50};  // no such officer: skipped
    row.othersIntimacy[3] = {4, -101};   // below -100: skipped
    row.kizuna[4] = {11, 12};

    std::string bytes;
    // The same row is written three times, so the records differ just by the id that the caller
    // passes in, which the row does not carry.
    for (int i = 0; i < 3; ++i) databuild::AppendBushouScenarioRow(row, &bytes);
    ASSERT_EQ(bytes.size(), 3 * CBushou::kScenarioRowSize);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    CGame& game = GetGameData();
    for (int id = 0; id < 3; ++id) {
        ASSERT_TRUE(ReadBushouScenarioRecord(archive, id, game.bushous[static_cast<std::size_t>(id)]));
        // Each read must use up exactly one row, including the entries it skips. A reader that
        // stopped early on a bad skill would leave the next officer starting in the middle of this
        // row.
        EXPECT_EQ(archive.Position(), (id + 1) * CBushou::kScenarioRowSize);
    }
    const CBushou& b = game.bushous[1];
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.sex, 1);
    EXPECT_EQ(b.profileNumber, 12);
    EXPECT_EQ(b.thirdYear, 220);
    EXPECT_EQ(b.baseAbility[2], 150);
    EXPECT_EQ(b.ability, b.baseAbility) << "current abilities start from the base ones";
    EXPECT_EQ(b.aptitude[2], 2);
    EXPECT_EQ(b.auxId, 55);
    EXPECT_EQ(b.compatibility, 140);
    EXPECT_EQ(b.fatherId, 3);
    EXPECT_EQ(b.profileCodeI, 2);
    EXPECT_EQ(b.faceSetId, 321);
    EXPECT_EQ(b.spouseId[0], 8);
    EXPECT_EQ(b.reputeCode[1], 2);
    EXPECT_EQ(b.repute[0], -300);
    EXPECT_EQ(b.repute[2], 5000);
    EXPECT_EQ(b.rankId, 10);
    EXPECT_EQ(b.merit, 5000);
    EXPECT_EQ(b.serviceStartYear, 184);
    EXPECT_EQ(b.cityId, 8);
    EXPECT_EQ(b.partnerId, 9);
    EXPECT_EQ(b.dayMark, 77);
    EXPECT_EQ(b.profileCodeD, 25);
    EXPECT_EQ(b.skillLevel[3], 5);
    EXPECT_EQ(b.skillLevel[4], 0);
    EXPECT_EQ(b.intimacy[999], 60);
    EXPECT_EQ(b.kizunaPartnerId[4], 11);
    EXPECT_EQ(b.kizunaId[4], 12);
    EXPECT_EQ(b.kizunaId[5], 255) << "bond slot 5 keeps its default";
    // Not in the row: the clear's defaults.
    EXPECT_EQ(b.locationKind, 255);
    EXPECT_EQ(b.missionValue[0], -1);
    // Others' intimacy toward officers 0-2 landed in their records; a later officer's row
    // clears his own record first, so only officer 0 keeps all three.
    EXPECT_EQ(game.bushous[0].intimacy[0], 40);
    EXPECT_EQ(game.bushous[0].intimacy[1], 40);
    EXPECT_EQ(game.bushous[0].intimacy[2], 40);
    // Officer 1299 is outside the three rows read, so nothing clears his record afterwards and the
    // entry set by officer 2's row stays. It also shows that -100 itself is accepted, while the
    // -101 aimed at officer 4 leaves his entry at 0.
    EXPECT_EQ(game.bushous[1299].intimacy[2], -100);
    EXPECT_EQ(game.bushous[4].intimacy[1], 0);
}

TEST_F(OfficerScenarioRowTest, AnOfficerBeyondTheIntimacyTableSetsNoOnesIntimacy) {
    databuild::BushouScenarioRow row;
    row.othersIntimacy[0] = {2, 40};
    std::string bytes;
    databuild::AppendBushouScenarioRow(row, &bytes);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    CGame& game = GetGameData();
    // The intimacy tables have places for officers 0 to 999, so officer 1000 has no index in
    // anyone's table. The row still reads successfully and its entry for officer 2 is dropped;
    // slot 999, the last one, is checked in every record to catch a write clamped to the end.
    ASSERT_TRUE(ReadBushouScenarioRecord(archive, 1000, game.bushous[1000]));
    for (const CBushou& other : game.bushous) EXPECT_EQ(other.intimacy[999], 0);
}

// A row cut short fails, after reading every field it still holds as a whole row reads it.
TEST_F(OfficerScenarioRowTest, ARowCutShortFails) {
    databuild::BushouScenarioRow row;
    row.sex = 1;
    row.birthYear = -155;
    row.baseAbility = {90, 7, 150, 50};
    row.fatherId = 3;
    row.spouseId = {8, 1200, -1};
    row.repute = {{{1, -300}, {2, 400}, {3, 5000}}};
    row.merit = 5000;
    row.skills[0] = {3, 5};
    row.ownIntimacy[0] = {999, 60};
    row.othersIntimacy[0] = {5, 40};
    row.kizuna[4] = {11, 255};  // the last byte, which the cut row lacks, as the clear leaves it
    std::string whole;
    databuild::AppendBushouScenarioRow(row, &whole);
    const std::string cut = whole.substr(0, whole.size() - 1);

    CGame& game = GetGameData();
    // Both reads pass id 0 while filling different records. That gives the two records the same
    // id, so their saved bytes can be compared directly, and both rows aim their othersIntimacy
    // entry at the same slot of officer 5.
    const auto read = [&](const std::string& bytes, CBushou& record) {
        CArchive archive;
        EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        return ReadBushouScenarioRecord(archive, 0, record);
    };
    ASSERT_TRUE(read(whole, game.bushous[1]));
    EXPECT_FALSE(read(cut, game.bushous[2]));
    EXPECT_EQ(game.bushous[5].intimacy[0], 40);
    // Comparing saved bodies checks many fields at once without listing them. The buffer is
    // trimmed to the archive position, so a difference in length would show as well as one in
    // content.
    const auto saved = [](CBushou& record) {
        std::vector<std::uint8_t> bytes(8192);
        CArchive archive;
        EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        EXPECT_TRUE(record.Serialize(archive));
        bytes.resize(archive.Position());
        return bytes;
    };
    EXPECT_EQ(saved(game.bushous[1]), saved(game.bushous[2]));
    EXPECT_EQ(game.bushous[2].spouseId[1], 1200);
}

// The officer's texts over a bound game text table.
class OfficerTextTest : public ::testing::Test {
protected:
    // 8 << 20 is 8388608 bytes, a multiple of the 4096 alignment, as aligned_alloc requires of its
    // size.
    static constexpr std::size_t kHeapRegion = 8 << 20;
    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        std::vector<std::string> game(kGameTextCount);
        // Each kind of text takes a block of 1300 entries, one per officer, so officer 3's family
        // name is entry 6538 and his given name entry 7838. Ids 699 and 700 lie on either side of
        // the limit for given-name readings, and 6 is left out so that one officer has no name.
        for (int id : {0, 1, 2, 3, 4, 5, 699, 700}) {
            const std::string n = std::to_string(id);
            game[static_cast<std::size_t>(6535 + id)] = "F" + n;
            game[static_cast<std::size_t>(7835 + id)] = "G" + n;
            game[static_cast<std::size_t>(9135 + id)] = "S" + n;
            game[static_cast<std::size_t>(10435 + id)] = "R" + n;
            // Officer 700 gets a reading here too, so the empty result expected for him comes from
            // the id limit in the getter and not from an empty table entry.
            game[static_cast<std::size_t>(11735 + id)] = "r" + n;
            game[static_cast<std::size_t>(13035 + id)] = "T" + n;
        }
        // A long family name whose cut would fall inside a double-byte character.
        game[6535 + 5] = std::string(23, 'x') + "\xA4\x40" "yy";
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(game, {}, {}, &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the text tables are released while the heap is still
        // attached, and the memory is freed last, once the heap has let go of it.
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
    }
    // An id is all the name getters need, since the texts are looked up by it. The record is a
    // temporary in most calls, yet the returned pointers outlive it because they point to storage
    // outside the record.
    static CBushou Officer(int id) {
        CBushou b;
        b.ClearWithId(id);
        return b;
    }
    void* region_ = nullptr;
};

TEST_F(OfficerTextTest, NamePartsAndComposedNames) {
    const CBushou b = Officer(3);
    EXPECT_STREQ(b.GetFamilyName(), "F3");
    EXPECT_STREQ(b.GetGivenName(), "G3");
    EXPECT_STREQ(b.GetNameReading(), "R3");
    EXPECT_STREQ(b.GetGivenNameReading(), "r3");
    EXPECT_STREQ(b.GetSecondName(), "S3");
    EXPECT_STREQ(b.GetSecondNameReading(), "T3");
    EXPECT_STREQ(b.GetFullName(), "F3G3");
    EXPECT_STREQ(b.GetFullReading(), "R3r3");
    EXPECT_STREQ(b.GetFullSecondName(), "F3S3");
    // The markup is 6 bytes in front, two escape sequences of three bytes each, and 2 bytes
    // behind. In octal \033 is the escape character.
    EXPECT_STREQ(b.GetMarkedFullName(), "\033CJ\033EKF3G3\033R");
    EXPECT_TRUE(b.IsValid());
    EXPECT_FALSE(Officer(6).IsValid()) << "an officer without a name is not in use";
    // The pointer is kept across six IsValid calls. The ring has five places, so if the test for a
    // name went through GetFullName, this text would already be overwritten with F1G1.
    const char* name = Officer(0).GetFullName();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Officer(1).IsValid());
    EXPECT_STREQ(name, "F0G0") << "the in-use test leaves the ring of names alone";
    EXPECT_STREQ(Officer(699).GetGivenNameReading(), "r699");
    EXPECT_STREQ(Officer(700).GetGivenNameReading(), "") << "only historical officers have one";
    EXPECT_STREQ(Officer(1300).GetFullName(), "");
}

TEST_F(OfficerTextTest, TheFullNameRingHoldsFiveResults) {
    const char* first = Officer(0).GetFullName();
    EXPECT_STREQ(first, "F0G0");
    // With the call above, these four fill all five places. The comparison goes through STREQ
    // because the text under each pointer matters, not its address.
    for (int id = 1; id <= 4; ++id) EXPECT_STREQ(Officer(id).GetFullName(), ("F" + std::to_string(id) + "G" + std::to_string(id)).c_str());
    EXPECT_STREQ(first, "F0G0") << "the first result survives four more calls";
    (void)Officer(1).GetFullName();
    EXPECT_STREQ(first, "F1G1") << "the sixth call overwrites the first";

    // This is one call plus four more, so that ring is full as well. If the two kinds of name
    // shared a ring, the GetFullName call that follows would take the place second points to and
    // change its text.
    const char* second = Officer(0).GetFullSecondName();
    for (int i = 0; i < 4; ++i) (void)Officer(2).GetFullSecondName();
    EXPECT_STREQ(second, "F0S0");
    (void)Officer(0).GetFullName();
    EXPECT_STREQ(second, "F0S0") << "the second-name ring is its own";
}

TEST_F(OfficerTextTest, MarkedTextsShareOneBufferAndCutAtACharacter) {
    const CBushou b = Officer(4);
    const char* family = b.GetMarkedFamilyName();
    EXPECT_STREQ(family, "\033CJ\033EKF4\033R");
    EXPECT_STREQ(b.GetMarkedGivenNameReading(), "\033CJ\033EKr4\033R");
    // EXPECT_EQ on two char pointers compares addresses and not text. The family name returned
    // first is therefore gone by now, and a caller who needs two marked texts at once has to copy
    // the first.
    EXPECT_EQ(family, b.GetMarkedSecondName()) << "one shared buffer";
    // 6 bytes of markup and 23 single bytes leave room for 2 more: the double-byte character
    // at that place goes whole.
    const std::string cut = Officer(5).GetMarkedFamilyName();
    // The result is 6 + 23 + 2 = 31 bytes. The two trailing letters and the closing markup no
    // longer fit, so text that follows a cut name on the same line does not get the closing
    // sequence from here.
    EXPECT_EQ(cut, "\033CJ\033EK" + std::string(23, 'x') + "\xA4\x40");
}

}  // namespace
}  // namespace zorel::test
