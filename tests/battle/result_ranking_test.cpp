// The merit ranking's rows and the result messages: who stands in which row with which place, a
// tie, a kept row, the header of an unknown place, an unsigned merit, and the messages' gold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_result.h"
#include "battle/screen/result_message_win.h"
#include "battle/screen/result_ranking_win.h"
#include "data/game.h"
#include "rules/labels.h"
#include "rules/player_record.h"
#include "tests/text/message_fixture.h"
#include "text/chinese_number.h"
#include "ui/system/message_win.h"

namespace {

// Checks the two windows shown after a battle, the merit ranking and the result messages.
// RankingOf builds a ranking list from parallel officers and merits, which must be equally long;
// Fill turns it into four rows and a header, and the row and caption texts exist only after
// BuildTexts or BuildCaption. RowOfficers reads the rows back, with -1 for an empty one. The
// message tests open a window in a mode, show it with the message log running and count the logged
// messages. They work on the global player record, so the gold test sets its own starting sum.
std::vector<SMeritEntry> RankingOf(const std::vector<int>& officers, const std::vector<std::uint32_t>& merits) {
    std::vector<SMeritEntry> list;
    for (std::size_t n = 0; n < officers.size(); ++n) {
        SMeritEntry e;
        e.officer = officers[n];
        e.merit = merits[n];
        e.unitFlag = static_cast<std::uint8_t>(n % 2);
        e.oneOnOneFlag = 1;
        list.push_back(e);
    }
    return list;
}

std::vector<int> RowOfficers(const CBattleResultSenkouRankingWin& w) {
    std::vector<int> o;
    for (const auto& row : w.rows) o.push_back(row.officer);
    return o;
}

// The first three rows hold the top three and the fourth is kept for a player ranked below them.
// Officer 16 is seventh, so he follows 10, 11 and 12 with place 7; a player already among the
// three, or not ranked, leaves the fourth row at officer -1 and place 0.
TEST(MeritRankingTest, ThePlayersRowByHisPlace) {
    struct Case {
        const char* what;
        int player;
        std::vector<int> rows;
        int fourthPlace;
    };
    const std::vector<SMeritEntry> list =
        RankingOf({10, 11, 12, 13, 14, 15, 16}, {900, 800, 700, 600, 500, 400, 300});
    const Case cases[] = {
        {"seventh: the fourth row with his place", 16, {10, 11, 12, 16}, 7},
        {"first: only his own row", 10, {10, 11, 12, -1}, 0},
        {"third: only his own row", 12, {10, 11, 12, -1}, 0},
        {"not ranked: no fourth row", 99, {10, 11, 12, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBattleResultSenkouRankingWin w;
        w.Fill(list, 3, c.player);
        EXPECT_EQ(RowOfficers(w), c.rows);
        EXPECT_EQ(w.rows[3].place, c.fourthPlace);
    }
    CBattleResultSenkouRankingWin shortList;
    shortList.Fill(RankingOf({10, 16}, {900, 300}), 3, 16);
    EXPECT_EQ(RowOfficers(shortList), (std::vector<int>{10, 16, -1, -1})) << "ranked second of two";
}

TEST(MeritRankingTest, ATieFlagsTheLowerRowAndHidesItsPlace) {
    CBattleResultSenkouRankingWin w;
    // Officers 10 and 11 share 500. Only the second is flagged, since a row is compared with the
    // one above it; 400 differs from 500, so the third is not.
    w.Fill(RankingOf({10, 11, 12}, {500, 500, 400}), 3, 10);
    EXPECT_EQ(w.rows[0].tie, 0);
    EXPECT_EQ(w.rows[1].tie, 1);
    EXPECT_EQ(w.rows[2].tie, 0);
    w.rows[1].BuildTexts();
    EXPECT_STREQ(w.rows[1].placeText, "");
    EXPECT_STREQ(w.rows[1].meritText, "500") << "its merit still shows";
}

TEST(MeritRankingTest, AKeptRowKeepsItsOfficer) {
    CBattleResultSenkouRankingWin w;
    w.rows[2].SetRow(40, 3, 100, 0, 0);
    w.rows[2].keep = 1;
    // The list's third officer, 12, would belong in row 2, but the kept row is passed over and he
    // appears nowhere.
    w.Fill(RankingOf({10, 11, 12}, {900, 800, 700}), 3, 10);
    EXPECT_EQ(w.rows[2].officer, 40);
    EXPECT_EQ(w.rows[1].officer, 11);
}

TEST(MeritRankingTest, AnUnknownPlaceLeavesTheHeaderEmptyAndMeritIsUnsigned) {
    CBattleResultSenkouRankingWin w;
    // 3000000000 is above 2147483647, the largest signed 32-bit value; printed as signed it would
    // come out as -1294967296.
    w.Fill(RankingOf({10}, {3000000000u}), 2500, 10);
    EXPECT_STREQ(w.header.name, "");
    w.rows[0].BuildTexts();
    EXPECT_STREQ(w.rows[0].meritText, "3000000000");
    w.rows[0].SetRow(1300, 1, 5, 1, 1);
    EXPECT_EQ(w.rows[0].officer, -1) << "an officer of 1300 or more empties the row";
}

// The header names the battlefield through its caption message: a city, a gate, a town or a
// place of its own by the place's number.
class MeritRankingHeaderTest : public zorel::test::MessageFixture {};

TEST_F(MeritRankingHeaderTest, TheHeaderNamesThePlaceInItsCaption) {
    LoadTexts();
    LoadMessages({{12861, "battle of {s0}"}, {12863, " near"}});
    struct Case {
        int place;
        int kind;
        const char* name;
    };
    const Case cases[] = {
        {3, kPlaceLabelAny, "g5253"},          // a city by its name
        {365, kPlaceLabelAny, "g5681"},        // the sixth gate
        {61, kPlaceLabelAny, "g5717"},         // the second town
        {1200, kPlaceLabelAny, "g1410"},       // a place of its own
        {2500, kPlaceLabelAny, ""},            // no place: no header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        CBattleResultSenkouRankingWin w;
        w.Fill(RankingOf({10}, {900}), c.place, 10, c.kind);
        EXPECT_STREQ(w.header.name, c.name);
        w.header.BuildCaption();
        // Without a name the caption must be empty as a whole, not the bare "battle of " with
        // nothing after it.
        EXPECT_EQ(std::string(w.header.caption), c.name[0] == '\0' ? std::string() : "battle of " + std::string(c.name));
    }
}

TEST(MeritRankingTest, ALongNameIsCutOnAWholeCharacter) {
    std::string family;
    std::string given;
    for (int i = 0; i < 8; ++i) family += "\xA4\x40";
    for (int i = 0; i < 9; ++i) given += "\xA4\x47";
    // The names take 16 and 18 bytes, two to a character, 34 in all. The buffer has room for 31
    // and the terminator, but a cut at 31 would split a character, so the result is 30 bytes: the
    // whole family name and seven characters of the given name.
    char out[32];
    JoinRankingName(out, family.c_str(), given.c_str());
    EXPECT_EQ(std::strlen(out), 30u);
    EXPECT_EQ(std::string(out, 16), family);
}

TEST(ResultMessagesTest, ModeZeroHandsOverThreeHundredGoldBetweenItsMessages) {
    struct Case {
        int before;
        int after;
    };
    // The first case is a plain 1000 + 300. In the second 499900 + 300 would be 500200, and the
    // player's money stops at 500000.
    for (const Case c : {Case{1000, 1300}, Case{499900, 500000}}) {
        CPlayer& player = GetGameData().player;
        (void)player.SubMoney(player.GetMoney());
        (void)player.AddMoney(c.before);
        StartMessageLog();
        CBattleResultMessageWin w;
        w.OpenMode(0, 3, 4, 0);
        w.ShowMessage();
        const std::vector<std::string> log = TakeMessageLog();
        StopMessageLog();
        EXPECT_EQ(w.shown, 1);
        EXPECT_EQ(player.GetMoney(), c.after);
        int shows = 0;
        // Finding the word with rfind at position 0 is a prefix test: only log lines that begin
        // with "Speaker" or "Wait" count as a message shown.
        for (const std::string& line : log)
            if (line.rfind("Speaker", 0) == 0 || line.rfind("Wait", 0) == 0) ++shows;
        EXPECT_EQ(shows, 2);
        w.Close();
        EXPECT_EQ(w.mode, -1);
    }
}

TEST(ResultMessagesTest, EachModeShowsItsSteps) {
    // Indexed by mode, so modes 0, 1 and 3 show two messages and the other four show one. The
    // loop's bound of 7 must match the table's length.
    const int steps[] = {2, 2, 1, 2, 1, 1, 1};
    for (int mode = 0; mode < 7; ++mode) {
        SCOPED_TRACE(mode);
        StartMessageLog();
        CBattleResultMessageWin w;
        w.OpenMode(mode, 3, 4, 2);
        w.ShowMessage();
        int shows = 0;
        for (const std::string& line : TakeMessageLog())
            if (line.rfind("Speaker", 0) == 0 || line.rfind("Wait", 0) == 0) ++shows;
        StopMessageLog();
        EXPECT_EQ(shows, steps[mode]);
        w.Close();
    }
}

TEST(ResultMessagesTest, PlacesAreWrittenInChineseNumerals) {
    struct Case {
        long long n;
        const char* text;
    };
    // Covers a single digit, a bare ten, a ten with a unit, and a hundred whose tens place is
    // empty, the points where the written form changes shape.
    const Case cases[] = {{2, "\xA4\x47"}, {10, "\xA4\x51"}, {15, "\xA4\x51\xA4\xAD"}, {105, "\xA4\x40\xA6\xCA\xB9\x73\xA4\xAD"}};
    for (const Case& c : cases) {
        char out[64];
        FormatChineseNumber(out, sizeof out, c.n);
        EXPECT_STREQ(out, c.text) << c.n;
    }
}

}  // namespace
