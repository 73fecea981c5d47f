// Merit and rank classes: the floor and ceiling of a change, what the player's officer is told
// (notices, the promotion scene, history entries, the first promotion, the top class from a free
// start) and the silence of rulers and other officers.
#include "rules/bushou_merit.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/play_record.h"
#include "data/system_data.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using Log = std::vector<std::string>;

// The message texts loaded here are bare placeholders, so a log line shows the message number
// followed by its arguments: officers for o, numbers for i. Tests can then compare whole logs,
// including the merit, the change and the class passed to each message.
class MeritTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        Load({{12966, "o0 o1 o2 i0"}, {12967, "o0 o1"}, {12968, "o0 o1 o2"}, {12969, "o0 o1 o2 i0"},
              {12970, "o0 i0 i1"},    {12971, "o0"},    {12972, "o0 i0 i1 i2"}, {12973, "o0 i0 i1 i2"},
              {12974, "o0 i0"},       {12975, "o0"},    {12976, "o0 i0"},      {12977, "o0 i0"},
              {12978, "i0 i1 i2 i3"}, {12979, "i0 i1 i2 i3"}, {12980, "i0 i1 i2 i3"}, {12981, "i0 i1 i2 i3"}});
        // The play record is reached without the world, so unlocks from another test could remain
        // in it. The logs are emptied below for the same reason.
        GetPlayRecord().Clear();
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
};

// Classes start at 7000, 10000, 15000 and 20000 merit, the last being class 0. A loss stops at the
// start of the present class: 7200 - 500 becomes 7000 and the message reports -200. The last
// number is what the next class still needs, 10000 - 7000 = 3000. Rulers and officers without a
// force have no such floor.
TEST_F(MeritTest, ChangesAndWhatThePlayerIsTold) {
    struct Row {
        const char* what;
        std::function<void(TestWorld&)> setup;
        int officer;
        int merit;
        int delta;
        int wantMerit;
        Log messages;
        Log history;
        int gaugeRise;
    };
    const auto dianPlays = [](TestWorld& w) { w.SetPlayer(W::kDian); };
    const std::vector<Row> rows = {
        {"at the ceiling a gain changes nothing: only 12970 at class 0", dianPlays, W::kDian, 60000, 500, 60000,
         {"Message 12970 13 60000 0", "Close"}, {}, 0},
        {"a gain at class 0", dianPlays, W::kDian, 20000, 100, 20100,
         {"Message 12970 13 20100 100", "Close"}, {"12974 13 100", "12976 13 100"}, 0},
        {"a gain within a class", dianPlays, W::kDian, 7200, 100, 7300,
         {"Message 12972 13 7300 100 2700", "Close"}, {"12976 13 100"}, 0},
        {"a loss stops at the class threshold", dianPlays, W::kDian, 7200, -500, 7000,
         {"Message 12973 13 7000 -200 3000", "Close"}, {"12977 13 7000"}, 0},
        {"a loss at the threshold changes nothing", dianPlays, W::kDian, 7000, -100, 7000,
         {"Message 12972 13 7000 0 3000", "Close"}, {}, 0},
        {"a silent ruler falls to 0", [](TestWorld& w) { w.SetPlayer(W::kCao); }, W::kCao, 300, -1000, 0, {}, {}, 0},
        {"another officer's promotion: merit, class and gauge only", dianPlays, W::kXun, 9900, 200, 10100, {}, {},
         1},
        {"an officer without a force falls to 0", [](TestWorld& w) { w.SetPlayer(W::kWander); }, W::kWander, 300,
         -1000, 0, {"Message 12973 30 0 -300 0", "Close"}, {"12977 30 0"}, 0},
    };
    // The rows share one world and run in order, so each sets its own player and merit, and the
    // gauge and history are compared with their state just before the call.
    for (const Row& row : rows) {
        TestWorld& w = world;
        row.setup(w);
        CBushou* officer = Rec(row.officer);
        officer->merit = static_cast<std::uint16_t>(row.merit);
        const int gauge = officer->gauge;
        const int entries = w.Game().state.jishouCount;
        AddBushouKouseki(officer, row.delta, true, false, false, true, true);
        EXPECT_EQ(officer->merit, row.wantMerit) << row.what;
        EXPECT_EQ(TakeMessageLog(), row.messages) << row.what;
        std::vector<std::string> history = History();
        // Removes the entries that earlier rows left, so only those added by this call are
        // compared.
        history.erase(history.begin(), history.begin() + entries);
        EXPECT_EQ(history, row.history) << row.what;
        EXPECT_EQ(officer->gauge - gauge, row.gaugeRise) << row.what;
        // No row promotes the player's officer, so the mark of the first promotion must stay
        // unset.
        EXPECT_EQ(w.Game().player.playerCodeB, 0) << row.what;
        (void)TakeSoundLog();
    }
}

