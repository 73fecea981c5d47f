// The per-group getters, the officer name parts from their three sources, and the name rings.
#include "text/text_getters.h"

#include <cstring>
#include <string>

#include "data/game.h"
#include "tests/text/text_fixture.h"
#include "text/big5_text.h"

namespace {

class TextGettersTest : public zorel::test::TextFixture {
protected:
    // Officer records written by a case sit in the game data, not in the text tables, so they are
    // reset here or a later case could read them. The base class then releases the tables before
    // it compares the heap's free bytes.
    void TearDown() override {
        ResetGameData();
        TextFixture::TearDown();
    }
};

TEST_F(TextGettersTest, GroupsReadTheirBasePlusIndex) {
    LoadTexts();
    struct Case {
        const char* (*get)(int);
        int n;
        const char* text;
    };
    // Since row N reads "g<N>", each expected text gives away the group's first row: city 59 reads
    // g5309, so cities start at row 5250, and index 60 has to be empty although row 5310 holds a
    // text. Movies 17 and 34 both count from row 19601, with 18 and 23 empty between them.
    const Case cases[] = {
        {GetCityName, 59, "g5309"},          {GetCityName, 60, ""},           {GetCityName, -1, ""},
        {GetKokugouName, 42, "g6448"},       {GetKokugouName, 43, ""},        {GetPlaceName, 2499, "g2709"},
        {GetTurnText4, 3, "g3"},             {GetTurnText5, 0, "g18373"},     {GetRegionName, 5, "g5215"},
        {GetMibunName, 19, "g15656"},        {GetMibunName, 20, ""},          {GetItemName, 399, "g16422"},
        {GetTacticsName, 0, "g17353"},       {GetKizunaName, 99, "g18926"},   {GetBushouStateName, 7, "g19323"},
        {GetCityValueName4b, 0, "g19335"},   {GetForceValueName5, 4, "g19339"},
        {GetUnlockText31, 29, "g19809"},     {GetUnlockText31, 30, ""},  // beyond the table's last row
        {GetScenarioTitle, 0, "g4"},         {GetScenarioTitle, 100, ""},     {GetScenarioExplanation, 99, "g203"},
        {GetBgmName, 99, "g19500"},          {GetBgmName, 150, ""},           {GetBgmName, 200, ""},
        {GetMovieName, 17, "g19618"},        {GetMovieName, 18, ""},          {GetMovieName, 23, ""},
        {GetMovieName, 34, "g19635"},        {GetMovieName, 35, ""},
        // A content-pack scenario reads the game text while the pack tables are not loaded.
        {GetScenarioTitle, 30, "g34"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.get(c.n), c.text) << "index " << c.n;
}

TEST_F(TextGettersTest, EverythingIsEmptyBeforeLoading) {
    EXPECT_STREQ(GetCityName(0), "");
    EXPECT_STREQ(GetBushouName(3), "");
    EXPECT_STREQ(MakeGundanNameById(3), "");
}

TEST_F(TextGettersTest, OfficerNamesFromTheirSources) {
    LoadTexts();
    // Record 50 answers to officer id 750, an offset of 700.
    CBushouStr& registered = GetGameData().bushouStrs[50];
    std::strcpy(registered.familyName, "\xA4\x40\xA4\x41");
    std::strcpy(registered.givenName, "\xA4\x42");
    std::strcpy(registered.secondName, "AB");
    EXPECT_STREQ(GetBushouName(750), "\xA4\x40\xA4\x41\xA4\x42");
    EXPECT_STREQ(GetBushouNameText2(750), "AB");
    EXPECT_STREQ(GetBushouText4(750), "") << "the record holds no fourth text";
    EXPECT_STREQ(GetBushouFullReading(750), "") << "no given-name reading is appended";
    // A field without its terminator is not read past its end.
    std::memset(registered.givenName, 'x', sizeof registered.givenName);
    EXPECT_STREQ(GetBushouGivenName(750), "");

    // Other ids read table rows, family names from 6535 and given names from 7835, so id 3 joins
    // rows 6538 and 7838. The two blocks lie 1300 rows apart: without a range check, id 1300 would
    // take row 7835, a given name, for a family name.
    EXPECT_STREQ(GetBushouName(3), "g6538g7838");
    EXPECT_STREQ(GetBushouFullReading(3), "g10438g11738");
    EXPECT_STREQ(GetBushouFullReading(852), "g11287") << "additional officers get no given-name reading";
    EXPECT_STREQ(GetBushouName(1300), "");
    EXPECT_STREQ(MakeGundanNameById(3), "g6538g7838s588");
}

TEST_F(TextGettersTest, TheSixthNameOverwritesTheFirst) {
    LoadTexts();
    const char* names[6];
    for (int i = 0; i < 6; ++i) names[i] = GetBushouName(i);
    // This compares the pointers, not the texts: five buffers are handed out in turn, so the sixth
    // call gets the first one back wherever earlier cases left the ring. names[0] therefore now
    // reads officer 5, rows 6540 and 7840. A caller that keeps a name for longer must copy it.
    EXPECT_EQ(names[0], names[5]);
    EXPECT_STREQ(names[0], "g6540g7840");
    EXPECT_STREQ(names[1], "g6536g7836") << "the next four stay valid";
}

TEST_F(TextGettersTest, LongNamesAreCutBetweenCharacters) {
    // 15 double-byte characters and one more: 30 bytes fit, the 31st byte would split one.
    std::string family;
    for (int i = 0; i < 15; ++i) family += "\xA4\x40";
    // Rows 6535 and 7835 are both name parts of officer 0. The two-byte given name no longer fits
    // after 30 bytes and is dropped whole, so no lone lead byte is left at the end.
    LoadTexts({{6535, family}, {7835, "\xA4\x41"}}, {{587, "\xAD\x78"}});
    const std::string name = GetBushouName(0);
    EXPECT_EQ(name, family);
    // The suffix, system text 587, is also two bytes long and meets the same limit after a 30-byte
    // name.
    const std::string force = MakeForceTitleName(family.c_str(), false);
    EXPECT_EQ(force, family);
    const std::string highlighted = MakeForceTitleName("\xA4\x40", true);
    // The colour codes enclose the name alone; the suffix follows the closing \033R.
    EXPECT_EQ(highlighted, "\033CJ\033EK\xA4\x40\033R\xAD\x78");
    EXPECT_STREQ(MakeGundanName(nullptr), "");
}

}  // namespace
