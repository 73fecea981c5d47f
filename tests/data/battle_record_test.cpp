// The battle records: the bodies of the map's battles, the battle units and the field battle
// (with the values that travel twice), their accessors, and the scenario rows of the battle
// stages, building kinds and two-byte master records as the demo-data builder writes them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/algo_type.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/battle_house_kind.h"
#include "data/battle_stage.h"
#include "data/game.h"
#include "data/id_pair_reader.h"
#include "tests/data/record_body_table.h"
#include "tests/data/record_fixtures.h"
#include "march/battle_record_fields.h"
#include "tools/databuild/city_rows.h"

namespace zorel::test {
namespace {

// Values differ from slot to slot and from side to side, so a body that swaps two sides or shifts
// an array by one slot can't pass. Side 0 holds units 0 to 9, side 1 holds 100 to 109. Tests below
// count on these numbers.
std::unique_ptr<CDataObject> FilledBattleBase() {
    auto b = std::make_unique<CBattleBase>();
    b->id = 12;
    b->value = 0x1234;
    for (std::size_t s = 0; s < 2; ++s) {
        for (std::size_t i = 0; i < 10; ++i) b->butaiId[s][i] = static_cast<std::int16_t>(100 * s + i);
        b->commanderId[s] = static_cast<std::int16_t>(50 + s);
        for (std::size_t i = 0; i < 15; ++i) {
            b->kindId[s][i] = static_cast<std::uint8_t>(i + s);
            b->kindByte[s][i] = static_cast<std::uint8_t>(20 + i);
            b->wordA[s][i] = static_cast<std::int16_t>(-100 - static_cast<int>(i));
            b->wordB[s][i] = static_cast<std::int16_t>(300 + i);
        }
        // The total tells side and slot apart: side 1's slot 0 holds 1 and its slot 9 holds 9001.
        // The last member, 5, is the amount that later tests look for at the very end of the body.
        for (std::size_t i = 0; i < 10; ++i) b->tally[s][i] = {static_cast<std::int32_t>(1000 * i + s), 1, 2, 3, 4, 5};
        b->sideAmount[s] = static_cast<std::int32_t>(7000 + s);
        b->sideValue[s] = static_cast<std::uint8_t>(60 + s);
    }
    b->code = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    b->taikyuu = {10, 20, 30, 40, 50, 60, 70, 80};
    b->byteA = 3;
    // 361 is 0x0169, so both bytes of the place are in use and a place saved in one byte would
    // show.
    b->placeId = 361;
    b->commonValue = 99;
    b->flagByte = {1, 0, 1, 1, 0, 1, 0};
    b->wordC = 9;
    b->byteC = 8;
    return b;
}

// Single elements are set at high indexes (track 11, area byte 324) next to ones at the start, so
// an array saved too short or at a wrong offset loses a value that the tests look up.
std::unique_ptr<CDataObject> FilledBattleButai() {
    auto b = std::make_unique<CBattleButai>();
    b->id = 3;
    b->butaiId = 444;
    for (std::size_t i = 0; i < b->headWords.size(); ++i) b->headWords[i] = static_cast<std::int16_t>(i * 3);
    b->headValues = {1, -2, 3};
    b->tracks[11].weight = 2.5f;
    b->tracks[0].valueB = 1234567;
    b->facing = 0.75f;
    // The two bytes differ, so both copies in the body can be checked for value and for byte
    // order.
    b->doubledWord = 0x0A0B;
    b->counters = {5, 6, 7};
    b->areaBytes[324] = 0x5A;
    return b;
}

// The record lives on the heap because it is large: its saved body alone takes 69584 bytes.
std::unique_ptr<CDataObject> FilledBattle() {
    auto b = std::make_unique<CBattle>();
    b->id = 0;
    b->headerValue1 = 17;
    b->headerValues2[19] = -9;
    // The product wraps to one byte. Cell 65535 gets 65535 * 7 mod 256 = 249, which the plan test
    // reads back.
    for (std::size_t i = 0; i < b->cells.size(); ++i) b->cells[i] = static_cast<std::uint8_t>(i * 7);
    b->sides[1].wordB = 0x3333;
    b->groups[49].values[1] = 42;
    b->plans[7].valueB = 0x01020304;
    // This is the last byte of a plan: it lands at offset 51 of the plan's 52 bytes in the body.
    b->plans[7].bytes[35] = 6;
    b->entries[24].owner = 1;
    b->tasks[24].values[6] = 77;
    b->timers[2].tail[3] = 5;
    return b;
}

std::unique_ptr<CDataObject> FilledHouseKind() {
    auto b = std::make_unique<CBattleHouseKind>();
    b->id = 6;
    b->value = 700;
    b->level = 3;
    return b;
}

// The table's makers take no arguments, so the id is a template argument and each id gives a
// function of its own.
template <typename Record, int Id>
std::unique_ptr<CDataObject> Empty() {
    auto r = std::make_unique<Record>();
    // The id has to be set before Clear, which looks at it: a battle base with id 12 keeps it,
    // while one with id 500 loses it to 0xFFFF.
    r->id = Id;
    r->Clear();
    return r;
}

// A row pairs a filled record with an empty one to read into, and gives the size of the body. The
// battle base's body starts with its value and holds no id, so its empty record must be given the
// filled one's id, 12, beforehand.
const std::vector<RecordBodyCase> kBattleRecordRows = {
    {"BattleBase", FilledBattleBase, Empty<CBattleBase, 12>, {{14, CBattleBase::kSaveBytes}}},
    {"BattleButai", FilledBattleButai, Empty<CBattleButai, 3>, {{14, CBattleButai::kSaveBytes}}},
    {"Battle", FilledBattle, Empty<CBattle, 0>, {{14, CBattle::kSaveBytes}}},
    // The building kind's body carries its id; the empty record has another one.
    {"BattleHouseKind", FilledHouseKind, Empty<CBattleHouseKind, 2>, {{14, CBattleHouseKind::kSaveBytes}}},
};

// The checks themselves belong to RecordBodyTest; each row of the table becomes one case, named by
// RecordBodyCaseName. A new record kind needs only a filled maker and a row.
INSTANTIATE_TEST_SUITE_P(Battle, RecordBodyTest, ::testing::ValuesIn(kBattleRecordRows), RecordBodyCaseName);

// Takes the low byte first: bytes 34 12 give 0x1234. The index is not checked, so tests assert the
// body's size before they use offsets.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
// U16 returns an unsigned 32-bit value, so the upper half can be shifted by 16 without running
// into a sign bit.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
// Overwrites two bytes where they lie, low byte first, and doesn't grow the body. Tests use it to
// make a body that Write itself would not give, such as two copies that disagree.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// The low half goes first, matching U32, so a value put here reads back the same there.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, static_cast<std::uint16_t>(v));
    Put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}
// Copies the bit pattern instead of converting the number, so a float in a body can be compared
// exactly: -1.0f gives 0xBF800000.
std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// These counts and id widths fix the ranges that the accessors test against: with 1000 units, 999
// is the last good unit id and 1000 is none.
TEST(RecordArrayTest, CityUnitAndBattleArraysHaveTheirKindsCountsAndIdWidths) {
    // The game data is shared by the whole test program, so the test starts from a reset and ends
    // with one. The checks between are EXPECTs, which don't return early, so the last reset is
    // reached even when one fails.
    ResetGameData();
    CGame& game = GetGameData();
    EXPECT_EQ(game.cities.size(), 60u);
    EXPECT_EQ(game.cityTechs.size(), 100u);
    EXPECT_EQ(game.butais.size(), 1000u);
    EXPECT_EQ(game.chikeis.size(), 40u);
    EXPECT_EQ(game.battleBases.size(), 500u);
    EXPECT_EQ(game.battleButais.size(), 20u);
    EXPECT_EQ(game.battleHouseKinds.size(), 20u);
    EXPECT_EQ(game.battleStages.size(), 90u);
    // The width decides what "no id" looks like: a one-byte id is cleared to 0xFF, a two-byte id
    // to 0xFFFF. Count and width don't go together strictly, as the 20 battle units have two-byte
    // ids.
    EXPECT_EQ(sizeof(game.cities[0].id), 1u);
    EXPECT_EQ(sizeof(game.cityTechs[0].id), 1u);
    EXPECT_EQ(sizeof(game.chikeis[0].id), 1u);
    EXPECT_EQ(sizeof(game.battleHouseKinds[0].id), 1u);
    EXPECT_EQ(sizeof(game.battleStages[0].id), 1u);
    EXPECT_EQ(sizeof(game.butais[0].id), 2u);
    EXPECT_EQ(sizeof(game.battleBases[0].id), 2u);
    EXPECT_EQ(sizeof(game.battleButais[0].id), 2u);
    EXPECT_EQ(game.cities[59].GetKind(), RecordKind::City);
    EXPECT_EQ(game.cityTechs[0].GetKind(), RecordKind::CityTech);
    EXPECT_EQ(game.butais[0].GetKind(), RecordKind::Butai);
    EXPECT_EQ(game.chikeis[0].GetKind(), RecordKind::Chikei);
    EXPECT_EQ(game.battleBases[0].GetKind(), RecordKind::BattleBase);
    EXPECT_EQ(game.battle.GetKind(), RecordKind::Battle);
    EXPECT_EQ(game.battleButais[0].GetKind(), RecordKind::BattleButai);
    EXPECT_EQ(game.battleStages[0].GetKind(), RecordKind::BattleStage);
    EXPECT_EQ(game.battleHouseKinds[0].GetKind(), RecordKind::BattleHouseKind);
    // The battles of the map and the field battle never count as in use by the base test; a
    // battle unit does while it names a unit.
    game.battleBases[499].id = 499;
    EXPECT_FALSE(game.battleBases[499].IsValid());
    game.battle.id = 0;
    EXPECT_FALSE(game.battle.IsValid());
    // A battle unit's own id plays no part here: it becomes valid once butaiId names a unit, and
    // 999 is the highest one.
    EXPECT_FALSE(game.battleButais[0].IsValid());
    game.battleButais[0].butaiId = 999;
    EXPECT_TRUE(game.battleButais[0].IsValid());
    game.battleStages[89].id = 89;
    EXPECT_TRUE(game.battleStages[89].IsValid());
    // 500 is one past the last of the 500 battles. Clear keeps an id in range and replaces one out
    // of range with the "no id" value; the stage below does the same with 90.
    game.battleBases[0].id = 500;
    game.battleBases[0].Clear();
    EXPECT_EQ(game.battleBases[0].id, 0xFFFF);
    game.battleStages[0].id = 90;
    game.battleStages[0].Clear();
    EXPECT_EQ(game.battleStages[0].id, 0xFF);
    ResetGameData();
}

// Pins the body's offsets by hand. A change in field order would still pass a plain write-and-read
// test, since both directions change together, but it would break saved games.
TEST(BattleBaseRecordTest, BodyPlacesTheTalliesAtTheEnd) {
    auto filled = FilledBattleBase();
    const std::vector<std::uint8_t> b = Write(*filled);
    // The size must hold before the offsets below are used. It adds up as 278 bytes ahead of the
    // tallies plus 20 tallies of 13 bytes, which is 538.
    ASSERT_EQ(b.size(), 538u);
    EXPECT_EQ(U16(b, 0), 0x1234u);
    // Two bytes of value and ten two-byte units put the commander at 2 + 20 = 22, and side 1
    // starts right after it at 24.
    EXPECT_EQ(U16(b, 22), 50u);   // side 0's commander after its ten units
    EXPECT_EQ(U16(b, 24), 100u);  // side 1's first unit
    EXPECT_EQ(U16(b, 75), 361u);  // the place
    EXPECT_EQ(b[79], 99);
    // Kinds, kind bytes and the two words take 15 * (1 + 1 + 2 + 2) = 90 bytes a side, so side 1
    // starts at 80 + 90 = 170. It holds 1 because kindId is i + s.
    EXPECT_EQ(b[170], 1);         // side 1's first kind
    EXPECT_EQ(U16(b, 275), 9u);
    EXPECT_EQ(b[277], 8);
    // The tallies of side 0 come first, ten of them, so side 1 starts at record 10, offset 408.
    EXPECT_EQ(U32(b, 278 + 13 * 10), 1u) << "side 1's first tally";
    // Within a tally the amount follows a four-byte total, three two-byte counts and the one-byte
    // mark: 4 + 6 + 1 = 11.
    EXPECT_EQ(U16(b, 278 + 13 * 19 + 11), 5u) << "the last tally's amount";
}

// The last fight in battle mode and the music cues live only while the game runs: the saved body
// is the same without them, and a battle read from a save (over a record that held them) has none.
TEST(BattleBaseRecordTest, TheLastFightAndTheMusicCuesAreNeverSaved) {
    auto filled = FilledBattleBase();
    CBattleBase& b = static_cast<CBattleBase&>(*filled);
    const std::vector<std::uint8_t> plain = Write(b);
    // The day is kept whole, but of the time 0x1234 only 0x34 stays.
    battle_base_field::SetLastFought(b, 300, 0x1234);
    EXPECT_EQ(battle_base_field::GetLastFoughtDay(b), 300);
    EXPECT_EQ(battle_base_field::GetLastFoughtTime(b), 0x34) << "the battle time's low byte";
    b.musicCue = {1, 2};
    b.tally[1][9].musicCue = 3;
    EXPECT_EQ(Write(b), plain);
    // The same record is read into on purpose: it still holds the marks set above, so the zeros
    // below show that reading drops them and doesn't merely leave a fresh record's defaults.
    ASSERT_TRUE(Read(b, plain));
    EXPECT_EQ(battle_base_field::GetLastFoughtDay(b), 0);
    EXPECT_EQ(battle_base_field::GetLastFoughtTime(b), 0);
    EXPECT_EQ(battle_base_field::GetMusicCue(b, 1), 0);
    EXPECT_EQ(battle_base_field::GetSlotMusicCue(b, 1, 9), 0);
    EXPECT_EQ(b.tally[1][9].amount, 5) << "the saved tally comes back";
}

// A battle read from a save in the machine's byte order takes its tallies where they lie in the
// stream; read in the other byte order, or from a body cut inside the tallies, it takes them
// field by field as before: each way gives the record that was written, or fails.
TEST(BattleBaseRecordTest, TalliesReadInPlaceAndFieldByFieldGiveTheSameRecord) {
    auto filled = FilledBattleBase();
    CBattleBase& original = static_cast<CBattleBase&>(*filled);
    // Each value is one that a wrong read would change: a negative total, a count with every bit
    // set, one with the top bit set, and an amount whose swapped form, 0x3412, is a different
    // number.
    original.tally[1][9] = {-5, 0xFFFF, 2, 0x8001, 0xFF, 0x1234};
    const std::vector<std::uint8_t> plain = Write(original);
    for (const ArchiveMode mode : {ArchiveMode::Read, ArchiveMode::ReadSwapped}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<std::uint8_t> bytes(plain.size());
        CArchive writer;
        // The writer's byte order must go with the reader's: a body for ReadSwapped has to be
        // written with WriteSwapped.
        ASSERT_TRUE(writer.Open(mode == ArchiveMode::Read ? ArchiveMode::Write : ArchiveMode::WriteSwapped,
                                static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        ASSERT_TRUE(original.Serialize(writer));
        CBattleBase copy;
        CArchive reader;
        ASSERT_TRUE(reader.OpenReadOnly(mode, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        ASSERT_TRUE(copy.Serialize(reader));
        // The reader must stop exactly at the end: tallies taken in place have to move the
        // position on just as field-by-field reads do.
        EXPECT_EQ(reader.Position(), plain.size());
        // Writing the copy in the plain order compares the whole record with the original at once,
        // whichever order it was read in.
        EXPECT_EQ(Write(copy), plain);
        EXPECT_EQ(copy.tally[1][9].total, -5);
        EXPECT_EQ(copy.tally[1][9].mark, 0xFF);
        EXPECT_EQ(copy.tally[1][9].amount, 0x1234);

        // With one byte cut off, the last tally's amount, at offsets 536 and 537, has only its
        // first byte left. The check is on the archive's failure state, so the return value is set
        // aside.
        CBattleBase cut;
        CArchive shortReader;
        ASSERT_TRUE(shortReader.OpenReadOnly(mode, static_cast<std::uint32_t>(bytes.size() - 1), bytes.data()));
        (void)cut.Serialize(shortReader);
        EXPECT_TRUE(shortReader.Failed()) << "a body one byte short of the last tally";
    }
}

// Ids of units, commanders and the place clear to -1, one-byte codes and kinds to 0xFF, and words
// and totals to 0. The record's own id stays, because 12 is in range.
TEST(BattleBaseRecordTest, ClearSetsTheDefaults) {
    auto filled = FilledBattleBase();
    CBattleBase& b = static_cast<CBattleBase&>(*filled);
    b.Clear();
    EXPECT_EQ(b.id, 12);
    EXPECT_EQ(b.butaiId[1][9], -1);
    EXPECT_EQ(b.commanderId[0], -1);
    EXPECT_EQ(b.code[11], 0xFF);
    EXPECT_EQ(b.placeId, -1);
    EXPECT_EQ(b.sideValue[1], 0xFF);
    EXPECT_EQ(b.commonValue, 0xFF);
    EXPECT_EQ(b.kindId[1][14], 0xFF);
    EXPECT_EQ(b.wordB[1][14], 0);
    EXPECT_EQ(b.byteA, 0xFF);
    EXPECT_EQ(b.byteC, 0xFF);
    EXPECT_EQ(b.tally[1][9].total, 0);
}

// Getters answer a bad side or slot with a neutral value, -1 for ids and 0 for quantities. Setters
// differ when a value is out of range: some keep the old value and some store "none", so each one
// is checked by itself.
TEST(BattleBaseRecordTest, SlotsSidesAndRanges) {
    CBattleBase b;
    b.SetValue(65536);
    EXPECT_EQ(b.value, 0);
    b.SetValue(65535);
    EXPECT_EQ(b.value, 65535);

    b.butaiId[1][9] = 999;
    // An id past the last unit is put straight into the slot, past any setter. The getter must
    // read it as -1, and FindButaiSide must not find it even though the slot holds the same
    // number.
    b.butaiId[1][8] = 1000;
    EXPECT_EQ(b.GetSideButaiId(1, 9), 999);
    EXPECT_EQ(b.GetSideButaiId(1, 8), -1);
    EXPECT_EQ(b.GetSideButaiId(2, 9), -1);
    EXPECT_EQ(b.GetSideButaiId(1, 10), -1);
    // The result is the side, 0 or 1, and 2 means neither. A caller must test for 2 before using
    // it as an index.
    EXPECT_EQ(b.FindButaiSide(999), 1);
    EXPECT_EQ(b.FindButaiSide(1000), 2);
    EXPECT_EQ(b.FindButaiSide(-1), 2) << "an empty slot is not a unit";
    b.butaiId[0][0] = 7;
    EXPECT_EQ(b.FindButaiSide(7), 0);
    EXPECT_EQ(b.FindButaiSide(8), 2);

    b.SetCommanderId(0, 1299);
    EXPECT_EQ(b.GetCommanderId(0), 1299);
    // A commander id past 1299 replaces the old one with -1; it does not leave 1299 in place.
    b.SetCommanderId(0, 1300);
    EXPECT_EQ(b.commanderId[0], -1);
    EXPECT_EQ(b.GetCommanderId(2), -1);

    // Codes 0 to 3 are good. 4 stays in the record but reads as -1, as does slot 12, one past the
    // end.
    b.code[0] = 3;
    b.code[1] = 4;
    EXPECT_EQ(b.GetCode(0), 3);
    EXPECT_EQ(b.GetCode(1), -1);
    EXPECT_EQ(b.GetCode(12), -1);

    // The setter takes 0 to 100, and 255 as a value apart. 150 lies between the two and is
    // ignored.
    b.SetSideValue(0, 255);
    EXPECT_EQ(b.GetSideValue(0), 255);
    b.SetSideValue(0, 150);
    EXPECT_EQ(b.sideValue[0], 255) << "150 changes nothing";
    b.SetSideValue(0, 100);
    EXPECT_EQ(b.GetSideValue(0), 100);
    // A stored 200 reads as 100, while a stored 255 is passed on as it is. The cap must therefore
    // leave 255 out.
    b.sideValue[1] = 200;
    EXPECT_EQ(b.GetSideValue(1), 100);
    EXPECT_EQ(b.GetSideValue(2), 0);
    EXPECT_EQ(b.GetCommonValue(), 255);
    // Unlike the side value's test, the old value here is 255 itself, so 101 must leave exactly
    // that behind.
    b.SetCommonValue(101);
    EXPECT_EQ(b.commonValue, 255);
    b.SetCommonValue(40);
    EXPECT_EQ(b.GetCommonValue(), 40);

    b.SetKindId(1, 14, 39);
    EXPECT_EQ(b.GetKindId(1, 14), 39);
    // Kinds run from 0 to 39. 40 wipes the 39 stored before and leaves the slot empty, in contrast
    // to the side values, which keep what they had.
    b.SetKindId(1, 14, 40);
    EXPECT_EQ(b.kindId[1][14], 0xFF);
    EXPECT_EQ(b.GetKindId(1, 14), -1);
    EXPECT_EQ(b.GetKindId(1, 15), -1);
    b.kindByte[0][2] = 9;
    EXPECT_EQ(b.GetKindByte(0, 2), 9);
    EXPECT_EQ(b.GetKindByte(0, 15), 0);
    b.SetWordA(0, 3, -20);
    b.SetWordB(1, 4, 30);
    EXPECT_EQ(b.GetWordA(0, 3), -20);
    EXPECT_EQ(b.GetWordB(1, 4), 30);
    EXPECT_EQ(b.GetWordA(2, 3), 0);

    // A side's flag lies at flagByte[3 + side], so side 1 uses index 4. The second flag of side 0
    // follows directly, at index 5.
    b.SetSideFlag(1);
    EXPECT_EQ(b.flagByte[4], 1);
    EXPECT_EQ(b.GetSideFlag(1), 1);
    EXPECT_EQ(b.GetSideFlag(0), 0);
    b.flagByte[5] = 2;
    EXPECT_EQ(b.GetSideFlag2(0), 2);
    // Side 2 would land on index 5, which is side 0's second flag. The whole array is compared to
    // show that the 2 there is untouched.
    b.SetSideFlag(2);
    EXPECT_EQ(b.flagByte, (std::array<std::uint8_t, 7>{0, 0, 0, 0, 1, 2, 0}));

    // Amounts run from 0 to 1000000. Setting a value above that is ignored, but adding stops at
    // the bounds: 999000 + 5000 gives 1000000, and taking off 2000000 gives 0.
    b.SetSideAmount(0, 1000001);
    EXPECT_EQ(b.sideAmount[0], 0);
    b.SetSideAmount(0, 999000);
    EXPECT_EQ(b.AddSideAmount(0, 5000), 1000000);
    EXPECT_EQ(b.AddSideAmount(0, -2000000), 0);
    // A negative amount can only be put there directly; it reads as 0.
    b.sideAmount[1] = -4;
    EXPECT_EQ(b.GetSideAmount(1), 0);
}

TEST(BattleBaseRecordTest, Tallies) {
    CBattleBase b;
    b.SetTallyTotal(0, 0, -5);
    EXPECT_EQ(b.tally[0][0].total, 0) << "a negative total is ignored";
    b.SetTallyTotal(0, 0, 50);
    // 50 - 80 would be -30; the total stops at 0. The call returns the new total, not the change.
    EXPECT_EQ(b.AddTallyTotal(0, 0, -80), 0);
    EXPECT_EQ(b.AddTallyTotal(0, 1, 2147483647), 2147483647);
    // The sum goes past the largest 32-bit value, so it can't be formed in 32 bits and capped
    // afterwards.
    EXPECT_EQ(b.AddTallyTotal(0, 1, 10), 2147483647) << "the sum stays in range";
    b.tally[0][2].total = -9;
    EXPECT_EQ(b.GetTallyTotal(0, 2), 0);
    b.tally[0][3].total = 3;
    // The slots hold 0, 2147483647, -9 and 3. The -9 counts as 0, and the sum of 2147483650 no
    // longer fits 32 bits, hence the wider result.
    EXPECT_EQ(b.SumTally(0), 2147483650LL) << "negative totals count as nothing";
    EXPECT_EQ(b.SumTally(1), 0);
    EXPECT_EQ(b.GetTallyTotal(0, 10), 0);

    // The three counts take 0 to 65535; 65536 here and -1 below both leave 0.
    b.SetTallyCountA(1, 9, 65536);
    EXPECT_EQ(b.GetTallyCountA(1, 9), 0);
    b.SetTallyCountA(1, 9, 65535);
    b.SetTallyCountB(1, 9, 2);
    b.SetTallyCountC(1, 9, -1);
    EXPECT_EQ(b.GetTallyCountA(1, 9), 65535);
    EXPECT_EQ(b.GetTallyCountB(1, 9), 2);
    EXPECT_EQ(b.GetTallyCountC(1, 9), 0);
    b.tally[1][9].mark = 4;
    EXPECT_EQ(b.GetTallyMark(1, 9), 4);

    b.SetTallyAmount(1, 0, 100);
    EXPECT_EQ(b.SubTallyAmount(1, 0, 150), 0) << "takes at most what is there";
    // The amount is 0 by now, so 70000 stops at 65535, and taking off 35 leaves 65500. Each call
    // returns what is left in the slot.
    EXPECT_EQ(b.AddTallyAmount(1, 0, 70000), 65535);
    EXPECT_EQ(b.SubTallyAmount(1, 0, 35), 65500);
    EXPECT_EQ(b.GetTallyAmount(1, 0), 65500);

    b.ClearTally(1, 9);
    EXPECT_EQ(b.GetTallyCountA(1, 9), 0);
    EXPECT_EQ(b.GetTallyMark(1, 9), 0);
}

// Sets up a battle at city 4. The city has a durability in all four of its wall slots, but its
// battle stage allows two walls, so the tests can tell a wall that exists from a number that
// merely lies in the array.
class BattleBaseTaikyuuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        CCity& city = game.cities[4];
        city.id = 4;
        city.Clear();
        // These come after Clear, which would put defaults over them.
        city.battleStageId = 1;
        city.hanei = 2;
        city.extraWord = 5000;
        city.taikyuu = {1100, 2200, 3300, 4400};
        game.battleStages[1].id = 1;
        game.battleStages[1].stageByte[2] = 2;
        battle.placeId = 4;
    }
    void TearDown() override { ResetGameData(); }

    // The reference is taken before SetUp resets the game data, so it holds only as long as the
    // reset works on the same object.
    CGame& game = GetGameData();
    CBattleBase battle;
};

// Slots 0 to 7 are the battle's own values; slot 8 + n is wall n of the city at the battle's
// place. Writing to a slot from 8 on therefore changes the city record.
TEST_F(BattleBaseTaikyuuTest, SlotsFromEightAreTheCitysWalls) {
    // 5000 is the ceiling: a stored 6000 reads as 5000.
    battle.taikyuu[7] = 6000;
    EXPECT_EQ(battle.GetTaikyuu(7), 5000);
    EXPECT_EQ(battle.GetTaikyuu(9), 2200) << "the city's second wall";
    // Slot 10 is wall 2, whose array entry holds 3300, yet it reads 0 because the city has two
    // walls.
    EXPECT_EQ(battle.GetTaikyuu(10), 0) << "a city of two walls has no third";

    battle.SetTaikyuu(2, 4000);
    EXPECT_EQ(battle.taikyuu[2], 4000);
    // One of the battle's own slots ignores a value above 5000 and keeps 4000. A wall, two lines
    // on, takes 6000 as 5000 instead.
    battle.SetTaikyuu(2, 5001);
    EXPECT_EQ(battle.taikyuu[2], 4000);
    battle.SetTaikyuu(8, 6000);
    EXPECT_EQ(game.cities[4].taikyuu[0], 5000);
    // 2200 - 9999 stops at 0, and the city's second wall is changed with it.
    EXPECT_EQ(battle.SubTaikyuu(9, 9999), 0);
    EXPECT_EQ(game.cities[4].taikyuu[1], 0);
    EXPECT_EQ(battle.SubTaikyuu(2, 1000), 3000);

    battle.placeId = 100;  // a town: no walls of its own
    EXPECT_EQ(battle.GetTaikyuu(8), 0);
    battle.placeId = -1;
    EXPECT_EQ(battle.GetTaikyuu(8), 0);
}

TEST_F(BattleBaseTaikyuuTest, SlotsFromEightOfAGateAreItsDurability) {
    CGate& gate = game.gates[3];
    gate.maxDurability = 3000;
    gate.durability = 2500;
    // Place 363 leads to gate 3, so a gate's place is 360 plus its index.
    battle.placeId = 363;
    EXPECT_EQ(battle.GetTaikyuu(8), 2500);
    EXPECT_EQ(battle.GetTaikyuu(9), 2500) << "a gate has one durability";
    // The gate's own maximum of 3000 is the limit here, not the 5000 of the battle's slots. Taking
    // off 1000 next gives 2000.
    battle.SetTaikyuu(8, 4000);
    EXPECT_EQ(gate.durability, 3000) << "kept within the gate's ceiling";
    EXPECT_EQ(battle.SubTaikyuu(8, 1000), 2000);
    EXPECT_EQ(gate.durability, 2000);
    // Slot 2 is the battle's own even at a gate. One value above the range and one below it are
    // both ignored, and neither may reach the gate's durability.
    for (const int v : {5001, -1}) {
        SCOPED_TRACE(v);
        battle.taikyuu[2] = 700;
        battle.SetTaikyuu(2, v);
        EXPECT_EQ(battle.taikyuu[2], 700);
        EXPECT_EQ(gate.durability, 2000) << "a camp's value out of range leaves the gate alone";
    }
}

// Checks a cleared unit through its bytes, mostly at the edges where a run of one default meets
// another, since an off-by-one in Clear would show there first.
TEST(BattleButaiRecordTest, ClearedBodyHoldsTheDefaults) {
    CBattleButai record;
    record.id = 2;
    record.Clear();
    const std::vector<std::uint8_t> b = Write(record);
    ASSERT_EQ(b.size(), 779u);
    EXPECT_EQ(U16(b, 0), 0xFFFFu);
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 2, b.begin() + 8)),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 100, 100, 100}));
    EXPECT_EQ(b[17], 0xFF);
    // In the words from offset 18, entries 10 to 19 clear to -1 and their neighbours 9 and 20 to
    // 0, so both ends of the run are checked.
    EXPECT_EQ(U16(b, 18 + 2 * 9), 0u);
    EXPECT_EQ(U16(b, 18 + 2 * 10), 0xFFFFu);
    EXPECT_EQ(U16(b, 18 + 2 * 19), 0xFFFFu);
    EXPECT_EQ(U16(b, 18 + 2 * 20), 0u);
    // The first track record.
    EXPECT_EQ(b[74], 0);
    EXPECT_EQ(U32(b, 76), 0xFFFFFFFFu);
    EXPECT_EQ(U32(b, 80), 0xFFFFFFFFu);
    EXPECT_EQ(b[84], 0xFF);
    EXPECT_EQ(U32(b, 90), FloatBits(-1.0f));
    EXPECT_EQ(b[94], 0xFF);
    // Entry 7 is the last that clears to -1 and entry 8 the first that clears to 0. The bytes from
    // 359 split at the same index.
    EXPECT_EQ(U16(b, 327 + 2 * 7), 0xFFFFu);
    EXPECT_EQ(U16(b, 327 + 2 * 8), 0u);
    EXPECT_EQ(b[359 + 7], 0xFF);
    EXPECT_EQ(b[359 + 8], 0);
    EXPECT_EQ(U32(b, 375), FloatBits(-1.0f));
    EXPECT_EQ(U16(b, 391), 0xFFFFu);
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 407, b.begin() + 413)),
              (std::vector<std::uint8_t>{0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(b[415 + 2], 0xFF);
    EXPECT_EQ(b[415 + 3], 0);
    EXPECT_EQ(b[421], 0xFF);
    EXPECT_EQ(U16(b, 424), 0xFFFFu);
    EXPECT_EQ(b[447], 0xFF);
    EXPECT_EQ(b[449], 0);
    EXPECT_EQ(record.runtimeValue[1], -1);
}

// The unit's mission mark lives only while the game runs: the saved body is the same with it, and
// a record read from a save (over one that held it) has none.
TEST(BattleButaiRecordTest, TheMissionMarkIsNeverSaved) {
    auto filled = FilledBattleButai();
    CBattleButai& b = static_cast<CBattleButai&>(*filled);
    const std::vector<std::uint8_t> plain = Write(b);
    ASSERT_EQ(plain.size(), CBattleButai::kSaveBytes);
    battle_butai_field::SetMissionHighlight(b, 1);
    EXPECT_EQ(battle_butai_field::GetMissionHighlight(b), 1);
    EXPECT_EQ(Write(b), plain);
    // Reads over the record that still carries the mark, so the 0 below comes from the read
    // itself.
    ASSERT_TRUE(Read(b, plain));
    EXPECT_EQ(battle_butai_field::GetMissionHighlight(b), 0);
    EXPECT_EQ(b.butaiId, 444) << "the saved unit comes back";
    // The mark is set again because the read has just removed it; Clear is a second way to lose it
    // and is checked separately.
    battle_butai_field::SetMissionHighlight(b, 1);
    b.Clear();
    EXPECT_EQ(battle_butai_field::GetMissionHighlight(b), 0) << "a cleared record is unmarked";
}

// The word is written twice in a row, at 387 and 389, and both copies must stay in the body or
// everything behind them moves by two bytes.
TEST(BattleButaiRecordTest, TheDoubledWordKeepsItsSecondCopy) {
    auto filled = FilledBattleButai();
    std::vector<std::uint8_t> b = Write(*filled);
    ASSERT_EQ(b.size(), 779u);
    EXPECT_EQ(U16(b, 387), 0x0A0Bu);
    EXPECT_EQ(U16(b, 389), 0x0A0Bu);
    // Unequal copies show which one counts: the later one, 0x2222, is kept. The fields checked
    // after it prove that the read stayed in step.
    Put16(b, 387, 0x1111);
    Put16(b, 389, 0x2222);
    CBattleButai read;
    ASSERT_TRUE(Read(read, b));
    EXPECT_EQ(read.doubledWord, 0x2222);
    EXPECT_EQ(read.butaiId, 444);
    EXPECT_EQ(read.tracks[11].weight, 2.5f);
    EXPECT_EQ(read.areaBytes[324], 0x5A);
}

// The battle record holds only the id of unit 30, and its getters and changes work on that unit in
// the game data. The unit is given a few values out of range to show how they read.
class BattleButaiUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        CButai& unit = game.butais[30];
        unit.id = 30;
        unit.Clear();
        // The middle officer id, 1300, is one past the highest good id and has to read as -1.
        unit.bushouId = {10, 1300, 12};
        unit.troops = 100;
        unit.wounded = 50;
        unit.thirdCount = 900;
        unit.counter = 200;
        unit.heikaId = 39;
        unit.heikaId2 = 40;
        record.id = 0;
        record.Clear();
        // The unit's id is set after Clear, which puts -1 there.
        record.butaiId = 30;
    }
    void TearDown() override { ResetGameData(); }

    CGame& game = GetGameData();
    CBattleButai record;
};

