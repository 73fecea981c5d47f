// The land map's ambient sound: the river and sea voices on a headless sound device over a small
// ground of its own, their fades by frames, the zoom levels that silence them, the river source
// worked out from the listener, the file's reader, and the stage's frame switching it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/frame.h"
#include "library/social/social_wnd.h"
#include "render/view_set.h"
#include "sound/game_sound.h"
#include "sound/jingle.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "sound/sound_environment.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_sound.h"
#include "stage/terrain/stage_desc.h"
#include "tests/sound/game/game_sound_fixture.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/stage_sound_writer.h"

namespace zorel::test {
namespace {

// The small ground: 8 x 8 cells of 250 units, flat at height 0 but one raised point, its coarse
// water (2 x 2 bytes) given by each test.
constexpr std::uint32_t kSoundGroundCells = 8;

// One river along z = 10000 from x = 0 to x = 20000 (file steps of 7.8125 units).
databuild::SoundFile SoundOneRiver() {
    databuild::SoundFile file;
    file.pointsA = {{0, 1280}, {2560, 1280}};
    file.pointsB = {{7, 9}};
    file.lines = {{3, {0, 1}}};
    return file;
}

// A listener frame at a point, looking along +z with +y up.
void SoundListenAt(float x, float y, float z) {
    GetSoundEnvironment()->SetListenerFrame({x, y, z, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                                            {0.0f, 1.0f, 0.0f, 0.0f});
}

// The main view from eye to target.
void SoundLook(const vhgl::S_VECTOR4& eye, const vhgl::S_VECTOR4& target) {
    GetMainView().SetEye(eye);
    GetMainView().SetTarget(target);
}

class StageSoundTest : public GameSoundFixture {
protected:
    void SetUp() override {
        GameSoundFixture::SetUp();
        CStage::ResetForTests();
        TerrainHeightScale() = kLandHeightScale;
        cells_.assign(kSoundGroundCells * kSoundGroundCells, CTerrainCell{});
        points_.assign((kSoundGroundCells + 1) * (kSoundGroundCells + 1), CGrid{});
        coarse_.assign((kSoundGroundCells / 4) * (kSoundGroundCells / 4), 0);
        // Grid point (1, 1) raised 10 steps.
        points_[1 * (kSoundGroundCells + 1) + 1].height = 10;
        ground_.cellsX = kSoundGroundCells;
        ground_.cellsZ = kSoundGroundCells;
        ground_.cells = cells_.data();
        ground_.points = points_.data();
        ground_.coarseWater = coarse_.data();
        // The camera at zoom level 3; the eye 5000 from a target at the river's middle.
        Zoom(3);
        SoundLook({5000.0f, 3000.0f, 6000.0f, 1.0f}, {5000.0f, 0.0f, 10000.0f, 1.0f});
    }
    void TearDown() override {
        sound().SetActive(false);
        CStage::ResetForTests();
        GameSoundFixture::TearDown();
    }
    static CStageSound& sound() { return GetStage().stageSound; }
    // The camera at a zoom level's distance (level 6: beyond the last).
    static void Zoom(int level) {
        GetStage().cameraCtrl.distance = level < 6 ? kZoomDistances[static_cast<std::size_t>(level)] : 500000.0;
        ASSERT_EQ(GetZoomLevel(GetStage().cameraCtrl.distance), level);
    }

    // The archive with the effect banks of the four sounds and the sound file (none: no entry 350),
    // the device (or none) and the sound managers; then the stage sound set up over the ground.
    void Boot(const std::string& soundFile, bool withDevice = true) {
        databuild::ArchiveWriter writer;
        const std::vector<std::uint8_t> pack = SoundEffectPackOf({1, 7});
        ASSERT_TRUE(writer.AddStored(33, std::string(pack.begin(), pack.end())));
        if (!soundFile.empty()) {
            ASSERT_TRUE(writer.AddStored(kStageSoundEntry, soundFile));
        }
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
        if (withDevice) StartDevice();
        ASSERT_TRUE(InitSoundManagers());
        ASSERT_TRUE(LoadSoundData());
        se_ = GetActiveSeManager();
        ASSERT_EQ(se_ != nullptr, withDevice);
        ASSERT_NE(GetSoundEnvironment(), nullptr);
        SoundListenAt(5000.0f, 0.0f, 10000.0f);
        loaded_ = sound().Init(&ground_);
    }
    // The sea under cell (x, z): coarse water everywhere, the cell of the sea's kind.
    void MakeSea(std::uint32_t x, std::uint32_t z) {
        coarse_.assign(coarse_.size(), 6);
        cells_[x * kSoundGroundCells + z].kind = CStageSound::kSeaCellKind;
    }
    // One frame: the stage sound's step, then the effect manager's.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            sound().Update();
            if (se_ != nullptr) se_->Update();
        }
    }
    [[nodiscard]] float VolumeOf(std::uint32_t handle) const {
        for (int i = 0; i < CSeManager::kSlots; ++i) {
            if (handle != 0 && se_->Slot(i).handle == handle) return se_->Slot(i).volume;
        }
        ADD_FAILURE() << "no voice " << handle;
        return -1.0f;
    }

