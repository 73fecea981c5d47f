/*
 * Checks the game data object: what a fresh game holds, what each way of clearing resets, the
 * rules for record ids, the byte layout of the "Game" section, and the small helpers for the state
 * block and the map. Most tests work on the one shared object, which the fixture rebuilds before
 * each of them. The section tests send the state block through an archive over a byte buffer and
 * compare the bytes, so a change to the order or width of a saved field shows up here.
 */
#include "data/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/map_side.h"
#include "tests/support/bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every test starts from freshly built game data.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    CGame& game = GetGameData();
};

// Writes the "Game" section into a buffer of exactly its size.
Bytes WriteSection(CGame& game, ArchiveMode mode) {
    // Filled with 0xAA and not 0, so that a byte the write skips does not pass for a field that
    // holds 0.
    Bytes bytes(CGame::kSectionSize, 0xAA);
    CArchive archive;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns bytes.
    EXPECT_TRUE(archive.Open(mode, CGame::kSectionSize, bytes.data()));
    EXPECT_TRUE(game.Serialize(archive));
    EXPECT_FALSE(archive.Failed());
    // The write has to end exactly at the last byte. A field added to the section therefore needs
    // kSectionSize changed with it, or every test that writes through here fails.
    EXPECT_EQ(archive.Position(), CGame::kSectionSize);
    return bytes;
}

