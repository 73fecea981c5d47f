// The exchange import: the record's fields taken over, the text conversion, the random fields
// within their ranges, and the four folders read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/editor_random.h"
#include "editor/entry_file.h"
#include "editor/exchange_import.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "tests/rules/test_world.h"
#include "tools/databuild/entry_file_writer.h"

namespace zorel::test {
namespace {

// Builds exchange files in memory with the databuild writer and checks what the importer makes of
// them, either by converting one record directly or by scanning the folders on disk. Convert hands
// the record and its text block to ConvertExchangeRecord, while Put places an image in one of the
// exchange folders for the scan. Both paths draw from the same seeded generator, so a test's
// random fields repeat from run to run.
class ExchangeImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        documents_ = platform::DocumentsFolder();
        for (const SExchangeFolder& folder : kExchangeFolders) ASSERT_TRUE(platform::CreateFolders(documents_ + folder.subpath));
        random_.Seed(7);
    }
    // The officer converted from the writer's file.
    CEntryBushou Convert(const databuild::ExchangeOfficer& officer) {
        // The record and text pointers below point into this string, so it has to stay alive until
        // the conversion returns.
        const std::string file = databuild::ExchangeFileImage(officer, false);
        CEntryBushou e;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
        // The text starts eight bytes after the end of the record, and the length passed on is
        // four less than the block size.
        const std::size_t text = kExchangeHeaderSize + kExchangeRecordSize + 8;
        ConvertExchangeRecord(e, bytes + kExchangeHeaderSize, file.data() + text, kExchangeTextBlockSize - 4, random_);
        return e;
    }
    void Put(int folder, const std::string& name, const std::string& bytes) const {
        const std::string path = documents_ + kExchangeFolders[static_cast<std::size_t>(folder)].subpath + name;
        ASSERT_TRUE(platform::WriteFileAtomically(path, bytes.data(), bytes.size()));
    }

    TestWorld world;
    std::string documents_;
    CEditorRandom random_;
};

TEST_F(ExchangeImportTest, TheSexCodeGivesSexAndFace) {
    // Code 0 gives sex 0; codes 1 to 3 all give sex 1. The face follows the sex: 1130 or 1180.
    struct {
        int code;
        int sex;
        int face;
    } cases[] = {{0, 0, 1130}, {1, 1, 1180}, {2, 1, 1180}, {3, 1, 1180}};
    for (const auto& c : cases) {
        databuild::ExchangeOfficer o;
        o.sexCode = c.code;
        const CEntryBushou e = Convert(o);
        EXPECT_EQ(e.sex, c.sex) << c.code;
        EXPECT_EQ(e.faceId, c.face) << c.code;
    }
}

TEST_F(ExchangeImportTest, YearsAndAbilitiesOutOfRangeKeepTheTargetsValues) {
    // Birth years 0 and 350 are taken while -3 and 351 are not; ability 1 is taken while 0, -20
    // and 101 are not. The two fields are judged separately: the fourth row takes year 350 but
    // keeps the old ability 42.
    struct {
        int birth;
        int ability;
        int wantBirth;
        int wantAbility;
    } cases[] = {{170, 77, 170, 77}, {-3, 0, 99, 42}, {351, 101, 99, 42}, {350, -20, 350, 42}, {0, 1, 0, 1}};
    for (const auto& c : cases) {
        databuild::ExchangeOfficer o;
        o.birthYear = c.birth;
        o.ability[0] = c.ability;
        const std::string file = databuild::ExchangeFileImage(o, false);
        CEntryBushou e;
        // Marker values no row supplies, so a field that was left alone can be told from one that
        // was written.
        e.birthYear = 99;
        e.ability[0] = 42;
        // The text is passed empty because only the numeric fields matter here.
        ConvertExchangeRecord(e, reinterpret_cast<const std::uint8_t*>(file.data()) + kExchangeHeaderSize, "", 0, random_);
        EXPECT_EQ(e.birthYear, c.wantBirth) << c.birth;
        EXPECT_EQ(e.ability[0], c.wantAbility) << c.ability;
    }
}

