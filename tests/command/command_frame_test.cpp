/*
 * Pins down what commands share around their own work: lock bits and refusal text, the hiding and
 * showing of screen layers, the conditions for showing a result on the map, and the choice of
 * envoy, voice line and sound. Most tests set up a small world of officers, call one shared
 * function and read back its result, a log or a counter. Layer counts, voice cue and screen flags
 * are shared state, so the fixture or the test resets them.
 */
#include "command/command_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame_services.h"
#include "rules/map_result.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "tests/rules/rules_message_fixture.h"
#include "events/story/event_runner.h"

namespace zorel::test {
namespace {

using W = World;

// The byte is lock / 8 and the bit lock % 8: lock 35 gives byte 4 and bit 3. Sub-command numbers
// follow no fixed offset, for lock 8 has 186 but lock 11 has 188, so the reverse lookup is checked
// row by row.
TEST(CommandLockTableTest, LocksNameTheirByteAndBit) {
    struct Case {
        int lock, byte, bit, subCommand;
    };
    const Case cases[] = {{0, 0, 0, 178},  {7, 0, 7, 185},  {8, 1, 0, 186},  {11, 1, 3, 188},
                          {19, 2, 3, 198}, {29, 3, 5, 208}, {32, 4, 0, 211}, {33, 4, 1, 212},
                          {35, 4, 3, 214}, {36, 4, 4, 196}, {37, 4, 5, 197}, {55, 6, 7, 244},
                          {58, 7, 2, 240}};
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLockByte(c.lock), c.byte) << c.lock;
        EXPECT_EQ(CommandLockBit(c.lock), c.bit) << c.lock;
        if (c.subCommand >= 0) {
            EXPECT_EQ(FindCommandLockOfSubCommand(c.subCommand), c.lock);
        }
    }
    // Lock numbers reach 58 yet the table has 39 entries, so the numbering has gaps and a lock
    // number is no index into the table.
    EXPECT_EQ(kCommandLocks.size(), 39u);
    EXPECT_EQ(FindCommandLockOfSubCommand(241), -1);
    EXPECT_EQ(FindCommandLockOfSubCommand(-1), -1);
}

class CommandFrameTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        // 63 bytes before a double-byte character: the reason cannot hold it whole.
        LoadMessages({{12528, "LOCKED"},
                      {10530, "BUSY"},
                      {10529, "NOLETTER"},
                      {13100, std::string(62, 'a') + "\xE4\xB8\x80" + "b"},
                      {13101, "HELLO"}});
        StartCallLog();
        ResetCommandLayerCounts();
    }
    void TearDown() override {
        StopCallLog();
        SetOfficerVoiceCue(-1);
        RulesMessageTest::TearDown();
    }
};

