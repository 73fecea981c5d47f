// The battle presentation window: requests, the common run (frames, skip, quit, the voice hold),
// the start presentations, the officer banners and the victory and defeat, each run through a
// scripted frame step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_settings.h"
#include "battle/screen/battle_scene_win.h"
#include "data/bushou.h"
#include "data/game.h"
#include "sound/sound_entry.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The script of the frames: the frame (1-based) at which the player skips and at which quit is
// asked (0 never), the frames for which the line voice stays busy once it started.
struct SceneScript {
    int skipAt = 0;
    int quitAt = 0;
    int voiceFrames = 0;
};

// The window takes its hooks as plain function pointers, which cannot carry a fixture. The script
// and what the frames observe therefore live in globals, and SetUp has to reset them for each
// test.
SceneScript g_sceneScript;
int g_sceneFrames = 0;
// Frames for which the scripted voice still reports busy. SceneTestFrame counts it down once a
// frame.
int g_sceneBusyLeft = 0;
// The last frame in which the voice was busy. While it is 0 no line has finished yet, and a value
// other than 0 also keeps the script from starting a second line.
int g_sceneVoiceEndFrame = 0;
std::map<int, int> g_sceneNameAlpha;  // clock -> the banner name's alpha
std::map<int, int> g_scenePulseAlpha;  // clock -> the victory pulse's alpha
std::map<int, std::pair<int, int>> g_sceneEffects;  // clock of phase 1 -> the effects started, stopped
// The presentation flag as it stood at the start of each frame, 1 or 0.
std::vector<int> g_sceneFlagSeen;

// Takes the place of the program's frame step: one call is one frame. Player input and the voice
// come first, then the window is updated and drawn, and last its state is recorded. The result 4
// means quit and 0 means go on.
int SceneTestFrame() {
    ++g_sceneFrames;
    CBattleSceneWin* w = GetBattleSceneWin();
    g_sceneFlagSeen.push_back(IsBattlePresentationActive() ? 1 : 0);
    // The skip is given before the update, so the frame named in the script already makes the
    // first step of the fold.
    if (g_sceneScript.skipAt == g_sceneFrames) w->Skip();
    // A line that starts gets a channel of its own in the script.
    if (w->voiceStarted != 0 && w->voiceHandle == -1 && g_sceneScript.voiceFrames > 0 && g_sceneBusyLeft == 0 &&
        g_sceneVoiceEndFrame == 0) {
        // Handle 0 replaces the -1 of a line that got no channel. From here the window can ask the
        // voice hook whether the line still speaks.
        w->voiceHandle = 0;
        g_sceneBusyLeft = g_sceneScript.voiceFrames;
    }
    // The clock the frame's step began with, when the effects were started or stopped.
    if (w->phase == 1) g_sceneEffects[w->clock] = {w->effectsStarted, w->effectsStopped};
    GetWindowLayers().UpdateViews();
    w->Draw();
    // Keyed by the clock as the update left it. The clock starts again for the second part of a
    // victory or defeat, so that part overwrites the title's values at the clocks they share.
    g_sceneNameAlpha[w->clock] = w->banner.name.alpha;
    // The top byte of the 32-bit colour is its alpha.
    g_scenePulseAlpha[w->clock] = static_cast<int>(w->victory.pulse.colour >> 24);
    // The countdown follows the update, so a line of 200 frames is heard as busy by 200 updates,
    // and the frame recorded is the last of them.
    if (g_sceneBusyLeft > 0 && --g_sceneBusyLeft == 0) g_sceneVoiceEndFrame = g_sceneFrames;
    // Quit is reported after the update and the drawing, so the quitting frame is complete and
    // counts in the total.
    return g_sceneScript.quitAt == g_sceneFrames ? 4 : 0;
}

// The channel does not matter, because the script has one voice at a time.
bool SceneTestVoiceBusy(int /*channel*/) { return g_sceneBusyLeft > 0; }

