// The battle's system buttons: which respond in each phase, what a click holds while its handler
// runs, the plate-style button following the display setting, and the key guide's text ids.
#include "battle/screen/battle_sys_buttons.h"

#include <gtest/gtest.h>

#include <cstring>

#include "battle/screen/battle_scene_win.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "data/story_fields.h"

namespace zorel::test {
namespace {

// Each test drives one real button window against the global war field and game state, so the
// window's answers depend on flags set outside it. SetUp makes the war field present before the
// test body reads it through GetWarField(), and TearDown clears the shared flags the tests switch.
class BattleSysButtonsTest : public ::testing::Test {
protected:
    void SetUp() override { SetWarFieldPresent(true); }
    void TearDown() override {
        // The story flag lives in the global game data, not in the window, so left set it would
        // still grey 1082 in a later test.
        SetNoWithdrawal(GetGameData().state, false);
        SetBattlePresentationActive(false);
        SetWarFieldPresent(false);
    }
    // Runs Update() first so the buttons reflect flags changed just before the call. The result
    // has one character per id from 1080 up: "11010" means 1082 and 1084 do not respond.
    [[nodiscard]] std::string Enabled() {
        win_.Update();
        std::string out;
        for (int id = 1080; id <= 1084; ++id) out += win_.Button(id).IsEnabled() ? '1' : '0';
        return out;
    }
    CBattleSystemButtonWin win_;
};

TEST_F(BattleSysButtonsTest, WhichButtonsRespondInEachPhase) {
    EXPECT_EQ(Enabled(), "11111");
    GetWarField()->deployPhase = 1;
    EXPECT_EQ(Enabled(), "11010") << "deployment: 1080, 1081 and 1083 only";
    SetBattlePresentationActive(true);
    EXPECT_EQ(Enabled(), "00000") << "a presentation holds them all";
    SetBattlePresentationActive(false);
    GetWarField()->deployPhase = 0;
    EXPECT_EQ(Enabled(), "11111");
    SetNoWithdrawal(GetGameData().state, true);
    EXPECT_EQ(Enabled(), "11011") << "a story that forbids withdrawing greys the end request";
    // With both limits on, the result equals deployment alone, since 1082 is already off there.
    GetWarField()->deployPhase = 1;
    EXPECT_EQ(Enabled(), "11010");
}

// What a handler sees of the battle while it runs.
struct SeenInHandler {
    bool menuOpen = false;
    bool paused = false;
    int busy = 0;
    // Borrowed, and read by Run() without a null check, so it must be set before the first click.
    const CBattleSystemButtonWin* win = nullptr;
    int calls = 0;
    void Run() {
        ++calls;
        menuOpen = GetWarField()->menuOpen;
        paused = IsBattlePaused();
        busy = win->busy;
    }
};

TEST_F(BattleSysButtonsTest, AClickHoldsTheBattleWhileItsHandlerRuns) {
    SeenInHandler seen;
    seen.win = &win_;
    // All handlers share one recorder: each call overwrites the flags of the previous one, while
    // calls adds up.
    for (auto& h : win_.handlers) h.Set(&seen, &SeenInHandler::Run);
    win_.ClickButton(1080);
    EXPECT_TRUE(seen.menuOpen);
    EXPECT_TRUE(seen.paused);
    EXPECT_EQ(seen.busy, 1);
    EXPECT_FALSE(GetWarField()->menuOpen);
    EXPECT_FALSE(IsBattlePaused());
    EXPECT_EQ(win_.busy, 0);
    win_.ClickButton(1082);
    EXPECT_FALSE(seen.menuOpen) << "the end request leaves the menu flag alone";
    EXPECT_TRUE(seen.paused);
    win_.ClickButton(1084);
    EXPECT_FALSE(seen.paused) << "the plate switch holds nothing";
    // These ids lie just outside 1080-1084 and must reach no handler, so calls stays at 3 from
    // 1080, 1082 and 1084.
    win_.ClickButton(1079);
    win_.ClickButton(1085);
    EXPECT_EQ(seen.calls, 3);
}

TEST_F(BattleSysButtonsTest, TheBarShowsWhileABattleRunsAndNotAfterAWithdrawal) {
    CWarField* root = GetWarField();
    // A reference, so the loop writes the live game state; TearDown does not restore it, hence the
    // saved copy.
    std::uint8_t& sceneMode = GetGameData().state.sceneMode;
    const std::uint8_t before = sceneMode;
    struct Case {
        const char* what;
        std::uint8_t windowsOpen;
        std::uint8_t sceneMode;
        bool hidden;
        bool shown;
    };
    const Case cases[] = {
        {"a battle runs", 1, 2, false, true},
        {"a battle runs with its windows hidden", 1, 2, true, false},
        {"a battle starts, its windows not open yet", 0, 2, false, true},
        {"back on the map after a withdrawal, the windows still open", 1, 0, false, false},
        {"back on the map after a decided battle", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        root->windowsOpen = c.windowsOpen;
        root->hideBattleWindows = c.hidden;
        sceneMode = c.sceneMode;
        // Starts from the opposite of the expected state, so a Draw() that changes nothing fails
        // the case.
        win_.visible = c.shown ? 0 : 1;
        win_.Draw();
        EXPECT_EQ(win_.visible != 0, c.shown) << c.what;
    }
    root->windowsOpen = 0;
    root->hideBattleWindows = false;
    sceneMode = before;
}

TEST(BattleSysButtons, AGuideIdOf500OrMoreKeepsTheText) {
    CBattleKeyGuideWinBase guide;
    guide.guide.SetText("abc");
    guide.SetGuideText(500);
    EXPECT_STREQ(guide.guide.GetText(), "abc");
    guide.SetGuideText(-1);
    EXPECT_STREQ(guide.guide.GetText(), "abc");
    // Comes last because the refused ids need "abc" still in place; only a change of text is
    // checked, not its wording.
    guide.SetGuideText(3);
    EXPECT_STRNE(guide.guide.GetText(), "abc");
}

}  // namespace
}  // namespace zorel::test