TEST_F(BattleButaiUnitTest, ReadsAndChangesItsUnit) {
    EXPECT_EQ(record.GetButai(), &game.butais[30]);
    EXPECT_EQ(record.GetBushouId(0), 10);
    EXPECT_EQ(record.GetBushouId(1), -1);
    EXPECT_EQ(record.GetBushouId(3), -1);
    // The unit's counter holds 200 and reads as 180, its ceiling.
    EXPECT_EQ(record.GetCounter(), 180);
    // Troops stop at 30000, so 100 + 40000 gives 30000, and taking off 30500 gives 0. Each call
    // returns the unit's new value.
    EXPECT_EQ(record.AddTroops(40000), 30000);
    EXPECT_EQ(record.SubTroops(30500), 0);
    EXPECT_EQ(record.SubWounded(60), 0);
    EXPECT_EQ(record.AddWounded(70), 70);
    EXPECT_EQ(record.GetWounded(), 70);
    // The third count has a ceiling of 20000: 900 + 20000 would be 20900.
    EXPECT_EQ(record.AddThirdCount(20000), 20000);
    EXPECT_EQ(record.SubThirdCount(19000), 1000);
    EXPECT_EQ(record.GetThirdCount(), 1000);
    EXPECT_EQ(record.GetHeikaId(), 39);
    EXPECT_EQ(record.GetKindId2(), -1);
    EXPECT_EQ(record.GetKindId3(), 22);
}