// A failed ASSERT leaves only this helper; the calling test goes on and fails later, when it
// compares what was read.
void ReadSection(CGame& game, ArchiveMode mode, const Bytes& bytes) {
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(mode, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    EXPECT_TRUE(game.Serialize(archive));
    EXPECT_FALSE(archive.Failed());
    EXPECT_EQ(archive.Position(), CGame::kSectionSize);
}

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Gives every saved field of the block a value that differs from its default and from its
// neighbours, so that a field dropped or moved on either side shows in the bytes.
void FillEverySavedField(GameStateBlock& s) {
    // One counter feeds both makers, so neighbouring fields get different values. Bytes run from 2
    // to 251 and words from 0x1000 to 0xEFFF, which keeps clear of 0, 1 and the none values 0xFF
    // and 0xFFFF. Adding a field in the middle shifts the values of those after it, which is
    // harmless because no test names them.
    unsigned n = 0;
    auto b = [&n] { return static_cast<std::uint8_t>(2 + n++ % 250); };
    auto w = [&n] { return static_cast<std::uint16_t>(0x1000 + (n++ * 37) % 0xE000); };
    auto bytes = [&b](auto& values) { for (auto& v : values) v = b(); };
    auto words = [&w](auto& values) { for (auto& v : values) v = w(); };
    s.scenarioNo = b();
    s.dayCount = w();
    bytes(s.option);
    words(s.miscWords);
    s.playTime = 0x12345678;
    bytes(s.miscBytes);
    // Comes out as 97, since 95 values are drawn before it. That is no hour of the day, but the
    // section stores and reads values unchecked, so it serves.
    s.hour = b();
    s.speed = b();
    s.randomKey = w();
    s.specialOfficerId = w();
    words(s.offeredItemId);
    s.coalitionTargetForce = b();
    s.coalitionLeaderForce = b();
    s.coalitionCounter = b();
    s.sceneMode = b();
    bytes(s.scenarioFlagBits);
    bytes(s.eventFlagBits);
    s.playerCommandFlag = b();
    s.ForceWalkBudget = b();
    s.ForceWalkHandler = b();
    bytes(s.ForceWalkOrder);
    s.actionSliceSize = w();
    words(s.actionOrder);
    words(s.relationMark);
    // The word drawn here is above 0x7FFF and turns negative in the signed field; the round trip
    // has to bring back the same two bytes.
    s.jishouCount = static_cast<std::int16_t>(w());
    s.jishouNewest = static_cast<std::int16_t>(w());
    bytes(s.turnCounterA);
    bytes(s.turnCounterB);
    bytes(s.commandLockBits);
    s.eventWord = w();
    bytes(s.eventBlockA);
    bytes(s.eventBlockB);
    bytes(s.stepByte);
    // A negative year, so that the sign has to survive the transfer too. The state version is not
    // set in this function, because each write puts 14 in it first.
    s.startYear = static_cast<std::int16_t>(-123);
    s.startMonth = b();
    s.tick = w();
}

// ---------------------------------------------------------------------------------------------
// The game data object

TEST_F(GameTest, FreshGameHasItsDefaults) {
    const GameStateBlock& s = game.state;
    EXPECT_EQ(s.scenarioNo, 0xFF);
    EXPECT_EQ(s.stateVersion, 14);
    EXPECT_EQ(s.speed, 1);
    EXPECT_EQ(s.specialOfficerId, 942);
    EXPECT_EQ(s.jishouNewest, -1);
    EXPECT_EQ(s.coalitionTargetForce, 0xFF);
    EXPECT_EQ(s.coalitionLeaderForce, 0xFF);
    for (std::uint16_t id : s.offeredItemId) EXPECT_EQ(id, 0xFFFF);
    EXPECT_EQ(s.miscWords[kDesignatedItemWord], 0xFFFF);
    EXPECT_EQ(s.miscWords[kDesignatedItemOfficerWord], 0xFFFF);
    EXPECT_EQ(s.miscBytes[kDesignatedItemCounterByte], 0xFF);
    for (std::uint8_t force : s.ForceWalkOrder) EXPECT_EQ(force, 0xFF);
    for (std::uint16_t officer : s.actionOrder) EXPECT_EQ(officer, 0xFFFF);
    for (std::uint16_t officer : s.relationMark) EXPECT_EQ(officer, 0xFFFF);
    EXPECT_EQ(s.dayCount, 0);
    EXPECT_EQ(s.hour, 0);
    EXPECT_EQ(s.tick, 0);
    EXPECT_EQ(s.jishouCount, 0);
    EXPECT_EQ(s.isPlaying, 0);
    EXPECT_EQ(s.serializeWriting, 0);

    EXPECT_EQ(game.GetKind(), RecordKind::Game);
    EXPECT_TRUE(game.IsValid());
    // Records are built empty, without an id; the lists are empty.
    EXPECT_EQ(game.cities[0].id, 0xFF);
    // The last officer, so this also shows that the building reaches the end of the array.
    EXPECT_EQ(game.bushous[1299].id, 0xFFFF);
    EXPECT_EQ(game.algoTypes[0].id, 0xFF);
    EXPECT_EQ(game.algoTypes[0].valueA, 0xFF);
    EXPECT_FALSE(game.scenario.IsValid());
    EXPECT_TRUE(game.officerList.Empty());
    EXPECT_TRUE(game.cityList.Empty());
}

// ClearState is the narrow reset: it touches the state block alone, including the flag isPlaying
// that is not saved. Clear goes further and also empties records and lists, and ResetGameData
// rebuilds everything.
TEST_F(GameTest, ClearStateResetsTheBlockButLeavesRecordsAndLists) {
    FillEverySavedField(game.state);
    game.state.isPlaying = 1;
    game.bushous[5].id = 5;
    game.bushous[5].sex = 1;
    ASSERT_TRUE(game.officerList.Add(5));

    game.ClearState();

    EXPECT_EQ(game.state.scenarioNo, 0xFF);
    EXPECT_EQ(game.state.dayCount, 0);
    EXPECT_EQ(game.state.speed, 1);
    // An entry in the middle of the 1300, to show that the whole array goes back to none and not
    // just its start.
    EXPECT_EQ(game.state.actionOrder[700], 0xFFFF);
    EXPECT_EQ(game.state.isPlaying, 0);
    EXPECT_EQ(game.bushous[5].sex, 1);
    EXPECT_EQ(game.officerList.Size(), 1u);
}

// One field of a record of each kind of storage the game holds: a record's Clear, a whole
// array's, the single records and the flow.
TEST_F(GameTest, ClearEmptiesEveryRecordAndListAndKeepsTheIds) {
    struct Case {
        const char* what;
        // Sets a value that the cleared record does not have; the predicate below must then be
        // false before the clear and true after it. A new kind of record in the game needs a row
        // of its own here.
        std::function<void(CGame&)> dirty;
        std::function<bool(const CGame&)> cleared;
    };
    const Case cases[] = {
        {"the scenario", [](CGame& g) { g.scenario.valueA = 190; }, [](const CGame& g) { return g.scenario.valueA == 0; }},
        {"the player",
         [](CGame& g) {
             g.player.bushouId = 5;
             g.player.money = 300;
         },
         [](const CGame& g) { return g.player.bushouId == 0xFFFF && g.player.money == 0; }},
        {"the first city", [](CGame& g) { g.cities[0].policyAmount = 9; }, [](const CGame& g) { return g.cities[0].policyAmount == 0; }},
        {"the last officer", [](CGame& g) { g.bushous[1299].sex = 1; }, [](const CGame& g) { return g.bushous[1299].sex == 255; }},
        {"an item", [](CGame& g) { g.items[7].codeD = 4; }, [](const CGame& g) { return g.items[7].codeD == 0; }},
        {"an army", [](CGame& g) { g.gunzeis[3].leaderId = 12; }, [](const CGame& g) { return g.gunzeis[3].leaderId == 0xFFFF; }},
        {"the battle", [](CGame& g) { g.battle.headerValue2 = 6; }, [](const CGame& g) { return g.battle.headerValue2 == 0; }},
        {"a history entry", [](CGame& g) { g.jishous[1999].entryValueA = 8; }, [](const CGame& g) { return g.jishous[1999].entryValueA == 0; }},
        {"the social record", [](CGame& g) { g.socialRecord.SetBushou(0, 40); }, [](const CGame& g) { return !g.socialRecord.HasBushou(0, 40); }},
        {"the scenario flow", [](CGame& g) { g.scenarioFlow.counters[2] = 5; }, [](const CGame& g) { return g.scenarioFlow.counters[2] == 0; }},
        {"the last array", [](CGame& g) { g.algoTypes[0].valueA = 1; }, [](const CGame& g) { return g.algoTypes[0].valueA == 0xFF; }},
    };
    // Everything is made dirty first and a single Clear follows, so the rows also show that
    // clearing one record does not depend on another being clean.
    for (const Case& c : cases) c.dirty(game);
    game.bushous[1299].id = 1299;
    game.gunzeis[3].id = 3;
    // A generic lambda, so that one action can be run on lists of different types. The const
    // reference parameter lets the temporary lambdas below be passed in directly.
    const auto eachList = [this](const auto& act) {
        act(game.cityList);
        act(game.gateList);
        act(game.townList);
        act(game.forceList);
        act(game.corpsList);
        act(game.officerList);
        act(game.itemList);
        act(game.heikaList);
        act(game.tacticsList);
        act(game.questList);
    };
    // The ASSERT returns from the inner lambda only, so a failed Add marks the test as failed but
    // the remaining lists are still filled.
    eachList([](auto& list) { ASSERT_TRUE(list.Add(1)); });
    game.state.dayCount = 40;

    game.Clear();

    for (const Case& c : cases) EXPECT_TRUE(c.cleared(game)) << c.what;
    EXPECT_EQ(game.state.dayCount, 0) << "the block as well";
    EXPECT_EQ(game.bushous[1299].id, 1299) << "a record keeps its id";
    EXPECT_EQ(game.gunzeis[3].id, 3);
    eachList([](const auto& list) { EXPECT_TRUE(list.Empty()); });
}

TEST_F(GameTest, ResetRebuildsTheGameInPlace) {
    CGame* before = &game;
    game.state.dayCount = 77;
    game.cities[3].id = 3;
    ASSERT_TRUE(game.cityList.Add(3));

    ResetGameData();

    // The address must not change: the fixture took its reference before SetUp called the reset,
    // and other holders of a reference would be left with a dead object if the game moved.
    EXPECT_EQ(&GetGameData(), before);
    EXPECT_EQ(game.state.dayCount, 0);
    // Here the id 3 is lost although it is in range. Clear would have kept it, which is the
    // difference between emptying a record and building it anew.
    EXPECT_EQ(game.cities[3].id, 0xFF);
    EXPECT_TRUE(game.cityList.Empty());
}

TEST_F(GameTest, ReleaseGameRuntimeEmptiesTheListsAndClearsTheArmies) {
    ASSERT_TRUE(game.cityList.Add(1));
    ASSERT_TRUE(game.gateList.Add(2));
    ASSERT_TRUE(game.townList.Add(3));
    ASSERT_TRUE(game.forceList.Add(4));
    ASSERT_TRUE(game.corpsList.Add(5));
    ASSERT_TRUE(game.officerList.Add(6));
    ASSERT_TRUE(game.itemList.Add(7));
    ASSERT_TRUE(game.heikaList.Add(8));
    ASSERT_TRUE(game.tacticsList.Add(9));
    ASSERT_TRUE(game.questList.Add(10));
    game.gunzeis[0].id = 0;
    game.gunzeis[1].id = 4000;  // out of range: a clear makes it none

    ReleaseGameRuntime();

    EXPECT_TRUE(game.cityList.Empty());
    EXPECT_TRUE(game.gateList.Empty());
    EXPECT_TRUE(game.townList.Empty());
    EXPECT_TRUE(game.forceList.Empty());
    EXPECT_TRUE(game.corpsList.Empty());
    EXPECT_TRUE(game.officerList.Empty());
    EXPECT_TRUE(game.itemList.Empty());
    EXPECT_TRUE(game.heikaList.Empty());
    EXPECT_TRUE(game.tacticsList.Empty());
    EXPECT_TRUE(game.questList.Empty());
    // The armies are cleared and not rebuilt, so the good id 0 stays while 4000 becomes none.
    EXPECT_EQ(game.gunzeis[0].id, 0);
    EXPECT_EQ(game.gunzeis[1].id, 0xFFFF);
}

TEST(RecordIdListTest, HoldsUpToItsCapacity) {
    RecordIdList<3> list;
    EXPECT_TRUE(list.Add(7));
    EXPECT_TRUE(list.Add(8));
    EXPECT_TRUE(list.Add(9));
    // A full list refuses the id and reports it; the size and the three ids already held stay as
    // they were.
    EXPECT_FALSE(list.Add(10));
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.At(2), 9);
    // At gives 0xFFFF for an index past the last entry, so a caller can tell the end without
    // asking for the size.
    EXPECT_EQ(list.At(3), 0xFFFF);
    // The extra parentheses around the expected vector are needed: the preprocessor would
    // otherwise split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(std::vector<std::uint16_t>(list.begin(), list.end()), (std::vector<std::uint16_t>{7, 8, 9}));
    list.Clear();
    EXPECT_TRUE(list.Empty());
    // The index is tested against the current size and not the capacity: slot 0 exists and held 7
    // before, yet reads as none once the list is cleared.
    EXPECT_EQ(list.At(0), 0xFFFF);
}

