// The calendar and scenario steps of the month: the year limit, the scripted dates, the seal, the
// forgiven standing and the help pages of the month's end.
#include "turn/calendar_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "battle/war_mode.h"
#include "data/calendar_event_table.h"
#include "data/game.h"
#include "march/battle_mode_helpers.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "rules/command_state.h"
#include "rules/history.h"
#include "rules/random.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/manual_clock.h"
#include "tests/turn/named_world.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// A frame that counts its passes.
class CountingFrame : public LoggingFrame {
public:
    // Stands in for the map on the frame stack, so that each pass the tested code runs while
    // waiting can be counted.
    CountingFrame() : LoggingFrame("map") {}
    void Update() override { ++passes; }
    int passes = 0;
};

class CalendarEventsTest : public NamedWorldTest {
protected:
    // Frame state is cleared before the base class builds its world, and the logs start last, so
    // that nothing from the set-up itself is recorded by them.
    void SetUp() override {
        ResetFrameState();
        NamedWorldTest::SetUp();
        world.AddReservedSpeakers();
        StartCallLog();
        StartSoundLog();
        StartMessageLog();
        GetJingleLog().clear();
        zorel::test::BeginStillWatchCase();
    }
    // Loop mode, war mode, calendar table and chosen scenario are global, so each is put back
    // whether or not the test touched it.
    void TearDown() override {
        StopMessageLog();
        StopSoundLog();
        StopCallLog();
        ClearBgmStreamScript();
        // Null brings back the built-in table. The test of the scenario's own dates sets no table
        // and relies on this.
        SetCalendarEventTable(nullptr);
        SelectHeroScenario(-1);
        GetStrategyWinMgr().m_Leaving = false;
        StrategyLoopMode = kLoopPaused;
        ResetWarModeState();
        zorel::test::EndStillWatchCase();
        NamedWorldTest::TearDown();
        ResetFrameState();
    }
    // The help pages shown since the log was last taken.
    static std::vector<std::string> HelpPages() {
        // Taking the log empties it, so each call returns only the pages shown since the last one.
        // The prefix is 13 characters long, which leaves just the page number: "ShowHelpOnce 4"
        // gives "4".
        std::vector<std::string> pages;
        for (const std::string& call : TakeCallLog())
            if (call.rfind("ShowHelpOnce ", 0) == 0) pages.push_back(call.substr(13));
        return pages;
    }

    ScopedManualClock clock_;
};

// ---------------------------------------------------------------------------------------------
// The year limit

TEST_F(CalendarEventsTest, OutsideThePlayableYearsTheYearIsAnnouncedAndTheGameEnds) {
    struct Case {
        int year;
        bool ends;
    };
    // The years stand on both sides of each edge: 349 and 350 at the top, 150 and 151 at the
    // bottom, and -101 and -100 where the ending range begins. A year below -100 does not end the
    // game.
    for (const Case c : {Case{350, true}, Case{349, false}, Case{151, false}, Case{150, true}, Case{-100, true},
                         Case{-101, false}, Case{200, false}}) {
        world.SetYear(c.year);
        // Set anew for each year, because a leave kept from the year before would pass for this
        // one's result.
        StrategyLoopMode = kLoopRun;
        (void)TakeMessageLog();
        GetJingleLog().clear();
        EndGameAtYearLimit();
        EXPECT_EQ(StrategyLoopMode == kLoopLeave, c.ends) << c.year;
        const std::vector<std::string> messages = TakeMessageLog();
        EXPECT_EQ(messages.size(), c.ends ? 2u : 0u) << c.year << ": the year's message, then the window closes";
        if (c.ends) {
            EXPECT_EQ(messages.front().rfind("Message", 0), 0u) << c.year;
            EXPECT_EQ(GetJingleLog(), (std::vector<std::string>{"Jingle 17", "StopJingle"})) << c.year;
        }
    }
}

TEST_F(CalendarEventsTest, TheWaitForTheMusicsFadeIsBounded) {
    // Frames the end runs with a stream that falls silent at once, and with one that never does.
    auto framesWith = [this](int reads) {
        // The frame is a local pushed by address, so it has to be popped before the lambda
        // returns.
        CountingFrame frame;
        EXPECT_EQ(PushFrame(&frame), 0);
        world.SetYear(350);
        // The second argument is how many reads the stream lasts before it is silent; -1 keeps it
        // sounding without end.
        ScriptBgmStream(0x02, reads);
        (void)TakeSoundLog();
        EndGameAtYearLimit();
        const std::vector<std::string> sounds = TakeSoundLog();
        EXPECT_FALSE(sounds.empty());
        if (!sounds.empty()) {
            EXPECT_EQ(sounds.front(), "StopBgm 1000");
        }
        PopFrame(&frame);
        ResetFrameState();
        return frame.passes;
    };
    const int silent = framesWith(1);
    const int never = framesWith(-1);
    // Both runs share the same frames for message and closing, and the subtraction removes them.
    // What is left is the wait alone: one frame for the stream that falls silent at once against
    // the full limit for the other.
    EXPECT_EQ(never - silent, kMusicFadeWaitFrames - 1);
}

