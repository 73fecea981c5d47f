// The new game's opening of the player's officer: the adviser's messages by the officer's post,
// the help pages shown, the office instead for a serving officer not yet in his office, the
// unlock for met officers, the scenarios that skip it, and the music hold and the opening flag
// given back on every way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/council_objective_show.h"
#include "dialogs/council_select_win.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "screens/commands/new_game_opening.h"
#include "screens/strategy_screen.h"
#include "sound/situation_music.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/map_screen_reset.h"
#include "tests/support/standing_doubles.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

std::vector<int> g_openingHelp;

class PlayerOpeningTest : public RulesMessageTest {
    // The standing doubles come back after every case, whichever this one took off.
    zorel::test::ScopedStandingDoubles standing_;

protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 10011; id <= 10042; ++id) messages[static_cast<std::uint32_t>(id)] = "m" + std::to_string(id);
        LoadMessages(messages);
        ResetMapScreen();
        g_openingHelp.clear();
        InstallHelpOnceDouble([](int topic) { g_openingHelp.push_back(topic); });
        // The opening's council shows its domain and the objectives proposed only to be looked at.
        InstallHyoujouSelectWindowDouble([] {});
        InstallHyoujouMokuhyouShowDouble([](const CouncilObjectiveView&) {});
        GetPlayRecord().Clear();
    }
    void TearDown() override {
        InstallHelpOnceDouble(nullptr);
        InstallHyoujouSelectWindowDouble(nullptr);
        InstallHyoujouMokuhyouShowDouble(nullptr);
        GetPlayRecord().Clear();
        ResetMapScreen();
        SetSituationMusicHoldCount(0);
        RulesMessageTest::TearDown();
    }

    // The opening as the strategy loop starts it, for the officer, in his office or not.
    bool Run(int officer, int location) {
        world.SetPlayer(officer);
        world.Officer(officer).SetLocationKind(location);
        SetSituationMusicHoldCount(1);
        FreshStartFlag = true;
        (void)TakeMessageLog();
        return RunPlayerOpening();
    }
    // The adviser's lines: the message numbers of the speaker lines, in order.
    static std::vector<int> SpokenIds(int* speaker) {
        std::vector<int> ids;
        for (const std::string& line : TakeMessageLog()) {
            if (line.rfind("Speaker ", 0) != 0) continue;
            const std::size_t m = line.find(" m");
            if (m == std::string::npos) continue;
            if (speaker != nullptr) *speaker = std::stoi(line.substr(8, m - 8));
            ids.push_back(std::stoi(line.substr(m + 2)));
        }
        return ids;
    }
};

TEST_F(PlayerOpeningTest, TheAdviserSpeaksTheLinesOfThePlayersPost) {
    // Officers serving without a post, one for each case; each letter is given once.
    for (const int id : {900, 901, 902}) world.AddServing(id, W::kWeiMain, W::kXuchang);
    struct Case {
        const char* name;
        int officer;
        int letterKind;  // -1 no letter
        std::vector<int> ids;
        std::vector<int> help;
    };
    const Case cases[] = {
        {"ruler", W::kCao, -1, {10011, 10012, 10013, 10014, 10015}, {0, 6, 9, 7}},
        {"corps leader with a letter", W::kXiahou, 1, {10016, 10017, 10018, 10019, 10020, 10021}, {0, 6, 9}},
        {"governor with a letter", W::kCaoRen, 1, {10022, 10023, 10024, 10025, 10026}, {0, 6, 9}},
        // The force's first plans hand the force's key retainer his retainer's letter.
        {"key retainer given his letter by the plans", W::kXun, -1, {10027, 10028, 10029, 10031}, {0, 6, 2}},
        {"key retainer with a retainer's letter", W::kDian, 41, {10027, 10028, 10029, 10031}, {0, 6, 2}},
        {"key retainer with another letter", W::kLi, 5, {10027, 10028, 10030, 10031}, {0, 6, 2}},
        {"serving without a post", 900, -1, {10032, 10035, 10036, 10037}, {0, 6, 2}},
        {"serving with a letter", 901, 5, {10032, 10034, 10036, 10037}, {0, 6, 2}},
        {"serving with a retainer's letter", 902, 40, {10032, 10029, 10036, 10037}, {0, 6, 2}},
        {"free officer", W::kWander, -1, {10038, 10039, 10040, 10041, 10042}, {0, 6, 33, 34}},
    };
    int letter = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.letterKind >= 0) world.GiveLetter(letter++, c.letterKind, {c.officer});
        g_openingHelp.clear();
        const bool free = world.Officer(c.officer).GetState() == 2;
        EXPECT_TRUE(Run(c.officer, free ? 0 : 1));
        int speaker = -1;
        EXPECT_EQ(SpokenIds(&speaker), c.ids);
        if (free) {
            EXPECT_EQ(speaker, 945) << "a free officer hears the wanderers' adviser";
        }
        EXPECT_EQ(g_openingHelp, c.help);
        EXPECT_EQ(world.Officer(c.officer).GetLocationKind(), free ? 0 : 1) << "a serving officer starts in his office";
        world.Officer(c.officer).SetLocationKind(0);
    }
}