// ---------------------------------------------------------------------------------------------
// Record kinds, counts and ids

// One array of the game: its size and kind, the width of its ids, and the id rules of the base
// (the last index is in use, the count is not and clears to none, a clear keeps a good id).
template <typename Record, std::size_t N>
void ExpectRecordArray(std::array<Record, N>& records, RecordKind kind, std::size_t count, std::size_t idBytes,
                       std::uint32_t savedBytes = 0) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(N, count);
    // The id width is part of the contract: a one-byte id has 0xFF as none, so such an array has
    // to stay below 256 records.
    EXPECT_EQ(sizeof(records[0].id), idBytes);
    Record& last = records[N - 1];
    EXPECT_EQ(last.GetKind(), kind);
    // All bits set, cut to the width of the id: 0xFF for one byte and 0xFFFF for two.
    const auto none = static_cast<decltype(last.id)>(~0u);
    EXPECT_EQ(last.id, none);
    EXPECT_FALSE(last.IsValid());

    // The highest good id, 399 for the 400 items. IsValid looks at the id's range, so setting it
    // is enough to make an empty record valid.
    last.id = static_cast<decltype(last.id)>(N - 1);
    EXPECT_TRUE(last.IsValid());
    last.Clear();
    EXPECT_EQ(last.id, N - 1);

    // One past the end, 400 for the items. The record is no longer valid, and the clear replaces
    // the bad id instead of keeping it.
    last.id = static_cast<decltype(last.id)>(N);
    EXPECT_FALSE(last.IsValid());
    last.Clear();
    EXPECT_EQ(last.id, none);

    // Eight bytes hold the largest record saved by the calls below, an item with 7. A record kind
    // that saves more needs a larger buffer, or the Serialize check fails.
    std::uint8_t buffer[8] = {};
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, sizeof buffer, buffer));
    EXPECT_TRUE(last.Serialize(archive));
    // With the default of 0 the record must report success and yet write nothing at all.
    EXPECT_EQ(archive.Position(), savedBytes);
}

