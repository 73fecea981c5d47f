// The random registered officer: one seed, one officer; the ranges over many seeds; the names
// drawn from the table and given up when every one is taken; the faces of the sex's ranges.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/editor_random.h"
#include "editor/entry_file.h"
#include "editor/entry_random.h"
#include "platform/codepage.h"
#include "tests/rules/test_world.h"
#include "tools/databuild/name_table_writer.h"

namespace zorel::test {
namespace {

// Feeds the random officer a tiny name table and a short list of tactics, then checks what a
// seeded generator makes of them. The four flags after a name say family name, given name, for men
// and for women, so the last row is a given name for women only. SetUp loads the table and the
// tactics before a test and TearDown empties the table again. Officers sit in slots of the edit
// data, and a test that needs names or faces already taken fills other slots before it draws.
constexpr const char* kRandomEntryNames =
    "韓 1 0 1 1\n"
    "蘇 1 0 1 1\n"
    "承 0 1 1 0\n"
    "子衡 0 1 1 0\n"
    "婉 0 1 0 1\n";

class RandomEntryTest : public ::testing::Test {
protected:
    // A few tactics in play, far apart, so that the tactic takes several draws.
    void SetUp() override {
        LoadNames(kRandomEntryNames);
        auto& tactics = GetGameData().tacticsList;
        tactics.Clear();
        // 260 is in play, yet the range test accepts only ids below 250, so the draw has to pass
        // over it; 249 is the highest id here that may come out.
        for (const std::uint16_t id : {3, 77, 180, 249, 260}) ASSERT_TRUE(tactics.Add(id));
    }
    void TearDown() override { ClearRandomNameTable(); }
    // Turns the text into the table's image and fills the table from it, replacing what SetUp
    // loaded when a test calls it again. It returns void because the ASSERT macros need that.
    static void LoadNames(const std::string& source) {
        std::string image;
        std::string error;
        ASSERT_TRUE(databuild::RandomNameTableImage(source, &image, &error)) << error;
        ASSERT_TRUE(FillRandomNameTable(image.data(), image.size()));
    }
    // Sets only the id and sex 0; the slot's other fields keep what they held. Callers therefore
    // set the names, the face or another sex after this call.
    static CEntryBushou& Slot(int id) {
        CEntryBushou& e = *GetEditData().GetEntryBushou(id);
        e.id = static_cast<std::int16_t>(id);
        e.sex = 0;
        return e;
    }