// Every way out gives the music and the opening flag back, but the office instead: its entry
// plays the opening, which stays pending until then. Only a run to the end says so.
TEST_F(PlayerOpeningTest, EveryWayOutClearsTheMusicHoldAndTheFlag) {
    struct Case {
        const char* name;
        int officer;
        int location;
        int scenario;
        bool ran;
        int pending;  // the main bar's queued command afterwards
        bool kept;    // the flag and the music hold stay for the office
    };
    const Case cases[] = {
        {"a serving officer in his city gets the office instead", W::kCao, 0, 0, false, 13, true},
        {"a scenario from fifty on skips it", W::kCao, 1, 50, false, -1, false},
        {"the last of them too", W::kCao, 1, 99, false, -1, false},
        {"a scenario below fifty runs it", W::kCao, 1, 49, true, -1, false},
        {"a free officer runs it wherever he is", W::kWander, 0, 0, true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Game().state.scenarioNo = static_cast<std::uint8_t>(c.scenario);
        GetStrategyWinMgr().m_MainCmdWin.pendingCommand = -1;
        EXPECT_EQ(Run(c.officer, c.location), c.ran);
        EXPECT_EQ(FreshStartFlag, c.kept);
        EXPECT_EQ(IsPlayerOpeningPending(), c.kept);
        EXPECT_EQ(GetSituationMusicHoldCount(), c.kept ? 1 : 0);
        EXPECT_EQ(GetStrategyWinMgr().m_MainCmdWin.pendingCommand, c.pending);
        if (!c.ran) {
            EXPECT_TRUE(SpokenIds(nullptr).empty());
        }
    }
    world.Game().state.scenarioNo = 0;

    world.SetPlayer(-1);
    SetSituationMusicHoldCount(1);
    FreshStartFlag = true;
    EXPECT_FALSE(RunPlayerOpening()) << "no player's officer";
    EXPECT_FALSE(FreshStartFlag);
    EXPECT_EQ(GetSituationMusicHoldCount(), 0);
}

TEST_F(PlayerOpeningTest, FiftyMetOfficersUnlockTheirAchievement) {
    for (const int met : {49, 50}) {
        SCOPED_TRACE(met);
        GetPlayRecord().Clear();
        // Officers of the world met: records 200 on made world officers for the count.
        std::vector<std::uint8_t> kinds;
        for (int id = 200; id < 200 + met; ++id) {
            kinds.push_back(world.Game().bushous[static_cast<std::size_t>(id)].kind);
            world.Game().bushous[static_cast<std::size_t>(id)].kind = 0;
            GetPlayRecord().bushouFlag[static_cast<std::size_t>(id)] = 1;
        }
        EXPECT_TRUE(Run(W::kWander, 0));
        EXPECT_EQ(GetPlayRecord().GetUnlocked(39) != 0, met >= 50);
        for (int id = 200; id < 200 + met; ++id)
            world.Game().bushous[static_cast<std::size_t>(id)].kind = kinds[static_cast<std::size_t>(id - 200)];
    }
}

}  // namespace
}  // namespace zorel::test