template <typename Record>
void ExpectSingleRecord(Record& record, RecordKind kind) {
    std::array<Record, 1> one;
    ExpectRecordArray(one, kind, 1, 2);
    EXPECT_EQ(record.GetKind(), kind);
}

// Each call leaves the last record of its array with the id none, so checks that rely on ids
// belong before these calls or in a test of their own.
TEST_F(GameTest, RecordArraysHaveTheirKindsCountsAndIdWidths) {
    ExpectRecordArray(game.townKinds, RecordKind::TownKind, 30, 1);
    ExpectRecordArray(game.items, RecordKind::Item, 400, 2, 7);
    ExpectRecordArray(game.forceColors, RecordKind::ForceColor, 70, 1);
    ExpectRecordArray(game.behaviorPlans, RecordKind::BehaviorPlan, 50, 2);
    ExpectRecordArray(game.kaikyuus, RecordKind::Kaikyuu, 9, 1);
    ExpectRecordArray(game.kaoSets, RecordKind::KaoSet, 1200, 2);
    ExpectRecordArray(game.menshikis, RecordKind::Menshiki, 512, 2);
    ExpectRecordArray(game.ranks, RecordKind::Rank, 82, 1);
    ExpectRecordArray(game.kizunas, RecordKind::Kizuna, 100, 1);
    ExpectRecordArray(game.juushinSkills, RecordKind::JuushinSkill, 20, 1);
    ExpectRecordArray(game.algoTypes, RecordKind::AlgoType, 4, 1, 2);

    // The kind numbers of the table, including the two shared ones.
    EXPECT_EQ(static_cast<int>(RecordKind::Item), 14);
    // Two record kinds share 14 and two share 26, so a kind number alone does not tell which
    // record type is meant, and a switch cannot list both names of a pair as separate cases.
    EXPECT_EQ(static_cast<int>(RecordKind::Chikei), 14);
    EXPECT_EQ(static_cast<int>(RecordKind::BehaviorPlan), 26);
    EXPECT_EQ(static_cast<int>(RecordKind::NaiseiCombo), 26);
    EXPECT_EQ(static_cast<int>(RecordKind::BushouCustom), 43);
    EXPECT_EQ(static_cast<int>(RecordKind::EntryBushou), 44);
}

