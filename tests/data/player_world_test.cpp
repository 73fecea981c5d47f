// The accessors of the player record, the play record, towns, event-history entries, the social
// record and the master tables, and the refusal of damaged army bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "data/play_record.h"
#include "tests/data/forces_text_fixture.h"
#include "tests/support/bytes.h"

namespace zorel::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The player

TEST(PlayerTest, PurseStaysWithinItsRange) {
    // Both tables share this struct, so in the subtraction table `add` holds the amount to take
    // away. It is 64 bits wide while the purse is 32, which lets one row pass an amount that no
    // purse could hold.
    struct Case {
        std::int32_t before;
        std::int64_t add;
        std::int32_t after;
    };
    // The purse ranges from 0 to 500000, and the old value is pulled into that range before the
    // sum. That is why -20 plus 30 gives 30 and not 10. Adding 0 to 600000 still brings the purse
    // down to 500000, and 5000000000 stops at the cap instead of wrapping.
    const Case adds[] = {{200000, 400000, 500000}, {100, -500, 0}, {600000, 0, 500000}, {-20, 30, 30},
                         {10, 5000000000LL, 500000}};
    for (const Case& c : adds) {
        CPlayer player;
        player.money = c.before;
        EXPECT_EQ(player.AddMoney(c.add), c.after) << c.before << " + " << c.add;
        EXPECT_EQ(player.money, c.after);
    }
    // Here too the stored value is limited first: 700000 counts as 500000, so taking 100 leaves
    // 499900. A negative amount works as an addition and meets the same cap, as in 10 - (-600000).
    const Case subs[] = {{50, 100, 0}, {500000, 1, 499999}, {700000, 100, 499900}, {10, -600000, 500000}};
    for (const Case& c : subs) {
        CPlayer player;
        player.money = c.before;
        EXPECT_EQ(player.SubMoney(c.add), c.after) << c.before << " - " << c.add;
    }
    CPlayer player;
    // The raw field can hold a value outside the range, so the getter has to limit it as well.
    player.money = -5;
    EXPECT_EQ(player.GetMoney(), 0);
}