class BattleSceneTest : public ::testing::Test {
protected:
    // The globals are cleared and the hooks installed before the window is created. The sound log
    // starts last, so it holds nothing from the set-up.
    void SetUp() override {
        g_sceneScript = {};
        g_sceneFrames = 0;
        g_sceneBusyLeft = 0;
        g_sceneVoiceEndFrame = 0;
        g_sceneNameAlpha.clear();
        g_scenePulseAlpha.clear();
        g_sceneEffects.clear();
        g_sceneFlagSeen.clear();
        InstallBattleSceneHooks({&SceneTestFrame, &SceneTestVoiceBusy});
        ASSERT_NE(CreateBattleSceneWin(), nullptr);
        StartSoundLog();
    }
    // Undoes the set-up in reverse and lowers the presentation flag, which is global and would
    // otherwise reach the next test if a run had left it up.
    void TearDown() override {
        StopSoundLog();
        DestroyBattleSceneWin();
        InstallBattleSceneHooks({});
        SetBattlePresentationActive(false);
    }
    // Valid between SetUp and TearDown, while the window exists.
    CBattleSceneWin& Win() { return *GetBattleSceneWin(); }
    // Requests and, for a pending kind, plays the presentation; the frames it ran.
    int Play(int kind, int officer = 3, int side = 1, int extra = -1) {
        // Only the frame counter restarts here. The script, the voice state and the recorded maps
        // carry over, so a test that plays twice must reset those it depends on.
        g_sceneFrames = 0;
        (void)Win().RequestPresentation({officer, kind, static_cast<std::uint8_t>(side), extra});
        // Kinds that play at once have run inside the request and are no longer pending, so the
        // counter covers them too.
        if (Win().IsPending()) Win().PlayPending();
        return g_sceneFrames;
    }
    static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    static int Count(const std::vector<std::string>& log, const std::string& line) {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
};

// ---------------------------------------------------------------------------------------------
// The window and its requests

TEST_F(BattleSceneTest, KindsThreeSevenAndEightPlayAtOnceTheOthersWait) {
    struct Case {
        int kind;
        bool atOnce;
    };
    // Kind 8 has no row because it shows nothing without arrivals, which its own tests below
    // cover.
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {5, false}, {6, false}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        g_sceneFrames = 0;
        EXPECT_EQ(Win().RequestPresentation({3, c.kind, 1, -1}), c.kind);
        // Measured before PlayPending, so frames counted by now must have run inside the request.
        EXPECT_EQ(g_sceneFrames > 0, c.atOnce);
        EXPECT_EQ(Win().IsPending(), !c.atOnce);
        Win().PlayPending();
        EXPECT_GT(g_sceneFrames, 0);
        EXPECT_FALSE(Win().IsPending());
    }
}

TEST_F(BattleSceneTest, ARequestWithoutAnOfficerIsDroppedUnplayed) {
    // Zero frames and nothing pending: the request is dropped, not kept for later. The plain
    // banner of kind 6 accepts -1 because it shows no officer.
    EXPECT_EQ(Play(4, -1), 0);
    EXPECT_FALSE(Win().IsPending());
    EXPECT_EQ(Play(6, -1), 94) << "the plain banner has no officer";
}

TEST_F(BattleSceneTest, ThePresentationFlagStandsForEveryFrameOfARunAndFallsAfter) {
    (void)Play(6, -1);
    ASSERT_FALSE(g_sceneFlagSeen.empty());
    // The flag is read at the top of the frame, so the first entry shows that it was raised before
    // the first frame step.
    EXPECT_TRUE(std::all_of(g_sceneFlagSeen.begin(), g_sceneFlagSeen.end(), [](int f) { return f == 1; }));
    EXPECT_FALSE(IsBattlePresentationActive());
}

TEST_F(BattleSceneTest, AQuitEndsEveryLoopAtOnce) {
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(kind);
        g_sceneScript.quitAt = 5;
        EXPECT_EQ(Play(kind), 5);
        EXPECT_FALSE(IsBattlePresentationActive());
    }
    // The victory and the defeat run a second loop after their title (55 frames): a quit there
    // ends the scene there too.
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        // The title takes frames 1-55, so frame 60 is the fifth frame of the scene. Phase -1
        // afterwards shows that the window has left the scene's phase as well.
        g_sceneScript.quitAt = 60;
        EXPECT_EQ(Play(kind), 60);
        EXPECT_FALSE(IsBattlePresentationActive());
        EXPECT_EQ(Win().phase, -1);
    }
}