// The last case shows the second limit: 19990 + 500 is below the caller's ceiling of 30000, but
// the count's own ceiling holds it at 20000.
TEST_F(BattleButaiUnitTest, RaiseThirdCountNeverLowers) {
    struct Case {
        std::uint16_t current;
        int d;
        int ceiling;
        int expected;
    };
    const Case cases[] = {
        {900, 500, 1000, 1000},    // raised up to the ceiling
        {1200, 500, 1000, 1200},   // above the ceiling already: kept
        {900, 50, 1000, 950},      // a small step
        {19990, 500, 30000, 20000},
    };
    for (const Case& c : cases) {
        // Each case needs its own starting value, as the call before has changed the unit.
        game.butais[30].thirdCount = c.current;
        EXPECT_EQ(record.RaiseThirdCount(c.d, c.ceiling), c.expected) << c.current;
        EXPECT_EQ(game.butais[30].thirdCount, c.expected);
    }
}

TEST_F(BattleButaiUnitTest, WithoutAUnitNothingChanges) {
    // 1000 is one past the last unit. Getters then give -1 or 0, changes return 0, and unit 30,
    // which the record named before, keeps its 100 troops.
    record.butaiId = 1000;
    EXPECT_EQ(record.GetButai(), nullptr);
    EXPECT_FALSE(record.IsValid());
    EXPECT_EQ(record.GetTroops(), 0);
    EXPECT_EQ(record.AddTroops(5), 0);
    EXPECT_EQ(record.RaiseThirdCount(5, 100), 0);
    EXPECT_EQ(record.GetBushouId(0), -1);
    EXPECT_EQ(record.GetHeikaId(), -1);
    EXPECT_EQ(record.GetCounter(), 0);
    EXPECT_EQ(game.butais[30].troops, 100);
    EXPECT_EQ(record.ExtraOperation(), 0);
}

