// The officers' voice lookups in the test world: the table a kind reads, the draw that holds for
// a day, the form of address that picks the line and the fixed lines; the message id of each.
#include <gtest/gtest.h>

#include <set>

#include "data/bushou.h"
#include "rules/address_forms.h"
#include "sound/officer_voice.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// The birthplace byte serves as the voice type, the column read in each voice table. The four
// officers get type 3, so expected lines can be looked up as GetVoiceTableEntry(table, 3).
class OfficerVoiceTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        for (int id : {W::kCao, W::kXun, W::kXiahou, W::kLiu}) Rec(id)->birthplace = 3;
    }
    // A negative listener id becomes a null listener, which the lookup accepts.
    int Cue(int kind, int speaker, int listener = -1, int* message = nullptr) {
        return GetOfficerVoiceCue(kind, Rec(speaker), listener >= 0 ? Rec(listener) : nullptr, message);
    }
};

TEST_F(OfficerVoiceTest, TheTableOfTheKindAndTheTypeGiveTheLineAndItsMessage) {
    struct Case {
        int kind, type, voice, message;
        const char* why;
    };
    // A line's message id is its voice number plus 49284, so voice 758 gives message 50042.
    // Without a line the voice is -1 and the message is 50000, not the sum 49283.
    for (const Case& c : {Case{94, 14, -1, 50000, "type 14 has no line in table 2"},
                          Case{94, 0, 758, 758 + 49284, "table 2, type 0"},
                          Case{94, 18, 824, 824 + 49284, "type 18 says type 1's line"},
                          Case{96, 42, 2133, 2133 + 49284, "table 0, the last type"},
                          Case{96, 43, -1, 50000, "no type above 42"},
                          Case{96, 255, -1, 50000, "none read as -1"},
                          Case{133, 0, -1, 50000, "no kind above 132"},
                          Case{98, 255, 4003, 4003 + 49284, "a fixed line needs no voice"},
                          Case{116, 255, 4014, 4014 + 49284, "the last fixed line"},
                          Case{105, 255, 1765, 1765 + 49284, "the second run of fixed lines"}}) {
        // One officer is reused for all cases, and only his type byte changes. The byte is
        // unsigned, so 255 is stored as it is and stands for no voice type.
        Rec(W::kDian)->birthplace = static_cast<std::uint8_t>(c.type);
        int message = 0;
        EXPECT_EQ(Cue(c.kind, W::kDian, -1, &message), c.voice) << c.why;
        EXPECT_EQ(message, c.message) << c.why;
    }
    int message = 0;
    EXPECT_EQ(GetOfficerVoiceCue(94, nullptr, nullptr, &message), -1) << "no speaker";
    EXPECT_EQ(message, 50000);
    EXPECT_EQ(GetVoiceTableEntry(21, 5), GetVoiceTableEntry(19, 5));
    EXPECT_EQ(GetVoiceTableEntry(22, 5), GetVoiceTableEntry(20, 5));
    EXPECT_NE(GetVoiceTableEntry(23, 5), GetVoiceTableEntry(21, 5));
    // Sample 0 of an officer of type 3 is the entry of table 21 in that column.
    EXPECT_EQ(GetOfficerSampleVoice(Rec(W::kCao), 0), GetVoiceTableEntry(21, 3));
}

// Checks the whole table data: each entry is either -1 for no line or a number from 717 to 4002.
// The fixed lines from 4003 up lie outside the tables.
TEST_F(OfficerVoiceTest, EveryLineOfTheTablesIsAVoiceNumberOfTheRange) {
    for (int t = 0; t < kVoiceTables; ++t) {
        for (int type = 0; type < kVoiceTypes; ++type) {
            const int v = GetVoiceTableEntry(t, type);
            EXPECT_TRUE(v == -1 || (v >= 717 && v <= 4002)) << t << " " << type << " " << v;
        }
    }
}

TEST_F(OfficerVoiceTest, TheDrawOfKindSevenHoldsAllDayAndChangesWithTheDays) {
    std::set<int> lines;
    for (int day = 0; day < 20; ++day) {
        world.SetDay(day);
        // The repeated calls would differ if each one drew anew; the result may depend on the day
        // but not on how often it is asked for.
        const int first = Cue(7, W::kCao);
        for (int again = 0; again < 3; ++again) EXPECT_EQ(Cue(7, W::kCao), first) << "day " << day;
        EXPECT_TRUE(first == GetVoiceTableEntry(138, 3) || first == GetVoiceTableEntry(139, 3)) << first;
        lines.insert(first);
    }
    EXPECT_EQ(lines.size(), 2u) << "both tables of the pair are drawn over twenty days";
}

TEST_F(OfficerVoiceTest, TheFormOfAddressPicksTheKindWhoseLineIsSaid) {
    // Kind 117 uses kinds 36, 37 and 38 by the form; with no listener, or the speaker himself,
    // kind 38's draw.
    EXPECT_EQ(Cue(117, W::kCao, W::kCao), Cue(38, W::kCao));
    EXPECT_EQ(Cue(117, W::kCao), Cue(38, W::kCao));
    // The expected kind is worked out from the form the rules give this pair, so the test holds
    // whichever form that is. Form 1, for example, leads kind 117 to kind 37 and kind 127 to kind
    // 70.
    const int form = GetBushouAddressForm(Rec(W::kCao), Rec(W::kXun));
    const int expected = form == 0 ? Cue(36, W::kCao) : form == 1 ? Cue(37, W::kCao) : Cue(38, W::kCao);
    EXPECT_EQ(Cue(117, W::kCao, W::kXun), expected) << "form " << form;
    // Kind 127 is two-way: form 0 kind 69, any other kind 70.
    EXPECT_EQ(Cue(127, W::kCao, W::kXun), form == 0 ? Cue(69, W::kCao) : Cue(70, W::kCao));
}

TEST_F(OfficerVoiceTest, KindOneTwentyBetweenTheTwoNamedOfficersAsEqualsUsesKindFortySeven) {
    // All three officers share type 4 and, as asserted below, address each other as equals in the
    // pairs used. That leaves the officers' identity as the only thing that can choose between
    // kinds 47 and 48.
    for (int id : {359, 241, 242}) {
        CBushou& o = world.AddFree(id, W::kLuoyang);
        o.birthplace = 4;
    }
    ASSERT_EQ(GetBushouAddressForm(Rec(359), Rec(241)), kAddressAsEqual);
    ASSERT_EQ(GetBushouAddressForm(Rec(241), Rec(359)), kAddressAsEqual);
    ASSERT_EQ(GetBushouAddressForm(Rec(359), Rec(242)), kAddressAsEqual);
    // If both kinds gave the same line, the expectations below would pass whichever was used.
    ASSERT_NE(Cue(47, 359), Cue(48, 359)) << "the two kinds differ for this fixture";
    EXPECT_EQ(Cue(120, 359, 241), Cue(47, 359));
    EXPECT_EQ(Cue(120, 241, 359), Cue(47, 241)) << "in either role";
    EXPECT_EQ(Cue(120, 359, 242), Cue(48, 359)) << "another equal";
    EXPECT_EQ(Cue(120, 359), Cue(48, 359)) << "no listener";
}

}  // namespace
}  // namespace zorel::test