TEST_F(BattleSceneTest, ASkipEndsOnceTheSixteenStepFoldHasRun) {
    for (int kind : {0, 6, 7, 4}) {
        SCOPED_TRACE(kind);
        g_sceneScript.skipAt = 10;
        // 16 steps at 2 a frame take 8 frames. The first is the skip's own frame, so a skip at
        // frame 10 ends the run with frame 17.
        EXPECT_EQ(Play(kind, kind == 6 ? -1 : 3), 10 + 7) << "the fold gains 2 of 16 a frame";
    }
}

TEST_F(BattleSceneTest, AnEarlySkipPlaysTheSkipSoundALateOneWaitsForTheVoice) {
    g_sceneScript.skipAt = 10;  // clock 18 when it comes
    (void)Play(0);
    std::vector<std::string> log = TakeSoundLog();
    EXPECT_EQ(Count(log, "Se 262"), 1);
    // 0 means that no skip sound is owed to a later call.
    EXPECT_EQ(Win().waitForVoice, 0);

    // The clock gains 2 a frame from 0, so frame 40 begins at (40 - 1) x 2 = 78. By then the
    // officer's line is running, and the skip sound would cut into it.
    g_sceneScript.skipAt = 40;  // clock 78: the line has started
    g_sceneScript.voiceFrames = 100;
    g_sceneVoiceEndFrame = 0;
    (void)Play(0);
    log = TakeSoundLog();
    EXPECT_EQ(Count(log, "Se 262"), 0) << "the skip sound waits for the voice";
    EXPECT_EQ(Win().waitForVoice, 1);
    // Nothing is pending, so this call plays no presentation. It still checks the voice and pays
    // the owed sound as soon as the voice is silent, once, which the cleared waitForVoice
    // confirms.
    Win().PlayPending();
    EXPECT_EQ(Count(TakeSoundLog(), "Se 262"), 0) << "the voice still speaks";
    g_sceneBusyLeft = 0;
    Win().PlayPending();
    EXPECT_EQ(Count(TakeSoundLog(), "Se 262"), 1);
    EXPECT_EQ(Win().waitForVoice, 0);
}

// ---------------------------------------------------------------------------------------------
// The start presentations

TEST_F(BattleSceneTest, StartPresentationFramesByKind) {
    // Reads go up by 2 and include both ends: 120 / 2 + 1 = 61 frames, and for the plain banner
    // 186 / 2 + 1 = 94.
    EXPECT_EQ(Play(0), 61) << "reads 0 to 120";
    EXPECT_EQ(Play(7), 61);
    EXPECT_EQ(Play(6, -1), 94) << "reads 0 to 186";
}

TEST_F(BattleSceneTest, StartPresentationHoldsAtSeventySixWhileTheVoiceSpeaks) {
    g_sceneScript.voiceFrames = 200;
    const int frames = Play(0);
    ASSERT_GT(g_sceneVoiceEndFrame, 0);
    // The clock stands at 76 while the voice is busy. The reads 76, 78 and so on up to 120 then
    // remain, (120 - 76) / 2 + 1 = 23 frames.
    EXPECT_EQ(frames - g_sceneVoiceEndFrame, 23) << "reads 76 to 120 after the voice ends";
    // At most 38 frames, the reads 0 to 74, pass before the hold, so well over 100 of the 200
    // voice frames must show up as extra length.
    EXPECT_GT(frames, 61 + 100);
}

TEST_F(BattleSceneTest, StartPresentationWithAVoiceThatNeverStartsDoesNotHold) {
    // A busy count set beforehand also stops the script from handing out a channel. The window
    // then has no line of its own to wait for and must ignore the hook.
    g_sceneBusyLeft = 1000;  // the channel reports busy, but no line was started here
    EXPECT_EQ(Play(0), 61);
}

TEST_F(BattleSceneTest, StartPresentationOpensWithItsSoundAndPlaysTheBreakSoundOnce) {
    (void)Play(0);
    const std::vector<std::string> log = TakeSoundLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Se 256");
    // This is the same sound that an early skip plays. One entry shows that a full run plays it at
    // its place in the clock and not again at the end.
    EXPECT_EQ(Count(log, "Se 262"), 1) << "once the clock passes 101";
}

// ---------------------------------------------------------------------------------------------
// The officer banners

