// The city and city-technology records: their save body, the clamps of the city's stocks,
// pools, development, training and durability, their names, and their scenario rows as the
// demo-data builder writes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/city.h"
#include "data/city_tech.h"
#include "data/game.h"
#include "tests/data/record_body_table.h"
#include "tests/data/record_fixtures.h"
#include "tools/databuild/city_rows.h"

namespace zorel::test {
namespace {

// Sets the fields that travel in a save. Region, technology ids and house ids are left alone,
// because they come from the scenario and are absent from the body.
std::unique_ptr<CDataObject> FilledCity() {
    auto c = std::make_unique<CCity>();
    c->id = 7;
    c->gundanId = 3;
    c->policyKind = 2;
    c->policyTarget = {1, 2, 3, 4, 5};
    c->policyAmount = 900;
    c->policySubKind = 4;
    c->policyByte = 9;
    c->policyDueDay = 400;
    c->taishuId = 12;
    c->juushinId = {13, 14, 15};
    for (std::size_t i = 0; i < c->ninmujouId.size(); ++i) c->ninmujouId[i] = static_cast<std::int16_t>(100 + i);
    c->kin = 5000;
    c->hyourou = 6000;
    c->tamiJinkou = 70000;
    c->heiJinkou = 8000;
    c->fushouhei = 90;
    // Each of the four arrays gets its own number range (1000 up, 0 up, 2000 up, 20 up), so a pool
    // row or counter row written in another's place changes the bytes.
    for (std::size_t i = 0; i < CCity::kPoolCount; ++i) {
        c->troopPool[i] = static_cast<std::int32_t>(1000 + i);
        c->troopPoolTimer[i] = static_cast<std::uint8_t>(i);
        c->troopPool2[i] = static_cast<std::int32_t>(2000 + i);
        c->troopPool2Timer[i] = static_cast<std::uint8_t>(20 + i);
    }
    c->minshin = 4000;
    c->hanei = 2;
    c->shougyou = 1234;
    c->shougyouHouseLevel = {1, 2, 3, 4};
    c->nougyou = 2345;
    c->nougyouHouseLevel = {5, 6, 7, 8};
    c->bunka = 3456;
    c->bunkaHouseLevel = {9, 10, 11, 12};
    c->extraHouseLevel = {13, 14, 15, 16};
    c->yariJukuren = 1000;
    c->kibaJukuren = 2000;
    c->yumiJukuren = 3000;
    c->extraWord = 4500;
    c->taikyuu = {100, 200, 300, 400};
    c->kindId = {1, 2, 3, 4, 5};
    c->kindValue = {10, 20, 30, 40, 50};
    // The last two flags are both 1, which breaks the alternation and makes the final byte of the
    // body nonzero, so the check at offset 241 can tell a written flag from an untouched zero.
    c->techDone = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1};
    return c;
}

// The id goes in first since Clear preserves a valid one; the other fields take their defaults.
std::unique_ptr<CDataObject> EmptyCity() {
    auto c = std::make_unique<CCity>();
    c->id = 7;
    c->Clear();
    return c;
}

const std::vector<RecordBodyCase> kCityRecordRows = {
    {"City", FilledCity, EmptyCity, {{14, CCity::kSaveBytes}}},
};

INSTANTIATE_TEST_SUITE_P(City, RecordBodyTest, ::testing::ValuesIn(kCityRecordRows), RecordBodyCaseName);

// The offsets fix the save layout, and moving any field shifts those after it. As a check on the
// pools: ten 4-byte values from 74 end at 114, ten counters end at 124, and the second row with
// its counters ends at 174, where support begins.
TEST(CityRecordTest, BodyLaysOutItsFieldsAtTheirOffsets) {
    auto filled = FilledCity();
    const std::vector<std::uint8_t> bytes = Write(*filled);
    ASSERT_EQ(bytes.size(), 242u);
    // Both helpers read low byte first. The shift binds tighter than the bitwise or, so the high
    // byte is moved up before the two are joined.
    auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    EXPECT_EQ(bytes[0], 3);      // corps
    EXPECT_EQ(u32(2), 1u);       // first policy target
    EXPECT_EQ(bytes[24], 9);     // the policy's byte before its sub-kind
    EXPECT_EQ(bytes[25], 4);
    EXPECT_EQ(u16(28), 12);      // governor
    EXPECT_EQ(u32(54), 5000u);   // gold
    EXPECT_EQ(u32(74), 1000u);   // first pool of the first row
    EXPECT_EQ(bytes[114], 0);    // its counter
    EXPECT_EQ(u32(124), 2000u);  // second row
    EXPECT_EQ(u16(174), 4000);   // support
    EXPECT_EQ(bytes[176], 2);    // prosperity
    EXPECT_EQ(u16(177), 1234);   // commerce, then its slot levels
    EXPECT_EQ(bytes[179], 1);
    EXPECT_EQ(bytes[195], 13);   // the fourth group's levels follow culture's
    EXPECT_EQ(u16(205), 4500);
    EXPECT_EQ(u16(207), 100);    // first wall
    EXPECT_EQ(bytes[215], 1);    // kinds
    EXPECT_EQ(u16(220), 10);
    EXPECT_EQ(bytes[241], 1);    // last technology flag
}

// A load must leave alone what the body lacks. The source city has region 5, technology 7 and id
// 7, and none of them may reach the target. The done flags are saved by slot while the technology
// ids are not, so the scenario has to supply the ids those flags refer to.
TEST(CityRecordTest, LoadKeepsWhatTheScenarioGave) {
    CCity city;
    city.id = 4;
    city.Clear();
    city.region = 3;
    city.techId[0] = 42;
    city.shougyouHouseId[1] = 9;
    auto other = FilledCity();
    static_cast<CCity&>(*other).region = 5;
    static_cast<CCity&>(*other).techId[0] = 7;
    ASSERT_TRUE(Read(city, Write(*other)));
    EXPECT_EQ(city.id, 4);
    EXPECT_EQ(city.region, 3);
    EXPECT_EQ(city.techId[0], 42);
    EXPECT_EQ(city.shougyouHouseId[1], 9);
    EXPECT_EQ(city.kin, 5000);
    EXPECT_EQ(city.writing, 0);
}

TEST(CityRecordTest, ClearSetsTheDefaultsAndEmptiesTheLists) {
    auto filled = FilledCity();
    CCity& city = static_cast<CCity&>(*filled);
    // The list needs an entry before Clear; otherwise finding it empty afterwards would prove
    // nothing.
    ASSERT_TRUE(city.officerLists[CCity::kServingOfficers].Add(5));
    city.runtimeCount = 3;
    city.Clear();
    EXPECT_EQ(city.id, 7);
    EXPECT_EQ(city.region, 0xFF);
    EXPECT_EQ(city.gundanId, 0xFF);
    EXPECT_EQ(city.policyTarget[4], -1);
    EXPECT_EQ(city.taishuId, -1);
    EXPECT_EQ(city.ninmujouId[8], -1);
    EXPECT_EQ(city.kin, 0);
    EXPECT_EQ(city.hanei, 0xFF);
    // Empty house slots pair the id 0xFF with level 0. Id 0 is a real house, so it cannot stand
    // for an empty slot.
    EXPECT_EQ(city.extraHouseId[3], 0xFF);
    EXPECT_EQ(city.extraHouseLevel[3], 0);
    EXPECT_EQ(city.techId[11], 0xFF);
    EXPECT_EQ(city.kindId[4], 0xFF);
    EXPECT_TRUE(city.officerLists[CCity::kServingOfficers].Empty());
    EXPECT_EQ(city.runtimeCount, 0u);

    // City ids run from 0 to 59. Clear kept 7 above, but turns 60 into 0xFF.
    city.id = 60;
    EXPECT_FALSE(city.IsValid());
    city.Clear();
    EXPECT_EQ(city.id, 0xFF);
    EXPECT_EQ(CCity().id, 0xFF);
    EXPECT_EQ(CCity().neighbourCityId[6], 0xFF);
}

// The stored value is clamped before the change as well as after it. A population of 1500000
// counts as 1000000, so taking one leaves 999999; a stored -5 counts as 0, so adding 3 gives 3.
// Soldiers have the lower ceiling of 100000.
TEST(CityRecordTest, StocksClampBeforeAndAfterTheChange) {
    struct Case {
        const char* name;
        std::int32_t stored;
        int (CCity::*change)(int);
        int d;
        int expected;
    };
    const Case cases[] = {
        {"gold past the ceiling", 10, &CCity::AddGold, 2000000, 1000000},
        {"gold below zero", 10, &CCity::SubGold, 50, 0},
        {"a negative stored gold reads as 0", -5, &CCity::AddGold, 3, 3},
        {"food", 999999, &CCity::AddFood, 5, 1000000},
        {"food taken", 100, &CCity::SubFood, 40, 60},
        {"civil population", 1500000, &CCity::AddTamiJinkou, -1, 999999},
        {"soldiers", 99990, &CCity::AddHeiJinkou, 100, 100000},
        {"soldiers taken", 5, &CCity::SubHeiJinkou, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCity city;
        // All four stocks get the same start value, so a row needs to name only the method it
        // calls.
        city.kin = city.hyourou = city.tamiJinkou = city.heiJinkou = c.stored;
        // The inner parentheses are required: a call binds tighter than the member-pointer
        // operator.
        EXPECT_EQ((city.*c.change)(c.d), c.expected);
    }
    CCity city;
    // The getter clamps too, so callers never see the stored 200000.
    city.heiJinkou = 200000;
    EXPECT_EQ(city.GetHeiJinkou(), 100000);
}

// Support ends at 5000, the three development values at 9999 and training at 3000. Adding and
// taking clamp to these limits, while the training setters ignore a value out of range.
TEST(CityRecordTest, DevelopmentAndTrainingStayInTheirRanges) {
    CCity city;
    city.minshin = 4990;
    EXPECT_EQ(city.AddMinshin(20), 5000);
    EXPECT_EQ(city.SubMinshin(6000), 0);
    city.shougyou = 12000;
    EXPECT_EQ(city.GetShougyou(), 9999);
    // Adding 0 to a stored 12000 still returns 9999, since the clamp works even without a change.
    EXPECT_EQ(city.AddShougyou(0), 9999);
    EXPECT_EQ(city.SubShougyou(10000), 0);
    EXPECT_EQ(city.AddNougyou(10000), 9999);
    EXPECT_EQ(city.SubNougyou(1), 9998);
    EXPECT_EQ(city.AddBunka(-3), 0);
    // A negative amount is accepted and turns the operation around: taking -3 from 0 adds 3.
    EXPECT_EQ(city.SubBunka(-3), 3);

    EXPECT_EQ(city.AddYariJukuren(5000), 3000);
    EXPECT_EQ(city.SubYariJukuren(1), 2999);
    // The setter leaves the old 0 in place for 3001 and -1 instead of storing the nearest limit;
    // 3000 is the highest value it takes.
    city.SetKibaJukuren(3001);
    EXPECT_EQ(city.kibaJukuren, 0) << "a setter stores nothing above its range";
    city.SetKibaJukuren(-1);
    EXPECT_EQ(city.kibaJukuren, 0);
    city.SetKibaJukuren(3000);
    EXPECT_EQ(city.kibaJukuren, 3000);
    EXPECT_EQ(city.AddKibaJukuren(1), 3000);
    EXPECT_EQ(city.SubKibaJukuren(4000), 0);
    city.SetYumiJukuren(4000);
    EXPECT_EQ(city.yumiJukuren, 0);
    city.SetYumiJukuren(10);
    EXPECT_EQ(city.AddYumiJukuren(5), 15);
    EXPECT_EQ(city.SubYumiJukuren(20), 0);
}

// Each row has ten pools, index 0 to 9, and a pool holds at most 100000. An index of 10 changes
// nothing and reads as 0, which a caller cannot tell from an empty pool.
TEST(CityRecordTest, PoolsAndTheirCounters) {
    CCity city;
    EXPECT_EQ(city.AddTroopPool(9, 200000), 100000);
    EXPECT_EQ(city.GetTroopPool(9), 100000);
    EXPECT_EQ(city.AddTroopPool(10, 5), 0);
    EXPECT_EQ(city.GetTroopPool(10), 0);
    EXPECT_EQ(city.AddTroopPool2(0, -5), 0);
    EXPECT_EQ(city.AddTroopPool2(0, 5), 5);
    EXPECT_EQ(city.GetTroopPool2(0), 5);

    // A counter at 0 stays there; a plain decrement of the byte would wrap to 255.
    city.troopPoolTimer[0] = 0;
    EXPECT_EQ(city.StepTroopPoolTimer(0), 0);
    // Counters are limited to 250 on reading, so a stored 251 reads as 250 and one step stores
    // 249.
    city.troopPoolTimer[1] = 251;
    EXPECT_EQ(city.GetTroopPoolTimer(1), 250);
    EXPECT_EQ(city.StepTroopPoolTimer(1), 249);
    EXPECT_EQ(city.troopPoolTimer[1], 249);
    EXPECT_EQ(city.StepTroopPoolTimer(10), 0);
    city.troopPool2Timer[9] = 3;
    EXPECT_EQ(city.StepTroopPool2Timer(9), 2);
    EXPECT_EQ(city.GetTroopPool2Timer(9), 2);
    EXPECT_EQ(city.GetTroopPool2Timer(10), 0);
}

TEST(CityRecordTest, IdsSlotsAndTargetsReadAsNoneOutOfRange) {
    CCity city;
    EXPECT_EQ(city.GetId(), -1);
    city.id = 59;
    EXPECT_EQ(city.GetId(), 59);
    // Corps ids end at 119, so the neighbouring values 120 and 119 show both sides of the limit.
    city.gundanId = 120;
    EXPECT_EQ(city.GetGundanId(), -1);
    city.gundanId = 119;
    EXPECT_EQ(city.GetGundanId(), 119);
    city.taishuId = 1300;
    EXPECT_EQ(city.GetTaishuId(), -1);
    city.juushinId = {1299, -1, 5};
    EXPECT_EQ(city.GetJuushinId(0), 1299);
    EXPECT_EQ(city.GetJuushinId(1), -1);
    EXPECT_EQ(city.GetJuushinId(3), -1);
    // A negative target reads as -1, meaning none, and a large one is cut to 300000. An index past
    // the five targets gives 0, not -1, so the two cases look different to a caller.
    city.policyTarget = {-7, 400000, 12, 0, -1};
    EXPECT_EQ(city.GetPolicyTarget(0), -1);
    EXPECT_EQ(city.GetPolicyTarget(1), 300000);
    EXPECT_EQ(city.GetPolicyTarget(2), 12);
    EXPECT_EQ(city.GetPolicyTarget(5), 0);

    city.shougyouHouseId = {39, 40, 0, 0xFF};
    city.shougyouHouseLevel = {7, 8, 9, 10};
    EXPECT_EQ(city.GetShougyouHouseId(0), 39);
    EXPECT_EQ(city.GetShougyouHouseId(1), -1);
    EXPECT_EQ(city.GetShougyouHouseId(4), -1);
    // The level is read by slot alone: slot 1 gives 8 although its house id of 40 is out of range
    // and reads as -1.
    EXPECT_EQ(city.GetShougyouHouseLevel(1), 8);
    EXPECT_EQ(city.GetShougyouHouseLevel(4), 0);
    city.extraHouseId[2] = 5;
    EXPECT_EQ(city.GetExtraHouseId(2), 5);
    EXPECT_EQ(city.GetNougyouHouseId(0), -1);
    EXPECT_EQ(city.GetBunkaHouseLevel(3), 0);

    // There are twelve technology slots, index 0 to 11, holding ids 0 to 99.
    city.techId[11] = 99;
    city.techId[10] = 100;
    EXPECT_EQ(city.GetTechId(11), 99);
    EXPECT_EQ(city.GetTechId(10), -1);
    EXPECT_EQ(city.GetTechId(12), -1);
    city.SetTechDone(11, 1);
    // Writing to slot 12 is ignored, and reading it back gives 0.
    city.SetTechDone(12, 1);
    EXPECT_EQ(city.GetTechDone(11), 1);
    EXPECT_EQ(city.GetTechDone(12), 0);
}

// A city of the game with a battle stage of `parts` walls and gates.
class CityDurabilityTest : public ::testing::Test {
protected:
    // Clear must run before the fields are set, or it would wipe them, and it needs the id first.
    // The stage's byte 2 gives the number of parts, here 2, so parts 0 and 1 exist. Prosperity 1
    // avoids the low cap that applies at level 0.
    void SetUp() override {
        ResetGameData();
        city.id = 5;
        city.Clear();
        city.battleStageId = 8;
        city.hanei = 1;
        city.extraWord = 6000;
        CBattleStage& stage = game.battleStages[8];
        stage.id = 8;
        stage.Clear();
        stage.stageByte[2] = 2;
    }
    // The game data is shared by the whole process, so it is reset again to keep this city and
    // stage out of later tests.
    void TearDown() override { ResetGameData(); }

    // The order of these members matters, since city is initialised from game. Both references are
    // bound before SetUp resets the data, so the fixture relies on the reset keeping the objects
    // in place.
    CGame& game = GetGameData();
    CCity& city = game.cities[5];
};

TEST_F(CityDurabilityTest, PartsBeyondTheStagesCountAreAbsent) {
    city.taikyuu = {1000, 2000, 3000, 4000};
    EXPECT_EQ(city.GetTaikyuu(1), 2000);
    EXPECT_EQ(city.GetTaikyuu(3), 0);
    // Setting an absent part returns 0 and also stores 0, which removes the 4000 put there above.
    EXPECT_EQ(city.SetTaikyuu(3, 100), 0);
    EXPECT_EQ(city.taikyuu[3], 0);
    EXPECT_EQ(city.SetTaikyuu(4, 100), 0);
    // Stage 90 gives no parts, so even part 0 reads as 0 despite its stored 1000.
    city.battleStageId = 90;
    EXPECT_EQ(city.GetTaikyuu(0), 0);
}

TEST_F(CityDurabilityTest, TheCeilingAndFiveThousandBoundEveryPart) {
    // A base of 6000 gives the highest ceiling, 5000.
    EXPECT_EQ(city.SetTaikyuu(0, 9000), 5000);
    EXPECT_EQ(city.SetTaikyuu(1, -5), 0);
    // The extra word is the base of the ceiling. Lowering it does not touch the stored 5000; the
    // getter applies the new limit when it reads.
    city.extraWord = 3000;
    EXPECT_EQ(city.GetTaikyuu(0), 3000) << "a stored value above the ceiling reads as the ceiling";
    EXPECT_EQ(city.SetTaikyuu(0, 9000), 3000);
    // A completed technology of kind 14 raises the ceiling.
    CCityTech& tech = game.cityTechs[4];
    tech.id = 4;
    tech.effectKind = 14;
    tech.effectValue = 700;
    // The bonus is found through the city's slot: the slot names the technology and the flag
    // beside it must be set. Base 3000 plus 700 gives a ceiling of 3700.
    city.techId[0] = 4;
    city.techDone[0] = 1;
    EXPECT_EQ(city.SetTaikyuu(0, 9000), 3700);
    // With the flag off, the bonus goes at once and the stored 3700 reads as 3000.
    city.techDone[0] = 0;
    EXPECT_EQ(city.GetTaikyuu(0), 3000);
    // A city at prosperity level 0 holds at most 500.
    city.hanei = 0;
    EXPECT_EQ(city.SetTaikyuu(1, 900), 500);
}

// Since results pass through the setter, the same limits hold: 4000 + 3000 stops at 5000, and 5000
// - 6000 stops at 0. Part 2 is absent from this stage and part 5 lies past the array, so both give
// 0.
TEST_F(CityDurabilityTest, AddAndSubGoThroughTheSetter) {
    ASSERT_EQ(city.SetTaikyuu(0, 4000), 4000);
    EXPECT_EQ(city.AddTaikyuu(0, 3000), 5000);
    EXPECT_EQ(city.SubTaikyuu(0, 6000), 0);
    EXPECT_EQ(city.AddTaikyuu(1, 250), 250);
    EXPECT_EQ(city.AddTaikyuu(2, 250), 0);
    EXPECT_EQ(city.SubTaikyuu(5, 1), 0);
}

TEST(CityNameTest, NamesComeFromTheGameTextTable) {
    EXPECT_STREQ(CCity().GetName(), "") << "no tables loaded";
    // Names start at text 5250 and readings at 5310, one entry for each of the 60 cities. The
    // blocks touch, so without a range check id 60 would take the first reading, "alpha", as its
    // name.
    GameTextScope texts({{5250, "Alpha"}, {5309, "Omega"}, {5310, "alpha"}, {5369, "omega"}});
    CCity city;
    city.id = 0;
    EXPECT_STREQ(city.GetName(), "Alpha");
    EXPECT_STREQ(city.GetNameReading(), "alpha");
    EXPECT_STREQ(city.GetMarkedName(), "\033CL\033EMAlpha\033R");
    city.id = 59;
    EXPECT_STREQ(city.GetName(), "Omega");
    EXPECT_STREQ(city.GetNameReading(), "omega");
    city.id = 60;
    EXPECT_STREQ(city.GetName(), "");
    EXPECT_STREQ(city.GetNameReading(), "");
}

TEST(CityNameTest, MarkedNameIsCutBetweenCharacters) {
    // Fourteen double-byte characters: the markup and the name pass 31 bytes.
    std::string name;
    for (int i = 0; i < 14; ++i) name += "\xA4\x40";
    GameTextScope texts({{5250, name}});
    CCity city;
    city.id = 0;
    // The limit is 31 bytes. Six of opening markup and two of closing leave 23 for the name, which
    // holds eleven whole two-byte characters, or 22 bytes. Cutting at 23 would split a character,
    // so the result is 30 bytes long.
    const std::string marked = city.GetMarkedName();
    ASSERT_LE(marked.size(), 31u);
    // Six bytes of markup, whole characters, and the closing markup whole.
    EXPECT_EQ(marked, "\033CL\033EM" + name.substr(0, 22) + "\033R");
}

TEST(CityTechRecordTest, InUseNeedsANameAndTheValueIsCapped) {
    CCityTech tech;
    EXPECT_EQ(tech.id, 0xFF);
    tech.id = 3;
    EXPECT_FALSE(tech.IsValid()) << "no name without the text tables";
    {
        // Technology 3 is named by text 5379, the single entry loaded, so id 4 has an empty name
        // and is not in use. The inner block ends the life of the tables before the checks that
        // follow.
        GameTextScope texts({{5379, "Wall masonry"}});
        EXPECT_TRUE(tech.IsValid());
        tech.id = 4;
        EXPECT_FALSE(tech.IsValid());
        tech.id = 100;
        EXPECT_FALSE(tech.IsValid());
    }
    // The field keeps the raw 20000; the cap of 10000 is applied by the getter.
    tech.effectValue = 20000;
    EXPECT_EQ(tech.GetEffectValue(), 10000);
    tech.effectKind = 14;
    tech.Clear();
    EXPECT_EQ(tech.id, 0xFF);
    EXPECT_EQ(tech.effectKind, 0xFF);
    EXPECT_EQ(tech.effectValue, 0);
    // Nothing of a technology travels in a save.
    EXPECT_TRUE(Write(tech).empty());
}

TEST(CityScenarioRowTest, ReadsTheBuildersCityRow) {
    databuild::CityRow row;
    row.region = 2;
    row.province = 11;
    row.specialFlag = 1;
    row.neighbourCityId = {1, 2, 3, 4, 5, 6, 0xFF};
    row.battleStageId = 17;
    row.gundanId = 40;
    row.taishuId = 250;
    row.juushinId = {251, -1, 253};
    row.kin = 12000;
    row.hyourou = 34000;
    row.tamiJinkou = 560000;
    row.heiJinkou = 78000;
    row.minshin = 3000;
    row.hanei = 3;
    row.shougyou = 1100;
    row.nougyou = 2200;
    row.bunka = 3300;
    row.yariJukuren = 400;
    row.kibaJukuren = 500;
    row.yumiJukuren = 600;
    row.extraWord = 2500;
    row.shougyouHouse = {{{1, 10}, {2, 20}, {3, 30}, {4, 40}}};
    // The second slot is empty, written as id 0xFF with level 0, and must not shift the slots
    // after it.
    row.nougyouHouse = {{{5, 50}, {0xFF, 0}, {6, 60}, {7, 70}}};
    row.bunkaHouse = {{{8, 80}, {9, 90}, {10, 100}, {11, 110}}};
    row.extraHouse = {{{12, 120}, {13, 130}, {14, 140}, {15, 150}}};
    row.kindId = {20, 21, 22, 23, 24};
    // Slot i holds technology 50 + i, done when i is odd: slot 10 has flag 0, and slot 11 has id
    // 61 and flag 1.
    for (std::size_t i = 0; i < row.tech.size(); ++i) row.tech[i] = {static_cast<std::uint8_t>(50 + i), static_cast<std::uint8_t>(i % 2)};
    std::string bytes;
    databuild::AppendCityRow(row, &bytes);
    ASSERT_EQ(bytes.size(), databuild::kCityRowBytes);
    // The builder and the game each have their own constant for the row size, and the two must
    // stay equal.
    ASSERT_EQ(bytes.size(), CCity::kScenarioRowBytes);

    // The target starts out filled, so a field that the read neither sets nor clears would still
    // show its old value in the checks at the end.
    auto filled = FilledCity();
    CCity& city = static_cast<CCity&>(*filled);
    std::uint32_t used = 0;
    // The id 9 passed in replaces the 7 of the filled city, as the row itself has no id.
    ASSERT_TRUE(ReadScenarioRow(bytes, 9, city, ReadCityScenarioRecord, &used));
    EXPECT_EQ(used, 114u);
    EXPECT_EQ(city.id, 9);
    EXPECT_EQ(city.region, 2);
    EXPECT_EQ(city.province, 11);
    EXPECT_EQ(city.specialFlag, 1);
    EXPECT_EQ(city.neighbourCityId[5], 6);
    EXPECT_EQ(city.neighbourCityId[6], 0xFF);
    EXPECT_EQ(city.battleStageId, 17);
    EXPECT_EQ(city.gundanId, 40);
    EXPECT_EQ(city.taishuId, 250);
    EXPECT_EQ(city.juushinId[1], -1);
    EXPECT_EQ(city.juushinId[2], 253);
    EXPECT_EQ(city.kin, 12000);
    EXPECT_EQ(city.hyourou, 34000);
    EXPECT_EQ(city.tamiJinkou, 560000);
    EXPECT_EQ(city.heiJinkou, 78000);
    EXPECT_EQ(city.minshin, 3000);
    EXPECT_EQ(city.hanei, 3);
    EXPECT_EQ(city.shougyou, 1100);
    EXPECT_EQ(city.nougyou, 2200);
    EXPECT_EQ(city.bunka, 3300);
    EXPECT_EQ(city.yariJukuren, 400);
    EXPECT_EQ(city.kibaJukuren, 500);
    EXPECT_EQ(city.yumiJukuren, 600);
    EXPECT_EQ(city.extraWord, 2500);
    EXPECT_EQ(city.shougyouHouseId[3], 4);
    EXPECT_EQ(city.shougyouHouseLevel[3], 40);
    EXPECT_EQ(city.nougyouHouseId[1], 0xFF);
    EXPECT_EQ(city.bunkaHouseLevel[0], 80);
    EXPECT_EQ(city.extraHouseId[2], 14);
    EXPECT_EQ(city.kindId[4], 24);
    EXPECT_EQ(city.techId[11], 61);
    EXPECT_EQ(city.techDone[11], 1);
    EXPECT_EQ(city.techDone[10], 0);
    // What the row does not hold is cleared.
    EXPECT_EQ(city.policyTarget[0], -1);
    EXPECT_EQ(city.fushouhei, 0);
    EXPECT_EQ(city.taikyuu[0], 0);
    EXPECT_EQ(city.ninmujouId[0], -1);
}

TEST(CityScenarioRowTest, ShortRowFails) {
    std::string bytes;
    databuild::AppendCityRow({}, &bytes);
    // One missing byte is enough: the read must report failure instead of accepting a partly read
    // city.
    bytes.pop_back();
    CCity city;
    std::uint32_t used = 0;
    EXPECT_FALSE(ReadScenarioRow(bytes, 0, city, ReadCityScenarioRecord, &used));
}

TEST(CityScenarioRowTest, ReadsTheBuildersTechnologyRows) {
    std::string bytes;
    databuild::AppendCityTechRow({14, 1500}, &bytes);
    databuild::AppendCityTechRow({3, 60000}, &bytes);
    ASSERT_EQ(bytes.size(), 2 * CCityTech::kScenarioRowBytes);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    CCityTech first;
    CCityTech second;
    ASSERT_TRUE(ReadCityTechScenarioRecord(archive, 0, first));
    // Rows are read one after another from the same archive. The index passed in becomes the id
    // and does not seek, so the calls must follow the order of the rows.
    ASSERT_TRUE(ReadCityTechScenarioRecord(archive, 1, second));
    EXPECT_EQ(archive.Position(), bytes.size());
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.effectKind, 14);
    EXPECT_EQ(first.effectValue, 1500);
    EXPECT_EQ(second.id, 1);
    // The row's 60000 is stored as it is in an unsigned 16-bit field; capping it is left to the
    // getter.
    EXPECT_EQ(second.effectValue, 60000);
    EXPECT_EQ(second.GetEffectValue(), 10000);
    CCityTech third;
    EXPECT_FALSE(ReadCityTechScenarioRecord(archive, 2, third)) << "past the rows";
}

}  // namespace
}  // namespace zorel::test
