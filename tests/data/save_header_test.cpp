/*
 * Checks the save slot header: its byte layout, how it is built from the game world, how it is
 * read back, and the option text and portrait looked up from it. Tests that look at bytes write
 * the header through HeaderArea and hand the resulting area to ReadSaveHeader for the way back.
 * BuildSaveHeader is given no world, so those tests fill the fixture's game before calling it. The
 * remaining tests start from InitSaveHeader and set just the fields they are about.
 */
#include "data/save_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/bushou_kao.h"
#include "tests/data/save_test_world.h"

namespace zorel::test {
namespace {

class SaveHeaderTest : public SaveWorldTest {};

Bytes HeaderArea(SSaveSlotHeader& header) {
    // The 0xAA filling makes any byte that the writer skips visible; over a zeroed area the test
    // for a clean tail would prove nothing.
    Bytes area(kSaveHeaderAreaSize, 0xAA);
    EXPECT_TRUE(WriteSaveHeader(header, area.data()));
    return area;
}

TEST_F(SaveHeaderTest, DefaultsAndLayout) {
    SSaveSlotHeader header;
    InitSaveHeader(header);
    EXPECT_EQ(header.version, 14);
    EXPECT_EQ(header.officerId, -1);
    EXPECT_EQ(header.cityColor[59], -1);
    EXPECT_EQ(header.officerArmyOrUnit, 0);

    // Each byte of these values is different, so the offsets below also show the order: 0x0102
    // puts 02 at 538 and 01 at 539.
    header.officerId = 0x0102;
    header.playTime = 0x0A0B0C0D;
    header.cityColor[0] = 0x0304;
    const Bytes area = HeaderArea(header);
    EXPECT_EQ(area[538], 0x02);
    EXPECT_EQ(area[539], 0x01);
    EXPECT_EQ(area[594], 0x04);
    EXPECT_EQ(area[720], 0x0D);
    EXPECT_EQ(area[723], 0x0A);
    for (std::size_t i = kSaveHeaderSize; i < kSaveHeaderAreaSize; ++i) ASSERT_EQ(area[i], 0) << i;

    CArchive archive;
    // The buffer has exactly the header's size, so a field added without raising kSaveHeaderSize
    // no longer fits.
    Bytes exact(kSaveHeaderSize);
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, kSaveHeaderSize, exact.data()));
    ASSERT_TRUE(TransferSaveHeader(header, archive));
    EXPECT_EQ(archive.Position(), kSaveHeaderSize);
}

TEST_F(SaveHeaderTest, BuiltFromAGameWithoutPlayerOfficer) {
    FillGame(game, 5);
    // This is above the largest play time the header takes, so 215999999 is expected below.
    game.state.playTime = 300000000;
    game.state.sceneMode = 2;
    game.state.dayCount = 30 * 9;  // start month 3 + 9 months: January of the next year
    SSaveSlotHeader header;
    BuildSaveHeader(header, "a comment");
    EXPECT_STREQ(header.magic.data(), "ZOREL SAVEDATA");
    EXPECT_STREQ(header.comment.data(), "a comment");
    EXPECT_EQ(header.scenarioNo, 5);
    EXPECT_EQ(header.option[1], 0);
    EXPECT_EQ(header.option[2], 1);
    EXPECT_EQ(header.officerId, -1);
    EXPECT_EQ(header.money, 0);
    EXPECT_STREQ(header.forceName.data(), "") << "game text 648, empty while the texts are not loaded";
    EXPECT_EQ(header.playTime, 215999999u);
    EXPECT_EQ(header.inBattle, 1);
    // Month and day count from 0: 270 days are nine months of 30 days, 3 + 9 = 12 carries into the
    // next year, and month 0, day 0 remain.
    EXPECT_EQ(header.year, 191);
    EXPECT_EQ(header.month, 0);
    EXPECT_EQ(header.day, 0);

    // The checksum is the byte sum with the checksum field 0.
    const Bytes area = HeaderArea(header);
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < kSaveHeaderSize; ++i) {
        // Bytes 20 and 21 hold the checksum itself and count as 0. The sum is cut to 16 bits at
        // each step, as the field is.
        if (i != 20 && i != 21) sum = static_cast<std::uint16_t>(sum + area[i]);
    }
    EXPECT_EQ(header.checksum, sum);
    EXPECT_EQ(area[20] | area[21] << 8, sum);

    SSaveSlotHeader back;
    ASSERT_TRUE(ReadSaveHeader(back, area.data()));
    // Comparing the headers finds fields that are not read back; writing the copy again shows that
    // the bytes stay the same too.
    EXPECT_EQ(back, header);
    EXPECT_EQ(HeaderArea(back), area);
}