TEST(PlayerTest, ClampedGettersAndCheckedSetters) {
    CPlayer player;
    EXPECT_EQ(player.bushouId, 0xFFFF);
    EXPECT_EQ(player.GetKizunaWithPlayer(5), -1) << "no bond by default";
    // A bond is stored as a byte from 0 to 99. Anything above that, including the default 0xFF,
    // reads as -1.
    player.kizunaWithPlayer[5] = 99;
    EXPECT_EQ(player.GetKizunaWithPlayer(5), 99);
    player.kizunaWithPlayer[5] = 100;
    EXPECT_EQ(player.GetKizunaWithPlayer(5), -1);
    EXPECT_EQ(player.GetKizunaWithPlayer(1000), -1);

    player.SetCityLevel(3, 4);
    // Level 5 is refused rather than limited, so the 4 set just before stays. City 60 is past the
    // last city and the call does nothing.
    player.SetCityLevel(3, 5);
    player.SetCityLevel(60, 1);
    EXPECT_EQ(player.GetCityLevel(3), 4);
    // A bad stored level and a bad city give different answers: level 9 in city 7 reads as -1,
    // while city 60 reads as 0.
    player.cityLevel[7] = 9;
    EXPECT_EQ(player.GetCityLevel(7), -1);
    EXPECT_EQ(player.GetCityLevel(60), 0);

    // Unlike the city levels, a day stamp is limited to 0-65535 and then stored: 70000 becomes
    // 65535 and -4 becomes 0. Index 999 is the last one; writing to 1000 is ignored and reading it
    // gives 0.
    player.SetDayStampA(999, 70000);
    EXPECT_EQ(player.GetDayStampA(999), 65535);
    player.SetDayStampA(1, -4);
    EXPECT_EQ(player.GetDayStampA(1), 0);
    player.SetDayStampA(1000, 5);
    EXPECT_EQ(player.GetDayStampA(1000), 0);
    // For day stamps 0xFFFF is an ordinary value, not a mark for "none", so it comes back
    // unchanged.
    player.dayStampC[2] = 0xFFFF;
    EXPECT_EQ(player.GetDayStampC(2), 0xFFFF);
    EXPECT_EQ(player.GetDayStampB(1000), 0);
    EXPECT_EQ(player.GetDayStampD(1000), 0);

    // Flag n is bit n % 8 of byte n / 8, so flag 99 is bit 3 of byte 12. Filling that byte with
    // 0xFF also sets bit 4, where flag 100 would lie; the false result for 100 therefore proves
    // the index check and not just a clear bit.
    player.hundredFlags[12] = 0xFF;
    player.hundredFlags[0] = 0x02;
    EXPECT_TRUE(player.TestHundredFlag(1));
    EXPECT_FALSE(player.TestHundredFlag(0));
    EXPECT_TRUE(player.TestHundredFlag(99));
    EXPECT_FALSE(player.TestHundredFlag(100));

    EXPECT_EQ(player.GetBushouRefA(0), -1);
    // 1299 is the highest officer id. A stored 1300 reads as -1, just like an empty reference.
    player.bushouRefA[2] = 1299;
    player.bushouRefB[1] = 1300;
    EXPECT_EQ(player.GetBushouRefA(2), 1299);
    EXPECT_EQ(player.GetBushouRefA(3), -1);
    EXPECT_EQ(player.GetBushouRefB(1), -1);
    player.bushouRefC = 12;
    EXPECT_EQ(player.GetBushouRefC(), 12);
    EXPECT_EQ(player.GetBushouRefD(), -1);

    player.SetCounterA(65535);
    // A value that does not fit is dropped and the old one kept. Had 65536 been cut to 16 bits,
    // counter A would now be 0.
    player.SetCounterA(65536);
    player.SetCounterB(-1);
    EXPECT_EQ(player.counterA, 65535);
    EXPECT_EQ(player.counterB, 0);
    // Work values accept 0 to 9999. B and C are given the first value beyond each end and keep
    // their initial 0.
    player.SetWorkValueA(9999);
    player.SetWorkValueB(10000);
    player.SetWorkValueC(-1);
    EXPECT_EQ(player.workValueA, 9999);
    EXPECT_EQ(player.workValueB, 0);
    EXPECT_EQ(player.workValueC, 0);
    // 70000 cut to 16 bits would be 4464, so the 0 shows that the value was refused and not
    // shortened.
    player.SetRuntimeCounter(70000);
    EXPECT_EQ(player.runtimeCounter, 0);
    player.SetRuntimeCounter(17);
    EXPECT_EQ(player.runtimeCounter, 17);

    player.playerCodes[8] = 3;
    EXPECT_EQ(player.GetPlayerCode(8), 3);
    EXPECT_EQ(player.GetPlayerCode(9), 0);
    player.playerList[99] = 77;
    EXPECT_EQ(player.GetPlayerList(99), 77);
    EXPECT_EQ(player.GetPlayerList(100), 0);
    EXPECT_EQ(player.GetPlayerCodeD(), -1);
    player.playerCodeD = 4;
    EXPECT_EQ(player.GetPlayerCodeD(), 4);

    player.money = 123;
    // Clear restores the initial values, which are not all zero: the bond and the player code go
    // back to 0xFF while the purse goes to 0.
    player.Clear();
    EXPECT_EQ(player.money, 0);
    EXPECT_EQ(player.kizunaWithPlayer[5], 0xFF);
    EXPECT_EQ(player.playerCodeI, 0xFF);
}

// ---------------------------------------------------------------------------------------------
// The play record