// ---------------------------------------------------------------------------------------------
// The scripted dates

constexpr std::array<std::int16_t, 2> kReleasedA = {W::kXun, W::kBian};
// Xun is in both lists of the first rule while Bian is only released, so the test can tell the two
// effects apart. Zhang in the second rule is the reverse, only unbound.
constexpr std::array<std::int16_t, 1> kUnboundA = {W::kXun};
constexpr std::array<std::int16_t, 1> kReleasedB = {W::kGuan};
constexpr std::array<std::int16_t, 2> kUnboundB = {W::kGuan, W::kZhang};
// Each rule holds the flag that blocks it, the year, the month counted from 0, an officer or -1,
// and then the released and the unbound group. Month 3 is thus April.
constexpr std::array<SDateRule, 2> kRules = {{
    {46, 202, 0, -1, kReleasedA, kUnboundA},
    {7, 208, 3, W::kLiu, kReleasedB, kUnboundB},
}};
// The table is handed over by address and refers to the arrays above, so all of them are constants
// that outlive the test.
constexpr SCalendarEventTable kTable = {kRules, 214};

TEST_F(CalendarEventsTest, TheDatesReleaseTheirGroups) {
    struct Case {
        const char* what;
        int year;
        int month;
        int player;
        int flag;  // a scenario flag set, -1 none
        int mode;  // the scenario's mode byte
        bool first;
        bool second;
    };
    // Each case changes one condition of a rule. The last one meets both rules at once, January
    // 202 and Liu as player, so that mode 1 is shown to stop the two together.
    const Case cases[] = {
        {"January 202", 202, 0, -1, -1, 0, true, false},
        {"February 202", 202, 1, -1, -1, 0, false, false},
        {"January 203", 203, 0, -1, -1, 0, false, false},
        {"flag 46 keeps January 202", 202, 0, -1, 46, 0, false, false},
        {"April 208", 208, 3, -1, -1, 0, false, true},
        {"flag 7 keeps April 208", 208, 3, -1, 7, 0, false, false},
        {"every month while the player plays the named officer", 201, 5, W::kLiu, -1, 0, false, true},
        {"another officer of the player", 201, 5, W::kGuan, -1, 0, false, false},
        {"mode 1 stops both", 202, 0, W::kLiu, -1, 1, false, false},
    };
    SetCalendarEventTable(&kTable);
    for (const Case& c : cases) {
        for (const int id : {W::kXun, W::kBian, W::kGuan, W::kZhang}) {
            // The rules change the officers for good, so flag and members are set again before
            // each case.
            world.Officer(id).scenarioFlag = 1;
            world.Officer(id).memberId.fill(static_cast<std::int16_t>(W::kCao));
        }
        world.SetYear(c.year);
        // A month has 30 days, so month 3 begins on day 90.
        world.SetDay(c.month * 30);
        world.SetPlayer(c.player);
        CGame& game = world.Game();
        game.state.scenarioFlagBits.fill(0);
        // The flags are packed eight to a byte with the lowest bit first: flag 46 is bit 6 of byte
        // 5, and flag 7 is bit 7 of byte 0.
        if (c.flag >= 0) game.state.scenarioFlagBits[static_cast<std::size_t>(c.flag / 8)] |= static_cast<std::uint8_t>(1 << (c.flag % 8));
        game.scenario.codeA = static_cast<std::uint8_t>(c.mode);

        ApplyScenarioDateRules();

        EXPECT_EQ(world.Officer(W::kXun).scenarioFlag == 0, c.first) << c.what;
        EXPECT_EQ(world.Officer(W::kBian).scenarioFlag == 0, c.first) << c.what;
        // Unbinding writes -1 into the member list. The tests look at different places of it, so
        // clearing only the first entry would not pass.
        EXPECT_EQ(world.Officer(W::kXun).memberId[4] == -1, c.first) << c.what;
        EXPECT_EQ(world.Officer(W::kBian).memberId[0], W::kCao) << c.what << ": only released";
        EXPECT_EQ(world.Officer(W::kGuan).scenarioFlag == 0, c.second) << c.what;
        EXPECT_EQ(world.Officer(W::kZhang).scenarioFlag, 1) << c.what << ": only unbound";
        EXPECT_EQ(world.Officer(W::kZhang).memberId[2] == -1, c.second) << c.what;
    }
}