// Walks the body's sections in order: 50 groups of 42 bytes from 65708, 8 plans of 52 from 67808,
// 25 entries of 20 from 68224, 25 tasks of 32 from 68724, then 3 timers of 20 from 69524, which
// ends at 69584.
TEST(BattleRecordTest, ClearedBodyHoldsTheDefaults) {
    auto battle = std::make_unique<CBattle>();
    const std::vector<std::uint8_t> b = Write(*battle);
    ASSERT_EQ(b.size(), 69584u);
    EXPECT_EQ(U16(b, 0), 0xFFFFu);
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 2, b.begin() + 8)),
              (std::vector<std::uint8_t>{0xFF, 0, 0, 0xFF, 0xFF, 0}));
    EXPECT_EQ(b[65680 + 3], 0xFF);   // side record marks
    EXPECT_EQ(b[65680 + 4], 0);
    const std::size_t group = 65708;
    EXPECT_EQ(b[group], 0);
    EXPECT_EQ(b[group + 14], 0xFF);
    EXPECT_EQ(b[group + 15 + 2 + 2], 0xFF);  // third of the seven bytes
    EXPECT_EQ(b[group + 15 + 2 + 5], 0);
    EXPECT_EQ(b[group + 15 + 2 + 6], 0xFF);
    EXPECT_EQ(b[group + 26 + 7], 0xFF);      // last of the eight marks
    // A group's first byte is its number, counted through both sides: 25 groups a side, so side 1
    // starts at 25 and ends at 49.
    EXPECT_EQ(b[group + 42 * 25], 25) << "side 1's first group";
    EXPECT_EQ(b[group + 42 * 49], 49);
    EXPECT_EQ(b[67808], 0xFF);
    EXPECT_EQ(b[67808 + 52], 0xFF);
    EXPECT_EQ(b[68224 + 16], 0);
    EXPECT_EQ(b[68224 + 17], 0xFF);
    EXPECT_EQ(b[68724 + 32 * 24], 24);
    // A task's last value sits after four head bytes and six values, at 4 + 24 = 28, and is the
    // one that clears to -1.
    EXPECT_EQ(U32(b, 68724 + 28), 0xFFFFFFFFu);
    // The id of the third timer, two records of 20 bytes further on.
    EXPECT_EQ(U16(b, 69524 + 40), 0xFFFFu);
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 69526, b.begin() + 69529)),
              (std::vector<std::uint8_t>{4, 11, 0xFF}));
    EXPECT_EQ(U16(b, 69524 + 5), 0u);
    EXPECT_EQ(b[69524 + 7], 0xFF);
}