TEST(PlayRecordTest, LayoutFlagsAndTheAlwaysSeenOfficers) {
    CPlayRecord record;
    record.SetFinished(99);
    // Flag 100 is past the end and the call is ignored. The serialized bytes below depend on flag
    // 99 being the last of this group.
    record.SetFinished(100);
    EXPECT_TRUE(record.IsFinished(99));
    EXPECT_FALSE(record.IsFinished(100));
    record.bushouFlag[1299] = 2;
    record.unlocked[42] = 1;
    EXPECT_EQ(record.GetBushouFlag(1299), 2);
    EXPECT_EQ(record.GetBushouFlag(1300), 0);
    EXPECT_EQ(record.GetUnlocked(42), 1);
    EXPECT_EQ(record.GetUnlocked(43), 0);

    // Officer 852 (i = 2), 860-864, 867-895 and 899 are always there; 850 follows its flag.
    EXPECT_EQ(record.GetExtraBushouFlag(0), 0);
    record.extraBushouFlag[0] = 1;
    EXPECT_EQ(record.GetExtraBushouFlag(0), 1);
    // The index is the officer id less 850, and these are mostly the edges of the fixed ranges: 10
    // and 14 stand for 860 and 864, 17 and 45 for 867 and 895. The next line takes their
    // neighbours, such as 9 for 859 and 46 for 896, plus 50, which is past 899.
    for (unsigned i : {2u, 10u, 14u, 17u, 45u, 49u}) EXPECT_EQ(record.GetExtraBushouFlag(i), 1) << i;
    for (unsigned i : {3u, 9u, 15u, 16u, 46u, 48u, 50u}) EXPECT_EQ(record.GetExtraBushouFlag(i), 0) << i;

    // The 3000 bytes: the words little-endian at their place, and back again.
    record.recordWordA = 0x1234;
    // Index 1082 lands on byte 2999, the last of the record, so a size change in any field before
    // it moves this mark.
    record.recordBytesF[1082] = 0x55;
    std::vector<std::uint8_t> bytes(CPlayRecord::kSize);
    CArchive out;
    ASSERT_TRUE(out.Open(ArchiveMode::Write, CPlayRecord::kSize, bytes.data()));
    ASSERT_TRUE(record.Serialize(out));
    EXPECT_EQ(out.Position(), CPlayRecord::kSize);
    // The finished flags fill bytes 0 to 99 and the officer flags follow directly, which puts
    // officer 1299 at byte 1399.
    EXPECT_EQ(bytes[99], 1);
    EXPECT_EQ(bytes[100 + 1299], 2);
    EXPECT_EQ(bytes[1878], 0x34);
    EXPECT_EQ(bytes[1879], 0x12);
    EXPECT_EQ(bytes[2999], 0x55);

    CPlayRecord copy;
    CArchive in;
    ASSERT_TRUE(in.OpenReadOnly(ArchiveMode::Read, CPlayRecord::kSize, bytes.data()));
    ASSERT_TRUE(copy.Serialize(in));
    EXPECT_EQ(copy.recordWordA, 0x1234);
    EXPECT_TRUE(copy.IsFinished(99));
    copy.Clear();
    EXPECT_FALSE(copy.IsFinished(99));
    EXPECT_EQ(copy.recordWordA, 0);
}

// ---------------------------------------------------------------------------------------------
// Towns, history entries and the social record

TEST(PlayRecordTest, AnUnlockIsSetOnceAndTheLastOneSetsFlagZero) {
    CPlayRecord record;
    EXPECT_FALSE(record.SetUnlocked(CPlayRecord::kUnlockCount)) << "beyond the flags";
    // The result tells whether this call changed the flag, so a second call for the same number
    // gives false.
    EXPECT_TRUE(record.SetUnlocked(28));
    EXPECT_FALSE(record.SetUnlocked(28)) << "already set";
    // The loop runs from 1 to 41 and passes 28 again, so its results are mixed and are discarded.
    // Flag 0 is left out because it is set as a side effect once the others are complete.
    for (unsigned n = 1; n < CPlayRecord::kUnlockCount - 1; ++n) (void)record.SetUnlocked(n);
    EXPECT_EQ(record.GetUnlocked(0), 0) << "flag 42 is still missing";
    EXPECT_TRUE(record.SetUnlocked(CPlayRecord::kUnlockCount - 1));
    EXPECT_EQ(record.GetUnlocked(0), 1);
}