// The same change is applied to both merits with different limits: -500 leaves merit at the floor
// of 7000, but takes merit2 from 300 to 0.
TEST_F(MeritTest, MeritTwoFollowsWithoutTheFloor) {
    CBushou* dian = Rec(W::kDian);
    dian->merit = 7200;
    dian->merit2 = 300;
    AddBushouKousekiById(W::kDian, -500, false, false, false);
    EXPECT_EQ(dian->merit, 7000);
    EXPECT_EQ(dian->merit2, 0);
    AddBushouKousekiById(W::kDian, 800, false, false, false);
    EXPECT_EQ(dian->merit2, 800);
    PenalizeBushouKousekiById(W::kDian);
    // The gain of 800 brought merit to 7800, so the penalty is 100.
    EXPECT_EQ(dian->merit, 7700);
    AddBushouKousekiById(1300, 100, true, true, true);
}

// 9900 + 200 passes 10000, which is class 2, the last argument of 12966. Officer 987 speaks as the
// messenger and the ruler, 10, is only named.
TEST_F(MeritTest, FirstPromotionByAMessenger) {
    world.SetPlayer(W::kDian);
    CBushou* dian = Rec(W::kDian);
    dian->merit = 9900;
    AddBushouKouseki(dian, 200, true, true, false, true, true);
    EXPECT_EQ(world.Game().player.playerCodeB, 1);
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 987 12966 987 13 10 2", "Speaker 987 12968 987 13 10",
                                     "Speaker 13 12969 13 987 10 2", "Close", "Message 12971 13", "Close",
                                     "Message 12981 8000 8500 600 700", "Close"}));
    EXPECT_EQ(TakeSoundLog(), (Log{"Voice 63 987 -1", "Voice 119 13 987"}));
    EXPECT_EQ(GetJingleLog(), (Log{"Jingle 18", "StopJingle"}));
    EXPECT_EQ(dian->gauge, 1);

    // The flag is once per game: the next promotion has no first-promotion message.
    dian->merit = 14900;
    // 14900 + 200 passes 15000 into class 1. Message 12968 is missing this time because
    // playerCodeB is already 1.
    AddBushouKouseki(dian, 200, false, true, false, false, false);
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 987 12966 987 13 10 1", "Speaker 13 12969 13 987 10 1", "Close"}));
}

// The ruler speaks for himself, so 12967 takes the place of the messenger's 12968.
TEST_F(MeritTest, FirstPromotionByTheRulerWithTheBackgroundSwitched) {
    world.SetPlayer(W::kXun);  // in Xuchang with his ruler
    CBushou* xun = Rec(W::kXun);
    xun->merit = 9900;
    AddBushouKouseki(xun, 200, false, true, true, false, false);
    EXPECT_EQ(TakeMessageLog(),
              (Log{"Speaker 10 12966 10 11 10 2", "Speaker 10 12967 10 11", "Speaker 11 12969 11 10 10 2", "Close"}));
    // Four logged calls, three speeches and the close, all had still 2 behind them. The background
    // must be gone once the scene ends.
    EXPECT_EQ(TakeStillWatch(), (Log{"still 2 x4"})) << "the office of a city of his own force";
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
    EXPECT_EQ(world.Game().player.playerCodeB, 1);
}

// The promotion is still announced, but without the first-promotion speech 12968, and playerCodeB
// stays 0. The shorter scene gives three logged calls with the background.
TEST_F(MeritTest, FirstPromotionInAHeroScenario) {
    world.Game().state.scenarioNo = 50;
    world.SetPlayer(W::kDian);
    Rec(W::kDian)->merit = 9900;
    Rec(W::kDian)->SetPresentCityId(W::kLuoyang);
    AddBushouKouseki(Rec(W::kDian), 200, false, true, true, false, false);
    EXPECT_EQ(world.Game().player.playerCodeB, 0);
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 987 12966 987 13 10 2", "Speaker 13 12969 13 987 10 2", "Close"}));
    EXPECT_EQ(TakeStillWatch(), (Log{"still 21 x3"})) << "away from a city of his force";
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
}

// The unlock needs both a free start, playerCodeA 1, and a promotion that reaches class 0. The
// first two calls each lack one of these.
TEST_F(MeritTest, TopClassFromAFreeStartUnlocks) {
    world.SetPlayer(W::kDian);
    Rec(W::kDian)->merit = 19900;
    AddBushouKouseki(Rec(W::kDian), 200, false, false, false, false, false);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(13), 0) << "not a free start";
    world.Game().player.playerCodeA = 1;
    Rec(W::kDian)->merit = 20000;
    AddBushouKouseki(Rec(W::kDian), 200, false, false, false, false, false);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(13), 0) << "already at class 0: no promotion";
    Rec(W::kDian)->merit = 14000;
    // 14000 + 6000 lands exactly on 20000, which already counts as class 0, and skips class 1 on
    // the way.
    AddBushouKouseki(Rec(W::kDian), 6000, false, false, false, false, false);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(13), 1);
}

}  // namespace
}  // namespace zorel::test