TEST_F(ExchangeImportTest, TheTroopCodeAndThePersonalCodesConvert) {
    // Codes 0 to 2 put a 2 in the aptitude of the same index. Code 3 puts a 1 in the first and
    // code 4 a 1 in the third; 5 and -1 leave all three at 0.
    struct {
        int troop;
        std::array<int, 3> aptitude;
    } troops[] = {{0, {2, 0, 0}}, {1, {0, 2, 0}}, {2, {0, 0, 2}}, {3, {1, 0, 0}}, {4, {0, 0, 1}}, {5, {0, 0, 0}}, {-1, {0, 0, 0}}};
    for (const auto& c : troops) {
        databuild::ExchangeOfficer o;
        o.troopCode = c.troop;
        const CEntryBushou e = Convert(o);
        for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(e.aptitude[n], c.aptitude[n]) << c.troop << " " << n;
    }
    // Code A is remapped rather than copied: 3 becomes 1 and 11 becomes 13, while 47 stays 47.
    // Code C keeps 0, 2 and 3. In both, the out-of-range values tested end as 255.
    struct {
        int a;
        int wantA;
        int c;
        int wantC;
    } codes[] = {{3, 1, 0, 0}, {11, 13, 3, 3}, {47, 47, -1, 255}, {48, 255, 2, 2}, {-2, 255, -4, 255}};
    for (const auto& c : codes) {
        databuild::ExchangeOfficer o;
        o.codeA = c.a;
        o.codeC = c.c;
        const CEntryBushou e = Convert(o);
        EXPECT_EQ(e.birthplace, c.wantA) << c.a;
        EXPECT_EQ(e.profileCodeE, c.wantC) << c.c;
    }
}

TEST_F(ExchangeImportTest, TheTextTakesFullWidthFormsAndAControlByteEmptiesIt) {
    // Each converted character takes two bytes, so the five characters of "Abc 1" give ten. A pair
    // that is already two bytes wide passes through unchanged, and the "x" after it is still
    // converted. A bad byte empties the whole text, not just the part after it: "ab" before the
    // line break is lost too.
    struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Abc 1", "\xA2\xCF\xA2\xEA\xA2\xEB\xA1\x40\xA2\xB0"},
        {"'", "\xA2\x44"},
        {"wz!?", "\xA3\x40\xA3\x43"},  // other signs are dropped
        {"\xA4\xA4" "x", "\xA4\xA4\xA3\x41"},
        {"ab\ncd", ""},
        {"\x80", ""},
        {"\xFB\x40", ""},
        {"\xA4\x0A", ""},  // a lead byte whose trail is a control byte
        {"\xA4\x80" "ab", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertExchangeText(c.in.data(), c.in.size()), c.out) << c.in;
    // Never more than 1000 bytes, and never half a character.
    const std::string longText(700, 'a');
    // 700 letters would need 1400 bytes; the cut at 1000 keeps 500 whole two-byte characters.
    EXPECT_EQ(ConvertExchangeText(longText.data(), longText.size()).size(), 1000u);
}

