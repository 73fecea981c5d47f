// The situation music in the test world over a headless device: the map situation of the player's
// officer (status, city, governor, region, danger), the settings' choice of track, the battle
// tracks by class and margins, and the jingles that fade the music and bring it back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/war_mode.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/environment.h"
#include "data/game.h"
#include "events/story/event_sound.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "platform/kernel.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/jingle.h"
#include "sound/situation_music.h"
#include "sound/sound_entry.h"
#include "tests/rules/test_world.h"
#include "tests/sound/game/game_sound_fixture.h"
#include "tests/support/stepped_clock.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/sound_list_writer.h"
#include "tools/databuild/xls_writer.h"

namespace zorel::test {
namespace {

using W = World;

// Builds a small game world, asks which track its situation calls for, and checks what the music
// manager is then asked to play. Boot writes an archive with a generated track table and an effect
// pack and starts the managers on it; tests then change officers, cities, armies or settings and
// read the track number or the manager's pending track. Jingles run their own frame loop, so
// RecordFactor is hooked in as its step: it samples the music's volume factor through file-level
// variables that SetUp resets. The world, the settings and the battlefield manager outlast single
// expectations, so later checks build on the state earlier ones left.
constexpr int kGovernor333 = 333;
constexpr int kEnemyArmy = 9;

// Tracks 0-159 with files; the empty track has none.
std::string SituationTrackTable(int emptyTrack) {
    // Column 0 is the file number, with 0xFFFF for no file. i % 10 spreads the 160 tracks over
    // file numbers 0 to 9, the ones WriteMusic writes: track 45 uses file 5. An emptyTrack of -1
    // matches no row, so every track gets a file.
    databuild::XlsWriter writer({databuild::kXlsColumnU16, databuild::kXlsColumnU16});
    for (int i = 0; i < 160; ++i) {
        const std::size_t row = writer.AddRow();
        EXPECT_TRUE(writer.SetInt(row, 0, i == emptyTrack ? 0xFFFF : i % 10));
        EXPECT_TRUE(writer.SetInt(row, 1, 7));
    }
    std::string image;
    EXPECT_TRUE(writer.Build(&image));
    return image;
}

// The frames a jingle runs: each records the music's volume factor; the frame at stopAt reports
// the end of the frame loop.
std::vector<float> g_factors;
// Counts calls from 1: a value of 3 ends the loop on the third call. -1 never equals the vector's
// size, so the loop then runs to its own end.
int g_stopAt = -1;
// Takes the sample before deciding to stop, so the stopping frame is recorded too. Without an
// active music manager it records -1, which no real factor equals.
int RecordFactor() {
    const CBgmManager* bgm = GetActiveBgmManager();
    g_factors.push_back(bgm != nullptr ? bgm->Ramp(0).current : -1.0f);
    return static_cast<int>(g_factors.size()) == g_stopAt ? 1 : 0;
}

class SituationMusicTest : public GameSoundFixture {
protected:
    void SetUp() override {
        GameSoundFixture::SetUp();
        world.BuildStandardScenario();
        SetMusicFolder(TestPath("music"));
        g_factors.clear();
        g_stopAt = -1;
        // The step is a plain function pointer, which is why RecordFactor keeps its results in
        // file-level variables.
        SetJingleFrameStep(&RecordFactor);
    }
    // Takes the frame step away first, so that nothing here samples into the recorder. The log is
    // cleared after StopJingle because that call can add an entry of its own. The fixture's
    // teardown comes last.
    void TearDown() override {
        SetJingleFrameStep(nullptr);
        ClearJingleSavedTrack();
        StopJingle();
        GetJingleLog().clear();
        SetMusicFolder({});
        GetEnvironment().ResetPlayConfig();
        GameSoundFixture::TearDown();
    }
    // Entry 32 holds the track table and entry 33 the effect pack. A caller that needs the music
    // files must write them itself with WriteMusic.
    void Boot(int emptyTrack = -1) {
        databuild::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddStored(32, SituationTrackTable(emptyTrack)));
        const std::vector<std::uint8_t> pack = SoundEffectPackOf({0});
        ASSERT_TRUE(writer.AddStored(33, std::string(pack.begin(), pack.end())));
        StartManagers(writer);
        bgm_ = GetActiveBgmManager();
        ASSERT_NE(bgm_, nullptr);
    }
    // Music files for file numbers 0-9, five seconds each.
    static void WriteMusic() {
        const std::vector<std::uint8_t> wave = soundtest::ConstantWave(48000 * 5, 0x10);
        for (int n = 0; n <= 9; ++n) {
            const std::vector<std::uint8_t> file = databuild::WriteMusicFile(wave);
            WriteTestFile("music/bgm/BGM0" + std::to_string(n) + ".g1l", std::string(file.begin(), file.end()));
        }
    }
    // The update comes first, so the single mixing pass after it already works with what this
    // frame asked for. The stepped clock moves by hand, which keeps the timing the same on each
    // run.
    void Frame() {
        UpdateSound();
        clock_->Elapse(12);
        core_->Run(1);
    }
    // Xun, the player, stays in Luoyang (region 2, governed by the given officer), away from his
    // home city.
    CBushou& PlayerInLuoyang(int governor) {
        // A negative governor leaves the city's present governor alone. An officer who is not yet
        // valid is first added to the city as a free officer. The returned reference lets a test
        // change the player's status afterwards.
        world.City(W::kLuoyang).region = 2;
        if (governor >= 0) {
            if (!world.Officer(governor).IsValid()) (void)world.AddFree(governor, W::kLuoyang);
            world.City(W::kLuoyang).taishuId = static_cast<std::int16_t>(governor);
        }
        world.SetPlayer(W::kXun);
        CBushou& p = world.Officer(W::kXun);
        p.locationKind = 0;
        p.presentCityId = W::kLuoyang;
        return p;
    }
    // A list entry is two bytes with the low one first. Situation 13 with track 45 puts 45 at
    // offset 26 and 0 at offset 27; as the high byte is fixed at 0, only tracks up to 255 fit.
    static void ChooseTrack(int situation, int track) {
        auto& config = GetEnvironment().playConfig;
        config[CEnvironment::kTrackList + 2 * static_cast<std::size_t>(situation)] = static_cast<std::uint8_t>(track);
        config[CEnvironment::kTrackList + 2 * static_cast<std::size_t>(situation) + 1] = 0;
    }