TEST_F(CommandFrameTest, ALockRefusesBeforeTheOfficerTests) {
    char reason[kCommandReasonSize] = "stale";
    constexpr unsigned kBoth = kTestTakesOrders | kTestHasLetter;
    // Zhang holds no post and carries a letter away from home: he takes no orders.
    world.Officer(W::kZhang).SetPresentCityId(W::kXinye);
    world.GiveLetter(2900, 20, {W::kZhang});
    EXPECT_FALSE(CheckCommandFrame(reason, command_lock::kFarming, W::kZhang, kBoth));
    EXPECT_STREQ(reason, "BUSY");
    // Only the lock changes between the two checks of Zhang, so the switch from BUSY to LOCKED
    // shows that the lock is tested first.
    SetCommandLock(command_lock::kFarming, true);
    EXPECT_TRUE(IsCommandLockSet(command_lock::kFarming));
    EXPECT_EQ(world.Game().state.commandLockBits[0], 1 << 1);
    EXPECT_FALSE(CheckCommandFrame(reason, command_lock::kFarming, W::kZhang, kBoth));
    EXPECT_STREQ(reason, "LOCKED");
    EXPECT_TRUE(CheckCommandFrame(reason, command_lock::kCommerce, W::kCao, kBoth)) << "another lock";
    EXPECT_STREQ(reason, "");
    SetCommandLock(command_lock::kFarming, false);
    EXPECT_EQ(world.Game().state.commandLockBits[0], 0);
    // Xun's seat has the one letter 543; once it is used he has none to fill.
    world.GiveLetter(543, 1, {W::kXun});
    EXPECT_FALSE(CheckCommandFrame(reason, command_lock::kFarming, W::kXun, kBoth));
    EXPECT_STREQ(reason, "NOLETTER");
    // The same officer passes once the letter test is left out of the mask: the flags choose which
    // officer tests run.
    EXPECT_TRUE(CheckCommandFrame(reason, command_lock::kFarming, W::kXun, kTestTakesOrders));
    // A null buffer is accepted when no reason is wanted, and lock -1 with no tests asked for
    // leaves nothing to refuse.
    EXPECT_TRUE(CheckCommandFrame(nullptr, -1, W::kXun, kTestNone));
    SetCommandLock(58, true);
    EXPECT_EQ(world.Game().state.commandLockBits[7], 1 << 2);
    SetCommandLock(58, false);
}

TEST_F(CommandFrameTest, AReasonIsCutAtACharacterBoundary) {
    char reason[kCommandReasonSize];
    // With no zero byte left in the buffer, strlen can end at 62 only if SetCommandReason wrote
    // the terminator itself.
    std::memset(reason, 'x', sizeof reason);
    SetCommandReason(reason, 13100);
    EXPECT_EQ(std::strlen(reason), 62u) << "the double-byte character does not fit whole";
    SetCommandReason(reason, -1);
    EXPECT_STREQ(reason, "");
}

TEST_F(CommandFrameTest, TheLayersAreHiddenOnceAndShownOnce) {
    {
        // The run remembers what it has hidden and shown, so the second call of each pair leaves
        // the counters alone, and so does the destructor after Finish.
        CCommandRun run;
        run.HideLayers();
        run.HideLayers();
        run.Finish();
        run.Finish();
    }
    EXPECT_EQ(GetCommandLayerCounts().hides, 1);
    EXPECT_EQ(GetCommandLayerCounts().shows, 1);

    // A way out that forgets Finish still shows them again; a Run that never hid shows nothing.
    { CCommandRun run; run.HideLayers(); }
    { CCommandRun run; run.Finish(); }
    // The totals carry on from 1 and 1: the first block adds a hide and, through the destructor, a
    // show, while the second adds neither.
    EXPECT_EQ(GetCommandLayerCounts().hides, 2);
    EXPECT_EQ(GetCommandLayerCounts().shows, 2);
}

TEST_F(CommandFrameTest, TheCommandBarIsShownOnlyWhenTheMapMayShowTheResult) {
    GetStrategyWinMgr().m_MainCmdWin.Show(false);
    { CCommandRun run; run.Finish(); }
    EXPECT_FALSE(GetStrategyWinMgr().IsMainCmdWinShown()) << "no player's officer";
    world.SetPlayer(W::kCaoRen);
    world.Officer(W::kCaoRen).locationKind = 0;
    { CCommandRun run; run.Finish(false); }
    EXPECT_FALSE(GetStrategyWinMgr().IsMainCmdWinShown()) << "a run that asks for no refresh leaves the bar hidden";
    { CCommandRun run; run.Finish(); }
    EXPECT_TRUE(GetStrategyWinMgr().IsMainCmdWinShown());
    GetStrategyWinMgr().m_MainCmdWin.Show(false);
}