TEST(AlgoTypeTest, ClearKeepsAGoodIdAndSetsBothValuesToNone) {
    struct Case {
        std::uint8_t id;
        std::uint8_t idAfter;
        bool valid;
    };
    // There are four records of this kind, so 3 is the last good id and 4 the first bad one. Both
    // bad ids end as 0xFF, and none stays none.
    const Case cases[] = {{0, 0, true}, {3, 3, true}, {4, 0xFF, false}, {0xFF, 0xFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CAlgoType record;
        record.id = c.id;
        // Values other than 0xFF, so that the checks after the clear cannot pass on what the
        // constructor left.
        record.valueA = 1;
        record.valueB = 2;
        EXPECT_EQ(record.IsValid(), c.valid);
        record.Clear();
        EXPECT_EQ(record.id, c.idAfter);
        EXPECT_EQ(record.valueA, 0xFF);
        EXPECT_EQ(record.valueB, 0xFF);
    }
}

TEST(AlgoTypeTest, SerializesBothValuesButNotTheId) {
    // Both values are single bytes, so the swapped mode has nothing to turn round and the buffer
    // must be the same in either mode.
    for (ArchiveMode mode : {ArchiveMode::Write, ArchiveMode::WriteSwapped}) {
        SCOPED_TRACE(static_cast<int>(mode));
        CAlgoType source;
        source.id = 2;
        source.valueA = 0x12;
        source.valueB = 0x34;
        std::uint8_t buffer[2] = {};
        CArchive out;
        ASSERT_TRUE(out.Open(mode, sizeof buffer, buffer));
        EXPECT_TRUE(source.Serialize(out));
        EXPECT_FALSE(out.Failed());
        EXPECT_EQ(buffer[0], 0x12);
        EXPECT_EQ(buffer[1], 0x34);

        CAlgoType target;
        // Differs from the source's id 2; if the id travelled with the values, the target would
        // not still hold 1 at the end.
        target.id = 1;
        CArchive in;
        ASSERT_TRUE(in.OpenReadOnly(mode == ArchiveMode::Write ? ArchiveMode::Read : ArchiveMode::ReadSwapped,
                                    sizeof buffer, buffer));
        EXPECT_TRUE(target.Serialize(in));
        EXPECT_EQ(in.Position(), 2u);
        EXPECT_EQ(target.id, 1);
        EXPECT_EQ(target.valueA, 0x12);
        EXPECT_EQ(target.valueB, 0x34);
    }
}

// ---------------------------------------------------------------------------------------------
// The "Game" section

// The section of a fresh game, built from the field list in stream order.
TEST_F(GameTest, FreshGameWritesTheDefaultSection) {
    zorel::test::ByteWriter expected;
    expected.U8(0xFF).U16(0).Fill(7);                            // scenario, day, options
    expected.U16(0).U16(0xFFFF).U16(0xFFFF).U16(0).U16(0);       // words: no designated item
    expected.U32(0).Fill(3).U8(0xFF).Fill(77);                   // time, bytes: its counter none
    expected.U8(14).U8(0).U8(1).U16(0).U16(942);                // version, hour, speed, key, officer
    expected.U8(0xFF).U8(0xFF).Fill(10, 0xFF).U8(0).U8(0);       // coalition forces, items, counter, scene
    expected.Fill(13).Fill(13).U8(0).U8(0).U8(0).Fill(60, 0xFF); // flag bits, cursors, force cities
    // The action order and relation marks are 1300 and 5 words, all none, hence 2600 and 10 bytes
    // of 0xFF. The last two words are the entry count 0 and the newest index -1, which is stored
    // as 0xFFFF.
    expected.U16(0).Fill(2600, 0xFF).Fill(10, 0xFF).U16(0).U16(0xFFFF);
    // Three groups of 13 bytes for the turn counters and lock bits, the event word, two event
    // blocks of 160 bytes and the four step bytes.
    expected.Fill(13).Fill(13).Fill(13).U16(0).Fill(160).Fill(160).Fill(4);
    expected.U16(0).U8(0).U16(0);
    // The pieces add up to 3201 bytes. Checking the size first tells a wrong length apart from a
    // wrong value, which the comparison of two long byte vectors would not show clearly.
    ASSERT_EQ(expected.Size(), CGame::kSectionSize);
    EXPECT_EQ(WriteSection(game, ArchiveMode::Write), ToBytes(expected.Str()));
}

// Each field at its place in the stream: setting it changes exactly its own bytes, stored least
// significant first, or most significant first in the swapped mode.
TEST_F(GameTest, SectionPutsEveryFieldAtItsOffset) {
    struct Case {
        const char* field;
        std::function<void(GameStateBlock&)> set;
        // Counted from the start of the section. For an array entry it is the array's start plus
        // index times width: actionOrder[1299] lies at 217 + 1299 * 2 = 2815.
        std::uint32_t offset;
        Bytes bytes;  // as written unswapped
    };
    const Case cases[] = {
        {"scenarioNo", [](GameStateBlock& s) { s.scenarioNo = 0x21; }, 0, {0x21}},
        {"dayCount", [](GameStateBlock& s) { s.dayCount = 0x1234; }, 1, {0x34, 0x12}},
        {"option[6]", [](GameStateBlock& s) { s.option[6] = 0x55; }, 9, {0x55}},
        {"miscWords[4]", [](GameStateBlock& s) { s.miscWords[4] = 0xABCD; }, 18, {0xCD, 0xAB}},
        {"playTime", [](GameStateBlock& s) { s.playTime = 0x01020304; }, 20, {0x04, 0x03, 0x02, 0x01}},
        {"miscBytes[80]", [](GameStateBlock& s) { s.miscBytes[80] = 0x66; }, 104, {0x66}},
        {"hour", [](GameStateBlock& s) { s.hour = 23; }, 106, {23}},
        {"speed", [](GameStateBlock& s) { s.speed = 2; }, 107, {2}},
        {"randomKey", [](GameStateBlock& s) { s.randomKey = 0xBEEF; }, 108, {0xEF, 0xBE}},
        {"specialOfficerId", [](GameStateBlock& s) { s.specialOfficerId = 940; }, 110, {0xAC, 0x03}},
        {"coalitionTargetForce", [](GameStateBlock& s) { s.coalitionTargetForce = 7; }, 112, {7}},
        {"coalitionLeaderForce", [](GameStateBlock& s) { s.coalitionLeaderForce = 8; }, 113, {8}},
        {"offeredItemId[0]", [](GameStateBlock& s) { s.offeredItemId[0] = 399; }, 114, {0x8F, 0x01}},
        {"offeredItemId[4]", [](GameStateBlock& s) { s.offeredItemId[4] = 0x0102; }, 122, {0x02, 0x01}},
        {"coalitionCounter", [](GameStateBlock& s) { s.coalitionCounter = 25; }, 124, {25}},
        {"sceneMode", [](GameStateBlock& s) { s.sceneMode = 2; }, 125, {2}},
        {"scenarioFlagBits[0]", [](GameStateBlock& s) { s.scenarioFlagBits[0] = 0x81; }, 126, {0x81}},
        {"eventFlagBits[12]", [](GameStateBlock& s) { s.eventFlagBits[12] = 0x42; }, 151, {0x42}},
        {"playerCommandFlag", [](GameStateBlock& s) { s.playerCommandFlag = 1; }, 152, {1}},
        {"ForceWalkBudget", [](GameStateBlock& s) { s.ForceWalkBudget = 59; }, 153, {59}},
        {"ForceWalkHandler", [](GameStateBlock& s) { s.ForceWalkHandler = 27; }, 154, {27}},
        {"ForceWalkOrder[0]", [](GameStateBlock& s) { s.ForceWalkOrder[0] = 12; }, 155, {12}},
        {"ForceWalkOrder[59]", [](GameStateBlock& s) { s.ForceWalkOrder[59] = 13; }, 214, {13}},
        {"actionSliceSize", [](GameStateBlock& s) { s.actionSliceSize = 0x0203; }, 215, {0x03, 0x02}},
        {"actionOrder[0]", [](GameStateBlock& s) { s.actionOrder[0] = 0x0405; }, 217, {0x05, 0x04}},
        {"actionOrder[1299]", [](GameStateBlock& s) { s.actionOrder[1299] = 0x0607; }, 2815, {0x07, 0x06}},
        {"relationMark[0]", [](GameStateBlock& s) { s.relationMark[0] = 0x0809; }, 2817, {0x09, 0x08}},
        {"jishouCount", [](GameStateBlock& s) { s.jishouCount = 2000; }, 2827, {0xD0, 0x07}},
        {"jishouNewest", [](GameStateBlock& s) { s.jishouNewest = 0x0102; }, 2829, {0x02, 0x01}},
        {"turnCounterA[0]", [](GameStateBlock& s) { s.turnCounterA[0] = 0x31; }, 2831, {0x31}},
        {"turnCounterB[0]", [](GameStateBlock& s) { s.turnCounterB[0] = 0x32; }, 2844, {0x32}},
        {"commandLockBits[12]", [](GameStateBlock& s) { s.commandLockBits[12] = 0x33; }, 2869, {0x33}},
        {"eventWord", [](GameStateBlock& s) { s.eventWord = 0x0A0B; }, 2870, {0x0B, 0x0A}},
        {"eventBlockA[0]", [](GameStateBlock& s) { s.eventBlockA[0] = 0x34; }, 2872, {0x34}},
        {"eventBlockB[159]", [](GameStateBlock& s) { s.eventBlockB[159] = 0x35; }, 3191, {0x35}},
        {"stepByte[0]", [](GameStateBlock& s) { s.stepByte[0] = 1; }, 3192, {1}},
        {"stepByte[3]", [](GameStateBlock& s) { s.stepByte[3] = 2; }, 3195, {2}},
        {"startYear", [](GameStateBlock& s) { s.startYear = -2; }, 3196, {0xFE, 0xFF}},
        {"startMonth", [](GameStateBlock& s) { s.startMonth = 11; }, 3198, {11}},
        {"tick", [](GameStateBlock& s) { s.tick = 0x0C0D; }, 3199, {0x0D, 0x0C}},
    };
    for (ArchiveMode mode : {ArchiveMode::Write, ArchiveMode::WriteSwapped}) {
        game.Clear();
        // Written anew for each mode, because the words of the default section that are not the
        // same in both halves, such as the officer 942, differ between the two modes.
        const Bytes base = WriteSection(game, mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + (mode == ArchiveMode::Write ? "" : " swapped"));
            // Undoes the field set by the previous case, so that one field at a time differs from
            // the base.
            game.Clear();
            c.set(game.state);
            Bytes expected = base;
            Bytes value = c.bytes;
            // Reversing the whole value is right only because each case sets one number and never
            // a run of them. playTime 0x01020304 is 04 03 02 01 unswapped and 01 02 03 04 swapped.
            if (mode == ArchiveMode::WriteSwapped) value.assign(c.bytes.rbegin(), c.bytes.rend());
            // Overwrites in place and leaves the length alone, so offset plus width must stay
            // within the section.
            std::copy(value.begin(), value.end(), expected.begin() + c.offset);
            EXPECT_EQ(WriteSection(game, mode), expected);
        }
    }
}