TEST_F(BattleSceneTest, OfficerBannerVoiceTablesAndTheirLineMessages) {
    CBushou& officer = GetGameData().bushous[3];
    // The game data is shared by all tests, so the officer's value is kept here and put back after
    // the loop.
    const auto kept = officer.birthplace;
    struct Case {
        int voiceKind;
        int voiceA;
        int voiceB;
    };
    // Kinds 0-42 have lines and 43 is the first without. Both tables can name the same line, as
    // 908 for kind 42 shows.
    const Case cases[] = {{0, 718, 723}, {17, 1511, 1515}, {42, 908, 908}, {43, -1, -1}, {100, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voiceKind);
        // The voice kind is looked up in the officer's record, where this field holds it.
        // PlayBannerVoiceB is given the officer number 3 and not the kind.
        officer.birthplace = static_cast<decltype(officer.birthplace)>(c.voiceKind);
        EXPECT_EQ(BannerVoiceA(c.voiceKind), c.voiceA);
        EXPECT_EQ(BannerVoiceB(c.voiceKind), c.voiceB);
        int message = 0;
        (void)PlayBannerVoiceB(3, &message);
        // The message follows the line number: 723 + 49284 = 50007 for kind 0. Without a line it
        // is the fixed 50000.
        EXPECT_EQ(message, c.voiceB < 0 ? 50000 : c.voiceB + 49284);
        // Taking the log also empties it, so each row sees its own sounds and the last rows can
        // expect none.
        const std::vector<std::string> log = TakeSoundLog();
        EXPECT_EQ(Logged(log, "PlayVoice " + std::to_string(c.voiceB)), c.voiceB >= 0);
        if (c.voiceB < 0) {
            EXPECT_TRUE(log.empty()) << "a voice kind of 43 or more plays no line";
        }
    }
    officer.birthplace = kept;
}

TEST_F(BattleSceneTest, OfficerBannerPortraitsArePulledIntoTheScreen) {
    struct Case {
        float x;
        int w;
        int h;
        float left;
        float top;
        float width;
    };
    // The design screen is 1280 x 720. The larger of the two scales is used and the overflow is
    // split evenly. For 1920 x 800 that is 1.5 against 1.11: the width is 422 x 1.5 = 633, and the
    // top is 300 x 1.5 - (1080 - 800) / 2 = 310. The left edge would be 1290, and 1290 + 633
    // passes 1920 by 3, which gives 1287. The pull back acts on the left and right edges, not on
    // the top.
    const Case cases[] = {
        {0.0f, 1024, 768, 0.0f, 320.0f, 450.1333f},          // scaled by the height, pulled back to 0
        {860.0f, 1024, 768, 573.8667f, 320.0f, 450.1333f},   // past the right edge, pulled back
        {0.0f, 1280, 720, 0.0f, 300.0f, 422.0f},             // the design screen itself
        {860.0f, 1280, 720, 858.0f, 300.0f, 422.0f},         // 2 past its right edge
        {860.0f, 1920, 800, 1287.0f, 310.0f, 633.0f},        // wider: scaled by the width, moved up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x));
        const SSceneRect r = CBattleSceneWin::MapPortraitRect(c.x, 300.0f, 422.0f, 600.0f, c.w, c.h);
        EXPECT_NEAR(r.x, c.left, 0.01f);
        EXPECT_NEAR(r.y, c.top, 0.01f);
        EXPECT_NEAR(r.w, c.width, 0.01f);
    }
}

TEST_F(BattleSceneTest, OfficerBannerNameAndLineFadeInOverSixAndOutOverEighteen) {
    EXPECT_EQ(Play(4), 91) << "reads 0 to 180";
    EXPECT_EQ(g_sceneNameAlpha[50], 0);
    // Two of the six steps in: 255 x 2 / 6 = 85.
    EXPECT_EQ(g_sceneNameAlpha[52], 85);
    EXPECT_EQ(g_sceneNameAlpha[56], 255);
    EXPECT_EQ(g_sceneNameAlpha[162], 255);
    // Two of the eighteen steps out: 255 x 16 / 18 = 226.67, cut to 226. The fade starts after 162
    // and reaches 0 at 180, the last read.
    EXPECT_EQ(g_sceneNameAlpha[164], 226);
    EXPECT_EQ(g_sceneNameAlpha[180], 0);
    EXPECT_EQ(Win().s10.alphas, 2);
    EXPECT_EQ(Win().s11.alphas, 2) << "the line has its own two items";
}

