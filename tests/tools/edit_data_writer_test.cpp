// The builder's officer editor data file: the game's own reader takes the image whole, with the
// source's registered officers in their slots field for field and the others cleared; lines that
// do not name an officer rightly are refused with the line and the reason.
#include "tools/databuild/edit_data_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/archive.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"

namespace {

// The image read by the game into a fresh editor data object.
bool ReadImage(const std::string& image, EditData* data) {
    // The caller's object may have static storage and hold values from before, so it is cleared
    // first and nothing old can pass for something read from the image.
    data->Clear();
    CArchive archive;
    // A failed open returns false before any field is read, so the caller's single assertion
    // covers both the opening and the reading of the image.
    if (!archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size()), image.data())) return false;
    return SerializeEditData(*data, archive);
}

TEST(EditDataWriter, TheGameReadsTheRegisteredOfficersFieldForField) {
    const std::string source =
        "# two officers and a gap\n"
        "officer 700 family=岳 given=小安 reading=ㄩㄝˋ sex=1 face=1002 birthYear=185 deathYear=250 "
        "ability=40,35,45,38 aptitude=1,2,3 father=12 spouse=849 swornGroup=709 repute=0,4,none profile=年方十歲。\n"
        "\n"
        "officer 849 family=龔 given=舟 birthYear=180 deathYear=350 skillLevel=9,0,3 compatibilityModel=none\n";
    std::string image;
    std::string error;
    ASSERT_TRUE(databuild::EditDataImage(source, "registered.txt", &image, &error)) << error;
    ASSERT_EQ(image.size(), kEditDataSize);
    // Static storage keeps the whole officer table off the test's stack frame.
    static EditData data;
    ASSERT_TRUE(ReadImage(image, &data));

    const CEntryBushou& a = *data.GetEntryBushou(700);
    EXPECT_TRUE(a.IsValid());
    // The names are compared as stored bytes, two for each character, not as the text of the
    // source. The full name is the family bytes followed directly by the given bytes.
    EXPECT_STREQ(a.familyName, "\xA9\xA8");
    EXPECT_STREQ(a.givenName, "\xA4\x70\xA6\x77");
    EXPECT_STREQ(a.GetFullName(), "\xA9\xA8\xA4\x70\xA6\x77");
    EXPECT_EQ(a.sex, 1);
    EXPECT_EQ(a.faceId, 1002);
    EXPECT_EQ(a.birthYear, 185);
    // The source key deathYear fills the member called thirdYear; officer 849 below shows the same
    // with 350.
    EXPECT_EQ(a.thirdYear, 250);
    EXPECT_EQ(a.GetAbility(0), 40);
    EXPECT_EQ(a.GetAbility(3), 38);
    EXPECT_EQ(a.GetAptitude(2), 3);
    EXPECT_EQ(a.fatherId, 12);
    // Two source keys share one indexed list: spouse is read back at index 0 and swornGroup at
    // index 1.
    EXPECT_EQ(a.GetLinkedId(0), 849);
    EXPECT_EQ(a.GetLinkedId(1), 709);
    EXPECT_EQ(a.GetReputeCode(1), 4);
    // The word none in a list is stored as -1, so repute=0,4,none gives 4 at index 1 and -1 at
    // index 2.
    EXPECT_EQ(a.GetReputeCode(2), -1);
    EXPECT_NE(std::string(a.profileText).size(), 0u);
    EXPECT_EQ(a.motherId, -1) << "a field not given keeps the cleared value";

    const CEntryBushou& b = *data.GetEntryBushou(849);
    EXPECT_TRUE(b.IsValid());
    EXPECT_EQ(b.thirdYear, 350);
    EXPECT_EQ(b.GetSkillLevel(0), 9);
    EXPECT_EQ(b.GetSkillLevel(2), 3);
    EXPECT_EQ(b.compatibilityModelId, -1);
    // Slots 701 and 848 lie right beside the two filled ones and 750 lies between them, so an
    // officer written one slot off would show here.
    for (const int id : {701, 750, 848}) EXPECT_FALSE(data.GetEntryBushou(id)->IsValid()) << id;
}

TEST(EditDataWriter, LinesThatDoNotNameAnOfficerRightlyAreRefused) {
    struct Case {
        const char* name;
        const char* source;
        const char* message;  // a part of the error
    };
    // Three two-byte characters make the 6 bytes that the family field refuses. Year 351 is one
    // past the 350 that the test above accepts. The line number in a message counts from 1, after
    // the source name given to the builder.
    const Case cases[] = {
        {"another kind of line", "custom 3 face=1\n", "registered.txt:1: not an officer line"},
        {"an id outside the registered ones", "officer 699 family=岳\n", "officer id"},
        {"no id", "officer none family=岳\n", "officer id"},
        {"the same slot twice", "officer 700 family=岳\nofficer 700 family=龔\n", "registered.txt:2: officer 700 given twice"},
        {"no family name", "officer 700 given=舟\n", "needs a family name"},
        {"a name longer than its field", "officer 700 family=岳岳岳\n", "family: 6 bytes"},
        {"an unknown field", "officer 700 family=岳 rank=3\n", "unknown field rank"},
        {"a year past the calendar", "officer 700 family=岳 birthYear=351\n", "birthYear"},
        {"an ability of 0", "officer 700 family=岳 ability=0,50,50,50\n", "ability"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string image;
        std::string error;
        EXPECT_FALSE(databuild::EditDataImage(c.source, "registered.txt", &image, &error));
        // Only a part of the message is looked for, so the rest of its wording may change without
        // breaking a case.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
