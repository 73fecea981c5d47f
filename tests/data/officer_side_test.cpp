// The records beside the officer: scheduled actions, plans, registered officers' texts, the
// editor's edits and registered officers, and copying registered officers into a game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/behavior_plan.h"
#include "data/bushou_behavior.h"
#include "data/bushou_custom.h"
#include "data/bushou_str.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "tests/data/record_body_table.h"
#include "tools/databuild/officer_rows.h"

namespace zorel::test {
namespace {

template <typename Record>
std::unique_ptr<CDataObject> Cleared(int id) {
    auto r = std::make_unique<Record>();
    r->id = static_cast<decltype(r->id)>(id);
    r->Clear();
    return r;
}

void FillEntry(CEntryBushou& e) {
    e.id = 705;
    e.Clear();
    e.SetFamilyName("Ab");
    e.SetGivenName("Cdef");
    e.SetNameReading("reading");
    e.SetSecondName("Se");
    e.SetSecondNameReading("second");
    e.SetProfileText("A profile of some length.");
    e.sex = 1;
    e.faceId = 1350;
    e.profileCodeB = 4;
    e.birthplace = 30;
    e.birthYear = 170;
    e.thirdYear = 230;
    e.ability = {10, 20, 30, 40};
    e.aptitude = {0, 1, 3};
    e.tacticId = 250;
    for (std::size_t i = 0; i < e.skillLevel.size(); ++i) e.skillLevel[i] = static_cast<std::uint8_t>(i % 10);
    e.skillId = 12;
    e.juushinSkillId = 3;
    e.familyHeadId = 1;
    e.fatherId = 2;
    e.motherId = 3;
    e.spouseId = 4;
    e.swornGroupId = 5;
    e.linkedId4 = 6;
    e.profileCodeE = 3;
    e.profileCodeF = 1;
    e.profileSwitch = {1, 1, 0};
    e.profileCodeG = 2;
    e.profileCodeH = 0;
    e.reputeCode = {0, 2, 4};
    e.compatibilityModelId = 9;
}

void FillStr(CBushouStr& s) {
    s.ClearWithId(3);
    std::strcpy(s.familyName, "Ab");
    std::strcpy(s.givenName, "Cdef");
    std::strcpy(s.nameReading, "a reading");
    std::strcpy(s.secondName, "Se");
    std::strcpy(s.secondNameReading, "b reading");
    std::strcpy(s.profileText, "profile");
}

const std::vector<RecordBodyCase> kOfficerSideRows = {
    {"BushouBehavior",
     [] {
         auto r = std::make_unique<CBushouBehavior>();
         r->id = 10;
         r->kind = 7;
         r->startDay = 300;
         r->dueDay = 330;
         r->paramByte = {1, 2};
         r->bushouId = {5, 6, 7};
         r->paramWord = {100, 200};
         r->paramFlag = 3;
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     [] { return Cleared<CBushouBehavior>(10); },
     {{14, CBushouBehavior::kBodySize}}},
    {"BehaviorPlan",
     [] {
         auto r = std::make_unique<CBehaviorPlan>();
         r->id = 4;
         r->planKind = 2;
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     [] { return Cleared<CBehaviorPlan>(4); },
     {{14, 0}}},
    {"BushouStr",
     [] {
         auto r = std::make_unique<CBushouStr>();
         FillStr(*r);
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     [] { return Cleared<CBushouStr>(3); },
     {{14, CBushouStr::kBodySize}}},
    {"BushouCustom",
     [] {
         auto r = std::make_unique<CBushouCustom>();
         r->id = 8;
         r->faceId = 1234;
         for (std::size_t i = 0; i < r->customByte.size(); ++i) r->customByte[i] = static_cast<std::uint8_t>(i + 1);
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     [] { return Cleared<CBushouCustom>(8); },
     {{14, CBushouCustom::kBodySize}}},
    {"EntryBushou",
     [] {
         auto r = std::make_unique<CEntryBushou>();
         FillEntry(*r);
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     [] { return Cleared<CEntryBushou>(705); },
     {{14, CEntryBushou::kBodySize}}},
};

INSTANTIATE_TEST_SUITE_P(OfficerSide, RecordBodyTest, ::testing::ValuesIn(kOfficerSideRows), RecordBodyCaseName);

std::vector<std::uint8_t> WriteRecord(CDataObject& record) {
    std::vector<std::uint8_t> bytes(4096);
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    EXPECT_TRUE(record.Serialize(archive));
    bytes.resize(archive.Position());
    return bytes;
}

bool ReadRecord(CDataObject& record, const std::vector<std::uint8_t>& bytes) {
    CArchive archive;
    if (!archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data())) return false;
    return record.Serialize(archive) && !archive.Failed();
}

// The records' kinds, counts, id widths and id rules in the game and the editor data.
template <typename Record, std::size_t N>
void ExpectIds(std::array<Record, N>& records, RecordKind kind, std::size_t count, int limit) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(N, count);
    EXPECT_EQ(sizeof(records[0].id), 2u);
    Record& last = records[N - 1];
    EXPECT_EQ(last.GetKind(), kind);
    last.id = static_cast<decltype(last.id)>(limit - 1);
    last.Clear();
    EXPECT_EQ(last.id, static_cast<decltype(last.id)>(limit - 1));
    last.id = static_cast<decltype(last.id)>(limit);
    EXPECT_FALSE(last.IsValid());
    last.Clear();
    EXPECT_EQ(last.id, static_cast<decltype(last.id)>(0xFFFF));
}

TEST(OfficerSideRecords, KindsCountsAndIds) {
    ResetGameData();
    CGame& game = GetGameData();
    ExpectIds(game.bushouBehaviors, RecordKind::BushouBehavior, 1000, 1000);
    ExpectIds(game.behaviorPlans, RecordKind::BehaviorPlan, 50, 50);
    ExpectIds(game.bushouStrs, RecordKind::BushouStr, 150, 150);
    ExpectIds(GetEditData().customs, RecordKind::BushouCustom, 1000, 1300);
    ExpectIds(GetEditData().entries, RecordKind::EntryBushou, 150, 1300);
    EXPECT_EQ(GetEditData().contentEntries.size(), 49u);
    ExpectIds(game.bushous, RecordKind::Bushou, 1300, 1300);
    ExpectIds(game.ninmujous, RecordKind::Ninmujou, 3160, 3160);
    ResetGameData();
}

TEST(BushouBehavior, AccessorsAndTheFreeRecord) {
    CBushouBehavior b;
    b.id = 3;
    b.Clear();
    EXPECT_GE(b.kind, CBushouBehavior::kKindCount) << "a cleared action is free";
    b.SetValueA(65535);
    b.SetValueA(65536);
    b.SetValueB(-1);
    EXPECT_EQ(b.startDay, 65535);
    EXPECT_EQ(b.dueDay, 0);
    b.bushouId = {1299, 1300, -1};
    EXPECT_EQ(b.GetBushouId(0), 1299);
    EXPECT_EQ(b.GetBushouId(1), -1);
    EXPECT_EQ(b.GetBushouId(2), -1);
    EXPECT_EQ(b.GetBushouId(3), -1);
}

TEST(BushouStr, TextsFillingTheirFieldAreTerminatedOnReading) {
    CBushouStr s;
    FillStr(s);
    std::vector<std::uint8_t> bytes = WriteRecord(s);
    ASSERT_EQ(bytes.size(), CBushouStr::kBodySize);
    // The family name fills all five bytes and ends in the lead byte of a character.
    const std::uint8_t family[5] = {'a', 'b', 'c', 0xA4, 0x40};
    std::memcpy(bytes.data(), family, 5);
    // The given name fills its field with single bytes.
    std::memset(bytes.data() + 5, 'z', 5);
    CBushouStr read;
    read.ClearWithId(3);
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_STREQ(read.familyName, "abc");
    EXPECT_STREQ(read.givenName, "zzzz");
    EXPECT_STREQ(read.nameReading, "a reading");
}

TEST(BushouCustom, FaceId) {
    CBushouCustom c;
    struct Case {
        std::int16_t stored;
        int expected;
    };
    // Faces 0 and 1266-1299 are never given; the content faces 1300-1399 always in the editor.
    const Case cases[] = {{-1, -1},       {0, -1},     {1, 1},       {1265, 1265},
                          {1266, -1},     {1299, -1},  {1300, 1300}, {1399, 1399}, {1400, -1}};
    for (const Case& k : cases) {
        c.faceId = k.stored;
        EXPECT_EQ(c.GetFaceId(), k.expected) << k.stored;
    }
}

TEST(EntryBushou, InUseAndAccessors) {
    CEntryBushou e;
    FillEntry(e);
    EXPECT_TRUE(e.IsValid());
    e.id = 850;
    EXPECT_FALSE(e.IsValid()) << "additional-content officers are not registered ones";
    e.id = 705;
    e.SetFamilyName("");
    EXPECT_FALSE(e.IsValid());

    e.SetBirthYear(351);
    EXPECT_EQ(e.birthYear, 170);
    e.SetBirthYear(350);
    e.SetThirdYear(-1);
    EXPECT_EQ(e.birthYear, 350);
    EXPECT_EQ(e.thirdYear, 230);
    e.SetAbility(0, 0);
    e.SetAbility(0, 101);
    e.SetAbility(4, 50);
    EXPECT_EQ(e.GetAbility(0), 10);
    e.ability[1] = 0;
    e.ability[2] = 200;
    EXPECT_EQ(e.GetAbility(1), 1);
    EXPECT_EQ(e.GetAbility(2), 100);
    EXPECT_EQ(e.GetAbility(4), 0);
    e.aptitude = {3, 4, 255};
    EXPECT_EQ(e.GetAptitude(0), 3);
    EXPECT_EQ(e.GetAptitude(1), -1);
    EXPECT_EQ(e.GetAptitude(3), -1);
    e.skillLevel[5] = 15;
    EXPECT_EQ(e.GetSkillLevel(5), 9);
    EXPECT_EQ(e.GetSkillLevel(20), 0);
    e.swornGroupId = 1300;
    EXPECT_EQ(e.GetLinkedId(0), 4);
    EXPECT_EQ(e.GetLinkedId(1), -1);
    EXPECT_EQ(e.GetLinkedId(2), 6);
    EXPECT_EQ(e.GetLinkedId(3), -1);
    e.reputeCode = {4, 5, 0};
    EXPECT_EQ(e.GetReputeCode(0), 4);
    EXPECT_EQ(e.GetReputeCode(1), -1);
    EXPECT_EQ(e.GetReputeCode(3), -1);
    e.faceId = 1400;
    EXPECT_EQ(e.GetFaceId(), CEntryBushou::kFallbackFaceId);
    e.faceId = -1;
    EXPECT_EQ(e.GetFaceId(), CEntryBushou::kFallbackFaceId);
    e.faceId = 12;
    EXPECT_EQ(e.GetFaceId(), 12);
}

TEST(EntryBushou, TextSettersCutAtTheFieldAndAtACharacter) {
    CEntryBushou e;
    e.SetFamilyName("abcdefg");
    EXPECT_STREQ(e.familyName, "abcd");
    e.SetGivenName("abc\xA4\x40");
    EXPECT_STREQ(e.givenName, "abc") << "half a character is left out";
    e.SetNameReading(std::string(40, 'r').c_str());
    EXPECT_EQ(std::strlen(e.nameReading), 24u);
    e.SetSecondNameReading(std::string(40, 's').c_str());
    EXPECT_EQ(std::strlen(e.secondNameReading), 12u);
    e.SetProfileText(std::string(1500, 'p').c_str());
    EXPECT_EQ(std::strlen(e.profileText), 1000u);
    e.SetSecondName(nullptr);
    EXPECT_STREQ(e.secondName, "");
}

TEST(EntryBushou, FullNameIsCutToEightBytesInARingOfFive) {
    CEntryBushou e;
    e.SetFamilyName("abcd");
    e.SetGivenName("efgh");
    const char* first = e.GetFullName();
    EXPECT_STREQ(first, "abcdefgh");
    // A text that fills its field without a NUL still gives at most eight bytes.
    std::memset(e.familyName, 'x', sizeof e.familyName);
    std::memset(e.givenName, 'y', sizeof e.givenName);
    EXPECT_STREQ(e.GetFullName(), "xxxxyyyy");
    for (int i = 0; i < 3; ++i) (void)e.GetFullName();
    EXPECT_STREQ(first, "abcdefgh");
    (void)e.GetFullName();
    EXPECT_STREQ(first, "xxxxyyyy");
}

TEST(EditDataHolder, ClearGivesIdsAndTheAccessorsKeepToTheirRanges) {
    ResetEditData();
    EditData& data = GetEditData();
    EXPECT_EQ(data.customs[999].id, 999);
    EXPECT_EQ(data.entries[0].id, 700);
    EXPECT_EQ(data.contentEntries[48].id, 898);
    EXPECT_EQ(data.GetBushouCustom(999), &data.customs[999]);
    EXPECT_EQ(data.GetBushouCustom(1000), nullptr);
    EXPECT_EQ(data.GetBushouCustom(-1), nullptr);
    EXPECT_EQ(data.GetEntryBushou(699), nullptr);
    EXPECT_EQ(data.GetEntryBushou(700), &data.entries[0]);
    EXPECT_EQ(data.GetEntryBushou(849), &data.entries[149]);
    EXPECT_EQ(data.GetEntryBushou(850), nullptr);
    EXPECT_EQ(data.GetEntryBushou(898), nullptr);
}

TEST(BehaviorPlan, RowsFromTheBuilderReadInOrder) {
    std::string bytes;
    for (int i = 0; i < 2; ++i) {
        databuild::BehaviorPlanRow row;
        row.planKind = static_cast<std::uint8_t>(10 + i);
        row.planValue = static_cast<std::uint16_t>(5000 + i);
        row.planByte = {static_cast<std::uint8_t>(i), 9};
        row.planCode = static_cast<std::uint8_t>(20 + i);
        databuild::AppendBehaviorPlanRow(row, &bytes);
    }
    ASSERT_EQ(bytes.size(), 2 * CBehaviorPlan::kScenarioRowSize);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    CBehaviorPlan plans[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(ReadBehaviorPlanScenarioRecord(archive, i, plans[i]));
    EXPECT_EQ(archive.Position(), bytes.size());
    EXPECT_EQ(plans[1].id, 1);
    EXPECT_EQ(plans[1].planKind, 11);
    EXPECT_EQ(plans[1].planValue, 5001);
    EXPECT_EQ(plans[1].planByte[0], 1);
    EXPECT_EQ(plans[1].planByte[1], 9);
    EXPECT_EQ(plans[1].planCode, 21);
    CBehaviorPlan past;
    EXPECT_FALSE(ReadBehaviorPlanScenarioRecord(archive, 2, past)) << "past the table's end";
}

// Copying registered officers into the game.
class ApplyEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        ResetEditData();
        CGame& game = GetGameData();
        for (std::size_t i = 0; i < game.bushous.size(); ++i) game.bushous[i].ClearWithId(static_cast<int>(i));
        for (std::size_t i = 0; i < game.bushouStrs.size(); ++i) game.bushouStrs[i].ClearWithId(static_cast<int>(i));
        game.bushous[9].compatibility = 120;
    }
    void TearDown() override {
        ResetGameData();
        ResetEditData();
    }
    static CEntryBushou Entry(int id) {
        CEntryBushou e;
        FillEntry(e);
        e.id = static_cast<std::int16_t>(id);
        return e;
    }
    static CBushou& Officer(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }
};

TEST_F(ApplyEntryTest, CopiesTheEntryIntoTheOfficerTextsAndFaceSet) {
    const CEntryBushou e = Entry(705);
    CBushou& b = Officer(705);
    b.merit = 500;
    ASSERT_TRUE(ApplyEntryToBushou(&e, &b));
    const CBushouStr& s = GetGameData().bushouStrs[5];
    EXPECT_STREQ(s.familyName, "Ab");
    EXPECT_STREQ(s.givenName, "Cdef");
    EXPECT_STREQ(s.profileText, "A profile of some length.");
    EXPECT_EQ(b.id, 705);
    EXPECT_EQ(b.kind, 4);
    EXPECT_EQ(b.sex, 1);
    EXPECT_EQ(b.faceSetId, 1005);
    EXPECT_EQ(GetGameData().kaoSets[1005].portraitId[0], 1350);
    EXPECT_EQ(GetGameData().kaoSets[1005].portraitId[1], 1350);
    EXPECT_EQ(b.profileNumber, 255);
    EXPECT_EQ(b.profileCodeA, 7);
    EXPECT_EQ(b.profileCodeB, 4);
    EXPECT_EQ(b.birthplace, 30);
    EXPECT_EQ(b.birthYear, 170);
    EXPECT_EQ(b.secondYear, 185);
    EXPECT_EQ(b.thirdYear, 230);
    EXPECT_EQ(b.profileFlag, 0);
    EXPECT_EQ(b.baseAbility[3], 40);
    EXPECT_EQ(b.ability[3], 40);
    EXPECT_EQ(b.aptitude[2], 3);
    EXPECT_EQ(b.auxId, 250);
    EXPECT_EQ(b.skillLevel[9], 9);
    EXPECT_EQ(b.profileCodeD, 12);
    EXPECT_EQ(b.juushinSkillId, 3);
    EXPECT_EQ(b.compatibility, 120);
    EXPECT_EQ(b.fatherId, 2);
    EXPECT_EQ(b.spouseId[0], 4);
    EXPECT_EQ(b.spouseId[1], -1);
    EXPECT_EQ(b.swornGroupId, 5);
    EXPECT_EQ(b.linkedId4, 6);
    EXPECT_EQ(b.profileCodeE, 3);
    EXPECT_EQ(b.profileCodeF, 1);
    EXPECT_EQ(b.profileSwitch[1], 1);
    EXPECT_EQ(b.profileCodeG, 2);
    EXPECT_EQ(b.reputeCode[2], 4);
    EXPECT_EQ(b.state, 2);
    EXPECT_EQ(b.condition, 0);
    EXPECT_EQ(b.profileCodeI, 2);
    EXPECT_EQ(b.merit, 0) << "everything else starts from the clear";
}

TEST_F(ApplyEntryTest, ValuesOutOfRangeBecomeNone) {
    CEntryBushou e = Entry(705);
    e.sex = 5;
    e.profileCodeB = 11;
    e.birthplace = 48;
    e.birthYear = 400;
    e.thirdYear = 999;
    e.ability = {0, 0, 200, 200};
    e.aptitude = {4, 4, 4};
    e.tacticId = 300;
    e.skillLevel[0] = 12;
    e.skillId = 30;
    e.juushinSkillId = 20;
    e.fatherId = 1300;
    e.compatibilityModelId = 1300;
    e.profileCodeE = 4;
    e.profileCodeF = 2;
    e.profileCodeG = 3;
    e.reputeCode = {5, 5, 5};
    CBushou& b = Officer(705);
    ASSERT_TRUE(ApplyEntryToBushou(&e, &b));
    EXPECT_EQ(b.sex, 255);
    EXPECT_EQ(b.profileCodeA, 7);
    EXPECT_EQ(b.profileCodeB, 255);
    EXPECT_EQ(b.birthplace, 255);
    EXPECT_EQ(b.birthYear, 350);
    EXPECT_EQ(b.secondYear, 0);
    EXPECT_EQ(b.thirdYear, 350);
    EXPECT_EQ(b.baseAbility[0], 1);
    EXPECT_EQ(b.baseAbility[2], 100);
    EXPECT_EQ(b.aptitude[0], 255);
    EXPECT_EQ(b.auxId, -1);
    EXPECT_EQ(b.skillLevel[0], 9);
    EXPECT_EQ(b.profileCodeD, 255);
    EXPECT_EQ(b.juushinSkillId, 255);
    EXPECT_EQ(b.fatherId, -1);
    EXPECT_EQ(b.compatibility, 0);
    EXPECT_EQ(b.profileCodeE, 255);
    EXPECT_EQ(b.profileCodeF, 255);
    EXPECT_EQ(b.profileCodeG, 255);
    EXPECT_EQ(b.reputeCode[0], 255);
}

TEST_F(ApplyEntryTest, BirthYearAndSexCases) {
    struct Case {
        int birthYear;
        std::uint8_t sex;
        int secondYear;
        int storedSex;
        int codeA;
    };
    const Case cases[] = {{340, 0, 0, 0, 0}, {335, 1, 350, 1, 7}, {200, 1, 215, 1, 7}, {200, 5, 215, 255, 7}};
    for (const Case& c : cases) {
        CEntryBushou e = Entry(710);
        e.birthYear = static_cast<std::uint16_t>(c.birthYear);
        e.sex = c.sex;
        CBushou& b = Officer(710);
        ASSERT_TRUE(ApplyEntryToBushou(&e, &b));
        EXPECT_EQ(b.birthYear, c.birthYear);
        EXPECT_EQ(b.secondYear, c.secondYear) << c.birthYear;
        EXPECT_EQ(b.sex, c.storedSex);
        EXPECT_EQ(b.profileCodeA, c.codeA);
    }
}

TEST_F(ApplyEntryTest, AFaceThatMayNotBeShownGivesTheFallbackFace) {
    CEntryBushou e = Entry(705);
    e.faceId = 2000;
    ASSERT_TRUE(ApplyEntryToBushou(&e, &Officer(705)));
    EXPECT_EQ(GetGameData().kaoSets[1005].portraitId[0], 1130);
    EXPECT_EQ(GetGameData().kaoSets[1005].portraitId[1], 1130);
}

TEST_F(ApplyEntryTest, RefusalsChangeNothing) {
    const CEntryBushou good = Entry(705);
    CEntryBushou unnamed = Entry(705);
    unnamed.SetFamilyName("");
    Officer(705).merit = 77;
    Officer(699).merit = 77;
    EXPECT_FALSE(ApplyEntryToBushou(nullptr, &Officer(705)));
    EXPECT_FALSE(ApplyEntryToBushou(&good, nullptr));
    EXPECT_FALSE(ApplyEntryToBushou(&unnamed, &Officer(705)));
    EXPECT_FALSE(ApplyEntryToBushou(&good, &Officer(699)));
    EXPECT_FALSE(ApplyEntryToBushou(&good, &Officer(850)));
    EXPECT_EQ(Officer(705).merit, 77);
    EXPECT_EQ(Officer(699).merit, 77);
}

TEST_F(ApplyEntryTest, TheWholeEditorDataGoesIntoTheGame) {
    EditData& data = GetEditData();
    FillEntry(data.entries[0]);
    data.entries[0].id = 700;
    FillEntry(data.entries[149]);
    data.entries[149].id = 849;
    // Officer 701 has no entry: he is cleared as a registered officer without texts.
    Officer(701).merit = 40;
    std::strcpy(GetGameData().bushouStrs[1].familyName, "Old");
    EXPECT_EQ(ApplyEntryBushouToGame(), 2);
    EXPECT_EQ(Officer(700).state, 2);
    EXPECT_EQ(Officer(849).faceSetId, 1149);
    EXPECT_EQ(Officer(701).id, 701);
    EXPECT_EQ(Officer(701).kind, 4);
    EXPECT_EQ(Officer(701).merit, 0);
    EXPECT_STREQ(GetGameData().bushouStrs[1].familyName, "");
    EXPECT_STREQ(GetGameData().bushouStrs[149].familyName, "Ab");
}

}  // namespace
}  // namespace zorel::test