    TestWorld world;
    CBgmManager* bgm_ = nullptr;
    ScopedSteppedClock clock_;
};

// Each step changes the state left by the one before, so the order shows which rule wins: a
// governor's theme over the region, status 1 over the region, and rank 0 over the female officer's
// track, since sex is still 1 at that point.
TEST_F(SituationMusicTest, TheMapSituationFollowsThePlayersStatusCityAndGovernor) {
    Boot();
    CBushou& p = PlayerInLuoyang(kGovernor333);
    EXPECT_EQ(GetMapSituationTrack(), 2) << "governor 333's theme";
    world.City(W::kLuoyang).taishuId = -1;
    EXPECT_EQ(GetMapSituationTrack(), 13) << "no theme: region 2";
    world.City(W::kLuoyang).region = 3;
    EXPECT_EQ(GetMapSituationTrack(), 16) << "another region";
    p.locationKind = 1;
    EXPECT_EQ(GetMapSituationTrack(), 33) << "status 1 always";
    p.locationKind = 3;
    p.sex = 1;
    EXPECT_EQ(GetMapSituationTrack(), 10) << "a female officer serving";
    p.rankId = 0;
    EXPECT_EQ(GetMapSituationTrack(), 17) << "rank 0";
    world.SetPlayer(-1);
    EXPECT_EQ(GetMapSituationTrack(), -1) << "no player and no music";
}

TEST_F(SituationMusicTest, PlaySituationBgmAsksForTheTrackOnceAndNotWhileHeld) {
    Boot();
    (void)PlayerInLuoyang(kGovernor333);
    SetSituationMusicHoldCount(1);
    PlaySituationBgm();
    // A pending track of -1 means that nothing has been asked for.
    EXPECT_EQ(bgm_->Pending().track, -1) << "held";
    SetSituationMusicHoldCount(0);
    // Started only after the held call, so the log covers just the two calls below.
    StartSoundLog();
    PlaySituationBgm();
    PlaySituationBgm();
    EXPECT_EQ(bgm_->Pending().track, 2);
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Bgm 2"})) << "the pending track is not asked again";
    StopSoundLog();
}

TEST_F(SituationMusicTest, AReassignedSituationPlaysItsTrackUnlessThatHasNoFile) {
    // Both rounds run in one test body, so each shuts down its managers, device, core and archive
    // before the next Boot. The managers go before the device they play on.
    for (const int empty : {-1, 45}) {
        Boot(empty);
        (void)PlayerInLuoyang(-1);
        ChooseTrack(13, 45);
        PlaySituationBgm();
        // When track 45 has no file, situation 13 falls back to its own track 13.
        EXPECT_EQ(bgm_->Pending().track, empty == 45 ? 13 : 45) << empty;
        ShutdownSoundManagers();
        (void)device_->Release();
        device_ = nullptr;
        core_.reset();
        ShutdownDataArchive();
    }
}

TEST_F(SituationMusicTest, AnEnemyArmyOnThePlayersCityIsDangerUntilItIsGone) {
    Boot();
    CBushou& p = PlayerInLuoyang(-1);
    EXPECT_EQ(GetMapSituationTrack(), 13);
    CGunzei& army = world.AddArmy(kEnemyArmy, W::kGuan);
    // The army stands on the player's home city (cityId), not on Luoyang where he is present:
    // danger at home overrides the music of the place he is in.
    army.placeIndex = p.cityId;
    EXPECT_EQ(GetMapSituationTrack(), 20);
    PlaySituationBgm();
    EXPECT_EQ(bgm_->Pending().track, 20);
    army.placeIndex = W::kXinye;
    EXPECT_EQ(GetMapSituationTrack(), 13) << "the situation's track again";
}

TEST_F(SituationMusicTest, BattleTracksFollowTheClassAndTheMargins) {
    struct Case {
        int stage;
        bool playerOnSide1;
        int ownTally, theirTally;  // what each side has lost, against totals of 1000
        bool flag;
        int track;
        const char* why;
    };
    Boot();
    world.SetPlayer(W::kXun);
    (void)world.AddArmy(1, W::kXun);
    (void)world.AddArmy(2, W::kGuan);
    const Case cases[] = {
        {65, false, 0, 0, false, 21, "field, even"},
        {65, false, 0, 800, false, 22, "field, trouble"},
        {65, false, 800, 0, false, 23, "field, advantage"},
        {10, false, 0, 800, false, 24, "city: trouble counts only on side 1"},
        {10, true, 0, 800, true, 25, "city, side 1, flagged"},
        {80, false, 800, 0, true, 26, "gate, side 0, flagged"},
        {80, false, 800, 0, false, 24, "gate, unflagged"},
        {87, false, 0, 0, false, 27, "road point, even"},
        {88, true, 800, 0, false, 29, "road point, advantage"},
        {95, false, 0, 0, false, -1, "no stage"},
    };
    for (const Case& c : cases) {
        const int own = c.playerOnSide1 ? 1 : 0;
        // Army 1 is the player's. Swapping the two lists moves him to the other side while the
        // battle number stays 7, so each case sets up battle 7 afresh.
        CBattleBase& b = c.playerOnSide1 ? world.AddBattle(7, {2}, {1}, TestWorld::kNone, c.stage)
                                         : world.AddBattle(7, {1}, {2}, TestWorld::kNone, c.stage);
        b.SetSideAmount(0, 1000);
        b.SetSideAmount(1, 1000);
        // A side's margin is its total less the other side's tally.
        b.SetTallyTotal(own, 0, c.theirTally);
        // The values cross over: theirTally goes into the player's side and ownTally into the
        // other. The second case therefore leaves 800 in the tally of side 0 and 0 in that of side
        // 1.
        b.SetTallyTotal(1 - own, 0, c.ownTally);
        // The flag goes on side 0 whichever side the player is on; the track differs by his side,
        // 25 on side 1 and 26 on side 0.
        if (c.flag) b.SetSideFlag(0);
        EXPECT_EQ(GetBattleTrack(7), c.track) << c.why;
    }
    // The battle mode's own battle is the one of the battlefield it fights.
    EXPECT_EQ(GetBattleTrack(-1), -1) << "no battle mode";
    CBattleBase& fought = world.AddBattle(7, {1}, {2}, TestWorld::kNone, 65);
    fought.SetSideAmount(0, 1000);
    fought.SetSideAmount(1, 1000);
    GetBattlefieldManager().Reset();
    CBattlefield* field = GetBattlefieldManager().OpenBattlefield(7);
    ASSERT_NE(field, nullptr);
    for (const int army : {1, 2}) {
        GetGunzeiFunc(static_cast<std::uint32_t>(army))->flags |= gunzei_flag::kActive;
        // army - 1 gives the side: army 1 joins side 0 and army 2 side 1.
        field->AddMember(GetGunzeiFunc(static_cast<std::uint32_t>(army)), army - 1);
    }
    GetBattlefieldManager().SetWarBattlefield(field);
    EXPECT_EQ(GetBattleTrack(-1), 21) << "the battle of battle mode before it starts";
    SetWarFieldPresent(true);
    // Together with the present war field, an open window count of 1 makes the battle count as
    // running.
    GetWarField()->windowsOpen = 1;
    EXPECT_EQ(GetBattleTrack(-1), -1) << "the battle of battle mode while one runs";
    EXPECT_EQ(GetBattleTrack(7), -1) << "the same battle named while it runs";
    // The war field and the battlefield manager are global, so they are put back before the test
    // ends.
    SetWarFieldPresent(false);
    GetBattlefieldManager().SetWarBattlefield(nullptr);
    GetBattlefieldManager().Reset();
}

TEST_F(SituationMusicTest, AJingleFromSilencePlaysAtOnceElseTheMusicFadesOverTwentyFrames) {
    Boot();
    PlayJingle(3);
    EXPECT_TRUE(g_factors.empty()) << "nothing to fade";
    EXPECT_TRUE(IsJingleActive());
    EXPECT_EQ(GetJingleSavedTrack(), -1);
    StopJingle();

    PlayBgm(4, 0.5f);  // pending: remembered
    PlayJingle(3);
    // No frame has run since PlayBgm, so track 4 is only pending; that is enough for the jingle to
    // fade and remember it.
    ASSERT_EQ(g_factors.size(), 20u);
    // Each sample is taken before that frame's step of 0.05: the first reads 1.0, the twentieth
    // 0.05, and only after it does the factor reach 0.
    for (std::size_t i = 0; i < g_factors.size(); ++i) EXPECT_NEAR(g_factors[i], 1.0f - 0.05f * i, 1e-5f) << i;
    EXPECT_EQ(bgm_->Ramp(0).current, 0.0f);
    EXPECT_EQ(GetJingleSavedTrack(), 4);
    EXPECT_TRUE(IsJingleActive());

    // g_stopAt is compared with the vector's size, so the old samples must go before it is set.
    g_factors.clear();
    g_stopAt = 3;
    PlayJingle(3);
    EXPECT_EQ(g_factors.size(), 3u);
    EXPECT_FALSE(IsJingleActive()) << "the frame loop ended: no jingle";
    // The last call is logged although its fade was cut short and no jingle became active.
    EXPECT_EQ(GetJingleLog(), (std::vector<std::string>{"Jingle 3", "StopJingle", "Jingle 3", "Jingle 3"}));
}

TEST_F(SituationMusicTest, AMusicJingleWhoseMusicNeverFallsSilentStillComesBack) {
    // The files must be there before the track is played, because the loop below waits until track
    // 4 is really the current one.
    WriteMusic();
    Boot();
    PlayBgm(4, 0.5f);
    while (GetCurrentBgm() != 4) Frame();
    // The frames of the jingle leave the mixer alone: the fade never ends.
    PlayMusicJingle();
    // RecordFactor never runs the core, so the music cannot fall silent. The wait is bounded, and
    // the jingle starts after it all the same.
    EXPECT_EQ(g_factors.size(), 72u) << "the fade and one second";
    EXPECT_TRUE(IsJingleActive());
    EXPECT_EQ(GetJingleSavedTrack(), 4);
    EndJingle(false, true);
    EXPECT_FALSE(IsJingleActive());
}

// An event's track is the music list's replacement when that is below 200 and the music manager
// holds it; a replacement it lacks, one of 200 or more, or a track outside 0-99 keeps the track.
TEST_F(SituationMusicTest, AnEventsTrackTakesTheMusicListsReplacementTheManagerHolds) {
    // Track 120 gets no file, which gives a replacement below 200 that the manager does not hold.
    Boot(120);
    // Writes both bytes, low byte first, unlike ChooseTrack: 0x1FF becomes 0xFF and 0x01, so that
    // a value above 255 can be tried.
    const auto replace = [](int track, int replacement) {
        auto& config = GetEnvironment().playConfig;
        config[CEnvironment::kTrackList + 2 * static_cast<std::size_t>(track)] = static_cast<std::uint8_t>(replacement & 0xFF);
        config[CEnvironment::kTrackList + 2 * static_cast<std::size_t>(track) + 1] = static_cast<std::uint8_t>(replacement >> 8);
    };
    struct Case {
        int track;
        int replacement;
        int plays;
    };
    for (const Case c : {Case{10, 150, 150}, Case{10, 159, 159}, Case{10, 120, 10}, Case{10, 250, 10}, Case{10, 0x1FF, 10},
                         Case{99, 7, 7}, Case{0, 3, 3}}) {
        replace(c.track, c.replacement);
        EXPECT_EQ(RemapEventTrack(c.track), c.plays) << "track " << c.track << " listed as " << c.replacement;
        // Puts back a value of 200 or more, which replaces nothing, so the next case starts from a
        // neutral entry.
        replace(c.track, 0xFFFF);
    }
    // 99 is the last track with a list entry, as the case above shows; 100 and -1 come back
    // unchanged.
    EXPECT_EQ(RemapEventTrack(100), 100) << "no list entry past track 99";
    EXPECT_EQ(RemapEventTrack(-1), -1);
}

}  // namespace
}  // namespace zorel::test