// A small world: force 3 (colour 7) holds city 2 through corps 5; the player's officer 20 serves
// that corps as its governor, at home in city 2; city 4 belongs to a corps without a force.
TEST_F(SaveHeaderTest, BuiltFromAGameWithAPlayerOfficerNamesHimAndHisForce) {
    FillGame(game, 5);
    game.state.startYear = 200;
    game.state.startMonth = 0;
    game.state.dayCount = 0;
    game.scenario.codeA = 1;
    CForce& force = game.forces[3];
    force.colorId = 7;
    force.titleCode = 60;  // no title text: the ruler's name
    force.rulerId = 20;
    game.gundans[5].forceId = 3;
    game.gundans[6].forceId = 0xFF;
    game.cities[2].gundanId = 5;
    game.cities[4].gundanId = 6;
    CBushou& officer = game.bushous[20];
    // ClearWithId has to come first, since it would wipe the fields set below.
    officer.ClearWithId(20);
    officer.state = 3;
    officer.gundanId = 5;
    officer.cityId = 2;
    officer.locationKind = 4;
    officer.gunzeiOrButaiId = 77;
    officer.post = 8;
    officer.birthYear = 170;
    officer.serviceStartYear = 195;
    game.player.bushouId = 20;
    // The purse is deliberately above its cap; the header must carry 500000.
    game.player.money = 600000;

    SSaveSlotHeader header;
    BuildSaveHeader(header, nullptr);
    EXPECT_EQ(header.officerId, 20);
    EXPECT_EQ(header.forceId, 3);
    EXPECT_EQ(header.forceColor, 7);
    EXPECT_EQ(header.officerCity, 2);
    EXPECT_EQ(header.officerLocation, 4);
    EXPECT_EQ(header.officerArmyOrUnit, 77);
    EXPECT_EQ(header.post, 8);
    EXPECT_EQ(header.money, 500000);
    // Both spans count the first year as one: 200 - 170 + 1 = 31 years of age and 200 - 195 + 1 =
    // 6 years of service.
    EXPECT_EQ(header.age, 31);
    EXPECT_EQ(header.serviceYears, 6);
    EXPECT_EQ(header.scenarioMode, 1);
    // The colour is found through a chain: city 2 names corps 5, the corps names force 3, and the
    // force has colour 7. City 4 breaks off at the corps, whose force is 0xFF.
    EXPECT_EQ(header.cityColor[2], 7);
    EXPECT_EQ(header.cityColor[4], -1) << "a corps without a force";
    EXPECT_EQ(header.cityColor[0], -1);

    // Out-of-range ids read as none; an age switch hides the age.
    game.scenario.codeA = 2;
    game.scenario.ageSwitch = 1;
    officer.gundanId = 200;
    officer.cityId = 60;
    officer.locationKind = 7;
    officer.post = 20;
    officer.state = 2;
    // The same header is used again, so values from the first build must be overwritten and not
    // merely left alone when an id is invalid.
    BuildSaveHeader(header, nullptr);
    EXPECT_EQ(header.officerId, 20);
    EXPECT_EQ(header.forceId, -1);
    EXPECT_EQ(header.forceColor, -1);
    EXPECT_EQ(header.officerCity, -1);
    EXPECT_EQ(header.officerLocation, -1);
    EXPECT_EQ(header.post, -1);
    EXPECT_EQ(header.age, 0);
    EXPECT_EQ(header.serviceYears, 0);
    EXPECT_EQ(header.scenarioMode, -1);

    // 1300 is one past the last officer id. The money drops to 0 although the purse still holds
    // 600000, because it is reported just for a valid player officer.
    game.player.bushouId = 1300;
    BuildSaveHeader(header, nullptr);
    EXPECT_EQ(header.officerId, -1);
    EXPECT_EQ(header.money, 0);
}