TEST_F(ForcesTextTest, TownAccessors) {
    // The two text blocks adjoin: name row 5716 + 299 is 6015, directly before the second block at
    // 6016. Id 299 would therefore show a block start that is off by one.
    BindTexts({{5716 + 299, "Xinye"}, {6016 + 299, "a small town"}}, {});
    CTown town;
    town.id = 299;
    EXPECT_TRUE(town.IsValid());
    EXPECT_STREQ(town.GetName(), "Xinye");
    EXPECT_STREQ(town.GetText2(), "a small town");
    // An octal escape takes at most three digits, so \033CL is the escape character followed by
    // the letters C and L.
    EXPECT_STREQ(town.GetColoredName(), "\033CL\033EMXinye\033R");
    // A stored share above 100 reads as 100, and slot 4, past the four shares, reads as 0.
    town.share = {120, 100, 0, 33};
    EXPECT_EQ(town.GetShare(0), 100);
    EXPECT_EQ(town.GetShare(3), 33);
    EXPECT_EQ(town.GetShare(4), 0);
    town.SetShareCityId(0, 59);
    // 60 is not a city id and slot 4 does not exist; both calls leave nothing behind and the
    // getter answers -1.
    town.SetShareCityId(1, 60);
    town.SetShareCityId(4, 3);
    EXPECT_EQ(town.GetShareCityId(0), 59);
    EXPECT_EQ(town.GetShareCityId(1), -1);
    EXPECT_EQ(town.GetShareCityId(4), -1);
    // Only the row for id 299 was given a name. Validity thus depends on the bound text as well as
    // on the id.
    town.id = 298;
    EXPECT_FALSE(town.IsValid()) << "a town without a name";
}

TEST(JishouTest, TitleAndTextKeepTheirLimits) {
    CJishou entry;
    entry.SetTitle("abc");
    EXPECT_STREQ(entry.title.data(), "abc");
    // The title has room for three bytes and a NUL. A longer one is refused whole rather than
    // shortened, while a null pointer empties the title.
    entry.SetTitle("abcd");
    EXPECT_STREQ(entry.title.data(), "abc") << "a 4-byte title keeps the old one";
    entry.SetTitle(nullptr);
    EXPECT_STREQ(entry.title.data(), "");
    // 62 characters are the most the text can take. At 63 the setter keeps the old text, which is
    // why x and not y is still there.
    const std::string longest(62, 'x');
    entry.SetText(longest.c_str());
    EXPECT_EQ(std::string(entry.text.data()), longest);
    entry.SetText(std::string(63, 'y').c_str());
    EXPECT_EQ(std::string(entry.text.data()), longest);
    entry.SetText("short");
    EXPECT_STREQ(entry.text.data(), "short");
}

TEST(JishouTest, TextsReadWithoutTheirEndAreTerminated) {
    // A body whose title and text fill their fields with no NUL, the text ending on a lead byte.
    ByteWriter body;
    body.U16(5).U8(3).Bytes("ABCD");
    // 62 letters and the lead byte 0xA4 make 63 bytes, the whole text field. Its last byte has to
    // become the NUL, which also removes the half character. The title loses its D in the same
    // way.
    std::string text(62, 'q');
    text += '\xA4';
    body.Bytes(text).U8(1).I32(-2).I32(3).U8(1);
    ASSERT_EQ(body.Size(), CJishou::kBodySize);
    CJishou entry;
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, CJishou::kBodySize, body.Str().data()));
    ASSERT_TRUE(entry.Serialize(archive));
    EXPECT_STREQ(entry.title.data(), "ABC");
    EXPECT_EQ(std::string(entry.text.data()), std::string(62, 'q'));
    // The value that follows the texts checks that terminating them did not shift the fields read
    // afterwards.
    EXPECT_EQ(entry.entryValueA, -2);
}

TEST(SocialRecordTest, MarksAndClear) {
    CSocialRecord record;
    // Officer n is bit n % 8 of byte n / 8: 1299 is 162 * 8 + 3, hence 0x08 in byte 162. If 1300
    // were not ignored, it would set bit 4 there and give 0x18.
    record.MarkBushou(1299);
    record.MarkBushou(0);
    record.MarkBushou(1300);
    EXPECT_EQ(record.bushouSet[2][162], 0x08);
    EXPECT_EQ(record.bushouSet[2][0], 0x01);
    EXPECT_EQ(record.bushouSet[0][0], 0);
    // Clear leaves id 0 as it is but turns id 3 into 0xFF, so the id has to be set again after
    // clearing such a record.
    record.id = 0;
    record.Clear();
    EXPECT_EQ(record.id, 0);
    EXPECT_EQ(record.bushouSet[2][0], 0);
    record.id = 3;
    record.Clear();
    EXPECT_EQ(record.id, 0xFF);
}

// ---------------------------------------------------------------------------------------------
// Master tables