TEST_F(GameTest, SectionRoundTripsByteForByte) {
    const struct {
        ArchiveMode write;
        ArchiveMode read;
    } modes[] = {{ArchiveMode::Write, ArchiveMode::Read}, {ArchiveMode::WriteSwapped, ArchiveMode::ReadSwapped}};
    for (const auto& m : modes) {
        SCOPED_TRACE(static_cast<int>(m.write));
        ResetGameData();
        FillEverySavedField(game.state);
        const Bytes first = WriteSection(game, m.write);
        EXPECT_EQ(WriteSection(game, m.write), first);  // writing twice changes nothing

        game.Clear();
        // Guards the last comparison: if the cleared game wrote the same bytes, the test would
        // pass even when the read did nothing.
        ASSERT_NE(WriteSection(game, m.write), first);
        ReadSection(game, m.read, first);
        EXPECT_EQ(WriteSection(game, m.write), first);
    }
}

TEST_F(GameTest, ReadingTakesValuesUncheckedAndLeavesTheRuntimeFlags) {
    GameStateBlock& s = game.state;
    s.hour = 200;
    s.stateVersion = 3;
    const Bytes written = WriteSection(game, ArchiveMode::Write);
    // Byte 105 lies between miscBytes[80] at 104 and the hour at 106. The 3 put in the field above
    // never reaches the stream.
    EXPECT_EQ(written[105], 14);  // the version is set before every write
    // The write changes the object as well, not just the bytes it puts out.
    EXPECT_EQ(s.stateVersion, 14);

    Bytes stream = written;
    // Neither 14 nor the 3 from before, so the 9 found after the read can have come only from the
    // stream.
    stream[105] = 9;
    game.Clear();
    // Set after the Clear, which would put it back to 0. The read must leave this flag alone
    // because it is not part of the section.
    s.isPlaying = 1;
    ReadSection(game, ArchiveMode::Read, stream);
    EXPECT_EQ(s.stateVersion, 9);
    EXPECT_EQ(s.hour, 200);
    EXPECT_EQ(s.isPlaying, 1);
    EXPECT_EQ(s.serializeWriting, 0);
}