TEST_F(BattleSceneTest, OfficerBannerReinforcementsWithoutArrivalsShowNothing) {
    EXPECT_EQ(Play(8, -1, 1), 0);
    EXPECT_FALSE(Win().IsPending());
}

TEST_F(BattleSceneTest, OfficerBannerAKindEightPlayEmptiesAllFourArrivalLists) {
    CBattleSceneWin& w = Win();
    GetGameData().bushous[3].id = 3;
    GetGameData().bushous[4].id = 4;
    // The lists hold pointers to the officer records. One officer is put on each side, although
    // the request below is for side 1.
    w.arrivedOfficers[0].push_back(&GetGameData().bushous[3]);
    w.arrivedOfficers[1].push_back(&GetGameData().bushous[4]);
    EXPECT_EQ(Play(8, -1, 1), 91);
    // Side 0's list must be empty as well. If a play cleared its own side alone, the other side's
    // officers would be left over for a later request.
    for (const auto& list : w.arrivedOfficers) EXPECT_TRUE(list.empty());
    for (const auto& list : w.arrivedUnits) EXPECT_TRUE(list.empty());
    EXPECT_EQ(Play(8, -1, 1), 0) << "a second play in the same batch finds no officer";
}

TEST_F(BattleSceneTest, OfficerBannerASkippedRoutBannerStillLeavesItsEffects) {
    struct Case {
        int commander;
        int second;
    };
    // The first effect, 7, is the same in both rows. The second depends on the commander flag: 80
    // without it, 130 with it.
    for (const Case c : {Case{0, 80}, Case{1, 130}}) {
        CBattleSceneWin& w = Win();
        w.routedEffects.clear();
        w.worldPosition = {100.0f, 0.0f, 200.0f, 1.0f};
        w.commanderUnit = static_cast<std::uint8_t>(c.commander);
        g_sceneScript.skipAt = 3;
        // Skipped in its third frame, the banner ends after 3 + 7 frames. The effects are due all
        // the same, and they must be placed before the position is cleared.
        EXPECT_EQ(Play(3), 10);
        EXPECT_EQ(w.routedEffects, (std::vector<int>{7, c.second}));
        EXPECT_EQ(w.worldPosition[0], 0.0f) << "the position is cleared";
    }
}

TEST_F(BattleSceneTest, OfficerBannerAndDefeatStandOnTheScreenInEffect) {
    // The settings ask for 1920 x 1200, the screen fell back to 1280 x 720.
    ScreenSettings& screen = GetScreenSettings();
    screen.configuredWidth = 1920;
    screen.configuredHeight = 1200;
    screen.width = 1280;
    screen.height = 720;
    // GetPosition writes to two outputs, and this turns them into a pair that EXPECT_EQ can
    // compare at once.
    const auto at = [](CPrim& prim) {
        float x = 0.0f;
        float y = 0.0f;
        prim.GetPosition(&x, &y);
        return std::pair{x, y};
    };
    // One frame is enough, because the quitting frame is still updated and drawn and the pieces
    // then have their positions.
    g_sceneScript.quitAt = 1;
    (void)Play(4);
    EXPECT_EQ(at(Win().banner.plate), (std::pair{170.0f, 549.0f}));
    EXPECT_EQ(at(Win().banner.banner), (std::pair{354.0f, 431.0f}));
    g_sceneScript.quitAt = 56;  // the first frame of the defeat scene
    (void)Play(2);
    EXPECT_EQ(at(Win().defeat.banner), (std::pair{440.0f, 431.0f}));
    EXPECT_EQ(at(Win().defeat.plate), (std::pair{170.0f, 549.0f}));
    // The settings are global. The checks above are EXPECTs, which do not leave the test, so this
    // reset is reached even when one of them fails.
    ResetScreenSettings();
}

// ---------------------------------------------------------------------------------------------
// Victory and defeat