TEST_F(SaveHeaderTest, TextsThatFillTheirFieldAreTerminated) {
    SSaveSlotHeader header;
    InitSaveHeader(header);
    Bytes area = HeaderArea(header);
    // The 20 characters fill the magic field up to byte 19, directly before the checksum, so there
    // is no NUL in the stored bytes.
    std::memcpy(area.data(), "ZOREL SAVEDATAXXXXXX", 20);
    std::memset(area.data() + 26, 'A', 82);       // comment without a NUL
    std::memset(area.data() + 474, 'B', 9);       // force title ending in a lead byte
    area[474 + 9] = static_cast<std::uint8_t>(0xA4);
    std::memset(area.data() + 540, 'C', 40);      // officer name
    SSaveSlotHeader back;
    ASSERT_TRUE(ReadSaveHeader(back, area.data()));
    // The full 20 characters survive, so the field in memory needs room for a NUL beyond its
    // stored size.
    EXPECT_EQ(std::strlen(back.magic.data()), 20u);
    EXPECT_EQ(std::strlen(back.comment.data()), 82u);
    EXPECT_EQ(std::string(back.forceTitle.data()), std::string(9, 'B')) << "the lone lead byte is cut";
    EXPECT_EQ(std::strlen(back.officerName.data()), 40u);
    EXPECT_TRUE(IsSaveHeaderValid(back));
}

TEST_F(SaveHeaderTest, MagicTestUsesFourCharacters) {
    SSaveSlotHeader header;
    InitSaveHeader(header);
    // The text differs from the real magic after the fourth character and still passes; changing
    // the fourth one is enough to fail.
    std::memcpy(header.magic.data(), "ZORExxxx", 8);
    EXPECT_TRUE(IsSaveHeaderValid(header));
    header.magic[3] = 'F';
    EXPECT_FALSE(IsSaveHeaderValid(header));
}

TEST_F(SaveHeaderTest, OptionTexts) {
    SSaveSlotHeader header;
    InitSaveHeader(header);
    struct Case {
        int option;
        std::uint16_t value;
        int text;
    };
    // Option 0 counts upwards from text 1229 and ends at value 2, while option 5 runs the other
    // way: 0 gives 1235 and 1 gives 1234. Values without a text and option numbers outside 0-6
    // give -1.
    const Case cases[] = {
        {0, 0, 1229}, {0, 2, 1231}, {0, 3, -1}, {5, 0, 1235}, {5, 1, 1234},
        {4, 0, 1232}, {1, 5, 1231}, {1, 6, -1}, {2, 0xFFFF, -1}, {7, 0, -1}, {-1, 0, -1},
    };
    for (const Case& c : cases) {
        // Options 7 and -1 have no place in the array, so they are passed to the lookup without
        // being stored.
        if (c.option >= 0 && c.option < 7) header.option[static_cast<std::size_t>(c.option)] = c.value;
        EXPECT_EQ(SaveHeaderOptionTextId(header, c.option), c.text) << c.option << " = " << c.value;
    }
}

TEST_F(SaveHeaderTest, TheSlotPortraitComesFromTheFaceOrTheOfficer) {
    // Without the rules every face 1-1399 may be shown; officer 12 shows his own.
    const int officerFace = GetBushouKaoId(&game.bushous[12], 1);
    struct Case {
        std::int16_t face, officer;
        std::uint16_t inBattle;
        int expected;
    };
    // A face from 1 to 1399 wins over the officer. With 0, -1 or 1400 the officer decides, and in
    // battle his portrait is asked for with 0 instead of 1. Officer 850 has none to show and gives
    // -1, as does a header without an officer.
    for (const Case& c : std::vector<Case>{{1350, 900, 0, 1350},
                                           {42, 900, 0, 42},
                                           {0, 12, 0, officerFace},
                                           {-1, 12, 1, GetBushouKaoId(&game.bushous[12], 0)},
                                           {1400, 750, 0, 1130},
                                           {-1, 850, 0, -1},
                                           {-1, -1, 0, -1}}) {
        SSaveSlotHeader header;
        InitSaveHeader(header);
        header.faceId = c.face;
        header.officerId = c.officer;
        header.inBattle = c.inBattle;
        EXPECT_EQ(GetSaveSlotKaoId(header), c.expected) << c.face << " " << c.officer;
    }
}

}  // namespace
}  // namespace zorel::test