TEST(BattleRecordTest, ThePlansSecondValueKeepsItsSecondCopy) {
    auto filled = FilledBattle();
    std::vector<std::uint8_t> b = Write(*filled);
    // Plan 7 is the last of the eight and starts at 67808 + 364 = 68172.
    const std::size_t plan7 = 67808 + 52 * 7;
    EXPECT_EQ(U32(b, plan7 + 8), 0x01020304u);
    EXPECT_EQ(U32(b, plan7 + 12), 0x01020304u);
    EXPECT_EQ(b[plan7 + 51], 6);
    // The two copies are made to disagree; the second, 2, must win. The last cell and a timer are
    // read afterwards to show that the rest of the record is in place.
    Put32(b, plan7 + 8, 1);
    Put32(b, plan7 + 12, 2);
    auto read = std::make_unique<CBattle>();
    ASSERT_TRUE(Read(*read, b));
    EXPECT_EQ(read->plans[7].valueB, 2);
    EXPECT_EQ(read->cells[65535], static_cast<std::uint8_t>(65535 * 7));
    EXPECT_EQ(read->timers[2].tail[3], 5);
}

TEST(BattleRecordTest, RecordOperations) {
    auto battle = std::make_unique<CBattle>();
    CBattle& b = *battle;

    // Group 27 is side 1's group 2: 25 * 1 + 2. It is filled first so that what ClearGroup leaves
    // alone can be seen.
    BattleGroupRecord& group = b.groups[27];
    group.members.fill(3);
    group.bytes.fill(7);
    group.wordA = group.wordB = 9;
    group.marks.fill(1);
    group.values = {11, 12};
    b.ClearGroup(1, 2);
    EXPECT_EQ(group.number, 27);
    EXPECT_EQ(group.members[13], 0xFF);
    // Clearing is partial: bytes 2, 3, 4 and 6 become 0xFF, while 0, 1 and 5 keep their 7. The
    // second value below likewise keeps its 12.
    EXPECT_EQ(group.bytes, (std::array<std::uint8_t, 7>{7, 7, 0xFF, 0xFF, 0xFF, 7, 0xFF}));
    EXPECT_EQ(group.wordA, 0);
    EXPECT_EQ(group.marks[7], 0xFF);
    EXPECT_EQ(group.values[1], 12);
    // Neither call names a group. Slot 25 of side 0 matters most: by plain arithmetic it would be
    // side 1's first group.
    b.ClearGroup(2, 0);
    b.ClearGroup(0, 25);

    // The result is an index into the whole entry array, not a slot within the side: side 0 has
    // entries 0 to 9, side 1 has 10 to 19. -1 stands for a bad side or a full one.
    EXPECT_EQ(b.FindFreeSlot(0), 0);
    EXPECT_EQ(b.FindFreeSlot(1), 10);
    EXPECT_EQ(b.FindFreeSlot(2), -1);
    for (std::size_t i = 10; i < 20; ++i) b.entries[i].owner = 1;
    EXPECT_EQ(b.FindFreeSlot(1), -1) << "records 20-24 are not a side's";
    b.entries[14].values[0] = 5;
    // Clearing an entry also drops its owner, which is what makes 14 free again for side 1.
    b.ClearEntry(14);
    EXPECT_EQ(b.entries[14].values[0], 0);
    EXPECT_EQ(b.FindFreeSlot(1), 14);
    b.ClearEntry(25);

    // Timers start in state 4, so a fresh battle counts none.
    EXPECT_EQ(b.CountTimersNotIn4(), 0);
    BattleTimerRecord& timer = b.timers[1];
    // The second member is the state. 2 is not 4, so this timer is counted until ClearTimer puts
    // it back to 4.
    timer = {7, 2, 3, 4, 5, 6, {8, 9}, {1, 2, 3, 4}};
    EXPECT_EQ(b.CountTimersNotIn4(), 1);
    b.ClearTimer(1);
    EXPECT_EQ(timer.id, -1);
    EXPECT_EQ(timer.state, 4);
    EXPECT_EQ(timer.next, 11);
    EXPECT_EQ(timer.markA, 0xFF);
    EXPECT_EQ(timer.markB, 0xFF);
    EXPECT_EQ(timer.word, 0);
    // Only the first value and the first tail byte are reset; the second value and the other three
    // tail bytes keep what they had.
    EXPECT_EQ(timer.values, (std::array<std::int32_t, 2>{0, 9}));
    EXPECT_EQ(timer.tail, (std::array<std::uint8_t, 4>{0, 2, 3, 4}));
    EXPECT_EQ(b.CountTimersNotIn4(), 0);
    b.ClearTimer(3);

    BattleTaskRecord& task = b.tasks[6];
    task.head = {1, 2, 3, 4};
    task.values.fill(5);
    b.ClearTask(6);
    // The first head byte becomes the task's own number and the second 0; the last two are kept.
    // Of the values, the last one clears to -1 and the others to 0.
    EXPECT_EQ(task.head, (std::array<std::uint8_t, 4>{6, 0, 3, 4}));
    EXPECT_EQ(task.values, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 0, -1}));
    b.ClearTask(25);
    EXPECT_EQ(b.ExtraOperation(), 0);
}