TEST_F(BattleSceneTest, VictoryDefeatTitleByResultCode) {
    struct Case {
        int code;
        int sprite;
    };
    // The request is for kind 2 each time, so the title follows the result code and not the kind.
    // Code 1 gives 734, and any other value tried here, 2 included, gives 733.
    for (const Case c : {Case{1, 734}, Case{-1, 733}, Case{0, 733}, Case{2, 733}}) {
        SCOPED_TRACE(c.code);
        g_sceneScript.quitAt = 2;
        (void)Play(2, 3, 1, c.code);
        EXPECT_EQ(Win().titleShown, c.sprite);
    }
}

TEST_F(BattleSceneTest, VictoryDefeatFullRunsPlayTitleThenScene) {
    // The title takes 108 / 2 + 1 = 55 frames and the scene 276 / 2 + 1 = 139, 194 together.
    EXPECT_EQ(Play(1), 55 + 139) << "the title reads 0 to 108, the scene 0 to 276";
    std::vector<std::string> log = TakeSoundLog();
    EXPECT_TRUE(Logged(log, "Se 264"));
    EXPECT_TRUE(Logged(log, "Se 13"));
    // Without a sound-effect manager the fanfare is over at once: the music starts with the scene.
    const auto fanfare = std::find(log.begin(), log.end(), "Se 13");
    ASSERT_NE(fanfare, log.end());
    // The fanfare could be the last entry of the log, so the entry after it is checked to exist
    // before it is read.
    ASSERT_NE(fanfare + 1, log.end());
    EXPECT_EQ(*(fanfare + 1), "Bgm 30");
    EXPECT_EQ(Play(2), 55 + 139);
    log = TakeSoundLog();
    EXPECT_TRUE(Logged(log, "Se 14"));
    EXPECT_FALSE(Logged(log, "Bgm 30"));
}

TEST_F(BattleSceneTest, VictoryDefeatASkippedTitleEndsTheRun) {
    g_sceneScript.skipAt = 5;
    // The 12 frames all belong to the title. The missing fanfare shows that the scene never began,
    // even for a single frame.
    EXPECT_EQ(Play(1), 5 + 7);
    std::vector<std::string> log = TakeSoundLog();
    EXPECT_TRUE(Logged(log, "Bgm 30")) << "a skipped victory still starts its music";
    EXPECT_FALSE(Logged(log, "Se 13"));
    g_sceneScript.skipAt = 5;
    EXPECT_EQ(Play(2), 5 + 7);
    log = TakeSoundLog();
    EXPECT_FALSE(Logged(log, "Bgm 30")) << "a skipped defeat ends silently";
    EXPECT_FALSE(Logged(log, "Se 14"));
}

TEST_F(BattleSceneTest, VictoryDefeatThePulseFlashesAgain118AfterItsFirst) {
    g_sceneFrames = 0;
    (void)Win().RequestPresentation({3, 1, 1, 1});
    // Only the scene's clocks are kept: the title's are overwritten by the scene's.
    Win().PlayPending();
    // The first flash comes between the reads 90 and 92 and the next 118 later, between 208 and
    // 210. The pulse is dark again in between, as 150 shows.
    EXPECT_EQ(g_scenePulseAlpha[90], 0);
    EXPECT_GT(g_scenePulseAlpha[92], 200);
    EXPECT_EQ(g_scenePulseAlpha[150], 0);
    EXPECT_EQ(g_scenePulseAlpha[208], 0);
    EXPECT_GT(g_scenePulseAlpha[210], 200);
}

TEST_F(BattleSceneTest, VictoryDefeatTheSceneEffectsStartAfterTheirClockAndFadeAfter268) {
    struct Case {
        int kind;
        int lastWithout;  // the last clock of the scene before its effects start
    };
    for (const Case c : {Case{1, 30}, Case{2, 70}}) {
        SCOPED_TRACE(c.kind);
        // The map was cleared just before, so clocks recorded for the victory cannot stand in for
        // those of the defeat.
        g_sceneEffects.clear();
        (void)Play(c.kind);
        ASSERT_FALSE(g_sceneEffects.empty());
        EXPECT_EQ(g_sceneEffects[c.lastWithout].first, 0);
        // The clock moves by 2, so the next record after the last one without effects must already
        // show one started. The stop is tested the same way, between 268 and 270.
        EXPECT_EQ(g_sceneEffects[c.lastWithout + 2].first, 1);
        EXPECT_EQ(g_sceneEffects[268].second, 0);
        EXPECT_EQ(g_sceneEffects[270].second, 1);
    }
}

}  // namespace
