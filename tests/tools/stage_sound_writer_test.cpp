// The stage sound file from its source form: the points in file steps, rivers that meet sharing
// their point, the coast in the second list, the source's refusals; and the demo's file read
// back by the stage sound as the lines of its source.
#include "tools/databuild/stage_sound_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stage/scenery/stage_sound.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/demo_entries.h"

namespace {

using namespace databuild;

TEST(StageSoundWriterTest, RiversThatMeetShareTheirPointAndTheCoastGoesToTheSecondList) {
    SoundFile file;
    std::string error;
    ASSERT_TRUE(ParseSoundSource("# a fork\n"
                                 "river 2 10 20 30 40.5   # first\n"
                                 "river 0 50 60 30 40.5 70 80\n"
                                 "coast 1 2 3 4\n"
                                 "coast 2047.99 -1\n",
                                 &file, &error))
        << error;
    ASSERT_EQ(file.pointsA.size(), 4u);
    EXPECT_EQ(file.pointsA[1].x, 960);
    EXPECT_EQ(file.pointsA[1].z, 1296) << "40.5 cells";
    ASSERT_EQ(file.lines.size(), 2u);
    EXPECT_EQ(file.lines[0].attribute, 2u);
    EXPECT_EQ(file.lines[0].indices, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(file.lines[1].indices, (std::vector<std::uint32_t>{2, 1, 3}));
    ASSERT_EQ(file.pointsB.size(), 3u);
    EXPECT_EQ(file.pointsB[2].x, 65535) << "held to the last step";
    EXPECT_EQ(file.pointsB[2].z, 0) << "held to the first";
}

TEST(StageSoundWriterTest, TheSourceRefusesWhatItCannotPlace) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"an unknown statement", "lake 1 2 3\n"},
        {"a river of one point", "river 0 10 20\n"},
        {"a point without its z", "river 0 10 20 30\n"},
        {"a word for a number", "coast 10 north\n"},
        {"a river without its attribute", "river\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundFile file;
        std::string error;
        EXPECT_FALSE(ParseSoundSource(c.text, &file, &error));
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
}

TEST(StageSoundWriterTest, TheDemoFileReadsBackAsTheLinesOfItsSource) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildDemoEntry("stage_sound", zorel::test::DemoFolder(), {"stage/sound.txt"}, &bytes, &error)) << error;
    EXPECT_EQ(bytes.substr(0, 8), "WGTS0001");
    CStageSound sound;
    ASSERT_TRUE(sound.Read(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size())));
    // Five rivers, three of them meeting at the fork; fifteen points along the coast.
    ASSERT_EQ(sound.riverLines.size(), 5u);
    EXPECT_EQ(sound.pointsA.size(), 20u);
    EXPECT_EQ(sound.pointsB.size(), 15u);
    const std::int32_t fork = sound.riverLines[0].indices.back();
    EXPECT_EQ(sound.riverLines[1].indices.back(), fork);
    EXPECT_EQ(sound.riverLines[2].indices.front(), fork);
    EXPECT_FLOAT_EQ(sound.pointsA[static_cast<std::size_t>(fork)].x, 1005.0f * 250.0f);
    EXPECT_FLOAT_EQ(sound.pointsA[static_cast<std::size_t>(fork)].z, 505.0f * 250.0f);
    for (const CStageSound::SRiverLine& line : sound.riverLines) {
        EXPECT_GE(line.indices.size(), 2u);
        for (std::int32_t index : line.indices) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, static_cast<std::int32_t>(sound.pointsA.size()));
        }
    }
    // The river down the east ends at the sea's coast, the last point of its line.
    const CStageSound::SPoint& mouth = sound.pointsA[static_cast<std::size_t>(sound.riverLines[4].indices.back())];
    EXPECT_FLOAT_EQ(mouth.x, 1300.0f * 250.0f);
    EXPECT_FLOAT_EQ(mouth.z, 95.0f * 250.0f);
}

}  // namespace