TEST_F(ExchangeImportTest, TheRandomFieldsStayInTheirRanges) {
    databuild::ExchangeOfficer o;  // abilities all equal: a skill of each group
    // A single seed could miss a range error, so 300 are tried, and the failing seed is printed
    // with the skill counts.
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        random_.Seed(seed);
        const CEntryBushou e = Convert(o);
        int first = 0;
        int second = 0;
        int sum = 0;
        // Skills 0 to 9 form the first group and 10 to 19 the second. Each group must get one or
        // two skills, and all levels together may not pass 10.
        for (std::size_t n = 0; n < 20; ++n) {
            if (e.skillLevel[n] == 0) continue;
            (n < 10 ? first : second) += 1;
            sum += e.skillLevel[n];
        }
        EXPECT_TRUE(first >= 1 && first <= 2 && second >= 1 && second <= 2) << seed;
        EXPECT_LE(sum, 10);
        // The chosen skill must be one the officer was actually given, not just a valid index.
        EXPECT_GT(e.skillLevel[e.skillId], 0);
        // 255 stands for no skill; otherwise the id lies below 17 and skips 4, 5 and 11.
        EXPECT_TRUE(e.juushinSkillId == 255 || (e.juushinSkillId < 17 && e.juushinSkillId != 4 && e.juushinSkillId != 5 &&
                                                 e.juushinSkillId != 11));
        EXPECT_LE(e.profileCodeB, 8);
        // The import gives no father, and the family head stays 0 rather than becoming an
        // officer's own id.
        EXPECT_EQ(e.fatherId, -1);
        EXPECT_EQ(e.familyHeadId, 0);
    }
}

TEST_F(ExchangeImportTest, WithNoTacticInPlayTheDrawEndsOnTacticSix) {
    // With the list empty no draw can succeed, so the search has to stop by itself and fall back
    // to a fixed tactic.
    GetGameData().tacticsList.Clear();
    databuild::ExchangeOfficer o;
    EXPECT_EQ(Convert(o).tacticId, 6);
}

TEST_F(ExchangeImportTest, TheFourFoldersAreReadInOrderAndDamagedFilesRefused) {
    databuild::ExchangeOfficer o;
    o.family = "\xB1\x69";
    o.given = "\xA4\x54";
    const std::string plx = databuild::ExchangeFileImage(o, false);
    const std::string dx = databuild::ExchangeFileImage(o, true);
    // The two formats differ by 28 bytes, and the damaged files below are built from these
    // lengths.
    EXPECT_EQ(plx.size(), 1312u);
    EXPECT_EQ(dx.size(), 1340u);
    Put(0, "a.plx", plx);
    Put(0, "b.plxdx", dx);  // the wrong folder's extension: not read here
    Put(1, "c.PLX", plx);
    // One byte short of a full file.
    Put(1, "d.plx", plx.substr(0, 1311));
    Put(2, "e.plxdx", dx);
    std::string bad = dx;
    // The length stays right and only the fourth byte changes, so f.plxdx has to be refused for
    // its content.
    bad[3] = 'x';
    Put(3, "f.plxdx", bad);
    // Cut to the length of the shorter format, which does not make it valid under the longer
    // format's extension.
    Put(3, "g.plxdx", dx.substr(0, 1312));
    EXPECT_EQ(CountExchangeFilesIn(documents_), 4);
    SEntryFileScan scan;
    ScanExchangeFolders(documents_, 1000, scan, random_);
    ASSERT_EQ(scan.records.size(), 2u);
    EXPECT_EQ(scan.files[0].fileName, "a.plx");
    EXPECT_EQ(scan.files[1].fileName, "e.plxdx");
    // Serials count accepted records: the refused d.plx comes between a.plx and e.plxdx and uses
    // up no number.
    EXPECT_EQ(scan.records[1].serial, 1);
    // Refused files are listed in folder order. b.plxdx, whose extension does not belong to its
    // folder, is not reported here.
    EXPECT_EQ(scan.refused, (std::vector<std::string>{"d.plx", "f.plxdx", "g.plxdx"}));
}

TEST_F(ExchangeImportTest, UnusableNamesAreLocked) {
    databuild::ExchangeOfficer o;
    // The given name is fine, so the family name alone causes the lock. The file is still listed
    // and is locked rather than refused.
    o.family = "..";
    o.given = "\xA4\x54";
    Put(0, "dots.plx", databuild::ExchangeFileImage(o, false));
    SEntryFileScan scan;
    ScanExchangeFolders(documents_, 1000, scan, random_);
    ASSERT_EQ(scan.files.size(), 1u);
    EXPECT_TRUE(scan.files[0].locked);
}

}  // namespace
}  // namespace zorel::test