TEST_F(CalendarEventsTest, TheScenariosOwnDatesNameTheirOfficers) {
    world.SetYear(202);
    for (const int id : {610, 94, 418, 674, 653, 354, 117, 514, 515, 283, 277, 654}) {
        world.Officer(id).scenarioFlag = 1;
        // 7 is a filler that differs from -1, so an untouched list can be told from a cleared one.
        world.Officer(id).memberId.fill(7);
    }
    ApplyScenarioDateRules();
    for (const int id : {610, 94, 418, 674, 653, 354, 117, 514, 515}) EXPECT_EQ(world.Officer(id).scenarioFlag, 0) << id;
    for (const int id : {610, 94, 418, 674, 653}) EXPECT_EQ(world.Officer(id).memberId[3], -1) << id;
    // Officer 354 is released but not unbound, so his filler stays.
    EXPECT_EQ(world.Officer(354).memberId[3], 7);
    EXPECT_EQ(world.Officer(283).scenarioFlag, 1) << "not before April 208";
    // The year is still 202, so it is the player's officer that sets off the April 208 rule here.
    world.SetPlayer(286);
    ApplyScenarioDateRules();
    for (const int id : {283, 277, 654}) EXPECT_EQ(world.Officer(id).scenarioFlag, 0) << id;
    EXPECT_EQ(world.Officer(283).memberId[0], -1);
    EXPECT_EQ(world.Officer(277).memberId[0], 7);
    EXPECT_EQ(GetCalendarEventTable().sealItem, 214);
}

// ---------------------------------------------------------------------------------------------
// The seal

class SealTest : public CalendarEventsTest {
protected:
    static constexpr int kSeal = 214;

    // Starts with the seal hidden in Xuchang: hold state 0 means waiting to be found, and codeI
    // names the city whose draw can find it.
    void SetUp() override {
        CalendarEventsTest::SetUp();
        CItem& seal = Seal();
        seal.id = kSeal;
        seal.itemKind = 0;
        seal.holdState = 0;
        seal.codeI = W::kXuchang;
        world.Game().state.option[6] = 1;  // free history: the course of history is left
    }
    CItem& Seal() { return world.Game().items[kSeal]; }
    // The first day from `from` whose draw for the city finds (or misses) the seal.
    int Day(int from, int city, bool finds) {
        // The day has to be set before the draw, since it is the only thing that changes from one
        // round to the next. There is no upper bound: the search relies on a fitting day turning
        // up. The world is left on the day returned.
        for (int day = from;; ++day) {
            // A draw below 5 out of 100 is a find, the same test the discovery itself must make;
            // if its arguments or limit change, this line has to follow.
            world.SetDay(day);
            if ((SeededRandom(100, 1, city, 0, 0, 0, 0) < 5) == finds) return day;
        }
    }
    // The speakers of the messages of the log, in order.
    static std::vector<int> Speakers(const std::vector<std::string>& log) {
        // The prefix "Speaker " is 8 characters long, and stoi stops after the number, so further
        // text on the line does no harm.
        std::vector<int> speakers;
        for (const std::string& line : log)
            if (line.rfind("Speaker ", 0) == 0) speakers.push_back(std::stoi(line.substr(8)));
        return speakers;
    }
};

TEST_F(SealTest, AForceFindsItInItsCityOnTheDaysOfTheDraw) {
    // A day whose draw misses comes first, to show that holding the city is not enough.
    world.SetDay(Day(0, W::kXuchang, false));
    CheckSealDiscovery();
    EXPECT_EQ(Seal().holdState, 0) << "still hidden";
    EXPECT_EQ(world.Game().state.jishouCount, 0);

    world.SetDay(Day(0, W::kXuchang, true));
    CheckSealDiscovery();
    EXPECT_EQ(Seal().holdState, 1);
    // For a seal that has been found, holderPlace holds the number of a force and not of a city.
    EXPECT_EQ(Seal().holderPlace, W::kWei) << "in the treasury of the force that holds the city";
    EXPECT_GE(world.Game().state.jishouCount, 1) << "every player reads of it";
    EXPECT_TRUE(TakeMessageLog().empty()) << "without a player in that force nothing is shown";

    // Found once: never again.
    const int entries = world.Game().state.jishouCount;
    // The day is still one whose draw finds the seal, so only its hold state keeps it from being
    // found and recorded again.
    CheckSealDiscovery();
    EXPECT_EQ(world.Game().state.jishouCount, entries);
}