    std::vector<CTerrainCell> cells_;
    std::vector<CGrid> points_;
    std::vector<std::uint8_t> coarse_;
    CStageDesc ground_;
    CSeManager* se_ = nullptr;
    bool loaded_ = false;
};

TEST_F(StageSoundTest, TheRiverFadesInOverTwentyFourFramesAndItsFarVoiceIsSilentOnTheLine) {
    Boot(databuild::SoundFileImage(SoundOneRiver()));
    ASSERT_TRUE(loaded_);
    StartSoundLog();
    Frame();
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se3D 897 5000 10000"}));
    ASSERT_NE(sound().riverVoice, 0u);
    ASSERT_NE(sound().riverFarVoice, 0u);
    EXPECT_TRUE(IsSePlaying(sound().riverVoice));
    EXPECT_EQ(sound().riverPosition, (std::array<float, 4>{5000.0f, 0.0f, 10000.0f, 1.0f})) << "at the listener";
    EXPECT_EQ(sound().riverFadeState, CStageSound::kFadeIn);
    EXPECT_FLOAT_EQ(VolumeOf(sound().riverVoice), 0.0f) << "the fade's first frame";
    for (int frame = 1; frame < 24; ++frame) Frame();
    EXPECT_NEAR(VolumeOf(sound().riverVoice), 23.0f / 24.0f, 1e-6f);
    Frame();
    EXPECT_FLOAT_EQ(VolumeOf(sound().riverVoice), 1.0f);
    EXPECT_EQ(sound().riverFadeRequest, CStageSound::kSteady);
    Frame();
    EXPECT_EQ(sound().riverFadeState, CStageSound::kSteady);
    EXPECT_FLOAT_EQ(VolumeOf(sound().riverVoice), 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf(sound().riverFarVoice), 0.0f) << "far = 0 with the source at the listener";
    StopSoundLog();
}

TEST_F(StageSoundTest, ARiverBeyondHearingFadesOutOverFortyFiveFramesAndComesBack) {
    Boot(databuild::SoundFileImage(SoundOneRiver()));
    Frame(26);
    ASSERT_EQ(sound().riverFadeState, CStageSound::kSteady);
    const std::uint32_t voice = sound().riverVoice;
    // 1.8 x 5000 = 9000 is heard; 9500 from the line is not.
    SoundListenAt(5000.0f, 0.0f, 19500.0f);
    Frame();
    EXPECT_EQ(sound().riverFadeState, CStageSound::kFadeOut);
    EXPECT_FLOAT_EQ(VolumeOf(voice), 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf(sound().riverFarVoice), 1.0f) << "far is held to 1";
    Frame(44);
    EXPECT_NEAR(VolumeOf(voice), 1.0f / 45.0f, 1e-6f);
    Frame();
    EXPECT_FLOAT_EQ(VolumeOf(voice), 0.0f);
    EXPECT_FLOAT_EQ(sound().riverVolume, 0.0f);
    Frame(10);
    EXPECT_EQ(sound().riverFadeState, CStageSound::kFadeOut) << "held there while out of hearing";
    EXPECT_FLOAT_EQ(VolumeOf(voice), 0.0f) << "silent, still playing";
    EXPECT_TRUE(IsSePlaying(voice));
    EXPECT_EQ(sound().riverVoice, voice);

    // Back within hearing the same voice moves and fades in again.
    SoundListenAt(5000.0f, 0.0f, 12000.0f);
    Frame();
    EXPECT_EQ(sound().riverVoice, voice);
    EXPECT_EQ(sound().riverFadeState, CStageSound::kFadeIn);
    Frame(24);
    EXPECT_FLOAT_EQ(VolumeOf(voice), 1.0f);
    EXPECT_NEAR(VolumeOf(sound().riverFarVoice), 2000.0f / 9000.0f, 1e-5f);
}

TEST_F(StageSoundTest, FromZoomLevelFourBothSoundsStopAndAtThreeTheyStartAgainWithAFadeIn) {
    MakeSea(3, 3);
    SoundLook({875.0f, 3000.0f, -4125.0f, 1.0f}, {875.0f, 0.0f, 875.0f, 1.0f});
    Boot(databuild::SoundFileImage(SoundOneRiver()));
    Frame(30);
    const std::array<std::uint32_t, 4> before = {sound().riverVoice, sound().riverFarVoice, sound().seaVoice,
                                                 sound().seaFarVoice};
    for (std::uint32_t voice : before) {
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(IsSePlaying(voice));
    }
    EXPECT_EQ(sound().seaPosition, (std::array<float, 4>{875.0f, 0.0f, 875.0f, 1.0f}));
    for (int level : {4, 5, 6}) {
        SCOPED_TRACE(level);
        Zoom(level);
        StartSoundLog();
        Frame();
        for (std::uint32_t voice : before) EXPECT_FALSE(IsSePlaying(voice));
        EXPECT_TRUE(TakeSoundLog().empty()) << "nothing starts";
        StopSoundLog();
    }
    Zoom(3);
    Frame();
    for (std::uint32_t* voice : {&sound().riverVoice, &sound().riverFarVoice, &sound().seaVoice, &sound().seaFarVoice}) {
        EXPECT_NE(*voice, 0u);
        EXPECT_TRUE(IsSePlaying(*voice));
    }
    EXPECT_EQ(sound().riverFadeState, CStageSound::kFadeIn);
    EXPECT_EQ(sound().seaFadeState, CStageSound::kFadeIn);
    EXPECT_FLOAT_EQ(VolumeOf(sound().riverVoice), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(sound().seaVoice), 0.0f);
    Frame(24);
    EXPECT_FLOAT_EQ(VolumeOf(sound().riverVoice), 1.0f);
    EXPECT_FLOAT_EQ(VolumeOf(sound().seaVoice), 1.0f);
}

TEST_F(StageSoundTest, SwitchingOffStopsAllFourVoicesAtOnceAndSwitchingOnStepsAtOnce) {
    MakeSea(3, 3);
    SoundLook({875.0f, 3000.0f, -4125.0f, 1.0f}, {875.0f, 0.0f, 875.0f, 1.0f});
    Boot(databuild::SoundFileImage(SoundOneRiver()));
    sound().SetActive(true);
    EXPECT_TRUE(sound().active);
    const std::array<std::uint32_t, 4> voices = {sound().riverVoice, sound().riverFarVoice, sound().seaVoice,
                                                 sound().seaFarVoice};
    for (std::uint32_t voice : voices) EXPECT_TRUE(IsSePlaying(voice)) << "started by the switch itself";
    Frame(3);
    sound().SetActive(true);
    EXPECT_EQ(sound().riverFadeCounter, 24 - 3) << "no second step for the same state";
    sound().SetActive(false);
    for (std::uint32_t voice : voices) EXPECT_FALSE(IsSePlaying(voice));
    EXPECT_EQ(sound().riverVoice, 0u);
    EXPECT_EQ(sound().riverFarVoice, 0u);
    EXPECT_EQ(sound().seaVoice, 0u);
    EXPECT_EQ(sound().seaFarVoice, 0u);
}

// Where the camera's target lies on the small ground and which cell is of the sea's kind.
struct StageSoundSeaCase {
    const char* name;
    float x, z;
    std::uint32_t seaX, seaZ;
    bool water;  // coarse water over the ground
    bool heard;
};

TEST_F(StageSoundTest, TheSeaIsHeardOnlyOverASeaCellBelowTheWaterEvenAtTheGroundsEdges) {
    const StageSoundSeaCase cases[] = {
        {"over the sea", 875.0f, 875.0f, 3, 3, true, true},
        {"over land", 875.0f, 875.0f, 4, 3, true, false},
        {"a sea cell without water", 875.0f, 875.0f, 3, 3, false, false},
        // Beyond the far edge the last cell counts, before the origin the first.
        {"past the far corner", 2600.0f, 2900.0f, 7, 7, true, true},
        {"past the far corner, its last cell land", 2600.0f, 2900.0f, 7, 6, true, false},
        {"before the origin", -300.0f, -40.0f, 0, 0, true, true},
    };
    Boot("", false);
    for (const StageSoundSeaCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (CTerrainCell& cell : cells_) cell.kind = 0;
        coarse_.assign(coarse_.size(), 0);
        if (c.water) MakeSea(c.seaX, c.seaZ);
        cells_[c.seaX * kSoundGroundCells + c.seaZ].kind = CStageSound::kSeaCellKind;
        sound().seaFadeRequest = CStageSound::kSteady;
        sound().seaPosition = {0.0f, 0.0f, 0.0f, 1.0f};
        SoundLook({c.x, 3000.0f, c.z - 5000.0f, 1.0f}, {c.x, 0.0f, c.z, 1.0f});
        sound().PlaceSeaSound();
        // Without a device nothing plays, but the source is placed.
        EXPECT_EQ(sound().seaVoice, 0u);
        if (c.heard) {
            EXPECT_EQ(sound().seaFadeRequest, CStageSound::kFadeIn);
            EXPECT_EQ(sound().seaPosition, (std::array<float, 4>{c.x, 0.0f, c.z, 1.0f}));
        } else {
            EXPECT_EQ(sound().seaFadeRequest, CStageSound::kFadeOut);
        }
    }
}

TEST_F(StageSoundTest, ATinyMapWithoutSeaPlaysOnlyItsRiver) {
    Boot(databuild::SoundFileImage(SoundOneRiver()));
    Frame(40);
    EXPECT_NE(sound().riverVoice, 0u);
    EXPECT_EQ(sound().seaVoice, 0u);
    EXPECT_EQ(sound().seaFarVoice, 0u);
    EXPECT_EQ(sound().seaFadeRequest, CStageSound::kFadeOut);
}

// The listener against river lines along x (at z, from x = 0 to 20000) and where the source goes.
struct StageSoundRiverCase {
    const char* name;
    std::vector<float> lineZ;
    std::array<float, 3> listener;
    std::array<float, 3> source;
};

TEST_F(StageSoundTest, TheRiverSourceLiesAsFarFromTheListenerAsTheNearestLine) {
    const StageSoundRiverCase cases[] = {
        {"on the line", {10000.0f}, {5000.0f, 0.0f, 10000.0f}, {5000.0f, 0.0f, 10000.0f}},
        {"beside one line", {10000.0f}, {5000.0f, 0.0f, 11000.0f}, {5000.0f, 0.0f, 10000.0f}},
        {"past its end", {10000.0f}, {22000.0f, 0.0f, 10000.0f}, {20000.0f, 0.0f, 10000.0f}},
        // Pulled mostly towards the nearer line, lifted to keep its distance from the listener.
        {"the nearer of two", {10000.0f, 14000.0f}, {5000.0f, 0.0f, 11000.0f}, {5000.0f, 269.634f, 10037.037f}},
        // Pulled equally both ways: the source rises above the listener.
        {"between two alike", {9000.0f, 11000.0f}, {5000.0f, 0.0f, 10000.0f}, {5000.0f, 1000.0f, 10000.0f}},
    };
    Boot("", false);
    for (const StageSoundRiverCase& c : cases) {
        SCOPED_TRACE(c.name);
        databuild::SoundFile file;
        for (float z : c.lineZ) {
            const auto steps = static_cast<std::uint16_t>(z / 7.8125f);
            const auto first = static_cast<std::uint32_t>(file.pointsA.size());
            file.pointsA.push_back({0, steps});
            file.pointsA.push_back({2560, steps});
            file.lines.push_back({0, {first, first + 1}});
        }
        const std::string bytes = databuild::SoundFileImage(file);
        ASSERT_TRUE(sound().Read(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size())));
        SoundListenAt(c.listener[0], c.listener[1], c.listener[2]);
        sound().riverFadeRequest = CStageSound::kSteady;
        sound().PlaceRiverSound();
        EXPECT_EQ(sound().riverFadeRequest, CStageSound::kFadeIn);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(sound().riverPosition[k], c.source[k], 0.01f) << k;
    }
}

