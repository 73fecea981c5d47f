// The short force label, the place labels by kind, the film and condition texts and which faces
// may be given to whom.
#include "rules/labels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/environment.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/road_graph_fixture.h"
#include "text/text_getters.h"

namespace zorel::test {
namespace {

using W = World;

// Checks the labels and the availability rules against numbered test texts, where a text that is
// not overridden reads as its own number, such as t210 for text 210. Each test loads its
// overrides, calls the lookups and compares the strings or the yes and no answers. An empty text
// counts as a missing name, condition or title. The play settings are shared through
// GetEnvironment, so the fixture resets them before and after each test.
constexpr int kStateNames = 6406;
constexpr int kAltFaceNames = 19780;

class LabelsTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{12863, "-suffix"}});
        GetEnvironment().ResetPlayConfig();
    }
    void TearDown() override {
        GetEnvironment().ResetPlayConfig();
        ClearRoadGraph();
        RulesMessageTest::TearDown();
    }
};

TEST_F(LabelsTest, ForceLabels) {
    // Both titles are four bytes long, one more than the label can hold beside its terminator.
    // After the first character of title 5, or after "ab", one byte is left, too little for a
    // double-byte character.
    LoadTestTexts({{kStateNames + 5, "\xA4\x40\xA4\x41"}, {kStateNames + 6, "ab\xA4\x40"}});
    // Filled with x, so the comparison proves that all four bytes are cleared and not just the
    // first.
    char label[4] = {'x', 'x', 'x', 'x'};
    GetCityForceLabelById(label, W::kLuoyang);  // held by no force
    EXPECT_EQ(std::memcmp(label, "\0\0\0\0", 4), 0);
    std::memset(label, 'x', 4);
    GetCityForceLabel(label, nullptr);
    EXPECT_EQ(std::memcmp(label, "\0\0\0\0", 4), 0);

    CForce& wei = world.Force(W::kWei);
    wei.titleCode = 5;
    GetCityForceLabelById(label, W::kXuchang);
    EXPECT_STREQ(label, "\xA4\x40") << "one double-byte character fits";
    wei.titleCode = 6;
    GetCityForceLabelById(label, W::kXuchang);
    EXPECT_STREQ(label, "ab") << "a character that does not fit whole is left out";
    // 43 lies above the state titles, so the label falls back to the ruler's name, cut to three
    // bytes.
    wei.titleCode = 43;
    GetCityForceLabelById(label, W::kXuchang);
    EXPECT_EQ(std::string(label), std::string(GetBushouName(W::kCao)).substr(0, 3)) << "the ruler's name";
}

TEST_F(LabelsTest, PlaceLabels) {
    // Place names start at text 210, so this blanks the name of place 400.
    LoadTestTexts({{210 + 400, ""}});
    ASSERT_TRUE(LoadRoadGraph("target 0 0 0\ncity 0 65535\n"));
    EXPECT_EQ(std::string(GetPlaceLabel(0, kPlaceLabelCitySuffix)), std::string("t5250") + "-suffix");
    EXPECT_STREQ(GetPlaceLabel(0, kPlaceLabelGate), "t210") << "the place name";
    EXPECT_STREQ(GetPlaceLabel(0, kPlaceLabelAny), "t5250");
    EXPECT_STREQ(GetPlaceLabel(361, kPlaceLabelGate), "t5677");
    EXPECT_STREQ(GetPlaceLabel(361, kPlaceLabelCity), "t571");
    // Place 65 is town 5, counted from place 60, and town names start at text 5716: 5716 + 5 =
    // 5721.
    EXPECT_STREQ(GetPlaceLabel(65, kPlaceLabelGate), "t5721") << "a town whatever the kind";
    EXPECT_EQ(GetPlaceLabel(400, kPlaceLabelAny), nullptr) << "an empty place name";
    EXPECT_EQ(GetPlaceLabel(2500, kPlaceLabelAny), nullptr);
    EXPECT_EQ(GetPlaceLabel(1, kPlaceLabelCitySuffix), nullptr) << "a place of no city";
}

TEST_F(LabelsTest, ConditionAndFilmTexts) {
    LoadTestTexts({{19193 + 4, ""}, {19601 + 3, ""}});
    EXPECT_TRUE(HasPlayRecordUnlockText(0));
    EXPECT_FALSE(HasPlayRecordUnlockText(4));
    EXPECT_FALSE(HasPlayRecordUnlockText(100));
    EXPECT_TRUE(HasMovieTitle(0));
    EXPECT_FALSE(HasMovieTitle(3));
    EXPECT_FALSE(HasMovieTitle(18)) << "a content-pack film without its table";
    EXPECT_FALSE(HasMovieTitle(35));
}

TEST_F(LabelsTest, Faces) {
    LoadTestTexts({});
    // Kept as a string of its own, because the tables it was read from are released before the
    // name goes into the new text.
    const std::string named = GetBushouName(699);
    ReleaseTextTables();
    LoadTestTexts({{kAltFaceNames, "one " + named + " two"}});
    CEnvironment& env = GetEnvironment();
    struct Case {
        int face;
        int officer;
        bool expected;
    };
    // An officer of -1 asks about the face alone. The neighbours 1018 and 1019, and 1265 and 1266,
    // mark where availability ends while the unlocks are off.
    const Case locked[] = {{0, -1, false},     {1, -1, true},     {1018, -1, true},  {1019, -1, false},
                           {1021, -1, true},  {1068, -1, true},  {1100, -1, false}, {1130, -1, true},
                           {1265, -1, true},  {1266, -1, false}, {1299, -1, false}, {1300, 5, false},
                           {1400, -1, false}};
    for (const Case& c : locked) EXPECT_EQ(IsKaoIdAvailable(c.face, c.officer), c.expected) << c.face;
    env.playConfig[CEnvironment::kFaceUnlocks] = 1;
    env.playConfig[CEnvironment::kAltFaceUnlocks] = 1;
    // With both unlocks on, 1019 and 1100 change to available. Face 1100 is still tied to the
    // names in its text: officer 699 is listed there, 700 and 5 are not.
    const Case unlocked[] = {{1019, -1, true}, {1100, -1, true}, {1100, 699, true},
                             {1100, 700, false}, {1100, 5, false}, {1101, -1, false}};
    for (const Case& c : unlocked)
        EXPECT_EQ(IsKaoIdAvailable(c.face, c.officer), c.expected) << c.face << " " << c.officer;
}

}  // namespace
}  // namespace zorel::test