TEST_F(CommandFrameTest, TheMapShowsAResultOnlyToAPlayerAtHomeWithTheScreenFree) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    EXPECT_FALSE(CanShowResultOnMap()) << "no player's officer";
    world.SetPlayer(W::kCaoRen);
    // The first row meets each condition; the other rows spoil exactly one, so a failing row names
    // the condition that went unheeded.
    const struct {
        const char* what;
        int location;
        bool panelBusy;
        bool infoPending;
        int mode;
        bool event;
        bool shows;
    } cases[] = {
        {"at home, nothing open", 0, false, false, 0, false, true},
        {"travelling", 1, false, false, 0, false, false},
        {"the main city panel busy", 0, true, false, 0, false, false},
        {"a clicked window holds the screen", 0, false, true, 0, false, false},
        {"a council of his own", 0, false, false, 13, false, false},
        {"a story event runs", 0, false, false, 0, true, false},
    };
    for (const auto& c : cases) {
        world.Officer(W::kCaoRen).locationKind = static_cast<std::uint8_t>(c.location);
        screen.m_CmdWinBusy = c.panelBusy;
        screen.m_InfoPending = c.infoPending;
        screen.pendingMode = c.mode;
        HoldEventRunning(c.event);
        EXPECT_EQ(CanShowResultOnMap(), c.shows) << c.what;
    }
    screen.m_CmdWinBusy = screen.m_InfoPending = false;
    screen.pendingMode = 0;
    HoldEventRunning(false);
}

TEST_F(CommandFrameTest, TheEnvoyAndHisVoice) {
    EXPECT_EQ(ChooseCommandEnvoy(W::kCao, W::kXun, -1), kMessengerBushou) << "no player's officer";
    world.SetPlayer(W::kCaoRen);
    world.Officer(W::kCaoRen).locationKind = 0;
    EXPECT_EQ(ChooseCommandEnvoy(W::kCao, W::kLi, -1), kMessengerBushou) << "not in his city";
    // The player's locationKind decides here: with 0 the call falls back on kMessengerBushou, as
    // it does with no player, and with 1 it finds another speaker, who is not the officer passed
    // second.
    world.Officer(W::kCaoRen).locationKind = 1;
    const int envoy = ChooseCommandEnvoy(W::kCao, W::kLi, -1);
    EXPECT_NE(envoy, kMessengerBushou) << "at home the head's envoy speaks";
    EXPECT_NE(envoy, W::kLi);
    world.SetPlayer(-1);
    world.Officer(W::kCaoRen).locationKind = 1;

    EXPECT_EQ(GetEnvoyVoiceKind(970), 101);
    EXPECT_EQ(GetEnvoyVoiceKind(971), 113);
    EXPECT_EQ(GetEnvoyVoiceKind(W::kXun), 121) << "the force's key retainer";
    EXPECT_EQ(GetEnvoyVoiceKind(W::kZhang), 120);
}

TEST_F(CommandFrameTest, VoiceLinesSoundEffectsAndMessages) {
    struct Case {
        int cue, message;
    };
    // Both ends of the cue range 717 to 4014 give cue + 49284, that is 50001 and 53298. The rows
    // 716 and 4015 sit just outside and give the fallback 50000, while -1, no cue, gives no
    // message.
    for (const Case& c : {Case{-1, -1}, Case{716, 50000}, Case{717, 717 + 49284}, Case{4014, 4014 + 49284},
                          Case{4015, 50000}}) {
        SetOfficerVoiceCue(c.cue);
        int message = 0;
        PlayOfficerVoice(120, W::kCao, W::kXun, &message);
        EXPECT_EQ(message, c.message) << c.cue;
    }
    (void)TakeSoundLog();
    PlayCommandSe(kSeApproval);
    // After a quit request the refusal sound is not played, which is why the log below holds the
    // approval alone.
    frame_services::RequestQuit();
    PlayCommandSe(kSeRefusal);
    frame_services::ResetFrameServices();
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 8"}));
    SayCommandMessage(W::kCao, 13101);
    CloseCommandMessages();
    const std::vector<std::string> log = TakeMessageLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("HELLO"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace zorel::test