TEST_F(StageSoundTest, WithoutTheFileNoRiverIsEverPlacedButTheSeaStillIs) {
    MakeSea(3, 3);
    SoundLook({875.0f, 3000.0f, -4125.0f, 1.0f}, {875.0f, 0.0f, 875.0f, 1.0f});
    Boot("");
    EXPECT_FALSE(loaded_);
    Frame(30);
    EXPECT_EQ(sound().riverVoice, 0u);
    EXPECT_EQ(sound().riverFadeRequest, CStageSound::kFadeOut);
    EXPECT_NE(sound().seaVoice, 0u);
    EXPECT_FLOAT_EQ(VolumeOf(sound().seaVoice), 1.0f);
}

// A file's bytes with one field written over (at a byte offset).
std::string SoundPatched(std::string bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST_F(StageSoundTest, TheReaderTakesWorldPointsAtTheGroundsHeightAndRefusesBadFilesLeavingNothing) {
    Boot("", false);
    databuild::SoundFile file;
    file.pointsA = {{32, 32}, {2560, 1280}, {65535, 0}};
    file.pointsB = {{1, 2}};
    file.lines = {{7, {0, 1, 2}}, {2, {2, 0xFFFFFFFFu}}};
    const std::string good = databuild::SoundFileImage(file);
    const auto read = [](const std::string& bytes) {
        return sound().Read(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    };
    ASSERT_TRUE(read(good));
    ASSERT_EQ(sound().pointsA.size(), 3u);
    // Grid point (1, 1), raised 10 steps of 33, lies at (250, 250).
    EXPECT_FLOAT_EQ(sound().pointsA[0].x, 250.0f);
    EXPECT_FLOAT_EQ(sound().pointsA[0].z, 250.0f);
    EXPECT_FLOAT_EQ(sound().pointsA[0].y, 330.0f);
    EXPECT_FLOAT_EQ(sound().pointsA[1].x, 20000.0f);
    EXPECT_FLOAT_EQ(sound().pointsA[2].x, 65535.0f * 7.8125f);
    ASSERT_EQ(sound().pointsB.size(), 1u);
    EXPECT_FLOAT_EQ(sound().pointsB[0].z, 15.625f);
    ASSERT_EQ(sound().riverLines.size(), 2u);
    EXPECT_EQ(sound().riverLines[0].attribute, 7u);
    EXPECT_EQ(sound().riverLines[0].indices, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(sound().riverLines[1].indices, (std::vector<std::int32_t>{2, -1}));

    // Offsets: header 8, count A 8, points A 12, count B 24, point B 28, line count 32, line 0's
    // attribute 36 and count 40, line 1's count 60.
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"wrong magic", "WGTX" + good.substr(4)},
        {"wrong version", "WGTS0002" + good.substr(8)},
        {"no header", good.substr(0, 6)},
        {"points A past the end", SoundPatched(good, 8, 0x40000000u)},
        {"points B past the end", SoundPatched(good, 24, 9)},
        {"lines past the end", SoundPatched(good, 32, 0x10000000u)},
        {"indices past the end", SoundPatched(good, 40, 0x3FFFFFFFu)},
        {"last line's indices past the end", SoundPatched(good, 60, 3)},
        {"cut short", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(read(good));
        EXPECT_FALSE(read(c.bytes));
        EXPECT_TRUE(sound().pointsA.empty());
        EXPECT_TRUE(sound().pointsB.empty());
        EXPECT_TRUE(sound().riverLines.empty());
    }
}

// The stage's own frame on the demo data: the ground's reader sets the stage sound up with the
// demo's river lines, and the frame switches it by the map and the city view.
class StageSoundFrameTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        MakeDevice();
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(stage().Setup());
        ASSERT_TRUE(stage().LoadGround());
        stage().cameraCtrl.JumpToZoomLevel(1, vhgl::S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f});
    }
    void TearDown() override {
        GetSocialWnd().SetVisible(false);
        CStage::ResetForTests();
        ResetPlayRender();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }
};

