/*
 * Checks the stage environment: where its values sit in the file, which set is current, what
 * lights and fog it builds for a frame, and its defaults. The file tests take the bytes an
 * untouched environment writes, change a few values at known offsets and read them into a new
 * object. The light and fog tests fill a plain frame of eye, look-at point, stage mode and season,
 * and the result follows from that frame and the set current at the time. The process-wide main
 * view, stage and game data come in only where the frame itself is taken from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "engine/shader/shader_state_manager.h"
#include "render/view.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "stage/terrain/stage_data.h"

namespace {

// Where each block of the environment file starts.
constexpr std::size_t kLightsAt = 0;
// Six groups of 38 light sets, at 32 floats or 128 bytes a set, come first: 6 * 38 * 128 = 29,184.
// The blocks follow one another without gaps, so a change to one record's size moves the offsets
// of the blocks after it.
constexpr std::size_t kLocalLightsAt = 29184;
// Four seasons of five sources at 128 bytes make 2,560 bytes of local lights.
constexpr std::size_t kSourcesAt = 31744;
// Six sources of six floats make 144 bytes, though the local lights and the local fog have records
// for five.
constexpr std::size_t kHeightsAt = 31888;
constexpr std::size_t kFogAt = 31896;
constexpr std::size_t kLocalFogAt = 36608;
// The local fog is 4 * 5 records of 27 floats, 2,160 bytes.
constexpr std::size_t kVectorsAt = 38768;
constexpr std::size_t kWaterAt = 40592;
// The water is 38 sets of three records of 23 floats, 10,488 bytes.
constexpr std::size_t kTerrainAt = 51080;
constexpr std::size_t kGrassAt = 53512;
constexpr std::size_t kCloudAt = 55944;
constexpr std::size_t kSunAt = 57768;
// A sun record is 70 bytes, 16 floats and six flag bytes without padding, so the block takes 38 *
// 70 = 2,660 bytes. In the odd-numbered sets the floats do not start on a multiple of four.
constexpr std::size_t kExtraAAt = 60428;
constexpr std::size_t kExtraBAt = 61644;

std::unique_ptr<CStageEnvironment> NewEnvironment() { return std::make_unique<CStageEnvironment>(); }

// The file of an environment at its defaults.
std::vector<std::uint8_t> DefaultImage() {
    auto environment = NewEnvironment();
    // The 16 spare bytes let a file written too long show in Position instead of being stopped at
    // the buffer's end. They are cut off before the image is returned.
    std::vector<std::uint8_t> bytes(kStageEnvironmentFileSize + 16);
    CArchive archive;
    // EXPECT and not ASSERT, which returns without a value and so can't stand in a function that
    // returns one.
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    EXPECT_TRUE(environment->Serialize(archive));
    EXPECT_EQ(archive.Position(), kStageEnvironmentFileSize);
    bytes.resize(kStageEnvironmentFileSize);
    return bytes;
}

// Copied bytewise because a float in a sun record may lie at an unaligned place. The caller keeps
// all four bytes inside the vector.
void PutFloat(std::vector<std::uint8_t>& bytes, std::size_t at, float value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A frame on the land map in the given season, looking at `lookAt` from `eye`.
SStageEnvironmentFrame Frame(vhgl::S_VECTOR4 eye, vhgl::S_VECTOR4 lookAt, std::int32_t mode = kStageModeLand,
                             int season = 0) {
    // The season here is separate from the environment's current set: the far-camera test runs set
    // 5 with season 1 and gets the colour of set 1.
    SStageEnvironmentFrame frame;
    frame.eye = eye;
    frame.lookAt = lookAt;
    frame.stageMode = mode;
    frame.season = season;
    return frame;
}

TEST(StageEnvironmentFile, EveryBlockSitsWhereTheFileHasIt) {
    struct Case {
        const char* block;
        std::size_t at;
        std::function<float(const CStageEnvironment&)> read;
    };
    // The offsets follow the file's order of indices and the readers the members' order, and the
    // two differ in places. The file keeps the six groups of a light set together, so set 1, group
    // 2 is record 1 * 6 + 2 = 8, but lightSets[2][1] in memory. A vector set is stored by
    // component: the y of vector 2 is value 1 * 4 + 2 = 6 of its twelve.
    const Case cases[] = {
        {"light set 1, group 2, light 0 green", kLightsAt + ((1 * 6 + 2) * 32 + 5) * 4,
         [](const CStageEnvironment& e) { return e.lightSets[2][1].light0Color[1]; }},
        {"local light season 3, source 4, last value", kLocalLightsAt + ((3 * 5 + 4) * 32 + 31) * 4,
         [](const CStageEnvironment& e) { return e.localLights[3][4].quadB[3]; }},
        {"source 5 outer radius", kSourcesAt + (5 * 6 + 5) * 4,
         [](const CStageEnvironment& e) { return e.localSources[5].outerRadius; }},
        {"upper height", kHeightsAt + 4, [](const CStageEnvironment& e) { return e.localUpperHeight; }},
        {"fog set 37, value 30", kFogAt + (37 * 31 + 30) * 4,
         [](const CStageEnvironment& e) { return e.fogSets[37].values[30]; }},
        {"local fog season 2, source 1, value 26", kLocalFogAt + ((2 * 5 + 1) * 27 + 26) * 4,
         [](const CStageEnvironment& e) { return e.localFog[2][1].values[26]; }},
        {"vector set 7: the y of vector 2", kVectorsAt + (7 * 12 + 1 * 4 + 2) * 4,
         [](const CStageEnvironment& e) { return e.vectorSets[7][2][1]; }},
        {"water set 10, record 2, value 22", kWaterAt + ((10 * 3 + 2) * 23 + 22) * 4,
         [](const CStageEnvironment& e) { return e.waterParams[10][2].values[22]; }},
        {"terrain set 37, value 15", kTerrainAt + (37 * 16 + 15) * 4,
         [](const CStageEnvironment& e) { return e.terrainParams[37][15]; }},
        {"grass set 0, value 4", kGrassAt + 4 * 4, [](const CStageEnvironment& e) { return e.grassParams[0][4]; }},
        {"cloud set 20, value 11", kCloudAt + (20 * 12 + 11) * 4,
         [](const CStageEnvironment& e) { return e.cloudParams[20][11]; }},
        {"sun set 3 elevation", kSunAt + 3 * 70 + 15 * 4, [](const CStageEnvironment& e) { return e.sun[3].elevation; }},
        {"sun set 37 colour 2 alpha", kSunAt + 37 * 70 + 11 * 4,
         [](const CStageEnvironment& e) { return e.sun[37].color[2][3]; }},
        {"extra A set 37, value 7", kExtraAAt + (37 * 8 + 7) * 4,
         [](const CStageEnvironment& e) { return e.extraA[37][7]; }},
        {"extra B set 37, value 3 (the file's last)", kExtraBAt + (37 * 4 + 3) * 4,
         [](const CStageEnvironment& e) { return e.extraB[37][3]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Starting from an untouched image leaves 1234.5 at one place alone, so a wrong offset or
        // index reads something else. The number is exact in a float, so plain equality holds.
        std::vector<std::uint8_t> bytes = DefaultImage();
        PutFloat(bytes, c.at, 1234.5f);
        auto environment = NewEnvironment();
        ASSERT_TRUE(environment->ReadFile(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
        EXPECT_EQ(c.read(*environment), 1234.5f);
    }
}

TEST(StageEnvironmentFile, TheSunsShowFlagsAreSingleBytesAfterItsValues) {
    std::vector<std::uint8_t> bytes = DefaultImage();
    // Set 3 starts 210 bytes into the block and its flags 64 bytes further on: three for the main
    // pass, then three for the reflection pass.
    const std::size_t set3 = kSunAt + 3 * 70 + 16 * 4;
    EXPECT_EQ(bytes[set3 + 2], 1);  // main pass sprite 2 at its default
    EXPECT_EQ(bytes[set3 + 4], 1);  // reflection pass sprite 1
    // The first main flag and the last reflection flag are the two ends of the six bytes.
    bytes[set3 + 0] = 1;
    bytes[set3 + 5] = 0;
    PutFloat(bytes, kSunAt + 4 * 70, 7.0f);  // set 4's first colour value follows at once
    auto environment = NewEnvironment();
    ASSERT_TRUE(environment->ReadFile(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_EQ(environment->sun[3].showMain[0], 1);
    EXPECT_EQ(environment->sun[3].showReflection[2], 0);
    EXPECT_EQ(environment->sun[4].color[0][0], 7.0f);
}

TEST(StageEnvironmentFile, OnlyAFileOfExactlyItsSizeIsRead) {
    std::vector<std::uint8_t> bytes = DefaultImage();
    // Different from the default of 12,000, so bytes taken over from a refused file would show.
    PutFloat(bytes, kHeightsAt, 777.0f);
    // An empty file, one byte either side of the right size, and one far too long.
    for (std::uint32_t size : {0u, kStageEnvironmentFileSize - 1, kStageEnvironmentFileSize + 1, 100000u}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> sized = bytes;
        sized.resize(size);
        auto environment = NewEnvironment();
        EXPECT_FALSE(environment->ReadFile(sized.data(), size));
        // As a missing file: the defaults stay.
        EXPECT_EQ(environment->localLowerHeight, 12000.0f);
        // The current copies stay zero too: a refused file does not refresh them.
        EXPECT_EQ(environment->currentTerrain[0], 0.0f);
    }
    auto environment = NewEnvironment();
    // A null pointer is refused even with the right size, and the same object still reads a good
    // file afterwards.
    EXPECT_FALSE(environment->ReadFile(nullptr, kStageEnvironmentFileSize));
    ASSERT_TRUE(environment->ReadFile(bytes.data(), kStageEnvironmentFileSize));
    EXPECT_EQ(environment->localLowerHeight, 777.0f);
}

TEST(StageEnvironmentFile, AWaterRecordWithoutAnAngleTakesTheDefaultColourAndAngle) {
    struct Case {
        float angle;
        bool mended;
    };
    // An angle counts as missing up to 0.00001 from zero on either side, the limit included;
    // 0.00002 is kept.
    const Case cases[] = {{0.0f, true}, {1.0e-5f, true}, {-1.0e-5f, true}, {2.0e-5f, false}, {30.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        std::vector<std::uint8_t> bytes = DefaultImage();
        // Record 2 * 3 + 1 = 7 of 92 bytes, so 644 bytes into the block. Values 8 to 10 are the
        // colour and 11 is the angle.
        const std::size_t record = kWaterAt + (2 * 3 + 1) * 23 * 4;  // set 2, calm water
        // 0.9 differs from the default 0.4, so a kept colour can be told from a replaced one.
        for (int i = 8; i < 11; ++i) PutFloat(bytes, record + static_cast<std::size_t>(i) * 4, 0.9f);
        PutFloat(bytes, record + 11 * 4, c.angle);
        auto environment = NewEnvironment();
        ASSERT_TRUE(environment->ReadFile(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
        const SStageWaterParams& water = environment->waterParams[2][1];
        for (int i = 8; i < 11; ++i) EXPECT_EQ(water.values[i], c.mended ? 0.4f : 0.9f);
        EXPECT_EQ(water.values[11], c.mended ? 45.0f : c.angle);
        // The record beside it is left alone.
        EXPECT_EQ(environment->waterParams[2][0].values[8], 0.3f);
    }
}

TEST(StageEnvironmentFile, ReadingRefreshesTheCurrentSetsCopies) {
    std::vector<std::uint8_t> bytes = DefaultImage();
    PutFloat(bytes, kTerrainAt + (2 * 16 + 3) * 4, 5.0f);
    PutFloat(bytes, kGrassAt + (2 * 16 + 4) * 4, 6.0f);
    PutFloat(bytes, kWaterAt + ((2 * 3 + 2) * 23 + 0) * 4, 7.0f);
    PutFloat(bytes, kSunAt + 2 * 70 + 12 * 4, 8.0f);
    auto environment = NewEnvironment();
    // Zero until the first refresh.
    EXPECT_EQ(environment->currentWater[0].values[0], 0.0f);
    EXPECT_EQ(environment->currentGrass[0], 0.0f);
    // The set is selected before the read, and the bytes changed above all belong to set 2, so the
    // copies can get those values only from the refresh that the read makes.
    environment->SelectSeasonSet(2, 0.0f);
    ASSERT_TRUE(environment->ReadFile(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_EQ(environment->currentTerrain[3], 5.0f);
    EXPECT_EQ(environment->currentGrass[4], 6.0f);
    EXPECT_EQ(environment->currentWater[2].values[0], 7.0f);
    EXPECT_EQ(environment->currentSun.size[0], 8.0f);
    EXPECT_EQ(environment->currentWater[1].values[11], 45.0f);
}

TEST(StageEnvironmentSelection, TheSetsChangeAtOnceAndAnEventSceneReturns) {
    auto environment = NewEnvironment();
    struct Step {
        const char* what;
        std::function<void(CStageEnvironment&)> run;
        int current;
        int previous;
        int source;
    };
    // The steps build on one another. Selecting a set makes the one before it the previous set,
    // and restoring swaps the two: 33 with 2 behind it becomes 2 with 33 behind it. A season out
    // of range is taken as 0, while a set out of range, past 37, leaves everything as it was.
    const Step steps[] = {
        {"season 5 reads as 0", [](CStageEnvironment& e) { e.SelectSeasonSet(5, 0.0f); }, 0, 0, 0},
        {"season 2", [](CStageEnvironment& e) { e.SelectSeasonSet(2, 0.0f); }, 2, 0, 0},
        {"an event scene's set", [](CStageEnvironment& e) { e.SelectSet(33, 0.0f); }, 33, 2, 2},
        {"back to the map's", [](CStageEnvironment& e) { e.RestorePreviousSet(0.0f); }, 2, 33, 33},
        {"no set 38", [](CStageEnvironment& e) { e.SelectSet(38, 0.0f); }, 2, 33, 33},
        {"season -1 reads as 0", [](CStageEnvironment& e) { e.SelectSeasonSet(-1, 0.0f); }, 0, 2, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(*environment);
        EXPECT_EQ(environment->currentSet, step.current);
        EXPECT_EQ(environment->previousSet, step.previous);
        EXPECT_EQ(environment->transitionSourceSet, step.source);
        // With 0 as the second argument the change is complete when the call returns, and no
        // transition is left running.
        EXPECT_EQ(environment->transitionTime, 0.0f);
        EXPECT_FALSE(environment->transitioning);
    }
}

TEST(StageEnvironmentLights, EachGroupCopiesTheCurrentSetWithItsDirectionsDownward) {
    auto environment = NewEnvironment();
    environment->SelectSet(6, 0.0f);
    // The group's number goes into the ambient value, so the result tells which group a pass was
    // copied from.
    for (int group = 0; group < 6; ++group) {
        SStageLightSet& set = environment->lightSets[static_cast<std::size_t>(group)][6];
        // The first three values have length 5 and normalise to 0.6, 0.8 and 0; the 7 shows
        // whether the fourth is kept or cleared.
        const float direction[4] = {3.0f, 4.0f, 0.0f, 7.0f};
        std::memcpy(set.light0Direction, direction, sizeof direction);
        set.ambient[0] = static_cast<float>(group);
    }
    SStageLightSet out[8];
    // The call leaves pass 6 alone here, so it gets a value to keep. The other elements have no
    // defined value until the call fills them.
    std::memset(&out[6], 0, sizeof out[6]);
    out[6].ambient[3] = 99.0f;
    // With the eye on the look-at point the distance is 0, which keeps the far-camera colours out.
    environment->BuildPassLights(Frame({0, 0, 0, 1}, {0, 0, 0, 1}), out);
    // Passes 0 to 5 take the group of their own number and pass 7 takes group 0 again; -1 marks
    // pass 6.
    const int groupOf[8] = {0, 1, 2, 3, 4, 5, -1, 0};
    for (int pass = 0; pass < 8; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 6) {
            EXPECT_EQ(out[6].ambient[3], 99.0f);  // the caller's own
            continue;
        }
        EXPECT_EQ(out[pass].ambient[0], static_cast<float>(groupOf[pass]));
        // Group 3 is copied as it stands, neither normalised nor turned downward, with its fourth
        // value.
        if (groupOf[pass] == 3) {
            EXPECT_EQ(out[pass].light0Direction[1], 4.0f);
            EXPECT_EQ(out[pass].light0Direction[3], 7.0f);
        } else {
            EXPECT_FLOAT_EQ(out[pass].light0Direction[0], 0.6f);
            EXPECT_FLOAT_EQ(out[pass].light0Direction[1], -0.8f);
            EXPECT_EQ(out[pass].light0Direction[3], 0.0f);
            // Light 1 is zero by default and stays so.
            for (float v : out[pass].light1Direction) EXPECT_EQ(v, 0.0f);
        }
    }
}

TEST(StageEnvironmentLights, TheSunBrightensAsTheCameraPullsOut) {
    auto environment = NewEnvironment();
    environment->SelectSet(5, 0.0f);
    // Red 2 marks the current set and red 3 the set of the frame's season. The 3.3 and 3.7
    // expected further out are not set here; they come from the environment itself.
    environment->lightSets[0][5].light0Color[0] = 2.0f;  // the current set's own
    environment->lightSets[0][1].light0Color[0] = 3.0f;  // season 1's set
    struct Case {
        float distance;
        float red;
    };
    // Past 48,000 the red runs along two stretches of 126,000 each, from 3 to 3.3 and on to 3.7. A
    // band stays in use until 1,000 past its end, so the red jumps at the change: 48,999 still
    // gives 3, and 49,001 gives 3 + 0.3 * 1,001 / 126,000 = 3.0024. For the same reason 300,500
    // comes out slightly above 3.7. Beyond the last band the current set's own red returns.
    const Case cases[] = {
        {40000.0f, 2.0f},
        {47000.0f, 2.0f},  // not beyond 47000: the set's own
        {47001.0f, 3.0f},
        {48500.0f, 3.0f},
        {48999.0f, 3.0f},  // a band holds up to its distance and 1000 more
        {49001.0f, 3.0f + (3.3f - 3.0f) * 1001.0f / 126000.0f},
        {100000.0f, 3.0f + (3.3f - 3.0f) * (100000.0f - 48000.0f) / 126000.0f},
        {200000.0f, 3.3f + (3.7f - 3.3f) * 26000.0f / 126000.0f},
        {300500.0f, 3.3f + (3.7f - 3.3f) * 126500.0f / 126000.0f},
        {350000.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        SStageLightSet out[8];
        // The battle map keeps the local lights out, so the red is the sun's alone.
        environment->BuildPassLights(Frame({0, 0, c.distance, 1}, {0, 0, 0, 1}, kStageModeBattle, 1), out);
        EXPECT_FLOAT_EQ(out[0].light0Color[0], c.red);
        EXPECT_FLOAT_EQ(out[7].light0Color[0], c.red);
        // The other groups keep their colour.
        EXPECT_FLOAT_EQ(out[1].light0Color[0], 2.5f);
    }
}

TEST(StageEnvironmentLights, LocalSourcesWeighByDistanceAndEyeHeight) {
    auto environment = NewEnvironment();
    // Source 0 at (240000, 0, 65000), radii 22500 and 45000; heights 12000 and 290000.
    const float x = 240000.0f;
    const float z = 65000.0f;
    struct Case {
        const char* what;
        float away;
        float eyeHeight;
        float weight;
    };
    // The weight falls from 1 at the inner radius to 0 at the outer: 30,000 away gives (45,000 -
    // 30,000) / 22,500 = 0.667. The eye's height does the same between 12,000 and 290,000: at
    // 151,000 it gives 139,000 / 278,000 = 0.5. The two factors are multiplied.
    const Case cases[] = {
        {"halfway out", 30000.0f, 5000.0f, 15000.0f / 22500.0f},
        {"on the inner radius", 22500.0f, 5000.0f, 1.0f},
        {"inside", 10000.0f, 5000.0f, 1.0f},
        {"at the outer radius", 45000.0f, 5000.0f, 0.0f},
        {"beyond", 60000.0f, 5000.0f, 0.0f},
        {"eye halfway between the heights", 30000.0f, 151000.0f, 0.5f * 15000.0f / 22500.0f},
        {"eye above the upper height", 10000.0f, 300000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float weights[5];
        const auto frame = Frame({x, c.eyeHeight, z + c.away, 1}, {x, 0, z + c.away, 1});
        // True says that local sources apply to this map and set, not that one is in reach: it is
        // returned even where the weight is 0.
        EXPECT_TRUE(environment->LocalWeights(frame, weights));
        EXPECT_FLOAT_EQ(weights[0], c.weight);
    }
    float weights[5];
    // The point is on the source itself, so without the battle mode the weight would be 1. The
    // call returns false and still writes the weight as 0.
    EXPECT_FALSE(environment->LocalWeights(Frame({x, 0, z, 1}, {x, 0, z, 1}, kStageModeBattle), weights));
    EXPECT_EQ(weights[0], 0.0f);
    // Sets 32 and 4 lie outside the four season sets, and neither takes local light even at the
    // source on the land map.
    environment->SelectSet(32, 0.0f);
    EXPECT_FALSE(environment->LocalWeights(Frame({x, 0, z, 1}, {x, 0, z, 1}), weights));
    environment->SelectSet(4, 0.0f);
    EXPECT_FALSE(environment->LocalWeights(Frame({x, 0, z, 1}, {x, 0, z, 1}), weights));
}

TEST(StageEnvironmentLights, LocalLightsAddToEveryPassNearASource) {
    auto environment = NewEnvironment();
    environment->SelectSeasonSet(1, 0.0f);
    // Only season 1's source 0 adds anything.
    for (auto& season : environment->localLights) {
        // With the other records zeroed, a second source in reach adds nothing, whatever its
        // weight.
        for (SStageLightSet& set : season) std::memset(&set, 0, sizeof set);
    }
    SStageLightSet& local = environment->localLights[1][0];
    local.light0Color[0] = 0.3f;
    local.ambient[1] = 0.6f;
    local.quadA[2] = 0.9f;
    local.quadB[3] = 1.2f;
    // Light 1's colour and light 0's direction are not summed, and these 5s would show below if
    // they were.
    local.light1Color[0] = 5.0f;
    local.light0Direction[0] = 5.0f;
    // The frames below stand at z 95,000, which is 30,000 from source 0 and between its radii.
    const float w = 15000.0f / 22500.0f;
    struct Case {
        const char* what;
        float eyeHeight;
        std::int32_t mode;
        float weight;
    };
    const Case cases[] = {
        {"below the lower height", 1000.0f, kStageModeLand, w},
        {"above the upper height", 295000.0f, kStageModeLand, 0.0f},
        {"on a battle map", 1000.0f, kStageModeBattle, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SStageLightSet out[8];
        std::memset(out, 0, sizeof out);
        environment->BuildPassLights(Frame({240000, c.eyeHeight, 95000, 1}, {240000, 0, 95000, 1}, c.mode, 1), out);
        for (int pass = 0; pass < 8; ++pass) {
            SCOPED_TRACE(pass);
            // Pass 6 is not filled from a set, so it starts at zero and ends with the local part
            // alone. At weight 2/3 its ambient value 1 is 0.4, against 0.47 + 0.4 = 0.87 in the
            // other passes.
            const float own = pass == 6 ? 0.0f : 1.0f;
            // From far up the sun passes take their colour from the far-camera bands.
            const bool farSun = (pass == 0 || pass == 7) && c.eyeHeight > 47000.0f;
            if (!farSun) {
                EXPECT_FLOAT_EQ(out[pass].light0Color[0], own * 2.5f + c.weight * 0.3f);
            }
            EXPECT_FLOAT_EQ(out[pass].ambient[1], own * 0.47f + c.weight * 0.6f);
            EXPECT_FLOAT_EQ(out[pass].quadA[2], c.weight * 0.9f);
            EXPECT_FLOAT_EQ(out[pass].quadB[3], own * 1.0f + c.weight * 1.2f);
            EXPECT_EQ(out[pass].light1Color[0], 0.0f);
        }
        // This is the default direction normalised, with nothing of the local 5 in it.
        EXPECT_FLOAT_EQ(out[0].light0Direction[0], -0.8365f / std::sqrt(0.8365f * 0.8365f + 0.25f + 0.2241f * 0.2241f));
    }
}

TEST(StageEnvironmentFog, TheBandsGiveStartEndAndTheBlock) {
    auto environment = NewEnvironment();
    struct Case {
        const char* what;
        int set;
        float distance;
        float start;
        float end;
        float factor21;
    };
    // 10,000 lies between the bands at 3,700 and 11,000, at 6,300 / 7,300 = 0.863 of the way. That
    // gives 51,370 for the near end and 8.863 for value 21.
    const float t = (10000.0f - 3700.0f) / (11000.0f - 3700.0f);
    const float nearEnd = 60000.0f + (50000.0f - 60000.0f) * t;
    // At 100,000 the camera is 52,000 / 126,000 = 0.413 into its band, so the fog starts at 40,000
    // + 20,635 = 60,635. At distance 0 the end is 0.1 and not 0, which keeps it above the start.
    const Case cases[] = {
        {"close in", 0, 10000.0f, 10000.0f * 12000.0f / 25199.998f, std::pow(10000.0f / 120.0f, 0.7f) * nearEnd,
         8.0f + t},
        {"far out", 0, 100000.0f, 40000.0f + 50000.0f * (52000.0f / 126000.0f),
         100000.0f * (1500.0f + 500.0f * (52000.0f / 126000.0f)) / 120.0f, 10.0f},
        {"beyond the last band", 0, 400000.0f, 250000.0f, 400000.0f * 800.0f / 120.0f, 10.0f},
        {"no distance", 0, 0.0f, 0.0f, 0.1f, 8.0f},
        {"an event scene", 33, 30000.0f, 12000.0f, 30000.0f * 40000.0f / 120.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        environment->SelectSet(c.set, 0.0f);
        SStageFogSet record{};
        vhgl::S_FOG_PARAM block{};
        // The call leaves the block's colour alone, so this value has to be there afterwards.
        block.color[0] = 0.25f;
        // The battle map keeps the local fog out of the bands' results.
        environment->BuildFog(Frame({0, 0, c.distance, 1}, {0, 0, 0, 1}, kStageModeBattle), record, block);
        EXPECT_EQ(block.mode, 4);
        EXPECT_FLOAT_EQ(block.start, c.start);
        EXPECT_FLOAT_EQ(block.end, c.end);
        EXPECT_FLOAT_EQ(record.values[21], c.factor21);
        const float expected[9] = {1.0f, 0.1f, 0.14f, 0.3f, c.factor21, 0.3f, 0.3f, 1.0f, 0.98f};
        for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(block.params[i], expected[i]) << i;
        EXPECT_EQ(block.color[0], 0.25f);
        // The rest of the record is the set's.
        EXPECT_EQ(record.values[0], 30000.0f);
        EXPECT_EQ(record.values[10], 12000.0f);
    }
}

TEST(StageEnvironmentFog, LocalFogTintsTheLandMapOnly) {
    auto environment = NewEnvironment();
    for (auto& season : environment->localFog) {
        for (SStageLocalFog& record : season) ClearStageEnvironmentRecord(record);
    }
    SStageLocalFog& local = environment->localFog[0][0];
    // The values run from 0.01 to 0.27 with no two alike, so one added in the wrong place shows.
    for (int i = 0; i < 27; ++i) local.values[i] = 0.01f * static_cast<float>(i + 1);
    struct Case {
        const char* what;
        int set;
        std::int32_t mode;
        float eyeHeight;
        float weight;
    };
    const Case cases[] = {
        {"on the land map", 0, kStageModeLand, 5000.0f, 1.0f},
        {"above the upper height", 0, kStageModeLand, 295000.0f, 0.0f},
        {"on a battle map", 0, kStageModeBattle, 5000.0f, 0.0f},
        {"an event scene", 32, kStageModeLand, 5000.0f, 0.0f},
    };
    // Set 0 serves as the base for all four cases. Set 32 can be held against it because the test
    // changes neither, and their defaults agree in the values compared.
    const SStageFogSet set = environment->fogSets[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        environment->SelectSet(c.set, 0.0f);
        SStageFogSet record{};
        vhgl::S_FOG_PARAM block{};
        // The look-at point inside source 0's inner radius, 10000 from the eye.
        environment->BuildFog(Frame({240000, c.eyeHeight, 65000, 1}, {240000, 0, 65000, 1}, c.mode), record, block);
        // The 27 local values go onto the set's 31 in two runs: 0 to 7 onto 2 to 9, and 8 to 26
        // onto 12 to 30. Values 0, 1, 10 and 11 have no local counterpart.
        EXPECT_FLOAT_EQ(record.values[2], set.values[2] + c.weight * local.values[0]);
        EXPECT_FLOAT_EQ(record.values[9], set.values[9] + c.weight * local.values[7]);
        EXPECT_FLOAT_EQ(record.values[12], set.values[12] + c.weight * local.values[8]);
        EXPECT_FLOAT_EQ(record.values[30], set.values[30] + c.weight * local.values[26]);
        EXPECT_EQ(record.values[0], set.values[0]);
        EXPECT_EQ(record.values[10], set.values[10]);
        EXPECT_EQ(record.values[11], set.values[11]);
        // The block takes the tinted values: [22], colour B, [21], colour A, [20].
        EXPECT_FLOAT_EQ(block.params[0], 1.0f + c.weight * local.values[18]);
        // In the second run a local value lands four places higher, so local 12 tints value 16 and
        // local 18 tints value 22.
        EXPECT_FLOAT_EQ(block.params[1], 0.1f + c.weight * local.values[12]);
        EXPECT_FLOAT_EQ(block.params[4], record.values[21]);
        EXPECT_FLOAT_EQ(block.params[5], 0.3f + c.weight * local.values[8]);
        EXPECT_FLOAT_EQ(block.params[8], 0.98f + c.weight * local.values[16]);
    }
}

TEST(StageEnvironmentFrame, TheFrameIsTheMainCamerasViewOnTheStagesMap) {
    CView& camera = GetMainView();
    camera.eye = vhgl::S_VECTOR4{1.0f, 2.0f, 3.0f, 1.0f};
    camera.target = vhgl::S_VECTOR4{4.0f, 5.0f, 6.0f, 1.0f};
    const SStageEnvironmentFrame frame = CurrentStageEnvironmentFrame();
    // The main view is shared with other tests, so it is put back before the checks. The frame
    // holds its own copy of the points and keeps them.
    ResetMainView();
    EXPECT_EQ(frame.eye.y, 2.0f);
    EXPECT_EQ(frame.eye.z, 3.0f);
    EXPECT_EQ(frame.lookAt.x, 4.0f);
    EXPECT_EQ(frame.lookAt.z, 6.0f);
    // Compared with what the stage and the game data hold at the moment, so tests run earlier do
    // not matter.
    EXPECT_EQ(frame.stageMode, GetStage().StageMode());
    EXPECT_EQ(frame.season, GetGameData().GetSeason());
}

TEST(StageEnvironmentDefaults, TheRecordInitialisersAndTheEnvironmentsOwnDefaults) {
    SStageLightSet light;
    // Bytes of 0x7F make a huge float, so a field the initialiser leaves out can't pass for a
    // zero.
    std::memset(&light, 0x7F, sizeof light);
    InitStageLightSet(light);
    EXPECT_EQ(light.light0Direction[1], -1.0f);
    EXPECT_EQ(light.light1Direction[1], -1.0f);
    EXPECT_EQ(light.ambient[0], 0.1f);
    EXPECT_EQ(light.ambient[3], 0.0f);
    EXPECT_EQ(light.sunDirection[1], 1.0f);
    EXPECT_EQ(light.quadB[3], 0.5f);
    SStageFogSet fog;
    std::memset(&fog, 0x7F, sizeof fog);
    InitStageFogSet(fog);
    const float fogExpected[31] = {30, 3000, 0.5f, 0.5f, 0.5f, 1, 0, 1, 1, 0, 30, 3000, 1, 1, 1, 0,
                                   0,  0,    0,    0,    0,    0, 0, 0, 1, 1, 0,  0,    1, 1, 0};
    for (int i = 0; i < 31; ++i) EXPECT_EQ(fog.values[i], fogExpected[i]) << i;

    auto environment = NewEnvironment();
    // Group 5 and set 37 are the last of each index, so the defaults are seen to reach the end of
    // the array. They differ from the initialiser's: light 1 has y 0 here and -1 there.
    const SStageLightSet& set = environment->lightSets[5][37];
    EXPECT_EQ(set.light0Direction[0], -0.8365f);
    EXPECT_EQ(set.light0Color[1], 2.3f);
    EXPECT_EQ(set.light1Direction[1], 0.0f);
    EXPECT_EQ(set.ambient[2], 0.55f);
    EXPECT_EQ(set.quadB[0], 0.45f);
    EXPECT_EQ(environment->localLights[3][4].sunDirection[2], 0.2241f);
    EXPECT_EQ(environment->localSources[2].x, 91250.0f);
    EXPECT_EQ(environment->localSources[5].outerRadius, 45000.0f);
    EXPECT_EQ(environment->localUpperHeight, 290000.0f);
    // The file has no block for these pairs, as the offsets above leave no room for one, so their
    // default is all there is to check.
    EXPECT_EQ(environment->sparePairs[37][0], 0.004f);
    EXPECT_EQ(environment->fogSets[20].values[27], 0.45490196f);
    EXPECT_EQ(environment->waterParams[9][2].values[16], 60.0f);
    EXPECT_EQ(environment->grassParams[0][4], 0.015f);
    EXPECT_EQ(environment->cloudParams[0][9], 0.3f);
    EXPECT_EQ(environment->extraA[0][6], 100.0f);
    EXPECT_EQ(environment->vectorSets[0][3][2], 0.0f);
    EXPECT_EQ(environment->switchValue1, 1.0f);
    // The current sun has its values from the start, unlike the current water, terrain and grass,
    // which are zero until the first refresh.
    EXPECT_EQ(environment->currentSun.size[2], 35.0f);
}

}  // namespace