// Builder and reader are tested against each other, so a change to the row's layout must be made
// on both sides.
TEST(BattleMasterRowTest, StagesFromTheBuildersRows) {
    databuild::BattleStageRow row;
    row.stageByte = {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    row.stageValue = {100, -2, 300, 400, 500};
    row.stageFlag = {1, 2, 3};
    row.stageWord = {7, 8};
    std::string bytes;
    databuild::AppendBattleStageRow(row, &bytes);
    // A row left at its defaults follows the filled one; the second record shows what the reader
    // makes of it.
    databuild::AppendBattleStageRow({}, &bytes);
    ASSERT_EQ(bytes.size(), 2 * CBattleStage::kScenarioRowBytes);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    CBattleStage first;
    CBattleStage second;
    ASSERT_TRUE(ReadBattleStageScenarioRecord(archive, 0, first));
    // The id comes from the argument, not from the row, so the second row can become stage 89.
    // Each read moves the archive on by one row.
    ASSERT_TRUE(ReadBattleStageScenarioRecord(archive, 89, second));
    EXPECT_EQ(archive.Position(), bytes.size());
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.stageByte[0], 3);
    EXPECT_EQ(first.stageByte[11], 11);
    EXPECT_EQ(first.stageValue[1], -2);
    EXPECT_EQ(first.stageFlag[2], 3);
    EXPECT_EQ(first.stageWord[1], 8);
    EXPECT_EQ(second.id, 89);
    EXPECT_EQ(second.stageValue[4], -1);
    EXPECT_EQ(second.stageFlag, (std::array<std::uint8_t, 3>{0, 0xFF, 0xFF}));
    EXPECT_EQ(second.stageWord, (std::array<std::uint16_t, 2>{1, 1}));

    CBattleStage stage;
    EXPECT_EQ(stage.id, 0xFF);
    EXPECT_EQ(stage.stageByte[0], 0xFF);
    std::uint8_t buffer[4] = {};
    CArchive out;
    ASSERT_TRUE(out.Open(ArchiveMode::Write, sizeof buffer, buffer));
    // Serialize reports success without writing, so the position, not the result, shows that
    // nothing was saved.
    EXPECT_TRUE(stage.Serialize(out));
    EXPECT_EQ(out.Position(), 0u) << "stages are not saved";
}