TEST_F(SealTest, ItComesIntoPlayOnceHistoryHasLeftItsCourse) {
    struct Case {
        const char* what;
        int scenario;
        int freeHistory;
        int stateAfter;
    };
    const Case cases[] = {
        {"history on its course", 0, 0, 2},
        {"history left", 0, 1, 1},
        {"a hero story", 50, 1, 2},
    };
    // Flags that end every step of the course of history: it holds until the year it ends.
    constexpr std::array<int, 13> kCourseDone = {29, 31, 14, 15, 32, 2, 35, 36, 39, 45, 46, 49, 23};
    // Sets all the flags at once with the same packing as above; flag 29, for example, is bit 5 of
    // byte 3.
    for (const int flag : kCourseDone)
        world.Game().state.scenarioFlagBits[static_cast<std::size_t>(flag / 8)] |= static_cast<std::uint8_t>(1 << (flag % 8));
    for (const Case& c : cases) {
        // State 2 keeps the seal out of play. It is set again for each case because the second one
        // moves it on.
        Seal().holdState = 2;
        Seal().holderPlace = 0xFF;
        world.Game().scenario.id = static_cast<std::uint8_t>(c.scenario);
        world.Game().state.option[6] = static_cast<std::uint8_t>(c.freeHistory);
        world.SetYear(200);
        // The day is a finding one, so a seal that comes into play is found in the same call and
        // goes from 2 straight to 1. Where it stays out, even this day leaves it at 2.
        world.SetDay(Day(0, W::kXuchang, true));
        CheckSealDiscovery();
        EXPECT_EQ(Seal().holdState, c.stateAfter) << c.what;
    }
}

TEST_F(SealTest, ThePlayersForceSeesTheFind) {
    world.SetPlayer(W::kPi);
    // Merit lifts Xun and Bian above the others in the city, which leaves the report to someone of
    // lower standing.
    world.Officer(W::kXun).merit = 900;
    world.Officer(W::kBian).merit = 900;
    world.SetDay(Day(0, W::kXuchang, true));
    CheckSealDiscovery();
    const std::vector<std::string> log = TakeMessageLog();
    const std::vector<int> speakers = Speakers(log);
    // The governor finds it; the ruler stands in the city himself, so the lowest post of those by
    // him reports.
    ASSERT_EQ(speakers.size(), 8u);
    EXPECT_EQ(speakers[0], 971);
    EXPECT_EQ(speakers[1], W::kCao) << "the governor finds it";
    EXPECT_EQ(speakers[2], 981);
    EXPECT_EQ(speakers[3], W::kCao);
    EXPECT_EQ(speakers[4], 971);
    EXPECT_EQ(speakers[7], W::kCao) << "the ruler answers";
    ASSERT_FALSE(log.empty());
    // The news is looked for from the end of the log, as the number of lines before it depends on
    // the scene.
    EXPECT_EQ(log[log.size() - 2].rfind("Still 30 ", 0), 0u) << "the news under its picture";
    EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"still 32 x4", "still 2 x5", "none x2"}))
        << "the find's scene, then the ruler's office";
    // The scene must take its background down again, or it would stay behind whatever is shown
    // next.
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
    EXPECT_EQ(TakeSoundLog().back(), "Se 8");
}

TEST_F(SealTest, APlayerFightingInTheRunningBattleOnlyHearsTheNews) {
    world.SetPlayer(W::kPi);
    // Army 5 is the player's and the only one listed in the battle; army 6 is put on the field
    // directly below.
    world.AddArmy(5, W::kPi);
    world.AddBattle(3, {5}, {});
    CBattlefield* battlefield = GetBattlefieldManager().OpenBattlefield(3);
    ASSERT_NE(battlefield, nullptr);
    // His army against another on the battlefield of the running battle.
    for (const int army : {5, 6}) {
        GetGunzeiFunc(static_cast<std::uint32_t>(army))->flags |= gunzei_flag::kActive;
        // army - 5 gives the side: army 5 stands on side 0 and army 6 on side 1.
        battlefield->AddMember(GetGunzeiFunc(static_cast<std::uint32_t>(army)), army - 5);
    }
    // An open battlefield is not enough: the player counts as fighting only on the one set as
    // running.
    GetBattlefieldManager().SetWarBattlefield(battlefield);
    std::vector<CButai*> units;
    // Confirms that the set-up really gives a listable side 0 before the discovery is run on it.
    ASSERT_TRUE(ListBattleSideButai(&units, 0));
    world.SetDay(Day(0, W::kXuchang, true));
    CheckSealDiscovery();
    // Taken back before the checks below, one of which can end the test early.
    GetBattlefieldManager().SetWarBattlefield(nullptr);
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(Speakers(log).empty()) << "no scene";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().rfind("Still 30 ", 0), 0u) << "but the news";
    EXPECT_EQ(Seal().holdState, 1);
}