TEST_F(StageSoundFrameTest, TheGroundReadsTheDemoRiversAndTheFrameSwitchesTheSoundByMapAndCityView) {
    const CStageSound& sound = stage().stageSound;
    EXPECT_EQ(sound.ground, &stage().desc);
    ASSERT_EQ(sound.riverLines.size(), 5u);
    // Every point stands on the land's ground.
    ASSERT_FALSE(sound.pointsA.empty());
    float highest = 0.0f;
    for (const CStageSound::SPoint& at : sound.pointsA) {
        EXPECT_FLOAT_EQ(at.y, stage().desc.GetTerrainHeightAt(at.x, at.z));
        highest = std::max(highest, at.y);
    }
    EXPECT_GT(highest, 0.0f);

    const struct {
        const char* name;
        int cityIndex;
        std::uint8_t suppressed;
        bool social;
        bool battle;
        bool active;
    } cases[] = {
        {"no city", -1, 0, false, false, true},
        {"city 60 is none", 60, 0, false, false, true},
        {"a city in view", 12, 0, false, false, false},
        {"the city view kept silent", -1, 1, false, false, false},
        {"the relationship screen open", -1, 0, true, false, false},
        {"a battle map", -1, 0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage().cityView.cityIndex = c.cityIndex;
        stage().cityView.suppressed = c.suppressed;
        GetSocialWnd().SetVisible(c.social);
        stage().stageData.stageMode = c.battle ? kStageModeBattle : kStageModeLand;
        stage().Update();
        EXPECT_EQ(stage().stageSound.active, c.active);
        stage().stageData.stageMode = kStageModeLand;
    }
}

TEST_F(StageSoundFrameTest, TheAmbienceStepsOnlyWithoutAJingleAndWithoutTheFramesHold) {
    stage().cityView.cityIndex = -1;
    stage().cityView.suppressed = 0;
    stage().stageData.stageMode = kStageModeLand;
    stage().Update();
    ASSERT_TRUE(stage().stageSound.active);
    // A step of the ambience asks each source for a fade: in or out, never steady.
    const struct {
        const char* name;
        bool jingle;
        std::uint8_t block;
        bool steps;
    } cases[] = {
        {"nothing holds it", false, 0, true},
        {"a jingle plays", true, 0, false},
        {"the frame holds the map's sound", false, 1, false},
        {"both", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStageSound& sound = stage().stageSound;
        sound.riverFadeRequest = CStageSound::kSteady;
        sound.seaFadeRequest = CStageSound::kSteady;
        if (c.jingle) PlayJingle(18);
        GetDefaultFrame().stageSoundBlock = c.block;
        stage().Update();
        GetDefaultFrame().stageSoundBlock = 0;
        StopJingle();
        EXPECT_TRUE(sound.active) << "held back, the ambience stays on";
        EXPECT_EQ(sound.riverFadeRequest != CStageSound::kSteady, c.steps);
        EXPECT_EQ(sound.seaFadeRequest != CStageSound::kSteady, c.steps);
    }
}

}  // namespace
}  // namespace zorel::test