TEST_F(ForcesTextTest, MasterTableGettersAndTexts) {
    BindTexts({{16023 + 399, "sword"}, {16423 + 399, "sword 2"}, {16823 + 399, "sword 3"}, {17263, "heika 2"},
               {17303, "heika 3"}, {15747 + 29, "skill 4"}, {17653 + 299, "tactic 2"}, {18827 + 99, "bond"}},
              {});
    CGame& game = GetGameData();
    CItem& item = game.items[399];
    // The texts are looked up by the record's id, so it must be set before any of them is read.
    item.id = 399;
    EXPECT_STREQ(item.GetName(), "sword");
    EXPECT_STREQ(item.GetText2(), "sword 2");
    EXPECT_STREQ(item.GetText3(), "sword 3");
    item.ownerId = 1300;
    EXPECT_EQ(item.GetOwnerId(), -1);
    item.ownerId = 1299;
    EXPECT_EQ(item.GetOwnerId(), 1299);
    game.heikas[0].id = 0;
    EXPECT_STREQ(game.heikas[0].GetText2(), "heika 2");
    EXPECT_STREQ(game.heikas[0].GetText3(), "heika 3");
    game.skills[29].id = 29;
    EXPECT_STREQ(game.skills[29].GetText4(), "skill 4");
    // The record still sits in slot 29, but its text now follows id 30 and comes back empty.
    game.skills[29].id = 30;
    EXPECT_STREQ(game.skills[29].GetText4(), "");
    game.tactics[299].id = 299;
    EXPECT_STREQ(game.tactics[299].GetText2(), "tactic 2");
    game.kizunas[99].id = 99;
    EXPECT_STREQ(game.kizunas[99].GetName(), "bond");

    CTactics tactic;
    // The getter limits the cost to 200; the field itself keeps 250.
    tactic.tacticCost = 250;
    EXPECT_EQ(tactic.GetCost(), 200);
    EXPECT_EQ(tactic.param[10], 0xFF);
    EXPECT_EQ(tactic.param[42], 0xFF);
    EXPECT_EQ(tactic.param[45], 0xFF);
    EXPECT_EQ(tactic.param[46], 0);
    CRank rank;
    rank.rankLevel = 12;
    rank.rankLevel2 = 9;
    EXPECT_EQ(rank.GetLevel(), 10);
    EXPECT_EQ(rank.GetLevel2(), 9);
    CHeika heika;
    EXPECT_EQ(heika.attr[0], 0xFF);
    EXPECT_EQ(heika.attr[4], 0xFF);
    EXPECT_EQ(heika.attr[1], 0);
    // The defaults differ by position: the first words start at -5000 and the one at index 3 at
    // -1.
    CQuest quest;
    EXPECT_EQ(quest.wordsB[0], -5000);
    EXPECT_EQ(quest.wordsB[2], -5000);
    EXPECT_EQ(quest.wordsB[3], -1);
    EXPECT_EQ(quest.bytesA[0], 0xFF);
    CScenario scenario;
    EXPECT_EQ(scenario.GetId(), -1);
    scenario.id = 99;
    EXPECT_EQ(scenario.GetId(), 99);
}