TEST_F(SealTest, WhoFindsItAndWhoReportsIt) {
    struct Case {
        const char* what;
        int governor;  // -1: the city has none
        std::vector<std::pair<int, int>> merits;
        bool empty;  // nobody present in the city
        int finder;
    };
    // The merit case shows the cap at work: Bian's 65000 counts as 60000, which ties with Xun, and
    // the tie goes to the lower id. Without the cap Bian would be the finder.
    const Case cases[] = {
        {"the governor first", W::kCao, {{W::kXun, 5000}}, false, W::kCao},
        {"then the highest merit", -1, {{W::kXun, 500}, {W::kBian, 800}}, false, W::kBian},
        {"then the lowest id", -1, {{W::kXun, 800}, {W::kBian, 800}}, false, W::kXun},
        {"merit counts up to 60000", -1, {{W::kXun, 60000}, {W::kBian, 65000}}, false, W::kXun},
        {"nobody there: the stand-in", -1, {}, true, 975},
    };
    for (const Case& c : cases) {
        // The find of the case before is undone, since a seal already held is not looked for
        // again.
        Seal().holdState = 0;
        world.Game().state.jishouCount = 0;
        world.City(W::kXuchang).taishuId = static_cast<std::int16_t>(c.governor);
        for (const int id : {W::kCao, W::kXun, W::kBian, W::kPi, W::kQing, W::kRui}) {
            world.Officer(id).merit = 0;
            // Moving all six to Chenliu empties Xuchang without changing who holds the city, so
            // the find still happens but has no officer to make it.
            world.Officer(id).presentCityId = c.empty ? W::kChenliu : W::kXuchang;
        }
        for (const auto& [id, merit] : c.merits) world.Officer(id).merit = static_cast<std::uint16_t>(merit);
        world.SetPlayer(W::kCaoRen);
        // Searching from the day after the present one gives each case a later finding day of its
        // own.
        world.SetDay(Day(static_cast<int>(world.Game().GetDayCount()) + 1, W::kXuchang, true));
        (void)TakeMessageLog();
        CheckSealDiscovery();
        const std::vector<int> speakers = Speakers(TakeMessageLog());
        ASSERT_GE(speakers.size(), 2u) << c.what;
        // The first speaker opens the scene and the second is the finder, as in the test of the
        // player's force above.
        EXPECT_EQ(speakers[1], c.finder) << c.what;
    }
    world.City(W::kXuchang).taishuId = W::kCao;
    for (const int id : {W::kCao, W::kXun, W::kBian, W::kPi, W::kQing, W::kRui}) world.Officer(id).presentCityId = W::kXuchang;
}

// The history entry is titled with the force's name in three bytes: a double-byte name is cut
// before its second character, never inside it.
TEST_F(SealTest, TheHistoryTitleIsCutOnACharacterBoundary) {
    ReleaseTextTables();
    // Officer names begin at entry 6535, so an officer's name lies at 6535 plus his id. The list
    // is filled up to the last officer so that each lookup finds a text.
    std::vector<std::string> texts(6535 + CBushou::kCount, "Name");
    // Three bytes of this name would end on the first half of the second character. The cut must
    // step back to two bytes, which is the title expected below.
    texts[6535 + W::kCao] = "\xB1\x69\xA4\xDE";  // two characters, four bytes
    std::string image;
    ASSERT_TRUE(databuild::TextContainerImage(texts, {}, {}, &image));
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    world.Force(W::kWei).titleCode = 0xFF;  // named after its ruler
    world.SetDay(Day(0, W::kXuchang, true));
    CheckSealDiscovery();
    ASSERT_EQ(world.Game().state.jishouCount, 1);
    const CJishou& entry = world.Game().jishous[static_cast<std::size_t>(GetJishouIndex(0))];
    EXPECT_STREQ(entry.title.data(), "\xB1\x69");
}