// One byte short, so every field fits except the last, the two-byte tick. The failure is looked
// for in the archive and not in the result of Serialize, which is dropped on purpose.
TEST_F(GameTest, SectionFailsTheArchiveWhenTheBufferIsShort) {
    Bytes bytes(CGame::kSectionSize - 1);
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    (void)game.Serialize(archive);
    EXPECT_TRUE(archive.Failed());
}

// Sees the writing flag while the further transfer runs, and can fail it.
class ProbeGame : public CGame {
public:
    // Called by Serialize while the flag still tells the direction: 1 for a write, 0 for a read.
    // It leaves the archive untouched, so the section keeps its usual size.
    bool SerializeExtra(CArchive& /*archive*/) override {
        seen.push_back(state.serializeWriting);
        return result;
    }
    std::vector<int> seen;
    bool result = true;
};

TEST(GameSerializeExtraTest, SeesTheWritingFlagAndGivesTheResult) {
    // On the heap, since the object holds all record arrays of the game, among them 1300 officers
    // and 2000 history entries, and would take a large piece of the stack.
    auto probe = std::make_unique<ProbeGame>();
    Bytes bytes = WriteSection(*probe, ArchiveMode::Write);
    ReadSection(*probe, ArchiveMode::Read, bytes);
    EXPECT_EQ(probe->seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(probe->state.serializeWriting, 0);

    probe->result = false;
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    // A false from the further transfer becomes the result of the whole, and the writing flag must
    // still return to 0 on that path. Left at 1, it would show a write going on when none is.
    EXPECT_FALSE(probe->Serialize(archive));
    EXPECT_EQ(probe->state.serializeWriting, 0);
}

// ---------------------------------------------------------------------------------------------
// Small operations of the state block

TEST_F(GameTest, CountJishouEntryCountsUpToTheRingSize) {
    // The return value is the new count, so a fresh game goes from 0 to 1 on the first call.
    // ASSERT stops at the first wrong number instead of reporting up to 2000 of them.
    for (int i = 1; i <= 2000; ++i) ASSERT_EQ(game.CountJishouEntry(), i);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game.CountJishouEntry(), 2000);

    const struct {
        std::int16_t stored;
        // A negative stored count is taken as 0 and so gives 1, and one above the ring size comes
        // back to 2000. The repaired value is also stored.
        int next;
    } cases[] = {{-5, 1}, {1999, 2000}, {2000, 2000}, {3000, 2000}, {INT16_MIN, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        game.state.jishouCount = c.stored;
        EXPECT_EQ(game.CountJishouEntry(), c.next);
        EXPECT_EQ(game.state.jishouCount, c.next);
    }
}

TEST_F(GameTest, NextJishouIndexWrapsAroundTheRing) {
    // A fresh game has -1 as its newest index, so the first call gives 0; after 1999 the oldest
    // place, 0, is used again.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(game.NextJishouIndex(), i);
    EXPECT_EQ(game.NextJishouIndex(), 0);

    const struct {
        std::int16_t stored;
        // Any stored index outside the ring leads to 0: -9 lies below it and 2500 above, so
        // neither can give an index outside the 2000 entries.
        int next;
    } cases[] = {{-1, 0}, {-9, 0}, {0, 1}, {1998, 1999}, {1999, 0}, {2500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        game.state.jishouNewest = c.stored;
        EXPECT_EQ(game.NextJishouIndex(), c.next);
        EXPECT_EQ(game.state.jishouNewest, c.next);
    }
}

TEST_F(GameTest, SetCoalitionCounterStoresOnlyZeroToSixty) {
    const struct {
        int value;
        int stored;
    } cases[] = {{60, 60}, {0, 0}, {25, 25}, {61, 25}, {-1, 25}, {256, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Set before each call, so a refused value is seen as 25 still in place. The case 256
        // shows that the int is tested before it is narrowed, as its low byte alone would be
        // stored as 0.
        game.state.coalitionCounter = 25;
        game.SetCoalitionCounter(c.value);
        EXPECT_EQ(game.state.coalitionCounter, c.stored);
    }
}

TEST_F(GameTest, GetRelationMarkTestsSlotAndOfficer) {
    // Officers have ids 0 to 1299, so 1299 is the last good mark while 1300 and 0xFFFF both read
    // as -1. The slots 5 and -1 lie outside the five marks and give -1 as well.
    game.state.relationMark = {0, 1299, 1300, 0xFFFF, 700};
    const struct {
        int slot;
        int mark;
    } cases[] = {{0, 0}, {1, 1299}, {2, -1}, {3, -1}, {4, 700}, {5, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(game.GetRelationMark(c.slot), c.mark);
    }
}

TEST_F(GameTest, SimpleGettersReadTheBlock) {
    game.state.option[0] = 3;
    game.state.playerCommandFlag = 1;
    EXPECT_EQ(game.GetOption0(), 3);
    EXPECT_EQ(game.GetPlayerCommandFlag(), 1);
}

// ---------------------------------------------------------------------------------------------
// Map-side accessors

TEST_F(GameTest, GetBattleBaseOfTakesTheIdUnsigned) {
    // Taken as unsigned, -1 is 65535 and INT16_MIN is 32768, so the one test against 500 turns
    // away negative ids too.
    EXPECT_EQ(GetBattleBaseOf(-1), nullptr);
    EXPECT_EQ(GetBattleBaseOf(500), nullptr);
    EXPECT_EQ(GetBattleBaseOf(INT16_MIN), nullptr);
    EXPECT_EQ(GetBattleBaseOf(0), &game.battleBases[0]);
    EXPECT_EQ(GetBattleBaseOf(499), &game.battleBases[499]);
}

// The index line is cut into cities 0 to 59, towns 60 to 359, gates 360 to 379 and extra places
// 380 to 459. The rows are the first and last index of each range with its neighbours, and no
// index belongs to two kinds.
TEST(MapSideTest, PlaceKindsByIndex) {
    const struct {
        int index;
        bool city, town, gate, extra;
    } cases[] = {
        {-1, false, false, false, false}, {0, true, false, false, false},   {59, true, false, false, false},
        {60, false, true, false, false},  {359, false, true, false, false}, {360, false, false, true, false},
        {379, false, false, true, false}, {380, false, false, false, true}, {459, false, false, false, true},
        {460, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(IsCityPlace(c.index), c.city);
        EXPECT_EQ(IsTownPlace(c.index), c.town);
        EXPECT_EQ(IsGatePlace(c.index), c.gate);
        EXPECT_EQ(IsExtraPlace(c.index), c.extra);
    }
}

TEST(MapSideTest, SquaredLengthUsesSixtyFourBits) {
    EXPECT_EQ(GetSquaredLength2D(3, -4), 25);
    EXPECT_EQ(GetSquaredLength2D(INT32_MIN, 0), INT64_C(1) << 62);
    // Twice the square of 2^31 - 1 is 2^63 - 2^33 + 2, which still fits in 64 signed bits.
    EXPECT_EQ(GetSquaredLength2D(INT32_MAX, INT32_MAX), INT64_C(2) * INT32_MAX * INT32_MAX);
    // The one pair whose sum does not fit: 2^62 + 2^62 is 2^63, one more than INT64_MAX, so the
    // result is held at that limit instead of turning negative.
    EXPECT_EQ(GetSquaredLength2D(INT32_MIN, INT32_MIN), INT64_MAX);
}

}  // namespace