TEST(MenshikiTest, DatesUpToTheStartCount) {
    struct Case {
        int year;
        int month;
        bool known;
    };
    // Start: year 190, month 3.
    const Case cases[] = {{190, 3, true},  {190, 4, false}, {189, 11, true}, {191, 0, false},
                          {-5, 11, true},  {400, 0, false}, {190, -7, true}, {190, 20, false}};
    // The results follow from comparing year * 12 + month with the start, 190 * 12 + 3 = 2283,
    // which itself still counts. 189/11 gives 2279 and is known, 191/0 gives 2292 and is not.
    // Months outside 0-11 carry over in the same sum: 190/-7 is 2273.
    for (const Case& c : cases) {
        CMenshiki date;
        date.year = static_cast<std::int16_t>(c.year);
        date.month = static_cast<std::int16_t>(c.month);
        EXPECT_EQ(date.IsDatedBy(190, 3), c.known) << c.year << "/" << c.month;
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged army bodies

// The bytes of an army body up to and including its state stack's top, then its ten state
// records (state index, target kind and index, parameter), the second aimed at a kind.
ByteWriter ArmyHead(std::uint32_t top, std::uint32_t secondKind = 0) {
    ByteWriter w;
    w.U8(0).U8(0xFF).U16(3);
    for (int i = 0; i < 10; ++i) w.U16(0xFFFF);
    w.Fill(16).U16(0).U16(0xFFFF);
    w.I32(0).U32(0);  // the path: list id, no elements
    w.U8(0xFF).U8(0xFF).U16(0xFFFF).U16(0xFFFF).U16(0xFFFF);
    // The top is the index of the uppermost record and not a count: 0 means one state, and 10 is
    // the first value outside the ten records.
    w.U32(top);
    for (std::uint32_t i = 0; i < 10; ++i) w.U32(i == 0 ? 1 : 0).U32(i == 1 ? secondKind : 0).U16(0xFFFF).U32(0);
    return w;
}

// The rest of a body after its states: state code, target, flags, player flag, waypoints.
void ArmyTail(ByteWriter& w, std::uint8_t targetKind, std::uint32_t waypointCount, std::uint32_t waypointKind) {
    w.U8(0).U8(targetKind).U16(targetKind == 2 ? 5 : 0xFFFF).U8(0).U8(0).U8(0).U32(waypointCount);
    // At most four waypoints are written whatever the count says, so a case can claim a huge
    // number without building a huge body.
    for (std::uint32_t i = 0; i < waypointCount && i < 4; ++i) w.U32(waypointKind).U16(0xFFFF);
}

TEST(GunzeiTest, DamagedBodiesAreRefused) {
    struct Case {
        const char* what;
        ByteWriter body;
        bool ok;
    };
    std::vector<Case> cases;
    {
        // The sound body proves that the two helpers produce a layout the reader accepts; without
        // it, the refusals below could come from a mistake in the helpers.
        ByteWriter w = ArmyHead(0);
        ArmyTail(w, 2, 1, 4);
        cases.push_back({"a sound body", w, true});
    }
    {
        ByteWriter w = ArmyHead(10);
        ArmyTail(w, 0, 0, 0);
        cases.push_back({"a top above the ten records", w, false});
    }
    {
        // The top is 1 here so that the second record, the one with the bad kind, is part of the
        // stack in use.
        ByteWriter w = ArmyHead(1, 9);
        ArmyTail(w, 0, 0, 0);
        cases.push_back({"a state aimed at kind 9", w, false});
    }
    {
        ByteWriter w = ArmyHead(0);
        ArmyTail(w, 9, 0, 0);
        cases.push_back({"a target of kind 9", w, false});
    }
    {
        ByteWriter w = ArmyHead(0);
        ArmyTail(w, 0, 2, 7);
        cases.push_back({"a waypoint of kind 7", w, false});
    }
    {
        ByteWriter w = ArmyHead(0);
        ArmyTail(w, 0, 0x40000000, 1);
        cases.push_back({"more waypoints than the stream holds", w, false});
    }
    {
        // The head is written by hand because ArmyHead has a fixed empty path. The filler covers
        // all 129 elements of four bytes and 64 bytes more, so the path itself does not run out of
        // data.
        ByteWriter w;
        w.U8(0).U8(0xFF).U16(3);
        for (int i = 0; i < 10; ++i) w.U16(0xFFFF);
        w.Fill(16).U16(0).U16(0xFFFF);
        w.I32(0).U32(129);
        w.Fill(129 * 4 + 64);
        cases.push_back({"a path of 129 elements", w, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGunzei army;
        army.id = 2;
        CArchive archive;
        ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(c.body.Size()),
                                         c.body.Str().data()));
        const bool ok = army.Serialize(archive);
        EXPECT_EQ(ok, c.ok);
        // A refusal must also mark the archive as failed, so that a caller who checks just the
        // archive notices it.
        EXPECT_EQ(archive.Failed(), !c.ok);
        EXPECT_LE(army.states.Count(), CGunzeiStateStack::kCapacity);
        if (c.ok) {
            EXPECT_EQ(archive.Position(), c.body.Size());
            EXPECT_EQ(army.target.Kind(), TargetKind::Place);
            EXPECT_EQ(army.target.Index(), 5);
            EXPECT_EQ(army.targets.size(), 1u);
        } else {
            // Even a refused army must be left usable, with one state on its stack and not a
            // half-read one.
            EXPECT_EQ(army.states.Count(), 1u) << "reset to its standing state";
        }
    }
}

}  // namespace
}  // namespace zorel::test