// ---------------------------------------------------------------------------------------------
// The forgiven standing and the month's help pages

TEST_F(CalendarEventsTest, OneRefusingForceMayForgiveThePlayer) {
    world.SetPlayer(W::kWander);
    int forgiven = 0;
    int kept = 0;
    for (int day = 0; day < 40; ++day) {
        // Standing 4 is the refusing one that may be forgiven. It is set again each day because a
        // forgiven force drops to 0.
        for (const int f : {W::kWei, W::kShu}) SetPlayerForceState(f, 4);
        SetPlayerForceState(2, 4);  // a force without a ruler
        SetPlayerForceState(3, 2);
        world.SetDay(day);
        EasePlayerForceStanding();
        // The expectation repeats the seeded draws of the day: the first decides whether anyone
        // forgives at all, the second which force does. Both must keep the same arguments as the
        // tested code.
        const bool eases = SeededRandom(100, 1, W::kWander, 0, 0, 0, 0) > 25;
        // The draw is a place in the list of the two refusing forces, yet it is compared below
        // with the force number. That works only while Wei and Shu are forces 0 and 1.
        const int picked = SeededRandom(2, 1, W::kWander, 0, 0, 0, 0);
        for (const int f : {W::kWei, W::kShu}) EXPECT_EQ(GetPlayerForceState(f), eases && f == picked ? 0 : 4) << day << " " << f;
        EXPECT_EQ(GetPlayerForceState(2), 4) << "a force without a ruler is not listed";
        EXPECT_EQ(GetPlayerForceState(3), 2) << "another standing is left alone";
        (eases ? forgiven : kept) += 1;
    }
    // Both counts must be above zero, otherwise the 40 days would have tried just one of the two
    // outcomes.
    EXPECT_GT(forgiven, 0);
    EXPECT_GT(kept, 0);
    // -1 means no player, and then even a refusing standing has to stay as it is.
    world.SetPlayer(-1);
    for (int day = 0; day < 10; ++day) {
        SetPlayerForceState(W::kWei, 4);
        world.SetDay(day);
        EasePlayerForceStanding();
        EXPECT_EQ(GetPlayerForceState(W::kWei), 4) << "nothing without a player";
    }
}

TEST_F(CalendarEventsTest, TheMonthsEndShowsTheHelpOfItsTime) {
    struct Case {
        int day;
        int scenario;
        int state;  // of the player's officer
        bool war;
        const char* page;  // null: none
    };
    // The days mark the edges: page 4 through day 89, page 5 from 90 through 179, nothing from 180
    // through 269, page 12 at 270. State 2 gives page 8 instead. Scenarios 50 and 55 show nothing
    // while 56 does, and a running war hides the page.
    const Case cases[] = {
        {30, 0, 3, false, "4"},   {89, 0, 3, false, "4"},  {90, 0, 3, false, "5"},   {179, 0, 3, false, "5"},
        {180, 0, 3, false, nullptr}, {269, 0, 3, false, nullptr}, {270, 0, 3, false, "12"}, {300, 0, 2, false, "8"},
        {30, 50, 3, false, nullptr}, {30, 55, 3, false, nullptr}, {30, 56, 3, false, "4"},  {30, 0, 3, true, nullptr},
        {30, 150, 3, false, "4"},  // a number of 100 or more is no scenario
    };
    world.SetPlayer(W::kXun);
    for (const Case& c : cases) {
        world.SetDay(c.day);
        world.Game().state.scenarioNo = static_cast<std::uint8_t>(c.scenario);
        world.Officer(W::kXun).state = static_cast<std::uint8_t>(c.state);
        // War mode is cleared for each case, so the one case with a war does not silence those
        // after it.
        ResetWarModeState();
        if (c.war) {
            CreateWarMode();
            // Creating the war mode is followed by setting it to running, the state this case is
            // about.
            GetWarMode()->state = kWarStateRun;
        }
        (void)TakeCallLog();
        ShowMonthEndHelp();
        const std::vector<std::string> pages = HelpPages();
        // Comparing whole lists also catches a second page, not only a wrong or a needless one.
        EXPECT_EQ(pages, c.page != nullptr ? std::vector<std::string>{c.page} : std::vector<std::string>{})
            << "day " << c.day << ", scenario " << c.scenario;
    }
    world.Officer(W::kXun).state = 3;
}

}  // namespace
}  // namespace zorel::test