TEST(BattleMasterRowTest, BuildingKindsFromTheBuildersRows) {
    std::string bytes;
    databuild::AppendBattleHouseKindRow({1500, 4}, &bytes);
    ASSERT_EQ(bytes.size(), CBattleHouseKind::kScenarioRowBytes);
    CBattleHouseKind kind;
    EXPECT_EQ(kind.id, 0xFF);
    std::uint32_t used = 0;
    // 19 is the last of the 20 kinds. The row is three bytes: two for the value, one for the
    // level.
    ASSERT_TRUE(ReadScenarioRow(bytes, 19, kind, ReadBattleHouseKindScenarioRecord, &used));
    EXPECT_EQ(used, 3u);
    EXPECT_EQ(kind.id, 19);
    EXPECT_EQ(kind.value, 1500);
    EXPECT_EQ(kind.level, 4);

    EXPECT_FALSE(kind.IsValid()) << "no name without the text tables";
    // The name is looked up under 18458 plus the id. Only 19 gets a text here, so the same record
    // with id 18 is not valid. The texts must stay in scope while IsValid is called.
    GameTextScope texts({{18458 + 19, "Watchtower"}});
    EXPECT_TRUE(kind.IsValid());
    kind.id = 18;
    EXPECT_FALSE(kind.IsValid());
    // 20 is one past the last kind, so Clear drops the id as well. The level clears to 1, not 0.
    kind.id = 20;
    kind.Clear();
    EXPECT_EQ(kind.id, 0xFF);
    EXPECT_EQ(kind.value, 0);
    EXPECT_EQ(kind.level, 1);
}