    TestWorld world;
};

TEST_F(RandomEntryTest, ASeedGivesOneOfficer) {
    CEntryBushou& e = Slot(700);
    CEditorRandom random;
    random.Seed(12345);
    ASSERT_TRUE(RandomizeEntryBushou(e, 0, random));
    std::array<std::uint8_t, kEntryFileRecordSize> record{};
    PackEntryBushouRecord(e, record.data());
    std::string golden;
    // Room for two digits and the terminator. The format pads with a zero, so each byte takes two
    // characters and the string can be compared position by position.
    char hex[4] = {};
    for (std::size_t at = 1056; at < kEntryFileRecordSize; ++at) {
        (void)std::snprintf(hex, sizeof hex, "%02x", record[at]);
        golden += hex;
    }
    // 韓承, face 1168, field B 3, voice 8, abilities 55 77 63 72, aptitudes 1 1 1, tactic 180,
    // skills 0, 1, 9 (abilities 1 + 2 below 3 + 4: three of the first group) and 17, special
    // skill 1, key-retainer skill 1, family head 700, ...
    EXPECT_EQ(std::string(e.familyName) + "/" + e.givenName, platform::Utf8ToCp950("韓") + "/" + platform::Utf8ToCp950("承"));
    // A draw that is added, dropped or moved can shift the values drawn after it, so this
    // comparison can fail even where the range test still passes.
    EXPECT_EQ(golden,
              "00009004030800000000374d3f4801010100b40003030000000000000002000000000000000100000101bc02ffffffffffffffffffff"
              "00010100010002020103ffff");
}

TEST_F(RandomEntryTest, OverManySeedsEveryFieldStaysInItsRange) {
    // The men's faces lie in four separate ranges, 50 + 10 + 11 + 11 = 82 in all, listed one by
    // one so that a lookup decides.
    const std::vector<int> menFaces = [] {
        std::vector<int> faces;
        for (const auto& r : {std::pair{1130, 1179}, {1210, 1219}, {1230, 1240}, {1248, 1258}})
            for (int f = r.first; f <= r.second; ++f) faces.push_back(f);
        return faces;
    }();
    CEditorRandom random;
    for (std::uint32_t seed = 0; seed < 10000; ++seed) {
        // Even seeds make men and odd seeds women, so each sex gets 5000 of the 10000 runs.
        const int sex = static_cast<int>(seed & 1);
        CEntryBushou& e = Slot(700);
        e.sex = static_cast<std::uint8_t>(sex);
        random.Seed(seed);
        ASSERT_TRUE(RandomizeEntryBushou(e, sex, random));
        if (sex == 0) {
            ASSERT_LE(e.birthplace, 9) << seed;
            ASSERT_NE(std::find(menFaces.begin(), menFaces.end(), e.faceId), menFaces.end()) << seed;
        } else {
            ASSERT_TRUE(e.birthplace >= 10 && e.birthplace <= 13) << seed;
            // Three of the men's ranges lie inside 1180 to 1265, so the span alone would let a
            // man's face through; both checks are needed.
            ASSERT_EQ(std::find(menFaces.begin(), menFaces.end(), e.faceId), menFaces.end()) << seed;
            ASSERT_TRUE(e.faceId >= 1180 && e.faceId <= 1265) << seed;
        }
        int skills = 0;
        int sum = 0;
        for (const std::uint8_t level : e.skillLevel) {
            skills += level > 0 ? 1 : 0;
            sum += level;
        }
        ASSERT_TRUE(skills >= 2 && skills <= 4 && sum <= 10) << seed;
        // skillId is used as an index into the levels: it has to name a skill the officer really
        // has.
        ASSERT_GT(e.skillLevel[e.skillId], 0) << seed;
        const int k = e.juushinSkillId;
        ASSERT_TRUE(k == 255 || (k < 17 && k != 4 && k != 5 && k != 11)) << seed;
        ASSERT_TRUE(e.tacticId >= 0 && e.tacticId < 250 && GetGameData().tacticsList.Contains(static_cast<std::uint16_t>(e.tacticId)));
        for (const std::uint8_t a : e.ability) ASSERT_TRUE(a >= 50 && a <= 99);
        // The family head is the officer's own id, the 700 that Slot gave.
        ASSERT_EQ(e.familyHeadId, 700);
    }
}

TEST_F(RandomEntryTest, NamesComeFromTheTableAndAreKeptWhenAllAreTaken) {
    CEditorRandom random;
    random.Seed(3);
    CEntryBushou& woman = Slot(701);
    woman.sex = 1;
    ASSERT_TRUE(RandomizeEntryBushou(woman, 1, random));
    EXPECT_EQ(woman.givenName, platform::Utf8ToCp950("婉"));  // the one woman's given name of the table
    // One family and one given name, and an officer in use bears both: the draw gives up.
    LoadNames("韓 1 0 1 1\n承 0 1 1 0\n");
    // Gives the table's only pair of names to another officer and carries it into the game before
    // the draw, so the single possible name is already taken.
    CEntryBushou& bearer = Slot(702);
    bearer.SetFamilyName("\xC1\xFA");
    bearer.SetGivenName("\xA9\xD3");
    (void)ApplyEntryBushouToGame();
    CEntryBushou& e = Slot(700);
    // Names set beforehand make giving up visible: they are still there afterwards, although the
    // call returns true.
    e.SetFamilyName("\xA4\x40");
    e.SetGivenName("\xA4\x41");
    ASSERT_TRUE(RandomizeEntryBushou(e, 0, random));
    EXPECT_STREQ(e.familyName, "\xA4\x40");
    EXPECT_STREQ(e.givenName, "\xA4\x41");
    // A table without the asked kind gives no name, and no draw divides by nothing.
    LoadNames("婉 0 1 0 1\n");
    ASSERT_TRUE(RandomizeEntryBushou(e, 0, random));
    EXPECT_STREQ(e.familyName, "\xA4\x40");
}

TEST_F(RandomEntryTest, BigFiveNamesCompareByWholeCharacters) {
    // Only whole two-byte characters can match. Two equal single-byte texts compare as different,
    // and so does a lone lead byte with itself, while two empty names are the same.
    struct {
        const char* x;
        const char* y;
        bool same;
    } cases[] = {{"", "", true}, {"\xA4\x40", "\xA4\x40", true}, {"\xA4\x40", "\xA4\x41", false},
                 {"\xA4\x40\xA4\x41", "\xA4\x40", false}, {"ab", "ab", false}, {"\xA4", "\xA4", false}};
    for (const auto& c : cases) EXPECT_EQ(IsSameBig5Name(c.x, c.y), c.same) << c.x << " " << c.y;
}

TEST_F(RandomEntryTest, WhenTheSexsFacesAreAllUsedAUsedOneIsDrawn) {
    std::vector<int> used;
    for (int n = 0; n < 86; ++n) {
        CEntryBushou& e = Slot(701 + n % 100);
        e.SetFamilyName("\xA4\x40");
        e.SetGivenName("\xA4\x41");
        e.sex = 1;
        // n from 0 to 29 gives 1180 to 1209, 30 to 39 gives 1220 to 1229, 40 to 46 gives 1241 to
        // 1247, and from 47 on 1259 to 1265 come round again. So 54 different faces fill 86 slots
        // and none of the women's is left unused.
        const int face = n < 30 ? 1180 + n : n < 40 ? 1220 + n - 30 : n < 47 ? 1241 + n - 40 : 1259 + (n - 47) % 7;
        e.faceId = static_cast<std::int16_t>(face);
        used.push_back(face);
    }
    CEditorRandom random;
    random.Seed(5);
    const int face = PickRandomFaceId(1, random);
    EXPECT_NE(std::find(used.begin(), used.end(), face), used.end());
    std::vector<int> candidates;
    // Both ends of a range belong to it: 1180 and 1185 stay, and only the used 1181 and 1183 drop
    // out.
    AddUnusedFaceRange(candidates, 1180, 1185, {1181, 1183});
    EXPECT_EQ(candidates, (std::vector<int>{1180, 1182, 1184, 1185}));
}

}  // namespace
}  // namespace zorel::test
