/*
 * Checks that an environment source text survives the trip through parser, image writer and the
 * game's own reader with its values unchanged. Parse turns text into an EnvironmentFile,
 * EnvironmentImage turns that into bytes, and Read loads the bytes into a CStageEnvironment, which
 * is then compared with the parsed file or with expected numbers. The later tests put the image
 * into a data archive and load it from there, so the archive must be written before
 * InitDataArchive and shut down after use. Refused sources and images of the wrong size are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/data_archive.h"
#include "platform/file.h"
#include "stage/scenery/stage_environment.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/environment_writer.h"

namespace {

using databuild::EnvironmentFile;

EnvironmentFile Parse(const std::string& source) {
    EnvironmentFile file;
    std::string error;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a failure the caller goes on with whatever the parser left
    // in the file.
    EXPECT_TRUE(databuild::ParseEnvironmentSource(source, &file, &error)) << error;
    return file;
}

std::unique_ptr<CStageEnvironment> Read(const std::string& image) {
    // The environment is made on the heap because it holds the values of all the sets at once,
    // which is a lot for a stack frame.
    auto environment = std::make_unique<CStageEnvironment>();
    EXPECT_TRUE(environment->ReadFile(reinterpret_cast<const std::uint8_t*>(image.data()),
                                      static_cast<std::uint32_t>(image.size())));
    return environment;
}

// Every value of the source as the game reads it back. A water record without an angle is the one
// thing the reader changes; the sources here give every record one.
void ExpectSameValues(const EnvironmentFile& file, const CStageEnvironment& e) {
    // The two sides are ordered differently: the source keeps everything of one set together,
    // while the game's light sets are indexed by group first and set second. An ASSERT here ends
    // only this helper, at the first value that differs; the calling test goes on.
    for (std::size_t s = 0; s < databuild::kEnvironmentSetCount; ++s) {
        SCOPED_TRACE("set " + std::to_string(s));
        const databuild::EnvironmentSet& set = file.sets[s];
        for (std::size_t g = 0; g < 6; ++g) {
            // The light set is read as 32 floats in a row, so this comparison relies on its
            // members being plain floats in the order of the source's values. The sun, local light
            // and local source records are treated the same way.
            const auto* read = reinterpret_cast<const float*>(&e.lightSets[g][s]);
            for (std::size_t i = 0; i < 32; ++i) ASSERT_EQ(read[i], set.lights[g][i]) << "group " << g << " value " << i;
        }
        for (std::size_t i = 0; i < 31; ++i) ASSERT_EQ(e.fogSets[s].values[i], set.fog[i]) << "fog " << i;
        for (std::size_t v = 0; v < 4; ++v) {
            for (std::size_t a = 0; a < 3; ++a) ASSERT_EQ(e.vectorSets[s][v][a], set.vectors[v][a]);
        }
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t i = 0; i < 23; ++i) ASSERT_EQ(e.waterParams[s][r].values[i], set.water[r][i]);
        }
        for (std::size_t i = 0; i < 16; ++i) {
            ASSERT_EQ(e.terrainParams[s][i], set.terrain[i]);
            ASSERT_EQ(e.grassParams[s][i], set.grass[i]);
        }
        for (std::size_t i = 0; i < 12; ++i) ASSERT_EQ(e.cloudParams[s][i], set.cloud[i]);
        const auto* sun = reinterpret_cast<const float*>(&e.sun[s]);
        for (std::size_t i = 0; i < 16; ++i) ASSERT_EQ(sun[i], set.sun[i]) << "sun " << i;
        for (std::size_t i = 0; i < 3; ++i) {
            // The source keeps six flags in one row: the first three are for the main view and the
            // next three for the reflection.
            ASSERT_EQ(e.sun[s].showMain[i], set.sunShow[i]);
            ASSERT_EQ(e.sun[s].showReflection[i], set.sunShow[3 + i]);
        }
        for (std::size_t i = 0; i < 8; ++i) ASSERT_EQ(e.extraA[s][i], set.extraA[i]);
        for (std::size_t i = 0; i < 4; ++i) ASSERT_EQ(e.extraB[s][i], set.extraB[i]);
    }
    for (std::size_t season = 0; season < 4; ++season) {
        for (std::size_t k = 0; k < 5; ++k) {
            const auto* read = reinterpret_cast<const float*>(&e.localLights[season][k]);
            for (std::size_t i = 0; i < 32; ++i) ASSERT_EQ(read[i], file.localLights[season][k][i]);
            // A local fog record is compared over 27 values, against 31 for a set's fog above; the
            // two are not interchangeable.
            for (std::size_t i = 0; i < 27; ++i) ASSERT_EQ(e.localFog[season][k].values[i], file.localFog[season][k][i]);
        }
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const auto* read = reinterpret_cast<const float*>(&e.localSources[k]);
        for (std::size_t i = 0; i < 6; ++i) ASSERT_EQ(read[i], file.sources[k][i]);
    }
    EXPECT_EQ(e.localLowerHeight, file.lowerHeight);
    EXPECT_EQ(e.localUpperHeight, file.upperHeight);
}

TEST(EnvironmentWriter, TheDemoSourceReadsBackAsWritten) {
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), "stage/environment.txt"), source));
    const EnvironmentFile file = Parse(source);
    const std::string image = databuild::EnvironmentImage(file);
    ASSERT_EQ(image.size(), kStageEnvironmentFileSize);
    const auto environment = Read(image);
    ExpectSameValues(file, *environment);

    // The four seasons differ, summer's light is warm and winter's grey.
    for (std::size_t a = 0; a < 4; ++a) {
        // Starting at a + 1 takes each pair of seasons once and never compares a season with
        // itself.
        for (std::size_t b = a + 1; b < 4; ++b) {
            EXPECT_NE(file.sets[a].lights[0], file.sets[b].lights[0]) << a << " and " << b;
            EXPECT_NE(file.sets[a].fog, file.sets[b].fog) << a << " and " << b;
        }
    }
    // The first index is the light group and the second the set; sets 0 to 3 are the seasons, with
    // summer at 1 and winter at 3.
    const SStageLightSet& summer = environment->lightSets[0][1];
    const SStageLightSet& winter = environment->lightSets[0][3];
    // Warm means that red exceeds blue by more than 1.3 times; grey means that red and blue lie
    // less than 0.2 apart. Edits to the demo source have to stay within these bounds.
    EXPECT_GT(summer.light0Color[0], summer.light0Color[2] * 1.3f);
    EXPECT_LT(std::fabs(winter.light0Color[0] - winter.light0Color[2]), 0.2f);
    EXPECT_GT(summer.sunDirection[1], winter.sunDirection[1]);
    // The event scenes' sets are their own.
    for (std::size_t s : {32u, 33u, 36u}) EXPECT_NE(file.sets[s].lights[0], file.sets[0].lights[0]) << s;
}

TEST(EnvironmentWriter, ALineChangesOnlyWhatItGives) {
    // The defaults give the expected values for fields that no line touches, so those checks
    // follow the defaults if they change.
    const EnvironmentFile defaults = databuild::DefaultEnvironment();
    const EnvironmentFile file = Parse(
        "set 5\n"
        "light 2 color0 9\n"
        "light all sunAt 30 75\n"
        "water calm angle 0\n"
        "sun main 1 1 0\n"
        "vector 3 1 2 3\n"
        "set 6-7 from 5\n"
        "fog end 7\n"
        "local 2 all fog colorA 0.5\n"
        "local all 4 light ambient 0.25 0.5\n"
        "source 5 1 2 3 4 5 6\n"
        "heights 100 200\n");
    const auto environment = Read(databuild::EnvironmentImage(file));
    const SStageLightSet& light = environment->lightSets[2][5];
    EXPECT_EQ(light.light0Color[0], 9.0f);
    // The color0 line gives one number, so only the first component changes and the second keeps
    // its default.
    EXPECT_EQ(light.light0Color[1], 2.3f);
    // A sun 30 degrees high at azimuth 75: the game's own default direction.
    EXPECT_NEAR(light.light0Direction[0], -0.8365f, 1e-4f);
    // The light points down from the sun, so its height is -sin 30 = -0.5 and its x is -cos 30 *
    // sin 75 = -0.8365. The sun direction has the opposite sign: its z is cos 30 * cos 75 =
    // 0.2241.
    EXPECT_NEAR(light.light0Direction[1], -0.5f, 1e-4f);
    EXPECT_NEAR(light.sunDirection[2], 0.2241f, 1e-4f);
    // Set 4 is next to the changed set and must still hold the default.
    EXPECT_EQ(environment->lightSets[2][4].light0Color[0], 2.5f);
    // The angle of 0 is mended by the reader.
    EXPECT_EQ(environment->waterParams[5][1].values[11], 45.0f);
    // Another value of the same water record stays as it was, so the reader's repair touches the
    // angle alone.
    EXPECT_EQ(environment->waterParams[5][1].values[8], 0.4f);
    EXPECT_EQ(environment->sun[5].showMain[1], 1);
    EXPECT_EQ(environment->sun[5].showMain[2], 0);
    // The sun line names main only; the reflection flags keep their default.
    EXPECT_EQ(environment->sun[5].showReflection[1], 1);
    EXPECT_EQ(environment->vectorSets[5][3][1], 2.0f);
    // Copies, each with its own change after.
    EXPECT_EQ(environment->lightSets[2][7].light0Color[0], 9.0f);
    // Set 5 is copied as it stands after its own lines, so sets 6 and 7 take over its vector and
    // its light.
    EXPECT_EQ(environment->vectorSets[6][3][2], 3.0f);
    EXPECT_EQ(environment->fogSets[7].values[11], 7.0f);
    // The fog line follows the copy and applies to the range 6-7 only; set 5, the source of the
    // copy, is not changed by it.
    EXPECT_EQ(environment->fogSets[5].values[11], defaults.sets[5].fog[11]);
    EXPECT_EQ(environment->localFog[2][3].values[8], 0.5f);
    EXPECT_EQ(environment->localFog[2][3].values[9], defaults.localFog[2][3][9]);
    // The line is for season 2 and all its slots, so slot 3 of season 1 keeps its default. The
    // ambient line works the other way round: all seasons, slot 4 only.
    EXPECT_EQ(environment->localFog[1][3].values[8], defaults.localFog[1][3][8]);
    EXPECT_EQ(environment->localLights[0][4].ambient[1], 0.5f);
    EXPECT_EQ(environment->localLights[0][3].ambient[1], 0.47f);
    EXPECT_EQ(environment->localSources[5].outerRadius, 6.0f);
    EXPECT_EQ(environment->localUpperHeight, 200.0f);
}

TEST(EnvironmentWriter, SourcesThatDoNotParse) {
    const char* bad[] = {
        "light 0 color0 1\n",                 // before the first set
        "set 38\n",                           // no such set
        "set 5-3\n",                          // a backwards range
        "set 1 from 40\n",                    // no such set to copy
        "set 1\nlight 6 color0 1\n",          // no such group
        "set 1\nlight 0 color0 1 2 3 4 5\n",  // more than the field holds
        "set 1\nlight 0 glow 1\n",            // no such field
        "set 1\nterrain x\n",                 // not a number
        "set 1\nsun main 0 2 0\n",            // a flag is 0 or 1
        "set 1\nwater river color 1\n",       // no such record
        "set 1\nmist 1\n",                    // unknown statement
        "local 0 0 fog distances 1 2\n",      // the local fog has no distances
        "local 4 0 light color0 1\n",         // no such season
        "source 6 0 0 0 0 0 0\n",             // no such source
        "heights 1\n",                        // two heights
    };
    for (const char* source : bad) {
        SCOPED_TRACE(source);
        EnvironmentFile file;
        std::string error;
        EXPECT_FALSE(databuild::ParseEnvironmentSource(source, &file, &error));
        // Besides being refused, every bad source must yield a message that names a line; which
        // line is not checked.
        EXPECT_NE(error.find("line "), std::string::npos);
    }
}

class EnvironmentLoadTest : public zorel::test::ArchiveFixture {};

TEST_F(EnvironmentLoadTest, TheEntryLoadsOnlyAtItsSize) {
    // Height 500 differs from the 12000 of a fresh environment, so the checks below can tell a
    // loaded file from an untouched object.
    const std::string image = databuild::EnvironmentImage(Parse("heights 500 600\n"));
    struct Case {
        const char* what;
        std::string bytes;  // empty: no entry
        bool loads;
    };
    const Case cases[] = {
        {"the file", image, true},
        {"a byte short", image.substr(0, image.size() - 1), false},
        {"four bytes more", image + std::string(4, '\0'), false},
        {"no entry", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        databuild::ArchiveWriter writer;
        if (!c.bytes.empty()) {
            ASSERT_TRUE(writer.AddCompressed(kStageEnvironmentEntry, c.bytes));
        }
        // This small extra entry is written in every case, so the archive is never empty and the
        // last case fails for want of the environment entry alone.
        ASSERT_TRUE(writer.AddStored(2, "x"));
        ASSERT_TRUE(writer.Write(folder_));
        ASSERT_TRUE(InitDataArchive());
        auto environment = std::make_unique<CStageEnvironment>();
        EXPECT_EQ(environment->LoadFile(), c.loads);
        // A refused load must leave the object as it was constructed: the height stays 12000 and
        // the current water angle stays 0. A good load also fills the current water, whose angle
        // is then 45.
        EXPECT_EQ(environment->localLowerHeight, c.loads ? 500.0f : 12000.0f);
        EXPECT_EQ(environment->currentWater[0].values[11], c.loads ? 45.0f : 0.0f);
        // The archive is closed in every round because the next one writes a new archive into the
        // same folder and opens it again.
        ShutdownDataArchive();
    }
}

TEST_F(EnvironmentLoadTest, TheDemoArchiveHoldsTheDemoSourcesEnvironment) {
    std::string error;
    ASSERT_TRUE(zorel::test::CopyDemoArchive(folder_, &error)) << error;
    ASSERT_TRUE(InitDataArchive());
    auto environment = std::make_unique<CStageEnvironment>();
    ASSERT_TRUE(environment->LoadFile());
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), "stage/environment.txt"), source));
    // The source is parsed afresh and compared with what the archive holds, so an archive built
    // from other values than the present source fails here.
    ExpectSameValues(Parse(source), *environment);
    ShutdownDataArchive();
}

}  // namespace