TEST(BattleMasterRowTest, TwoByteRecordsFromTheBuildersRows) {
    std::string bytes;
    databuild::AppendIdPairRow({1, 2}, &bytes);
    // A default row is written as well; its values read back as 0xFF.
    databuild::AppendIdPairRow({}, &bytes);
    ASSERT_EQ(bytes.size(), 2 * databuild::kIdPairRowBytes);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    CAlgoType first;
    CAlgoType second;
    ASSERT_TRUE(ReadIdPairScenarioRecord(archive, 0, first));
    ASSERT_TRUE(ReadIdPairScenarioRecord(archive, 3, second));
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.valueA, 1);
    EXPECT_EQ(first.valueB, 2);
    EXPECT_EQ(second.id, 3);
    EXPECT_EQ(second.valueA, 0xFF);
    CAlgoType third;
    // Both rows are used up by now, so the read has to fail and leave the record at its 0xFF.
    EXPECT_FALSE(ReadIdPairScenarioRecord(archive, 1, third)) << "past the rows";
    EXPECT_EQ(third.valueA, 0xFF);
}


// The planner's saved groups, side objectives and area strengths travel in the battle record:
// read back equal, and written again to the same bytes.
TEST(BattleRecordTest, ThePlannersSavedImageComesBackWhole) {
    namespace bf = battle_field;
    auto battle = std::make_unique<CBattle>();
    bf::SSavedPlanGroup g;
    // Free places in the unit list are -1, and they must come back as -1, not as unit 65535 or
    // 255.
    g.units = {3, 1, 19, -1, -1, -1, -1, -1, -1, -1};
    g.formation = 2;
    g.stepKind = 3;
    g.stepUnit = 4;
    g.stepCamp = 9;
    // 40000 is above the signed 16-bit limit of 32767, so a cell saved as a signed word would come
    // back negative.
    g.stepCell = 40000;
    g.stepWeapon = 24;
    g.planKind = 11;
    g.planUnit = 7;
    g.planCamp = 5;
    g.planWeapon = 3;
    g.linkSaved = 14;
    g.planCell = 1234;
    g.route = {2, 3, 19, -1, -1, -1, -1, -1};
    bf::SetSavedPlanGroup(*battle, 1, 13, g);
    // The values differ between the A and B halves, and the spare ones are -1, so swapped halves
    // or a lost sign would show.
    bf::SSideObjective o{4, 3, 6, 1, 777, -1, 7, 2, 8, 0, -1, 999};
    bf::SetSideObjective(*battle, 0, o);
    // Strengths run from -3 (side 0, area 0) to 1000 + 19 * 37 - 3 = 1700, so a negative one is
    // among them and no two are equal.
    for (int s = 0; s < 2; ++s)
        for (int a = 0; a < 20; ++a) bf::SetAreaStrength(*battle, s, a, 1000 * s + a * 37 - 3);
    const std::vector<std::uint8_t> b = Write(*battle);
    auto read = std::make_unique<CBattle>();
    ASSERT_TRUE(Read(*read, b));
    const bf::SSavedPlanGroup r = bf::GetSavedPlanGroup(*read, 1, 13);
    EXPECT_EQ(r.units, g.units);
    EXPECT_EQ(r.route, g.route);
    EXPECT_EQ((std::array<int, 12>{r.formation, r.stepKind, r.stepUnit, r.stepCamp, r.stepCell, r.stepWeapon, r.planKind, r.planUnit,
                                   r.planCamp, r.planWeapon, r.linkSaved, r.planCell}),
              (std::array<int, 12>{2, 3, 4, 9, 40000, 24, 11, 7, 5, 3, 14, 1234}));
    const bf::SSideObjective ro = bf::GetSideObjective(*read, 0);
    EXPECT_EQ((std::array<int, 12>{ro.kindA, ro.priorityA, ro.unitA, ro.campA, ro.cellA, ro.spareA, ro.kindB, ro.priorityB, ro.unitB,
                                   ro.campB, ro.spareB, ro.cellB}),
              (std::array<int, 12>{4, 3, 6, 1, 777, -1, 7, 2, 8, 0, -1, 999}));
    for (int s = 0; s < 2; ++s)
        for (int a = 0; a < 20; ++a) EXPECT_EQ(bf::GetAreaStrength(*read, s, a), 1000 * s + a * 37 - 3);
    // Comparing the bytes also covers parts of the record that the getters above don't show.
    EXPECT_EQ(Write(*read), b) << "saved again, the same bytes";
}

}  // namespace
}  // namespace zorel::test
